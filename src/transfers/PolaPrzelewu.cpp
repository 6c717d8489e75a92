/*
 * Converts column values of the current row for the writers and checks of outgoing transfers.
 * Values are handled by the type they arrive in, because the same column may come as floating
 * point, text or an exact type. NULL stays distinct from zero, whereas a malformed sort code
 * raises an exception.
 */
#include "transfers/PolaPrzelewu.h"

#include "common/base/Bledy.h"
#include "transfers/Przelew.h"

#include <cmath>

namespace klient::przelew {

QString liczba(const db::Recordset& rs, const char* kolumna) {
    const QVariant v = rs.value(QLatin1String(kolumna));
    if (v.isNull()) return QString();
    // Formatting the double directly would keep six significant digits and turn 10101023 into
    // 1.0101e+07.
    if (v.typeId() == QMetaType::Double) return QString::number(std::llround(v.toDouble()));
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? QString::number(std::llround(d)) : v.toString();
    }
    return QString::number(v.toLongLong());
}

QString data(const db::Recordset& rs, const char* kolumna, const QString& forma) {
    const QString nazwa = QLatin1String(kolumna);
    if (rs.jestNull(nazwa)) return QString();
    const QDate d = rs.data(nazwa);
    return d.isValid() ? d.toString(forma) : QString();
}

std::optional<Kwota> kwota(const db::Recordset& rs, const char* kolumna) {
    const QString nazwa = QLatin1String(kolumna);
    if (rs.jestNull(nazwa)) return std::nullopt;
    return kwota(rs, rs.indeksPola(nazwa));
}

std::optional<Kwota> kwota(const db::Recordset& rs, int pole) {
    if (rs.jestNull(pole)) return std::nullopt;
    if (rs.opisPola(pole).typ == db::TypPola::Kwota) return rs.kwota(pole);
    // Rounded, not truncated: 12.34 has no exact double, and the scaled product could fall just
    // under the whole unit.
    return Kwota::zJednostek(std::llround(rs.value(pole).toDouble() * Kwota::Skala));
}

qint64 numerBanku(const QString& rachunek) {
    const QString s = numerBankuZRachunku(rachunek).trimmed();
    bool ok = !s.isEmpty();
    // Digits are tested one by one because toLongLong alone would also accept a sign. Leading
    // zeros vanish in the result: "01020304" gives 1020304.
    for (QChar c : s) ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!ok)
        throw BladFormatu(13, QStringLiteral("Niezgodność typów: numer banku \"%1\" w rachunku %2").arg(s, rachunek),
                          QStringLiteral("Przelewy"));
    return s.toLongLong();
}

QChar zus(const db::Recordset& rs) {
    const QString z = rs.tekst(QStringLiteral("Zus"));
    return z.isEmpty() ? QLatin1Char(' ') : z.at(0);
}

} // namespace klient::przelew
