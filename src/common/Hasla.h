#pragma once
// Operator passwords. The table `Hasla` keeps, for each operator, one text made from
// the password: a salted PBKDF2-HMAC-SHA256 hash in the form
//     pbkdf2_sha256$<iterations>$<salt, base64>$<hash, base64>
// Nothing of the password itself is stored, and a stored text is compared with a
// typed password only through the hash, in constant time.
#include <QString>

namespace klient {

// Iterations of new hashes come from the program-wide values (600,000; tests lower it).
// A stored text carries its own count, so it can be raised later without making stored
// passwords unreadable.
// Width that the column `Hasla.Haslo` must have for the stored form (which takes 87
// characters with the iterations above).
inline constexpr int DlugoscZapisuHasla = 100;

// The stored form of a password with a fresh random salt. Blanks around the password
// do not count: the login compares passwords trimmed of them. The hash takes a good part
// of a second: made before a write transaction, never inside one.
QString ZakodujHaslo(const QString& haslo);

// True when `haslo` is the password that `zapisane` was made from. A stored text that
// is not in the form above (empty, damaged, a password in clear) never matches.
bool SprawdzHaslo(const QString& haslo, const QString& zapisane);

// PBKDF2-HMAC-SHA256 of `dane` with `sol` over `iteracje` rounds: `dlugosc` bytes. The one
// slow hash of the program (passwords here, PIN checks of the signatories elsewhere).
QByteArray Pbkdf2Sha256(const QByteArray& dane, const QByteArray& sol, int iteracje, int dlugosc);

} // namespace klient
