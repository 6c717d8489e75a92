#pragma once
// The bank's accounts file (rachiban.lrq) of the benchmarks: one account under an internal
// number, so that an import of it renumbers the account stored under another one.
#include <QFile>
#include <QStringList>

namespace klient::bench {

// Writes the file `sciezka`: account `rachunek` (26 digits) under internal number `nrRach`.
inline void plikRachunkow(const QString& sciezka, const QString& rachunek, qint64 nrRach) {
    QStringList f(30);
    f[0] = QStringLiteral("0042"); f[1] = rachunek; f[2] = QStringLiteral("20200101"); f[3] = QStringLiteral("20260313");
    f[4] = QStringLiteral("0.00"); f[5] = QStringLiteral("1.25"); f[6] = QStringLiteral("100.00"); f[7] = QStringLiteral("100.00");
    f[8] = QStringLiteral("7"); f[10] = QStringLiteral("1"); f[11] = QStringLiteral("RACHUNEK BIEZACY"); f[12] = QStringLiteral("0.00");
    f[13] = QStringLiteral("R"); f[14] = QStringLiteral("0.5"); f[15] = QStringLiteral("12.0"); f[16] = QStringLiteral("?");
    f[17] = QStringLiteral("?"); f[18] = QStringLiteral("PLN"); f[21] = QStringLiteral("T"); f[22] = QStringLiteral("\"\"");
    f[23] = QString::number(nrRach); f[28] = QStringLiteral(" "); f[29] = QStringLiteral("1471");
    QFile plik(sciezka);
    if (plik.open(QIODevice::WriteOnly | QIODevice::Truncate)) plik.write((f.join(QLatin1Char(',')) + QStringLiteral(",\r\n")).toLatin1());
}

} // namespace klient::bench
