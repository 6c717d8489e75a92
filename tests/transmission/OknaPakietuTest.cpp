// The windows beside the session, driven from the keyboard: the choice of medium, the
// modem list in both modes, the dial-up wait and the archive of transmissions.
#include "BazaPakietu.h"
#include "Klawiatura.h"
#include "ScriptedDialogs.h"
#include "common/Parametry.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/Modalne.h"
#include "transmission/DialUp.h"
#include "transmission/formy/frmCzekajNaTcp.h"
#include "transmission/formy/frmModemy.h"
#include "transmission/formy/frmTransmisjeArchiwalne.h"
#include "transmission/formy/frmWybormedium.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

using namespace klient;
using namespace klient::test;
using namespace klient::transmisja;

namespace {

// A control of the window by name (fails the test loudly when it is missing).
template <class T = QWidget>
T* w(QWidget& okno, const char* nazwa) { return &formy::kontrolka<T>(okno, QLatin1String(nazwa)); }

// Fixture for driving the real windows: a handler takes the place of the modal loop, shows each
// dialog, runs the test's script in it and hands back the dialog's result. The script runs inside
// the call that opens the window, so when that call returns the keys have been handled and the
// test can check the globals.
class OknaPakietuTest : public BazaTransmisjiTest {
protected:
    void SetUp() override {
        BazaTransmisjiTest::SetUp();
        // The lambda holds `this` and stays installed outside the fixture, so TearDown has to
        // remove it.
        formy::ustawObslugeModalna([this](QDialog& d) {
            pokazane << d.objectName();
            d.show();
            // A widget has focus only in an active window. Without the activation and the round of
            // events after it, the focus checks and the keys sent by the scripts would have no
            // focused control to rely on.
            d.activateWindow();
            QApplication::processEvents();
            // With no script set, the dialog is shown and its result is read at once; for a
            // QDialog nobody has closed that is 0, the same as Rejected.
            if (obsluga) obsluga(d);
            QApplication::processEvents();
            return d.result();
        });
    }
    // The handler goes first, while the fixture it points to is still whole, and only then is the
    // base taken down.
    void TearDown() override {
        formy::ustawObslugeModalna({});
        BazaTransmisjiTest::TearDown();
    }
    void ustawienie(const char* klucz, const char* wartosc) {
        ZapiszParametr(QString::fromLatin1(klucz), QString::fromLatin1(wartosc));
    }
    // `telefon` says which of the phone numbers 1 to 3 the modem dials first, and an empty
    // `tonowe` turns tone dialling off. Initialisation, hang-up and speed are the same for each
    // modem, so tests tell modems apart by name and port.
    void modem(int numer, const char* nazwa, const char* port, int telefon, const char* tonowe = "T") {
        wstaw(QStringLiteral("Modemy"), {{"Numer", numer}, {"Nazwa", nazwa}, {"Inicjacja", "ATZ"}, {"Hangup", "ATH"},
                                         {"Port", port}, {"Szybkosc", "9600"}, {"Tonowe", tonowe}, {"Telefon", telefon}});
    }
    // Set it before the call that opens a window. It stays set afterwards, so a second window in
    // the same test runs the same script unless it is replaced. Scripts may hold the test's locals
    // by reference, because they run while the test body is still active.
    std::function<void(QDialog&)> obsluga;
    // Object names in order of opening, noted before the script runs. An empty list proves that no
    // window was opened.
    QStringList pokazane;
};

// Five ways out of the same window, run one after another on the same globals. The order matters:
// the first case leaves the backup link in the globals, and the later ones expect the main address
// again, which shows that opening the window reloads the settings.
TEST_F(OknaPakietuTest, MediumChoiceByKeyboard) {
    ustawienie("TCP adres", "10.0.0.1");
    ustawienie("TCP 2 adres", "10.0.0.2");
    ustawienie("TCP 2 port", "1600");
    ustawienie("TCP 2 program", "Zapas");
    struct Przypadek { std::function<void(QDialog&)> klawisze; Medium wynik; const char* adres; };
    const Przypadek przypadki[] = {
        // Enter at once: the backup link, copied over the main one.
        {[](QDialog& d) { nacisnij(d, Qt::Key_Return); }, Medium::Tcp, "10.0.0.2"},
        {[](QDialog& d) { nacisnij(d, Qt::Key_Escape); }, Medium::Anulowano, "10.0.0.1"},
        {[](QDialog& d) { w(d, "cmdTCP")->setFocus(); nacisnij(d, Qt::Key_Return); }, Medium::Tcp, "10.0.0.1"},
        {[](QDialog& d) { w(d, "cmdModem")->setFocus(); nacisnij(d, Qt::Key_Space); }, Medium::Modem, "10.0.0.1"},
        {[](QDialog& d) { w(d, "CancelButton")->setFocus(); nacisnij(d, Qt::Key_Return); }, Medium::Anulowano, "10.0.0.1"},
    };
    for (const auto& p : przypadki) {
        // The script is replaced on each pass and holds `p` by reference, so it must not be run
        // after its pass of the loop.
        obsluga = [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Wybierz typ połączenia"));
            // This starting focus is what makes a bare Enter choose the backup link in the first
            // case; the other cases move the focus themselves or use Escape.
            EXPECT_TRUE(w(d, "cmdTCP2")->hasFocus());
            p.klawisze(d);
        };
        EXPECT_EQ(WybierzMedium(nullptr), p.wynik);
        EXPECT_EQ(G().AdresTcp, QString::fromLatin1(p.adres));
        // Besides the returned medium, callers can read the outcome from TrybOkna: 0 after a
        // cancel, 1 after either real choice.
        EXPECT_EQ(G().TrybOkna, p.wynik == Medium::Anulowano ? 0 : 1);
    }
    EXPECT_EQ(G().ProgramTcp, QString());   // reloaded when the dialog opened last
}

// With a single modem its settings are loaded directly. Its Telefon is 3, yet Telefon1 must stay
// "111": the phone numbers are reordered when the modem is chosen in the window, not on this
// shortcut.
TEST_F(OknaPakietuTest, OneModemIsTakenWithoutAWindow) {
    modem(1, "Jedyny", "Com3", 3, "");
    G().Telefon1 = QStringLiteral("111");
    G().Telefon3 = QStringLiteral("333");
    WybierzModemZOknem(nullptr);
    EXPECT_TRUE(pokazane.isEmpty());
    EXPECT_EQ(G().PortModemu, QStringLiteral("Com3"));
    EXPECT_FALSE(G().WybieranieTonowe);
    EXPECT_EQ(G().Telefon1, QStringLiteral("111"));
}

// Both keys must give the same outcome: Escape does not give up the choice here, it takes the
// current row just as Enter does.
TEST_F(OknaPakietuTest, ChoosingAModemByEnterOrEscape) {
    modem(1, "Pierwszy", "Com1", 1);
    modem(2, "Drugi", "Com2", 3);
    for (Qt::Key klawisz : {Qt::Key_Return, Qt::Key_Escape}) {
        // The choice rewrites these three globals, so each pass starts from fresh values. Without
        // the reset the Escape pass would begin with 333, 111, 222 and the expected order below
        // would not match.
        G().Telefon1 = QStringLiteral("111");
        G().Telefon2 = QStringLiteral("222");
        G().Telefon3 = QStringLiteral("333");
        obsluga = [&](QDialog& d) {
            // The same window serves two modes. Choosing shows cmdWybierz and hides cmdOK; in the
            // editing mode, opened by PokazListeModemow, cmdOK is the visible one.
            EXPECT_TRUE(w(d, "cmdWybierz")->isVisible());
            EXPECT_FALSE(w(d, "cmdOK")->isVisible());
            EXPECT_EQ(w<QTableView>(d, "DataGrid1")->model()->headerData(0, Qt::Horizontal).toString(),
                      QStringLiteral("Opis modemu"));
            // Moves from "Pierwszy" to "Drugi". The port field has to follow the current row of
            // the grid, so it changes from Com1 to Com2 before anything is confirmed.
            nacisnij(d, Qt::Key_Down);
            EXPECT_EQ(w<QComboBox>(d, "cboPort")->currentText(), QStringLiteral("Com2"));
            nacisnij(d, klawisz);
        };
        WybierzModemZOknem(nullptr);
        // Taking the name off the list leaves it empty for the next pass, so each pass checks the
        // window it opened itself.
        EXPECT_EQ(pokazane.takeLast(), QStringLiteral("frmModemy"));
        EXPECT_EQ(G().PortModemu, QStringLiteral("Com2"));
        // The second modem has Telefon 3, so the third number moves to the front and the others
        // keep their order behind it: 111, 222, 333 becomes 333, 111, 222.
        EXPECT_EQ((QStringList{G().Telefon1, G().Telefon2, G().Telefon3}),
                  (QStringList{QStringLiteral("333"), QStringLiteral("111"), QStringLiteral("222")}));
    }
}

// One script goes through a refused delete, a declined add, a saved add and a cancelled add in a
// single opening of the window. Each step relies on the list left by the one before, and the
// messages are compared in one go at the end.
TEST_F(OknaPakietuTest, EditingTheModemList) {
    operatorZPrawami(1);
    G().NumerOperatora = 1;
    modem(1, "Pierwszy", "Com1", 1);
    auto& d = zainstalujDialogi();
    obsluga = [&](QDialog& o) {
        EXPECT_TRUE(w(o, "cmdOK")->isVisible());
        // Deleting the only modem is refused.
        w(o, "cmdUsun")->setFocus();
        // The refusal is a message, not a question, and the row has to survive it: the declined
        // add that follows still counts one modem.
        nacisnij(o, Qt::Key_Return);
        // Add, answer No: nothing; add, answer Yes, type, save.
        d.odpowiedzi = {Odpowiedz::Nie};
        w(o, "cmdDodaj")->setFocus();
        nacisnij(o, Qt::Key_Return);
        EXPECT_EQ(w<QTableView>(o, "DataGrid1")->model()->rowCount(), 1);
        // The first answer is for the question about adding, the second for the question about
        // saving. They are used up in that order, so both must be ready before the button is
        // pressed.
        d.odpowiedzi = {Odpowiedz::Tak, Odpowiedz::Tak};
        w(o, "cmdDodaj")->setFocus();
        nacisnij(o, Qt::Key_Return);
        // cmdZapisz is visible only while a new row is being edited, so its visibility tells here,
        // and again after saving, which state the window is in.
        EXPECT_TRUE(w(o, "cmdZapisz")->isVisible());
        EXPECT_TRUE(w(o, "txtNazwa")->hasFocus());
        EXPECT_EQ(w<QLineEdit>(o, "txtNazwa")->text(), QStringLiteral("Mój modem 3"));
        // The field already holds a proposed name. Selecting it makes the typed text replace it
        // instead of being added to it; the port field gets the same treatment below.
        w<QLineEdit>(o, "txtNazwa")->selectAll();
        wpisz(o, QStringLiteral("Zapasowy"));
        w(o, "cboPort")->setFocus();
        w<QComboBox>(o, "cboPort")->lineEdit()->selectAll();
        // More is typed than a port name can hold: the query at the end finds just Com16, so the
        // trailing "xyz" must not reach the database.
        wpisz(o, QStringLiteral("Com16xyz"));
        w(o, "cmdZapisz")->setFocus();
        nacisnij(o, Qt::Key_Return);
        EXPECT_FALSE(w(o, "cmdZapisz")->isVisible());
        // Add, then cancel with Escape: the list as it was.
        d.odpowiedzi = {Odpowiedz::Tak};
        w(o, "cmdDodaj")->setFocus();
        nacisnij(o, Qt::Key_Return);
        // Two Escapes with different effects: this one drops the unsaved row and leaves the window
        // open, the one at the end of the script closes it.
        nacisnij(o, Qt::Key_Escape);
        EXPECT_TRUE(o.isVisible());
        // Two rows are "Pierwszy" and the saved "Zapasowy"; a third would mean that the cancelled
        // add had left its row behind.
        EXPECT_EQ(w<QTableView>(o, "DataGrid1")->model()->rowCount(), 2);
        nacisnij(o, Qt::Key_Escape);
    };
    PokazListeModemow(nullptr);
    // Five messages in the order of the steps. The question about saving appears once, so
    // cancelling an add with Escape asks nothing.
    EXPECT_EQ(d.teksty(), (QStringList{QStringLiteral("Musisz mieć >= 1 modem"), QStringLiteral("Dodać modem ?"),
                                       QStringLiteral("Dodać modem ?"), QStringLiteral("Zapisać dane ?"),
                                       QStringLiteral("Dodać modem ?")}));
    // The script never touches tone dialling or the phone choice, so "T" and 1 are the values a
    // new row starts with.
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Port || '/' || Nazwa || '/' || Tonowe || '/' || Telefon FROM Modemy "
                                     "WHERE Nazwa <> 'Pierwszy'")).toString(),
              QStringLiteral("Com16/Zapasowy/T/1"));
}

