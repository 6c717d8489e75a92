#include "common/base/Bledy.h"
#include "common/base/Globalne.h"
#include "common/base/Instalacja.h"
#include "common/base/LaczeZaufane.h"
#include "db/EnvTQ.h"
#include "db/Migracja.h"
#include "db/OtworzBaze.h"
#include "db/ZalozBaze.h"
#include "db/PunktPrzerwania.h"
#include "BazaOtwarta.h"
#include "ObcyObserwator.h"
#include "PelnyDysk.h"
#include "PodrzuconyPlik.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>
#include <gtest/gtest.h>

using namespace klient;
using namespace klient::db;

namespace {

const QString MiejsceBledu =
    QStringLiteral("Jeżeli katalog bazy danych nie jest w katalogu bieżącym to podaj go jako parametr programu");

class OtworzBazeTest : public test::BazaOtwarta {
protected:
    void TearDown() override {
        ustawAwarieMigracji(0);
        BazaOtwarta::TearDown();
    }
    WynikOtwarcia otworz(bool zLiniiPolecen = false) {
        const auto w = OtworzBaze(zapisz(), zLiniiPolecen);
        Env().zamknij();
        return w;
    }
    QByteArray skrot() const {
        QFile f(SciezkaBazy());
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
    }
    QString wersja() {
        Polaczenie p;
        p.otworz(SciezkaBazy(), KluczBazy());
        return p.wartosc(QStringLiteral("SELECT group_concat(Wersja) FROM Wersja")).toString();
    }
};

TEST_F(OtworzBazeTest, EmptyDirectoryGivesEncryptedDatabaseAtCurrentVersionAndWorkFolders) {
    ASSERT_EQ(otworz(), WynikOtwarcia::Gotowa);
    for (const char* k : {"wy", "we", "archiwum", "tmp", "aktual", "jpk"})
        EXPECT_TRUE(QDir(G().KatalogProgramu).exists(QLatin1String(k))) << k;
    EXPECT_FALSE(QDir(G().KatalogBazy).exists(QStringLiteral("wy")));

    QFile f(SciezkaBazy());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_NE(f.read(16), QByteArray("SQLite format 3\0", 16));
    f.close();
    Polaczenie bezKlucza;
    EXPECT_THROW(bezKlucza.otworz(SciezkaBazy(), QByteArray()), BladBazy);
    Polaczenie zlyKlucz;
    EXPECT_THROW(zlyKlucz.otworz(SciezkaBazy(), "QW7352"), BladBazy);

    EXPECT_EQ(wersja(), QStringLiteral("126"));
    // The path only: the key never stands in the kept connection text.
    EXPECT_EQ(G().PolaczenieBazy, SciezkaBazy());
    EXPECT_FALSE(G().PolaczenieBazy.contains(Instalacja::wartosc(QLatin1String(HasloBazy))));
    EXPECT_EQ(KluczBazy(), QByteArray("QW7351"));
    // The migration told its run; the opening itself asked nothing.
    for (const auto& k : okna->pokazane) EXPECT_EQ(k.tekst, QStringLiteral("Modyfikacja wersji bazy danych zakończona poprawnie"));
    EXPECT_TRUE(dziennik.contains(QStringLiteral("Modyfikacja bazy danych do wersji: 126")));

    // A second start changes nothing.
    const QByteArray przed = skrot();
    okna->pokazane.clear();
    dziennik.clear();
    EXPECT_EQ(otworz(), WynikOtwarcia::Gotowa);
    EXPECT_EQ(skrot(), przed);
    EXPECT_TRUE(okna->pokazane.empty());
    EXPECT_TRUE(dziennik.isEmpty());
}

TEST_F(OtworzBazeTest, WrongKeyReportsWithThePlaceTextAndEnds) {
    {
        Polaczenie p;
        p.otworz(SciezkaBazy(), "inne", true);
        ZalozBaze(p);
    }
    EXPECT_EQ(otworz(), WynikOtwarcia::Koniec);
    ASSERT_EQ(okna->pokazane.size(), 1u);
    EXPECT_TRUE(okna->pokazane[0].tekst.startsWith(MiejsceBledu + QStringLiteral("  SQLite\r\n")));
    EXPECT_FALSE(okna->pokazane[0].tekst.contains(QStringLiteral("QW7351")));
    QFile log(QDir(G().KatalogProgramu).filePath(QStringLiteral("awaria.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_FALSE(log.readAll().contains("QW7351"));
}

TEST_F(OtworzBazeTest, MissingFileWhereOneIsExpectedIsCreatedOnlyAfterYes) {
    struct Przypadek {
        bool zLiniiPolecen;
        bool kopia;
        Odpowiedz odpowiedz;
        WynikOtwarcia wynik;
    };
    const Przypadek przypadki[] = {
        {false, true, Odpowiedz::Nie, WynikOtwarcia::Koniec},
        {true, false, Odpowiedz::Nie, WynikOtwarcia::Koniec},
        {true, true, Odpowiedz::Tak, WynikOtwarcia::Gotowa},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(int(p.odpowiedz));
        QFile::remove(SciezkaBazy());
        QFile::remove(QDir(G().KatalogBazy).filePath(QStringLiteral("tqklien4.mdb")));
        if (p.kopia) {
            QFile k(QDir(G().KatalogBazy).filePath(QStringLiteral("tqklien4.mdb")));
            ASSERT_TRUE(k.open(QIODevice::WriteOnly));
        }
        okna->pokazane.clear();
        okna->odpowiedzi = {p.odpowiedz};
        const QStringList przed = QDir(G().KatalogBazy).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        EXPECT_EQ(otworz(p.zLiniiPolecen), p.wynik);
        ASSERT_FALSE(okna->pokazane.empty());
        const Komunikat& pytanie = okna->pokazane[0];
        EXPECT_EQ(pytanie.tekst, QStringLiteral("Brak pliku bazy danych ") + SciezkaBazy()
                                     + QStringLiteral("\r\nUtworzyć nową, pustą bazę danych?"));
        EXPECT_EQ(pytanie.przyciski, Przyciski::TakNie);
        EXPECT_EQ(pytanie.ikona, Ikona::Pytanie);
        EXPECT_EQ(pytanie.domyslny, 1);
        EXPECT_EQ(QFile::exists(SciezkaBazy()), p.wynik == WynikOtwarcia::Gotowa);
        if (p.odpowiedz == Odpowiedz::Nie) {
            // No says that the program ends, where it looked, and leaves the folder as it was.
            ASSERT_EQ(okna->pokazane.size(), 2u);
            EXPECT_EQ(okna->pokazane[1].tekst,
                      QStringLiteral("Program kończy pracę bez bazy danych: w folderze ") + G().KatalogBazy
                          + QStringLiteral(" nie ma pliku tqklient.mdb.\r\nJeżeli baza leży w folderze sieciowym, sprawdź, "
                                           "czy jest on dostępny (zamontowany), i uruchom program ponownie; jeżeli folder jest "
                                           "zły, podaj właściwy jako parametr programu."));
            EXPECT_EQ(QDir(G().KatalogBazy).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), przed);
        }
    }
}

TEST_F(OtworzBazeTest, DatabaseDirectoryThatDoesNotExist) {
    G().KatalogBazy = QDir(katalog()).filePath(QStringLiteral("literowka"));
    okna->odpowiedzi = {Odpowiedz::Tak};
    EXPECT_EQ(otworz(true), WynikOtwarcia::Koniec);
    ASSERT_EQ(okna->pokazane.size(), 2u);
    EXPECT_EQ(okna->pokazane[1].tekst, MiejsceBledu);
    EXPECT_EQ(okna->pokazane[1].ikona, Ikona::Brak);
    EXPECT_FALSE(QFile::exists(SciezkaBazy()));
    EXPECT_TRUE(QDir(G().KatalogProgramu).exists(QStringLiteral("jpk")));
}

// A first start on a full disk names the disk and the folder, and leaves no database.
TEST_F(OtworzBazeTest, FirstStartOnAFullDiskNamesItAndTheFolder) {
    const QString folder = QDir(katalog()).filePath(QStringLiteral("pelny"));
    test::PelnyDysk dysk(folder, 1 << 20);
    if (!dysk.prawdziwy()) GTEST_SKIP() << "a disk of its own needs root";
    G().KatalogBazy = folder;
    dysk.zapelnij();
    okna->odpowiedzi = {Odpowiedz::Tak};
    EXPECT_EQ(otworz(true), WynikOtwarcia::Koniec);
    ASSERT_EQ(okna->pokazane.size(), 2u);
    const QString t = okna->pokazane[1].tekst;
    EXPECT_TRUE(t.contains(QStringLiteral("w folderze ") + folder + QStringLiteral(": brak miejsca na dysku"))) << t.toStdString();
    EXPECT_FALSE(t.contains(MiejsceBledu)) << t.toStdString();
    EXPECT_FALSE(QFile::exists(SciezkaBazy()));
}

// The disk may fill up at any step of the making, not only at its first tables: each names
// the disk and the database's folder, never the work folder that goes with the failure.
TEST_F(OtworzBazeTest, FirstStartOnADiskFillingUpAtAnyStepNamesItAndTheFolder) {
    for (const char* punkt : {"nowa-baza-utworzona", "nowa-baza-tabele"}) {
        SCOPED_TRACE(punkt);
        const QString folder = QDir(katalog()).filePath(QStringLiteral("pelny-") + QLatin1String(punkt));
        test::PelnyDysk dysk(folder, 1 << 20);
        if (!dysk.prawdziwy()) GTEST_SKIP() << "a disk of its own needs root";
        G().KatalogBazy = folder;
        ustawAkcjePunktu(punkt, [&] { dysk.zapelnij(); });
        okna->pokazane.clear();
        okna->odpowiedzi = {Odpowiedz::Tak};
        EXPECT_EQ(otworz(true), WynikOtwarcia::Koniec);
        ustawAkcjePunktu(punkt, {});
        ASSERT_EQ(okna->pokazane.size(), 2u);
        const QString t = okna->pokazane[1].tekst;
        EXPECT_TRUE(t.contains(QStringLiteral("w folderze ") + folder + QStringLiteral(": brak miejsca na dysku"))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("tqklient.nowa"))) << t.toStdString();
        EXPECT_FALSE(QFile::exists(SciezkaBazy()));
    }
}

TEST_F(OtworzBazeTest, FileWithoutWersjaGetsItAndAsksForARestart) {
    ASSERT_EQ(otworz(), WynikOtwarcia::Gotowa);
    {
        Polaczenie p;
        p.otworz(SciezkaBazy(), KluczBazy());
        p.wykonaj(QStringLiteral("DROP TABLE Wersja"));
    }
    okna->pokazane.clear();
    EXPECT_EQ(otworz(), WynikOtwarcia::Koniec);
    ASSERT_EQ(okna->pokazane.size(), 1u);
    EXPECT_EQ(okna->pokazane[0].tekst, QStringLiteral("Modyfikacja bazy, konieczne ponowne uruchomienie programu"));
    EXPECT_EQ(okna->pokazane[0].ikona, Ikona::Informacja);
    EXPECT_EQ(wersja(), QString());
}

TEST_F(OtworzBazeTest, FailedMigrationIsReportedAndEnds) {
    ustawAwarieMigracji(13);
    EXPECT_EQ(otworz(), WynikOtwarcia::Koniec);
    ASSERT_FALSE(okna->pokazane.empty());
    EXPECT_TRUE(okna->pokazane.back().tekst.startsWith(QStringLiteral(" Modyfikacje AktualizujWersje   ")));
    EXPECT_FALSE(Env().polaczona());
}

// Another terminal is in the middle of a commit (it holds the file exclusively): the start
// waits for it; one that holds on past the wait is told the database is busy, not that
// the folder is wrong.
TEST_F(OtworzBazeTest, StartWaitsForAnotherTerminalsLockAndNamesItWhenItLasts) {
    otworzNowa();
    Env().zamknij();
    const int limit = Env().limitOczekiwania();
    Polaczenie inny;
    inny.otworz(SciezkaBazy(), KluczBazy());
    for (int proba = 0; proba < 2; ++proba) {
        inny.wykonaj(QStringLiteral("BEGIN EXCLUSIVE"));
        std::thread zwolnij([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            inny.wykonaj(QStringLiteral("COMMIT"));
        });
        EXPECT_EQ(otworz(), WynikOtwarcia::Gotowa) << "próba " << proba;
        zwolnij.join();
        EXPECT_TRUE(okna->pokazane.empty()) << okna->teksty().join(QLatin1Char('|')).toStdString();
    }

    inny.wykonaj(QStringLiteral("BEGIN EXCLUSIVE"));
    Env().ustawLimitOczekiwania(150);
    const WynikOtwarcia w = otworz();
    Env().ustawLimitOczekiwania(limit);
    inny.wykonaj(QStringLiteral("COMMIT"));
    EXPECT_EQ(w, WynikOtwarcia::Koniec);
    ASSERT_EQ(okna->pokazane.size(), 1u);
    EXPECT_EQ(okna->pokazane[0].tekst,
              QStringLiteral("Baza danych jest zajęta przez inny terminal. Spróbuj uruchomić program ponownie za chwilę."));
    EXPECT_FALSE(Env().polaczona());
}

TEST_F(OtworzBazeTest, KropkaFollowsTheSetting) {
    const QString dwa = QStringLiteral("Faktura 1,2,3");
    G().UsunPrzecinek = true;
    EXPECT_EQ(Kropka(dwa), QStringLiteral("Faktura 1.2.3"));
    EXPECT_EQ(Kropka(QStringLiteral("bez")), QStringLiteral("bez"));
    G().UsunPrzecinek = false;
    EXPECT_EQ(Kropka(dwa), dwa);
}

// The first start in the database's folder shared by a group (2770): it makes the database
// in a work folder of the user's own beside its place, which the engine reaches through the
// folder's descriptor. Another user of the group watches the folder and, at the moment the
// work folder appears or at a step after, moves it away and puts a link to a user's private
// file or folder, a link to nothing, a pipe, a folder or a file of his own at its name.
// Nothing is followed (no journal is written in his folder), the database is made in the
// user's folder and takes its place from the folder itself. What he put there stays his;
// the user's folder is gone.
TEST_F(OtworzBazeTest, AnotherUserSwappingTheFirstStartsWorkFolderNeverGetsHisFileInTheDatabasesPlace) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user needs root";
    using test::Obserwator;
    using test::Podrzut;
    const char* const punkty[] = {"nowa-baza-utworzona", "nowa-baza-tabele", "nowa-baza-przed-zamiana"};
    // The database's folder is a file system of its own in memory: the rounds' flushes cost nothing.
    QDir(G().KatalogBazy).removeRecursively();
    const test::PelnyDysk wPamieci(G().KatalogBazy, 64 << 20);
    ASSERT_EQ(::chmod(QFile::encodeName(katalog()).constData(), 0711), 0);
    ASSERT_EQ(::chown(QFile::encodeName(G().KatalogBazy).constData(), 0, test::GrupaBazy), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(G().KatalogBazy).constData(), 02770), 0);
    const QString prywatny = QDir(katalog()).filePath(QStringLiteral("prywatny"));
    const QString odlozony = QDir(G().KatalogBazy).filePath(QStringLiteral("odlozony"));
    {
        QFile f(prywatny);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("tajne");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(prywatny).constData(), 0600), 0);
    const QString prywatnyFolder = prywatny + QStringLiteral(".d");
    ASSERT_TRUE(QDir().mkdir(prywatnyFolder));
    ASSERT_EQ(::chmod(QFile::encodeName(prywatnyFolder).constData(), 0700), 0);
    const auto stan = [](const QString& sciezka) {
        struct stat s {};
        if (::lstat(QFile::encodeName(sciezka).constData(), &s) != 0) s.st_mode = 0;
        return s;
    };
    for (int runda = 0; runda < 18; ++runda) {
        const int krok = runda % 3;
        const auto r = static_cast<Podrzut>(runda / 3 % 6);
        {
            SCOPED_TRACE(std::string(punkty[krok]) + " " + std::to_string(static_cast<int>(r)));
            QFile::remove(SciezkaBazy());
            Obserwator obcy(G().KatalogBazy, prywatny, odlozony, test::Obserwowany::FolderRoboczy, krok, r, "tqklient.nowa.");
            ASSERT_TRUE(obcy.dziala());
            for (const char* p : punkty) ustawAkcjePunktu(p, [&] { obcy.krok(); });
            okna->pokazane.clear();
            const WynikOtwarcia w = otworz();
            for (const char* p : punkty) ustawAkcjePunktu(p, nullptr);
            obcy.zakoncz();
            ASSERT_TRUE(obcy.dzialal());
            QStringList t = teksty();
            t.removeAll(QStringLiteral("Modyfikacja wersji bazy danych zakończona poprawnie"));
            // The private file is as it was, and nothing named by a link came to be.
            EXPECT_EQ(stan(prywatny).st_mode & 0777, 0600u);
            EXPECT_EQ(stan(prywatny).st_size, 5);
            EXPECT_EQ(stan(prywatny + QStringLiteral(".brak")).st_mode, 0u);
            EXPECT_EQ(stan(prywatnyFolder).st_mode & 07777, 0700u);
            EXPECT_TRUE(QDir(prywatnyFolder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
                << "something was written in the private folder";
            const QString jego = QFile::decodeName(obcy.nazwa());
            EXPECT_EQ(w, WynikOtwarcia::Gotowa);
            EXPECT_TRUE(t.isEmpty()) << t.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(S_ISREG(stan(SciezkaBazy()).st_mode));
            EXPECT_EQ(stan(SciezkaBazy()).st_uid, ::geteuid());
            EXPECT_EQ(wersja(), QStringLiteral("126"));
            const struct stat s = stan(jego);
            EXPECT_EQ(s.st_uid, test::UidInnego);
            EXPECT_NE(s.st_mode, 0u);
            EXPECT_EQ(stan(odlozony).st_mode, 0u);
            if (S_ISDIR(s.st_mode)) ::rmdir(obcy.nazwa().constData());
            else ::unlink(obcy.nazwa().constData());
        }
    }
    // Without him the next start makes the database.
    QFile::remove(SciezkaBazy());
    okna->pokazane.clear();
    EXPECT_EQ(otworz(), WynikOtwarcia::Gotowa);
    EXPECT_EQ(wersja(), QStringLiteral("126"));
}

// Names beside the database that a start made its work file and journal under before (the
// database's name and ".nowa", "-journal" after it) are no longer the first start's: what
// another user put there (a link, a file of his, a folder) is neither followed nor touched,
// and the database is made.
TEST_F(OtworzBazeTest, SomethingAtTheFormerWorkFilesNamesIsLeftAlone) {
    test::PodrzuconyPlik cudzy(QDir(katalog()).filePath(QStringLiteral("prywatny")));
    using test::Podrzucony;
    for (const QString& nazwa : {SciezkaBazy() + QStringLiteral(".nowa"), SciezkaBazy() + QStringLiteral(".nowa-journal")}) {
        for (const Podrzucony r : {Podrzucony::Dowiazanie, Podrzucony::DowiazanieDoPustego, Podrzucony::ObcyPlik,
                                   Podrzucony::Katalog}) {
            SCOPED_TRACE(nazwa.toStdString() + " " + std::to_string(static_cast<int>(r)));
            QFile::remove(SciezkaBazy());
            cudzy.podrzuc(r, nazwa);
            okna->pokazane.clear();
            EXPECT_EQ(otworz(), WynikOtwarcia::Gotowa);
            QStringList t = teksty();
            t.removeAll(QStringLiteral("Modyfikacja wersji bazy danych zakończona poprawnie"));
            EXPECT_TRUE(t.isEmpty()) << t.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(wersja(), QStringLiteral("126"));
            cudzy.sprawdz();
            cudzy.usun();
        }
    }
}

// The engine writes its journal beside the database by name, and every terminal reads it
// when it finds it: a link there would be written through, a folder fails every write and
// a pipe holds every terminal's next write. The start is refused naming it, the database
// is not opened, and what was put there stays; removed, the start goes on.
TEST_F(OtworzBazeTest, JournalThatIsNotARegularFileRefusesTheStartNamingIt) {
    ASSERT_EQ(otworz(), WynikOtwarcia::Gotowa);
    const QString dziennikSilnika = SciezkaBazy() + QStringLiteral("-journal");
    test::PodrzuconyPlik cudzy(QDir(katalog()).filePath(QStringLiteral("prywatny")));
    using test::Podrzucony;
    for (const Podrzucony r : {Podrzucony::Dowiazanie, Podrzucony::DowiazanieDoBrakujacego, Podrzucony::Katalog,
                               Podrzucony::Kolejka}) {
        SCOPED_TRACE(static_cast<int>(r));
        cudzy.podrzuc(r, dziennikSilnika);
        okna->pokazane.clear();
        EXPECT_EQ(OtworzBaze(zapisz()), WynikOtwarcia::Koniec);
        EXPECT_FALSE(Env().polaczona());
        ASSERT_EQ(teksty().size(), 1);
        EXPECT_TRUE(teksty().first().startsWith(QStringLiteral("Nie można użyć pliku dziennika bazy danych  klient\r\n")))
            << teksty().first().toStdString();
        EXPECT_TRUE(teksty().first().contains(dziennikSilnika + QStringLiteral(" nie jest zwykłym plikiem")))
            << teksty().first().toStdString();
        cudzy.sprawdz();
        cudzy.usun();
    }
    okna->pokazane.clear();
    EXPECT_EQ(otworz(), WynikOtwarcia::Gotowa);
    EXPECT_TRUE(teksty().isEmpty());
}

// The start looked at the journal, but a member of the group may put a link, a folder or a
// pipe at it while terminals work. The engine then opens nothing there: every write fails.
// A read or a connection opening takes a journal that is there and not empty for one to
// roll back and cannot open it: at a link to a file with content or at a folder every one
// of them fails too (neither hanging nor following it); a pipe, a link to an empty file or
// to nothing counts as no journal for them. A private file (an empty one too, whose mode
// the engine would set to the database's) stays as it was, and so does what was put
// there. Once it is taken away, everything goes on.
TEST_F(OtworzBazeTest, JournalPutThereWhileTerminalsWorkIsNeverFollowed) {
    ASSERT_EQ(otworz(), WynikOtwarcia::Gotowa);
    ASSERT_EQ(::chmod(QFile::encodeName(SciezkaBazy()).constData(), 0660), 0);
    ASSERT_EQ(OtworzBaze(zapisz()), WynikOtwarcia::Gotowa);
    Polaczenie inny;
    inny.otworz(SciezkaBazy(), KluczBazy());
    const QString wstaw = QStringLiteral("INSERT INTO Banki (Nazwa, Numer) VALUES ('B', '10100000')");
    const QString ile = QStringLiteral("SELECT count(*) FROM Banki");
    const qint64 przed = inny.wartosc(ile).toLongLong();
    test::PodrzuconyPlik cudzy(QDir(katalog()).filePath(QStringLiteral("prywatny")));
    using test::Podrzucony;
    for (const Podrzucony r : {Podrzucony::Dowiazanie, Podrzucony::DowiazanieDoPustego, Podrzucony::DowiazanieDoBrakujacego,
                               Podrzucony::Katalog, Podrzucony::Kolejka}) {
        SCOPED_TRACE(static_cast<int>(r));
        cudzy.podrzuc(r, SciezkaBazy() + QStringLiteral("-journal"));
        const bool widoczny = r == Podrzucony::Dowiazanie || r == Podrzucony::Katalog;
        EXPECT_THROW(baza().wykonaj(wstaw), BladBazy);
        if (widoczny) {
            EXPECT_THROW(inny.wartosc(ile), BladBazy);
        } else {
            EXPECT_EQ(inny.wartosc(ile).toLongLong(), przed);
        }
        Polaczenie kolejny;
        if (widoczny) {
            EXPECT_THROW(kolejny.otworz(SciezkaBazy(), KluczBazy()), BladBazy);
        } else {
            EXPECT_NO_THROW(kolejny.otworz(SciezkaBazy(), KluczBazy()));
        }
        kolejny.zamknij();
        cudzy.sprawdz();
        cudzy.usun();
    }
    baza().wykonaj(wstaw);
    EXPECT_EQ(inny.wartosc(ile).toLongLong(), przed + 1);
}

} // namespace

