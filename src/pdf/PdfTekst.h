#pragma once
// Small pieces of PDF syntax that both writers use: numbers, literal strings, dates,
// ASCII85. Nothing here depends on the machine's locale.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace klient::pdf {

// The value rounded to `miejsca` decimals (a half to the even neighbour), written in
// plain decimal without trailing zeros and without a point when whole: 595.2, 842,
// 799.37, -0.5. Never "-0".
QByteArray FormatNum(double wartosc, int miejsca = 3);

// The value with exactly `miejsca` decimals, a half away from zero: 1234.50, -0.50;
// 0 decimals keep the point ("12.").
QByteArray FormatDecimal(double wartosc, int miejsca);

// General form: whole numbers without decimals, fractions with up to 15 significant
// digits, no trailing zeros, never an exponent: 595.28, 842, 28.3464566929134.
QByteArray LiczbaOgolna(double wartosc);

// Bytes made safe inside a literal string: "\" "(" ")" gain a backslash.
QByteArray EscapeText(const QByteArray& tekst);

// A text string for the document information and outlines: a literal string when the
// text is plain ASCII, otherwise UTF-16BE with its byte-order mark, in hexadecimal.
QByteArray TekstInfo(const QString& tekst);

// "D:yyyyMMddHHmmss" followed by the time's own offset from UTC as +HH'mm' or Z.
QByteArray DataPdf(const QDateTime& kiedy);

// ASCII85 of the bytes, ended by "~>", without a start marker or white space.
QByteArray EncodeA85(const QByteArray& bajty);

} // namespace klient::pdf
