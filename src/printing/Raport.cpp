/*
 * Lays a report definition and a list of rows out into pages and draws them on a printer.
 * WierszeZestawu can turn a recordset into such rows. UlozStrony first has Ukladacz place the
 * bands on pages, with group breaks and page breaks, and then turns their controls into positioned
 * texts and shapes, as totals of a page and the page count are known only once the layout is
 * finished. Drukuj sends the result to the printer. Bands and placements point into the
 * definition, which must outlive them.
 */
#include "printing/Raport.h"

#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Drukarka.h"
#include "common/base/Formatowanie.h"
#include "db/Recordset.h"

#include <QMetaType>

#include <cmath>
#include <optional>

namespace klient::wydruki {

namespace {

// An inch has 25.4 mm and 72 points. At size 10 a character is thus about 2.12 mm wide and a line
// about 4.23 mm high.
constexpr double MmNaPunkt = 25.4 / 72.0;

// The printouts use fixed-pitch fonts: a character is 0.6 of the size wide, a line 1.2
// of it high. Proportional labels are measured the same way, which is close enough to
// place a short centred or right-aligned caption.
double szerokoscZnaku(const Czcionka& c) { return c.rozmiar * 0.6 * MmNaPunkt; }
double wysokoscLinii(const Czcionka& c) { return c.rozmiar * 1.2 * MmNaPunkt; }

// For fields and sums `tekst` holds the column name, for labels the text itself. The control's
// name is not set here, so one that DefinicjaRaportu::kontrolka has to find must be named
// afterwards.
Kontrolka tekstowa(Kontrolka::Rodzaj r, double x, double y, double w, double h, const QString& tekst,
                   const Czcionka& c, Wyrownanie wyr, const QString& wzorzec) {
    Kontrolka k;
    k.rodzaj = r;
    k.x = x; k.y = y; k.szerokosc = w; k.wysokosc = h;
    k.tekst = tekst;
    k.czcionka = c;
    k.wyrownanie = wyr;
    k.wzorzec = wzorzec;
    return k;
}

Kontrolka rysunek(Kontrolka::Rodzaj r, double x, double y, double w, double h) {
    return tekstowa(r, x, y, w, h, QString(), Czcionka{}, Wyrownanie::Lewo, QString());
}

// A new kind of control that prints text must be added here, otherwise UlozStrony places it with
// an empty text.
bool jestTekstowa(Kontrolka::Rodzaj r) {
    return r == Kontrolka::Rodzaj::Etykieta || r == Kontrolka::Rodzaj::Pole || r == Kontrolka::Rodzaj::Suma
        || r == Kontrolka::Rodzaj::Licznik;
}

// An exact column name wins over one that differs in case. A missing column gives an invalid
// value, which prints as empty text and is skipped in sums.
QVariant wartosc(const Wiersz& w, const QString& kolumna) {
    auto it = w.constFind(kolumna);
    if (it != w.constEnd()) return *it;
    for (auto i = w.constBegin(); i != w.constEnd(); ++i)
        if (i.key().compare(kolumna, Qt::CaseInsensitive) == 0) return *i;
    return {};
}

bool jestKwota(const QVariant& v) { return v.metaType() == QMetaType::fromType<Kwota>(); }

// The sum of a column over rows [od, do_): whole numbers stay whole, anything with a
// fraction or an amount gives an amount.
QVariant suma(const QList<Wiersz>& wiersze, int od, int do_, const QString& kolumna) {
    qint64 calkowita = 0;
    Kwota kwota;
    bool ulamkowa = false;
    for (int i = od; i < do_; ++i) {
        const QVariant v = wartosc(wiersze[i], kolumna);
        if (v.isNull()) continue;
        if (jestKwota(v)) {
            kwota += v.value<Kwota>();
            ulamkowa = true;
        } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
            // Fractions are rounded to the units of Kwota one by one before adding, so binary
            // rounding errors do not build up over many rows.
            kwota += Kwota::zJednostek(std::llround(v.toDouble() * Kwota::Skala));
            ulamkowa = true;
        } else if (v.typeId() == QMetaType::QString) {
            // Text that does not parse as an amount adds nothing and does not turn the sum into an
            // amount.
            if (auto k = Kwota::zTekstu(v.toString())) { kwota += *k; ulamkowa = true; }
        } else {
            calkowita += v.toLongLong();
        }
    }
    if (!ulamkowa) return calkowita;
    // Whole numbers are gathered separately and join as whole units of currency: 2 and an amount
    // of 1.50 give 3.50.
    return QVariant::fromValue(kwota + Kwota::zZlotych(calkowita));
}

// On page 2 of 5 "%p/%P" becomes "2/5" and "%%" a single percent sign. An unknown marker and a
// percent sign at the end stay as written. Inserted text is not searched again, so a title may
// contain percent signs.
QString wstawZnaczniki(const QString& tekst, const QString& tytul, int strona, int stron) {
    QString wynik;
    for (int i = 0; i < tekst.size(); ++i) {
        const QChar c = tekst[i];
        if (c != QLatin1Char('%') || i + 1 == tekst.size()) { wynik += c; continue; }
        const QChar z = tekst[i + 1];
        if (z == QLatin1Char('i')) wynik += tytul;
        else if (z == QLatin1Char('d')) wynik += DataISO(Dzis());
        else if (z == QLatin1Char('p')) wynik += QString::number(strona);
        else if (z == QLatin1Char('P')) wynik += QString::number(stron);
        else if (z == QLatin1Char('%')) wynik += z;
        else { wynik += c; continue; }
        ++i;
    }
    return wynik;
}

// The lines of a text in a box: a box high enough for several lines breaks the text at
// its line feeds and between words to the box's width; a one-line box shows the text's
// first line.
QStringList linieWPolu(const QString& tekst, const Kontrolka& k) {
    const QStringList akapity = tekst.split(QLatin1Char('\n'));
    const double wl = wysokoscLinii(k.czcionka);
    // The 0.01 mm keeps a box made exactly n lines high from losing a line to rounding. At size 10
    // a box of 40 by 10 mm holds 2 lines of 18 characters; a box lower than one line still shows
    // one.
    const int ileLinii = std::max(1, static_cast<int>(std::floor((k.wysokosc + 0.01) / wl)));
    if (ileLinii == 1) return {akapity.front()};
    const int znakow = std::max(1, static_cast<int>(std::floor((k.szerokosc + 0.01) / szerokoscZnaku(k.czcionka))));
    QStringList linie;
    for (const QString& akapit : akapity) {
        QString biezaca;
        for (const QString& slowo : akapit.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            QString reszta = slowo;
            if (!biezaca.isEmpty() && biezaca.size() + 1 + reszta.size() <= znakow) {
                biezaca += QLatin1Char(' ') + reszta;
                continue;
            }
            if (!biezaca.isEmpty()) linie << biezaca;
            // A word longer than the line is cut hard: at 5 characters "abcdefghijkl" gives
            // "abcde" and "fghij", and "kl" stays open for the next word.
            while (reszta.size() > znakow) {
                linie << reszta.left(znakow);
                reszta = reszta.mid(znakow);
            }
            biezaca = reszta;
        }
        // An empty paragraph adds an empty line here, which keeps its height in the box.
        linie << biezaca;
    }
    while (linie.size() > ileLinii) linie.removeLast();
    return linie;
}

// One band placed on a page, with the row its fields read and the rows its functions count.
struct Wstawione {
    // Points into the report definition, not to a copy.
    const Pasmo* pasmo;
    double y;
    int wiersz;        // -1: no row
    int od, do_;       // function scope; -1/-1 for "the rows of the page"
};

struct Strona {
    QList<Wstawione> pasma;
    int pierwszy = -1, ostatni = -1;   // rows whose detail is on this page
};

// Places bands from top to bottom, starting a page when the next band would reach into the page
// footer. An object serves one call of uloz(), since the pages and the position are not reset.
class Ukladacz {
public:
    Ukladacz(const DefinicjaRaportu& r, const QList<Wiersz>& w) : r_(r), w_(w) {
        // The page height counts from the top margin and includes the footer. With a margin of 15,
        // a height of 260 and a footer of 10 the bands end at 265 and the footer fills 265 to 275.
        dol_ = r.marginesGorny + r.wysokoscStrony - r.stopkaStrony.wysokosc;
    }

