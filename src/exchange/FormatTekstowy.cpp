// Fixed-width and comma-separated transfer lines, read field by field in one order; a
// fixed-width field is the next slice of the line, a comma-separated one the next field
// number. Texts of names, titles and banks come from the import code page, the rest is
// read as Windows-1250.
#include "exchange/FormatyPrzelewow.h"

#include "exchange/PolaPlikow.h"
#include "exchange/ZnakiWymiany.h"
#include "common/base/Funkcje.h"
#include "common/base/StronyKodowe.h"
#include "transfers/LiniaPrzelewu.h"

#include <QIODevice>

namespace klient::wymiana {

namespace {

// Holds the same line decoded twice and walks both with one position, so a field can be taken from
// either. In fixed-width lines this needs both decodings to give one character per byte; otherwise
// the slices would drift apart.
class Pola {
public:
    Pola(const QByteArray& linia, bool stale, StronaKodowa strona)
        : surowa_(zWin1250(linia)), przeliczona_(ZPliku(linia, strona)), stale_(stale) {}

    // The next field as read; `przelicz`: from the import code page.
    QString nastepne(int szerokosc, bool przelicz = false, int krok = 1) {
        const QString& l = przelicz ? przeliczona_ : surowa_;
        QString w;
        if (stale_) {
            w = l.mid(pozycja_, szerokosc);
            pozycja_ += szerokosc;
        } else {
            w = przelozPole(l, numer_);
            numer_ += krok;
        }
        return w;
    }
    void pomin(int znakow, int pol) {
        if (stale_) pozycja_ += znakow;
        else numer_ += pol;
    }

private:
    static QString przelozPole(const QString& l, int n) { return przelewy::DajPoleCSV(l, n); }
    QString surowa_;
    QString przeliczona_;
    bool stale_;
    int pozycja_ = 0;
    int numer_ = 1;
};

// The order of the calls is the file layout: adding, dropping or moving one shifts every field
// after it, in both kinds of line.
PrzelewWymiany czytajLinie(const QByteArray& linia, bool stale, bool pelny, StronaKodowa strona, int nr) {
    Pola p(linia, stale, strona);
    PrzelewWymiany w;
    const QString kwota = p.nastepne(19);
    const auto k = Kwota::zTekstu(kwota);
    if (!k) throw BladFormatu(nr, QStringLiteral("Zła kwota \"%1\" w linii %2").arg(kwota.trimmed()).arg(nr));
    w.kwota = *k;
    w.rachunekNadawcy = p.nastepne(34).left(34).trimmed();
    w.rachunekOdbiorcy = p.nastepne(34).left(34).trimmed();
    // An empty field leaves the target as it was, but the position moves on all the same.
    auto tekst = [&p](QString& cel) {
        const QString t = p.nastepne(35, true).trimmed();
        if (!t.isEmpty()) cel = t.left(35);
    };
    for (QString& n : w.nazwaNadawcy) tekst(n);
    w.maNadawce = true;
    for (QString& n : w.nazwaOdbiorcy) tekst(n);
    for (QString& t : w.tytul) tekst(t);
    if (pelny) p.pomin(37, 5);   // the accounting block
    const QString data = p.nastepne(8).trimmed();
    // 20240105 becomes 2024/01/05. A shorter field leaves the date unset, and wypelnij then uses
    // today's.
    if (data.size() > 7)
        w.data = TekstNaDate(data.mid(0, 4) + QLatin1Char('/') + data.mid(4, 2) + QLatin1Char('/') + data.mid(6, 2));
    // Read only to move past two fields of eight characters.
    p.nastepne(8);
    p.nastepne(8);
    // The step of 4 passes three further fields in a comma-separated line; the fixed-width line
    // skips its 37 characters separately below. The step of 5 after the second bank pairs with the
    // 20 characters in the same way.
    const QString waluta = p.nastepne(3, false, 4);
    w.waluta = waluta.trimmed().isEmpty() ? QStringLiteral("PLN") : waluta;
    if (stale) p.pomin(37, 0);
    const QString bank1 = p.nastepne(30, true);
    if (!bank1.trimmed().isEmpty()) w.bank1 = bank1;
    const QString bank2 = p.nastepne(30, true, 5);
    if (!bank2.trimmed().isEmpty()) w.bank2 = bank2;
    if (stale) p.pomin(20, 0);
    const QString priorytet = p.nastepne(1);
    if (!priorytet.trimmed().isEmpty()) {
        bool ok = false;
        w.priorytet = priorytet.trimmed().toInt(&ok);
        if (!ok) throw BladFormatu(nr, QStringLiteral("Zły priorytet w linii %1").arg(nr));
    }
    const QString zus = p.nastepne(1);
    w.rodzaj = zus.trimmed().isEmpty() ? QLatin1Char(' ') : zus.at(0);
    return w;
}

} // namespace

QString FormatTekstowy::filtr() const {
    if (stale_) return QStringLiteral("Wszystkie (*.*)");
    return QStringLiteral("Plik z separatorem pól (*.txt);;Wszystkie (*.*)");
}

PlikWymiany FormatTekstowy::czytaj(QIODevice& plik, StronaKodowa strona) const {
    PlikWymiany wynik;
    int nr = 0;
    for (QByteArray linia : LiniePliku(plik)) {
        ++nr;
        // A fixed-width line must keep its leading blanks, since trimming them would shift each
        // slice to the left.
        if (!stale_) linia = linia.trimmed();
        // Short lines are passed over but already counted, so error numbers match the file.
        if (linia.size() < 11) continue;
        wynik.przelewy.push_back(czytajLinie(linia, stale_, pelny_, strona, nr));
    }
    return wynik;
}

} // namespace klient::wymiana