// A new database holds no modem: the first one is added and saved through the window.
TEST_F(OknaPakietuTest, TheFirstModemIsAddedToAnEmptyList) {
    operatorZPrawami(1, {4});
    G().NumerOperatora = 1;
    // The case depends on an empty table. If the database came with a modem, the test would only
    // repeat the previous one.
    ASSERT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Modemy")), 0);
    auto& d = zainstalujDialogi();
    d.odpowiedzi = {Odpowiedz::Tak, Odpowiedz::Tak};
    obsluga = [&](QDialog& o) {
        w(o, "cmdDodaj")->setFocus();
        nacisnij(o, Qt::Key_Return);
        // A failed ASSERT leaves only this lambda. The window call then returns and the checks
        // after it still run.
        ASSERT_TRUE(w(o, "txtNazwa")->hasFocus());
        w<QLineEdit>(o, "txtNazwa")->selectAll();
        wpisz(o, QStringLiteral("Pierwszy"));
        w(o, "cmdZapisz")->setFocus();
        nacisnij(o, Qt::Key_Return);
        EXPECT_FALSE(w(o, "cmdZapisz")->isVisible());
        EXPECT_EQ(w<QTableView>(o, "DataGrid1")->model()->rowCount(), 1);
        nacisnij(o, Qt::Key_Escape);
    };
    PokazListeModemow(nullptr);
    EXPECT_EQ(d.teksty(), (QStringList{QStringLiteral("Dodać modem ?"), QStringLiteral("Zapisać dane ?")}));
    // The last part is the truth value of Numer > 0, giving 1: the new modem must receive a
    // positive number although there is no earlier row to count on from. Port and phone are again
    // the starting values, since only the name is typed.
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Nazwa || '/' || Port || '/' || Telefon || '/' || (Numer > 0) FROM Modemy"))
                  .toString(),
              QStringLiteral("Pierwszy/Com1/1/1"));
}

