#pragma once
// The printer as a text-and-graphics device: the default printer (or a PDF file) in
// the program, a recorder of lines and drawing calls in tests. The printouts write
// lines of characters in a fixed-pitch font; a few draw lines and boxes in millimetres.
//
// A document begins with the first thing printed or drawn and ends with
// zakonczDokument() (the pages go to the printer) or przerwij() (nothing is printed).
// Lines flow down the page from the current position; a line that does not fit on the
// page starts a new one. Positions are millimetres from the top-left corner of the
// printable area.
#include <QString>
#include <QList>
#include <QStringList>
#include <memory>

namespace klient {

// What the printer dialog chose for the next document.
struct WyborDrukarki {
    QString drukarka;          // the printer's name; empty: the default printer
    QString plik;              // print into this PDF file instead of a printer
    int kopie = 1;
    bool sortuj = true;        // copies collated
    int dwustronnie = 0;       // 0 one-sided, 1 automatic, 2 long side, 3 short side (QPrinter::DuplexMode)
    friend bool operator==(const WyborDrukarki&, const WyborDrukarki&) = default;
};

class Drukarka {
public:
    virtual ~Drukarka() = default;

    // The next document goes where the printer dialog said; the one after it to the
    // default place again.
    virtual void ustawWybor(const WyborDrukarki&) {}

    virtual void ustawCzcionke(const QString& nazwa) = 0;
    virtual void ustawRozmiar(double punkty) = 0;
    virtual void ustawPogrubienie(bool pogrubiona) = 0;

    // Prints the text at the current position and moves to the start of the next line;
    // an empty text prints an empty line.
    virtual void drukuj(const QString& linia) = 0;
    virtual void ustawPozycje(double xMm, double yMm) = 0;

    // A straight line between the two points, or with `ramka` the outline of the
    // rectangle that has them as opposite corners.
    virtual void linia(double x1, double y1, double x2, double y2, bool ramka = false) = 0;
    virtual void okrag(double xSrodka, double ySrodka, double promien) = 0;

    virtual void nowaStrona() = 0;
    virtual void zakonczDokument() = 0;
    virtual void przerwij() = 0;
};

// The installed printer. Until the program installs one, every call fails as on a
// computer without a printer (Blad 482).
Drukarka& drukarka();
void installDrukarka(std::unique_ptr<Drukarka> d);   // nullptr restores "no printer"

// The number the handler knows as "no printer installed".
inline constexpr long BladBrakDrukarki = 482;

// Test double: records every line printed and every call made, in order.
class DrukarkaRejestrujaca final : public Drukarka {
public:
    // The lines printed, in order, across pages and documents.
    QStringList linie;
    // Every call as text: "czcionka Lucida Console", "rozmiar 8", "pogrubienie 1",
    // "linia <text>", "pozycja 10 20", "kreska 0 0 10 0", "ramka 0 0 10 5",
    // "okrag 5 5 7", "nowa strona", "koniec", "przerwij".
    QStringList wywolania;
    QString czcionka;
    double rozmiar = 0;
    bool pogrubiona = false;
    QList<WyborDrukarki> wybory;   // every choice of the printer dialog handed over

    void ustawWybor(const WyborDrukarki& w) override { wybory << w; }

    void ustawCzcionke(const QString& nazwa) override;
    void ustawRozmiar(double punkty) override;
    void ustawPogrubienie(bool p) override;
    void drukuj(const QString& linia) override;
    void ustawPozycje(double xMm, double yMm) override;
    void linia(double x1, double y1, double x2, double y2, bool ramka = false) override;
    void okrag(double xSrodka, double ySrodka, double promien) override;
    void nowaStrona() override;
    void zakonczDokument() override;
    void przerwij() override;
};

// Installs a fresh recorder and returns it (owned by the seam).
DrukarkaRejestrujaca& zainstalujDrukarkeRejestrujaca();

} // namespace klient
