/*
 * Runs the named commands of the shared environment against a database the schema code has just
 * made, and checks the result sets they leave behind. A command is run by name through wykonaj or
 * through the method that bears its name, and its set is then reached through rs(name) or the
 * matching rsdat accessor. The connection opens with the first command, not when the path is
 * given. A set must be closed before its command runs again, so tests that repeat a command call
 * Close in between. The environment outlives each test, which is why the fixture resets it both
 * before and after.
 */
#include "common/base/Bledy.h"
#include "common/base/Globalne.h"
#include "db/EnvTQ.h"
#include "db/Schemat.h"
#include "BazaTestowa.h"
#include "RecordsetAsercje.h"

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::db;

namespace {

// A new database made by the schema code, opened through the environment.
class EnvTQTest : public test::BazaTestowa {
protected:
    // The base fixture goes first because katalog() and utworz come from it. The environment is
    // then reset, so that no command text replaced by an earlier test stays in force, and only
    // after that given the path and key.
    void SetUp() override {
        BazaTestowa::SetUp();
        utworz(WersjaAktualna);
        Env().reset();
        Env().ustawBaze(katalog() + QStringLiteral("/tqklient.db"), "klucz-testowy");
    }
    // The environment is reset while the base fixture still stands, the reverse of the order in
    // SetUp.
    void TearDown() override {
        Env().reset();
        BazaTestowa::TearDown();
    }
};

// The arguments a command is run with in these tests: its parameters' count of values.
QVariantList argumentyPolecenia(const QString& n) {
    // A command that takes a value must be named in one of these two lists, or the loops below run
    // it without arguments. datPliki has a default and could be run bare, but is given a value
    // here too.
    static const QStringList jedenParametr = {
        QStringLiteral("datKontrahenci"), QStringLiteral("datPliki"), QStringLiteral("datPrzelewyNiezrealizowane"),
        QStringLiteral("datKontrolowane"), QStringLiteral("datPrzelewyZaznaczone"), QStringLiteral("datWzorcePrzelewow"),
        QStringLiteral("datRachunki"), QStringLiteral("datOperatorzyRachunku"), QStringLiteral("datSzczegoly"),
        QStringLiteral("datRachunkiZaznacz"), QStringLiteral("datZleceniaOkresowe"), QStringLiteral("datKontrahenciByRach")};
    // Names are compared with case, so the capital D of DatWyciagi2 has to match the command's own
    // name.
    static const QStringList trzyParametry = {QStringLiteral("datWyciagi"), QStringLiteral("datHistoriaRachunku"),
                                              QStringLiteral("DatWyciagi2")};
    if (jedenParametr.contains(n)) return {QStringLiteral("1")};
    // One text and two dates that span a year. The loops need these values accepted, not rows
    // found, so they need not match any data.
    if (trzyParametry.contains(n)) return {QStringLiteral("1"), QDate(2026, 1, 1), QDate(2026, 12, 31)};
    return {};
}

// The sets are left open from one command to the next, so all of them are open together when
// zamknij is called.
TEST_F(EnvTQTest, EveryCommandRunsOnANewDatabase) {
    const QStringList tylkoDoOdczytu = {
        QStringLiteral("datBanki"), QStringLiteral("datWyciagi"), QStringLiteral("datPrzelewyNiezrealizowane"),
        QStringLiteral("datHistoriaRachunku"), QStringLiteral("datPrzelewyZaznaczone"),
        QStringLiteral("datOperatorzyRachunku"), QStringLiteral("datRachunkiZaznacz"),
        QStringLiteral("datKontrahenciByRach")};
    // The names and the sets are counted separately; a command added to the environment changes
    // both numbers.
    ASSERT_EQ(EnvTQ::nazwyPolecen().size(), 41);
    ASSERT_EQ(Env().Recordsets().size(), 41);
    for (const QString& n : EnvTQ::nazwyPolecen()) {
        SCOPED_TRACE(n.toStdString());
        ASSERT_NO_THROW(Env().wykonaj(n, argumentyPolecenia(n)));
        Recordset& rs = Env().rs(n);
        EXPECT_EQ(rs.State(), adStateOpen);
        EXPECT_EQ(rs.nazwa(), QStringLiteral("rs") + n);
        // Comparing with the list checks both directions: a listed set that became updatable
        // fails, and so does an unlisted one that became read-only.
        EXPECT_EQ(rs.tylkoDoOdczytu(), tylkoDoOdczytu.contains(n));
    }
    Env().zamknij();
    // The Recordset objects survive zamknij; only their state changes, so their pointers can still
    // be read here.
    for (Recordset* rs : Env().Recordsets()) EXPECT_EQ(rs->State(), adStateClosed) << rs->nazwa().toStdString();
    EXPECT_FALSE(Env().polaczona());
}

// A row added through a result set is written with the set's columns only: a required
// column of the table that the set does not hold stays empty and the insert fails.
TEST_F(EnvTQTest, EveryUpdatableCommandHoldsTheRequiredColumnsOfItsTable) {
    // Counts the sets that were really examined, so that the test cannot pass by skipping them.
    int sprawdzone = 0;
    for (const QString& n : EnvTQ::nazwyPolecen()) {
        SCOPED_TRACE(n.toStdString());
        ASSERT_NO_THROW(Env().wykonaj(n, argumentyPolecenia(n)));
        const Recordset& rs = Env().rs(n);
        if (rs.tylkoDoOdczytu()) continue;
        QString tabela;
        // The set's table is taken from its first updatable column that names one; the loop stops
        // as soon as tabela is filled.
        for (int i = 0; i < rs.FieldsCount() && tabela.isEmpty(); ++i)
            if (!rs.opisPola(i).tylkoDoOdczytu) tabela = rs.opisPola(i).tabela;
        ASSERT_FALSE(tabela.isEmpty());
        QStringList brakujace;
        // A column counts as missing only if the insert has no other source for it: it is
        // required, has no default, is not a counter, and indeksPola finds no such field in the
        // set.
        for (const Kolumna& k : kolumnyTabeli(Env().dbBaza(), tabela))
            if (k.wymagana && k.domyslna.isEmpty() && !k.licznik && rs.indeksPola(k.nazwa) < 0) brakujace << k.nazwa;
        EXPECT_TRUE(brakujace.isEmpty()) << tabela.toStdString() << ": " << brakujace.join(u' ').toStdString();
        ++sprawdzone;
    }
    // The previous test lists 8 read-only sets among 41 commands, which leaves 33 to check, well
    // above this floor.
    EXPECT_GT(sprawdzone, 20);
}

// The social-insurance payees' set adds a payee on a database that holds none.
TEST_F(EnvTQTest, ASocialInsurancePayeeIsAddedThroughItsSetOnANewDatabase) {
    for (int i = 0; i < 2; ++i) {   // the second time next to the first
        // The set was closed at the end of the previous round, so the command may run again; in
        // the second round it loads the payee added in the first.
        Env().datZus();
        Recordset& rs = Env().rsdatZus();
        rs.AddNew();
        rs.setValue(QStringLiteral("Nazwa_1"), QStringLiteral("ZUS %1").arg(i));
        rs.setValue(QStringLiteral("Rachunek"), QStringLiteral("83101010230000261395100000"));
        rs.setValue(QStringLiteral("Bank_otrzymujacy"), QStringLiteral("10101023"));
        rs.setValue(QStringLiteral("Numer_kontrahenta"), 7 + i);
        // The set has to hold Typ and Zus for these values to reach the table; the count at the
        // end looks for exactly Typ = 1 and Zus = 0.
        rs.setValue(QStringLiteral("Typ"), 1);
        rs.setValue(QStringLiteral("Kraj"), QStringLiteral("POLAND"));
        rs.setValue(QStringLiteral("Zus"), false);
        ASSERT_NO_THROW(rs.UpdateBatch(adAffectCurrent));
        rs.Close();
    }
    // Run once more so that the rows are counted as loaded from the database, not as left in the
    // set that added them.
    Env().datZus();
    EXPECT_EQ(Env().rsdatZus().RecordCount(), 2);
    EXPECT_EQ(Env().dbBaza().wartosc(QStringLiteral("SELECT COUNT(*) FROM Kontrahenci WHERE Typ = 1 AND Zus = 0")).toInt(), 2);
}

TEST_F(EnvTQTest, ACommandRunsOnlyWhenItsSetIsClosed) {
    EXPECT_FALSE(Env().polaczona());
    Env().datParametry();   // opens the connection
    EXPECT_TRUE(Env().polaczona());
    EXPECT_EQ(G().PolaczenieBazy, katalog() + QStringLiteral("/tqklient.db"));
    // The global keeps the path alone. The check looks for a part of the key, so the test folder's
    // path must not contain that word.
    EXPECT_FALSE(G().PolaczenieBazy.contains(QStringLiteral("klucz")));
    EXPECT_BLAD(Env().datParametry(), BladRs::ObiektOtwarty);
    Env().rsdatParametry().Close();
    Env().datParametry();
    // This command needs a value, and running it by name without one is refused. The unknown name
    // below gives BrakPola instead.
    EXPECT_BLAD(Env().wykonaj(QStringLiteral("datRachunki")), BladRs::NieprawidlowyArgument);
    EXPECT_BLAD(Env().wykonaj(QStringLiteral("datNieMa")), BladRs::BrakPola);
}

TEST_F(EnvTQTest, CommandsSelectWhatTheirNamesPromise) {
    // B is inserted before A, so finding A first below shows that the commands sort by name and do
    // not return insertion order. The third row has Typ 0 and must be left out by both.
    wstaw(QStringLiteral("Kontrahenci"), {{QStringLiteral("Typ"), 1}, {QStringLiteral("Nazwa_1"), QStringLiteral("ZUS B")}});
    wstaw(QStringLiteral("Kontrahenci"), {{QStringLiteral("Typ"), 1}, {QStringLiteral("Nazwa_1"), QStringLiteral("ZUS A")}});
    wstaw(QStringLiteral("Kontrahenci"), {{QStringLiteral("Typ"), 0}, {QStringLiteral("Nazwa_1"), QStringLiteral("Firma")}});
    wstaw(QStringLiteral("Banki"), {{QStringLiteral("Numer"), QStringLiteral("10101023")}, {QStringLiteral("Nazwa"), QStringLiteral("NBP")}});
    wstaw(QStringLiteral("TmpPliki"), {{QStringLiteral("Plik"), QStringLiteral("b.txt")}, {QStringLiteral("Odebrane"), 1}});
    wstaw(QStringLiteral("TmpPliki"), {{QStringLiteral("Plik"), QStringLiteral("a.txt")}, {QStringLiteral("Odebrane"), 0}});
    wstaw(QStringLiteral("Przelewy"), {{QStringLiteral("Numer_przelewu"), 1}, {QStringLiteral("Rachunek_nadawcy"), QStringLiteral("R1")},
                                       {QStringLiteral("Wyslij"), 1}, {QStringLiteral("Numer_transmisji"), 0},
                                       {QStringLiteral("Kwota"), 100000}});
    wstaw(QStringLiteral("Przelewy"), {{QStringLiteral("Numer_przelewu"), 2}, {QStringLiteral("Rachunek_nadawcy"), QStringLiteral("R1")},
                                       {QStringLiteral("Wyslij"), 0}, {QStringLiteral("Numer_transmisji"), 0}});

    Env().datKontrahenci(QStringLiteral("1"));
    Env().datZus();
    EXPECT_EQ(Env().rsdatKontrahenci().RecordCount(), 2);
    EXPECT_EQ(Env().rsdatZus().RecordCount(), 2);
    EXPECT_EQ(Env().rsdatKontrahenci().tekst(QStringLiteral("Nazwa_1")), QStringLiteral("ZUS A"));
    EXPECT_EQ(Env().rsdatZus().tekst(QStringLiteral("Nazwa_1")), QStringLiteral("ZUS A"));
    // Both commands find the same two rows, but datZus selects fewer columns.
    EXPECT_LT(Env().rsdatZus().FieldsCount(), Env().rsdatKontrahenci().FieldsCount());

    Env().datBanki();
    EXPECT_BLAD(Env().rsdatBanki().setValue(QStringLiteral("Nazwa"), QStringLiteral("x")), BladRs::TylkoDoOdczytu);

    Env().datPliki();   // received files by default
    EXPECT_EQ(Env().rsdatPliki().tekst(QStringLiteral("Plik")), QStringLiteral("b.txt"));
    Env().rsdatPliki().Close();
    // The argument may be a text or a number: "False" selects the file with Odebrane 0, and -1
    // counts as true and selects the one with 1.
    Env().datPliki(QStringLiteral("False"));
    EXPECT_EQ(Env().rsdatPliki().tekst(QStringLiteral("Plik")), QStringLiteral("a.txt"));
    Env().rsdatPliki().Close();
    Env().datPliki(-1);
    EXPECT_EQ(Env().rsdatPliki().tekst(QStringLiteral("Plik")), QStringLiteral("b.txt"));

    Env().datPrzelewyZaznaczone(QStringLiteral("R1"));
    // Both transfers belong to R1, but only the first has Wyslij = 1.
    EXPECT_EQ(Env().rsdatPrzelewyZaznaczone().RecordCount(), 1);
    // The stored integer 100000 reads as 10 zlotys, so one zloty is 10000 units in the table.
    EXPECT_EQ(Env().rsdatPrzelewyZaznaczone().kwota(QStringLiteral("Kwota")), Kwota::zZlotych(10));

    // The queue's rows are updatable; a change reaches the table.
    Env().datPrzelewy();
    Recordset& rs = Env().rsdatPrzelewy();
    ASSERT_EQ(rs.RecordCount(), 2);
    // The set stands on its first row after loading, which is transfer 1, the row the query below
    // reads back.
    rs.setValue(QStringLiteral("Nazwa_odbiorcy_1"), QStringLiteral("Nowak"));
    rs.UpdateBatch(adAffectCurrent);
    EXPECT_EQ(odczytaj(QStringLiteral("SELECT Nazwa_odbiorcy_1 FROM Przelewy WHERE Numer_przelewu = 1")), "Nowak");
}

TEST_F(EnvTQTest, ReplacedTextsTakeTheirValuesAndTheRunsArguments) {
    // The apostrophe in the account number would end a quoted SQL text; it is matched only if the
    // value is bound to the question mark.
    wstaw(QStringLiteral("Przelewy"), {{QStringLiteral("Numer_przelewu"), 1}, {QStringLiteral("Rachunek_nadawcy"), QStringLiteral("R'1")},
                                       {QStringLiteral("Wyslij"), 1}});
    wstaw(QStringLiteral("Przelewy"), {{QStringLiteral("Numer_przelewu"), 2}, {QStringLiteral("Rachunek_nadawcy"), QStringLiteral("R2")},
                                       {QStringLiteral("Wyslij"), 1}});
    const QString sql = QStringLiteral("SELECT Przelewy.* FROM Przelewy WHERE (Numer_transmisji < 1) and wyslij = TRUE "
                                       "AND Rachunek_nadawcy = ? ORDER BY Numer_przelewu");
    Env().ustawTekstPolecenia(QStringLiteral("datPrzelewy"), sql, {QStringLiteral("R'1")});
    // The text is kept in the engine's form, with TRUE rewritten as 1.
    EXPECT_TRUE(Env().tekstPolecenia(QStringLiteral("datPrzelewy")).contains(QStringLiteral("wyslij = 1")));
    Env().datPrzelewy();
    EXPECT_EQ(Env().rsdatPrzelewy().RecordCount(), 1);
    EXPECT_EQ(Env().rsdatPrzelewy().liczba(QStringLiteral("Numer_przelewu")), 1);
    // The text stays in force for the next run.
    Env().rsdatPrzelewy().Close();
    // Pasted into the statement, this value would make the condition true for every row. Bound, it
    // is just an account number nobody has, so no row is found.
    Env().ustawTekstPolecenia(QStringLiteral("datPrzelewy"), sql, {QStringLiteral("R'1' OR '1'='1")});
    Env().datPrzelewy();
    EXPECT_EQ(Env().rsdatPrzelewy().RecordCount(), 0);

    // A replaced text keeps its named parameter; the run gives its value.
    wstaw(QStringLiteral("Rachunki"), {{QStringLiteral("NrRach"), 7}, {QStringLiteral("Identyfikator"), QStringLiteral("B")}});
    wstaw(QStringLiteral("Rachunki"), {{QStringLiteral("NrRach"), 8}, {QStringLiteral("Identyfikator"), QStringLiteral("A")}});
    wstaw(QStringLiteral("RachunkiDostepne"), {{QStringLiteral("Numer"), 3}, {QStringLiteral("NrRach"), 7}});
    wstaw(QStringLiteral("RachunkiDostepne"), {{QStringLiteral("Numer"), 3}, {QStringLiteral("NrRach"), 8}});
    Env().ustawTekstPolecenia(QStringLiteral("datRachunki"),
                              QStringLiteral("SELECT Rachunki.* FROM Rachunki, RachunkiDostepne WHERE Rachunki.NrRach = "
                                             "RachunkiDostepne.NrRach AND (RachunkiDostepne.Numer = @Operator) "
                                             "ORDER BY Rachunki.Identyfikator DESC"));
    // The text "3" matches the integer 3 in RachunkiDostepne. Both accounts are found, and the
    // replaced text's descending order puts B first.
    Env().datRachunki(QStringLiteral("3"));
    EXPECT_EQ(Env().rsdatRachunki().RecordCount(), 2);
    EXPECT_EQ(Env().rsdatRachunki().tekst(QStringLiteral("Identyfikator")), QStringLiteral("B"));
    EXPECT_FALSE(Env().rsdatRachunki().opisPola(0).tylkoDoOdczytu);   // the base table's columns stay updatable

    EXPECT_BLAD(Env().ustawTekstPolecenia(QStringLiteral("datBanki"), QStringLiteral("SELECT 1")), BladRs::TylkoDoOdczytu);
    Env().reset();
    // After reset the built-in text is back: it compares with = 0, where the replaced one had < 1.
    EXPECT_TRUE(Env().tekstPolecenia(QStringLiteral("datPrzelewy")).contains(QStringLiteral("Numer_transmisji = 0")));
}

TEST_F(EnvTQTest, StatementHeadersCarryTheirPrintLines) {
    wstaw(QStringLiteral("NaglowekWyciagu"), {{QStringLiteral("Lp"), QStringLiteral("1")}});
    wstaw(QStringLiteral("NaglowekWyciagu"), {{QStringLiteral("Lp"), QStringLiteral("2")}});
    // The print lines go in out of order, header 2's second line first, so the expected "b1,b2"
    // holds only if they are sorted by kolej.
    wstaw(QStringLiteral("WydrukWyciagu"), {{QStringLiteral("Lp"), QStringLiteral("2")}, {QStringLiteral("kolej"), 2}, {QStringLiteral("Tytul1"), QStringLiteral("b2")}});
    wstaw(QStringLiteral("WydrukWyciagu"), {{QStringLiteral("Lp"), QStringLiteral("1")}, {QStringLiteral("kolej"), 1}, {QStringLiteral("Tytul1"), QStringLiteral("a1")}});
    wstaw(QStringLiteral("WydrukWyciagu"), {{QStringLiteral("Lp"), QStringLiteral("2")}, {QStringLiteral("kolej"), 1}, {QStringLiteral("Tytul1"), QStringLiteral("b1")}});
    Env().datWyciagIII();
    auto linie = [] {
        QStringList w;
        // Walking the lines leaves their set at its end, so each call of linie asks DaneWyciagu
        // again for the lines of the header that is current then.
        for (Recordset& d = Env().DaneWyciagu(); !d.Eof(); d.MoveNext()) w << d.tekst(QStringLiteral("Tytul1"));
        return w.join(QLatin1Char(','));
    };
    Recordset& naglowki = Env().rsdatWyciagIII();
    EXPECT_EQ(naglowki.RecordCount(), 2);
    EXPECT_EQ(linie(), QStringLiteral("a1"));
    // Moving the header set is enough to change the lines; no command is run in between.
    naglowki.MoveNext();
    EXPECT_EQ(linie(), QStringLiteral("b1,b2"));
    Env().zamknij();
    EXPECT_BLAD(Env().DaneWyciagu(), BladRs::ObiektZamkniety);
}

} // namespace
