/*
 * Turns a schema into comparable text from two sources: opisSchematu reads it from an open
 * database, przeczytajOpis parses it from a written description. Both build each table's block
 * through blok, so index order and line ends come out the same and a plain string comparison is
 * enough. porownajSchemat then checks the two maps with non-fatal expectations, so one run reports
 * each table that differs.
 */
#pragma once
// The schema of a database as text, one block per table, in the form of SchematDocelowy.inc:
//   Tabela
//     Kolumna TYPE[ NOT NULL][ PRIMARY KEY AUTOINCREMENT][ DEFAULT v][ COLLATE c]
//     [unique ]index Nazwa (Kolumna, ...)
// Columns stand in table order, indexes by name. Blocks compare with a readable diff.
#include "db/Polaczenie.h"
#include "db/Schemat.h"

#include <sqlite3.h>

#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace klient::test {

using OpisSchematu = std::map<QString, std::string>;   // table name -> its block

// Cuts off the indent and "unique ", so uniqueness doesn't affect the order: "  unique index Abc
// (X)" sorts as "index abc (x)".
inline QString kluczIndeksu(const QString& linia) { return linia.mid(linia.indexOf(QLatin1String("index "))).toLower(); }

inline std::string blok(const QString& tabela, const QStringList& kolumny, QStringList indeksy) {
    std::sort(indeksy.begin(), indeksy.end(),
              [](const QString& a, const QString& b) { return kluczIndeksu(a) < kluczIndeksu(b); });
    return (QStringList{tabela} + kolumny + indeksy).join(QLatin1Char('\n')).toStdString() + '\n';
}

inline OpisSchematu opisSchematu(const db::Polaczenie& p) {
    OpisSchematu wynik;
    QStringList tabele;
    {
        // In LIKE a bare underscore matches any character; escaped, it skips only SQLite's own
        // "sqlite_" tables and keeps one named, say, "sqliteX".
        db::Zapytanie z = p.przygotuj(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
        while (z.krok()) tabele << z.tekst(0);
    }
    for (const QString& t : tabele) {
        QStringList kolumny, indeksy;
        db::Zapytanie k = p.przygotuj(QStringLiteral("PRAGMA table_info(") + db::cytuj(t) + QLatin1Char(')'));
        while (k.krok()) {
            const QString nazwa = k.tekst(1);
            const char *typ = nullptr, *kolacja = nullptr;
            int notNull = 0, pk = 0, autoinc = 0;
            sqlite3_table_column_metadata(p.uchwyt(), nullptr, t.toUtf8().constData(), nazwa.toUtf8().constData(),
                                          &typ, &kolacja, &notNull, &pk, &autoinc);
            QString linia = QStringLiteral("  ") + nazwa + QLatin1Char(' ') + k.tekst(2);
            if (k.liczba(3)) linia += QStringLiteral(" NOT NULL");
            if (k.liczba(5)) linia += QStringLiteral(" PRIMARY KEY");
            if (autoinc) linia += QStringLiteral(" AUTOINCREMENT");
            // The default is SQL text, so a string keeps its quotes: DEFAULT 'x'.
            if (!k.jestNull(4)) linia += QStringLiteral(" DEFAULT ") + k.tekst(4);
            if (kolacja && qstrcmp(kolacja, "BINARY") != 0) linia += QStringLiteral(" COLLATE ") + QString::fromUtf8(kolacja);
            kolumny << linia;
        }
        db::Zapytanie i = p.przygotuj(QStringLiteral("PRAGMA index_list(") + db::cytuj(t) + QLatin1Char(')'));
        while (i.krok()) {
            QStringList c;
            db::Zapytanie ic = p.przygotuj(QStringLiteral("PRAGMA index_info(") + db::cytuj(i.tekst(1)) + QLatin1Char(')'));
            while (ic.krok()) c << ic.tekst(2);
            // index_list also returns the automatic indexes behind UNIQUE constraints, so a
            // description has to list those too.
            indeksy << QStringLiteral("  %1index %2 (%3)")
                           .arg(i.liczba(2) ? QStringLiteral("unique ") : QString(), i.tekst(1), c.join(QStringLiteral(", ")));
        }
        wynik[t] = blok(t, kolumny, indeksy);
    }
    return wynik;
}

inline OpisSchematu przeczytajOpis(const QString& tekst) {
    OpisSchematu wynik;
    QString tabela;
    QStringList kolumny, indeksy;
    // Stores the table gathered so far; before the first heading there is none, and a repeated
    // table name replaces the earlier block.
    auto zamknij = [&] {
        if (!tabela.isEmpty()) wynik[tabela] = blok(tabela, kolumny, indeksy);
        kolumny.clear();
        indeksy.clear();
    };
    for (const QString& linia : tekst.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!linia.startsWith(QLatin1Char(' '))) {
            zamknij();
            tabela = linia.trimmed();
        } else if (linia.trimmed().startsWith(QLatin1String("index ")) || linia.trimmed().startsWith(QLatin1String("unique index "))) {
            indeksy << linia;
        } else {
            // Kept verbatim, so indent and spacing must match what opisSchematu writes.
            kolumny << linia;
        }
    }
    // No heading follows the last table, so it is stored here.
    zamknij();
    return wynik;
}

inline std::string nazwyTabel(const OpisSchematu& o) {
    QStringList n;
    for (const auto& [t, b] : o) n << t;
    return n.join(QLatin1Char(' ')).toStdString();
}

// Compares table by table, so that a difference shows as a diff of one table's block.
inline void porownajSchemat(const OpisSchematu& oczekiwany, const OpisSchematu& rzeczywisty) {
    // A table present on one side only shows up here; the loop below compares just the shared
    // ones.
    EXPECT_EQ(nazwyTabel(oczekiwany), nazwyTabel(rzeczywisty));
    for (const auto& [t, b] : oczekiwany) {
        const auto it = rzeczywisty.find(t);
        if (it != rzeczywisty.end()) {
            EXPECT_EQ(b, it->second) << "tabela " << t.toStdString();
        }
    }
}

} // namespace klient::test
