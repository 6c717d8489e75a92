/*
 * Converts text between Mazovia, CP852 and Unicode with Windows-1250 as the hub: incoming bytes
 * pass through a 256-entry table to Windows-1250 and then become characters, and the way back uses
 * the inverse table. The full tables are built and checked at compile time from the upper halves.
 * A further table repairs Polish letters of Mazovia text that was read as CP852. The field
 * functions add the removal of quotes and commas, and the functions in bajty do the table step
 * alone, without going through Unicode.
 */
#include "common/base/StronyKodowe.h"

#include "common/base/Bledy.h"
#include "common/base/Funkcje.h"

#include <QDir>

#include <array>
#include <cstdint>

namespace klient {
namespace {

using Tablica = std::array<std::uint8_t, 256>;

// Windows-1250, bytes 80..FF, as Unicode. 81, 83, 88, 90 and 98 are unassigned in the
// code page and map to the C1 control of the same number so that every byte round-trips.
constexpr std::array<char16_t, 128> kWin1250Gora = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
};

// Mazovia 80..FF -> Windows-1250 (table M).
constexpr std::array<std::uint8_t, 128> kMazoviaGora = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0x80, 0xB9, 0xE7, 0x81, 0xEB, 0x82, 0x83, 0xEE, 0xE6, 0xC4, 0xA5, // 8_
    0xCA, 0xEA, 0xB3, 0xF4, 0xF6, 0xC6, 0x84, 0x85, 0x8C, 0xD6, 0xDC, 0x9B, 0xA3, 0x86, 0x9C, 0x87, // 9_
    0x8F, 0xAF, 0xF3, 0xD3, 0xF1, 0xD1, 0x9F, 0xBF, 0xA7, 0x88, 0xAC, 0x89, 0x8A, 0x8B, 0xAB, 0xBB, // A_
    0x8D, 0x8E, 0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0xFF, 0x9D, 0x9E, // B_
    0xA0, 0xA1, 0xA2, 0xA4, 0xA6, 0xA8, 0xA9, 0xAA, 0xAD, 0xAE, 0xB0, 0xB1, 0xB2, 0xB4, 0xB5, 0xB6, // C_
    0xB7, 0xB8, 0xBA, 0xBC, 0xBD, 0xBE, 0xC0, 0xC1, 0xC2, 0xC3, 0xC5, 0xC8, 0xC9, 0xCB, 0xCC, 0xCD, // D_
    0xCE, 0xCF, 0xD0, 0xD2, 0xD4, 0xD5, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDD, 0xDE, 0xDF, 0xE0, 0xE1, // E_
    0xE3, 0xE5, 0xE8, 0xEC, 0xED, 0xEF, 0xF0, 0xF2, 0xF5, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFD, 0xFE, // F_
};

// CP852 80..FF -> Windows-1250 (table L).
constexpr std::array<std::uint8_t, 128> kLatin2Gora = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xF9, 0xE6, 0xE7, 0xB3, 0xEB, 0xD5, 0xF5, 0xEE, 0x8F, 0xC4, 0xC6, // 8_
    0xC9, 0xC5, 0xE5, 0xF4, 0xF6, 0xBC, 0xBE, 0x8C, 0x9C, 0xD6, 0xDC, 0x8D, 0x9D, 0xA3, 0xD7, 0xE8, // 9_
    0xE1, 0xED, 0xF3, 0xFA, 0xA5, 0xB9, 0x8E, 0x9E, 0xCA, 0xEA, 0x80, 0x9F, 0xC8, 0xBA, 0xAB, 0xBB, // A_
    0x81, 0x82, 0x83, 0x84, 0x85, 0xC1, 0xC2, 0xCC, 0xAA, 0x86, 0x87, 0x88, 0x89, 0xAF, 0xBF, 0x8B, // B_
    0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0xC3, 0xE3, 0x96, 0x97, 0x98, 0x99, 0x9B, 0xA6, 0xA9, 0xA4, // C_
    0xF0, 0xD0, 0xCF, 0xCB, 0xEF, 0xD2, 0xCD, 0xCE, 0xEC, 0xAC, 0xAE, 0xB1, 0xB5, 0xDE, 0xD9, 0xB6, // D_
    0xD3, 0xDF, 0xD4, 0xD1, 0xF1, 0xF2, 0x8A, 0x9A, 0xC0, 0xDA, 0xE0, 0xDB, 0xFD, 0xDD, 0xFE, 0xB4, // E_
    0xAD, 0xBD, 0xB2, 0xA1, 0xA2, 0xA7, 0xF7, 0xB8, 0xB0, 0xA8, 0xFF, 0xFB, 0xD8, 0xF8, 0xB7, 0xA0, // F_
};

