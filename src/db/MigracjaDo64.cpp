// Migration steps from version 0 to version 64.
#include "db/MigracjaKroki.h"

namespace klient::db::migracja {

namespace {

using namespace kol;

constexpr bool NN = true;   // NOT NULL

// The index of transfer numbers becomes unique, or stays an ordinary one when numbers
// repeat. The commit in the middle stores the version the step starts from, so that a
// later failure leaves a database whose stored version matches its tables; the index is
// dropped only when it is there, so that such a database takes this step again cleanly.
void IndeksNumerPrzelewu(Przebieg& r) {
    try {
        r.sql(QStringLiteral("DROP INDEX IF EXISTS ") + cytuj(nazwaIndeksu(QStringLiteral("Przelewy"), QStringLiteral("Numer_przelewu"))));
        // 32 is given by hand because wykonaj has already moved biezaca to 33. Stored now, it
        // makes a run that starts over pick this step again, and a later error goes back no
        // further than here.
        r.zatwierdzIOtworz(32);
        // Fails as soon as two transfers carry the same number, say 7 twice; NULL numbers do not
        // clash in an SQLite unique index.
        r.indeks("Przelewy", "Numer_przelewu", {"Numer_przelewu"}, true);
    } catch (const BladBazy&) {
        // A unique index refused for repeated numbers undoes only its own statement, so the
        // transaction opened after the commit above still holds and takes this index.
        r.indeks("Przelewy", "Numer_przelewu", {"Numer_przelewu"});
    }
}

// Goes from 0 to 13 in one step. Nazwa and Subkonto of Rachunki are dropped and added anew without
// przepisz, so their old contents are not carried over. The drop must come first: SQLite compares
// column names without regard to case, so nazwa and Nazwa cannot stand side by side.
void Krok0(Przebieg& r) {
    r.usun("Rachunki", "nazwa");
    r.dodaj("Rachunki", znaki("Nazwa", 70));
    r.usun("Rachunki", "Subkonto");
    r.dodaj("Rachunki", znaki("Subkonto", 15));
    r.dodaj("Banki", calk("Akt_Iban"));
    r.dodaj("Kontrahenci", calk("Typ"));
    r.tabela("Typy_lokat", {calk("Numer"), tekst("Konto", 8), tekst("Subkonto", 16), tekst("Opis", 100), calk("Usun")});
    r.dodaj("Skrypt", tekst("Certyfikat", 30));
    r.tabela("Alias", {tekst("Numer", 15, NN), calk("Usun")});
    r.dodaj("Rachunki", tekst("Identyfikator", 10));
    r.tabela("certyfikat", {tekst("Opis", 30), tekst("Pom", 30)});
    r.indeks("Przelewy", "numer_przelewu", {"numer_przelewu"});
    r.dodaj("Wyciagi", calk("Numer_wyc"));
    r.dodaj("Kontrahenci", data("Data"));
}

void Krok19(Przebieg& r) {
    r.dodaj("RachKontr", znaki("Nazwa_2", 35));
    r.dodaj("RachKontr", znaki("Adres", 35));
    r.dodaj("RachKontr", data("Data_od"));
    r.dodaj("RachKontr", data("Data_do"));
    r.tabela("FormularzeUS", {tekst("Symbol", 6), data("Data_od"), data("Data_do")});
    r.indeks("Parametry", "parametr", {"parametr"});
    r.indeks("RachKontr", "rachunek", {"rachunek"});
    r.indeks("RachKontr", "typ", {"typ"});
}

void Krok24(Przebieg& r) {
    r.tabela("Paczki", {data("Data"), calk("Operator"), tekst("Nazwa", 50), takNie("Zamknieta"), kwota("Suma"),
                        licznik("Numer")});
    r.indeks("Paczki", "zamknieta", {"zamknieta"});
    r.indeks("Paczki", "operator", {"operator"});
    r.dodaj("Przelewy", takNie("Zamknieta"));
    // Transfers entered before the table Paczki existed are marked closed; the step to 24 has
    // already given them NumerPaczki 0.
    r.sql("UPDATE Przelewy SET Zamknieta = 1");
}

void Krok29(Przebieg& r) {
    // Both bounds are included: the ten columns k21 to k30 go.
    for (int i = 21; i <= 30; ++i) r.usun("Autoryzacje", QStringLiteral("k%1").arg(i));
}

void Krok33(Przebieg& r) {
    r.pomin([&] { r.indeks("Autoryzacje", "numer", {"numer"}); });
    r.dodaj("Przelewy", data("Data_dotarcia"));
    // Fills the transfers already present; one without a sending date gets NULL here. Krok39 later
    // goes over this column again.
    r.sql("UPDATE Przelewy SET Data_dotarcia = Data_wyslania");
}

// Run in ZapisWersji mode, so the table and version 37 are committed together: a repeated run
// cannot find Wzorzec created while 35 is still stored.
void Krok35(Przebieg& r) {
    r.tabela("Wzorzec", tekstSeria("Nazwa_nadawcy_", 1, 4, 35) + tekstSeria("Nazwa_odbiorcy_", 1, 4, 35)
                            + tekstSeria("Tytul_", 1, 4, 35)
                            + QList<Kolumna>{tekst("Rachunek_nadawcy", 34), tekst("Rachunek_odbiorcy", 34),
                                             kwota("Kwota"), tekst("Waluta", 3), calk("Bank_nadawca"),
                                             calk("Bank_odbiorca"), calk("numer"), licznik("Nr"),
                                             data("data_wyslania"), tekst("ZUS", 1)});
}

// The dates are compared as text, which is right for year-month-day: '1998-12-31' is replaced,
// '1999-01-01' stays. NULL needs a test of its own, since a comparison with it is never true.
// Where the sending date is NULL too, the arrival date ends as NULL.
void Krok39(Przebieg& r) {
    // Arrival dates that are missing or older than 1999 become the sending date.
    r.sql("UPDATE Przelewy SET Data_dotarcia = Data_wyslania "
          "WHERE Data_dotarcia IS NULL OR Data_dotarcia = '' OR Data_dotarcia < '1999-01-01'");
    // Only a positive second number is taken, and only over a first one that is not positive: 0
    // and 5 give 5, while 3 and 5 keep 3.
    r.sql("UPDATE Przelewy SET Numer_transmisji = Numer_transmisji_2 "
          "WHERE Numer_transmisji_2 > 0 AND Numer_transmisji <= 0");
}

// The join has no condition linking the tables, so three accounts and two operators give six rows.
// Their order decides the order of rows in RachunkiDostepne, to which Krok44 adds a counter. The
// insert filters by number itself, so it does not depend on the delete after it.
void Krok43(Przebieg& r) {
    // Every operator gets every account with a positive number; the other accounts go.
    r.sql("INSERT INTO RachunkiDostepne (NrRach, Numer) "
          "SELECT a.NrRach, h.Numer FROM Rachunki a, Hasla h WHERE a.NrRach > 0 "
          "ORDER BY a.Identyfikator, a.rowid, h.Numer, h.rowid");
    // NULL > 0 is NULL and so is its negation, so without the first test accounts with no number
    // would stay.
    r.sql("DELETE FROM Rachunki WHERE NrRach IS NULL OR NOT (NrRach > 0)");
}

void Krok44(Przebieg& r) {
    r.dodaj("RachunkiDostepne", licznik("LP"));
    r.dodaj("Przelewy", calk("NrRach"));
    r.indeks("Przelewy", "NrRach", {"NrRach"});
    // Each transfer gets the number of the account it is sent from (the last account of
    // that number wins, in the order of the accounts).
    Zapytanie rachunki = r.p.przygotuj(QStringLiteral("SELECT NrRach, Rachunek FROM Rachunki ORDER BY Identyfikator, rowid"));
    // The accounts are read to the end first, so no walk over Rachunki is under way while Przelewy
    // is being written.
    QList<std::pair<QVariant, QVariant>> lista;
    while (rachunki.krok()) lista.append({rachunki.wartosc(0), rachunki.wartosc(1)});
    Zapytanie zmien = r.p.przygotuj(QStringLiteral("UPDATE Przelewy SET NrRach = ? WHERE Rachunek_nadawcy = ?"));
    for (const auto& [nrRach, rachunek] : lista) {
        // If accounts 4 and 9 share one Rachunek and come in that order, its transfers get 4 and
        // then 9. A NULL Rachunek matches no transfer, as = is never true for it.
        zmien.bind(1, nrRach).bind(2, rachunek);
        while (zmien.krok()) {}
        // SQLite refuses new parameters on a statement that has been stepped and not reset, so the
        // next account depends on this.
        zmien.reset();
    }
}

void Krok45(Przebieg& r) {
    r.dodaj("Autoryzacje", znaki("Nazwisko", 30));
    r.dodaj("Autoryzacje", znaki("Imie", 30));
    r.dodaj("Autoryzacje", znaki("Pesel", 11));
    r.dodaj("Autoryzacje", znaki("Kod", 5));
    r.dodaj("Autoryzacje", znaki("Poczta", 30));
    r.dodaj("Autoryzacje", znaki("Miejscowosc", 30));
    r.dodaj("Autoryzacje", znaki("Ulica", 30));
    r.dodaj("Autoryzacje", znaki("Dom", 4));
    r.dodaj("Autoryzacje", znaki("Mieszkanie", 4));
    r.dodaj("Autoryzacje", znaki("Typ", 1));
    r.dodaj("Autoryzacje", znaki("Dokument", 15));
}

void Krok47(Przebieg& r) {
    r.dodaj("Wyciagi", data("DataNadania"));
    r.dodaj("Wyciagi", calk("NrRach"));
    r.sql("UPDATE Wyciagi SET DataNadania = Data_waluty");
    // Must follow the adding of NrRach above; przekroj is there since the step to 26.
    r.indeks("Wyciagi", "data_ksiegowani", {"NrRach", "data_ksiegowania", "przekroj", "numer"});
}

// Adds Prawo15 to Prawo18 but switches on only Prawo15, for every row of Hasla. Prawo17 and
// Prawo18 are set to 1 by the steps to 61 and 63.
void Krok55(Przebieg& r) {
    for (int i = 15; i <= 18; ++i) r.dodaj("Hasla", takNie(QStringLiteral("Prawo%1").arg(i)));
    r.sql("UPDATE Hasla SET Prawo15 = 1");
}

void Krok59(Przebieg& r) {
    r.tabela("WydrukWyciagu", {tekst("Lp", 10), tekst("Rachunek", 35), tekst("Kwota", 15), tekst("Saldo", 15),
                               kwota("KwotaWn"), kwota("KwotaMa"), kwota("SaldoPoczatkowe"), kwota("SaldoKoncowe"),
                               tekst("Odsetki_wn", 15), tekst("Odsetki_ma", 15), tekst("Data_ksiegowania", 10),
                               tekst("Data_waluty", 10), tekst("Kontrahent1", 71), tekst("Kontrahent2", 71),
                               tekst("Tytul1", 71), tekst("Tytul2", 71), tekst("Prowizja", 15),
                               tekst("Nr_dokumentu", 11)});
    r.indeks("WydrukWyciagu", "Lp", {"Lp"});
}

} // namespace

// Builds Formatka from nothing: an existing table goes with its rows, so call it only where they
// may be lost. The first size applies to Kwota alone, KwotaB being fixed at 12, while the second
// serves both Podpis and PodpisB. Inside the body the parameter kwota hides the column helper of
// the same name.
void utworzFormatke(Przebieg& r, int kwota, int podpis) {
    r.pomin([&] { r.sql("DROP TABLE Formatka"); });
    r.tabela("Formatka", {tekst("Odbiorca1", 71), tekst("Odbiorca2", 71), tekst("LkOdb", 2), tekst("RachunekOdb", 34),
                          tekst("Waluta", 3), tekst("Kwota", kwota), tekst("LkNad", 2), tekst("RachunekNad", 34),
                          tekst("Nadawca1", 71), tekst("Nadawca2", 71), tekst("Tytul1", 71), tekst("Tytul2", 71),
                          tekst("Podpis", podpis), calk("Numer"), tekst("OdbiorcaB1", 71), tekst("OdbiorcaB2", 71),
                          tekst("LkOdbB", 2), tekst("RachunekOdbB", 34), tekst("WalutaB", 3), tekst("KwotaB", 12),
                          tekst("LkNadB", 2), tekst("RachunekNadB", 34), tekst("Nadawca1B", 71),
                          tekst("Nadawca2B", 71), tekst("Tytul1B", 71), tekst("Tytul2B", 71),
                          tekst("PodpisB", podpis), calk("NumerB")});
    r.indeks("Formatka", "numer", {"numer"});
}

// Each entry gives the lowest and highest version it starts from, the version it reaches, its mode
// and its work. The list is walked once from the top, so entries must stay in rising order. A
// database at 35 goes straight to 37 and passes over the entry for 36, which serves only one
// stored at 36 and changes nothing but the number.
const std::vector<Krok>& krokiDo64() {
    static const std::vector<Krok> kroki = {
        {0, 0, 13, Tryb::Zwykly, Krok0},
        {13, 13, 14, Tryb::Zwykly, [](Przebieg& r) { r.przepisz("Dziennik", "Opis2", znaki("Tresc", 80)); }},
        {14, 14, 15, Tryb::Zwykly,
         [](Przebieg& r) {
             r.tabela("Modemy", {tekst("Nazwa", 50), tekst("Inicjacja", 80), tekst("Hangup", 20), tekst("Port", 5),
                                 tekst("Szybkosc", 6), tekst("Tonowe", 1), calk("Numer")});
         }},
        {15, 15, 16, Tryb::Zwykly,
         [](Przebieg& r) {
             r.tabela("RachKontr", {tekst("Rachunek", 34), tekst("Nazwa", 50), tekst("Typ", 1), tekst("Kod", 3)});
         }},
        {16, 16, 18, Tryb::Zwykly, [](Przebieg& r) { r.przepisz("Hasla", "Opis2", znaki("Operator", 20)); }},
        {18, 18, 19, Tryb::Zwykly,
         [](Przebieg& r) {
             r.dodaj("Modemy", calk("Telefon"));
             r.sql("UPDATE Modemy SET Telefon = 1");
         }},
        {19, 19, 20, Tryb::Zwykly, Krok19},
        {20, 20, 21, Tryb::Zwykly, [](Przebieg& r) { r.dodaj("Kontrahenci", znaki("Adres_US", 35)); }},
        {21, 21, 22, Tryb::Zwykly, [](Przebieg& r) { r.dodaj("Przelewy", takNie("Paczka")); }},
        {22, 22, 23, Tryb::Zwykly,
         [](Przebieg& r) {
             r.dodaj("Przelewy", takNie("Poufne"));
             r.dodaj("Rachunki", takNie("Poufne"));
             r.dodaj("Hasla", takNie("Prawo13"));
             r.dodaj("Hasla", takNie("Prawo14"));
         }},
        {23, 23, 24, Tryb::Zwykly,
         [](Przebieg& r) {
             r.dodaj("Przelewy", calk("NumerPaczki"));
             r.sql("UPDATE Przelewy SET NumerPaczki = 0");
         }},
        {24, 24, 25, Tryb::Zwykly, Krok24},
        {25, 25, 26, Tryb::Zwykly, [](Przebieg& r) { r.dodaj("Wyciagi", tekst("Przekroj", 1)); }},
        {26, 26, 27, Tryb::Zwykly, [](Przebieg& r) { r.dodaj("Paczki", tekst("Rachunek", 34)); }},
        {27, 27, 28, Tryb::Zwykly,
         [](Przebieg& r) {
             r.dodaj("Rachunki", kwota("Srodki"));
             r.dodaj("Rachunki", calk("NrRach"));
         }},
        {28, 28, 29, Tryb::Zwykly, [](Przebieg& r) { r.dodaj("Autoryzacje", calk("NrRach")); }},
        {29, 29, 30, Tryb::Zwykly, Krok29},
        {30, 30, 31, Tryb::Zwykly,
         [](Przebieg& r) { r.sql("UPDATE Autoryzacje SET NrRach = 0 WHERE NrRach IS NULL OR NrRach = ''"); }},
        {31, 31, 32, Tryb::Zwykly, [](Przebieg& r) { r.dodaj("Przelewy", takNie("Wycofaj")); }},
        {32, 32, 33, Tryb::Zwykly, IndeksNumerPrzelewu},
        {33, 33, 34, Tryb::Zwykly, Krok33},
        {34, 34, 35, Tryb::ZapisWersji,
         [](Przebieg& r) { r.tabela("WykazWzorcow", {tekst("Nazwa", 50), licznik("Numer")}); }},
        {35, 35, 37, Tryb::ZapisWersji, Krok35},
        {36, 36, 37, Tryb::BezTransakcji, nullptr},
        {37, 37, 38, Tryb::Zwykly,
         [](Przebieg& r) {
             r.dodaj("RachKontr", licznik("Numer"));
             r.dodaj("RachKontr", tekst("Rodzaj", 1));
             r.dodaj("FormularzeUS", tekst("Rodzaj", 1));
         }},
        {38, 38, 39, Tryb::Zwykly,
         [](Przebieg& r) {
             // The column is declared anew without a copy, so earlier transmission dates are not
             // kept; przepisz would be the way to keep them.
             r.usun("Rachunki", "data_transmisji");
             r.dodaj("Rachunki", data("data_transmisji"));
         }},
        {39, 39, 40, Tryb::Zwykly, Krok39},
        {40, 40, 41, Tryb::Zwykly, [](Przebieg& r) { r.dodaj("Dziennik", licznik("Lp")); }},
        {41, 41, 42, Tryb::Zwykly, [](Przebieg& r) { r.tabela("RachunkiDostepne", {calk("NrRach"), calk("Numer")}); }},
        {42, 42, 43, Tryb::Zwykly, [](Przebieg& r) { r.przepisz("Rachunki", "Nazwa2", znaki("Nazwa", 150)); }},
        {43, 43, 44, Tryb::Zwykly, Krok43},
        {44, 44, 45, Tryb::PunktZatwierdzenia, Krok44},
        {45, 45, 46, Tryb::Zwykly, Krok45},
        {46, 46, 47, Tryb::Zwykly, [](Przebieg& r) { r.przepisz("Przelewy", "Kwota2", kwota("Kwota")); }},
        {47, 47, 48, Tryb::Zwykly, Krok47},
        {48, 48, 49, Tryb::Zwykly,
         [](Przebieg& r) {
             r.tabela("Pozycje", {tekst("Opis", 35), calk("Numer_Przelewu"), licznik("Lp"), kwota("Kwota")});
         }},
        {49, 49, 50, Tryb::Zwykly, [](Przebieg& r) { r.dodaj("Autoryzacje", tekst("Plik", 50)); }},
        {50, 50, 51, Tryb::Zwykly,
         [](Przebieg& r) {
             r.dodaj("Autoryzacje", tekst("Imie2", 30));
             r.dodaj("Autoryzacje", takNie("Drugi"));
         }},
        {51, 53, 54, Tryb::Zwykly,
         [](Przebieg& r) {
             // One entry for three starting versions: databases at 51, 52 and 53 all get these
             // columns and go to 54.
             r.dodaj("Przelewy", tekst("Wprowadzil", 50));
             r.dodaj("Przelewy", kwota("Prowizja"));
         }},
        {54, 54, 55, Tryb::Zwykly, [](Przebieg& r) { r.dodaj("FormularzeUS", tekst("OKR", 1)); }},
        {55, 55, 56, Tryb::Zwykly, Krok55},
        {56, 56, 57, Tryb::Zwykly, [](Przebieg& r) { r.przepisz("Kontrahenci", "pomo", tekst("Bank_2", 105)); }},
        {57, 57, 58, Tryb::Zwykly, [](Przebieg& r) { r.przepisz("Zlecenia", "pomo", tekst("Nazwa_bank_ot_2", 105)); }},
        {58, 58, 59, Tryb::Zwykly, [](Przebieg& r) { utworzFormatke(r, 12, 160); }},
        {59, 59, 60, Tryb::Zwykly, Krok59},
        {60, 60, 61, Tryb::Zwykly, [](Przebieg& r) { r.sql("UPDATE Hasla SET Prawo17 = 1"); }},
        {61, 61, 62, Tryb::Zwykly,
         [](Przebieg& r) {
             // Widens Kwota from the 12 characters given by the step to 59 to 15, again without
             // carrying values over. KwotaB stays at 12.
             r.usun("Formatka", "Kwota");
             r.dodaj("Formatka", tekst("Kwota", 15));
         }},
        {62, 62, 63, Tryb::Zwykly, [](Przebieg& r) { r.sql("UPDATE Hasla SET Prawo18 = 1"); }},
        {63, 63, 64, Tryb::Zwykly, [](Przebieg& r) { r.dodaj("Biezace", data("Data_nadania")); }},
    };
    // Built at the first call and kept for the program's life, so the reference stays valid for
    // the caller.
    return kroki;
}

} // namespace klient::db::migracja
