// The bank directory window: moving through the rows with buttons and keys, and the
// search by sort code or by the beginning of a name.
#include "Klawiatura.h"
#include "OknaShell.h"
#include "shell/formy/BazaBankow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace klient;
using namespace klient::test;
using shell::frmBazaBankow;

namespace {

class BazaBankowTest : public OknaShellTest {
protected:
    void banki() {
        sql(QStringLiteral("INSERT INTO Banki (Numer, Nazwa) VALUES ('10100000', 'NBP O/O Warszawa'), "
                           "('10201026', 'PKO BP S.A.'), ('11602202', 'Bank O''Neil')"));
    }
    QString numer() { return db::Env().rsdatBanki().tekst(QStringLiteral("numer")); }
    // The next question frmPytanie is answered with the text (null: cancelled).
    void odpowiedz(const QString& tekst) {
        modalne.potem([tekst](QDialog& d) {
            if (tekst.isNull()) { d.reject(); return; }
            d.findChild<QLineEdit*>(QStringLiteral("txtPytanie"))->setText(tekst);
            d.accept();
        });
    }
    static void klawisz(frmBazaBankow& o, int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, k, m);
        QApplication::sendEvent(o.findChild<QTableView*>(QStringLiteral("grdDataGrid")), &e);
    }
};

TEST_F(BazaBankowTest, PustaBazaNicNieRobi) {
    frmBazaBankow o;
    o.cmdNext_Click();
    o.cmdPrevious_Click();
    o.cmdLast_Click();
    o.cmdFirst_Click();
    o.cmdSzukaj_Click();
    EXPECT_EQ(dialogi->sygnaly, 0);
    EXPECT_TRUE(modalne.pokazane.isEmpty());
}

TEST_F(BazaBankowTest, RuchPoWierszachPrzyciskamiIKlawiszami) {
    banki();
    frmBazaBankow o;
    EXPECT_EQ(numer(), QStringLiteral("10100000"));
    o.cmdPrevious_Click();   // before the first: beep, stays on the first
    EXPECT_EQ(dialogi->sygnaly, 1);
    EXPECT_EQ(numer(), QStringLiteral("10100000"));
    klawisz(o, Qt::Key_Down);
    EXPECT_EQ(numer(), QStringLiteral("10201026"));
    klawisz(o, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(numer(), QStringLiteral("11602202"));
    o.cmdNext_Click();       // past the last: beep, stays on the last
    EXPECT_EQ(dialogi->sygnaly, 2);
    EXPECT_EQ(numer(), QStringLiteral("11602202"));
    klawisz(o, Qt::Key_Home);
    EXPECT_EQ(numer(), QStringLiteral("10100000"));
    klawisz(o, Qt::Key_End);
    EXPECT_EQ(numer(), QStringLiteral("11602202"));
    klawisz(o, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(numer(), QStringLiteral("10100000"));
    EXPECT_EQ(o.findChild<QTableView*>(QStringLiteral("grdDataGrid"))->currentIndex().row(), 0);
}

// Enter on a focused arrow presses that arrow, as Space does; the window stays open.
TEST_F(BazaBankowTest, EnterNaStrzalcePrzesuwaWiersz) {
    banki();
    frmBazaBankow o;
    o.show();
    QApplication::setActiveWindow(&o);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&o));
    auto* nastepny = o.findChild<QToolButton*>(QStringLiteral("cmdNext"));
    nastepny->setFocus(Qt::TabFocusReason);
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter}) {
        nacisnij(o, k, k == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_TRUE(o.isVisible());
    }
    EXPECT_EQ(numer(), QStringLiteral("11602202"));
    EXPECT_EQ(o.focusWidget(), nastepny);
}

TEST_F(BazaBankowTest, SzukanieNumeremLubPoczatkiemNazwy) {
    banki();
    struct Przypadek { QString tekst; const char* znaleziony; bool brak; };
    const Przypadek przypadki[] = {
        {QStringLiteral("10201026"), "10201026", false},
        {QStringLiteral("1020"), "11602202", true},          // a sort code matches only whole
        {QStringLiteral("pko"), "10201026", false},
        {QStringLiteral("Bank O'N"), "11602202", false},      // an apostrophe is a plain character
        {QStringLiteral("Bank*"), "11602202", true},          // and so is a star
        {QString(), "11602202", false},                       // cancelled: nothing changes
    };
    frmBazaBankow o;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tekst.toStdString());
        o.cmdLast_Click();
        dialogi->pokazane.clear();
        odpowiedz(p.tekst);
        o.cmdSzukaj_Click();
        EXPECT_EQ(G().TytulDialogu, QStringLiteral("Podaj numer lub nazwę banku:"));
        EXPECT_EQ(numer(), QString::fromLatin1(p.znaleziony));
        EXPECT_EQ(dialogi->teksty(), p.brak ? QStringList{QStringLiteral("Brak takiego banku !")} : QStringList{});
    }
}

TEST_F(BazaBankowTest, ZamkniecieZamykaZbiorBankow) {
    banki();
    frmBazaBankow o;
    EXPECT_TRUE(db::Env().rsdatBanki().otwarty());
    o.show();
    klawisz(o, Qt::Key_Escape);
    EXPECT_FALSE(o.isVisible());
    EXPECT_FALSE(db::Env().rsdatBanki().otwarty());
}

} // namespace
