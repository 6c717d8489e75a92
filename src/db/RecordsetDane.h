#pragma once
// The rows of a result set as its cursors share them, and their compact encoding.
//
// A row is one buffer: a flag byte (bit 0: 32-bit offsets), one storage-class byte
// per column, the end offset of each value (16 or 32 bits) and the values: integers
// in 1, 2, 4 or 8 bytes, REAL in 8, text as UTF-8, blobs as they are.
#include "db/Kryterium.h"
#include "db/Recordset.h"

#include <QByteArray>
#include <QDateTime>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <unordered_map>
#include <vector>

namespace klient::db {

class Zapytanie;

enum KlasaWartosci : quint8 { kwNull = 0, kwLiczba = 1, kwRzeczywista = 2, kwTekst = 3, kwBlob = 4 };

// One value while a row is being encoded or decoded; text and blobs point elsewhere.
struct Komorka {
    quint8 klasa = kwNull;
    qint64 i = 0;
    double d = 0;
    const char* p = nullptr;
    int n = 0;
};

// A row's buffer: an allocation of its own (a row changed, added or read back) or a place
// in the blocks of its set (a row as loaded), which go away with the set. One word: the
// low bit marks a place in a block (those places are 8-byte aligned).
class Bufor {
public:
    Bufor() = default;
    static Bufor wlasny(std::size_t bajty) { return Bufor(reinterpret_cast<std::uintptr_t>(new quint8[bajty])); }
    static Bufor wBloku(quint8* p) { return Bufor(reinterpret_cast<std::uintptr_t>(p) | 1u); }
    Bufor(Bufor&& o) noexcept : p_(o.p_) { o.p_ = 0; }
    Bufor& operator=(Bufor&& o) noexcept {
        if (this != &o) {
            zwolnij();
            p_ = o.p_;
            o.p_ = 0;
        }
        return *this;
    }
    Bufor(const Bufor&) = delete;
    Bufor& operator=(const Bufor&) = delete;
    ~Bufor() { zwolnij(); }

    quint8* get() const { return reinterpret_cast<quint8*>(p_ & ~std::uintptr_t{1}); }
    explicit operator bool() const { return p_ != 0; }
    bool wBloku() const { return (p_ & 1u) != 0; }
    void reset() {
        zwolnij();
        p_ = 0;
    }

private:
    explicit Bufor(std::uintptr_t p) : p_(p) {}
    void zwolnij() {
        if (p_ && !(p_ & 1u)) delete[] reinterpret_cast<quint8*>(p_);
    }
    std::uintptr_t p_ = 0;
};

// The blocks that hold the rows of a large load: one allocation for many rows, all freed
// at once with the set, instead of one allocation for each row. Blocks grow with the set
// up to RozmiarBlokuWierszy; blocks of that size are aligned to it so that the system can
// back each with one large page: the first touch of fresh memory, a fault per 4 KiB page
// otherwise, is a large part of loading a million rows.
class Bloki {
public:
    static constexpr std::size_t RozmiarBlokuWierszy = std::size_t{2} << 20;

    quint8* przydziel(std::size_t bajty);   // 8-byte aligned
    std::size_t pojemnosc() const { return pojemnosc_; }

private:
    struct Zwolnij {
        std::size_t wyrownanie;
        void operator()(quint8* p) const { ::operator delete[](p, std::align_val_t{wyrownanie}); }
    };
    using Blok = std::unique_ptr<quint8[], Zwolnij>;
    static Blok nowyBlok(std::size_t bajty);

