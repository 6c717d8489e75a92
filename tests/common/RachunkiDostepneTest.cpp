/*
 * Checks WolneSrodki, which works out an account's free funds less its transfers and can show the
 * calculation in a message box, and UzupelnijRachunkiDostepne, which rebuilds the rows saying
 * which operator may use which account. The fixture seeds the tables by direct SQL and sets
 * G().NumerOperatora, on which the accounts WolneSrodki can find depend. The tests then compare
 * the returned amount, the message text, the rows left and which of the shared result sets in
 * db::Env() stay open.
 */
#include "BazaUslug.h"
#include "common/RachunkiDostepne.h"
#include "common/base/Globalne.h"

#include <gtest/gtest.h>

using namespace klient;

namespace {

class RachunkiDostepneTest : public test::BazaUslugTest {
protected:
    // Rounds to whole grosze before converting to the stored unit, so the binary fraction of a
    // double cannot lose a grosz; 50 becomes 5000 grosze.
    static qint64 j(double zl) { return Kwota::zGroszy(qRound64(zl * 100)).jednostki(); }

    // A null saldo is stored as 0, but a null nrRach or srodki goes in as NULL; the tests need
    // both of these gaps.
    void rachunek(const QString& nr, const QVariant& nrRach, const QVariant& saldo, const QVariant& srodki) {
        sql(QStringLiteral("INSERT INTO Rachunki (Rachunek, Klient, Konto, Wklad, Saldo, Waluta, Odsetki_MA, Odsetki_WN, Prowizja,"
                           " Rata, Czas, Modul, Oprocentownie_MA, Oprocentownie_WN, Aktywne, Domyslny, NrRach, Srodki, Identyfikator)"
                           " VALUES (?, 'K', 'K', 'W', ?, 'PLN', 0, 0, 0, 0, '10:00:00', 'M', 0, 0, 1, 0, ?, ?, ?)"),
            {nr, saldo.isNull() ? QVariant(0) : saldo, nrRach, srodki, nr.right(4)});
    }
    void operator_(int numer, bool prawo1) {
        sql(QStringLiteral("INSERT INTO Hasla (Numer, Prawo1, Prawo2, Prawo3, Prawo4, Prawo5, Prawo6, Prawo7, Prawo8, Prawo9,"
                           " Prawo10, Prawo11, Prawo12) VALUES (?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"),
            {numer, prawo1 ? 1 : 0});
    }
    // Inserts the pair as given, without looking for the account or the operator, so that the
    // cleanup test can add orphans and doubles.
    void dostep(int nrRach, int numer) {
        sql(QStringLiteral("INSERT INTO RachunkiDostepne (NrRach, Numer) VALUES (?, ?)"), {nrRach, numer});
    }
    void biezaca(const QString& nr, double kwota) {
        sql(QStringLiteral("INSERT INTO Biezace (Rachunek, Kwota, Waluta, Data, Czas, Numer_dokumentu, Numer_zbiorowki, Data_waluty,"
                           " Typ_operacji, Prowizja, Modul) VALUES (?, ?, 'PLN', '2026-03-15', '09:00:00', '1', '1', '2026-03-15', 1, 0, 'M')"),
            {nr, j(kwota)});
    }
    // An empty wyslany becomes a NULL send date. transmisja and odpowiedz fill Numer_transmisji
    // and Numer_transmisji_2; a sent transfer counts as in realization while odpowiedz is 0.
    void przelew(const QString& nr, double kwota, const QString& wyslany, int transmisja, int odpowiedz, bool wyslij) {
        sql(QStringLiteral("INSERT INTO Przelewy (Nazwa_nadawcy_1, Nazwa_odbiorcy_1, Rachunek_nadawcy, Rachunek_odbiorcy, Waluta,"
                           " Bank_nadawca, Bank_odbiorca, Wyslij, Data_wyslania, Data_przygotowania, Priorytet, Zus, Numer_przelewu,"
                           " Elixir, Strona, Operator, Modul_2, Numer_transmisji, Numer_transmisji_2, Statut, Kwota)"
                           " VALUES ('N', 'O', ?, '1', 'PLN', 0, 0, ?, ?, '2026-03-01', 0, ' ', ?, 0, 'S', 5, 'M', ?, ?, 1, ?)"),
            {nr, wyslij ? 1 : 0, wyslany.isEmpty() ? QVariant() : QVariant(wyslany), ++numerPrzelewu, transmisja, odpowiedz, j(kwota)});
    }

