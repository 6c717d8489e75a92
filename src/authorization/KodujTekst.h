#pragma once
// KodujTekst: the program's own keyed, position-wise text transform, from which every
// authorization value is built (PIN records, the codes of transfers, currency orders
// and mail). A text that does not begin with the marker is transformed forward and the
// result begins with the marker; a text that begins with it is transformed back and the
// result carries no marker. A chain of calls on one running text therefore alternates.
//
// Texts are single-byte characters of Windows-1250: the QString forms go through the
// program's own code-page table, so every one of the 256 codes survives.
//
// The constants below are the transform's, fixed once for every stored record and code;
// docs/authorization-codes.md explains the choice. Never change them once data exists.
#include <QByteArray>
#include <QString>

namespace klient::autoryzacja {

namespace kodowanie {
// First character of every forward result.
inline constexpr unsigned char Znacznik = 0x11;
// Only the key's first N characters take part; data position i uses key position (i mod N) + 1.
inline constexpr int DlugoscKlucza = 8;
// The shift of a data character is its key character's code modulo S.
inline constexpr int Modul = 10;
// A forward shift is made only when the shifted code stays at or below C; back, codes at
// or below C are shifted down.
inline constexpr int Sufit = 254;
// Substitutes of the end-of-file character (26), the double quote and the comma in a
// forward result.
inline constexpr unsigned char ZamiastKoncaPliku = 0xFF;
inline constexpr unsigned char ZamiastCudzyslowu = 0x12;
inline constexpr unsigned char ZamiastPrzecinka = 0x13;
// The reverse direction keeps at most this many characters after the marker.
inline constexpr int LimitOdkodowania = 100;
} // namespace kodowanie

// The transform over Windows-1250 bytes. Throws BladFormatu when a reverse step would
// take a character below code 0 (only a text that was never a forward result can).
QByteArray KodujTekst(const QByteArray& tekst, const QByteArray& klucz);

// The same over program text: both are written in Windows-1250 (a character the page
// cannot hold counts as "?") and the result is read back from it.
QString KodujTekst(const QString& tekst, const QString& klucz);

} // namespace klient::autoryzacja
