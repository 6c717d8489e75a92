// ELIXIR-O lines: sixteen comma-separated fields, found by searching their separators
// from the left (comma, quote-comma-quote, quote-comma), the whole line converted from
// the import code page first.
#include "exchange/FormatyPrzelewow.h"

#include "exchange/PolaPlikow.h"
#include "exchange/ZnakiWymiany.h"
#include "common/base/Funkcje.h"

#include <QIODevice>

namespace klient::wymiana {

namespace {

// A cursor over one line: each call cuts the front off r_, so the calls must follow the order of
// the fields and a field cannot be read twice. r() hands out the remainder itself for steps that
// search or cut it directly.
class Rekord {
public:
    Rekord(QString r, int linia) : r_(std::move(r)), linia_(linia) {}
    QString& r() { return r_; }

    // The text before the separator, which must be there; the record then starts behind
    // it and `dalej` more characters.
    QString przed(const QString& sep, int dalej = 0) {
        const int i = r_.indexOf(sep);
        if (i < 0) throw BladFormatu(linia_, QStringLiteral("Brak separatora %1 w linii %2").arg(sep).arg(linia_));
        QString w = r_.left(i);
        // With "," the text "110,20240105,5" gives "110" and leaves "20240105,5". When the
        // separator is missing the exception comes first and r_ is untouched.
        r_ = r_.mid(i + sep.size() + dalej);
        return w;
    }
    // Drops the record through the separator and `dalej` more characters; a missing
    // separator drops only those `dalej` characters.
    void pomin(const QString& sep, int dalej = 0) {
        const int i = r_.indexOf(sep);
        r_ = i < 0 ? r_.mid(dalej) : r_.mid(i + sep.size() + dalej);
    }

private:
    QString r_;
    int linia_;
};

const QString Przecinek = QStringLiteral(",");
// Swallows the closing quote, the comma and the next opening quote at once, so the record then
// stands on the first character of the next quoted text.
const QString CudzPrzecCudz = QStringLiteral("\",\"");
const QString CudzPrzec = QStringLiteral("\",");

PrzelewWymiany czytajRekord(const QString& tekst, int linia) {
    Rekord r(tekst, linia);
    PrzelewWymiany w;
    const QString typ = r.przed(Przecinek);
    const QString d = r.przed(Przecinek);
    w.data = TekstNaDate(d.mid(0, 4) + QLatin1Char('-') + d.mid(4, 2) + QLatin1Char('-') + d.mid(6, 2));
    {   // the amount, then fields 4 and 5 and the opening quote of field 6
        QString& s = r.r();
        // For 12345,1,0,"61 the commas are at 5, 7 and 9; k3 + 2 = 11 steps over the last comma
        // and the quote, to the 6. Each search runs only if the one before it succeeded.
        const int k1 = s.indexOf(QLatin1Char(','));
        const int k2 = k1 < 0 ? -1 : s.indexOf(QLatin1Char(','), k1 + 1);
        const int k3 = k2 < 0 ? -1 : s.indexOf(QLatin1Char(','), k2 + 1);
        if (k3 < 0) throw BladFormatu(linia, QStringLiteral("Brak separatora , w linii %1").arg(linia));
        // The file gives the amount in hundredths without a decimal point: 12345 is read as a
        // whole number and its units divided by 100, giving 123.45.
        w.kwota = Kwota::zJednostek(LiczbaNaPoczatku(s.left(k1)).jednostki() / 100);
        SprawdzKwote(w, s.left(k1));
        s = s.mid(k3 + 2);
    }
    // Blanks go before the cut, so an account written in groups does not lose its last digits to
    // the limit of 34.
    w.rachunekNadawcy = r.przed(CudzPrzecCudz).remove(QLatin1Char(' ')).left(34);
    w.rachunekOdbiorcy = r.przed(CudzPrzecCudz).remove(QLatin1Char(' ')).left(34);
    w.nazwaNadawcy = LinieZSeparatorem(r.przed(CudzPrzecCudz), QStringLiteral("|"));
    w.maNadawce = true;
    w.nazwaOdbiorcy = LinieZSeparatorem(r.przed(CudzPrzec), QStringLiteral("|"));
    r.pomin(Przecinek);
    // The extra character is the opening quote of the title, which the code below expects to be
    // gone.
    r.pomin(Przecinek, 1);
    QString tytul;
    if (r.r().contains(CudzPrzec)) tytul = r.przed(CudzPrzec);
    else {
        // The title closes the line here, so no comma follows and only its final quote is dropped.
        // The steps below then work on an empty record and find nothing.
        tytul = r.r().left(r.r().size() - 1);
        r.r().clear();
    }
    // A title without bars is sliced by length; 140 is four lines of 35.
    w.tytul = tytul.contains(QLatin1Char('|')) ? LinieZSeparatorem(tytul, QStringLiteral("|")) : Plastry35(tytul.left(140));
    r.pomin(CudzPrzec);
    r.pomin(CudzPrzec, 1);
    QString klasa;
    if (r.r().contains(CudzPrzec)) klasa = r.przed(CudzPrzec, 1);
    else {
        klasa = r.r().left(2);
        r.r().clear();
    }
    static const QString Znacznik = QStringLiteral("-TQ-");
    // After the class may come a tail such as -TQ-AB-TQ-1.50", which gives wprowadzil "AB" and
    // prowizja 1.5. With nothing before the quote the commission stays unset, but text that is not
    // a number stops the file.
    if (r.r().startsWith(Znacznik)) {
        QString s = r.r().mid(4);
        const int k = s.indexOf(Znacznik);
        if (k >= 0) {
            w.wprowadzil = s.left(k);
            s = s.mid(k + 4);
            const int q = s.indexOf(QLatin1Char('"'));
            if (q >= 1) {
                bool ok = false;
                w.prowizja = s.left(q).toDouble(&ok);
                if (!ok) throw BladFormatu(linia, QStringLiteral("Zła prowizja w linii %1").arg(linia));
                w.maProwizje = true;
            }
        }
    }
    // The type is tested first and so wins over the class. Only the first recipient line is
    // replaced; the others stay as read.
    if (typ.left(2) == QLatin1String("12")) {
        w.nazwaOdbiorcy[0] = QStringLiteral("ZUS");
        w.rodzaj = QLatin1Char('Z');
    } else if (klasa == QLatin1String("71")) w.rodzaj = QLatin1Char('U');
    else if (klasa == QLatin1String("53")) w.rodzaj = QLatin1Char('V');
    else if (klasa == QLatin1String("AW")) {
        w.rodzaj = QLatin1Char('A');
        w.rachunekOdbiorcy = QStringLiteral("AUTOWYPŁATA");
    } else w.rodzaj = QLatin1Char(' ');
    for (QString& t : w.tytul) t.replace(QLatin1Char('"'), QLatin1Char('\''));
    return w;
}

} // namespace

PlikWymiany FormatElixir::czytaj(QIODevice& plik, StronaKodowa strona) const {
    PlikWymiany wynik;
    QByteArray dane = plik.readAll();
    // The pairs must go first: replacing lone CRs before them would turn each CR LF into two line
    // ends and double the line numbers in error messages.
    dane.replace("\r\n", "\n").replace('\r', '\n');
    int linia = 0;
    for (const QByteArray& rekord : dane.split('\n')) {
        // Counted before short lines are skipped, so the number in an error is the line's place in
        // the file.
        ++linia;
        if (rekord.size() <= 10) continue;
        wynik.przelewy.push_back(czytajRekord(ZPliku(rekord, strona), linia));
    }
    return wynik;
}

} // namespace klient::wymiana
