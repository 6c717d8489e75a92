// The database file under crashes: a first start killed at its named points, a daily
// copy killed half-way, the copy compared with the original, and a database of the
// older, smaller pages. A killed process is this test program started again in a
// helper role (PrzerwanyProces.Pomocnik) that ends itself at the named point.
#include "common/base/Bledy.h"
#include "common/base/Globalne.h"
#include "db/Kopie.h"
#include "db/Migracja.h"
#include "db/Obecnosc.h"
#include "db/Transakcja.h"
#include "db/ZalozBaze.h"
#include "BazaOtwarta.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

using namespace klient;
using namespace klient::db;

namespace {

const char* const Rola = "KLIENT_TEST_ROLA";
const char* const Katalog = "KLIENT_TEST_KATALOG";

void ustawKatalogi(const QString& katalog) {
    G().KatalogProgramu = QDir(katalog).filePath(QStringLiteral("program"));
    G().KatalogBazy = QDir(katalog).filePath(QStringLiteral("baza"));
    G().KatalogKopii = G().KatalogProgramu;
}

// Runs the helper in `rola` on `katalog`, to end at `punkt`; its exit code.
int uruchom(const char* rola, const QString& katalog, const char* punkt) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(Rola), QString::fromLatin1(rola));
    env.insert(QString::fromLatin1(Katalog), katalog);
    env.insert(QStringLiteral("KLIENT_PRZERWIJ_W"), QString::fromLatin1(punkt));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=PrzerwanyProces.*")});
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    return p.exitCode();
}

// Every table's rows of a database, as text, tables by name and rows in rowid order.
QString zawartosc(const QString& plik) {
    Polaczenie p;
    p.otworz(plik, KluczBazy());
    QString w;
    auto tabele = p.przygotuj(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
    while (tabele.krok()) {
        const QString t = tabele.tekst(0);
        w += QStringLiteral("[%1]\n").arg(t);
        auto wiersze = p.przygotuj(QStringLiteral("SELECT * FROM \"%1\"").arg(t));
        while (wiersze.krok()) {
            for (int c = 0; c < wiersze.liczbaKolumn(); ++c) w += wiersze.wartosc(c).toString() + QLatin1Char('|');
            w += QLatin1Char('\n');
        }
    }
    return w;
}

void ustawZmiane(const QString& plik, const QDate& d) {
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(d, QTime(12, 0)), QFileDevice::FileModificationTime));
}

} // namespace

// The helper: "start" opens (or creates) the database as the start-up does; "kopia"
// then takes the daily copy into slot 3, "kompaktowanie" compacts the database.
TEST(PrzerwanyProces, Pomocnik) {
    const QByteArray rola = qgetenv(Rola);
    if (rola.isEmpty()) GTEST_SKIP() << "only as a helper process";
    ustawKatalogi(qEnvironmentVariable(Katalog));
    const auto wynik = OtworzBaze([](const QString&) {});
    if (rola == "kopia" && wynik == WynikOtwarcia::Gotowa) {
        Env().zamknij();
        G().NumerKopii = 3;
        KopiaBazy([](const QString&, const QString& w, bool) { return w; });
    }
    if (rola == "kompaktowanie" && wynik == WynikOtwarcia::Gotowa) kompaktowanie(false, [](const QString&) {});
    std::printf("%s\n", wynik == WynikOtwarcia::Gotowa ? "GOTOWA" : "KONIEC");
}

