// Payout orders of the bank ING: a header line, then one order per line as fields
// separated by semicolons (a semicolon separates also inside quotes).
#include "exchange/FormatyPrzelewow.h"

#include "exchange/PolaPlikow.h"
#include "exchange/ZnakiWymiany.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "transfers/Przelew.h"

#include <QIODevice>

namespace klient::wymiana {

namespace {

PrzelewWymiany czytajLinie(const QString& l) {
    auto pole = [&l](int n) { return PoleNr(n, l, QStringLiteral(";")).remove(QLatin1Char('"')); };
    const Globalne& g = G();
    PrzelewWymiany w;
    w.rachunekOdbiorcy = QStringLiteral("AUTOWYPŁATA");
    w.rachunekNadawcy = pole(5);
    w.maNadawce = true;
    w.nazwaNadawcy = {g.NazwaKlienta1, g.NazwaKlienta2, g.NazwaKlienta3, g.NazwaKlienta4};
    const QString nazwa = pole(12).trimmed();
    const QString pierwsze = PoleNr(1, nazwa, QStringLiteral(" ")).left(35);
    w.nazwaOdbiorcy[0] = pierwsze;
    w.nazwaOdbiorcy[1] = nazwa.mid(pierwsze.size()).trimmed().left(35);
    // A third line longer than its 35 characters goes on in the fourth, ahead of field 14.
    const QString trzecia = pole(13).trimmed();
    const QString czwarta = pole(14).trimmed();
    w.nazwaOdbiorcy[2] = trzecia.left(35);
    w.nazwaOdbiorcy[3] = (trzecia.size() > 35 ? trzecia.mid(35) + QLatin1Char(' ') + czwarta : czwarta).trimmed().left(35);
    w.kwota = LiczbaNaPoczatku(pole(6), true);
    SprawdzKwote(w, pole(6));
    w.waluta = pole(7);
    w.tytul[0] = (QStringLiteral("/TI/1") + pole(4) + QStringLiteral("/PSL/") + pole(3)).left(35);
    w.tytul[1] = (QStringLiteral("/DW/") + pole(11) + QStringLiteral("/TXT/")).left(35);
    w.tytul[2] = pole(8).left(35);
    w.tytul[3] = pole(9).left(35);
    w.rodzaj = QLatin1Char(przelew::rodzaj::Autowyplata);
    return w;
}

} // namespace

PlikWymiany FormatAutowyplataING::czytaj(QIODevice& plik, StronaKodowa strona) const {
    if (plik.atEnd()) throw BladFormatu(0, QStringLiteral("Plik jest pusty"));
    std::vector<QByteArray> linie = LiniePliku(plik);
    PlikWymiany wynik;
    for (size_t i = 1; i < linie.size(); ++i) {   // the first line is the header
        QByteArray& linia = linie[i];
        if (linia.size() <= 10) continue;
        linia.replace('\r', ' ');
        wynik.przelewy.push_back(czytajLinie(ZPliku(linia, strona)));
    }
    return wynik;
}

} // namespace klient::wymiana
