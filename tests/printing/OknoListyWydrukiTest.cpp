// The transfer list's "&Drukuj" items and F2 with the real printouts installed, driven
// offscreen: the copies dialog answered from the keyboard, what reaches the printer.
#include "printing/WydrukiPrzelewow.h"
#include "transfers/formy/frmIleDrukowacPrzelewow.h"
#include "transfers/formy/frmListaPrzelewow.h"

#include "../transfers/BazaListy.h"
#include "Klawiatura.h"
#include "ModalneSkrypt.h"
#include "WstawWiersz.h"
#include "common/base/Drukarka.h"

#include <QAction>
#include <QRadioButton>
#include <QTableView>

using namespace klient;
using namespace klient::przelewy;
using namespace klient::test;

namespace {

// Drives the transfer list window from its menu and keyboard and checks what reaches the printer.
// The printouts come in through okna, the recorder catches the output, and modalne answers the
// modal dialogs from prepared scripts. A script must be queued before the command that opens the
// dialog, since the command returns only after the dialog is closed. The recorder is replaced
// between commands, so the counts refer to the last one alone.
class OknoListyWydrukiTest : public BazaListyTest {
protected:
    void SetUp() override {
        BazaListyTest::SetUp();
        WstawWiersz(baza(), QStringLiteral("Skrypt"), {{"SaPrzelewy", 0}});
        G().TytulDialogu = QStringLiteral("Przelewy przygotowane do wysłania ");
        G().DomyslnyFont = QStringLiteral("Lucida Console");
        G().WielkoscFontu = 10;
        d = &zainstalujDrukarkeRejestrujaca();
        modalne.instaluj();
        // Without this the window has no printouts and its print items are disabled, as the last
        // test shows.
        okna.wydruki = wydruki::WydrukiListyPrzelewow();
    }
    void TearDown() override {
        // The modal handler is cleared while modalne still exists, because it is set outside the
        // fixture and would outlast it.
        formy::ustawObslugeModalna({});
        BazaListyTest::TearDown();
    }
    // The copies dialog: Space on the second option when `druga`, then Enter (OK) or Escape.
    void kopie(bool druga, bool ok = true) {
        // The script runs later, when the dialog opens, so the lambda copies druga and ok instead
        // of referring to arguments that are gone by then.
        modalne.potem([=](QDialog& dlg) {
            EXPECT_EQ(dlg.objectName(), "frmIleDrukowacPrzelewow");
            auto& f = static_cast<frmIleDrukowacPrzelewow&>(dlg);
            QRadioButton* wybrana = f.opcja(0)->isChecked() ? f.opcja(0) : f.opcja(1);
            EXPECT_TRUE(f.opcja(0)->isChecked());
            if (druga) QTest::keyClick(f.opcja(1), Qt::Key_Space);
            QTest::keyClick(druga ? f.opcja(1) : wybrana, ok ? Qt::Key_Return : Qt::Key_Escape);
        });
    }
    // Counts the sheets with the given letter by their heading line, so the result is the number
    // of transfers that got that sheet.
    int naglowkow(const QString& litera) const {
        return static_cast<int>(d->linie.filter(QStringLiteral("| %1 | POLECENIE PRZELEWU").arg(litera)).size());
    }
    OknaListy okna;
    ModalneSkrypt modalne;
    DrukarkaRejestrujaca* d = nullptr;
};

TEST_F(OknoListyWydrukiTest, TextOrdersOfOneAndOfEveryTransfer) {
    dodaj(1);
    dodaj(2);
    dodaj(3);
    otworzKolejke();
    frmListaPrzelewow okno(okna);
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));

    // Two copies preselected: Enter prints A and C of the current (last) transfer.
    kopie(false);
    okno.akcja("mnuDrukujJedenPrzelew")->trigger();
    EXPECT_EQ(naglowkow("A"), 1);
    EXPECT_EQ(naglowkow("B"), 0);
    // The number at the end of the fourth line shows that the current transfer, 3, was printed and
    // not the first one.
    EXPECT_TRUE(d->linie[3].endsWith(" 3"));
    EXPECT_EQ(okno.IleMamDrukowac, 2);

    // Four copies: both sheets of every transfer, the list left on its last row.
    d = &zainstalujDrukarkeRejestrujaca();
    kopie(true);
    // Moves the grid to the first transfer, so that ending on number 3 further down is the work of
    // the printout.
    QTest::keyClick(okno.findChild<QTableView*>("grdDataGrid"), Qt::Key_Home);
    okno.akcja("mnuDrukujWszystkiePrzelewy")->trigger();
    EXPECT_EQ(naglowkow("A"), 3);
    EXPECT_EQ(naglowkow("B"), 3);
    // One print job for each transfer, with both of its sheets inside.
    EXPECT_EQ(d->wywolania.count("koniec"), 3);
    EXPECT_TRUE(naNumerze(3));

    // Anuluj prints nothing; the next command still preselects two copies.
    d = &zainstalujDrukarkeRejestrujaca();
    kopie(true, false);
    okno.akcja("mnuDrukujJedenPrzelew")->trigger();
    EXPECT_TRUE(d->wywolania.isEmpty());
    // Escape sets the number of copies to 0, even though the second option had been chosen, and
    // the printer gets no call at all.
    EXPECT_EQ(okno.IleMamDrukowac, 0);
    modalne.potem([](QDialog& dlg) {
        auto& f = static_cast<frmIleDrukowacPrzelewow&>(dlg);
        EXPECT_TRUE(f.opcja(0)->isChecked());
        EXPECT_EQ(f.opcja(0)->text(), "2 - kopie");
        EXPECT_EQ(f.opcja(1)->text(), "4 - kopie");
        nacisnij(dlg, Qt::Key_Escape);
    });
    okno.akcja("mnuDrukujJedenPrzelew")->trigger();
    // Two printouts, the cancelled one and the last look at the options: four dialogs.
    EXPECT_EQ(modalne.pokazane.size(), 4);
}

