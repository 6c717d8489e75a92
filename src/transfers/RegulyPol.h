#pragma once
// What the transfer editors do with the text of a field while it is typed and when it
// is left: the key filters of the amount, account and identification boxes, the
// cleaning of name and title lines and of account numbers, and the reading of an
// amount typed with the decimal comma. Plain text in, plain text out: the forms only
// hand over the key and the box's text.
#include "common/base/Kwota.h"

#include <QChar>
#include <QString>
#include <optional>

namespace klient::przelewy {

// No character: the key is discarded.
inline constexpr QChar BezZnaku = QChar(0);

// The amount box. `tekst` is the box's text, `pozycja` the caret and `zastap` the
// length of the selection that the key replaces. A "." is taken as ",", Backspace
// passes; otherwise only digits and one decimal comma, and only when the text that
// would result still reads as an amount with at most two decimals (digit-group blanks
// of the display may stand in it). Returns the character to insert or BezZnaku.
QChar FiltrKwoty(QChar znak, const QString& tekst, int pozycja, int zastap = 0);

// The debit account box (a list to choose from): every typed character is discarded
// but "&" and "(".
QChar FiltrRachunkuWN(QChar znak);
// The credit account box: "&" and "(" are discarded, everything else passes.
QChar FiltrRachunkuMA(QChar znak);
// The tax-office payment identification: letters A-Z, a-z, the Polish letters, digits,
// blank, comma, hyphen, full stop, colon and semicolon. Backspace passes.
bool ZnakIdentyfikacjiDozwolony(QChar znak);

// Name lines: double quotes become apostrophes, then commas become blanks.
QString RegulaNazwy(const QString& tekst);
// Title lines: double quotes become apostrophes; commas stay.
QString RegulaTytulu(const QString& tekst);

// The clean-up of an account box before the save: cut to 34 characters, "/" to "-",
// cut again, "," to a blank, cut again, blanks removed.
QString OczyscRachunek(const QString& tekst);

// Why an amount text is refused.
enum class BladKwoty { Brak, Pusta, NieLiczba, ZaDuzoMiejsc, NieDodatnia };

struct OdczytKwoty {
    QString tekst;                 // the text as the box shows it afterwards (blanks removed, "." as ",")
    std::optional<Kwota> kwota;    // set when the text reads as an amount with at most two decimals
    BladKwoty blad = BladKwoty::Brak;
};

// Reads an amount typed on screen: blanks (digit groups) removed, "." taken as ",",
// at most two decimals, greater than 0. A refused text says why; nothing is rounded.
OdczytKwoty CzytajKwote(const QString& tekst);

} // namespace klient::przelewy
