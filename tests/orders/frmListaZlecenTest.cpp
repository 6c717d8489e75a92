// The currency order list driven from the keyboard: the views, marking, deleting,
// sorting by a header, the editor and signing commands, copying back and printing.
#include "BazaZlecenDewizowych.h"
#include "Klawiatura.h"
#include "common/formy/Kontrolki.h"
#include "orders/formy/frmListaZlecen.h"
#include "transfers/WidokiList.h"

#include <QAction>
#include <QTableView>
#include <gtest/gtest.h>

namespace klient::test {
namespace {

using namespace zlecenia;

// Stands in for the editor, signing and print windows with recorders: SetUp fills `okna` with
// lambdas that append to the lists below, so a test reads from `edycje`, `podpisy`, `wydruki` and
// `listy` which command ran and for which order. The hooks go in before otworz() hands `okna` to
// the window.
class ListaZlecenTest : public BazaZlecenTest {
protected:
    void SetUp() override {
        BazaZlecenTest::SetUp();
        okna.edytor = [this](QWidget*, db::Recordset& rs) {
            // A new order is recorded as -1, an edited one by its number, so one list tells both
            // uses of the editor apart.
            edycje << (G().NowyRekord ? -1 : rs.liczba(QStringLiteral("Numer_przelewu")));
        };
        okna.podpis = [this](QWidget*, db::Recordset&, int slot) { podpisy << slot; };
        okna.drukujZlecenie = [this](const db::Recordset& rs) { wydruki << rs.liczba(QStringLiteral("Numer_przelewu")); };
        okna.drukujListe = [this](db::Recordset&, const QString& t) { listy << t; };
    }

    // The view has to be opened before the window is built, as both work on the recordset
    // `datZlecenia`. processEvents then lets the window finish showing before a test sends keys.
    std::unique_ptr<frmListaZlecen> otworz(bool kolejkaWidok = true) {
        przelewy::OtworzWidok(kolejkaWidok ? przelewy::WidokKolejkiZlecen() : przelewy::WidokArchiwumZlecen(1),
                              QStringLiteral("datZlecenia"));
        auto okno = std::make_unique<frmListaZlecen>(nullptr, okna);
        okno->show();
        QApplication::processEvents();
        return okno;
    }
    qint64 biezacy() { return db::Env().rsdatZlecenia().liczba(QStringLiteral("Numer_przelewu")); }
    QAction& akcja(QWidget& o, const char* n) { return formy::kontrolka<QAction>(o, QLatin1String(n)); }

