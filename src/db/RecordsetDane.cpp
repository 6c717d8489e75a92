/*
 * Packs the values of a table row into one byte buffer, reads single cells back out of it, and
 * converts between those cells and the QVariant, text, number, amount and date values that callers
 * use. A value on its way to storage goes through wartoscDlaPola, which fits it to the column's
 * type, then naKomorke, which makes a Komorka of it, and then zakodujWiersz or one of the
 * functions that change a single cell. On the way back odczytajKomorke yields a Komorka whose text
 * still points into the row, so the row must outlive it. Rows live either in their own allocation
 * or in the shared blocks of Bloki. Field lookup by name and the version counters of DaneRs are
 * here too.
 */
#include "db/RecordsetDane.h"

#include "common/base/Bledy.h"
#include "common/base/Formatowanie.h"
#include "db/Polaczenie.h"

#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace klient::db {

namespace {

// The narrowest of the four stored widths that keeps the sign and value: 127 takes 1 byte, 128
// takes 2, 40000 takes 4. The width is written nowhere; readers infer it from the distance between
// two end offsets.
int bajtyLiczby(qint64 v) {
    if (v >= INT8_MIN && v <= INT8_MAX) return 1;
    if (v >= INT16_MIN && v <= INT16_MAX) return 2;
    if (v >= INT32_MIN && v <= INT32_MAX) return 4;
    return 8;
}

// NULL takes no value bytes, so a NULL and an empty text differ in the row only by their class
// byte.
int dlugosc(const Komorka& k) {
    switch (k.klasa) {
    case kwLiczba: return bajtyLiczby(k.i);
    case kwRzeczywista: return 8;
    case kwTekst:
    case kwBlob: return k.n;
    default: return 0;
    }
}

// Values are packed without padding and may start at any address, so they are copied out with
// memcpy instead of being read through a cast pointer.
template <typename T>
T czytaj(const quint8* p) {
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

// The value's bytes (`d` of them, as dlugosc gives).
void zapiszWartosc(quint8* w, const Komorka& k, int d) {
    switch (k.klasa) {
    // The casts lose nothing as long as `d` was computed from this same cell, because bajtyLiczby
    // picked a width that holds the number.
    case kwLiczba:
        switch (d) {
        case 1: { const qint8 v = static_cast<qint8>(k.i); std::memcpy(w, &v, 1); break; }
        case 2: { const qint16 v = static_cast<qint16>(k.i); std::memcpy(w, &v, 2); break; }
        case 4: { const qint32 v = static_cast<qint32>(k.i); std::memcpy(w, &v, 4); break; }
        default: std::memcpy(w, &k.i, 8);
        }
        break;
    case kwRzeczywista: std::memcpy(w, &k.d, 8); break;
    case kwTekst:
    case kwBlob:
        // An empty value may carry a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (d > 0) std::memcpy(w, k.p, static_cast<std::size_t>(d));
        break;
    default: break;
    }
}

// Where the values of a row are: the width of its end offsets and the end of each value.
struct Konce {
    const quint8* konce;
    bool szeroki;
    std::size_t naglowek;
    // The header is the flag byte plus, for each column, one class byte and an offset of 2 or 4
    // bytes: four columns take 13 bytes with narrow offsets and 21 with wide ones. The values
    // start right after it.
    Konce(const quint8* b, int n)
        : konce(b + 1 + n), szeroki((b[0] & 1) != 0), naglowek(1 + static_cast<std::size_t>(n) * ((b[0] & 1) ? 5 : 3)) {}
    std::size_t koniec(int i) const {
        return szeroki ? czytaj<quint32>(konce + 4 * i) : czytaj<quint16>(konce + 2 * i);
    }
    // Only ends are stored; a value starts where the previous one ends, and the first at 0.
    // Positions count from the end of the header, not from the start of the buffer.
    std::size_t poczatek(int i) const { return i == 0 ? 0 : koniec(i - 1); }
};

} // namespace

namespace {

// Sizes of a row worked out before any byte is written, so that the buffer can be allocated once
// at its exact length.
struct UkladWiersza {
    std::size_t dane = 0;
    bool szeroki = false;
    std::size_t naglowek = 0;
    std::size_t calosc() const { return naglowek + dane; }
};

UkladWiersza ukladWiersza(const Komorka* komorki, int n) {
    UkladWiersza u;
    for (int i = 0; i < n; ++i) u.dane += static_cast<std::size_t>(dlugosc(komorki[i]));
    // Offsets count value bytes alone, so the header does not matter here: 65535 bytes of values
    // still fit 16-bit offsets, 65536 need the wide form.
    u.szeroki = u.dane > 0xFFFF;
    u.naglowek = 1 + static_cast<std::size_t>(n) * (u.szeroki ? 5 : 3);
    return u;
}

void zakodujDo(quint8* p, const UkladWiersza& u, const Komorka* komorki, int n);

// A row larger than this gets a block of its own.
constexpr std::size_t DuzyWiersz = 64 * 1024;

} // namespace

Bloki::Blok Bloki::nowyBlok(std::size_t bajty) {
    // The alignment is kept in the deleter as well, since aligned memory must be released with the
    // same alignment it was requested with.
    const std::size_t wyrownanie = bajty == RozmiarBlokuWierszy ? RozmiarBlokuWierszy : alignof(std::max_align_t);
    Blok b(static_cast<quint8*>(::operator new[](bajty, std::align_val_t{wyrownanie})), Zwolnij{wyrownanie});
#ifdef MADV_HUGEPAGE
    // Only a hint: where large pages are off or not available, the block stays as it is.
    if (wyrownanie == RozmiarBlokuWierszy) madvise(b.get(), bajty, MADV_HUGEPAGE);
#endif
    return b;
}

// Hands out places one after another from the current block. Single places are never given back;
// the memory is released when the Bloki object goes.
quint8* Bloki::przydziel(std::size_t bajty) {
    // Rounding up to a multiple of 8 (13 becomes 16) keeps the next place aligned too, which
    // leaves the lowest address bit free for the mark Bufor puts there.
    bajty = (bajty + 7) & ~std::size_t{7};
    if (bajty > DuzyWiersz) {
        // A large row gets a block of its own; the current block stays in use.
        bloki_.push_back(nowyBlok(bajty));
        // Large rows count towards the capacity, so they also make the next shared block bigger.
        pojemnosc_ += bajty;
        return bloki_.back().get();
    }
    if (bajty > zostalo_) {
        // Blocks grow with the set (by half of what it holds), so that a set of a few rows
        // stays small and at most a third of the blocks' bytes wait unused.
        const std::size_t rozmiar = std::clamp<std::size_t>(pojemnosc_ / 2, std::max<std::size_t>(4096, bajty), RozmiarBlokuWierszy);
        // Starting empty, the first three blocks are 4096 bytes, because half the capacity is no
        // more than that; the fourth is 12288 / 2 = 6144. A row that gets here has at most 64 KiB,
        // so the lower bound of the clamp stays under the upper one. What was left in the previous
        // block is not used again.
        bloki_.push_back(nowyBlok(rozmiar));
        pojemnosc_ += rozmiar;
        wolne_ = bloki_.back().get();
        zostalo_ = rozmiar;
    }
    quint8* p = wolne_;
    wolne_ += bajty;
    zostalo_ -= bajty;
    return p;
}

// Goes over the cells twice, first to measure and then to write, so the buffer never has to grow.
Bufor zakodujWiersz(const Komorka* komorki, int n, std::size_t* rozmiar) {
    const UkladWiersza u = ukladWiersza(komorki, n);
    Bufor b = Bufor::wlasny(u.calosc());
    zakodujDo(b.get(), u, komorki, n);
    if (rozmiar) *rozmiar = u.calosc();
    return b;
}

// The returned Bufor does not own its bytes: it is valid only while `bloki` exists, and destroying
// it frees nothing.
Bufor zakodujWiersz(Bloki& bloki, const Komorka* komorki, int n, std::size_t* rozmiar) {
    const UkladWiersza u = ukladWiersza(komorki, n);
    Bufor b = Bufor::wBloku(bloki.przydziel(u.calosc()));
    zakodujDo(b.get(), u, komorki, n);
    if (rozmiar) *rozmiar = u.calosc();
    return b;
}

namespace {

// `p` must have room for u.calosc() bytes, and `u` must come from these same cells. For the cells
// 300, "ab" and NULL the classes are 1, 3, 0 and the ends 2, 4, 4; with a 10-byte header the row
// takes 14 bytes.
void zakodujDo(quint8* p, const UkladWiersza& u, const Komorka* komorki, int n) {
    const bool szeroki = u.szeroki;
    const std::size_t naglowek = u.naglowek;
    p[0] = szeroki ? 1 : 0;
    quint8* klasy = p + 1;
    quint8* konce = p + 1 + n;
    quint8* w = p + naglowek;
    std::size_t koniec = 0;
    for (int i = 0; i < n; ++i) {
        const Komorka& k = komorki[i];
        klasy[i] = k.klasa;
        const int d = dlugosc(k);
        zapiszWartosc(w, k, d);
        w += d;
        koniec += static_cast<std::size_t>(d);
        if (szeroki) {
            const quint32 e = static_cast<quint32>(koniec);
            std::memcpy(konce + 4 * i, &e, 4);
        } else {
            const quint16 e = static_cast<quint16>(koniec);
            std::memcpy(konce + 2 * i, &e, 2);
        }
    }
}

} // namespace

// Finds one cell from at most two offsets, without going through the cells before it. Requires 0
// <= i < n, with `n` the same count the row was encoded with, as the row does not store it.
Komorka odczytajKomorke(const quint8* b, int n, int i) {
    Komorka k;
    const bool szeroki = b[0] & 1;
    const quint8* konce = b + 1 + n;
    const quint8* dane = konce + static_cast<std::size_t>(n) * (szeroki ? 4 : 2);
    const std::size_t pocz = i == 0 ? 0 : (szeroki ? czytaj<quint32>(konce + 4 * (i - 1)) : czytaj<quint16>(konce + 2 * (i - 1)));
    const std::size_t kon = szeroki ? czytaj<quint32>(konce + 4 * i) : czytaj<quint16>(konce + 2 * i);
    const quint8* p = dane + pocz;
    const int d = static_cast<int>(kon - pocz);
    k.klasa = b[1 + i];
    switch (k.klasa) {
    case kwLiczba:
        // The length alone tells how the integer was stored; reading it back as a signed type of
        // that width restores the sign.
        switch (d) {
        case 1: k.i = czytaj<qint8>(p); break;
        case 2: k.i = czytaj<qint16>(p); break;
        case 4: k.i = czytaj<qint32>(p); break;
        default: k.i = czytaj<qint64>(p);
        }
        break;
    case kwRzeczywista: k.d = czytaj<double>(p); break;
    case kwTekst:
    case kwBlob:
        // No copy is made and no terminating zero follows, so the pointer must be used together
        // with `n` and only while the row's buffer stays unchanged.
        k.p = reinterpret_cast<const char*>(p);
        k.n = d;
        break;
    default: break;
    }
    return k;
}

bool nadpiszKomorke(quint8* b, int n, int i, const Komorka& k) {
    const Konce u(b, n);
    const std::size_t pocz = u.poczatek(i);
    const int d = dlugosc(k);
    // Equal sizes mean that no end offset has to move. Replacing 5 by 100 works in place (one byte
    // each), 5 by 300 does not. NULL and an empty text can replace each other, with just the class
    // byte changing.
    if (static_cast<std::size_t>(d) != u.koniec(i) - pocz) return false;
    b[1 + i] = k.klasa;
    zapiszWartosc(b + u.naglowek + pocz, k, d);
    return true;
}

// Splices the row around the cell without decoding its neighbours. Needs at least one column,
// because the total of the value bytes is read from the last end offset.
Bufor zKomorka(const quint8* b, int n, int i, const Komorka& k) {
    const Konce u(b, n);
    const std::size_t pocz = u.poczatek(i);
    const std::size_t kon = u.koniec(i);
    const std::size_t dane = u.koniec(n - 1);
    const auto d = static_cast<std::size_t>(dlugosc(k));
    const std::size_t noweDane = dane - (kon - pocz) + d;
    // This can happen in both directions: a long text may push the row past 65535 bytes, and
    // removing one may bring it back under.
    if ((noweDane > 0xFFFF) != u.szeroki) {
        // The end offsets change width: the row is encoded afresh.
        std::vector<Komorka> k2(static_cast<std::size_t>(n));
        // The decoded cells point into `b`, which is not touched while the new row is being built
        // from them.
        for (int c = 0; c < n; ++c) k2[static_cast<std::size_t>(c)] = c == i ? k : odczytajKomorke(b, n, c);
        return zakodujWiersz(k2.data(), n);
    }
    Bufor nowy = Bufor::wlasny(u.naglowek + noweDane);
    quint8* p = nowy.get();
    // The flag byte can be copied as it is, since the offset width was just found to stay the
    // same.
    std::memcpy(p, b, 1 + static_cast<std::size_t>(n));
    p[1 + i] = k.klasa;
    // The ends before the cell stay; those from it on move by the change of its size.
    quint8* konce = p + 1 + n;
    const std::size_t szer = u.szeroki ? 4 : 2;
    std::memcpy(konce, u.konce, szer * static_cast<std::size_t>(i));
    for (int c = i; c < n; ++c) {
        // From cell `i` on, an old end is never below `kon`, so the unsigned subtraction cannot
        // wrap. With ends 2, 4, 4 and cell 1 growing from 2 to 5 bytes the new ends are 2, 7, 7.
        const std::size_t e = u.koniec(c) - kon + pocz + d;
        if (u.szeroki) {
            const quint32 v = static_cast<quint32>(e);
            std::memcpy(konce + 4 * c, &v, 4);
        } else {
            const quint16 v = static_cast<quint16>(e);
            std::memcpy(konce + 2 * c, &v, 2);
        }
    }
    const quint8* stare = b + u.naglowek;
    quint8* w = p + u.naglowek;
    std::memcpy(w, stare, pocz);
    zapiszWartosc(w + pocz, k, static_cast<int>(d));
    std::memcpy(w + pocz + d, stare + kon, dane - kon);
    return nowy;
}

// The last end offset is the total of the value bytes, so the size follows without visiting the
// cells.
std::size_t rozmiarWiersza(const quint8* b, int n) {
    // A row without columns is the flag byte alone and has no last offset to read.
    if (n == 0) return 1;
    const bool szeroki = b[0] & 1;
    const quint8* konce = b + 1 + n;
    const std::size_t dane = szeroki ? czytaj<quint32>(konce + 4 * (n - 1)) : czytaj<quint16>(konce + 2 * (n - 1));
    return 1 + static_cast<std::size_t>(n) * (szeroki ? 5 : 3) + dane;
}

// Compares stored forms, not meanings: the integer 1 and the REAL 1.0 are different, while two
// NULLs are equal.
bool rowneKomorki(const Komorka& a, const Komorka& b) {
    if (a.klasa != b.klasa) return false;
    switch (a.klasa) {
    case kwLiczba: return a.i == b.i;
    // Comparing bits makes a NaN equal to an identical NaN, which == would not, and tells 0.0 from
    // -0.0.
    case kwRzeczywista: return std::memcmp(&a.d, &b.d, sizeof(double)) == 0;
    case kwTekst:
    case kwBlob: return a.n == b.n && (a.n == 0 || std::memcmp(a.p, b.p, static_cast<std::size_t>(a.n)) == 0);
    default: return true;
    }
}

// Text and blobs are copied here, so unlike the cell the result may outlive the row's buffer.
QVariant naVariant(const Komorka& k) {
    switch (k.klasa) {
    case kwLiczba: return QVariant(static_cast<qlonglong>(k.i));
    case kwRzeczywista: return QVariant(k.d);
    case kwTekst: return QVariant(QString::fromUtf8(k.p, k.n));
    case kwBlob: return QVariant(QByteArray(k.p, k.n));
    default: return QVariant();
    }
}

QString tekstKomorki(const Komorka& k) {
    if (k.klasa == kwNull) return QString();
    if (k.klasa == kwTekst) return QString::fromUtf8(k.p, k.n);
    return naVariant(k).toString();
}

namespace {

// Well-formed UTF-8 decoded into `d` (room for `n` code units): the code units written,
// or -1 at the first byte that is not well-formed (an overlong form, a surrogate, a
// character past U+10FFFF, a missing or stray continuation byte).
qsizetype dekodujUtf8(char16_t* d, const char* z, qsizetype n) {
    const auto* b = reinterpret_cast<const unsigned char*>(z);
    char16_t* const poczatek = d;
    // Checks the end of the input as well, so a sequence cut off by it counts as malformed and
    // nothing past `n` is read.
    auto ciag = [&](qsizetype i) { return i < n && (b[i] & 0xC0) == 0x80; };
    for (qsizetype i = 0; i < n;) {
        const unsigned c = b[i];
        if (c < 0x80) {
            *d++ = static_cast<char16_t>(c);
            ++i;
        } else if (c >= 0xC2 && c <= 0xDF) {
            // Lead bytes C0 and C1 never get here: they could only begin overlong forms of ASCII
            // characters.
            if (!ciag(i + 1)) return -1;
            *d++ = static_cast<char16_t>(((c & 0x1F) << 6) | (b[i + 1] & 0x3F));
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            if (!ciag(i + 1) || !ciag(i + 2)) return -1;
            const unsigned u = ((c & 0x0F) << 12) | ((b[i + 1] & 0x3Fu) << 6) | (b[i + 2] & 0x3F);
            // Below 0x800 a shorter form exists, so E0 80 80 is refused; D800 to DFFF are halves
            // of surrogate pairs and not characters.
            if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF)) return -1;
            *d++ = static_cast<char16_t>(u);
            i += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            if (!ciag(i + 1) || !ciag(i + 2) || !ciag(i + 3)) return -1;
            const unsigned u =
                ((c & 0x07) << 18) | ((b[i + 1] & 0x3Fu) << 12) | ((b[i + 2] & 0x3Fu) << 6) | (b[i + 3] & 0x3F);
            // Lead byte F4 can still reach past the last character: F4 90 80 80 would be 0x110000.
            // An accepted character becomes a surrogate pair, U+1F600 for instance D83D DE00.
            if (u < 0x10000 || u > 0x10FFFF) return -1;
            *d++ = static_cast<char16_t>(0xD800 + ((u - 0x10000) >> 10));
            *d++ = static_cast<char16_t>(0xDC00 + ((u - 0x10000) & 0x3FF));
            i += 4;
        } else {
            // Reached by stray continuation bytes (80 to BF), by C0 and C1, and by F5 to FF.
            return -1;
        }
    }
    return d - poczatek;
}

} // namespace

