/*
 * Reads columns of the current row from a Recordset or a Kursor and turns text, dates and numbers
 * into output characters. The constructors look up the place of each column by name; later reads
 * take that place from pole(), which raises the source's error for a missing column, and then
 * visit the source. Text headed for Windows-1250 goes out as the stored bytes when they are plain
 * ASCII and is decoded only otherwise. The date and number writers append to text the caller
 * already has.
 */
#include "statements/PolaWyciagu.h"

#include "common/base/Bledy.h"
#include "statements/BajtyWyjscia.h"
#include "db/Kursor.h"
#include "db/Recordset.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace klient::wyciagi {

namespace {

// Indexed by the value of K, so the order here must be the order of the enumerators; a name out of
// place would make reads take another column without any error.
constexpr const char* kNazwy[] = {
    "Kwota", "Saldo", "Data_ksiegowania", "DataNadania", "Data_waluty", "Typ_operacji", "Przekroj", "Numer_dokumentu",
    "Numer_zbiorowki", "Numer_wyc", "MPS", "Rachunek", "Rachunek_nadawcy", "Rachunek_odbiorcy", "Rodzaj",
    "Nazwa_nadawcy_1", "Nazwa_nadawcy_2", "Nazwa_nadawcy_3", "Nazwa_nadawcy_4",
    "Nazwa_odbiorcy_1", "Nazwa_odbiorcy_2", "Nazwa_odbiorcy_3", "Nazwa_odbiorcy_4",
    "Tytul_1", "Tytul_2", "Tytul_3", "Tytul_4"};
// Catches a name added or dropped on one side only; two swapped names still pass.
static_assert(std::size(kNazwy) == static_cast<std::size_t>(K::Liczba));

// Writes exactly `ile` digits and moves `d` past them. Short values get leading zeros and long
// ones lose their high digits: 7 in two places is "07", 2024 in two is "24". The value must not be
// negative, as % would then give negative remainders.
template <typename Znak>
void cyfry(Znak*& d, int wartosc, int ile) {
    for (int i = ile - 1; i >= 0; --i, wartosc /= 10) d[i] = static_cast<Znak>('0' + wartosc % 10);
    d += ile;
}

// The characters of a QString or the bytes of a QByteArray, to write digits into.
char16_t* znaki(QString& t) { return reinterpret_cast<char16_t*>(t.data()); }
char* znaki(BajtyWyjscia& t) { return t.data(); }
void dopiszAscii(QString& t, const QString& a) { t += a; }
void dopiszAscii(BajtyWyjscia& t, const QString& a) { t.dopiszWin1250(a); }

template <typename Tekst>
void dopiszCyfryDaty(Tekst& t, const QDate& d, const char* wzor) {
    if (!d.isValid()) return;
    // One conversion of the day number, kept for the next call with the same day.
    thread_local struct {
        // Starts invalid and so differs from any valid date, which makes the first call on a
        // thread convert.
        QDate d;
        int rok = 0, miesiac = 0, dzien = 0;
    } ostatni;
    if (ostatni.d != d) {
        d.getDate(&ostatni.rok, &ostatni.miesiac, &ostatni.dzien);
        ostatni.d = d;
    }
    const int rok = ostatni.rok, miesiac = ostatni.miesiac, dzien = ostatni.dzien;
    const qsizetype n = t.size();
    // The patterns' digits and separators are ASCII: the same in both.
    auto wzorem = [&] {
        // Takes off what was already written before the whole date is formatted again: for
        // "yyyy-M" the year and the dash are in place when the lone M is met.
        t.truncate(n);
        dopiszAscii(t, d.toString(QString::fromLatin1(wzor)));
    };
    // Four digit places cannot hold such a year, and cyfry cannot write a minus sign.
    if (rok < 0 || rok > 9999) return wzorem();
    const std::size_t dl = std::strlen(wzor);
    // Each piece of the pattern yields as many characters as it takes up, so the pattern's length
    // is room enough. The pointers are taken after this, since growing may move the characters.
    t.resize(n + static_cast<qsizetype>(dl));
    auto* const poczatek = znaki(t);
    auto* c = poczatek + n;
    for (std::size_t i = 0; i < dl;) {
        const char z = wzor[i];
        const bool para = wzor[i + 1] == z;   // the terminating zero never pairs
        // Four letters are tried before two; the other way round yyyy would write the short year
        // twice, 2024 as "2424". The tests stop at the first mismatch, so none reads past the
        // terminating zero.
        if (z == 'y' && para && wzor[i + 2] == 'y' && wzor[i + 3] == 'y') cyfry(c, rok, 4), i += 4;
        else if (z == 'y' && para) cyfry(c, rok % 100, 2), i += 2;
        else if (z == 'M' && para) cyfry(c, miesiac, 2), i += 2;
        else if (z == 'd' && para) cyfry(c, dzien, 2), i += 2;
        else if (std::isalpha(static_cast<unsigned char>(z)) || z == '\'')
            return wzorem();   // a pattern letter this does not write
        else *c++ = static_cast<std::remove_reference_t<decltype(*c)>>(wzor[i++]);
    }
    t.truncate(c - poczatek);
}

} // namespace