    QList<Strona> uloz() {
        const int n = static_cast<int>(w_.size());
        // The report header comes first, above the first page's header.
        strony_.append(Strona{});
        y_ = r_.marginesGorny;
        wstaw(r_.naglowekRaportu, n ? 0 : -1, 0, n);
        // Headers alone do not count as content. Otherwise a tall first band would break the page
        // and leave one with nothing but headers.
        zawartosc_ = false;
        naglowekStrony(0);
        const int poziomy = static_cast<int>(r_.grupy.size());
        QList<int> poczatki(poziomy, 0);
        for (int i = 0; i < n; ++i) {
            biezacy_ = i;
            // The first row opens all group levels. Later a change at one level reopens that level
            // and those inside it; without a change the result equals the number of levels and the
            // loop is skipped.
            const int zmiana = i == 0 ? 0 : pierwszaZmiana(i);
            for (int g = zmiana; g < poziomy; ++g) {
                poczatki[g] = i;
                // The end is looked up ahead so that sums in a group header can cover rows not yet
                // placed.
                const int koniec = koniecGrupy(g, i);
                const Grupa& gr = r_.grupy[g];
                // Asks for room for the header and one detail band together, so that the header is
                // not left alone at the foot of a page.
                if (gr.naglowek.razem) zmiescRazem(gr.naglowek.wysokosc + r_.szczegoly.wysokosc);
                wstaw(gr.naglowek, i, i, koniec);
            }
            wstaw(r_.szczegoly, i, i, i + 1, true);
            // Footers close from the innermost level outwards, and the last row closes them all.
            // With one level and keys A, A, B the footer after row 1 covers rows 0 to 1 and the
            // one after row 2 covers row 2.
            const int nastepnaZmiana = i + 1 == n ? 0 : pierwszaZmiana(i + 1);
            for (int g = poziomy - 1; g >= nastepnaZmiana; --g) wstaw(r_.grupy[g].stopka, i, poczatki[g], i + 1);
        }
        wstaw(r_.stopkaRaportu, n ? n - 1 : -1, 0, n);
        zamknijStrone();
        return strony_;
    }

private:
    // The outermost group level whose key differs between rows i - 1 and i; the number
    // of levels when none does.
    int pierwszaZmiana(int i) const {
        // Needs i of at least 1, as it reads the row before.
        for (int g = 0; g < r_.grupy.size(); ++g) {
            const QString& k = r_.grupy[g].kolumna;
            if (wartosc(w_[i - 1], k) != wartosc(w_[i], k)) return g;
        }
        return static_cast<int>(r_.grupy.size());
    }

