#include "db/UsuwanieHistorii.h"

#include "db/Obecnosc.h"
#include "db/PorcjeZapisu.h"
#include "db/PrzenoszenieHistorii.h"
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

// Deletes the rows `wybor` (a SELECT of the columns %1) chooses, each of their days
// stamped once (taken from the rows as they are deleted). Returns the rows deleted.
int usunWybrane(Polaczenie& p, const QString& wybor, const QVariantList& parametry) {
    return UsunZeStemplami(p, wybor.arg(QStringLiteral("Numer")), parametry);
}

// One portion of the first record of a deleted account or, with none, of a reduced period:
// the rows it deleted; none when neither is recorded. The portion that finds fewer rows
// than it may delete takes its record away.
std::optional<int> usunPorcje(Polaczenie& p, int wierszy) {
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
        if (!z.krok()) return std::nullopt;
        rekord = z.wartosc(0);
        const QVariant od = z.wartosc(2);
        parametry = {z.wartosc(1), od.isNull() ? QVariant(QString()) : od, z.wartosc(3), wierszy};
        wybor = porcjaOkresu().arg(QStringLiteral("%1"), warunekOkresu(!od.isNull()));
        zdejmij = QStringLiteral("DELETE FROM WyciagiRedukowane WHERE rowid = ?");
    }
    z = {};
    const int usuniete = usunWybrane(p, wybor, parametry);
    if (usuniete < wierszy) p.wykonaj(zdejmij, {rekord});
    return usuniete;
}

// One portion of the first record, deleted accounts before reduced periods before moved
// histories: `zapisane` gets its rows. False when no record is left.
bool porcjaHistorii(Polaczenie& p, int wierszy, int& zapisane) {
    std::optional<int> w = usunPorcje(p, wierszy);
    if (!w) w = PrzeniesPorcje(p, wierszy);
    if (!w) return false;
    zapisane = *w;
    return zapisane == wierszy || ZostaloDoUsuniecia(p);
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

bool ZostaloDoUsuniecia(const Polaczenie& p) {
    return p.wartosc(QStringLiteral("SELECT EXISTS (SELECT 1 FROM RachunkiUsuwane) OR "
                                    "EXISTS (SELECT 1 FROM WyciagiRedukowane) OR EXISTS (SELECT 1 FROM WyciagiPrzenoszone)"))
        .toBool();
}

QString CzekaNaUsuniecie(const QString& w) {
    return QStringLiteral("(EXISTS (SELECT 1 FROM RachunkiUsuwane u WHERE u.Rachunek = %1.Rachunek AND %1.Numer <= u.DoNumeru) "
                          "OR EXISTS (SELECT 1 FROM WyciagiRedukowane r WHERE %1.Numer <= r.DoNumeru "
                          "AND %1.Data_ksiegowania <= r.Do AND (r.Od IS NULL OR %1.Data_ksiegowania >= r.Od)))")
        .arg(w);
}

int DokonczUsuwanieHistorii(Polaczenie& p, const std::function<void(int usuniete)>& poPorcji) {
    // Nothing recorded (every start but one after a stopped write): no write lock taken.
    if (!ZostaloDoUsuniecia(p)) return 0;
    // The other terminals' starts see this terminal at work (ObecnoscTerminala::usuwaHistorie).
    struct Praca {
        Praca() { Obecnosc().usuwaHistorie(true); }
        ~Praca() { Obecnosc().usuwaHistorie(false); }
        Praca(const Praca&) = delete;
        Praca& operator=(const Praca&) = delete;
    };
    int razem = 0;
    int wPorcji = 0;
    // A record committed after the last portion looked, while the mark was still held (a
    // start then left it to this terminal), is seen once the mark is let go, and taken.
    do {
        Praca praca;
        WPorcjach(
            p,
            [&](int wierszy) {
                wPorcji = 0;
                return porcjaHistorii(p, wierszy, wPorcji);
            },
            [&] {
                razem += wPorcji;
                if (poPorcji) poPorcji(razem);
            });
    } while (ZostaloDoUsuniecia(p));
    return razem;
}

} // namespace klient::db
