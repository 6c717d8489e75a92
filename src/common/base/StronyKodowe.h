#pragma once
// Code pages at the edges of the program. Inside, text is Unicode (QString); the
// bank's exchange files and the accounting programs' files carry Windows-1250,
// CP852 (Latin-2) or Mazovia bytes. Every conversion goes through the program's
// own 256-entry tables, so nothing depends on the machine's locale or on codecs.
//
// Windows-1250 maps all 256 bytes: the five bytes the code page leaves unassigned
// (81, 83, 88, 90, 98) become U+0081, U+0083, U+0088, U+0090 and U+0098, so that
// scrambled or enciphered text stored as text survives any round trip byte for byte.
// The Mazovia and CP852 tables are permutations of 00..FF onto Windows-1250 codes,
// each with its exact inverse: bytes converted there and back come back unchanged.
//
// A character that Windows-1250 cannot hold is written as "?".
#include <QByteArray>
#include <QString>

namespace klient {

// Files of other programs written in UTF-8 with a byte-order mark: read in a single-byte
// code page their text would be stored garbled, so they are refused. Throws BladFormatu
// naming the file when `poczatek` (the file's first bytes) starts with the mark.
void OdrzucPlikUtf8(const QByteArray& poczatek, const QString& sciezka);
bool MaZnacznikUtf8(const QByteArray& poczatek);

// Windows-1250 bytes <-> program text.
QString zWin1250(const QByteArray& bajty);
QByteArray doWin1250(const QString& tekst);
// The same appended to `bajty`.
void dopiszWin1250(QByteArray& bajty, QStringView tekst);
// The same written at `cel`, which has room for tekst.size() bytes; returns the end of
// what was written (a surrogate pair takes one byte, every other character one).
char* piszWin1250(char* cel, QStringView tekst);

// The Windows-1250 byte of one character, or -1 when the page has no such character.
int kodWin1250(QChar c);

// Mazovia bytes <-> program text (through the Windows-1250 codes of table M).
QString MazoviaNaWindows(const QByteArray& mazovia);
QByteArray WindowsNaMazovia(const QString& tekst);

// CP852 bytes <-> program text (through the Windows-1250 codes of table L).
QString Latin2NaWindows(const QByteArray& cp852);
QByteArray WindowsNaLatin2(const QString& tekst);

// Repairs the 18 Polish letters of a Mazovia text that was read as CP852 and then
// converted to Windows-1250: each garbled letter becomes the proper one; every other
// character is kept. Each character is looked at once (a repaired letter is never
// repaired again). Applied to proper text it alters it (ć becomes ą, and so on).
QString ZnakiNaWindows(const QString& tekst);
// ZnakiNaWindows(Latin2NaWindows(bajty)) in one pass: Mazovia text that was stored as CP852.
QString MazoviaJakoLatin2NaWindows(QByteArrayView bajty);

// Field pieces of the bank's comma/quote files (the piece as cut from the line, with
// its quotation marks and separator comma still on it).
//   PoleCSVNaWindows: quotation marks and commas removed, blanks trimmed, from Mazovia.
//   PoleNaWindows:    quotation marks removed, blanks trimmed, from Mazovia; commas stay.
//   CzystePole:       quotation marks and commas removed, blanks trimmed; no code page.
//   PoleNaMazovia:    quotation marks removed, commas kept (zPrzecinkami) or each made a
//                     blank, blanks trimmed, then written in Mazovia.
// Trimming removes blanks (code 20) at both ends only; tabs and inner runs stay.
QString PoleCSVNaWindows(const QByteArray& pole);
QString PoleNaWindows(const QByteArray& pole);
QString CzystePole(const QString& pole);
QByteArray PoleNaMazovia(const QString& tekst, bool zPrzecinkami);

// The same conversions byte for byte, for code that holds Windows-1250 bytes
// (files copied from one page to another without being read as text).
namespace bajty {
QByteArray MazoviaNaWindows(const QByteArray& mazovia);
QByteArray WindowsNaMazovia(const QByteArray& win1250);
QByteArray Latin2NaWindows(const QByteArray& cp852);
QByteArray WindowsNaLatin2(const QByteArray& win1250);
QByteArray ZnakiNaWindows(const QByteArray& win1250);
} // namespace bajty

} // namespace klient