    // Returns the first row after the group. A change at an outer level ends it too, even if the
    // group's own key stays the same.
    int koniecGrupy(int g, int i) const {
        int j = i + 1;
        while (j < w_.size() && pierwszaZmiana(j) > g) ++j;
        return j;
    }

    void nowaStrona(int wiersz) {
        strony_.append(Strona{});
        y_ = r_.marginesGorny;
        zawartosc_ = false;
        naglowekStrony(wiersz);
    }

    void naglowekStrony(int wiersz) {
        if (!r_.naglowekStrony.puste()) {
            // The -1 scope is resolved in tekstKontrolki, because the rows of this page are not
            // known yet.
            strony_.last().pasma.append({&r_.naglowekStrony, y_, wiersz < w_.size() ? wiersz : -1, -1, -1});
            y_ += r_.naglowekStrony.wysokosc;
        }
    }

    void zamknijStrone() {
        if (!r_.stopkaStrony.puste()) {
            // The footer reads the last detail row of its page, on a page without detail the row
            // being laid out, and no row when the list is empty.
            const int w = strony_.last().ostatni >= 0 ? strony_.last().ostatni : (w_.isEmpty() ? -1 : biezacy_);
            strony_.last().pasma.append({&r_.stopkaStrony, dol_, w, -1, -1});
        }
    }

