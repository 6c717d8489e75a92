#pragma once
// Pieces shared by the fixed-pitch text printouts of transfers and lists: cells and
// padding that refuse a text too long for its place, the number and date patterns of
// the printouts, the frame of a list printout and the position of the printed set.
#include "common/base/Kursor.h"
#include "common/base/Kwota.h"
#include "db/PowrotDoWiersza.h"
#include "db/Recordset.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>

namespace klient::wydruki {

// The text followed by blanks up to `szerokosc` characters; a longer text is refused
// (Blad 5, as a line that does not fit its place).
QString Dopelnione(const QString& tekst, int szerokosc);
// A cell: the value's text, one blank for an empty value, padded to `szerokosc`.
QString Komorka(const QVariant& wartosc, int szerokosc = 35);
// Blanks in front of the text up to `szerokosc` characters; a longer text is refused.
QString DoPrawej(const QString& tekst, int szerokosc);

// A whole number in plain digits; Null gives "". With `zero` a value 0 prints "0"
// (pattern "##########0"), without it nothing (pattern "########").
QString Cyfry(const QVariant& wartosc, bool zero = true);
// An amount with a pattern of Formatowanie.h ("### ### ### ##0.00"); Null gives "".
QString Kwotowo(const QVariant& wartosc, const QString& wzorzec);
// The amount of a column as Kwotowo takes it: Null, a Kwota of a CURRENCY column, or the
// number the column holds.
QVariant WartoscKwoty(const db::Recordset& rs, const QString& kolumna);
// A date with a pattern ("yyyy-MM-dd", "yyMMdd"); Null or an invalid date gives "".
QString Datowo(const QDate& d, const QString& wzorzec);

// Remembers the set's row and shows the busy pointer; puts both back when it goes.
class PozycjaWydruku {
public:
    explicit PozycjaWydruku(db::Recordset& rs) : powrot_(rs) {}

private:
    db::PowrotDoWiersza powrot_;
    KlepsydraWZakresie klepsydra_;
};

// The list printouts' page: closes a page with the frame line, three empty lines and
// "Strona: " with its number, and ends with the two signature lines behind `wciecie` blanks.
void StopkaStrony(const QString& ramka, int strona);
void Podpisy(int wciecie);

// The rows of `rs` from its current row to the last, `naStronie` + 1 a page: `glowa`
// starts each page, `wiersz` prints the current row; a page is closed by StopkaStrony
// before the next one starts (never after the last row). Window events are processed
// once a row.
void DrukujStronami(db::Recordset& rs, int naStronie, const QString& ramka, const std::function<void()>& glowa,
                    const std::function<void()>& wiersz);

} // namespace klient::wydruki
