#pragma once
// The floors of the statement files (bench_statement_files): for each file the least work
// that gives its bytes. A floor reads the cells its path reads, each once, with the same
// reads of the result set or the cursor: a text cell as its stored bytes when they are
// ASCII, any other decoded (dopiszTekst) and converted to Windows-1250 (piszWin1250);
// amounts, numbers and dates by their typed reads. It writes the lines by plain appends
// into one byte buffer, handed to the file some 64 KB at a time, the file put in place
// whole. What it leaves out is the path's own structure: the columns reached through
// PolaWyciagu, values through QVariant or QString, a cell or a walk read twice.
#include "common/base/Kwota.h"
#include "common/base/StronyKodowe.h"
#include "db/Kursor.h"
#include "db/Recordset.h"
#include "statements/BajtyWyjscia.h"
#include "statements/KodyOperacjiSwift.h"
#include "statements/PlikWyciagu.h"
#include "statements/WyciagiWszystkich.h"

#include <QSaveFile>

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace klient::bench::podlogi {

using wyciagi::BajtyWyjscia;
using wyciagi::K;
using wyciagi::RachunekPliku;

template <std::size_t N>
void lit(BajtyWyjscia& b, const char (&s)[N]) {
    b.append(s, N - 1);
}

// The floor's file: the lines handed over whenever 64 KB are held.
class Plik {
public:
    explicit Plik(const QString& sciezka) : f_(sciezka) { f_.open(QIODevice::WriteOnly); }
    BajtyWyjscia& b() { return b_; }
    void koniecLinii() {
        lit(b_, "\r\n");
        if (b_.size() >= 65536) wypisz();
    }
    void linia(QStringView t) {
        b_.dopiszWin1250(t);
        koniecLinii();
    }
    // Bytes at `miejsce` from the file's start written over: in the buffer, or in the file
    // once the rest was handed over (the last thing before zamknij()).
    void popraw(qsizetype miejsce, QByteArrayView v) {
        if (miejsce >= wypisane_) {
            std::memcpy(b_.data() + (miejsce - wypisane_), v.data(), static_cast<std::size_t>(v.size()));
            return;
        }
        wypisz();
        f_.seek(miejsce);
        f_.write(v.data(), v.size());
    }
    void zamknij() {
        wypisz();
        f_.commit();
    }

private:
    void wypisz() {
        f_.write(b_.constData(), b_.size());
        wypisane_ += b_.size();
        b_.resize(0);
    }
    QSaveFile f_;
    BajtyWyjscia b_;
    qsizetype wypisane_ = 0;
};

inline bool bialy(char16_t c) { return c == ' ' || (c >= '\t' && c <= '\r') || (c >= 0x80 && QChar(c).isSpace()); }

// A text cell read once: ASCII as its stored bytes, any other decoded; written whole, cut
// by its characters or without the blanks around it.
struct Tekst {
    template <class Z>
    void czytaj(const Z& z, int i) {
        a = z.bajtyTekstu(i);
        if (a && wyciagi::TylkoAscii(*a)) return;
        a.reset();
        t.resize(0);
        z.dopiszTekst(i, t);
    }
    qsizetype znakow() const { return a ? a->size() : t.size(); }
    bool pusty() const { return znakow() == 0; }
    char16_t znak(qsizetype i) const { return a ? static_cast<char16_t>((*a)[i]) : t[i].unicode(); }
    // mid(od, ile).
    void dopisz(BajtyWyjscia& b, qsizetype od = 0, qsizetype ile = -1) const {
        const qsizetype n = znakow();
        if (od > n) return;
        if (ile < 0 || ile > n - od) ile = n - od;
        if (a) b.append(a->sliced(od, ile));
        else b.dopiszWin1250(QStringView(t).sliced(od, ile));
    }
    // trimmed(): its first character and count.
    std::pair<qsizetype, qsizetype> przyciety() const {
        qsizetype od = 0, n = znakow();
        while (n > od && bialy(znak(n - 1))) --n;
        while (od < n && bialy(znak(od))) ++od;
        return {od, n - od};
    }
    std::optional<QByteArrayView> a;
    QString t;
};

template <class Z>
void tekst(BajtyWyjscia& b, const Z& z, int i) {
    const auto v = z.bajtyTekstu(i);
    if (v && wyciagi::TylkoAscii(*v)) return b.append(*v);
    thread_local QString t;
    t.resize(0);
    z.dopiszTekst(i, t);
    b.dopiszWin1250(t);
}

inline void cyfry(BajtyWyjscia& b, int v, int n) {
    const qsizetype k = b.size();
    b.resize(k + n);
    char* d = b.data() + k;
    for (int i = n - 1; i >= 0; --i, v /= 10) d[i] = static_cast<char>('0' + v % 10);
}

inline void liczba(BajtyWyjscia& b, qint64 n) {
    char c[24];
    b.append(c, std::to_chars(c, c + sizeof c, n).ptr - c);
}

struct Dzien {
    explicit Dzien(const QDate& d) : jest(d.isValid()) {
        if (jest) d.getDate(&r, &m, &d_);
    }
    bool jest;
    int r = 0, m = 0, d_ = 0;
};
inline void rrrrmmdd(BajtyWyjscia& b, Dzien d, bool myslniki) {
    if (!d.jest) return;
    cyfry(b, d.r, 4);
    if (myslniki) b.append('-');
    cyfry(b, d.m, 2);
    if (myslniki) b.append('-');
    cyfry(b, d.d_, 2);
}
inline void rrmmdd(BajtyWyjscia& b, Dzien d, int cyfrRoku = 2) {
    cyfry(b, d.r % 100, cyfrRoku);
    cyfry(b, d.m, 2);
    cyfry(b, d.d_, 2);
}

// The amount's grosze without its sign (whole grosze: the bench's rows hold no others).
inline void grosze(BajtyWyjscia& b, Kwota k) { liczba(b, (k.jednostki() < 0 ? -k.jednostki() : k.jednostki()) / 100); }
// "#0.00" with a decimal comma, for an amount not below zero.
inline void zlote(BajtyWyjscia& b, Kwota k) {
    const std::int64_t g = k.zaokraglona(2).jednostki() / (Kwota::Skala / 100);
    liczba(b, g / 100);
    b.append(',');
    cyfry(b, static_cast<int>(g % 100), 2);
}

// The places of the columns in `z`.
template <class Z>
std::array<int, static_cast<int>(K::Liczba)> miejsca(const Z& z) {
    std::array<int, static_cast<int>(K::Liczba)> m{};
    for (int k = 0; k < static_cast<int>(K::Liczba); ++k)
        m[k] = z.indeksPola(QLatin1String(wyciagi::nazwaKolumny(static_cast<K>(k))));
    return m;
}

// The statement `numer` of `rok` among the set's rows: the first of that number booked in
// that year starts it, a row of another number or year ends it.
class Wyciag {
public:
    Wyciag(int numer, int rok) : numer_(numer), rok_(rok) {}
    // Whether the current row, of number `n`, is in it; false once it ended.
    bool wiersz(db::Recordset& rs, std::optional<qint64> n, int iDzien, QDate& dzien) {
        if (!w_) {
            if (!n || *n != numer_) return false;
            dzien = rs.data(iDzien);
            return w_ = dzien.year() == rok_;
        }
        dzien = rs.data(iDzien);
        return (!n || *n == numer_) && dzien.year() == rok_;
    }
    bool trwa() const { return w_; }

private:
    int numer_, rok_;
    bool w_ = false;
};

// --- MT940 ----------------------------------------------------------------------------

// The operation's code; the bytes of its description kept for the rows that share it.
class Kody {
public:
    template <class Z>
    void czytaj(const Z& z, const std::array<int, static_cast<int>(K::Liczba)>& m, std::optional<qint64> typ, Kwota kw,
                bool wirtualny) {
        static const wyciagi::KodOperacji przelew{QStringLiteral("TRF"), QStringLiteral("020"), QStringLiteral("Przelew")},
            wplata{QStringLiteral("MSC"), QStringLiteral("710"), QStringLiteral("Gotówka wpłata")},
            wyplata{QStringLiteral("MSC"), QStringLiteral("711"), QStringLiteral("Gotówka wypłata")};
        static const QString masowaKod = QStringLiteral("720"), masowaOpis = QStringLiteral("Płatność masowa");
        if (auto t = typ ? wyciagi::KodTypuOperacji(*typ, kw) : std::nullopt) {
            k_ = *t;
        } else {
            const auto zb = z.bajtyTekstu(m[static_cast<int>(K::NumerZbiorowki)]);
            k_ = zb && zb->startsWith('9') ? (kw > Kwota() ? wplata : wyplata) : przelew;
        }
        if (wirtualny) k_.kod = masowaKod, k_.opis = masowaOpis;
        if (k_.opis.constData() != opisZ_) {
            opisZ_ = k_.opis.constData();
            opis_.resize(0);
            opis_.dopiszWin1250(k_.opis);
        }
    }
    const wyciagi::KodOperacji& kod() const { return k_; }
    QByteArrayView opis() const { return opis_.widok(); }

private:
    wyciagi::KodOperacji k_;
    const QChar* opisZ_ = nullptr;
    BajtyWyjscia opis_;
};

// The MT940 lines of the rows `dalej` steps to (true while there is one), as the file of
// one account writes them (`wsadowy`: as the batch writes them); `przed` is called on each
// row first and may end the walk. Returns the last booking day, invalid when no row.
template <class Z, class Przed, class Dalej>
QDate mt940Wiersze(Plik& f, const Z& z, const RachunekPliku& r, bool wsadowy, const Przed& przed, const Dalej& dalej) {
    const auto m = miejsca(z);
    auto i = [&](K k) { return m[static_cast<int>(k)]; };
    BajtyWyjscia& b = f.b();
    BajtyWyjscia waluta;
    waluta.dopiszWin1250(r.waluta);
    const QByteArrayView znakWaluty = waluta.widok().sliced(std::min<qsizetype>(2, waluta.size()), waluta.size() > 2 ? 1 : 0);
    Kody kody;
    Tekst przekroj, numerDok, nazwa, konto, mps;
    QDate dzien;
    std::optional<Kwota> saldo;
    bool pierwszy = true;
    while (dalej()) {
        if (!przed(dzien)) break;
        const auto kw = z.kwotaLubNull(i(K::Kwota));
        const auto typ = z.liczbaLubNull(i(K::TypOperacji));
        mps.czytaj(z, i(K::Mps));
        const auto [odMps, ileMps] = mps.przyciety();
        const bool wirtualny = ileMps > 25;
        kody.czytaj(z, m, typ, kw.value_or(Kwota()), wirtualny);
        saldo = z.kwotaLubNull(i(K::Saldo));
        if (pierwszy) {
            pierwszy = false;
            Kwota otwarcie = *saldo - *kw;
            const bool c = otwarcie > Kwota();
            if (!c) otwarcie = -otwarcie;
            b.append(QByteArrayView(c ? ":60F:C" : ":60F:D"));
            rrmmdd(b, Dzien(dzien));
            b.append(waluta.widok());
            zlote(b, otwarcie);
            f.koniecLinii();
        }
        const Dzien d(dzien);
        przekroj.czytaj(z, i(K::Przekroj));
        numerDok.czytaj(z, i(K::NumerDokumentu));
        const bool odbiorca = kw && *kw < Kwota();
        nazwa.czytaj(z, i(odbiorca ? K::NazwaOdbiorcy1 : K::NazwaNadawcy1));
        konto.czytaj(z, i(odbiorca ? K::RachunekOdbiorcy : K::RachunekNadawcy));
        const QDate nadania = z.data(i(K::DataNadania));
        // :61:
        lit(b, ":61:");
        rrmmdd(b, nadania.isValid() ? Dzien(nadania) : d);
        cyfry(b, d.m, 2);
        cyfry(b, d.d_, 2);
        b.append(odbiorca || !kw ? 'D' : 'C');
        b.append(znakWaluty);
        if (kw) zlote(b, odbiorca ? -*kw : *kw);
        b.append('N');
        b.dopiszWin1250(kody.kod().typSwift);
        lit(b, "NONREF//");
        rrmmdd(b, d, 1);
        przekroj.dopisz(b);
        numerDok.dopisz(b);
        lit(b, "T.op. ");
        if (typ) liczba(b, *typ);
        lit(b, ":NS:192359");
        f.koniecLinii();
        // :86:
        lit(b, ":86:");
        b.dopiszWin1250(kody.kod().kod);
        lit(b, "<00");
        b.append(kody.opis());
        lit(b, "<10");
        numerDok.dopisz(b);
        auto pole = [&](const char* tag, K k) {
            const qsizetype przed = b.size();
            b.append(tag, 3);
            tekst(b, z, i(k));
            if (b.size() == przed + 3) b.truncate(przed);
        };
        pole("<20", K::Tytul1);
        pole("<21", K::Tytul2);
        pole("<22", K::Tytul3);
        pole("<23", K::Tytul4);
        if (!nazwa.pusty()) {
            lit(b, "<27");
            nazwa.dopisz(b);
        }
        pole("<28", odbiorca ? K::NazwaOdbiorcy2 : K::NazwaNadawcy2);
        pole("<29", odbiorca ? K::NazwaOdbiorcy3 : K::NazwaNadawcy3);
        lit(b, "<30");
        konto.dopisz(b, 2, 8);
        lit(b, "<31");
        konto.dopisz(b, 10);
        lit(b, "<32");
        nazwa.dopisz(b, 0, 27);
        lit(b, "<38");
        konto.dopisz(b, 0, 26);
        pole("<60", odbiorca ? K::NazwaOdbiorcy4 : K::NazwaNadawcy4);
        if (wirtualny) {
            lit(b, "<61");
            if (wsadowy) mps.dopisz(b);
            else mps.dopisz(b, odMps, ileMps);
        }
        if (wsadowy)
            while (b.endsWith(' ')) b.chop(1);
        lit(b, "<63REF");
        rrmmdd(b, d);
        przekroj.dopisz(b);
        numerDok.dopisz(b);
        f.koniecLinii();
    }
    if (pierwszy) return {};
    const bool c = saldo && *saldo >= Kwota();
    b.append(QByteArrayView(c ? ":62F:C" : ":62F:D"));
    rrmmdd(b, Dzien(dzien));
    b.append(waluta.widok());
    if (saldo) zlote(b, c ? *saldo : -*saldo);
    f.koniecLinii();
    return dzien;
}

inline void dzien20(Plik& f, const QDate& d) {
    BajtyWyjscia b;
    rrmmdd(b, Dzien(d));
    f.popraw(4, b.widok());
}

inline void naglowekMT940(Plik& f, const RachunekPliku& r, const QString& wyciag) {
    lit(f.b(), ":20:000000");
    f.koniecLinii();
    f.linia(QStringLiteral(":25:PL") + r.rachunek);
    f.linia(QStringLiteral(":28C:") + wyciag);
    f.linia(QStringLiteral(":NS:22") + r.nazwaNadawcy1);
    f.linia(QStringLiteral(":NS:23") + r.nazwa);
}

// The statement `numer` of `rok` of the window's rows.
inline void mt940(db::Recordset& rs, const RachunekPliku& r, int numer, int rok, const QDate& dzis, const QString& sciezka) {
    Plik f(sciezka);
    naglowekMT940(f, r, QStringLiteral("%1%2").arg(rok - 2000, 2, 10, QLatin1Char('0')).arg(numer, 3, 10, QLatin1Char('0')));
    const int iNumer = rs.indeksPola(QStringLiteral("Numer_wyc")), iDzien = rs.indeksPola(QStringLiteral("Data_ksiegowania"));
    Wyciag w(numer, rok);
    bool pierwszy = true;
    auto dalej = [&] {
        if (pierwszy) rs.MoveFirst(), pierwszy = false;
        else rs.MoveNext();
        return !rs.Eof();
    };
    // Rows before the statement are passed over, a row after it ends the walk.
    auto przed = [&](QDate& d) {
        while (!w.wiersz(rs, rs.liczbaLubNull(iNumer), iDzien, d)) {
            if (w.trwa()) return false;
            rs.MoveNext();
            if (rs.Eof()) return false;
        }
        return true;
    };
    const QDate ostatni = mt940Wiersze(f, rs, r, false, przed, dalej);
    dzien20(f, ostatni.isValid() ? ostatni : dzis);
    f.zamknij();
}

// The columns of a batch block.
constexpr K kKolumnyMT940[] = {K::Kwota, K::Saldo, K::DataKsiegowania, K::DataNadania, K::TypOperacji, K::Przekroj,
                               K::NumerDokumentu, K::NumerZbiorowki, K::Mps, K::RachunekNadawcy, K::RachunekOdbiorcy,
                               K::NazwaNadawcy1, K::NazwaNadawcy2, K::NazwaNadawcy3, K::NazwaNadawcy4,
                               K::NazwaOdbiorcy1, K::NazwaOdbiorcy2, K::NazwaOdbiorcy3, K::NazwaOdbiorcy4,
                               K::Tytul1, K::Tytul2, K::Tytul3, K::Tytul4};

// The batch's file of one account.
inline void mt940Wsadu(const RachunekPliku& r, const wyciagi::ZakresWsadu& z, const QString& sciezka) {
    Plik f(sciezka);
    db::Kursor k = wyciagi::HistoriaWsadu(r.nrRach, z, kKolumnyMT940);
    const int iDzien = k.indeksPola(QStringLiteral("Data_ksiegowania"));
    if (!k.krok()) {
        lit(f.b(), ":20:");
        rrmmdd(f.b(), Dzien(z.dzis));
        f.koniecLinii();
        f.koniecLinii();
        f.zamknij();
        return;
    }
    BajtyWyjscia zakres;
    rrmmdd(zakres, Dzien(z.od));
    rrmmdd(zakres, Dzien(z.do_));
    naglowekMT940(f, r, QString::fromLatin1(zakres.widok().toByteArray()));
    bool pierwszy = true;
    auto dalej = [&] { return std::exchange(pierwszy, false) || k.krok(); };
    auto przed = [&](QDate& d) {
        d = k.data(iDzien);
        return true;
    };
    const QDate ostatni = mt940Wiersze(f, k, r, true, przed, dalej);
    f.koniecLinii();
    dzien20(f, ostatni);
    f.zamknij();
}

// --- SIMP ------------------------------------------------------------------------------

template <class Z>
class Simp {
public:
    Simp(Plik& f, const Z& z, bool wsadowy) : f_(f), z_(z), m_(miejsca(z)), wsadowy_(wsadowy) {}
    void naglowek(const RachunekPliku& r, const QDate& d) {
        lit(f_.b(), "<SIMP>");
        f_.b().dopiszWin1250(r.rachunek);
        f_.b().append(',');
        rrrrmmdd(f_.b(), Dzien(d), true);
        f_.koniecLinii();
        zaczety_ = true;
    }
    bool zaczety() const { return zaczety_; }
    // The record of the current row when it is a mass payment; its booking day in `dzien`
    // (read unless `znany`).
    void wiersz(QDate& dzien, bool znany) {
        const auto typ = z_.liczbaLubNull(i(K::TypOperacji));
        const bool masowy = typ && *typ == 217;
        if (!masowy) {
            konto_.czytaj(z_, i(K::Mps));
            if (konto_.przyciety().second <= 25) return;
        } else {
            konto_.czytaj(z_, i(K::RachunekNadawcy));
        }
        BajtyWyjscia& b = f_.b();
        const auto [od, ile] = konto_.przyciety();
        konto_.dopisz(b, od, ile);
        b.append(',');
        const auto kw = z_.kwotaLubNull(i(K::Kwota));
        if (kw) {
            if (*kw < Kwota() && (masowy || wsadowy_)) b.append('-');
            grosze(b, *kw);
            suma_ += *kw;
        }
        b.append(kw && *kw < Kwota() ? ",D,PLN," : ",C,PLN,", 7);
        rrrrmmdd(b, Dzien(z_.data(i(K::DataWaluty))), true);
        lit(b, ",UZN,");
        if (!znany) dzien = z_.data(i(K::DataKsiegowania));
        rrrrmmdd(b, Dzien(dzien), true);
        tekst(b, z_, i(K::Przekroj));
        tekst(b, z_, i(K::NumerDokumentu));
        lit(b, ",,\"\"");
        for (const K k : {K::NazwaNadawcy1, K::NazwaNadawcy2, K::NazwaNadawcy3, K::NazwaNadawcy4, K::Tytul1, K::Tytul2,
                          K::Tytul3, K::Tytul4}) {
            lit(b, ",\"");
            tekst(b, z_, i(k));
            b.append('"');
        }
        if (wsadowy_) lit(b, ",\"\"");
        lit(b, ",E");
        f_.koniecLinii();
        ++licznik_;
    }
    void zamkniecie() {
        BajtyWyjscia& b = f_.b();
        lit(b, "</SIMP>\"il.trn.:");
        liczba(b, licznik_);
        lit(b, " wart.trn.:");
        b.dopiszWin1250(suma_.zaokraglona(2).tekst(2, QLatin1Char('.')));
        b.append('"');
        f_.koniecLinii();
    }

private:
    int i(K k) const { return m_[static_cast<int>(k)]; }
    Plik& f_;
    const Z& z_;
    std::array<int, static_cast<int>(K::Liczba)> m_;
    bool wsadowy_;
    Tekst konto_;
    bool zaczety_ = false;
    int licznik_ = 0;
    Kwota suma_;
};

// Every mass payment of the statement `numer` of `rok` of the window's rows.
inline void simp(db::Recordset& rs, const RachunekPliku& r, int numer, int rok, const QDate& dzis, const QString& sciezka) {
    Plik f(sciezka);
    Simp<db::Recordset> s(f, rs, false);
    const int iNumer = rs.indeksPola(QStringLiteral("Numer_wyc")), iDzien = rs.indeksPola(QStringLiteral("Data_ksiegowania"));
    Wyciag w(numer, rok);
    QDate d;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        if (!w.wiersz(rs, rs.liczbaLubNull(iNumer), iDzien, d)) {
            if (w.trwa()) break;
            continue;
        }
        if (!s.zaczety()) s.naglowek(r, dzis);
        s.wiersz(d, true);
    }
    if (s.zaczety()) s.zamkniecie();
    f.zamknij();
}

