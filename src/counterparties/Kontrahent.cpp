/*
 * Shared steps for counterparty rows: splitting a stored account, cleaning texts, stamping new
 * rows, finding a repeated NIP and deleting. The functions work on the current row of the set they
 * are given. Setting values leaves them pending; only the cleaning of a chosen row and the
 * deletion write to the database here.
 */
#include "counterparties/Kontrahent.h"

#include "common/base/Clock.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "db/Recordset.h"
#include "transfers/Numeracja.h"

namespace klient::kontrahenci {

QString NipDoPokazania(const QString& nip) { return nip.trimmed() == QLatin1String("0") ? QString() : nip; }


// Tells the account layouts apart by length, by a dash and by where the sort code sits. Text
// shorter than the cut gives an empty rest, since mid past the end returns nothing.
PodzialRachunku PodzielRachunek(const QString& a, const QString& s) {
    PodzialRachunku p;
    const bool bezKreski = !a.contains(QLatin1Char('-'));
    // Counts characters from 1, so od(11) starts behind 2 check digits and 8 of the sort code.
    const auto od = [&](int znak) { return a.mid(znak - 1); };
    if (bezKreski && a.size() >= 19 && a.size() <= 21) {
        if (s.startsWith(QLatin1String("102")) && a.mid(2, 8) == s) {
            p.lk = a.left(2);
            p.reszta = od(11);
        } else {
            p.reszta = od(10);
        }
    } else if (a.size() == 26) {
        // For 26 characters with the sort code at places 3 to 10, or without a dash, the split is
        // 2, 8 and 16.
        if (a.mid(2, 8) == s || bezKreski) {
            p.lk = a.left(2);
            p.reszta = od(11);
        } else {
            // Here the account has a dash: when the sort code comes first, it and the character
            // behind it are dropped, otherwise the whole text is kept.
            p.reszta = a.left(8) == s ? od(10) : a;
        }
    } else {
        // Any other length loses its first nine characters: "10101023-26-139-5" gives "26-139-5"
        // and no check digits.
        p.reszta = od(10);
    }
    return p;
}

QString NazwyZeZnakamiLinii(const db::Recordset& rs) {
    QString t;
    for (const char* k : {"Nazwa_1", "Nazwa_2", "Nazwa_3", "Nazwa_4"}) t += QLatin1Char('\n') + rs.tekst(QLatin1String(k));
    return t;
}

bool UsunCudzyslowy(db::Recordset& rs, const QString& kolumna, bool zmieniono, bool przecinki) {
    if (rs.Bof() || rs.Eof()) return false;
    const QString w = rs.tekst(kolumna);
    if (w.isEmpty()) return zmieniono;
    // Nothing is set when there is nothing to replace, and the flag passed in is handed back, so a
    // chain of calls remembers an earlier change.
    if (!w.contains(QLatin1Char('"')) && !(przecinki && w.contains(QLatin1Char(',')))) return zmieniono;
    QString n = w;
    n.replace(QLatin1Char('"'), QLatin1Char(' '));
    if (przecinki) n.replace(QLatin1Char(','), QLatin1Char(' '));
    rs.setValue(kolumna, n);
    return true;
}

bool OczyscWybrany(db::Recordset& rs, bool przecinki) {
    bool z = false;
    for (const char* k : {"Tytul_1", "Tytul_2", "Tytul_3", "Tytul_4", "Nazwa_1", "Nazwa_2", "Nazwa_3", "Nazwa_4"})
        z = UsunCudzyslowy(rs, QLatin1String(k), z, przecinki);
    // One write covers all eight columns. With no current row each call returned false, so nothing
    // is written.
    if (z) rs.UpdateBatch(db::adAffectCurrent);
    return z;
}

// Expects the new row to be current already. The number is drawn through the connection, while the
// row itself stays pending until the editor saves it.
void UstawNowyKrajowy(db::Recordset& rs, db::Polaczenie& p) {
    rs.setValue(QStringLiteral("Data"), Teraz());
    rs.setValue(QStringLiteral("Numer_kontrahenta"), przelewy::DajNumerKontrahenta(p));
    rs.setValue(QStringLiteral("Kraj"), QStringLiteral("POLSKA"));
    rs.setValue(QStringLiteral("Typ"), int(Krajowy));
    rs.setValue(QStringLiteral("Nazwa_1"), QStringLiteral("?"));
    rs.setValue(QStringLiteral("Uzytkownik"), G().OpisOperatora.left(50));
    rs.setValue(QStringLiteral("zrodlo"), QStringLiteral("dane z faktury"));
    rs.setValue(QStringLiteral("Rachunek"), QString());
    rs.setValue(QStringLiteral("Bank_otrzymujacy"), QString());
    rs.setValue(QStringLiteral("Zus"), false);
}

void UstawNowyZagraniczny(db::Recordset& rs, db::Polaczenie& p) {
    rs.setValue(QStringLiteral("Data"), Teraz());
    rs.setValue(QStringLiteral("Numer_kontrahenta"), przelewy::DajNumerKontrahenta(p));
    rs.setValue(QStringLiteral("Kraj"), QStringLiteral("NIEMCY"));
    rs.setValue(QStringLiteral("Typ"), int(Zagraniczny));
    rs.setValue(QStringLiteral("Rachunek"), QString());
    rs.setValue(QStringLiteral("Bank_otrzymujacy"), NumerBankuZagranicznego);
    rs.setValue(QStringLiteral("Zus"), false);
}

void UstawTekst(db::Recordset& rs, const QString& pole, const QString& tekst) {
    if (rs.tekst(pole) != tekst || (rs.jestNull(pole) && !tekst.isEmpty())) rs.setValue(pole, tekst);
}

QString IstniejacyZNIP(const db::Recordset& rs, const QString& nip) {
    if (nip.isEmpty() || nip == QLatin1String("0") || rs.RecordCount() == 0) return QString();
    // The search walks over a clone, so the row being edited stays current in the list. Rows
    // marked as deleted are passed over.
    auto klon = rs.Clone();
    for (klon->MoveFirst(); !klon->Eof(); klon->MoveNext())
        if (klon->EditMode() != db::adEditDelete && klon->tekst(QStringLiteral("NIP")) == nip) break;
    if (klon->Eof() || klon->liczba(QStringLiteral("Numer_kontrahenta")) == rs.liczba(QStringLiteral("Numer_kontrahenta")))
        return QString();
    QString nazwy;
    for (int i = 1; i <= 3; ++i)
        if (const QString n = klon->tekst(QStringLiteral("Nazwa_%1").arg(i)); !n.isEmpty()) nazwy += n + QLatin1Char(' ');
    nazwy += klon->tekst(QStringLiteral("Nazwa_4"));
    return QStringLiteral("Już istnieje w bazie kontrahent:\r\nNIP: ") + klon->tekst(QStringLiteral("NIP"))
           + QStringLiteral("\r\nrachunek: ") + klon->tekst(QStringLiteral("Rachunek")) + QStringLiteral("\r\nnazwa: ")
           + nazwy;
}

void UsunBiezacy(db::Recordset& rs) {
    rs.Delete();
    try {
        rs.UpdateBatch(db::adAffectCurrent);
    } catch (...) {
        // Takes the pending deletion back so that the row stays in the list, then passes the error
        // on; a caller's transaction is then not committed.
        rs.CancelBatch(db::adAffectCurrent);
        throw;
    }
    // Moves off the deleted row: after deleting the last of three, MoveNext reaches the end and
    // MoveLast picks the second. An emptied list is left alone.
    if (rs.RecordCount() > 0) {
        rs.MoveNext();
        if (rs.Eof()) rs.MoveLast();
    }
}

QString Tekst(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

} // namespace klient::kontrahenci