namespace {

#ifndef RENAME_EXCHANGE
constexpr unsigned RENAME_EXCHANGE = 2;
#endif

// The database's folder shared by a group as the README sets it up (2770, or with the
// sticky bit), a private copy of the user's beside the program (a database under the same
// key, with a table of its own), and the other user of the group making links there.
class DowiazanieBazyTest : public OtworzBazeTest {
protected:
    void SetUp() override {
        OtworzBazeTest::SetUp();
        if (!test::moznaJakoInny()) GTEST_SKIP() << "another user needs root";
        ASSERT_EQ(::chmod(QFile::encodeName(katalog()).constData(), 0711), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(G().KatalogProgramu).constData(), 0700), 0);
        ASSERT_EQ(::chown(QFile::encodeName(G().KatalogBazy).constData(), 0, test::GrupaBazy), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(G().KatalogBazy).constData(), 02770), 0);
        ASSERT_TRUE(test::kopiaWzorcaBazy(SciezkaBazy(), KluczBazy()));
        ASSERT_EQ(::chmod(QFile::encodeName(SciezkaBazy()).constData(), 0660), 0);
        ASSERT_TRUE(test::kopiaWzorcaBazy(prywatna(), KluczBazy()));
        {
            Polaczenie p;
            p.otworz(prywatna(), KluczBazy());
            p.wykonaj(QStringLiteral("CREATE TABLE Prywatna (x)"));
        }
        ASSERT_EQ(::chmod(QFile::encodeName(prywatna()).constData(), 0600), 0);
        skrotPrywatnej_ = skrotPliku(prywatna());
        inny_.emplace([](const QByteArray& p) {
            const QList<QByteArray> c = p.split('\n');
            if (c.size() == 2) (void)::symlink(c[0].constData(), c[1].constData());
        });
    }
    QString prywatna() const { return QDir(G().KatalogProgramu).filePath(QStringLiteral("tqklien1.mdb")); }
    static QByteArray skrotPliku(const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
    }
    // The start: whether it opened a database, and whether that one is the private copy.
    std::pair<WynikOtwarcia, bool> start() {
        okna->pokazane.clear();
        const WynikOtwarcia w = OtworzBaze(zapisz(), false);
        const bool prywatnaOtwarta = w == WynikOtwarcia::Gotowa && Env().dbBaza().maTabele(QStringLiteral("Prywatna"));
        Env().zamknij();
        return {w, prywatnaOtwarta};
    }
    QByteArray skrotPrywatnej_;
    std::optional<test::InnyUzytkownik> inny_;
};

