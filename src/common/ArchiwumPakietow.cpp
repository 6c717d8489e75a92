/*
 * Keeps package zips on disk as password-enciphered copies and turns them back into plain zips.
 * Writing reads the source, derives a key from the installation's secret and a new salt, enciphers
 * with AES-256-GCM and stores marker, salt, nonce, data and tag as one block. Reading takes salt
 * and nonce from that block, derives the same key and releases the zip only once the tag matches.
 * Both directions must use the same secret and the same form of the copy's file name.
 */
#include "common/ArchiwumPakietow.h"

#include "common/base/Bledy.h"
#include "common/base/Funkcje.h"
#include "common/base/Instalacja.h"
#include "common/base/Random.h"
#include "common/base/ZapisPliku.h"

#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>

#include <memory>

namespace klient {

namespace {

// Both markers must have the same length: decryption computes its offsets from the newer one for
// either kind of copy.
const QByteArray ZnacznikStaryArchiwum = QByteArrayLiteral("KLARCH01");
const QByteArray ZnacznikArchiwum = QByteArrayLiteral("KLARCH02");
constexpr int DlugoscSoliArchiwum = 16;
constexpr int DlugoscNonceArchiwum = 12;
constexpr int DlugoscZnacznikaGcmArchiwum = 16;
// The count is not stored in the copy, so changing it makes the existing copies impossible to
// open.
constexpr int IteracjeKluczaArchiwum = 20000;

[[noreturn]] void bladArchiwum(const QString& opis) { throw BladPliku(75, opis, QStringLiteral("ArchiwumPakietow")); }
[[noreturn]] void uszkodzonaKopia() {
    throw KopiaUszkodzona(75, QStringLiteral("Uszkodzona kopia archiwalna pakietu"), QStringLiteral("ArchiwumPakietow"));
}

// The result is 32 bytes, the key size of AES-256. The same password and salt give the same key,
// which is why the salt travels in the copy.
QByteArray kluczArchiwum(const QString& haslo, const QByteArray& sol) {
    const QByteArray h = haslo.toUtf8();
    QByteArray k(32, '\0');
    if (PKCS5_PBKDF2_HMAC(h.constData(), static_cast<int>(h.size()), reinterpret_cast<const unsigned char*>(sol.constData()),
                          static_cast<int>(sol.size()), IteracjeKluczaArchiwum, EVP_sha256(), static_cast<int>(k.size()),
                          reinterpret_cast<unsigned char*>(k.data())) != 1)
        bladArchiwum(QStringLiteral("Błąd wyznaczenia klucza archiwum"));
    return k;
}

// Lets the unique_ptr free the OpenSSL context also when an error is thrown halfway.
struct UsunKontekstArchiwum {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using KontekstArchiwum = std::unique_ptr<EVP_CIPHER_CTX, UsunKontekstArchiwum>;

QByteArray czytajArchiwum(const QString& sciezka) {
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly)) bladArchiwum(QStringLiteral("Nie można odczytać pliku %1: %2").arg(sciezka, f.errorString()));
    const QByteArray dane = f.readAll();
    // readAll can return only part of the data after a read error, so the error state is checked
    // before the bytes are used; otherwise a shortened zip could be archived.
    if (f.error() != QFileDevice::NoError)
        bladArchiwum(QStringLiteral("Nie można odczytać pliku %1: %2").arg(sciezka, f.errorString()));
    return dane;
}

// Written beside and renamed over the old file, readable by the owner alone, and read
// back from the disk.
void zapiszArchiwum(const QString& sciezka, const QByteArray& dane) {
    ZapiszCalyPlik(sciezka, dane, true);
    UstawPlikPrywatny(sciezka);
    SprawdzZapisany(sciezka, dane);
}

// Only the lower-cased file name counts: "archiwum/K12.ZIP" gives "k12.zip". A copy may therefore
// move to another directory or change case, but once renamed it no longer opens if its name was
// bound.
QByteArray nazwaKopiiArchiwum(const QString& sciezka) { return QFileInfo(sciezka).fileName().toLower().toUtf8(); }

// A null output buffer tells OpenSSL that the bytes are authenticated data, not content. The call
// belongs after key and nonce are set and before the first content bytes. An empty name adds
// nothing, which is what the older copies need.
bool dodajNazweArchiwum(EVP_CIPHER_CTX* c, const QByteArray& nazwa, bool szyfrowanie) {
    if (nazwa.isEmpty()) return true;
    int dl = 0;
    const auto* d = reinterpret_cast<const unsigned char*>(nazwa.constData());
    return (szyfrowanie ? EVP_EncryptUpdate(c, nullptr, &dl, d, static_cast<int>(nazwa.size()))
                        : EVP_DecryptUpdate(c, nullptr, &dl, d, static_cast<int>(nazwa.size()))) == 1;
}

} // namespace

// Looks at the first 8 bytes only, so the beginning of a file is enough.
bool JestZaszyfrowanaKopia(const QByteArray& poczatek) {
    return poczatek.startsWith(ZnacznikArchiwum) || poczatek.startsWith(ZnacznikStaryArchiwum);
}

