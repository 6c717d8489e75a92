// The start-up on a fresh data directory: database, work folders, first-run rows,
// login and the main window, and the roads that end the program before it.
#include "Klawiatura.h"
#include "WstawWiersz.h"
#include "OknaShell.h"
#include "common/base/Bledy.h"
#include "common/base/Globalne.h"
#include "common/base/Host.h"
#include "common/base/Instalacja.h"
#include "shell/formy/Aplikacja.h"
#include "shell/formy/GlowneOkno.h"
#include "shell/formy/Start.h"
#include "common/base/Kursor.h"
#include "db/Obecnosc.h"
#include "db/KonczenieUsuwania.h"
#include "db/PorcjeZapisu.h"
#include "db/PunktPrzerwania.h"
#include "db/UsuwanieHistorii.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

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
        staryHome = qgetenv("HOME");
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
        qputenv("HOME", staryHome);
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

    // A terminal of its own user: its data folder and its home.
    void terminal(const QString& danych, const QString& domowy) {
        QDir().mkpath(danych);
        QDir().mkpath(domowy);
        qputenv("KLIENT_HOME", QFile::encodeName(danych));
        qputenv("HOME", QFile::encodeName(domowy));
    }
    // A start on the database folder `baza` that ends at the login; the first one makes
    // the database there.
    void start(const QString& baza) {
        db::Env().reset();
        db::Obecnosc().zakoncz();   // the terminal of the start before has ended
        if (!QFileInfo::exists(baza + QStringLiteral("/tqklient.mdb"))) {
            daneBanku();
            dialogi->odpowiedzi.push_back(Odpowiedz::Tak);
        }
        modalne.anuluj();
        EXPECT_FALSE(shell::Main(baza));
    }
    QString zapisana(const QString& klucz) {
        return db::Env().dbBaza().wartosc(QStringLiteral("SELECT trim(Wartosc) FROM Parametry WHERE Parametr = ?"), {klucz})
            .toString();
    }
    void zapiszSurowo(const QString& klucz, const QString& wartosc) {
        db::Env().dbBaza().wykonaj(QStringLiteral("UPDATE Parametry SET Wartosc = ? WHERE Parametr = ?"), {wartosc, klucz});
    }

    QString dom;
    QByteArray staryDom, staryHome;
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

