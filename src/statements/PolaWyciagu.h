#pragma once
// The current row over Wyciagi as the statement writers read it, from a result set or
// from a query stepped row by row (db::Kursor): the columns they need are found by name
// once, when it is made, and read by their place for every row.
#include "common/base/Kwota.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>
#include <variant>

namespace klient::db {
class Kursor;
class Recordset;
} // namespace klient::db

namespace klient::wyciagi {

enum class K {
    Kwota, Saldo, DataKsiegowania, DataNadania, DataWaluty, TypOperacji, Przekroj, NumerDokumentu,
    NumerZbiorowki, NumerWyc, Mps, Rachunek, RachunekNadawcy, RachunekOdbiorcy, Rodzaj,
    NazwaNadawcy1, NazwaNadawcy2, NazwaNadawcy3, NazwaNadawcy4,
    NazwaOdbiorcy1, NazwaOdbiorcy2, NazwaOdbiorcy3, NazwaOdbiorcy4,
    Tytul1, Tytul2, Tytul3, Tytul4,
    Liczba
};

// The name of the column.
const char* nazwaKolumny(K k);

class PolaWyciagu {
public:
    explicit PolaWyciagu(db::Recordset& rs);
    explicit PolaWyciagu(db::Kursor& k);

    // A column the source lacks fails when read, as a read by its name does (BladRs).
    bool jestNull(K k) const;
    QString tekst(K k) const;                   // Null as ""
    void dopiszTekst(QString& t, K k) const;    // tekst(k) appended to `t`
    std::optional<Kwota> kwotaLubNull(K k) const;
    Kwota kwota(K k) const;                     // Null as 0
    QDate data(K k) const;                      // invalid for Null
    QDate dataWymagana(K k) const;              // Null is a failure (Blad)
    QVariant wartosc(K k) const;
    std::optional<qint64> liczba(K k) const;    // Null as none
    // The column's date as text in the pattern (yyyy, yy, MM, dd and other characters
    // as they stand), "" for Null.
    QString data(K k, const char* wzor) const;

private:
    void znajdzPola();
    int pole(K k) const;
    std::variant<db::Recordset*, db::Kursor*> zrodlo_;
    std::array<int, static_cast<int>(K::Liczba)> pola_;
};

// The date in the pattern, as QDate::toString gives it for these patterns, written as digits.
QString CyfryDaty(const QDate& d, const char* wzor);
// The same appended to `t` (nothing for an invalid date).
void DopiszCyfryDaty(QString& t, const QDate& d, const char* wzor);
// The same as yyyyMMdd appended to `t` (nothing for an invalid date).
void DopiszDzien(QString& t, const QDate& d);
// The number in decimal digits (a minus sign before a negative one) appended to `t`,
// as QString::number writes it.
void DopiszLiczbe(QString& t, qint64 n);

} // namespace klient::wyciagi
