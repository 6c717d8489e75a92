// The kind dialog of a new transfer and the default-title dialog, driven by control names.
#include "transfers/formy/frmDomyslnyTytulPrzelewu.h"
#include "transfers/formy/frmWyborTypuPrzelewu.h"
#include "transfers/NowyPrzelew.h"

#include "BazaPrzelewow.h"
#include "KlawiszeDostepu.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace klient;
using namespace klient::przelewy;
using namespace klient::test;

class WyborTypu : public BazaPrzelewowTest {};

TEST_F(WyborTypu, OpcjeWedlugWydaniaIUstawien) {
    // The dialog takes its global settings while it is built, so they are set first and each block
    // makes a fresh instance; the window is never shown, which means the constructor does the
    // enabling.
    G().TerminalKlienta = false;
    {
        frmWyborTypuPrzelewu f;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Uwaga"));
        EXPECT_FALSE(f.findChild<QRadioButton*>(QStringLiteral("Option1(4)"))->isEnabled());
        EXPECT_FALSE(f.findChild<QRadioButton*>(QStringLiteral("Option1(5)"))->isEnabled());
        EXPECT_FALSE(f.findChild<QRadioButton*>(QStringLiteral("Option1(6)"))->isEnabled());
        EXPECT_TRUE(f.findChild<QRadioButton*>(QStringLiteral("Option1(0)"))->isChecked());
    }
    G().TerminalKlienta = true;
    {
        frmWyborTypuPrzelewu f;   // no deposit types, payouts off
        EXPECT_FALSE(f.findChild<QRadioButton*>(QStringLiteral("Option1(4)"))->isEnabled());
        EXPECT_TRUE(f.findChild<QRadioButton*>(QStringLiteral("Option1(5)"))->isEnabled());
        EXPECT_FALSE(f.findChild<QRadioButton*>(QStringLiteral("Option1(6)"))->isEnabled());
    }
    // TerminalKlienta stays on from the block above, so the new deposit-type row and Autowyplata
    // are all that differs when options 4 and 6 become available.
    wstaw(QStringLiteral("Typy_lokat"), {{"Numer", 1}, {"Konto", "L3M"}, {"Opis", "Lokata 3M"}});
    G().Autowyplata = true;
    frmWyborTypuPrzelewu f;
    EXPECT_TRUE(f.findChild<QRadioButton*>(QStringLiteral("Option1(4)"))->isEnabled());
    EXPECT_TRUE(f.findChild<QRadioButton*>(QStringLiteral("Option1(6)"))->isEnabled());
}

TEST_F(WyborTypu, OKZwracaRodzajAnulujNic) {
    // Raised first so that the check after OK proves the dialog lowered it.
    G().TrybWyboru = true;
    {
        frmWyborTypuPrzelewu f;
        f.findChild<QRadioButton*>(QStringLiteral("Option1(7)"))->setChecked(true);
        f.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        EXPECT_EQ(G().TrybOkna, rodzajNowego::SplitPayment);
        EXPECT_EQ(G().RodzajPrzelewu, QStringLiteral("SplitPayment"));
        EXPECT_FALSE(G().TrybWyboru);
    }
    // TrybOkna still holds SplitPayment from the first dialog, so a zero here cannot be a
    // leftover; the option chosen before Cancel is ignored.
    frmWyborTypuPrzelewu f;
    f.findChild<QRadioButton*>(QStringLiteral("Option1(2)"))->setChecked(true);
    f.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    EXPECT_EQ(G().TrybOkna, 0);
}

// "Płatność po&dzielona" by its access key, which no other control of the dialog has: the
// first press chooses it, and Enter starts a split payment.
TEST_F(WyborTypu, PlatnoscPodzielonaWybranaSwoimKlawiszem) {
    // Starts from a value other than the expected one, so the final check sees a write made by
    // this dialog.
    G().TrybOkna = -1;
    frmWyborTypuPrzelewu d;
    d.show();
    // Access keys and focusWidget need an active window, so activation comes before the key
    // presses.
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    auto* opcja = d.findChild<QRadioButton*>(QStringLiteral("Option1(7)"));
    ASSERT_EQ(KlawiszDostepu(opcja->text()), QLatin1Char('D'));
    // With two controls on one access key Qt moves between them and clicks neither, so D must not
    // be a shared one.
    for (const QString& w : WspolneKlawiszeOkna(d)) EXPECT_FALSE(w.contains(QStringLiteral("|D|"))) << w.toStdString();
    QTest::keyClick(d.focusWidget(), Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), opcja);
    EXPECT_TRUE(QTest::qWaitFor([opcja] { return opcja->isChecked(); }));   // the access key clicks on the next turn
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(G().TrybOkna, rodzajNowego::SplitPayment);
}

