#pragma once
// The key file `pin.dat` of an authorizing person in authorization mode 2: the second
// factor beside the PIN, kept on a removable medium. It holds a one-way check of the PIN
// hidden in random filler and counts wrong PINs: after the third wrong PIN in a row the
// file is deleted.
//
// Layout (positions from 1, L the PIN's length, 554 + L characters of Windows-1250):
//   1-5 the fixed start, 6-32 filler, 33-42 key block, 43 the cost of the check
//   (a base64 digit e: 2^e rounds), 44-398 filler, 399 the person tag, 400-401 the person's
//   number, 402-505 filler, 506-507 the try state, 508-521 filler, 522..521+L the check of
//   the PIN (PBKDF2 salted with the key block and the number, as base64), then 33
//   characters of filler. Nothing in the file gives the PIN back.
#include <QByteArray>
#include <QString>

namespace klient::autoryzacja {

struct OsobaPinu;
enum class WynikPinu;

namespace plikpin {
inline const QByteArray Poczatek = QByteArrayLiteral("TQPIN");
inline constexpr char ZnacznikOsoby = '#';
inline const QByteArray TrzyProby = QByteArrayLiteral("T3");
inline const QByteArray DwieProby = QByteArrayLiteral("T2");
inline const QByteArray JednaProba = QByteArrayLiteral("T1");
inline constexpr int DlugoscDawna = 518;
inline constexpr int DlugoscBezPinu = 554;
} // namespace plikpin

// A new filler text of at least 605 characters: the fixed start, then 120 random numbers
// of at least five digits, each followed by the character whose code the two characters
// at positions r+3 and r+4 give, when that is above 30.
QByteArray NowyWypelniacz();

// A fresh file for `pin` of person `numer` (three tries), built on `wypelniacz`.
QByteArray NowyPlikPin(const QString& pin, int numer, const QByteArray& wypelniacz);
// The file with a new try state: positions 1-15 and 101-350 from `wypelniacz`, the rest kept.
QByteArray PlikZeStanem(const QByteArray& plik, const QByteArray& stan, const QByteArray& wypelniacz);

// Writes the file at `sciezka`: a fresh one for `pin` with the three-tries state, else
// the existing file with state `stan`. The new text is written beside and renamed over
// the old file, so a failure leaves the old one whole. "ok", or "nie-ok" after a report
// through the error handler ("Funkcje ZapiszPinAutoryzacji ").
QString ZapiszPinAutoryzacji(const QString& pin, const QString& sciezka, const QByteArray& stan, int numer);

// Where the person's file is looked for: `Plik`, else the setting "Katalog autoryzacji".
QString SciezkaPlikuPin(const QString& plik);

// The file check of mode 2 with its messages; a wrong PIN counts against the file.
// `liczenie`: the record check has already refused the PIN and only the count goes on.
// A file not found where it is looked for is asked for in the file dialog; when none is
// chosen, the box names the place looked in and the check is Niemozliwy, as it is for a
// file that cannot be read or is empty, and for a right PIN whose file could not be
// rewritten.
WynikPinu SprawdzPlikPin(const OsobaPinu& o, const QString& pin, bool liczenie);

} // namespace klient::autoryzacja
