#include "db/UsuwanieHistorii.h"

#include "db/PorcjeZapisu.h"
#include "db/StempleWyciagow.h"

namespace klient::db {
namespace {

// The next rows of a deleted account (the columns %1), found in the index on
// (Rachunek, Data_ksiegowania, Numer): the rows deleted before have left it, so each
// portion starts at its beginning. The counter's bound is kept out of the index choice.
const QString& porcjaRachunku() {
    static const QString s = QStringLiteral("SELECT %1 FROM Wyciagi WHERE Rachunek = ?1 AND +Numer <= ?2 LIMIT ?3");
    return s;
}

// The next rows of a reduced period, found by seeks in the index on (NrRach,
// Data_ksiegowania): those of no account, then those of each internal number in turn (the
// numbers themselves found by seeks too): not a read of every row. %2 is the period's
// condition.
const QString& porcjaOkresu() {
    static const QString s = QStringLiteral(
        "WITH RECURSIVE r(n) AS (SELECT min(NrRach) FROM Wyciagi UNION ALL "
        "SELECT (SELECT min(NrRach) FROM Wyciagi WHERE NrRach > r.n) FROM r WHERE r.n IS NOT NULL), "
        "w AS (SELECT Numer, NrRach, Data_ksiegowania FROM Wyciagi WHERE NrRach IS NULL AND %2 AND +Numer <= ?3 "
        "UNION ALL SELECT Numer, NrRach, Data_ksiegowania FROM Wyciagi "
        "WHERE NrRach IN (SELECT n FROM r) AND %2 AND +Numer <= ?3) "
        "SELECT %1 FROM w LIMIT ?4");
    return s;
}

QString warunekOkresu(bool od) {
    return od ? QStringLiteral("Data_ksiegowania <= ?1 AND Data_ksiegowania >= ?2")
              : QStringLiteral("Data_ksiegowania <= ?1");
}

bool zostaloDoUsuniecia(const Polaczenie& p) {
    return p.wartosc(QStringLiteral("SELECT EXISTS (SELECT 1 FROM RachunkiUsuwane) OR "
                                    "EXISTS (SELECT 1 FROM WyciagiRedukowane)"))
        .toBool();
}

// Deletes the rows `wybor` (a SELECT of the columns %1) chooses, each of their days
// stamped once (taken from the rows as they are deleted). Returns the rows deleted.
int usunWybrane(Polaczenie& p, const QString& wybor, const QVariantList& parametry) {
    return UsunZeStemplami(p, wybor.arg(QStringLiteral("Numer")), parametry);
}

// One portion of the first record, accounts before periods: `usuniete` gets its rows.
// The portion that finds fewer rows than it may delete takes its record away. False when
// no record is left.
bool porcjaHistorii(Polaczenie& p, int wierszy, int& usuniete) {
    Zapytanie z = p.przygotuj(QStringLiteral("SELECT Rachunek, DoNumeru FROM RachunkiUsuwane ORDER BY rowid LIMIT 1"));
    QString wybor;
    QVariantList parametry;
    QString zdejmij;
    QVariant rekord;
    if (z.krok()) {
        rekord = z.tekst(0);
        parametry = {rekord, z.wartosc(1), wierszy};
        wybor = porcjaRachunku();
        zdejmij = QStringLiteral("DELETE FROM RachunkiUsuwane WHERE Rachunek = ?");
    } else {
        z = p.przygotuj(QStringLiteral("SELECT rowid, Do, Od, DoNumeru FROM WyciagiRedukowane ORDER BY rowid LIMIT 1"));
        if (!z.krok()) return false;
        rekord = z.wartosc(0);
        const QVariant od = z.wartosc(2);
        parametry = {z.wartosc(1), od.isNull() ? QVariant(QString()) : od, z.wartosc(3), wierszy};
        wybor = porcjaOkresu().arg(QStringLiteral("%1"), warunekOkresu(!od.isNull()));
        zdejmij = QStringLiteral("DELETE FROM WyciagiRedukowane WHERE rowid = ?");
    }
    z = {};
    usuniete = usunWybrane(p, wybor, parametry);
    if (usuniete == wierszy) return true;
    p.wykonaj(zdejmij, {rekord});
    return zostaloDoUsuniecia(p);
}

} // namespace

void OznaczHistorieDoUsuniecia(Polaczenie& p, const QString& rachunek) {
    p.wykonaj(QStringLiteral("INSERT OR REPLACE INTO RachunkiUsuwane (Rachunek, DoNumeru) "
                             "SELECT ?, IFNULL(max(Numer), 0) FROM Wyciagi"),
              {rachunek});
}

void OznaczRedukcjeHistorii(Polaczenie& p, QDate do_, std::optional<QDate> od) {
    p.wykonaj(QStringLiteral("INSERT INTO WyciagiRedukowane (Od, Do, DoNumeru) "
                             "SELECT ?, ?, IFNULL(max(Numer), 0) FROM Wyciagi"),
              {od ? QVariant(*od) : QVariant(), do_});
}

int DokonczUsuwanieHistorii(Polaczenie& p) {
    // Nothing recorded (every start but one after a stopped deletion): no write lock taken.
    if (!zostaloDoUsuniecia(p)) return 0;
    int razem = 0;
    WPorcjach(p, [&](int wierszy) {
        int usuniete = 0;
        const bool dalej = porcjaHistorii(p, wierszy, usuniete);
        razem += usuniete;
        return dalej;
    });
    return razem;
}

} // namespace klient::db