void dopiszTekstKomorki(QString& t, const Komorka& k) {
    if (k.klasa == kwNull) return;
    if (k.klasa != kwTekst) {
        t += naVariant(k).toString();
        return;
    }
    const qsizetype n0 = t.size();
    // Plain ASCII, the usual stored text, is widened without the decoder.
    unsigned char lub = 0;
    // OR-ing all the bytes leaves the top bit set if at least one byte is outside ASCII, with no
    // branch inside the loop. An empty text gives 0 and takes the ASCII path, which adds nothing.
    for (qsizetype i = 0; i < k.n; ++i) lub |= static_cast<unsigned char>(k.p[i]);
    if (lub < 0x80) {
        t.resize(n0 + k.n);
        char16_t* d = reinterpret_cast<char16_t*>(t.data()) + n0;
        for (qsizetype i = 0; i < k.n; ++i) d[i] = static_cast<unsigned char>(k.p[i]);
        return;
    }
    // UTF-8 never takes more code units of UTF-16 than it has bytes. A byte-order mark
    // at the start is dropped, as QString::fromUtf8 drops it.
    t.resize(n0 + k.n);
    const qsizetype bom = k.n >= 3 && std::memcmp(k.p, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    // After a -1 the units already written do no harm: the decoder below starts at `n0` again and
    // overwrites them.
    if (const qsizetype koniec = dekodujUtf8(reinterpret_cast<char16_t*>(t.data()) + n0, k.p + bom, k.n - bom);
        koniec >= 0) {
        t.truncate(n0 + koniec);
        return;
    }
    // Text that is not well-formed UTF-8 is left to Qt's decoder and its replacements.
    thread_local QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QChar* koniec = utf8.appendToBuffer(t.data() + n0, QByteArrayView(k.p, k.n));
    t.truncate(koniec - t.constData());
}

// A text is tried as an integer first and only then as a decimal number, so " 12,5 " gives 13 and
// a text that is no number gives 0.
qint64 liczbaKomorki(const Komorka& k) {
    if (k.klasa == kwLiczba) return k.i;
    const QVariant v = naVariant(k);
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::Double) return std::llround(v.toDouble());
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        // Going through double straight away would lose digits of integers beyond 2^53.
        const qint64 i = v.toString().trimmed().toLongLong(&ok);
        if (ok) return i;
        if (auto d = liczbaZTekstu(v.toString())) return std::llround(*d);
        return 0;
    }
    return v.toLongLong();
}

