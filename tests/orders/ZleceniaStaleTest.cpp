/*
 * Exercises cancelling and changing a standing order against a database prepared by the shared
 * fixture. Rows for orders and queued dispositions are inserted first, the card is opened to load
 * the orders, and then the call under test runs. OdwolajZlecenie and ModyfikujZlecenie are judged
 * by three traces: the texts put on screen, the rows left in Przelewy, and how often the editor
 * callback was opened. Answers to questions are queued in okna beforehand. StatusZlecenia reads
 * the same queue, so a disposition written by one function decides what the other shows.
 */
#include "orders/ZleceniaStale.h"

#include "BazaZlecen.h"

#include <gtest/gtest.h>

namespace klient::zlecenia {
namespace {

using test::RachunekKarty;

// The editors built here capture this and count into otwarcia, so they must not outlive the test
// that made them.
class ZleceniaStaleTest : public test::BazaZlecen {
protected:
    // Fetches the recordset from Env anew at each call, so a test that closes and reopens the
    // orders works on the new contents.
    db::Recordset& zlecenia() { return db::Env().rsdatZleceniaOkresowe(); }
    QStringList teksty() const { return okna->teksty(); }
    // The editor that saves the row after setting a new amount.
    std::function<void(db::Recordset&)> edytorZapisuje(int kwotaGroszy) {
        // The amount is in grosze, while the Kwota column holds ten-thousandths of a zloty: 9999
        // grosze is 99.99 and is read back as 999900. Nothing reaches the table before
        // UpdateBatch.
        return [this, kwotaGroszy](db::Recordset& rs) {
            ++otwarcia;
            rs.setValue(QStringLiteral("Kwota"), Kwota::zGroszy(kwotaGroszy));
            rs.UpdateBatch(db::adAffectCurrent);
        };
    }
    // Abandoning an edit takes both steps: CancelBatch drops the pending changes of the current
    // row, and EdycjaAnulowana reports the cancellation through the global state.
    std::function<void(db::Recordset&)> edytorAnuluje() {
        return [this](db::Recordset& rs) {
            ++otwarcia;
            rs.CancelBatch(db::adAffectCurrent);
            G().EdycjaAnulowana = true;
        };
    }
    // Zero after a refused call shows that the refusal came before the editor was opened.
    int otwarcia = 0;
};

// One case of the status table: opis labels a failure, zus is the kind stored in the Zus column,
// zmiany overrides columns of the inserted disposition, and tekst is the expected status in UTF-8.
struct Status {
    const char* opis;
    const char* zus;
    QVariantMap zmiany;
    const char* tekst;
};

class StatusZleceniaTest : public test::BazaZlecen, public ::testing::WithParamInterface<Status> {};

TEST_P(StatusZleceniaTest, TellsWhatWaitsInTheQueue) {
    zlecenie(4711, true);
    // The row asks about order 4711 by default; a case may replace even IdZlec through zmiany,
    // which is how the foreign order is made.
    dyspozycja(5, QString::fromLatin1(GetParam().zus), 4711, GetParam().zmiany);
    otworzKarte();
    EXPECT_EQ(StatusZlecenia(baza(), db::Env().rsdatZleceniaOkresowe()), QString::fromUtf8(GetParam().tekst))
        << GetParam().opis;
}

// The first three cases wait in the queue and give a text; a blank kind reads the same as "S".
// Each of the last five changes a single column of a waiting "O" row, and that alone is enough to
// make the status empty. A new condition for waiting needs its own row here.
INSTANTIATE_TEST_SUITE_P(
    Przypadki, StatusZleceniaTest,
    ::testing::Values(Status{"pending change", "O", {}, "Zlecenie w trakcie modyfikacji!"},
                      Status{"pending cancellation", "S", {}, "Zlecenie w trakcie usuwania!"},
                      Status{"another kind with the order's id", " ", {}, "Zlecenie w trakcie usuwania!"},
                      Status{"answered by the bank", "O", {{"Numer_transmisji_2", 3}}, ""},
                      Status{"not waiting", "O", {{"Statut", 0}}, ""},
                      Status{"already carried by a transmission", "O", {{"Numer_transmisji", 2}}, ""},
                      Status{"another order", "O", {{"IdZlec", 4712}}, ""},
                      Status{"another account", "O", {{"NrRach", 2}}, ""}));

TEST_F(ZleceniaStaleTest, TheFirstPendingDispositionByNumberDecides) {
    zlecenie(4711, true);
    // Number 9 goes in before 7 and has the other kind, so picking by insertion order would give a
    // different number and a different text.
    dyspozycja(9, QStringLiteral("O"), 4711);
    dyspozycja(7, QStringLiteral("S"), 4711);
    const auto d = OczekujacaDyspozycja(baza(), 1, 4711);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->numer, 7);
    EXPECT_EQ(StatusZlecenia(d), QStringLiteral("Zlecenie w trakcie usuwania!"));
}

TEST_F(ZleceniaStaleTest, ACancellationCopiesTheOrderAndIsSavedAtOnce) {
    zlecenie(4711, true);
    otworzKarte();
    // One answer is enough for two texts: the first is the question, the second only tells that
    // the row was saved.
    okna->odpowiedzi = {Odpowiedz::Tak};
    OdwolajZlecenie(baza(), zlecenia(), RachunekKarty);
    EXPECT_EQ(teksty(), (QStringList{"Przygotować dyspozycję odwołania zlecenia okresowego?",
                                     "Dyspozycja zapisana, czeka w kolejce przelewów na podpisanie i wysłanie."}));
    // The checks below read columns by position, from 0 for Zus to 23 for Numer_przelewu. A column
    // added in the middle of the list shifts every index after it.
    db::Zapytanie z = baza().przygotuj(QStringLiteral(
        "SELECT Zus, IdZlec, NrRach, Rachunek_nadawcy, Rachunek_odbiorcy, Waluta, Kwota, Nazwa_odbiorcy_1, Nazwa_nadawcy_2, "
        "Tytul_2, DataStart, DataStop, Skok, Bank_nadawca, Bank_odbiorca, Bank_1, Autoryzacje, Statut, Zamknieta, "
        "Numer_transmisji, Operator, Data_przygotowania, Podpis_1, Numer_przelewu FROM Przelewy"));
    ASSERT_TRUE(z.krok());
    EXPECT_EQ(z.tekst(0), QStringLiteral("S"));
    EXPECT_EQ(z.liczba(1), 4711);
    EXPECT_EQ(z.liczba(2), 1);
    EXPECT_EQ(z.tekst(3), RachunekKarty);
    EXPECT_EQ(z.tekst(4), test::RachunekOdbiorcy);
    EXPECT_EQ(z.tekst(5), QStringLiteral("PLN"));
    // 4505000 ten-thousandths is 450.50 PLN.
    EXPECT_EQ(z.liczba(6), 4505000);
    EXPECT_EQ(z.tekst(7), QStringLiteral("WSPÓLNOTA MIESZKANIOWA"));
    EXPECT_EQ(z.tekst(8), QStringLiteral("UL. DŁUGA 5"));
    EXPECT_EQ(z.tekst(9), QStringLiteral("LOKAL 7"));
    // Only the first ten characters, the date, are compared, so a time part after it would not
    // matter.
    EXPECT_EQ(z.tekst(10).left(10), QStringLiteral("2026-04-01"));
    EXPECT_EQ(z.tekst(11).left(10), QStringLiteral("2027-03-01"));
    EXPECT_EQ(z.liczba(12), 1);
    EXPECT_EQ(z.liczba(13), 10201026);
    EXPECT_EQ(z.liczba(14), 10201026);
    EXPECT_EQ(z.tekst(15), QStringLiteral("PKO BP"));
    // Two blank signature slots around the slash; a signed row has the signer's number in one of
    // them, as in "01/  " or "  /03".
    EXPECT_EQ(z.tekst(16), QStringLiteral("  /  "));
    EXPECT_EQ(z.liczba(17), 1);
    // Statut 1 above and Numer_transmisji 0 below are what make the row count as waiting, which
    // the status check at the end relies on.
    EXPECT_EQ(z.liczba(18), 1);
    EXPECT_EQ(z.liczba(19), 0);
    EXPECT_EQ(z.liczba(20), 2);
    EXPECT_EQ(z.tekst(21).left(10), QStringLiteral("2026-03-15"));
    EXPECT_TRUE(z.wartosc(22).isNull());
    EXPECT_GT(z.liczba(23), 0);
    // No second row: one consent writes exactly one disposition.
    EXPECT_FALSE(z.krok());
    // The orders were loaded before the cancellation, yet the status already shows it, since it is
    // looked up in the queue.
    EXPECT_EQ(StatusZlecenia(baza(), zlecenia()), QStringLiteral("Zlecenie w trakcie usuwania!"));
}

TEST_F(ZleceniaStaleTest, RefusalsWriteNothing) {
    // An order set up at the bank.
    zlecenie(4711, false);
    otworzKarte();
    OdwolajZlecenie(baza(), zlecenia(), RachunekKarty);
    ModyfikujZlecenie(baza(), zlecenia(), RachunekKarty, edytorZapisuje(100));
    EXPECT_EQ(teksty(), (QStringList{"Zlecenie zdefiniowane w banku, wymagany kontakt osobisty!",
                                     "Zlecenie zdefiniowane w banku, wymagany kontakt osobisty!"}));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy")), 0);
    EXPECT_EQ(otwarcia, 0);
}

TEST_F(ZleceniaStaleTest, WithoutRight6OrWithoutOrdersNothingHappens) {
    otworzKarte();   // no standing orders
    // With an empty recordset the call returns silently, without even a message about rights.
    OdwolajZlecenie(baza(), zlecenia(), RachunekKarty);
    EXPECT_TRUE(teksty().isEmpty());
    zlecenie(4711, true);
    // Takes right 6 from operator 2, the one the tests run as.
    sql(QStringLiteral("UPDATE Hasla SET Prawo6 = 0 WHERE Numer = 2"));
    // The recordset was opened while there were no orders, so it is closed and loaded again for
    // account 1 to contain the new one.
    db::Env().rsdatZleceniaOkresowe().Close();
    db::Env().datZleceniaOkresowe(1);
    ModyfikujZlecenie(baza(), zlecenia(), RachunekKarty, edytorZapisuje(100));
    EXPECT_EQ(teksty(), QStringList{"Brak uprawnienia  (6)"});
    EXPECT_EQ(otwarcia, 0);
}

TEST_F(ZleceniaStaleTest, PendingDispositionsBlockACancellation) {
    zlecenie(4711, true);
    dyspozycja(5, QStringLiteral("O"), 4711);
    otworzKarte();
    OdwolajZlecenie(baza(), zlecenia(), RachunekKarty);
    // The text names the blocking disposition by its number, 5, and its kind; no question precedes
    // it.
    EXPECT_EQ(teksty(), QStringList{"Już jest dyspozycja 5 modyfikująca zlecenie okresowe!\r\nSprawdź kolejkę przelewów do wysłania."});
    EXPECT_EQ(ileDyspozycji("S"), 0);
}

TEST_F(ZleceniaStaleTest, APendingCancellationBlocksAChange) {
    zlecenie(4711, true);
    dyspozycja(6, QStringLiteral("S"), 4711);
    otworzKarte();
    // The reverse of the case above: a waiting "S" row stops the change before the editor opens.
    ModyfikujZlecenie(baza(), zlecenia(), RachunekKarty, edytorZapisuje(100));
    EXPECT_EQ(teksty(), QStringList{"Już jest dyspozycja 6 likwidująca zlecenie okresowe!\r\nSprawdź kolejkę przelewów do wysłania."});
    EXPECT_EQ(otwarcia, 0);
}

TEST_F(ZleceniaStaleTest, ANewChangeIsSavedByTheEditorAndACancelledOneLeavesNoRow) {
    zlecenie(4711, true);
    otworzKarte();
    // Two answers, because the first change is abandoned and leaves nothing waiting, so the second
    // call has to ask again.
    okna->odpowiedzi = {Odpowiedz::Tak, Odpowiedz::Tak};
    ModyfikujZlecenie(baza(), zlecenia(), RachunekKarty, edytorAnuluje());
    EXPECT_EQ(ileDyspozycji("O"), 0);
    // Read between the two runs, so the saved change must take the very next number, licznik + 1.
    const qint64 licznik = liczba(QStringLiteral("SELECT Przelew FROM Ostatni_Nr_Przelewu"));
    ModyfikujZlecenie(baza(), zlecenia(), RachunekKarty, edytorZapisuje(9999));
    EXPECT_EQ(otwarcia, 2);
    EXPECT_EQ(ileDyspozycji("O"), 1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT Kwota FROM Przelewy")), 999900);
    // The number of the cancelled change stays used.
    EXPECT_EQ(liczba(QStringLiteral("SELECT Numer_przelewu FROM Przelewy")), licznik + 1);
    // The first editor raised EdycjaAnulowana; after the second run both flags are down again.
    EXPECT_FALSE(G().EdycjaRekordu);
    EXPECT_FALSE(G().EdycjaAnulowana);
}

TEST_F(ZleceniaStaleTest, APendingChangeIsReopenedWithoutAQuestion) {
    zlecenie(4711, true);
    dyspozycja(5, QStringLiteral("O"), 4711);
    otworzKarte();
    // Row 5 itself is edited: the count stays at one and 777 grosze is stored as 77700. No answer
    // is queued because no question may appear.
    ModyfikujZlecenie(baza(), zlecenia(), RachunekKarty, edytorZapisuje(777));
    EXPECT_TRUE(teksty().isEmpty());
    EXPECT_EQ(otwarcia, 1);
    EXPECT_EQ(ileDyspozycji("O"), 1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT Kwota FROM Przelewy WHERE Numer_przelewu = 5")), 77700);
}

TEST_F(ZleceniaStaleTest, AMarkedSignedChangeLosesMarkAndSignaturesAndCancellingRestoresThem) {
    zlecenie(4711, true);
    dyspozycja(5, QStringLiteral("O"), 4711,
               {{"Wyslij", true}, {"Podpis_1", "01ABCDEFGHI"}, {"Autoryzacje", "01/  "}});
    // Without right 22 a signed change is refused, as the next test shows.
    sql(QStringLiteral("UPDATE Hasla SET Prawo22 = 1 WHERE Numer = 2"));
    G().AkceptacjaJakPodpis = true;
    otworzKarte();
    okna->odpowiedzi = {Odpowiedz::Tak};
    bool bezPodpisow = false;
    // The check runs inside the editor because only there is the stripped row visible: mark and
    // signatures are already gone from the recordset but not yet from the table. CancelBatch then
    // drops these changes together with the user's own, which leaves the old signature and mark in
    // the table.
    ModyfikujZlecenie(baza(), zlecenia(), RachunekKarty, [&](db::Recordset& rs) {
        bezPodpisow = rs.jestNull(QStringLiteral("Podpis_1")) && rs.jestNull(QStringLiteral("Autoryzacje")) &&
                      !rs.flaga(QStringLiteral("Wyslij"));
        rs.CancelBatch(db::adAffectCurrent);
        G().EdycjaAnulowana = true;
    });
    EXPECT_TRUE(bezPodpisow);
    EXPECT_EQ(teksty(), QStringList{"Dyspozycja modyfikacji zaznaczona do wysłania\nusunąć zaznaczenie i konynuować?"});
    EXPECT_EQ(tekst(QStringLiteral("SELECT Podpis_1 FROM Przelewy")), QStringLiteral("01ABCDEFGHI"));
    EXPECT_EQ(liczba(QStringLiteral("SELECT Wyslij FROM Przelewy")), 1);
    // The journal entry stays although the edit was cancelled. The 36 characters include the blank
    // after 5, so a longer number would not match.
    EXPECT_EQ(tekst(QStringLiteral("SELECT Tresc FROM Dziennik")).left(36), QStringLiteral("Modyfikacja przelewu zaznaczonego 5 "));
}

TEST_F(ZleceniaStaleTest, ASignedChangeNeedsRight22AndConsent) {
    zlecenie(4711, true);
    dyspozycja(5, QStringLiteral("O"), 4711, {{"Podpis_2", "03ABCDEFGHI"}, {"Autoryzacje", "  /03"}});
    otworzKarte();
    // Refused before any question, so no answer is queued for this call.
    ModyfikujZlecenie(baza(), zlecenia(), RachunekKarty, edytorZapisuje(1));
    EXPECT_EQ(teksty(), QStringList{"Brak uprawnienia  (22)"});
    EXPECT_EQ(otwarcia, 0);

    sql(QStringLiteral("UPDATE Hasla SET Prawo22 = 1 WHERE Numer = 2"));
    // Drops the refusal's text, so the next check sees only what the second run shows.
    okna->pokazane.clear();
    okna->odpowiedzi = {Odpowiedz::Tak};
    ModyfikujZlecenie(baza(), zlecenia(), RachunekKarty, edytorZapisuje(1));
    EXPECT_EQ(teksty(), QStringList{"Przelew autoryzowany\nModyfikować ?"});
    EXPECT_EQ(otwarcia, 1);
    // Here the editor saved, so the removal of the signature became permanent, unlike in the
    // cancelled edit above.
    EXPECT_TRUE(wartosc(QStringLiteral("SELECT Podpis_2 FROM Przelewy")).isNull());
    EXPECT_EQ(tekst(QStringLiteral("SELECT Tresc FROM Dziennik")).left(37), QStringLiteral("Modyfikacja przelewu autoryzowanego 5"));
}

} // namespace
} // namespace klient::zlecenia
