// The transfer list and the transfer editors with the windows of the other subsystems as
// the program installs them: the real counterparty chooser answering the editor's button,
// the real editors opened from the list, and the real signing dialog behind F8.
#include "../transfers/BazaListy.h"
#include "ModalneSkrypt.h"
#include "WstawWiersz.h"
#include "authorization/PinAutoryzacji.h"
#include "shell/formy/OknaPrzelewow.h"
#include "transfers/NowyPrzelew.h"
#include "transfers/formy/OknaInnychCzesci.h"
#include "transfers/formy/OknoPrzelewu.h"
#include "transfers/formy/Polecenia.h"
#include "transfers/formy/frmListaPrzelewow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::przelewy;
using namespace klient::test;

namespace {

// Runs the transfer list and editor with the windows the program really installs, driving them by
// key presses and button clicks. SetUp fills the bank and counterparty tables and installs the
// scripted modal handler and the real windows. A test queues one handler for each modal window it
// expects, in the order they open, and then presses the key or button that opens them; the
// handlers act inside those windows before control returns. The results are read from the editor's
// fields, the Przelewy table and the list of windows shown.
const QString RachunekWN = QStringLiteral("11102010260000042270201111");
// Digits 3 to 10 of an account number are the bank number: 10501012 here and in the next two
// accounts, 10201026 in RachunekWN. SetUp registers both banks.
const QString RachunekAlfa = QStringLiteral("82105010121000000000000001");
const QString RachunekBeta = QStringLiteral("55105010121000000000000002");
// No counterparty has this account, which is what brings up the question when a transfer to it is
// saved.
const QString RachunekInny = QStringLiteral("28105010121000000000000003");

class OknaPrzelewow : public BazaListyTest {
protected:
    void SetUp() override {
        BazaListyTest::SetUp();
        Globalne& g = G();
        g.NumerBanku = QStringLiteral("10201026");
        g.PytacOTypPrzelewu = false;
        g.TytulDialogu = QStringLiteral("Przelewy przygotowane do wysłania ");
        WstawWiersz(baza(), QStringLiteral("Skrypt"), {{"SaPrzelewy", 0}});
        bank(QStringLiteral("10501012"), QStringLiteral("ING BANK ŚLĄSKI"));
        bank(QStringLiteral("10201026"), QStringLiteral("PKO BP"));
        kontrahent(1, "ALFA SP. Z O.O.", RachunekAlfa);
        kontrahent(2, "BETA S.A.", RachunekBeta);
        modalne.instaluj();
        shell::UstawOknaPrzelewow();
    }
    // The windows and the modal handler are installed through free functions and would outlast
    // this fixture, so both are reset before the base class tears down its own part.
    void TearDown() override {
        ustawOknaInnychCzesci({});
        formy::ustawObslugeModalna({});
        BazaListyTest::TearDown();
    }
    // All counterparties added here share one bank, so the tests tell them apart by name and
    // account number.
    void kontrahent(int numer, const char* nazwa, const QString& rachunek) {
        wstaw(QStringLiteral("Kontrahenci"), {{"Nazwa_1", nazwa}, {"Rachunek", rachunek}, {"Bank_otrzymujacy", "10501012"},
                                              {"Bank_1", "ING BANK ŚLĄSKI"}, {"Kraj", "PL"}, {"NIP", "0"},
                                              {"Numer_kontrahenta", numer}, {"Zus", false}, {"Typ", 0}});
    }
    // Keys reach a window only when it is active and one of its widgets has the focus. The
    // repeated event rounds let work queued by showing the window finish, along with work that it
    // queues in turn. A failed ASSERT here leaves only this helper, not the calling test.
    static void aktywuj(QWidget& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    // Sends the key to whatever widget has the focus at that moment, so a window must be active
    // and hold the focus before the call.
    static void klawisz(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m);
    }
    // The counterparty chooser: the grid takes the focus, Down moves to the second
    // counterparty, Enter chooses it.
    void wybierzDrugiego() {
        // Only queues the steps, so it must be called before the click that opens the chooser.
        // Home fixes the starting row, and Down then reaches BETA S.A. whichever row was current.
        modalne.potem([](QDialog& d) {
            aktywuj(d);
            EXPECT_EQ(d.objectName(), QStringLiteral("frmKontrahenci"));
            d.findChild<QTableView*>(QStringLiteral("grdDataGrid"))->setFocus();
            klawisz(Qt::Key_Home);
            klawisz(Qt::Key_Down);
            klawisz(Qt::Key_Return);
        });
    }
    // Reads a combo box or a line edit by object name, because the account number sits in a combo
    // box and the other fields in line edits. An unknown name fails the test and gives an empty
    // text instead of a null pointer access.
    static QString tekst(QWidget& okno, const char* nazwa) {
        if (auto* c = okno.findChild<QComboBox*>(QLatin1String(nazwa))) return c->currentText();
        auto* l = okno.findChild<QLineEdit*>(QLatin1String(nazwa));
        EXPECT_NE(l, nullptr) << nazwa;
        return l ? l->text() : QString();
    }
    // Counts the whole table and not the rows of the list, so a leftover record would show even if
    // the list did not include it.
    qint64 ileWierszy() { return wartosc(QStringLiteral("SELECT COUNT(*) FROM Przelewy")).toLongLong(); }

