// Several terminals on one database file: the compaction swaps the file, so it runs only
// while no other terminal has the database open, and no terminal can open it while the
// swap goes on. The other terminal is this test program started again in a helper role
// (TerminalBazy.Pomocnik) on the same folders.
#include "common/base/Globalne.h"
#include "db/Kopie.h"
#include "db/Obecnosc.h"
#include "db/PunktPrzerwania.h"
#include "db/Redukcja.h"
#include "BazaOtwarta.h"
#include "PodrzuconyPlik.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <memory>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace klient;
using namespace klient::db;

namespace {

const char* const Rola = "KLIENT_TERMINAL_ROLA";
const char* const Katalog = "KLIENT_TERMINAL_KATALOG";
const char* const KatalogProgramu = "KLIENT_TERMINAL_PROGRAM";
const char* const Punkt = "KLIENT_TERMINAL_PUNKT";

// Another user of the group that shares the database: the tests run as root, which every
// file mode lets through.
constexpr uid_t InnyUzytkownik = 65534;
constexpr gid_t GrupaBazy = 65534;

const QString PlikTerminali = QStringLiteral("Nie można użyć pliku blokady terminali bazy danych");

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
// and ends, reporting what it was told; "obcy" is another user's start.
struct InnyTerminal {
    std::unique_ptr<QProcess> p = std::make_unique<QProcess>();
    QByteArray wyjscie;

    // With `program` the terminal has that program folder of its own; "obcy" is another
    // user's (InnyUzytkownik, in GrupaBazy only). With `punkt` it stops at that point
    // until dalej().
    InnyTerminal(const QString& katalog, const char* rola, const QString& program = QString(), const char* punkt = nullptr) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(Rola), QString::fromLatin1(rola));
        env.insert(QString::fromLatin1(Katalog), katalog);
        if (punkt) env.insert(QString::fromLatin1(Punkt), QString::fromLatin1(punkt));
        if (!program.isEmpty()) env.insert(QString::fromLatin1(KatalogProgramu), program);
        if (std::string_view(rola) == "obcy") {
            env.insert(QStringLiteral("HOME"), program);
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            p->setChildProcessModifier([] {
                const gid_t grupy[] = {GrupaBazy};
                if (::setgroups(1, grupy) != 0 || ::setgid(GrupaBazy) != 0 || ::setuid(InnyUzytkownik) != 0) ::_exit(97);
            });
        }
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=TerminalBazy.*")});
    }
    ~InnyTerminal() {
        p->kill();
        p->waitForFinished(30000);
    }
    // Waits until the terminal stands at its point.
    void czekajNaPunkt() {
        while (!wyjscie.contains("PUNKT\n") && p->waitForReadyRead(60000)) wyjscie += p->readAllStandardOutput();
        ASSERT_TRUE(wyjscie.contains("PUNKT\n")) << wyjscie.toStdString();
    }
    // Lets it go on from its point.
    void dalej() {
        p->write("\n");
        p->waitForBytesWritten(30000);
    }
    // The helper's report line: "GOTOWA ..." or "KONIEC ...".
    std::string raport() {
        const auto poczatek = [&] { return std::max(wyjscie.indexOf("GOTOWA"), wyjscie.indexOf("KONIEC")); };
        while ((poczatek() < 0 || wyjscie.indexOf('\n', poczatek()) < 0) && p->waitForReadyRead(60000))
            wyjscie += p->readAllStandardOutput();
        if (poczatek() < 0) return {};
        const QByteArray linia = wyjscie.mid(poczatek());
        // The helper writes the line breaks of its texts as \r\n.
        return linia.left(linia.indexOf('\n')).replace("\\r\\n", "\r\n").toStdString();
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
    if (qEnvironmentVariableIsSet(KatalogProgramu)) G().KatalogProgramu = G().KatalogKopii = qEnvironmentVariable(KatalogProgramu);
    if (rola == "start") Env().ustawLimitOczekiwania(200);
    const QByteArray punkt = qgetenv(Punkt);
    if (!punkt.isEmpty())
        ustawAkcjePunktu(punkt.constData(), [] {
            std::printf("PUNKT\n");
            std::fflush(stdout);
            std::getchar();
        });
    const bool gotowa = OtworzBaze([](const QString&) {}) == WynikOtwarcia::Gotowa;
    // Another user's terminal tries the compaction as well.
    if (rola == "obcy" && gotowa) kompaktowanie(false, [](const QString&) {});
    std::printf("%s %s\n", gotowa ? "GOTOWA" : "KONIEC",
                okna.teksty().join(QLatin1Char('|')).replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n")).toUtf8().constData());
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
    // The program folder of another user's terminal, with the installation (the database's
    // key); the test's folder lets that user through to the database's.
    void programObcego(const QString& program) {
        ASSERT_TRUE(QDir().mkpath(program));
        ASSERT_TRUE(QFile::copy(QDir(G().KatalogProgramu).filePath(QStringLiteral("instalacja.ini")),
                                QDir(program).filePath(QStringLiteral("instalacja.ini"))));
        for (const QString& p : {program, QDir(program).filePath(QStringLiteral("instalacja.ini"))})
            ASSERT_EQ(::chown(QFile::encodeName(p).constData(), InnyUzytkownik, GrupaBazy), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(katalog()).constData(), 0711), 0);
    }
    // The database, its folder and the terminals' file open to the group, as an administrator
    // sets a shared folder up, and the program of another user of the group ready in `program`.
    void bazaDlaGrupy(const QString& program) {
        ASSERT_NO_FATAL_FAILURE(programObcego(program));
        for (const QString& p : {G().KatalogBazy, SciezkaBazy(), PlikObecnosci(SciezkaBazy())})
            ASSERT_EQ(::chown(QFile::encodeName(p).constData(), 0, GrupaBazy), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(G().KatalogBazy).constData(), 02770), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(SciezkaBazy()).constData(), 0660), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(PlikObecnosci(SciezkaBazy())).constData(), 0660), 0);
    }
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