    int numerPrzelewu = 0;
    const QString A = QStringLiteral("11111111111111111111111111");
    const QString B = QStringLiteral("22222222222222222222222222");
    const QString C = QStringLiteral("33333333333333333333333333");

    void SetUp() override {
        test::BazaUslugTest::SetUp();
        // A has a balance of 1000 and funds of 800, B a balance of 50 and no funds figure, and the
        // tests rest on these differences.
        rachunek(A, 1, j(1000), j(800));
        rachunek(B, 2, j(50), QVariant());
        rachunek(C, 3, j(10), j(10));
        operator_(5, false);
        dostep(1, 5);
        dostep(2, 5);   // C is not the operator's
        G().NumerOperatora = 5;
    }
};

TEST_F(RachunkiDostepneTest, FreeFundsLessTransfersInRealizationAndMarked) {
    biezaca(A, 50);
    biezaca(A, -20);
    biezaca(B, 999);
    // The days are counted to 2026-03-15, the date biezaca also writes, so the limit falls between
    // 12 and 11 February.
    przelew(A, 100, QStringLiteral("2026-02-12"), 5, 0, false);   // sent 31 days ago, unanswered: counted
    przelew(A, 7, QStringLiteral("2026-02-11"), 5, 0, false);     // 32 days ago: not counted
    przelew(A, 11, QStringLiteral("2026-03-10"), 5, 3, false);    // answered
    przelew(B, 9, QStringLiteral("2026-03-10"), 6, 0, false);     // another account
    przelew(A, 40, QString(), 0, 0, true);                        // marked
    przelew(A, 2, QString(), -1, 0, true);                        // in the package being sent, marked
    przelew(A, 13, QString(), 0, 0, false);                       // not marked

    // The free funds start from Srodki, not from the balance: 800 less 100 in realization less 42
    // marked is 658,00, or 65800 grosze. The balance runs separately: 1000 + 50 - 20 = 1030, then
    // 930, then 888.
    EXPECT_EQ(WolneSrodki(true, A), Kwota::zGroszy(65800));
    ASSERT_EQ(dialogi->pokazane.size(), 1u);
    const Komunikat& k = dialogi->pokazane.front();
    EXPECT_EQ(k.ikona, Ikona::Brak);
    EXPECT_EQ(k.przyciski, Przyciski::OK);
    EXPECT_EQ(k.tytul, G().TytulProgramu);
    const QStringList linie = {
        QStringLiteral("Rachunek:"), A, QString(),
        QStringLiteral("Stan zaksięgowany:"), QStringLiteral("1 000,00"),
        QStringLiteral("Po uwzględnieniu operacji dnia:"), QStringLiteral("1 030,00"),
        QStringLiteral("Po uwzględnieniu przelewów w realizacji:"), QStringLiteral("930,00"),
        QStringLiteral("Po uwzględnieniu przelewów zaznaczonych:"), QStringLiteral("888,00"),
        QStringLiteral("Wolne środki po uwzględnieniu przelewów zaznaczonych i w realizacji:"), QStringLiteral("658,00"),
        QStringLiteral("Suma przelewów zaznaczonych:"), QStringLiteral("42,00"),
    };
    EXPECT_EQ(k.tekst, linie.join(QStringLiteral("\r\n")));
    // The account list is left open; the helper's other result sets are closed.
    EXPECT_TRUE(db::Env().rsdatRachunki().otwarty());
    EXPECT_FALSE(db::Env().rsdatBiezace().otwarty());
    EXPECT_FALSE(db::Env().rsdatPrzelewyZaznaczone().otwarty());
}

TEST_F(RachunkiDostepneTest, NoFundsReportedOrAccountNotTheOperatorsGivesZero) {
    przelew(B, 5, QString(), 0, 0, true);
    EXPECT_EQ(WolneSrodki(true, B), Kwota());
    ASSERT_EQ(dialogi->pokazane.size(), 1u);
    const QStringList linie = dialogi->pokazane.front().tekst.split(QStringLiteral("\r\n"));
    // Fifteen lines: heading, account number, blank line, then six pairs of label and value, so
    // the values sit at the even indexes from 4 to 14. The assert guards the indexing below.
    ASSERT_EQ(linie.size(), 15);
    EXPECT_EQ(linie[4], QStringLiteral("50,00"));
    EXPECT_EQ(linie[12], QString());   // built on the empty Srodki
    EXPECT_EQ(linie[14], QStringLiteral("5,00"));

    dialogi = &test::zainstalujDialogi();
    EXPECT_EQ(WolneSrodki(true, C), Kwota());
    EXPECT_EQ(WolneSrodki(true, QStringLiteral("nie ma")), Kwota());
    EXPECT_TRUE(dialogi->pokazane.empty());

    db::Env().rsdatRachunki().Close();
    EXPECT_EQ(WolneSrodki(true, QString()), Kwota());
    EXPECT_FALSE(db::Env().rsdatRachunki().otwarty());
}

TEST_F(RachunkiDostepneTest, TheAccountListStaysOnItsRow) {
    db::Env().datRachunki(QStringLiteral("5"));
    db::Recordset& rs = db::Env().rsdatRachunki();
    // Puts the shared list on B before asking about A, so that a call which left the list on
    // another row would show.
    rs.MoveLast();
    ASSERT_EQ(rs.tekst(QStringLiteral("Rachunek")), B);
    EXPECT_EQ(WolneSrodki(false, A), Kwota::zZlotych(800));
    EXPECT_EQ(rs.tekst(QStringLiteral("Rachunek")), B);
    EXPECT_TRUE(dialogi->pokazane.empty());
}

TEST_F(RachunkiDostepneTest, AccessRebuiltForAdministratorsAndCleanedOfStaleRows) {
    rachunek(QStringLiteral("bez numeru"), QVariant(), j(0), QVariant());
    operator_(1, false);   // the supervisor
    operator_(2, true);    // an administrator
    dostep(1, 2);
    dostep(3, 5);
    dostep(3, 5);          // doubled
    dostep(1, 7);          // no operator 7
    dostep(7, 7);
    dostep(99, 5);         // no account 99

    // Writes each row as operator:account in sorted order and reads the table anew on each call,
    // so a doubled row would appear twice.
    auto wiersze = [&] {
        QStringList w;
        auto z = baza().przygotuj(QStringLiteral("SELECT Numer, NrRach FROM RachunkiDostepne ORDER BY Numer, NrRach"));
        while (z.krok()) w << QStringLiteral("%1:%2").arg(z.liczba(0)).arg(z.liczba(1));
        return w.join(QLatin1Char(' '));
    };
    // Operators 1 and 2 end with all three accounts, 1 even without Prawo1. Operator 5 keeps 1, 2
    // and a single 3, while the rows of operator 7 and of account 99 go. The account without
    // NrRach is deleted, which leaves three of four.
    UzupelnijRachunkiDostepne();
    EXPECT_EQ(wiersze(), QStringLiteral("1:1 1:2 1:3 2:1 2:2 2:3 5:1 5:2 5:3"));
    EXPECT_EQ(liczba(QStringLiteral("SELECT count(*) FROM Rachunki WHERE NrRach IS NULL")), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT count(*) FROM Rachunki")), 3);
    EXPECT_FALSE(db::Env().rsdatDostepne().otwarty());
    EXPECT_FALSE(db::Env().rsdatOperatorzy().otwarty());
    EXPECT_FALSE(db::Env().rsdatRachunkiOld().otwarty());

    // A second run over the rebuilt table must neither add nor remove a row.
    UzupelnijRachunkiDostepne();
    EXPECT_EQ(wiersze(), QStringLiteral("1:1 1:2 1:3 2:1 2:2 2:3 5:1 5:2 5:3"));
}

} // namespace