// K::Liczba is the number of columns, not a column, and must not be passed.
const char* nazwaKolumny(K k) { return kNazwy[static_cast<int>(k)]; }

PolaWyciagu::PolaWyciagu(db::Recordset& rs) : zrodlo_(&rs) { znajdzPola(); }

PolaWyciagu::PolaWyciagu(db::Kursor& k) : zrodlo_(&k) { znajdzPola(); }

// A missing column is only remembered here, as a negative place. A source without it still serves
// a writer that does not read it.
void PolaWyciagu::znajdzPola() {
    for (int i = 0; i < static_cast<int>(K::Liczba); ++i)
        pola_[i] = std::visit([i](auto* z) { return z->indeksPola(QLatin1String(kNazwy[i])); }, zrodlo_);
}

int PolaWyciagu::pole(K k) const {
    const int i = pola_[static_cast<int>(k)];
    if (i < 0) {
        // Fails as a read by the name does.
        const QString nazwa = QLatin1String(nazwaKolumny(k));
        // Called for its failure alone; the result is not used.
        if (auto* rs = std::get_if<db::Recordset*>(&zrodlo_)) (*rs)->Fields(nazwa);
        else std::get<db::Kursor*>(zrodlo_)->wymagajPole(nazwa);
    }
    return i;
}

bool PolaWyciagu::jestNull(K k) const {
    return std::visit([i = pole(k)](auto* z) { return z->jestNull(i); }, zrodlo_);
}
QString PolaWyciagu::tekst(K k) const {
    return std::visit([i = pole(k)](auto* z) { return z->tekst(i); }, zrodlo_);
}
void PolaWyciagu::dopiszTekst(QString& t, K k) const {
    std::visit([i = pole(k), &t](auto* z) { z->dopiszTekst(i, t); }, zrodlo_);
}
std::optional<QByteArrayView> PolaWyciagu::bajtyAscii(K k) const {
    const std::optional<QByteArrayView> bajty = std::visit([i = pole(k)](auto* z) { return z->bajtyTekstu(i); }, zrodlo_);
    // Other letters cannot go out as stored: "ó" is two bytes in UTF-8 and one in Windows-1250.
    if (!bajty || !TylkoAscii(*bajty)) return std::nullopt;
    return bajty;
}

bool TylkoAscii(QByteArrayView b) {
    // Eight bytes at a time: ASCII has no byte with its top bit set.
    const char* p = b.data();
    qsizetype n = b.size();
    // Gathers the bits of all bytes, so one test at the end finds a top bit set anywhere; empty
    // input counts as ASCII.
    std::uint64_t lub = 0;
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t osiem;
        // Copied, not read through a cast pointer, because the text may start at any address.
        std::memcpy(&osiem, p, 8);
        lub |= osiem;
    }
    // The last bytes, seven at most, fall into the lowest byte, which the mask covers too.
    for (; n > 0; --n) lub |= static_cast<unsigned char>(*p++);
    return (lub & 0x8080808080808080ULL) == 0;
}

void PolaWyciagu::dopiszTekst1250(BajtyWyjscia& b, K k) const {
    // Plain ASCII, the usual stored text, goes as it is stored.
    if (const auto ascii = bajtyAscii(k)) {
        b.append(*ascii);
        return;
    }
    thread_local QString t;
    // Emptied first because dopiszTekst appends; the previous column's text would otherwise be
    // written again.
    t.resize(0);
    dopiszTekst(t, k);
    b.dopiszWin1250(t);
}
Kwota PolaWyciagu::kwota(K k) const {
    return std::visit([i = pole(k)](auto* z) { return z->kwota(i); }, zrodlo_);
}
QDate PolaWyciagu::data(K k) const {
    return std::visit([i = pole(k)](auto* z) { return z->data(i); }, zrodlo_);
}
QVariant PolaWyciagu::wartosc(K k) const {
    return std::visit([i = pole(k)](auto* z) { return z->value(i); }, zrodlo_);
}

