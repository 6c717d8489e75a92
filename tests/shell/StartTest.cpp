// The start-up on a fresh data directory: database, work folders, first-run rows,
// login and the main window, and the roads that end the program before it.
#include "Klawiatura.h"
#include "OknaShell.h"
#include "common/base/Globalne.h"
#include "common/base/Host.h"
#include "shell/formy/Aplikacja.h"
#include "shell/formy/GlowneOkno.h"
#include "shell/formy/Start.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace klient;
using namespace klient::test;

namespace {

class StartTest : public KlientTest {
protected:
    void SetUp() override {
        KlientTest::SetUp();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, katalog() + QStringLiteral("/config"));
        dom = katalog() + QStringLiteral("/dom");
        staryDom = qgetenv("KLIENT_HOME");
        qputenv("KLIENT_HOME", dom.toLocal8Bit());
        dialogi = &zainstalujDialogi();
        modalne.instaluj();
    }
    void TearDown() override {
        shell::UsunGlowneOkno();
        formy::ustawObslugeModalna({});
        db::Env().reset();
        if (staryDom.isEmpty()) qunsetenv("KLIENT_HOME");
        else qputenv("KLIENT_HOME", staryDom);
        KlientTest::TearDown();
    }

    // The first start asks for the bank's data.
    void daneBanku() {
        modalne.potem([](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("txtNazwaBanku"))->setText(QStringLiteral("Bank Testowy S.A."));
            d.findChild<QLineEdit*>(QStringLiteral("txtNumerBanku"))->setText(QStringLiteral("10201026"));
            kliknij(d, "OKButton");
        });
    }
    // One login form: each attempt types the name and the password and presses OK.
    void logowanie(QStringList hasla, const QString& nazwa = QStringLiteral("Nadzorca")) {
        modalne.potem([hasla, nazwa](QDialog& d) {
            for (const QString& h : hasla) {
                d.findChild<QLineEdit*>(QStringLiteral("txtUserName"))->setText(nazwa);
                d.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(h);
                kliknij(d, "cmdOK");
            }
        });
    }
    qint64 liczba(const QString& sql) { return db::Env().dbBaza().wartosc(sql).toLongLong(); }

    QString dom;
    QByteArray staryDom;
    ScriptedDialogs* dialogi = nullptr;
    ModalneSkrypt modalne;
};

TEST_F(StartTest, PierwszyStartTworzyBazeAPotrojnaPomylkaHaslaKonczyProgram) {
    daneBanku();
    logowanie({QStringLiteral("zle1"), QStringLiteral("zle2"), QStringLiteral("zle3")});

    EXPECT_FALSE(shell::Main(QString()));

    EXPECT_EQ(G().KatalogProgramu, dom);
    EXPECT_EQ(G().KatalogBazy, dom);
    EXPECT_TRUE(QFileInfo::exists(dom + QStringLiteral("/tqklient.mdb")));
    for (const char* f : {"wy", "we", "archiwum", "tmp", "aktual", "jpk"})
        EXPECT_TRUE(QFileInfo(dom + QLatin1Char('/') + QLatin1String(f)).isDir()) << f;
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Hasla WHERE Numer = 1")), 1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Ostatni_Nr_Przelewu")), 1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Autoryzacje")), 20);
    EXPECT_EQ(db::Env().dbBaza().wartosc(QStringLiteral("SELECT Wartosc FROM Parametry WHERE Parametr = 'Numer Banku'"))
                  .toString().trimmed(),
              QStringLiteral("10201026"));

    // Two failures are told and journalled; the third ends the login silently.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Dziennik WHERE Tresc LIKE 'Logowanie Nadzorca - b%'")), 2);
    EXPECT_EQ(dialogi->teksty().count(QStringLiteral("Złe hasło, spróbuj jeszcze raz!")), 2);
    EXPECT_EQ(G().NumerOperatora, -1);
    EXPECT_EQ(shell::GlowneOkno(), nullptr);
    EXPECT_EQ(modalne.pokazane, (QStringList{QStringLiteral("frmDaneBanku"), QStringLiteral("frmLogin")}));
}