// The lock file made here is open to whoever may open the database: the group where the
// group may write in the database's folder, the owner alone otherwise, and it takes the
// database's group where the folder does not pass its own on. A file found there keeps
// its mode and group.
TEST_F(TerminaleTest, PresenceFileFollowsTheDatabasesSharing) {
    const QString plik = PlikObecnosci(SciezkaBazy());
    const QByteArray sciezka = QFile::encodeName(plik);
    const QByteArray folder = QFile::encodeName(G().KatalogBazy);
    const auto stan = [&] {
        struct stat s {};
        ::stat(sciezka.constData(), &s);
        return s;
    };
    const QByteArray plikBazy = QFile::encodeName(SciezkaBazy());
    struct Przypadek {
        mode_t folderu, bazy, pliku;
        gid_t grupaBazy;
    } przypadki[] = {{0700, 0600, 0600, 0}, {02770, 0600, 0660, 0}, {0700, 0660, 0660, 0}, {02770, 0660, 0660, 0},
                     {0770, 0660, 0660, GrupaBazy}};
    Obecnosc().zakoncz();
    ObecnoscTerminala ta;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.pliku);
        ::unlink(sciezka.constData());
        ::chmod(folder.constData(), p.folderu);
        ASSERT_EQ(::chown(plikBazy.constData(), static_cast<uid_t>(-1), p.grupaBazy), 0);
        ::chmod(plikBazy.constData(), p.bazy);
        ASSERT_EQ(ta.zglos(SciezkaBazy(), 0), ObecnoscTerminala::Wynik::Zgloszona);
        EXPECT_EQ(stan().st_mode & 0777, p.pliku);
        EXPECT_EQ(stan().st_gid, p.grupaBazy);
        ta.zakoncz();
    }
    ::chmod(sciezka.constData(), 0600);
    ASSERT_EQ(::chown(sciezka.constData(), static_cast<uid_t>(-1), 0), 0);
    ASSERT_EQ(ta.zglos(SciezkaBazy(), 0), ObecnoscTerminala::Wynik::Zgloszona);
    EXPECT_EQ(stan().st_mode & 0777, 0600u);
    EXPECT_EQ(stan().st_gid, 0u);
    ta.zakoncz();
    ASSERT_EQ(Obecnosc().zglos(SciezkaBazy(), 0), ObecnoscTerminala::Wynik::Zgloszona);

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

