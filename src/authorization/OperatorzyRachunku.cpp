/*
 * Adds or removes a single access row for one operator and one account. Each function asks the
 * database first and may refuse with a box before any transaction is open; the change and its
 * journal line then come before the commit.
 */
#include "authorization/OperatorzyRachunku.h"

#include "common/Dziennik.h"
#include "common/base/Dialogs.h"
#include "db/Polaczenie.h"
#include "db/Transakcja.h"

namespace klient::autoryzacja {

bool DodajOperatoraRachunku(db::Polaczenie& p, int numer, qint64 nrRach, const QString& rachunek) {
    if (p.wartosc(QStringLiteral("SELECT COUNT(*) FROM RachunkiDostepne WHERE Numer = ? AND NrRach = ?"), {numer, nrRach}).toLongLong() > 0) {
        MsgBox(QStringLiteral("Operator już jest na liście"));
        return false;
    }
    db::Transakcja t(p);
    p.wykonaj(QStringLiteral("INSERT INTO RachunkiDostepne (Numer, NrRach) VALUES (?, ?)"), {numer, nrRach});
    Do_Dziennika(QStringLiteral("Dodanie rachunku ") + rachunek + QStringLiteral(" dla operatora ") + QString::number(numer));
    t.zatwierdz();
    return true;
}

bool UsunOperatoraRachunku(db::Polaczenie& p, int numer, qint64 nrRach, const QString& rachunek) {
    const bool admin = p.wartosc(QStringLiteral("SELECT Prawo1 FROM Hasla WHERE Numer = ?"), {numer}).toLongLong() != 0;
    // DostepDoWszystkichRachunkow would give these operators the account back at their next save,
    // so taking it away is refused.
    if (admin || numer == 1) {
        MsgBox(QStringLiteral("Operator posiada uprawnienie administratora lub jest nadzorcą programu"));
        return false;
    }
    db::Transakcja t(p);
    // Deleting no row is no failure: the result is true even when the operator did not have the
    // account.
    p.wykonaj(QStringLiteral("DELETE FROM RachunkiDostepne WHERE NrRach = ? AND Numer = ?"), {nrRach, numer});
    Do_Dziennika(QStringLiteral("Usunięcie rachunku ") + rachunek + QStringLiteral(" dla operatora ") + QString::number(numer));
    t.zatwierdz();
    return true;
}

} // namespace klient::autoryzacja