    // Keeps the handlers not yet used in kolejka and the object names of the windows shown, in
    // order, in pokazane.
    ModalneSkrypt modalne;
};

} // namespace

TEST_F(OknaPrzelewow, TheEditorsCounterpartyButtonOpensTheChooserAndFillsTheFields) {
    prawa({2, 6});
    db::Recordset& lista = otworzKolejke();
    Globalne& g = G();
    // NowyPrzelew receives only the record set, so the kind of transfer and the account to charge
    // have to be in the globals before the call.
    g.NowyRekord = true;
    g.TrybOkna = rodzajNowego::Przelew;
    g.WybranyRachunek = RachunekWN;
    g.WybranyNrRach = 1;
    g.WalutaWybranegoRachunku = QStringLiteral("PLN");
    NowyPrzelew(lista);

    // A new domestic transfer opens the chooser at once; Escape there chooses nothing.
    modalne.potem([](QDialog& d) {
        aktywuj(d);
        klawisz(Qt::Key_Escape);
    });
    frmPrzelew okno(lista, WyboryEdytoraProgramu(nullptr));
    aktywuj(okno);
    EXPECT_EQ(modalne.pokazane, QStringList{QStringLiteral("frmKontrahenci")});
    // Fixes the state after Escape, so the name found later can only come from the second opening
    // of the chooser.
    EXPECT_NE(tekst(okno, "txtOdbiorca1"), QStringLiteral("BETA S.A."));

    wybierzDrugiego();
    okno.findChild<QPushButton*>(QStringLiteral("cmdKontrahenci"))->click();
    // One opening by the editor itself and one by the button.
    EXPECT_EQ(modalne.pokazane.size(), 2);
    EXPECT_EQ(tekst(okno, "txtOdbiorca1"), QStringLiteral("BETA S.A."));
    EXPECT_EQ(tekst(okno, "cboRachunek_MA"), RachunekBeta);
    EXPECT_EQ(tekst(okno, "txtNumerBankuOdbiorcy"), QStringLiteral("10501012"));
    ASSERT_NE(okno.focusWidget(), nullptr);
    // After a choice the cursor waits in the amount, the field the counterparty does not fill.
    EXPECT_EQ(okno.focusWidget()->objectName(), QStringLiteral("txtKwota"));
    // The chooser opened the shared set of counterparties, so it closed it again.
    EXPECT_FALSE(db::Env().rsdatKontrahenci().otwarty());
    okno.reject();
}