// A folder named on the command line without a database (a network folder not mounted): Nie,
// the default, ends the program saying so, naming the folder, and the folder stays empty.
TEST_F(StartTest, ArgumentBezBazyINieKonczyProgramNieZostawiajacNic) {
    const QString baza = katalog() + QStringLiteral("/siec");
    QDir().mkpath(baza);
    dialogi->odpowiedzi.push_back(Odpowiedz::Nie);
    EXPECT_FALSE(shell::Main(baza));
    ASSERT_EQ(dialogi->teksty().size(), 2);
    EXPECT_TRUE(dialogi->teksty()[1].startsWith(QStringLiteral("Program kończy pracę bez bazy danych: w folderze ") + baza
                                                 + QStringLiteral(" nie ma pliku tqklient.mdb.")))
        << dialogi->teksty()[1].toStdString();
    EXPECT_TRUE(QDir(baza).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(modalne.pokazane.isEmpty());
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
    // No system user name to offer: the login proposes the only operator, the supervisor.
    installHost(std::make_unique<FixedHost>(QStringLiteral("STANOWISKO1"), QStringLiteral("192.0.2.10"), QString()));
    modalne.potem([](QDialog& d) {
        wpisz(d, QStringLiteral("Bank Testowy S.A."));
        nacisnij(d, Qt::Key_Return);   // on through the name's second and third lines
        EXPECT_EQ(d.focusWidget(), d.findChild<QLineEdit*>(QStringLiteral("txtNazwaBanku2")));
        nacisnij(d, Qt::Key_Return);
        nacisnij(d, Qt::Key_Return);
        EXPECT_EQ(d.focusWidget(), d.findChild<QLineEdit*>(QStringLiteral("txtNumerBanku")));
        wpisz(d, QStringLiteral("10201026"));
        nacisnij(d, Qt::Key_Return);
    });
    modalne.potem([](QDialog& d) {
        auto* nazwa = d.findChild<QLineEdit*>(QStringLiteral("txtUserName"));
        EXPECT_EQ(nazwa->text(), QStringLiteral("Nadzorca"));
        EXPECT_EQ(d.focusWidget(), d.findChild<QLineEdit*>(QStringLiteral("txtPassword")));
        // Typed anew all the same, the name's Enter moves on to the password.
        nacisnij(d, Qt::Key_Backtab);
        ASSERT_EQ(d.focusWidget(), nazwa);
        nazwa->selectAll();
        wpisz(d, QStringLiteral("Nadzorca"));
        nacisnij(d, Qt::Key_Return);
        wpisz(d, QStringLiteral("nadzorca"));
        nacisnij(d, Qt::Key_Return);   // the last box: OK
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

// Two users' terminals on one database in a shared folder, as the README sets them up.
// The first one's installation file, prepared with the bank's values before its first
// start, gains a database key of its own and keeps those values; the second terminal
// starts with a copy of it. Each terminal takes the places whose settings hold their
// default as its own (its data folder for the daily copies, its home for the PIN file),
// also where an older version stored the first terminal's folders; a place typed in
// the settings stays as typed.
TEST_F(StartTest, DwaTerminaleNaJednejBazieMajaWlasneMiejsca) {
    const QString wspolny = katalog() + QStringLiteral("/wspolny");
    const QString domA = katalog() + QStringLiteral("/a/dane"), homeA = katalog() + QStringLiteral("/a");
    const QString domB = katalog() + QStringLiteral("/b/dane"), homeB = katalog() + QStringLiteral("/b");
    QDir().mkpath(wspolny);
    terminal(domA, homeA);
    {
        QFile f(domA + QStringLiteral("/instalacja.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PrefiksNaglowka=BANK1234\n");
    }
    start(wspolny);
    const QString klucz = Instalacja::wartosc(QLatin1String(HasloBazy));
    EXPECT_NE(klucz, QStringLiteral("QW7351"));
    EXPECT_EQ(Instalacja::wartosc(QStringLiteral("PrefiksNaglowka")), QStringLiteral("BANK1234"));
    EXPECT_EQ(G().KatalogKopii, domA);
    EXPECT_EQ(G().KatalogAutoryzacji, homeA);
    for (const char* k : {"Katalog kopii", "Katalog autoryzacji", "Plik RSA"})
        EXPECT_EQ(zapisana(QString::fromUtf8(k)), QStringLiteral("(domyślny)")) << k;
    EXPECT_TRUE(QFileInfo::exists(domA + QStringLiteral("/tqklien1.mdb")));

    terminal(domB, homeB);
    ASSERT_TRUE(QFile::copy(domA + QStringLiteral("/instalacja.ini"), domB + QStringLiteral("/instalacja.ini")));
    start(wspolny);
    EXPECT_EQ(G().KatalogKopii, domB);
    EXPECT_EQ(G().KatalogAutoryzacji, homeB);
    EXPECT_EQ(G().PlikRSA, homeB + QStringLiteral("/klucz.dat"));
    EXPECT_TRUE(QFileInfo::exists(domB + QStringLiteral("/tqklien2.mdb")));
    EXPECT_FALSE(QFileInfo::exists(domA + QStringLiteral("/tqklien2.mdb")));

    // What an older version stored: the first terminal's own folders. Its next start puts
    // the mark in their stead.
    zapiszSurowo(QStringLiteral("Katalog kopii"), domA);
    zapiszSurowo(QStringLiteral("Katalog autoryzacji"), homeA);
    terminal(domA, homeA);
    start(wspolny);
    EXPECT_EQ(zapisana(QStringLiteral("Katalog kopii")), QStringLiteral("(domyślny)"));
    EXPECT_EQ(zapisana(QStringLiteral("Katalog autoryzacji")), QStringLiteral("(domyślny)"));

    // A folder typed in the settings is every terminal's.
    const QString kopie = wspolny + QStringLiteral("/kopie");
    QDir().mkpath(kopie);
    zapiszSurowo(QStringLiteral("Katalog kopii"), kopie);
    terminal(domB, homeB);
    start(wspolny);
    EXPECT_EQ(G().KatalogKopii, kopie);
    EXPECT_EQ(G().KatalogAutoryzacji, homeB);
    EXPECT_TRUE(QFileInfo::exists(kopie + QStringLiteral("/tqklien4.mdb")));
    EXPECT_FALSE(dialogi->teksty().join(QLatin1Char('|')).contains(QStringLiteral("Nieudany backup")))
        << dialogi->teksty().join(QLatin1Char('|')).toStdString();
}

// An installation of an older version left its work folders, its PIN file, the plain
// archive copies of earlier answers and the error log open to others: the start closes
// them to their owner. The shared database, its folder and its lock file keep their
// rights, and a link in a work folder leaves its target alone.
TEST_F(StartTest, StartZamykaPlikiProgramuAleNieBaze) {
    const QString wspolny = katalog() + QStringLiteral("/wspolny");
    const QString home = katalog() + QStringLiteral("/home");
    QDir().mkpath(wspolny);
    terminal(dom, home);
    start(wspolny);

    const auto ustaw = [](const QString& p, mode_t m) { ::chmod(QFile::encodeName(p).constData(), m); };
    const auto tryb = [](const QString& p) {
        struct stat s {};
        ::lstat(QFile::encodeName(p).constData(), &s);
        return s.st_mode & 07777;
    };
    const auto plik = [&](const QString& p) {
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PK\3\4");
        f.close();
        ustaw(p, 0644);
    };
    ustaw(wspolny, 02770);
    ustaw(wspolny + QStringLiteral("/tqklient.mdb"), 0660);
    ustaw(dom, 0755);
    for (const char* k : {"wy", "we", "archiwum", "tmp", "aktual", "jpk"}) ustaw(dom + QLatin1Char('/') + QLatin1String(k), 0755);
    plik(dom + QStringLiteral("/archiwum/b7.zip"));
    plik(dom + QStringLiteral("/we/stare/do_klien.mem"));
    ustaw(dom + QStringLiteral("/we/stare"), 0755);
    plik(dom + QStringLiteral("/awaria.log"));
    plik(home + QStringLiteral("/pin.dat"));
    plik(katalog() + QStringLiteral("/obcy.txt"));
    ASSERT_TRUE(QFile::link(katalog() + QStringLiteral("/obcy.txt"), dom + QStringLiteral("/wy/obcy.txt")));

    start(wspolny);

    for (const char* k : {"", "/wy", "/we", "/we/stare", "/archiwum", "/tmp", "/aktual", "/jpk"})
        EXPECT_EQ(tryb(dom + QLatin1String(k)), 0700u) << k;
    for (const QString& p : {dom + QStringLiteral("/archiwum/b7.zip"), dom + QStringLiteral("/we/stare/do_klien.mem"),
                             dom + QStringLiteral("/awaria.log"), home + QStringLiteral("/pin.dat")})
        EXPECT_EQ(tryb(p), 0600u) << p.toStdString();
    EXPECT_EQ(tryb(katalog() + QStringLiteral("/obcy.txt")), 0644u);
    EXPECT_EQ(tryb(wspolny), 02770u);
    EXPECT_EQ(tryb(wspolny + QStringLiteral("/tqklient.mdb")), 0660u);
    // The lock file, made while the folder was private, keeps its mode too: a mode is set
    // only on a file just made, never on what is found beside a shared database.
    EXPECT_EQ(tryb(wspolny + QStringLiteral("/tqklient.mdb.terminale")), 0600u);
}

// Window titles are the program's own: the toolkit appends the application's display
// name to every title when one is set, so none is.
TEST_F(StartTest, TytulyOkienBezDopiskuAplikacji) {
    shell::UstawOkna();
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
}

// The start-up window as the operator sees it: each text shown, each hiding.
class WskaznikSpisany final : public Wskaznik {
public:
    explicit WskaznikSpisany(QStringList& zdarzenia) : zdarzenia_(zdarzenia) {}
    void pokazKomunikat(const QString& tekst) override { zdarzenia_ << tekst; }
    void ukryjKomunikat() override { zdarzenia_ << QStringLiteral("ukryte"); }

private:
    QStringList& zdarzenia_;
};

// A deletion or a reduction stopped before its booked operations were gone leaves a record
// that the next start finishes before the login: the start-up window says what is being
// finished and follows the portions, and is gone when the login comes; a failure there is
// told as the finishing's, and the login comes all the same. Records another terminal is
// deleting at that moment are left to it: the start does not wait for them.
TEST_F(StartTest, ZostawionaHistoriaKonczonaPrzedLogowaniemWidocznie) {
    const QString baza = katalog() + QStringLiteral("/baza");
    QDir().mkpath(baza);
    start(baza);
    db::Polaczenie& p = db::Env().dbBaza();
    const auto operacja = [&] {
        WstawWiersz(db::Env().dbBaza(), QStringLiteral("Wyciagi"), {{"NrRach", 1}, {"Data_ksiegowania", "2026-03-01"}});
    };
    for (int i = 0; i < 5; ++i) operacja();
    db::OznaczRedukcjeHistorii(p, QDate(2026, 3, 31));
    db::ustawPorcjeZapisu(2);
    QStringList zdarzenia;
    installWskaznik(std::make_unique<WskaznikSpisany>(zdarzenia));
    struct Przywroc {
        ~Przywroc() {
            installWskaznik(nullptr);
            db::ustawPorcjeZapisu(0);
        }
    } przywroc;
    qsizetype pytan = 0;   // the boxes of the starts before
    const auto startDoLogowania = [&] {
        zdarzenia.clear();
        pytan = dialogi->teksty().size();
        db::Env().reset();
        db::Obecnosc().zakoncz();
        modalne.potem([&](QDialog& d) { zdarzenia << d.objectName(); });
        EXPECT_FALSE(shell::Main(baza));
        return zdarzenia.mid(zdarzenia.indexOf(db::KomunikatKonczeniaUsuwania(0)));
    };

    const QString tekst = QStringLiteral("Kończenie usuwania historii rachunków ...");
    EXPECT_EQ(startDoLogowania(), (QStringList{tekst, tekst + QStringLiteral(" usunięte operacje: 2"),
                                               tekst + QStringLiteral(" usunięte operacje: 4"),
                                               tekst + QStringLiteral(" usunięte operacje: 5"), QStringLiteral("ukryte"),
                                               QStringLiteral("frmLogin")}));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Wyciagi")), 0);
    EXPECT_FALSE(db::ZostaloDoUsuniecia(db::Env().dbBaza()));
    EXPECT_EQ(dialogi->teksty().size(), pytan);

    // Another terminal deleting recorded operations now: the start leaves them to it.
    operacja();
    db::OznaczRedukcjeHistorii(db::Env().dbBaza(), QDate(2026, 3, 31));
    {
        db::ObecnoscTerminala inny;
        ASSERT_EQ(inny.zglos(baza + QStringLiteral("/tqklient.mdb"), 0), db::ObecnoscTerminala::Wynik::Zgloszona);
        inny.usuwaHistorie(true);
        startDoLogowania();
        EXPECT_EQ(zdarzenia.filter(QStringLiteral("Kończenie")), QStringList());
        EXPECT_TRUE(zdarzenia.endsWith(QStringLiteral("frmLogin")));
        EXPECT_TRUE(db::ZostaloDoUsuniecia(db::Env().dbBaza()));
    }

    // The next start, that terminal gone, with a record whose portion fails (a disk error).
    db::ustawAkcjePunktu("porcja-zapisu", [] { throw Blad(10, QStringLiteral("disk I/O error"), QStringLiteral("test")); });
    EXPECT_EQ(startDoLogowania(), (QStringList{tekst, QStringLiteral("ukryte"), QStringLiteral("frmLogin")}));
    db::ustawAkcjePunktu("porcja-zapisu", {});
    ASSERT_EQ(dialogi->teksty().size(), pytan + 1);
    EXPECT_TRUE(dialogi->teksty().last().startsWith(QStringLiteral("Start DokonczUsuwanieHistorii")))
        << dialogi->teksty().last().toStdString();
}

} // namespace
