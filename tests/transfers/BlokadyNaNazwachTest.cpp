// The locks beside a database shared by a group (2770), held while another user of the
// group removes the lock file or puts a file of his own in its place. The holder is
// another terminal (a process of its own); this process is the terminal that would come
// second. The moment is forced: the holder checks its lock's name only when told (at this
// terminal's settling, or between the steps), so each round is the race at that step.
#include "transfers/Blokada.h"

#include "InnyUzytkownik.h"
#include "ProcesTerminala.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "common/base/Globalne.h"
#include "common/base/PunktPrzerwania.h"
#include "common/base/StrazBlokad.h"
#include "db/Obecnosc.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <functional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace klient;
using namespace klient::przelewy;
using namespace klient::test;

class BlokadyNaNazwach : public KlientTest {
protected:
    static constexpr const char* Filtr = "BlokadyNaNazwachPomocnik.*";
    // What the other user does to the lock file's name.
    enum class Zmiana { Usuniety, Podmieniony };
    static QByteArray nazwa(const QString& plik) { return QFile::encodeName(plik); }

    void SetUp() override {
        KlientTest::SetUp();
        if (!moznaJakoInny()) GTEST_SKIP() << "another user needs root";
        // The database's folder as an administrator shares it with the group.
        wspolny_ = QDir(katalog()).filePath(QStringLiteral("wspolny"));
        ASSERT_TRUE(QDir().mkpath(wspolny_));
        ASSERT_EQ(::chmod(nazwa(katalog()).constData(), 0711), 0);
        ASSERT_EQ(::chown(nazwa(wspolny_).constData(), 0, GidInnego), 0);
        ASSERT_EQ(::chmod(nazwa(wspolny_).constData(), 02770), 0);
        G().KatalogBazy = wspolny_;
        G().KatalogProgramu = QDir(katalog()).filePath(QStringLiteral("program"));
        QDir().mkpath(G().KatalogProgramu);
    }
    void TearDown() override {
        ustawAkcjePunktu("blokada-ustalenie", nullptr);
        JestTransmisja(false, true);
        KlientTest::TearDown();
    }
    QString baza() const { return QDir(wspolny_).filePath(QStringLiteral("tqklient.mdb")); }

    // The other user removes the file at `plik`, or replaces it by a file of his own that
    // the group may write.
    static void zmien(Zmiana z, const QString& plik) {
        const QByteArray p = nazwa(plik);
        test::InnyUzytkownik inny([](const QByteArray& polecenie) {
            const qsizetype i = polecenie.indexOf(' ');
            const QByteArray sciezka = polecenie.mid(i + 1);
            ::unlink(sciezka.constData());
            if (polecenie.left(i) == "podmien") {
                const int fd = ::open(sciezka.constData(), O_CREAT | O_EXCL | O_WRONLY, 0660);
                if (fd >= 0) ::close(fd);
            }
        });
        ASSERT_TRUE(inny((z == Zmiana::Usuniety ? QByteArray("usun ") : QByteArray("podmien ")) + p));
        struct stat s {};
        if (z == Zmiana::Usuniety) ASSERT_NE(::lstat(p.constData(), &s), 0);
        else ASSERT_EQ(::lstat(p.constData(), &s) == 0 ? s.st_uid : 0u, UidInnego);
    }

    // Each round: the other terminal takes its lock (`polecenie`, answered `wziete`), the
    // other user removes or replaces `plik`, the other terminal looks at its lock's name
    // first or not, and `runda` goes on from there.
    void kazdaRunda(const QByteArray& polecenie, const QByteArray& wziete, const QString& plik,
                    const std::function<void(ProcesTerminala& inny, bool innyPierwszy)>& runda) {
        for (const Zmiana z : {Zmiana::Usuniety, Zmiana::Podmieniony}) {
            for (const bool innyPierwszy : {false, true}) {
                SCOPED_TRACE(std::to_string(static_cast<int>(z)) + (innyPierwszy ? " holder first" : " taker first"));
                ProcesTerminala inny(Filtr, "inny", baza(), QDir(katalog()).filePath(QStringLiteral("drugi")));
                ASSERT_EQ(inny.zlec(polecenie), wziete);
                zmien(z, plik);
                if (innyPierwszy) inny.zlec("sprawdz");
                runda(inny, innyPierwszy);
                ustawAkcjePunktu("blokada-ustalenie", nullptr);
            }
        }
    }

    QString wspolny_;
};

// The holder's side: takes the lock or announces itself when told, checks its locks' names
// when told, and says what it holds.
TEST(BlokadyNaNazwachPomocnik, Terminal) {
    if (ProcesTerminala::rola().isEmpty()) GTEST_SKIP() << "only as the other terminal";
    zainstalujDialogi();
    const QString baza = ProcesTerminala::plikBazy();
    G().KatalogBazy = QFileInfo(baza).absolutePath();
    G().KatalogProgramu = ProcesTerminala::katalogProgramu();
    db::ObecnoscTerminala obecnosc;
    ProcesTerminala::obsluguj([&](const QByteArray& z) -> QByteArray {
        if (z == "wez") return JestTransmisja(false, false) ? "ZAJETA" : "WZIETA";
        if (z == "zglos") return obecnosc.zglos(baza, 0) == db::ObecnoscTerminala::Wynik::Zgloszona ? "ZGLOSZONY" : "BLAD";
        if (z == "sprawdz") SprawdzBlokady();
        if (z == "zwolnij") JestTransmisja(false, true);
        if (z == "zakoncz") obecnosc.zakoncz();
        return ProbaBlokady().isEmpty() ? "BEZ" : "TRZYMA";
    });
}

