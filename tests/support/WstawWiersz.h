#pragma once
// A row for the tests of any table: the columns given, and every required column not
// given filled by its type (blanks to the fixed length, 0, or 2026-01-01). For the
// tests that link the database library.
#include "db/Polaczenie.h"
#include "db/Schemat.h"

#include <QStringList>
#include <QVariantMap>

namespace klient::test {

inline void WstawWiersz(db::Polaczenie& p, const QString& tabela, const QVariantMap& wartosci) {
    QStringList nazwy, znaki;
    QVariantList lista;
    for (const db::Kolumna& k : db::kolumnyTabeli(p, tabela)) {
        QVariant v;
        if (wartosci.contains(k.nazwa)) v = wartosci.value(k.nazwa);
        else if (!k.wymagana || k.licznik) continue;
        else if (k.tekstowa()) v = QString(k.stalaDlugosc(), QLatin1Char(' '));
        else if (k.typ == QLatin1String(db::typ::Data)) v = QStringLiteral("2026-01-01");
        else v = 0;
        nazwy << db::cytuj(k.nazwa);
        znaki << QStringLiteral("?");
        lista << v;
    }
    p.wykonaj(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(db::cytuj(tabela), nazwy.join(QLatin1Char(',')), znaki.join(QLatin1Char(','))),
              lista);
}

} // namespace klient::test
