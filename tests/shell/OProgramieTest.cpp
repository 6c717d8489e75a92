// The About box: its texts, the hidden entrance to the console (day code, key
// buffer, right 1), and the console's access codes and statements.
#include "OknaShell.h"
#include "common/base/Clock.h"
#include "shell/formy/OProgramie.h"

#include <QLabel>
#include <QTest>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace klient;
using namespace klient::test;
using shell::frmAbout;
using shell::frmAdmin;

namespace {

// Drives the About box and the SQL console behind it, mostly by calling their event handlers
// directly. Keys sent to the icon collect in the form, and a click on the icon compares them with
// the code of the day and opens the console if the operator has the right. The console tests
// create frmAdmin themselves and skip that entrance. The clock, the current operator, the scripted
// dialog answers and the list of modal windows shown are shared state, so a test sets or clears
// what it relies on before it acts.
class OProgramieTest : public OknaShellTest {
protected:
    // Types the text on the icon as key presses (letters and digits of the main keyboard).
    static void wpisz(frmAbout& o, const QString& tekst, Qt::KeyboardModifiers m = Qt::NoModifier) {
        // For letters and digits the Qt key code equals the upper-case character code, so a
        // character can be passed as a key.
        for (QChar c : tekst) o.picIcon_KeyDown(c.toUpper().unicode(), m);
    }
};

TEST_F(OProgramieTest, KodDniaZmieniaSieZData) {
    // Word TELWA, divisor 7: month + day mod 7.
    EXPECT_EQ(shell::KodDnia(QDate(2026, 3, 15)), QStringLiteral("TELWA4"));
    // 12 + 6 mod 7 = 18. The suffix runs from 1 to 18, so the code has six or seven characters, a
    // difference the entrance test below depends on.
    EXPECT_EQ(shell::KodDnia(QDate(2026, 12, 6)), QStringLiteral("TELWA18"));
    // 1 + 7 mod 7 = 1: a day divisible by 7 adds nothing to the month.
    EXPECT_EQ(shell::KodDnia(QDate(2026, 1, 7)), QStringLiteral("TELWA1"));
}

TEST_F(OProgramieTest, WejscieDoKonsoliPoKodzieDniaIKliknieciu) {
    // 2026-03-15 gives the six-character code TELWA4; 2026-12-06 the seven-character TELWA18.
    struct Przypadek { QDate dzien; const char* klawisze; bool shift; bool otwiera; };
    // A short code is compared with the first six keys: xtelwa4 gives XTELWA and fails. A long one
    // is compared with the last seven: xtelwa18 still ends in TELWA18, while telwa18x ends in
    // ELWA18X.
    const Przypadek przypadki[] = {
        {QDate(2026, 3, 15), "telwa4", false, true},       // small letters: Caps Lock does not matter
        {QDate(2026, 3, 15), "xtelwa4", false, false},     // a six-character code only as the first six keys
        {QDate(2026, 12, 6), "xtelwa18", false, true},     // seven: the last seven keys
        {QDate(2026, 12, 6), "telwa18x", false, false},    // one key too many
        {QDate(2026, 3, 15), "telwa4", true, false},       // Shift adds its own character
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.klawisze);
        // The clock is set before the form is created, so the code belongs to the day of the row
        // whether the form works it out on opening or on the click.
        ustawZegar(QDateTime(p.dzien, QTime(9, 0)));
        // The list of windows shown lasts through the loop, so it is emptied for each row.
        modalne.pokazane.clear();
        if (p.otwiera) modalne.anuluj();
        frmAbout o;
        for (QChar c : QString::fromLatin1(p.klawisze)) {
            // Shift arrives as a key press of its own before each letter, so the first six keys
            // are no longer TELWA4.
            if (p.shift) o.picIcon_KeyDown(Qt::Key_Shift, Qt::ShiftModifier);
            o.picIcon_KeyDown(c.toUpper().unicode(), Qt::NoModifier);
        }
        o.picIcon_Click();
        EXPECT_EQ(modalne.pokazane, p.otwiera ? QStringList{QStringLiteral("frmAdmin")} : QStringList{});
    }
}

