/*
 * Keeps the pattern sets in `Autoryzacje`: the general set (`NrRach` 0) is the template from which
 * the sets of accounts are copied and later completed. A person is the same `Numer` in every set,
 * so renaming and removing go by `Numer` across all sets, while combinations and the superior flag
 * are changed in one row of one set. Rows of removed persons are emptied and kept, which
 * MiejsceNowejOsoby relies on when it numbers a new one. Questions to the user come before a
 * transaction is opened.
 */
#include "authorization/ZestawyWzorcow.h"

#include "authorization/WzorceAutoryzacji.h"
#include "common/Dziennik.h"
#include "common/base/Dialogs.h"
#include "db/Polaczenie.h"
#include "db/Transakcja.h"

#include <QStringList>

namespace klient::autoryzacja {

namespace {

const QString KopiaOgolnych = QStringLiteral(
    "INSERT INTO Autoryzacje (Nazwa, Typx, Dlugosc_pinu, Numer, Plik, NrRach%1) "
    "SELECT Nazwa, Typx, Dlugosc_pinu, Numer, Plik, ?%2 FROM Autoryzacje WHERE NrRach = 0 ");

// The first placeholder of the statement is the target set in the SELECT list, so callers bind
// `nrRach` ahead of the parameters of `warunek`. Combinations start at 0: a copied person belongs
// to none in the new set until one is chosen. `Drugi` and the personal data are not copied.
QString kopia(const QString& warunek) {
    QString k, z;
    for (int i = 1; i <= LiczbaKombinacji; ++i) {
        k += QStringLiteral(", K%1").arg(i);
        z += QStringLiteral(", 0");
    }
    return KopiaOgolnych.arg(k, z) + warunek + QStringLiteral(" ORDER BY Numer, rowid");
}

QString tekst(db::Polaczenie& p, const QString& sql, const QVariantList& v) { return p.wartosc(sql, v).toString(); }

} // namespace

QString RachunekDoWyswietlenia(const QString& r) {
    if (r.contains(QLatin1Char('-'))) return r.trimmed();
    // A number of 26 characters gives one group of 2 and six groups of 4.
    QStringList g{r.mid(0, 2)};
    for (int i = 2; i < 26; i += 4) g << r.mid(i, 4);
    return g.join(QLatin1Char(' '));
}

std::vector<PozycjaZestawu> UporzadkujZestawy(db::Polaczenie& p) {
    db::Transakcja t(p);
    // This must run first: a NULL satisfies neither `NrRach > 0` nor `NrRach = 0`, so such rows
    // would be missed by the delete and by the copies below.
    p.wykonaj(QStringLiteral("UPDATE Autoryzacje SET NrRach = 0 WHERE NrRach IS NULL"), {});
    // The NOT NULL filter matters: a single NULL in the list would keep NOT IN from ever being
    // true, and nothing would be deleted.
    p.wykonaj(QStringLiteral("DELETE FROM Autoryzacje WHERE NrRach > 0 AND NrRach NOT IN "
                             "(SELECT NrRach FROM Rachunki WHERE NrRach IS NOT NULL)"), {});
    std::vector<PozycjaZestawu> lista{{NazwaZestawuOgolnego, QString(), 0}};
    {
        // Several accounts may share one `NrRach`; both subqueries sort alike, so number and
        // description come from the same account, the first by `Identyfikator`. The block ends the
        // query before rows are inserted into the table it reads.
        auto q = p.przygotuj(QStringLiteral(
            "SELECT a.NrRach, (SELECT r.Rachunek FROM Rachunki r WHERE r.NrRach = a.NrRach ORDER BY r.Identyfikator LIMIT 1), "
            "(SELECT r.Identyfikator FROM Rachunki r WHERE r.NrRach = a.NrRach ORDER BY r.Identyfikator LIMIT 1) "
            "FROM Autoryzacje a WHERE a.NrRach > 0 GROUP BY a.NrRach ORDER BY MIN(a.Numer), MIN(a.rowid)"));
        while (q.krok()) lista.push_back({RachunekDoWyswietlenia(q.tekst(1)), q.tekst(2).trimmed(), q.liczba(0)});
    }
    // Starts at 1 because entry 0 is the general set itself. If that set holds 1, 2 and 3 and the
    // account's set 1 and 3, only 2 is copied. The number is bound twice, as the new `NrRach` and
    // in the subquery.
    for (std::size_t i = 1; i < lista.size(); ++i)
        p.wykonaj(kopia(QStringLiteral("AND Numer NOT IN (SELECT Numer FROM Autoryzacje WHERE NrRach = ?)")),
                  {lista[i].NrRach, lista[i].NrRach});
    t.zatwierdz();
    return lista;
}

bool DodajZestawRachunku(db::Polaczenie& p, qint64 nrRach, const QString& nazwa) {
    if (nrRach <= 0) return false;
    if (p.wartosc(QStringLiteral("SELECT COUNT(*) FROM Autoryzacje")).toLongLong() == 0) return false;
    // A second copy would double every person of the set, so an existing set is refused.
    if (p.wartosc(QStringLiteral("SELECT COUNT(*) FROM Autoryzacje WHERE NrRach = ?"), {nrRach}).toLongLong() > 0) return false;
    db::Transakcja t(p);
    p.wykonaj(kopia(QString()), {nrRach});
    Do_Dziennika(QStringLiteral("Dodanie autoryzacji szczegółowej dla rach. ") + nazwa);
    t.zatwierdz();
    return true;
}

bool UsunZestawRachunku(db::Polaczenie& p, qint64 nrRach, const QString& nazwa) {
    if (nrRach == 0) return false;
    db::Transakcja t(p);
    Do_Dziennika(QStringLiteral("Usunięcie autoryzacji szczegółowej dla rach. ") + nazwa);
    p.wykonaj(QStringLiteral("DELETE FROM Autoryzacje WHERE NrRach = ?"), {nrRach});
    t.zatwierdz();
    return true;
}

void UzupelnijZestawPoNazwie(db::Polaczenie& p, qint64 nrRach) {
    if (nrRach == 0) return;
    db::Transakcja t(p);
    // Blank names are left out so that free rows are not copied. Names are compared as stored,
    // untrimmed, so a name differing only in a blank counts as lacking.
    p.wykonaj(kopia(QStringLiteral("AND TRIM(COALESCE(Nazwa, '')) <> '' AND Nazwa NOT IN "
                                   "(SELECT Nazwa FROM Autoryzacje WHERE NrRach = ? AND Nazwa IS NOT NULL)")),
              {nrRach, nrRach});
    t.zatwierdz();
}

bool ZmienKombinacje(db::Polaczenie& p, qint64 nrRach, int numer, int k, const std::function<bool()>& potwierdz) {
    if (k < 1 || k > LiczbaKombinacji) return false;
    // A column name cannot be bound as a parameter and is joined into the SQL text; the range test
    // above limits it to K1 to K20.
    const QString kol = QStringLiteral("K%1").arg(k);
    auto q = p.przygotuj(QStringLiteral("SELECT rowid, Nazwa, ") + kol +
                         QStringLiteral(" FROM Autoryzacje WHERE NrRach = ? AND Numer = ? ORDER BY rowid LIMIT 1"));
    q.bindAll({nrRach, numer});
    if (!q.krok()) return false;
    // The rowid ties the count and the update to the row that was read, even if `Numer` occurs
    // twice in the set.
    const qint64 rowid = q.liczba(0);
    const QString nazwa = q.tekst(1);
    const bool stara = q.liczba(2) != 0;
    if (nazwa.trimmed().isEmpty()) return false;
    const qint64 inni = p.wartosc(QStringLiteral("SELECT COUNT(*) FROM Autoryzacje WHERE NrRach = ? AND rowid <> ? AND ") + kol +
                                      QStringLiteral(" <> 0"), {nrRach, rowid}).toLongLong();
    // The sum is the number of members after the change. Two others and this person joining give 3
    // and are refused; one other and this person leaving give 1 and pass.
    if (inni + (stara ? 0 : 1) > 2) {
        Beep();
        MsgBox(QStringLiteral("W tej kombinacji już są dwie osoby"), Przyciski::OK, Ikona::Stop, QStringLiteral("Uwaga"));
        return false;
    }
    // Asked before the transaction opens, so no write waits on the user's answer.
    if (!potwierdz()) return false;
    db::Transakcja t(p);
    p.wykonaj(QStringLiteral("UPDATE Autoryzacje SET ") + kol + QStringLiteral(" = ? WHERE rowid = ?"), {!stara, rowid});
    // The journal line carries the value before the change: TAK when the person was in the
    // combination until now.
    Do_Dziennika(QStringLiteral("Autoryzacja: ") + nazwa + QStringLiteral(" K") + QString::number(k) +
                 (stara ? QStringLiteral(" TAK") : QStringLiteral(" NIE")));
    t.zatwierdz();
    return true;
}

// Unlike ZmienKombinacje this has no limit on how many persons hold the flag and does not test the
// name. Only the row of this set changes; the person's rows in other sets keep their flag.
bool ZmienDrugiego(db::Polaczenie& p, qint64 nrRach, int numer, const std::function<bool()>& potwierdz) {
    auto q = p.przygotuj(QStringLiteral("SELECT rowid, Nazwa, Drugi FROM Autoryzacje WHERE NrRach = ? AND Numer = ? ORDER BY rowid LIMIT 1"));
    q.bindAll({nrRach, numer});
    if (!q.krok()) return false;
    const qint64 rowid = q.liczba(0);
    const QString nazwa = q.tekst(1);
    const bool stara = q.liczba(2) != 0;
    if (!potwierdz()) return false;
    db::Transakcja t(p);
    p.wykonaj(QStringLiteral("UPDATE Autoryzacje SET Drugi = ? WHERE rowid = ?"), {!stara, rowid});
    Do_Dziennika(QStringLiteral("Autoryzacja nadrzędna: ") + nazwa + (stara ? QStringLiteral(" TAK") : QStringLiteral(" NIE")));
    t.zatwierdz();
    return true;
}

// A free row is reused with the number it already has, so a new person can take over the number of
// a removed one.
int MiejsceNowejOsoby(db::Polaczenie& p) {
    auto q = p.przygotuj(QStringLiteral("SELECT Numer, Nazwa FROM Autoryzacje WHERE NrRach = 0 ORDER BY Numer, rowid"));
    int ile = 0;
    while (q.krok()) {
        ++ile;
        if (q.tekst(1).trimmed().isEmpty()) return static_cast<int>(q.liczba(0));
    }
    // Numbers have two digits in the PIN key, hence the limit of 99.
    if (ile >= 99) {
        MsgBox(QStringLiteral("Baza autoryzacji jest już pełna"), Przyciski::OK, Ikona::Stop);
        return 0;
    }
    QString k, z;
    for (int i = 1; i <= LiczbaKombinacji; ++i) {
        k += QStringLiteral(", K%1").arg(i);
        z += QStringLiteral(", 0");
    }
    // With 12 rows, all named, the new person gets 13. This holds as long as the numbers of the
    // general set run from 1 without gaps.
    p.wykonaj(QStringLiteral("INSERT INTO Autoryzacje (Numer, NrRach, Nazwa, Typx%1) VALUES (?, 0, '', ''%2)").arg(k, z), {ile + 1});
    return ile + 1;
}

// The name is part of the key of the PIN record (klucz() in ZapisPinu.cpp), so a record made under
// another name no longer matches after this.
void UstawNazweOsoby(db::Polaczenie& p, int numer, const QString& nazwa) {
    db::Transakcja t(p);
    p.wykonaj(QStringLiteral("UPDATE Autoryzacje SET Nazwa = ? WHERE Numer = ?"), {nazwa, numer});
    t.zatwierdz();
}

void UsunOsobe(db::Polaczenie& p, int numer) {
    // Read before the update below empties it; the journal line needs the name.
    const QString nazwa = tekst(p, QStringLiteral("SELECT Nazwa FROM Autoryzacje WHERE Numer = ? ORDER BY NrRach, rowid LIMIT 1"), {numer});
    QString sql = QStringLiteral(
        "UPDATE Autoryzacje SET Nazwa = '', Typx = '', Dlugosc_pinu = 0, Drugi = 0, Plik = '', Nazwisko = '', Imie = '', "
        "Imie2 = '', Pesel = '', Kod = '', Poczta = '', Miejscowosc = '', Ulica = '', Dom = '', Mieszkanie = '', Typ = '', "
        "Dokument = ''");
    for (int k = 1; k <= LiczbaKombinacji; ++k) sql += QStringLiteral(", K%1 = 0").arg(k);
    db::Transakcja t(p);
    Do_Dziennika(QStringLiteral("Usunięcie osoby autoryzującej ") + nazwa);
    p.wykonaj(sql + QStringLiteral(" WHERE Numer = ?"), {numer});
    t.zatwierdz();
}

DaneOsoby CzytajDaneOsoby(db::Polaczenie& p, int numer) {
    auto q = p.przygotuj(QStringLiteral(
        "SELECT Nazwisko, Imie, Imie2, Nazwa, Pesel, Kod, Poczta, Miejscowosc, Ulica, Dom, Mieszkanie, Typ, Dokument, Plik "
        "FROM Autoryzacje WHERE Numer = ? ORDER BY CASE WHEN NrRach = 0 THEN 0 ELSE 1 END, rowid LIMIT 1"));
    q.bindAll({numer});
    DaneOsoby d;
    if (!q.krok()) return d;
    // The order must follow the SELECT list, since field i takes column i; a new field also needs
    // the count of 14 in the loop raised.
    QString* pola[] = {&d.Nazwisko, &d.Imie, &d.Imie2, &d.Nazwa, &d.Pesel, &d.Kod, &d.Poczta,
                       &d.Miejscowosc, &d.Ulica, &d.Dom, &d.Mieszkanie, &d.Typ, &d.Dokument, &d.Plik};
    for (int i = 0; i < 14; ++i) *pola[i] = q.tekst(i).trimmed();
    return d;
}

void ZapiszDaneOsoby(db::Polaczenie& p, int numer, const DaneOsoby& d) {
    db::Transakcja t(p);
    // The subquery sorts as in CzytajDaneOsoby, so the data goes back to the row it was read from.
    p.wykonaj(QStringLiteral(
                  "UPDATE Autoryzacje SET Nazwisko = ?, Imie = ?, Imie2 = ?, Nazwa = ?, Pesel = ?, Kod = ?, Poczta = ?, "
                  "Miejscowosc = ?, Ulica = ?, Dom = ?, Mieszkanie = ?, Typ = ?, Dokument = ?, Plik = ? "
                  "WHERE rowid = (SELECT rowid FROM Autoryzacje WHERE Numer = ? ORDER BY CASE WHEN NrRach = 0 THEN 0 ELSE 1 END, rowid LIMIT 1)"),
              {d.Nazwisko, d.Imie, d.Imie2, d.Nazwa, d.Pesel, d.Kod, d.Poczta, d.Miejscowosc, d.Ulica, d.Dom, d.Mieszkanie,
               d.Typ, d.Dokument, d.Plik, numer});
    // Runs after the first update and matches the name just stored, so after a renaming it reaches
    // the rows that carry the new name.
    p.wykonaj(QStringLiteral("UPDATE Autoryzacje SET Plik = ? WHERE Nazwa = ?"), {d.Plik, d.Nazwa});
    t.zatwierdz();
}

} // namespace klient::autoryzacja