// The garbled codes of the 18 Polish letters and the Windows-1250 code of each letter.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 18> kNaprawa = {{
    {0x8E, 0x9F}, {0x8F, 0xE6}, {0x9C, 0x8C}, {0x9D, 0xA3}, {0x9E, 0xBF}, {0xA5, 0xF1},
    {0xB9, 0xD1}, {0xBC, 0xC6}, {0xC5, 0xEA}, {0xC6, 0xA5}, {0xC9, 0xCA}, {0xD7, 0x9C},
    {0xE1, 0x8F}, {0xE5, 0xB3}, {0xE6, 0xB9}, {0xED, 0xAF}, {0xF3, 0xF3}, {0xFA, 0xD3},
}};

// Bytes below 80 stand for themselves in both code pages; the half table fills the rest. The first
// Mazovia entry, C7, thus lands at index 80.
constexpr Tablica pelna(const std::array<std::uint8_t, 128>& gora) {
    Tablica t{};
    for (int i = 0; i < 128; ++i) t[i] = static_cast<std::uint8_t>(i);
    for (int i = 0; i < 128; ++i) t[128 + i] = gora[i];
    return t;
}

// Swaps index and value: 80 -> C7 in the Mazovia table becomes C7 -> 80. This is a full inverse
// only for a one-to-one table; with a repeated value the later index would win and some entry
// would stay 0.
constexpr Tablica odwrotna(const Tablica& t) {
    Tablica o{};
    for (int i = 0; i < 256; ++i) o[t[i]] = static_cast<std::uint8_t>(i);
    return o;
}

// 256 entries without a repeat must cover all 256 values, so looking for a repeat is enough.
constexpr bool permutacja(const Tablica& t) {
    std::array<bool, 256> byl{};
    for (int i = 0; i < 256; ++i) {
        if (byl[t[i]]) return false;
        byl[t[i]] = true;
    }
    return true;
}

constexpr Tablica kMazNaWin = pelna(kMazoviaGora);
constexpr Tablica kWinNaMaz = odwrotna(kMazNaWin);
constexpr Tablica kL2NaWin = pelna(kLatin2Gora);
constexpr Tablica kWinNaL2 = odwrotna(kL2NaWin);
// A mistyped entry that repeats another stops the build here, before it could make two bytes come
// back as one.
static_assert(permutacja(kMazNaWin), "table M must map 00..FF one to one");
static_assert(permutacja(kL2NaWin), "table L must map 00..FF one to one");

// Every code not listed maps to itself. The result is not one to one (AF and ED both give AF), so
// it has no inverse, and it must be applied only once: 8F gives E6, and a second pass would turn
// that into B9.
constexpr Tablica naprawa() {
    Tablica t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<std::uint8_t>(i);
    for (const auto& [z, na] : kNaprawa) t[z] = na;
    return t;
}
constexpr Tablica kNaprawaTab = naprawa();

// Unicode -> Windows-1250 for the upper half: a table over U+0080..U+02FF plus the
// few characters above it (quotes, dashes, euro, trade mark).
struct Odwrotna1250 {
    // Indexed by the Unicode value. Sixteen bits wide, because -1 (no code) has to fit beside
    // codes up to FF.
    std::array<std::int16_t, 0x300> niskie{};
    Odwrotna1250() {
        niskie.fill(-1);
        for (int i = 0; i < 128; ++i)
            if (kWin1250Gora[i] < 0x300) niskie[kWin1250Gora[i]] = static_cast<std::int16_t>(0x80 + i);
    }
    // Returns the Windows-1250 code or -1. U+0105 is found directly in the table as B9; U+20AC
    // lies above it and is found by the scan, at index 0, as 80. ASCII is answered first, so its
    // entries in the table may stay -1.
    int kod(char16_t u) const {
        if (u < 0x80) return u;
        if (u < 0x300) return niskie[u];
        for (int i = 0; i < 128; ++i)
            if (kWin1250Gora[i] == u) return 0x80 + i;
        return -1;
    }
};
const Odwrotna1250& odwrotna1250() {
    static const Odwrotna1250 o;
    return o;
}

