/*
 * Writes operations as comma-separated payment order lines, straight into a byte buffer. The
 * single-statement walk in zapiszOperacje goes through linia, batch files through liniaWsadowa;
 * both only fill an Opcje and hand it to zbuduj, which holds the whole layout. A change to a field
 * in zbuduj therefore reaches both kinds of file unless it is tied to an option.
 */
#include "statements/PlikElixir.h"

#include "statements/KodyOperacjiSwift.h"

#include <string>
#include <string_view>

namespace klient::wyciagi {

QString PlikElixir::nazwa() const { return masowe_ ? QStringLiteral("ELIXIR_MPS") : QStringLiteral("ELIXIR"); }

// Type 217 settles it without looking at the account; for other types, or a Null one, the virtual
// account decides. The text read into mps is not used here.
bool PlikElixir::platnoscMasowa(const PolaWyciagu& w) {
    const auto typ = w.liczba(K::TypOperacji);
    if (typ && *typ == 217) return true;
    TekstKolumny mps;
    return RachunekWirtualny(w, mps);
}

// The defaults describe the single-statement line. konto is borrowed, must outlive the call, and
// when null the reference takes the row's own account.
struct PlikElixir::Opcje {
    bool nrDok = false;
    bool wsadowy = false;
    Wsad wsad;
    const RachunekPliku* konto = nullptr;
};

// The flags stand in the order masowe, uznania210, zamiana. zbuduj does not look at masowe, so
// choosing the rows is left to the caller. An unknown name gives nullopt.
std::optional<PlikElixir::Wsad> PlikElixir::wsad(const QString& rodzaj) {
    if (rodzaj == QLatin1String("Elixir All")) return Wsad{};
    if (rodzaj == QLatin1String("Elixir All 2")) return Wsad{false, true, true};
    if (rodzaj == QLatin1String("Elixir masowe")) return Wsad{true, false, false};
    if (rodzaj == QLatin1String("MPS210")) return Wsad{true, true, false};
    return std::nullopt;
}

void PlikElixir::linia(BajtyWyjscia& l, const PolaWyciagu& w, bool nrDok) {
    Opcje o;
    o.nrDok = nrDok;
    zbuduj(l, w, o);
}

void PlikElixir::liniaWsadowa(BajtyWyjscia& l, const PolaWyciagu& w, const Wsad& wsad, const RachunekPliku& konto,
                              bool nrDok) {
    zbuduj(l, w, Opcje{nrDok, true, wsad, &konto});
}

void PlikElixir::zbuduj(BajtyWyjscia& l, const PolaWyciagu& wiersz, const Opcje& o) {
    // The line is appended field by field in the file's bytes; a column's text as stored
    // when it is ASCII. The buffers are kept from row to row.
    thread_local TekstKolumny mps, konto;
    // Steps through four columns by adding to the first one's number, so the four name columns,
    // like the four titles below, must stay consecutive in K.
    auto cztery = [&](K pierwsza) {
        l.append('"');
        for (int n = 0; n < 4; ++n) {
            if (n) l.append('|');
            wiersz.dopiszTekst1250(l, static_cast<K>(static_cast<int>(pierwsza) + n));
        }
        l.append('"');
    };
    // A column's text without the blanks around it.
    auto przyciety = [&](K k) {
        konto.czytaj(wiersz, k);
        konto.przytnij();
        konto.dopisz(l);
    };
    const auto kw = wiersz.kwotaLubNull(K::Kwota);
    const bool uznanie = kw && *kw >= Kwota();
    // Only credits are exchanged. Zero counts as a credit; a Null amount does not, so it keeps
    // "110", the payer first and an empty amount field.
    const bool zamiana = o.wsad.zamiana && uznanie;
    const bool maWirtualny = RachunekWirtualny(wiersz, mps);
    auto nadawca = [&] { przyciety(K::RachunekNadawcy); };
    auto odbiorca = [&] {
        if (maWirtualny) mps.dopisz(l);
        else przyciety(K::RachunekOdbiorcy);
    };
    auto nazwyNadawcy = [&] { cztery(K::NazwaNadawcy1); };
    auto nazwyOdbiorcy = [&] { cztery(K::NazwaOdbiorcy1); };

    // Both codes are four bytes long with their comma, which the fixed length relies on. Under
    // "Elixir All 2" a credit starts with "210" and puts the payee's account and names before the
    // payer's; under "MPS210" it gets "210" with the payer still first.
    l.append(o.wsad.uznania210 && uznanie ? "210," : "110,", 4);
    DopiszCyfryDaty(l, wiersz.data(K::DataKsiegowania), "yyyyMMdd");
    l.append(',');
    if (kw) DopiszKwoteWGroszach(l, *kw);
    l.append(",0,0,\"", 6);
    zamiana ? odbiorca() : nadawca();
    l.append("\",\"", 3);
    zamiana ? nadawca() : odbiorca();
    l.append("\",", 2);
    zamiana ? nazwyOdbiorcy() : nazwyNadawcy();
    l.append(',');
    zamiana ? nazwyNadawcy() : nazwyOdbiorcy();
    l.append(",0,0,\"", 6);
    // Start and end of each title within the buffer, kept as offsets because appending may move
    // the bytes.
    qsizetype tytuly[4][2];
    for (int t = 0; t < 4; ++t) {
        if (t) l.append('|');
        tytuly[t][0] = l.size();
        wiersz.dopiszTekst1250(l, static_cast<K>(static_cast<int>(K::Tytul1) + t));
        tytuly[t][1] = l.size();
    }
    // A split payment names /VAT/, /IDC/ and /INV/ in its titles read as one text. The
    // marks are ASCII, which no other character becomes in Windows-1250, so the titles'
    // bytes tell it as their text does.
    bool vat = false;
    const std::string_view wTytulach(l.constData() + tytuly[0][0], static_cast<std::size_t>(l.size() - tytuly[0][0]));
    // Titles without a slash cannot hold the marks, so they skip the copy. The copy leaves out the
    // bars, so "/VA" ending one title and "T/" starting the next still read as "/VAT/".
    if (wTytulach.find('/') != std::string_view::npos) {
        thread_local std::string razem;   // the buffer kept from row to row
        razem.clear();
        for (const auto& t : tytuly) razem.append(l.constData() + t[0], static_cast<std::size_t>(t[1] - t[0]));
        vat = razem.find("/VAT/") != std::string::npos && razem.find("/IDC/") != std::string::npos &&
              razem.find("/INV/") != std::string::npos;
    }
    // The batch line also wants a VAT account that is not blank and differs from the account
    // itself. Without konto the marks alone decide between "53" and "51".
    if (o.konto) vat = vat && !o.konto->vat.trimmed().isEmpty() && o.konto->vat != o.konto->rachunek;
    l.append(vat ? QByteArrayView("\",\"\",\"\",\"53\",\"") : QByteArrayView("\",\"\",\"\",\"51\",\""));
    // The reference.
    if (o.konto) l.dopiszWin1250(o.konto->rachunek);
    else wiersz.dopiszTekst1250(l, K::Rachunek);
    l.append('|');
    DopiszCyfryDaty(l, wiersz.data(K::DataNadania), "yyyyMMdd");
    if (o.nrDok) {
        const auto n = wiersz.liczba(K::NumerWyc);
        l.append('|');
        wiersz.dopiszTekst1250(l, K::Przekroj);
        wiersz.dopiszTekst1250(l, K::NumerDokumentu);
        l.append('|');
        if (n) DopiszLiczbe(l, *n);
        // The batch reference ends with the statement number; the single-statement one goes on
        // with the kind and a closing bar. A Null number leaves its place empty between the bars.
        if (!o.wsadowy) {
            l.append('|');
            wiersz.dopiszTekst1250(l, K::Rodzaj);
            l.append('|');
        }
    }
    l.append('"');
}

void PlikElixir::zapiszOperacje(WyjscieWyciagu& out, PrzebiegWyciagu& p) const {
    if (!naPoczatekWyciagu(p, true)) return;
    const PolaWyciagu& w = p.wiersz();
    for (; !p.rs.Eof(); p.rs.MoveNext()) {
        const auto n = w.liczba(K::NumerWyc);
        // Rows without a positive statement number are stepped over and do not end the walk;
        // wWyciagu is asked only about numbered rows. Skipped rows still reach zapamietaj, but
        // only written ones raise licznik.
        if (n && *n > 0) {
            if (!wWyciagu(p)) break;
            if (!masowe_ || platnoscMasowa(w)) {
                ++p.licznik;
                linia(out.bufor(), w, p.elixirNrDok);
                out.koniecLinii();
            }
        }
        p.zapamietaj();
    }
}

} // namespace klient::wyciagi