// A member of the group that shares the folder may put a link to another user's private
// file (or anything else) in the lock file's place: the start is refused and says what to
// remove; the link is not followed, and nothing it points at changes or comes to be.
TEST_F(TerminaleTest, PresenceFileThatIsNotARegularFileIsRefusedWithoutTouchingWhatItNames) {
    const QString plik = PlikObecnosci(SciezkaBazy());
    test::PodrzuconyPlik klucz(QDir(katalog()).filePath(QStringLiteral("klucz_prywatny")));
    const QByteArray folder = QFile::encodeName(G().KatalogBazy);
    // A folder and a database shared by the group: a file made there would be the group's.
    ::chmod(folder.constData(), 02770);
    ::chmod(QFile::encodeName(SciezkaBazy()).constData(), 0660);
    using test::Podrzucony;
    for (Podrzucony r : {Podrzucony::Dowiazanie, Podrzucony::DowiazanieDoBrakujacego, Podrzucony::Katalog, Podrzucony::Kolejka}) {
        SCOPED_TRACE(static_cast<int>(r));
        Env().zamknij();
        Obecnosc().zakoncz();
        QFile::remove(plik);
        klucz.podrzuc(r, plik);
        okna->pokazane.clear();

        EXPECT_EQ(OtworzBaze(zapisz()), WynikOtwarcia::Koniec);
        ASSERT_EQ(teksty().size(), 1);
        const QString tekst = teksty().first();
        EXPECT_TRUE(tekst.startsWith(PlikTerminali + QStringLiteral("  klient\r\n"))) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(plik + QStringLiteral(" nie jest zwykłym plikiem"))) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(r == Podrzucony::Katalog ? QStringLiteral("mv %1 %1.stary").arg(plik) : QStringLiteral("Usuń go")))
            << tekst.toStdString();
        EXPECT_FALSE(Env().polaczona());
        klucz.sprawdz();
        klucz.usun();
    }
    // Removed, as the message says, it is made anew and the start goes on.
    okna->pokazane.clear();
    EXPECT_EQ(OtworzBaze(zapisz()), WynikOtwarcia::Gotowa);
    EXPECT_TRUE(teksty().isEmpty()) << teksty().join(QLatin1Char('|')).toStdString();
    ::chmod(folder.constData(), 0700);
}

