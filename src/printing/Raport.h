#pragma once
// Banded reports: a report definition (bands of labels, fields, functions and
// drawings at fixed places) filled from rows of data and printed page by page on the
// Printer seam.
//
// Bands, in the order they print: the report header (once, first), the page header
// (at the top of every page), for each group level from the outermost a group header
// when the group's key changes, the detail (once per row), the group footers when the
// group ends, the report footer (once, after the last row) and the page footer (at the
// bottom of every page). A band is never split across pages; a band that does not fit
// below what the page already holds starts the next page. A group header marked
// `razem` (keep together) moves to the next page with the first detail of its group.
//
// Positions are millimetres: a control's place is from the top-left of its band, a
// band stands at the report's margins. Labels may carry the placeholders "%i" (the
// report's title), "%d" (today, "yyyy-MM-dd"), "%p" (the page number) and "%P" (the
// number of pages); "%%" prints "%".
//
// Fields show a column of the current row with a pattern of Formatowanie.h (numbers:
// "#,##0.00"; dates: "yyyy-MM-dd"); an empty pattern prints the value as it stands.
// Functions sum a column or count rows over the band's scope: in a group header or
// footer its group, in a page header or footer the rows of that page, in the report
// header or footer every row, in the detail its own row.
#include "common/base/Kwota.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>


namespace klient { class Drukarka; }
namespace klient::db { class Recordset; }

namespace klient::wydruki {

// Twips (1440 to the inch) in millimetres: the unit in which old layouts were drawn.
constexpr double zTwipow(double twipy) { return twipy * 25.4 / 1440.0; }

enum class Wyrownanie { Lewo, Srodek, Prawo };

struct Czcionka {
    QString nazwa = QStringLiteral("Lucida Console");
    double rozmiar = 8.25;     // points
    bool pogrubiona = false;
    friend bool operator==(const Czcionka&, const Czcionka&) = default;
};

struct Kontrolka {
    enum class Rodzaj { Etykieta, Pole, Suma, Licznik, Linia, Prostokat, Elipsa };
    Rodzaj rodzaj = Rodzaj::Etykieta;
    QString nazwa;             // the control's name, for finding it in a definition
    double x = 0, y = 0, szerokosc = 0, wysokosc = 0;
    QString tekst;             // a label's caption, the column of a field or a sum
    QString wzorzec;           // the pattern of a field or a function
    Czcionka czcionka;
    Wyrownanie wyrownanie = Wyrownanie::Lewo;
};

// Controls in one call each. A line runs from (x, y) to (x + szerokosc, y + wysokosc).
Kontrolka Etykieta(double x, double y, double w, double h, const QString& tekst, Czcionka c = {},
                   Wyrownanie wyr = Wyrownanie::Lewo);
Kontrolka Pole(double x, double y, double w, double h, const QString& kolumna, Czcionka c = {},
               Wyrownanie wyr = Wyrownanie::Lewo, const QString& wzorzec = QString());
Kontrolka Suma(double x, double y, double w, double h, const QString& kolumna, const QString& wzorzec,
               Czcionka c = {}, Wyrownanie wyr = Wyrownanie::Prawo);
Kontrolka Licznik(double x, double y, double w, double h, Czcionka c = {}, Wyrownanie wyr = Wyrownanie::Prawo);
Kontrolka Linia(double x, double y, double w, double h);
Kontrolka Prostokat(double x, double y, double w, double h);
Kontrolka Elipsa(double x, double y, double w, double h);

struct Pasmo {
    double wysokosc = 0;       // an empty band of height 0 prints nothing
    bool razem = false;        // keep together with what follows (group headers)
    QList<Kontrolka> kontrolki;
    bool puste() const { return wysokosc <= 0 && kontrolki.isEmpty(); }
};

struct Grupa {
    QString kolumna;           // rows with the same value of this column form one group
    Pasmo naglowek, stopka;
};

struct DefinicjaRaportu {
    QString tytul;
    double marginesLewy = 10, marginesGorny = 10;   // settable before printing
    double wysokoscStrony = 277;                    // printable height in mm (A4 less margins)
    Pasmo naglowekRaportu, naglowekStrony, szczegoly, stopkaStrony, stopkaRaportu;
    QList<Grupa> grupy;                             // from the outermost

    // The control of that name in any band; nullptr when absent.
    Kontrolka* kontrolka(const QString& nazwa);
};

using Wiersz = QVariantMap;

// The rows the set shows (under its filter, in its order), without moving its cursor.
// CURRENCY columns come as Kwota values (QVariant::fromValue).
QList<Wiersz> WierszeZestawu(const db::Recordset& rs);

// One placed control with its final text, as printed; what the layout gives the printer.
struct Umieszczenie {
    int strona = 1;            // from 1
    const Kontrolka* kontrolka = nullptr;
    double x = 0, y = 0;       // absolute, mm
    QString tekst;             // text controls: the text shown
};

// The pages of the report over `wiersze`: every control placed with its text.
QList<QList<Umieszczenie>> UlozStrony(const DefinicjaRaportu& r, const QList<Wiersz>& wiersze);

// Prints every page of the report as one document on `d` (nowaStrona between pages,
// zakonczDokument at the end). With `zOknem` the printer dialog of the Dialogs seam is
// asked first and the document goes where it says; a cancelled dialog prints nothing and
// answers false. Rows may be empty: the headers and
// footers still print. A failure discards the document (przerwij) and is thrown on.
bool Drukuj(const DefinicjaRaportu& r, const QList<Wiersz>& wiersze, Drukarka& d, bool zOknem = false);

// The text of a value through a pattern, as fields print it.
QString TekstPola(const QVariant& wartosc, const QString& wzorzec);

} // namespace klient::wydruki
