#include "statements/PlikElixir.h"

#include "statements/KodyOperacjiSwift.h"

#include <utility>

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
    auto w = [](const QString& t) { return QLatin1Char('"') + t + QLatin1Char('"'); };
    auto cztery = [&](K a, K b, K c, K d) {
        return wiersz.tekst(a) + QLatin1Char('|') + wiersz.tekst(b) + QLatin1Char('|') + wiersz.tekst(c) + QLatin1Char('|') +
               wiersz.tekst(d);
    };
    const auto kw = wiersz.kwotaLubNull(K::Kwota);
    const bool uznanie = kw && *kw >= Kwota();
    const QString wirtualny = RachunekWirtualny(wiersz.wartosc(K::Mps));
    const QString tytul[4] = {wiersz.tekst(K::Tytul1), wiersz.tekst(K::Tytul2), wiersz.tekst(K::Tytul3),
                              wiersz.tekst(K::Tytul4)};
    const QString tytuly = tytul[0] + tytul[1] + tytul[2] + tytul[3];
    bool vat = tytuly.contains(QLatin1String("/VAT/")) && tytuly.contains(QLatin1String("/IDC/")) &&
               tytuly.contains(QLatin1String("/INV/"));
    if (o.konto) vat = vat && !o.konto->vat.trimmed().isEmpty() && o.konto->vat != o.konto->rachunek;
    QString ref = (o.konto ? o.konto->rachunek : wiersz.tekst(K::Rachunek)) + QLatin1Char('|') +
                  wiersz.data(K::DataNadania, "yyyyMMdd");
    if (o.nrDok) {
        const auto n = wiersz.liczba(K::NumerWyc);
        ref += QLatin1Char('|') + wiersz.tekst(K::Przekroj) + wiersz.tekst(K::NumerDokumentu) + QLatin1Char('|') +
               (n ? QString::number(*n) : QString());
        if (!o.wsadowy) ref += QLatin1Char('|') + wiersz.tekst(K::Rodzaj) + QLatin1Char('|');
    }
    QString nadawca = wiersz.tekst(K::RachunekNadawcy).trimmed();
    QString odbiorca = wirtualny.isEmpty() ? wiersz.tekst(K::RachunekOdbiorcy).trimmed() : wirtualny;
    QString nazwyNadawcy = cztery(K::NazwaNadawcy1, K::NazwaNadawcy2, K::NazwaNadawcy3, K::NazwaNadawcy4);
    QString nazwyOdbiorcy = cztery(K::NazwaOdbiorcy1, K::NazwaOdbiorcy2, K::NazwaOdbiorcy3, K::NazwaOdbiorcy4);
    if (o.wsad.zamiana && uznanie) {
        std::swap(nadawca, odbiorca);
        std::swap(nazwyNadawcy, nazwyOdbiorcy);
    }
    const QStringList pola{o.wsad.uznania210 && uznanie ? QStringLiteral("210") : QStringLiteral("110"),
                           wiersz.data(K::DataKsiegowania, "yyyyMMdd"),
                           kw ? KwotaWGroszach(*kw) : QString(),
                           QStringLiteral("0"),
                           QStringLiteral("0"),
                           w(nadawca),
                           w(odbiorca),
                           w(nazwyNadawcy),
                           w(nazwyOdbiorcy),
                           QStringLiteral("0"),
                           QStringLiteral("0"),
                           w(tytul[0] + QLatin1Char('|') + tytul[1] + QLatin1Char('|') + tytul[2] + QLatin1Char('|') + tytul[3]),
                           w(QString()),
                           w(QString()),
                           w(vat ? QStringLiteral("53") : QStringLiteral("51")),
                           w(ref)};
    return pola.join(QLatin1Char(','));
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
