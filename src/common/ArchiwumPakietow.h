#pragma once
// The archive copies of packages (archiwum/k<n>.zip, archiwum/b<n>.zip) are kept
// enciphered on disk, never as plain zips of the client's data. A copy is the zip
// enciphered with AES-256-GCM under a key drawn (PBKDF2-HMAC-SHA256, a salt of its own)
// from the installation's database password, so it is as well kept as the database
// itself and the program alone can open it again to show what a transmission carried.
// The copy's own name ("k12.zip") is bound into the authenticated data, so a copy put
// in place of another transmission's copy does not open.
//
// Layout: "KLARCH02" (8 bytes), salt (16), nonce (12), enciphered zip, tag (16). Copies
// written before names were bound ("KLARCH01") still open. Copies are owner-only.
#include "common/base/Bledy.h"

#include <QByteArray>
#include <QString>

namespace klient {

// A copy that fails its check: damaged, cut short, or enciphered under another
// installation's key or for another copy's name. Any other failure (a file that cannot be
// read or written) is a plain BladPliku naming the file and the reason.
class KopiaUszkodzona : public BladPliku {
public:
    using BladPliku::BladPliku;
};

// The whole received answer of transmission `numer` kept, relative to the program
// directory ("archiwum/o<n>.lrq"), until its deciphered copy archiwum/b<n>.zip exists.
QString OdebranaOdpowiedz(qint64 numer);
// The same answer kept in the program directory itself ("o<n>.lrq": the received package
// as the bank enciphered it, renamed, which takes no room) when its copy in the archive
// cannot be written (a full disk): it stands for that copy until the deciphered one exists.
QString OdebranaOdpowiedzZapasowa(qint64 numer);

// Enciphers the zip `zrodlo` into `cel`, written whole beside it and renamed over it,
// and reads it back from the disk before returning: the copy can stand for its source.
// Throws BladPliku when either file cannot be read or written.
void ZapiszWArchiwum(const QString& zrodlo, const QString& cel);
// The same for a zip held in memory.
void ZapiszDaneWArchiwum(const QByteArray& zip, const QString& cel);

// The plain zip of an archive copy, written to `zip`. An older copy that is a plain zip
// (from before copies were enciphered) is copied as it stands. Throws KopiaUszkodzona
// when the copy fails its check, BladPliku when a file cannot be read or written.
void OdczytajZArchiwum(const QString& archiwum, const QString& zip);

// In memory; `haslo` is the secret the key is drawn from, `nazwa` the copy's file name
// bound into it.
QByteArray ZaszyfrujArchiwum(const QByteArray& zip, const QString& haslo, const QString& nazwa = {});
// Throws KopiaUszkodzona on a damaged copy, a wrong secret or another name.
QByteArray OdszyfrujArchiwum(const QByteArray& kopia, const QString& haslo, const QString& nazwa = {});
bool JestZaszyfrowanaKopia(const QByteArray& poczatek);

} // namespace klient