TEST_F(OknaPrzelewow, ANewTransferCancelledInTheEditorLeavesTheListAsItWas) {
    prawa({2, 6, 11, 12, 17});
    dodaj(1, {{"Nazwa_odbiorcy_1", "PIERWSZY"}, {"Rachunek_odbiorcy", RachunekInny}});
    dodaj(2, {{"Nazwa_odbiorcy_1", "DRUGI"}});
    otworzKolejke();
    frmListaPrzelewow okno(OknaListyPrzelewow(nullptr));
    aktywuj(okno);
    auto* siatka = okno.findChild<QTableView*>(QStringLiteral("grdDataGrid"));
    siatka->setFocus();
    EXPECT_TRUE(okno.akcja(QStringLiteral("mnuAddPrzelew"))->isEnabled());
    EXPECT_TRUE(okno.akcja(QStringLiteral("mnuEdit"))->isEnabled());

    // The transfer is given up twice: once with no counterparty chosen, and once after Enter has
    // taken one from the grid. Neither pass may leave a record behind.
    for (bool zKontrahentem : {false, true}) {
        modalne.potem([zKontrahentem](QDialog& d) {   // the editor's first chooser
            aktywuj(d);
            if (zKontrahentem) {
                d.findChild<QTableView*>(QStringLiteral("grdDataGrid"))->setFocus();
                klawisz(Qt::Key_Return);
            } else {
                klawisz(Qt::Key_Escape);
            }
        });
        modalne.potem([](QDialog& d) {   // the editor: Escape cancels the new transfer
            aktywuj(d);
            EXPECT_EQ(d.objectName(), QStringLiteral("frmPrzelew"));
            klawisz(Qt::Key_Escape);
        });
        QTest::keyClick(siatka, Qt::Key_Insert);
        // An empty queue shows that both the chooser and the editor were opened; without it the
        // row count would also hold if Insert did nothing.
        EXPECT_TRUE(modalne.kolejka.empty());
        EXPECT_EQ(ileWierszy(), 2);
        EXPECT_EQ(numery(), (std::vector<int>{1, 2}));
    }
    // The existing transfers keep their names, so the counterparty chosen in the second pass was
    // not written into either of them.
    EXPECT_EQ(kolumna(1, "Nazwa_odbiorcy_1").toString(), QStringLiteral("PIERWSZY"));
    EXPECT_EQ(kolumna(2, "Nazwa_odbiorcy_1").toString(), QStringLiteral("DRUGI"));

    // Enter edits the current transfer in the real editor; Modyfikuj, a new amount, Zapisz.
    siatka->setFocus();
    // Home makes transfer 1 the current one, which the checks on its amount below rely on.
    QTest::keyClick(siatka, Qt::Key_Home);
    modalne.potem([](QDialog& d) {
        aktywuj(d);
        d.findChild<QPushButton*>(QStringLiteral("cmdUpdate"))->click();
        auto* kwota = d.findChild<QLineEdit*>(QStringLiteral("txtKwota"));
        ASSERT_EQ(QApplication::focusWidget(), kwota);
        // Selecting the old amount lets the typed one replace it instead of being added to it.
        kwota->selectAll();
        QTest::keyClicks(kwota, QStringLiteral("77,10"));
        d.findChild<QPushButton*>(QStringLiteral("cmdZapisz"))->click();
    });
    // The account of transfer 1 is RachunekInny, unknown among the counterparties, so saving asks
    // whether to stop. No lets the save go on.
    odpowiedzi({Odpowiedz::Nie});   // "... nie występuje w bazie kontrahentów! Przerwać zapis?"
    QTest::keyClick(siatka, Qt::Key_Return);
    EXPECT_EQ(modalne.pokazane.last(), QStringLiteral("frmPrzelew"));
    // Amounts are stored in ten-thousandths: 77,10 becomes 77.10 * 10000 = 771000. On failure the
    // dialog texts are printed, as they may tell why the save stopped.
    EXPECT_EQ(kolumna(1, "Kwota").toLongLong(), 771000) << teksty().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(ileWierszy(), 2);
}

TEST_F(OknaPrzelewow, F8SignsThroughTheSigningDialogAndThePinPrompt) {
    prawa({6, 11, 12, 17});
    Globalne& g = G();
    g.TypAutoryzacji = 1;
    g.NumerKlienta = 13;
    osoba(3, QStringLiteral("Anna Nowak"), QStringLiteral("48213"), 0, {1});
    // The PIN has to match the one typed into the prompt below, and person 3 is the signer looked
    // for at the end.
    autoryzacja::UstawPinOsoby(baza(), 3, QStringLiteral("4321"), false);
    // Both transfers are marked, so one pass through the signing dialog has to cover the two.
    dodaj(1, {{"Wyslij", true}});
    dodaj(2, {{"Wyslij", true}});
    otworzKolejke();
    frmListaPrzelewow okno(OknaListyPrzelewow(nullptr));
    aktywuj(okno);
    auto* siatka = okno.findChild<QTableView*>(QStringLiteral("grdDataGrid"));
    EXPECT_TRUE(okno.akcja(QStringLiteral("mnuAutor1"))->isEnabled());

    modalne.potem([](QDialog& d) {   // the signing dialog: the marked transfers, OK
        aktywuj(d);
        EXPECT_EQ(d.objectName(), QStringLiteral("frmAutoryzujPrzelewy"));
        auto* ok = d.findChild<QPushButton*>(QStringLiteral("cmdOK"));
        ok->setFocus();
        klawisz(Qt::Key_Return);
    });
    // Queued before F8 is pressed, since both windows open and close within that one key press.
    modalne.potem([](QDialog& d) {   // the PIN prompt
        aktywuj(d);
        auto* pin = d.findChild<QLineEdit*>(QStringLiteral("txtPIN"));
        ASSERT_NE(pin, nullptr);
        QTest::keyClicks(pin, QStringLiteral("4321"));
        QTest::keyClick(pin, Qt::Key_Return);
    });
    siatka->setFocus();
    QTest::keyClick(siatka, Qt::Key_F8);
    // The PIN prompt appears once, although two transfers are signed.
    EXPECT_EQ(modalne.pokazane, (QStringList{QStringLiteral("frmAutoryzujPrzelewy"), QStringLiteral("frmPinAutoryzacji")}));
    // A signature begins with the signer's number in two digits, so person 3 gives 03, and both
    // transfers must carry it.
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Podpis_1 LIKE '03%'")).toLongLong(), 2)
        << teksty().join(QStringLiteral(" | ")).toStdString();
}
