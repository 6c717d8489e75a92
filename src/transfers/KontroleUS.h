#pragma once
// Checks of tax-office and social-insurance transfers against the two tables the bank
// delivers: the controlled accounts (`RachKontr`) and the tax forms (`FormularzeUS`).
// "Today" is the clock's date; an account or a form is valid on its `Data_od` and on its
// `Data_do` (an empty `Data_do` is open-ended).
#include <QString>

namespace klient::db { class Polaczenie; }

namespace klient::przelewy {

// Is the recipient account on the bank's list of its kind ("U" tax offices, "Z" social
// insurance) and, for tax offices, valid today? Blanks are removed from `rachunek` (the
// caller's variable gets the result). Only accounts whose characters 3 to 5 are "101"
// are looked up; an empty list accepts everything. "ok" or the refusal text.
QString SprawdzRachunekKontrolowany(QString& rachunek, const QString& rodzaj);
QString SprawdzRachunekKontrolowany(db::Polaczenie& p, QString& rachunek, const QString& rodzaj);

// What the refusal adds when the tax-form list is empty: where the list comes from.
QString BrakListyFormularzy();
// Is the tax-form symbol on the form list and valid today? Shows why not in a plain box
// that names the transfer ("(" + number + ") ...") and answers false.
bool SprawdzSymbolFormularza(const QString& symbol, const QString& numerPrzelewu);
bool SprawdzSymbolFormularza(db::Polaczenie& p, const QString& symbol, const QString& numerPrzelewu);
// The same test without a word: true when the save would take the symbol (the form list
// holds it, valid today). What an editor proposes must pass it.
bool SymbolFormularzaPrzyjety(db::Polaczenie& p, const QString& symbol);

// Do the form symbol, the recipient account and the payment period of a tax-office
// transfer fit together? "" when they do, else the refusal text. The refusal of a
// period that must be "0" also empties `okres`.
QString SprawdzFormularzPlatnosci(const QString& symbol, const QString& rachunek, QString& okres);
QString SprawdzFormularzPlatnosci(db::Polaczenie& p, const QString& symbol, const QString& rachunek, QString& okres);

} // namespace klient::przelewy