Kwota kwotaKomorki(const Komorka& k, TypPola typ) {
    if (k.klasa == kwNull) return {};
    // In a Kwota column the stored integer already counts the smallest units of the amount. In
    // other columns an integer is a whole number and is multiplied by Kwota::Skala at the end of
    // the function.
    if (k.klasa == kwLiczba && typ == TypPola::Kwota) return Kwota::zJednostek(k.i);
    const QVariant v = naVariant(k);
    if (v.isNull()) return {};
    if (typ == TypPola::Kwota && v.typeId() == QMetaType::LongLong) return Kwota::zJednostek(v.toLongLong());
    // Text that cannot be read as an amount gives a default Kwota and raises no error.
    if (v.typeId() == QMetaType::QString) return Kwota::zTekstu(v.toString()).value_or(Kwota());
    return Kwota::zJednostek(std::llround(v.toDouble() * Kwota::Skala));
}

QDate dataKomorki(const Komorka& k) {
    if (k.klasa == kwNull) return {};
    if (k.klasa == kwTekst) {
        // Only the date part is looked at: of "2024-03-05 14:30:00" the first ten bytes,
        // "2024-03-05", are used both as the cache key and as the text to parse.
        const int n = std::min(k.n, 10);
        // A walk reads a row's date more than once and the next row's is often the same
        // day: the last text read is kept with its date, the two always written together
        // (an empty text is a key like any other, its date invalid).
        thread_local struct {
            char tekst[10];
            // No text has length -1, so the first call on a thread cannot match the still empty
            // cache.
            int n = -1;
            QDate data;
        } ostatnia;
        if (n == ostatnia.n && (n == 0 || std::memcmp(k.p, ostatnia.tekst, static_cast<std::size_t>(n)) == 0))
            return ostatnia.data;
        // The date's ten characters read in place when they are plain ASCII.
        char16_t znaki[10];
        bool ascii = true;
        for (int j = 0; j < n; ++j) {
            const auto b = static_cast<unsigned char>(k.p[j]);
            ascii = ascii && b < 0x80;
            znaki[j] = b;
        }
        // The cut at ten bytes may fall inside a multi-byte character; such text takes the
        // decoding path, and the view over `znaki` is used for ASCII alone.
        const QDate data = ascii ? DataZISO(QStringView(znaki, n)) : DataZISO(QString::fromUtf8(k.p, n));
        if (n > 0) std::memcpy(ostatnia.tekst, k.p, static_cast<std::size_t>(n));
        ostatnia.n = n;
        ostatnia.data = data;
        return data;
    }
    return DataZISO(naVariant(k).toString());
}

