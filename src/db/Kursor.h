#pragma once
// A forward-only walk over a query: the statement stepped row by row, no row kept.
// The current row's columns are read by their place with the conversions of a result
// set (Recordset), so a walk written over one reads the same values from the other.
#include "common/base/Kwota.h"
#include "db/OpisPola.h"
#include "db/Polaczenie.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <vector>

namespace klient::db {

class Kursor {
public:
    Kursor(Polaczenie& db, const QString& sql, const QVariantList& parametry);

    // Moves to the next row (the first at the first call); false after the last.
    bool krok();
    bool jestWiersz() const { return wiersz_; }

    int indeksPola(const QString& nazwa) const;   // case-insensitive; -1 when absent
    int wymagajPole(const QString& nazwa) const;  // BladBazy (BladRs::BrakPola) when absent

    // The current row's columns by their place; with no current row, or past the last
    // column, they fail as a result set's do.
    bool jestNull(int i) const;
    QString tekst(int i) const;     // NULL as ""
    qint64 liczba(int i) const;     // NULL as 0; a REAL is rounded
    Kwota kwota(int i) const;       // NULL as 0
    QDate data(int i) const;        // invalid for NULL
    QVariant value(int i) const;

private:
    int wymagaj(int i) const;
    Zapytanie st_;
    std::vector<OpisPola> pola_;
    bool wiersz_ = false;
};

} // namespace klient::db
