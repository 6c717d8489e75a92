/*
 * Brings a test to the point where a transfer editor is open on a new row. SetUp fills the
 * program-wide values and the tables and opens rs; nowy() starts a row in rs and builds the
 * session over it. The dobry... functions go on to fill the session's fields with values that
 * pass, so a test can spoil one of them and call zapisz(). The results are then read from the
 * database, the log and the recorded dialogs.
 */
#pragma once
// A database and an editor session for the tests of the transfer editors: the
// operator's accounts (a PLN one, a EUR one without a VAT link, an inactive one), the
// banks, one counterparty, and new rows of each kind as the transfer list starts them.
#include "transfers/EdycjaPrzelewu.h"
#include "transfers/NowyPrzelew.h"

#include "BazaPrzelewow.h"
#include "ScriptedDialogs.h"
#include "WstawWiersz.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>

namespace klient::test {

using namespace klient::przelewy;

// Digits 3 to 10 of an account are its bank's number, and SetUp adds a bank for each of the three:
// 82 10501012 ... belongs to 10501012. A changed account needs its bank row changed too.
inline const QString RachunekWN = QStringLiteral("11102010260000042270201111");
inline const QString RachunekMA = QStringLiteral("82105010121000000000000001");
inline const QString RachunekUS = QStringLiteral("32101000712223147244000000");

// The session is null until nowy() or one of the dobry... functions runs, so one of them must come
// before zapisz(). A further call replaces the session.
class BazaEdytoraTest : public BazaPrzelewowTest {
public:
    // A stored transfer: the required columns of `przelew` with `zmiany` over them.
    void wstawPrzelew(const QVariantMap& zmiany) { wstaw(QStringLiteral("Przelewy"), przelew(zmiany)); }

protected:
    void SetUp() override {
        BazaPrzelewowTest::SetUp();
        okna = &zainstalujDialogi();
        auto& g = G();
        // This must be the operator who gets the rights below.
        g.NumerOperatora = 2;
        g.ListaDoWyslania = true;
        g.NumerBanku = QStringLiteral("10201026");
        g.PamietajTytul = true;
        operatorZPrawami(2, {6});
        rachunek(RachunekWN, 1, true, {2});
        rachunek(QStringLiteral("11102010260000042270202222"), 2, true, {2}, {{"Waluta", "EUR"}, {"VAT", ""}});
        rachunek(QStringLiteral("11102010260000042270203333"), 3, false, {2});
        bank(QStringLiteral("10501012"), QStringLiteral("ING BANK ŚLĄSKI"));
        bank(QStringLiteral("10201026"), QStringLiteral("PKO BP"));
        bank(QStringLiteral("10100071"), QStringLiteral("NBP"));
        wstaw(QStringLiteral("Kontrahenci"), {{"Nazwa_1", "ODBIORCA SP. Z O.O."}, {"Rachunek", RachunekMA},
                                              {"Bank_otrzymujacy", "10501012"}, {"Kraj", "PL"}, {"Numer_kontrahenta", 1},
                                              {"Zus", false}, {"Typ", 0}});
        // The next number given to a transfer is 42.
        baza().wykonaj(QStringLiteral("UPDATE Ostatni_Nr_Przelewu SET Przelew = 41"));
        rs.Open(baza(), QStringLiteral("SELECT * FROM Przelewy ORDER BY Numer_przelewu"));
    }
    void TearDown() override {
        // The session works on rs, so it goes first, then the recordset, then the database under
        // both.
        edycja.reset();
        rs.Close();
        BazaPrzelewowTest::TearDown();
    }

