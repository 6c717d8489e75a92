/*
 * Makes and checks the stored text of a password. Both directions share one derivation: a typed
 * password is hashed with the salt and iteration count read from the stored text, and the same
 * password gives the stored bytes again.
 */
#include "common/Hasla.h"

#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/Random.h"
#include "db/PunktPrzerwania.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <stdexcept>

namespace klient {

namespace {

const QString Nazwa = QStringLiteral("pbkdf2_sha256");
constexpr int DlugoscSoli = 16;
constexpr int DlugoscSkrotu = 32;
constexpr int MaksIteracji = 10000000;
constexpr auto Base64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

// Trims here, for making and checking alike, so blanks around a password do not change the hash.
QByteArray skrot(const QString& haslo, const QByteArray& sol, int iteracje) {
    return Pbkdf2Sha256(PrzytnijSpacje(haslo).toUtf8(), sol, iteracje, DlugoscSkrotu);
}

bool zBase64(const QString& tekst, QByteArray& wynik) {
    auto r = QByteArray::fromBase64Encoding(tekst.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!r) return false;
    wynik = *r;
    return true;
}

} // namespace

QByteArray Pbkdf2Sha256(const QByteArray& dane, const QByteArray& sol, int iteracje, int dlugosc) {
    QByteArray wynik(dlugosc, '\0');
    if (PKCS5_PBKDF2_HMAC(dane.constData(), static_cast<int>(dane.size()),
                          reinterpret_cast<const unsigned char*>(sol.constData()), static_cast<int>(sol.size()),
                          iteracje, EVP_sha256(), dlugosc, reinterpret_cast<unsigned char*>(wynik.data())) != 1)
        throw std::runtime_error("PKCS5_PBKDF2_HMAC failed");
    return wynik;
}

QString ZakodujHaslo(const QString& haslo) {
    db::punktPrzerwania("ZakodujHaslo");
    const QByteArray sol = random().bajty(DlugoscSoli);
    // The same limit that SprawdzHaslo applies, so a text made here is not refused for its count.
    const int iteracje = std::clamp(G().IteracjeHasla, 1, MaksIteracji);
    // With 600000 iterations the length is 13 + 1 + 6 + 1 + 22 + 1 + 43 = 87. Base64 has no `$`,
    // so the text splits back into four parts.
    return Nazwa + QLatin1Char('$') + QString::number(iteracje) + QLatin1Char('$') +
           QString::fromLatin1(sol.toBase64(Base64)) + QLatin1Char('$') +
           QString::fromLatin1(skrot(haslo, sol, iteracje).toBase64(Base64));
}

bool SprawdzHaslo(const QString& haslo, const QString& zapisane) {
    // A fixed-width column may hand the text back filled with blanks.
    const QStringList czesci = PrzytnijSpacje(zapisane).split(QLatin1Char('$'));
    if (czesci.size() != 4 || czesci[0] != Nazwa) return false;
    bool ok = false;
    const int iteracje = czesci[1].toInt(&ok);
    // The count comes from the stored text; the upper limit bounds the time a damaged one can
    // cost.
    if (!ok || iteracje < 1 || iteracje > MaksIteracji) return false;
    QByteArray sol, wzorzec;
    if (!zBase64(czesci[2], sol) || !zBase64(czesci[3], wzorzec)) return false;
    // The length must be right before the comparison, which reads 32 bytes from both sides.
    if (sol.isEmpty() || wzorzec.size() != DlugoscSkrotu) return false;
    const QByteArray s = skrot(haslo, sol, iteracje);
    return CRYPTO_memcmp(s.constData(), wzorzec.constData(), DlugoscSkrotu) == 0;
}

} // namespace klient
