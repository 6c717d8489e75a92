// Sending the marked transfers as a file: the recorded send, the saved files, and a send
// that is cancelled or fails leaving nothing recorded.
#include "transfers/AutoryzacjaPrzelewu.h"
#include "transfers/Blokada.h"
#include "transfers/PlikPrzelewow.h"
#include "transfers/PrzelewyDoPliku.h"

#include "BazaPrzelewow.h"
#include "PelnyDysk.h"
#include "ScriptedDialogs.h"
#include "common/ArchiwumPakietow.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/PunktPrzerwania.h"
#include "common/base/ZapisPliku.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

using namespace klient;
using namespace klient::przelewy;
using namespace klient::test;

namespace {
QByteArray czytaj(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class PrzelewyDoPliku : public BazaPrzelewowTest {
protected:
    void SetUp() override {
        BazaPrzelewowTest::SetUp();
        wysylkaOperatora2();
        auto& g = G();
        g.PlikNaDyskietke = true;
        g.NumerKlienta = 13;
        g.TytulDialogu = QStringLiteral("Przelewy do wysłania");
        bank(QStringLiteral("10501012"), QStringLiteral("ING"));
        wstaw(QStringLiteral("Przelewy"), przelew({{"Numer_przelewu", 1}}));
        wstaw(QStringLiteral("Przelewy"), przelew({{"Numer_przelewu", 2}, {"Kwota", 20000}}));
        wstaw(QStringLiteral("Przelewy"), przelew({{"Numer_przelewu", 3}, {"Wyslij", false}}));
        auto& env = db::Env();
        env.ustawTekstPolecenia(QStringLiteral("datPrzelewy"),
                                QStringLiteral("SELECT Przelewy.* FROM Przelewy WHERE Numer_transmisji < 1 ORDER BY Numer_przelewu"));
        env.datPrzelewy();
        db::Recordset& rs = env.rsdatPrzelewy();
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) rs.setValue(QStringLiteral("Podpis_1"), DajAutoryzacje(rs, 3));
        rs.UpdateBatch();
        rs.MoveFirst();

        cel = katalog() + QStringLiteral("/dyskietka");
        QDir().mkpath(cel);
        uslugi.podajPin = [] { G().PinKlucza = QStringLiteral("ABC"); };
        uslugi.spakuj = [this](const QString& archiwum, const QString& maska) {
            specyfikacja = maska;
            QFile f(archiwum);
            if (!f.open(QIODevice::WriteOnly)) return -1;
            f.write("ZIP:" + czytaj(PlikPrzelewowDlaBanku(true)));
            return 1;
        };
        uslugi.zaszyfruj = [this](const QString& pin) {
            pinSzyfrowania = pin;
            QFile f(katalog() + QStringLiteral("/$klient.lrq"));
            const QByteArray zip = czytaj(f.fileName());
            if (!f.open(QIODevice::WriteOnly)) return false;
            f.write("LRQ:" + zip);
            return true;
        };
    }
    int liczba(const QString& sql) { return wartosc(sql).toInt(); }
    int wPaczce(int numer) {
        return wartosc(QStringLiteral("SELECT Numer_transmisji FROM Przelewy WHERE Numer_przelewu = ?"), {numer}).toInt();
    }
    QString cel;
    QString specyfikacja;
    QString pinSzyfrowania;
    UslugiWysylkiPlikiem uslugi;
};

TEST_F(PrzelewyDoPliku, UproszczonyZapisRejestrujeWysylke) {
    G().UproszczonePrzelewy = true;
    auto& dialogi = zainstalujDialogi();
    dialogi.pliki = {cel + QStringLiteral("/przelewy.txt")};
    ZapiszPrzelewyDoPliku(uslugi);

    EXPECT_EQ(dialogi.teksty(), QStringList{QStringLiteral("Zapisano przelewów: 2")});
    const QByteArray tekst = czytaj(cel + QStringLiteral("/przelewy.txt"));
    EXPECT_EQ(tekst.count("\r\n"), 2);
    EXPECT_TRUE(tekst.startsWith("110,20260316,10000,"));
    // The archive copy is kept enciphered, and opens to the file sent.
    OdczytajZArchiwum(katalog() + QStringLiteral("/archiwum/k1.zip"), katalog() + QStringLiteral("/kopia"));
    EXPECT_EQ(czytaj(katalog() + QStringLiteral("/kopia")), tekst);
    EXPECT_EQ(wPaczce(1), 1);
    EXPECT_EQ(wPaczce(2), 1);
    EXPECT_EQ(wPaczce(3), 0);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Data_dotarcia || ' ' || Czas FROM Przelewy WHERE Numer_przelewu = 1")).toString(),
              QStringLiteral("2026-03-15 10:20:30"));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Numer_transmisji || '|' || Przelewy || '|' || Opis || '|' || Wersja FROM Transmisje"))
                  .toString(),
              QStringLiteral("1|2|Przelewy przesłano plikiem|") + WersjaProgramu());
    EXPECT_FALSE(QFile::exists(PlikPrzelewowDlaBanku(true)));
    EXPECT_FALSE(QFile::exists(PlikElixirWysylki()));
}

