#pragma once
// A database for the tests of the transfers core: a copy of the test program's new
// database at the current version with its counters row, fresh for each test and made
// the shared connection of the data environment. Helpers put rows in by column name.
#include "db/EnvTQ.h"
#include "db/Polaczenie.h"
#include "common/base/Globalne.h"
#include "BazaTestu.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringList>
#include <QVariantMap>

namespace klient::test {

inline void wstaw(db::Polaczenie& p, const QString& tabela, const QVariantMap& wiersz) {
    QStringList kolumny, znaki;
    QVariantList wartosci;
    for (auto it = wiersz.cbegin(); it != wiersz.cend(); ++it) {
        kolumny << it.key();
        znaki << QStringLiteral("?");
        wartosci << it.value();
    }
    p.wykonaj(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, kolumny.join(QLatin1Char(',')), znaki.join(QLatin1Char(','))),
              wartosci);
}

class BazaPrzelewowTest : public BazaTestu {
protected:
    BazaPrzelewowTest() : BazaTestu({.wiersze = WierszeStartowe::Liczniki, .folderyRobocze = true}) {}

    // An account of the client, available to the operators listed.
    void rachunek(const QString& numer, qint64 nrRach, bool aktywne, std::initializer_list<int> operatorzy,
                  const QVariantMap& zmiany = {}) {
        wstaw(QStringLiteral("Rachunki"),
              z({{"Rachunek", numer}, {"Klient", "0000012345"}, {"Konto", "2000"}, {"Wklad", "W01"},
                 {"Saldo", 0}, {"Waluta", "PLN"}, {"Odsetki_MA", 0}, {"Odsetki_WN", 0}, {"Prowizja", 0}, {"Rata", 0},
                 {"Czas", "10:00:00"}, {"Modul", "R"}, {"Oprocentownie_MA", 0.0}, {"Oprocentownie_WN", 0.0},
                 {"Aktywne", aktywne}, {"Domyslny", false}, {"Subkonto", "0017           "},
                 {"Identyfikator", QStringLiteral("R%1").arg(nrRach)}, {"Poufne", false}, {"NrRach", nrRach},
                 {"Nazwa_nadawcy_1", "FIRMA TESTOWA SP. Z O.O."}, {"Nazwa_nadawcy_2", "UL. DŁUGA 5"},
                 {"Nazwa_nadawcy_3", "00-950 WARSZAWA"}},
                zmiany));
        for (int op : operatorzy)
            wstaw(QStringLiteral("RachunkiDostepne"), {{"NrRach", nrRach}, {"Numer", op}, {"Zaznacz", false}});
    }

    // A person of a pattern set with membership in the listed combinations.
    void osoba(int numer, const QString& nazwa, const QString& sol, qint64 nrRach, std::initializer_list<int> kombinacje) {
        QVariantMap w{{"Numer", numer}, {"Nazwa", nazwa}, {"NrRach", nrRach},
                      {"Typx", sol + QStringLiteral("ABCDEFGHIJKLMNO")}};
        for (int i = 1; i <= 20; ++i) w.insert(QStringLiteral("K%1").arg(i), false);
        for (int k : kombinacje) w.insert(QStringLiteral("K%1").arg(k), true);
        wstaw(QStringLiteral("Autoryzacje"), w);
    }

    // A send of operator 2 from the queue: signatures required, person 3 signs alone, the
    // debit account 11102010260000042270201111 (internal number 1) open to operators 2 and 7.
    void wysylkaOperatora2() {
        auto& g = G();
        g.NumerOperatora = 2;
        g.TypAutoryzacji = 1;
        g.TrybPrzelewow = true;
        g.ListaDoWyslania = true;
        operatorZPrawami(2, {6});
        rachunek(QStringLiteral("11102010260000042270201111"), 1, true, {2, 7});
        osoba(3, QStringLiteral("Anna Nowak"), QStringLiteral("48213"), 0, {1});
    }

    void bank(const QString& numer, const QString& nazwa) { wstaw(QStringLiteral("Banki"), {{"Numer", numer}, {"Nazwa", nazwa}}); }

    // A transfer with every required column filled; `zmiany` overrides.
    static QVariantMap przelew(const QVariantMap& zmiany = {}) {
        return z({{"Nazwa_nadawcy_1", "FIRMA TESTOWA SP. Z O.O."},
                  {"Nazwa_odbiorcy_1", "ODBIORCA"},
                  {"Rachunek_nadawcy", "11102010260000042270201111"},
                  {"Rachunek_odbiorcy", "22105010120000000000000001"},
                  {"Waluta", "PLN"},
                  {"Bank_1", "PKO BP"},
                  {"Bank_nadawca", 10201026},
                  {"Bank_odbiorca", 10501012},
                  {"Wyslij", true},
                  {"Data_wyslania", "2026-03-16"},
                  {"Data_przygotowania", "2026-03-15"},
                  {"Priorytet", 1},
                  {"Zus", " "},
                  {"Numer_przelewu", 1},
                  {"Elixir", true},
                  {"Strona", "1"},
                  {"Operator", 2},
                  {"Modul_2", "R"},
                  {"Numer_transmisji", 0},
                  {"Numer_transmisji_2", 0},
                  {"Autoryzacje", "  /  "},
                  {"Statut", 1},
                  {"Zamknieta", true},
                  {"NumerPaczki", 0},
                  {"Kwota", 1000000}},
                 zmiany);
    }
};

} // namespace klient::test