TEST_F(OknoListyWydrukiTest, BankFormsTwoToAPageInTheTransfersOwnCurrency) {
    G().NowaFormatka = true;
    for (int n = 1; n <= 5; ++n) dodaj(n, {{"Nazwa_odbiorcy_1", QStringLiteral("ODBIORCA %1").arg(n)}});
    // The currency is changed before the queue is opened, so the recordset already reads EUR for
    // transfer 5.
    sql("UPDATE Przelewy SET Waluta = 'EUR' WHERE Numer_przelewu = 5");
    otworzKolejke();
    frmListaPrzelewow okno(okna);
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));

    okno.akcja("mnuDrukujWszystkiePrzelewy")->trigger();   // no dialog with the bank form
    EXPECT_TRUE(modalne.pokazane.isEmpty());
    // Five forms at two a page need three pages, the last one holding a single form.
    EXPECT_EQ(d->wywolania.count("koniec"), 3);
    QStringList odbiorcy = d->linie.filter("ODBIORCA ");
    EXPECT_EQ(odbiorcy, (QStringList{"ODBIORCA 1", "ODBIORCA 2", "ODBIORCA 3", "ODBIORCA 4", "ODBIORCA 5"}));
    EXPECT_EQ(d->linie.filter("EUR").size(), 1);
    EXPECT_EQ(d->linie.filter("PLN").size(), 4);
    // No rows are left in Formatka once the forms are printed.
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM Formatka"), 0);

    // One transfer in two copies: the same form twice on one page.
    d = &zainstalujDrukarkeRejestrujaca();
    modalne.potem([](QDialog& dlg) {
        auto& f = static_cast<frmIleDrukowacPrzelewow&>(dlg);
        // With the bank form the choice starts at one copy and the second option is preselected,
        // the reverse of the text order, so Enter alone gives two.
        EXPECT_EQ(f.opcja(0)->text(), "1 - kopie");
        EXPECT_TRUE(f.opcja(1)->isChecked());
        nacisnij(dlg, Qt::Key_Return);
    });
    okno.akcja("mnuDrukujJedenPrzelew")->trigger();
    // The list stands on transfer 5 after printing all of them. Both copies fit on one page, hence
    // two names but one "koniec".
    EXPECT_EQ(d->linie.filter("ODBIORCA 5"), (QStringList{"ODBIORCA 5", "ODBIORCA 5"}));
    EXPECT_EQ(d->wywolania.count("koniec"), 1);
}

TEST_F(OknoListyWydrukiTest, ListPrintoutsTakeTheCaptionAndF2DrawsTheForm) {
    dodaj(1);
    otworzKolejke();
    frmListaPrzelewow okno(okna);
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    okno.akcja("mnuDrukujListePrzelewow2")->trigger();
    // The title of the list comes from the window's caption; both sides are trimmed because the
    // caption has a trailing blank and the printed title is padded.
    EXPECT_EQ(d->linie[6].trimmed(), okno.windowTitle().trimmed());
    EXPECT_TRUE(d->linie.contains(QString(10, ' ') + "Liczba przelewów 1    suma przelewów:  100,00"));

    d = &zainstalujDrukarkeRejestrujaca();
    QTest::keyClick(okno.findChild<QTableView*>("grdDataGrid"), Qt::Key_F2);
    // The first call is the top edge of the form's outer frame, so F2 draws the form directly,
    // with no dialog in between.
    EXPECT_EQ(d->wywolania.first(), "kreska 0 0 149.86 0");
    EXPECT_EQ(d->wywolania.last(), "koniec");
}

TEST_F(OknoListyWydrukiTest, WithoutPrintoutsTheItemsStayDisabledAndAnEmptyListPrintsNothing) {
    otworzKolejke();
    // An OknaListy left at its defaults carries no printouts, which is enough to disable the four
    // items.
    frmListaPrzelewow bez(OknaListy{});
    for (const char* n : {"mnuDrukujJedenPrzelew", "mnuDrukujWszystkiePrzelewy", "mnuDrukujListePrzelewow", "mnuDrukujListePrzelewow2"})
        EXPECT_FALSE(bez.akcja(QLatin1String(n))->isEnabled()) << n;
    bez.reject();

    // The queue is opened again for the second window after the first has been closed.
    otworzKolejke();
    frmListaPrzelewow okno(okna);
    okno.akcja("mnuDrukujJedenPrzelew")->trigger();
    okno.akcja("mnuDrukujWszystkiePrzelewy")->trigger();
    okno.akcja("mnuDrukujListePrzelewow")->trigger();
    // With no transfers the commands end before the copies dialog, so there is neither a question
    // nor output.
    EXPECT_TRUE(modalne.pokazane.isEmpty());
    EXPECT_TRUE(d->wywolania.isEmpty());
}

} // namespace
