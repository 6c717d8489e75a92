#include "statements/WydrukListyOperacji.h"

#include "common/Wydruki.h"
#include "common/base/Dialogs.h"
#include "common/base/Drukarka.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "db/Recordset.h"
#include "statements/WydrukWspolne.h"

namespace klient::wyciagi {

namespace {

const QString kKwota = QStringLiteral("Kwota");
const QChar CR = QLatin1Char('\r');

// What the two tables print differently.
struct UkladListy {
    QString tytul;
    int szerokoscNaglowka;
    QString ramka, glowki;
    QString etykietaMa, etykietaWn;
    int wciecieKoncowejStrony;   // blanks before the last page's number
    int wcieciePodpisu;
};

QString Kontrahent(const db::Recordset& r) {
    const QString n = r.kwota(kKwota) < Kwota() ? QStringLiteral("Nazwa_odbiorcy_%1") : QStringLiteral("Nazwa_nadawcy_%1");
    return Polacz4(r.value(n.arg(1)), r.value(n.arg(2)), r.value(n.arg(3)), r.value(n.arg(4)));
}
QString Tytul(const db::Recordset& r) {
    return Polacz4(r.value(QStringLiteral("Tytul_1")), r.value(QStringLiteral("Tytul_2")), r.value(QStringLiteral("Tytul_3")),
                   r.value(QStringLiteral("Tytul_4")));
}
QString Kolumna(const QString& tekst, int szerokosc) { return DoDlugosci(tekst.left(szerokosc), szerokosc); }

// Walks the rows while `dalej` holds, printing `linia` for each, breaking pages, then
// the turnovers, `poObrotach` lines, the signature and the last page number. Answers
// the credit and debit sums.
template <class Dalej, class Linia, class PoObrotach>
std::pair<Kwota, Kwota> DrukujTabele(Drukarka& d, db::Recordset& r, const UkladListy& u, Dalej dalej, Linia linia,
                                     PoObrotach poObrotach) {
    d.drukuj(u.ramka);
    d.drukuj(u.glowki);
    d.drukuj(u.ramka);
    int strona = 1;
    int licznik = 8;
    Kwota ma, wn;
    while (!r.Eof() && dalej()) {
        if (licznik > 70) {
            d.drukuj(u.ramka);
            d.drukuj(Spacje(30) + QStringLiteral(" strona - ") + QString::number(strona));
            ++strona;
            d.nowaStrona();
            d.drukuj(QString());
            d.drukuj(u.ramka);
            licznik = 0;
        }
        ++licznik;
        const Kwota k = r.kwota(kKwota);
        if (k < Kwota())
            wn += k;
        else
            ma += k;
        d.drukuj(linia());
        r.MoveNext();
        PrzetworzZdarzenia();
    }
    d.drukuj(u.ramka);
    d.drukuj(u.etykietaMa + FormatujKwote(ma, 18));
    d.drukuj(u.etykietaWn + FormatujKwote(wn, 18));
    poObrotach(ma, wn);
    for (int i = 0; i < 3; ++i) d.drukuj(QString());
    d.drukuj(Spacje(u.wcieciePodpisu) + QString(20, QLatin1Char('.')));
    d.drukuj(Spacje(u.wcieciePodpisu) + QStringLiteral("    (sporządził)"));
    for (licznik += 7; licznik < 71; ++licznik) {
        d.drukuj(QString());
        PrzetworzZdarzenia();
    }
    d.drukuj(Spacje(u.wciecieKoncowejStrony) + QStringLiteral(" strona - ") + QString::number(strona));
    d.zakonczDokument();
    return {ma, wn};
}

void Przerwij(Drukarka* d) {
    if (!d) return;
    try {
        d->przerwij();
    } catch (...) {
    }
}

} // namespace

void DrukujListeOperacji(db::Recordset& wyciagi, const db::Recordset& rachunki, const QDate& od, const QDate& do_) {
    if (wyciagi.Bof() || wyciagi.Eof()) return;
    const db::Zakladka zakladka = wyciagi.Bookmark();
    Drukarka* d = nullptr;
    try {
        Klepsydra();
        const UkladListy u{
            QStringLiteral("Historia zapisów księgowych ") + rachunki.tekst(QStringLiteral("Rachunek")) +
                QStringLiteral(" za okres ") + DataWydruku(od) + QLatin1Char(' ') + DataWydruku(do_),
            90,
            QStringLiteral("+--------+--------------+--------------+---------------------------------------+"
                           "---------------------------------------+"),
            QStringLiteral("|Data    |Kwota         |Saldo końcowe |Tytułem                                |"
                           "Kontrahent                             |"),
            QStringLiteral("Obroty MA "),
            QStringLiteral("Obroty WN "),
            40,
            80};
        d = &drukarka();
        if (!DrukujNaglowek(0, u.szerokoscNaglowka, u.tytul, G().WielkoscFontu, true)) {
            Przerwij(d);
            KursorNormalny();
            wyciagi.setBookmark(zakladka);
            return;
        }
        ZnajdzOdDaty(wyciagi, od);
        const QString data = QStringLiteral("Data_ksiegowania");
        const auto [ma, wn] = DrukujTabele(
            *d, wyciagi, u, [&] { return !wyciagi.jestNull(data) && !(wyciagi.data(data) > do_); },
            [&] {
                return QLatin1Char('|') + wyciagi.data(data).toString(QStringLiteral("yy-MM-dd")) + QLatin1Char('|') +
                       FormatujKwote(wyciagi.kwota(kKwota), 14) + QLatin1Char('|') +
                       FormatujKwote(wyciagi.kwota(QStringLiteral("Saldo")), 14) + QLatin1Char('|') +
                       Kolumna(Tytul(wyciagi), 39) + QLatin1Char('|') +
                       Kolumna(Kontrahent(wyciagi).replace(QStringLiteral("  "), QStringLiteral(" ")), 39) +
                       QLatin1Char('|');
            },
            [](Kwota, Kwota) {});
        MsgBox(QStringLiteral("Suma operacji za okres") + CR + DataWydruku(od) + QStringLiteral(" - ") + DataWydruku(do_) +
               CR + QStringLiteral("wynosi: ") + CR + CR + QStringLiteral("MA ") + FormatujKwote(ma, 20) + CR +
               QStringLiteral("WN ") + FormatujKwote(wn, 20));
        wyciagi.setBookmark(zakladka);
        KursorNormalny();
    } catch (...) {
        const std::exception_ptr blad = std::current_exception();
        Przerwij(d);
        try {
            wyciagi.setBookmark(zakladka);
        } catch (...) {
        }
        KursorNormalny();
        ObslugaBledu(QStringLiteral("Wydruki DrukujListeOperacji "), blad);
    }
}

void DrukujOperacjeBiezace(db::Recordset& biezace, const db::Recordset& rachunki) {
    if (biezace.Bof() || biezace.Eof()) return;
    const db::Zakladka zakladka = biezace.Bookmark();
    Drukarka* d = nullptr;
    try {
        Klepsydra();
        const UkladListy u{
            QStringLiteral("Operacje bieżące ") + rachunki.tekst(QStringLiteral("Rachunek")),
            80,
            QStringLiteral("+--------------------+-----+-----------------------------------------+"
                           "----------------------------------------+"),
            QStringLiteral("| Kwota              | Wal.| Tytułem                                 |"
                           "Kontrahent                              |"),
            QStringLiteral("Obroty MA     "),
            QStringLiteral("Obroty WN     "),
            30,
            60};
        d = &drukarka();
        if (!DrukujNaglowek(0, u.szerokoscNaglowka, u.tytul, G().WielkoscFontu, true)) {
            Przerwij(d);
            KursorNormalny();
            biezace.setBookmark(zakladka);
            return;
        }
        biezace.MoveFirst();
        const auto [ma, wn] = DrukujTabele(
            *d, biezace, u, [] { return true; },
            [&] {
                return QLatin1Char('|') + FormatujKwote(biezace.kwota(kKwota), 19) + QStringLiteral(" | ") +
                       Kolumna(biezace.tekst(QStringLiteral("Waluta")), 3) + QStringLiteral(" | ") +
                       Kolumna(Tytul(biezace), 40) + QLatin1Char('|') + Kolumna(Kontrahent(biezace), 40) +
                       QLatin1Char('|');
            },
            [&](Kwota ma, Kwota wn) {
                d->drukuj(QStringLiteral("Saldo końcowe ") +
                          FormatujKwote(KwotaPola(rachunki, QStringLiteral("Saldo")) + wn + ma, 20));
            });
        MsgBox(QStringLiteral("Suma operacji bieżących wynosi: ") + CR + CR + CR + QStringLiteral("MA ") +
               FormatujKwote(ma, 20) + CR + QStringLiteral("WN ") + FormatujKwote(wn, 20));
        biezace.setBookmark(zakladka);
        KursorNormalny();
    } catch (...) {
        Przerwij(d);
        try {
            biezace.setBookmark(zakladka);
        } catch (...) {
        }
        KursorNormalny();
        throw;
    }
}

} // namespace klient::wyciagi
