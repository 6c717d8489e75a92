#pragma once
// The views in which the main window opens the transfer list and the currency-order
// list: the queue prepared for sending, and the archive of all, realised, rejected or
// (transfers only) in-realisation rows. A view is a query in three parts (select,
// where, order) with the values bound to its placeholders, a caption and two flags.
// The opener puts them into the program-wide values, sets the query as the text of
// datPrzelewy or datZlecenia, runs it and shows the list, which rebuilds its query
// from the same values when the operator filters or sorts.
//
// The currency-order views live here until the orders have a folder of their own;
// they move there with the order list.
#include <QString>
#include <QVariantList>

#include <functional>

namespace klient::przelewy {

struct WidokListy {
    QString zapytanie;          // ZapytanieListy
    QString warunek;            // WarunekListy
    QString porzadek;           // PorzadekListy
    QVariantList parametry;     // values of the where part's placeholders
    QString tytul;              // TytulDialogu
    bool doWyslania = false;    // ListaDoWyslania
    bool zrealizowanych = false;// ListaZrealizowanych
};

// The views, before any restriction. `indeksPrzelewow` is the setting "Indeks przelewów".
WidokListy WidokKolejkiPrzelewow(const QString& indeksPrzelewow);
WidokListy WidokArchiwumPrzelewow(int rodzaj);   // 1 all, 2 realised, 3 rejected, 4 in realisation
WidokListy WidokKolejkiZlecen();
WidokListy WidokArchiwumZlecen(int rodzaj);      // 1 all, 2 realised, 3 rejected

// What a transfer view may show the operator: without right 13 no confidential
// transfers; without right 1 only transfers of the accounts granted to the operator.
void OgraniczDostep(WidokListy& w, bool prawo13, bool prawo1, qint16 numerOperatora);

// Puts the view into the program-wide values, sets it as the text of the command
// (datPrzelewy or datZlecenia) and runs it with no filter on its result set.
void OtworzWidok(const WidokListy& w, const QString& polecenie);
// The command text: select, where and order parts joined by one blank each.
QString TekstZapytania(const WidokListy& w);

// The list commands of the main window. Each shows its list through `pokazListe` once
// the result set is open on the view. The queues return false when they end before
// the list (right 7 refused, no active account), and the marks are then not refreshed.
bool PokazPrzelewyDoWyslania(const std::function<void()>& pokazListe);
void PokazPrzelewyArchiwalne(int rodzaj, const std::function<void()>& pokazListe);
bool PokazZleceniaDoWyslania(const std::function<void()>& pokazListe);
void PokazZleceniaArchiwalne(int rodzaj, const std::function<void()>& pokazListe);

} // namespace klient::przelewy
