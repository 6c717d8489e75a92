#include "transfers/Numeracja.h"
#include "transfers/KolejNumeracji.h"
#include "common/base/Bledy.h"

#include "BazaPrzelewow.h"
#include "PodrzuconyPlik.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

using namespace klient;
using namespace klient::przelewy;
using namespace klient::test;

class Numeracja : public BazaPrzelewowTest {
protected:
    void licznik(const QVariant& v) { baza().wykonaj(QStringLiteral("UPDATE Ostatni_Nr_Przelewu SET Przelew = ?"), {v}); }
    qint64 licznik() { return wartosc(QStringLiteral("SELECT Przelew FROM Ostatni_Nr_Przelewu")).toLongLong(); }
    void przelewNr(int numer, const char* przygotowany) {
        wstaw(QStringLiteral("Przelewy"), przelew({{"Numer_przelewu", numer}, {"Data_przygotowania", przygotowany}}));
    }
};

TEST_F(Numeracja, KolejneNumeryPrzelewow) {
    struct {
        QVariant licznik;
        std::vector<std::pair<int, const char*>> przelewy;
        int wynik;
    } przypadki[] = {
        {0, {}, 1},
        {41, {}, 42},
        {-1, {}, 1},                                          // 0 is never handed out
        {41, {{42, "2026-01-10"}, {43, "2025-12-30"}}, 44},   // a number held by any row is passed over
    };
    for (const auto& p : przypadki) {
        baza().wykonaj(QStringLiteral("DELETE FROM Przelewy"));
        licznik(p.licznik);
        for (const auto& [nr, data] : p.przelewy) przelewNr(nr, data);
        EXPECT_EQ(DajNumerPrzelewu(), p.wynik);
        EXPECT_EQ(licznik(), p.wynik);
    }
    EXPECT_TRUE(zainstalujDialogi().pokazane.empty());
}

TEST_F(Numeracja, BrakWierszaLicznikaDajeZeroIKomunikat) {
    auto& dialogi = zainstalujDialogi();
    baza().wykonaj(QStringLiteral("DELETE FROM Ostatni_Nr_Przelewu"));
    EXPECT_EQ(DajNumerPrzelewu(), 0);
    ASSERT_EQ(dialogi.pokazane.size(), 1u);
    EXPECT_TRUE(dialogi.pokazane[0].tekst.contains(QStringLiteral("Ostatni_Nr_Przelewu")));
    EXPECT_THROW(DajNumerZlecenia(), BladBazy);
    EXPECT_EQ(dialogi.pokazane.size(), 1u);
}

TEST_F(Numeracja, ZleceniaPomijajaZajeteNumeryKontrahenciSamLicznik) {
    baza().wykonaj(QStringLiteral("UPDATE Ostatni_Nr_Przelewu SET Zlecenie = 7, Kontrahent = 0"));
    wstaw(QStringLiteral("Zlecenia"), {{"Numer_przelewu", 9}});    // an order kept under a number the counter is behind
    EXPECT_EQ(DajNumerZlecenia(), 8);
    EXPECT_EQ(DajNumerZlecenia(), 10);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Zlecenie FROM Ostatni_Nr_Przelewu")).toLongLong(), 10);
    EXPECT_EQ(DajNumerKontrahenta(), 1);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Przelew FROM Ostatni_Nr_Przelewu")).toLongLong(), 0);
}