// Another user of the group works on the database when the lock file lets it read, and
// only compacting needs the right to write it (a folder shared without its setgid bit, or
// a file made while the folder was private and opened afterwards without -R). Where it
// cannot read the file, or the file cannot be made, the start names the file or the folder
// and what to change.
TEST_F(TerminaleTest, AnotherUserWhoCanOnlyReadTheLockFileWorksButDoesNotCompact) {
    const QString plik = PlikObecnosci(SciezkaBazy());
    const QByteArray sciezka = QFile::encodeName(plik);
    const QByteArray folder = QFile::encodeName(G().KatalogBazy);
    const QString program = QDir(katalog()).filePath(QStringLiteral("obcy"));
    ASSERT_NO_FATAL_FAILURE(programObcego(program));
    // The database and its folder are the group's, the lock file is not.
    ASSERT_EQ(::chown(folder.constData(), 0, GrupaBazy), 0);
    ASSERT_EQ(::chmod(folder.constData(), 02770), 0);
    ASSERT_EQ(::chown(QFile::encodeName(SciezkaBazy()).constData(), 0, GrupaBazy), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(SciezkaBazy()).constData(), 0660), 0);
    ASSERT_EQ(::chown(sciezka.constData(), 0, GrupaBazy), 0);

    ASSERT_EQ(::chmod(sciezka.constData(), 0640), 0);
    {
        InnyTerminal czyta(katalog(), "obcy", program);
        const std::string raport = czyta.raport();
        EXPECT_TRUE(raport.starts_with("GOTOWA Modyfikacje kompaktowanie  klient\r\n13 - Brak prawa dostępu do pliku "
                                       + plik.toStdString() + "."))
            << raport;
        EXPECT_NE(raport.find("chmod 660 " + plik.toStdString()), std::string::npos) << raport;
    }
    struct stat s {};
    ASSERT_EQ(::stat(sciezka.constData(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0640u);
    // Without the database, making one would need to hold the lock file alone as well.
    const QByteArray bazaObok = QFile::encodeName(SciezkaBazy() + QStringLiteral(".obok"));
    ASSERT_EQ(::rename(QFile::encodeName(SciezkaBazy()).constData(), bazaObok.constData()), 0);
    {
        InnyTerminal bezBazy(katalog(), "obcy", program);
        const std::string raport = bezBazy.raport();
        EXPECT_TRUE(raport.starts_with("KONIEC " + PlikTerminali.toStdString() + "  klient\r\n13 - Brak prawa dostępu do pliku "
                                       + plik.toStdString() + "."))
            << raport;
    }
    EXPECT_FALSE(QFile::exists(SciezkaBazy()));
    ASSERT_EQ(::rename(bazaObok.constData(), QFile::encodeName(SciezkaBazy()).constData()), 0);

    // No right to read it.
    ASSERT_EQ(::chmod(sciezka.constData(), 0600), 0);
    {
        InnyTerminal nieCzyta(katalog(), "obcy", program);
        const std::string raport = nieCzyta.raport();
        EXPECT_TRUE(raport.starts_with("KONIEC " + PlikTerminali.toStdString() + "  klient\r\n13 - Brak prawa dostępu do pliku "
                                       + plik.toStdString() + "."))
            << raport;
        struct group* g = ::getgrgid(GrupaBazy);
        ASSERT_NE(g, nullptr);
        EXPECT_NE(raport.find("chgrp " + std::string(g->gr_name) + " " + plik.toStdString() + " && chmod 660 " + plik.toStdString()),
                  std::string::npos)
            << raport;
        EXPECT_EQ(raport.find("parametr programu"), std::string::npos) << raport;
    }

    // No file, and no right to make it in the folder.
    Obecnosc().zakoncz();
    ASSERT_EQ(::unlink(sciezka.constData()), 0);
    ASSERT_EQ(::chmod(folder.constData(), 02750), 0);
    {
        InnyTerminal bezPliku(katalog(), "obcy", program);
        const std::string raport = bezPliku.raport();
        EXPECT_TRUE(raport.starts_with("KONIEC " + PlikTerminali.toStdString())) << raport;
        EXPECT_NE(raport.find("brak prawa zapisu w katalogu " + G().KatalogBazy.toStdString()), std::string::npos) << raport;
    }
    EXPECT_FALSE(QFile::exists(plik));
    ::chmod(folder.constData(), 0700);
    ::chmod(QFile::encodeName(katalog()).constData(), 0700);
}

// A journal another user's terminal left that this user may not write (the folder gave it
// its maker's group): empty, or holding a write to roll back. The start names the journal
// and the rights it needs, not the database's folder, tells not to remove it, and leaves
// it as it is; given the rights, the start goes on.
TEST_F(TerminaleTest, JournalThisUserCannotWriteIsNamedWithTheRightsItNeeds) {
    const QString program = QDir(katalog()).filePath(QStringLiteral("obcy"));
    ASSERT_NO_FATAL_FAILURE(bazaDlaGrupy(program));
    const QString dziennikBazy = SciezkaBazy() + QStringLiteral("-journal");
    const QByteArray nazwa = QFile::encodeName(dziennikBazy);
    for (const QByteArray& tresc : {QByteArray(), QByteArray(512, '\x7f')}) {
        SCOPED_TRACE(tresc.size());
        Env().zamknij();
        {
            QFile f(dziennikBazy);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(tresc);
        }
        ASSERT_EQ(::chown(nazwa.constData(), 0, 0), 0);
        ASSERT_EQ(::chmod(nazwa.constData(), 0644), 0);
        {
            InnyTerminal obcy(katalog(), "obcy", program);
            const std::string raport = obcy.raport();
            EXPECT_TRUE(raport.starts_with("KONIEC Nie można użyć pliku dziennika bazy danych  klient\r\n13 - Brak prawa "
                                           "dostępu do pliku " + dziennikBazy.toStdString() + "."))
                << raport;
            EXPECT_NE(raport.find("chmod 660 " + dziennikBazy.toStdString()), std::string::npos) << raport;
            EXPECT_NE(raport.find("Nie usuwaj go"), std::string::npos) << raport;
            EXPECT_EQ(raport.find("parametr programu"), std::string::npos) << raport;
        }
        QFile f(dziennikBazy);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), tresc);
        // Given the rights as told, the other user's terminal starts.
        ASSERT_EQ(::chown(nazwa.constData(), 0, GrupaBazy), 0);
        ASSERT_EQ(::chmod(nazwa.constData(), 0660), 0);
        {
            InnyTerminal obcy(katalog(), "obcy", program);
            EXPECT_TRUE(obcy.raport().starts_with("GOTOWA"));
        }
        ::unlink(nazwa.constData());
    }
    ::chmod(QFile::encodeName(katalog()).constData(), 0700);
}