// The dialog takes its four lines from the TytulPrzelewu globals and gives them back there, so the
// tests call tytul before building the window and read the outcome with zwrocone.
class DomyslnyTytul : public KlientTest {
protected:
    void tytul(const QString& a, const QString& b = {}) {
        auto& g = G();
        g.TytulPrzelewu1 = a;
        g.TytulPrzelewu2 = b;
        g.TytulPrzelewu3.clear();
        g.TytulPrzelewu4.clear();
    }
    QLineEdit* txt(frmDomyslnyTytulPrzelewu& f, int i) { return f.findChild<QLineEdit*>(QStringLiteral("txt%1").arg(i)); }
    QPushButton* przycisk(frmDomyslnyTytulPrzelewu& f, const char* n) { return f.findChild<QPushButton*>(QLatin1String(n)); }
    QStringList zwrocone() {
        const auto& g = G();
        // In line order; an empty and a null QString compare equal, so QString() in the expected
        // lists matches a cleared line too.
        return {g.TytulPrzelewu1, g.TytulPrzelewu2, g.TytulPrzelewu3, g.TytulPrzelewu4};
    }
};

TEST_F(DomyslnyTytul, BezTytuluOdrazuDoEdycjiIZapisBezSpacji) {
    auto& dialogi = zainstalujDialogi();
    tytul(QString());
    frmDomyslnyTytulPrzelewu f;
    f.show();
    EXPECT_FALSE(przycisk(f, "cmdAnuluj")->isHidden());
    EXPECT_TRUE(przycisk(f, "cmdModyfikuj")->isHidden());
    EXPECT_TRUE(txt(f, 1)->isEnabled());
    txt(f, 1)->setText(QStringLiteral("  CZYNSZ  "));
    txt(f, 3)->setText(QStringLiteral(" MARZEC"));
    dialogi.odpowiedzi = {Odpowiedz::Tak};
    przycisk(f, "OKButton")->click();
    EXPECT_EQ(dialogi.teksty(), QStringList{QStringLiteral("Zapisać zmiany ?")});
    EXPECT_EQ(zwrocone(), QStringList({QStringLiteral("CZYNSZ"), QString(), QStringLiteral("MARZEC"), QString()}));
}

TEST_F(DomyslnyTytul, ZTytulemTylkoDoOdczytuIOdmowaZmian) {
    auto& dialogi = zainstalujDialogi();
    // The spaces before NR 5 show that OK without editing gives the lines back untouched, with no
    // trimming.
    tytul(QStringLiteral("FAKTURA"), QStringLiteral("  NR 5"));
    {
        frmDomyslnyTytulPrzelewu f;
        f.show();
        EXPECT_FALSE(txt(f, 1)->isEnabled());
        przycisk(f, "OKButton")->click();
        EXPECT_EQ(zwrocone(), QStringList({QStringLiteral("FAKTURA"), QStringLiteral("  NR 5"), QString(), QString()}));
    }
    frmDomyslnyTytulPrzelewu f;
    f.show();
    przycisk(f, "cmdModyfikuj")->click();
    txt(f, 2)->setText(QStringLiteral("NR 6"));
    // Refusing the question does not restore the old title: the four lines come back empty, as
    // after Escape.
    dialogi.odpowiedzi = {Odpowiedz::Nie};
    przycisk(f, "OKButton")->click();
    EXPECT_EQ(zwrocone(), QStringList({QString(), QString(), QString(), QString()}));
}

TEST_F(DomyslnyTytul, EscOddajePusteLinie) {
    tytul(QStringLiteral("FAKTURA"));
    frmDomyslnyTytulPrzelewu f;
    f.show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&f, &esc);
    EXPECT_EQ(zwrocone(), QStringList({QString(), QString(), QString(), QString()}));
}

TEST_F(DomyslnyTytul, TytulMPSBlokujePozostaleLinie) {
    auto& dialogi = zainstalujDialogi();
    tytul(QString());
    frmDomyslnyTytulPrzelewu f;
    f.show();
    // Filled first so that the empty text afterwards proves the MPS title cleared it.
    txt(f, 2)->setText(QStringLiteral("RESZTA"));
    txt(f, 1)->setText(QStringLiteral("/mps/921234567890"));
    // Leaving the box is what triggers the check; a hand-made event does it without an active
    // window.
    QFocusEvent wyjscie(QEvent::FocusOut);
    QApplication::sendEvent(txt(f, 1), &wyjscie);
    EXPECT_TRUE(dialogi.pokazane.empty());
    EXPECT_TRUE(txt(f, 2)->text().isEmpty());
    EXPECT_FALSE(txt(f, 2)->isEnabled());
}