namespace {

class PrzerwanieTest : public test::BazaOtwarta {
protected:
    // The database of a completed start: its version and its tables against the template's.
    void sprawdzKompletna() {
        Polaczenie p;
        p.otworz(SciezkaBazy(), KluczBazy());
        EXPECT_EQ(p.wartosc(QStringLiteral("SELECT Wersja FROM Wersja")).toString(), QStringLiteral("126"));
        Polaczenie wzor;
        wzor.otworz(test::wzorzecBazy(KluczBazy()), KluczBazy());
        const QString tabele = QStringLiteral("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master ORDER BY name)");
        EXPECT_EQ(p.wartosc(tabele).toString(), wzor.wartosc(tabele).toString());
        EXPECT_EQ(p.rozmiarStrony(), RozmiarStronyNowejBazy);
    }
};

TEST_F(PrzerwanieTest, FirstStartKilledAtAnyPointIsCompletedByTheNextStart) {
    for (const char* punkt : {"nowa-baza-tabele", "migracja-64", "nowa-baza-przed-zamiana"}) {
        SCOPED_TRACE(punkt);
        QFile::remove(SciezkaBazy());
        ASSERT_EQ(uruchom("start", katalog(), punkt), 86);
        // Killed before the rename: no database in place, only the work folder beside it.
        EXPECT_FALSE(QFile::exists(SciezkaBazy()));
        EXPECT_EQ(QDir(G().KatalogBazy).entryList({QStringLiteral("tqklient.nowa.*")}, QDir::Dirs | QDir::Hidden).size(), 1);
        okna->pokazane.clear();
        ASSERT_EQ(OtworzBaze(zapisz()), WynikOtwarcia::Gotowa);
        Env().zamknij();
        EXPECT_TRUE(QDir(G().KatalogBazy).entryList({QStringLiteral("tqklient.nowa.*")}, QDir::Dirs | QDir::Hidden).isEmpty());
        sprawdzKompletna();
    }
}

TEST_F(PrzerwanieTest, EmptyOrUnfinishedFileCountsAsMissing) {
    struct Przypadek {
        const char* opis;
        bool zLiniiPolecen;     // then a missing file is asked about
    };
    const Przypadek przypadki[] = {{"pusty plik z dziennikiem", false}, {"baza bez tabel", true}};
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        QFile::remove(SciezkaBazy());
        if (c.zLiniiPolecen) {
            Polaczenie p;
            p.otworz(SciezkaBazy(), KluczBazy(), true);
            p.wykonaj(QStringLiteral("PRAGMA user_version = 1"));
        } else {
            QFile(SciezkaBazy()).open(QIODevice::WriteOnly);
            QFile j(SciezkaBazy() + QStringLiteral("-journal"));
            ASSERT_TRUE(j.open(QIODevice::WriteOnly));
            j.write(QByteArray(512, '\x5a'));
        }
        okna->pokazane.clear();
        okna->odpowiedzi = {Odpowiedz::Tak};
        ASSERT_EQ(OtworzBaze(zapisz(), c.zLiniiPolecen), WynikOtwarcia::Gotowa);
        Env().zamknij();
        if (c.zLiniiPolecen) {
            ASSERT_FALSE(okna->pokazane.empty());
            EXPECT_EQ(okna->pokazane[0].tekst, QStringLiteral("Brak pliku bazy danych ") + SciezkaBazy()
                                                   + QStringLiteral("\r\nUtworzyć nową, pustą bazę danych?"));
        }
        sprawdzKompletna();
    }
}

TEST_F(PrzerwanieTest, NewDatabaseAndItsCopiesAreForTheOwnerOnly) {
    otworzNowa();
    Env().zamknij();
    QFile::remove(SciezkaBazy());
    ASSERT_EQ(OtworzBaze(zapisz()), WynikOtwarcia::Gotowa);
    ustawZmiane(SciezkaBazy(), QDate(2026, 3, 14));
    Env().zamknij();
    G().NumerKopii = 2;
    KopiaBazy([](const QString&, const QString& w, bool) { return w; });
    const auto tylkoWlasciciel = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    for (const QString& plik : {SciezkaBazy(), QDir(G().KatalogKopii).filePath(QStringLiteral("tqklien2.mdb"))}) {
        SCOPED_TRACE(plik.toStdString());
        const auto prawa = QFileInfo(plik).permissions();
        EXPECT_EQ(prawa & (tylkoWlasciciel | QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                           | QFileDevice::WriteOther),
                  tylkoWlasciciel);
    }
}

