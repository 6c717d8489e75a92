// The account list's order, narrowing and find; deleting an account; the account list
// file; the card's save; the ticks.
#include "accounts/KartaRachunku.h"
#include "accounts/ListaRachunkow.h"
#include "accounts/PlikRachunkow.h"
#include "accounts/UsuniecieRachunku.h"
#include "accounts/Zaznaczenia.h"

#include "BazaRachunkow.h"
#include "db/Recordset.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace klient;
using namespace klient::test;
using namespace klient::rachunki;

// Covers the account list and what can be done to an account in it: sorting, narrowing, searching,
// exporting, editing, ticking and deleting. List tests work on the recordset from lista() and
// check its rows or its current row, since filters and searches act on that shared cursor. Tests
// that write then read the tables back with SQL through ile and wartosc, so they see what reached
// the database and not what the recordset holds. Failures are provoked in the database itself, to
// show that a refused change leaves no partial trace.
class RachunkiTest : public BazaRachunkowTest {
protected:
    void SetUp() override {
        BazaRachunkowTest::SetUp();
        klient();
    }
    // A null result converts to 0 and would look like a real count, so the queries passed here are
    // aggregates that yield a number even when no row matches.
    qint64 ile(const QString& sql, const QVariantList& p = {}) { return wartosc(sql, p).toLongLong(); }
};

// Clicks are column numbers counted from 1, replayed from state 5, the ascending Identyfikator
// order. Clicking the sorted column reverses it and another column starts ascending: 1 gives
// "Rachunek<", 1 again gives "Rachunek>". The mark sits only on the column sorted last, so 2 then
// 3 marks "Wal".
TEST_F(RachunkiTest, PorzadekINaglowki) {
    struct Przypadek {
        std::vector<int> kliki;
        QStringList kolejnosc;
        QStringList naglowki;
    } przypadki[] = {
        {{5}, {"TAJNY", "STARY", "FIRMA", "EUR'O"}, {"Rachunek", "Saldo", "Wal", "M", "Identyfikator>"}},
        {{1}, {"FIRMA", "EUR'O", "TAJNY", "STARY"}, {"Rachunek<", "Saldo", "Wal", "M", "Identyfikator"}},
        {{1, 1}, {"STARY", "TAJNY", "EUR'O", "FIRMA"}, {"Rachunek>", "Saldo", "Wal", "M", "Identyfikator"}},
        {{2, 3}, {"EUR'O"}, {"Rachunek", "Saldo", "Wal<", "M", "Identyfikator"}},   // ties after the first
    };
    for (const auto& p : przypadki) {
        int stan = 5;
        for (int c : p.kliki) stan = NastepnySort(stan, c);
        UstawPorzadekListy(stan);
        const QStringList k = identyfikatory(lista());
        // A single expected name means that only the first row is compared, because the order
        // among equal currencies is not fixed.
        EXPECT_EQ(p.kolejnosc.size() == 1 ? k.mid(0, 1) : k, p.kolejnosc);
        EXPECT_EQ(NaglowkiListy(stan), p.naglowki);
    }
    // Goes back to the ascending order after the last case sorted by currency.
    UstawPorzadekListy(5);
    EXPECT_EQ(identyfikatory(lista()), QStringList({"EUR'O", "FIRMA", "STARY", "TAJNY"}));
}