TEST_F(StartTest, UdaneLogowaniePokazujeGlowneOknoZOpisemOperatora) {
    daneBanku();
    logowanie({QStringLiteral("nadzorca")});

    ASSERT_TRUE(shell::Main(QString()));

    EXPECT_EQ(G().NumerOperatora, 1);
    ASSERT_NE(shell::GlowneOkno(), nullptr);
    EXPECT_TRUE(shell::GlowneOkno()->isVisible());
    EXPECT_EQ(shell::GlowneOkno()->windowTitle(), QStringLiteral("Klient - terminal programu Telvano  (Nadzorca programu)"));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Dziennik WHERE RTRIM(Tresc) = 'Logowanie Nadzorca - ok'")), 1);

    // Closing the window stores its place and closes the connection.
    shell::GlowneOkno()->close();
    EXPECT_FALSE(db::Env().polaczona());
    QSettings s = shell::frmMain::ustawieniaOkna();
    EXPECT_TRUE(s.contains(QStringLiteral("Settings/MainWidth")));
}

TEST_F(StartTest, ArgumentWskazujeKatalogBazy) {
    const QString baza = katalog() + QStringLiteral("/baza");
    QDir().mkpath(baza);
    daneBanku();
    modalne.anuluj();   // login cancelled
    dialogi->odpowiedzi.push_back(Odpowiedz::Tak);   // make a new database in the named folder

    EXPECT_FALSE(shell::Main(baza + QStringLiteral("/")));

    EXPECT_EQ(G().KatalogBazy, baza);
    EXPECT_TRUE(QFileInfo::exists(baza + QStringLiteral("/tqklient.mdb")));
    EXPECT_FALSE(QFileInfo::exists(dom + QStringLiteral("/tqklient.mdb")));
    EXPECT_TRUE(QFileInfo(dom + QStringLiteral("/wy")).isDir());
    // A cancelled login writes no window placement.
    EXPECT_FALSE(shell::frmMain::ustawieniaOkna().contains(QStringLiteral("Settings/MainLeft")));
}

TEST_F(StartTest, PierwszyStartBezDanychBankuKonczyProgram) {
    modalne.anuluj();   // the bank-data dialog
    EXPECT_FALSE(shell::Main(QString()));
    EXPECT_TRUE(dialogi->teksty().contains(QStringLiteral("Instalacja przerwana")));
    EXPECT_EQ(modalne.pokazane, QStringList{QStringLiteral("frmDaneBanku")});
}

// The first start and the login typed from the keyboard alone: Enter moves on in the
// boxes, and Enter on the focused OK presses it.
TEST_F(StartTest, PierwszyStartILogowanieZKlawiatury) {
    // No system user name to offer: the login opens on an empty name.
    installHost(std::make_unique<FixedHost>(QStringLiteral("STANOWISKO1"), QStringLiteral("192.0.2.10"), QString()));
    modalne.potem([](QDialog& d) {
        wpisz(d, QStringLiteral("Bank Testowy S.A."));
        nacisnij(d, Qt::Key_Return);
        wpisz(d, QStringLiteral("10201026"));
        nacisnij(d, Qt::Key_Return);
    });
    modalne.potem([](QDialog& d) {
        EXPECT_EQ(d.focusWidget(), d.findChild<QLineEdit*>(QStringLiteral("txtUserName")));
        wpisz(d, QStringLiteral("Nadzorca"));
        nacisnij(d, Qt::Key_Return);
        wpisz(d, QStringLiteral("nadzorca"));
        nacisnij(d, Qt::Key_Return);
        EXPECT_EQ(d.focusWidget(), d.findChild<QPushButton*>(QStringLiteral("cmdOK")));
        nacisnij(d, Qt::Key_Return);
    });

    ASSERT_TRUE(shell::Main(QString()));

    EXPECT_EQ(modalne.pokazane, (QStringList{QStringLiteral("frmDaneBanku"), QStringLiteral("frmLogin")}));
    EXPECT_EQ(db::Env().dbBaza().wartosc(QStringLiteral("SELECT Wartosc FROM Parametry WHERE Parametr = 'Numer Banku'"))
                  .toString().trimmed(),
              QStringLiteral("10201026"));
    EXPECT_EQ(G().NumerOperatora, 1);
    ASSERT_NE(shell::GlowneOkno(), nullptr);
    EXPECT_TRUE(shell::GlowneOkno()->isVisible());
}

// Window titles are the program's own: the toolkit appends the application's display
// name to every title when one is set, so none is.
TEST_F(StartTest, TytulyOkienBezDopiskuAplikacji) {
    shell::UstawOkna();
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
}

} // namespace