constexpr K kKolumnySimp[] = {K::TypOperacji, K::Mps, K::Kwota, K::RachunekNadawcy, K::DataWaluty, K::DataKsiegowania,
                              K::Przekroj, K::NumerDokumentu, K::NazwaNadawcy1, K::NazwaNadawcy2, K::NazwaNadawcy3,
                              K::NazwaNadawcy4, K::Tytul1, K::Tytul2, K::Tytul3, K::Tytul4};

// The batch's file of one account; the latest booking day written goes into `najpozniej`.
inline void simpWsadu(const RachunekPliku& r, const wyciagi::ZakresWsadu& z, const QString& sciezka, QDate& najpozniej) {
    Plik f(sciezka);
    db::Kursor k = wyciagi::HistoriaWsadu(r.nrRach, z, kKolumnySimp);
    Simp<db::Kursor> s(f, k, true);
    s.naglowek(r, z.dzis);
    QDate d;
    while (k.krok()) {
        s.wiersz(d, false);
        if (d.isValid() && d > najpozniej) najpozniej = d;
    }
    s.zamkniecie();
    f.zamknij();
}

// --- ELIXIR-O --------------------------------------------------------------------------

// The lines of every operation ("ELIXIR") of the window's statement, or of the mass
// payments of a batch ("Elixir masowe"), without the document's reference.
template <class Z>
class Elixir {
public:
    // `konto`: the batch's account, whose number starts the reference.
    Elixir(const Z& z, const RachunekPliku* konto) : z_(z), m_(miejsca(z)), konto_(konto) {
        if (konto_) {
            ref_.dopiszWin1250(konto_->rachunek);
            vatKonta_ = !konto_->vat.trimmed().isEmpty() && konto_->vat != konto_->rachunek;
        }
    }
    // Whether the current row is a mass payment (its MPS read for the line).
    bool masowa() {
        const auto typ = z_.liczbaLubNull(i(K::TypOperacji));
        mps_.czytaj(z_, i(K::Mps));
        return (typ && *typ == 217) || mps_.przyciety().second > 25;
    }
    // The line of the current row booked on `dzien`; `mpsCzytane` when masowa() read it.
    void wiersz(BajtyWyjscia& b, const QDate& dzien, bool mpsCzytane) {
        if (!mpsCzytane) mps_.czytaj(z_, i(K::Mps));
        lit(b, "110,");
        rrrrmmdd(b, Dzien(dzien), false);
        b.append(',');
        if (const auto kw = z_.kwotaLubNull(i(K::Kwota))) grosze(b, *kw);
        lit(b, ",0,0,\"");
        przyciety(b, K::RachunekNadawcy);
        lit(b, "\",\"");
        const auto [od, ile] = mps_.przyciety();
        if (ile > 25) mps_.dopisz(b, od, ile);
        else przyciety(b, K::RachunekOdbiorcy);
        lit(b, "\",");
        cztery(b, K::NazwaNadawcy1);
        b.append(',');
        cztery(b, K::NazwaOdbiorcy1);
        lit(b, ",0,0,\"");
        qsizetype tytuly[4][2];
        for (int t = 0; t < 4; ++t) {
            if (t) b.append('|');
            tytuly[t][0] = b.size();
            tekst(b, z_, i(static_cast<K>(static_cast<int>(K::Tytul1) + t)));
            tytuly[t][1] = b.size();
        }
        bool vat = false;
        if (std::string_view(b.constData() + tytuly[0][0], static_cast<std::size_t>(b.size() - tytuly[0][0])).find('/') !=
            std::string_view::npos) {
            razem_.clear();
            for (const auto& t : tytuly) razem_.append(b.constData() + t[0], static_cast<std::size_t>(t[1] - t[0]));
            vat = razem_.find("/VAT/") != std::string::npos && razem_.find("/IDC/") != std::string::npos &&
                  razem_.find("/INV/") != std::string::npos;
        }
        if (konto_) vat = vat && vatKonta_;
        b.append(QByteArrayView(vat ? "\",\"\",\"\",\"53\",\"" : "\",\"\",\"\",\"51\",\""));
        if (konto_) b.append(ref_.widok());
        else tekst(b, z_, i(K::Rachunek));
        b.append('|');
        rrrrmmdd(b, Dzien(z_.data(i(K::DataNadania))), false);
        b.append('"');
    }

private:
    int i(K k) const { return m_[static_cast<int>(k)]; }
    void przyciety(BajtyWyjscia& b, K k) {
        tmp_.czytaj(z_, i(k));
        const auto [od, ile] = tmp_.przyciety();
        tmp_.dopisz(b, od, ile);
    }
    // Four columns from `pierwsza` on, in quotation marks, between bars.
    void cztery(BajtyWyjscia& b, K pierwsza) {
        b.append('"');
        for (int n = 0; n < 4; ++n) {
            if (n) b.append('|');
            tekst(b, z_, i(static_cast<K>(static_cast<int>(pierwsza) + n)));
        }
        b.append('"');
    }
    const Z& z_;
    std::array<int, static_cast<int>(K::Liczba)> m_;
    const RachunekPliku* konto_;
    BajtyWyjscia ref_;
    bool vatKonta_ = false;
    Tekst mps_, tmp_;
    std::string razem_;
};

