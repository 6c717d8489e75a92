// The statement-number dialog and the print items of the history window, typed through
// with key events.
#include "BazaWydrukow.h"
#include "Klawiatura.h"
#include "ModalneSkrypt.h"
#include "accounts/formy/frmHistoriaRachunku.h"
#include "statements/WydrukWspolne.h"
#include "statements/formy/WydrukPolecenia.h"
#include "statements/formy/frmNumerWyciagu.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::test;
using namespace klient::wyciagi;

namespace {

// Menu items open modal dialogs that would otherwise wait for a user. modalne runs the steps
// queued with potem() on them and keeps the names of the dialogs shown.
class WydrukPoleceniaTest : public BazaWydrukowTest {
protected:
    void SetUp() override {
        BazaWydrukowTest::SetUp();
        modalne.instaluj();
    }
    // The handler is reset because modalne dies with the fixture, while the modal hook in formy
    // would outlive it.
    void TearDown() override {
        formy::ustawObslugeModalna(nullptr);
        BazaWydrukowTest::TearDown();
    }
    ModalneSkrypt modalne;
};

// Types the number and year into the dialog and presses Enter.
void wpiszNumer(QDialog& d, const QString& numer, const QString& rok) {
    auto* n = d.findChild<QLineEdit*>(QStringLiteral("txtNumer"));
    auto* r = d.findChild<QLineEdit*>(QStringLiteral("txtRok"));
    n->setFocus();
    n->selectAll();
    // Typing would replace the selection anyway, but the case with an empty number types nothing;
    // without Delete the preset 5 would stay in the field.
    QTest::keyClick(n, Qt::Key_Delete);
    QTest::keyClicks(n, numer);
    QTest::keyClick(n, Qt::Key_Tab);
    r->selectAll();
    QTest::keyClick(r, Qt::Key_Delete);
    QTest::keyClicks(r, rok);
    QTest::keyClick(r, Qt::Key_Return);
}

TEST_F(WydrukPoleceniaTest, StatementDialogChecksYearFirstThenNumber) {
    // An empty komunikat means the input is accepted. Years 2011 and 2026 pass while 2010 and 2027
    // fail. The last case has both values wrong and expects just the year message, which fixes the
    // order of the checks. After a refusal Wybrany() must still hold the preset 5 and 2020.
    struct Przypadek {
        QString numer, rok, komunikat;
        qint16 numerPo, rokPo;
    } const przypadki[] = {
        {"365", "2026", "", 365, 2026},
        {"1", "2011", "", 1, 2011},
        {"0", "2026", "Nieprawidłowy numer wyciągu 0", 5, 2020},
        {"", "2026", "Nieprawidłowy numer wyciągu ", 5, 2020},
        {"7", "2027", "Nieprawidłowy rok 2027", 5, 2020},
        {"7", "2010", "Nieprawidłowy rok 2010", 5, 2020},
        {"0", "2027", "Nieprawidłowy rok 2027", 5, 2020},
    };
    for (const auto& p : przypadki) {
        // The preset has to be set before the dialog is built, since the fields are checked for it
        // before anything is typed.
        Wybrany() = {5, 2020};
        // The recorder is shared by all the cases, so messages from the previous one are dropped
        // first.
        dialogi->pokazane.clear();
        frmNumerWyciagu d;
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtNumer"))->text(), QStringLiteral("5"));
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtRok"))->text(), QStringLiteral("2020"));
        d.show();
        wpiszNumer(d, p.numer, p.rok);
        EXPECT_EQ(dialogi->teksty(), p.komunikat.isEmpty() ? QStringList() : QStringList{p.komunikat}) << p.numer.toStdString();
        // A refusal leaves the dialog open for another try; an accepted pair closes it.
        EXPECT_EQ(d.isVisible(), !p.komunikat.isEmpty());
        EXPECT_EQ(Wybrany().NumerWyciagu, p.numerPo);
        EXPECT_EQ(Wybrany().RokWyciagu, p.rokPo);
    }
}

TEST_F(WydrukPoleceniaTest, EscapeCancelsAndTheTitleBarKeepsThePreset) {
    Wybrany() = {5, 2020};
    {
        frmNumerWyciagu d;
        d.show();
        nacisnij(d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
        // Cancelling is signalled by zeros, which cannot be mistaken for a choice because the
        // dialog refuses number 0.
        EXPECT_EQ(Wybrany().NumerWyciagu, 0);
        EXPECT_EQ(Wybrany().RokWyciagu, 0);
    }
    Wybrany() = {5, 2020};
    frmNumerWyciagu d;
    d.show();
    // Closing the window bypasses the cancel path, so Wybrany() ends up with the same values that
    // Enter on the untouched preset would leave.
    d.close();
    EXPECT_EQ(Wybrany().NumerWyciagu, 5);
    EXPECT_EQ(Wybrany().RokWyciagu, 2020);
}

// Opens the window's "&Drukuj" menu and presses the item's key in it.
void wybierzZDrukuj(QWidget& okno, Qt::Key klawisz) {
    auto* menu = okno.findChild<QMenu*>(QStringLiteral("mnuDrukuj"));
    ASSERT_NE(menu, nullptr);
    menu->popup(okno.mapToGlobal(QPoint(0, 0)));
    QTest::keyClick(menu, klawisz);
}

TEST_F(WydrukPoleceniaTest, HistoryWindowPrintItems) {
    op("2026-03-02", 6, 10000, 60000);
    op("2026-03-03", 7, -123456, -63456, {{"Tytul_1", "ZAPŁATA"}});
    op("2026-03-04", 7, 20000, -43456, {{"Tytul_1", "WPŁATA"}});
    // The booking date set here is what the period item later offers as its start, so it matches
    // the last row, 4 March.
    sql(QStringLiteral("UPDATE Rachunki SET Data_ksiegowania = '2026-03-04', Nazwa_nadawcy_3 = '', Nazwa_nadawcy_4 = '' WHERE NrRach = 1"));
    lista();
    rachunki().Find(QStringLiteral("NrRach = ?"), {1});
    historia("2026-01-01", "2026-03-15");
    // The print items are connected before the window is built; the loop below then expects all
    // five to be enabled.
    UstawWydrukiHistorii();
    rachunki::frmHistoriaRachunku okno;
    okno.DTPicker1()->setDate(QDate(2026, 1, 1));
    okno.show();
    okno.activateWindow();
    // Key-driven steps begin once the window is active, and the test stops here if that never
    // happens.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&okno));
    for (const char* nazwa : {"mnuDrukujHistorie", "mnuDrukujWyciag", "mnuDrukujWyciag2", "mnuWyciagNumer", "mnuStandard"})
        EXPECT_TRUE(okno.findChild<QAction*>(QLatin1String(nazwa))->isEnabled()) << nazwa;

    // "Wyciąg &numer": the dialog opens on the current (last) row's statement; Enter prints it.
    modalne.potem([](QDialog& d) {
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtNumer"))->text(), QStringLiteral("7"));
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtRok"))->text(), QStringLiteral("2026"));
        nacisnij(d, Qt::Key_Return);
    });
    wybierzZDrukuj(okno, Qt::Key_N);
    EXPECT_EQ(modalne.pokazane, QStringList{"frmNumerWyciagu"});
    EXPECT_TRUE(drukarka->linie.contains(sp(8) + "WYCIĄG NUMER 7 Z RACHUNKU: 11102010260000042270201111"));
    EXPECT_EQ(drukarka->wywolania.last(), QStringLiteral("koniec"));

    // "&Wyciąg za okres": the range opens on the account's last booking date; Escape prints nothing.
    drukarka->linie.clear();
    modalne.potem([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Podaj zakres dat za jakie drukować wyciąg"));
        // The preset is read inside the step, while the dialog is open and before Escape can
        // change it.
        EXPECT_EQ(G().DataOd, QDate(2026, 3, 4));
        nacisnij(d, Qt::Key_Escape);
    });
    wybierzZDrukuj(okno, Qt::Key_W);
    // modalne.pokazane is never cleared, so it lists the dialogs of both items so far. The
    // printer's lines were cleared, so the next check sees this item alone.
    EXPECT_EQ(modalne.pokazane, QStringList({"frmNumerWyciagu", "frmPodajZakresDat"}));
    EXPECT_TRUE(drukarka->linie.isEmpty());

    // "&Historię rachunku": the question, then the range preset back 31 days from the current row.
    dialogi->odpowiedzi = {Odpowiedz::Tak};
    // The queued Tak answers the question, and then this step meets the range dialog. 31 days
    // before 4 March is 1 February, because February 2026 has 28 days.
    modalne.potem([](QDialog& d) {
        EXPECT_EQ(G().DataDo, QDate(2026, 3, 4));
        EXPECT_EQ(G().DataOd, QDate(2026, 2, 1));
        nacisnij(d, Qt::Key_Return);   // on to the second date, where Enter presses OK
        nacisnij(d, Qt::Key_Return);
    });
    wybierzZDrukuj(okno, Qt::Key_H);
    ASSERT_FALSE(dialogi->pokazane.empty());
    // Messages were not cleared either, so finding the question first also shows that the two
    // earlier items raised none.
    EXPECT_EQ(dialogi->pokazane.front().tekst, QStringLiteral("Drukować historię rachunku ?"));
    EXPECT_TRUE(drukarka->linie.join('\n').contains(QStringLiteral("|26-03-03|")));
    okno.close();
}

TEST_F(WydrukPoleceniaTest, EmptyHistoryOpensNothing) {
    historia("2026-01-01", "2026-03-15");
    UstawWydrukiHistorii();
    rachunki::frmHistoriaRachunku okno;
    okno.show();
    okno.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&okno));
    // No answer or dialog step is queued: with no history rows the items must stop before asking
    // anything. Checking wywolania rather than linie also rules out a print job that starts and
    // stays empty.
    for (Qt::Key k : {Qt::Key_N, Qt::Key_W, Qt::Key_P, Qt::Key_H}) wybierzZDrukuj(okno, k);
    EXPECT_TRUE(modalne.pokazane.isEmpty());
    EXPECT_TRUE(dialogi->pokazane.empty());
    EXPECT_TRUE(drukarka->wywolania.isEmpty());
    okno.close();
}

} // namespace