TEST_F(PrzerwanieTest, CopyIsTheDatabasePageForPageAndAKilledCopyLeavesTheSlotsPreviousOne) {
    otworzNowa();
    {
        Transakcja t(baza());
        for (int i = 0; i < 3000; ++i)
            baza().wykonaj(QStringLiteral("INSERT INTO Dziennik (Data, Czas, Operator, Tresc) VALUES (?, '10:00:00', 1, ?)"),
                           {QDate(2026, 3, 1), QStringLiteral("wpis %1").arg(i)});
        baza().wykonaj(QStringLiteral("INSERT INTO Banki (Nazwa, Numer) VALUES ('Bank Pierwszy', '10100000')"));
        t.zatwierdz();
    }
    Env().zamknij();
    ustawZmiane(SciezkaBazy(), QDate(2026, 3, 14));
    const QString slot = QDir(G().KatalogKopii).filePath(QStringLiteral("tqklien3.mdb"));
    {
        QFile f(slot);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("poprzednia kopia");
    }

    for (const char* punkt : {"kopia-w-polowie", "kopia-przed-zamiana"}) {
        SCOPED_TRACE(punkt);
        ASSERT_EQ(uruchom("kopia", katalog(), punkt), 86);
        QFile f(slot);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("poprzednia kopia"));
    }

    G().NumerKopii = 3;
    KopiaBazy([](const QString&, const QString& w, bool) { return w; });
    EXPECT_EQ(G().NumerKopii, 4);
    EXPECT_FALSE(QFile::exists(slot + QStringLiteral(".nowa")));
    EXPECT_EQ(QFileInfo(slot).size(), QFileInfo(SciezkaBazy()).size());
    const QString oryginal = zawartosc(SciezkaBazy());
    EXPECT_TRUE(oryginal.contains(QStringLiteral("wpis 2999")));
    EXPECT_EQ(zawartosc(slot), oryginal);
}

TEST_F(PrzerwanieTest, DatabaseOfTheOlderPageSizeOpensMigratesAndCopies) {
    // Base tables written into a file of 1024-byte pages, as databases were made before.
    {
        Polaczenie p;
        const QString robocza = QDir(katalog()).filePath(QStringLiteral("robocza.mdb"));
        p.otworz(robocza, KluczBazy(), true);
        ZalozBaze(p);
        p.wykonaj(QStringLiteral("ATTACH DATABASE ? AS stara KEY ?"), {SciezkaBazy(), KluczBazy()});
        p.wykonaj(QStringLiteral("PRAGMA stara.cipher_page_size = 1024; PRAGMA stara.page_size = 1024;"));
        p.wartosc(QStringLiteral("SELECT sqlcipher_export('stara')"));
        p.wykonaj(QStringLiteral("DETACH DATABASE stara"));
    }
    ASSERT_EQ(OtworzBaze(zapisz()), WynikOtwarcia::Gotowa);
    EXPECT_EQ(baza().rozmiarStrony(), 1024);
    EXPECT_EQ(baza().wartosc(QStringLiteral("SELECT Wersja FROM Wersja")).toString(), QStringLiteral("126"));
    baza().wykonaj(QStringLiteral("INSERT INTO Banki (Nazwa, Numer) VALUES ('Bank', '10100000')"));
    Env().zamknij();

    ustawZmiane(SciezkaBazy(), QDate(2026, 3, 14));
    G().NumerKopii = 5;
    KopiaBazy([](const QString&, const QString& w, bool) { return w; });
    const QString slot = QDir(G().KatalogKopii).filePath(QStringLiteral("tqklien5.mdb"));
    ASSERT_TRUE(QFile::exists(slot));
    EXPECT_EQ(zawartosc(slot), zawartosc(SciezkaBazy()));
    Polaczenie kopia;
    kopia.otworz(slot, KluczBazy());
    EXPECT_EQ(kopia.rozmiarStrony(), 1024);
}

