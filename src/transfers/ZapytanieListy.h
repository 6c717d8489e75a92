#pragma once
// The query of the transfer list: the opener's three parts (select, where, order) with
// the values bound to the where part, the filters the operator switches on and off, the
// header sort, the grouping by debit account and the package the list works on.
//
// Every condition is text of the program's own making with `?` placeholders; what the
// operator typed or chose travels only as a bound value. The filters narrow the opener's
// where part with AND, so its restrictions (confidential transfers, accounts granted to
// the operator) always hold.
#include "common/base/Kwota.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <array>

namespace klient::db { class Recordset; }

namespace klient::przelewy {

// One condition: text with `?` placeholders and the values bound to them.
struct Warunek {
    QString tekst;
    QVariantList wartosci;
    bool pusty() const { return tekst.isEmpty(); }
};

// The filter slots of the list's "&Filtr" menu (slot 0 is never used).
namespace filtr {
inline constexpr int Brak = 1;
inline constexpr int Kontrahent = 2;
inline constexpr int RachunekKontrahenta = 3;
inline constexpr int RachunekNasz = 4;
inline constexpr int DataWyslania = 5;
inline constexpr int Zaznaczone = 6;
inline constexpr int DataPrzygotowania = 7;
inline constexpr int Tekst = 8;
inline constexpr int Kwota = 9;
inline constexpr int UrzadSkarbowy = 10;
inline constexpr int Zus = 11;
inline constexpr int Transza = 12;
inline constexpr int Paczka = 13;
inline constexpr int Operator = 14;
inline constexpr int NaBank = 15;
inline constexpr int Autoryzacje = 16;
inline constexpr int Liczba = 17;
} // namespace filtr

// The conditions of the filter items.
Warunek WarunekKontrahenta(const QString& nazwa1);
Warunek WarunekRachunkuKontrahenta(const QString& rachunek);
Warunek WarunekRachunkuNadawcy(const QString& rachunek);
Warunek WarunekDatyWyslania(const QDate& od, const QDate& do_);
Warunek WarunekDatyPrzygotowania(const QDate& od, const QDate& do_);
Warunek WarunekZaznaczonych();
Warunek WarunekTekstuTytulu(const QString& tekst);        // the text anywhere in Tytul_1
Warunek WarunekKwoty(Kwota kwota);
Warunek WarunekRodzaju(QChar zus);                          // 'U' tax office, 'Z' social insurance
Warunek WarunekTranszy();
Warunek WarunekPaczki(qint64 numerPaczki);
Warunek WarunekOperatora(qint64 numerOperatora);
Warunek WarunekBanku(qint64 numerBanku);
Warunek WarunekAutoryzacji(const QString& wzorzec);        // the text anywhere in Autoryzacje

// The order of a grid column (0 "Wyslij" .. 7 "Pacz."); an empty text for another index.
// Column 1 orders by the date the grid shows: planned (`naDatePlanowana`) or arrival.
QString PorzadekKolumny(int kolumna, bool naDatePlanowana);

class ZapytanieListy {
public:
    ZapytanieListy() = default;
    // The opener's parts as G() holds them (ZapytanieListy, WarunekListy, PorzadekListy,
    // ParametryListy). `naDatePlanowana`: ListaDoWyslania or DataPlanowania.
    ZapytanieListy(QString select, QString warunek, QString porzadek, QVariantList parametry, bool naDatePlanowana);
    static ZapytanieListy zGlobalnych();

    // The command text in force and its values.
    const QString& tekst() const { return tekst_; }
    const QVariantList& parametry() const { return parametry_; }

    // --- Filters ---------------------------------------------------------------
    bool maFiltr() const;                                 // any slot holds a condition
    bool filtrWlaczony(int slot) const { return !filtry_.at(slot).pusty(); }
    const Warunek& filtrSlotu(int slot) const { return filtry_.at(slot); }
    // Sets (or, with an empty condition, clears) one slot and rebuilds the text in the
    // opening order.
    void ustawFiltr(int slot, Warunek w);
    void wylaczFiltr(int slot) { ustawFiltr(slot, {}); }
    // Clears every slot; with `zostawOperatora` the operator filter stays (an operator
    // without right 17 cannot clear it).
    void wyczyscFiltry(bool zostawOperatora = false);

    // --- Sorting -----------------------------------------------------------------
    // A header click on `kolumna`: ascending on the first click, descending on the next
    // click on the same column. False (nothing changes) for a column outside the grid.
    bool sortuj(int kolumna);
    int kolumnaSortowania() const { return kolumnaSortowania_; }   // 0, c+1 or -(c+1)
    // Grouping by the debit account: put before every header order; the sort in force is
    // kept (column and direction).
    void ustawGrupowanie(bool wlaczone);
    bool grupowanie() const { return !grupowanie_.isEmpty(); }

    // --- Package mode --------------------------------------------------------------
    // Narrows the opening where part to one package (0: back to the opening where part).
    void ustawPaczke(qint64 numerPaczki);
    qint64 paczka() const { return paczka_; }

    // Closes rsdatPrzelewy when open, sets this query as the text of datPrzelewy and runs it.
    void uruchom() const;

private:
    void przebuduj();
    QString porzadekWMocy() const;

    QString select_, warunekBazowy_, porzadek_;
    QVariantList parametryBazowe_;
    bool naDatePlanowana_ = true;
    qint64 paczka_ = 0;
    std::array<Warunek, filtr::Liczba> filtry_{};
    int kolumnaSortowania_ = 0;
    QString porzadekNaglowka_;      // the header order in force; empty after a filter change
    QString grupowanie_;
    QString tekst_;
    QVariantList parametry_;
};

// Re-runs the list's query into rsdatPrzelewy and keeps the current transfer: by its
// number when it is still among the rows, else the last row. Returns the number of the
// current transfer afterwards (0 for an empty list).
qint64 OdswiezListe(const ZapytanieListy& z);

// Makes the newest transfer of the set current: the one with the greatest number, wherever
// the set's order puts it (the archive's order ends in the last transmission's first
// transfer). An empty set stays as it is.
void NaNajnowszym(db::Recordset& rs);

} // namespace klient::przelewy