std::optional<Kwota> PolaWyciagu::kwotaLubNull(K k) const {
    return std::visit([i = pole(k)](auto* z) { return z->kwotaLubNull(i); }, zrodlo_);
}

void TekstKolumny::czytaj(const PolaWyciagu& w, K k) {
    // While ascii_ is set, tekst_ may still hold an earlier column, so the other methods must ask
    // ascii_ first.
    ascii_ = w.bajtyAscii(k);
    if (ascii_) return;
    tekst_.resize(0);
    w.dopiszTekst(tekst_, k);
}

void TekstKolumny::przytnij() {
    if (!ascii_) {
        tekst_ = std::move(tekst_).trimmed();
        return;
    }
    // QChar::isSpace below 128.
    auto bialy = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    QByteArrayView v = *ascii_;
    while (!v.isEmpty() && bialy(v.back())) v.chop(1);
    while (!v.isEmpty() && bialy(v.front())) v = v.sliced(1);
    // Only the view is narrowed; the row's stored bytes stay as they are.
    ascii_ = v;
}

void TekstKolumny::dopisz(BajtyWyjscia& b) const {
    if (ascii_) b.append(*ascii_);
    else b.dopiszWin1250(tekst_);
}

void TekstKolumny::dopisz(BajtyWyjscia& b, qsizetype od, qsizetype ile) const {
    if (!ascii_) {
        b.dopiszWin1250(QStringView(tekst_).mid(od, ile));
        return;
    }
    // What mid() gives for a place not below zero.
    const qsizetype n = ascii_->size();
    if (od > n) return;
    // Comparing with n - od avoids the sum od + ile, which could overflow. Of 10 characters, od 7
    // and ile 5 give the last 3.
    b.append(ascii_->sliced(od, ile < 0 || ile > n - od ? n - od : ile));
}

QDate PolaWyciagu::dataWymagana(K k) const {
    const QDate d = data(k);
    if (!d.isValid()) throw Blad(94, QStringLiteral("Brak daty %1 operacji").arg(QLatin1String(nazwaKolumny(k))));
    return d;
}

std::optional<qint64> PolaWyciagu::liczba(K k) const {
    return std::visit([i = pole(k)](auto* z) { return z->liczbaLubNull(i); }, zrodlo_);
}

QString PolaWyciagu::data(K k, const char* wzor) const { return CyfryDaty(data(k), wzor); }

void DopiszDzien(QString& t, const QDate& d) {
    if (!d.isValid()) return;
    int rok = 0, miesiac = 0, dzien = 0;
    d.getDate(&rok, &miesiac, &dzien);
    if (rok < 0 || rok > 9999) {
        t += d.toString(QStringLiteral("yyyyMMdd"));
        return;
    }
    const qsizetype n = t.size();
    // Exactly the 4 + 2 + 2 digits written below: 5 March 2024 becomes "20240305".
    t.resize(n + 8);
    char16_t* c = reinterpret_cast<char16_t*>(t.data()) + n;
    cyfry(c, rok, 4);
    cyfry(c, miesiac, 2);
    cyfry(c, dzien, 2);
}

void DopiszLiczbe(QString& t, qint64 n) {
    // The longest qint64, the lowest negative one, takes 20 characters, so to_chars cannot run out
    // of room and `blad` needs no test.
    char c[24];
    const auto [koniec, blad] = std::to_chars(c, c + sizeof c, n);
    t += QLatin1StringView(c, koniec - c);
}

void DopiszLiczbe(BajtyWyjscia& t, qint64 n) {
    char c[24];
    const auto [koniec, blad] = std::to_chars(c, c + sizeof c, n);
    t.append(c, koniec - c);
}

QString CyfryDaty(const QDate& d, const char* wzor) {
    QString t;
    DopiszCyfryDaty(t, d, wzor);
    return t;
}

void DopiszCyfryDaty(QString& t, const QDate& d, const char* wzor) { dopiszCyfryDaty(t, d, wzor); }
void DopiszCyfryDaty(BajtyWyjscia& t, const QDate& d, const char* wzor) { dopiszCyfryDaty(t, d, wzor); }

} // namespace klient::wyciagi