TEST_F(PrzelewyDoPliku, PaczkaITekstObokNiej) {
    struct {
        QString wybrana;
        QString tekst;
    } przypadki[] = {
        {QStringLiteral("/d13.tq"), QStringLiteral("/przelewy.txt")},
        {QStringLiteral("/x.tq"), QStringLiteral("/x.txt")},
        {QStringLiteral("/paczka.dat"), QStringLiteral("/paczka.dat.txt")},   // never over the package itself
    };
    for (const auto& p : przypadki) {
        baza().wykonaj(QStringLiteral("UPDATE Przelewy SET Numer_transmisji = 0"));
        db::Env().rsdatPrzelewy().Requery();
        auto& dialogi = zainstalujDialogi();
        dialogi.pliki = {cel + p.wybrana};
        ZapiszPrzelewyDoPliku(uslugi);
        EXPECT_EQ(dialogi.teksty(), QStringList{QStringLiteral("Zapisano przelewów: 2")}) << qPrintable(p.wybrana);
        EXPECT_TRUE(czytaj(cel + p.wybrana).startsWith("LRQ:ZIP:")) << qPrintable(p.wybrana);
        EXPECT_TRUE(czytaj(cel + p.tekst).startsWith("110,")) << qPrintable(p.tekst);
    }
    EXPECT_EQ(pinSzyfrowania, QStringLiteral("ABC"));
    EXPECT_EQ(specyfikacja, katalog() + QStringLiteral("/wy/*.*"));
    // The archive copy is the package before encipherment, kept enciphered.
    OdczytajZArchiwum(katalog() + QStringLiteral("/archiwum/k1.zip"), katalog() + QStringLiteral("/kopia"));
    EXPECT_TRUE(czytaj(katalog() + QStringLiteral("/kopia")).startsWith("ZIP:"));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Transmisje")), 3);
}

TEST_F(PrzelewyDoPliku, AnulowanieINieudanyZapisNiczegoNieRejestruja) {
    G().UproszczonePrzelewy = true;
    auto& dialogi = zainstalujDialogi();
    dialogi.pliki = {QString()};
    ZapiszPrzelewyDoPliku(uslugi);
    db::Env().rsdatPrzelewy().Requery();   // the list refreshes after each send
    dialogi.pliki = {cel + QStringLiteral("/brak/katalogu/przelewy.txt")};
    ZapiszPrzelewyDoPliku(uslugi);

    ASSERT_EQ(dialogi.pokazane.size(), 2u);
    EXPECT_EQ(dialogi.pokazane[0].tekst, QStringLiteral("Operacja anulowana"));
    EXPECT_FALSE(dialogi.pokazane[1].tekst.startsWith(QStringLiteral("Zapisano przelewów")));
    EXPECT_TRUE(dialogi.pokazane[1].tekst.contains(QStringLiteral("brak/katalogu")));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Transmisje")), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Numer_transmisji <> 0")), 0);
    EXPECT_FALSE(QFile::exists(katalog() + QStringLiteral("/archiwum/k1.zip")));
    EXPECT_FALSE(QFile::exists(PlikElixirWysylki()));
}