// A scripted dial-up service lets the wait run with no real connection. The first window must
// close by itself once the connection is up, the second must be closed by the user.
TEST_F(OknaPakietuTest, WaitingForTheDialUpConnection) {
    struct Polaczenia final : PolaczeniaDialUp {
        int pytania = 0;
        QStringList wybrane;
        bool wybierz(const QString& w) override { wybrane << w; return true; }
        // Answers no to the first two questions and yes from the third on, so the window has to
        // ask repeatedly. The counter is not reset between the two windows.
        bool aktywne(const QString&) override { return ++pytania >= 3; }
        bool rozlacz(const QString&) override { return true; }
    };
    auto p = std::make_unique<Polaczenia>();
    // Ownership passes to the installer on the next line. The plain pointer is kept to read what
    // was dialled and is good only while this object remains installed.
    Polaczenia* pol = p.get();
    installPolaczeniaDialUp(std::move(p));
    G().ProgramTcp = QStringLiteral("Bank");
    {
        frmCzekajNaTcp okno(nullptr, 10);
        okno.show();
        QApplication::processEvents();
        // The connection to dial is named by ProgramTcp, and it must be requested exactly once, as
        // soon as the window is shown.
        EXPECT_EQ(pol->wybrane, QStringList{QStringLiteral("Bank")});
        EXPECT_TRUE(okno.timer().isActive());
        // The macro keeps handling events while it waits, which lets the window's timer fire; a
        // plain sleep would stop it. The 5000 ms are only an upper limit.
        QTRY_VERIFY_WITH_TIMEOUT(!okno.isVisible(), 5000);
        EXPECT_EQ(okno.result(), QDialog::Accepted);
    }
    {
        // The fake has passed its third question and would now say yes at once. The large value
        // keeps the wait from ending on its own before Enter is pressed.
        frmCzekajNaTcp okno(nullptr, 100000);
        okno.show();
        okno.activateWindow();
        QApplication::processEvents();
        nacisnij(okno, Qt::Key_Return);   // "Anuluj" is the default button
        EXPECT_FALSE(okno.isVisible());
        // Closing the window must also stop the timer, or it would go on asking about a connection
        // nobody is waiting for.
        EXPECT_FALSE(okno.timer().isActive());
    }
    // The service is shared by the whole program, so the fake is removed before later tests can
    // meet it.
    installPolaczeniaDialUp(nullptr);
}