    void zmiescRazem(double wysokosc) {
        // Without content there is no break, so a band taller than the page is placed on a fresh
        // page and runs over. The 0.001 mm lets a band that fits exactly stay.
        if (zawartosc_ && y_ + wysokosc > dol_ + 0.001) {
            zamknijStrone();
            nowaStrona(biezacy_);
        }
    }

    void wstaw(const Pasmo& p, int wiersz, int od, int do_, bool szczegol = false) {
        if (p.puste()) return;
        zmiescRazem(p.wysokosc);
        // The page must be fetched after zmiescRazem, which may have appended a new one.
        Strona& s = strony_.last();
        s.pasma.append({&p, y_, wiersz, od, do_});
        if (szczegol) {
            if (s.pierwszy < 0) s.pierwszy = wiersz;
            s.ostatni = wiersz;
        }
        y_ += p.wysokosc;
        zawartosc_ = true;
    }

    const DefinicjaRaportu& r_;
    const QList<Wiersz>& w_;
    QList<Strona> strony_;
    // y_ is the top of the next band and dol_ the top of the page footer, both in the units of the
    // definition, measured from the sheet's edge.
    double y_ = 0, dol_ = 0;
    bool zawartosc_ = false;
    int biezacy_ = 0;
};

QString tekstKontrolki(const Kontrolka& k, const DefinicjaRaportu& r, const QList<Wiersz>& w,
                       const Wstawione& p, const Strona& s, int strona, int stron) {
    int od = p.od, do_ = p.do_;
    // Page headers and footers count the detail rows of their page: rows 4 to 9 give the range 4
    // to 10 and a count of 6. A page without detail gives an empty range, so a count and a sum of
    // 0.
    if (od < 0) {
        od = s.pierwszy;
        do_ = s.pierwszy < 0 ? s.pierwszy : s.ostatni + 1;
    }
    switch (k.rodzaj) {
    case Kontrolka::Rodzaj::Etykieta: return wstawZnaczniki(k.tekst, r.tytul, strona, stron);
    case Kontrolka::Rodzaj::Pole: return p.wiersz < 0 ? QString() : TekstPola(wartosc(w[p.wiersz], k.tekst), k.wzorzec);
    case Kontrolka::Rodzaj::Suma: return TekstPola(suma(w, od, do_, k.tekst), k.wzorzec);
    case Kontrolka::Rodzaj::Licznik: return TekstPola(static_cast<qint64>(do_ - od), k.wzorzec);
    default: return QString();
    }
}

void umiescTekst(QList<Umieszczenie>& wynik, const Kontrolka& k, double x, double y, const QString& tekst, int strona) {
    const double cw = szerokoscZnaku(k.czcionka), wl = wysokoscLinii(k.czcionka);
    const QStringList linie = linieWPolu(tekst, k);
    for (int i = 0; i < linie.size(); ++i) {
        const QString& l = linie[i];
        if (l.isEmpty()) continue;
        // At size 10 ten characters take 21.17 mm; in a box of 40 mm at x = 10 they start at 19.42
        // centred and at 28.83 right-aligned. Text wider than its box sticks out to the left,
        // centred text on both sides.
        double lx = x;
        if (k.wyrownanie == Wyrownanie::Srodek) lx += (k.szerokosc - l.size() * cw) / 2;
        else if (k.wyrownanie == Wyrownanie::Prawo) lx += k.szerokosc - l.size() * cw;
        wynik.append({strona, &k, lx, y + i * wl, l});
    }
}

// Sends just the settings that differ from the last text; with `biezaca` empty all three are sent.
// Font changes made past this function would leave `biezaca` out of step with the printer.
void ustawCzcionke(Drukarka& d, const Czcionka& c, std::optional<Czcionka>& biezaca) {
    if (!biezaca || biezaca->nazwa != c.nazwa) d.ustawCzcionke(c.nazwa);
    if (!biezaca || biezaca->rozmiar != c.rozmiar) d.ustawRozmiar(c.rozmiar);
    if (!biezaca || biezaca->pogrubiona != c.pogrubiona) d.ustawPogrubienie(c.pogrubiona);
    biezaca = c;
}

} // namespace

