#include "statements/PlikMT940.h"

#include "common/base/Bledy.h"
#include "common/base/Formatowanie.h"
#include "statements/KodyOperacjiSwift.h"

#include <cstdint>

namespace klient::wyciagi {

QString PlikMT940::nazwa() const { return miesiac_ ? QStringLiteral("MT940Miesiac") : QStringLiteral("MT940"); }

QString PlikMT940::kwota(Kwota k) {
    QString t;
    dopiszKwote(t, k);
    return t;
}

void PlikMT940::dopiszKwote(QString& t, Kwota k) {
    if (k < Kwota()) {
        t += FormatujWzorcem(k, QStringLiteral("#0.00"));
        return;
    }
    // What the pattern gives for an amount not below zero, written directly.
    const std::int64_t grosze = k.zaokraglona(2).jednostki() / (Kwota::Skala / 100);
    const int reszta = static_cast<int>(grosze % 100);
    const char16_t ulamek[3] = {u',', static_cast<char16_t>(u'0' + reszta / 10), static_cast<char16_t>(u'0' + reszta % 10)};
    DopiszLiczbe(t, grosze / 100);
    t.append(QStringView(ulamek, 3));
}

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

QString PlikMT940::linia61(const PolaWyciagu& w, const RachunekPliku& r, const QString& typSwift) {
    const auto kw = w.kwotaLubNull(K::Kwota);
    const bool ma = kw && *kw >= Kwota();
    const QDate ksiegowania = w.dataWymagana(K::DataKsiegowania);
    // Readers refuse a ":61:" line without its first date: a row without the payer's
    // debit date gives its booking date there.
    const QDate nadania = w.data(K::DataNadania);
    // The line is built in one buffer.
    QString l;
    l.reserve(128);
    l += QLatin1String(":61:");
    DopiszCyfryDaty(l, nadania.isValid() ? nadania : ksiegowania, "yyMMdd");
    DopiszCyfryDaty(l, ksiegowania, "MMdd");
    l += QLatin1Char(ma ? 'C' : 'D');
    l += QStringView(r.waluta).mid(2, 1);
    if (kw) dopiszKwote(l, ma ? *kw : -*kw);
    const auto typ = w.liczba(K::TypOperacji);
    l += QLatin1Char('N');
    l += typSwift;
    l += QLatin1String("NONREF//");
    // The booking day as yMMdd: yyMMdd without its first digit.
    const qsizetype dzien = l.size();
    DopiszCyfryDaty(l, ksiegowania, "yyMMdd");
    if (l.size() > dzien) l.remove(dzien, 1);
    w.dopiszTekst(l, K::Przekroj);
    w.dopiszTekst(l, K::NumerDokumentu);
    l += QLatin1String("T.op. ");
    if (typ) DopiszLiczbe(l, *typ);
    l += QLatin1String(":NS:192359");
    return l;
}

QString PlikMT940::linia86(const PolaWyciagu& w, const QString& kod, const QString& opis, bool wsadowy) {
    const auto kw = w.kwotaLubNull(K::Kwota);
    const bool odbiorca = kw && *kw < Kwota();
    const K nazwy[2][4] = {{K::NazwaNadawcy1, K::NazwaNadawcy2, K::NazwaNadawcy3, K::NazwaNadawcy4},
                           {K::NazwaOdbiorcy1, K::NazwaOdbiorcy2, K::NazwaOdbiorcy3, K::NazwaOdbiorcy4}};
    // The names, the account and the document number read once into one buffer kept from
    // row to row, and used as views of it.
    thread_local QString pola;
    pola.resize(0);
    qsizetype konce[6];
    for (int i = 0; i < 4; ++i) {
        w.dopiszTekst(pola, nazwy[odbiorca][i]);
        konce[i] = pola.size();
    }
    w.dopiszTekst(pola, odbiorca ? K::RachunekOdbiorcy : K::RachunekNadawcy);
    konce[4] = pola.size();
    w.dopiszTekst(pola, K::NumerDokumentu);
    konce[5] = pola.size();
    auto pole = [&](int i) { return QStringView(pola).sliced(i ? konce[i - 1] : 0, konce[i] - (i ? konce[i - 1] : 0)); };
    const QStringView nazwa[4] = {pole(0), pole(1), pole(2), pole(3)};
    const QStringView konto = pole(4), numerDokumentu = pole(5);
    // The line is built in one buffer.
    QString l;
    l.reserve(384);
    auto dopisz = [&l](QStringView tag, QStringView t) {
        l += tag;
        l += t;
    };
    auto gdy = [&](QStringView tag, QStringView t) {
        if (!t.isEmpty()) dopisz(tag, t);
    };
    // The column's text after its tag, neither when the text is empty.
    auto gdyPole = [&](QStringView tag, K k) {
        const qsizetype przed = l.size();
        l += tag;
        const qsizetype poTagu = l.size();
        w.dopiszTekst(l, k);
        if (l.size() == poTagu) l.truncate(przed);
    };
    dopisz(u":86:", kod);
    dopisz(u"<00", opis);
    dopisz(u"<10", numerDokumentu);
    gdyPole(u"<20", K::Tytul1);
    gdyPole(u"<21", K::Tytul2);
    gdyPole(u"<22", K::Tytul3);
    gdyPole(u"<23", K::Tytul4);
    gdy(u"<27", nazwa[0]);
    gdy(u"<28", nazwa[1]);
    gdy(u"<29", nazwa[2]);
    // Pieces as views (lenient at the ends, as QString's are), not copies.
    dopisz(u"<30", konto.mid(2, 8));
    dopisz(u"<31", konto.mid(10));
    dopisz(u"<32", nazwa[0].left(27));
    dopisz(u"<38", konto.left(26));
    gdy(u"<60", nazwa[3]);
    if (!w.jestNull(K::Mps)) {
        const QVariant mps = w.wartosc(K::Mps);
        const QString wirtualny = RachunekWirtualny(mps);
        if (!wirtualny.isEmpty()) dopisz(u"<61", wsadowy ? mps.toString() : wirtualny);
    }
    if (wsadowy)
        while (l.endsWith(QLatin1Char(' '))) l.chop(1);
    l += QLatin1String("<63REF");
    DopiszCyfryDaty(l, w.data(K::DataKsiegowania), "yyMMdd");
    w.dopiszTekst(l, K::Przekroj);
    l += numerDokumentu;
    return l;
}

PlikMT940::Zamkniecie PlikMT940::Zamkniecie::z(const PolaWyciagu& w) {
    return {w.kwotaLubNull(K::Saldo), w.dataWymagana(K::DataKsiegowania)};
}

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
    // The file is dated by the last operation it will hold.
    QDate odniesienia = p.dzis;
    naPoczatek();
    for (; !rs.Eof(); rs.MoveNext()) {
        if (!miesiac_ && !wWyciagu(p)) break;
        odniesienia = w.dataWymagana(K::DataKsiegowania);
    }
    rs.setBookmark(start);
    out.linia(QStringLiteral(":20:") + CyfryDaty(odniesienia, "yyMMdd"));
    out.linia(QStringLiteral(":25:PL") + p.rachunek.rachunek);
    out.linia(QStringLiteral(":28C:%1%2").arg(p.rok - 2000, 2, 10, QLatin1Char('0')).arg(p.numer, 3, 10, QLatin1Char('0')));
    out.linia(QStringLiteral(":NS:22") + p.rachunek.nazwaNadawcy1);
    out.linia(QStringLiteral(":NS:23") + p.rachunek.nazwa);
    naPoczatek();
    if (rs.Eof()) return;
    out.linia(linia60(w, p.rachunek));
    std::optional<Zamkniecie> zamkniecie;
    for (; !rs.Eof(); rs.MoveNext()) {
        const KodOperacji k = KodyOperacjiSwift(w);
        if (!miesiac_ && !wWyciagu(p)) break;
        out.linia(linia61(w, p.rachunek, k.typSwift));
        out.linia(linia86(w, k.kod, k.opis));
        zamkniecie = Zamkniecie::z(w);
        ++p.licznik;
        p.zapamietaj();
    }
    if (zamkniecie) out.linia(linia62(*zamkniecie, p.rachunek));
}

} // namespace klient::wyciagi
