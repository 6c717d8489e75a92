#pragma once
// The advance widths of the 14 standard PDF fonts, held as data so that no font file
// is needed to measure text, and the font encoding the writers use for Polish text.
//
// Encoding: Windows-1250 laid over WinAnsiEncoding with a /Differences array. Text is
// written one Windows-1250 byte per character, and every byte names the glyph that
// Windows-1250 puts there (ą, ł, ż and the rest), so readers show and extract the
// Polish letters themselves. Widths are indexed by those bytes.
// Symbol and ZapfDingbats keep their own built-in encodings.
#include <QByteArray>
#include <QString>
#include <array>

namespace klient::pdf {

struct CzcionkaStandardowa {
    const char* nazwa;                 // PostScript name, e.g. "Times-Bold"
    bool symboliczna;                  // Symbol, ZapfDingbats: widths by their own codes
    std::array<short, 224> szerokosci; // codes 32..255, thousandths of the size; 0: no glyph
};

// Glyph names of the codes 32..255 of the encoding ("" where Windows-1250 has none).
extern const std::array<const char*, 224> NazwyGlifow;
extern const std::array<CzcionkaStandardowa, 14> CzcionkiStandardowe;

// The standard font of that PostScript name, or nullptr.
const CzcionkaStandardowa* czcionkaStandardowa(const QString& nazwa);

// The encoding dictionary, written inline in a font dictionary.
const QByteArray& SlownikKodowania();

// Program text as the bytes the encoding reads (Windows-1250; "?" where it has no character).
QByteArray BajtyTekstu(const QString& tekst);

} // namespace klient::pdf
