// The controlled accounts of the tax offices (kind "U") and of social insurance ("Z"):
// rachkont.txt, the bank's whole list, brings RachKontr into line.
//
// A line longer than 10 characters: the kind in its first character, then from the
// third the comma-separated fields account, code, name line 1, name line 2, town,
// valid from, valid until, payment kind. Each field is trimmed and cut to its column
// (34, 3, 35, 35, 35, 10 for the dates, 2). A line may end after name line 1, after
// valid until or after the payment kind; one that ends after name line 2, the town or
// valid from loses that last field. The account and the code must each be followed by
// a comma, or the file is refused. Dates "yyyy-mm-dd" of ten characters; shorter ones
// give 2000-01-01 (from) and 2100-01-01 (until).
//
// What the list holds: the lines in file order, a line of the same account as the line
// before it dropped. The stored rows of every kind but "A" become exactly that list:
// each takes an equal line not yet taken (the oldest row first) and stays untouched;
// the others are deleted and the lines left over inserted. Rows of kind "A" are never
// deleted; an "A" line is inserted only when no equal "A" row is stored, so a second
// run of one file changes nothing. A file without any line leaves the table as it was
// and is refused. The whole change is one transaction.
#include "banktables/Importery.h"
#include "banktables/Parowanie.h"
#include "banktables/RamkaImportu.h"

#include "common/base/Bledy.h"
#include "common/base/Formatowanie.h"
#include "common/base/Funkcje.h"
#include "common/base/StronyKodowe.h"
#include "common/base/TekstBanku.h"
#include "db/Polaczenie.h"
#include "db/Transakcja.h"

#include <vector>

