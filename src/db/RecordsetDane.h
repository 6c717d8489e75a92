#pragma once
// The rows of a result set as its cursors share them, and their compact encoding.
//
// A row is one buffer: a flag byte (bit 0: 32-bit offsets), one storage-class byte
// per column, the end offset of each value (16 or 32 bits) and the values: integers
// in 1, 2, 4 or 8 bytes, REAL in 8, text as UTF-8, blobs as they are.
#include "db/Recordset.h"

#include <QByteArray>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

namespace klient::db {

enum KlasaWartosci : quint8 { kwNull = 0, kwLiczba = 1, kwRzeczywista = 2, kwTekst = 3, kwBlob = 4 };

// One value while a row is being encoded or decoded; text and blobs point elsewhere.
struct Komorka {
    quint8 klasa = kwNull;
    qint64 i = 0;
    double d = 0;
    const char* p = nullptr;
    int n = 0;
};

using Bufor = std::unique_ptr<quint8[]>;

// Encodes `n` values; `rozmiar` receives the buffer's size in bytes.
Bufor zakodujWiersz(const Komorka* komorki, int n, std::size_t* rozmiar = nullptr);
Komorka odczytajKomorke(const quint8* bufor, int n, int i);
std::size_t rozmiarWiersza(const quint8* bufor, int n);
bool rowneKomorki(const Komorka& a, const Komorka& b);
QVariant naVariant(const Komorka& k);

enum StanWiersza : quint8 {
    wNiezmieniony,   // as read
    wZmieniony,      // values changed, not written; `oryginal` holds the values as read
    wNowy,           // added, not written
    wDoUsuniecia,    // deleted, not written
    wUsuniety,       // deletion written
    wPorzucony       // a new row dropped before it was written
};

struct Wiersz {
    Bufor dane;
    Bufor oryginal;
    qint64 rowid = 0;
    StanWiersza stan = wNiezmieniony;

    bool widoczny() const { return stan == wNiezmieniony || stan == wZmieniony || stan == wNowy; }
    bool oczekuje() const { return stan == wZmieniony || stan == wNowy || stan == wDoUsuniecia; }
};

struct DaneRs {
    std::vector<OpisPola> pola;
    QString tabela;                 // base table (as the database names it); "" when none
    bool tylkoDoOdczytu = true;
    std::vector<Wiersz> wiersze;
    std::size_t bajty = 0;          // bytes of the loaded buffers (for measurements)
    quint64 wersja = 0;             // bumped by every change of rows or values
    quint64 wersjaStruktury = 0;    // bumped when rows appear, disappear or change state

    int liczbaPol() const { return static_cast<int>(pola.size()); }
    Komorka komorka(qint64 slot, int pole) const {
        return odczytajKomorke(wiersze[static_cast<std::size_t>(slot)].dane.get(), liczbaPol(), pole);
    }
    void zmiana(bool struktura);
};

// Program-wide counter of versions, so that a requeried set never repeats a number.
quint64 nastepnaWersja();

} // namespace klient::db
