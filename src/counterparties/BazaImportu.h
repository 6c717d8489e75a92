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
#include <QHash>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <initializer_list>
#include <utility>

#include <map>
#include <vector>

#include "db/Polaczenie.h"

namespace klient::kontrahenci {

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
// already in the table.
using JestNim = std::function<bool(const WierszImportu& zapisany)>;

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

    const std::vector<WierszImportu>& wiersze() const { return wiersze_; }
    // Positions (in list order) of the rows whose column holds exactly the value.
    const std::vector<int>& wgRachunku(const QString& rachunek) const;
    const std::vector<int>& wgNIP(const QString& nip) const;
    // Is there a row with that account whose key (made by `klucz`) equals `wartosc`?
    bool jestWiersz(const QString& rachunek, const QString& wartosc,
                    const std::function<QString(const WierszImportu&)>& klucz) const;

    // Plans a new row of the kind: `Data` now, `Typ`, and the values given (text cut to the
    // widths of its column); its number is given when it is stored. Returns its position.
    // `jestNim` is the import's rule for a row found already stored: when the write meets
    // a row stored meanwhile that it accepts, the planned row is left out, or, given
    // `zmiana`, that row gets those columns instead.
    int dodaj(const QVariantMap& wartosci, JestNim jestNim, const QVariantMap& zmiana = {});
    // Plans a change of the columns given of the row at that position.
    void zmien(int pozycja, const QVariantMap& wartosci);
    // Additions and changes planned, not yet stored.
    int doDodania() const;
    bool saZmiany() const { return !nowe_.empty() || !zmiany_.empty(); }

    int typ() const { return typ_; }

    // The width of a text column of `Kontrahenci` (0 for a column without one).
    static int szerokosc(const QString& kolumna);

private:
    friend void ZapiszBazy(db::Polaczenie& p, std::initializer_list<BazaImportu*> bazy, WynikImportu& wynik);
    struct Nowy {
        QVariantMap wartosci;
        JestNim jestNim;
        QVariantMap zmiana;        // for a row stored meanwhile that stands for this one
        qint64 zapisany = 0;       // that row, found by the write (0: none, the row is added)
    };
    void zapamietaj(const WierszImportu& w);
    // Matches the plan against the rows stored now, in the caller's transaction (again at
    // each try of it).
    void sprawdzPlan();
    // Writes the plan, numbering the new rows from `numer` on, in the caller's transaction.
    void zapisz(qint64 numer);

    db::Polaczenie& p_;
    int typ_;
    std::vector<WierszImportu> wiersze_;
    QHash<QString, std::vector<int>> rachunki_;
    QHash<QString, std::vector<int>> nipy_;
    struct Odczytany {
        int pozycja = 0;
        std::size_t skrot = 0;   // of its values as read (the plan may change them in wiersze_)
    };
    QHash<qint64, Odczytany> odczytane_;   // by the rowid of a row read
    std::vector<Nowy> nowe_;
    std::vector<std::pair<qint64, QVariantMap>> zmiany_;   // rowid, columns, in the file's order
};

// Stores what the bases planned in one transaction (retried while another terminal holds
// the database for a moment): the plans are matched against the rows stored now, the
// counterparty counter is raised once for all their new rows, then the rows are inserted
// and changed. `wynik` loses the rows left out and counts those that became changes.
void ZapiszBazy(db::Polaczenie& p, std::initializer_list<BazaImportu*> bazy, WynikImportu& wynik);

// The four name lines of a row joined (a line without a value adds nothing).
QString NazwyWiersza(const WierszImportu& w);
// The name lines that are not empty, as `Nazwa_1` to `Nazwa_4`.
void DodajNazwy(QVariantMap& v, const QString (&nazwy)[4]);

// The rule of the imports that look a record up by its account and compare one key: a
// row of `rachunek` whose key (made by `klucz`) is `wartosc`.
JestNim TenSamKlucz(const QString& rachunek, const QString& wartosc,
                    const std::function<QString(const WierszImportu&)>& klucz);

// Cuts every text value to the width of its column.
QVariantMap PrzytnijDoKolumn(QVariantMap wartosci);

} // namespace klient::kontrahenci
