#include "common/base/Bledy.h"
#include "common/base/Globalne.h"
#include "common/base/Instalacja.h"
#include "db/EnvTQ.h"
#include "db/Migracja.h"
#include "db/OtworzBaze.h"
#include "db/ZalozBaze.h"
#include "db/PunktPrzerwania.h"
#include "BazaOtwarta.h"
#include "PodrzuconyPlik.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <chrono>
#include <string>
#include <sys/stat.h>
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

    EXPECT_EQ(wersja(), QStringLiteral("123"));
    // The path only: the key never stands in the kept connection text.
    EXPECT_EQ(G().PolaczenieBazy, SciezkaBazy());
    EXPECT_FALSE(G().PolaczenieBazy.contains(Instalacja::wartosc(QLatin1String(HasloBazy))));
    EXPECT_EQ(KluczBazy(), QByteArray("QW7351"));
    // The migration told its run; the opening itself asked nothing.
    for (const auto& k : okna->pokazane) EXPECT_EQ(k.tekst, QStringLiteral("Modyfikacja wersji bazy danych zakończona poprawnie"));
    EXPECT_TRUE(dziennik.contains(QStringLiteral("Modyfikacja bazy danych do wersji: 123")));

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

// The first start makes the database in a work file beside its place, which the engine
// writes by name: a member of the group that shares the folder may put a link to a user's
// private file (an empty one the engine would take for a new database and fill), a file of
// its own or a folder there. Nothing is followed, no database takes
// the place, what was put there stays, and the start is refused naming the work file; a
// folder found at the work file's name before the start is named the same way.
TEST_F(OtworzBazeTest, NewDatabasesWorkFileSwappedIsRefusedNamingIt) {
    const QString nowa = SciezkaBazy() + QStringLiteral(".nowa");
    test::PodrzuconyPlik cudzy(QDir(katalog()).filePath(QStringLiteral("prywatny")));
    using test::Podrzucony;
    const auto sprawdzOdmowe = [&] {
        // The migration of the work file told its run before.
        QStringList t = teksty();
        t.removeAll(QStringLiteral("Modyfikacja wersji bazy danych zakończona poprawnie"));
        ASSERT_EQ(t.size(), 1) << t.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(t.first().startsWith(QStringLiteral("Nie można utworzyć pliku bazy danych  klient\r\n")))
            << t.first().toStdString();
        EXPECT_TRUE(t.first().contains(nowa)) << t.first().toStdString();
        struct stat s {};
        EXPECT_NE(::lstat(QFile::encodeName(SciezkaBazy()).constData(), &s), 0);
        cudzy.sprawdz();
        cudzy.usun();
    };
    for (const char* punkt : {"nowa-baza-utworzona", "nowa-baza-przed-zamiana"}) {
        for (const Podrzucony r : {Podrzucony::Dowiazanie, Podrzucony::DowiazanieDoPustego, Podrzucony::DowiazanieDoBrakujacego,
                                   Podrzucony::ObcyPlik, Podrzucony::Katalog}) {
            SCOPED_TRACE(std::string(punkt) + " " + std::to_string(static_cast<int>(r)));
            ustawAkcjePunktu(punkt, [&] {
                ::unlink(QFile::encodeName(nowa).constData());
                cudzy.podrzuc(r, nowa);
            });
            okna->pokazane.clear();
            EXPECT_EQ(otworz(), WynikOtwarcia::Koniec);
            ustawAkcjePunktu(punkt, nullptr);
            sprawdzOdmowe();
        }
    }
    cudzy.podrzuc(Podrzucony::Katalog, nowa);
    okna->pokazane.clear();
    EXPECT_EQ(otworz(), WynikOtwarcia::Koniec);
    sprawdzOdmowe();

    okna->pokazane.clear();
    EXPECT_EQ(otworz(), WynikOtwarcia::Gotowa);
    EXPECT_EQ(wersja(), QStringLiteral("123"));
}

// The journal of the first start's work file (`tqklient.mdb.nowa-journal`), which the
// engine would take for the new file's: a link or a file left there is removed (what a link
// names is not touched) and the database is made; a folder there refuses the start naming
// it, and stays.
TEST_F(OtworzBazeTest, SomethingAtTheNewDatabasesJournalIsRemovedOrNamed) {
    const QString dziennikNowej = SciezkaBazy() + QStringLiteral(".nowa-journal");
    test::PodrzuconyPlik cudzy(QDir(katalog()).filePath(QStringLiteral("prywatny")));
    using test::Podrzucony;
    for (const Podrzucony r : {Podrzucony::Dowiazanie, Podrzucony::DowiazanieDoPustego, Podrzucony::ObcyPlik,
                               Podrzucony::Katalog}) {
        SCOPED_TRACE(static_cast<int>(r));
        QFile::remove(SciezkaBazy());
        cudzy.podrzuc(r, dziennikNowej);
        okna->pokazane.clear();
        const WynikOtwarcia w = otworz();
        QStringList t = teksty();
        t.removeAll(QStringLiteral("Modyfikacja wersji bazy danych zakończona poprawnie"));
        if (r == Podrzucony::Katalog) {
            EXPECT_EQ(w, WynikOtwarcia::Koniec);
            ASSERT_EQ(t.size(), 1);
            EXPECT_TRUE(t.first().startsWith(QStringLiteral("Nie można utworzyć pliku bazy danych  klient\r\n")))
                << t.first().toStdString();
            EXPECT_TRUE(t.first().contains(dziennikNowej + QStringLiteral(" nie jest zwykłym plikiem")))
                << t.first().toStdString();
            EXPECT_FALSE(QFile::exists(SciezkaBazy()));
        } else {
            EXPECT_EQ(w, WynikOtwarcia::Gotowa);
            EXPECT_TRUE(t.isEmpty()) << t.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(wersja(), QStringLiteral("123"));
            cudzy.podrzuc(r, dziennikNowej);   // what a link named is as it was
        }
        cudzy.sprawdz();
        cudzy.usun();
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