// One byte in, one byte out. The cast to an unsigned type matters: where char is signed, a byte
// from 80 up would otherwise give a negative index.
QByteArray przez(const QByteArray& we, const Tablica& t) {
    QByteArray wy(we.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < we.size(); ++i)
        wy[i] = static_cast<char>(t[static_cast<std::uint8_t>(we[i])]);
    return wy;
}

// Trimming comes last, so that it also reaches spaces that stood inside the quotes or beside a
// removed comma.
QString oczysc(QString s, bool usunPrzecinki) {
    s.remove(QLatin1Char('"'));
    if (usunPrzecinki) s.remove(QLatin1Char(','));
    return PrzytnijSpacje(s);
}

} // namespace

int kodWin1250(QChar c) { return odwrotna1250().kod(c.unicode()); }

// Each byte gives exactly one UTF-16 unit, so the string is sized once and filled in place.
QString zWin1250(const QByteArray& b) {
    QString s(b.size(), Qt::Uninitialized);
    QChar* d = s.data();
    for (qsizetype i = 0; i < b.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(b[i]);
        d[i] = QChar(c < 0x80 ? char16_t(c) : kWin1250Gora[c - 0x80]);
    }
    return s;
}

QByteArray doWin1250(const QString& s) {
    QByteArray b;
    dopiszWin1250(b, s);
    return b;
}

// Appends to b. One byte for each UTF-16 unit is the most that can be needed; the surplus, left
// when a surrogate pair shrinks to one "?", is cut off by the end pointer returned.
void dopiszWin1250(QByteArray& b, QStringView s) {
    const qsizetype start = b.size();
    b.resize(start + s.size());
    b.truncate(piszWin1250(b.data() + start, s) - b.constData());
}

// The caller provides room for s.size() bytes. No closing zero is written, and the return value
// points just past the last byte.
char* piszWin1250(char* d, QStringView s) {
    const Odwrotna1250& o = odwrotna1250();
    const char16_t* z = s.utf16();
    for (qsizetype i = 0; i < s.size(); ++i) {
        // Runs of ASCII, most of the text, go eight characters at a time.
        while (i + 8 <= s.size()) {
            // A unit of 80 or more has a bit set at position 7 or higher, and OR keeps it, so one
            // comparison tests all eight.
            char16_t lub = 0;
            for (int j = 0; j < 8; ++j) lub |= z[i + j];
            if (lub >= 0x80) break;
            for (int j = 0; j < 8; ++j) d[j] = static_cast<char>(z[i + j]);
            d += 8;
            i += 8;
        }
        // The block loop may have used up the text, and s[i] would then be past its end.
        if (i == s.size()) break;
        const QChar c = s[i];
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ++i;   // one "?" for the pair
        // A surrogate, paired or alone, has no code, so it ends up as "?" like any other character
        // outside the code page.
        const int k = o.kod(c.unicode());
        *d++ = k < 0 ? '?' : static_cast<char>(k);
    }
    return d;
}

QString MazoviaNaWindows(const QByteArray& m) { return zWin1250(przez(m, kMazNaWin)); }
// A character outside Windows-1250 is already "?" before the table step, which leaves ASCII alone.
QByteArray WindowsNaMazovia(const QString& t) { return przez(doWin1250(t), kWinNaMaz); }
QString Latin2NaWindows(const QByteArray& l) { return zWin1250(przez(l, kL2NaWin)); }
QByteArray WindowsNaLatin2(const QString& t) { return przez(doWin1250(t), kWinNaL2); }

