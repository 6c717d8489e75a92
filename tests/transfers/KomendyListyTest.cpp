// The transfer list's commands on a queue of known transfers: marking, deleting with its
// journal, sums per currency, archive operations; and what a second terminal changing
// the same rows meanwhile does to each.
#include "transfers/OperacjeArchiwalne.h"
#include "transfers/Podpisy.h"
#include "transfers/SumyListy.h"
#include "transfers/UsuwaniePrzelewow.h"
#include "transfers/Zaznaczanie.h"

#include "BazaListy.h"
#include "WstawWiersz.h"
#include "common/base/Bledy.h"
#include "common/base/PunktPrzerwania.h"

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::przelewy;
using namespace klient::test;

namespace {

const QString Zmieniony = QStringLiteral("changed by another user");

class KomendyListy : public BazaListyTest {
protected:
    db::Polaczenie& p() { return baza(); }
    // GoogleTest builds a new fixture for each test, so the flag starts as false every time and is
    // then passed to all the marking calls of that test.
    bool ostrzezono = false;
};

// --- Marking -------------------------------------------------------------------------

TEST_F(KomendyListy, ZaznaczenieBiezacegoIPaczkiNiezamknietej) {
    prawa({12});
    dodaj(1);
    // Transfer 2 is in a package that is not closed yet, and transfer 3 carries transmission
    // number -1, which puts it in the package being sent. Each leads to a different refusal below.
    dodaj(2, {{"Zamknieta", false}, {"NumerPaczki", 5}});
    dodaj(3, {{"Wyslij", true}, {"Numer_transmisji", -1}});
    db::Recordset& r = otworzKolejke();

    r.MoveFirst();
    ZaznaczBiezacy(p(), r, ostrzezono);
    EXPECT_EQ(kolumna(1, "Wyslij").toInt(), 1);
    // Marking must leave the window on the same row, because the steps below reach the next
    // transfers with a single MoveNext each.
    EXPECT_TRUE(naNumerze(1));

    r.MoveNext();   // an open package's transfer is refused while the setting is off
    ZaznaczBiezacy(p(), r, ostrzezono);
    EXPECT_EQ(kolumna(2, "Wyslij").toInt(), 0);
    EXPECT_EQ(teksty().last(), QStringLiteral("Przelew z paczki niezamkniętej"));
    // Only the setting changes between the two calls on this row, so the mark that now succeeds
    // shows that the setting alone caused the refusal.
    G().ZaznaczacNiezamkniete = true;
    ZaznaczBiezacy(p(), r, ostrzezono);
    EXPECT_EQ(kolumna(2, "Wyslij").toInt(), 1);

    r.MoveNext();   // unmarking a transfer of the package being sent while another terminal transmits
    obcaBlokada();
    // The number of earlier messages is kept so that the comparison covers just the ones added by
    // the next call: exactly one is expected.
    const auto ile = teksty().size();
    ZaznaczBiezacy(p(), r, ostrzezono);
    EXPECT_EQ(teksty().mid(ile), QStringList{QStringLiteral("Uwaga trwa transmisja")});
    EXPECT_EQ(kolumna(3, "Wyslij").toInt(), 1);
}

TEST_F(KomendyListy, ZaznaczWszystkieIOdznaczWszystkie) {
    prawa({12});
    dodaj(1);
    dodaj(2, {{"Zamknieta", false}});                  // open package: skipped silently
    dodaj(3, {{"Tytul_1", "ZŁY ZNAK ~"}});             // refused by the character check, with its message
    dodaj(4, {{"Wyslij", true}});
    db::Recordset& r = otworzKolejke();
    odpowiedzi({Odpowiedz::Tak});
    // The result counts newly set marks. Transfer 1 is the only one: 2 and 3 are refused, and 4
    // was marked beforehand.
    EXPECT_EQ(ZaznaczWszystkie(p(), r, ostrzezono), 1);
    EXPECT_EQ(kolumna(1, "Wyslij").toInt(), 1);
    EXPECT_EQ(kolumna(2, "Wyslij").toInt(), 0);
    EXPECT_EQ(kolumna(3, "Wyslij").toInt(), 0);
    EXPECT_TRUE(teksty().last().startsWith(QStringLiteral("Niedozwolony znak w tytule")));
    EXPECT_TRUE(naNumerze(4));
    // The flag must be down again when the command ends, since a raised flag makes the next
    // mark-all return 0 without asking, as the following step shows.
    EXPECT_FALSE(G().TrwaAutoryzacja);

    G().TrwaAutoryzacja = true;   // the signing dialog is open: nothing happens, nothing is asked
    const auto ile = teksty().size();
    EXPECT_EQ(ZaznaczWszystkie(p(), r, ostrzezono), 0);
    EXPECT_EQ(teksty().size(), ile);
    G().TrwaAutoryzacja = false;

    prawa({});   // unmarking asks no right
    odpowiedzi({Odpowiedz::Tak});
    // Two marks are removed: the one set on transfer 1 above and the one transfer 4 started with.
    EXPECT_EQ(OdznaczWszystkie(p(), r), 2);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Wyslij = 1")).toInt(), 0);
}

TEST_F(KomendyListy, DrugiTerminalNieTraciZmian) {
    // Another terminal changes rows of the window after it was read. A change of another
    // column survives the mark; a change of the mark itself refuses the whole mark-all.
    prawa({12});
    struct {
        const char* opis;
        const char* zmiana;          // run on the other terminal
        bool odmowa;                 // the mark-all is refused
        // In the second case the single mark is the other terminal's own. Transfers 1 and 3 stay
        // unmarked, so a conflict on one row leaves none of the command's marks behind.
        int zaznaczonePo;            // marked transfers afterwards
    } przypadki[] = {
        {"inna kolumna", "UPDATE Przelewy SET Kwota = 777 WHERE Numer_przelewu = 2", false, 3},
        {"to samo zaznaczenie", "UPDATE Przelewy SET Wyslij = 1 WHERE Numer_przelewu = 2", true, 1},
        {"usunięty", "DELETE FROM Przelewy WHERE Numer_przelewu = 2", true, 0},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        baza().wykonaj(QStringLiteral("DELETE FROM Przelewy"));
        for (int n = 1; n <= 3; ++n) dodaj(n);
        db::Recordset& r = otworzKolejke();
        // The change has to come after the queue is opened, so that the window still holds the old
        // values of transfer 2 when the command writes.
        druga().wykonaj(QString::fromLatin1(c.zmiana), {});
        odpowiedzi({Odpowiedz::Tak});
        if (c.odmowa) {
            // The exception is caught by hand because its error number is checked too. ADD_FAILURE
            // is reached only when the command returns without throwing.
            try {
                ZaznaczWszystkie(p(), r, ostrzezono);
                ADD_FAILURE() << "no refusal";
            } catch (const BladBazy& e) {
                EXPECT_EQ(e.numer(), BladBazy::ZmienionyPrzezInnego);
            }
            // The refused edits must be dropped from the recordset, or a later write could still
            // carry them to the database.
            EXPECT_FALSE(r.maZmiany());
        } else {
            EXPECT_EQ(ZaznaczWszystkie(p(), r, ostrzezono), 3);
            // The other terminal's amount is still there after the mark was saved, so saving does
            // not write back the old amount held by the window.
            EXPECT_EQ(kolumna(2, "Kwota").toInt(), 777);
        }
        EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Wyslij = 1")).toInt(), c.zaznaczonePo);
        // Checked for the refused cases as well: the flag has to be lowered even when the command
        // is left by an exception.
        EXPECT_FALSE(G().TrwaAutoryzacja);
    }
}

TEST_F(KomendyListy, StanKolejkiLiczyCalaKolejkeNieOkno) {
    // The state is read back from this row, which starts at 0, so the 1 expected later can only
    // come from the call.
    WstawWiersz(baza(), QStringLiteral("Skrypt"), {{"SaPrzelewy", 0}});
    dodaj(1);
    dodaj(2, {{"Wyslij", true}, {"Operator", 3}});   // marked by another operator, hidden by the window's filter
    otworzKolejke();
    zapytanie.ustawFiltr(filtr::Operator, WarunekOperatora(2));
    OdswiezListe(zapytanie);
    // The window now shows transfer 1 alone, and it is unmarked. The result is still true because
    // the marked transfer 2 is found in the table and not in the filtered window.
    EXPECT_TRUE(ZapiszStanKolejki(baza()));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT SaPrzelewy FROM Skrypt")).toInt(), 1);
    // With a transmission number both transfers leave the queue. Transfer 2 is still marked, yet
    // the state drops to 0, so a mark counts only inside the queue.
    baza().wykonaj(QStringLiteral("UPDATE Przelewy SET Numer_transmisji = 5"));
    EXPECT_FALSE(ZapiszStanKolejki(baza()));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT SaPrzelewy FROM Skrypt")).toInt(), 0);
}

// --- Deleting --------------------------------------------------------------------------

TEST_F(KomendyListy, UsuniecieBiezacegoZWpisem) {
    prawa({11});
    // Stored in ten-thousandths, 12345000 appears in the journal entry as 1 234,50.
    dodaj(1, {{"Kwota", 12345000}, {"Nazwa_odbiorcy_1", "JAN KOWALSKI"}});
    dodaj(2);
    db::Recordset& r = otworzKolejke();
    r.MoveFirst();
    odpowiedzi({Odpowiedz::Tak});
    EXPECT_TRUE(UsunBiezacy(p(), r));
    EXPECT_EQ(teksty().first(), QStringLiteral("Usunąć przelew numer 1?"));
    EXPECT_FALSE(kolumna(1, "Numer_przelewu").isValid());
    EXPECT_EQ(dziennik(), QStringList{QStringLiteral("Usunięcie przelewu:1 kwota:1 234,50 JAN KOWALSKI")});
    // The deleted row was current, so the window moves on to the next one.
    EXPECT_TRUE(naNumerze(2));
}

TEST_F(KomendyListy, UsuwanieZbiorczePrawo18ITransmisja) {
    struct {
        const char* opis;
        std::initializer_list<int> prawa;
        bool tylkoZaznaczone;
        // Without right 18 the operator's own transfers 1 and 2 go, while 3 and 4 belong to
        // operator 3 and stay. With it only transfer 5, in the package being sent, is left.
        // Limited to marked ones, the deletion takes 1 and 3.
        std::vector<int> zostaja;
        // Two foreign transfers are met in the first case, but the refusal is shown once for the
        // whole command.
        int odmowy;   // messages "Brak uprawnienia  (18)"
    } przypadki[] = {
        {"bez prawa 18: cudze zostają, odmowa raz", {11}, false, {3, 4, 5}, 1},
        {"z prawem 18 wszystkie poza wysyłanymi", {11, 18}, false, {5}, 0},
        {"tylko zaznaczone", {11, 18}, true, {2, 4, 5}, 0},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        baza().wykonaj(QStringLiteral("DELETE FROM Przelewy"));
        // Hasla and the journal are emptied with the transfers, so that a case does not start with
        // the rights of the one before and the journal holds only its own deletions.
        baza().wykonaj(QStringLiteral("DELETE FROM Hasla"));
        baza().wykonaj(QStringLiteral("DELETE FROM Dziennik"));
        prawa(c.prawa);
        dodaj(1, {{"Wyslij", true}});
        dodaj(2);
        dodaj(3, {{"Operator", 3}, {"Wyslij", true}});
        dodaj(4, {{"Operator", 3}});
        dodaj(5, {{"Numer_transmisji", -1}, {"Wyslij", true}});   // in the package being sent
        db::Recordset& r = otworzKolejke();
        r.MoveFirst();
        obcaBlokada();
        const auto przed = teksty().size();
        odpowiedzi({Odpowiedz::Tak});
        int usuniete = 0;
        // The command reports true even when some transfers had to stay. How many really went is
        // returned through the last argument.
        EXPECT_TRUE(UsunPrzelewy(p(), r, c.tylkoZaznaczone, &usuniete));
        std::vector<int> zostaja;
        db::Zapytanie q = baza().przygotuj(QStringLiteral("SELECT Numer_przelewu FROM Przelewy ORDER BY 1"));
        while (q.krok()) zostaja.push_back(static_cast<int>(q.liczba(0)));
        EXPECT_EQ(zostaja, c.zostaja);
        // One journal entry for each deleted transfer, and none for those that were kept.
        EXPECT_EQ(dziennik().size(), usuniete);
        EXPECT_EQ(teksty().mid(static_cast<int>(przed)).count(QStringLiteral("Brak uprawnienia  (18)")), c.odmowy);
    }
}

// A check that finds the transmission lock free waits the settling: a command over many
// rows of the package being sent waits it once, not once a row.
TEST_F(KomendyListy, PolecenieZbiorczeCzekaUstalenieRaz) {
    struct {
        const char* opis;
        std::function<void(db::Recordset&)> polecenie;
        int ustalenia;   // the first check before the question, the next over the rows
    } przypadki[] = {
        {"usuwanie", [&](db::Recordset& r) { UsunPrzelewy(p(), r, false, nullptr); }, 2},
        {"usuwanie podpisów", [&](db::Recordset& r) { UsunWszystkiePodpisy(p(), r); }, 2},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        baza().wykonaj(QStringLiteral("DELETE FROM Przelewy"));
        prawa({11, 18, 22, 24});
        // Twenty rows make the difference plain: a wait for every row would bring the count to
        // about twenty instead of two. No other terminal holds the lock here, so the check finds
        // it free.
        for (int n = 1; n <= 20; ++n) dodaj(n, {{"Numer_transmisji", -1}, {"Wyslij", true}, {"Podpis_1", "X"}});
        db::Recordset& r = otworzKolejke();
        r.MoveFirst();
        int ustalenia = 0;
        // The action runs each time the code passes the named point, which turns the waits into a
        // number that can be compared.
        ustawAkcjePunktu("blokada-ustalenie", [&] { ++ustalenia; });
        odpowiedzi({Odpowiedz::Tak});
        c.polecenie(r);
        // The action refers to a counter local to this pass of the loop, so it has to be taken off
        // before the counter goes out of scope.
        ustawAkcjePunktu("blokada-ustalenie", nullptr);
        EXPECT_EQ(ustalenia, c.ustalenia);
    }
}

TEST_F(KomendyListy, PrzelewWyslanyPrzezInnyTerminalNieZnikaIBezWpisu) {
    prawa({11});
    dodaj(1);
    dodaj(2);
    db::Recordset& r = otworzKolejke();
    // The transfer is sent after the window was read, so the window still shows it as deletable.
    // The deletion has to go by the state in the database.
    druga().wykonaj(QStringLiteral("UPDATE Przelewy SET Numer_transmisji = 9 WHERE Numer_przelewu = 2"), {});
    r.MoveFirst();
    odpowiedzi({Odpowiedz::Tak});
    int usuniete = 0;
    UsunPrzelewy(p(), r, false, &usuniete);
    EXPECT_EQ(usuniete, 1);
    // The row survives with the number given by the other terminal, and the journal below mentions
    // transfer 1 alone.
    EXPECT_EQ(kolumna(2, "Numer_transmisji").toInt(), 9);
    ASSERT_EQ(dziennik().size(), 1);
    EXPECT_TRUE(dziennik().first().startsWith(QStringLiteral("Usunięcie przelewu:1 ")));
}

// --- Sums --------------------------------------------------------------------------------

TEST_F(KomendyListy, SumyWedlugWalut) {
    dodaj(1, {{"Wyslij", true}, {"Kwota", 1000000}});
    dodaj(2, {{"Wyslij", true}, {"Kwota", 500000}});
    dodaj(3, {{"Kwota", 250000}});
    db::Recordset& r = otworzKolejke();
    r.MoveFirst();
    r.MoveNext();
    const SumyWalut jedna = SumujPrzelewy(r);
    // Summing covers all the rows but must put the window back on the transfer that was current.
    EXPECT_TRUE(naNumerze(2));
    EXPECT_EQ(TekstPodsumowania(jedna, true, QStringLiteral("Przelewy")).toStdString(),
              QStringLiteral("Przelewy\r\rPrzelewy zaznaczone: 2\r\nSuma zaznaczonych:    150,00\r\r"
                             "Przelewy niezaznaczone: 1\r\nSuma niezaznaczonych:    25,00\r\r"
                             "Ilość wszystkich przelewów: 3\r\nKwota wszystkich przelewów:    175,00").toStdString());
    // The currency is changed directly in the table, so the list is refreshed before the sums are
    // taken; the recordset would otherwise still hold PLN for transfer 2.
    baza().wykonaj(QStringLiteral("UPDATE Przelewy SET Waluta = 'EUR' WHERE Numer_przelewu = 2"));
    OdswiezListe(zapytanie);
    const SumyWalut dwie = SumujPrzelewy(r);
    ASSERT_EQ(dwie.size(), 2u);
    EXPECT_EQ(dwie.at(QStringLiteral("EUR")).sumaZaznaczonych, Kwota::zZlotych(50));
    // Marked and unmarked together: 100,00 from transfer 1 and 25,00 from transfer 3.
    EXPECT_EQ(dwie.at(QStringLiteral("PLN")).suma(), Kwota::zZlotych(125));
    EXPECT_EQ(TekstPodsumowania(dwie, false, QString()),
              QStringLiteral("Przelewy: 3\nSuma: 50,00 EUR; 125,00 PLN\n"));
}

TEST_F(KomendyListy, PrzelewyWRealizacji) {
    dodaj(1, {{"Numer_transmisji", 3}, {"Data_wyslania", "2026-03-01"}, {"Kwota", 100000}});   // 14 days ago
    dodaj(2, {{"Numer_transmisji", 3}, {"Data_wyslania", "2026-02-28"}, {"Kwota", 100000}});   // 15 days ago
    // The second transmission number means the bank has answered, so this transfer is no longer in
    // progress and enters neither total.
    dodaj(3, {{"Numer_transmisji", 3}, {"Numer_transmisji_2", 4}, {"Data_wyslania", "2026-03-10"}});
    dodaj(4, {{"Numer_transmisji", 3}, {"Data_wyslania", "2026-03-16"}, {"Kwota", 20000}});    // planned tomorrow
    PokazPrzelewyWRealizacji(baza());
    // Transfers 1 and 4 count: 10,00 and 2,00. The fourteenth day back is still inside the two
    // weeks, the fifteenth is not, and a date in the future is not cut off.
    EXPECT_EQ(teksty().last(), QStringLiteral("Przelewy w realizacji z ostatnich 2 tygodni\rKwota: 12,00\rIlość: 2"));
    // This line has the opposite limits: no oldest date, but nothing after today. Transfers 1 and
    // 2 give 20,00, and tomorrow's transfer 4 is left out.
    EXPECT_EQ(LiniaWRealizacji(baza()), QStringLiteral("Ilość przelewów w realizacji z datą do dziś 2 na kwotę: 20,00"));
}

// The line under the list shows its sum as every window shows an amount.
TEST_F(KomendyListy, LiniaWRealizacjiPiszeKwoteJakOkna) {
    // An SQL sum over no rows is null, and the line still has to read 0,00.
    EXPECT_EQ(LiniaWRealizacji(baza()), QStringLiteral("Ilość przelewów w realizacji z datą do dziś 0 na kwotę: 0,00"));
    dodaj(1, {{"Numer_transmisji", 3}, {"Data_wyslania", "2026-03-10"}, {"Kwota", 12345000}});
    EXPECT_EQ(LiniaWRealizacji(baza()), QStringLiteral("Ilość przelewów w realizacji z datą do dziś 1 na kwotę: 1 234,50"));
}

// --- Archive operations and bulk changes -----------------------------------------------

TEST_F(KomendyListy, PrzeniesienieDoKolejki) {
    prawa({6});
    baza().wykonaj(QStringLiteral("UPDATE Ostatni_Nr_Przelewu SET Przelew = 40"));
    // Nearly every field gets a value that a queued transfer must not have, so anything copied by
    // mistake shows up in the comparison below.
    dodaj(7, {{"Statut", 3}, {"Opis", "ODRZUCONY"}, {"Numer_transmisji", 5}, {"Numer_transmisji_2", 6},
              {"Podpis_1", "01ABCDEFGHI"}, {"Autoryzacje", "01/  "}, {"Wyslij", true}, {"Wycofaj", true},
              {"NumerPaczki", 12}, {"Paczka", true}, {"Zamknieta", true}, {"Operator", 3}, {"Kwota", 4200},
              {"Data_wyslania", "2025-12-01"}, {"Czas", "12:00:00"}});
    db::Recordset& r = otworzWszystkie();
    r.MoveFirst();
    odpowiedzi({Odpowiedz::Tak});
    // The result is the number of the new transfer, one above the last number used, 40.
    EXPECT_EQ(PrzeniesDoKolejki(baza(), r), 41);
    db::Zapytanie q = baza().przygotuj(QStringLiteral(
        "SELECT Statut, Opis, Numer_transmisji, Numer_transmisji_2, Podpis_1, Autoryzacje, Wyslij, Wycofaj, NumerPaczki, "
        "Paczka, Zamknieta, Operator, Kwota, Data_wyslania, Data_przygotowania, Czas FROM Przelewy WHERE Numer_przelewu = 41"));
    ASSERT_TRUE(q.krok());
    // The values follow the column order of the SELECT. Status, transmissions, signature, marks
    // and package are reset and both dates become today's, while the operator and the amount are
    // carried over.
    const QVariantList oczekiwane{1, "", 0, 0, QVariant(), "  /  ", 0, 0, 0, 0, 1, 3, 4200, "2026-03-15", "2026-03-15", ""};
    for (int i = 0; i < oczekiwane.size(); ++i) {
        SCOPED_TRACE(q.nazwaKolumny(i).toStdString());
        EXPECT_EQ(q.wartosc(i).toString(), oczekiwane[i].toString());
        // Null and empty text look the same as strings, so this comparison is what separates a
        // null signature from the empty description and time.
        EXPECT_EQ(q.wartosc(i).isNull(), oczekiwane[i].isNull());
    }
    EXPECT_EQ(kolumna(7, "Statut").toInt(), 3);   // the archived transfer stays as it was
}

TEST_F(KomendyListy, ZmianaDatyWymagaPrawa6BlokadyIWpisu) {
    dodaj(1, {{"Data_wyslania", "2026-03-16"}});
    dodaj(2, {{"Data_wyslania", "2026-03-18"}});
    przelewy::OknaListy okna;
    // These functions take the place of the dialogs: they leave the choice in the globals, where
    // the command reads it.
    okna.podajDate = [] {
        G().DataOd = QDate(2026, 3, 20);
        G().TekstDialogu = QStringLiteral("2026-03-20");
    };
    db::Recordset& r = otworzKolejke();

    prawa({});   // without right 6
    EXPECT_EQ(ZmienDate(baza(), r, okna), 0);
    EXPECT_EQ(teksty().last(), QStringLiteral("Brak uprawnienia  (6)"));

    baza().wykonaj(QStringLiteral("DELETE FROM Hasla"));
    prawa({6});
    obcaBlokada();   // another terminal transmits
    odpowiedzi({Odpowiedz::Tak});
    EXPECT_EQ(ZmienDate(baza(), r, okna), 0);
    EXPECT_EQ(teksty().last(), QStringLiteral("Uwaga trwa transmisja"));
    // A refused change must leave the old date in place, not just return 0.
    EXPECT_EQ(kolumna(1, "Data_wyslania").toString(), QStringLiteral("2026-03-16"));
}

TEST_F(KomendyListy, ZmianaDatyIRachunku) {
    prawa({6});
    rachunek(QStringLiteral("22102010260000042270202222"), 2, true, {2});
    dodaj(1, {{"Data_wyslania", "2026-03-16"}, {"NrRach", 1}});
    // This transfer is debited from a different account, which shows later that the account change
    // does not spread to it.
    dodaj(2, {{"Data_wyslania", "2026-03-18"}, {"Rachunek_nadawcy", "33333333333333333333333333"}});
    przelewy::OknaListy okna;
    okna.podajDate = [] {
        G().DataOd = QDate(2026, 3, 20);
        G().TekstDialogu = QStringLiteral("2026-03-20");
    };
    okna.wybierzRachunek = [] {
        G().WybranyRachunek = QStringLiteral("22102010260000042270202222");
        G().WybranyNrRach = 2;
    };
    db::Recordset& r = otworzKolejke();
    odpowiedzi({Odpowiedz::Tak});
    EXPECT_EQ(ZmienDate(baza(), r, okna), 2);
    EXPECT_EQ(kolumna(1, "Data_wyslania").toString(), QStringLiteral("2026-03-20"));
    EXPECT_EQ(kolumna(2, "Data_wyslania").toString(), QStringLiteral("2026-03-20"));
    EXPECT_EQ(dziennik(), (QStringList{QStringLiteral("Zmiana daty przelewu 1 na 2026-03-20"),
                                        QStringLiteral("Zmiana daty przelewu 2 na 2026-03-20")}));
    EXPECT_FALSE(QFile::exists(katalog() + QStringLiteral("/TrwaTran.dat")));   // the lock is given up

    r.MoveFirst();
    odpowiedzi({Odpowiedz::Tak});
    EXPECT_EQ(ZmienRachunek(baza(), r, okna), 1);
    EXPECT_EQ(kolumna(1, "Rachunek_nadawcy").toString(), QStringLiteral("22102010260000042270202222"));
    // The account's number in the list has to change together with the account itself, or the two
    // columns would point to different accounts.
    EXPECT_EQ(kolumna(1, "NrRach").toInt(), 2);
    EXPECT_EQ(kolumna(2, "Rachunek_nadawcy").toString(), QStringLiteral("33333333333333333333333333"));
    // The first two entries come from the date change. Joining the rest into one string makes the
    // check fail on a surplus entry as well as on a wrong one.
    EXPECT_EQ(dziennik().mid(2).join(QLatin1Char(' ')).toStdString(),
              "Zmiana rachunku przelewu 1 z 11102010260000042270201111 na 22102010260000042270202222");
}

TEST_F(KomendyListy, OdrzucenieRecznieIProsbaOWycofanie) {
    prawa({6});
    dodaj(1, {{"Numer_transmisji", 8}});
    dodaj(2);
    db::Recordset& r = otworzWszystkie();
    r.MoveLast();   // never sent: refused before the right is asked
    OdrzucRecznie(baza(), r);
    EXPECT_EQ(teksty().last(), QStringLiteral("Opcja niedostępna dla tego przelewu"));
    r.MoveFirst();
    odpowiedzi({Odpowiedz::Tak});
    ProsbaOWycofanie(baza(), r);
    EXPECT_EQ(kolumna(1, "Wycofaj").toInt(), 1);
    // The description holds the date and time of the request with a two-digit year, so the test
    // depends on a fixed clock.
    EXPECT_EQ(kolumna(1, "Opis").toString(), QStringLiteral("Prośba o wycofanie 26-03-15 10:20"));
    // Transfer 1 has been sent, so this time the first check passes and the missing right 1 stops
    // the command. Right 6 was enough for the request above.
    OdrzucRecznie(baza(), r);
    EXPECT_EQ(teksty().last(), QStringLiteral("Brak uprawnienia  (1)"));
    EXPECT_EQ(dziennik(), QStringList{QStringLiteral("Prośba o wycofanie, przelew nr 1")});
}

} // namespace

