/*
 * Shifts each byte of a text by an amount taken from the key and replaces three codes that must
 * not appear in the result. KodujTekst looks at the first byte and chooses naprzod or wstecz; both
 * use the same Przesuniecia. The forward pass shifts and then substitutes, so the backward pass
 * has to undo the substitution first and the shift second.
 */
#include "authorization/KodujTekst.h"

#include "common/base/Bledy.h"
#include "common/base/StronyKodowe.h"

namespace klient::autoryzacja {

namespace {

using namespace kodowanie;

static_assert(Modul >= 1 && Modul <= 26, "a shifted-back end-of-file character must stay at or above 0");
static_assert(Sufit >= 127 + Modul - 1, "every character up to 127 must be shifted whatever its key");
static_assert(Sufit < 255 && ZamiastKoncaPliku > Sufit, "the end-of-file substitute lies above the ceiling");
static_assert(Znacznik < 32 && Znacznik >= Modul - 1, "a marker inside a text can be shifted back");
static_assert(Znacznik != 26 && Znacznik != ZamiastCudzyslowu && Znacznik != ZamiastPrzecinka);
// A character from 32 up stays at 32 or above when shifted forward, so in the result of such a
// text these two codes can only be substitutes.
static_assert(ZamiastCudzyslowu < 32 && ZamiastPrzecinka < 32 && ZamiastCudzyslowu != ZamiastPrzecinka);
static_assert(DlugoscKlucza >= 1);

constexpr int KoniecPliku = 26;

// The shifts of the N key positions: blanks fill a short key, characters past N do not count.
struct Przesuniecia {
    explicit Przesuniecia(const QByteArray& klucz) {
        for (int j = 0; j < DlugoscKlucza; ++j) {
            // Without the unsigned cast a key byte above 127 could be negative, and so could its
            // shift. For example, "A" (65) gives a shift of 5 and a blank (32) a shift of 2.
            const int kod = j < klucz.size() ? static_cast<unsigned char>(klucz[j]) : ' ';
            s[j] = kod % Modul;
        }
    }
    // Data position i counts from 1.
    int dla(qsizetype i) const { return s[i % DlugoscKlucza]; }
    int s[DlugoscKlucza];
};

QByteArray naprzod(const QByteArray& tekst, const Przesuniecia& k) {
    QByteArray wynik;
    wynik.reserve(tekst.size() + 1);
    wynik.append(static_cast<char>(Znacznik));
    for (qsizetype i = 1; i <= tekst.size(); ++i) {
        int c = static_cast<unsigned char>(tekst[i - 1]);
        const int s = k.dla(i);
        if (c + s <= Sufit) c += s;
        // The tests look at the shifted code: "(" (40) with a shift of 4 becomes 44, a comma, and
        // is written as 0x13. On the way back 0x13 becomes 44 and then 40.
        if (c == KoniecPliku) c = ZamiastKoncaPliku;
        if (c == '"') c = ZamiastCudzyslowu;
        if (c == ',') c = ZamiastPrzecinka;
        wynik.append(static_cast<char>(c));
    }
    return wynik;
}

QByteArray wstecz(const QByteArray& tekst, const Przesuniecia& k) {
    // The marker is dropped before counting, so position 1 meets the same shift as it did forward.
    // A lone marker gives an empty text.
    const QByteArray dane = tekst.mid(1, LimitOdkodowania);
    QByteArray wynik;
    wynik.reserve(dane.size());
    for (qsizetype i = 1; i <= dane.size(); ++i) {
        int c = static_cast<unsigned char>(dane[i - 1]);
        if (c == ZamiastKoncaPliku) c = KoniecPliku;
        if (c == ZamiastCudzyslowu) c = '"';
        if (c == ZamiastPrzecinka) c = ',';
        if (c <= Sufit) c -= k.dla(i);
        // For example, code 3 with a shift of 5 would become -2.
        if (c < 0)
            throw BladFormatu(5, QStringLiteral("Niepoprawny argument wywołania procedury"),
                              QStringLiteral("KodujTekst"));
        wynik.append(static_cast<char>(c));
    }
    return wynik;
}

} // namespace

QByteArray KodujTekst(const QByteArray& tekst, const QByteArray& klucz) {
    const Przesuniecia k(klucz);
    // An empty text counts as unmarked and is transformed forward into the marker alone.
    if (!tekst.isEmpty() && static_cast<unsigned char>(tekst[0]) == Znacznik) return wstecz(tekst, k);
    return naprzod(tekst, k);
}

QString KodujTekst(const QString& tekst, const QString& klucz) {
    return zWin1250(KodujTekst(doWin1250(tekst), doWin1250(klucz)));
}

} // namespace klient::autoryzacja