// Adds an archive of two transmissions, 11 and 12, with 12 the later and richer one. The windows
// the archive would open are replaced by callbacks that write into `listy` what they were asked to
// show, so a test compares plain texts.
class ArchiwumOknaTest : public OknaPakietuTest {
protected:
    void SetUp() override {
        OknaPakietuTest::SetUp();
        WstawWiersz(baza(), QStringLiteral("Transmisje"),
                    {{"Numer_transmisji", 11}, {"Data", "2026-03-10"}, {"Czas", "09:00:00"}, {"Przelewy", 1}});
        WstawWiersz(baza(), QStringLiteral("Transmisje"),
                    {{"Numer_transmisji", 12}, {"Data", "2026-03-14"}, {"Czas", "10:15:00"}, {"Przelewy", 2},
                     {"Zlecenia", 1}, {"Jest_Poczta_do_banku", true}, {"Poczta_do_banku", "Do banku"}, {"Wyciagi", true},
                     {"Pliki_wy", true}, {"Opis", "OK"}, {"Wersja", "1.19.0"}});
        rachunek(QStringLiteral("11102010260000042270201111"), 1, true, {3});
        rachunek(QStringLiteral("22102010260000042270202222"), 2, true, {});
        // One transfer for each rule of visibility: 1 is open on account 1, 2 is confidential on
        // the same account, 3 is open on account 2. The list shown thus tells which rule was
        // applied.
        for (auto [numer, nrRach, poufne] : {std::tuple{1, 1, false}, {2, 1, true}, {3, 2, false}})
            wstaw(QStringLiteral("Przelewy"), przelew({{"Numer_przelewu", numer}, {"NrRach", nrRach}, {"Poufne", poufne},
                                                       {"Numer_transmisji", 12}}));
        // Belongs to transmission 11, so it must stay out of the list for 12 even for an operator
        // who may see everything.
        wstaw(QStringLiteral("Przelewy"), przelew({{"Numer_przelewu", 4}, {"NrRach", 1}, {"Numer_transmisji", 11}}));
    }
    // Opens the archive; `klawisze` types in it.
    void archiwum(const std::function<void(QDialog&)>& klawisze) {
        // The script is run by the inherited modal handler once the archive window is up.
        obsluga = klawisze;
        OknaArchiwum okna;
        // The archive hands over its data through the shared recordset and the texts in G(). They
        // are read during the call, because the next thing opened may overwrite them.
        okna.listaPrzelewow = [&] {
            db::Recordset& rs = db::Env().rsdatPrzelewy();
            QStringList n;
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) n << QString::number(rs.liczba(QStringLiteral("Numer_przelewu")));
            listy << G().TytulDialogu + QStringLiteral(": ") + n.join(QLatin1Char(','));
        };
        okna.listaZlecen = [&] { listy << G().TytulDialogu; };
        okna.tekst = [&] { listy << G().TekstDialogu + QStringLiteral(": ") + G().TekstOkna; };
        okna.pliki = [&] { listy << G().TytulDialogu + QStringLiteral(": ") + G().TekstDialogu; };
        PokazTransmisjeArchiwalne(nullptr, okna);
    }
    // Moves the grid's current cell to column `c` and presses Enter.
    static void otworz(QDialog& d, int c) {
        auto* s = w<QTableView>(d, "DataGrid1");
        // Goes back to column 0 of the same row, so that `c` counts from the left edge. Without
        // it, opening column 9 right after column 8 would press Right 9 times from 8 and miss the
        // target.
        s->setCurrentIndex(s->model()->index(s->currentIndex().row(), 0));
        for (int i = 0; i < c; ++i) nacisnij(d, Qt::Key_Right);
        nacisnij(d, Qt::Key_Return);
    }
    QStringList listy;
};

