#pragma once
// The archive copies of packages (archiwum/k<n>.zip, archiwum/b<n>.zip) are kept
// enciphered on disk, never as plain zips of the client's data. A copy is the zip
// enciphered with AES-256-GCM under a key drawn (PBKDF2-HMAC-SHA256, a salt of its own)
// from the installation's database password, so it is as well kept as the database
// itself and the program alone can open it again to show what a transmission carried.
//
// Layout: "KLARCH01" (8 bytes), salt (16), nonce (12), enciphered zip, tag (16).
#include <QByteArray>
#include <QString>

namespace klient::transmisja {

// Enciphers the zip `zrodlo` into `cel`, written whole beside it and renamed over it.
// Throws BladPliku when either file cannot be read or written.
void ZapiszWArchiwum(const QString& zrodlo, const QString& cel);

// The plain zip of an archive copy, written to `zip`. An older copy that is a plain zip
// (from before copies were enciphered) is copied as it stands. Throws BladPliku when the
// copy cannot be read, is damaged or was enciphered under another installation's key.
void OdczytajZArchiwum(const QString& archiwum, const QString& zip);

// In memory; `haslo` is the secret the key is drawn from.
QByteArray ZaszyfrujArchiwum(const QByteArray& zip, const QString& haslo);
// Throws BladPliku on a damaged copy or a wrong secret.
QByteArray OdszyfrujArchiwum(const QByteArray& kopia, const QString& haslo);
bool JestZaszyfrowanaKopia(const QByteArray& poczatek);

} // namespace klient::transmisja
