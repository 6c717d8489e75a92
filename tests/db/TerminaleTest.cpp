// Several terminals on one database file: the compaction swaps the file, so it runs only
// while no other terminal has the database open, and no terminal can open it while the
// swap goes on. The other terminal is this test program started again in a helper role
// (TerminalBazy.Pomocnik) on the same folders.
#include "common/base/Globalne.h"
#include "db/Kopie.h"
#include "db/Obecnosc.h"
#include "db/Redukcja.h"
#include "BazaOtwarta.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <memory>
#include <sys/stat.h>

using namespace klient;
using namespace klient::db;

namespace {

const char* const Rola = "KLIENT_TERMINAL_ROLA";
const char* const Katalog = "KLIENT_TERMINAL_KATALOG";

const QString NieSam = QStringLiteral(
    "Baza danych jest otwarta na innych terminalach.\r\nKompaktowanie bazy jest możliwe dopiero po zamknięciu "
    "programu na pozostałych terminalach.");
const QString Zajeta =
    QStringLiteral("Baza danych jest zajęta przez inny terminal. Spróbuj uruchomić program ponownie za chwilę.");

void ustawKatalogi(const QString& katalog) {
    G().KatalogProgramu = QDir(katalog).filePath(QStringLiteral("program"));
    G().KatalogBazy = QDir(katalog).filePath(QStringLiteral("baza"));
    G().KatalogKopii = G().KatalogProgramu;
}

// Another terminal on the folders of `katalog`: "otwarta" opens the database as the
// start-up does and keeps it open until it is killed; "start" opens it with a short wait
// and ends, reporting what it was told.
struct InnyTerminal {
    std::unique_ptr<QProcess> p = std::make_unique<QProcess>();
    QByteArray wyjscie;

    InnyTerminal(const QString& katalog, const char* rola) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(Rola), QString::fromLatin1(rola));
        env.insert(QString::fromLatin1(Katalog), katalog);
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=TerminalBazy.*")});
    }
    ~InnyTerminal() {
        p->kill();
        p->waitForFinished(30000);
    }
    // The helper's report line: "GOTOWA ..." or "KONIEC ...".
    std::string raport() {
        const auto poczatek = [&] { return std::max(wyjscie.indexOf("GOTOWA"), wyjscie.indexOf("KONIEC")); };
        while ((poczatek() < 0 || wyjscie.indexOf('\n', poczatek()) < 0) && p->waitForReadyRead(60000))
            wyjscie += p->readAllStandardOutput();
        if (poczatek() < 0) return {};
        const QByteArray linia = wyjscie.mid(poczatek());
        return linia.left(linia.indexOf('\n')).toStdString();
    }
};

ino_t wezel(const QString& plik) {
    struct stat s {};
    ::stat(QFile::encodeName(plik).constData(), &s);
    return s.st_ino;
}

} // namespace

TEST(TerminalBazy, Pomocnik) {
    const QByteArray rola = qgetenv(Rola);
    if (rola.isEmpty()) GTEST_SKIP() << "only as another terminal";
    auto& okna = test::zainstalujDialogi();
    ustawKatalogi(qEnvironmentVariable(Katalog));
    if (rola == "start") Env().ustawLimitOczekiwania(200);
    const bool gotowa = OtworzBaze([](const QString&) {}) == WynikOtwarcia::Gotowa;
    std::printf("%s %s\n", gotowa ? "GOTOWA" : "KONIEC", okna.teksty().join(QLatin1Char('|')).toUtf8().constData());
    std::fflush(stdout);
    if (rola == "otwarta" && gotowa)
        for (;;) QThread::sleep(1);
}

