#pragma once
// The counterparties of one kind as the file imports see them: the rows already stored
// (in the list's order) with an index by account and by NIP, and the writes of new and
// changed rows. A file is read and planned with no transaction open (questions may be
// asked then); its writes are kept here and stored by ZapiszBazy in one short transaction
// that takes the counterparty numbers of all new rows in one step, so a failure leaves the
// table as it was and other terminals wait only for the writing. Rows added by the import
// are found by later lines of the same file.
//
// The plan rests on the rows as they were read. Inside its transaction the write reads
// them again: a planned row that a row stored meanwhile (by another terminal) already
// stands for, by the import's own rule, is left out or becomes a change of that row; a
// planned change of a row deleted meanwhile, or given another account, refuses the whole
// write as changed by another user.
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "db/Polaczenie.h"

namespace klient::kontrahenci {

// The columns of `Kontrahenci` the imports fill from their files.
enum class Kolumna : quint8 {
    Nazwa_1, Nazwa_2, Nazwa_3, Nazwa_4, Rachunek, Bank_otrzymujacy, Bank_1, Bank_2, NIP, PESEL, Kraj, Typ_2_dokumentu
};
inline constexpr int LiczbaKolumnImportu = 12;

// Values of some of those columns of one row, kept by the column's place; a value is cut
// to its column's width when it is set.
class WartosciImportu {
public:
    WartosciImportu() = default;
    WartosciImportu(std::initializer_list<std::pair<Kolumna, QString>> wartosci);

    void ustaw(Kolumna k, QString wartosc);
    void usun(Kolumna k) {
        maska_ &= ~bit(k);
        v_[std::size_t(k)] = QString();
    }
    bool ma(Kolumna k) const { return (maska_ & bit(k)) != 0; }
    const QString& operator[](Kolumna k) const { return v_[std::size_t(k)]; }
    bool pusta() const { return maska_ == 0; }
    // The columns set, one bit a column in the order of `Kolumna`.
    quint16 maska() const { return maska_; }
    // Sets every value that `inne` has.
    void dolacz(const WartosciImportu& inne);

    static const char* nazwa(Kolumna k);
    static int szerokosc(Kolumna k);

private:
    static quint16 bit(Kolumna k) { return quint16(1u << unsigned(k)); }
    std::array<QString, LiczbaKolumnImportu> v_;
    quint16 maska_ = 0;
};

struct WierszImportu {
    qint64 rowid = 0;         // 0 for a row the import adds
    int dodany = -1;          // for such a row: its place among the additions
    QVariant nazwa[4];        // null when the column holds no value
    QString rachunek;
    QString numerBanku;
    QVariant nip;
    QString kraj;
    QString pesel;
};

// Tells whether a row stored meanwhile by another terminal (one that shares the planned
// row's account or NIP) stands for the planned row, by the import's rule for records
// already in the table. It is given the planned row as the plan holds it, so a rule
// can take its values from there instead of keeping copies.
using JestNim = std::function<bool(const WierszImportu& planowany, const WierszImportu& zapisany)>;

// The positions (in list order) of the rows that share one account or one NIP: a chain
// through the base's table of next positions.
class Pozycje {
public:
    class iterator {
    public:
        iterator(const std::vector<int>* nastepne, int i) : nastepne_(nastepne), i_(i) {}
        int operator*() const { return i_; }
        iterator& operator++() {
            i_ = (*nastepne_)[std::size_t(i_)];
            return *this;
        }
        bool operator==(const iterator& o) const { return i_ == o.i_; }
        bool operator!=(const iterator& o) const { return i_ != o.i_; }

    private:
        const std::vector<int>* nastepne_;
        int i_;
    };
    Pozycje(const std::vector<int>* nastepne, int pierwsza) : nastepne_(nastepne), pierwsza_(pierwsza) {}
    iterator begin() const { return {nastepne_, pierwsza_}; }
    iterator end() const { return {nastepne_, -1}; }
    bool empty() const { return pierwsza_ < 0; }
    int front() const { return pierwsza_; }

private:
    const std::vector<int>* nastepne_;
    int pierwsza_;
};

// Counts of one import run: lines (records) read and rows added.
struct WynikImportu {
    int rekordow = 0;
    int wczytano = 0;
    int zmieniono = 0;
    int pominieto = 0;        // records refused by their own contents
};

class BazaImportu {
public:
    BazaImportu(db::Polaczenie& p, int typ);

