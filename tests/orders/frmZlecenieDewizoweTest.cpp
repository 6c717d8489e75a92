// The currency order editor driven from the keyboard: a new order typed and saved, its
// refusals, cancelling, modifying a signed order, a change made meanwhile by another
// connection, moving through the rows and the field rules.
#include "BazaZlecenDewizowych.h"
#include "Klawiatura.h"
#include "ModalneSkrypt.h"
#include "common/formy/Kontrolki.h"
#include "db/Polaczenie.h"
#include "orders/formy/frmZlecenieDewizowe.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <gtest/gtest.h>

namespace klient::test {
namespace {

using namespace zlecenia;

// Prepares one active account and the queue mode, and replaces the choosers and the printing with
// hooks the tests can read or swap. A test sets its globals and hooks first, then calls kolejka()
// to open the recordset, then otworz(), since the editor decides by them how it opens.
class EdytorZlecenTest : public BazaZlecenTest {
protected:
    void SetUp() override {
        BazaZlecenTest::SetUp();
        rachunek(RachunekA, 1, true);
        // Queue mode, in which an order may be modified. ArchiveViewOnlyShowsTheOrder turns it off
        // to get the read-only editor.
        G().ListaDoWyslania = true;
        okna.wyborRachunku = [this](QWidget*) { ++wyboryRachunku; };
        // Hands back whatever `kontrahent` holds at the time of the call; while it is empty the
        // editor behaves as if no counterparty had been chosen.
        okna.wyborKontrahenta = [this](QWidget*, const QString&) { return kontrahent; };
        okna.drukuj = [this](const db::Recordset& rs) { wydruki << rs.liczba(QStringLiteral("Numer_przelewu")); };
    }

    std::unique_ptr<frmZlecenie> otworz() {
        auto okno = std::make_unique<frmZlecenie>(baza(), db::Env().rsdatZlecenia(), nullptr, okna);
        okno->show();
        QApplication::processEvents();
        // A widget receives the keyboard focus only in the active window, and the tests rely on
        // where the focus stands.
        okno->activateWindow();
        return okno;
    }
    QLineEdit& pole(QWidget& o, const char* n) { return formy::kontrolka<QLineEdit>(o, QLatin1String(n)); }
    QPushButton& przycisk(QWidget& o, const char* n) { return formy::kontrolka<QPushButton>(o, QLatin1String(n)); }
    // Presses a button from the keyboard: focus, then Space.
    void nacisnijPrzycisk(QWidget& o, const char* n) {
        // Taking the focus first also makes the field being left go through its leaving rules, as
        // it would for a user.
        przycisk(o, n).setFocus();
        QTest::keyClick(&przycisk(o, n), Qt::Key_Space);
    }

    // The editor of a new order opened over the window `lista`: each of the `ile` modal forms
    // it opens is closed at once, where it stood kept; `potem` runs once the editor shows.
    struct Wybory {
        // The names of the modal forms, in the order they appeared; `miejsca` holds their frames
        // in the same order, so one index fits both.
        QStringList okna;
        QList<QRect> miejsca;
    };
    // The scripted handler has to be installed before the editor is built, because a chooser may
    // open before the editor shows. The results are returned by value, after the editor and the
    // forms are gone.
    Wybory wyboryNowegoZlecenia(QWidget& lista, int ile, const std::function<void(frmZlecenie&)>& potem = {}) {
        ModalneSkrypt modalne;
        modalne.instaluj();
        Wybory w;
        // Queues one reaction for each expected form. The frame is read before reject(), while the
        // form still stands where it opened.
        for (int i = 0; i < ile; ++i)
            modalne.potem([&w](QDialog& d) {
                w.miejsca << d.frameGeometry();
                d.reject();
            });
        // A fixed place and size give the position checks a known owner to compare with.
        lista.setGeometry(120, 90, 760, 560);
        lista.show();
        G().NowyRekord = true;
        kolejka();
        {
            // Built in an inner block, so the editor is destroyed while the scripted handler is
            // still in place.
            frmZlecenie okno(baza(), db::Env().rsdatZlecenia(), &lista, okna);
            okno.show();
            QApplication::processEvents();
            if (potem) potem(okno);
        }
        w.okna = modalne.pokazane;
        // Takes the handler out again, since `modalne` and `w`, which it works with, end with this
        // function.
        formy::ustawObslugeModalna({});
        return w;
    }

