// The transmission lock between terminals: a second process (this test program started
// again in a helper role, with its own program folder on the same database folder) cannot
// take the lock while this one holds it, and takes it once it is released or its holder
// has ended. The lock file lies beside the database and is opened as safely as the other
// files there.
#include "transfers/Blokada.h"

#include "PodrzuconyPlik.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "common/base/Globalne.h"
#include "db/PunktPrzerwania.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <memory>
#include <grp.h>
#include <unistd.h>
#include <sys/stat.h>

using namespace klient;
using namespace klient::przelewy;
using namespace klient::test;

namespace {

const char* Rola = "KLIENT_BLOKADA_ROLA";
const char* Katalog = "KLIENT_BLOKADA_KATALOG";
const char* KatalogProgramu = "KLIENT_BLOKADA_PROGRAM";

// Starts this program as another terminal of the database in `katalog`, with a program
// folder of its own.
QProcess* drugiTerminal(const QString& katalog, const char* rola) {
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(Rola), QString::fromLatin1(rola));
    env.insert(QString::fromLatin1(Katalog), katalog);
    env.insert(QString::fromLatin1(KatalogProgramu), QDir(katalog).filePath(QStringLiteral("drugi")));
    p->setProcessEnvironment(env);
    p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=DrugiTerminal.*")});
    return p;
}

// The first line the other terminal reports: "WZIETA" or "ZAJETA".
QString odpowiedz(QProcess* p) {
    QByteArray wyjscie;
    while (!wyjscie.contains("WZIETA") && !wyjscie.contains("ZAJETA") && p->waitForReadyRead(30000))
        wyjscie += p->readAllStandardOutput();
    return wyjscie.contains("WZIETA") ? QStringLiteral("WZIETA") : wyjscie.contains("ZAJETA") ? QStringLiteral("ZAJETA") : QString();
}

QString zakoncz(QProcess* p) {
    const QString o = odpowiedz(p);
    p->waitForFinished(30000);
    delete p;
    return o;
}

} // namespace

// The helper role: takes the lock, reports, and with the role "trzymaj" holds it until killed.
TEST(DrugiTerminal, Pomocnik) {
    const QByteArray rola = qgetenv(Rola);
    if (rola.isEmpty() || rola == "polecenie") GTEST_SKIP() << "only as the second terminal";
    G().KatalogBazy = qEnvironmentVariable(Katalog);
    G().KatalogProgramu = qEnvironmentVariable(KatalogProgramu);
    QDir().mkpath(G().KatalogProgramu);
    const bool zajeta = JestTransmisja(false, false);
    std::printf("%s\n", zajeta ? "ZAJETA" : "WZIETA");
    std::fflush(stdout);
    if (rola == "trzymaj" && !zajeta)
        for (;;) QThread::sleep(1);
    // "zwolnij": holds the lock until told to let it go, then says so.
    if (rola == "zwolnij" && !zajeta) {
        std::getchar();
        JestTransmisja(false, true);
        std::printf("ZWOLNIONA\n");
        std::fflush(stdout);
    }
}

class Blokada : public KlientTest {
protected:
    void TearDown() override {
        JestTransmisja(false, true);
        KlientTest::TearDown();
    }
};

TEST_F(Blokada, SprawdzenieWziecieIZwolnienie) {
    auto& dialogi = zainstalujDialogi();
    EXPECT_FALSE(JestTransmisja(true, false));
    EXPECT_TRUE(dialogi.pokazane.empty());

    EXPECT_FALSE(JestTransmisja(false, false));
    QFile f(PlikBlokady());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("BLOKADA\r\n"));
    f.close();

    EXPECT_TRUE(JestTransmisja(true, false));
    ASSERT_EQ(dialogi.pokazane.size(), 1u);
    EXPECT_EQ(dialogi.pokazane[0].tekst, QStringLiteral("Uwaga trwa transmisja"));
    EXPECT_EQ(dialogi.pokazane[0].tytul, QStringLiteral("Uwaga"));
    EXPECT_EQ(dialogi.pokazane[0].ikona, Ikona::Informacja);
    EXPECT_TRUE(JestTransmisja(false, false));   // a second take by the holder

    EXPECT_FALSE(JestTransmisja(false, true));
    EXPECT_FALSE(QFile::exists(PlikBlokady()));
    EXPECT_FALSE(JestTransmisja(false, true));   // nothing held, nothing shown
    EXPECT_EQ(dialogi.pokazane.size(), 1u);
}

