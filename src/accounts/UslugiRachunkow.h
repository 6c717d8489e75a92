#pragma once
// What the account windows need of the subsystems built above them or beside them (the
// printing of transfer forms and lists, the statement printouts, the PDF confirmations).
// The program sets these functions at start; a window offers a command only when its
// function is set. Tests set their own.
#include "common/base/Kwota.h"

#include <QString>

#include <functional>

namespace klient::rachunki {

// One bank transfer form, in the argument order of the form printout.
struct Formatka {
    QString odbiorca;
    QString rachunekOdbiorcy;
    QString waluta;
    Kwota kwota;            // printed without its sign
    QString nadawca;
    QString rachunekNadawcy;
    QString tytul;
    bool bezNoty = false;   // leave out the bank's note
    QString podpis;         // closing text

    friend bool operator==(const Formatka&, const Formatka&) = default;
};

struct UslugiRachunkow {
    // Prints one transfer form on the default printer; reports its own failures.
    std::function<void(const Formatka&)> DrukujFormatke;
    // Prints the listed accounts (rsdatRachunki), plain or with the accounts' name lines.
    std::function<void(bool zOpisem)> DrukujListeRachunkow;
    // Prints statement `numer` of year `rok` of the current account from rsdatWyciagi in the
    // second format, by amount or not, asking for a printer only when `pokazDialog`.
    std::function<void(int numer, int rok, bool wedlugKwoty, bool pokazDialog)> WyciagNumer2Format;
    // Prints the current operations shown in rsdatBiezace.
    std::function<void()> DrukujOperacjeBiezace;
    // PDF confirmation of the current row of rsdatWyciagi / rsdatBiezace.
    std::function<void()> PotwierdzenieHistoriiPDF;
    std::function<void()> PotwierdzenieBiezacychPDF;
    // The operators who may use the current account of rsdatRachunki, with the adding of
    // operators (rsdatOperatorzyRachunku is open on that account while it shows).
    std::function<void()> OperatorzyRachunku;
    // The list of the bank's standing orders of one account (rsdatZleceniaOkresowe open).
    std::function<void()> ListaZlecenOkresowych;
    // Batch statement files of all accounts of the given kind ("SIMP", "MT940", ...).
    std::function<void(const QString& typPliku)> WyciagiWszystkich;
};

UslugiRachunkow& Uslugi();

} // namespace klient::rachunki
