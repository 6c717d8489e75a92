/*
 * Sets up a database in which operator 2 of client 13 works with currency orders, and gives the
 * tests the means to fill it. The globals are set once the base has made the database, then the
 * operator gets rights 6 and 12. Tests insert accounts, signatories and orders as plain table
 * rows, and then open the queue on the recordset shared through db::Env(), so the rows go in
 * first.
 */
#pragma once
// A database for the currency-order tests: the counters row, the work folders, scripted
// dialogs, operator 2 with the accounts and signatories the tests put in.
#include "BazaTestu.h"
#include "common/base/Drukarka.h"
#include "common/base/Globalne.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"

#include <QVariantMap>

namespace klient::test {

class BazaZlecenTest : public BazaTestu {
protected:
    BazaZlecenTest() : BazaTestu({.wiersze = WierszeStartowe::Liczniki, .folderyRobocze = true, .dialogi = true}) {}

    void SetUp() override {
        BazaTestu::SetUp();
        Globalne& g = G();
        g.NumerOperatora = 2;
        g.NumerKlienta = 13;
        g.NazwaBanku1 = QStringLiteral("BANK TESTOWY S.A.");
        g.DomyslnyFont = QStringLiteral("Lucida Console");
        g.WielkoscFontu = 8;
        g.WyslacZaznaczone = true;
        operatorZPrawami(2, {6, 12});
    }

    static inline const QString RachunekA = QStringLiteral("11102010260000042270201111");
    static inline const QString RachunekB = QStringLiteral("22102010260000042270202222");

    // An account of the client granted to operator 2.
    void rachunek(const QString& numer, qint64 nrRach, bool aktywne, const QString& klient = QStringLiteral("0000012345"),
                  const QString& nazwa2 = QStringLiteral("UL. DŁUGA 5")) {
        wstaw(QStringLiteral("Rachunki"),
              {{"Rachunek", numer}, {"Klient", klient}, {"Waluta", "PLN"}, {"Aktywne", aktywne}, {"Poufne", false},
               {"NrRach", nrRach}, {"Identyfikator", QStringLiteral("R%1").arg(nrRach)},
               {"Nazwa_nadawcy_1", "FIRMA TESTOWA SP. Z O.O."}, {"Nazwa_nadawcy_2", nazwa2}});
        // Access is a row of its own: Numer 2 has to equal the NumerOperatora set in SetUp, or the
        // account would exist without being granted.
        wstaw(QStringLiteral("RachunkiDostepne"), {{"NrRach", nrRach}, {"Numer", 2}, {"Zaznacz", false}});
    }

    // A signatory of the general set in the listed combinations.
    void osoba(int numer, const QString& sol, std::initializer_list<int> kombinacje, const QString& typx = QString()) {
        // An omitted `typx` is a null QString and becomes `sol` with 15 letters after it; an empty
        // but non-null one is stored empty.
        QVariantMap w{{"Numer", numer}, {"Nazwa", QStringLiteral("Osoba %1").arg(numer)}, {"NrRach", 0},
                      {"Typx", typx.isNull() ? sol + QStringLiteral("ABCDEFGHIJKLMNO") : typx}};
        // The 20 combination columns all start false; inserting again under the same key replaces
        // the value, so {1, 3} leaves K1 and K3 true.
        for (int i = 1; i <= 20; ++i) w.insert(QStringLiteral("K%1").arg(i), false);
        for (int k : kombinacje) w.insert(QStringLiteral("K%1").arg(k), true);
        wstaw(QStringLiteral("Autoryzacje"), w);
    }

    // An order with every required column; `zmiany` overrides.
    void zlecenie(const QVariantMap& zmiany = {}) {
        // Numer_transmisji 0 keeps the order among those kolejka() selects. Several orders in one
        // test need their own Numer_przelewu to have a fixed sequence there.
        wstaw(QStringLiteral("Zlecenia"),
              z({{"Nazwa_nadawcy_1", "FIRMA TESTOWA SP. Z O.O."}, {"Nazwa_odbiorcy_1", "MUSTER GMBH"},
                 {"Rachunek_nadawcy", RachunekA}, {"Rachunek_odbiorcy", "DE89370400440532013000"},
                 {"Kwota", 15000000}, {"Waluta", "EUR"}, {"Wyslij", false}, {"Data_wyslania", "2026-03-15"},
                 {"Data_przygotowania", "2026-03-14"}, {"Priorytet", 1}, {"Numer_przelewu", 1}, {"Operator", 2},
                 {"Numer_transmisji", 0}, {"Numer_transmisji_2", 0}, {"Autoryzacje", "  /  "}, {"Statut", 1},
                 {"Klient", "13"}, {"Kraj", "Niemcy"}, {"Koszty_krajowe_bene", false},
                 {"Koszty_zagraniczne_bene", true}, {"Placic_listownie", false}, {"TypPlatnosci", 2},
                 {"Nazwa_bank_ot_1", "COBADEFFXXX"}, {"Nazwa_bank_ot_2", "COMMERZBANK AG, FRANKFURT"},
                 {"Szczegoly_platnosci_1", "FAKTURA 12/2026"}, {"Opis", ""}, {"Czas", ""}},
                zmiany));
    }

    // The orders in number order, opened on the shared set as the list opens them.
    db::Recordset& kolejka() {
        auto& rs = db::Env().rsdatZlecenia();
        // The set is shared, so an earlier call may have left it open; it is closed and the query
        // run again. A reference from an earlier call is this same object.
        if (rs.otwarty()) rs.Close();
        rs.Open(baza(), QStringLiteral("SELECT Zlecenia.* FROM Zlecenia WHERE (Numer_transmisji < 1) ORDER BY Numer_przelewu"));
        return rs;
    }
};

} // namespace klient::test