    // A new row of the kind, as the transfer list starts it, and its editor's session.
    void nowyWiersz(int tryb) {
        // NowyPrzelew is handed just the recordset, so the kind, the debit account and the sender
        // reach it through G() and must be set before the call.
        auto& g = G();
        g.NowyRekord = true;
        g.TrybOkna = tryb;
        g.WybranyRachunek = RachunekWN;
        // The internal number SetUp gave to RachunekWN; the two must stay a pair.
        g.WybranyNrRach = 1;
        g.WalutaWybranegoRachunku = QStringLiteral("PLN");
        g.NazwaNadawcy1 = QStringLiteral("FIRMA TESTOWA SP. Z O.O.");
        NowyPrzelew(rs);
    }
    // The kind of editor and the mode of the row are separate arguments and must match, as Split
    // with SplitPayment does. The row has to exist before the session is built, and the accounts
    // are read before the row is shown.
    EdycjaPrzelewu& nowy(RodzajEdytora rodzaj, int tryb) {
        nowyWiersz(tryb);
        edycja = std::make_unique<EdycjaPrzelewu>(rodzaj, rs, wybory);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns
        // a reference.
        EXPECT_TRUE(edycja->WczytajRachunki());
        edycja->PokazWiersz();
        edycja->RozbierzTytul();
        return *edycja;
    }
    // A domestic transfer that passes every check.
    EdycjaPrzelewu& dobryKrajowy() {
        auto& e = nowy(RodzajEdytora::Krajowy, rodzajNowego::Przelew);
        e.pola.odbiorca = {QStringLiteral("ODBIORCA SP. Z O.O."), QString(), QString(), QString()};
        e.pola.rachunekMA = RachunekMA;
        // Amounts are text as typed: a space between thousands and a point pass here, and a comma
        // passes in the other two editors.
        e.pola.kwota = QStringLiteral("1 234.50");
        e.pola.tytul = {QStringLiteral("Faktura 1/2026"), QString(), QString(), QString()};
        return e;
    }
    EdycjaPrzelewu& dobrySplit() {
        auto& e = nowy(RodzajEdytora::Split, rodzajNowego::SplitPayment);
        e.pola.odbiorca = {QStringLiteral("ODBIORCA SP. Z O.O."), QString(), QString(), QString()};
        e.pola.rachunekMA = RachunekMA;
        e.pola.kwota = QStringLiteral("1230,00");
        // The first value is the tax inside the amount, not on top of it: 1230,00 is 1000 net and
        // 230 at 23 percent.
        e.pola.split = {QStringLiteral("230"), QStringLiteral("123-456-32-18"), QStringLiteral("FV/7/18"), QString()};
        return e;
    }
    EdycjaPrzelewu& dobryUS() {
        // The remembered form, the row in FormularzeUS and the symbol typed below must name the
        // same form. They and the office's account are stored before nowy(), so the session can
        // find them from its start.
        ZapamietajFormularzUS(QStringLiteral("VAT7"));
        // The form is valid from 2020, which covers the period entered below, February 2026.
        WstawWiersz(baza(), QStringLiteral("FormularzeUS"), {{"Symbol", "VAT7"}, {"Data_od", "2020-01-01"}, {"OKR", "1"}});
        WstawWiersz(baza(), QStringLiteral("RachKontr"), {{"Rachunek", RachunekUS}, {"Typ", "U"}, {"Nazwa", "US"}});
        auto& e = nowy(RodzajEdytora::US, rodzajNowego::UrzadSkarbowy);
        e.pola.rachunekMA = RachunekUS;
        e.pola.kwota = QStringLiteral("500,00");
        e.pola.us.identyfikator = QStringLiteral("1234563218");
        e.pola.us.rok = QStringLiteral("2026");
        e.pola.us.typOkresu = QStringLiteral("Miesiąc");
        e.pola.us.numerOkresu = QStringLiteral("02");
        e.pola.us.symbol = QStringLiteral("VAT7");
        return e;
    }
    WynikZapisu zapisz() {
        // The tax office editor has a save of its own; the other kinds share Zapisz.
        return edycja->rodzaj() == RodzajEdytora::US ? edycja->ZapiszUS() : edycja->Zapisz();
    }
    // A table name cannot be bound as a parameter, so it is put into the query text.
    qint64 ile(const char* tabela) { return wartosc(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).toLongLong(); }
    QStringList dziennik() {
        QStringList l;
        auto z = baza().przygotuj(QStringLiteral("SELECT Tresc FROM Dziennik ORDER BY Lp"));
        while (z.krok()) l << z.wartosc(0).toString().trimmed();
        return l;
    }

    // Not owned here: after another zainstalujDialogi() a test must use the reference that call
    // returns.
    ScriptedDialogs* okna = nullptr;
    WyboryEdytora wybory;
    db::Recordset rs;
    // Declared after rs and wybory, so it is destroyed before the objects it was built with.
    std::unique_ptr<EdycjaPrzelewu> edycja;
};

} // namespace klient::test
