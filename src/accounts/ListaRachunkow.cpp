/*
 * Narrows, searches, orders and steps through a recordset of accounts. The narrowing turns its two
 * conditions into one criterion with bound values, and both it and the find rely on ZaczynaSieOd,
 * so they agree on what a matching beginning is. The order is a signed column number: NastepnySort
 * produces it, and TekstPorzadku and NaglowkiListy read it for the SQL and the captions. No state
 * is kept here, so the caller holds the sort number between clicks.
 */
#include "accounts/ListaRachunkow.h"

#include "db/EnvTQ.h"
#include "db/Recordset.h"

#include <QSet>

namespace klient::rachunki {

namespace {
const QString kPoufne = QStringLiteral("(Poufne = FALSE OR Poufne IS NULL)");
const QString kIdentyfikator = QStringLiteral("Identyfikator");
} // namespace

bool ZaczynaSieOd(const QString& identyfikator, const QString& poczatek) {
    return identyfikator.startsWith(poczatek, Qt::CaseInsensitive);
}

// Builds the criterion and its values side by side: each "?" added must have its value appended at
// the same moment, because they are matched by position. For the beginning "fir" and the
// identifiers "Firma", "FIRMA 2" and "Dom" the criterion is "(Identyfikator = ? OR Identyfikator =
// ?)" with two values.
void FiltrListy::zastosuj(db::Recordset& rachunki) const {
    QStringList czesci;
    QVariantList wartosci;
    if (tylkoJawne) czesci << kPoufne;
    if (!poczatekIdentyfikatora.isEmpty()) {
        // The identifiers that begin with the text, each compared for equality: a
        // wildcard or an apostrophe typed by the operator stays an ordinary character.
        QStringList rowne;
        // Keeps one term per distinct identifier. The set compares exactly, so "Dom" and "DOM"
        // both get a term although ZaczynaSieOd treats them alike.
        QSet<QString> juz;
        if (rachunki.otwarty()) {
            auto kopia = rachunki.Clone();
            for (; !kopia->Eof(); kopia->MoveNext()) {
                const QString id = kopia->tekst(kIdentyfikator);
                if (kopia->jestNull(kIdentyfikator) || !ZaczynaSieOd(id, poczatekIdentyfikatora) || juz.contains(id))
                    continue;
                juz.insert(id);
                rowne << QStringLiteral("Identyfikator = ?");
                wartosci << id;
            }
        }
        // With no matching identifier the condition is one no row can meet, so the list becomes
        // empty; leaving the part out would show every account instead. The brackets around the OR
        // terms keep them together when AND joins them to the other condition.
        czesci << (rowne.isEmpty() ? QStringLiteral("(Identyfikator IS NULL AND Identyfikator IS NOT NULL)")
                                   : QLatin1Char('(') + rowne.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    }
    if (czesci.isEmpty()) rachunki.clearFilter();
    else rachunki.setFilter(czesci.join(QStringLiteral(" AND ")), wartosci);
}

bool ZnajdzIdentyfikator(db::Recordset& rachunki, const QString& poczatek) {
    if (poczatek.isEmpty() || !rachunki.otwarty() || rachunki.RecordCount() == 0) return false;
    // A bookmark is taken only when a row is current. Otherwise it stays invalid and a failed
    // search has no row to go back to.
    const db::Zakladka byl = (rachunki.Bof() || rachunki.Eof()) ? db::Zakladka{} : rachunki.Bookmark();
    for (rachunki.MoveFirst(); !rachunki.Eof(); rachunki.MoveNext())
        if (ZaczynaSieOd(rachunki.tekst(kIdentyfikator), poczatek)) return true;
    if (byl.isValid()) rachunki.setBookmark(byl);
    return false;
}

// A click on the ascending column turns it descending, and any other click sorts the clicked
// column ascending: state 2 with column 2 gives -2, -2 with 2 gives 2, and 2 with 4 gives 4.
int NastepnySort(int stan, int kolumna) { return stan == kolumna ? -kolumna : kolumna; }

QString TekstPorzadku(int stan) {
    static const char* const kolumny[] = {"ORDER BY rachunek ", "ORDER BY saldo", "ORDER BY waluta ",
                                          "ORDER BY modul ", "ORDER BY identyfikator "};
    const int c = stan < 0 ? -stan : stan;
    // States outside 1 to 5 and -1 to -5, zero included, give no ORDER BY at all. The check also
    // guards the index below; -2 gives "ORDER BY saldo DESC".
    if (c < 1 || c > 5) return QString();
    QString t = QLatin1String(kolumny[c - 1]);
    if (stan < 0) t += QStringLiteral(" DESC");
    return t;
}

QStringList NaglowkiPoczatkowe() {
    return {QStringLiteral("Rachunek"), QStringLiteral("Saldo"), QStringLiteral("Wal."), QStringLiteral("M"),
            QStringLiteral("Identyfikator")};
}

QStringList NaglowkiListy(int stan) {
    QStringList n{QStringLiteral("Rachunek"), QStringLiteral("Saldo"), QStringLiteral("Wal"), QStringLiteral("M"),
                  QStringLiteral("Identyfikator")};
    const int c = stan < 0 ? -stan : stan;
    // The caption sits one place before its column number: state -2 changes n[1] to "Saldo>". An
    // unsorted state leaves the captions bare.
    if (c >= 1 && c <= 5) n[c - 1] += stan < 0 ? QStringLiteral(">") : QStringLiteral("<");
    return n;
}

void UstawPorzadekListy(int stan) {
    // The fixed text ends with a space so that the ORDER BY clause can follow directly.
    db::Env().ustawTekstPolecenia(
        QStringLiteral("datRachunki"),
        QStringLiteral("SELECT Rachunki.* FROM Rachunki, RachunkiDostepne WHERE Rachunki.NrRach = "
                       "RachunkiDostepne.NrRach AND (RachunkiDostepne.Numer = @Operator) ") +
            TekstPorzadku(stan));
}

} // namespace klient::rachunki

#include "common/base/Dialogs.h"

namespace klient::rachunki {

void PrzesunWiersz(db::Recordset& rs, Ruch ruch) {
    if (!rs.otwarty() || rs.RecordCount() == 0) return;
    switch (ruch) {
    case Ruch::Pierwszy: rs.MoveFirst(); return;
    case Ruch::Ostatni: rs.MoveLast(); return;
    case Ruch::Nastepny:
        // A cursor already past the end goes to the last row without a beep. From the last row
        // itself MoveNext reaches the end, so the check below beeps and steps back.
        if (rs.Eof()) rs.MoveLast();
        else rs.MoveNext();
        if (rs.Eof()) {
            Beep();
            rs.MoveLast();
        }
        return;
    case Ruch::Poprzedni:
        if (rs.Bof()) rs.MoveFirst();
        else rs.MovePrevious();
        if (rs.Bof()) {
            Beep();
            rs.MoveFirst();
        }
        return;
    }
}

} // namespace klient::rachunki
