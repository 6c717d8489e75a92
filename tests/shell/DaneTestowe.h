#pragma once
// Rows for the tests of the settings, list views and requests: an operator holding
// exactly the rights given, and rows of any table with the required columns filled.
#include "common/base/Globalne.h"
#include "db/Polaczenie.h"
#include "db/Schemat.h"

#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <initializer_list>

namespace klient::test {

// Adds operator `numer` with the rights given and logs it in.
inline void zalogujOperatora(db::Polaczenie& baza, qint16 numer, std::initializer_list<int> prawa) {
    QStringList kolumny, wartosci;
    for (const QString& k : baza.kolumny(QStringLiteral("Hasla"))) {
        if (!k.startsWith(QStringLiteral("Prawo"))) continue;
        kolumny << k;
        const int n = k.mid(5).toInt();
        wartosci << (std::find(prawa.begin(), prawa.end(), n) != prawa.end() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    baza.wykonaj(QStringLiteral("INSERT INTO Hasla (Numer, Operator, Opis, Haslo, %1) VALUES (?, 'op', 'Operator', 'x', %2)")
                     .arg(kolumny.join(QLatin1Char(',')), wartosci.join(QLatin1Char(','))),
                 {numer});
    G().NumerOperatora = numer;
}

// Inserts a row; required columns not given get blanks, 0 or 2026-01-01 by their type.
inline void wstaw(db::Polaczenie& baza, const QString& tabela, const QVariantMap& wartosci) {
    QStringList nazwy, znaki;
    QVariantList lista;
    for (const db::Kolumna& k : db::kolumnyTabeli(baza, tabela)) {
        QVariant v;
        if (wartosci.contains(k.nazwa)) v = wartosci.value(k.nazwa);
        else if (!k.wymagana || k.licznik) continue;
        else if (k.tekstowa()) v = QString(std::max(k.stalaDlugosc(), 1), QLatin1Char(' '));
        else if (k.typ == QLatin1String(db::typ::Data)) v = QStringLiteral("2026-01-01");
        else v = 0;
        nazwy << db::cytuj(k.nazwa);
        znaki << QStringLiteral("?");
        lista << v;
    }
    baza.wykonaj(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(db::cytuj(tabela), nazwy.join(QLatin1Char(',')), znaki.join(QLatin1Char(','))),
                 lista);
}

} // namespace klient::test
