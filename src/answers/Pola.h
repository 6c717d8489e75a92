#pragma once
// Small readers shared by the importers of the bank's answer: the lines of a file,
// numbers, dates and texts cut to their columns.
#include "common/base/Kwota.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace klient::zwrotne {

// A line of the bank's file that cannot be taken: the importer skips and counts it.
struct WierszUszkodzony {};

// The file's lines as bytes; throws BladPliku when it cannot be read.
QList<QByteArray> LiniePliku(const QString& sciezka);
// The file's whole content; throws BladPliku when it cannot be read.
QByteArray TrescPliku(const QString& sciezka);

// An amount written with a point (or a comma) and an optional minus; an empty text is
// `pusta` when given, otherwise the line is damaged.
Kwota KwotaPola(const QString& tekst, std::optional<Kwota> pusta = std::nullopt);
// A whole number; an empty or other text makes the line damaged.
qint64 LiczbaPola(const QString& tekst);
// A double (rates); an empty text is 0, other text makes the line damaged.
double RzeczywistaPola(const QString& tekst);
// "yyyymmdd" as the date of TekstNaDate("yyyy-mm-dd"); a text that gives no date
// makes the line damaged.
QDate DataPola(const QString& osiem);
// The first `n` characters.
inline QString Obetnij(const QString& t, int n) { return t.left(n); }
// Each pair of blanks made one, in one pass from the left (three blanks become two).
QString Zredukuj(const QString& t);
// Lines of a name or title, each cut at the 35-character column.
QList<QString> Linie35(const QList<QString>& pola);

} // namespace klient::zwrotne
