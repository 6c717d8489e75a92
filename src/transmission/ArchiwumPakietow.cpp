/*
 * Seals a package zip into one self-contained block and opens it again, in memory or from file to
 * file. Both directions derive the key anew from the secret and the salt carried in the block, so
 * only the secret has to be kept elsewhere. The file functions hold the whole source in memory and
 * write the target last, so a failed decryption leaves an existing target untouched.
 */
#include "transmission/ArchiwumPakietow.h"

#include "common/base/Bledy.h"
#include "common/base/Instalacja.h"
#include "common/base/Random.h"

#include <QFile>
#include <QSaveFile>

#include <openssl/evp.h>

#include <memory>

namespace klient::transmisja {

namespace {

// The block stores neither these lengths nor the iteration count, so changing any of them makes
// existing copies unreadable.
const QByteArray Znacznik = QByteArrayLiteral("KLARCH01");
constexpr int DlugoscSoli = 16;
constexpr int DlugoscNonce = 12;
constexpr int DlugoscZnacznikaGcm = 16;
constexpr int IteracjeKlucza = 20000;

[[noreturn]] void blad(const QString& opis) { throw BladPliku(75, opis, QStringLiteral("ArchiwumPakietow")); }

// Stretches the secret, taken as UTF-8, into the 32 bytes AES-256 needs. The same secret and salt
// must give the same key, since decryption repeats this call.
QByteArray klucz(const QString& haslo, const QByteArray& sol) {
    const QByteArray h = haslo.toUtf8();
    QByteArray k(32, '\0');
    if (PKCS5_PBKDF2_HMAC(h.constData(), static_cast<int>(h.size()), reinterpret_cast<const unsigned char*>(sol.constData()),
                          static_cast<int>(sol.size()), IteracjeKlucza, EVP_sha256(), static_cast<int>(k.size()),
                          reinterpret_cast<unsigned char*>(k.data())) != 1)
        blad(QStringLiteral("Błąd wyznaczenia klucza archiwum"));
    return k;
}

// Frees the context on every way out, including when blad throws.
struct UsunKontekst {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Kontekst = std::unique_ptr<EVP_CIPHER_CTX, UsunKontekst>;

QByteArray czytaj(const QString& sciezka) {
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly)) blad(QStringLiteral("Nie można odczytać pliku ") + sciezka);
    return f.readAll();
}

// QSaveFile replaces the target only at commit; after a short write or a failed commit the
// previous file stays.
void zapisz(const QString& sciezka, const QByteArray& dane) {
    QSaveFile f(sciezka);
    if (!f.open(QIODevice::WriteOnly) || f.write(dane) != dane.size() || !f.commit())
        blad(QStringLiteral("Nie można zapisać pliku ") + sciezka);
}

} // namespace

// The first 8 bytes are enough to decide; a shorter input gives false.
bool JestZaszyfrowanaKopia(const QByteArray& poczatek) { return poczatek.startsWith(Znacznik); }

// Salt and nonce are drawn afresh for each call, because GCM must not meet the same key and nonce
// twice.
QByteArray ZaszyfrujArchiwum(const QByteArray& zip, const QString& haslo) {
    const QByteArray sol = random().bajty(DlugoscSoli);
    const QByteArray nonce = random().bajty(DlugoscNonce);
    const QByteArray k = klucz(haslo, sol);
    Kontekst c(EVP_CIPHER_CTX_new());
    QByteArray wynik = Znacznik + sol + nonce;
    const qsizetype poczatek = wynik.size();
    // Header 8 + 16 + 12 = 36 bytes, so a 1000-byte zip gives 1052. The write pointer is taken
    // after resizing, which may move the buffer.
    wynik.resize(poczatek + zip.size() + DlugoscZnacznikaGcm);
    auto* wyj = reinterpret_cast<unsigned char*>(wynik.data()) + poczatek;
    int dl = 0, dl2 = 0;
    // The nonce length has to be set before the key and nonce are loaded, and the tag exists only
    // after the final step. GCM does not pad, so the tag lands exactly in the last 16 bytes.
    if (!c || EVP_EncryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_IVLEN, DlugoscNonce, nullptr) != 1 ||
        EVP_EncryptInit_ex(c.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(k.constData()),
                           reinterpret_cast<const unsigned char*>(nonce.constData())) != 1 ||
        EVP_EncryptUpdate(c.get(), wyj, &dl, reinterpret_cast<const unsigned char*>(zip.constData()),
                          static_cast<int>(zip.size())) != 1 ||
        EVP_EncryptFinal_ex(c.get(), wyj + dl, &dl2) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_GET_TAG, DlugoscZnacznikaGcm, wyj + dl + dl2) != 1)
        blad(QStringLiteral("Błąd szyfrowania kopii archiwalnej"));
    return wynik;
}

QByteArray OdszyfrujArchiwum(const QByteArray& kopia, const QString& haslo) {
    const qsizetype naglowek = Znacznik.size() + DlugoscSoli + DlugoscNonce;
    // The smallest valid copy is 52 bytes, an empty zip; anything shorter would make dlugosc
    // negative.
    if (!JestZaszyfrowanaKopia(kopia) || kopia.size() < naglowek + DlugoscZnacznikaGcm)
        blad(QStringLiteral("Uszkodzona kopia archiwalna pakietu"));
    const QByteArray sol = kopia.mid(Znacznik.size(), DlugoscSoli);
    const QByteArray nonce = kopia.mid(Znacznik.size() + DlugoscSoli, DlugoscNonce);
    const qsizetype dlugosc = kopia.size() - naglowek - DlugoscZnacznikaGcm;
    QByteArray tag = kopia.right(DlugoscZnacznikaGcm);
    const QByteArray k = klucz(haslo, sol);
    Kontekst c(EVP_CIPHER_CTX_new());
    QByteArray wynik(dlugosc, '\0');
    int dl = 0, dl2 = 0;
    // The tag must be set before the final step, which checks it. Until that succeeds wynik holds
    // unverified bytes, so it is returned only afterwards. A wrong secret fails here just like a
    // damaged copy.
    if (!c || EVP_DecryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_IVLEN, DlugoscNonce, nullptr) != 1 ||
        EVP_DecryptInit_ex(c.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(k.constData()),
                           reinterpret_cast<const unsigned char*>(nonce.constData())) != 1 ||
        EVP_DecryptUpdate(c.get(), reinterpret_cast<unsigned char*>(wynik.data()), &dl,
                          reinterpret_cast<const unsigned char*>(kopia.constData()) + naglowek,
                          static_cast<int>(dlugosc)) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_TAG, DlugoscZnacznikaGcm, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(c.get(), reinterpret_cast<unsigned char*>(wynik.data()) + dl, &dl2) != 1)
        blad(QStringLiteral("Uszkodzona kopia archiwalna pakietu"));
    return wynik;
}

// A copy opens again only while Instalacja yields the same value as when it was written.
void ZapiszWArchiwum(const QString& zrodlo, const QString& cel) {
    zapisz(cel, ZaszyfrujArchiwum(czytaj(zrodlo), Instalacja::wartosc(QString::fromLatin1(HasloBazy))));
}

void OdczytajZArchiwum(const QString& archiwum, const QString& zip) {
    const QByteArray kopia = czytaj(archiwum);
    zapisz(zip, JestZaszyfrowanaKopia(kopia) ? OdszyfrujArchiwum(kopia, Instalacja::wartosc(QString::fromLatin1(HasloBazy)))
                                             : kopia);
}

} // namespace klient::transmisja
