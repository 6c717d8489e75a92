/*
 * Keeps the installed printer and provides two implementations of it. The one present at start
 * raises Blad 482 as soon as something is set, printed or drawn; the recorder prints nothing and
 * notes each call as text in wywolania, in call order. Installing a printer replaces the one
 * before it for every later drukarka() call.
 */
#include "common/base/Drukarka.h"

#include "common/base/Bledy.h"

namespace klient {
namespace {

// przerwij does nothing instead of throwing, so an error path such as the one in DrukujNaglowek
// can abandon the document without a second failure. ustawWybor keeps the empty base version and
// does not throw either.
class BrakDrukarki final : public Drukarka {
    [[noreturn]] static void brak() {
        throw Blad(BladBrakDrukarki, QStringLiteral("Brak zainstalowanej drukarki"), QStringLiteral("Drukarka"));
    }
public:
    void ustawCzcionke(const QString&) override { brak(); }
    void ustawRozmiar(double) override { brak(); }
    void ustawPogrubienie(bool) override { brak(); }
    void drukuj(const QString&) override { brak(); }
    void ustawPozycje(double, double) override { brak(); }
    void linia(double, double, double, double, bool) override { brak(); }
    void okrag(double, double, double) override { brak(); }
    void nowaStrona() override { brak(); }
    void zakonczDokument() override { brak(); }
    void przerwij() override {}
};

std::unique_ptr<Drukarka>& slotDrukarka() {
    static std::unique_ptr<Drukarka> d = std::make_unique<BrakDrukarki>();
    return d;
}

QString liczby(std::initializer_list<double> l) {
    QStringList s;
    for (double d : l) s << QString::number(d);
    return s.join(QLatin1Char(' '));
}

} // namespace

Drukarka& drukarka() { return *slotDrukarka(); }
void installDrukarka(std::unique_ptr<Drukarka> d) { slotDrukarka() = d ? std::move(d) : std::make_unique<BrakDrukarki>(); }

void DrukarkaRejestrujaca::ustawCzcionke(const QString& nazwa) {
    czcionka = nazwa;
    wywolania << QStringLiteral("czcionka ") + nazwa;
}

void DrukarkaRejestrujaca::ustawRozmiar(double punkty) {
    rozmiar = punkty;
    wywolania << QStringLiteral("rozmiar ") + QString::number(punkty);
}

void DrukarkaRejestrujaca::ustawPogrubienie(bool p) {
    pogrubiona = p;
    wywolania << QStringLiteral("pogrubienie ") + QString::number(p ? 1 : 0);
}

void DrukarkaRejestrujaca::drukuj(const QString& l) {
    // linie takes the bare text and wywolania the prefixed one, so an empty line is "" in the
    // first and "linia " in the second.
    linie << l;
    wywolania << QStringLiteral("linia ") + l;
}

void DrukarkaRejestrujaca::ustawPozycje(double x, double y) { wywolania << QStringLiteral("pozycja ") + liczby({x, y}); }

void DrukarkaRejestrujaca::linia(double x1, double y1, double x2, double y2, bool ramka) {
    wywolania << (ramka ? QStringLiteral("ramka ") : QStringLiteral("kreska ")) + liczby({x1, y1, x2, y2});
}

void DrukarkaRejestrujaca::okrag(double x, double y, double r) { wywolania << QStringLiteral("okrag ") + liczby({x, y, r}); }
void DrukarkaRejestrujaca::nowaStrona() { wywolania << QStringLiteral("nowa strona"); }
void DrukarkaRejestrujaca::zakonczDokument() { wywolania << QStringLiteral("koniec"); }
// Lines already recorded stay in linie even when their document is abandoned.
void DrukarkaRejestrujaca::przerwij() { wywolania << QStringLiteral("przerwij"); }

DrukarkaRejestrujaca& zainstalujDrukarkeRejestrujaca() {
    auto d = std::make_unique<DrukarkaRejestrujaca>();
    // The reference is taken before the pointer is moved away; the object itself does not move, so
    // it stays valid until the next installDrukarka.
    DrukarkaRejestrujaca& ref = *d;
    installDrukarka(std::move(d));
    return ref;
}

} // namespace klient