namespace klient::tabele {

namespace {

struct Kontrolowany {
    QString rachunek, typ, kod, nazwa1, nazwa2, adres;
    QDate od, do_;
    QString rodzaj;
};

constexpr int SzerRachunku = 34, SzerKodu = 3, SzerNazwy = 35, SzerDaty = 10, SzerRodzaju = 2;
const QDate DomyslneOd(2000, 1, 1);
const QDate DomyslneDo(2100, 1, 1);

QString przytnij(const QByteArray& b, int szer) { return PrzytnijSpacje(zWin1250(b)).left(szer); }

Kontrolowany czytaj(const QByteArray& linia, int nr) {
    Kontrolowany w;
    w.typ = PrzytnijSpacje(zWin1250(linia.left(1))).left(1);
    CiecieLinii c(linia.mid(2));
    const auto rachunek = c.doPrzecinka();
    const auto kod = rachunek ? c.doPrzecinka() : std::nullopt;
    if (!kod)
        throw BladFormatu(13, Uwaga(nr, QStringLiteral("brak przecinka po rachunku lub kodzie rachunku kontrolowanego")));
    w.rachunek = przytnij(*rachunek, SzerRachunku);
    w.kod = przytnij(*kod, SzerKodu);
    w.od = DomyslneOd;
    w.do_ = DomyslneDo;
    const auto nazwa1 = c.doPrzecinka();
    if (!nazwa1) {   // the line ends after name line 1
        w.nazwa1 = przytnij(c.reszta(), SzerNazwy);
        return w;
    }
    w.nazwa1 = przytnij(*nazwa1, SzerNazwy);
    const auto nazwa2 = c.doPrzecinka();
    if (!nazwa2) return w;
    w.nazwa2 = przytnij(*nazwa2, SzerNazwy);
    const auto adres = c.doPrzecinka();
    if (!adres) return w;
    w.adres = przytnij(*adres, SzerNazwy);
    const auto od = c.doPrzecinka();
    if (!od) return w;
    w.od = DataPola(przytnij(*od, SzerDaty), DomyslneOd);
    const auto do_ = c.doPrzecinka();
    if (!do_) {   // the line ends after valid until
        w.do_ = DataPola(przytnij(c.reszta(), SzerDaty), DomyslneDo);
        return w;
    }
    w.do_ = DataPola(przytnij(*do_, SzerDaty), DomyslneDo);
    const auto rodzaj = c.doPrzecinka();
    w.rodzaj = rodzaj ? przytnij(*rodzaj, SzerRodzaju) : zWin1250(c.reszta()).left(SzerRodzaju);
    return w;
}

bool rowne(const Kontrolowany& a, const Kontrolowany& b) {
    return a.rachunek == b.rachunek && a.typ == b.typ && a.kod == b.kod && a.nazwa1 == b.nazwa1
           && a.nazwa2 == b.nazwa2 && a.adres == b.adres && a.od == b.od && a.do_ == b.do_ && a.rodzaj == b.rodzaj;
}

struct Zapisany {
    qint64 numer;
    Kontrolowany w;
};

std::vector<Zapisany> zapisane(db::Polaczenie& p, const QString& warunek) {
    std::vector<Zapisany> r;
    db::Zapytanie z = p.przygotuj(QStringLiteral(
        "SELECT Numer, Rachunek, Typ, Kod, Nazwa, Nazwa_2, Adres, Data_od, Data_do, Rodzaj FROM RachKontr "
        "WHERE %1 ORDER BY Rachunek, Numer").arg(warunek));
    z.bind(1, QStringLiteral("A"));
    while (z.krok()) {
        Zapisany s;
        s.numer = z.liczba(0);
        s.w.rachunek = TekstKolumny(z.wartosc(1));
        s.w.typ = TekstKolumny(z.wartosc(2));
        s.w.kod = TekstKolumny(z.wartosc(3));
        s.w.nazwa1 = PrzytnijSpacje(TekstKolumny(z.wartosc(4)));
        s.w.nazwa2 = PrzytnijSpacje(TekstKolumny(z.wartosc(5)));
        s.w.adres = PrzytnijSpacje(TekstKolumny(z.wartosc(6)));
        s.w.od = DataZISO(TekstKolumny(z.wartosc(7)));
        s.w.do_ = DataZISO(TekstKolumny(z.wartosc(8)));
        s.w.rodzaj = TekstKolumny(z.wartosc(9));
        r.push_back(std::move(s));
    }
    return r;
}

} // namespace

WynikImportu TransmisjaRachunkiKontrolowane(db::Polaczenie& p, const QString& sciezka, const Postep& postep) {
    WynikImportu wynik;
    QList<QByteArray> linie;
    if (!WczytajPlik(sciezka, linie, wynik)) return wynik;

    std::vector<Kontrolowany> lista;
    const Ramka ramka(postep, QString(), wynik.linii);
    for (int k = 1; k <= wynik.linii; ++k) {
        const QByteArray& linia = linie[k - 1];
        if (linia.size() > 10) {
            Kontrolowany w = czytaj(linia, k);
            if (lista.empty() || lista.back().rachunek != w.rachunek) lista.push_back(std::move(w));
        }
        ramka.linia(k);
    }

    db::Transakcja t(p);
    const std::vector<Zapisany> sprawdzane = zapisane(p, QStringLiteral("Typ <> ?"));
    if (lista.empty() && !sprawdzane.empty())
        throw BladFormatu(13, QStringLiteral("Plik %1 nie zawiera żadnego rachunku, rachunki kontrolowane bez zmian")
                                  .arg(sciezka));

    const int ile = static_cast<int>(lista.size());
    auto jestA = [&](int i) {
        return lista[static_cast<std::size_t>(i)].typ.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0;
    };
    Parowanie<QString> para(ile), paraA(ile);
    for (int i = 0; i < ile; ++i) (jestA(i) ? paraA : para).dodaj(lista[static_cast<std::size_t>(i)].rachunek, i);

    std::vector<qint64> doUsuniecia;
    for (const Zapisany& s : sprawdzane)
        if (para.wez(s.w.rachunek, [&](int i) { return rowne(lista[static_cast<std::size_t>(i)], s.w); }) < 0)
            doUsuniecia.push_back(s.numer);
    wynik.usuniete = UsunWiersze(p, QStringLiteral("RachKontr"), QStringLiteral("Numer"), doUsuniecia);
    for (const Zapisany& s : zapisane(p, QStringLiteral("Typ = ?")))
        paraA.wez(s.w.rachunek, [&](int i) { return rowne(lista[static_cast<std::size_t>(i)], s.w); });

    db::Zapytanie dodaj = p.przygotuj(QStringLiteral(
        "INSERT INTO RachKontr (Adres, Nazwa, Nazwa_2, Typ, Kod, Data_od, Data_do, Rachunek, Rodzaj) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < ile; ++i) {
        if (!(jestA(i) ? paraA : para).wolny(i)) continue;
        const Kontrolowany& w = lista[static_cast<std::size_t>(i)];
        // Nazwa_2 and Adres are fixed-width columns: blank-padded.
        dodaj.bind(1, w.adres.leftJustified(SzerNazwy, QLatin1Char(' '))).bind(2, w.nazwa1);
        dodaj.bind(3, w.nazwa2.leftJustified(SzerNazwy, QLatin1Char(' '))).bind(4, w.typ).bind(5, w.kod);
        dodaj.bind(6, w.od).bind(7, w.do_).bind(8, w.rachunek).bind(9, w.rodzaj);
        Wykonaj(dodaj);
        ++wynik.dodane;
    }
    t.zatwierdz();
    return wynik;
}

} // namespace klient::tabele
