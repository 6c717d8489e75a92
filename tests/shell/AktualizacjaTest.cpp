// Program updates: the newly received updater file at start, and the update archive
// extracted and its updater started at exit.
#include "TestEnv.h"
#include "ScriptedDialogs.h"
#include "common/base/Processes.h"
#include "common/base/ZapisPliku.h"
#include "shell/Aktualizacja.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace klient;

namespace {

// Each test lays out small files in the test's own folder, calls one of the two update functions
// and checks which files remain and what was started. No program runs: this recorder takes the
// place of the process launcher, notes each start as one string and reports success. The
// extraction is replaced as well, by a function that writes the files the test names and returns
// the result it wants. A third hook makes a write fail at a chosen stage. All three are installed
// globally, so the fixture removes them after each test.
struct ZapisProcesow final : Processes {
    QStringList uruchomione;
    bool otworzDokument(const QString&) override { return true; }
    bool uruchom(const QString& p, const QStringList& a) override {
        // The program and its arguments are joined with spaces, so a test compares a whole start
        // with one string.
        uruchomione << p + QLatin1Char(' ') + a.join(QLatin1Char(' '));
        return true;
    }
};

class AktualizacjaTest : public test::KlientTest {
protected:
    void SetUp() override {
        KlientTest::SetUp();
        auto z = std::make_unique<ZapisProcesow>();
        // The pointer is taken before the move, which leaves z empty; the recorder must still be
        // readable after it has been handed over.
        procesy = z.get();
        installProcesses(std::move(z));
    }
    // The hooks go before the base fixture is torn down, and none of them may reach the next test.
    void TearDown() override {
        awariaZapisuW({});
        shell::ustawRozpakowywanie({});
        installProcesses(nullptr);
        KlientTest::TearDown();
    }
    void plik(const QString& nazwa, const QByteArray& tresc) {
        // QFile does not create folders, so the parent has to exist before a name such as
        // aktual/aktual.lrq can be opened.
        QDir().mkpath(QFileInfo(sciezka(nazwa)).path());
        QFile f(sciezka(nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }
    // A missing file gives the same empty result as an empty one. Expected contents here are not
    // empty, so a missing file fails the comparison.
    QByteArray tresc(const QString& nazwa) {
        QFile f(sciezka(nazwa));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString sciezka(const QString& nazwa) const { return katalog() + QLatin1Char('/') + nazwa; }
    // The archive holds these files; the extraction gives `wynik`.
    void archiwum(QStringList pliki, int wynik) {
        // The content need not be a real archive, since the replaced extraction below does not
        // read it.
        plik(QStringLiteral("aktual/aktual.lrq"), "PK");
        // The list and the result are captured by value, because the function runs after archiwum
        // has returned.
        shell::ustawRozpakowywanie([pliki, wynik](const QString&, const QString& doKatalogu) {
            for (const QString& p : pliki) {
                QFile f(doKatalogu + QLatin1Char('/') + p);
                // A file that cannot be opened is skipped silently; the target folder has to be
                // there already when the extraction is called.
                if (f.open(QIODevice::WriteOnly)) f.write("nowy");
            }
            return wynik;
        });
    }
    ZapisProcesow* procesy = nullptr;
};

TEST_F(AktualizacjaTest, NowyAktualizatorZastepujeStaryNawetTylkoDoOdczytu) {
    plik(QStringLiteral("aktualizator.exe"), "stary");
    // On Windows a read-only file can be neither overwritten nor deleted until that attribute is
    // cleared, so the replacement has to deal with it.
    QFile::setPermissions(sciezka(QStringLiteral("aktualizator.exe")), QFileDevice::ReadOwner);
    plik(QStringLiteral("newakt.exe"), "nowy");
    shell::ZainstalujNowyAktualizator(katalog());
    EXPECT_EQ(tresc(QStringLiteral("aktualizator.exe")), "nowy");
    EXPECT_FALSE(QFile::exists(sciezka(QStringLiteral("newakt.exe"))));

    // The first call used up newakt.exe, so the next case has to write it again.
    plik(QStringLiteral("newakt.exe"), "jeszcze nowszy");
    QFile::remove(sciezka(QStringLiteral("aktualizator.exe")));
    shell::ZainstalujNowyAktualizator(katalog());   // no old one: the rename still happens
    EXPECT_EQ(tresc(QStringLiteral("aktualizator.exe")), "jeszcze nowszy");

    shell::ZainstalujNowyAktualizator(katalog());   // no new one: the old stays
    EXPECT_EQ(tresc(QStringLiteral("aktualizator.exe")), "jeszcze nowszy");
}

TEST_F(AktualizacjaTest, BezArchiwumNicNieJestUruchamiane) {
    // The updater is present, so the refusal can come only from the missing archive.
    plik(QStringLiteral("tqakt.exe"), "aktualizator");
    EXPECT_FALSE(shell::UruchomAktualizacje(katalog()));
    EXPECT_TRUE(procesy->uruchomione.isEmpty());
}

TEST_F(AktualizacjaTest, AktualizatorZArchiwumJestKopiowanyIUruchamiany) {
    archiwum({QStringLiteral("tqakt.exe"), QStringLiteral("klient")}, 2);
    EXPECT_TRUE(shell::UruchomAktualizacje(katalog()));
    // The updater receives the program folder as its single argument.
    EXPECT_EQ(procesy->uruchomione, QStringList{sciezka(QStringLiteral("tqakt.exe")) + QLatin1Char(' ') + katalog()});
    EXPECT_EQ(tresc(QStringLiteral("tqakt.exe")), "nowy");
    EXPECT_FALSE(QFile::exists(sciezka(QStringLiteral("aktual/zip/tqakt.exe"))));
    EXPECT_TRUE(QFile::exists(sciezka(QStringLiteral("aktual/aktual.lrq"))));   // it stays
}

TEST_F(AktualizacjaTest, ArchiwumBezAktualizatoraUruchamiaIstniejacy) {
    // The archive brings no updater, so the old one must be started with its content untouched.
    plik(QStringLiteral("tqakt.exe"), "stary");
    archiwum({QStringLiteral("klient")}, 1);
    EXPECT_TRUE(shell::UruchomAktualizacje(katalog()));
    EXPECT_EQ(tresc(QStringLiteral("tqakt.exe")), "stary");
    EXPECT_EQ(procesy->uruchomione.size(), 1);
}

TEST_F(AktualizacjaTest, NieudaneRozpakowanieNieUruchamiaAktualizatora) {
    plik(QStringLiteral("tqakt.exe"), "stary");
    // A result of 0 stands for a failed extraction, and the updater already in the folder must not
    // run then.
    archiwum({}, 0);
    EXPECT_FALSE(shell::UruchomAktualizacje(katalog()));
    EXPECT_TRUE(procesy->uruchomione.isEmpty());
}

// An updater that cannot be put in place (a full disk) is said, naming it; the old one
// stays whole, none is started, and the extracted one waits for the next exit.
TEST_F(AktualizacjaTest, PelnyDyskZostawiaStaryAktualizatorIMowiOTym) {
    plik(QStringLiteral("tqakt.exe"), "stary");
    archiwum({QStringLiteral("tqakt.exe")}, 1);
    // The rounds share the same files: if one stage damaged the old updater, the content check of
    // that round would show it.
    for (const char* etap : {"zapis", "oproznienie", "zatwierdzenie"}) {
        SCOPED_TRACE(etap);
        // New dialogs in each round keep the message count at one per failure.
        auto& okna = test::zainstalujDialogi();
        awariaZapisuW(QByteArray("tqakt.exe:") + etap);
        EXPECT_FALSE(shell::UruchomAktualizacje(katalog()));
        EXPECT_TRUE(procesy->uruchomione.isEmpty());
        EXPECT_EQ(tresc(QStringLiteral("tqakt.exe")), "stary");
        EXPECT_TRUE(QFile::exists(sciezka(QStringLiteral("aktual/zip/tqakt.exe"))));
        // An assertion, because first() on an empty list is not allowed.
        ASSERT_EQ(okna.teksty().size(), 1);
        EXPECT_TRUE(okna.teksty().first().contains(QDir::toNativeSeparators(sciezka(QStringLiteral("tqakt.exe")))))
            << okna.teksty().first().toStdString();
        EXPECT_TRUE(okna.teksty().first().contains(QStringLiteral("brak miejsca na dysku")));
    }
    // With the failure lifted, the same call succeeds without a new archive being prepared. The
    // one recorded start also shows that none of the three failed rounds started anything.
    awariaZapisuW({});
    EXPECT_TRUE(shell::UruchomAktualizacje(katalog()));
    EXPECT_EQ(tresc(QStringLiteral("tqakt.exe")), "nowy");
    EXPECT_EQ(procesy->uruchomione.size(), 1);
}

} // namespace
