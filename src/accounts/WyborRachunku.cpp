/*
 * Decides which accounts can be chosen, finds the remembered one and hands over the chosen row.
 * UstawFiltrWyboru narrows an open recordset, while RachunkiOperatora reads the same choice
 * straight from the database, so the two conditions must be changed together. ZatwierdzWybor puts
 * the result into the program-wide values and the user setting, from which PokazZapamietany later
 * finds the row again.
 */
#include "accounts/WyborRachunku.h"

#include "common/Uprawnienia.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "transfers/NowyPrzelew.h"

#include <QSettings>

namespace klient::rachunki {

using namespace klient::przelewy;

namespace {
const QString kRachunek = QStringLiteral("Rachunek");

const QString kKlucz = QStringLiteral("Settings/WybranyRachunek");
// A settings object cannot be copied, so it is built directly in the caller's expression. It lives
// for that one read or write, and a changed value is stored at the latest when it is destroyed.
QSettings ustawienia() { return QSettings(QStringLiteral("klient"), QStringLiteral("klient")); }

QString bezSpacji(QString t) {
    t.remove(QLatin1Char(' '));
    return t;
}
} // namespace

// An account whose Poufne is null counts as not confidential; without the second test such rows
// would vanish from the list.
QString WarunekWyboru(int trybOkna, bool poufneWidoczne) {
    if (trybOkna == TrybCel) return QString();
    if (poufneWidoczne) return QStringLiteral("Aktywne = TRUE");
    return QStringLiteral("Aktywne = TRUE AND (Poufne = FALSE OR Poufne IS NULL)");
}

// Every mode other than the two named constants gets the caption for a debit account.
QString TytulWyboru(int trybOkna) {
    if (trybOkna == TrybCel) return QStringLiteral("Przelew na rachunek");
    if (trybOkna == TrybWskaz) return QStringLiteral("Wskaż rachunek");
    return QStringLiteral("Wybór rachunku, z którego wykonać przelew ");
}

void UstawFiltrWyboru(db::Recordset& rachunki, int trybOkna) {
    // In target mode the right is not asked for at all, since WarunekWyboru sets no condition
    // there.
    const bool poufne = trybOkna == TrybCel || Mamprawo(13, false);
    const QString warunek = WarunekWyboru(trybOkna, poufne);
    if (warunek.isEmpty()) rachunki.clearFilter();
    else rachunki.setFilter(warunek);
}

QString ZapamietanyRachunek() { return ustawienia().value(kKlucz).toString(); }

void ZapamietajRachunek(const QString& rachunek) {
    ustawienia().setValue(kKlucz, rachunek);
}

void PokazZapamietany(db::Recordset& rachunki) {
    if (!rachunki.otwarty() || rachunki.RecordCount() == 0) return;
    // The search needs a current row to begin from, and this also leaves the first row current
    // when no account is remembered.
    if (rachunki.Bof() || rachunki.Eof()) rachunki.MoveFirst();
    const QString zapamietany = ZapamietanyRachunek();
    if (zapamietany.isEmpty()) return;
    // Runs forward only, so a remembered account above the current row is not met and the first
    // row is taken.
    for (; !rachunki.Eof(); rachunki.MoveNext())
        if (rachunki.tekst(kRachunek) == zapamietany) return;
    rachunki.MoveFirst();
}

// The checks run in a fixed order and the first that fails gives the message: an account in
// another currency with no VAT account is refused for the missing VAT account. Spaces are removed
// from both numbers, so "12 3456" and "123456" count as the same account.
QString OdmowaSplitPayment(const db::Recordset& r) {
    const QString rachunek = bezSpacji(r.tekst(kRachunek));
    const QString vat = bezSpacji(r.tekst(QStringLiteral("VAT")));
    if (vat.isEmpty())
        return QStringLiteral("Do wybranego rachunku w banku nie ma przypisanego rachunku VAT!\n"
                              "Takiej dyspozycji nie można wykonać!");
    if (r.tekst(QStringLiteral("Waluta")) != QLatin1String("PLN"))
        return QStringLiteral("Przelew Split Payment możliwy tylko z rachunku w walucie PLN!");
    if (vat == rachunek) return QStringLiteral("Z rachunku VAT nia możesz wykonywać żadnych dyspozycji!");
    return QString();
}

// Works on the current row, which the caller must have made sure exists.
bool ZatwierdzWybor(db::Recordset& r, int trybOkna) {
    auto& g = G();
    const bool cel = trybOkna == TrybCel;
    if (!cel) g.PoufnyWybranyRachunek = r.flaga(QStringLiteral("Poufne"));
    // The split payment checks apply in target mode too, as they depend on the kind of transfer
    // and not on the mode.
    if (g.RodzajPrzelewu == QLatin1String("SplitPayment")) {
        const QString odmowa = OdmowaSplitPayment(r);
        if (!odmowa.isEmpty()) {
            MsgBox(odmowa, Przyciski::OK, Ikona::Stop);
            return false;
        }
    }
    // From here the choice is accepted. A refusal returns earlier and leaves the remembered
    // account and the chosen account, number and currency as they were.
    ZapamietajRachunek(r.tekst(kRachunek));
    g.WybranyRachunek = r.tekst(kRachunek);
    if (!cel) g.WalutaWybranegoRachunku = r.tekst(QStringLiteral("Waluta"));
    g.WybranyNrRach = r.liczba(QStringLiteral("NrRach"));
    DajNazweNadawcy(r);
    return true;
}

// Only fixed text is appended to the query, and the operator's number is bound. The join gives one
// row for each matching access row, so an account appears only if the operator has one for it.
std::vector<RachunekOperatora> RachunkiOperatora(db::Polaczenie& p, qint64 numerOperatora, int trybOkna,
                                                 bool poufneWidoczne) {
    QString sql = QStringLiteral(
        "SELECT Rachunki.Rachunek, Rachunki.NrRach, Rachunki.Waluta, Rachunki.Identyfikator, Rachunki.Poufne, "
        "Rachunki.Aktywne FROM Rachunki, RachunkiDostepne WHERE Rachunki.NrRach = RachunkiDostepne.NrRach "
        "AND RachunkiDostepne.Numer = ?");
    // The same rules as in WarunekWyboru, here with 1 and 0 for the flags and with table names,
    // which the join needs.
    if (trybOkna != TrybCel) {
        sql += QStringLiteral(" AND Rachunki.Aktywne = 1");
        if (!poufneWidoczne) sql += QStringLiteral(" AND (Rachunki.Poufne = 0 OR Rachunki.Poufne IS NULL)");
    }
    sql += QStringLiteral(" ORDER BY Rachunki.Identyfikator");
    std::vector<RachunekOperatora> wynik;
    auto z = p.przygotuj(sql);
    // Parameters are numbered from 1 but the result columns below from 0, in the order of the
    // SELECT list; a column inserted there shifts every later index.
    z.bind(1, numerOperatora);
    while (z.krok()) {
        RachunekOperatora r;
        r.rachunek = z.wartosc(0).toString();
        r.nrRach = z.wartosc(1).toLongLong();
        r.waluta = z.wartosc(2).toString();
        r.identyfikator = z.wartosc(3).toString();
        r.poufne = z.wartosc(4).toLongLong() != 0;
        r.aktywne = z.wartosc(5).toLongLong() != 0;
        wynik.push_back(r);
    }
    return wynik;
}

} // namespace klient::rachunki