// A journal another user's terminal writes while this one starts, which this user may not
// write (the folder gave it its maker's group): it is not left over, that terminal holds the
// database's lock for the write and removes the journal when the write ends, so the start
// goes on, and the write is the other terminal's to finish.
TEST_F(TerminaleTest, AnotherUsersJournalOfAWriteGoingOnDoesNotRefuseTheStart) {
    const QString program = QDir(katalog()).filePath(QStringLiteral("obcy"));
    ASSERT_NO_FATAL_FAILURE(bazaDlaGrupy(program));
    const QByteArray nazwa = QFile::encodeName(SciezkaBazy() + QStringLiteral("-journal"));
    baza().wykonaj(QStringLiteral("BEGIN IMMEDIATE"));
    baza().wykonaj(QStringLiteral("INSERT INTO Balast VALUES ('w toku')"));
    ASSERT_EQ(::chown(nazwa.constData(), 0, 0), 0);
    ASSERT_EQ(::chmod(nazwa.constData(), 0644), 0);
    {
        InnyTerminal obcy(katalog(), "obcy", program);
        const std::string raport = obcy.raport();
        EXPECT_TRUE(raport.starts_with("GOTOWA")) << raport;
        EXPECT_EQ(raport.find("dziennika"), std::string::npos) << raport;
    }
    baza().wykonaj(QStringLiteral("COMMIT"));
    struct stat s {};
    EXPECT_NE(::lstat(nazwa.constData(), &s), 0);
    EXPECT_EQ(baza().wartosc(QStringLiteral("SELECT count(*) FROM Balast")).toInt(), 1);
    ::chmod(QFile::encodeName(katalog()).constData(), 0700);
}