void bladRs(long numer, const QString& opis) { throw BladBazy(numer, opis, QStringLiteral("Recordset")); }

// The first number given is 1, so the 0 of a fresh DaneRs equals no version ever issued. The
// counter is atomic so that sets changed on different threads still get distinct numbers.
quint64 nastepnaWersja() {
    static std::atomic<quint64> licznik{0};
    return ++licznik;
}

bool czyKwota(const QVariant& v) { return v.metaType() == QMetaType::fromType<Kwota>(); }

// Bool is left out on purpose of the callers' order of tests: wartoscDlaPola handles it as a
// separate case.
bool czyCalkowita(const QVariant& v) {
    const int id = v.typeId();
    return id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt || id == QMetaType::ULongLong ||
           id == QMetaType::Short || id == QMetaType::UShort || id == QMetaType::Long || id == QMetaType::ULong ||
           id == QMetaType::Char || id == QMetaType::SChar || id == QMetaType::UChar;
}

std::optional<double> liczbaZTekstu(QString t) {
    t = t.trimmed();
    // Every comma becomes a point, so there are no thousands separators: "1,234" reads as 1.234,
    // and "1,234.5" turns into "1.234.5" and is refused.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

QString tekstDaty(const QDateTime& dt) { return DataBazy(dt); }

namespace {

// The plain date is tried first, then the patterns in their order, and the first that fits the
// whole text wins. The result is rewritten in the database's form, so differently typed dates are
// stored alike.
std::optional<QString> dataZTekstu(const QString& s) {
    static const char* formaty[] = {WzorDatyCzasuISO, "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm",
                                    "dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy"};
    const QDate d = QDate::fromString(s, QLatin1String(WzorDatyISO));
    if (d.isValid()) return DataISO(d);
    for (const char* f : formaty) {
        const QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(f));
        if (dt.isValid()) return tekstDaty(dt);
    }
    return std::nullopt;
}

// Takes the English and Polish words in any letter case, then numbers: "0,0" is 0 and "2" is 1.
// Anything else yields no value, which the caller turns into an error.
std::optional<qint64> flagaZTekstu(const QString& s) {
    const QString t = s.trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("tak")) return 1;
    if (t == QLatin1String("false") || t == QLatin1String("nie")) return 0;
    if (auto d = liczbaZTekstu(t)) return *d != 0 ? 1 : 0;
    return std::nullopt;
}

