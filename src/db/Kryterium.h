#pragma once
// Criteria of Find and Filter: a small expression language parsed once and evaluated
// in memory over the rows of a result set.
//
//   criterion := or ;  or := and { OR and } ;  and := not { AND not } ;
//   not := NOT not | '(' or ')' | comparison | TRUE | FALSE
//   comparison := operand ( '='|'<>'|'!='|'<'|'<='|'>'|'>=' ) operand
//               | operand [NOT] LIKE operand | operand IS [NOT] NULL
//   operand := column | [column name] | ? | 'text' | number | #date# | TRUE | FALSE | NULL
//
// Values come only through `?` placeholders or literals of the program's own text:
// nothing is ever spliced. Column names are found without regard to case ("Tabela.Pole"
// also finds "Pole"). Text compares case-insensitively in Polish order; CHAR(n) columns
// ignore trailing blanks; LIKE takes * or % for any run and ? or _ for one character.
// A value compared with a column is first turned into that column's type: against a
// CURRENCY column a number literal is an amount (12.5), a `?` integer is ten-thousandths
// (as setValue takes it), a Kwota is itself. A comparison with NULL is false
// ("= NULL" reads as IS NULL).
//
// Errors are BladBazy: BladRs::NieprawidlowyArgument for bad text or a wrong count of
// values, BladRs::BrakPola for an unknown column, BladRs::NiezgodnyTyp for a value the
// column's type cannot take.
#include "db/OpisPola.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <vector>

namespace klient::db {

// Gives the value of a column of the row being tested.
class WierszKryterium {
public:
    virtual ~WierszKryterium() = default;
    virtual QVariant wartosc(int pole) const = 0;
};

class Kryterium {
public:
    // A value ready for comparison: a number (whole or not) or a text.
    struct Stala {
        enum Rodzaj : quint8 { Null, Liczba, Tekst } rodzaj = Null;
        bool calkowita = true;
        qint64 i = 0;
        double d = 0;
        QString t;
    };
    struct Wezel {
        enum Typ : quint8 { Lub, I, Nie, Porownanie, Podobny, JestNull, Logiczna, Kolumna, Literal, Parametr };
        explicit Wezel(Typ t) : typ(t) {}
        Typ typ;
        enum Op : quint8 { Rowne, Rozne, Mniejsze, MniejszeRowne, Wieksze, WiekszeRowne } op = Rowne;
        bool zaprzeczenie = false;     // NOT LIKE, IS NOT NULL
        int a = -1, b = -1;            // operands / children
        int pole = -1;                 // Kolumna: field index; Parametr: value index
        QVariant literal;              // Literal (and the value of Logiczna)
        int domena = -1;               // constants: the field whose type they take (-1: none)
    };

    // Parses the text against the set's columns.
    static std::shared_ptr<const Kryterium> kompiluj(const QString& tekst, const std::vector<OpisPola>& pola);

    int liczbaParametrow() const { return parametrow_; }

    // The criterion with its values bound and turned into the columns' types.
    class Powiazane {
    public:
        bool spelnia(const WierszKryterium& w) const;
    private:
        friend class Kryterium;
        const Kryterium* k_ = nullptr;
        std::vector<Stala> stale_;     // one per node (unused for nodes that are not constants)
    };
    Powiazane powiaz(const QVariantList& wartosci) const;

private:
    Kryterium() = default;
    Stala wartoscPola(const WierszKryterium& w, int pole) const;
    bool ocen(const Powiazane& p, const WierszKryterium& w, int n) const;
    const Stala& operand(const Powiazane& p, const WierszKryterium& w, int n, Stala& bufor) const;
    friend class ParserKryterium;
    std::vector<Wezel> wezly_;
    int korzen_ = -1;
    int parametrow_ = 0;
    std::vector<OpisPola> pola_;                    // the set's columns, for their types
};

// The key under which LIKE compares one character: case folded, other accented
// letters as their base letter, the Polish letters as themselves.
QChar kluczZnakuPL(QChar c);

} // namespace klient::db