inline void elixir(db::Recordset& rs, int numer, int rok, const QString& sciezka) {
    Plik f(sciezka);
    Elixir<db::Recordset> e(rs, nullptr);
    const int iNumer = rs.indeksPola(QStringLiteral("Numer_wyc")), iDzien = rs.indeksPola(QStringLiteral("Data_ksiegowania"));
    Wyciag w(numer, rok);
    QDate d;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        // A row without a statement number is passed over within the statement.
        const auto n = rs.liczbaLubNull(iNumer);
        if (w.trwa() && (!n || *n <= 0)) continue;
        if (!w.wiersz(rs, n, iDzien, d)) {
            if (w.trwa()) break;
            continue;
        }
        e.wiersz(f.b(), d, false);
        f.koniecLinii();
    }
    f.zamknij();
}

constexpr K kKolumnyElixiru[] = {K::Kwota, K::Mps, K::TypOperacji, K::DataKsiegowania, K::DataNadania,
                                 K::RachunekNadawcy, K::RachunekOdbiorcy, K::NazwaNadawcy1, K::NazwaNadawcy2,
                                 K::NazwaNadawcy3, K::NazwaNadawcy4, K::NazwaOdbiorcy1, K::NazwaOdbiorcy2,
                                 K::NazwaOdbiorcy3, K::NazwaOdbiorcy4, K::Tytul1, K::Tytul2, K::Tytul3, K::Tytul4};

// The batch's file of one account's mass payments, made at its first line.
inline void elixirWsadu(const RachunekPliku& r, const wyciagi::ZakresWsadu& z, const QString& sciezka) {
    std::optional<Plik> f;
    db::Kursor k = wyciagi::HistoriaWsadu(r.nrRach, z, kKolumnyElixiru);
    Elixir<db::Kursor> e(k, &r);
    const int iDzien = k.indeksPola(QStringLiteral("Data_ksiegowania"));
    while (k.krok()) {
        if (!e.masowa()) continue;
        if (!f) f.emplace(sciezka);
        e.wiersz(f->b(), k.data(iDzien), true);
        f->koniecLinii();
    }
    if (f) f->zamknij();
}

} // namespace klient::bench::podlogi