// All three texts go to one arg call, so a "%2" inside the value itself is not taken for a
// placeholder. The value is cut to 50 characters to keep the message short.
[[noreturn]] void niezgodny(const QVariant& v, const OpisPola& p) {
    throw BladBazy(BladRs::NiezgodnyTyp,
                   QStringLiteral("Wartość \"%1\" nie pasuje do typu pola %2 (%3)")
                       .arg(v.toString().left(50), p.nazwa, p.typDeklarowany),
                   QStringLiteral("Recordset"));
}

// Fixes the variant's type to LongLong, the one integer type naKomorke recognises when it builds a
// cell.
QVariant calkowitaV(qint64 i) { return QVariant(static_cast<qlonglong>(i)); }

} // namespace

QVariant wartoscDlaPola(const QVariant& v, const OpisPola& p, Cel cel, bool liczbaToKwota) {
    if (!v.isValid() || v.isNull()) return {};
    const int id = v.typeId();
    const bool calkowita = czyCalkowita(v);
    // Infinities and NaN are not counted as real numbers, so the numeric column types end up
    // refusing them.
    const bool rz = (id == QMetaType::Double || id == QMetaType::Float) && std::isfinite(v.toDouble());
    const bool logiczna = id == QMetaType::Bool;
    const bool tekst = id == QMetaType::QString;
    switch (p.typ) {
    case TypPola::Kwota:
        if (czyKwota(v)) return calkowitaV(v.value<Kwota>().jednostki());
        if (calkowita) return calkowitaV(liczbaToKwota ? v.toLongLong() * Kwota::Skala : v.toLongLong());
        if (rz) return calkowitaV(std::llround(v.toDouble() * Kwota::Skala));
        if (tekst) {
            if (auto k = Kwota::zTekstu(v.toString())) return calkowitaV(k->jednostki());
        }
        // niezgodny does not return, so control cannot run on into the next case.
        niezgodny(v, p);
    case TypPola::TakNie:
        if (logiczna) return calkowitaV(v.toBool() ? 1 : 0);
        if (calkowita || rz) return calkowitaV(v.toDouble() != 0 ? 1 : 0);
        if (tekst) {
            if (auto f = flagaZTekstu(v.toString())) return calkowitaV(*f);
        }
        niezgodny(v, p);
    case TypPola::Calkowita:
    case TypPola::Rzeczywista: {
        // Rounding happens only on storing. Comparing an integer column with 2.5 has to keep the
        // fraction, since a rounded 3 would match rows that hold 3.
        const bool cale = p.typ == TypPola::Calkowita && cel == Cel::Zapis;
        if (calkowita) return p.typ == TypPola::Calkowita ? calkowitaV(v.toLongLong()) : QVariant(v.toDouble());
        if (logiczna) return calkowitaV(v.toBool() ? 1 : 0);
        if (rz) return cale ? calkowitaV(std::llround(v.toDouble())) : QVariant(v.toDouble());
        // An amount is not stored in an integer column: with `cale` set it falls through to the
        // error below.
        if (czyKwota(v) && !cale) return QVariant(static_cast<double>(v.value<Kwota>().jednostki()) / Kwota::Skala);
        if (tekst) {
            bool ok = false;
            // Whole numbers are parsed as integers first so that long ones keep all their digits
            // in an integer column.
            const qint64 i = v.toString().trimmed().toLongLong(&ok);
            if (ok) return p.typ == TypPola::Calkowita ? calkowitaV(i) : QVariant(static_cast<double>(i));
            if (auto d = liczbaZTekstu(v.toString())) return cale ? calkowitaV(std::llround(*d)) : QVariant(*d);
        }
        niezgodny(v, p);
    }
    case TypPola::Data:
        if (id == QMetaType::QDate)
            return v.toDate().isValid() ? QVariant(DataISO(v.toDate())) : QVariant();
        if (id == QMetaType::QDateTime)
            return v.toDateTime().isValid() ? QVariant(tekstDaty(v.toDateTime())) : QVariant();
        if (tekst) {
            const QString t = v.toString().trimmed();
            if (cel == Cel::Porownanie) return t;
            // An empty date text is stored as NULL; in a comparison it was already returned above
            // as an empty text.
            if (t.isEmpty()) return {};
            if (auto d = dataZTekstu(t)) return *d;
        }
        niezgodny(v, p);
    case TypPola::Tekst:
    case TypPola::Znaki:
    case TypPola::DlugiTekst:
        if (czyKwota(v)) return v.value<Kwota>().tekst(2);
        if (id == QMetaType::QDate) return DataISO(v.toDate());
        if (id == QMetaType::QDateTime) return tekstDaty(v.toDateTime());
        return v.toString();
    case TypPola::Binarne:
    case TypPola::Inny:
        break;
    }
    // Columns of the remaining types impose no form: the value keeps its own kind, and whatever
    // has no case here is stored as text.
    if (calkowita) return calkowitaV(v.toLongLong());
    if (logiczna) return calkowitaV(v.toBool() ? 1 : 0);
    if (rz) return v.toDouble();
    if (czyKwota(v)) return calkowitaV(v.value<Kwota>().jednostki());
    if (id == QMetaType::QByteArray) return v;
    if (id == QMetaType::QDate) return DataISO(v.toDate());
    if (id == QMetaType::QDateTime) return tekstDaty(v.toDateTime());
    return v.toString();
}