// The text is a case-insensitive beginning of the identifier, not a fragment: "t" finds TAJNY but
// not STARY. Wildcards and the apostrophe are matched as plain characters, so "*" and "%" find
// nothing.
TEST_F(RachunkiTest, ZawezenieIZnajdowanieIdentyfikatora) {
    db::Recordset& r = lista();
    struct Przypadek {
        bool tylkoJawne;
        QString poczatek;
        QStringList widoczne;
    } przypadki[] = {
        {true, "", {"EUR'O", "FIRMA", "STARY"}},
        {false, "", {"EUR'O", "FIRMA", "STARY", "TAJNY"}},
        {true, "t", {}},
        {false, "t", {"TAJNY"}},
        {true, "eur'", {"EUR'O"}},
        {true, "*", {}},
        {true, "%", {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.poczatek.toStdString());
        // Each filter replaces the one before it on the same recordset; if they added up, the
        // second case could not bring TAJNY back.
        FiltrListy{p.tylkoJawne, p.poczatek}.zastosuj(r);
        EXPECT_EQ(identyfikatory(r), p.widoczne);
    }
    FiltrListy{true, {}}.zastosuj(r);
    // Starting from the last row, STARY, makes the search for "fi" reach a row above the current
    // one.
    r.MoveLast();
    EXPECT_TRUE(ZnajdzIdentyfikator(r, QStringLiteral("fi")));
    EXPECT_EQ(r.tekst("Identyfikator"), QStringLiteral("FIRMA"));
    EXPECT_FALSE(ZnajdzIdentyfikator(r, QStringLiteral("F*")));   // a star is a star
    // A search without a hit leaves the current row where it was, so the user's selection does not
    // jump.
    EXPECT_EQ(r.tekst("Identyfikator"), QStringLiteral("FIRMA"));
    EXPECT_TRUE(ZnajdzIdentyfikator(r, QStringLiteral("EUR'")));
    EXPECT_FALSE(ZnajdzIdentyfikator(r, QStringLiteral("TAJ")));   // hidden by the list's filter
    EXPECT_EQ(r.tekst("Identyfikator"), QStringLiteral("EUR'O"));
}

// The deletion takes the account's row, access rows, current and booked operations (of every
// internal number it had) and writes its journal line; a failure of its first transaction
// leaves the account whole.
TEST_F(RachunkiTest, UsuniecieRachunkuZabieraJegoZapisyABladZostawiaGoCalego) {
    const QString a = QLatin1String(A);
    operacja(1, a, "2026-03-01", 100, 100);
    // Booked operations have to be matched by account number: deleting by internal number 1 alone
    // would leave this row behind.
    operacja(7, a, "2026-03-02", 100, 200);   // another internal number, the same account
    operacja(2, QLatin1String(B), "2026-03-02", 100, 200);
    biezaca(a, 500);
    biezaca(QLatin1String(B), 500);
    UsunRachunek(baza(), a, 1);
    EXPECT_EQ(ile("SELECT COUNT(*) FROM Wyciagi WHERE Rachunek = ?", {a}), 0);
    // Of the three booked operations only B's remains, which shows that the deletion does not
    // spill over to another account.
    EXPECT_EQ(ile("SELECT COUNT(*) FROM Wyciagi"), 1);
    EXPECT_EQ(ile("SELECT COUNT(*) FROM Biezace"), 1);
    EXPECT_EQ(ile("SELECT COUNT(*) FROM RachunkiDostepne WHERE NrRach = 1"), 0);
    EXPECT_EQ(ile("SELECT COUNT(*) FROM Rachunki WHERE NrRach = 1"), 0);
    EXPECT_EQ(ile("SELECT COUNT(*) FROM Rachunki"), 4);
    // The highest Lp is the newest entry, so this reads the line written by the deletion above.
    EXPECT_EQ(wartosc("SELECT Tresc FROM Dziennik ORDER BY Lp DESC LIMIT 1").toString().trimmed(),
              QStringLiteral("Usunięcie rachunku ") + a);

    // A number holding an apostrophe is a value, not statement text.
    rachunek(QStringLiteral("12'34"), 8, QStringLiteral("Z'"), {2});
    operacja(8, QStringLiteral("12'34"), "2026-03-01", 100, 100);
    UsunRachunek(baza(), QStringLiteral("12'34"), 8);
    EXPECT_EQ(ile("SELECT COUNT(*) FROM Wyciagi WHERE NrRach = 8"), 0);

    // A failure in the middle leaves everything as it was.
    baza().wykonaj(QStringLiteral("CREATE TRIGGER nie_usuwaj BEFORE DELETE ON Rachunki BEGIN "
                                  "SELECT RAISE(ABORT, 'zablokowane'); END"));
    // Together with B's earlier operation this makes two booked rows, the number that must still
    // be there after the failed deletion.
    operacja(2, QLatin1String(B), "2026-03-03", 100, 300);
    // In SQLite, RAISE(ABORT) undoes only the statement that fired the trigger and leaves the
    // transaction open. Rows already deleted in that transaction come back only if UsunRachunek
    // rolls it back.
    EXPECT_THROW(UsunRachunek(baza(), QLatin1String(B), 2), std::exception);
    EXPECT_EQ(ile("SELECT COUNT(*) FROM Wyciagi WHERE NrRach = 2"), 2);
    EXPECT_EQ(ile("SELECT COUNT(*) FROM Biezace"), 1);
    EXPECT_EQ(ile("SELECT COUNT(*) FROM RachunkiDostepne WHERE NrRach = 2"), 1);
}

TEST_F(RachunkiTest, PlikListyRachunkow) {
    // Amounts are stored in ten-thousandths, so -12345000 is written to the file as -1234.50. The
    // null Srodki covers the missing amount, which comes out as 0.00 and not as an empty field.
    baza().wykonaj(QStringLiteral("UPDATE Rachunki SET Saldo = ?, Srodki = NULL, Data_ksiegowania = '2026-03-14' "
                                  "WHERE NrRach = 2"),
                   {-12345000});
    db::Recordset& r = lista();
    FiltrListy{true, QStringLiteral("E")}.zastosuj(r);   // EUR'O only
    const QString plik = katalog() + QStringLiteral("/rachunki.txt");
    ZapiszListeRachunkow(r, plik, QStringLiteral("BANK"));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The exact bytes matter to whatever reads the file: a dot as decimal separator, texts in
    // double quotes with the apostrophe left as it is, a comma after the last field and CRLF at
    // the end.
    EXPECT_EQ(f.readAll(), QByteArray("1,\"33102010260000042270203333\",2026-03-14,\"BANK\",\"\",-1234.50,\"EUR\",\"EUR'O\",0.00,\r\n"));
    FiltrListy{true, {}}.zastosuj(r);
    r.MoveFirst();
    const QString biezacy = r.tekst("Identyfikator");
    ZapiszListeRachunkow(r, plik, QStringLiteral("BANK"));
    // QFile refuses to open a file that is already open, so it is closed before the second
    // reading.
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Three visible accounts give three lines. A fourth would mean that the export was appended to
    // the first one instead of replacing it.
    EXPECT_EQ(f.readAll().count("\r\n"), 3);
    EXPECT_EQ(r.tekst("Identyfikator"), biezacy);   // the user's row stays current
}

TEST_F(RachunkiTest, KartaIdentyfikatorIDziennik) {
    db::Recordset& r = lista();
    // The card edits the current row, so the identifier checks that follow must leave the cursor
    // on account 1; otherwise the setValue calls would change another account.
    ASSERT_TRUE(r.Find(QStringLiteral("NrRach = ?"), {1}));
    const QString a = QLatin1String(A);
    EXPECT_EQ(InnyRachunekZIdentyfikatorem(r, QStringLiteral("FIRMA"), a), QString());   // its own
    // Blank identifiers never clash, so accounts without one can be saved side by side.
    EXPECT_EQ(InnyRachunekZIdentyfikatorem(r, QStringLiteral("   "), a), QString());
    EXPECT_EQ(InnyRachunekZIdentyfikatorem(r, QStringLiteral("TAJNY"), a), QLatin1String(C));
    EXPECT_EQ(InnyRachunekZIdentyfikatorem(r, QStringLiteral("OBCY"), a), QString());   // not in this list
    EXPECT_EQ(KomunikatIdentyfikatora(QStringLiteral("TAJNY"), QLatin1String(C)),
              QStringLiteral("Uwaga:\r\nIdentyfikator: TAJNY\r\nposiada rachunek: ") + QLatin1String(C));

    r.setValue(QStringLiteral("Identyfikator"), QStringLiteral("NOWY"));
    r.setValue(QStringLiteral("Poufne"), true);
    r.setValue(QStringLiteral("Opis_1"), QStringLiteral("OPIS"));
    // Remembers the end of the journal so that only entries added by this save are read back;
    // COALESCE covers an empty journal.
    const qint64 odLp = ile("SELECT COALESCE(MAX(Lp), 0) FROM Dziennik");
    // Until this call the new values exist only in the recordset; saving writes the row and its
    // journal entry.
    ZapiszKarte(baza(), r);
    EXPECT_EQ(wartosc("SELECT Identyfikator FROM Rachunki WHERE NrRach = 1").toString(), QStringLiteral("NOWY"));
    EXPECT_EQ(wartosc("SELECT Opis_1 FROM Rachunki WHERE NrRach = 1").toString(), QStringLiteral("OPIS"));
    QStringList czesci;   // the journal cuts a long entry into rows of 80 characters
    db::Recordset dz;
    dz.Open(baza(), QStringLiteral("SELECT Tresc FROM Dziennik WHERE Lp > ? ORDER BY Lp"), {odLp});
    for (; !dz.Eof(); dz.MoveNext()) czesci << dz.tekst("Tresc").trimmed();
    // Trimming removes the blank at a cut, and joining with one blank puts it back, so the entry
    // is compared as a whole wherever it was divided. It carries the new values, poufny:1 and
    // NOWY.
    EXPECT_EQ(czesci.join(QLatin1Char(' ')),
              QStringLiteral("Zmiana opisu rachunku:") + a + QStringLiteral(" FIRMA FIRMA UL. DŁUGA 5 poufny:1 ident: NOWY"));
    const qint64 poZapisie = ile("SELECT COUNT(*) FROM Dziennik");

    // A write refused (the row changed meanwhile) writes no journal line.
    r.setValue(QStringLiteral("Opis_2"), QStringLiteral("X"));
    // Changes the same column behind the recordset's back, so the value it read earlier no longer
    // matches the table and the save must fail instead of overwriting INNY.
    baza().wykonaj(QStringLiteral("UPDATE Rachunki SET Opis_2 = 'INNY' WHERE NrRach = 1"));
    EXPECT_THROW(ZapiszKarte(baza(), r), std::exception);
    EXPECT_EQ(ile("SELECT COUNT(*) FROM Dziennik"), poZapisie);
}

TEST_F(RachunkiTest, ZaznaczeniaOperatora) {
    // Counts only ticks stored as 1, so a null Zaznacz is treated as unticked, like 0.
    auto zaznaczone = [&](int op) {
        return ile("SELECT COUNT(*) FROM RachunkiDostepne WHERE Numer = ? AND Zaznacz = 1", {op});
    };
    // Operator 3 is ticked first, so that clearing operator 2's ticks would show if it reached his
    // rows too.
    ZaznaczWszystkie(baza(), 3, true);
    ZaznaczWszystkie(baza(), 2, true);
    EXPECT_EQ(zaznaczone(2), 4);
    ZaznaczWszystkie(baza(), 2, false);
    EXPECT_EQ(zaznaczone(2), 0);
    EXPECT_EQ(zaznaczone(3), 2);   // another operator's ticks stay
    PrzelaczZaznaczenie(baza(), 2, 1);
    EXPECT_EQ(zaznaczone(2), 1);
    PrzelaczZaznaczenie(baza(), 2, 1);
    EXPECT_EQ(zaznaczone(2), 0);
    // Negating a null in SQL gives null again, so a plain toggle would never tick this row. It has
    // to be read as unticked first, and the toggle then sets it to 1.
    baza().wykonaj(QStringLiteral("UPDATE RachunkiDostepne SET Zaznacz = NULL WHERE Numer = 2 AND NrRach = 2"));
    PrzelaczZaznaczenie(baza(), 2, 2);
    EXPECT_EQ(zaznaczone(2), 1);
}