// Two terminals on one file, each with its own connection and busy handling, take
// transfer and order numbers at the same time, as fast as they can: no number twice,
// none refused, and neither terminal waits out its limit.
TEST_F(Numeracja, DwaPolaczeniaNigdyNieDostajaTegoSamegoNumeruAniOdmowy) {
    const QString plik = db::Env().sciezkaBazy();
    db::Env().zamknij();
    constexpr int ile = 100;
    std::vector<qint64> przelewy[2], zlecenia[2];
    std::atomic<int> bledy{0};
    std::atomic<int> gotowe{0};
    auto praca = [&](int k) {
        db::Polaczenie p;
        p.otworz(plik, kluczTestowy());
        ++gotowe;
        while (gotowe < 2) QThread::yieldCurrentThread();
        for (int i = 0; i < ile; ++i) {
            const int n = DajNumerPrzelewu(p);
            przelewy[k].push_back(n);
            // Every other number is used at once by a new row, as an editor would.
            if (n > 0 && i % 2 == 0)
                test::wstawWprost(p, QStringLiteral("Przelewy"), BazaPrzelewowTest::przelew({{"Numer_przelewu", n}}));
            try {
                zlecenia[k].push_back(DajNumerZlecenia(p));
            } catch (...) {
                ++bledy;
            }
        }
    };
    QThread* a = QThread::create(praca, 0);
    QThread* b = QThread::create(praca, 1);
    a->start();
    b->start();
    a->wait();
    b->wait();
    delete a;
    delete b;

    EXPECT_EQ(bledy, 0);
    struct { const char* rodzaj; std::vector<qint64>* numery; const char* licznik; } rodzaje[] = {
        {"przelew", przelewy, "Przelew"}, {"zlecenie", zlecenia, "Zlecenie"}};
    for (const auto& r : rodzaje) {
        SCOPED_TRACE(r.rodzaj);
        std::set<qint64> wszystkie;
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(r.numery[k].size(), static_cast<size_t>(ile));
            for (qint64 n : r.numery[k]) {
                EXPECT_GT(n, 0);
                EXPECT_TRUE(wszystkie.insert(n).second) << "numer " << n << " wydany dwa razy";
            }
        }
        EXPECT_EQ(wszystkie.size(), 2u * ile);
        EXPECT_EQ(wartosc(QStringLiteral("SELECT %1 FROM Ostatni_Nr_Przelewu").arg(QLatin1String(r.licznik))).toLongLong(),
                  *wszystkie.rbegin());
    }
}

