#include "db/UsuwanieHistorii.h"

#include "db/PorcjeZapisu.h"
#include "db/StempleWyciagow.h"

namespace klient::db {
namespace {

// The next rows of the account to delete (the columns %1), found in the index on
// (Rachunek, Data_ksiegowania, Numer): the rows deleted before have left it, so each
// portion starts at its beginning. The counter's bound is kept out of the index choice.
const QString& porcja() {
    static const QString s = QStringLiteral("SELECT %1 FROM Wyciagi WHERE Rachunek = ?1 AND +Numer <= ?2 LIMIT ?3");
    return s;
}

bool zostaloDoUsuniecia(const Polaczenie& p) {
    return p.wartosc(QStringLiteral("SELECT EXISTS (SELECT 1 FROM RachunkiUsuwane)")).toBool();
}

// One portion of the first recorded account; false when none is left.
bool porcjaHistorii(Polaczenie& p, int wierszy) {
    Zapytanie z = p.przygotuj(QStringLiteral("SELECT Rachunek, DoNumeru FROM RachunkiUsuwane ORDER BY rowid LIMIT 1"));
    if (!z.krok()) return false;
    const QString rachunek = z.tekst(0);
    const QVariantList parametry{rachunek, z.wartosc(1), wierszy};
    z = {};
    // The days are read as the portion's rows themselves, in the index's order.
    const int usuniete = ZapiszZeStemplami(p, porcja().arg(QStringLiteral("NrRach, Data_ksiegowania")), parametry,
                                           QStringLiteral("DELETE FROM Wyciagi WHERE Numer IN (%1)")
                                               .arg(porcja().arg(QStringLiteral("Numer"))),
                                           parametry);
    if (usuniete == wierszy) return true;
    p.wykonaj(QStringLiteral("DELETE FROM RachunkiUsuwane WHERE Rachunek = ?"), {rachunek});
    return zostaloDoUsuniecia(p);
}

} // namespace

void OznaczHistorieDoUsuniecia(Polaczenie& p, const QString& rachunek) {
    p.wykonaj(QStringLiteral("INSERT OR REPLACE INTO RachunkiUsuwane (Rachunek, DoNumeru) "
                             "SELECT ?, IFNULL(max(Numer), 0) FROM Wyciagi"),
              {rachunek});
}

void DokonczUsuwanieHistorii(Polaczenie& p) {
    // Nothing recorded (every start but one after a stopped deletion): no write lock taken.
    if (!zostaloDoUsuniecia(p)) return;
    WPorcjach(p, [&](int wierszy) { return porcjaHistorii(p, wierszy); });
}

} // namespace klient::db
