// The history's filters, searches and period sums on a small history of one account.
#include "accounts/FiltrHistorii.h"
#include "accounts/SumyOkresu.h"
#include "accounts/SzukanieHistorii.h"

#include "BazaRachunkow.h"
#include "ScriptedDialogs.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>

#include <map>

using namespace klient;
using namespace klient::test;
using namespace klient::rachunki;

// Runs the history's filter, search and period-sum code against six operations of one account,
// with a seventh on another account that must stay out of every result. SetUp inserts the rows and
// then opens the statement recordset over them. The tests work on that shared recordset through
// rs(), so its filter and current row carry over from one step to the next. Row numbers in the
// tests are 1-based positions in booking order, and adding or moving a row in SetUp shifts them.
// The searches also talk to scripted dialogs, whose queued answers and recorded texts show which
// path was taken.
class HistoriaTest : public BazaRachunkowTest {
protected:
    void SetUp() override {
        BazaRachunkowTest::SetUp();
        klient();
        // Amounts and balances are in grosze, and each balance is the one before plus the amount:
        // 100000 - 20000 = 80000, then + 5000 = 85000. The first two -15000 and 0 rows share the
        // date 2026-03-05, and -15000 occurs twice, which the date and amount searches depend on.
        const QString a = QLatin1String(A);
        operacja(1, a, "2026-03-01", 100000, 100000,
                 {{"Nazwa_nadawcy_1", "JAN KOWALSKI"}, {"Rachunek_nadawcy", "99102010260000042270209999"},
                  {"Tytul_1", "FAKTURA 1/2026"}});
        operacja(1, a, "2026-03-02", -20000, 80000,
                 {{"Nazwa_odbiorcy_1", "O'NEIL SP. Z O.O."}, {"Rachunek_odbiorcy", "77102010260000042270207777"},
                  {"Rachunek_nadawcy", a}, {"Tytul_1", "ZAPŁATA"}});
        operacja(1, a, "2026-03-03", 5000, 85000,
                 {{"Nazwa_nadawcy_1", "ANNA KOWALSKA"}, {"Nazwa_nadawcy_2", "UL. DŁUGA 1"}, {"Tytul_2", "ZWROT"}});
        operacja(1, a, "2026-03-05", -15000, 70000,
                 {{"Nazwa_odbiorcy_1", "ZAKŁAD ENERGETYCZNY"}, {"Rachunek_nadawcy", a}});
        // The zero amount is a boundary case: the MA filter shows this row, while the period sums
        // count it among the WN operations.
        operacja(1, a, "2026-03-05", 0, 70000, {{"Nazwa_nadawcy_1", "DŁUGA SPÓŁKA"}});
        operacja(1, a, "2026-03-10", -15000, 55000, {{"Tytul_1", "CZYNSZ"}});
        operacja(2, QLatin1String(B), "2026-03-04", 999900, 999900);   // another account
        // Opened after the inserts, for account 1 only; the range covers all six of its rows.
        db::Env().datWyciagi(1, QStringLiteral("2026-01-01"), QStringLiteral("2026-03-15"));
    }
    db::Recordset& rs() { return db::Env().rsdatWyciagi(); }
    // The amounts (grosze) of the rows shown.
    std::vector<qint64> kwoty() {
        // Walks a clone so that the current row of rs() stays put, because Filtry checks that row
        // right after calling this. The filter text and its bound values are set on the clone
        // explicitly. There is no MoveFirst, so the loop relies on setFilter leaving the clone on
        // the first matching row.
        std::vector<qint64> k;
        auto kopia = rs().Clone();
        kopia->setFilter(rs().Filter(), rs().wartosciFiltra());
        for (; !kopia->Eof(); kopia->MoveNext()) k.push_back(kopia->kwota(QStringLiteral("Kwota")).grosze());
        return k;
    }
    qint64 kwotaBiezaca() { return rs().kwota(QStringLiteral("Kwota")).grosze(); }
    // n counts from 1 and Move is relative, so naWiersz(4) steps three rows on from the first.
    void naWiersz(int n) {
        rs().MoveFirst();
        rs().Move(n - 1);
    }
};

