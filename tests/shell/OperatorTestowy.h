/*
 * Builds a row of Hasla whose rights columns are read from the table itself, inserts it, then
 * makes its number the current operator in the global state.
 */
#pragma once
// An operator of the tests' database holding exactly the rights given, logged in.
#include "common/base/Globalne.h"
#include "db/Polaczenie.h"

#include <QStringList>
#include <algorithm>
#include <initializer_list>

namespace klient::test {

inline void zalogujOperatora(db::Polaczenie& baza, qint16 numer, std::initializer_list<int> prawa) {
    QStringList kolumny, wartosci;
    for (const QString& k : baza.kolumny(QStringLiteral("Hasla"))) {
        if (!k.startsWith(QStringLiteral("Prawo"))) continue;
        kolumny << k;
        // The digits after the five letters of the prefix: "Prawo21" gives 21.
        const int n = k.mid(5).toInt();
        // Appended in step with kolumny, so values and columns pair by position; a right without a
        // column is silently ignored.
        wartosci << (std::find(prawa.begin(), prawa.end(), n) != prawa.end() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    baza.wykonaj(QStringLiteral("INSERT INTO Hasla (Numer, Operator, Opis, Haslo, %1) VALUES (?, 'op', 'Operator', 'x', %2)")
                     .arg(kolumny.join(QLatin1Char(',')), wartosci.join(QLatin1Char(','))),
                 {numer});
    G().NumerOperatora = numer;
}

} // namespace klient::test
