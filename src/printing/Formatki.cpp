/*
 * Prints transfer forms from a layout table and a temporary database row. The table in elementy()
 * is turned into report controls by kontrolka(), once for a single form and twice, with a shift,
 * for two forms on a page. wpisz() puts the values of a form into columns whose names match the
 * fields of the report. drukujZTabeli() ties these together: it adds the row, has it filled,
 * prints the report over it and deletes it. The column names for the second form come from
 * kolumnaB() on both sides, so report and row agree.
 */
#include "printing/Formatki.h"

#include "common/base/Drukarka.h"
#include "common/base/Formatowanie.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "transfers/DaneFormatki.h"

#include <array>

namespace klient::wydruki {

// The extern declarations in the header give these two constants external linkage; a const at
// namespace scope would otherwise be visible in this file only.
const QString NotaFormatki1 = QStringLiteral(
    "Dokument sporządzony na podstawie art. 7 Ustawy Prawo Bankowe (Dz.U. 2015r. poz.128 -j. t. z póź.zm.). "
    "Nie wymaga podpisu ani stempla.");
const QString NotaFormatki2 = QStringLiteral(
    "DOKUMENT JEST WYDRUKIEM KOMPUTEROWYM NIE WYMAGAJĄCYM ODRĘCZNEGO PODPISU I PIECZĘCI ZLECENIODAWCY");

namespace {

const Czcionka Maly{QStringLiteral("Lucida Console"), 8.25, false};
const Czcionka Duzy{QStringLiteral("Lucida Console"), 12, false};
const Czcionka Opis{QStringLiteral("Arial"), 6, false};
const Czcionka LiteraP{QStringLiteral("Arial"), 14.25, true};
const Czcionka Bank{QStringLiteral("Arial"), 5.25, true};

// Selects the factory called in kontrolka(). Pole and Etykieta dereference the font of their
// element, so they must have one; the three shapes leave it null.
enum class R { Prostokat, Linia, Elipsa, Pole, Etykieta };

// One control of the form, in twips from the top-left of the section.
struct Element {
    const char* nazwa;
    R rodzaj;
    // A line is given by its extent: w = 0 makes it vertical, as in lin2, and h = 0 horizontal, as
    // in lin15.
    int l, t, w, h;
    const char* tekst;       // the column of a field, the caption of a label
    // Points to one of the font constants above and is not owned.
    const Czcionka* czcionka;
    Wyrownanie wyr;
};

constexpr Wyrownanie L = Wyrownanie::Lewo, S = Wyrownanie::Srodek, P = Wyrownanie::Prawo;

// The single form, DRPrzelew.
const std::array<Element, 46>& elementy() {
    // The size has to follow the number of entries: a surplus entry does not compile, while a
    // missing one leaves a zero-filled element that would be drawn as an empty rectangle. Column
    // names here must exist in the table `formatka`, and RaportDwieFormatki looks up six of the
    // controls by name, so renaming those means changing both places.
    static const std::array<Element, 46> e{{
        {"shp1", R::Prostokat, 945, 330, 8430, 5775, "", nullptr, L},
        {"lin2", R::Linia, 8880, 330, 0, 5775, "", nullptr, L},
        {"txtOdbiorca1", R::Pole, 1335, 615, 7500, 300, "Odbiorca1", &Maly, L},
        {"txtOdbiorca2", R::Pole, 1335, 1110, 7500, 300, "Odbiorca2", &Maly, L},
        {"txtRachunekOdb", R::Pole, 1995, 1620, 6840, 300, "RachunekOdb", &Duzy, L},
        {"txtKwota", R::Pole, 5250, 2055, 3555, 300, "Kwota", &Duzy, P},
        {"txtWaluta", R::Pole, 4530, 2055, 660, 300, "Waluta", &Duzy, S},
        {"txtRachunekNad", R::Pole, 1950, 2595, 6915, 300, "RachunekNad", &Duzy, L},
        {"txtNadawca1", R::Pole, 1335, 3045, 7440, 300, "Nadawca1", &Maly, L},
        {"txtNadawca2", R::Pole, 1335, 3540, 7470, 300, "Nadawca2", &Maly, L},
        {"txtTytul1", R::Pole, 1335, 4005, 7440, 300, "Tytul1", &Maly, L},
        {"txtTytul2", R::Pole, 1335, 4500, 7440, 300, "Tytul2", &Maly, L},
        {"txtLkNad", R::Pole, 1290, 2610, 510, 300, "LkNad", &Duzy, L},
        {"txtLkOdb", R::Pole, 1275, 1605, 570, 300, "LkOdb", &Duzy, L},
        {"lin15", R::Linia, 945, 4830, 7935, 0, "", nullptr, L},
        {"lin16", R::Linia, 1260, 330, 0, 4500, "", nullptr, L},
        {"shpPieczec", R::Prostokat, 7050, 4920, 1095, 900, "", nullptr, L},
        {"shpPodpis", R::Prostokat, 1260, 4920, 4755, 945, "", nullptr, L},
        {"shpStempel", R::Elipsa, 7170, 5010, 885, 705, "", nullptr, L},
        {"txtPodpis", R::Pole, 1305, 4995, 4650, 810, "Podpis", &Maly, S},
        {"lbl21", R::Etykieta, 1305, 465, 900, 180, "Nazwa odbiorcy", &Opis, L},
        {"lbl22", R::Etykieta, 1305, 930, 1200, 180, "Nazwa odbiorcy cd.", &Opis, L},
        {"lbl23", R::Etykieta, 1335, 2910, 1215, 180, "Nazwa zleceniodawcy", &Opis, L},
        {"lbl24", R::Etykieta, 1305, 1455, 255, 180, "l.k.", &Opis, L},
        {"lbl25", R::Etykieta, 1950, 1425, 1155, 180, "nr rachunku odbiorcy", &Opis, L},
        {"lin26", R::Linia, 1260, 1440, 7620, 0, "", nullptr, L},
        {"lin27", R::Linia, 1875, 1440, 0, 495, "", nullptr, L},
        {"lin28", R::Linia, 1260, 1920, 7620, 0, "", nullptr, L},
        {"lin29", R::Linia, 5205, 1935, 0, 480, "", nullptr, L},
        {"lin30", R::Linia, 4395, 1935, 0, 480, "", nullptr, L},
        {"lbl31", R::Etykieta, 1335, 2430, 240, 180, "l.k.", &Opis, L},
        {"lbl32", R::Etykieta, 1920, 2445, 1470, 180, "nr rachunku zleceniodawcy", &Opis, L},
        {"lin33", R::Linia, 1275, 2430, 7620, 0, "", nullptr, L},
        {"lin34", R::Linia, 1875, 2415, 0, 510, "", nullptr, L},
        {"lin35", R::Linia, 1260, 2910, 7620, 0, "", nullptr, L},
        {"lbl36", R::Etykieta, 1335, 3375, 1440, 180, "Nazwa zleceniodawcy cd.", &Opis, L},
        {"lbl37", R::Etykieta, 1350, 3855, 570, 180, "Tytułem", &Opis, L},
        {"lin38", R::Linia, 1260, 4335, 7620, 0, "", nullptr, L},
        {"lbl39", R::Etykieta, 3885, 2010, 360, 300, "P", &LiteraP, L},
        {"lin40", R::Linia, 1275, 3870, 7620, 0, "", nullptr, L},
        {"lin41", R::Linia, 1260, 945, 7620, 0, "", nullptr, L},
        {"lin42", R::Linia, 1260, 465, 7620, 0, "", nullptr, L},
        {"lin43", R::Linia, 1260, 3375, 7620, 0, "", nullptr, L},
        {"lbl44", R::Etykieta, 1335, 4335, 735, 180, "Tytułem cd.", &Opis, L},
        {"lin45", R::Linia, 3630, 1935, 0, 480, "", nullptr, L},
        {"lblBank", R::Etykieta, 1290, 5895, 7500, 150, "%i", &Bank, S},
    }};
    return e;
}

// `dx` and `dy` are twips, 1440 to the inch, added before the conversion; width and height are not
// shifted. `przyrostek` is added to the column of a field only, since a label's text is its
// caption.
Kontrolka kontrolka(const Element& e, int dx, int dy, const QString& przyrostek) {
    const double x = zTwipow(e.l + dx), y = zTwipow(e.t + dy), w = zTwipow(e.w), h = zTwipow(e.h);
    Kontrolka k;
    switch (e.rodzaj) {
    case R::Prostokat: k = Prostokat(x, y, w, h); break;
    case R::Linia: k = Linia(x, y, w, h); break;
    case R::Elipsa: k = Elipsa(x, y, w, h); break;
    case R::Pole: k = Pole(x, y, w, h, QString::fromUtf8(e.tekst) + przyrostek, *e.czcionka, e.wyr); break;
    case R::Etykieta: k = Etykieta(x, y, w, h, QString::fromUtf8(e.tekst), *e.czcionka, e.wyr); break;
    }
    // Set after the switch, because each case replaces the whole control.
    k.nazwa = QString::fromUtf8(e.nazwa);
    return k;
}

// The column of form B for a column of form A: "Odbiorca1" -> "OdbiorcaB1", any other
// gets "B" at its end ("Nadawca1" -> "Nadawca1B", "Kwota" -> "KwotaB").
QString kolumnaB(const QString& a) {
    // The B goes before the last character, so the name must end in its digit. "RachunekOdb" and
    // "LkOdb" do not begin with "Odbiorca" and take the B at the end.
    if (a.startsWith(QLatin1String("Odbiorca"))) return a.left(a.size() - 1) + QLatin1Char('B') + a.back();
    return a + QLatin1Char('B');
}

// The position is absolute and replaces the one from kontrolka(), so the numbers passed in already
// contain the shift of the form.
void przenies(Kontrolka& k, int l, int t, int w, int h) {
    k.x = zTwipow(l);
    k.y = zTwipow(t);
    k.szerokosc = zTwipow(w);
    k.wysokosc = zTwipow(h);
}

// The first line of a long text: characters 1-71 trimmed; the second: the rest trimmed.
std::pair<QString, QString> podziel(const QString& t) { return {t.left(71).trimmed(), t.mid(71).trimmed()}; }

// Check digits and the rest of an account: a 26-character account without "-" splits 2 + 24.
std::pair<QString, QString> rachunek(const QString& r) {
    // Other accounts come back whole with empty check digits, so the small field before the number
    // stays blank on the form. Only length and dash are tested, not whether the characters are
    // digits.
    if (!r.contains(QLatin1Char('-')) && r.size() == 26) return {r.left(2), r.mid(2)};
    return {QString(), r};
}

// Writes the values of one form into the current row, columns of form A or B.
void wpisz(db::Recordset& rs, const rachunki::Formatka& f, bool b, const QString& wzorKwoty, const QString& podpis) {
    // Both forms share the code below; only the column names differ. The names passed in are those
    // of form A.
    auto kol = [b](const char* a) { return b ? kolumnaB(QString::fromLatin1(a)) : QString::fromLatin1(a); };
    // A text of 100 characters gives 71 and 29 before trimming. The cut falls at a fixed place,
    // even inside a word, and the second part has no limit here.
    const auto [odb1, odb2] = podziel(f.odbiorca);
    const auto [nad1, nad2] = podziel(f.nadawca);
    const auto [tyt1, tyt2] = podziel(f.tytul);
    const auto [lkOdb, rachOdb] = rachunek(f.rachunekOdbiorcy);
    const auto [lkNad, rachNad] = rachunek(f.rachunekNadawcy);
    // The form shows the size of the amount without its sign: -12.50 is printed as 12.50.
    const Kwota kwota = f.kwota < Kwota() ? -f.kwota : f.kwota;
    rs.setValue(kol("Odbiorca1"), odb1);
    rs.setValue(kol("Odbiorca2"), odb2);
    rs.setValue(kol("LkOdb"), lkOdb);
    rs.setValue(kol("RachunekOdb"), rachOdb);
    rs.setValue(kol("Waluta"), f.waluta);
    // The column receives formatted text, not a number; the pattern comes from the caller because
    // the two reports use different ones.
    rs.setValue(kol("Kwota"), FormatujWzorcem(kwota, wzorKwoty));
    rs.setValue(kol("LkNad"), lkNad);
    rs.setValue(kol("RachunekNad"), rachNad);
    rs.setValue(kol("Nadawca1"), nad1);
    rs.setValue(kol("Nadawca2"), nad2);
    rs.setValue(kol("Tytul1"), tyt1);
    rs.setValue(kol("Tytul2"), tyt2);
    rs.setValue(kol("Podpis"), podpis);
}

// Writes the row (the highest Numer + 1), prints `raport` over it alone and deletes it.
void drukujZTabeli(db::Polaczenie& db, const DefinicjaRaportu& raport,
                   const std::function<void(db::Recordset&)>& wypelnij) {
    db::Recordset rs(QStringLiteral("rsdatFormatka"));
    // The order matters: MoveLast below must land on the highest Numer.
    rs.Open(db, QStringLiteral("SELECT * FROM Formatka ORDER BY Numer"));
    // An empty table starts at 1; with 7 as the highest number the new row gets 8.
    qint64 numer = 1;
    if (rs.RecordCount() > 0) {
        rs.MoveLast();
        numer = rs.liczba(QStringLiteral("Numer")) + 1;
    }
    rs.AddNew();
    rs.setValue(QStringLiteral("Numer"), numer);
    // Runs between AddNew and Update, so the number and the values of the form are saved together
    // as one row.
    wypelnij(rs);
    rs.Update();
    // Narrows the set to the new row, so rows left in the table by earlier failures are not
    // printed.
    rs.setFilter(QStringLiteral("Numer = ?"), {numer});
    // The rows are gathered in a list first, and the report works from that list.
    const QList<Wiersz> wiersze = WierszeZestawu(rs);
    Drukuj(raport, wiersze, drukarka(), false);
    rs.Close();
    // Reached only when printing has not thrown; it must stay after Drukuj, and it removes the row
    // by its number alone.
    db.wykonaj(QStringLiteral("DELETE FROM formatka WHERE numer = ?"), {numer});
}

} // namespace

QString TytulFormatki() {
    const Globalne& g = G();
    QString t = g.NazwaBanku1.trimmed() + QLatin1Char(' ') + g.NazwaBanku2.trimmed() + QLatin1Char(' ') +
                g.NazwaBanku3.trimmed();
    // Without a second name, "A" and "C" are joined by two blanks, which this turns into one.
    return t.replace(QStringLiteral("  "), QStringLiteral(" "));
}

DefinicjaRaportu RaportDRPrzelew() {
    DefinicjaRaportu r;
    r.tytul = TytulFormatki();
    r.marginesLewy = 0;
    r.marginesGorny = 0;
    // The bottom edge of the frame shp1: 330 + 5775 = 6105.
    r.szczegoly.wysokosc = zTwipow(6105);
    for (const Element& e : elementy()) r.szczegoly.kontrolki << kontrolka(e, 0, 0, QString());
    return r;
}

DefinicjaRaportu RaportDwieFormatki() {
    DefinicjaRaportu r;
    r.marginesLewy = 0;
    r.marginesGorny = 0;
    // The lower form starts 6240 further down, so its frame ends at 6105 + 6240 = 12345.
    r.szczegoly.wysokosc = zTwipow(12345);
    QList<Kontrolka> a, b;
    for (const Element& e : elementy()) {
        a << kontrolka(e, 870, 0, QString());
        Kontrolka kb = kontrolka(e, 870, 6240, QString());
        // Only a field keeps a column in `tekst`; labels keep their captions. The control's name
        // simply gets a B at the end, so txtOdbiorca1B shows column OdbiorcaB1.
        if (kb.rodzaj == Kontrolka::Rodzaj::Pole) kb.tekst = kolumnaB(kb.tekst);
        kb.nazwa += QLatin1Char('B');
        b << kb;
    }
    // Returns a reference into the list, so przenies changes the control in place. The explicit
    // return type is needed for that. A missing name ends in an error instead of a form with a
    // misplaced control.
    auto znajdz = [](QList<Kontrolka>& l, const QString& n) -> Kontrolka& {
        for (Kontrolka& k : l)
            if (k.nazwa == n) return k;
        throw Blad(5, QStringLiteral("Brak kontrolki ") + n, QStringLiteral("Wydruki"));
    };
    // Some controls sit a little differently here than in the single form. The shift alone would
    // put txtKwota at 5250 + 870 = 6120; it goes to 6135. For the lower form the top includes
    // 6240, written out as a sum or already added, as in 4920 + 6240 = 11160.
    przenies(znajdz(a, QStringLiteral("txtKwota")), 6135, 2055, 3555, 300);
    przenies(znajdz(a, QStringLiteral("shpPieczec")), 8175, 4920, 990, 915);
    przenies(znajdz(a, QStringLiteral("shpPodpis")), 2130, 4935, 5445, 900);
    przenies(znajdz(a, QStringLiteral("shpStempel")), 8235, 5055, 885, 660);
    przenies(znajdz(a, QStringLiteral("txtPodpis")), 2175, 4995, 5325, 765);
    przenies(znajdz(a, QStringLiteral("lblBank")), 2130, 5895, 7500, 150);
    przenies(znajdz(b, QStringLiteral("txtKwotaB")), 6135, 2055 + 6240, 3555, 300);
    przenies(znajdz(b, QStringLiteral("shpPieczecB")), 8175, 4920 + 6240, 990, 915);
    przenies(znajdz(b, QStringLiteral("shpPodpisB")), 2130, 11160, 5445, 900);
    przenies(znajdz(b, QStringLiteral("shpStempelB")), 8220, 11295, 870, 660);
    przenies(znajdz(b, QStringLiteral("txtPodpisB")), 2175, 11235, 5310, 750);
    przenies(znajdz(b, QStringLiteral("lblBankB")), 2130, 12135, 7500, 150);
    // Joined only now, because the moves above work on `a` and `b` separately.
    r.szczegoly.kontrolki = a + b;
    return r;
}

rachunki::Formatka FormatkaPrzelewu(const przelewy::DaneFormatki& d) {
    // The values are matched by position with the members of rachunki::Formatka. Several
    // neighbours are texts, so a changed order there could still compile and print them in the
    // wrong places.
    return {d.odbiorca, d.rachunekOdbiorcy, d.waluta, d.kwota, d.nadawca, d.rachunekNadawcy, d.tytul, d.bezNoty, d.podpis};
}

void DrukujFormatke(db::Polaczenie& db, const rachunki::Formatka& f) {
    try {
        const QString podpis = f.bezNoty ? f.podpis : NotaFormatki1 + QLatin1Char('\n') + f.podpis;
        // The lambda captures by reference, which is sound because drukujZTabeli calls it before
        // returning.
        drukujZTabeli(db, RaportDRPrzelew(), [&](db::Recordset& rs) {
            wpisz(rs, f, false, QStringLiteral("#,###,###,###,##0.00"), podpis);
        });
    } catch (...) {
        ObslugaBledu(QStringLiteral("Wydruki DrukujFormatke"), std::current_exception());
    }
}

void DrukujFormatki2(db::Polaczenie& db, const rachunki::Formatka& a, const rachunki::Formatka& b) {
    try {
        const QString wzor = QStringLiteral("###,###,###,##0.00");
        // Both forms go into the same row, `a` in the plain columns and `b` in the B columns, so
        // one row of the report makes the whole page. The notes are chosen for each form on its
        // own.
        drukujZTabeli(db, RaportDwieFormatki(), [&](db::Recordset& rs) {
            wpisz(rs, a, false, wzor, a.bezNoty ? a.podpis : NotaFormatki1 + a.podpis);
            wpisz(rs, b, true, wzor, b.bezNoty ? b.podpis : NotaFormatki2 + b.podpis);
        });
    } catch (...) {
        ObslugaBledu(QStringLiteral("Wydruki DrukujFormatki2"), std::current_exception());
    }
}

} // namespace klient::wydruki