// The icon collects the keys of the console's code, but the window's own keys pass:
// Esc closes, Enter presses OK, Tab moves on to the buttons.
TEST_F(OProgramieTest, KlawiszeOknaDzialajaNaIkonie) {
    struct Przypadek {
        Qt::Key klawisz;
        bool zamkniete;
        int wynik;
    };
    // Rejected equals 0, the same value as the result of a dialog still open, so the Esc and Tab
    // rows differ only by the window's visibility.
    for (const Przypadek& p : {Przypadek{Qt::Key_Escape, true, QDialog::Rejected},
                               Przypadek{Qt::Key_Return, true, QDialog::Accepted},
                               Przypadek{Qt::Key_Tab, false, 0}}) {
        SCOPED_TRACE(p.klawisz);
        frmAbout o;
        o.show();
        o.activateWindow();
        // A widget has the keyboard focus only in an active window, so the focus check below needs
        // this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&o));
        auto* ikona = o.findChild<QLabel*>(QStringLiteral("picIcon"));
        ikona->setFocus();
        ASSERT_TRUE(ikona->hasFocus());
        QTest::keyClick(ikona, p.klawisz);
        EXPECT_EQ(!o.isVisible(), p.zamkniete);
        EXPECT_EQ(o.result(), p.wynik);
        if (!p.zamkniete) EXPECT_FALSE(ikona->hasFocus());
    }
}

TEST_F(OProgramieTest, CyfryKlawiaturyNumerycznejNiePasuja) {
    frmAbout o;
    wpisz(o, QStringLiteral("TELWA"));
    // The key code is the same as for the 4 of the main keyboard; only the keypad modifier
    // differs, and that is enough to spoil the code.
    o.picIcon_KeyDown(Qt::Key_4, Qt::KeypadModifier);
    o.picIcon_Click();
    EXPECT_TRUE(modalne.pokazane.isEmpty());
}

TEST_F(OProgramieTest, KonsolaWymagaPrawa1) {
    dodajOperatora(2, QStringLiteral("jan"));
    G().NumerOperatora = 2;
    frmAbout o;
    // This test does not set the clock itself: the fixture's date must give the suffix 4, as
    // 2026-03-15 does. The message about the missing right then shows that the code was accepted
    // and that only the right stopped the console.
    wpisz(o, QStringLiteral("TELWA4"));
    o.picIcon_Click();
    EXPECT_TRUE(modalne.pokazane.isEmpty());
    EXPECT_EQ(dialogi->teksty(), QStringList{QStringLiteral("Brak uprawnienia  (1)")});
}

TEST_F(OProgramieTest, OpisWEdycjiTworzeniaPlikow) {
    G().TerminalKlienta = false;
    G().UproszczonePrzelewy = true;
    frmAbout o;
    EXPECT_TRUE(o.findChild<QLabel*>(QStringLiteral("lblDescription"))->text().endsWith(
        QStringLiteral("\n\nProgram służy do tworzenia plików z przelewami w formacie ELIXIR-O")));
    // UproszczonePrzelewy stays true, so the client terminal flag alone removes the ELIXIR-O
    // sentence. The flags are set before each form is created, as its texts are read without
    // showing it.
    G().TerminalKlienta = true;
    frmAbout t;
    EXPECT_FALSE(t.findChild<QLabel*>(QStringLiteral("lblDescription"))->text().contains(QStringLiteral("ELIXIR-O")));
    EXPECT_TRUE(t.windowTitle().startsWith(QStringLiteral("O programie ")));
    EXPECT_TRUE(t.findChild<QLabel*>(QStringLiteral("lblVersion"))->text().startsWith(QStringLiteral("Wersja ")));
}

