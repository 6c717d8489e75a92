/*
 * Builds each history line from its index alone, so the same count and first account give the same
 * bytes on every run, and writes the lines in index order, one CRLF-ended record each.
 */
#pragma once
// The bank's history file (wyciagi.dbf) of the benchmarks: `ile` operations of 50 accounts
// (NrRach from `pierwszyRachunek`), 20 a day each, in the Mazovia code page.
#include "common/base/StronyKodowe.h"

#include <QDate>
#include <QFile>
#include <QStringList>

namespace klient::bench {

// Sets both the account cycle and the day length, so changing it keeps 20 operations per account a
// day.
constexpr int kRachunkowHistorii = 50;

inline QString liniaHistorii(int i, int pierwszyRachunek = 1) {
    const int rach = pierwszyRachunek + i % kRachunkowHistorii;
    // A day takes 1000 consecutive indexes: 0 to 999 give 20250101, 1000 gives 20250102.
    const QString data = QDate(2025, 1, 1).addDays(i / (kRachunkowHistorii * 20)).toString(QStringLiteral("yyyyMMdd"));
    QStringList f(41);
    f[1] = data; f[2] = QStringLiteral("11"); f[3] = QString::number(i % 2); f[4] = QStringLiteral("%1.%2").arg(i % 5000).arg(i % 100, 2, 10, QLatin1Char('0'));
    // Index 5007 gives the amount 7.07.
    f[5] = QStringLiteral("%1.00").arg(i); f[7] = QStringLiteral("0.00"); f[8] = QStringLiteral("0.00"); f[10] = data;
    f[13] = QStringLiteral("?"); f[14] = QString::number(rach); f[15] = QStringLiteral("12"); f[16] = QStringLiteral("D%1").arg(i);
    f[21] = QStringLiteral("A"); f[22] = QStringLiteral("PRZEDSIĘBIORSTWO HANDLOWE"); f[26] = QStringLiteral("SPÓŁKA Z O.O.");
    f[30] = QStringLiteral("FAKTURA %1, ZAPŁATA").arg(i); f[34] = QStringLiteral("11102010260000042270201111");
    f[35] = QStringLiteral("77102010260000042270207777"); f[36] = QStringLiteral("PLN"); f[40] = QStringLiteral("T");
    QStringList w;
    // Fields 22 to 35 are quoted even when empty; the title in field 30 holds a comma that would
    // otherwise split it.
    for (int k = 0; k < 41; ++k) w << ((k >= 22 && k <= 35) ? QLatin1Char('"') + f[k] + QLatin1Char('"') : f[k]);
    return w.join(QLatin1Char(',')) + QLatin1Char(',');
}

// Writes the file into `katalog` and answers its path.
inline QString plikHistorii(const QString& katalog, int ile, int pierwszyRachunek = 1) {
    // Calls with equal `ile` overwrite one file, whatever `pierwszyRachunek` is.
    const QString sciezka = katalog + QStringLiteral("/wyciagi%1.dbf").arg(ile);
    QFile f(sciezka);
    f.open(QIODevice::WriteOnly);
    for (int i = 0; i < ile; ++i) f.write(WindowsNaMazovia(liniaHistorii(i, pierwszyRachunek)) + "\r\n");
    return sciezka;
}

} // namespace klient::bench
