/*
 * Domestic counterparties travel between table `Kontrahenci` and a text file here. On the way out,
 * a query and a row formatter go to ZapiszLinieZapytania, which writes the lines the formatter
 * returns. On the way in, CzytajLinie gives raw lines, RozbierzLinie takes them apart, and the
 * import trims, checks and compares them with the rows of a BazaImportu. ZapiszBazy stores the new
 * rows after the loop, so an exception on a bad line comes before anything is saved. The field
 * order and comma counts of the export are what RozbierzLinie recognises, so the two must change
 * together.
 */
#include "counterparties/PlikTekstowy.h"

#include "common/Banki.h"
#include "common/base/Bledy.h"
#include "counterparties/Kontrahent.h"
#include "counterparties/PlikiKontrahentow.h"
#include "counterparties/StronaKodowa.h"
#include "db/Polaczenie.h"

#include <QCoreApplication>

namespace klient::kontrahenci {
namespace {
// The quotes do not protect a comma, since RozbierzLinie splits at every one; BezPrzecinkow has to
// take commas out of the value first.
QString wCudzyslowie(const QString& v) { return QLatin1Char('"') + BezPrzecinkow(v) + QLatin1Char('"'); }
} // namespace

int EksportujKontrahentow(db::Polaczenie& p, const QString& sciezka, FormaEksportu forma) {
    return ZapiszLinieZapytania(
        p, sciezka,
        QStringLiteral("SELECT Nazwa_1, Nazwa_2, Nazwa_3, Nazwa_4, Bank_otrzymujacy, Rachunek, Bank_1, NIP, PESEL, Bank_2 "
                       "FROM Kontrahenci WHERE Typ = 0 ORDER BY Nazwa_1, Nazwa_2, Nazwa_3, Nazwa_4"),
        [forma](const db::Zapytanie& z) {
            // The indexes below follow the column order of the SELECT: 0 to 3 are the names, 5 the
            // account, 9 is Bank_2.
            const auto v = [&](int i) { return Wartosc(z, i); };
            if (v(0).trimmed().isEmpty()) return QString();
            QString konto = v(5);
            konto.remove(QLatin1Char(' '));
            bool pl = false;
            // An empty text leaves the row out of the file. Blanks are removed for this check
            // alone; the account is written as stored. Characters 3 to 10 of the account are its
            // sort code, and the length is tested first so that they exist.
            if (konto.size() != 26 || SprawdzNRB(konto, konto.mid(2, 8), pl, false) != NRBPoprawny) return QString();
            QStringList pola;
            if (forma == FormaEksportu::ZIdentyfikatorem) {
                for (const int i : {9, 0, 1, 2, 3, 5, 7, 8}) pola << wCudzyslowie(v(i));
                // These two make ten fields: the line ends in a quoted empty field and a comma,
                // the mark by which RozbierzLinie tells this form from the others.
                pola << QStringLiteral("\"\"") << QString();
            } else {
                for (const int i : {0, 1, 2, 3}) pola << wCudzyslowie(v(i));
                // Without the PESEL the line has seven commas, with it eight; RozbierzLinie
                // decides by that count whether a PESEL is there.
                pola << BezPrzecinkow(v(4)) << wCudzyslowie(v(5)) << wCudzyslowie(v(6)) << BezPrzecinkow(v(7));
                if (forma == FormaEksportu::ZPesel) pola << BezPrzecinkow(v(8));
            }
            return pola.join(QLatin1Char(','));
        });
}

LiniaKontrahenta RozbierzLinie(const QString& linia) {
    LiniaKontrahenta l;
    // A line without any comma is the fixed-column form. Positions count from 1, so the third name
    // (i = 2) starts at 71 and is read from index 70. The names fill 1 to 140, and the NIP is
    // whatever follows position 217.
    if (!linia.contains(QLatin1Char(','))) {
        const auto poz = [&](int od, int dl) { return linia.mid(od - 1, dl); };
        for (int i = 0; i < 4; ++i) l.nazwa[i] = poz(1 + 35 * i, 35);
        l.numerBanku = poz(141, 8);
        l.rachunek = poz(149, 34);
        l.nazwaBanku = poz(183, 35);
        l.nip = linia.size() >= 218 ? linia.mid(217) : QString();
        return l;
    }
    const QStringList pola = linia.split(QLatin1Char(','));
    const auto bezCudz = [](QString t) { return t.remove(QLatin1Char('"')); };
    const auto cudzNaSpacje = [](QString t) { return t.replace(QLatin1Char('"'), QLatin1Char(' ')); };
    // The identifier form of the export: nine quoted fields, the last empty, and a comma.
    if (pola.size() == 10 && pola.at(8) == QLatin1String("\"\"") && pola.at(9).isEmpty()) {
        l.identyfikator = cudzNaSpacje(pola.at(0));
        for (int i = 0; i < 4; ++i) l.nazwa[i] = cudzNaSpacje(pola.at(1 + i));
        l.rachunek = bezCudz(pola.at(5));
        l.nip = bezCudz(pola.at(6));
        l.pesel = bezCudz(pola.at(7));
        // This form has no sort code field, so it is cut out of a 26-character account; with
        // another length it stays empty.
        if (l.rachunek.trimmed().size() == 26) l.numerBanku = l.rachunek.trimmed().mid(2, 8);
        return l;
    }
    // Fields 1 to 7 count only when a comma follows them; the NIP is the rest after the
    // seventh comma up to the next one, and what follows that is the PESEL.
    const qsizetype n = pola.size() - 1;   // commas
    // A line "A,B,C" has two commas, so A and B become names and C is dropped. The default case
    // sees i from 0 to 3 and so stays inside `nazwa`.
    for (int i = 0; i < 7 && i < n; ++i) {
        const QString& f = pola.at(i);
        switch (i) {
        case 4: l.numerBanku = bezCudz(f); break;
        case 5: l.rachunek = bezCudz(f); break;
        case 6: l.nazwaBanku = cudzNaSpacje(f); break;
        default: l.nazwa[i] = cudzNaSpacje(f); break;
        }
    }
    if (n >= 7) {
        l.nip = pola.at(7);
        if (n >= 8) {
            l.nip = bezCudz(l.nip);
            l.pesel = bezCudz(pola.at(8)).trimmed();
        }
    }
    return l;
}

WynikImportu ImportujKontrahentow(db::Polaczenie& p, const QString& sciezka) {
    const QByteArrayList linie = CzytajLinie(sciezka);
    WynikImportu w;
    BazaImportu baza(p, Krajowy);
    const KatalogBankow banki(p);
    int nrLinii = 0;
    for (const QByteArray& b : linie) {
        ++nrLinii;
        // The length is that of the raw bytes. Such short lines are not counted as records, while
        // a longer line without an account is counted and then skipped.
        if (b.size() <= 10) continue;
        ++w.rekordow;
        LiniaKontrahenta l = RozbierzLinie(LiniaZPliku(b));
        for (QString& n : l.nazwa) n = n.trimmed();
        l.numerBanku = l.numerBanku.trimmed();
        l.rachunek = l.rachunek.trimmed();
        l.nazwaBanku = l.nazwaBanku.trimmed();
        l.identyfikator = l.identyfikator.trimmed();
        if (l.rachunek.isEmpty()) continue;
        // Thirteen characters hold a NIP written with dashes: "123-456-78-90" becomes
        // "1234567890". An empty one becomes "0", in the stored row and in the comparison key
        // alike.
        QString nip = l.nip.left(13);
        nip.remove(QLatin1Char('"'));
        nip = BezSeparatorow(nip);
        if (nip.isEmpty()) nip = QStringLiteral("0");
        const auto zaDlugie = [&](const QString& co) {
            return BladFormatu(13, QStringLiteral("Linia ") + QString::number(nrLinii) + QStringLiteral(": ") + co
                                       + QStringLiteral(" za długi"), QStringLiteral("klient"));
        };
        // Too long a value stops the import instead of being cut. The number in the message counts
        // skipped lines too, so it is the line's place in the file.
        if (l.numerBanku.size() > DlugoscNumeruBanku) throw zaDlugie(QStringLiteral("numer banku"));
        if (l.rachunek.size() > DlugoscRachunku) throw zaDlugie(QStringLiteral("rachunek"));
        if (nip.size() > DlugoscNIP) throw zaDlugie(QStringLiteral("NIP"));
        // Names are compared as they would be stored (cut to 35), so a file read twice adds nothing twice.
        QString klucz;
        for (const QString& n : l.nazwa) klucz += n.left(DlugoscNazwy);
        // The parts must stand in the same order as in `kluczWiersza`, or rows already stored
        // would no longer be recognised.
        klucz += l.numerBanku + nip;
        const auto kluczWiersza = [](const WierszImportu& r) { return NazwyWiersza(r) + r.numerBanku + Tekst(r.nip); };
        if (!baza.jestWiersz(l.rachunek, klucz, kluczWiersza)) {
            WartosciImportu v;
            DodajNazwy(v, l.nazwa);
            v.ustaw(Kolumna::Rachunek, l.rachunek);
            v.ustaw(Kolumna::NIP, nip);
            // The directory's name goes with a sort code it knows; the bank name from the file is
            // used just when the line gives no sort code.
            if (!l.numerBanku.isEmpty()) {
                v.ustaw(Kolumna::Bank_otrzymujacy, l.numerBanku);
                if (banki.jest(l.numerBanku)) v.ustaw(Kolumna::Bank_1, banki.nazwa(l.numerBanku));
            } else if (!l.nazwaBanku.isEmpty()) {
                v.ustaw(Kolumna::Bank_1, l.nazwaBanku);
            }
            if (!l.pesel.isEmpty()) v.ustaw(Kolumna::PESEL, l.pesel);
            if (!l.identyfikator.isEmpty()) v.ustaw(Kolumna::Bank_2, l.identyfikator);
            v.ustaw(Kolumna::Kraj, QStringLiteral("POLAND"));
            baza.dodaj(std::move(v), TenSamKlucz(l.rachunek, klucz, kluczWiersza));
            ++w.wczytano;
        }
        if ((nrLinii & 255) == 0) QCoreApplication::processEvents();
    }
    ZapiszBazy(p, {&baza}, w);
    return w;
}

} // namespace klient::kontrahenci