QByteArray ZaszyfrujArchiwum(const QByteArray& zip, const QString& haslo, const QString& nazwa) {
    // Salt and nonce are drawn anew for each copy, because GCM must not repeat a nonce under one
    // key. The same zip enciphered twice gives different bytes.
    const QByteArray sol = random().bajty(DlugoscSoliArchiwum);
    const QByteArray nonce = random().bajty(DlugoscNonceArchiwum);
    const QByteArray k = kluczArchiwum(haslo, sol);
    KontekstArchiwum c(EVP_CIPHER_CTX_new());
    QByteArray wynik = ZnacznikArchiwum + sol + nonce;
    const qsizetype poczatek = wynik.size();
    // GCM output is as long as its input, so only the tag needs extra room: a 1000-byte zip gives
    // 36 + 1000 + 16 = 1052 bytes.
    wynik.resize(poczatek + zip.size() + DlugoscZnacznikaGcmArchiwum);
    auto* wyj = reinterpret_cast<unsigned char*>(wynik.data()) + poczatek;
    int dl = 0, dl2 = 0;
    // The order matters: cipher, nonce length, then key and nonce, name, content, and the tag
    // last, since it exists only after the final call. The chain stops at the first step that
    // fails.
    if (!c || EVP_EncryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_IVLEN, DlugoscNonceArchiwum, nullptr) != 1 ||
        EVP_EncryptInit_ex(c.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(k.constData()),
                           reinterpret_cast<const unsigned char*>(nonce.constData())) != 1 ||
        !dodajNazweArchiwum(c.get(), nazwa.toUtf8(), true) ||
        EVP_EncryptUpdate(c.get(), wyj, &dl, reinterpret_cast<const unsigned char*>(zip.constData()),
                          static_cast<int>(zip.size())) != 1 ||
        EVP_EncryptFinal_ex(c.get(), wyj + dl, &dl2) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_GET_TAG, DlugoscZnacznikaGcmArchiwum, wyj + dl + dl2) != 1)
        bladArchiwum(QStringLiteral("Błąd szyfrowania kopii archiwalnej"));
    return wynik;
}

QByteArray OdszyfrujArchiwum(const QByteArray& kopia, const QString& haslo, const QString& nazwa) {
    const qsizetype naglowek = ZnacznikArchiwum.size() + DlugoscSoliArchiwum + DlugoscNonceArchiwum;
    // The shortest copy accepted has 52 bytes, 36 of header and 16 of tag, and stands for an empty
    // zip. The test also keeps `dlugosc` from going negative.
    if (!JestZaszyfrowanaKopia(kopia) || kopia.size() < naglowek + DlugoscZnacznikaGcmArchiwum)
        uszkodzonaKopia();
    const QByteArray sol = kopia.mid(ZnacznikArchiwum.size(), DlugoscSoliArchiwum);
    const QByteArray nonce = kopia.mid(ZnacznikArchiwum.size() + DlugoscSoliArchiwum, DlugoscNonceArchiwum);
    const qsizetype dlugosc = kopia.size() - naglowek - DlugoscZnacznikaGcmArchiwum;
    QByteArray tag = kopia.right(DlugoscZnacznikaGcmArchiwum);
    const QByteArray k = kluczArchiwum(haslo, sol);
    KontekstArchiwum c(EVP_CIPHER_CTX_new());
    QByteArray wynik(dlugosc, '\0');
    int dl = 0, dl2 = 0;
    // DecryptUpdate yields bytes not yet verified; the tag is compared in DecryptFinal, so it must
    // be set before that call, and `wynik` may be returned only after it succeeds. Copies with the
    // older marker are checked without a name, whatever `nazwa` holds.
    if (!c || EVP_DecryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_IVLEN, DlugoscNonceArchiwum, nullptr) != 1 ||
        EVP_DecryptInit_ex(c.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(k.constData()),
                           reinterpret_cast<const unsigned char*>(nonce.constData())) != 1 ||
        !dodajNazweArchiwum(c.get(), kopia.startsWith(ZnacznikArchiwum) ? nazwa.toUtf8() : QByteArray(), false) ||
        EVP_DecryptUpdate(c.get(), reinterpret_cast<unsigned char*>(wynik.data()), &dl,
                          reinterpret_cast<const unsigned char*>(kopia.constData()) + naglowek,
                          static_cast<int>(dlugosc)) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_TAG, DlugoscZnacznikaGcmArchiwum, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(c.get(), reinterpret_cast<unsigned char*>(wynik.data()) + dl, &dl2) != 1)
        uszkodzonaKopia();
    return wynik;
}

void ZapiszDaneWArchiwum(const QByteArray& zip, const QString& cel) {
    // The name bound in is that of the target, not of the source, because reading derives it from
    // the archive path.
    zapiszArchiwum(cel, ZaszyfrujArchiwum(zip, Instalacja::wartosc(QString::fromLatin1(HasloBazy)), QString::fromUtf8(nazwaKopiiArchiwum(cel))));
}

QString OdebranaOdpowiedz(qint64 numer) { return QStringLiteral("archiwum/o%1.lrq").arg(numer); }
QString OdebranaOdpowiedzZapasowa(qint64 numer) { return QStringLiteral("o%1.lrq").arg(numer); }

void ZapiszWArchiwum(const QString& zrodlo, const QString& cel) { ZapiszDaneWArchiwum(czytajArchiwum(zrodlo), cel); }

void OdczytajZArchiwum(const QString& archiwum, const QString& zip) {
    const QByteArray kopia = czytajArchiwum(archiwum);
    // Deciphering finishes before the target is touched, so a copy that fails its check leaves an
    // existing `zip` file as it was.
    zapiszArchiwum(zip, JestZaszyfrowanaKopia(kopia) ? OdszyfrujArchiwum(kopia, Instalacja::wartosc(QString::fromLatin1(HasloBazy)),
                                                                 QString::fromUtf8(nazwaKopiiArchiwum(archiwum)))
                                             : kopia);
}

} // namespace klient