// --- Printing ----------------------------------------------------------------------------

#include "transfers/DaneFormatki.h"

namespace {

TEST_F(KomendyListy, WartosciFormatkiWWalucieIZNotaKsiegowania) {
    struct {
        QVariantMap zmiany;
        const char* waluta;
        bool bezNoty;
        // The booking note needs an answering transmission: the second case has one and shows its
        // arrival date, while the third has the same status without one and gets an empty text.
        const char* podpis;
    } przypadki[] = {
        {{{"Waluta", "EUR"}, {"Statut", 1}}, "EUR", true, ""},
        {{{"Statut", 0}, {"Numer_transmisji", 3}, {"Numer_transmisji_2", 4}, {"Data_dotarcia", "2026-03-12"}}, "PLN", false,
         " (księg. 2026-03-12)"},
        {{{"Statut", 0}, {"Numer_transmisji", 3}}, "PLN", false, ""},   // realized without an answering transmission
    };
    for (const auto& c : przypadki) {
        baza().wykonaj(QStringLiteral("DELETE FROM Przelewy"));
        dodaj(1, z(c.zmiany, {{"Nazwa_odbiorcy_2", "UL.  KRÓTKA 1"}, {"Tytul_1", "FV 1"}, {"Tytul_2", "FV 2"}}));
        // All transfers are opened instead of the queue, because two of the cases already have a
        // transmission number and would not be listed there.
        db::Recordset& r = otworzWszystkie();
        r.MoveFirst();
        const DaneFormatki d = WartosciFormatki(r);
        EXPECT_EQ(d.waluta, QLatin1String(c.waluta));
        EXPECT_EQ(d.bezNoty, c.bezNoty);
        // The note contains a Polish letter, so it is read as UTF-8; Latin-1 is enough for the
        // currency codes.
        EXPECT_EQ(d.podpis, QString::fromUtf8(c.podpis));
        // The two name lines are joined with a space, and the double space inside the second one
        // is reduced to a single space.
        EXPECT_EQ(d.odbiorca, QStringLiteral("ODBIORCA UL. KRÓTKA 1"));
        EXPECT_EQ(d.tytul, QStringLiteral("FV 1 FV 2"));
        EXPECT_EQ(d.kwota, Kwota::zZlotych(100));
    }
}

} // namespace
