#pragma once
// The PIN record of an authorizing person, column `Typx` of `Autoryzacje` (20 characters):
// the person's salt (5 decimal digits, which also enter every authorization code of the
// person) followed by a 15-character one-way check of the PIN.
//
// The check is "$", one character naming the cost (the base64 digit e: 2^e rounds) and
// the first 13 base64 characters of PBKDF2-HMAC-SHA256 over the PIN, salted with the
// salt, the person's name (Mazovia, 25 characters), the person's number (2 digits) and
// the client number field twice. Nothing in it gives the PIN back; docs/pins.md tells why
// nothing else is needed.
//
// Records of the older reversible form (a KodujTekst result, beginning with its marker)
// are still checked; the caller replaces such a record by the one-way form as soon as
// the right PIN has been typed.
#include <QByteArray>
#include <QString>

namespace klient::autoryzacja {

inline constexpr int DlugoscSoli = 5;
inline constexpr int DlugoscRekorduPinu = 15;
inline constexpr int DlugoscTypx = DlugoscSoli + DlugoscRekorduPinu;
inline constexpr int NajkrotszyPin = 4;
inline constexpr int NajdluzszyPin = 7;

// A PIN may hold printable ASCII characters only (codes 32 to 126): anything else could
// not be typed the same way on every keyboard and code page.
bool ZnakiPinuPoprawne(const QString& pin);
inline const QString KomunikatZnakowPinu = QStringLiteral(
    "PIN może zawierać tylko cyfry, litery bez polskich znaków, odstęp i znaki interpunkcyjne");

// Who the record belongs to.
struct WlascicielPinu {
    QString nazwa;            // `Nazwa` of the person
    int numer = 0;            // `Numer`
    double numerKlienta = 0;  // the client's number at the bank
};

// The client number field: the number's digits right-aligned in 6 characters, or in 16
// when it has 7 digits or more.
QString PoleKlienta(double numerKlienta);

// A fresh salt: five random decimal digits.
QString NowaSol();

// The whole `Typx` for `pin` with that salt.
QString ZapisPinu(const QString& sol, const WlascicielPinu& w, const QString& pin);

enum class ZgodnoscPinu { Niezgodny, Zgodny, ZgodnyDawny };
// Compares a typed PIN with the record. `dlugoscPinu` is `Dlugosc_pinu`: a PIN of another
// length never matches. ZgodnyDawny: right, and the record is of the older form.
ZgodnoscPinu PorownajPin(const QString& typx, int dlugoscPinu, const WlascicielPinu& w, const QString& pin);

// The rounds of new checks: the largest power of two not above a quarter of the
// password rounds (G().IteracjeHasla), as its exponent.
int WykladnikPinu();

// PBKDF2 of a PIN with a salt over 2^wykladnik rounds, as base64 text of `znakow` characters.
QString SkrotPinu(const QString& pin, const QByteArray& sol, int wykladnik, int znakow);

} // namespace klient::autoryzacja
