// Migration steps from version 64 to version 123.
#include "db/MigracjaKroki.h"

#include "common/base/Clock.h"

#include <algorithm>
#include <vector>

namespace klient::db::migracja {

namespace {

using namespace kol;

void Krok66(Przebieg& r) {
    r.dodaj("Autoryzacje", znaki("Szef", 1));
    r.sql("UPDATE Autoryzacje SET Szef = '0'");
    r.tabela("NaglowekWyciagu", QList<Kolumna>{tekst("Lp", 10)} + tekstSeria("Bank", 1, 4, 35)
                                    + QList<Kolumna>{tekst("Rachunek", 35)} + tekstSeria("Nazwa", 1, 4, 35)
                                    + QList<Kolumna>{tekst("Opis", 35), tekst("Waluta", 3), tekst("Opis2", 35),
                                                     podw("Oprocentowanie_MA"), podw("Oprocentowanie_WN")});
}

void Krok71(Przebieg& r) {
    for (const char* k : {"Bank2", "Bank3", "Bank4"}) r.usun("NaglowekWyciagu", k);
    for (const char* k : {"Bank2", "Bank3", "Bank4"}) r.dodaj("NaglowekWyciagu", znaki(k, 50));
}

void Krok73(Przebieg& r) {
    static const char* const kwoty[] = {"Kwota", "Saldo", "KwotaWn", "KwotaMa", "SaldoPoczatkowe", "SaldoKoncowe"};
    for (const char* k : kwoty) r.usun("WydrukWyciagu", k);
    for (const char* k : kwoty) r.dodaj("WydrukWyciagu", kwota(k));
}

void Krok79(Przebieg& r) {
    for (int i = 23; i <= 25; ++i) r.dodaj("Hasla", takNie(QStringLiteral("Prawo%1").arg(i)));
    r.sql("UPDATE Hasla SET Prawo22 = 1");
    r.sql("UPDATE Hasla SET Prawo23 = 1");
}

void Krok89(Przebieg& r) {
    r.tabela("ZleceniaOkresowe",
             tekstSeria("Nadawca", 1, 4, 35) + tekstSeria("Odbiorca", 1, 4, 35) + tekstSeria("Tytul", 1, 4, 35)
                 + QList<Kolumna>{tekst("RachunekNad", 34), tekst("RachunekOdb", 34), tekst("Waluta", 3),
                                  kwota("Kwota"), data("DataStart"), data("DataStop"), tekst("Kod", 3),
                                  tekst("Typ", 3), calk("Znacznik"), licznik("Lp"), calk("Skok"),
                                  calk("NrRachunku"), calk("NrZlec"), takNie("Internet")});
}

void Krok95(Przebieg& r) {
    r.dodaj("Przelewy", tekst("Polrach", 30));
    r.dodaj("Kontrahenci", tekst("Polrach", 30));
    r.usun("Dziennik", "Mac");
    r.dodaj("Dziennik", znaki("Mac", 20));
}

void Krok101(Przebieg& r) {
    r.tabela("ListaWyciagow", {calk("nrRach"), calk("rok"), calk("nrWyc"), data("data"), kwota("ProcMa"),
                               kwota("ProcWn"), kwota("Srodki"), kwota("Zaleglosci"), tekst("NaDate", 20)});
    r.indeks("ListaWyciagow", "Lista", {"nrRach", "rok", "nrWyc"}, true);
}

void Krok104(Przebieg& r) {
    // A database stored at 105 takes this step again.
    const Kolumna wartosc = znaki("WARTOSC", 255);
    Kolumna wartosc2 = wartosc;
    wartosc2.nazwa = QStringLiteral("WARTOSC2");
    r.pomin([&] { r.dodaj("Parametry", wartosc2); });
    r.pomin([&] { r.kopiuj("Parametry", "WARTOSC2", "WARTOSC"); });
    r.usun("Parametry", "WARTOSC");
    r.dodaj("Parametry", wartosc);
    r.kopiuj("Parametry", "WARTOSC", "WARTOSC2");
    r.usun("Parametry", "WARTOSC2");
    r.pomin([&] { r.usun("NaglowekWyciagu", "BFG"); });
    r.pomin([&] { r.dodaj("NaglowekWyciagu", znaki("BFG", 255)); });
    Kolumna kodUS = znaki("KodUS", 4);
    kodUS.domyslna = QStringLiteral("'    '");   // stored padded, as every fixed-length text
    r.pomin([&] { r.dodaj("Rachunki", kodUS); });
    Kolumna jpk = takNie("JPK");
    jpk.domyslna = QStringLiteral("0");
    r.pomin([&] { r.dodaj("Rachunki", jpk); });
}

void Krok105(Przebieg& r) {
    r.przepisz("RachKontr", "RodzajX", tekst("Rodzaj", 2));
    r.przepisz("FormularzeUS", "RodzajX", tekst("Rodzaj", 2));
}

void Krok116(Przebieg& r) {
    r.pomin([&] { r.indeks("Rachunki", "nrRach", {"nrRach"}); });
    r.pomin([&] { r.indeks("RachunkiDostepne", "nrRach", {"nrRach"}); });
    r.pomin([&] { r.indeks("RachunkiDostepne", "Numer", {"Numer"}); });
    r.pomin([&] { r.indeks("Banki", "Numer", {"Numer"}); });
    r.pomin([&] { r.indeks("FormularzeUS", "Symbol", {"Symbol"}); });
    r.pomin([&] { r.indeks("Kontrahenci", "Rachunek", {"Rachunek"}); });
}

// An operator's number names one operator: operators that share a number (saved at once
// on two terminals before the number was unique) are told apart by giving each later one
// (by row) a number above every number given, and the user is told which. Then the
// number's index becomes unique.
void Krok119(Przebieg& r) {
    const auto liczba = [&](const QString& sql) { return r.p.wartosc(sql).toLongLong(); };
    qint64 najwyzszy = std::max(liczba(QStringLiteral("SELECT MAX(Numer) FROM Hasla")),
                                liczba(QStringLiteral("SELECT CAST(TRIM(Wartosc) AS INTEGER) FROM Parametry "
                                                      "WHERE Parametr = 'Ostatni numer operatora' ORDER BY rowid LIMIT 1")));
    struct Podwojny {
        qint64 rowid, numer;
        QString nazwa, pierwszy;
    };
    std::vector<Podwojny> podwojne;
    {
        Zapytanie z = r.p.przygotuj(QStringLiteral(
            "SELECT h.rowid, h.Numer, TRIM(h.Operator), (SELECT TRIM(g.Operator) FROM Hasla g WHERE g.Numer = h.Numer "
            "ORDER BY g.rowid LIMIT 1) FROM Hasla h WHERE EXISTS (SELECT 1 FROM Hasla g WHERE g.Numer = h.Numer AND "
            "g.rowid < h.rowid) ORDER BY h.rowid"));
        while (z.krok()) podwojne.push_back({z.liczba(0), z.liczba(1), z.tekst(2), z.tekst(3)});
    }
    for (const Podwojny& d : podwojne) {
        const qint64 nowy = ++najwyzszy;
        r.p.wykonaj(QStringLiteral("UPDATE Hasla SET Numer = ? WHERE rowid = ?"), {nowy, d.rowid});
        r.komunikaty << QStringLiteral("Operatorzy %1 i %2 mieli ten sam numer %3. Operator %2 otrzymał numer %4: "
                                       "sprawdź jego uprawnienia i dostęp do rachunków.")
                            .arg(d.pierwszy, d.nazwa)
                            .arg(d.numer)
                            .arg(nowy);
    }
    r.pomin([&] { usunIndeks(r.p, QStringLiteral("Hasla"), QStringLiteral("Numer")); });
    r.indeks("Hasla", "Numer", {"Numer"}, true);
}

// A stamp of one row's account and booking day (ZmianyWyciagow), above every stamp before.
// Rows without an account or a day are read by no walk and get none.
QString stempelWiersza(const char* wiersz) {
    return QStringLiteral("INSERT OR REPLACE INTO ZmianyWyciagow (NrRach, Data_ksiegowania, Zmiana) "
                          "SELECT %1.NrRach, %1.Data_ksiegowania, (SELECT IFNULL(max(Zmiana), 0) + 1 FROM ZmianyWyciagow) "
                          "WHERE %1.NrRach IS NOT NULL AND %1.Data_ksiegowania IS NOT NULL;")
        .arg(QLatin1String(wiersz));
}

// Every change to the booked operations that a walk in pieces could have read already is
// stamped per account and booking day (ZmianyWyciagow), each stamp above every one before:
// a row deleted, a row changed (its old and its new account and day), and a row added with
// a counter below the table's highest (a booking takes the next counter, past the bound of
// every walk begun before it, and is not stamped). A walk compares the stamps of its
// account's days with the stamp it saw before each piece (db::Kursor).
void Krok121(Przebieg& r) {
    r.sql(QStringLiteral("CREATE TABLE ZmianyWyciagow (NrRach INTEGER, Data_ksiegowania, Zmiana INTEGER, "
                         "PRIMARY KEY (NrRach, Data_ksiegowania))"));
    r.sql(QStringLiteral("CREATE INDEX ZmianyWyciagow_zmiana ON ZmianyWyciagow (Zmiana)"));
    r.sql(QStringLiteral("CREATE TRIGGER Wyciagi_zmiana_dopisana AFTER INSERT ON Wyciagi "
                         "WHEN new.Numer < (SELECT max(Numer) FROM Wyciagi) BEGIN %1 END")
              .arg(stempelWiersza("new")));
    r.sql(QStringLiteral("CREATE TRIGGER Wyciagi_zmiana_poprawiona AFTER UPDATE ON Wyciagi BEGIN %1 %2 END")
              .arg(stempelWiersza("old"), stempelWiersza("new")));
    r.sql(QStringLiteral("CREATE TRIGGER Wyciagi_zmiana_usunieta AFTER DELETE ON Wyciagi BEGIN %1 END")
              .arg(stempelWiersza("old")));
}

// A write of many rows stamps the days it changes itself, each once (db::ZapiszZeStemplami):
// while ZmianyWyciagowWlasne holds its row, which such a write puts there and takes away
// inside its own transaction, the row triggers stand aside. Every other writer (a single
// row changed or deleted, another program) is stamped row by row as before. (Those writes
// now switch the triggers off on their own connection instead: the table stays empty.)
void Krok122(Przebieg& r) {
    r.sql(QStringLiteral("CREATE TABLE ZmianyWyciagowWlasne (Zmiana INTEGER)"));
    const QString zWyjatkiem = QStringLiteral("WHEN NOT EXISTS (SELECT 1 FROM ZmianyWyciagowWlasne)");
    r.sql(QStringLiteral("DROP TRIGGER Wyciagi_zmiana_poprawiona"));
    r.sql(QStringLiteral("CREATE TRIGGER Wyciagi_zmiana_poprawiona AFTER UPDATE ON Wyciagi %1 BEGIN %2 %3 END")
              .arg(zWyjatkiem, stempelWiersza("old"), stempelWiersza("new")));
    r.sql(QStringLiteral("DROP TRIGGER Wyciagi_zmiana_usunieta"));
    r.sql(QStringLiteral("CREATE TRIGGER Wyciagi_zmiana_usunieta AFTER DELETE ON Wyciagi %1 BEGIN %2 END")
              .arg(zWyjatkiem, stempelWiersza("old")));
}

} // namespace

const std::vector<Krok>& krokiPo64() {
    static const std::vector<Krok> kroki = {
        {64, 65, 66, Tryb::Zwykly,
         [](Przebieg& r) {
             for (int i = 19; i <= 22; ++i) r.dodaj("Hasla", takNie(QStringLiteral("Prawo%1").arg(i)));
             r.sql("UPDATE Hasla SET Prawo19 = 1");
         }},
        {66, 66, 67, Tryb::Zwykly, Krok66},
        {67, 67, 68, Tryb::Zwykly, [](Przebieg& r) { r.indeks("Wyciagi", "nrrach", {"nrrach", "Data_ksiegowania"}); }},
        {68, 68, 69, Tryb::Zwykly,
         [](Przebieg& r) {
             r.dodaj("Banki", calk("dzien"));
             r.dodaj("Banki", licznik("bank_id"));
         }},
        {69, 69, 70, Tryb::Zwykly, [](Przebieg& r) { r.dodaj("Hasla", znaki("PlikKlucza", 50)); }},
        {70, 70, 71, Tryb::Zwykly, [](Przebieg& r) { r.dodaj("Wyciagi", znaki("MPS", 32)); }},
        {71, 71, 72, Tryb::Zwykly, Krok71},
        {72, 72, 73, Tryb::Zwykly,
         [](Przebieg& r) {
             r.dodaj("WydrukWyciagu", calk("kolej"));
             r.indeks("WydrukWyciagu", "Kolejnosc", {"lp", "kolej"});
         }},
        {73, 73, 74, Tryb::Zwykly, Krok73},
        {74, 74, 75, Tryb::Zwykly, [](Przebieg& r) { r.przepisz("Parametry", "WARTOSC2", znaki("WARTOSC", 120)); }},
        {75, 75, 76, Tryb::Zwykly, [](Przebieg& r) { utworzFormatke(r, 15, 220); }},
        // The password column holds a salted hash in text form (up to 100 characters), not
        // the 20-character enciphered password of old.
        {76, 76, 77, Tryb::Zwykly, [](Przebieg& r) { r.przepisz("Hasla", "Nazwa2", znaki("Haslo", 100)); }},
        {77, 77, 78, Tryb::Zwykly,
         [](Przebieg& r) {
             r.dodaj("Paczki", takNie("Place"));
             r.sql("UPDATE Paczki SET Place = 0");
         }},
        {78, 78, 79, Tryb::Zwykly,
         [](Przebieg& r) {
             r.dodaj("Przelewy", znaki("Kiedy1", 30));
             r.dodaj("Przelewy", znaki("Kiedy2", 30));
         }},
        {79, 79, 80, Tryb::Zwykly, Krok79},
        {80, 80, 81, Tryb::Zwykly,
         [](Przebieg& r) {
             r.usun("WydrukWyciagu", "Rachunek");
             r.dodaj("WydrukWyciagu", znaki("Rachunek", 70));
         }},
        {81, 81, 82, Tryb::Zwykly, [](Przebieg& r) { r.sql("UPDATE Hasla SET Prawo24 = 1"); }},
        {82, 82, 83, Tryb::Zwykly, [](Przebieg& r) { r.przepisz("Typy_lokat", "pomo2", tekst("Subkonto", 18)); }},
        {83, 83, 84, Tryb::Zwykly,
         [](Przebieg& r) {
             r.dodaj("RachunkiDostepne", takNie("Zaznacz"));
             r.sql("UPDATE RachunkiDostepne SET Zaznacz = 0");
         }},
        {84, 84, 85, Tryb::Zwykly,
         [](Przebieg& r) {
             r.usun("Formatka", "Kwota");
             r.dodaj("Formatka", tekst("Kwota", 15));
         }},
        {85, 85, 86, Tryb::Zwykly, [](Przebieg& r) { r.dodaj("Typy_lokat", tekst("Link", 100)); }},
        {86, 86, 87, Tryb::Zwykly,
         [](Przebieg& r) {
             r.dodaj("Typy_lokat", kwota("KwotaMin"));
             r.dodaj("Typy_lokat", kwota("KwotaMax"));
             r.dodaj("Typy_lokat", tekst("Odnawialna", 10));
         }},
        {87, 87, 88, Tryb::Zwykly, [](Przebieg& r) { r.przepisz("FormularzeUS", "pomo2", tekst("Symbol", 8)); }},
        {88, 88, 89, Tryb::Zwykly, [](Przebieg& r) { r.dodaj("NaglowekWyciagu", tekst("Identyfikator", 20)); }},
        {89, 89, 90, Tryb::Zwykly, Krok89},
        {90, 90, 91, Tryb::Zwykly,
         [](Przebieg& r) {
             r.dodaj("Przelewy", data("DataStart"));
             r.dodaj("Przelewy", data("DataStop"));
             r.dodaj("Przelewy", calk("Skok"));
             r.dodaj("Przelewy", calk("IdZlec"));
         }},
        {91, 91, 92, Tryb::Zwykly,
         [](Przebieg& r) {
             Kolumna k = calk("TypPlatnosci");
             k.domyslna = QStringLiteral("2");
             r.dodaj("Zlecenia", k);
         }},
        {92, 92, 93, Tryb::Zwykly, [](Przebieg& r) { r.dodaj("Wyciagi", tekst("Rodzaj", 2)); }},
        {93, 93, 94, Tryb::Zwykly,
         [](Przebieg& r) {
             r.dodaj("Dziennik", tekst("IP", 15));
             r.dodaj("Dziennik", tekst("Mac", 15));
         }},
        {94, 94, 95, Tryb::Zwykly, [](Przebieg& r) { r.dodaj("Dziennik", tekst("Komputer", 30)); }},
        {95, 95, 96, Tryb::Zwykly, Krok95},
        {96, 96, 97, Tryb::Zwykly,
         [](Przebieg& r) {
             r.dodaj("Hasla", data("Data"));
             r.p.wykonaj(QStringLiteral("UPDATE Hasla SET Data = ?"), {Teraz()});
         }},
        {97, 97, 98, Tryb::BezTransakcji, [](Przebieg& r) { r.pomin([&] { r.dodaj("Dziennik", licznik("Lp")); }); }},
        {98, 98, 99, Tryb::BezTransakcji,
         [](Przebieg& r) {
             r.pomin([&] { r.dodaj("NaglowekWyciagu", licznik("Klucz")); });
             r.pomin([&] { r.dodaj("WydrukWyciagu", licznik("Klucz")); });
         }},
        {99, 99, 100, Tryb::BezTransakcji, nullptr},
        {100, 100, 101, Tryb::Zwykly, [](Przebieg& r) { r.dodaj("Wyciagi", kwota("KwotaProwizji")); }},
        {101, 101, 102, Tryb::Zwykly, Krok101},
        {102, 102, 103, Tryb::Zwykly, [](Przebieg& r) { r.dodaj("NaglowekWyciagu", znaki("BFG", 150)); }},
        {103, 103, 104, Tryb::Zwykly,
         [](Przebieg& r) {
             Kolumna k = znaki("BFG", 1);
             k.domyslna = QStringLiteral("' '");
             r.dodaj("Rachunki", k);
         }},
        {104, 105, 105, Tryb::Zwykly, Krok104},
        {105, 105, 106, Tryb::Zwykly, Krok105},
        {106, 106, 107, Tryb::Zwykly, [](Przebieg& r) { r.przepisz("FormularzeUS", "SymbolX", tekst("Symbol", 8)); }},
        {107, 107, 108, Tryb::Zwykly,
         [](Przebieg& r) {
             r.indeks("Przelewy", "rachunek_nadawcy_idx", {"rachunek_nadawcy"});
             r.indeks("Przelewy", "rachunek_odbiorcy_idx", {"rachunek_odbiorcy"});
         }},
        {108, 108, 109, Tryb::Zwykly, [](Przebieg& r) { r.dodaj("Wyciagi", tekst("Ksiegowany", 20)); }},
        {109, 109, 110, Tryb::Zwykly,
         [](Przebieg& r) {
             r.dodaj("Kontrahenci", tekst("Uzytkownik", 50));
             r.dodaj("Kontrahenci", tekst("zrodlo", 50));
             r.dodaj("Kontrahenci", takNie("sprzeciw"));
         }},
        {110, 110, 111, Tryb::Zwykly, [](Przebieg& r) { r.dodaj("Biezace", tekst("Ksiegowany", 20)); }},
        {111, 111, 112, Tryb::Zwykly,
         [](Przebieg& r) {
             r.indeks("Przelewy", "numer_tran_idx", {"numer_transmisji_2", "data_wyslania"});
             r.indeks("Biezace", "rach_idx", {"rachunek"});
         }},
        {112, 112, 113, Tryb::Zwykly, [](Przebieg& r) { r.indeks("Przelewy", "numer_tran1_idx", {"numer_transmisji"}); }},
        {113, 113, 114, Tryb::Zwykly,
         [](Przebieg& r) {
             r.indeks("Przelewy", "numer_paczki_idx", {"NumerPaczki"});
             r.indeks("Paczki", "numer_idx", {"Numer"});
         }},
        {114, 114, 115, Tryb::Zwykly, [](Przebieg& r) { r.dodaj("Rachunki", tekst("VAT", 32)); }},
        {115, 115, 116, Tryb::Zwykly, [](Przebieg& r) { r.dodaj("Kontrahenci", licznik("ID")); }},
        {116, 116, 117, Tryb::OtwarciePomijane, Krok116},
        {117, 117, 118, Tryb::OtwarciePomijane,
         [](Przebieg& r) { r.pomin([&] { r.dodaj("Dziennik", tekst("Mac2", 30)); }); }},
        {118, 118, 119, Tryb::OtwarciePomijane,
         [](Przebieg& r) {
             r.pomin([&] { r.indeks("Przelewy", "zlecenia", {"NrRach", "statut", "numer_transmisji_2", "idZlec"}); });
         }},
        {119, 119, 120, Tryb::Zwykly, Krok119},
        // What of the request row went with each transmission's package: the mail and
        // the requests, recorded when the package leaves.
        {120, 120, 121, Tryb::Zwykly,
         [](Przebieg& r) {
             r.tabela("SkryptWyslany", {calk("Numer_transmisji", true), memo("Poczta"), takNie("Gielda", true),
                                        takNie("Kursy", true), takNie("Baza_bankow", true), takNie("SaZlecenia", true),
                                        takNie("SaPrzelewy", true), takNie("SaPliki", true), takNie("SaWyciagi", true)});
             r.indeks("SkryptWyslany", "Numer_transmisji", {"Numer_transmisji"}, true);
         }},
        {121, 121, 122, Tryb::Zwykly, Krok121},
        {122, 122, 123, Tryb::Zwykly, Krok122},
        // The accounts whose booked operations are still being deleted, in portions, with
        // the highest counter of Wyciagi when their deletion began (db::UsuwanieHistorii).
        {123, 123, 124, Tryb::Zwykly,
         [](Przebieg& r) {
             r.tabela("RachunkiUsuwane", {tekst("Rachunek", 35), calk("DoNumeru", true)});
             r.indeks("RachunkiUsuwane", "Rachunek", {"Rachunek"}, true);
         }},
        // The reductions whose booked operations are still being deleted, in portions: the
        // period and the highest counter of Wyciagi when the reduction was committed.
        {124, 124, 125, Tryb::Zwykly,
         [](Przebieg& r) {
             r.tabela("WyciagiRedukowane", {data("Od"), data("Do", true), calk("DoNumeru", true)});
         }},
        // The accounts whose booked operations are still being moved to their new internal
        // number, in portions: the old number, the new one and the highest counter of Wyciagi
        // when the accounts import recorded the move (db::PrzenoszenieHistorii).
        {125, 125, 126, Tryb::Zwykly,
         [](Przebieg& r) {
             r.tabela("WyciagiPrzenoszone", {calk("Z", true), calk("Na", true), calk("DoNumeru", true)});
         }},
    };
    return kroki;
}

} // namespace klient::db::migracja