QString ZnakiNaWindows(const QString& t) {
    QString wy = t;
    for (qsizetype i = 0; i < wy.size(); ++i) {
        const int k = kodWin1250(wy[i]);
        // The test on k leaves out ASCII and characters with no code (-1), which stay as they are
        // instead of becoming "?". Repaired codes are all 80 or more, so the index cannot go below
        // 0. For example U+0107 has code E6, which is repaired to B9, U+0105.
        if (k >= 0x80 && kNaprawaTab[k] != k) wy[i] = QChar(kWin1250Gora[kNaprawaTab[k] - 0x80]);
    }
    return wy;
}

// Gives what Latin2NaWindows followed by ZnakiNaWindows would, with one lookup for each byte.
QString MazoviaJakoLatin2NaWindows(QByteArrayView b) {
    // Each byte's character after both steps, worked out once.
    static const auto tablica = [] {
        std::array<char16_t, 256> t{};
        for (int i = 0; i < 256; ++i) {
            // Byte 86 becomes E6 by the CP852 table and B9 by the repair, the same B9 that the
            // Mazovia table gives for it directly.
            const std::uint8_t w = kNaprawaTab[kL2NaWin[i]];
            t[i] = w < 0x80 ? char16_t(w) : kWin1250Gora[w - 0x80];
        }
        return t;
    }();
    QString s(b.size(), Qt::Uninitialized);
    QChar* d = s.data();
    for (qsizetype i = 0; i < b.size(); ++i) d[i] = QChar(tablica[static_cast<std::uint8_t>(b[i])]);
    return s;
}

// Decoding comes before the cleaning, which works on characters; the comma and the quote are ASCII
// and come through the table unchanged.
QString PoleCSVNaWindows(const QByteArray& pole) { return oczysc(MazoviaNaWindows(pole), true); }
QString PoleNaWindows(const QByteArray& pole) { return oczysc(MazoviaNaWindows(pole), false); }
QString CzystePole(const QString& pole) { return oczysc(pole, true); }

// Quotes are dropped, but a comma becomes a space unless zPrzecinkami is set, so the parts around
// it stay apart: 1,5 is written as 1 5, whereas CzystePole would make it 15.
QByteArray PoleNaMazovia(const QString& tekst, bool zPrzecinkami) {
    QString s = tekst;
    s.remove(QLatin1Char('"'));
    if (!zPrzecinkami) s.replace(QLatin1Char(','), QLatin1Char(' '));
    return WindowsNaMazovia(PrzytnijSpacje(s));
}

// Needs the first three bytes of the file; a shorter buffer gives false.
bool MaZnacznikUtf8(const QByteArray& poczatek) { return poczatek.startsWith("\xEF\xBB\xBF"); }

// Looks at the mark alone and returns quietly without it. With it the exception leaves the caller,
// so the call belongs before any of the content is used.
void OdrzucPlikUtf8(const QByteArray& poczatek, const QString& sciezka) {
    if (!MaZnacznikUtf8(poczatek)) return;
    throw BladFormatu(-1,
                      QStringLiteral("Plik %1 jest zapisany w kodowaniu UTF-8 (ze znacznikiem BOM) i nie został wczytany.\r\n"
                                     "Zapisz go w stronie kodowej Windows-1250, CP852 lub Mazovia (jak w parametrach "
                                     "programu) i wczytaj ponownie.")
                          .arg(QDir::toNativeSeparators(sciezka)),
                      QStringLiteral("klient"));
}

namespace bajty {
QByteArray MazoviaNaWindows(const QByteArray& m) { return przez(m, kMazNaWin); }
QByteArray WindowsNaMazovia(const QByteArray& w) { return przez(w, kWinNaMaz); }
QByteArray Latin2NaWindows(const QByteArray& l) { return przez(l, kL2NaWin); }
QByteArray WindowsNaLatin2(const QByteArray& w) { return przez(w, kWinNaL2); }
// Unlike the four conversions above, this one cannot be undone, as two codes may give the same
// letter.
QByteArray ZnakiNaWindows(const QByteArray& w) { return przez(w, kNaprawaTab); }
} // namespace bajty

} // namespace klient