// The package and its text copy go through the checked writer: a full disk, or the disk
// refusing either file, names that file and the reason, leaves both earlier files as they
// were and records nothing; both in place, the transfers are recorded as sent.
TEST_F(PrzelewyDoPliku, PelnyDyskZostawiaPoprzedniaPaczkeINazywaPlik) {
    const QString folder = katalog() + QStringLiteral("/wymienny");
    PelnyDysk dysk(folder, 1 << 20);
    const QString paczka = folder + QStringLiteral("/x.tq"), tekst = folder + QStringLiteral("/x.txt");
    auto zapiszWprost = [](const QString& p, const QByteArray& d) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(d);
    };
    zapiszWprost(paczka, "poprzednia paczka");
    zapiszWprost(tekst, "poprzednie przelewy");
    struct Przypadek {
        const char* nazwa;
        QByteArray awaria;   // the writer's test switch; empty: the disk really full
        QString plik;        // the file the message names
    };
    const Przypadek przypadki[] = {
        {"pełny dysk", {}, paczka},
        {"tekst odrzucony przy zapisie", "x.txt:zapis", tekst},
        {"tekst odrzucony przy utrwalaniu", "x.txt:zatwierdzenie", tekst},
        // The other file already in place when one is refused at its final step.
        {"tekst odrzucony przy umieszczeniu", "x.txt:umieszczenie", tekst},
        {"paczka odrzucona przy umieszczeniu", "x.tq:umieszczenie", paczka},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        if (p.awaria.isEmpty()) {
            dysk.zapelnij();
            if (!dysk.prawdziwy()) awariaZapisuW(awariaFolderu(folder));
        } else {
            awariaZapisuW(p.awaria);
        }
        auto& dialogi = zainstalujDialogi();
        dialogi.pliki = {paczka};
        ZapiszPrzelewyDoPliku(uslugi);
        awariaZapisuW({});
        dysk.zwolnij();
        ASSERT_FALSE(dialogi.pokazane.empty());
        const QString t = dialogi.pokazane[0].tekst;
        EXPECT_TRUE(t.contains(QDir::toNativeSeparators(p.plik)) && t.contains(QStringLiteral("brak miejsca na dysku"))) << t.toStdString();
        EXPECT_EQ(czytaj(paczka), QByteArray("poprzednia paczka"));
        EXPECT_EQ(czytaj(tekst), QByteArray("poprzednie przelewy"));
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Transmisje")), 0);
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Numer_transmisji <> 0")), 0);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
        db::Env().rsdatPrzelewy().Requery();
    }
    auto& dialogi = zainstalujDialogi();
    dialogi.pliki = {paczka};
    ZapiszPrzelewyDoPliku(uslugi);
    EXPECT_EQ(dialogi.teksty(), QStringList{QStringLiteral("Zapisano przelewów: 2")});
    EXPECT_TRUE(czytaj(paczka).startsWith("LRQ:ZIP:"));
    EXPECT_TRUE(czytaj(tekst).startsWith("110,"));
    EXPECT_NE(wPaczce(1), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Transmisje")), 1);
}

// The chosen name is a link in a sticky folder everyone writes: the user's own leads the
// package to the file it names (the removable disk), which is what the program says it
// wrote; another user's is not followed, the package takes its place and the file it named
// stays as it was.
TEST_F(PrzelewyDoPliku, DowiazaniePodWybranaNazwa) {
    const QString dysk = katalog() + QStringLiteral("/wymienny");
    ASSERT_TRUE(QDir().mkpath(dysk));
    ASSERT_EQ(::chmod(QFile::encodeName(cel).constData(), 01777), 0);
    for (const bool wlasne : {true, false}) {
        SCOPED_TRACE(wlasne ? "własne" : "innego użytkownika");
        if (!wlasne && ::geteuid() != 0) GTEST_SKIP() << "another user's link needs root";
        const QString za = dysk + (wlasne ? QStringLiteral("/d13.tq") : QStringLiteral("/cudzy.tq"));
        const QString wybrana = cel + QStringLiteral("/d13.tq");
        QFile::remove(wybrana);
        QFile f(za);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("poprzednia");
        f.close();
        ASSERT_EQ(::symlink(QFile::encodeName(za).constData(), QFile::encodeName(wybrana).constData()), 0);
        if (!wlasne) ASSERT_EQ(::lchown(QFile::encodeName(wybrana).constData(), 65534, 65534), 0);
        baza().wykonaj(QStringLiteral("UPDATE Przelewy SET Numer_transmisji = 0"));
        db::Env().rsdatPrzelewy().Requery();
        auto& dialogi = zainstalujDialogi();
        dialogi.pliki = {wybrana};
        ZapiszPrzelewyDoPliku(uslugi);
        EXPECT_EQ(dialogi.teksty(), QStringList{QStringLiteral("Zapisano przelewów: 2")});
        EXPECT_EQ(QFileInfo(wybrana).isSymLink(), wlasne);
        EXPECT_TRUE(czytaj(wybrana).startsWith("LRQ:ZIP:"));
        EXPECT_EQ(czytaj(za).startsWith("LRQ:ZIP:"), wlasne);
        if (!wlasne) EXPECT_EQ(czytaj(za), QByteArray("poprzednia"));
    }
}

