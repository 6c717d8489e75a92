#pragma once
// The modems of this terminal (table `Modemy`) and the choice of one before a modem
// session. The modem link reads only the program-wide modem settings, which the choice
// fills from the chosen row.
#include <QString>
#include <QStringList>
#include <functional>

namespace klient::db { class Polaczenie; class Recordset; }

namespace klient::transmisja {

// The lists of the modem window's drop-downs.
const QStringList& SzybkosciModemu();
const QStringList& InicjacjeModemu();   // 18 entries, the first twice
QStringList PortyModemu();              // "Com1" .. "Com16"
inline const QString DomyslnaInicjacja = QStringLiteral("AT&F&S0&C1&D2B0");

// Copies the current row's Inicjacja, Hangup, Port and Szybkosc into the modem settings
// and WybieranieTonowe from Tonowe = "T".
void UstawModem(const db::Recordset& modem);

// Reorders Telefon1..3 so that the number of slot `telefon` (1..3) is dialled first; an
// empty chosen number leaves the order.
void PrzestawTelefony(int telefon);

// Before a modem session: with exactly one modem its row is copied without a window and
// the numbers keep their order; otherwise TrybWyboruModemu is set and `pokazListe`
// shows the list as a chooser.
void WybierzModem(db::Polaczenie& p, const std::function<void()>& pokazListe);

// A new modem row's values (not yet stored): Numer from the seconds since midnight
// modulo 10000, Nazwa "Mój modem " with the count of rows plus one.
void WypelnijNowyModem(db::Recordset& modemy, int liczbaWierszy);

} // namespace klient::transmisja