// A link at the database's name is followed only where nobody else could have put it
// there: a folder only the user writes, or a sticky folder with the user's own link.
// Elsewhere (the group's 2770 folder, whoever made the link; a sticky folder with the
// other user's link) the start is refused, naming the link and its owner, and the file
// it names is neither opened nor changed.
TEST_F(DowiazanieBazyTest, ALinkAtTheDatabasesNameIsFollowedOnlyWhereNobodyElseCouldHavePutIt) {
    const QString cudzy = QDir(G().KatalogProgramu).filePath(QStringLiteral("notatki.txt"));
    {
        QFile f(cudzy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("tajne");
    }
    struct Przypadek {
        const char* opis;
        mode_t folder;
        bool jegoLacze;
        QString cel;
        bool otwarta;
    };
    const Przypadek przypadki[] = {
        {"jego dowiązanie do kopii, 2770", 02770, true, prywatna(), false},
        {"jego dowiązanie do pliku, 2770", 02770, true, cudzy, false},
        {"moje dowiązanie, 2770", 02770, false, prywatna(), false},
        {"jego dowiązanie, 3770", 03770, true, prywatna(), false},
        {"moje dowiązanie, 3770", 03770, false, prywatna(), true},
        {"moje dowiązanie, 0755", 0755, false, prywatna(), true},
    };
    const QString baza = SciezkaBazy(), odlozona = baza + QStringLiteral(".odlozona");
    ASSERT_TRUE(QFile::rename(baza, odlozona));
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ASSERT_EQ(::chmod(QFile::encodeName(G().KatalogBazy).constData(), p.folder), 0);
        if (p.jegoLacze) ASSERT_TRUE((*inny_)(QFile::encodeName(p.cel) + '\n' + QFile::encodeName(baza)));
        else ASSERT_TRUE(QFile::link(p.cel, baza));
        ASSERT_TRUE(QFileInfo(baza).isSymLink());
        const auto [wynik, prywatnaOtwarta] = start();
        EXPECT_EQ(skrotPliku(prywatna()), skrotPrywatnej_);
        EXPECT_EQ(skrotPliku(cudzy), QCryptographicHash::hash("tajne", QCryptographicHash::Sha256));
        EXPECT_FALSE(QFile::exists(prywatna() + QStringLiteral("-journal")));
        if (p.otwarta) {
            EXPECT_EQ(wynik, WynikOtwarcia::Gotowa);
            EXPECT_TRUE(prywatnaOtwarta);
        } else {
            EXPECT_EQ(wynik, WynikOtwarcia::Koniec);
            ASSERT_EQ(teksty().size(), 1) << teksty().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(teksty().first().startsWith(QStringLiteral("Nie można otworzyć pliku bazy danych  klient\r\n")))
                << teksty().first().toStdString();
            EXPECT_TRUE(teksty().first().endsWith(
                      QStringLiteral("Plik bazy danych %1 jest "
                                     "dowiązaniem użytkownika %2 w folderze, w którym zapisują też inni użytkownicy "
                                     "(każdy z nich mógł je tam umieścić), więc nie zostanie otwarty.\r\nUsuń to "
                                     "dowiązanie i umieść w tym miejscu plik bazy danych.")
                          .arg(baza, p.jegoLacze ? WlascicielPliku(test::UidInnego) : WlascicielPliku(::geteuid()))))
                << teksty().first().toStdString();
        }
        ASSERT_TRUE(QFile::remove(baza));
    }
    ASSERT_TRUE(QFile::rename(odlozona, baza));
}

