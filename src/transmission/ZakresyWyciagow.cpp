/*
 * Derives and writes the statement ranges kept on the rows of `Rachunki`. The filling pass walks
 * the accounts, asks `Wyciagi` for each one's latest booking and updates that row by rowid; the
 * other two updates cover the whole table in one statement. The JPK end date is computed without
 * the database.
 */
#include "transmission/ZakresyWyciagow.h"

#include "common/base/Clock.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "db/Transakcja.h"

namespace klient::transmisja {

void WypelnijWyciagi(db::Polaczenie& p) {
    db::Recordset rachunki;
    rachunki.Open(p, QStringLiteral("SELECT NrRach, Od_daty FROM Rachunki ORDER BY Identyfikator"));
    if (rachunki.RecordCount() == 0) return;
    db::Transakcja t(p);
    const QDateTime teraz = Teraz();
    for (; !rachunki.Eof(); rachunki.MoveNext()) {
        // MAX without a matching row yields null, which selects the seven-day fallback below.
        const QVariant ostatni = p.wartosc(
            QStringLiteral("SELECT MAX(Data_ksiegowania) FROM Wyciagi WHERE NrRach = ? AND Data_ksiegowania >= ? "
                           "AND Data_ksiegowania <= ?"),
            {rachunki.liczba(QStringLiteral("NrRach")), teraz.date().addDays(-92).toString(Qt::ISODate),
             teraz.date().toString(Qt::ISODate)});
        QDateTime od = ostatni.isNull() ? teraz.addDays(-7)
                                        : QDateTime(QDate::fromString(ostatni.toString().left(10), Qt::ISODate), QTime(0, 0));
        const QDateTime stary = rachunki.dataCzas(QStringLiteral("Od_daty"));
        // Only an earlier start replaces the computed one, so a refill cannot cut off days already
        // requested.
        if (stary.isValid() && stary < od) od = stary;
        p.wykonaj(QStringLiteral("UPDATE Rachunki SET Od_daty = ?, Do_daty = ? WHERE rowid = ?"),
                  {od, teraz, rachunki.rowid()});
    }
    p.wykonaj(QStringLiteral("UPDATE Skrypt SET SaWyciagi = 1"));
    t.zatwierdz();
}

void UstawWszystkieZakresy(db::Polaczenie& p, const QDate& od, const QDate& do_) {
    p.wykonaj(QStringLiteral("UPDATE Rachunki SET Od_daty = ?, Do_daty = ?"), {od, do_});
}

void UsunZakresy(db::Polaczenie& p) {
    p.wykonaj(QStringLiteral("UPDATE Rachunki SET Od_daty = NULL, Do_daty = NULL"));
}

QDate KoniecWyciaguJPK(const QDate& koniec, const QDate& dzis) {
    // With `dzis` and `koniec` on the same Monday, the loop passes Sunday and Saturday and stops
    // at Friday.
    QDate d = koniec;
    while (d >= dzis || d.dayOfWeek() >= 6) d = d.addDays(-1);
    return d;
}

} // namespace klient::transmisja
