#pragma once
// What a result set knows of each of its columns, and the error numbers of its
// failures. The criteria of Find and Filter and the write layer read the same
// descriptions, so they live here, below both.
#include <QString>

namespace klient::db {

// Error numbers of result-set failures (BladBazy::numer()), as the old engine gave them.
namespace BladRs {
constexpr long NieprawidlowyArgument = -2146825287;   // bad criterion text, bad argument
constexpr long BrakPola = -2146825023;                // no field of that name or index
constexpr long BrakBiezacegoWiersza = -2146825267;    // BOF or EOF, or the row was deleted
constexpr long ObiektZamkniety = -2146824584;         // operation on a closed set
constexpr long ObiektOtwarty = -2146824583;           // Open or run on an open set
constexpr long TylkoDoOdczytu = -2146825037;          // the set or the field cannot be changed
constexpr long ZlaZakladka = -2147217906;             // bookmark not in this set
constexpr long PoleZaMale = -2147217833;              // text longer than the column takes
constexpr long NiezgodnyTyp = -2147217913;            // a value the column's type cannot hold
constexpr long WierszUsuniety = -2147217885;          // the current row is deleted
// The description of BladRs::PoleZaMale, in the words of the engine that refused it before.
inline constexpr const char* PoleZaMaleOpis =
    "The field is too small to accept the amount of data you attempted to add.  Try inserting or pasting less data.";
} // namespace BladRs

// The declared type of a column, read from its declaration in the table.
enum class TypPola {
    Tekst,        // TEXT(n), VARCHAR(n)
    Znaki,        // CHAR(n): fixed length, padded with blanks
    DlugiTekst,   // LONGTEXT, MEMO, TEXT without a length
    Kwota,        // CURRENCY
    Calkowita,    // INTEGER, LONG, SMALLINT, BYTE
    Rzeczywista,  // FLOAT, DOUBLE, REAL, SINGLE
    Data,         // DATETIME, DATE
    TakNie,       // BOOLEAN, BIT
    Binarne,      // BLOB, LONGBINARY
    Inny          // an expression or an unknown type: kept as given
};

struct OpisPola {
    QString nazwa;            // name in the result (alias when the SELECT gives one)
    QString tabela;           // table the column comes from ("" for an expression)
    QString kolumna;          // its name in that table
    QString typDeklarowany;   // as declared, e.g. "TEXT(35)"
    TypPola typ = TypPola::Inny;
    int rozmiar = 0;          // n of TEXT(n)/CHAR(n), else 0
    bool tylkoDoOdczytu = true;
};

} // namespace klient::db
