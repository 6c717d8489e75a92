/*
 * Keeps the base schema as data and turns it into tables. tabeleBazowe describes a table as a
 * name, its columns and its indexes; ZalozBaze walks that list inside one transaction and creates
 * a table's indexes right after the table itself. NaprawBaze works on an existing file instead: it
 * looks in the catalogue before either change, so running it again on a repaired file alters
 * nothing. The two functions share no state, but both define `Wersja`, and the two definitions
 * have to stay alike.
 */
#include "db/ZalozBaze.h"

#include "db/Schemat.h"

namespace klient::db {

namespace {

using namespace kol;

constexpr bool NN = true;   // NOT NULL

// Yes/no columns prefix1..prefixN, NOT NULL.
QList<Kolumna> flagi(const QString& prefiks, int od, int doN) {
    QList<Kolumna> k;
    // Both ends are included and the number is not padded: flagi("Prawo", 1, 12) gives twelve
    // columns, Prawo1 to Prawo12. When `od` is greater than `doN` the list is empty.
    for (int i = od; i <= doN; ++i) k << takNie(prefiks + QString::number(i), NN);
    return k;
}

// 35 is also the width that liniaSDF in the export gives to a name or title line, so a longer text
// in these columns would be cut there.
QList<Kolumna> tekst35(const QString& prefiks, int od, int doN) { return tekstSeria(prefiks, od, doN, 35); }

struct TabelaBazowa {
    QString nazwa;
    QList<Kolumna> kolumny;
    // Index name, then its columns in key order. The order matters: {"Data", {"Data", "Czas"}}
    // sorts by day first and by time within one day.
    QList<std::pair<QString, QStringList>> indeksy;
};

// Builds the list anew on every call; the order of the appends is the order in which ZalozBaze
// creates the tables. Where a column list is joined with `+`, its parts are written as
// QList<Kolumna>{...}, because a bare braced list cannot be an operand in C++.
QList<TabelaBazowa> tabeleBazowe() {
    QList<TabelaBazowa> t;

    // Twelve yes/no columns, Prawo1 to Prawo12, follow the four named ones, so a row has sixteen
    // columns.
    t.append({QStringLiteral("Hasla"),
              QList<Kolumna>{tekst("Haslo", 10, NN), tekst("Opis", 50), calk("Numer", NN), tekst("Operator", 10, NN)}
                  + flagi("Prawo", 1, 12),
              {{"Numer", {"Numer"}}}});

    // The index bears the table's own name, not that of its column. Wyciagi, Przelewy and Zlecenia
    // also have a Numer_transmisji, but no foreign key is named in these definitions, so deleting
    // a row here has to be matched by hand there. The four memo columns are declared without NN,
    // unlike the yes/no columns that go with them.
    t.append({QStringLiteral("Transmisje"),
              {calk("Numer_transmisji", NN), data("Data", NN), tekst("Czas", 8, NN), tekst("Wersja", 10, NN),
               calk("Przelewy", NN), calk("Przelewy_zrealizowane", NN), calk("Przelewy_odrzucone", NN),
               calk("Zlecenia", NN), calk("Zlecenia_zrealizowane", NN), calk("Zlecenia_odrzucone", NN),
               takNie("Jest_Poczta_z_banku", NN), takNie("Jest_Poczta_do_banku", NN), takNie("Jest_Tabela_Kursow", NN),
               takNie("Jest_Tabela_Gielda", NN), memo("Poczta_do_banku"), memo("Poczta_z_banku"),
               memo("Tabela_kursow_walut"), memo("Tabela_wynikow_gieldowych"), takNie("Pliki_we", NN),
               takNie("Pliki_wy", NN), takNie("Baza_bankow", NN), takNie("Wyciagi", NN), tekst("Opis", 30, NN),
               calk("Czas_polaczenia", NN)},
              {{"Transmisje", {"Numer_transmisji"}}}});

    // The index serves reading one account in booking order, and the counter Numer settles the
    // order of entries booked on the same day. The account itself is 35 wide, the sender's and
    // recipient's accounts 34.
    t.append({QStringLiteral("Wyciagi"),
              QList<Kolumna>{tekst("Rachunek", 35, NN), kwota("Kwota", NN), tekst("Waluta", 3, NN), kwota("Saldo", NN),
                             kwota("Odsetki_MA", NN), kwota("Odsetki_WN", NN), kwota("Prowizja", NN)}
                  + tekst35("Nazwa_nadawcy_", 1, 4) + tekst35("Nazwa_odbiorcy_", 1, 4) + tekst35("Tytul_", 1, 4)
                  + QList<Kolumna>{tekst("Rachunek_nadawcy", 34), tekst("Rachunek_odbiorcy", 34),
                                   data("Data_ksiegowania", NN), data("Data_waluty", NN), calk("Numer_transmisji", NN),
                                   tekst("Numer_dokumentu", 10, NN), tekst("Numer_zbiorowki", 10, NN),
                                   calk("Typ_operacji", NN), licznik("Numer", NN)},
              {{"Rachunek", {"Rachunek", "Data_ksiegowania", "Numer"}}}});

    // Shares its name and title lines with Wyciagi, but has no balance or interest columns and no
    // counter. Rows of one account and day are therefore ordered in the index by the two document
    // numbers.
    t.append({QStringLiteral("Biezace"),
              QList<Kolumna>{tekst("Rachunek", 35, NN), kwota("Kwota", NN), tekst("Waluta", 3, NN)}
                  + tekst35("Nazwa_nadawcy_", 1, 4) + tekst35("Nazwa_odbiorcy_", 1, 4) + tekst35("Tytul_", 1, 4)
                  + QList<Kolumna>{tekst("Rachunek_nadawcy", 34), tekst("Rachunek_odbiorcy", 34), data("Data", NN),
                                   tekst("Czas", 8, NN), tekst("Numer_dokumentu", 10, NN),
                                   tekst("Numer_zbiorowki", 10, NN), data("Data_waluty", NN),
                                   calk("Typ_operacji", NN), kwota("Prowizja", NN), tekst("Modul", 1, NN)},
              {{"Rachunek", {"Rachunek", "Data", "Numer_dokumentu", "Numer_zbiorowki"}}}});

    t.append({QStringLiteral("Parametry"), {tekst("Parametr", 30, NN), tekst("Wartosc", 50)}, {}});

    t.append({QStringLiteral("TmpPliki"), {tekst("Plik", 50), takNie("Odebrane", NN)}, {}});

    t.append({QStringLiteral("Skrypt"),
              {takNie("Gielda", NN), takNie("Kursy", NN), takNie("Baza_bankow", NN), memo("Poczta"),
               takNie("SaZlecenia", NN), takNie("SaPrzelewy", NN), takNie("SaPliki", NN), takNie("SaWyciagi", NN)},
              {}});

    // Three plain integers with no key and no index. The table starts without a row, as ZalozBaze
    // inserts nothing.
    t.append({QStringLiteral("Ostatni_Nr_Przelewu"),
              {calk("Przelew", NN), calk("Zlecenie", NN), calk("Kontrahent", NN)}, {}});

    // The first name line is declared apart because it is NOT NULL; the series then starts at 2,
    // since starting at 1 would define Nazwa_nadawcy_1 twice. Data_wyslania may be empty while
    // Data_przygotowania may not, and the SDF and Delimited exports refuse a row whose
    // Data_wyslania is still empty. The export reads many of these columns by name, so a renamed
    // column has to be renamed there too.
    t.append({QStringLiteral("Przelewy"),
              QList<Kolumna>{tekst("Nazwa_nadawcy_1", 35, NN)} + tekst35("Nazwa_nadawcy_", 2, 4)
                  + QList<Kolumna>{tekst("Nazwa_odbiorcy_1", 35, NN)} + tekst35("Nazwa_odbiorcy_", 2, 4)
                  + tekst35("Tytul_", 1, 4)
                  + QList<Kolumna>{tekst("Rachunek_nadawcy", 34, NN), tekst("Rachunek_odbiorcy", 34, NN),
                                   kwota("Kwota", NN), tekst("Waluta", 3, NN), tekst("Bank_1", 35),
                                   tekst("Bank_2", 35), calk("Bank_nadawca", NN), calk("Bank_odbiorca", NN),
                                   takNie("Wyslij", NN), data("Data_wyslania"), tekst("Czas", 8),
                                   data("Data_przygotowania", NN), calk("Priorytet", NN), tekst("Zus", 1, NN),
                                   calk("Numer_przelewu", NN), takNie("Elixir", NN), tekst("Podpis_1", 11),
                                   tekst("Podpis_2", 11), tekst("Strona", 1, NN), calk("Operator", NN),
                                   tekst("Modul_2", 1, NN), calk("Numer_transmisji", NN),
                                   calk("Numer_transmisji_2", NN), tekst("Autoryzacje", 5), tekst("Opis", 35),
                                   calk("Statut", NN), tekst("Klient", 10), tekst("Konto", 10),
                                   tekst("Subkonto", 15), tekst("Wklad", 5)},
              {{"Rachunek_nadawcy", {"Rachunek_nadawcy"}},
               {"Numer_transmisji", {"Numer_transmisji"}},
               {"Numer_transmisji_2", {"Numer_transmisji_2"}}}});

    // Numer_kontrahenta closes the Nazwa and NIP indexes, so counterparties with the same name, or
    // with no NIP, still have a fixed order among themselves.
    t.append({QStringLiteral("Kontrahenci"),
              QList<Kolumna>{tekst("Nazwa_1", 35, NN)} + tekst35("Nazwa_", 2, 4)
                  + QList<Kolumna>{tekst("Rachunek", 34, NN), tekst("Bank_otrzymujacy", 8, NN), tekst("Bank_1", 35),
                                   tekst("Bank_2", 35), tekst("NIP", 11), tekst("Kraj", 23, NN)}
                  + tekst35("Tytul_", 1, 4)
                  + QList<Kolumna>{tekst("PESEL", 14), tekst("Typ_2_dokumentu", 1), calk("Numer_kontrahenta", NN),
                                   takNie("Zus", NN)},
              {{"Numer_kontrahenta", {"Numer_kontrahenta"}},
               {"Nazwa", {"Nazwa_1", "Numer_kontrahenta"}},
               {"NIP", {"NIP", "Numer_kontrahenta"}}}});

    t.append({QStringLiteral("Dziennik"),
              {data("Data", NN), tekst("Czas", 8, NN), calk("Operator", NN), tekst("Tresc", 50, NN)},
              {{"Data", {"Data", "Czas"}}}});

    // Data_transmisji is a text of ten characters here, while the other dates of the table use the
    // date type. The columns Oprocentownie_MA and Oprocentownie_WN are spelled this way in the
    // database, so queries have to use the same spelling.
    t.append({QStringLiteral("Rachunki"),
              QList<Kolumna>{tekst("Rachunek", 35, NN), tekst("Klient", 10, NN), tekst("Konto", 10, NN),
                             tekst("Subkonto", 15, NN), tekst("Wklad", 5, NN), tekst("Nazwa", 60, NN),
                             kwota("Saldo", NN), tekst("Waluta", 3, NN), kwota("Odsetki_MA", NN),
                             kwota("Odsetki_WN", NN), kwota("Prowizja", NN), kwota("Rata", NN), data("Data_raty"),
                             data("Data_ksiegowania"), data("Data_zalozenia")}
                  + tekst35("Opis_", 1, 4)
                  + QList<Kolumna>{tekst("Data_transmisji", 10, NN), tekst("Czas", 8, NN), tekst("Modul", 1, NN),
                                   podw("Oprocentownie_MA", NN), podw("Oprocentownie_WN", NN),
                                   takNie("Aktywne", NN)}
                  + tekst35("Nazwa_nadawcy_", 1, 4)
                  + QList<Kolumna>{takNie("Domyslny", NN), data("Od_daty"), data("Do_daty")},
              {{"Rachunek", {"Rachunek"}}}});

    t.append({QStringLiteral("Banki"), {tekst("Nazwa", 35, NN), tekst("Numer", 8, NN)}, {{"Numer", {"Numer"}}}});

    // Holds K1 to K30 between the name and the number. Dlugosc_pinu is not among the base columns;
    // NaprawBaze adds it to a table that lacks it.
    t.append({QStringLiteral("Autoryzacje"),
              QList<Kolumna>{tekst("Nazwa", 25)} + flagi("K", 1, 30)
                  + QList<Kolumna>{calk("Numer", NN), tekst("Typx", 20)},
              {}});

    // Follows Przelewy in its name lines and its three indexes, but has ten free text lines (3 + 2
    // + 5) in place of the four titles. Klient is required here and optional there.
    t.append({QStringLiteral("Zlecenia"),
              QList<Kolumna>{tekst("Nazwa_nadawcy_1", 35, NN)} + tekst35("Nazwa_nadawcy_", 2, 4)
                  + QList<Kolumna>{tekst("Nazwa_odbiorcy_1", 35, NN)} + tekst35("Nazwa_odbiorcy_", 2, 4)
                  + tekst35("Szczegoly_platnosci_", 1, 3) + tekst35("Zrodla_finansowania_", 1, 2)
                  + tekst35("Tekst_", 1, 5)
                  + QList<Kolumna>{tekst("Rachunek_nadawcy", 34, NN), tekst("Rachunek_odbiorcy", 34, NN),
                                   kwota("Kwota", NN), tekst("Waluta", 3, NN), tekst("Nazwa_bank_wys", 35),
                                   tekst("Nazwa_bank_ot_1", 35), tekst("Nazwa_bank_ot_2", 35),
                                   takNie("Wyslij", NN), data("Data_wyslania"), tekst("Czas", 8),
                                   data("Data_przygotowania", NN), calk("Priorytet", NN),
                                   calk("Numer_przelewu", NN), tekst("Podpis_1", 11), tekst("Podpis_2", 11),
                                   calk("Operator", NN), calk("Numer_transmisji", NN),
                                   calk("Numer_transmisji_2", NN), tekst("Autoryzacje", 5), tekst("Opis", 35),
                                   calk("Statut", NN), tekst("Klient", 10, NN), tekst("Kraj", 23, NN),
                                   takNie("Koszty_krajowe_bene", NN), takNie("Koszty_zagraniczne_bene", NN),
                                   takNie("Placic_listownie", NN)},
              {{"Rachunek_nadawcy", {"Rachunek_nadawcy"}},
               {"Numer_transmisji", {"Numer_transmisji"}},
               {"Numer_transmisji_2", {"Numer_transmisji_2"}}}});

    // Created without a row. NaprawBaze repeats this definition for files that lack the table, so
    // a change here belongs there as well.
    t.append({QStringLiteral("Wersja"), {tekst("Wersja", 10)}, {}});
    return t;
}

} // namespace

void ZalozBaze(Polaczenie& p) {
    // Must be opened before the first table: an exception in the loop leaves the function before
    // zatwierdz is reached, and nothing created up to then is kept.
    Transakcja zakres(p);
    // The returned list is a temporary that the range-for keeps alive until the loop ends, so `t`
    // stays valid for both calls below.
    for (const TabelaBazowa& t : tabeleBazowe()) {
        utworzTabele(p, t.nazwa, t.kolumny);
        // The table name goes along because index names repeat: Rachunek is an index of Wyciagi,
        // Biezace and Rachunki, and Numer of Hasla and Banki.
        for (const auto& [nazwa, kolumny] : t.indeksy) utworzIndeks(p, t.nazwa, nazwa, kolumny);
    }
    zakres.zatwierdz();
}

// The result speaks of `Wersja` alone: a file that lacked just the column is repaired and still
// gives false. The column is added without NN, because a NOT NULL column with no default cannot be
// added to a table that already has rows.
bool NaprawBaze(Polaczenie& p) {
    // Names compare exactly here, as the catalogue of the original did.
    if (!p.kolumny(QStringLiteral("Autoryzacje")).contains(QStringLiteral("Dlugosc_pinu")))
        p.wykonaj(QStringLiteral("ALTER TABLE Autoryzacje ADD COLUMN ") +
                  calk(QStringLiteral("Dlugosc_pinu")).definicja());
    // This early return has to stay below the column repair; placed above it, a file that has
    // `Wersja` would never get Dlugosc_pinu.
    if (p.maTabele(QStringLiteral("Wersja"))) return false;
    utworzTabele(p, QStringLiteral("Wersja"), {tekst(QStringLiteral("Wersja"), 10)});
    return true;
}

} // namespace klient::db