TEST_F(Blokada, DrugiProcesCzekaNaZwolnienie) {
    ASSERT_FALSE(JestTransmisja(false, false));
    EXPECT_EQ(zakoncz(drugiTerminal(katalog(), "probuj")), QStringLiteral("ZAJETA"));
    EXPECT_TRUE(QFile::exists(PlikBlokady()));   // the other terminal removed nothing
    EXPECT_FALSE(JestTransmisja(false, true));
    EXPECT_EQ(zakoncz(drugiTerminal(katalog(), "probuj")), QStringLiteral("WZIETA"));
}

TEST_F(Blokada, ZakonczonyPosiadaczZwalniaBlokade) {
    auto& dialogi = zainstalujDialogi();
    QProcess* posiadacz = drugiTerminal(katalog(), "trzymaj");
    ASSERT_EQ(odpowiedz(posiadacz), QStringLiteral("WZIETA"));
    EXPECT_TRUE(JestTransmisja(true, false));
    EXPECT_TRUE(JestTransmisja(false, false));
    EXPECT_TRUE(JestTransmisja(false, true));    // another terminal's lock is not removed
    EXPECT_TRUE(QFile::exists(PlikBlokady()));

    posiadacz->kill();
    posiadacz->waitForFinished(30000);
    delete posiadacz;
    // The file left behind holds no lock: the check removes it and finds no transmission.
    EXPECT_FALSE(JestTransmisja(true, false));
    EXPECT_FALSE(QFile::exists(PlikBlokady()));
    EXPECT_FALSE(JestTransmisja(false, false));
    EXPECT_EQ(dialogi.pokazane.size(), 1u);
}

// The file lies in the database's folder, whatever the program folder; made there it takes
// the database's access for its group whatever the umask; a link in its place is never
// followed: the take fails (the caller does not go on as the holder) and the link's
// target stays as it was.
TEST_F(Blokada, PlikWFolderzeBazy) {
    auto& dialogi = zainstalujDialogi();
    G().KatalogBazy = katalog();
    G().KatalogProgramu = QDir(katalog()).filePath(QStringLiteral("program"));
    QDir().mkpath(G().KatalogProgramu);
    EXPECT_EQ(PlikBlokady(), QDir(katalog()).filePath(QStringLiteral("TrwaTran.dat")));
    QFile baza(QDir(katalog()).filePath(QStringLiteral("tqklient.mdb")));
    ASSERT_TRUE(baza.open(QIODevice::WriteOnly));
    baza.close();
    ASSERT_TRUE(baza.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup));
    const mode_t dawnaMaska = ::umask(077);
    EXPECT_FALSE(JestTransmisja(false, false));
    ::umask(dawnaMaska);
    struct stat s {};
    ASSERT_EQ(::stat(QFile::encodeName(PlikBlokady()).constData(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0660u);
    EXPECT_FALSE(ProbaBlokady().isEmpty());
    EXPECT_FALSE(JestTransmisja(false, true));
    EXPECT_TRUE(ProbaBlokady().isEmpty());

    const QString cel = QDir(katalog()).filePath(QStringLiteral("cel.txt"));
    QFile f(cel);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("nie ruszac");
    f.close();
    ASSERT_TRUE(QFile::link(cel, PlikBlokady()));
    EXPECT_TRUE(JestTransmisja(false, false));
    EXPECT_TRUE(ProbaBlokady().isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("nie ruszac"));
    EXPECT_FALSE(dialogi.pokazane.empty());   // the failure was reported
    QFile::remove(PlikBlokady());
}

namespace {

// Another user of the database's group: the tests run as root, which every file mode lets
// through.
constexpr uid_t InnyUzytkownik = 65534;
constexpr gid_t GrupaBazy = 65534;

// Runs a command's take of the lock as another terminal of the database in `katalogBazy`
// (another user's with `obcy`) and gives what it was shown, texts joined by "|".
QString polecenieInnego(const QString& katalogBazy, const QString& program, bool obcy) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(Rola), QStringLiteral("polecenie"));
    env.insert(QString::fromLatin1(Katalog), katalogBazy);
    env.insert(QString::fromLatin1(KatalogProgramu), program);
    env.insert(QStringLiteral("HOME"), program);
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    if (obcy)
        p.setChildProcessModifier([] {
            const gid_t grupy[] = {GrupaBazy};
            if (::setgroups(1, grupy) != 0 || ::setgid(GrupaBazy) != 0 || ::setuid(InnyUzytkownik) != 0) ::_exit(97);
        });
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=PolecenieInnego.*")});
    p.waitForFinished(60000);
    const QByteArray wyjscie = p.readAllStandardOutput();
    const qsizetype i = wyjscie.indexOf("POKAZANO ");
    if (i < 0) return QString::fromUtf8(wyjscie);
    const QByteArray linia = wyjscie.mid(i + 9);
    return QString::fromUtf8(linia.left(linia.indexOf('\n'))).replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n"));
}

} // namespace

