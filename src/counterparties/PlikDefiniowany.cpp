/*
 * Imports and exports domestic counterparties as lines of text whose column numbers and separator
 * come from an UkladPliku. Both directions check the column numbers before they touch the file.
 * The import cuts each line into fields, cleans the account and plans either a change of the row
 * that holds it or a new row; the caller's question comes after the last line and before
 * ZapiszBazy, so a refusal leaves the table as it was. The export puts each row's values at the
 * numbered places and joins them with the same separator.
 */
#include "counterparties/PlikDefiniowany.h"

#include "common/base/Bledy.h"
#include "counterparties/Kontrahent.h"
#include "counterparties/PlikiKontrahentow.h"
#include "counterparties/StronaKodowa.h"
#include "db/Polaczenie.h"

#include <QCoreApplication>

#include <algorithm>

namespace klient::kontrahenci {
namespace {

// Column numbers count from 1, and 0, meaning that the file lacks the field, is allowed. The
// export sizes its list by these numbers and writes at number - 1, so it depends on this check.
void sprawdzUklad(const UkladPliku& u) {
    for (const int k : {u.nazwa[0], u.nazwa[1], u.nazwa[2], u.nazwa[3], u.nip, u.pesel, u.rachunek, u.identyfikator})
        if (k < 0 || k > NajwiecejKolumn)
            throw BladFormatu(9, QStringLiteral("Numer kolumny %1 spoza zakresu 0 - 30").arg(k), QStringLiteral("klient"));
}

// Turns the layout's number, counted from 1, into a list position; 0 or a number past the end
// gives an empty text.
QString pole(const QStringList& pola, int nr) { return nr <= 0 || nr > pola.size() ? QString() : pola.at(nr - 1); }

// The values of a stored row that the file carries: a field whose column is 0 is not in
// the file and keeps what the row holds (the second name line also takes the rest of a
// long first one).
WartosciImportu tylkoZPliku(WartosciImportu v, const UkladPliku& u, bool dlugaPierwsza) {
    // Removes the value instead of leaving it empty, since an empty one would be a value to store.
    // The account, the sort code and the bank's name are not among those removed.
    const auto bez = [&](int kolumna, Kolumna pole) {
        if (kolumna <= 0) v.usun(pole);
    };
    bez(u.nazwa[0], Kolumna::Nazwa_1);
    if (!dlugaPierwsza) bez(u.nazwa[1], Kolumna::Nazwa_2);
    bez(u.nazwa[2], Kolumna::Nazwa_3);
    bez(u.nazwa[3], Kolumna::Nazwa_4);
    bez(u.identyfikator, Kolumna::Bank_2);
    bez(u.nip, Kolumna::NIP);
    bez(u.pesel, Kolumna::PESEL);
    return v;
}

} // namespace

// Always returns NajwiecejKolumn fields, the missing ones empty, so column numbers within the
// range can be asked of a short line. With ";" the line "Jan; 12" gives "Jan", "12" and then empty
// fields; text beyond the last column is dropped. An empty separator gives empty fields only.
QStringList PolaLinii(const QString& linia, const QString& separator) {
    QStringList pola;
    QString reszta = linia;
    for (int i = 0; i < NajwiecejKolumn; ++i) {
        QString p;
        const qsizetype k = separator.isEmpty() ? -1 : reszta.indexOf(separator);
        if (separator.isEmpty()) {
            p.clear();
        } else if (k < 0) {
            p = reszta;
            reszta.clear();
        } else {
            p = reszta.left(k);
            reszta = reszta.mid(k + separator.size());
            // Double quotes become single ones first, so one test finds the enclosing pair of
            // either kind. The length test keeps a lone quote from being taken for both ends.
            p.replace(QLatin1Char('"'), QLatin1Char('\''));
            if (p.size() >= 2 && p.startsWith(QLatin1Char('\'')) && p.endsWith(QLatin1Char('\''))) p = p.mid(1, p.size() - 2);
        }
        p.replace(QLatin1Char('"'), QLatin1Char('\''));
        while (p.startsWith(QLatin1Char(' '))) p.remove(0, 1);
        while (p.endsWith(QLatin1Char(' '))) p.chop(1);
        pola << p;
    }
    return pola;
}

namespace {

// The fields of a stored row that a file of this layout replaces, as the question names them.
QStringList KolumnyZmiany(const UkladPliku& u) {
    // Must name the same columns as tylkoZPliku keeps, or the operator would agree to something
    // else than is done. The bank is listed without a condition because its values come from the
    // account.
    QStringList co;
    if (u.nazwa[0] > 0 || u.nazwa[1] > 0 || u.nazwa[2] > 0 || u.nazwa[3] > 0) co << QStringLiteral("nazwa");
    if (u.identyfikator > 0) co << QStringLiteral("identyfikator");
    if (u.nip > 0) co << QStringLiteral("NIP");
    if (u.pesel > 0) co << QStringLiteral("PESEL");
    co << QStringLiteral("numer i nazwa banku");
    return co;
}

} // namespace

// Only builds the text. `ile` is meant to be the number of planned changes, which the import
// passes to its confirming function.
QString PytanieOZmiane(int ile, const UkladPliku& u) {
    return QStringLiteral("W pliku jest kontrahentów o rachunkach już zapisanych w bazie: ") + QString::number(ile)
           + QStringLiteral("\nZ pliku zostaną zastąpione: ") + KolumnyZmiany(u).join(QStringLiteral(", "))
           + QStringLiteral(".\nPozostałe dane zostaną bez zmian.\nKontynuować ?");
}

WynikDefiniowanego ImportujDefiniowany(db::Polaczenie& p, const QString& sciezka, const UkladPliku& u,
                                       const std::function<bool(int)>& potwierdzZmiane,
                                       const std::function<void(const QString&)>& postep) {
    sprawdzUklad(u);
    const QByteArrayList linie = CzytajLinie(sciezka);
    WynikDefiniowanego w;
    BazaImportu baza(p, Krajowy);
    const KatalogBankow banki(p);
    int nr = 0;
    for (const QByteArray& b : linie) {
        ++nr;
        // The length is in bytes of the raw line; a line of 30 or fewer is neither split nor
        // counted, though progress is still reported for it.
        if (b.size() > 30) {
            ++w.rekordow;
            const QStringList pola = PolaLinii(LiniaZPliku(b), u.separator);
            QString konto = pole(pola, u.rachunek);
            // For an account with this prefix the part after the bar goes, and "PL" is removed
            // last: "[***]PL61 1090|abc" becomes "611090".
            if (konto.startsWith(QLatin1String("[***]"))) {
                konto.remove(QStringLiteral("[***]"));
                konto.remove(QLatin1Char(' '));
                if (const qsizetype k = konto.indexOf(QLatin1Char('|')); k >= 0) konto.truncate(k);
                konto.remove(QStringLiteral("PL"));
            }
            // A shorter account, or none because its column is 0, leaves the record counted as
            // read but not stored.
            if (konto.size() > 10) {
                QString nazwa[4];
                for (int i = 0; i < 4; ++i) nazwa[i] = pole(pola, u.nazwa[i]).replace(QLatin1Char(','), QLatin1Char(' '));
                const QString ident = pole(pola, u.identyfikator).remove(QLatin1Char('\''));
                // 13 characters hold ten digits with three hyphens between them, so the cut comes
                // before the separators are removed and the cut to 10 after.
                const QString nip = BezSeparatorow(pole(pola, u.nip).left(13));
                konto.remove(QLatin1Char('\''));
                konto.remove(QLatin1Char(' '));
                // Worked out after quotes and blanks are gone and before the account is cut, as
                // the test for 26 needs its true length. A 26-character account has its sort code
                // after two check digits; any other gives its first 8 characters.
                const QString numerBanku = konto.size() == 26 ? konto.mid(2, 8) : konto.left(8);
                konto.truncate(DlugoscRachunku);

                // When the file has no second name line, it takes characters 36 to 70 of the
                // first: a name of 40 characters is stored as 35 and 5.
                WartosciImportu v{{Kolumna::Bank_2, ident.left(35)},
                                  {Kolumna::Nazwa_1, nazwa[0].left(35)},
                                  {Kolumna::Nazwa_2, nazwa[1].left(35).isEmpty() ? nazwa[0].mid(35, 35) : nazwa[1].left(35)},
                                  {Kolumna::Nazwa_3, nazwa[2].left(35)},
                                  {Kolumna::Nazwa_4, nazwa[3].left(35)},
                                  {Kolumna::Rachunek, konto},
                                  {Kolumna::PESEL, pole(pola, u.pesel).left(11)},
                                  {Kolumna::NIP, nip.left(10)},
                                  {Kolumna::Bank_otrzymujacy, numerBanku}};
                // For a sort code the directory lacks, the bank's name is left out of the values
                // instead of being set empty.
                if (banki.jest(numerBanku)) v.ustaw(Kolumna::Bank_1, banki.nazwa(numerBanku));
                // A row of the account is this record's row, unless duplicate accounts are
                // allowed and its first name line differs: it then gets the file's fields.
                const QString pierwsza = nazwa[0].left(35).trimmed();
                const bool powielone = u.powieloneRachunki;
                const auto tenSam = [konto, pierwsza, powielone](const WierszImportu& r) {
                    return r.rachunek == konto && !(powielone && pierwsza != Tekst(r.nazwa[0]).trimmed());
                };
                // Made before v is moved into the plan. It serves both branches: as the change of
                // a row found now, and as the change to apply if the new row's account turns out
                // to be stored already.
                const WartosciImportu zmiana = tylkoZPliku(v, u, nazwa[0].size() > 35);
                const auto& istniejace = baza.wgRachunku(konto);
                // Only the first row of the account is tested.
                if (!istniejace.empty() && tenSam(baza.wiersze().at(static_cast<std::size_t>(istniejace.front())))) {
                    baza.zmien(istniejace.front(), zmiana);
                    ++w.zmieniono;
                } else {
                    // The country is set for a new row only; it is added after zmiana was made, so
                    // a changed row does not get it.
                    v.ustaw(Kolumna::Kraj, QStringLiteral("POLAND"));
                    baza.dodaj(std::move(v), [tenSam](const WierszImportu&, const WierszImportu& r) { return tenSam(r); }, zmiana);
                    ++w.wczytano;
                }
            }
        }
        if (postep) postep(QString::number(w.wczytano) + QLatin1Char('/') + QString::number(w.rekordow));
        if ((nr & 255) == 0) QCoreApplication::processEvents();
    }
    // Asked once for the whole file, and only when some row would change. Without a confirming
    // function the changes go ahead unasked.
    if (w.zmieniono > 0 && potwierdzZmiane && !potwierdzZmiane(w.zmieniono)) {
        w.anulowano = true;
        return w;   // the transaction is rolled back: nothing of the file is stored
    }
    ZapiszBazy(p, {&baza}, w);
    return w;
}

int EksportujDefiniowany(db::Polaczenie& p, const QString& sciezka, const UkladPliku& u) {
    sprawdzUklad(u);
    // The line is as wide as the highest column number: a name in 1 and an account in 4 make four
    // fields, with 2 and 3 empty.
    int kolumn = 0;
    for (const int k : {u.nazwa[0], u.nazwa[1], u.nazwa[2], u.nazwa[3], u.nip, u.pesel, u.rachunek, u.identyfikator})
        kolumn = std::max(kolumn, k);
    return ZapiszLinieZapytania(
        p, sciezka,
        QStringLiteral("SELECT Nazwa_1, Nazwa_2, Nazwa_3, Nazwa_4, NIP, PESEL, Rachunek, Bank_2 FROM Kontrahenci WHERE Typ = 0 "
                       "ORDER BY Nazwa_1, Nazwa_2, Nazwa_3, Nazwa_4"),
        [&](const db::Zapytanie& z) {
            // A row without an account gives an empty text in place of a line.
            if (z.tekst(6).trimmed().isEmpty()) return QString();
            QStringList pola(kolumn);
            // The separator and double quotes inside a value become blanks, so that a value cannot
            // start a new column: with ";" the name "A;B" is written as "A B". If two fields share
            // a column number, the one put in later stays.
            const auto wstaw = [&](int k, QString v) {
                if (k <= 0) return;
                v.replace(u.separator, QStringLiteral(" "));
                v.replace(QLatin1Char('"'), QLatin1Char(' '));
                pola[k - 1] = v;
            };
            for (int i = 0; i < 4; ++i) wstaw(u.nazwa[i], z.tekst(i));
            wstaw(u.nip, z.tekst(4));
            wstaw(u.pesel, z.tekst(5));
            wstaw(u.rachunek, z.tekst(6));
            wstaw(u.identyfikator, z.tekst(7));
            return pola.join(u.separator);
        },
        false);
}

} // namespace klient::kontrahenci
