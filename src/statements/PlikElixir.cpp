#include "statements/PlikElixir.h"

#include "statements/KodyOperacjiSwift.h"


namespace klient::wyciagi {

QString PlikElixir::nazwa() const { return masowe_ ? QStringLiteral("ELIXIR_MPS") : QStringLiteral("ELIXIR"); }

bool PlikElixir::platnoscMasowa(const PolaWyciagu& w) {
    const auto typ = w.liczba(K::TypOperacji);
    return (typ && *typ == 217) || !RachunekWirtualny(w.wartosc(K::Mps)).isEmpty();
}

struct PlikElixir::Opcje {
    bool nrDok = false;
    bool wsadowy = false;
    Wsad wsad;
    const RachunekPliku* konto = nullptr;
};

std::optional<PlikElixir::Wsad> PlikElixir::wsad(const QString& rodzaj) {
    if (rodzaj == QLatin1String("Elixir All")) return Wsad{};
    if (rodzaj == QLatin1String("Elixir All 2")) return Wsad{false, true, true};
    if (rodzaj == QLatin1String("Elixir masowe")) return Wsad{true, false, false};
    if (rodzaj == QLatin1String("MPS210")) return Wsad{true, true, false};
    return std::nullopt;
}

QString PlikElixir::linia(const PolaWyciagu& w, bool nrDok) {
    Opcje o;
    o.nrDok = nrDok;
    return zbuduj(w, o);
}

QString PlikElixir::liniaWsadowa(const PolaWyciagu& w, const Wsad& wsad, const RachunekPliku& konto, bool nrDok) {
    return zbuduj(w, Opcje{nrDok, true, wsad, &konto});
}

QString PlikElixir::zbuduj(const PolaWyciagu& wiersz, const Opcje& o) {
    // The line is appended field by field into one buffer reserved for it, the columns'
    // text decoded straight into it.
    QString l;
    l.reserve(512);
    auto cztery = [&](K a, K b, K c, K d) {
        l += QLatin1Char('"');
        wiersz.dopiszTekst(l, a);
        l += QLatin1Char('|');
        wiersz.dopiszTekst(l, b);
        l += QLatin1Char('|');
        wiersz.dopiszTekst(l, c);
        l += QLatin1Char('|');
        wiersz.dopiszTekst(l, d);
        l += QLatin1Char('"');
    };
    // A column's text without the blanks around it.
    auto przyciety = [&](K k) {
        const qsizetype od = l.size();
        wiersz.dopiszTekst(l, k);
        qsizetype koniec = l.size();
        while (koniec > od && l.at(koniec - 1).isSpace()) --koniec;
        l.truncate(koniec);
        qsizetype poczatek = od;
        while (poczatek < koniec && l.at(poczatek).isSpace()) ++poczatek;
        l.remove(od, poczatek - od);
    };
    const auto kw = wiersz.kwotaLubNull(K::Kwota);
    const bool uznanie = kw && *kw >= Kwota();
    const bool zamiana = o.wsad.zamiana && uznanie;
    const QString wirtualny = RachunekWirtualny(wiersz.wartosc(K::Mps));
    auto nadawca = [&] { przyciety(K::RachunekNadawcy); };
    auto odbiorca = [&] {
        if (wirtualny.isEmpty()) przyciety(K::RachunekOdbiorcy);
        else l += wirtualny;
    };
    auto nazwyNadawcy = [&] { cztery(K::NazwaNadawcy1, K::NazwaNadawcy2, K::NazwaNadawcy3, K::NazwaNadawcy4); };
    auto nazwyOdbiorcy = [&] { cztery(K::NazwaOdbiorcy1, K::NazwaOdbiorcy2, K::NazwaOdbiorcy3, K::NazwaOdbiorcy4); };

    l += o.wsad.uznania210 && uznanie ? QLatin1String("210,") : QLatin1String("110,");
    DopiszDzien(l, wiersz.data(K::DataKsiegowania));
    l += QLatin1Char(',');
    if (kw) DopiszKwoteWGroszach(l, *kw);
    l += QLatin1String(",0,0,\"");
    zamiana ? odbiorca() : nadawca();
    l += QLatin1String("\",\"");
    zamiana ? nadawca() : odbiorca();
    l += QLatin1String("\",");
    zamiana ? nazwyOdbiorcy() : nazwyNadawcy();
    l += QLatin1Char(',');
    zamiana ? nazwyNadawcy() : nazwyOdbiorcy();
    l += QLatin1String(",0,0,\"");
    const qsizetype tytuly = l.size();
    wiersz.dopiszTekst(l, K::Tytul1);
    l += QLatin1Char('|');
    wiersz.dopiszTekst(l, K::Tytul2);
    l += QLatin1Char('|');
    wiersz.dopiszTekst(l, K::Tytul3);
    l += QLatin1Char('|');
    wiersz.dopiszTekst(l, K::Tytul4);
    // A split payment names /VAT/, /IDC/ and /INV/ in its titles read as one text.
    bool vat = false;
    if (QStringView(l).sliced(tytuly).contains(QLatin1Char('/'))) {
        thread_local QString razem;   // the buffer kept from row to row
        razem.resize(0);
        for (const K t : {K::Tytul1, K::Tytul2, K::Tytul3, K::Tytul4}) wiersz.dopiszTekst(razem, t);
        vat = razem.contains(QLatin1String("/VAT/")) && razem.contains(QLatin1String("/IDC/")) &&
              razem.contains(QLatin1String("/INV/"));
    }
    if (o.konto) vat = vat && !o.konto->vat.trimmed().isEmpty() && o.konto->vat != o.konto->rachunek;
    l += vat ? QLatin1String("\",\"\",\"\",\"53\",\"") : QLatin1String("\",\"\",\"\",\"51\",\"");
    // The reference.
    if (o.konto) l += o.konto->rachunek;
    else wiersz.dopiszTekst(l, K::Rachunek);
    l += QLatin1Char('|');
    DopiszDzien(l, wiersz.data(K::DataNadania));
    if (o.nrDok) {
        const auto n = wiersz.liczba(K::NumerWyc);
        l += QLatin1Char('|');
        wiersz.dopiszTekst(l, K::Przekroj);
        wiersz.dopiszTekst(l, K::NumerDokumentu);
        l += QLatin1Char('|');
        if (n) l += QString::number(*n);
        if (!o.wsadowy) {
            l += QLatin1Char('|');
            wiersz.dopiszTekst(l, K::Rodzaj);
            l += QLatin1Char('|');
        }
    }
    l += QLatin1Char('"');
    return l;
}

void PlikElixir::zapiszOperacje(WyjscieWyciagu& out, PrzebiegWyciagu& p) const {
    if (!naPoczatekWyciagu(p, true)) return;
    const PolaWyciagu& w = p.wiersz();
    for (; !p.rs.Eof(); p.rs.MoveNext()) {
        const auto n = w.liczba(K::NumerWyc);
        if (n && *n > 0) {
            if (!wWyciagu(p)) break;
            if (!masowe_ || platnoscMasowa(w)) {
                ++p.licznik;
                out.linia(linia(w, p.elixirNrDok));
            }
        }
        p.zapamietaj();
    }
}

} // namespace klient::wyciagi
