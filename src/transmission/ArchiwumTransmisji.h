#pragma once
// What the archive of transmissions opens for one transmission (one row of
// `Transmisje`), by the column of its grid: the transfers and currency orders it sent,
// realised or rejected, its mail, rate and stock tables, its free files, and notes on
// the bank directory and the statements.
//
// The transfers and orders are restricted by the operator's rights: without right 13 no
// confidential transfers; without right 1 only those of the accounts granted to the
// operator; the orders need right 8 (as their archive on the main menu does) and
// without right 1 are restricted to the granted accounts too.
#include "transfers/WidokiList.h"

#include <QDate>
#include <QString>

namespace klient::db { class Recordset; }

namespace klient::transmisja {

// The grid's columns, numbered from 0 (caption, column of `Transmisje`).
struct KolumnaArchiwum {
    const char* naglowek;
    const char* pole;
};
inline constexpr KolumnaArchiwum KolumnyArchiwum[] = {
    {"Data", "Data"},
    {"Czas", "Czas"},
    {"Przel.", "Przelewy"},
    {"Prz. zr.", "Przelewy_zrealizowane"},
    {"Prz. od.", "Przelewy_odrzucone"},
    {"Zlec.", "Zlecenia"},
    {"Zle. zr.", "Zlecenia_zrealizowane"},
    {"Zle. od.", "Zlecenia_odrzucone"},
    {"WY", "Jest_Poczta_do_banku"},
    {"WE", "Jest_Poczta_z_banku"},
    {"Kursy", "Jest_Tabela_Kursow"},
    {"Giełda", "Jest_Tabela_Gielda"},
    {"Pliki wy", "Pliki_wy"},
    {"Pliki ot", "Pliki_we"},
    {"Banki", "Baza_bankow"},
    {"Wyc.", "Wyciagi"},
};

// "<date> <time>" of a transmission as captions show it.
QString StempelTransmisji(const QDate& data, const QString& czas);

// The transfer view of column 2, 3 or 4 for transmission n, before the rights.
przelewy::WidokListy WidokPrzelewowTransmisji(int kolumna, double n, const QString& stempel);
// The order view of column 5, 6 or 7, restricted by right 1 as said above.
przelewy::WidokListy WidokZlecenTransmisji(int kolumna, double n, const QString& stempel, bool prawo1,
                                           qint16 numerOperatora);

// What a double click on a column does.
struct SzczegolyTransmisji {
    enum class Rodzaj { Nic, Przelewy, Zlecenia, Tekst, Pliki, Komunikat } rodzaj = Rodzaj::Nic;
    przelewy::WidokListy widok;   // Przelewy, Zlecenia
    QString komunikat;            // Komunikat: the message to show
    int trybOkna = 0;             // Tekst: 2 or 3; Pliki: 2 sent, 1 received
    QString tytul;                // Tekst, Pliki: the window's caption
    QString tekst;                // Tekst: the text; Pliki: the archive copy's path
};
// For the current row of a `Transmisje` set. Rights for the lists are not applied here.
SzczegolyTransmisji Szczegoly(const db::Recordset& transmisja, int kolumna);

} // namespace klient::transmisja