// The helper role of polecenieInnego: a command's take of the lock, and what it showed.
TEST(PolecenieInnego, Pomocnik) {
    if (qgetenv(Rola) != "polecenie") GTEST_SKIP() << "only as another terminal";
    auto& dialogi = zainstalujDialogi();
    G().KatalogBazy = qEnvironmentVariable(Katalog);
    G().KatalogProgramu = qEnvironmentVariable(KatalogProgramu);
    const bool wzieta = ZajmijBlokade();
    std::printf("POKAZANO %s%s\n", wzieta ? "WZIETA" : "",
                dialogi.teksty().join(QLatin1Char('|')).replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n")).toUtf8().constData());
    std::fflush(stdout);
    if (wzieta) JestTransmisja(false, true);
}

// What a command that transmits or sends is told when it cannot take the lock: "Uwaga
// opcja uruchomiona na innym komputerze" only while another process holds it; a folder, a
// link or a link to nothing in the file's place, or a file this user may not write, is
// named with what to change, and nothing it names is touched.
TEST_F(Blokada, PolecenieMowiDlaczegoNieWzieloBlokady) {
    auto& dialogi = zainstalujDialogi();
    const QString plik = PlikBlokady();
    test::PodrzuconyPlik cudzy(QDir(katalog()).filePath(QStringLiteral("prywatny")));
    using test::Podrzucony;
    for (const Podrzucony r : {Podrzucony::Katalog, Podrzucony::Dowiazanie, Podrzucony::DowiazanieDoBrakujacego}) {
        SCOPED_TRACE(static_cast<int>(r));
        cudzy.podrzuc(r, plik);
        dialogi.pokazane.clear();
        EXPECT_FALSE(ZajmijBlokade());
        EXPECT_TRUE(ProbaBlokady().isEmpty());
        ASSERT_EQ(dialogi.teksty().size(), 1);
        const QString tekst = dialogi.teksty().first();
        EXPECT_TRUE(tekst.startsWith(QStringLiteral("Przelewy JestTransmisja   klient\r\n"))) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(plik + QStringLiteral(" nie jest zwykłym plikiem"))) << tekst.toStdString();
        // A folder, which may hold others' files, is moved aside; anything else removed.
        EXPECT_TRUE(tekst.contains(r == Podrzucony::Katalog ? QStringLiteral("mv %1 %1.stary").arg(plik) : QStringLiteral("Usuń go")))
            << tekst.toStdString();
        cudzy.sprawdz();
        cudzy.usun();
    }

    // Held by another process, and by this one.
    QProcess* posiadacz = drugiTerminal(katalog(), "trzymaj");
    ASSERT_EQ(odpowiedz(posiadacz), QStringLiteral("WZIETA"));
    dialogi.pokazane.clear();
    EXPECT_FALSE(ZajmijBlokade());
    EXPECT_EQ(dialogi.teksty(), QStringList{QStringLiteral("Uwaga opcja uruchomiona na innym komputerze")});
    posiadacz->kill();
    posiadacz->waitForFinished(30000);
    delete posiadacz;
    dialogi.pokazane.clear();
    EXPECT_TRUE(ZajmijBlokade());
    EXPECT_FALSE(ZajmijBlokade());
    EXPECT_EQ(dialogi.teksty(), QStringList{QStringLiteral("Uwaga trwa transmisja")});
    EXPECT_FALSE(JestTransmisja(false, true));

    // A file another user left that this user may read but not write: another terminal of
    // the group is told which file and what to change, and the file stays as it was.
    const QString wspolny = QDir(katalog()).filePath(QStringLiteral("wspolny"));
    const QString program = QDir(katalog()).filePath(QStringLiteral("obcy"));
    ASSERT_TRUE(QDir().mkpath(wspolny));
    ASSERT_TRUE(QDir().mkpath(program));
    ASSERT_EQ(::chmod(QFile::encodeName(katalog()).constData(), 0711), 0);
    ASSERT_EQ(::chown(QFile::encodeName(wspolny).constData(), 0, GrupaBazy), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(wspolny).constData(), 02770), 0);
    ASSERT_EQ(::chown(QFile::encodeName(program).constData(), InnyUzytkownik, GrupaBazy), 0);
    const QString obcyPlik = QDir(wspolny).filePath(QStringLiteral("TrwaTran.dat"));
    {
        QFile f(obcyPlik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(obcyPlik).constData(), 0644), 0);
    const QString pokazane = polecenieInnego(wspolny, program, true);
    EXPECT_TRUE(pokazane.startsWith(QStringLiteral("Przelewy JestTransmisja   klient\r\n13 - Brak prawa dostępu do pliku ")
                                    + obcyPlik))
        << pokazane.toStdString();
    EXPECT_TRUE(pokazane.contains(QStringLiteral("chmod 660 ") + obcyPlik)) << pokazane.toStdString();
    EXPECT_FALSE(pokazane.contains(QStringLiteral("na innym komputerze"))) << pokazane.toStdString();
    struct stat s {};
    ASSERT_EQ(::stat(QFile::encodeName(obcyPlik).constData(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0644u);
    EXPECT_EQ(s.st_uid, 0u);
    // Given the rights as the message says, the other terminal takes the lock.
    ASSERT_EQ(::chown(QFile::encodeName(obcyPlik).constData(), 0, GrupaBazy), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(obcyPlik).constData(), 0660), 0);
    EXPECT_EQ(polecenieInnego(wspolny, program, true), QStringLiteral("WZIETA"));
    ASSERT_EQ(::chmod(QFile::encodeName(katalog()).constData(), 0700), 0);
}