TEST_F(ArchiwumOknaTest, TransfersFollowTheOperatorsRights) {
    struct Przypadek { std::initializer_list<int> prawa; const char* widoczne; };
    const Przypadek przypadki[] = {
        {{3}, "1"},            // granted account only, nothing confidential
        {{3, 13}, "1,2"},      // confidential too
        {{1}, "1,2,3"},        // right 1: everything
    };
    int op = 3;
    for (const auto& p : przypadki) {
        // Each case gets its own operator, 4, 5 and 6, so rights given in one case can't leak into
        // the next.
        operatorZPrawami(++op, p.prawa);
        // Grants account 1 alone. Transfer 3, on account 2, can therefore be seen only through
        // right 1.
        wstaw(QStringLiteral("RachunkiDostepne"), {{"NrRach", 1}, {"Numer", op}, {"Zaznacz", false}});
        G().NumerOperatora = static_cast<qint16>(op);
        listy.clear();
        archiwum([](QDialog& d) {
            // The window opens on the newest transmission, 12, with no key pressed; the tests that
            // follow depend on this starting row.
            EXPECT_EQ(w<QLineEdit>(d, "txtNumer")->text(), QStringLiteral("12"));
            otworz(d, 2);
            nacisnij(d, Qt::Key_Escape);
        });
        EXPECT_EQ(listy, QStringList{QStringLiteral("Przelewy wysłane 2026-03-14 10:15:00: ") + QLatin1String(p.widoczne)});
    }
}

