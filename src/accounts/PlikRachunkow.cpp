/*
 * Writes the accounts of a recordset to a text file, one line per row. ZapiszListeRachunkow walks
 * the rows and numbers them from 1, LiniaRachunku composes each line from the current row, and the
 * result is converted to Windows-1250 just before it is written.
 */
#include "accounts/PlikRachunkow.h"

#include "common/base/Bledy.h"
#include "common/base/Formatowanie.h"
#include "common/base/StronyKodowe.h"
#include "common/base/ZapisPliku.h"
#include "db/PowrotDoWiersza.h"
#include "db/Recordset.h"


namespace klient::rachunki {

namespace {
QString q(const QString& t) { return QLatin1Char('"') + t + QLatin1Char('"'); }
// The decimal sign must be a point, since a comma would split the amount into two fields.
QString kwota(const db::Recordset& r, const QString& pole) {
    return FormatujWzorcem(r.kwota(pole), QStringLiteral("#########0.00"), QLatin1Char('.')).trimmed();
}
} // namespace

// Texts are quoted, while the number, the date and the amounts are not. The empty quoted field
// after the bank and the comma before the line end hold their places in the layout.
QString LiniaRachunku(const db::Recordset& r, int lp, const QString& bank) {
    return QString::number(lp) + QLatin1Char(',') + q(r.tekst(QStringLiteral("Rachunek"))) + QLatin1Char(',') +
           r.tekst(QStringLiteral("Data_ksiegowania")) + QLatin1Char(',') + q(bank) + QStringLiteral(",\"\",") +
           kwota(r, QStringLiteral("Saldo")) + QLatin1Char(',') + q(r.tekst(QStringLiteral("Waluta"))) +
           QLatin1Char(',') + q(r.tekst(QStringLiteral("Identyfikator"))) + QLatin1Char(',') +
           kwota(r, QStringLiteral("Srodki")) + QStringLiteral(",\r\n");
}

void ZapiszListeRachunkow(db::Recordset& r, const QString& plik, const QString& bank) {
    ZapisPliku f(plik);
    int lp = 0;
    const db::PowrotDoWiersza powrot(r);
    for (r.MoveFirst(); !r.Eof(); r.MoveNext()) f.zapisz(doWin1250(LiniaRachunku(r, ++lp, bank)));
    // Reached only after every line was written; an exception in the loop skips it.
    f.zatwierdz();
}

} // namespace klient::rachunki