// The file of turns beside a database shared by a group is usable by the group, whatever the
// umask of the terminal that made it.
TEST_F(Numeracja, PlikKolejkiMaTrybBazy) {
    const QString plik = katalog() + QStringLiteral("/wspolna.mdb");
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(plik).constData(), 0660), 0);
    const mode_t dawna = ::umask(077);
    { KolejNumeracji kolejka(plik, 100); }
    ::umask(dawna);
    struct stat s {};
    ASSERT_EQ(::stat(QFile::encodeName(plik + QStringLiteral(".numery")).constData(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0660u);
}

// The turn file is made by any terminal of the group sharing the folder, so another member
// may put a link or something else in its place: it is neither followed nor used, nothing it
// points at changes, and the numbers are still given under the database's lock.
TEST_F(Numeracja, PlikKolejkiNieBedacyZwyklymPlikiemNieJestUzywany) {
    const QString plik = db::Env().sciezkaBazy();
    const QByteArray kolejka = QFile::encodeName(plik + QStringLiteral(".numery"));
    test::PodrzuconyPlik cudzy(katalog() + QStringLiteral("/prywatny"));
    ASSERT_EQ(::chmod(QFile::encodeName(plik).constData(), 0660), 0);
    using test::Podrzucony;
    for (Podrzucony r : {Podrzucony::Dowiazanie, Podrzucony::DowiazanieDoBrakujacego, Podrzucony::Katalog, Podrzucony::Kolejka}) {
        SCOPED_TRACE(static_cast<int>(r));
        cudzy.podrzuc(r, QFile::decodeName(kolejka));
        {
            KolejNumeracji k(plik, 100);
            EXPECT_FALSE(k.wzieta());
        }
        const qint64 przed = licznik();
        EXPECT_EQ(DajNumerPrzelewu(), przed + 1);
        cudzy.sprawdz();
        cudzy.usun();
    }
    // A regular file that is there keeps its mode; only a file made here takes the database's.
    const int f = ::open(kolejka.constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(f, 0);
    ::close(f);
    ASSERT_EQ(::chmod(kolejka.constData(), 0600), 0);
    {
        KolejNumeracji k(plik, 100);
        EXPECT_TRUE(k.wzieta());
    }
    struct stat s {};
    ASSERT_EQ(::stat(kolejka.constData(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0600u);
}

// Turns go in the order the terminals asked for them; one that cannot wait longer gives
// up at its deadline.
TEST_F(Numeracja, KolejkaWydajeTuryWKolejnosciIKonczyCzekanieWTerminie) {
    const QString plik = db::Env().sciezkaBazy();
    const QByteArray sciezkaKolejki = QFile::encodeName(plik + QStringLiteral(".numery"));
    auto wydaneBilety = [&] {
        std::uint64_t n = 0;
        const int f = ::open(sciezkaKolejki.constData(), O_RDONLY);
        if (f >= 0 && ::pread(f, &n, sizeof n, 0) != static_cast<ssize_t>(sizeof n)) n = 0;
        if (f >= 0) ::close(f);
        return n;
    };
    auto czekajNaBilety = [&](std::uint64_t ile) {
        while (wydaneBilety() < ile) QThread::yieldCurrentThread();
    };

    std::optional<KolejNumeracji> pierwsza;
    pierwsza.emplace(plik, 1000);
    ASSERT_TRUE(pierwsza->wzieta());
    const std::uint64_t start = wydaneBilety();
    {
        KolejNumeracji niecierpliwa(plik, 50);   // waits behind the first, which does not end
        EXPECT_FALSE(niecierpliwa.wzieta());
    }

    std::mutex m;
    std::vector<int> kolejnosc;
    auto terminal = [&](int kto) {
        KolejNumeracji k(plik, 20000);
        std::lock_guard<std::mutex> l(m);
        kolejnosc.push_back(k.wzieta() ? kto : -kto);
    };
    QThread* druga = QThread::create(terminal, 2);
    druga->start();
    czekajNaBilety(start + 2);
    QThread* trzecia = QThread::create(terminal, 3);
    trzecia->start();
    czekajNaBilety(start + 3);
    {
        std::lock_guard<std::mutex> l(m);
        EXPECT_TRUE(kolejnosc.empty()) << "tura wzieta przed koncem tury pierwszego";
    }
    pierwsza.reset();
    druga->wait();
    trzecia->wait();
    delete druga;
    delete trzecia;
    EXPECT_EQ(kolejnosc, (std::vector<int>{2, 3}));
}

// What the turn file holds: the tickets given, and whether a ticket's request is in its slot.
class PlikKolejki {
public:
    explicit PlikKolejki(const QString& baza) : sciezka_(QFile::encodeName(baza + QStringLiteral(".numery"))) {}
    std::uint64_t wydaneBilety() const {
        std::uint64_t n = 0;
        czytaj(&n, sizeof n, 0);
        return n;
    }
    // Waits until ticket `bilet` was given and its request is in its slot; false when it is
    // not there within 30 s.
    [[nodiscard]] bool czekajNaProsbe(std::uint64_t bilet) const {
        QDeadlineTimer termin(30000);
        while (!termin.hasExpired()) {
            std::uint64_t slot[2] = {0, 0};
            czytaj(slot, sizeof slot, KolejNumeracji::kPierwszySlot + static_cast<long long>(bilet % KolejNumeracji::kSlotow) * 16);
            if (wydaneBilety() > bilet && (slot[0] >> 8) == bilet && (slot[0] & 0xff) != 0) return true;
            QThread::yieldCurrentThread();
        }
        return false;
    }

private:
    void czytaj(void* dokad, size_t ile, long long od) const {
        const int f = ::open(sciezka_.constData(), O_RDONLY);
        if (f >= 0 && ::pread(f, dokad, ile, od) != static_cast<ssize_t>(ile)) std::memset(dokad, 0, ile);
        if (f >= 0) ::close(f);
    }
    QByteArray sciezka_;
};

// A terminal asking while another holds the database, in a thread with its own connection;
// keeps the number and how many rows its own connection changed.
struct Czekajacy {
    qint64 numer = -1;
    qint64 zmianWlasnych = -1;
    QThread* watek = nullptr;

    Czekajacy(const QString& plik, bool zlecenie) {
        watek = QThread::create([this, plik, zlecenie] {
            db::Polaczenie p;
            p.otworz(plik, kluczTestowy());
            numer = zlecenie ? DajNumerZlecenia(p) : DajNumerPrzelewu(p);
            zmianWlasnych = p.wartosc(QStringLiteral("SELECT total_changes()")).toLongLong();
        });
        watek->start();
    }
    ~Czekajacy() {
        watek->wait();
        delete watek;
    }
    void czekaj() { watek->wait(); }
};

// The terminal whose turn it is takes the numbers of those queued behind it in its own
// transaction (one commit for the queue); they take them without writing anything, in the
// order one terminal after another would have given them.
TEST_F(Numeracja, TerminalWTurzeBierzeNumeryKolejkiWJednejTransakcji) {
    baza().wykonaj(QStringLiteral("UPDATE Ostatni_Nr_Przelewu SET Przelew = 40, Zlecenie = 7"));
    przelewNr(42, "2026-01-10");   // held by a row: passed over for the one queued too
    const QString plik = db::Env().sciezkaBazy();
    db::Env().zamknij();
    const PlikKolejki kolejka(plik);
    const std::uint64_t start = kolejka.wydaneBilety();

    db::Polaczenie blokada;
    blokada.otworz(plik, kluczTestowy());
    blokada.BeginTrans();   // another terminal's write: the first in turn waits for the database
    Czekajacy pierwszy(plik, false);
    ASSERT_TRUE(kolejka.czekajNaProsbe(start));
    Czekajacy zlecenie(plik, true);
    ASSERT_TRUE(kolejka.czekajNaProsbe(start + 1));
    Czekajacy przelew(plik, false);
    ASSERT_TRUE(kolejka.czekajNaProsbe(start + 2));
    blokada.RollbackTrans();
    pierwszy.czekaj();
    zlecenie.czekaj();
    przelew.czekaj();

    EXPECT_EQ(pierwszy.numer, 41);
    EXPECT_EQ(zlecenie.numer, 8);
    EXPECT_EQ(przelew.numer, 43);
    EXPECT_GT(pierwszy.zmianWlasnych, 0);
    EXPECT_EQ(zlecenie.zmianWlasnych, 0) << "zlecenie wzielo numer we wlasnej transakcji";
    EXPECT_EQ(przelew.zmianWlasnych, 0) << "przelew wzial numer we wlasnej transakcji";
    EXPECT_EQ(blokada.wartosc(QStringLiteral("SELECT Przelew || '/' || Zlecenie FROM Ostatni_Nr_Przelewu")).toString(),
              QStringLiteral("43/8"));
}

namespace {

const char* const BazaTerminala = "KLIENT_NUMERACJA_BAZA";
const char* const RodzajTerminala = "KLIENT_NUMERACJA_RODZAJ";

// Starts this program as another terminal that takes one number ("P" a transfer's, "Z" an
// order's) from the database; `punkt` names the point at which it ends as if killed.
std::unique_ptr<QProcess> terminalNumerujacy(const QString& plik, const char* rodzaj, const char* punkt = nullptr) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(BazaTerminala), plik);
    env.insert(QString::fromLatin1(RodzajTerminala), QString::fromLatin1(rodzaj));
    if (punkt) env.insert(QStringLiteral("KLIENT_PRZERWIJ_W"), QString::fromLatin1(punkt));
    else env.remove(QStringLiteral("KLIENT_PRZERWIJ_W"));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=TerminalNumerujacy.*")});
    return p;
}

} // namespace

// The other terminal's role: takes one number and prints it.
TEST(TerminalNumerujacy, Pomocnik) {
    const QString plik = qEnvironmentVariable(BazaTerminala);
    if (plik.isEmpty()) GTEST_SKIP() << "only as another terminal";
    db::Polaczenie p;
    p.otworz(plik, kluczTestowy());
    const int n = qgetenv(RodzajTerminala) == "Z" ? DajNumerZlecenia(p) : DajNumerPrzelewu(p);
    std::printf("NUMER %d\n", n);
    std::fflush(stdout);
}

// The terminal in its turn ends (is killed) at each step while another waits behind it for a
// number: the one waiting always gets a number no one else got, at worst past a gap; one that
// ended while waiting is not given one.
TEST_F(Numeracja, ZabityTerminalWTurzeZostawiaNajwyzejLuke) {
    const QString plik = db::Env().sciezkaBazy();
    db::Env().zamknij();
    const PlikKolejki kolejka(plik);
    db::Polaczenie blokada;
    blokada.otworz(plik, kluczTestowy());
    auto liczniki = [&] {
        return blokada.wartosc(QStringLiteral("SELECT Przelew || '/' || Zlecenie FROM Ostatni_Nr_Przelewu")).toString();
    };

    struct {
        const char* punkt;       // where the first in turn ends; null: it ends after its number
        int przelewCzekajacego;  // the transfer number the one behind it gets
        const char* liczniki;    // the counters afterwards
        bool podany;             // the one behind got it without a transaction of its own
    } przypadki[] = {
        {"numeracja-przed-zatwierdzeniem", 1, "1/0", false},   // rolled back: as if it never asked
        {"numeracja-przed-podaniem", 3, "3/0", false},         // committed, not handed: a gap of one
        {nullptr, 2, "2/0", true},                             // the clean run
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.punkt ? p.punkt : "bez przerwania");
        blokada.wykonaj(QStringLiteral("UPDATE Ostatni_Nr_Przelewu SET Przelew = 0, Zlecenie = 0"));
        const std::uint64_t start = kolejka.wydaneBilety();
        blokada.BeginTrans();   // the first in turn waits for the database with the others queued behind it
        auto pierwszy = terminalNumerujacy(plik, "P", p.punkt);
        ASSERT_TRUE(kolejka.czekajNaProsbe(start));
        // A terminal behind it that ends while it waits: no number is taken for it.
        auto porzucony = terminalNumerujacy(plik, "Z");
        ASSERT_TRUE(kolejka.czekajNaProsbe(start + 1));
        porzucony->kill();
        porzucony->waitForFinished(30000);
        Czekajacy czekajacy(plik, false);
        ASSERT_TRUE(kolejka.czekajNaProsbe(start + 2));
        blokada.RollbackTrans();
        ASSERT_TRUE(pierwszy->waitForFinished(30000));
        EXPECT_EQ(pierwszy->exitCode(), p.punkt ? 86 : 0);
        EXPECT_EQ(pierwszy->readAllStandardOutput().contains("NUMER 1\n"), p.punkt == nullptr);
        czekajacy.czekaj();
        EXPECT_EQ(czekajacy.numer, p.przelewCzekajacego);
        EXPECT_EQ(czekajacy.zmianWlasnych == 0, p.podany);
        EXPECT_EQ(liczniki(), QString::fromLatin1(p.liczniki));
    }
}

TEST(KwotaNaTekst, BezGrupowaniaIZerKoncowych) {
    const std::pair<qint64, const char*> przypadki[] = {
        {12345000, "1234.5"}, {1000000, "100"}, {500, "0.05"}, {-122500, "-12.25"}, {0, "0"},
        {15005000, "1500.5"}, {100, "0.01"}, {12345678901230000, "1234567890123"}, {1, "0.0001"},
    };
    for (const auto& [jednostki, tekst] : przypadki)
        EXPECT_EQ(KwotaNaTekst(Kwota::zJednostek(jednostki)), QString::fromLatin1(tekst)) << tekst;
}