// Hashes the name unit by unit after folding case, with a short path for ASCII letters. On false
// `wynik` is left unset and must not be used.
bool IndeksNazw::klucz(QStringView nazwa, std::size_t& wynik) {
    std::size_t h = 1469598103934665603ull;
    for (QChar c : nazwa) {
        char16_t u = c.unicode();
        if (u < 0x80) {
            if (u >= 'A' && u <= 'Z') u += 'a' - 'A';
        } else if (c.isSurrogate()) {
            // Folding works on single UTF-16 units and cannot fold a character made of two, so
            // equal names could get different keys.
            return false;
        } else {
            u = c.toCaseFolded().unicode();
        }
        h = (h ^ u) * 1099511628211ull;
    }
    wynik = h;
    return true;
}

void IndeksNazw::zbuduj(const std::vector<OpisPola>& pola) {
    mapa_.clear();
    pelny_ = true;
    for (std::size_t i = 0; i < pola.size(); ++i) {
        std::size_t h = 0;
        if (!klucz(pola[i].nazwa, h)) {
            // One such field name switches the whole index off; otherwise a lookup through the map
            // would miss that field.
            pelny_ = false;
            mapa_.clear();
            return;
        }
        // The map keeps positions in `pola`, so it has to be rebuilt whenever fields are added,
        // removed or reordered. Repeated names all go in, and znajdz chooses among them.
        mapa_.emplace(h, static_cast<int>(i));
    }
}