// Two terminals start at once on a folder without a database, each with its own program
// folder; the other one stops at the moment a test names.
class PierwszyStartTest : public test::BazaOtwarta {
protected:
    void SetUp() override {
        BazaOtwarta::SetUp();
        limit_ = Env().limitOczekiwania();
        // The same installation (the database's key) in the other terminal's program folder.
        KluczBazy();
        ASSERT_TRUE(QDir().mkpath(programDrugiego()));
        ASSERT_TRUE(QFile::copy(QDir(G().KatalogProgramu).filePath(QStringLiteral("instalacja.ini")),
                                QDir(programDrugiego()).filePath(QStringLiteral("instalacja.ini"))));
    }
    void TearDown() override {
        Env().ustawLimitOczekiwania(limit_);
        BazaOtwarta::TearDown();
    }
    QString programDrugiego() const { return QDir(katalog()).filePath(QStringLiteral("drugi")); }
    // The work file of the terminal making the database, in its work folder.
    QString nowa() const {
        const QStringList f = QDir(G().KatalogBazy).entryList({QStringLiteral("tqklient.nowa.*")}, QDir::Dirs | QDir::Hidden);
        return f.size() == 1 ? QDir(G().KatalogBazy).filePath(f.first() + QStringLiteral("/tqklient.mdb")) : QString();
    }

    int limit_ = 0;
};

// The other found no database, but this one made it before the other went on: the other
// opens the database made (this one's rows stay in it), never putting an empty one of its
// own in its place.
TEST_F(PierwszyStartTest, TerminalThatFoundNoDatabaseOpensTheOneAnotherMadeMeanwhile) {
    InnyTerminal drugi(katalog(), "start", programDrugiego(), "nowa-baza-brak");
    drugi.czekajNaPunkt();
    ASSERT_EQ(OtworzBaze(zapisz()), WynikOtwarcia::Gotowa);
    baza().wykonaj(QStringLiteral("INSERT INTO Banki (Nazwa, Numer) VALUES ('Pierwszy', '10100000')"));
    const ino_t wezelBazy = wezel(SciezkaBazy());

    drugi.dalej();
    EXPECT_EQ(drugi.raport(), "GOTOWA ");
    EXPECT_EQ(wezel(SciezkaBazy()), wezelBazy);
    Env().zamknij();
    Polaczenie p;
    p.otworz(SciezkaBazy(), KluczBazy());
    EXPECT_EQ(p.wartosc(QStringLiteral("SELECT count(*) FROM Banki WHERE Nazwa = 'Pierwszy'")).toLongLong(), 1);
}

// The other terminal is making the database (its work file made, the engine about to
// write it): this one waits for it, and told that the database is busy once its wait has
// run out, it has left the other's work file alone. The other puts the database in place,
// and the next start opens that one.
TEST_F(PierwszyStartTest, TerminalStartingWhileAnotherMakesTheDatabaseLeavesItsWorkFile) {
    InnyTerminal drugi(katalog(), "start", programDrugiego(), "nowa-baza-utworzona");
    drugi.czekajNaPunkt();
    const ino_t robocza = wezel(nowa());
    ASSERT_NE(robocza, 0u);
    Env().ustawLimitOczekiwania(200);
    EXPECT_EQ(OtworzBaze(zapisz()), WynikOtwarcia::Koniec);
    EXPECT_EQ(teksty(), QStringList{Zajeta});
    EXPECT_EQ(wezel(nowa()), robocza);
    EXPECT_FALSE(QFile::exists(SciezkaBazy()));

    drugi.dalej();
    EXPECT_TRUE(drugi.raport().starts_with("GOTOWA")) << drugi.wyjscie.toStdString();
    EXPECT_EQ(wezel(SciezkaBazy()), robocza);
    okna->pokazane.clear();
    EXPECT_EQ(OtworzBaze(zapisz()), WynikOtwarcia::Gotowa);
    EXPECT_EQ(wezel(SciezkaBazy()), robocza);
    EXPECT_TRUE(teksty().isEmpty()) << teksty().join(QLatin1Char('|')).toStdString();
}

} // namespace
