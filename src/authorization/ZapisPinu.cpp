/*
 * Makes the PIN record kept in `Typx` and checks a typed PIN against it. ZapisPinu joins the salt,
 * the marker, the cost character and the shortened hash; PorownajPin takes salt and cost back out
 * of the stored record and computes the hash again. The cost travels with the record, so a changed
 * rounds setting affects new records only. Both go through klucz(), so a record matches only for
 * the name, number and client number it was made with.
 */
#include "authorization/ZapisPinu.h"

#include "authorization/KodujTekst.h"
#include "common/Hasla.h"
#include "common/base/Globalne.h"
#include "common/base/Random.h"
#include "common/base/StronyKodowe.h"

#include <openssl/crypto.h>

#include <algorithm>

namespace klient::autoryzacja {

namespace {

const QByteArray Alfabet = QByteArrayLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
constexpr QChar ZnacznikSkrotu = QLatin1Char('$');
constexpr int NajmniejszyWykladnik = 1;
constexpr int NajwiekszyWykladnik = 24;
constexpr int ZnakowSkrotu = DlugoscRekorduPinu - 2;

// The record's key: salt, name in Mazovia filled to 25, number as 2 digits, client field twice.
QByteArray klucz(const QString& sol, const WlascicielPinu& w) {
    QByteArray nazwa = WindowsNaMazovia(w.nazwa);
    // Shorter names are filled up, longer ones are not cut. Any change to this layout makes every
    // stored record fail.
    if (nazwa.size() < 25) nazwa.append(QByteArray(25 - nazwa.size(), ' '));
    const QByteArray c = PoleKlienta(w.numerKlienta).toLatin1();
    return sol.toLatin1() + nazwa + QByteArray::number(w.numer).rightJustified(2, '0') + c + c;
}

// The sizes are compared first because CRYPTO_memcmp reads the same count of bytes from both
// sides; its running time does not depend on where they differ.
bool rowne(const QByteArray& a, const QByteArray& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}

// The older form: the reverse transform of the record gives the plain text back.
bool zgodnyDawny(const QString& typx, int dlugoscPinu, const WlascicielPinu& w, const QString& pin) {
    const QByteArray k = klucz(typx.left(DlugoscSoli), w);
    QByteArray jawny;
    try {
        // A record that cannot be transformed counts as a wrong PIN, not as an error for the
        // caller.
        jawny = KodujTekst(doWin1250(typx.mid(DlugoscSoli, DlugoscRekorduPinu)), k);
    } catch (const std::exception&) {
        return false;
    }
    const bool krotki = PoleKlienta(w.numerKlienta).size() == 6;
    // With a 6-character client field the PIN starts at position 6 of the plain text, with a
    // 16-character field at position 0.
    const QByteArray zapisany = jawny.mid(krotki ? 6 : 0, dlugoscPinu);
    return rowne(zapisany, pin.toLatin1());
}

} // namespace

bool ZnakiPinuPoprawne(const QString& pin) {
    return std::all_of(pin.cbegin(), pin.cend(), [](QChar c) { return c.unicode() >= 32 && c.unicode() <= 126; });
}

QString PoleKlienta(double numerKlienta) {
    const QString cyfry = QString::number(static_cast<qint64>(numerKlienta < 0 ? -numerKlienta : numerKlienta));
    return cyfry.rightJustified(cyfry.size() <= 6 ? 6 : 16, QLatin1Char(' '));
}

QString NowaSol() {
    // A draw of 42 becomes "00042"; the leading zeros keep the salt at five characters, which the
    // fixed cuts of `Typx` rely on.
    return QString::number(random().ponizej(100000)).rightJustified(DlugoscSoli, QLatin1Char('0'));
}

int WykladnikPinu() {
    const int cwierc = std::max(1, G().IteracjeHasla / 4);
    // With 600000 password rounds the quarter is 150000; 2^17 = 131072 still fits and 2^18 does
    // not, so e ends at 17, stored as "R". The limits 1 and 24 match those PorownajPin accepts.
    int e = 0;
    while (e < NajwiekszyWykladnik && (1 << (e + 1)) <= cwierc) ++e;
    return std::max(e, NajmniejszyWykladnik);
}

QString SkrotPinu(const QString& pin, const QByteArray& sol, int wykladnik, int znakow) {
    const QByteArray s = Pbkdf2Sha256(pin.toLatin1(), sol, 1 << wykladnik, 32);
    return QString::fromLatin1(s.toBase64(QByteArray::OmitTrailingEquals).left(znakow));
}

QString ZapisPinu(const QString& sol, const WlascicielPinu& w, const QString& pin) {
    const int e = WykladnikPinu();
    return sol + ZnacznikSkrotu + QLatin1Char(Alfabet[e]) + SkrotPinu(pin, klucz(sol, w), e, ZnakowSkrotu);
}

ZgodnoscPinu PorownajPin(const QString& typx, int dlugoscPinu, const WlascicielPinu& w, const QString& pin) {
    // The length test comes first because the record is then read at fixed positions.
    if (typx.size() < DlugoscTypx || pin.size() != dlugoscPinu || !ZnakiPinuPoprawne(pin)) return ZgodnoscPinu::Niezgodny;
    const QString rekord = typx.mid(DlugoscSoli, DlugoscRekorduPinu);
    if (rekord.at(0) == ZnacznikSkrotu) {
        const int e = static_cast<int>(Alfabet.indexOf(rekord.at(1).toLatin1()));
        // A character outside the alphabet gives -1 and is refused here too. The upper limit
        // bounds the rounds a stored character can ask for.
        if (e < NajmniejszyWykladnik || e > NajwiekszyWykladnik) return ZgodnoscPinu::Niezgodny;
        const QString s = SkrotPinu(pin, klucz(typx.left(DlugoscSoli), w), e, ZnakowSkrotu);
        return rowne(s.toLatin1(), rekord.mid(2).toLatin1()) ? ZgodnoscPinu::Zgodny : ZgodnoscPinu::Niezgodny;
    }
    if (rekord.at(0).unicode() == kodowanie::Znacznik && zgodnyDawny(typx, dlugoscPinu, w, pin))
        return ZgodnoscPinu::ZgodnyDawny;
    return ZgodnoscPinu::Niezgodny;
}

} // namespace klient::autoryzacja
