#pragma once
// The current row over Wyciagi as the statement writers read it, from a result set or
// from a query stepped row by row (db::Kursor): the columns they need are found by name
// once, when it is made, and read by their place for every row.
#include "common/base/Kwota.h"

#include <QByteArrayView>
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

class BajtyWyjscia;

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
    // tekst(k) appended to `b` in Windows-1250 (as dopiszWin1250 writes it).
    void dopiszTekst1250(BajtyWyjscia& b, K k) const;
    // The stored UTF-8 bytes of a text column when they are plain ASCII (the text's
    // characters, one byte each, the same in Windows-1250), "" for Null; none otherwise.
    std::optional<QByteArrayView> bajtyAscii(K k) const;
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

// A column's text read once from the current row and written in Windows-1250, whole or
// cut by its characters. Plain ASCII is kept as the stored bytes (valid while the row is
// current); other text is decoded, into a buffer kept from read to read.
class TekstKolumny {
public:
    void czytaj(const PolaWyciagu& w, K k);
    bool isEmpty() const { return ascii_ ? ascii_->isEmpty() : tekst_.isEmpty(); }
    // Its characters (UTF-16 code units, as QString counts them).
    qsizetype size() const { return ascii_ ? ascii_->size() : tekst_.size(); }
    // The blanks around it taken off, as QString::trimmed takes them.
    void przytnij();
    void dopisz(BajtyWyjscia& b) const;
    // mid(od, ile) of the text (`od` not below zero; `ile` -1: to its end).
    void dopisz(BajtyWyjscia& b, qsizetype od, qsizetype ile) const;

private:
    std::optional<QByteArrayView> ascii_;
    QString tekst_;
};

// Whether the bytes are plain ASCII.
bool TylkoAscii(QByteArrayView b);

// The date in the pattern, as QDate::toString gives it for these patterns, written as digits.
QString CyfryDaty(const QDate& d, const char* wzor);
// The same appended to `t` (nothing for an invalid date).
void DopiszCyfryDaty(QString& t, const QDate& d, const char* wzor);
void DopiszCyfryDaty(BajtyWyjscia& t, const QDate& d, const char* wzor);
// The same as yyyyMMdd appended to `t` (nothing for an invalid date).
void DopiszDzien(QString& t, const QDate& d);
// The number in decimal digits (a minus sign before a negative one) appended to `t`,
// as QString::number writes it.
void DopiszLiczbe(QString& t, qint64 n);
void DopiszLiczbe(BajtyWyjscia& t, qint64 n);

} // namespace klient::wyciagi
