#include "db/PrzenoszenieHistorii.h"

#include "db/StempleWyciagow.h"

namespace klient::db {
namespace {

// The next rows of the old number (?1) up to the counter (?2), at most ?3 of them, found in
// the index on (NrRach, Data_ksiegowania): the rows moved before have left the old
// number's part of it, so each portion starts at its beginning. The counter's bound is kept
// out of the index choice.
const QString& porcja() {
    static const QString s = QStringLiteral("SELECT %1 FROM Wyciagi WHERE NrRach = ?1 AND +Numer <= ?2 LIMIT ?3");
    return s;
}

} // namespace

void OznaczPrzeniesienieHistorii(Polaczenie& p, qint64 z, qint64 na) {
    p.wykonaj(QStringLiteral("INSERT INTO WyciagiPrzenoszone (Z, Na, DoNumeru) SELECT ?, ?, IFNULL(max(Numer), 0) FROM Wyciagi"),
              {z, na});
}

std::optional<int> PrzeniesPorcje(Polaczenie& p, int wierszy) {
    Zapytanie z = p.przygotuj(QStringLiteral("SELECT rowid, Z, Na, DoNumeru FROM WyciagiPrzenoszone ORDER BY rowid LIMIT 1"));
    if (!z.krok()) return std::nullopt;
    const QVariant rekord = z.wartosc(0);
    // ?4: the new number.
    const QVariantList parametry{z.wartosc(1), z.wartosc(3), wierszy, z.wartosc(2)};
    z = {};
    // The portion's days, read from the index alone, under both numbers.
    const int przeniesione = ZapiszZeStemplami(
        p,
        QStringLiteral("SELECT n.NrRach, d.Data_ksiegowania FROM (SELECT DISTINCT Data_ksiegowania FROM (%1)) d, "
                       "(SELECT ?4 AS NrRach UNION ALL SELECT ?1) n")
            .arg(porcja().arg(QStringLiteral("Data_ksiegowania"))),
        parametry,
        QStringLiteral("UPDATE Wyciagi SET NrRach = ?4 WHERE Numer IN (%1)").arg(porcja().arg(QStringLiteral("Numer"))),
        parametry);
    if (przeniesione < wierszy) p.wykonaj(QStringLiteral("DELETE FROM WyciagiPrzenoszone WHERE rowid = ?"), {rekord});
    return przeniesione;
}

} // namespace klient::db