Kontrolka Etykieta(double x, double y, double w, double h, const QString& tekst, Czcionka c, Wyrownanie wyr) {
    return tekstowa(Kontrolka::Rodzaj::Etykieta, x, y, w, h, tekst, c, wyr, QString());
}

Kontrolka Pole(double x, double y, double w, double h, const QString& kolumna, Czcionka c, Wyrownanie wyr,
               const QString& wzorzec) {
    return tekstowa(Kontrolka::Rodzaj::Pole, x, y, w, h, kolumna, c, wyr, wzorzec);
}

Kontrolka Suma(double x, double y, double w, double h, const QString& kolumna, const QString& wzorzec, Czcionka c,
               Wyrownanie wyr) {
    return tekstowa(Kontrolka::Rodzaj::Suma, x, y, w, h, kolumna, c, wyr, wzorzec);
}

Kontrolka Licznik(double x, double y, double w, double h, Czcionka c, Wyrownanie wyr) {
    return tekstowa(Kontrolka::Rodzaj::Licznik, x, y, w, h, QString(), c, wyr, QString());
}

// For a line, w and h lead from its start to its end point, so h = 0 draws it horizontal.
Kontrolka Linia(double x, double y, double w, double h) { return rysunek(Kontrolka::Rodzaj::Linia, x, y, w, h); }
Kontrolka Prostokat(double x, double y, double w, double h) { return rysunek(Kontrolka::Rodzaj::Prostokat, x, y, w, h); }
Kontrolka Elipsa(double x, double y, double w, double h) { return rysunek(Kontrolka::Rodzaj::Elipsa, x, y, w, h); }

// Returns the first control of that name, searching the bands of the report and page before those
// of the groups, or nullptr. The pointer leads into the band's own list and is good until that
// list changes.
Kontrolka* DefinicjaRaportu::kontrolka(const QString& nazwa) {
    QList<Pasmo*> pasma{&naglowekRaportu, &naglowekStrony, &szczegoly, &stopkaStrony, &stopkaRaportu};
    for (Grupa& g : grupy) pasma << &g.naglowek << &g.stopka;
    for (Pasmo* p : pasma)
        for (Kontrolka& k : p->kontrolki)
            if (k.nazwa == nazwa) return &k;
    return nullptr;
}

QList<Wiersz> WierszeZestawu(const db::Recordset& rs) {
    QList<Wiersz> wynik;
    if (!rs.otwarty()) return wynik;
    const int pol = rs.FieldsCount();
    // Rows are read by index, so the set's cursor stays where it is.
    for (int i = 0; i < rs.RecordCount(); ++i) {
        Wiersz w;
        for (int p = 0; p < pol; ++p) {
            const db::OpisPola& o = rs.opisPola(p);
            QVariant v = rs.wartoscWiersza(i, p);
            if (!v.isNull()) {
                // Amounts arrive as whole units and must become Kwota here, or TekstPola and suma
                // would treat them as plain integers.
                if (o.typ == db::TypPola::Kwota) v = QVariant::fromValue(Kwota::zJednostek(v.toLongLong()));
                else if (o.typ == db::TypPola::Data) {
                    const QString t = v.toString();
                    // A date alone, as yyyy-MM-dd, has 10 characters; longer text carries a time
                    // as well.
                    v = t.size() > 10 ? QVariant(DataCzasZISO(t)) : QVariant(DataZISO(t));
                }
            }
            w.insert(o.nazwa, v);
        }
        wynik.append(w);
    }
    return wynik;
}

