// The tax-form symbols: form_us.txt, the bank's whole list, brings FormularzeUS into
// line.
//
// A line longer than one character: symbol, valid from, valid until and the kind and
// period code, separated by commas, each trimmed (the code, when it ends the line, as
// it stands). A line may end after valid until or after the code; a symbol or valid
// from not followed by a comma is dropped with what follows. Dates "yyyy-mm-dd" of ten
// characters, shorter ones give 2000-01-01 and 2100-01-01. A code of two characters is
// the kind and the period flag; otherwise its first two characters, trimmed, are the
// kind and the third is the flag. A symbol longer than the column's 8 characters
// refuses the line.
//
// What the list holds: the lines in file order, a line of the same symbol as the line
// before it dropped. The stored rows become exactly that list: each takes an equal line
// not yet taken and stays untouched; the others are deleted and the lines left over
// inserted, in one transaction. A file without any line leaves the table as it was and
// is refused.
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

struct Formularz {
    QString symbol;
    QDate od, do_;
    QString rodzaj, okr;
};

constexpr int SzerSymbolu = 8, SzerDaty = 10;
const QDate DomyslneOd(2000, 1, 1);
const QDate DomyslneDo(2100, 1, 1);

QString przytnij(const QByteArray& b) { return PrzytnijSpacje(zWin1250(b)); }

Formularz czytaj(const QByteArray& linia) {
    Formularz f;
    f.od = DomyslneOd;
    f.do_ = DomyslneDo;
    CiecieLinii c(linia);
    const auto symbol = c.doPrzecinka();
    if (!symbol) return f;
    f.symbol = przytnij(*symbol);
    const auto od = c.doPrzecinka();
    if (!od) return f;
    f.od = DataPola(przytnij(*od).left(SzerDaty), DomyslneOd);
    const auto do_ = c.doPrzecinka();
    if (!do_) {   // the line ends after valid until
        f.do_ = DataPola(przytnij(c.reszta()).left(SzerDaty), DomyslneDo);
        return f;
    }
    f.do_ = DataPola(przytnij(*do_).left(SzerDaty), DomyslneDo);
    const auto kodPole = c.doPrzecinka();
    const QString kod = kodPole ? przytnij(*kodPole) : zWin1250(c.reszta());
    if (kod.size() == 2) {
        f.rodzaj = kod.left(1);
        f.okr = kod.mid(1, 1);
    } else {
        f.rodzaj = PrzytnijSpacje(kod.left(2));
        f.okr = kod.mid(2, 1);
    }
    return f;
}

bool rowne(const Formularz& a, const Formularz& b) {
    return a.symbol == b.symbol && a.od == b.od && a.do_ == b.do_ && a.rodzaj == b.rodzaj && a.okr == b.okr;
}

} // namespace

WynikImportu TransmisjaFormularzeUS(db::Polaczenie& p, const QString& sciezka, const Postep& postep) {
    WynikImportu wynik;
    QList<QByteArray> linie;
    if (!WczytajPlik(sciezka, linie, wynik)) return wynik;

    std::vector<Formularz> lista;
    const Ramka ramka(postep, QString(), wynik.linii);
    for (int k = 1; k <= wynik.linii; ++k) {
        const QByteArray& linia = linie[k - 1];
        if (linia.size() > 1) {
            Formularz f = czytaj(linia);
            if (f.symbol.size() > SzerSymbolu)
                wynik.uwagi << Uwaga(k, QStringLiteral("za długi symbol formularza %1, linia pominięta").arg(f.symbol));
            else if (lista.empty() || lista.back().symbol != f.symbol)
                lista.push_back(std::move(f));
        }
        ramka.linia(k);
    }

    db::Transakcja t(p);
    struct Zapisany {
        qint64 id;
        Formularz f;
    };
    std::vector<Zapisany> zapisane;
    {
        db::Zapytanie z = p.przygotuj(QStringLiteral(
            "SELECT rowid, Symbol, Data_od, Data_do, Rodzaj, OKR FROM FormularzeUS ORDER BY Symbol, rowid"));
        while (z.krok()) {
            Zapisany s;
            s.id = z.liczba(0);
            s.f.symbol = TekstKolumny(z.wartosc(1));
            s.f.od = DataZISO(TekstKolumny(z.wartosc(2)));
            s.f.do_ = DataZISO(TekstKolumny(z.wartosc(3)));
            s.f.rodzaj = TekstKolumny(z.wartosc(4));
            s.f.okr = TekstKolumny(z.wartosc(5));
            zapisane.push_back(std::move(s));
        }
    }
    if (lista.empty() && !zapisane.empty())
        throw BladFormatu(13, QStringLiteral("Plik %1 nie zawiera żadnego formularza, formularze US bez zmian")
                                  .arg(sciezka));

    const int ile = static_cast<int>(lista.size());
    Parowanie<QString> para(ile);
    for (int i = 0; i < ile; ++i) para.dodaj(lista[static_cast<std::size_t>(i)].symbol, i);

    std::vector<qint64> doUsuniecia;
    for (const Zapisany& s : zapisane)
        if (para.wez(s.f.symbol, [&](int i) { return rowne(lista[static_cast<std::size_t>(i)], s.f); }) < 0)
            doUsuniecia.push_back(s.id);
    wynik.usuniete = UsunWiersze(p, QStringLiteral("FormularzeUS"), QStringLiteral("rowid"), doUsuniecia);
    db::Zapytanie dodaj = p.przygotuj(
        QStringLiteral("INSERT INTO FormularzeUS (Symbol, Data_od, Data_do, Rodzaj, OKR) VALUES (?, ?, ?, ?, ?)"));
    for (int i = 0; i < ile; ++i) {
        if (!para.wolny(i)) continue;
        const Formularz& f = lista[static_cast<std::size_t>(i)];
        dodaj.bind(1, f.symbol).bind(2, f.od).bind(3, f.do_).bind(4, f.rodzaj).bind(5, f.okr);
        Wykonaj(dodaj);
        ++wynik.dodane;
    }
    t.zatwierdz();
    return wynik;
}

} // namespace klient::tabele
