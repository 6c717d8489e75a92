#pragma once
// The export of the transfers a list shows: every row of its result set, in its order and
// under its filter, one line each ending in CR LF, as fixed-width (SDF), comma-separated
// (Delimited) or ELIXIR-O lines.
#include "common/base/Kwota.h"

#include <QByteArray>
#include <QString>

namespace klient::db { class Recordset; }

namespace klient::wymiana {

namespace eksport {
inline const QString SDF = QStringLiteral("SDF");
inline const QString Delimited = QStringLiteral("Delimited");
inline const QString Elixir = QStringLiteral("Elixir");
} // namespace eksport

// One field of a fixed-width line: "N" the amount right-aligned, "C" a text in the export
// code page with commas and quotes made blanks, left-aligned; either cut to `szerokosc`.
QByteArray xFormSDF(const QVariant& wartosc, const QString& typ, int szerokosc);
// One quoted field of a comma-separated line from the column of the current row: the
// trimmed text with commas made blanks, between double quotes (not converted).
QString xFormDEL(const db::Recordset& rs, const QString& pole);

// The line of the current row in the kind's layout, without its line end. A row without
// an execution date or amount cannot be written (BladFormatu).
QByteArray LiniaEksportu(const db::Recordset& rs, const QString& rodzaj);

struct WynikEksportu {
    int zapisane = 0;   // lines written
    Kwota suma;         // their amounts
};

// Writes every row of `rs` to `sciezka` (replacing the file); `rs` ends on its first row.
// A row whose line cannot be built ends the file with the lines before it; a write the
// disk refuses (BladPliku naming the file) leaves the file that was there as it was.
WynikEksportu ZapiszPrzelewy(db::Recordset& rs, const QString& rodzaj, const QString& sciezka);

// "Za&pisz przelewy do pliku": the save dialog, then ZapiszPrzelewy over the list's
// rsdatPrzelewy, then "Zapisano <n> na kwotę <suma>" and the file's path; nothing happens
// when the list shows no transfer. Failures go to the error handler ("ExportPrzelewów
// ZapiszPrzelew").
void ZapiszPrzelew(const QString& rodzaj);

} // namespace klient::wymiana
