#pragma once
// The SELECT of a result set with the rowid of its base table added.
#include <QString>

namespace klient::db {

struct ZapytanieZKluczem {
    QString sql;         // the query to run (the original when no key could be added)
    QString tabela;      // base table as written in FROM; "" when none
    bool zKluczem = false;
};

// Name of the hidden key column added to the SELECT.
inline constexpr const char* kKolumnaKlucza = "klient_rowid_";

// Adds "<base>.rowid AS klient_rowid_" as the first column of a plain SELECT whose
// first FROM item is a table. Queries that cannot carry one row's key (DISTINCT,
// GROUP BY, HAVING, aggregates, UNION/INTERSECT/EXCEPT, a subquery first in FROM,
// anything but SELECT) are returned unchanged, without a key.
ZapytanieZKluczem dodajKlucz(const QString& sql);

} // namespace klient::db