// A terminal killed during a write whose pages had already gone into the file leaves its
// journal (a regular file, synced): the engine's opens go through the program's, which
// keeps links and pipes out, and the next start still rolls the write back from it.
TEST_F(PrzerwanieTest, WriteOfATerminalKilledMidwayIsRolledBackAtTheNextStart) {
    otworzNowa();
    const qint64 przed = liczba(QStringLiteral("SELECT count(*) FROM Banki"));
    Env().zamknij();
    const QString sciezka = SciezkaBazy();
    const pid_t inny = ::fork();
    ASSERT_GE(inny, 0);
    if (inny == 0) {
        Polaczenie p;
        p.otworz(sciezka, KluczBazy());
        p.wykonaj(QStringLiteral("PRAGMA cache_size=2"));
        p.wykonaj(QStringLiteral("BEGIN IMMEDIATE"));
        for (int i = 0; i < 3000; ++i)
            p.wykonaj(QStringLiteral("INSERT INTO Banki (Nazwa, Numer) VALUES (?, '10100000')"),
                      {QString(200, QLatin1Char('x')) + QString::number(i)});
        ::_exit(0);
    }
    int stan = 0;
    ASSERT_EQ(::waitpid(inny, &stan, 0), inny);
    ASSERT_GT(QFileInfo(sciezka + QStringLiteral("-journal")).size(), 0);
    okna->pokazane.clear();
    ASSERT_EQ(OtworzBaze(zapisz()), WynikOtwarcia::Gotowa) << teksty().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(liczba(QStringLiteral("SELECT count(*) FROM Banki")), przed);
}

// The compaction killed at each of its steps (the work folder made, the export written,
// the mode set and the database before kept, the rename done): the next start finds the
// database with every row, the next compaction goes through, and nothing of the killed one
// is left beside the database.
TEST_F(PrzerwanieTest, CompactionKilledAtAnyStepLeavesTheDatabaseWholeAndNothingForGood) {
    otworzNowa();
    {
        Transakcja t(baza());
        for (int i = 0; i < 500; ++i)
            baza().wykonaj(QStringLiteral("INSERT INTO Dziennik (Data, Czas, Operator, Tresc) VALUES (?, '10:00:00', 1, ?)"),
                           {QDate(2026, 3, 1), QStringLiteral("wpis %1").arg(i)});
        t.zatwierdz();
    }
    Env().zamknij();
    const QString oryginal = zawartosc(SciezkaBazy());
    const auto robocze = [] {
        return QDir(G().KatalogBazy).entryList({QStringLiteral("tqklienX*")}, QDir::AllEntries | QDir::System | QDir::Hidden);
    };
    for (const char* punkt : {"kopia-folder", "kopia-robocza-utworzona", "kopia-przed-zamiana", "kompaktowanie-tryb",
                              "kompaktowanie-przed-zamiana", "kompaktowanie-po-zamianie"}) {
        SCOPED_TRACE(punkt);
        // The helper is then the one terminal with the database open.
        Obecnosc().zakoncz();
        ASSERT_EQ(uruchom("kompaktowanie", katalog(), punkt), 86);
        okna->pokazane.clear();
        ASSERT_EQ(OtworzBaze(zapisz()), WynikOtwarcia::Gotowa);
        EXPECT_TRUE(okna->pokazane.empty()) << teksty().join(QLatin1Char('|')).toStdString();
        Env().zamknij();
        EXPECT_EQ(zawartosc(SciezkaBazy()), oryginal);
        ASSERT_EQ(OtworzBaze(zapisz()), WynikOtwarcia::Gotowa);
        kompaktowanie(false, zapisz());
        EXPECT_EQ(teksty(), QStringList{QStringLiteral("Kompaktowanie zakończono poprawnie")});
        Env().zamknij();
        EXPECT_EQ(zawartosc(SciezkaBazy()), oryginal);
        EXPECT_TRUE(robocze().isEmpty()) << robocze().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(zawartosc(QDir(G().KatalogProgramu).filePath(QStringLiteral("tqklien0.mdb"))), oryginal);
    }
}

} // namespace
