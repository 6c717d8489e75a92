#include "statements/PlikMT940.h"

#include "common/base/Bledy.h"
#include "common/base/Formatowanie.h"
#include "statements/KodyOperacjiSwift.h"

#include <cstdint>
#include <type_traits>

namespace klient::wyciagi {

QString PlikMT940::nazwa() const { return miesiac_ ? QStringLiteral("MT940Miesiac") : QStringLiteral("MT940"); }

QString PlikMT940::kwota(Kwota k) {
    QString t;
    dopiszKwote(t, k);
    return t;
}

namespace {

// What "#0.00" gives for an amount, written directly where it is not below zero.
template <typename Tekst>
void kwotaWzorem(Tekst& t, Kwota k) {
    if (k < Kwota()) {
        const QString w = FormatujWzorcem(k, QStringLiteral("#0.00"));
        if constexpr (std::is_same_v<Tekst, QString>) t += w;
        else t.dopiszWin1250(w);   // digits, a sign and a comma
        return;
    }
    const std::int64_t grosze = k.zaokraglona(2).jednostki() / (Kwota::Skala / 100);
    const int reszta = static_cast<int>(grosze % 100);
    DopiszLiczbe(t, grosze / 100);
    const char ulamek[3] = {',', static_cast<char>('0' + reszta / 10), static_cast<char>('0' + reszta % 10)};
    if constexpr (std::is_same_v<Tekst, QString>) t.append(QLatin1StringView(ulamek, 3));
    else t.append(ulamek, 3);
}

} // namespace

void PlikMT940::dopiszKwote(QString& t, Kwota k) { kwotaWzorem(t, k); }
void PlikMT940::dopiszKwote(BajtyWyjscia& t, Kwota k) { kwotaWzorem(t, k); }

QString PlikMT940::linia60(const PolaWyciagu& w, const RachunekPliku& r) {
    const auto saldo = w.kwotaLubNull(K::Saldo);
    const auto kw = w.kwotaLubNull(K::Kwota);
    if (!saldo || !kw) throw Blad(94, QStringLiteral("Brak salda lub kwoty pierwszej operacji wyciągu"));
    Kwota otwarcie = *saldo - *kw;
    QString znak = QStringLiteral("C");
    if (!(otwarcie > Kwota())) {
        znak = QStringLiteral("D");
        otwarcie = -otwarcie;
    }
    return QStringLiteral(":60F:") + znak + CyfryDaty(w.dataWymagana(K::DataKsiegowania), "yyMMdd") + r.waluta +
           kwota(otwarcie);
}

namespace {

// The other party's four name lines: the payer's of a credit, the payee's of a debit.
constexpr K kNazwy[2][4] = {{K::NazwaNadawcy1, K::NazwaNadawcy2, K::NazwaNadawcy3, K::NazwaNadawcy4},
                            {K::NazwaOdbiorcy1, K::NazwaOdbiorcy2, K::NazwaOdbiorcy3, K::NazwaOdbiorcy4}};

} // namespace

void PlikMT940::Operacja::czytaj(const PolaWyciagu& wiersz) {
    w = &wiersz;
    kwota = wiersz.kwotaLubNull(K::Kwota);
    ksiegowania = wiersz.dataWymagana(K::DataKsiegowania);
    przekroj.czytaj(wiersz, K::Przekroj);
    numerDokumentu.czytaj(wiersz, K::NumerDokumentu);
    odbiorca = kwota && *kwota < Kwota();
    nazwa.czytaj(wiersz, kNazwy[odbiorca][0]);
    konto.czytaj(wiersz, odbiorca ? K::RachunekOdbiorcy : K::RachunekNadawcy);
    wirtualny = RachunekWirtualny(wiersz, mps);
    typ = wiersz.liczba(K::TypOperacji);
    kod = KodyOperacjiSwift(wiersz, kwota.value_or(Kwota()), wirtualny);
}

void PlikMT940::linia61(BajtyWyjscia& l, const Operacja& o, const RachunekPliku& r) {
    const PolaWyciagu& w = *o.w;
    const auto& kw = o.kwota;
    const bool ma = kw && *kw >= Kwota();
    const QDate ksiegowania = o.ksiegowania;
    // Readers refuse a ":61:" line without its first date: a row without the payer's
    // debit date gives its booking date there.
    const QDate nadania = w.data(K::DataNadania);
    l.append(":61:", 4);
    DopiszCyfryDaty(l, nadania.isValid() ? nadania : ksiegowania, "yyMMdd");
    DopiszCyfryDaty(l, ksiegowania, "MMdd");
    l.append(ma ? 'C' : 'D');
    l.dopiszWin1250(QStringView(r.waluta).mid(2, 1));
    if (kw) dopiszKwote(l, ma ? *kw : -*kw);
    l.append('N');
    l.dopiszWin1250(o.kod.typSwift);
    l.append("NONREF//", 8);
    // The booking day as yMMdd: yyMMdd without its first digit.
    const qsizetype dzien = l.size();
    DopiszCyfryDaty(l, ksiegowania, "yyMMdd");
    if (l.size() > dzien) l.usun(dzien);
    o.przekroj.dopisz(l);
    o.numerDokumentu.dopisz(l);
    l.append("T.op. ", 6);
    if (o.typ) DopiszLiczbe(l, *o.typ);
    l.append(":NS:192359", 10);
}

void PlikMT940::linia86(BajtyWyjscia& l, const Operacja& o, bool wsadowy) {
    const QStringView kod = o.kod.kod, opis = o.kod.opis;
    const PolaWyciagu& w = *o.w;
    const auto& nazwy = kNazwy[o.odbiorca];
    const TekstKolumny &nazwa = o.nazwa, &konto = o.konto;
    auto tag = [&l](const char (&t)[4]) { l.append(t, 3); };
    auto kawalek = [&](const char (&t)[4], const TekstKolumny& tekst, qsizetype od, qsizetype ile) {
        tag(t);
        tekst.dopisz(l, od, ile);
    };
    // The column's text after its tag, neither when the text is empty.
    auto gdyPole = [&](const char (&t)[4], K k) {
        const qsizetype przed = l.size();
        tag(t);
        const qsizetype poTagu = l.size();
        w.dopiszTekst1250(l, k);
        if (l.size() == poTagu) l.truncate(przed);
    };
    l.append(":86:", 4);
    l.dopiszWin1250(kod);
    // The description's bytes kept for the rows that share it (a few descriptions serve
    // every row).
    thread_local QString ostatniOpis;
    thread_local BajtyWyjscia opisBajty;
    if (opis != ostatniOpis) {
        ostatniOpis = opis.toString();
        opisBajty.resize(0);
        opisBajty.dopiszWin1250(opis);
    }
    tag("<00");
    l.append(opisBajty.widok());
    tag("<10");
    o.numerDokumentu.dopisz(l);
    gdyPole("<20", K::Tytul1);
    gdyPole("<21", K::Tytul2);
    gdyPole("<22", K::Tytul3);
    gdyPole("<23", K::Tytul4);
    if (!nazwa.isEmpty()) kawalek("<27", nazwa, 0, -1);
    gdyPole("<28", nazwy[1]);
    gdyPole("<29", nazwy[2]);
    kawalek("<30", konto, 2, 8);
    kawalek("<31", konto, 10, -1);
    kawalek("<32", nazwa, 0, 27);
    kawalek("<38", konto, 0, 26);
    gdyPole("<60", nazwy[3]);
    if (o.wirtualny) {
        tag("<61");
        if (wsadowy) w.dopiszTekst1250(l, K::Mps);   // as stored
        else o.mps.dopisz(l);
    }
    // No character but the blank is written as a blank, and ":86:" stops the removal.
    if (wsadowy)
        while (l.endsWith(' ')) l.chop(1);
    l.append("<63REF", 6);
    DopiszCyfryDaty(l, o.ksiegowania, "yyMMdd");
    o.przekroj.dopisz(l);
    o.numerDokumentu.dopisz(l);
}

PlikMT940::Zamkniecie PlikMT940::Zamkniecie::z(const Operacja& o) { return {o.w->kwotaLubNull(K::Saldo), o.ksiegowania}; }

QString PlikMT940::linia62(const Zamkniecie& z, const RachunekPliku& r) {
    const bool ma = z.saldo && *z.saldo >= Kwota();
    QString l = QStringLiteral(":62F:") + (ma ? QStringLiteral("C") : QStringLiteral("D")) + CyfryDaty(z.dzien, "yyMMdd") +
                r.waluta;
    if (z.saldo) l += kwota(ma ? *z.saldo : -*z.saldo);
    return l;
}

void PlikMT940::zapiszOperacje(WyjscieWyciagu& out, PrzebiegWyciagu& p) const {
    db::Recordset& rs = p.rs;
    const PolaWyciagu& w = p.wiersz();
    const db::Zakladka start = rs.Bookmark();   // fails when the month holds no row
    auto naPoczatek = [&] {
        if (miesiac_) rs.setBookmark(start);
        else naPoczatekWyciagu(p, false);
    };
    // The file is dated by the last operation it holds, known once the walk is over: today
    // until then, written over at the end (a day of years 0 to 9999, the only ones a date
    // column or the clock gives, is six digits either way).
    const qsizetype data20 = out.zapisane() + 4;
    out.linia(QStringLiteral(":20:") + CyfryDaty(p.dzis, "yyMMdd"));
    out.linia(QStringLiteral(":25:PL") + p.rachunek.rachunek);
    out.linia(QStringLiteral(":28C:%1%2").arg(p.rok - 2000, 2, 10, QLatin1Char('0')).arg(p.numer, 3, 10, QLatin1Char('0')));
    out.linia(QStringLiteral(":NS:22") + p.rachunek.nazwaNadawcy1);
    out.linia(QStringLiteral(":NS:23") + p.rachunek.nazwa);
    naPoczatek();
    if (rs.Eof()) return;
    out.linia(linia60(w, p.rachunek));
    std::optional<Zamkniecie> zamkniecie;
    Operacja o;
    for (; !rs.Eof(); rs.MoveNext()) {
        if (!miesiac_ && !wWyciagu(p)) break;
        o.czytaj(w);
        linia61(out.bufor(), o, p.rachunek);
        out.koniecLinii();
        linia86(out.bufor(), o);
        out.koniecLinii();
        zamkniecie = Zamkniecie::z(o);
        ++p.licznik;
        p.zapamietaj();
    }
    if (!zamkniecie) return;
    out.linia(linia62(*zamkniecie, p.rachunek));
    BajtyWyjscia dzien;
    DopiszCyfryDaty(dzien, zamkniecie->dzien, "yyMMdd");
    if (dzien.size() == 6) out.popraw(data20, dzien.widok());
}

} // namespace klient::wyciagi