QString TekstPola(const QVariant& v, const QString& wzorzec) {
    if (v.isNull() || !v.isValid()) return QString();
    // Amounts are tested before the switch because the type number of Kwota is assigned at run
    // time and cannot be a case label.
    if (jestKwota(v)) return wzorzec.isEmpty() ? v.value<Kwota>().tekst(2) : FormatujWzorcem(v.value<Kwota>(), wzorzec);
    switch (v.typeId()) {
    case QMetaType::QDate: return FormatujDate(v.toDate(), wzorzec.isEmpty() ? QString::fromLatin1(WzorDatyISO) : wzorzec);
    case QMetaType::QDateTime:
        return FormatujDate(v.toDateTime(), wzorzec.isEmpty() ? QString::fromLatin1(WzorDatyCzasuISO) : wzorzec);
    case QMetaType::Double:
    case QMetaType::Float:
        return wzorzec.isEmpty() ? QString::number(v.toDouble()) : FormatujWzorcem(v.toDouble(), wzorzec);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return wzorzec.isEmpty() ? v.toString() : FormatujWzorcem(v.toLongLong(), wzorzec);
    default: return v.toString();
    }
}

QList<QList<Umieszczenie>> UlozStrony(const DefinicjaRaportu& r, const QList<Wiersz>& wiersze) {
    const QList<Strona> strony = Ukladacz(r, wiersze).uloz();
    const int stron = static_cast<int>(strony.size());
    QList<QList<Umieszczenie>> wynik;
    for (int s = 0; s < stron; ++s) {
        QList<Umieszczenie> strona;
        for (const Wstawione& p : strony[s].pasma) {
            for (const Kontrolka& k : p.pasmo->kontrolki) {
                // Control positions are relative to their band. The left margin is added here,
                // while p.y already contains the top one.
                const double x = r.marginesLewy + k.x, y = p.y + k.y;
                if (jestTekstowa(k.rodzaj))
                    umiescTekst(strona, k, x, y, tekstKontrolki(k, r, wiersze, p, strony[s], s + 1, stron), s + 1);
                else
                    strona.append({s + 1, &k, x, y, QString()});
            }
        }
        wynik.append(strona);
    }
    return wynik;
}

// Returns false when the printer dialog is cancelled, before anything is drawn. An exception while
// drawing discards the document and goes on to the caller.
bool Drukuj(const DefinicjaRaportu& r, const QList<Wiersz>& wiersze, Drukarka& d, bool zOknem) {
    if (zOknem) {
        WyborDrukarki wybor;
        if (!dialogs().wybierzDrukarke(wybor)) return false;
        d.ustawWybor(wybor);
    }
    const QList<QList<Umieszczenie>> strony = UlozStrony(r, wiersze);
    try {
        std::optional<Czcionka> czcionka;
        for (int s = 0; s < strony.size(); ++s) {
            // Pages are started between two pages, so none is left blank at the end. An empty row
            // list still gives one page with its headers and footers.
            if (s > 0) d.nowaStrona();
            for (const Umieszczenie& u : strony[s]) {
                const Kontrolka& k = *u.kontrolka;
                switch (k.rodzaj) {
                case Kontrolka::Rodzaj::Linia: d.linia(u.x, u.y, u.x + k.szerokosc, u.y + k.wysokosc); break;
                case Kontrolka::Rodzaj::Prostokat: d.linia(u.x, u.y, u.x + k.szerokosc, u.y + k.wysokosc, true); break;
                case Kontrolka::Rodzaj::Elipsa:
                    // The shape is a circle centred in the box and limited by its shorter side: a
                    // box of 20 by 10 gives a radius of 5.
                    d.okrag(u.x + k.szerokosc / 2, u.y + k.wysokosc / 2, std::min(k.szerokosc, k.wysokosc) / 2);
                    break;
                default:
                    ustawCzcionke(d, k.czcionka, czcionka);
                    d.ustawPozycje(u.x, u.y);
                    d.drukuj(u.tekst);
                }
            }
        }
        d.zakonczDokument();
    } catch (...) {
        d.przerwij();
        throw;
    }
    return true;
}

} // namespace klient::wydruki
