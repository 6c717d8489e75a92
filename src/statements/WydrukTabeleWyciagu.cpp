/*
 * Turns the rows of a history recordset into the header row and the numbered lines that a banded
 * report prints. WypelnijTabeleWyciagu clears the operator's old rows, writes the header from the
 * account row, then walks the history once and inserts a line for each row that `wybrany` accepts.
 * The opening balance goes on the first line and the closing balance is added to the last one
 * after the walk, except for the kind Biezacy, which carries neither. Everything happens between
 * opening the transaction and `zatwierdz`, so an error on the way leaves before the commit.
 */
#include "statements/WydrukTabeleWyciagu.h"

#include "common/base/Bledy.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/MaskaRachunku.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "db/Transakcja.h"
#include "statements/WydrukWspolne.h"

#include <limits>

namespace klient::wyciagi {

namespace {

const QString kKwota = QStringLiteral("Kwota");
const QString kSaldo = QStringLiteral("Saldo");
const QString kData = QStringLiteral("Data_ksiegowania");

// Gives a money column as a whole number of units, which SQL can sort by sign and size. A null
// stays NULL and does not become 0.
QVariant kwotaDoBazy(const db::Recordset& r, const QString& pole) {
    return r.jestNull(pole) ? QVariant() : QVariant(qint64(r.kwota(pole).jednostki()));
}
// A money value as the tables keep it as text: two decimals, decimal comma.
QString tekstKwoty(const db::Recordset& r, const QString& pole) {
    return r.jestNull(pole) ? QString() : r.kwota(pole).tekst(2);
}
// Joins two text columns; the two null values fill the places of Polacz4 that a pair does not use.
QString polacz2(const db::Recordset& r, const QString& l1, const QString& l2) {
    return Polacz4(r.value(l1), r.value(l2), QVariant(), QVariant());
}

// Tests one row at a time, so the rows of a statement or a range need not stand together in the
// history.
bool wybrany(const db::Recordset& w, const WyborWierszy& wybor) {
    switch (wybor.rodzaj) {
    case RodzajWydruku::Numer:
        return WierszWyciagu(w, wybor.numer, wybor.rok);
    case RodzajWydruku::Okres: {
        // A row without a booking date belongs to no range and is dropped before its date is read.
        if (w.jestNull(kData)) return false;
        const QDate d = w.data(kData);
        return d >= wybor.od && d <= wybor.do_;
    }
    case RodzajWydruku::Biezacy:
        return true;
    }
    return false;
}

// Writes the one header row. The values are bound by position, so a new column needs its name, its
// placeholder and its value at the same place. The rate columns are spelled differently in the
// account row (Oprocentownie) and in the table (Oprocentowanie).
void zapiszNaglowek(db::Polaczenie& p, const db::Recordset& r, const WyborWierszy& wybor, const QString& klucz) {
    const Globalne& g = G();
    const QString bfg = r.tekst(QStringLiteral("BFG"));
    QVariant identyfikator = r.value(QStringLiteral("Identyfikator"));
    // For a date range the identifier is bound as stored; the other kinds bind it as text.
    if (wybor.rodzaj != RodzajWydruku::Okres) identyfikator = r.tekst(QStringLiteral("Identyfikator"));
    p.wykonaj(QStringLiteral("INSERT INTO NaglowekWyciagu (Bank1, Bank2, Bank3, Bank4, Lp, Rachunek, Nazwa1, Nazwa2, "
                             "Nazwa3, Nazwa4, Opis, Waluta, Oprocentowanie_MA, Oprocentowanie_WN, Identyfikator, BFG) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {g.NazwaBanku1, g.NazwaBanku2, g.NazwaBanku3, QString(), klucz,
               RachunekGrupami(r.tekst(QStringLiteral("Rachunek"))), r.value(QStringLiteral("Nazwa_nadawcy_1")),
               r.value(QStringLiteral("Nazwa_nadawcy_2")), r.value(QStringLiteral("Nazwa_nadawcy_3")),
               r.value(QStringLiteral("Nazwa_nadawcy_4")), r.tekst(QStringLiteral("Nazwa")).left(35),
               r.value(QStringLiteral("Waluta")), r.value(QStringLiteral("Oprocentownie_MA")),
               r.value(QStringLiteral("Oprocentownie_Wn")), identyfikator,
               bfg == QLatin1String("T")   ? g.TekstBFGTak
               : bfg == QLatin1String("N") ? g.TekstBFGNie
                                           : QStringLiteral(" ")});
}

} // namespace

QString KluczOperatora(int numerOperatora) { return QString::number(numerOperatora); }

// `mps` is trimmed before the test, so a value of blanks alone adds no second account.
QString RachunekZMps(const QString& rachunek, const QString& mps) {
    const QString wirtualny = mps.trimmed();
    QString t = MaskaRachunku(rachunek);
    if (!wirtualny.isEmpty()) t += QStringLiteral("  <W> ") + MaskaRachunku(wirtualny);
    return t;
}

// Expects `rachunki` on the account row and moves `wyciagi` to its end without restoring the row.
// The order of the walk becomes `kolej`, so the recordset's own order decides which line is first
// and which is last.
WynikWypelnienia WypelnijTabeleWyciagu(db::Polaczenie& p, db::Recordset& wyciagi, const db::Recordset& rachunki,
                                       const WyborWierszy& wybor, int numerOperatora) {
    const QString klucz = KluczOperatora(numerOperatora);
    WynikWypelnienia wynik;
    db::Transakcja t(p);
    p.wykonaj(QStringLiteral("DELETE FROM WydrukWyciagu WHERE Lp = ?"), {klucz});
    p.wykonaj(QStringLiteral("DELETE FROM NaglowekWyciagu WHERE Lp = ?"), {klucz});
    zapiszNaglowek(p, rachunki, wybor, klucz);

    // Row id of the last line inserted; 0 means that none was written and there is nothing to
    // update after the walk.
    qint64 ostatnia = 0;
    Kwota saldoOstatniej;
    if (wyciagi.RecordCount() > 0) wyciagi.MoveFirst();
    while (!wyciagi.Eof()) {
        if (!wybrany(wyciagi, wybor)) {
            wyciagi.MoveNext();
            continue;
        }
        const Kwota kwota = wyciagi.kwota(kKwota);
        // A negative amount is a debit; zero counts as a credit.
        const bool wn = kwota < Kwota();
        // The opening balance stands on the first line only; the current statement has none.
        QVariant saldoPoczatkowe;
        if (wybor.rodzaj != RodzajWydruku::Biezacy) {
            // The stored balance already includes the operation, so the amount is taken off again:
            // a first row with +300.00 and a balance of 1300.00 opens at 1000.00. Later lines get
            // 0, while the kind Biezacy leaves NULL. A null balance or amount on the first line
            // stops the fill.
            if (wynik.linie > 0)
                saldoPoczatkowe = qint64(0);
            else if (wyciagi.jestNull(kSaldo) || wyciagi.jestNull(kKwota))
                throw Blad(94, QStringLiteral("Nieprawidłowe użycie wartości Null"), kSaldo);
            else
                saldoPoczatkowe = qint64((wyciagi.kwota(kSaldo) - kwota).jednostki());
        }
        // Line numbers must fit in 16 bits: 32767 lines are accepted and the next selected row
        // raises the overflow error, before the counter moves.
        if (wynik.linie == std::numeric_limits<qint16>::max())
            throw Blad(6, QStringLiteral("Przepełnienie"), QStringLiteral("WydrukWyciagu"));
        ++wynik.linie;
        // The other party is the recipient for a debit and the sender for a credit; names and
        // account number are taken from the same side.
        const QString strona = wn ? QStringLiteral("Nazwa_odbiorcy_%1") : QStringLiteral("Nazwa_nadawcy_%1");
        const QString rachunek = wyciagi.tekst(wn ? QStringLiteral("Rachunek_odbiorcy") : QStringLiteral("Rachunek_nadawcy"));
        QString rachunekLinii;
        // Numer and Okres lay the number into the mask and add the virtual account, Numer after
        // trimming it. Biezacy keeps the number as stored.
        switch (wybor.rodzaj) {
        case RodzajWydruku::Numer:
            rachunekLinii = RachunekZMps(rachunek.trimmed(), wyciagi.tekst(QStringLiteral("MPS")));
            break;
        case RodzajWydruku::Okres:
            rachunekLinii = RachunekZMps(rachunek, wyciagi.tekst(QStringLiteral("MPS")));
            break;
        case RodzajWydruku::Biezacy:
            rachunekLinii = rachunek;
            break;
        }
        const QDate data = wyciagi.data(kData);
        // `Kwota` keeps its sign, while the debit and credit columns hold positive values: -200.00
        // gives KwotaWn 200.00 and KwotaMa 0. SaldoKoncowe starts as 0 on each line and is
        // replaced on the last one after the loop. As in the header, values are matched to columns
        // by position.
        p.wykonaj(QStringLiteral("INSERT INTO WydrukWyciagu (SaldoPoczatkowe, kolej, Kwota, Saldo, Prowizja, Tytul1, "
                                 "Tytul2, KwotaWn, KwotaMa, Kontrahent1, Kontrahent2, Rachunek, Odsetki_wn, Odsetki_ma, "
                                 "Data_ksiegowania, Data_waluty, Nr_dokumentu, Lp, SaldoKoncowe) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {saldoPoczatkowe, wynik.linie, kwotaDoBazy(wyciagi, kKwota), kwotaDoBazy(wyciagi, kSaldo),
                   tekstKwoty(wyciagi, QStringLiteral("Prowizja")),
                   polacz2(wyciagi, QStringLiteral("Tytul_1"), QStringLiteral("Tytul_2")),
                   polacz2(wyciagi, QStringLiteral("Tytul_3"), QStringLiteral("Tytul_4")),
                   qint64((wn ? -kwota : Kwota()).jednostki()), qint64((wn ? Kwota() : kwota).jednostki()),
                   polacz2(wyciagi, strona.arg(1), strona.arg(2)), polacz2(wyciagi, strona.arg(3), strona.arg(4)),
                   rachunekLinii, tekstKwoty(wyciagi, QStringLiteral("Odsetki_WN")),
                   tekstKwoty(wyciagi, QStringLiteral("Odsetki_MA")), DataWydruku(data),
                   DataWydruku(wyciagi.data(QStringLiteral("DataNadania"))),
                   wyciagi.tekst(QStringLiteral("Numer_dokumentu")) + wyciagi.tekst(QStringLiteral("Przekroj")), klucz,
                   qint64(0)});
        // Must be read straight after the INSERT, before another insert replaces it. The UPDATE
        // below uses it as `Klucz`.
        ostatnia = p.ostatniRowid();
        if (wybor.rodzaj != RodzajWydruku::Biezacy) {
            // Any selected line could turn out to be the last, so each needs a balance, not just
            // the final one.
            if (wyciagi.jestNull(kSaldo)) throw Blad(94, QStringLiteral("Nieprawidłowe użycie wartości Null"), kSaldo);
            saldoOstatniej = wyciagi.kwota(kSaldo);
        }
        // The date of the last row in the walk, which is the latest date only if the recordset is
        // sorted by it.
        wynik.dataOstatniej = data;
        wyciagi.MoveNext();
    }
    if (ostatnia != 0 && wybor.rodzaj != RodzajWydruku::Biezacy)
        p.wykonaj(QStringLiteral("UPDATE WydrukWyciagu SET SaldoKoncowe = ? WHERE Klucz = ?"),
                  {qint64(saldoOstatniej.jednostki()), ostatnia});
    t.zatwierdz();
    return wynik;
}

} // namespace klient::wyciagi