TEST_F(OProgramieTest, KonsolaProponujePolecenieIWykonujePoPotwierdzeniu) {
    frmAdmin k;
    auto* haslo = k.findChild<QLineEdit*>(QStringLiteral("txtHaslo"));
    auto* polecenie = k.findChild<QPlainTextEdit*>(QStringLiteral("txtPolecenie"));
    haslo->setText(QStringLiteral("KWINTALU"));
    // Leaving the code field is what puts a proposal into the statement field, and each code has
    // its own. The handler is called by hand because the form is never shown here.
    k.txtHaslo_LostFocus();
    EXPECT_EQ(polecenie->toPlainText(), QStringLiteral("delete from przelewy where  Numer_transmisji < 0 "));
    haslo->setText(QStringLiteral("MORVATEK"));
    k.txtHaslo_LostFocus();
    EXPECT_TRUE(polecenie->toPlainText().startsWith(QStringLiteral("update KONTRAHENCI set [Typ] = 2")));

    // Any statement typed after a valid code runs. No: nothing runs. Yes: it runs and
    // the access code is emptied.
    sql(QStringLiteral("INSERT INTO Parametry (Parametr, Wartosc) VALUES ('Proba', 'przed')"));
    haslo->setText(QStringLiteral("KWINTALU"));
    // The statement replaces the proposal after the code is entered, and the handler for leaving
    // the field is not called again, so nothing overwrites it.
    polecenie->setPlainText(QStringLiteral("update Parametry set Wartosc = 'po' where Parametr = 'Proba'"));
    // Queries the table at each call, so the checks see what is stored and not what the form
    // shows.
    const auto wartosc = [&] { return baza().wartosc(QStringLiteral("SELECT Wartosc FROM Parametry WHERE Parametr = 'Proba'")).toString(); };
    dialogi->odpowiedzi = {Odpowiedz::Nie};
    k.cmdOK_Click();
    EXPECT_EQ(wartosc(), QStringLiteral("przed"));
    dialogi->odpowiedzi = {Odpowiedz::Tak};
    k.cmdOK_Click();
    EXPECT_EQ(wartosc(), QStringLiteral("po"));
    // The statement stays but the code is gone, so running it again takes a newly typed code.
    EXPECT_TRUE(haslo->text().isEmpty());
    EXPECT_FALSE(polecenie->toPlainText().isEmpty());
    // Three dialogs in order: the question answered No, the question answered Yes, and the message
    // that the statement was run.
    ASSERT_EQ(dialogi->pokazane.size(), 3u);
    EXPECT_TRUE(dialogi->pokazane[0].tekst.endsWith(QStringLiteral("\r\nWykonać polecenie SQL")));
    EXPECT_EQ(dialogi->pokazane[2].tekst, QStringLiteral("Polecenie wykonano"));
}

TEST_F(OProgramieTest, KonsolaZamykaSieBezKoduLubPolecenia) {
    struct Przypadek { const char* kod; const char* polecenie; };
    const Przypadek przypadki[] = {
        {"KWINTALU", ""},                                       // empty statement
        {"kwintalu", "delete from przelewy"},                   // the code in small letters
        {"", "delete from przelewy"},
    };
    for (const auto& p : przypadki) {
        frmAdmin k;
        // The form has to be visible first, otherwise the check that it closed would pass without
        // any closing.
        k.show();
        k.findChild<QLineEdit*>(QStringLiteral("txtHaslo"))->setText(QString::fromLatin1(p.kod));
        k.findChild<QPlainTextEdit*>(QStringLiteral("txtPolecenie"))->setPlainText(QString::fromLatin1(p.polecenie));
        k.cmdOK_Click();
        EXPECT_FALSE(k.isVisible()) << p.kod;
    }
    // Checked after all the rows: the console closes without asking for confirmation or showing an
    // error.
    EXPECT_TRUE(dialogi->pokazane.empty());
}

TEST_F(OProgramieTest, BlednePolecenieZglaszaObslugaBledu) {
    frmAdmin k;
    k.show();
    k.findChild<QLineEdit*>(QStringLiteral("txtHaslo"))->setText(QStringLiteral("KWINTALU"));
    k.findChild<QPlainTextEdit*>(QStringLiteral("txtPolecenie"))->setPlainText(QStringLiteral("delete from nie_ma_tabeli"));
    dialogi->odpowiedzi = {Odpowiedz::Tak};
    k.cmdOK_Click();
    // A failed statement leaves the console open with the code still in place, unlike a successful
    // one, which empties it.
    EXPECT_TRUE(k.isVisible());
    EXPECT_EQ(k.findChild<QLineEdit*>(QStringLiteral("txtHaslo"))->text(), QStringLiteral("KWINTALU"));
    // The confirmation comes first, then the error message, which names the missing table.
    ASSERT_EQ(dialogi->pokazane.size(), 2u);
    EXPECT_TRUE(dialogi->pokazane[1].tekst.contains(QStringLiteral("nie_ma_tabeli")));
}

} // namespace