// Other terminals take the lock and let it go while this one opens the lock file: one
// makes the file after this one found none, and removes it again before this one opens the
// file it could not make. This one looks for the file once more and takes the lock, with
// nothing to tell. A file made and removed at every step by others is looked for a bounded
// number of times: the take fails, naming the file, and does not hang.
TEST_F(Blokada, PlikZabranyMiedzyKrokamiOtwarciaJestSzukanyPonownie) {
    auto& dialogi = zainstalujDialogi();
    std::unique_ptr<QProcess> inny;
    db::ustawAkcjePunktu("plik-wspolny-brak", [&] {
        if (inny) return;
        inny.reset(drugiTerminal(katalog(), "zwolnij"));
        ASSERT_EQ(odpowiedz(inny.get()), QStringLiteral("WZIETA"));
    });
    db::ustawAkcjePunktu("plik-wspolny-jest", [&] {
        db::ustawAkcjePunktu("plik-wspolny-jest", nullptr);
        // Another terminal tries meanwhile and finds the lock held.
        EXPECT_EQ(zakoncz(drugiTerminal(katalog(), "probuj")), QStringLiteral("ZAJETA"));
        inny->write("\n");
        QByteArray wyjscie;
        while (!wyjscie.contains("ZWOLNIONA") && inny->waitForReadyRead(30000)) wyjscie += inny->readAllStandardOutput();
        ASSERT_TRUE(wyjscie.contains("ZWOLNIONA"));
        inny->waitForFinished(30000);
        ASSERT_FALSE(QFile::exists(PlikBlokady()));
    });
    EXPECT_FALSE(JestTransmisja(false, false));
    db::ustawAkcjePunktu("plik-wspolny-brak", nullptr);
    ASSERT_TRUE(inny);
    EXPECT_TRUE(dialogi.pokazane.empty()) << dialogi.teksty().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(ProbaBlokady().isEmpty());
    EXPECT_EQ(zakoncz(drugiTerminal(katalog(), "probuj")), QStringLiteral("ZAJETA"));
    EXPECT_FALSE(JestTransmisja(false, true));

    const QByteArray plik = QFile::encodeName(PlikBlokady());
    int kroki = 0;
    db::ustawAkcjePunktu("plik-wspolny-brak", [&] {
        ++kroki;
        QFile f(PlikBlokady());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    });
    db::ustawAkcjePunktu("plik-wspolny-jest", [&] { ::unlink(plik.constData()); });
    EXPECT_TRUE(JestTransmisja(false, false));
    db::ustawAkcjePunktu("plik-wspolny-brak", nullptr);
    db::ustawAkcjePunktu("plik-wspolny-jest", nullptr);
    EXPECT_GT(kroki, 1);
    EXPECT_TRUE(ProbaBlokady().isEmpty());
    ASSERT_EQ(dialogi.teksty().size(), 1);
    EXPECT_TRUE(dialogi.teksty().first().contains(PlikBlokady())) << dialogi.teksty().first().toStdString();
}