    // Room for that many more rows, for an import that knows its count of records.
    void rezerwuj(int wierszy);

    const std::vector<WierszImportu>& wiersze() const { return wiersze_; }
    // Positions (in list order) of the rows whose column holds exactly the value.
    Pozycje wgRachunku(const QString& rachunek) const;
    Pozycje wgNIP(const QString& nip) const;
    // Is there a row with that account whose key (made by `klucz`) equals `wartosc`?
    bool jestWiersz(const QString& rachunek, const QString& wartosc,
                    const std::function<QString(const WierszImportu&)>& klucz) const;

    // Plans a new row of the kind: `Data` now, `Typ`, and the values given; its number is
    // given when it is stored. Returns its position. `jestNim` is the import's rule for a
    // row found already stored: when the write meets a row stored meanwhile that it
    // accepts, the planned row is left out, or, given `zmiana`, that row gets those
    // columns instead.
    int dodaj(WartosciImportu wartosci, JestNim jestNim, const WartosciImportu& zmiana = {});
    // Plans a change of the columns given of the row at that position.
    void zmien(int pozycja, const WartosciImportu& wartosci);
    // Additions and changes planned, not yet stored.
    int doDodania() const;
    bool saZmiany() const { return !nowe_.empty() || !zmiany_.empty(); }

    int typ() const { return typ_; }

private:
    friend void ZapiszBazy(db::Polaczenie& p, std::initializer_list<BazaImportu*> bazy, WynikImportu& wynik);
    struct Nowy {
        WartosciImportu wartosci;
        QString data;              // `Data` as stored
        JestNim jestNim;
        int pozycja = 0;           // in wiersze_
        int zmiana = -1;           // in zmianyNowych_: the columns for a row stored meanwhile that stands for this one
        qint64 zapisany = 0;       // that row, found by the write (0: none, the row is added)
    };
    // The rows of one account or one NIP: the first and the last position of the chain.
    struct Lancuch {
        int pierwsza = -1;
        int ostatnia = -1;
    };
    // Indexes the last row of wiersze_.
    void zapamietaj();
    static void dopisz(QHash<QString, Lancuch>& indeks, std::vector<int>& nastepne, const QString& klucz, int poz);
    // `Data` of a row planned now, as stored (the text of the time is made once a second).
    QString teraz();
    // Matches the plan against the rows stored now, in the caller's transaction (again at
    // each try of it).
    void sprawdzPlan();
    // Writes the plan, numbering the new rows from `numer` on, in the caller's transaction.
    void zapisz(qint64 numer);

    db::Polaczenie& p_;
    int typ_;
    std::vector<WierszImportu> wiersze_;
    QHash<QString, Lancuch> rachunki_;
    QHash<QString, Lancuch> nipy_;
    std::vector<int> nastepnyRachunku_;   // by position: the next row of the same account, -1 at the end
    std::vector<int> nastepnyNIP_;        // the same for the NIP
    struct Odczytany {
        int pozycja = 0;
        std::size_t skrot = 0;   // of its values as read (the plan may change them in wiersze_)
    };
    QHash<qint64, Odczytany> odczytane_;   // by the rowid of a row read
    std::vector<Nowy> nowe_;
    std::vector<WartosciImportu> zmianyNowych_;
    std::vector<std::pair<qint64, WartosciImportu>> zmiany_;   // rowid, columns, in the file's order
    QDateTime czas_;       // the time last read for `Data`, and its stored text
    QString tekstCzasu_;
};

// Stores what the bases planned in one transaction (retried while another terminal holds
// the database for a moment): the plans are matched against the rows stored now, the
// counterparty counter is raised once for all their new rows, then the rows are inserted
// and changed. `wynik` loses the rows left out and counts those that became changes.
void ZapiszBazy(db::Polaczenie& p, std::initializer_list<BazaImportu*> bazy, WynikImportu& wynik);

// The four name lines of a row joined (a line without a value adds nothing).
QString NazwyWiersza(const WierszImportu& w);
// The name lines that are not empty, as `Nazwa_1` to `Nazwa_4`.
void DodajNazwy(WartosciImportu& v, const QString (&nazwy)[4]);

// The rule of the imports that look a record up by its account and compare one key: a
// row of `rachunek` whose key (made by `klucz`) is `wartosc`.
JestNim TenSamKlucz(const QString& rachunek, const QString& wartosc,
                    const std::function<QString(const WierszImportu&)>& klucz);

} // namespace klient::kontrahenci
