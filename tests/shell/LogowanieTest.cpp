// The login dialog: name and password checks, the journal lines, the focus at opening
// and the forced password change.
#include "OknaShell.h"
#include "common/Hasla.h"
#include "shell/formy/Logowanie.h"

#include <QLineEdit>
#include <functional>
#include <QTest>
#include <gtest/gtest.h>

using namespace klient;
using namespace klient::test;
using shell::frmLogin;

namespace {

// Fixture for the login tests: each starts with nobody logged in and one operator, number 3
// "tester" with password "Tajne1", on top of what the base fixture prepares.
class LogowanieTest : public OknaShellTest {
protected:
    void SetUp() override {
        OknaShellTest::SetUp();
        // -1 stands for nobody logged in. Setting it here keeps a number left by an earlier test
        // from passing for a successful login.
        G().NumerOperatora = -1;
        // Encoded once, at the first SetUp, and reused by the later ones.
        static const QString haslo = ZakodujHaslo(QStringLiteral("Tajne1"));
        dodajOperatora(3, QStringLiteral("tester"), haslo, QDate(2026, 1, 1));
    }
    void TearDown() override {
        // The handler installed by the password change test holds references to that test's local
        // variables, so it must not outlive the test.
        shell::ustawZmianeHasla({});
        OknaShellTest::TearDown();
    }
    // Fills both boxes and calls the OK handler directly, so one call is one attempt without
    // depending on focus or key events. The boxes are found by object name.
    static void probuj(frmLogin& d, const QString& nazwa, const QString& haslo) {
        d.findChild<QLineEdit*>(QStringLiteral("txtUserName"))->setText(nazwa);
        d.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(haslo);
        d.cmdOK_Click();
    }
    // Returns the journal's texts in the order of their rowid, so a test can compare the whole
    // sequence of attempts; surrounding blanks are dropped.
    QStringList dziennik() {
        QStringList l;
        db::Zapytanie z = baza().przygotuj(QStringLiteral("SELECT Tresc FROM Dziennik ORDER BY rowid"));
        while (z.krok()) l << z.tekst(0).trimmed();
        return l;
    }
};

TEST_F(LogowanieTest, HasloPrzycinaneIZWielkosciaLiter) {
    frmLogin d;
    d.show();
    probuj(d, QStringLiteral("tester"), QStringLiteral("tajne1"));   // wrong letter case
    EXPECT_EQ(G().NumerOperatora, -1);
    EXPECT_TRUE(d.isVisible());
    probuj(d, QStringLiteral(" tester "), QStringLiteral("Tajne1 "));   // blanks around do not count
    EXPECT_EQ(G().NumerOperatora, 3);
    EXPECT_EQ(G().OpisOperatora, QStringLiteral("Tester"));
    EXPECT_FALSE(d.isVisible());
    // One line per attempt, the failed one first. The second was typed as " tester " but is logged
    // without the blanks.
    EXPECT_EQ(dziennik(), (QStringList{QStringLiteral("Logowanie tester - błąd"), QStringLiteral("Logowanie tester - ok")}));
    EXPECT_EQ(dialogi->sygnaly, 1);
    EXPECT_FALSE(db::Env().rsdatOperatorzy().otwarty());
}

TEST_F(LogowanieTest, BrakUzytkownikaPokazujeNazweJakWpisana) {
    frmLogin d;
    d.show();
    // The same typed name is treated in two ways: the message keeps its blanks, hence the double
    // spaces in the expected text, while the journal gets "nikt".
    probuj(d, QStringLiteral(" nikt "), QString());
    EXPECT_EQ(dialogi->teksty(), QStringList{QStringLiteral("Brak użytkownika  nikt , spróbuj jeszcze raz!")});
    EXPECT_EQ(dialogi->pokazane[0].tytul, QStringLiteral("Login"));
    EXPECT_EQ(dziennik(), QStringList{QStringLiteral("Logowanie nikt - błąd brak użytkownika")});
    probuj(d, QStringLiteral("nikt"), QString());
    probuj(d, QStringLiteral("nikt"), QString());   // the third failure closes without a word
    EXPECT_FALSE(d.isVisible());
    // Three attempts give two messages and two journal lines: the closing one adds neither.
    EXPECT_EQ(dialogi->pokazane.size(), 2u);
    EXPECT_EQ(dziennik().size(), 2);
    EXPECT_EQ(G().NumerOperatora, -1);
}

TEST_F(LogowanieTest, ZnanyUzytkownikDostajeFokusHasla) {
    G().DomyslnieHaslo = true;
    frmLogin d;
    d.show();
    EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtUserName"))->text(), QStringLiteral("tester"));
    EXPECT_EQ(d.focusWidget(), d.findChild<QLineEdit*>(QStringLiteral("txtPassword")));
    // The second dialog is built with the setting off, and the focus then starts in the name box
    // instead.
    G().DomyslnieHaslo = false;
    frmLogin bez;
    bez.show();
    EXPECT_EQ(bez.focusWidget(), bez.findChild<QLineEdit*>(QStringLiteral("txtUserName")));
}

// A new installation, whose only operator is the supervisor, proposes it: typing its password
// and Enter, as the README says, logs in. A system user who is no operator where there are
// several gets the name box, its text selected to be typed over.
TEST_F(LogowanieTest, PierwszyStartProponujeNadzorceAInnychNazwyDoWpisania) {
    G().DomyslnieHaslo = true;
    // Removes the "tester" added by SetUp, so that the supervisor is the only operator.
    sql(QStringLiteral("DELETE FROM Hasla"));
    dodajOperatora(1, QStringLiteral("Nadzorca"), ZakodujHaslo(QStringLiteral("nadzorca")));
    {
        frmLogin d;
        d.show();
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtUserName"))->text(), QStringLiteral("Nadzorca"));
        // Has to hold before going on, because the keys below are sent to whichever widget has the
        // focus.
        ASSERT_EQ(d.focusWidget(), d.findChild<QLineEdit*>(QStringLiteral("txtPassword")));
        QTest::keyClicks(d.focusWidget(), QStringLiteral("nadzorca"));
        QTest::keyClick(d.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(G().NumerOperatora, 1);
        EXPECT_FALSE(d.isVisible());
    }
    G().NumerOperatora = -1;
    // With a second operator the supervisor is no longer proposed. "tester" was deleted above, so
    // the name expected below cannot come from the operators' table.
    dodajOperatora(2, QStringLiteral("kasia"));
    frmLogin d;
    d.show();
    auto* nazwa = d.findChild<QLineEdit*>(QStringLiteral("txtUserName"));
    EXPECT_EQ(nazwa->text(), QStringLiteral("tester"));
    EXPECT_EQ(d.focusWidget(), nazwa);
    EXPECT_EQ(nazwa->selectedText(), nazwa->text());
    d.cmdCancel_Click();
    EXPECT_FALSE(db::Env().rsdatOperatorzy().otwarty());
}

// The operators as they are when OK is pressed count, not as they were when the window
// opened: another terminal may change a password, remove an operator or add one meanwhile.
TEST_F(LogowanieTest, OknoOtwarteWczesniejWidziZmianyOperatorowZInnegoTerminala) {
    const QString nowe = ZakodujHaslo(QStringLiteral("Nowe2"));
    // Replaces the stored password while the dialog is open. It refers to the encoded text above,
    // which has to live as long as the table of cases.
    const auto haslo = [&] { sql(QStringLiteral("UPDATE Hasla SET Haslo = '%1' WHERE Operator = 'tester'").arg(nowe)); };
    // One case: the change made behind the open dialog, what is then typed, and the operator
    // number expected, -1 when the login must fail.
    struct Przypadek {
        const char* opis;
        std::function<void()> zmiana;
        QString nazwa, haslo;
        int numer;
    };
    const Przypadek przypadki[] = {
        {"stare haslo", haslo, QStringLiteral("tester"), QStringLiteral("Tajne1"), -1},
        {"nowe haslo", haslo, QStringLiteral("tester"), QStringLiteral("Nowe2"), 3},
        {"usuniety", [&] { sql(QStringLiteral("DELETE FROM Hasla WHERE Operator = 'tester'")); }, QStringLiteral("tester"),
         QStringLiteral("Tajne1"), -1},
        {"dodany", [&] { dodajOperatora(4, QStringLiteral("ola"), nowe); }, QStringLiteral("ola"), QStringLiteral("Nowe2"), 4},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The cases alter or delete the operator, so each round starts again from the same single
        // row.
        sql(QStringLiteral("DELETE FROM Hasla"));
        dodajOperatora(3, QStringLiteral("tester"), ZakodujHaslo(QStringLiteral("Tajne1")));
        G().NumerOperatora = -1;
        frmLogin d;
        d.show();
        // Must stay between opening the dialog and the attempt; made earlier, the change would
        // already be there when the window opened.
        p.zmiana();
        probuj(d, p.nazwa, p.haslo);
        EXPECT_EQ(G().NumerOperatora, p.numer);
        // After a refused login the dialog is still open, so it is cancelled before the next
        // round.
        d.cmdCancel_Click();
        dialogi->pokazane.clear();
    }
}

TEST_F(LogowanieTest, WymuszonaZmianaHaslaPo30Dniach) {
    G().KontrolaHasla = true;
    int zmian = 0;
    QString odpowiedz;
    // Stands in for the password change window. The request arrives in TekstDialogu and the answer
    // goes back the same way: a text means changed, an empty one refused. The answer is read at
    // each call, so the test can alter it between attempts.
    shell::ustawZmianeHasla([&](QWidget*) {
        ++zmian;
        EXPECT_EQ(G().TekstDialogu, QStringLiteral("Zmień hasło"));
        G().TekstDialogu = odpowiedz;
    });
    struct Przypadek { QDate zmieniono; int zmian; };
    // From 13 February to 15 March 2026 is 30 days, still accepted; from 12 February it is 31, and
    // the change is demanded once.
    const Przypadek przypadki[] = {{QDate(2026, 2, 13), 0}, {QDate(2026, 2, 12), 1}};   // today 2026-03-15
    for (const auto& p : przypadki) {
        sql(QStringLiteral("UPDATE Hasla SET Data = ? WHERE Numer = 3"), {p.zmieniono});
        zmian = 0;
        odpowiedz = QStringLiteral("Zmienione");
        G().NumerOperatora = -1;
        frmLogin d;
        d.show();
        probuj(d, QStringLiteral("tester"), QStringLiteral("Tajne1"));
        EXPECT_EQ(zmian, p.zmian);
        EXPECT_EQ(G().NumerOperatora, 3);
    }
    // A refused change: nobody is logged in and the dialog waits, its attempts untouched.
    odpowiedz.clear();
    // The stored date is still 12 February from the last round, so the change is due again, this
    // time with an empty answer.
    G().NumerOperatora = -1;
    frmLogin d;
    d.show();
    probuj(d, QStringLiteral("tester"), QStringLiteral("Tajne1"));
    EXPECT_EQ(G().NumerOperatora, -1);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.proba(), 1);
    EXPECT_EQ(dziennik().last(), QStringLiteral("Wymagana zmiana hasła do logowania"));
}

TEST_F(LogowanieTest, AnulowanieZostawiaNikogo) {
    frmLogin d;
    d.show();
    // The right password is already in the box, so only the cancelling keeps the operator from
    // being logged in.
    d.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("Tajne1"));
    d.cmdCancel_Click();
    EXPECT_EQ(G().NumerOperatora, -1);
    EXPECT_FALSE(d.isVisible());
}

} // namespace
