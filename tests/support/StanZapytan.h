#pragma once
// What a run left in the database, as text to compare with another run: each query,
// then its rows, each value trimmed and followed by '|', a row to a line.
#include "db/Polaczenie.h"

#include <QStringList>

namespace klient::test {

inline QString StanZapytan(db::Polaczenie& p, const QStringList& zapytania) {
    QString w;
    for (const QString& sql : zapytania) {
        db::Zapytanie z = p.przygotuj(sql);
        w += sql + QLatin1Char('\n');
        while (z.krok()) {
            for (int c = 0; c < z.liczbaKolumn(); ++c) w += z.wartosc(c).toString().trimmed() + QLatin1Char('|');
            w += QLatin1Char('\n');
        }
    }
    return w;
}

} // namespace klient::test
