#pragma once
// Pieces the transfer-file readers share: cutting a text into the four 35-character
// lines of a name or title, and reading the number a field begins with.
#include "common/base/Kwota.h"
#include "exchange/Wymiana.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

class QIODevice;

namespace klient::wymiana {

using Linie4 = std::array<QString, 4>;

// Characters 1-35, 36-70, 71-105 and 106-140 of the text (empty where it is shorter).
Linie4 Plastry35(const QString& tekst);

// Lines separated by `separator`: line 1 the text before the first one, line 2 before
// the second, line 3 before the third, line 4 all the rest (further separators stay in
// it); each cut to 35 characters. Without a separator line 1 is the first 35 characters.
Linie4 LinieZSeparatorem(const QString& tekst, const QString& separator);

// The VideoTel form of the same: the first part without a separator still spreads over
// the lines that are left, 35 characters each.
Linie4 LinieVideoTel(const QString& tekst);

// The decimal number the text begins with (double quotes removed first, and leading
// blanks skipped when `pominSpacje`): an optional sign, digits, an optional point and
// decimals. 0 when the text does not begin with a number.
Kwota LiczbaNaPoczatku(QString tekst, bool pominSpacje = false);
// The reason that refuses a row whose amount field (double quotes and blanks at both ends
// aside) is not wholly a number: "Zła kwota "<field>""; empty when it is one.
QString ZlaKwota(const QString& pole);
// Refuses `w` by ZlaKwota when its amount field is not a number, keeping the field as the
// file wrote it.
void SprawdzKwote(PrzelewWymiany& w, const QString& pole);

// The lines of a text file from where it stands, each without its LF or CR LF.
std::vector<QByteArray> LiniePliku(QIODevice& plik);

} // namespace klient::wymiana