// The other user swaps the database's name for his link to the user's private copy and
// back, again and again (an exchange of the two names: the name never stands empty), while
// the user's terminal starts thirty times: each start opens the shared database or is
// refused naming the link; the private copy is never opened nor changed.
TEST_F(DowiazanieBazyTest, AnotherUsersLinkSwappedInAndOutAtTheDatabasesNameIsNeverOpened) {
    const QByteArray baza = QFile::encodeName(SciezkaBazy());
    const QByteArray jego = baza + ".jego";
    ASSERT_TRUE((*inny_)(QFile::encodeName(prywatna()) + '\n' + jego));
    int gotowy[2];
    ASSERT_EQ(::pipe(gotowy), 0);
    const pid_t zamieniajacy = ::fork();
    ASSERT_GE(zamieniajacy, 0);
    if (zamieniajacy == 0) {
        if (!test::zostanInnym()) ::_exit(97);
        (void)!::write(gotowy[1], "g", 1);
        for (;;) ::renameat2(AT_FDCWD, baza.constData(), AT_FDCWD, jego.constData(), RENAME_EXCHANGE);
    }
    char c = 0;
    ASSERT_EQ(::read(gotowy[0], &c, 1), 1);
    int otwarte = 0, odmowy = 0;
    for (int runda = 0; runda < 30; ++runda) {
        SCOPED_TRACE(runda);
        const auto [wynik, prywatnaOtwarta] = start();
        EXPECT_FALSE(prywatnaOtwarta);
        EXPECT_EQ(skrotPliku(prywatna()), skrotPrywatnej_);
        if (wynik == WynikOtwarcia::Gotowa) {
            ++otwarte;
            EXPECT_TRUE(teksty().isEmpty()) << teksty().join(QLatin1Char('|')).toStdString();
        } else {
            ++odmowy;
            ASSERT_EQ(teksty().size(), 1);
            EXPECT_TRUE(teksty().first().contains(QStringLiteral("Plik bazy danych %1 jest dowiązaniem użytkownika %2")
                                                      .arg(SciezkaBazy(), WlascicielPliku(test::UidInnego))))
                << teksty().first().toStdString();
        }
        if (HasFailure()) break;
    }
    ::kill(zamieniajacy, SIGKILL);
    ::waitpid(zamieniajacy, nullptr, 0);
    ::close(gotowy[0]);
    ::close(gotowy[1]);
    struct stat s {};
    if (::lstat(baza.constData(), &s) == 0 && S_ISLNK(s.st_mode))
        ::renameat2(AT_FDCWD, baza.constData(), AT_FDCWD, jego.constData(), RENAME_EXCHANGE);
    EXPECT_EQ(skrotPliku(prywatna()), skrotPrywatnej_);
    RecordProperty("otwarte", otwarte);
    RecordProperty("odmowy", odmowy);
}

} // namespace