TEST_F(ArchiwumOknaTest, OrdersNeedTheirRight) {
    auto& d = zainstalujDialogi();
    operatorZPrawami(5, {3});
    G().NumerOperatora = 5;
    archiwum([](QDialog& o) {
        otworz(o, 5);
        nacisnij(o, Qt::Key_Escape);
    });
    // Without right 8 the list must not be opened at all; showing the message is not enough.
    EXPECT_TRUE(listy.isEmpty());
    EXPECT_EQ(d.teksty(), QStringList{QStringLiteral("Brak uprawnienia  (8)")});

    operatorZPrawami(6, {3, 8});
    G().NumerOperatora = 6;
    archiwum([](QDialog& o) {
        otworz(o, 5);
        nacisnij(o, Qt::Key_Escape);
    });
    EXPECT_EQ(listy, QStringList{QStringLiteral("Zlecenia wysłane 2026-03-14 10:15:00")});
    // The query holds two placeholders, which shows that its two values are bound as parameters
    // and not written into the SQL text.
    EXPECT_EQ(db::Env().tekstPolecenia(QStringLiteral("datZlecenia")).count(QLatin1Char('?')), 2);
}

TEST_F(ArchiwumOknaTest, TextsFilesAndMessages) {
    auto& d = zainstalujDialogi();
    operatorZPrawami(1);
    G().NumerOperatora = 1;
    // Seven cells are opened and F4 is pressed once. Two cells reach a callback, three cells and
    // F4 give a message, and two do nothing, so a cell that reacts wrongly shows up as an extra
    // entry in one of the two lists.
    archiwum([](QDialog& o) {
        otworz(o, 0);    // "Data": nothing
        otworz(o, 8);    // mail to the bank
        otworz(o, 9);    // no mail from the bank
        otworz(o, 12);   // free files sent
        otworz(o, 14);   // bank directory not fetched: nothing
        otworz(o, 15);   // statements
        QTest::keyClick(&o, Qt::Key_F4);   // no answer copy
        // Moves to transmission 11, which has no statements, so the same column 15 now answers
        // with a different message.
        nacisnij(o, Qt::Key_Up);
        otworz(o, 15);
        nacisnij(o, Qt::Key_Escape);
    });
    EXPECT_EQ(listy, (QStringList{QStringLiteral("Poczta do banku 2026-03-14 10:15:00: Do banku"),
                                  QStringLiteral("Pliki wysłane 2026-03-14 10:15:00: ") + plik(QStringLiteral("archiwum/k12.zip"))}));
    EXPECT_EQ(G().TrybOkna, 2);
    EXPECT_EQ(d.teksty(), (QStringList{QStringLiteral("Brak poczty z banku "),
                                       QStringLiteral("Wyciągi z danego  rachunku są widoczne w opcji Rachunki/Edycja/Historia"),
                                       QStringLiteral("Brak pliku ") + plik(QStringLiteral("archiwum/b12.zip")),
                                       QStringLiteral("Brak tabeli wyciągów w tej transmisji")}));
}

// The shared set of transmissions stays open between openings: a transmission made
// after the first opening is listed, and current, at the next one.
TEST_F(ArchiwumOknaTest, ATransmissionMadeAfterTheFirstOpeningIsListed) {
    operatorZPrawami(1);
    G().NumerOperatora = 1;
    QStringList widziane;
    const auto zapamietaj = [&](QDialog& o) {
        auto* s = w<QTableView>(o, "DataGrid1");
        // Notes the row count and the current number together: "2 12" means two rows with 12
        // current.
        widziane << QString::number(s->model()->rowCount()) + QLatin1Char(' ') + w<QLineEdit>(o, "txtNumer")->text();
        nacisnij(o, Qt::Key_Escape);
    };
    archiwum(zapamietaj);
    // If the set had been closed, the second opening would read the table afresh and the test
    // would prove nothing.
    ASSERT_TRUE(db::Env().rsdatTransmisje().otwarty());
    // The row goes straight to the database, past the open set, which can show it only after being
    // refreshed.
    WstawWiersz(baza(), QStringLiteral("Transmisje"),
                {{"Numer_transmisji", 13}, {"Data", "2026-03-15"}, {"Czas", "10:20:30"}, {"Opis", "OK"}});
    archiwum(zapamietaj);
    EXPECT_EQ(widziane, (QStringList{QStringLiteral("2 12"), QStringLiteral("3 13")}));
}

