#pragma once
// A currency order: one row of `Zlecenia`, a foreign-currency payment order for the bank.
//
// Sending state (`Numer_transmisji`): 0 not sent, -1 taken into the package of an
// unconfirmed transmission, above 0 the transmission that carried it. `Statut`: 1 waiting,
// 0 realized, above 1 rejected with the bank's code. `Autoryzacje` holds the signers'
// two-digit numbers around a slash ("  /  " while nobody signed).
//
// The two cost flags tell who bears the costs: the beneficiary all of them ("BEN"),
// the sides share them ("SHA", the default), the client all of them ("OUR").
#include <QString>
#include <QVariant>

namespace klient::db { class Polaczenie; class Recordset; }

namespace klient::zlecenia {

inline const QString BezPodpisow = QStringLiteral("  /  ");
inline constexpr int TrybNormalny = 2;
inline constexpr int TrybPrzyspieszony = 4;

enum class Koszty { BEN, OUR, SHA, Brak };

// The option that the flags encode; the fourth combination (domestic costs on the
// beneficiary, foreign ones on the client) is none of the three.
Koszty kosztyZFlag(bool krajoweBene, bool zagraniczneBene);
// The flags of an option (Brak counts as "OUR").
void flagiKosztow(Koszty k, bool& krajoweBene, bool& zagraniczneBene);
// The code of the bank's orders file: 10 BEN, 6 SHA, 9 the fourth combination, 5 OUR.
int kodKosztow(bool krajoweBene, bool zagraniczneBene);

// The shortest decimal text of a number ("13" for 13, "12.5" for 12.5).
QString tekstLiczby(double v);

// Appends a new order to `rs` (over `Zlecenia`) and fills it with the defaults of a new
// order: the sender from WybranyRachunek and NazwaNadawcy1..4 (an empty name line stays
// null), the next order number (the counter is saved at once, whatever becomes of the
// row), today's dates, status 1, unsent, unmarked, unsigned, "EUR", "Niemcy", the costs
// "SHA", the normal mode and, with PamietajTytul and a remembered first line, the
// remembered title. The row stays pending and current. Failures are thrown.
void NoweZlecenie(db::Polaczenie& p, db::Recordset& rs);

// The value as text without carriage returns and line feeds; null gives "".
QString UsunKonceLinii(const QVariant& v);

} // namespace klient::zlecenia
