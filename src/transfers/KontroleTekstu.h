#pragma once
// Checks of the texts of a transfer: the check digits of a mass-payment title ("/MPS/"),
// the account and coded title lines of a social-insurance transfer, and the characters
// of names and titles.
#include <QString>

namespace klient::db { class Polaczenie; class Recordset; }

namespace klient::przelewy {

// The 62 characters a name or title may hold (after upper-casing).
extern const QString DozwoloneZnakiPrzelewu;

// A title line that begins with "/MPS/": true when its check digits are right, or when
// the operator answers Yes to "Zła suma kontrolna" / "Zapisać ?".
bool SprawdzMPS(const QString& linia);

// The account and the title lines of a social-insurance transfer: "" when accepted, else
// the refusal text. From 2018 only an individual account (characters 3 to 13
// "60000002026") is accepted; before, the coded title lines are checked.
QString SprawdzPrzelewZUS(QString& rachunek, QString& tytul1, QString& tytul2, QString& tytul3, QString& tytul4);
QString SprawdzPrzelewZUS(db::Polaczenie& p, QString& rachunek, QString& tytul1, QString& tytul2, QString& tytul3,
                          QString& tytul4);

// The characters of the sender names, recipient names and titles of the current row of
// `rs` (over `Przelewy`): true when all are allowed, else false after showing the first
// refused one met from the end of the first group that holds one.
bool SprawdzZnaki(const db::Recordset& rs);
// The same check saying nothing: "" when all are allowed, else the text SprawdzZnaki shows.
QString NiedozwolonyZnak(const db::Recordset& rs);

} // namespace klient::przelewy