TEST_F(ArchiwumOknaTest, RefusedWithoutRight3) {
    auto& d = zainstalujDialogi();
    operatorZPrawami(7, {});
    G().NumerOperatora = 7;
    // The script fails the test if it is ever run: right 3 has to be checked before the window is
    // shown.
    archiwum([](QDialog&) { ADD_FAILURE(); });
    EXPECT_TRUE(pokazane.isEmpty());
    EXPECT_EQ(d.teksty(), QStringList{QStringLiteral("Brak uprawnienia  (3)")});
}

// "&Obróbka ponowna" is offered for a transmission of this terminal whose processing
// stopped (its row keeps "Błąd obróbki danych", it is still in progress) while the stored
// answer is there, and for no other: not without its answer, nor once the transmission is
// no longer in progress (settled), where the window's status bar says why.
TEST_F(ArchiwumOknaTest, ObrobkaPonownaDlaPrzerwanejObrobki) {
    operatorZPrawami(1);
    G().NumerOperatora = 1;
    sql(QStringLiteral("UPDATE Transmisje SET Opis = 'Błąd obróbki danych' WHERE Numer_transmisji = 11"));
    // This parameter marks transmission 11 as still in progress. Deleting it later is how the test
    // settles the transmission.
    sql(QStringLiteral("INSERT INTO Parametry (Parametr, Wartosc) VALUES ('Transmisja w toku 11', '')"));
    QDir().mkpath(plik(QStringLiteral("archiwum")));
    zapisz(QStringLiteral("archiwum/k11.zip"), "paczka");
    zapisz(QStringLiteral("archiwum/b11.zip"), "odpowiedz");
    // Transmission 12 gets a stored answer too, so the action being off for it is due to its state
    // and not to a missing file.
    zapisz(QStringLiteral("archiwum/b12.zip"), "odpowiedz");
    QList<bool> dostepna;
    QString dlaczego;
    archiwum([&](QDialog& o) {
        auto* a = o.findChild<QAction*>(QStringLiteral("mnuObrobkaPonowna"));
        ASSERT_NE(a, nullptr);
        dostepna << a->isEnabled();   // 12: "OK"
        nacisnij(o, Qt::Key_Up);
        dostepna << a->isEnabled();   // 11: stopped, answer stored
        QFile::remove(plik(QStringLiteral("archiwum/b11.zip")));
        // The action's state is worked out when the current row changes, so the test leaves row 11
        // and comes back after each change made behind the window.
        nacisnij(o, Qt::Key_Down);
        nacisnij(o, Qt::Key_Up);
        dostepna << a->isEnabled();   // 11 without its answer
        // The answer is put back before the mark is removed, leaving the missing mark as the only
        // reason for the refusal; Opis still holds the error text.
        zapisz(QStringLiteral("archiwum/b11.zip"), "odpowiedz");
        sql(QStringLiteral("DELETE FROM Parametry WHERE Parametr = 'Transmisja w toku 11'"));
        nacisnij(o, Qt::Key_Down);
        nacisnij(o, Qt::Key_Up);
        dostepna << a->isEnabled();   // 11 settled, its answer stored
        // Copied while row 11 is current and the window still exists, since the label belongs to
        // the window.
        dlaczego = formy::kontrolka<QLabel>(o, QStringLiteral("lblObrobkaPonowna")).text();
        nacisnij(o, Qt::Key_Escape);
    });
    EXPECT_EQ(dostepna, (QList<bool>{false, true, false, false}));
    EXPECT_EQ(dlaczego, QStringLiteral("Obróbka ponowna: Transmisja nr 11 nie czeka na obróbkę: odpowiedź banku jest już zapisana w bazie "
                                       "albo transmisja została rozliczona bez niej."));
}

} // namespace