int IndeksNazw::znajdz(const std::vector<OpisPola>& pola, QStringView nazwa) const {
    std::size_t h = 0;
    // The linear search also serves an index that was not built yet, as `pelny_` starts false.
    if (!pelny_ || !klucz(nazwa, h)) {
        for (std::size_t i = 0; i < pola.size(); ++i)
            if (QStringView(pola[i].nazwa).compare(nazwa, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
        return -1;
    }
    int wynik = -1;
    // Different names may share a hash, so each candidate is compared by name. The map promises no
    // useful order among equal keys, hence the lowest position is kept, the same answer the linear
    // search gives.
    const auto [od, do_] = mapa_.equal_range(h);
    for (auto it = od; it != do_; ++it)
        if ((wynik < 0 || it->second < wynik) &&
            QStringView(pola[static_cast<std::size_t>(it->second)].nazwa).compare(nazwa, Qt::CaseInsensitive) == 0)
            wynik = it->second;
    return wynik;
}

// A view can compare a remembered number with the one it depends on. After zmiana(true, false) the
// structure version equals `wersja` while the visibility version stays behind; `widocznosc` has no
// effect when `struktura` is false.
void DaneRs::zmiana(bool struktura, bool widocznosc) {
    wersja = nastepnaWersja();
    if (struktura) wersjaStruktury = wersja;
    if (struktura && widocznosc) wersjaWidocznosci = wersja;
}

// For text and blobs the cell points into `bufor`, so the buffer must stay alive and unchanged
// until the cell is encoded. Reusing one buffer for two cells would spoil the first.
Komorka naKomorke(const QVariant& v, const OpisPola& p, QByteArray& bufor) {
    QVariant w = wartoscDlaPola(v, p, Cel::Zapis);
    Komorka k;
    switch (w.typeId()) {
    case QMetaType::LongLong:
        k.klasa = kwLiczba;
        k.i = w.toLongLong();
        return k;
    case QMetaType::Double:
        k.klasa = kwRzeczywista;
        k.d = w.toDouble();
        return k;
    case QMetaType::QByteArray:
        bufor = w.toByteArray();
        k.klasa = kwBlob;
        break;
    case QMetaType::QString: {
        QString t = w.toString();
        // Length is counted in UTF-16 units, not in UTF-8 bytes, and a `rozmiar` of 0 means no
        // limit.
        if (p.rozmiar > 0 && t.size() > p.rozmiar)
            throw BladBazy(BladRs::PoleZaMale, QString::fromLatin1(BladRs::PoleZaMaleOpis), QStringLiteral("Recordset"));
        // Fixed-width columns are padded with spaces: "ab" in a column of 5 gets three.
        if (p.typ == TypPola::Znaki && t.size() < p.rozmiar) t += QString(p.rozmiar - t.size(), QLatin1Char(' '));
        bufor = t.toUtf8();
        k.klasa = kwTekst;
        break;
    }
    default:
        // A null value arrives here as an invalid variant, and the untouched cell is already a
        // NULL.
        return k;
    }
    k.p = bufor.constData();
    k.n = static_cast<int>(bufor.size());
    return k;
}


// A column of the statement's current row as a cell (text and blobs point into it).
Komorka komorkaZapytania(const Zapytanie& z, int kol) {
    // Starts as NULL and stays so when the column's class is none of those handled below.
    Komorka x;
    switch (z.klasa(kol)) {
    case Zapytanie::Klasa::Liczba: x.klasa = kwLiczba; x.i = z.liczba(kol); break;
    case Zapytanie::Klasa::Rzeczywista: x.klasa = kwRzeczywista; x.d = z.rzeczywista(kol); break;
    case Zapytanie::Klasa::Tekst:
    case Zapytanie::Klasa::Blob:
        x.klasa = z.klasa(kol) == Zapytanie::Klasa::Tekst ? kwTekst : kwBlob;
        x.p = z.dane(kol);
        x.n = z.bajty(kol);
        break;
    default: break;
    }
    return x;
}


} // namespace klient::db
