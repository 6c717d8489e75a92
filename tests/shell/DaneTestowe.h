#pragma once
// Rows for the tests of the settings, list views and requests: an operator holding
// exactly the rights given, and rows of any table with the required columns filled.
#include "common/base/Globalne.h"
#include "db/Polaczenie.h"
#include "WstawWiersz.h"

#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <algorithm>
#include <initializer_list>

namespace klient::test {

// Adds operator `numer` holding exactly the rights given.
inline void wstawOperatora(db::Polaczenie& baza, int numer, const QString& nazwa, const QString& opis,
                           const QString& haslo, const QVariant& zmianaHasla, std::initializer_list<int> prawa) {
    QStringList kolumny, wartosci;
    for (const QString& k : baza.kolumny(QStringLiteral("Hasla"))) {
        if (!k.startsWith(QStringLiteral("Prawo"))) continue;
        kolumny << k;
        const int n = k.mid(5).toInt();
        wartosci << (std::find(prawa.begin(), prawa.end(), n) != prawa.end() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    baza.wykonaj(QStringLiteral("INSERT INTO Hasla (Numer, Operator, Opis, Haslo, Data, %1) VALUES (?, ?, ?, ?, ?, %2)")
                     .arg(kolumny.join(QLatin1Char(',')), wartosci.join(QLatin1Char(','))),
                 {numer, nazwa, opis, haslo, zmianaHasla});
}

// Adds operator `numer` with the rights given and logs it in.
inline void zalogujOperatora(db::Polaczenie& baza, qint16 numer, std::initializer_list<int> prawa) {
    wstawOperatora(baza, numer, QStringLiteral("op"), QStringLiteral("Operator"), QStringLiteral("x"), QVariant(), prawa);
    G().NumerOperatora = numer;
}

} // namespace klient::test