    OknaEdytora okna;
    std::optional<QVariantMap> kontrahent;
    int wyboryRachunku = 0;
    QList<qint64> wydruki;
};

TEST_F(EdytorZlecenTest, NewOrderFromTheCounterpartyTypedAndSaved) {
    kontrahent = QVariantMap{{"Nazwa_1", "MUSTER GMBH"}, {"Nazwa_2", "HAUPTSTR. 1"}, {"Rachunek", "DE89370400440532013000"},
                             {"Bank_1", "COBADEFFXXX"}, {"Bank_2", "COMMERZBANK AG"}, {"Tytul_1", "FAKTURA 7"},
                             {"Kraj", "Austria"}};
    G().NowyRekord = true;
    kolejka();
    auto okno = otworz();
    EXPECT_EQ(wyboryRachunku, 0);   // one active account: no chooser
    ASSERT_EQ(okno->focusWidget(), &pole(*okno, "txtKwota"));
    // The amount field drops the letter and keeps digits, blank and comma, so `1 5x00,5` reads `1
    // 500,5`.
    wpisz(*okno, QStringLiteral("1 5x00,5"));
    EXPECT_EQ(pole(*okno, "txtKwota").text(), "1 500,5");
    nacisnij(*okno, Qt::Key_Return);
    ASSERT_EQ(okno->focusWidget(), &pole(*okno, "txtWaluta"));
    // The currency field is already filled, so its text is selected for the typed code to replace
    // it.
    pole(*okno, "txtWaluta").selectAll();
    wpisz(*okno, QStringLiteral("usd"));
    nacisnij(*okno, Qt::Key_Return);
    EXPECT_EQ(okno->focusWidget(), &pole(*okno, "txtTytulem1"));
    EXPECT_EQ(pole(*okno, "txtWaluta").text(), "USD");
    nacisnijPrzycisk(*okno, "cmdZapisz");

    EXPECT_FALSE(okno->isVisible());
    ASSERT_EQ(liczba("SELECT COUNT(*) FROM Zlecenia"), 1);
    // Amounts are stored as whole numbers of ten-thousandths: 1500.5 * 10000 = 15005000.
    EXPECT_EQ(liczba("SELECT Kwota FROM Zlecenia"), 15005000);
    EXPECT_EQ(tekst("SELECT Waluta || '|' || Kraj || '|' || Nazwa_odbiorcy_1 || '|' || Nazwa_odbiorcy_2 FROM Zlecenia"),
              "USD|Austria|MUSTER GMBH|HAUPTSTR. 1");
    EXPECT_EQ(tekst("SELECT Rachunek_odbiorcy || '|' || Nazwa_bank_ot_1 || '|' || Nazwa_bank_ot_2 FROM Zlecenia"),
              "DE89370400440532013000|COBADEFFXXX|COMMERZBANK AG");
    EXPECT_EQ(tekst("SELECT Szczegoly_platnosci_1 FROM Zlecenia"), "FAKTURA 7");
    EXPECT_EQ(tekst("SELECT Szczegoly_platnosci_2 FROM Zlecenia"), "");
    EXPECT_EQ(tekst("SELECT Rachunek_nadawcy FROM Zlecenia"), RachunekA);
    // Packs two flags into one number: 1 means the domestic flag is 0 and the foreign one is 1,
    // where 10 would be the reverse and 11 both.
    EXPECT_EQ(liczba("SELECT Koszty_krajowe_bene * 10 + Koszty_zagraniczne_bene FROM Zlecenia"), 1);
    // Saving clears the flag; left set, it would make the next editor start another new order.
    EXPECT_FALSE(G().NowyRekord);
}

TEST_F(EdytorZlecenTest, SeveralAccountsAskWhichOneToDebit) {
    // A second active account is what makes the editor ask; with one it takes that account without
    // a question.
    rachunek(RachunekB, 2, true, QStringLiteral("0000012345"), QStringLiteral("UL. KRÓTKA 1"));
    G().NowyRekord = true;
    kolejka();
    // The chooser answers through globals: the account, and the sender's second line that goes
    // with it. The hook is replaced before otworz() passes `okna` on.
    okna.wyborRachunku = [this](QWidget*) {
        ++wyboryRachunku;
        G().WybranyRachunek = RachunekB;
        G().NazwaNadawcy2 = QStringLiteral("UL. KRÓTKA 1");
    };
    auto okno = otworz();
    EXPECT_EQ(wyboryRachunku, 1);
    EXPECT_EQ(formy::kontrolka<QComboBox>(*okno, QStringLiteral("cboRachunek_WN")).currentText(), RachunekB);
    EXPECT_EQ(db::Env().rsdatZlecenia().tekst(QStringLiteral("Nazwa_nadawcy_2")), "UL. KRÓTKA 1");
    okno->cmdClose_Click();

    // The choice cancelled: no order, and the window closes at once.
    okna.wyborRachunku = [](QWidget*) { G().WybranyRachunek.clear(); };
    G().NowyRekord = true;
    kolejka();
    auto drugie = otworz();
    // Gives a close requested while the window was opening one more round of events to take
    // effect.
    QApplication::processEvents();
    EXPECT_FALSE(drugie->isVisible());
    EXPECT_EQ(db::Env().rsdatZlecenia().RecordCount(), 0);
}

TEST_F(EdytorZlecenTest, AmountNotAboveZeroIsRefusedAndEscapeDropsTheNewOrder) {
    G().NowyRekord = true;
    kolejka();
    auto okno = otworz();
    ASSERT_EQ(okno->focusWidget(), &pole(*okno, "txtOdbiorca1"));   // no counterparty chosen
    // Only the recipient is typed, so the amount stays 0 and the save is refused with `0,00` in
    // the message. The editor stays open and moves the focus to the field to correct.
    wpisz(*okno, QStringLiteral("ODBIORCA"));
    nacisnijPrzycisk(*okno, "cmdZapisz");
    EXPECT_TRUE(okno->isVisible());
    ASSERT_FALSE(dialogi->pokazane.empty());
    EXPECT_EQ(dialogi->pokazane.back().tekst, "Zła kwota:0,00");
    EXPECT_EQ(dialogi->pokazane.back().tytul, "Uwaga");
    EXPECT_EQ(okno->focusWidget(), &pole(*okno, "txtKwota"));

    // Cleared beforehand, so that the true found after Escape was set by the cancel itself.
    G().EdycjaAnulowana = false;
    nacisnij(*okno, Qt::Key_Escape);   // as Anuluj
    EXPECT_FALSE(okno->isVisible());
    EXPECT_TRUE(G().EdycjaAnulowana);
    // The recordset is closed before counting, so the count is that of the table and does not
    // depend on a row still being edited.
    db::Env().rsdatZlecenia().Close();
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM Zlecenia"), 0);
    // The counter stays at 1 although no order is left: cancelling does not give the number back.
    EXPECT_EQ(liczba("SELECT Zlecenie FROM Ostatni_Nr_Przelewu"), 1);
}

TEST_F(EdytorZlecenTest, CancelledNewOrderRemovesOnlyItself) {
    // An order already sent, with transmission number 3, holds number 1 while the counter is set
    // back to 0. Giving out 1 again would make two orders share it, and a cancel that deletes by
    // number could then take the old one too.
    zlecenie({{"Numer_przelewu", 1}, {"Statut", 0}, {"Numer_transmisji", 3}});   // last year's order 1
    sql(QStringLiteral("UPDATE Ostatni_Nr_Przelewu SET Zlecenie = 0"));
    G().NowyRekord = true;
    kolejka();
    auto okno = otworz();
    // The counter starts again at 0, but number 1 is still held: the next free one is given.
    EXPECT_EQ(pole(*okno, "txtNumerZlecenia").text(), "2");
    nacisnijPrzycisk(*okno, "cmdCancel");
    EXPECT_FALSE(okno->isVisible());
    EXPECT_TRUE(G().EdycjaAnulowana);
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM Zlecenia WHERE Numer_przelewu = 1"), 1);
}

TEST_F(EdytorZlecenTest, ModifyingASignedOrderWithdrawsItsSignatures) {
    // The literal is split after \x11 because a hex escape takes in every hex digit that follows
    // and would swallow the A to F of the next letters. The editor shows the part before that
    // control character, `07`; a signature without one, `XY`, is shown whole.
    zlecenie({{"Podpis_1", QString::fromLatin1("07\x11""ABCDEFGH")}, {"Autoryzacje", "07/  "}, {"Podpis_2", "XY"}});
    kolejka();
    auto okno = otworz();
    EXPECT_EQ(pole(*okno, "txtAutoryzacja1").text(), "07");
    EXPECT_EQ(pole(*okno, "txtAutoryzacja2").text(), "XY");
    // An existing order opens for browsing: fields disabled and Zapisz hidden until cmdUpdate is
    // pressed.
    EXPECT_FALSE(pole(*okno, "txtKwota").isEnabled());
    EXPECT_FALSE(przycisk(*okno, "cmdZapisz").isVisible());

    // The answer is queued before the press, as the question is asked and answered while the key
    // is being handled.
    dialogi->odpowiedzi.push_back(Odpowiedz::Tak);
    nacisnijPrzycisk(*okno, "cmdUpdate");
    EXPECT_EQ(dialogi->teksty().last(), "Przelew autoryzowany\nModyfikować ?");
    ASSERT_EQ(okno->focusWidget(), &pole(*okno, "txtKwota"));
    // Nothing is cleared first, yet the stored amount becomes 2000000, which is 200: typing
    // replaces the old amount.
    wpisz(*okno, QStringLiteral("200"));
    nacisnijPrzycisk(*okno, "cmdZapisz");

    EXPECT_EQ(liczba("SELECT Kwota FROM Zlecenia"), 2000000);
    // The changed order goes back to unsigned, with NULL in both columns and not an empty text, so
    // the old approval cannot cover the new amount.
    EXPECT_TRUE(wartosc("SELECT Podpis_1 FROM Zlecenia").isNull());
    EXPECT_TRUE(wartosc("SELECT Autoryzacje FROM Zlecenia").isNull());
    EXPECT_FALSE(G().EdycjaRekordu);
}

TEST_F(EdytorZlecenTest, ChangeByAnotherConnectionFailsTheSave) {
    zlecenie({{"Kwota", 1000000}});
    kolejka();
    auto okno = otworz();
    // Editing starts before the other connection writes, so the editor still holds the amount
    // 1000000 when it saves.
    nacisnijPrzycisk(*okno, "cmdUpdate");
    wpisz(*okno, QStringLiteral("300"));

    // A separate connection to the same database file plays the second user. It writes 5550000
    // between the typing and the save.
    db::Polaczenie inne;
    inne.otworz(katalog() + QStringLiteral("/tqklient.mdb"), kluczTestowy());
    inne.wykonaj(QStringLiteral("UPDATE Zlecenia SET Kwota = 5550000"));
    nacisnijPrzycisk(*okno, "cmdZapisz");

    EXPECT_FALSE(okno->isVisible());
    ASSERT_FALSE(dialogi->pokazane.empty());
    EXPECT_TRUE(dialogi->teksty().last().contains(QStringLiteral("zmienione przez innego użytkownika")));
    // The other user's amount stays: the typed 300, which would be 3000000, must not overwrite it.
    EXPECT_EQ(liczba("SELECT Kwota FROM Zlecenia"), 5550000);
}

TEST_F(EdytorZlecenTest, BrowseKeysMoveThroughTheRowsOnlyInBrowseMode) {
    for (int n : {1, 2, 3}) zlecenie({{"Numer_przelewu", n}});
    kolejka();
    auto okno = otworz();
    auto numer = [&] { return pole(*okno, "txtNumerZlecenia").text(); };
    struct Krok {
        Qt::Key klawisz;
        Qt::KeyboardModifiers mod;
        const char* numer;
    };
    // The steps build on one another from row 1: Down to 2, End to 3, PageDown stays on the last
    // row, Ctrl+Up jumps to the first, Up stays there, Ctrl+Down jumps to the last, Home returns
    // to 1. The last step matters for the print check below, which expects order 1.
    for (const Krok& k : {Krok{Qt::Key_Down, Qt::NoModifier, "2"}, Krok{Qt::Key_End, Qt::NoModifier, "3"},
                          Krok{Qt::Key_PageDown, Qt::NoModifier, "3"}, Krok{Qt::Key_Up, Qt::ControlModifier, "1"},
                          Krok{Qt::Key_Up, Qt::NoModifier, "1"}, Krok{Qt::Key_Down, Qt::ControlModifier, "3"},
                          Krok{Qt::Key_Home, Qt::NoModifier, "1"}}) {
        nacisnij(*okno, k.klawisz, k.mod);
        EXPECT_EQ(numer(), k.numer) << k.klawisz;
    }
    nacisnijPrzycisk(*okno, "cmdDrukuj");
    EXPECT_EQ(wydruki, QList<qint64>{1});
    nacisnijPrzycisk(*okno, "cmdUpdate");
    // While editing, End belongs to the text field and the row stays at 1; moving on would leave a
    // half-edited order behind.
    nacisnij(*okno, Qt::Key_End);
    EXPECT_EQ(numer(), "1");
    nacisnij(*okno, Qt::Key_Escape);
    EXPECT_FALSE(okno->isVisible());
}

TEST_F(EdytorZlecenTest, FieldRulesWhenLeavingAField) {
    // These values match no option: payment type 3 and the domestic flag without the foreign one.
    // The editor then leaves the buttons unchecked instead of picking one on its own.
    zlecenie({{"TypPlatnosci", 3}, {"Koszty_krajowe_bene", true}, {"Koszty_zagraniczne_bene", false}});
    kolejka();
    auto okno = otworz();
    for (const char* n : {"optKoszty0", "optKoszty1", "optKoszty2", "optPlacic2", "optPlacic0"})
        EXPECT_FALSE(formy::kontrolka<QRadioButton>(*okno, QLatin1String(n)).isChecked()) << n;
    nacisnijPrzycisk(*okno, "cmdUpdate");

    pole(*okno, "txtOdbiorca1").setFocus();
    // wpisz() types into what is there, so the old text is removed first.
    pole(*okno, "txtOdbiorca1").clear();
    wpisz(*okno, QStringLiteral("FIRMA \"X\", SP"));
    nacisnij(*okno, Qt::Key_Return);
    // Quotes become apostrophes and the comma a blank. With the blank already typed after the
    // comma, two stand before SP.
    EXPECT_EQ(pole(*okno, "txtOdbiorca1").text(), "FIRMA 'X'  SP");
    pole(*okno, "txtBankLinia1").setFocus();
    pole(*okno, "txtBankLinia1").clear();
    wpisz(*okno, QStringLiteral("\"SWIFT\""));
    nacisnij(*okno, Qt::Key_Tab);
    // In the bank line a quote becomes a blank instead, so the text gains one at either end.
    EXPECT_EQ(pole(*okno, "txtBankLinia1").text(), " SWIFT ");

    pole(*okno, "txtData").setFocus();
    pole(*okno, "txtData").clear();
    // Month 13 and day 40 do not exist: the field complains and keeps the focus, so it cannot be
    // left with a bad date.
    wpisz(*okno, QStringLiteral("2026-13-40"));
    nacisnij(*okno, Qt::Key_Tab);
    EXPECT_EQ(dialogi->teksty().last(), "Zły format daty");
    EXPECT_EQ(okno->focusWidget(), &pole(*okno, "txtData"));

    // A good date has to be in place before moving on, or the date field would complain again and
    // hold the focus.
    pole(*okno, "txtData").setText(QStringLiteral("2026-03-20"));
    auto& konto = formy::kontrolka<QComboBox>(*okno, QStringLiteral("cboRachunek_WN"));
    konto.setFocus();
    // RachunekB is not among the accounts of this test, so the typed number is refused and the
    // focus stays on the list.
    konto.setEditText(RachunekB);
    nacisnij(*okno, Qt::Key_Tab);
    EXPECT_EQ(dialogi->teksty().last(), "Brak rachunku strony Winien");
    EXPECT_EQ(okno->focusWidget(), &konto);
}

TEST_F(EdytorZlecenTest, ArchiveViewOnlyShowsTheOrder) {
    zlecenie();
    // Set after SetUp and before the editor opens, since the editor is built for one mode.
    G().ListaDoWyslania = false;
    kolejka();
    auto okno = otworz();
    EXPECT_FALSE(przycisk(*okno, "cmdUpdate").isVisible());
    EXPECT_TRUE(przycisk(*okno, "cmdDrukuj").isVisible());
    EXPECT_FALSE(pole(*okno, "txtOdbiorca1").isEnabled());
}

TEST_F(EdytorZlecenTest, NoActiveAccountShowsNoOrder) {
    // The order exists, so the empty number field below comes from the missing account and not
    // from an empty table.
    sql(QStringLiteral("UPDATE Rachunki SET Aktywne = 0"));
    zlecenie();
    kolejka();
    auto okno = otworz();
    EXPECT_EQ(dialogi->teksty().first(), "Brak rachunków z których można robić Zlecenia");
    EXPECT_FALSE(przycisk(*okno, "cmdUpdate").isVisible());
    EXPECT_TRUE(pole(*okno, "txtNumerZlecenia").text().isEmpty());
}

// Enter walks the whole editor as Tab does: every field once (a group of options once, at
// its chosen option) down to Uwagi and the date, where the next Enter presses Zapisz.
TEST_F(EdytorZlecenTest, EnterWalksEveryFieldToZapisz) {
    kontrahent = QVariantMap{{"Nazwa_1", "MUSTER GMBH"}, {"Rachunek", "DE89370400440532013000"}, {"Kraj", "Austria"}};
    G().NowyRekord = true;
    kolejka();
    auto okno = otworz();
    pole(*okno, "txtOdbiorca1").setFocus();
    // The names reached after each Enter. The starting field txtOdbiorca1 is therefore absent, and
    // each option group appears once, under its chosen option.
    const QStringList oczekiwane{"txtOdbiorca2", "txtOdbiorca3", "txtOdbiorca4", "txtKwota", "txtWaluta",
                                 "txtTytulem1", "txtTytulem2", "txtTytulem3", "txtZrodla1", "txtZrodla2",
                                 "optKoszty2", "optPlacic2", "cboRachunek_WN", "txtBankLinia1", "txtBankLinia2",
                                 "txtRachunek_Ma", "txtUwagi1", "txtUwagi2", "txtUwagi3", "txtUwagi4",
                                 "txtUwagi5", "txtData"};
    QStringList przejscia;
    for (int i = 0; i < oczekiwane.size(); ++i) {
        // The field is looked at before Enter, so the text goes in just before it is left. The
        // amount is needed for the final save, since one of 0 is refused.
        QWidget* przed = okno->focusWidget();
        if (przed == &pole(*okno, "txtKwota")) wpisz(*okno, QStringLiteral("250"));
        if (przed == &pole(*okno, "txtWaluta")) wpisz(*okno, QStringLiteral("EUR"));
        if (przed == &pole(*okno, "txtUwagi1")) wpisz(*okno, QStringLiteral("PILNE"));
        nacisnij(*okno, Qt::Key_Return);
        // A lost focus is written down as `(brak)`, so the lists still line up and the failure
        // shows at which step it happened.
        przejscia << (okno->focusWidget() ? okno->focusWidget()->objectName() : QStringLiteral("(brak)"));
        // Moved by a key: the control shows its focus (an option is marked only so).
        if (i == 0) EXPECT_TRUE(okno->testAttribute(Qt::WA_KeyboardFocusChange));
    }
    EXPECT_EQ(przejscia, oczekiwane);
    // From the date, the last field, Enter saves: 250 is stored as 2500000 and the first remark as
    // Tekst_1.
    nacisnij(*okno, Qt::Key_Return);
    EXPECT_FALSE(okno->isVisible());
    EXPECT_EQ(tekst("SELECT Tekst_1 || '|' || Waluta || '|' || Kwota FROM Zlecenia"), "PILNE|EUR|2500000");
}

// A new order with several accounts asks first which one to debit ("Wybór rachunku, z
// którego wykonać przelew"), before the editor shows itself: the chooser opens over the
// window the editor belongs to (the list), wholly on the screen.
TEST_F(EdytorZlecenTest, TheAccountChooserOfANewOrderOpensOverTheList) {
    rachunek(RachunekB, 2, true);
    // Puts the program's own chooser back in place of the counting hook, so a real form opens. The
    // counterparty hook stays replaced, which is why one form is expected.
    okna.wyborRachunku = OknaEdytoraZlecen().wyborRachunku;
    QWidget lista;
    const Wybory w = wyboryNowegoZlecenia(lista, 1);
    EXPECT_EQ(w.okna, QStringList{"frmWyborRachunkuWN"});
    // Stops the test here if no frame was recorded, because the first one is read next.
    ASSERT_EQ(w.miejsca.size(), 1);
    const QRect& wybor = w.miejsca[0];
    EXPECT_TRUE(lista.frameGeometry().contains(wybor)) << wybor.x() << "," << wybor.y() << " " << wybor.width() << "x" << wybor.height();
    EXPECT_TRUE(lista.screen()->availableGeometry().contains(wybor));
}

// The foreign counterparties' chooser opens centred on the window it belongs to, at the size it
// keeps, wholly on the screen: for a new order, before the editor shows itself, over the list;
// by "&Kontrahenci" over the editor.
TEST_F(EdytorZlecenTest, TheCounterpartyChooserOpensCentredOnItsOwner) {
    // This time the real counterparty chooser is used. The fixture's single account means that no
    // account chooser comes before it.
    okna.wyborKontrahenta = OknaEdytoraZlecen().wyborKontrahenta;
    QWidget lista;
    QRect edytor;
    const Wybory w = wyboryNowegoZlecenia(lista, 2, [&](frmZlecenie& okno) {
        // Kept from inside the callback, because the editor no longer exists when the helper
        // returns.
        edytor = okno.frameGeometry();
        nacisnijPrzycisk(okno, "cmdKontrahenci");
    });
    ASSERT_EQ(w.okna, (QStringList{"frmZagraniczniKontrahenci", "frmZagraniczniKontrahenci"}));
    // In the order the forms open: the first belongs to the list, the second to the editor.
    const QRect wlasciciele[] = {lista.frameGeometry(), edytor};
    for (int i = 0; i < 2; ++i) {
        const QRect& m = w.miejsca[i];
        // Centres are whole pixels, so halving an odd width or height can shift them; a total of 2
        // allows one pixel on each axis.
        EXPECT_LE((m.center() - wlasciciele[i].center()).manhattanLength(), 2) << i << ": " << m.x() << "," << m.y();
        EXPECT_TRUE(lista.screen()->availableGeometry().contains(m)) << i;
    }
}

} // namespace
} // namespace klient::test