TEST_F(HistoriaTest, Filtry) {
    struct Klik {
        int indeks;
        QString odpowiedz;
    };
    // Conditions add up: MA with WN leaves nothing, since no amount is on both sides, and WN with
    // "energ" cuts three debits down to the one for ZAKŁAD ENERGETYCZNY, whatever the letter case.
    // A cancelled question or an amount that is not a number leaves all six rows.
    struct Przypadek {
        const char* nazwa;
        std::vector<Klik> kliki;
        std::vector<qint64> kwoty;
        bool filtr;   // caption ends with " (filtr)"
    } przypadki[] = {
        {"wszystkie", {}, {100000, -20000, 5000, -15000, 0, -15000}, false},
        {"WN", {{FiltrWN, ""}}, {-20000, -15000, -15000}, true},
        {"MA z zerem", {{FiltrMA, ""}}, {100000, 5000, 0}, true},
        {"MA i WN", {{FiltrMA, ""}, {FiltrWN, ""}}, {}, true},
        {"MA i WN, WN znowu", {{FiltrMA, ""}, {FiltrWN, ""}, {FiltrWN, ""}}, {100000, 5000, 0}, true},
        {"od KOWAL", {{FiltrPrzelewyOd, "KOWAL"}}, {100000, 5000}, true},
        {"do O'NEIL", {{FiltrPrzelewyDo, "O'NEIL"}}, {-20000}, true},
        {"WN i do energ", {{FiltrWN, ""}, {FiltrPrzelewyDo, "energ"}}, {-15000}, true},
        {"kwota z przecinkiem", {{FiltrKwota, "-150,00"}}, {-15000, -15000}, true},
        {"kwota nie liczba", {{FiltrKwota, "abc"}}, {100000, -20000, 5000, -15000, 0, -15000}, false},
        {"anulowane pytanie", {{FiltrZRachunku, ""}}, {100000, -20000, 5000, -15000, 0, -15000}, false},
        {"rachunek odbiorcy", {{FiltrNaRachunek, "77102010260000042270207777"}}, {-20000}, true},
        {"tekst nie zmienia kryterium", {{FiltrZRachunku, "X' OR 1=1 OR 'a'='a"}}, {}, true},
        {"reset", {{FiltrWN, ""}, {FiltrPrzelewyOd, "KOWAL"}, {FiltrWszystkie, ""}},
         {100000, -20000, 5000, -15000, 0, -15000}, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        FiltrOkna f(rs(), QLatin1String(A));
        std::map<int, bool> znaczniki;
        QStringList pytania;
        for (const auto& k : p.kliki) {
            // The map plays the part of the menu ticks: an index not clicked yet reads as false,
            // and the value returned becomes the state passed at the next click. In "MA i WN, WN
            // znowu" the third click passes true for WN, which drops that condition and leaves
            // 100000, 5000 and 0.
            const bool mial = znaczniki[k.indeks];
            znaczniki[k.indeks] = f.UstawFiltr(k.indeks, mial, [&](const QString& pyt, const QString&) {
                pytania << pyt;
                return k.odpowiedz;
            });
        }
        EXPECT_EQ(kwoty(), p.kwoty);
        // The "all" tick must agree with the absence of conditions, also after a refused or
        // cancelled click.
        EXPECT_EQ(f.wszystkieZaznaczone(), f.warunki().pusty());
        // The account number enters the caption with the first click, even one that sets no
        // condition; " (filtr)" needs a condition in force.
        if (p.kliki.empty()) {
            EXPECT_EQ(f.tytul(), QStringLiteral("Historia rachunku"));
        } else {
            EXPECT_EQ(f.tytul(), QStringLiteral("Historia rachunku ") + QLatin1String(A) +
                                     (p.filtr ? QStringLiteral(" (filtr)") : QString()));
            if (!p.kwoty.empty()) {   // the last row shown is current
                EXPECT_EQ(kwotaBiezaca(), p.kwoty.back());
            }
        }
        // rs() outlives each case's FiltrOkna, so the filter is taken off before the next case
        // starts.
        f.UstawFiltr(FiltrWszystkie, false);
    }
}

TEST_F(HistoriaTest, FiltrPytaOPropozycjeZBiezacegoWiersza) {
    FiltrOkna f(rs(), QLatin1String(A));
    naWiersz(2);
    QString propozycja;
    auto zapytaj = [&](const QString&, const QString& p) {
        propozycja = p;
        // An empty answer cancels, so no filter is set and row 4 below still counts over all six
        // rows.
        return QString();
    };
    f.UstawFiltr(FiltrNaRachunek, false, zapytaj);
    EXPECT_EQ(propozycja, QStringLiteral("77102010260000042270207777"));
    naWiersz(4);
    f.UstawFiltr(FiltrKwota, false, zapytaj);
    EXPECT_EQ(propozycja, QStringLiteral("-150,00"));
    // A range without any row: every click answers false and asks nothing.
    rs().Close();
    db::Env().datWyciagi(1, QStringLiteral("2025-01-01"), QStringLiteral("2025-01-31"));
    FiltrOkna pusty(rs(), QLatin1String(A));
    bool zapytano = false;
    EXPECT_FALSE(pusty.UstawFiltr(FiltrPrzelewyOd, false, [&](const QString&, const QString&) {
        zapytano = true;
        return QStringLiteral("X");
    }));
    EXPECT_FALSE(zapytano);
    EXPECT_FALSE(pusty.UstawFiltr(FiltrWszystkie, false));
}

TEST_F(HistoriaTest, SumyOkresuICiaglosc) {
    // Both end dates belong to the period, so rows 2 to 5 count: Ma 50,00, Wn 200,00 + 150,00 =
    // 350,00, difference -300,00. The zero row makes the third WN operation.
    const SumyOkresu s = SumujOkres(rs(), QDate(2026, 3, 2), QDate(2026, 3, 5));
    EXPECT_EQ(TekstSum(s, QDate(2026, 3, 2), QDate(2026, 3, 5)),
              QStringLiteral("Suma operacji za okres\r\n2026-03-02 - 2026-03-05\r\n\r\n"
                             "Ma:     50,00\r\nWn:     350,00\r\nPersaldo: -    300,00\r\n"
                             "Operacji MA:     1\r\nOperacji WN:     3\r\nSuma operacji:     4\r\n\r\n"));

    // A row is continuous when the previous balance plus its amount gives its own balance. In
    // "luka" 1000,00 - 200,00 should give 800,00 but the row says 700,00, so that row's date and
    // amount are reported. The first row has nothing to be compared with, and a previous balance
    // of zero is still a real balance to compare with.
    struct Przypadek {
        const char* nazwa;
        // Balances are compared as rounded to grosze: 8000040 is 800,0040 and counts as 800,00,
        // and 10000050 is 1000,0050, a tie that goes to the even 1000,00.
        std::vector<std::pair<qint64, qint64>> wiersze;   // amount, balance after (in ten-thousandths)
        QString nieciaglosc;
    } przypadki[] = {
        {"ciągła", {{10000000, 10000000}, {-2000000, 8000000}, {500000, 8500000}}, ""},
        {"luka", {{10000000, 10000000}, {-2000000, 7000000}, {500000, 7500000}},
         "Ostatnia nieciągłość: 2026-02-02 Kwota: -   200,00"},
        {"dwie luki, nazwana późniejsza", {{10000000, 10000000}, {-2000000, 7000000}, {500000, 9000000}},
         "Ostatnia nieciągłość: 2026-02-03 Kwota:    50,00"},
        {"po zerowym saldzie", {{-1000000, 0}, {500000, 400000}}, "Ostatnia nieciągłość: 2026-02-02 Kwota:    50,00"},
        {"zerowe saldo ciągłe", {{-1000000, 0}, {500000, 500000}}, ""},
        {"zaokrąglenie", {{10000000, 10000000}, {-2000000, 8000040}}, ""},
        {"zaokrąglenie do parzystej", {{10000000, 10000050}, {0, 10000000}}, ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // Every case reuses account 9, so the previous case's rows have to go first.
        baza().wykonaj(QStringLiteral("DELETE FROM Wyciagi WHERE NrRach = 9"));
        // Rows get successive days from 2026-02-01, so the date in the message tells which row was
        // named: 2026-02-03 is the third.
        int dzien = 1;
        for (const auto& [kwota, saldo] : p.wiersze)
            operacja(9, QStringLiteral("9"), QStringLiteral("2026-02-%1").arg(dzien++, 2, 10, QLatin1Char('0')), 0, 0,
                     {{"Kwota", kwota}, {"Saldo", saldo}});
        db::Recordset r;
        // Continuity compares neighbouring rows, so the order by booking date is part of the test.
        r.Open(baza(), QStringLiteral("SELECT * FROM Wyciagi WHERE NrRach = 9 ORDER BY Data_ksiegowania, Numer"));
        EXPECT_EQ(SumujOkres(r, QDate(2026, 2, 1), QDate(2026, 2, 28)).nieciaglosc, p.nieciaglosc);
    }
}

TEST_F(HistoriaTest, SzukanieKwotyIDaty) {
    auto& d = zainstalujDialogi();
    SzukanieHistorii s;
    naWiersz(1);
    EXPECT_EQ(s.propozycjaKwoty(rs()), QStringLiteral("1000"));

    // -150,00 from the first row: the fourth row; from there the start row matches first.
    s.SzukajKwoty(rs(), QStringLiteral("-150,00"));
    EXPECT_EQ(rs().AbsolutePosition(), 4);
    d.odpowiedzi = {Odpowiedz::Tak};
    // The remembered phrase is the cleaned "-150.00", so the search must accept a dot as well as a
    // comma. Row 4 matches at once, and Tak moves on to the next -15000, in row 6.
    s.SzukajKwoty(rs(), s.SzukanaFraza);
    EXPECT_EQ(rs().AbsolutePosition(), 6);
    EXPECT_EQ(d.teksty().back(), QStringLiteral("Aktualny rekord zawiera szukaną frazę: -150.00\r\nSzukać dalej?"));

    // 150 is not -150: the wrap-around is offered, then "Nie znaleziono", back to the start.
    d.pokazane.clear();
    d.odpowiedzi = {Odpowiedz::Tak};
    s.SzukajKwoty(rs(), QStringLiteral("150"));
    EXPECT_EQ(d.teksty(), QStringList({"Nie znaleziono szukanej frazy: 150\r\nSzukać od początku?", "Nie znaleziono 150"}));
    EXPECT_EQ(rs().AbsolutePosition(), 6);

    // A blank as the thousands separator; the next dialog proposes the cleaned text.
    s.SzukajKwoty(rs(), QStringLiteral("1 000,00"));
    EXPECT_EQ(rs().AbsolutePosition(), 1);
    // The two decimals show that the proposal is the remembered text: the row's own amount would
    // give "1000", as at the start of the test.
    EXPECT_EQ(s.propozycjaKwoty(rs()), QStringLiteral("1000.00"));

    // Dates: the first booking on or after the day; a later day keeps the row.
    naWiersz(6);
    // Starting from row 6 shows that the search also reaches earlier rows. Nothing is booked on
    // 2026-03-04, so the first of the two rows of 2026-03-05 is taken.
    EXPECT_TRUE(SzukanieHistorii::SzukajDaty(rs(), QDate(2026, 3, 4)));
    EXPECT_EQ(rs().AbsolutePosition(), 4);
    d.pokazane.clear();
    EXPECT_FALSE(SzukanieHistorii::SzukajDaty(rs(), QDate(2026, 4, 1)));
    EXPECT_EQ(rs().AbsolutePosition(), 4);
    EXPECT_EQ(d.teksty(), QStringList({"Nie znaleziono szukanej daty: 2026-04-01"}));
}

TEST_F(HistoriaTest, SzukanieFrazy) {
    auto& d = zainstalujDialogi();
    SzukanieHistorii s;
    // A further row whose first name line matches wins over a nearer second line.
    naWiersz(2);
    // Row 3 has "UL. DŁUGA 1" in its second name line and row 5 "DŁUGA SPÓŁKA" in its first. The
    // lower-case phrase also checks that case is ignored for Polish letters.
    s.SzukajFrazy(rs(), PoleFrazy::Nadawca, QStringLiteral("długa"));
    EXPECT_EQ(rs().AbsolutePosition(), 5);

    // From the last row: wrap-around offered; the first row is then the pass's start row.
    naWiersz(6);
    // Tak accepts the wrap-around; Nie then declines to search beyond row 1, so that row stays
    // current.
    d.odpowiedzi = {Odpowiedz::Tak, Odpowiedz::Nie};
    s.SzukajFrazy(rs(), PoleFrazy::Nadawca, QStringLiteral("KOWAL"));
    EXPECT_EQ(rs().AbsolutePosition(), 1);
    EXPECT_EQ(d.teksty(), QStringList({"Nie znaleziono szukanej frazy: KOWAL\r\nSzukać od początku?",
                                       "Aktualny rekord zawiera szukaną frazę: KOWAL\r\nSzukać dalej?"}));

    // Searching on from a match and declining the wrap-around: back to the row searched on.
    d.pokazane.clear();
    // Row 3 itself matches, so Tak searches on; rows 4 to 6 have no such sender, and Nie refuses
    // the wrap-around.
    d.odpowiedzi = {Odpowiedz::Tak, Odpowiedz::Nie};
    naWiersz(3);
    s.SzukajFrazy(rs(), PoleFrazy::Nadawca, QStringLiteral("KOWAL"));
    EXPECT_EQ(d.teksty().back(), QStringLiteral("Nie znaleziono szukanej frazy: KOWAL\r\nSzukać od początku?"));
    EXPECT_EQ(rs().AbsolutePosition(), 3);

    // Searching on past the last row: "Nie znaleziono", back to the last row searched on.
    d.pokazane.clear();
    d.odpowiedzi = {Odpowiedz::Tak};
    naWiersz(6);
    s.SzukajFrazy(rs(), PoleFrazy::Tytul, QStringLiteral("czynsz"));
    EXPECT_EQ(d.teksty(), QStringList({"Aktualny rekord zawiera szukaną frazę: czynsz\r\nSzukać dalej?",
                                       "Nie znaleziono szukanej frazy: czynsz"}));
    EXPECT_EQ(rs().AbsolutePosition(), 6);

    // An apostrophe or a double quote in the phrase is text to find, not criterion syntax.
    d.pokazane.clear();
    naWiersz(1);
    s.SzukajFrazy(rs(), PoleFrazy::Tytul, QStringLiteral("ZWROT\""));
    // The double quote is remembered as a blank.
    EXPECT_EQ(s.SzukanaFraza, QStringLiteral("ZWROT "));
    d.odpowiedzi = {Odpowiedz::Nie};
    // O'NEIL stands in row 2's recipient name, not in a title, so nothing matches and Nie declines
    // the wrap-around.
    s.SzukajFrazy(rs(), PoleFrazy::Tytul, QStringLiteral("O'NEIL"));
    EXPECT_EQ(rs().AbsolutePosition(), 1);

    // Cancelling empties the remembered text.
    s.SzukajFrazy(rs(), PoleFrazy::Tytul, QString());
    EXPECT_TRUE(s.SzukanaFraza.isEmpty());
}
