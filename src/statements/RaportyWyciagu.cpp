/*
 * Builds the printed layouts of account statements and of the operations window. Each report is a
 * set of bands, and the contents of a band come from a constant table of elements placed in twips.
 * wstawElementy turns such a table into controls: header values are looked up and fixed as text at
 * once, while columns, sums and counts are only named, to be filled from the report's rows.
 * ramkiWyciagu adds the rules around the columns. DefinicjaRaportuWyciagu picks the builder for
 * the wanted report, and the places in a table, the band heights and the rules must be changed
 * together.
 */
#include "statements/RaportyWyciagu.h"

#include <array>

namespace klient::wyciagi {

using namespace wydruki;

namespace {

// The layout tables hold the addresses of these fonts, not copies, so they must be objects that
// live as long as the tables. A font changed here changes in each element that points to it.
const Czcionka kCzRaportowa{QStringLiteral("Arial"), 8.25, false};
const Czcionka kCzArial975Gruba{QStringLiteral("Arial"), 9.75, true};
const Czcionka kCzArial975{QStringLiteral("Arial"), 9.75, false};
const Czcionka kCzArial825Gruba{QStringLiteral("Arial"), 8.25, true};
const Czcionka kCzArial12Gruba{QStringLiteral("Arial"), 12, true};
const Czcionka kCzArial675{QStringLiteral("Arial"), 6.75, false};
const Czcionka kCzTimes{QStringLiteral("Times New Roman"), 8.25, false};
const Czcionka kCzLucida{QStringLiteral("Lucida Console"), 8.25, false};

const char* const kWzorKwotyWyciagu = "#,##0.00";
const char* const kWzorKwotyOdstepWyciagu = "#,##0.00 ";   // the line amount keeps one blank after it
// Four decimals, for the interest rates in the headers.
const char* const kWzorStopyWyciagu = "0.0000";
// Printed as fixed text, where "%" begins a placeholder, so a percent sign added to the wording
// would have to be doubled. The line break is part of the text.
const char* const kNotaWyciagu = "Niniejszy dokument sporządzono na podstawie art. 7 Ustawy Prawo Bankowe (Dz.U. 2015r. "
                          "poz.128 -j. t. z póź.zm.).\nNie wymaga podpisu ani stempla.";

// What an element of a layout shows: fixed text, a value of the header row (laid in as
// text), a column of the line, a sum of a column over the report, the count of lines.
enum class CoWyciagu { Tekst, Naglowek, Pole, Suma, Licznik };

// One element of a layout in twips. A layout kept for two reports carries a place for
// each; a width of 0 leaves the element out of that report.
struct ElementWyciagu {
    // Decides how `tekst` is read and whether `wzorzec` counts.
    CoWyciagu co;
    // The printed text itself for Tekst, with placeholders such as %p; the name of a column for
    // Naglowek, Pole and Suma; not used for Licznik. It is UTF-8 and must not be null even when
    // unused, as wstawElementy converts it for each element it places.
    const char* tekst;
    // Must not be null: each kind of element dereferences it.
    const Czcionka* czcionka;
    Wyrownanie wyrownanie;
    // The number pattern, or null for none. Only Naglowek, Pole and Suma pass it on.
    const char* wzorzec;
    // Left, top, width and height, counted from the top left corner of the band.
    std::array<int, 4> miejsce;
    // The place used when wstawElementy is called with `drugie`. Tables for a single report give
    // {} here, which is all zeros: with a width of 0, asking for the second place of such a table
    // yields an empty band.
    std::array<int, 4> miejsceDrugie;
};

// Compares without regard to case, so "BFG" also finds a key "bfg". The first match wins, and a
// column that is not there gives an invalid QVariant, not an error.
QVariant wartoscNaglowkaWyciagu(const wydruki::Wiersz& w, const QString& kolumna) {
    for (auto i = w.constBegin(); i != w.constEnd(); ++i)
        if (i.key().compare(kolumna, Qt::CaseInsensitive) == 0) return *i;
    return {};
}

void wstawElementy(Pasmo& p, const ElementWyciagu* elementy, std::size_t ile, bool drugie, const wydruki::Wiersz& naglowek) {
    for (std::size_t i = 0; i < ile; ++i) {
        const ElementWyciagu& e = elementy[i];
        const std::array<int, 4>& m = drugie ? e.miejsceDrugie : e.miejsce;
        // This is how one table serves two reports: the Saldo column of kLiniaNumer has the width
        // 0 in its first place and appears only in the report with the balance.
        if (m[2] == 0) continue;
        const double x = zTwipow(m[0]), y = zTwipow(m[1]), w = zTwipow(m[2]), h = zTwipow(m[3]);
        // UTF-8 because the labels hold Polish letters; the patterns below are plain ASCII.
        const QString tekst = QString::fromUtf8(e.tekst);
        // A null pattern would not do for fromLatin1 as a marker of "none" further on, so it
        // becomes an empty string here.
        const QString wzorzec = QString::fromLatin1(e.wzorzec ? e.wzorzec : "");
        switch (e.co) {
        case CoWyciagu::Tekst: p.kontrolki << Etykieta(x, y, w, h, tekst, *e.czcionka, e.wyrownanie); break;
        case CoWyciagu::Naglowek: {
            // The header's value stands as printed text; a "%" in it is no placeholder.
            QString t = TekstPola(wartoscNaglowkaWyciagu(naglowek, tekst), wzorzec);
            // A value "5% rocznie" goes into the label as "5%% rocznie" and is printed with one
            // percent sign. Fixed text of the Tekst kind is not doubled, because its %p, %P, %d
            // and %i are meant as placeholders.
            p.kontrolki << Etykieta(x, y, w, h, t.replace(QLatin1Char('%'), QStringLiteral("%%")), *e.czcionka, e.wyrownanie);
            break;
        }
        // Gets the column's name, not a value: the definition is built once, before there is a row
        // to read.
        case CoWyciagu::Pole: p.kontrolki << Pole(x, y, w, h, tekst, *e.czcionka, e.wyrownanie, wzorzec); break;
        case CoWyciagu::Suma: p.kontrolki << Suma(x, y, w, h, tekst, wzorzec, *e.czcionka, e.wyrownanie); break;
        case CoWyciagu::Licznik: p.kontrolki << Licznik(x, y, w, h, *e.czcionka, e.wyrownanie); break;
        }
    }
}

// Takes the number of elements from the table's type, so adding a row to a table needs no count
// changed elsewhere. `naglowek` may be left out for bands whose table has no Naglowek element;
// with one, the value would be looked up in an empty row.
template <std::size_t N>
void wstawPasmoWyciagu(Pasmo& p, const ElementWyciagu (&e)[N], bool drugie, const wydruki::Wiersz& naglowek = {}) {
    wstawElementy(p, e, N, drugie, naglowek);
}

// Rules of a framed band: horizontal ones at `poziome` from 0 to `prawa`, vertical ones
// at `pionowe` from `gora` to `dol`.
void ramkiWyciagu(Pasmo& p, const QList<int>& poziome, int prawa, const QList<int>& pionowe, int gora, int dol) {
    // A line is given by its start and its extent, so a horizontal one has the height 0.
    for (int y : poziome) p.kontrolki << Linia(0, zTwipow(y), zTwipow(prawa), 0);
    // The last argument is a length, not the lower end: from 2895 to 3345 the rule is 450 twips
    // long.
    for (int x : pionowe) p.kontrolki << Linia(zTwipow(x), zTwipow(gora), 0, zTwipow(dol - gora));
}

constexpr auto WLewo = Wyrownanie::Lewo;
constexpr auto WSrodek = Wyrownanie::Srodek;
constexpr auto WPrawo = Wyrownanie::Prawo;

// The page footer of every report: page number, "z ", page count, and the title below.
const ElementWyciagu kStopkaStronyWyciagu[] = {
    {CoWyciagu::Tekst, "%p", &kCzRaportowa, WLewo, nullptr, {5055, 0, 390, 150}, {4920, 0, 390, 150}},
    {CoWyciagu::Tekst, "z ", &kCzRaportowa, WLewo, nullptr, {5385, 0, 180, 150}, {5250, 0, 180, 150}},
    {CoWyciagu::Tekst, "%P", &kCzRaportowa, WLewo, nullptr, {5640, 0, 345, 150}, {5505, 0, 345, 150}},
};

// The statement by number: the first place is the report by amount, the second the one
// in booking order with the balance column.
const ElementWyciagu kNaglowekNumer[] = {
    {CoWyciagu::Naglowek, "Bank1", &kCzArial975Gruba, WLewo, nullptr, {20, 15, 3435, 300}, {20, 15, 3435, 300}},
    {CoWyciagu::Tekst, "%i", &kCzArial12Gruba, WSrodek, nullptr, {1005, 975, 5610, 390}, {1110, 930, 5610, 390}},
    {CoWyciagu::Tekst, "%d", &kCzRaportowa, WLewo, nullptr, {9285, 0, 900, 240}, {9105, 60, 1245, 240}},
    {CoWyciagu::Naglowek, "Bank2", &kCzArial825Gruba, WLewo, nullptr, {20, 315, 3435, 300}, {20, 315, 3435, 300}},
    {CoWyciagu::Naglowek, "Bank3", &kCzArial825Gruba, WLewo, nullptr, {20, 615, 3435, 300}, {20, 615, 3435, 300}},
    {CoWyciagu::Naglowek, "Nazwa1", &kCzArial975Gruba, WLewo, nullptr, {6645, 450, 3600, 300}, {6765, 480, 3600, 300}},
    {CoWyciagu::Naglowek, "Nazwa2", &kCzArial975Gruba, WLewo, nullptr, {6645, 750, 3600, 300}, {6765, 780, 3600, 300}},
    {CoWyciagu::Naglowek, "Nazwa3", &kCzArial975Gruba, WLewo, nullptr, {6645, 1050, 3600, 300}, {6765, 1080, 3600, 300}},
    {CoWyciagu::Naglowek, "Nazwa4", &kCzArial975Gruba, WLewo, nullptr, {6645, 1350, 3600, 300}, {6765, 1380, 3600, 300}},
    {CoWyciagu::Tekst, "z rachunku:", &kCzArial975, WLewo, nullptr, {1830, 1395, 1065, 270}, {1695, 1365, 1065, 270}},
    {CoWyciagu::Naglowek, "Rachunek", &kCzArial975, WLewo, nullptr, {2775, 1380, 3300, 270}, {2880, 1365, 3300, 270}},
    {CoWyciagu::Naglowek, "Opis2", &kCzRaportowa, WSrodek, nullptr, {990, 1710, 5385, 255}, {1095, 1695, 5385, 255}},
    {CoWyciagu::Naglowek, "Opis", &kCzRaportowa, WLewo, nullptr, {0, 2000, 3660, 200}, {0, 2000, 3660, 200}},
    {CoWyciagu::Naglowek, "Identyfikator", &kCzRaportowa, WLewo, nullptr, {6660, 2100, 3570, 195}, {6765, 2055, 3570, 195}},
    {CoWyciagu::Tekst, "Waluta rachunku:", &kCzRaportowa, WLewo, nullptr, {0, 2200, 1440, 255}, {0, 2200, 1440, 255}},
    {CoWyciagu::Naglowek, "Waluta", &kCzRaportowa, WLewo, nullptr, {1600, 2200, 1110, 255}, {1600, 2200, 1110, 255}},
    {CoWyciagu::Tekst, "Bieżące oprocentowanie", &kCzRaportowa, WLewo, nullptr, {0, 2400, 1935, 255}, {0, 2400, 1935, 255}},
    {CoWyciagu::Tekst, "MA:", &kCzRaportowa, WLewo, nullptr, {1950, 2400, 480, 255}, {1950, 2400, 480, 255}},
    {CoWyciagu::Naglowek, "Oprocentowanie_MA", &kCzRaportowa, WPrawo, kWzorStopyWyciagu, {2460, 2400, 885, 255}, {2460, 2400, 885, 255}},
    {CoWyciagu::Tekst, "%", &kCzRaportowa, WLewo, nullptr, {3420, 2400, 255, 255}, {3420, 2400, 255, 255}},
    {CoWyciagu::Tekst, "WN:", &kCzRaportowa, WLewo, nullptr, {1950, 2600, 480, 255}, {1950, 2600, 480, 255}},
    {CoWyciagu::Naglowek, "Oprocentowanie_WN", &kCzRaportowa, WPrawo, kWzorStopyWyciagu, {2460, 2600, 885, 255}, {2460, 2600, 885, 255}},
    {CoWyciagu::Tekst, "%", &kCzRaportowa, WLewo, nullptr, {3420, 2600, 255, 255}, {3420, 2600, 255, 255}},
    {CoWyciagu::Naglowek, "BFG", &kCzRaportowa, WLewo, nullptr, {3885, 2400, 6315, 405}, {3885, 2415, 6480, 390}},
    {CoWyciagu::Tekst, "Data wal/ księg.", &kCzArial675, WLewo, nullptr, {40, 2940, 1070, 180}, {40, 2940, 1070, 180}},
    {CoWyciagu::Tekst, "Nr dokumentu", &kCzArial675, WLewo, nullptr, {40, 3135, 1065, 180}, {40, 3135, 1065, 180}},
    {CoWyciagu::Tekst, "Dane kontrahenta / rachunek / tytuł operacji", &kCzArial675, WLewo, nullptr, {1260, 2940, 5460, 180},
     {1760, 2940, 5460, 180}},
    {CoWyciagu::Tekst, "Kwota", &kCzArial675, WLewo, nullptr, {8200, 2940, 800, 180}, {8145, 2940, 970, 180}},
    {CoWyciagu::Tekst, "Saldo po operacji", &kCzArial675, WLewo, nullptr, {0, 0, 0, 0}, {9330, 2940, 1125, 180}},
};

// Five text lines of 240 twips, with tops from 0 to 960, fill the band of 1200 exactly; a sixth
// needs a higher band and a lower bottom rule in raportNumer. The amounts must end before the rule
// to their right: 8110 + 1160 is 9270 against 9300, and with the balance column 8090 + 1140 is
// 9230 against 9250.
const ElementWyciagu kLiniaNumer[] = {
    {CoWyciagu::Pole, "Data_waluty", &kCzRaportowa, WLewo, nullptr, {90, 0, 1440, 240}, {90, 0, 1440, 240}},
    {CoWyciagu::Pole, "Data_ksiegowania", &kCzRaportowa, WLewo, nullptr, {90, 240, 1440, 240}, {90, 240, 1440, 240}},
    {CoWyciagu::Pole, "Nr_dokumentu", &kCzRaportowa, WLewo, nullptr, {45, 720, 1440, 240}, {45, 720, 1440, 240}},
    {CoWyciagu::Pole, "Kontrahent1", &kCzRaportowa, WLewo, nullptr, {1100, 0, 7000, 240}, {1110, 0, 6950, 240}},
    {CoWyciagu::Pole, "Kontrahent2", &kCzRaportowa, WLewo, nullptr, {1095, 240, 7000, 240}, {1110, 240, 6950, 240}},
    {CoWyciagu::Pole, "Rachunek", &kCzRaportowa, WLewo, nullptr, {1100, 480, 7000, 240}, {1110, 480, 6950, 240}},
    {CoWyciagu::Pole, "Tytul1", &kCzRaportowa, WLewo, nullptr, {1100, 720, 7000, 240}, {1110, 720, 6950, 240}},
    {CoWyciagu::Pole, "Tytul2", &kCzRaportowa, WLewo, nullptr, {1100, 960, 7000, 240}, {1110, 960, 6950, 240}},
    {CoWyciagu::Pole, "Kwota", &kCzRaportowa, WPrawo, kWzorKwotyOdstepWyciagu, {8110, 240, 1160, 240}, {8090, 240, 1140, 240}},
    {CoWyciagu::Pole, "Saldo", &kCzRaportowa, WPrawo, kWzorKwotyWyciagu, {0, 0, 0, 0}, {9285, 240, 1190, 240}},
};

// Both balances are printed as sums over the report's lines. The columns SaldoPoczatkowe and
// SaldoKoncowe must therefore add up to the balance, for example by standing on one line with 0 on
// the others; the full balance repeated on each line would be multiplied by their number.
const ElementWyciagu kStopkaNumer[] = {
    {CoWyciagu::Tekst, "Liczba operacji:", &kCzRaportowa, WLewo, nullptr, {6540, 75, 1440, 180}, {6990, 90, 1440, 180}},
    {CoWyciagu::Licznik, "", &kCzLucida, WPrawo, nullptr, {8010, 75, 2265, 180}, {8070, 90, 2265, 180}},
    {CoWyciagu::Tekst, "Saldo początkowe:", &kCzRaportowa, WLewo, nullptr, {6540, 345, 1455, 180}, {6990, 360, 1455, 180}},
    {CoWyciagu::Suma, "SaldoPoczatkowe", &kCzLucida, WPrawo, kWzorKwotyWyciagu, {8010, 345, 2265, 180}, {8070, 360, 2265, 180}},
    {CoWyciagu::Tekst, "Saldo końcowe:", &kCzRaportowa, WLewo, nullptr, {6540, 615, 1365, 180}, {6990, 630, 1365, 180}},
    {CoWyciagu::Suma, "SaldoKoncowe", &kCzLucida, WPrawo, kWzorKwotyWyciagu, {8010, 615, 2265, 180}, {8070, 630, 2265, 180}},
    {CoWyciagu::Tekst, "Suma obrotów WN:", &kCzRaportowa, WLewo, nullptr, {6540, 870, 1455, 180}, {6990, 885, 1455, 180}},
    {CoWyciagu::Suma, "KwotaWn", &kCzLucida, WPrawo, kWzorKwotyWyciagu, {8010, 870, 2265, 180}, {8070, 885, 2265, 180}},
    {CoWyciagu::Tekst, "Suma obrotów MA:", &kCzRaportowa, WLewo, nullptr, {6540, 1125, 1455, 180}, {6990, 1140, 1455, 180}},
    {CoWyciagu::Suma, "KwotaMa", &kCzLucida, WPrawo, kWzorKwotyWyciagu, {8010, 1125, 2265, 180}, {8070, 1140, 2265, 180}},
    {CoWyciagu::Tekst, kNotaWyciagu, &kCzRaportowa, WLewo, nullptr, {0, 300, 5669, 834}, {0, 300, 5670, 840}},
};

// The statement for a period (one place each).
const ElementWyciagu kNaglowekOkres[] = {
    {CoWyciagu::Naglowek, "Bank1", &kCzArial975Gruba, WLewo, nullptr, {0, 0, 2865, 300}, {}},
    {CoWyciagu::Naglowek, "Bank2", &kCzArial975Gruba, WLewo, nullptr, {0, 300, 2865, 300}, {}},
    {CoWyciagu::Naglowek, "Bank3", &kCzArial975Gruba, WLewo, nullptr, {0, 600, 2865, 300}, {}},
    {CoWyciagu::Naglowek, "Bank4", &kCzArial975Gruba, WLewo, nullptr, {0, 900, 2865, 300}, {}},
    {CoWyciagu::Tekst, "%i", &kCzArial12Gruba, WSrodek, nullptr, {2895, 915, 5160, 390}, {}},
    {CoWyciagu::Tekst, "%d", &kCzRaportowa, WLewo, nullptr, {9975, 0, 900, 240}, {}},
    {CoWyciagu::Naglowek, "Nazwa1", &kCzArial975Gruba, WLewo, nullptr, {8130, 420, 2730, 300}, {}},
    {CoWyciagu::Naglowek, "Nazwa2", &kCzArial975Gruba, WLewo, nullptr, {8130, 720, 2730, 300}, {}},
    {CoWyciagu::Naglowek, "Nazwa3", &kCzArial975Gruba, WLewo, nullptr, {8130, 1020, 2730, 300}, {}},
    {CoWyciagu::Naglowek, "Nazwa4", &kCzArial975Gruba, WLewo, nullptr, {8130, 1320, 2730, 300}, {}},
    {CoWyciagu::Tekst, "z rachunku:", &kCzArial975, WLewo, nullptr, {3285, 1380, 1125, 270}, {}},
    {CoWyciagu::Naglowek, "Rachunek", &kCzArial975, WLewo, nullptr, {4275, 1380, 3675, 270}, {}},
    {CoWyciagu::Naglowek, "Identyfikator", &kCzRaportowa, WLewo, nullptr, {7305, 1890, 3570, 195}, {}},
    {CoWyciagu::Naglowek, "Opis", &kCzRaportowa, WLewo, nullptr, {0, 1995, 3660, 195}, {}},
    {CoWyciagu::Tekst, "Waluta rachunku:", &kCzRaportowa, WLewo, nullptr, {0, 2190, 1440, 255}, {}},
    {CoWyciagu::Naglowek, "Waluta", &kCzRaportowa, WLewo, nullptr, {1590, 2190, 1110, 255}, {}},
    {CoWyciagu::Tekst, "Bieżące oprocentowanie", &kCzRaportowa, WLewo, nullptr, {0, 2400, 1935, 255}, {}},
    {CoWyciagu::Tekst, "MA:", &kCzRaportowa, WLewo, nullptr, {1950, 2400, 480, 255}, {}},
    {CoWyciagu::Naglowek, "Oprocentowanie_MA", &kCzRaportowa, WPrawo, kWzorStopyWyciagu, {2460, 2400, 885, 255}, {}},
    {CoWyciagu::Tekst, "%", &kCzRaportowa, WLewo, nullptr, {3420, 2400, 255, 255}, {}},
    {CoWyciagu::Tekst, "WN:", &kCzRaportowa, WLewo, nullptr, {1950, 2595, 480, 255}, {}},
    {CoWyciagu::Naglowek, "Oprocentowanie_WN", &kCzRaportowa, WPrawo, kWzorStopyWyciagu, {2460, 2595, 885, 255}, {}},
    {CoWyciagu::Tekst, "%", &kCzRaportowa, WLewo, nullptr, {3420, 2595, 255, 255}, {}},
    {CoWyciagu::Naglowek, "BFG", &kCzRaportowa, WLewo, nullptr, {4200, 2400, 6420, 405}, {}},
};

const ElementWyciagu kLiniaOkres[] = {
    {CoWyciagu::Pole, "Data_waluty", &kCzRaportowa, WLewo, nullptr, {15, 0, 1440, 240}, {}},
    {CoWyciagu::Pole, "Data_ksiegowania", &kCzRaportowa, WLewo, nullptr, {15, 195, 1440, 240}, {}},
    {CoWyciagu::Pole, "Nr_dokumentu", &kCzRaportowa, WLewo, nullptr, {15, 735, 1440, 240}, {}},
    {CoWyciagu::Pole, "Kontrahent1", &kCzRaportowa, WLewo, nullptr, {1085, 0, 6870, 240}, {}},
    {CoWyciagu::Pole, "Kontrahent2", &kCzRaportowa, WLewo, nullptr, {1085, 195, 6870, 240}, {}},
    {CoWyciagu::Pole, "Rachunek", &kCzRaportowa, WLewo, nullptr, {1085, 360, 6870, 240}, {}},
    {CoWyciagu::Pole, "Tytul1", &kCzRaportowa, WLewo, nullptr, {1085, 555, 6870, 240}, {}},
    {CoWyciagu::Pole, "Tytul2", &kCzRaportowa, WLewo, nullptr, {1085, 765, 6870, 240}, {}},
    {CoWyciagu::Pole, "Kwota", &kCzRaportowa, WPrawo, kWzorKwotyOdstepWyciagu, {7980, 225, 1030, 240}, {}},
    {CoWyciagu::Pole, "Saldo", &kCzArial675, WPrawo, kWzorKwotyWyciagu, {9040, 225, 1080, 240}, {}},
};

// The same figures as under the statement by number, with the same need for balance columns that
// add up to the balance. The lowest box ends at 1110 + 225 = 1335, within the band's 1410.
const ElementWyciagu kStopkaOkres[] = {
    {CoWyciagu::Tekst, "Liczba operacji:", &kCzRaportowa, WLewo, nullptr, {7080, 90, 1440, 180}, {}},
    {CoWyciagu::Licznik, "", &kCzRaportowa, WPrawo, nullptr, {8535, 60, 2010, 225}, {}},
    {CoWyciagu::Tekst, "Saldo początkowe:", &kCzRaportowa, WLewo, nullptr, {7080, 360, 1455, 180}, {}},
    {CoWyciagu::Suma, "SaldoPoczatkowe", &kCzRaportowa, WPrawo, kWzorKwotyOdstepWyciagu, {8535, 330, 2010, 225}, {}},
    {CoWyciagu::Tekst, "Saldo końcowe:", &kCzRaportowa, WLewo, nullptr, {7080, 630, 1365, 180}, {}},
    {CoWyciagu::Suma, "SaldoKoncowe", &kCzRaportowa, WPrawo, kWzorKwotyOdstepWyciagu, {8535, 600, 2010, 225}, {}},
    {CoWyciagu::Tekst, "Suma WN:", &kCzRaportowa, WLewo, nullptr, {7080, 885, 1365, 180}, {}},
    {CoWyciagu::Suma, "KwotaWn", &kCzRaportowa, WPrawo, kWzorKwotyOdstepWyciagu, {8535, 855, 2010, 225}, {}},
    {CoWyciagu::Tekst, "Suma MA:", &kCzRaportowa, WLewo, nullptr, {7080, 1140, 1365, 180}, {}},
    {CoWyciagu::Suma, "KwotaMa", &kCzRaportowa, WPrawo, kWzorKwotyOdstepWyciagu, {8535, 1110, 2010, 225}, {}},
    {CoWyciagu::Tekst, kNotaWyciagu, &kCzRaportowa, WLewo, nullptr, {60, 330, 5400, 810}, {}},
};

// The window's operations.
const ElementWyciagu kNaglowekOkna[] = {
    {CoWyciagu::Tekst, "%d", &kCzRaportowa, WLewo, nullptr, {10250, 0, 900, 240}, {}},
    {CoWyciagu::Tekst, "%i", &kCzArial975Gruba, WSrodek, nullptr, {0, 567, 11205, 400}, {}},
};

// There is no balance column here, which leaves the counterparty text more room: it runs from 1200
// to 8800, short of the rule at 8900. The amount ends at 8910 + 1230 = 10140, before the rule at
// 10170.
const ElementWyciagu kLiniaOkna[] = {
    {CoWyciagu::Pole, "Data_waluty", &kCzRaportowa, WLewo, nullptr, {90, 0, 1440, 240}, {}},
    {CoWyciagu::Pole, "Data_ksiegowania", &kCzRaportowa, WLewo, nullptr, {90, 195, 1440, 240}, {}},
    {CoWyciagu::Pole, "Nr_dokumentu", &kCzRaportowa, WLewo, nullptr, {45, 735, 1440, 240}, {}},
    {CoWyciagu::Pole, "Kontrahent1", &kCzRaportowa, WLewo, nullptr, {1200, 0, 7600, 240}, {}},
    {CoWyciagu::Pole, "Kontrahent2", &kCzRaportowa, WLewo, nullptr, {1200, 195, 7600, 240}, {}},
    {CoWyciagu::Pole, "Rachunek", &kCzRaportowa, WLewo, nullptr, {1200, 375, 7600, 240}, {}},
    {CoWyciagu::Pole, "Tytul1", &kCzRaportowa, WLewo, nullptr, {1200, 570, 7600, 240}, {}},
    {CoWyciagu::Pole, "Tytul2", &kCzRaportowa, WLewo, nullptr, {1200, 765, 7600, 240}, {}},
    {CoWyciagu::Pole, "Kwota", &kCzRaportowa, WPrawo, kWzorKwotyOdstepWyciagu, {8910, 210, 1230, 240}, {}},
};

// Gives the count and the two turnover sums but no balances. The sums come from the columns
// KwotaWn and KwotaMa, so the rows must carry these beside the signed or unsigned Kwota that the
// line shows.
const ElementWyciagu kStopkaOkna[] = {
    {CoWyciagu::Tekst, "Liczba operacji:", &kCzRaportowa, WLewo, nullptr, {7020, 60, 1440, 180}, {}},
    {CoWyciagu::Licznik, "", &kCzRaportowa, WPrawo, nullptr, {8501, 30, 2010, 225}, {}},
    {CoWyciagu::Tekst, "Suma WN:", &kCzRaportowa, WLewo, nullptr, {7005, 360, 1365, 180}, {}},
    {CoWyciagu::Suma, "KwotaWn", &kCzRaportowa, WPrawo, kWzorKwotyOdstepWyciagu, {8490, 345, 2010, 225}, {}},
    {CoWyciagu::Tekst, "Suma MA:", &kCzRaportowa, WLewo, nullptr, {7005, 630, 1365, 180}, {}},
    {CoWyciagu::Suma, "KwotaMa", &kCzRaportowa, WPrawo, kWzorKwotyOdstepWyciagu, {8505, 600, 2010, 225}, {}},
    {CoWyciagu::Tekst, kNotaWyciagu, &kCzRaportowa, WLewo, nullptr, {0, 300, 5670, 840}, {}},
};

// The title under the page number in small print.
void tytulWStopceWyciagu(Pasmo& p, int x, int y, int w) {
    // %i is replaced by the report's title when printed, as in the report headers. The box is 90
    // twips high, so `y` + 90 has to stay within the height of the page footer.
    p.kontrolki << Etykieta(zTwipow(x), zTwipow(y), zTwipow(w), zTwipow(90), QStringLiteral("%i"), kCzTimes);
}

// The start common to the reports: title, margins and page height. The bands are left for the
// caller to fill.
DefinicjaRaportu poczatekRaportuWyciagu(const QString& tytul, int marginesLewy) {
    DefinicjaRaportu r;
    r.tytul = tytul;
    r.marginesLewy = zTwipow(marginesLewy);
    r.marginesGorny = zTwipow(1440);
    // In millimetres: the 297 of an A4 page less a top and a bottom margin of 1440 twips, one inch
    // each, leaves 297 - 50.8 = 246.2.
    r.wysokoscStrony = 297.0 - 2 * zTwipow(1440);
    return r;
}

DefinicjaRaportu raportNumer(bool zSaldem, const QString& tytul, const wydruki::Wiersz& naglowek) {
    // The left margins are the ones the reports are printed with; each keeps the report
    // within the width of an A4 page.
    DefinicjaRaportu r = poczatekRaportuWyciagu(tytul, zSaldem ? 550 : 1000);
    // The right end of the frame. With the left margin it comes to 550 + 10500 = 11050 or 1000 +
    // 10400 = 11400 twips, and an A4 page is about 11905 wide, so a wider frame needs a smaller
    // margin.
    const int prawa = zSaldem ? 10500 : 10400;
    r.naglowekRaportu.wysokosc = zTwipow(3345);
    r.naglowekRaportu.razem = true;
    // `zSaldem` chooses the second place of each element, the one that has the heading "Saldo po
    // operacji".
    wstawPasmoWyciagu(r.naglowekRaportu, kNaglowekNumer, zSaldem, naglowek);
    // The positions of the vertical rules. They have to agree with the places in kNaglowekNumer
    // and kLiniaNumer for the same variant, or text would cross a rule.
    const QList<int> kolumny = zSaldem ? QList<int>{0, 1095, 8080, 9250, 10500} : QList<int>{0, 1095, 8100, 9300, 10400};
    // Frames only the column titles, at the foot of the band: they start at 2940 and end at 3135 +
    // 180 = 3315. The lower rule is also the band's end, so the first line of the report joins on
    // without a gap.
    ramkiWyciagu(r.naglowekRaportu, {2895, 3345}, prawa, kolumny, 2895, 3345);
    r.szczegoly.wysokosc = zTwipow(1200);
    r.szczegoly.razem = true;
    wstawPasmoWyciagu(r.szczegoly, kLiniaNumer, zSaldem);
    // The rules at 0 and 1200 are the band's own edges, so neighbouring lines share one. With the
    // balance, two inner rules stand 5 twips further right than in the header.
    ramkiWyciagu(r.szczegoly, {0, 1200}, prawa,
          zSaldem ? QList<int>{0, 1100, 8085, 9250, 10500} : kolumny, 0, 1200);
    r.stopkaStrony.wysokosc = zTwipow(300);
    // Always the first place: in the footer's table the second one belongs to the statement for a
    // period, not to the variant with the balance.
    wstawPasmoWyciagu(r.stopkaStrony, kStopkaStronyWyciagu, false);
    tytulWStopceWyciagu(r.stopkaStrony, 30, 180, 4005);
    // Both heights hold the lowest element, which ends at 1305 twips without the balance column
    // and at 1320 with it.
    r.stopkaRaportu.wysokosc = zTwipow(zSaldem ? 1680 : 1365);
    wstawPasmoWyciagu(r.stopkaRaportu, kStopkaNumer, zSaldem);
    return r;
}

DefinicjaRaportu raportOkres(const QString& tytul, const wydruki::Wiersz& naglowek) {
    // With the margin of 50 the frame's right end at 10900 comes to 10950 twips, within the width
    // of A4.
    DefinicjaRaportu r = poczatekRaportuWyciagu(tytul, 50);
    r.naglowekRaportu.wysokosc = zTwipow(2895);
    r.naglowekRaportu.razem = true;
    // This table has one place for each element, so the flag must be false; true would leave the
    // whole header empty.
    wstawPasmoWyciagu(r.naglowekRaportu, kNaglowekOkres, false, naglowek);
    r.szczegoly.wysokosc = zTwipow(1005);
    r.szczegoly.razem = true;
    wstawPasmoWyciagu(r.szczegoly, kLiniaOkres, false);
    // The frame ends at 990 in a band of 1005, which leaves 15 twips, about a quarter of a
    // millimetre, between the frames of two lines. The report by number has no such gap.
    ramkiWyciagu(r.szczegoly, {0, 990}, 10900, {0, 1080, 7970, 9035, 10130, 10900}, 0, 990);
    r.stopkaStrony.wysokosc = zTwipow(285);
    // The second place sets the page number 135 twips further left than in the other reports.
    wstawPasmoWyciagu(r.stopkaStrony, kStopkaStronyWyciagu, true);
    tytulWStopceWyciagu(r.stopkaStrony, 15, 165, 4800);
    r.stopkaRaportu.wysokosc = zTwipow(1410);
    wstawPasmoWyciagu(r.stopkaRaportu, kStopkaOkres, false);
    return r;
}

DefinicjaRaportu raportOkna(const QString& tytul) {
    DefinicjaRaportu r = poczatekRaportuWyciagu(tytul, 140);
    // Ends where the title does: its top at 567 plus its height of 400.
    r.naglowekRaportu.wysokosc = zTwipow(967);
    // No header row is passed, as the table has only fixed text with placeholders.
    wstawPasmoWyciagu(r.naglowekRaportu, kNaglowekOkna, false);
    // Holds no controls; the band only keeps 100 twips free.
    r.naglowekStrony.wysokosc = zTwipow(100);
    r.szczegoly.wysokosc = zTwipow(1033);
    r.szczegoly.razem = true;
    wstawPasmoWyciagu(r.szczegoly, kLiniaOkna, false);
    ramkiWyciagu(r.szczegoly, {0, 990}, 11200, {0, 1183, 8900, 10170}, 0, 990);
    // Drawn apart because ramkiWyciagu gives all its vertical rules the same top and bottom, while
    // this one runs from 15 to 1005. It stands 10 twips inside the right end of the horizontal
    // rules.
    r.szczegoly.kontrolki << Linia(zTwipow(11190), zTwipow(15), 0, zTwipow(990));
    r.stopkaStrony.wysokosc = zTwipow(390);
    wstawPasmoWyciagu(r.stopkaStrony, kStopkaStronyWyciagu, false);
    tytulWStopceWyciagu(r.stopkaStrony, 15, 240, 5040);
    r.stopkaRaportu.wysokosc = zTwipow(1575);
    wstawPasmoWyciagu(r.stopkaRaportu, kStopkaOkna, false);
    return r;
}

} // namespace

// `naglowek` supplies the bank, the holder, the account and the rates by column name, and its
// values are fixed in the definition. A definition is thus good for one account's header only and
// must be built anew for another. The Okno report ignores it.
DefinicjaRaportu DefinicjaRaportuWyciagu(RaportWyciagu r, const QString& tytul, const wydruki::Wiersz& naglowek) {
    switch (r) {
    case RaportWyciagu::Numer2: return raportNumer(false, tytul, naglowek);
    case RaportWyciagu::Numer2PlusSaldo: return raportNumer(true, tytul, naglowek);
    case RaportWyciagu::Okres: return raportOkres(tytul, naglowek);
    case RaportWyciagu::Okno: return raportOkna(tytul);
    }
    // Reached only by a value outside the cases above and gives a definition with no bands filled.
    // Without a default branch, compilers can warn when a new report has no case.
    return {};
}

} // namespace klient::wyciagi