// The package is put in place last: at the final step of the second file (where a kill
// would leave the two files apart) the chosen name still holds the earlier package, never a
// new one whose transfers are not yet recorded as sent.
TEST_F(PrzelewyDoPliku, PaczkaNaMiejscuOstatnia) {
    const QString paczka = cel + QStringLiteral("/x.tq"), tekst = cel + QStringLiteral("/x.txt");
    for (const auto& [p, d] : {std::pair{paczka, QByteArray("poprzednia paczka")}, std::pair{tekst, QByteArray("poprzednie przelewy")}}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(d);
    }
    // Before each final step of a write: whether the new package stands beside the earlier
    // text copy, and whether the new text copy stands beside the earlier package.
    bool paczkaPrzedTekstem = false, tekstPrzedPaczka = false;
    ustawAkcjePunktu("zapis-pliku-przed-zamiana", [&] {
        const bool nowaPaczka = czytaj(paczka).startsWith("LRQ:ZIP:"), nowyTekst = czytaj(tekst).startsWith("110,");
        paczkaPrzedTekstem = paczkaPrzedTekstem || (nowaPaczka && !nowyTekst);
        tekstPrzedPaczka = tekstPrzedPaczka || (nowyTekst && !nowaPaczka);
    });
    auto& dialogi = zainstalujDialogi();
    dialogi.pliki = {paczka};
    ZapiszPrzelewyDoPliku(uslugi);
    ustawAkcjePunktu("zapis-pliku-przed-zamiana", {});
    EXPECT_EQ(dialogi.teksty(), QStringList{QStringLiteral("Zapisano przelewów: 2")});
    EXPECT_FALSE(paczkaPrzedTekstem);
    EXPECT_TRUE(tekstPrzedPaczka);
    EXPECT_TRUE(czytaj(paczka).startsWith("LRQ:ZIP:"));
}

TEST_F(PrzelewyDoPliku, BezPinuIBezPrzelewow) {
    auto& dialogi = zainstalujDialogi();
    uslugi.podajPin = [] {};
    ZapiszPrzelewyDoPliku(uslugi);             // the PIN prompt cancelled: nothing at all
    EXPECT_TRUE(dialogi.pokazane.empty());
    G().UproszczonePrzelewy = true;
    baza().wykonaj(QStringLiteral("UPDATE Przelewy SET Wyslij = 0"));
    db::Env().rsdatPrzelewy().Requery();
    ZapiszPrzelewyDoPliku(uslugi);
    EXPECT_EQ(dialogi.teksty(), QStringList{QStringLiteral("Brak poprawnych przelewów do wysłania")});
    EXPECT_EQ(dialogi.pokazane[0].ikona, Ikona::Informacja);
}

namespace {

// A lock that this terminal already holds (a transmission under way) is given back only
// by its holder: declining the file for the bank leaves it in place.
TEST_F(PrzelewyDoPliku, OdmowaNieZwalniaCudzejBlokady) {
    auto& d = test::zainstalujDialogi();
    ASSERT_FALSE(JestTransmisja(false, false));   // taken by "the transmission"
    G().PinKlucza = QStringLiteral("STARY");
    d.odpowiedzi = {Odpowiedz::Nie};
    EXPECT_FALSE(PlikDlaBanku(uslugi));
    EXPECT_TRUE(QFile::exists(PlikBlokady()));
    EXPECT_TRUE(JestTransmisja(false, false));     // still held
    EXPECT_TRUE(G().PinKlucza.isEmpty());
    EXPECT_FALSE(G().PlikNaDyskietke);
    JestTransmisja(false, true);
    EXPECT_FALSE(QFile::exists(PlikBlokady()));
}

} // namespace