    OknaListyZlecen okna;
    QList<qint64> edycje;
    QList<int> podpisy;
    QList<qint64> wydruki;
    QStringList listy;
};

TEST_F(ListaZlecenTest, ViewsEnableTheirCommands) {
    // Inserted as 5 then 3, yet 3 is expected to be current: the view orders by number and not by
    // insertion.
    for (int n : {5, 3}) zlecenie({{"Numer_przelewu", n}});
    auto okno = otworz();
    EXPECT_EQ(okno->windowTitle(), "Zlecenia przygotowane do wysłania ");
    EXPECT_EQ(biezacy(), 3);
    const QAbstractItemModel* m = formy::kontrolka<QTableView>(*okno, QStringLiteral("grdDataGrid")).model();
    EXPECT_EQ(m->index(0, 4).data().toString(), "  1 500,00 ");
    EXPECT_EQ(m->index(0, 0).data().toString(), "   ");
    for (const char* n : {"New", "Del", "Mark", "Autoryzuj1", "Autoryzuj2", "mnuAdd", "mnuDel", "mnuMark"})
        EXPECT_TRUE(akcja(*okno, n).isEnabled()) << n;
    EXPECT_FALSE(akcja(*okno, "mnuPrzeniesDoKolejki").isEnabled());
    // The first window is closed before the archive opens, because both views use the same
    // recordset.
    okno->reject();

    auto archiwum = otworz(false);
    EXPECT_FALSE(akcja(*archiwum, "New").isEnabled());
    EXPECT_TRUE(akcja(*archiwum, "mnuPrzeniesDoKolejki").isEnabled());
    nacisnij(*archiwum, Qt::Key_Insert);     // asks the right only
    nacisnij(*archiwum, Qt::Key_Delete);
    EXPECT_TRUE(edycje.isEmpty());
    // Neither key had an effect in the archive: no editor call was recorded and both orders are
    // still in the table.
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM Zlecenia"), 2);
}

TEST_F(ListaZlecenTest, SpaceMarksAtOnceAndUnmarksAfterTheQuestion) {
    zlecenie();
    auto okno = otworz();
    nacisnij(*okno, Qt::Key_Space);
    EXPECT_EQ(liczba("SELECT Wyslij FROM Zlecenia"), 1);
    EXPECT_TRUE(dialogi->pokazane.empty());
    // Answers are used up in order: Nie leaves the mark at 1 after the second Space, Tak clears it
    // to 0 after the third. The first Space asked nothing, so it takes no answer.
    dialogi->odpowiedzi = {Odpowiedz::Nie, Odpowiedz::Tak};
    nacisnij(*okno, Qt::Key_Space);
    EXPECT_EQ(liczba("SELECT Wyslij FROM Zlecenia"), 1);
    nacisnij(*okno, Qt::Key_Space);
    EXPECT_EQ(liczba("SELECT Wyslij FROM Zlecenia"), 0);
    EXPECT_EQ(dialogi->teksty(), (QStringList{"Usunąć zaznaczenie przelewu do wysłania", "Usunąć zaznaczenie przelewu do wysłania"}));
}

TEST_F(ListaZlecenTest, DeleteAsksAndLandsOnTheNextNumber) {
    // The gaps matter: after 57 is deleted the current order must be 60, the next existing number,
    // and neither 58 nor the earlier 55.
    for (int n : {55, 57, 60}) zlecenie({{"Numer_przelewu", n}});
    auto okno = otworz();
    nacisnij(*okno, Qt::Key_Down);
    ASSERT_EQ(biezacy(), 57);
    dialogi->odpowiedzi = {Odpowiedz::Tak};
    nacisnij(*okno, Qt::Key_Delete);
    EXPECT_EQ(dialogi->teksty().last(), "Usunąć przelew ?");
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM Zlecenia WHERE Numer_przelewu = 57"), 0);
    EXPECT_EQ(biezacy(), 60);
}

TEST_F(ListaZlecenTest, HeaderClicksSortUpDownUp) {
    zlecenie({{"Numer_przelewu", 1}, {"Kwota", 30000}});
    zlecenie({{"Numer_przelewu", 2}, {"Kwota", 10000}});
    zlecenie({{"Numer_przelewu", 3}, {"Kwota", 20000}});
    auto okno = otworz();
    const char* naglowki[] = {"Kwota<", "Kwota>", "Kwota<"};
    // The order expected on top after each click. Ascending amounts start with order 2 (10000),
    // descending with order 1 (30000), and the third click returns to ascending instead of
    // dropping the sort.
    const qint64 pierwsze[] = {2, 1, 2};
    for (int i = 0; i < 3; ++i) {
        okno->grdDataGrid_HeadClick(4);
        EXPECT_EQ(okno->naglowek(4), naglowki[i]);
        // The arrow belongs to the sorted column; its neighbour keeps a plain caption.
        EXPECT_EQ(okno->naglowek(3), "Odbiorca");
        EXPECT_EQ(biezacy(), pierwsze[i]);
    }
    // The number stays as the second sort key, so orders of equal amount keep a fixed sequence.
    EXPECT_TRUE(db::Env().tekstPolecenia(QStringLiteral("datZlecenia")).endsWith(QStringLiteral("ORDER BY kwota  , Numer_przelewu")));
}

TEST_F(ListaZlecenTest, EnterEditsInsertAddsAndEscapeRecordsTheQueue) {
    // Closing the list writes its flag to Skrypt, so there has to be a row to hold it. A row added
    // here starts at false, which makes the 1 read below the work of Escape.
    if (liczba("SELECT COUNT(*) FROM Skrypt") == 0) wstaw(QStringLiteral("Skrypt"), {{"SaZlecenia", false}});
    zlecenie();
    auto okno = otworz();
    nacisnij(*okno, Qt::Key_Return);
    nacisnij(*okno, Qt::Key_Insert);
    EXPECT_EQ(edycje, (QList<qint64>{1, -1}));
    nacisnij(*okno, Qt::Key_Escape);
    EXPECT_FALSE(okno->isVisible());
    EXPECT_EQ(liczba("SELECT SaZlecenia FROM Skrypt"), 1);
    // Closing the window also closes the shared recordset; a later view has to open it again.
    EXPECT_FALSE(db::Env().rsdatZlecenia().otwarty());
}

TEST_F(ListaZlecenTest, SigningKeysNeedSigningInUse) {
    zlecenie();
    auto okno = otworz();
    // With the fixture's starting settings F8 does nothing. Once TypAutoryzacji is 1, F8 asks for
    // slot 1 and F9 for slot 2, and while TrwaAutoryzacja is set a further F8 is ignored, which
    // leaves exactly {1, 2}.
    nacisnij(*okno, Qt::Key_F8);
    EXPECT_TRUE(podpisy.isEmpty());
    G().TypAutoryzacji = 1;
    nacisnij(*okno, Qt::Key_F8);
    nacisnij(*okno, Qt::Key_F9);
    G().TrwaAutoryzacja = true;
    nacisnij(*okno, Qt::Key_F8);
    EXPECT_EQ(podpisy, (QList<int>{1, 2}));
}

TEST_F(ListaZlecenTest, ArchivedOrderCopiedBackIntoTheQueue) {
    zlecenie({{"Numer_przelewu", 8}, {"Statut", 5}, {"Numer_transmisji", 4}, {"Numer_transmisji_2", 6}, {"Wyslij", true},
              {"Podpis_1", "07ABC"}, {"Opis", "ODRZUCONE"}, {"Tekst_2", ""}});
    auto okno = otworz(false);
    akcja(*okno, "mnuPrzeniesDoKolejki").trigger();
    // The copy is recognised by transmission number 0; the archived original keeps its 4, so the
    // queries below read a single row.
    ASSERT_EQ(liczba("SELECT COUNT(*) FROM Zlecenia WHERE Numer_transmisji = 0"), 1);
    // In standard SQL joining with a NULL gives NULL, so the match also shows that none of these
    // columns is NULL in the copy. Number 8 becomes 1, status 5 becomes 1, the signature and the
    // description are emptied, and Autoryzacje holds one blank.
    const QString w = tekst("SELECT Numer_przelewu || '|' || Statut || '|' || Numer_transmisji_2 || '|' || Wyslij || '|' || "
                            "Podpis_1 || '|' || Autoryzacje || '|' || Opis || '|' || Data_przygotowania || '|' || Nazwa_odbiorcy_1 "
                            "FROM Zlecenia WHERE Numer_transmisji = 0");
    EXPECT_EQ(w, "1|1|0|0||" + QStringLiteral(" ") + "||2026-03-15|MUSTER GMBH");
    // Checked apart from the joined text, because the empty Tekst_2 of the original arrives as
    // NULL in the copy.
    EXPECT_TRUE(wartosc("SELECT Tekst_2 FROM Zlecenia WHERE Numer_transmisji = 0").isNull());
}

TEST_F(ListaZlecenTest, PrintAllLeavesTheSameOrderCurrent) {
    for (int n : {1, 2, 3}) zlecenie({{"Numer_przelewu", n}});
    auto okno = otworz();
    // Makes order 2 current, neither the first nor the last, so a print run that stopped at either
    // end would be noticed.
    nacisnij(*okno, Qt::Key_Down);
    dialogi->odpowiedzi = {Odpowiedz::Tak, Odpowiedz::Tak};
    akcja(*okno, "mnuDrukujWszystkie").trigger();
    EXPECT_EQ(wydruki, (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(biezacy(), 2);
    akcja(*okno, "mnuDrukujListe").trigger();
    // The list is printed under the window's own title, trailing blank included.
    EXPECT_EQ(listy, QStringList{"Zlecenia przygotowane do wysłania "});
    EXPECT_EQ(dialogi->teksty(), (QStringList{"Drukować wszystkie zlecenia ?", "Drukować listę zleceń ?"}));
}

} // namespace
} // namespace klient::test