// The transmission lock: with its file removed, or replaced by another user's file, while
// the other terminal transmits, this terminal's command is refused as while nobody touched
// it: taken before the holder looked (the holder then marks the new file while this one
// settles) or after (the holder holds the new file). The check used before the rows of
// a package are given back finds the lock held too. The holder keeps its attempt, and
// once it lets go, the lock is this terminal's.
TEST_F(BlokadyNaNazwach, TransmisjaNieWpuszczaDrugiegoGdyPlikUsunietoLubPodmieniono) {
    auto& dialogi = zainstalujDialogi();
    const QString plik = PlikBlokady();
    ASSERT_EQ(plik, QDir(wspolny_).filePath(QStringLiteral("TrwaTran.dat")));
    const QStringList naInnym{QStringLiteral("Uwaga opcja uruchomiona na innym komputerze")};
    kazdaRunda("wez", "WZIETA", plik, [&](ProcesTerminala& posiadacz, bool posiadaczPierwszy) {
        int ustalen = 0;
        ustawAkcjePunktu("blokada-ustalenie", [&] {
            ++ustalen;
            EXPECT_EQ(posiadacz.zlec("sprawdz"), "TRZYMA");
        });
        dialogi.pokazane.clear();
        EXPECT_FALSE(ZajmijBlokade());
        EXPECT_EQ(dialogi.teksty(), naInnym);
        EXPECT_TRUE(ProbaBlokady().isEmpty());
        EXPECT_FALSE(BlokadaWolna());
        EXPECT_EQ(ustalen > 0, !posiadaczPierwszy);
        ustawAkcjePunktu("blokada-ustalenie", nullptr);

        // From the holder's next check on, its lock stands on the file the name names.
        ASSERT_EQ(posiadacz.zlec("sprawdz"), "TRZYMA");
        EXPECT_FALSE(BlokadaWolna());
        dialogi.pokazane.clear();
        EXPECT_FALSE(ZajmijBlokade());
        EXPECT_EQ(dialogi.teksty(), naInnym);

        ASSERT_EQ(posiadacz.zlec("zwolnij"), "BEZ");
        EXPECT_FALSE(QFile::exists(plik));
        dialogi.pokazane.clear();
        EXPECT_TRUE(ZajmijBlokade());
        EXPECT_TRUE(dialogi.pokazane.empty());
        EXPECT_FALSE(JestTransmisja(false, true));
    });
}

// The presence lock: the compaction's exclusive take finds the other terminal present
// whether its file was removed or replaced, taken before that terminal looked (marked
// while settling) or after (its share stands on the new file); once it ends, the take
// succeeds.
TEST_F(BlokadyNaNazwach, ObecnoscInnegoTerminalaWidacGdyPlikUsunietoLubPodmieniono) {
    const QString plik = db::PlikObecnosci(baza());
    kazdaRunda("zglos", "ZGLOSZONY", plik, [&](ProcesTerminala& obecny, bool) {
        ustawAkcjePunktu("blokada-ustalenie", [&] { obecny.zlec("sprawdz"); });
        db::ObecnoscTerminala ten;
        ASSERT_EQ(ten.zglos(baza(), 0), db::ObecnoscTerminala::Wynik::Zgloszona);
        EXPECT_FALSE(ten.wylacznie());
        ustawAkcjePunktu("blokada-ustalenie", nullptr);
        obecny.zlec("sprawdz");
        EXPECT_FALSE(ten.wylacznie());

        obecny.zlec("zakoncz");
        EXPECT_TRUE(ten.wylacznie());
        ten.zakoncz();
        QFile::remove(plik);
    });
}

// A folder another user put at the lock file's name, with a file of his inside, cannot be
// removed by this user: the message names whose folder it is and says to move it aside;
// moved as it says, the lock is taken.
TEST_F(BlokadyNaNazwach, FolderInnegoUzytkownikaKazanyPrzeniescINazwany) {
    auto& dialogi = zainstalujDialogi();
    const QString plik = PlikBlokady();
    test::InnyUzytkownik inny([](const QByteArray& sciezka) {
        if (::mkdir(sciezka.constData(), 0755) == 0) {
            const int fd = ::open((sciezka + "/jego").constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
            if (fd >= 0) ::close(fd);
        }
    });
    ASSERT_TRUE(inny(nazwa(plik)));
    ASSERT_TRUE(QFile::exists(plik + QStringLiteral("/jego")));
    const struct passwd* jego = ::getpwuid(UidInnego);
    ASSERT_NE(jego, nullptr);
    EXPECT_FALSE(ZajmijBlokade());
    ASSERT_EQ(dialogi.teksty().size(), 1);
    const QString tekst = dialogi.teksty().first();
    EXPECT_TRUE(tekst.contains(QStringLiteral("jest katalogiem użytkownika ") + QString::fromLocal8Bit(jego->pw_name)))
        << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("mv %1 %1.stary").arg(plik))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("Usuń go"))) << tekst.toStdString();
    ASSERT_TRUE(QFile::exists(plik + QStringLiteral("/jego")));
    ASSERT_EQ(::rename(nazwa(plik).constData(), nazwa(plik + QStringLiteral(".stary")).constData()), 0);
    dialogi.pokazane.clear();
    EXPECT_TRUE(ZajmijBlokade());
    EXPECT_TRUE(dialogi.pokazane.empty());
}
