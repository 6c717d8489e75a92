#pragma once
// Schema building blocks shared by the creation of a new database and the migration:
// the declared column types, column definitions, and the table rebuild that stands in
// for what this SQLite (3.15) cannot alter in place: dropping a column, adding a
// counter column, changing a column's type or null rule.
//
// Declared types (the data layer reads them back from PRAGMA table_info):
//   TEXT(n)    text of at most n characters            } every text column is
//   CHAR(n)    fixed-length text, stored padded to n   } declared COLLATE PL
//   LONGTEXT   long text (memo)                        }
//   CURRENCY   money as INTEGER ten-thousandths (klient::Kwota)
//   INTEGER    whole numbers; with PRIMARY KEY AUTOINCREMENT, the table's counter
//   FLOAT, DOUBLE   single and double floating point (rates)
//   DATETIME   TEXT "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss"
//   BOOLEAN    1/0, NULL where allowed
// Index names are global in SQLite: every index is named "<table>_<name>".
#include "db/Polaczenie.h"
#include "db/Transakcja.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace klient::db {

namespace typ {
QString tekst(int n);    // "TEXT(n)"
QString znaki(int n);    // "CHAR(n)"
inline constexpr const char* Memo = "LONGTEXT";
inline constexpr const char* Kwota = "CURRENCY";
inline constexpr const char* Calkowita = "INTEGER";
inline constexpr const char* Pojedyncza = "FLOAT";
inline constexpr const char* Podwojna = "DOUBLE";
inline constexpr const char* Data = "DATETIME";
inline constexpr const char* TakNie = "BOOLEAN";
} // namespace typ

struct Kolumna {
    QString nazwa;
    QString typ;                 // one of the declared types above
    bool wymagana = false;       // NOT NULL
    bool licznik = false;        // INTEGER PRIMARY KEY AUTOINCREMENT (one per table)
    QString domyslna;            // SQL literal of the default; empty: none

    bool tekstowa() const;       // TEXT, CHAR or LONGTEXT: compared with the collation PL
    int stalaDlugosc() const;    // n of CHAR(n), else 0
    // The column's definition in CREATE TABLE / ADD COLUMN:
    // "Nazwa" TYPE [NOT NULL] [PRIMARY KEY AUTOINCREMENT] [DEFAULT v] [COLLATE PL]
    QString definicja() const;
};

// A counter column (numbered by the engine for each new row).
Kolumna licznik(const QString& nazwa, bool wymagana = false);

// Columns of each declared type, by name; `wymagana` makes them NOT NULL.
namespace kol {
Kolumna tekst(const QString& nazwa, int n, bool wymagana = false);
Kolumna znaki(const QString& nazwa, int n);
Kolumna memo(const QString& nazwa);
Kolumna kwota(const QString& nazwa, bool wymagana = false);
Kolumna calk(const QString& nazwa, bool wymagana = false);
Kolumna podw(const QString& nazwa, bool wymagana = false);
Kolumna data(const QString& nazwa, bool wymagana = false);
Kolumna takNie(const QString& nazwa, bool wymagana = false);
// nazwa1 .. nazwaN as text of `n` characters.
QList<Kolumna> tekstSeria(const QString& prefiks, int od, int doN, int n, bool wymagana = false);
} // namespace kol

QString cytuj(const QString& nazwa);                                     // "nazwa"
QString nazwaIndeksu(const QString& tabela, const QString& nazwa);      // tabela_nazwa

// The table's name as stored, found without regard to case; throws BladBazy when missing.
QString nazwaTabeli(const Polaczenie& p, const QString& tabela);
// The table's columns, in order, as declared.
QList<Kolumna> kolumnyTabeli(const Polaczenie& p, const QString& tabela);

void utworzTabele(Polaczenie& p, const QString& tabela, const QList<Kolumna>& kolumny);
void utworzIndeks(Polaczenie& p, const QString& tabela, const QString& nazwa,
                  const QStringList& kolumny, bool unikalny = false);
void usunIndeks(Polaczenie& p, const QString& tabela, const QString& nazwa);

// Adds a column as the table's last one (a counter through a rebuild, which numbers the
// rows already there in their order). Throws when the name exists already.
void dodajKolumne(Polaczenie& p, const QString& tabela, const Kolumna& k);
// Drops a column through a rebuild. Like the engine the program grew up with, it refuses
// a column that an index covers, and a column that is not there.
void usunKolumne(Polaczenie& p, const QString& tabela, const QString& kolumna);
// UPDATE tabela SET doKolumny = zKolumny; into a CHAR(n) column the values are padded to n.
void kopiujKolumne(Polaczenie& p, const QString& tabela, const QString& doKolumny, const QString& zKolumny);

// Rebuilds the table with the given columns inside the running transaction (a savepoint
// of its own): new table, rows copied in their order for every column kept by name,
// old table dropped, new one renamed, indexes and the counter's sequence restored.
// Every index of the table must cover only columns that are kept.
void przebudujTabele(Polaczenie& p, const QString& tabela, const QList<Kolumna>& kolumny);

} // namespace klient::db