namespace {

class TerminaleTest : public test::BazaOtwarta {
protected:
    void SetUp() override {
        BazaOtwarta::SetUp();
        otworzNowa();
        baza().wykonaj(QStringLiteral("CREATE TABLE Balast (t TEXT)"));
        baza().wykonaj(QStringLiteral("INSERT INTO Balast VALUES (?)"), {QString(2000, QLatin1Char('x'))});
        for (int i = 0; i < 6; ++i) baza().wykonaj(QStringLiteral("INSERT INTO Balast SELECT t FROM Balast"));
        baza().wykonaj(QStringLiteral("DELETE FROM Balast"));
    }
    void TearDown() override {
        ustawZamianePlikow(nullptr);
        BazaOtwarta::TearDown();
    }
    QString poprzednia() const { return QDir(G().KatalogProgramu).filePath(QStringLiteral("tqklien0.mdb")); }
};

// While another terminal has the database open, neither the menu command nor the
// automatic reduction compacts: they say why and leave every file as it was (the
// database's own file, not a copy, goes on under every terminal). Once that terminal has
// ended, the compaction runs.
TEST_F(TerminaleTest, CompactionRefusedWhileAnotherTerminalHasTheDatabaseOpen) {
    {
        QFile f(poprzednia());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("poprzednia");
    }
    const ino_t przed = wezel(SciezkaBazy());
    const qint64 rozmiar = QFileInfo(SciezkaBazy()).size();
    {
        InnyTerminal inny(katalog(), "otwarta");
        ASSERT_EQ(inny.raport(), "GOTOWA ");

        okna->odpowiedzi = {Odpowiedz::Tak};
        kompaktowanie(true, zapisz());
        kompaktowanie(false, zapisz());
        G().CzasAutoredukcji = 13;
        okna->odpowiedzi = {Odpowiedz::Tak};
        Autoredukcja([](const QString&, const QString& w, bool) { return w; }, zapisz());

        EXPECT_EQ(teksty().count(NieSam), 3) << teksty().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(teksty().last(), NieSam);
        EXPECT_EQ(okna->pokazane.back().ikona, Ikona::Wykrzyknik);
        // The reduction's deletions stand; only its compaction waits.
        EXPECT_EQ(dziennik.size(), 1);
        EXPECT_FALSE(dziennik.contains(QStringLiteral("Kompaktowanie bazy danych")));
        EXPECT_EQ(wezel(SciezkaBazy()), przed);
        QFile f(poprzednia());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("poprzednia"));
        EXPECT_FALSE(QFile::exists(QDir(G().KatalogBazy).filePath(QStringLiteral("tqklienX.mdb"))));
        EXPECT_TRUE(Env().polaczona());
    }
    okna->pokazane.clear();
    dziennik.clear();
    kompaktowanie(false, zapisz());
    EXPECT_EQ(teksty(), QStringList{QStringLiteral("Kompaktowanie zakończono poprawnie")});
    EXPECT_EQ(dziennik, QStringList{QStringLiteral("Kompaktowanie bazy danych")});
    EXPECT_NE(wezel(SciezkaBazy()), przed);
    EXPECT_LT(QFileInfo(SciezkaBazy()).size(), rozmiar);
    EXPECT_EQ(QFileInfo(poprzednia()).size(), rozmiar);
}

// The compaction holds the database alone until the compacted file is in place: a
// terminal that starts during the swap waits and is told the database is busy; one that
// starts afterwards opens the compacted file and keeps the next compaction from running.
TEST_F(TerminaleTest, NoTerminalOpensTheDatabaseDuringTheSwap) {
    std::string podczas;
    ustawZamianePlikow([&](const QString& z, const QString& na) {
        podczas = InnyTerminal(katalog(), "start").raport();
        return std::rename(QFile::encodeName(z).constData(), QFile::encodeName(na).constData()) == 0;
    });
    kompaktowanie(false, zapisz());
    EXPECT_EQ(podczas, "KONIEC " + Zajeta.toStdString());
    EXPECT_EQ(teksty(), QStringList{QStringLiteral("Kompaktowanie zakończono poprawnie")});

    ustawZamianePlikow(nullptr);
    InnyTerminal po(katalog(), "otwarta");
    ASSERT_EQ(po.raport(), "GOTOWA ");
    okna->pokazane.clear();
    kompaktowanie(false, zapisz());
    EXPECT_EQ(teksty(), QStringList{NieSam});
}

// The lock file is open to whoever may open the database: the group where the group may
// write in the database's folder, the owner alone otherwise.
TEST_F(TerminaleTest, PresenceFileFollowsTheDatabasesSharing) {
    const QString plik = PlikObecnosci(SciezkaBazy());
    const QByteArray folder = QFile::encodeName(G().KatalogBazy);
    const auto tryb = [&] {
        struct stat s {};
        ::stat(QFile::encodeName(plik).constData(), &s);
        return s.st_mode & 0777;
    };
    const QByteArray plikBazy = QFile::encodeName(SciezkaBazy());
    struct Przypadek {
        mode_t folderu, bazy, pliku;
    } przypadki[] = {{0700, 0600, 0600}, {02770, 0600, 0660}, {0700, 0660, 0660}, {02770, 0660, 0660}};
    ObecnoscTerminala ta;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.pliku);
        ::chmod(folder.constData(), p.folderu);
        ::chmod(plikBazy.constData(), p.bazy);
        ASSERT_EQ(ta.zglos(SciezkaBazy(), 0), ObecnoscTerminala::Wynik::Zgloszona);
        EXPECT_EQ(tryb(), p.pliku);
        ta.zakoncz();
    }
    ASSERT_EQ(ta.zglos(SciezkaBazy(), 0), ObecnoscTerminala::Wynik::Zgloszona);
    // Two terminals share it; neither is alone.
    EXPECT_FALSE(ta.wylacznie());
    ObecnoscTerminala druga;
    ASSERT_EQ(druga.zglos(SciezkaBazy(), 0), ObecnoscTerminala::Wynik::Zgloszona);
    EXPECT_FALSE(druga.wylacznie());
    Obecnosc().zakoncz();
    ta.zakoncz();
    ASSERT_TRUE(druga.wylacznie());
    EXPECT_EQ(ta.zglos(SciezkaBazy(), 0), ObecnoscTerminala::Wynik::Zajeta);
    druga.wspolnie();
    EXPECT_EQ(ta.zglos(SciezkaBazy(), 0), ObecnoscTerminala::Wynik::Zgloszona);
    ::chmod(folder.constData(), 0700);
}

} // namespace
