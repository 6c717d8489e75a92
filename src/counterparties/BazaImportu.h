#pragma once
// The counterparties of one kind as the file imports see them: the rows already stored
// (in the list's order) with an index by account and by NIP, and the writes of new and
// changed rows. The imports run inside one transaction of the caller, so a failure
// leaves the table as it was; rows added by the import are found by later lines of the
// same file.
#include <QHash>
#include <QString>
#include <QVariantMap>

#include <functional>

#include <map>
#include <vector>

#include "db/Polaczenie.h"

namespace klient::kontrahenci {

struct WierszImportu {
    qint64 rowid = 0;
    QVariant nazwa[4];        // null when the column holds no value
    QString rachunek;
    QString numerBanku;
    QVariant nip;
    QString kraj;
    QString pesel;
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

    const std::vector<WierszImportu>& wiersze() const { return wiersze_; }
    // Positions (in list order) of the rows whose column holds exactly the value.
    const std::vector<int>& wgRachunku(const QString& rachunek) const;
    const std::vector<int>& wgNIP(const QString& nip) const;
    // Is there a row with that account whose key (made by `klucz`) equals `wartosc`?
    bool jestWiersz(const QString& rachunek, const QString& wartosc,
                    const std::function<QString(const WierszImportu&)>& klucz) const;

    // Adds a row of the kind: `Data` now, the next counterparty number, `Typ`, and the
    // values given (text cut to the widths of its column). Returns its position.
    int dodaj(const QVariantMap& wartosci);
    // Changes the columns given of the row at that position.
    void zmien(int pozycja, const QVariantMap& wartosci);

    int typ() const { return typ_; }

    // The width of a text column of `Kontrahenci` (0 for a column without one).
    static int szerokosc(const QString& kolumna);

private:
    void zapamietaj(const WierszImportu& w);
    // Runs a statement of the import, prepared once per text.
    void wykonaj(const QString& sql, const QVariantList& wartosci);

    db::Polaczenie& p_;
    int typ_;
    std::vector<WierszImportu> wiersze_;
    QHash<QString, std::vector<int>> rachunki_;
    QHash<QString, std::vector<int>> nipy_;
    std::map<QString, db::Zapytanie> zapytania_;
};

// The four name lines of a row joined (a line without a value adds nothing).
QString NazwyWiersza(const WierszImportu& w);
// The name lines that are not empty, as `Nazwa_1` to `Nazwa_4`.
void DodajNazwy(QVariantMap& v, const QString (&nazwy)[4]);

// Cuts every text value to the width of its column.
QVariantMap PrzytnijDoKolumn(QVariantMap wartosci);

} // namespace klient::kontrahenci
