/*
 * Adds up history rows between two dates and checks that each balance follows from the one before.
 * SumujOkres does both in a single walk and returns the totals with the text of the last gap, and
 * TekstSum lays that result out as a message. The walk depends on the rows standing in ascending
 * booking date.
 */
#include "accounts/SumyOkresu.h"

#include "common/base/Formatowanie.h"
#include "db/PowrotDoWiersza.h"
#include "db/Recordset.h"

namespace klient::rachunki {

// An amount has 100 units to the grosz. Flooring first makes the remainder 0 to 99 for negative
// amounts too, so one rule serves both signs: 250 gives 2, 350 gives 4, and -250 becomes -3 with
// remainder 50 and then -2.
qint64 GroszePolowaDoParzystej(Kwota k) {
    const qint64 j = k.jednostki();
    qint64 q = j / 100;
    qint64 r = j % 100;
    if (r < 0) {   // floor division
        r += 100;
        --q;
    }
    if (r > 50 || (r == 50 && (q % 2 != 0))) ++q;
    return q;
}

SumyOkresu SumujOkres(db::Recordset& rs, const QDate& od, const QDate& do_) {
    SumyOkresu s;
    if (!rs.otwarty() || rs.RecordCount() == 0) return s;
    const QString kData = QStringLiteral("Data_ksiegowania");
    bool poczatek = false;
    bool jestPoprzedni = false;
    Kwota poprzednie;
    const db::PowrotDoWiersza powrot(rs);
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const QDate d = rs.data(kData);
        // Rows are skipped until the first with a valid date on or after `od`; later rows are no
        // longer compared with `od`.
        if (!poczatek) {
            if (!d.isValid() || d < od) continue;
            poczatek = true;
        }
        // The first row past `do_` ends the walk, so a row within the period standing after it is
        // not counted.
        if (d > do_) break;
        const Kwota kwota = rs.kwota(QStringLiteral("Kwota"));
        const Kwota saldo = rs.kwota(QStringLiteral("Saldo"));
        if (kwota > Kwota()) {
            s.ma += kwota;
            ++s.operacjiMa;
        } else {
            // Subtracting an amount of zero or less keeps the debit total positive: amounts 100
            // and -30 give credits 100, debits 30 and net 70.
            s.wn -= kwota;
            ++s.operacjiWn;
        }
        s.persaldo += kwota;
        // Both sides are compared in whole grosze, so fractions that round to the same grosz make
        // no gap. Each gap overwrites the text before it, which leaves the last one.
        if (jestPoprzedni && GroszePolowaDoParzystej(poprzednie + kwota) != GroszePolowaDoParzystej(saldo))
            s.nieciaglosc = QStringLiteral("Ostatnia nieciągłość: ") + DataISO(d) + QStringLiteral(" Kwota: ") +
                            FormatujWzorcem(kwota, QStringLiteral("### ### ### ##0.00"));
        // The recorded balance is carried on, not the computed one, so one gap is not repeated in
        // later rows. After 100, an amount of 20 with balance 125 is a gap, but -5 with balance
        // 120 then fits.
        poprzednie = saldo;
        jestPoprzedni = true;
    }
    return s;
}

QString TekstSum(const SumyOkresu& s, const QDate& od, const QDate& do_) {
    const QString kw = QStringLiteral("### ### ### ### ##0.00");
    const QString lw = QStringLiteral("### ### ### ### ##0");
    const QString nl = QStringLiteral("\r\n");
    return QStringLiteral("Suma operacji za okres") + nl + DataISO(od) + QStringLiteral(" - ") + DataISO(do_) + nl + nl +
           QStringLiteral("Ma: ") + FormatujWzorcem(s.ma, kw) + nl + QStringLiteral("Wn: ") + FormatujWzorcem(s.wn, kw) +
           nl + QStringLiteral("Persaldo: ") + FormatujWzorcem(s.persaldo, kw) + nl + QStringLiteral("Operacji MA: ") +
           FormatujWzorcem(static_cast<qint64>(s.operacjiMa), lw) + nl + QStringLiteral("Operacji WN: ") +
           FormatujWzorcem(static_cast<qint64>(s.operacjiWn), lw) + nl + QStringLiteral("Suma operacji: ") +
           FormatujWzorcem(static_cast<qint64>(s.operacjiMa) + s.operacjiWn, lw) + nl + nl + s.nieciaglosc;
}

} // namespace klient::rachunki
