// Deposit kinds (lokaty.txt -> Typy_lokat) and the client's numbers at the bank
// (alias.txt -> Alias). The file is read whole into a work list first; then, in one
// transaction, each stored row is paired with the first entry of its number not yet
// paired: a row without an entry is deleted, a paired row is rewritten when its values
// differ, and the entries left over are inserted. An empty list empties the table.
#include "banktables/Importery.h"
#include "banktables/Parowanie.h"
#include "banktables/RamkaImportu.h"

#include "common/base/Bledy.h"
#include "common/base/Formatowanie.h"
#include "common/base/StronyKodowe.h"
#include "common/base/TekstBanku.h"
#include "db/Polaczenie.h"
#include "db/Transakcja.h"

#include <QSet>

#include <vector>

namespace klient::tabele {

namespace {

// Holds either a line of the file or, for comparison, the values of a stored row; in the second
// case `numer` is left at 0.
struct Lokata {
    qint64 numer = 0;
    QString konto, subkonto, opis;
    Kwota kwotaMin, kwotaMax;
    QString odnawialna, link;
};

// Widths of the columns of Typy_lokat.
constexpr int SzerKonto = 8, SzerSubkonto = 18, SzerOpis = 100, SzerOdnawialna = 10, SzerLink = 100;

// A field the line no longer has becomes an empty text, so a caller that must tell missing from
// empty has to test the piece first.
QString pole(const std::optional<QByteArray>& kawalek) {
    return kawalek ? CzystePole(zWin1250(*kawalek)) : QString();
}

// One line of lokaty.txt; nullopt when the line has no number. Throws BladFormatu when
// the number is not a number.
std::optional<Lokata> czytajLokate(const QByteArray& linia, int nr) {
    // The pieces are cut from left to right, so the order of the calls below is the order of the
    // fields in the line.
    CiecieLinii c(linia);
    const QString numer = pole(c.doPrzecinka());
    if (numer.isEmpty()) return std::nullopt;
    const auto liczba = LiczbaCala(numer);
    // This gives up the whole file, unlike a field that is too long, which refuses only its line.
    // It happens before the transaction opens, so the table is untouched.
    if (!liczba)
        throw BladFormatu(13, Uwaga(nr, QStringLiteral("numer typu lokaty nie jest liczbą: %1").arg(numer)));
    Lokata l;
    l.numer = LiczbaZPola(numer);
    // These texts end at quote, comma, quote rather than at a bare comma, so a comma inside a name
    // does not split it.
    const QByteArray cudzyslowPrzecinekCudzyslow = QByteArrayLiteral("\",\"");
    l.konto = pole(c.doOgranicznika(cudzyslowPrzecinekCudzyslow));
    l.subkonto = pole(c.doOgranicznika(cudzyslowPrzecinekCudzyslow));
    // Cut to the column width instead of being refused: of 120 characters the first 100 are kept.
    // That is why the width checks in AktualizujLokaty leave this field out.
    l.opis = pole(c.doCudzyslowuIPrzecinka()).left(SzerOpis);
    l.kwotaMin = KwotaZPola(pole(c.doPrzecinka()));
    l.kwotaMax = KwotaZPola(pole(c.doPrzecinka()));
    const auto odnawialna = c.doPrzecinka();
    // Only a line that ends before this field gets "yes"; a field that is present keeps its own
    // text.
    l.odnawialna = odnawialna ? pole(odnawialna) : QStringLiteral("yes");
    if (c.doPrzecinka()) c.pomin(1);   // a field not read, and the quote opening the link
    l.link = pole(c.doOgranicznika(cudzyslowPrzecinekCudzyslow));
    return l;
}

// The number is not compared, because the pairing has already matched it. The description from the
// file is already cut to its width here, so a long one does not cause a rewrite at each import.
bool takaSama(const Lokata& a, const Lokata& b) {
    return a.konto == b.konto && a.subkonto == b.subkonto && a.opis == b.opis && a.kwotaMin == b.kwotaMin
           && a.kwotaMax == b.kwotaMax && a.odnawialna == b.odnawialna && a.link == b.link;
}

// NULL counts as zero, so a row with a NULL amount is not rewritten merely because the file gives
// 0.
Kwota kwotaKolumny(const db::Zapytanie& z, int i) {
    return Kwota::zJednostek(z.jestNull(i) ? 0 : z.liczba(i));
}

} // namespace

// Reading, progress calls and notices are finished before the transaction opens, so an event loop
// run by `postep` never runs while the table is half changed.
WynikImportu AktualizujLokaty(db::Polaczenie& p, const QString& sciezka, const Postep& postep) {
    WynikImportu wynik;
    QList<QByteArray> linie;
    if (!WczytajPlik(sciezka, linie, wynik)) return wynik;

    std::vector<Lokata> lista;
    QSet<qint64> odrzucone;   // numbers of refused lines: their stored rows stay as they are
    const Ramka ramka(postep, QStringLiteral("Typy lokat  "), wynik.linii);
    for (int k = 1; k <= wynik.linii; ++k) {
        ramka.linia(k);
        const auto l = czytajLokate(linie[k - 1], k);
        if (!l) continue;
        // Names the first field that does not fit; one is enough to refuse the line.
        QString za;
        if (l->konto.size() > SzerKonto) za = QStringLiteral("konto");
        else if (l->subkonto.size() > SzerSubkonto) za = QStringLiteral("subkonto");
        else if (l->odnawialna.size() > SzerOdnawialna) za = QStringLiteral("odnawialna");
        else if (l->link.size() > SzerLink) za = QStringLiteral("link");
        if (!za.isEmpty()) {
            wynik.uwagi << Uwaga(k, QStringLiteral("za długie pole %1 typu lokaty %2, linia pominięta").arg(za).arg(l->numer));
            odrzucone.insert(l->numer);
            continue;
        }
        lista.push_back(*l);
    }

    Parowanie<qint64> para(static_cast<int>(lista.size()));
    for (int i = 0; i < static_cast<int>(lista.size()); ++i) para.dodaj(lista[static_cast<std::size_t>(i)].numer, i);

    db::Transakcja t(p);
    db::Zapytanie zmien = p.przygotuj(QStringLiteral(
        "UPDATE Typy_lokat SET Konto = ?, Subkonto = ?, Opis = ?, KwotaMin = ?, KwotaMax = ?, Odnawialna = ?, "
        "Link = ? WHERE rowid = ?"));
    // Serves both the UPDATE and the INSERT: their first seven parameters must stay in the same
    // order. The eighth differs, being the rowid in one and the number in the other.
    auto wiazWartosci = [](db::Zapytanie& z, const Lokata& l) {
        z.bind(1, l.konto).bind(2, l.subkonto).bind(3, l.opis).bind(4, l.kwotaMin).bind(5, l.kwotaMax);
        z.bind(6, l.odnawialna).bind(7, l.link);
    };
    {
        db::Zapytanie z = p.przygotuj(QStringLiteral(
            "SELECT rowid, Numer, Konto, Subkonto, Opis, KwotaMin, KwotaMax, Odnawialna, Link FROM Typy_lokat "
            "ORDER BY rowid"));
        // Changes are only collected during the walk and applied after it, so the SELECT does not
        // step through rows that are being altered.
        std::vector<std::pair<qint64, int>> zmiany;   // rowid, entry
        std::vector<qint64> doUsuniecia;
        while (z.krok()) {
            const qint64 id = z.liczba(0);
            // A row without a number can match no entry, so it goes.
            if (z.jestNull(1)) {
                doUsuniecia.push_back(id);
                continue;
            }
            const qint64 numer = z.liczba(1);
            const int i = para.wez(numer);
            if (i < 0) {
                // With number 7 on one accepted and one refused line, the first stored row of 7 is
                // paired and a second one is kept, since it may belong to the refused line.
                if (!odrzucone.contains(numer)) doUsuniecia.push_back(id);
                continue;
            }
            Lokata stara;
            stara.konto = z.tekst(2);
            stara.subkonto = z.tekst(3);
            stara.opis = z.tekst(4);
            stara.kwotaMin = kwotaKolumny(z, 5);
            stara.kwotaMax = kwotaKolumny(z, 6);
            stara.odnawialna = z.tekst(7);
            stara.link = z.tekst(8);
            if (!takaSama(stara, lista[static_cast<std::size_t>(i)])) zmiany.emplace_back(id, i);
        }
        for (const auto& [id, i] : zmiany) {
            wiazWartosci(zmien, lista[static_cast<std::size_t>(i)]);
            zmien.bind(8, id);
            Wykonaj(zmien);
            ++wynik.zmienione;
        }
        wynik.usuniete = UsunWiersze(p, QStringLiteral("Typy_lokat"), QStringLiteral("rowid"), doUsuniecia);
    }
    db::Zapytanie dodaj = p.przygotuj(QStringLiteral(
        "INSERT INTO Typy_lokat (Konto, Subkonto, Opis, KwotaMin, KwotaMax, Odnawialna, Link, Numer) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < static_cast<int>(lista.size()); ++i) {
        // Entries claimed by a stored row were dealt with above; only the unclaimed ones are new.
        if (!para.wolny(i)) continue;
        const Lokata& l = lista[static_cast<std::size_t>(i)];
        wiazWartosci(dodaj, l);
        dodaj.bind(8, l.numer);
        Wykonaj(dodaj);
        ++wynik.dodane;
    }
    // Refused lines do not prevent this: the accepted ones are still applied.
    t.zatwierdz();
    return wynik;
}

// The number is the only value handled, so a row is either kept or deleted, never rewritten, and
// `zmienione` stays 0.
WynikImportu AktualizujAliasy(db::Polaczenie& p, const QString& sciezka, const Postep& postep) {
    WynikImportu wynik;
    QList<QByteArray> linie;
    if (!WczytajPlik(sciezka, linie, wynik)) return wynik;

    std::vector<qint64> lista;
    const Ramka ramka(postep, QStringLiteral("Numer "), wynik.linii);
    for (int k = 1; k <= wynik.linii; ++k) {
        ramka.linia(k);
        const QString linia = zWin1250(linie[k - 1]);
        // Passes over empty lines and also those of a single character, even a digit.
        if (linia.size() < 2) continue;
        lista.push_back(LiczbaZPola(linia));
    }
    Parowanie<qint64> para(static_cast<int>(lista.size()));
    for (int i = 0; i < static_cast<int>(lista.size()); ++i) para.dodaj(lista[static_cast<std::size_t>(i)], i);

    db::Transakcja t(p);
    std::vector<qint64> doUsuniecia;
    {
        db::Zapytanie z = p.przygotuj(QStringLiteral("SELECT rowid, Numer FROM Alias ORDER BY rowid"));
        // The column is read as text but compared by numeric value, so a row stored as "0012"
        // pairs with the entry 12 and stays as it is written.
        while (z.krok())
            if (para.wez(static_cast<qint64>(Val(z.tekst(1)))) < 0) doUsuniecia.push_back(z.liczba(0));
    }
    // Runs after the block above has ended the SELECT on the same table.
    wynik.usuniete = UsunWiersze(p, QStringLiteral("Alias"), QStringLiteral("rowid"), doUsuniecia);
    db::Zapytanie dodaj = p.przygotuj(QStringLiteral("INSERT INTO Alias (Numer) VALUES (?)"));
    for (int i = 0; i < static_cast<int>(lista.size()); ++i) {
        if (!para.wolny(i)) continue;
        // Written back as plain decimal text, so a new row carries no leading zeros.
        dodaj.bind(1, QString::number(lista[static_cast<std::size_t>(i)]));
        Wykonaj(dodaj);
        ++wynik.dodane;
    }
    t.zatwierdz();
    return wynik;
}

} // namespace klient::tabele
