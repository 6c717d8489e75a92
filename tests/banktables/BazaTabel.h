#pragma once
// The database of the bank-table importers' tests, with the incoming folder `we`, and
// the helpers these tests share:
// writing a file of the bank in its code page, reading a table's rows as text, and a
// failure planted in the database half-way through an import.
#include "DrukQString.h"
#include "banktables/Importery.h"
#include "common/base/StronyKodowe.h"
#include "db/Polaczenie.h"
#include "BazaTestu.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

// Texts shown as text when a check fails.

namespace klient::test {

class BazaTabel : public BazaTestu {
protected:
    BazaTabel() : BazaTestu({WierszeStartowe::Brak, true, true}) {}

    QString sciezka(const QString& nazwa) const { return katalog() + QStringLiteral("/we/") + nazwa; }
    // Writes the file in `we` with these bytes; the path.
    QString plik(const QString& nazwa, const QByteArray& tresc) {
        QFile f(sciezka(nazwa));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(tresc);
        return sciezka(nazwa);
    }
    // Lines joined by CR LF, in Windows-1250 or in Mazovia.
    static QByteArray win(const QStringList& linie) { return doWin1250(linie.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")); }
    static QByteArray mazovia(const QStringList& linie) {
        return WindowsNaMazovia(linie.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }

    // The rows of a query, each its values joined by "|", null written as "NULL".
    QStringList wiersze(const QString& zapytanie) {
        QStringList r;
        db::Zapytanie z = baza().przygotuj(zapytanie);
        while (z.krok()) {
            QStringList w;
            for (int i = 0; i < z.liczbaKolumn(); ++i) w << (z.jestNull(i) ? QStringLiteral("NULL") : z.tekst(i));
            r << w.join(QLatin1Char('|'));
        }
        return r;
    }

    // A trigger that refuses the insert into `tabela` of a row meeting `warunek`
    // (on NEW), as a database failure half-way through an import.
    void awariaPrzyDodaniu(const QString& tabela, const QString& warunek) {
        sql(QStringLiteral("CREATE TRIGGER awaria BEFORE INSERT ON %1 WHEN %2 BEGIN SELECT RAISE(ABORT, 'awaria'); END")
                .arg(tabela, warunek));
    }

};

} // namespace klient::test
