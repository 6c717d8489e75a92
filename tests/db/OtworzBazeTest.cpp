#include "common/base/Bledy.h"
#include "common/base/Globalne.h"
#include "common/base/Instalacja.h"
#include "db/EnvTQ.h"
#include "db/Migracja.h"
#include "db/OtworzBaze.h"
#include "db/ZalozBaze.h"
#include "db/PunktPrzerwania.h"
#include "BazaOtwarta.h"
#include "ObcyObserwator.h"
#include "PodrzuconyPlik.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <chrono>
#include <string>
#include <sys/stat.h>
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

    EXPECT_EQ(wersja(), QStringLiteral("125"));
    // The path only: the key never stands in the kept connection text.
    EXPECT_EQ(G().PolaczenieBazy, SciezkaBazy());
    EXPECT_FALSE(G().PolaczenieBazy.contains(Instalacja::wartosc(QLatin1String(HasloBazy))));
    EXPECT_EQ(KluczBazy(), QByteArray("QW7351"));
    // The migration told its run; the opening itself asked nothing.
    for (const auto& k : okna->pokazane) EXPECT_EQ(k.tekst, QStringLiteral("Modyfikacja wersji bazy danych zakończona poprawnie"));
    EXPECT_TRUE(dziennik.contains(QStringLiteral("Modyfikacja bazy danych do wersji: 125")));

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
        EXPECT_EQ(otworz(p.zLiniiPolecen), p.wynik);
        ASSERT_FALSE(okna->pokazane.empty());
        const Komunikat& pytanie = okna->pokazane[0];
        EXPECT_EQ(pytanie.tekst, QStringLiteral("Brak pliku bazy danych ") + SciezkaBazy()
                                     + QStringLiteral("\r\nUtworzyć nową, pustą bazę danych?"));
        EXPECT_EQ(pytanie.przyciski, Przyciski::TakNie);
        EXPECT_EQ(pytanie.ikona, Ikona::Pytanie);
        EXPECT_EQ(pytanie.domyslny, 1);
        EXPECT_EQ(QFile::exists(SciezkaBazy()), p.wynik == WynikOtwarcia::Gotowa);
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
// in a work folder of the user's own beside its place, which the engine writes by name.
// Another user of the group watches the folder and, at the moment the work folder appears
// or at a step after, moves it away and puts a link to a user's private file, a link to
// nothing, a pipe, a folder or a file of his own at its name. Nothing is followed, the
// database's place gets no file of his: while the engine still writes by name the start is
// refused naming the work folder, and once the database is complete it takes its place from
// the folder itself. What he put there stays his; the user's folder is gone.
TEST_F(OtworzBazeTest, AnotherUserSwappingTheFirstStartsWorkFolderNeverGetsHisFileInTheDatabasesPlace) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user needs root";
    using test::Obserwator;
    using test::Podrzut;
    const char* const punkty[] = {"nowa-baza-utworzona", "nowa-baza-tabele", "nowa-baza-przed-zamiana"};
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
    const auto stan = [](const QString& sciezka) {
        struct stat s {};
        if (::lstat(QFile::encodeName(sciezka).constData(), &s) != 0) s.st_mode = 0;
        return s;
    };
    for (int krok = 0; krok < 3; ++krok) {
        for (const Podrzut r : {Podrzut::Dowiazanie, Podrzut::DowiazanieDoBrakujacego, Podrzut::Kolejka, Podrzut::Katalog,
                                Podrzut::ObcyPlik}) {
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
            const QString jego = QFile::decodeName(obcy.nazwa());
            if (krok < 2) {
                EXPECT_EQ(w, WynikOtwarcia::Koniec);
                ASSERT_EQ(t.size(), 1) << t.join(QLatin1Char('|')).toStdString();
                EXPECT_TRUE(t.first().startsWith(QStringLiteral("Nie można utworzyć pliku bazy danych  klient\r\n")))
                    << t.first().toStdString();
                EXPECT_TRUE(t.first().contains(jego)) << t.first().toStdString();
                EXPECT_EQ(stan(SciezkaBazy()).st_mode, 0u);
            } else {
                EXPECT_EQ(w, WynikOtwarcia::Gotowa);
                EXPECT_TRUE(t.isEmpty()) << t.join(QLatin1Char('|')).toStdString();
                EXPECT_TRUE(S_ISREG(stan(SciezkaBazy()).st_mode));
                EXPECT_EQ(stan(SciezkaBazy()).st_uid, ::geteuid());
                EXPECT_EQ(wersja(), QStringLiteral("125"));
            }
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
    EXPECT_EQ(wersja(), QStringLiteral("125"));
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
            EXPECT_EQ(wersja(), QStringLiteral("125"));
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