    std::vector<Blok> bloki_;
    quint8* wolne_ = nullptr;
    std::size_t zostalo_ = 0;
    std::size_t pojemnosc_ = 0;
};

// Encodes `n` values; `rozmiar` receives the buffer's size in bytes.
Bufor zakodujWiersz(const Komorka* komorki, int n, std::size_t* rozmiar = nullptr);
// The same into a place of `bloki`.
Bufor zakodujWiersz(Bloki& bloki, const Komorka* komorki, int n, std::size_t* rozmiar = nullptr);
Komorka odczytajKomorke(const quint8* bufor, int n, int i);
// Cell `i` of a row set to `k` where its encoding takes as many bytes as the old one:
// in place, and true; false (the row untouched) when the sizes differ.
bool nadpiszKomorke(quint8* bufor, int n, int i, const Komorka& k);
// A new buffer: the row with cell `i` set to `k`, the other cells copied as they stand.
Bufor zKomorka(const quint8* bufor, int n, int i, const Komorka& k);
std::size_t rozmiarWiersza(const quint8* bufor, int n);
bool rowneKomorki(const Komorka& a, const Komorka& b);
QVariant naVariant(const Komorka& k);
// A cell as the typed readers of a result set give it (Recordset::tekst, liczba, kwota
// and data by place); `typ` is the declared type of its column.
QString tekstKomorki(const Komorka& k);          // NULL as ""
void dopiszTekstKomorki(QString& t, const Komorka& k);   // the same appended to `t`, text decoded in place
// A text cell's stored bytes, "" for NULL; none for a cell of another kind.
inline std::optional<QByteArrayView> bajtyTekstuKomorki(const Komorka& k) {
    if (k.klasa == kwNull) return QByteArrayView();
    if (k.klasa != kwTekst) return std::nullopt;
    return QByteArrayView(k.p, k.n);
}
qint64 liczbaKomorki(const Komorka& k);          // NULL as 0; a REAL is rounded
Kwota kwotaKomorki(const Komorka& k, TypPola typ);   // NULL as 0
QDate dataKomorki(const Komorka& k);             // invalid for NULL
// The type of a column from its declaration (`typDeklarowany`): sets `typ` and `rozmiar`.
void rozpoznajTyp(OpisPola& p);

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

// Field names by their case-folded form, so that a lookup by name is one hash probe.
// Two names that compare equal ignoring case fold to the same key; names with
// surrogate pairs are left to the linear search (`pelny` false).
class IndeksNazw {
public:
    void zbuduj(const std::vector<OpisPola>& pola);
    // The first field of that name (ignoring case), or -1.
    int znajdz(const std::vector<OpisPola>& pola, QStringView nazwa) const;

private:
    static bool klucz(QStringView nazwa, std::size_t& wynik);
    std::unordered_multimap<std::size_t, int> mapa_;
    bool pelny_ = false;
};

struct DaneRs {
    std::vector<OpisPola> pola;
    IndeksNazw nazwy;               // built once the fields are known
    QString tabela;                 // base table (as the database names it); "" when none
    bool tylkoDoOdczytu = true;
    Bloki bloki;                    // the rows as loaded, referred to by `wiersze`
    std::vector<Wiersz> wiersze;
    std::size_t bajty = 0;          // bytes of the loaded buffers (for measurements)
    quint64 wersja = 0;             // bumped by every change of rows or values
    quint64 wersjaStruktury = 0;    // bumped when rows appear, disappear or change state
    quint64 wersjaWidocznosci = 0;  // bumped when rows appear, disappear or may change whether seen

    int liczbaPol() const { return static_cast<int>(pola.size()); }
    Komorka komorka(qint64 slot, int pole) const {
        return odczytajKomorke(wiersze[static_cast<std::size_t>(slot)].dane.get(), liczbaPol(), pole);
    }
    // `widocznosc` false: a change of state that leaves every row as seen as before
    // (a row as read becoming changed), so a view without a condition on values stays.
    void zmiana(bool struktura, bool widocznosc = true);
};

// Program-wide counter of versions, so that a requeried set never repeats a number.
quint64 nastepnaWersja();

// --- Values given by callers ------------------------------------------------------------

bool czyKwota(const QVariant& v);
bool czyCalkowita(const QVariant& v);                 // any integer type
std::optional<double> liczbaZTekstu(QString t);       // "12,5" or "12.5"
QString tekstDaty(const QDateTime& dt);               // the date alone at midnight

// Why a value is turned into a column's type: to store it, or to compare with the column.
enum class Cel { Zapis, Porownanie };

// A value in the form the column holds: null, qint64, double, QString or QByteArray.
// CURRENCY takes a Kwota, a double amount, a text amount, or an integer: ten-thousandths,
// or whole units of money when `liczbaToKwota` (a number written in a criterion). To store,
// a DATETIME text must read as a date, and numbers are rounded for integer columns; to
// compare, texts stay as given and fractions are kept. Text lengths are not checked here.
// Throws BladBazy (BladRs::NiezgodnyTyp) for a value the type cannot take.
QVariant wartoscDlaPola(const QVariant& v, const OpisPola& p, Cel cel, bool liczbaToKwota = false);

// --- Shared by the parts of the result set (reading, writing, child sets) --------------

// Throws the result set's failure: BladBazy with source "Recordset".
[[noreturn]] void bladRs(long numer, const QString& opis);

// A compiled criterion with its values bound.
struct Recordset::Warunek {
    std::shared_ptr<const Kryterium> kryterium;
    Kryterium::Powiazane powiazane;
};

struct Recordset::Rozdzial_ {
    QString nazwa;
    std::unique_ptr<Recordset> dziecko;
    QString poleRodzica;
    QString poleDziecka;
    qint64 rodzic = -2;           // parent slot the child was last narrowed to
};

// One row of the set as a criterion reads it.
class WierszDanych : public WierszKryterium {
public:
    WierszDanych(const DaneRs& d, qint64 slot) : d_(d), slot_(slot) {}
    void ustaw(qint64 slot) { slot_ = slot; }
    QVariant wartosc(int pole) const override { return naVariant(d_.komorka(slot_, pole)); }

private:
    const DaneRs& d_;
    qint64 slot_;
};

// The stored form of a value set by a caller; the text of the cell is kept in `bufor`.
// Text longer than a TEXT(n)/CHAR(n) column takes is refused (BladRs::PoleZaMale).
Komorka naKomorke(const QVariant& v, const OpisPola& p, QByteArray& bufor);

// A column of the statement's current row as a cell; text and blobs point into the
// statement until its next step.
Komorka komorkaZapytania(const Zapytanie& z, int kolumna);

} // namespace klient::db
