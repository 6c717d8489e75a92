/*
 * Foreign counterparties are written in two line forms and read back from one of them or from
 * fixed columns. Both exports share one query and differ in the formatter they give to
 * ZapiszLinieZapytania. The import runs CzytajLinie, RozbierzLinieZagranicznego, the checks and
 * the duplicate test line by line, and ZapiszBazy stores the result after the loop. The comma
 * form's field order is fixed in both EksportujZagranicznych and the parser, and must stay the
 * same in the two.
 */
#include "counterparties/PlikZagraniczny.h"

#include "common/base/Bledy.h"
#include "counterparties/Kontrahent.h"
#include "counterparties/PlikiKontrahentow.h"
#include "counterparties/StronaKodowa.h"
#include "db/Polaczenie.h"

#include <QCoreApplication>

namespace klient::kontrahenci {
namespace {

// Both exports address these columns by number (3 is the first name, 7 the account, 2 the NIP), so
// changing the order here changes both files.
const char* const kZapytanie =
    "SELECT Bank_1, Bank_2, NIP, Nazwa_1, Nazwa_2, Nazwa_3, Nazwa_4, Rachunek, Kraj FROM Kontrahenci WHERE Typ = 2 "
    "ORDER BY Nazwa_1, Nazwa_2, Nazwa_3, Nazwa_4";

} // namespace

int EksportujDew(db::Polaczenie& p, const QString& sciezka) {
    return ZapiszLinieZapytania(p, sciezka, QLatin1String(kZapytanie), [](const db::Zapytanie& z) {
        if (Wartosc(z, 3).trimmed().isEmpty()) return QString();
        QString linia;
        // Nine quoted fields in the order of the query, with a semicolon after each, the last
        // included. Blanks leave the account (7); inner double quotes become apostrophes and
        // semicolons are dropped, so that a value cannot end its field early.
        for (int i = 0; i < 9; ++i) {
            // A bank's name of several lines keeps a blank between them.
            QString v = JednaLinia(Wartosc(z, i));
            if (i == 7) v.remove(QLatin1Char(' '));
            v.replace(QLatin1Char('"'), QLatin1Char('\''));
            v.remove(QLatin1Char(';'));
            linia += QLatin1Char('"') + v + QStringLiteral("\";");
        }
        linia.remove(QLatin1Char('\r'));
        return linia.remove(QLatin1Char('\n'));
    });
}

int EksportujZagranicznych(db::Polaczenie& p, const QString& sciezka) {
    return ZapiszLinieZapytania(p, sciezka, QLatin1String(kZapytanie), [](const db::Zapytanie& z) {
        if (Wartosc(z, 3).trimmed().isEmpty()) return QString();
        QString linia;
        // Names, country, account, Bank_1 and Bank_2 each end in a comma, which makes eight; the
        // NIP follows unquoted. The parser counts on these eight commas.
        for (const int i : {3, 4, 5, 6, 8, 7, 0, 1}) linia += QLatin1Char('"') + BezPrzecinkow(Wartosc(z, i)) + QStringLiteral("\",");
        return linia + BezPrzecinkow(Wartosc(z, 2));
    });
}

LiniaZagranicznego RozbierzLinieZagranicznego(const QString& linia) {
    LiniaZagranicznego l;
    // The targets stand in the order of the comma form; both branches below fill them by index.
    QString* pola[8] = {&l.nazwa[0], &l.nazwa[1], &l.nazwa[2], &l.nazwa[3], &l.kraj, &l.rachunek, &l.swift, &l.nazwaBanku};
    if (!linia.contains(QLatin1Char(','))) {
        // Start positions count from 1. The loop stops after seven entries: the fixed form has no
        // bank name, and its NIP is whatever follows position 217.
        static const int od[8] = {1, 36, 71, 106, 141, 149, 183, 0};
        static const int dl[8] = {35, 35, 35, 35, 8, 34, 35, 0};
        for (int i = 0; i < 7; ++i) *pola[i] = linia.mid(od[i] - 1, dl[i]);
        l.nip = linia.size() >= 218 ? linia.mid(217) : QString();
        return l;
    }
    const QStringList cz = linia.split(QLatin1Char(','));
    const qsizetype przecinkow = cz.size() - 1;
    // A field counts when a comma follows it: a line with three commas fills three names and drops
    // the rest. The NIP therefore needs eight commas before it.
    for (int i = 0; i < 8 && i < przecinkow; ++i) *pola[i] = QString(cz.at(i)).replace(QLatin1Char('"'), QLatin1Char(' '));
    if (przecinkow >= 8) l.nip = przecinkow >= 9 ? QString(cz.at(8)).remove(QLatin1Char('"')) : cz.at(8);
    return l;
}

WynikImportu ImportujZagranicznych(db::Polaczenie& p, const QString& sciezka) {
    const QByteArrayList linie = CzytajLinie(sciezka);
    WynikImportu w;
    BazaImportu baza(p, Zagraniczny);
    int nr = 0;
    for (const QByteArray& b : linie) {
        ++nr;
        // Measured in raw bytes, before decoding; such lines are not counted as records.
        if (b.size() < 10) continue;
        ++w.rekordow;
        LiniaZagranicznego l = RozbierzLinieZagranicznego(LiniaZPliku(b));
        for (QString* v : {&l.nazwa[0], &l.nazwa[1], &l.nazwa[2], &l.nazwa[3], &l.kraj, &l.rachunek, &l.swift,
                           &l.nazwaBanku, &l.nip})
            *v = v->trimmed();
        if (l.rachunek.isEmpty()) continue;
        // Cut to 13 characters first, then freed of "-", "." and blanks, so the limit below
        // applies to what would be stored. An empty number becomes "0".
        QString nip = BezSeparatorow(l.nip.left(13));
        if (nip.isEmpty()) nip = QStringLiteral("0");
        if (l.rachunek.size() > DlugoscRachunku || nip.size() > DlugoscNIP)
            throw BladFormatu(13, QStringLiteral("Linia %1: ").arg(nr)
                                      + (nip.size() > DlugoscNIP ? QStringLiteral("numer identyfikacyjny za długi")
                                                                 : QStringLiteral("rachunek za długi")),
                              QStringLiteral("klient"));
        // Cut before the key is built, so that the key is compared with names and countries in
        // their stored width.
        for (QString& n : l.nazwa) n.truncate(DlugoscNazwy);
        l.kraj.truncate(DlugoscKraju);
        // The parts must follow the order in `kluczWiersza`. SWIFT and bank name are not among
        // them: a line that differs from a known row in those alone adds nothing.
        const QString klucz = l.nazwa[0] + l.nazwa[1] + l.nazwa[2] + l.nazwa[3] + l.kraj + nip;
        const auto kluczWiersza = [](const WierszImportu& r) { return NazwyWiersza(r) + r.kraj + Tekst(r.nip); };
        if (!baza.jestWiersz(l.rachunek, klucz, kluczWiersza)) {
            WartosciImportu v;
            DodajNazwy(v, l.nazwa);
            v.ustaw(Kolumna::Rachunek, l.rachunek);
            v.ustaw(Kolumna::NIP, nip);
            // The file carries no sort code, so a fixed value takes its column. Bank_1 holds the
            // SWIFT code and Bank_2 the bank's name, as the export reads them.
            v.ustaw(Kolumna::Bank_otrzymujacy, NumerBankuZagranicznego);
            if (!l.swift.isEmpty()) v.ustaw(Kolumna::Bank_1, l.swift);
            if (!l.nazwaBanku.isEmpty()) v.ustaw(Kolumna::Bank_2, l.nazwaBanku);
            v.ustaw(Kolumna::Kraj, l.kraj);
            baza.dodaj(std::move(v), TenSamKlucz(l.rachunek, klucz, kluczWiersza));
            ++w.wczytano;
        }
        if ((nr & 255) == 0) QCoreApplication::processEvents();
    }
    ZapiszBazy(p, {&baza}, w);
    return w;
}

} // namespace klient::kontrahenci
