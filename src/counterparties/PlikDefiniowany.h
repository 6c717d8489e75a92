#pragma once
// The separated counterparty file whose separator and columns the operator names.
#include "counterparties/BazaImportu.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace klient::db { class Polaczenie; }

namespace klient::kontrahenci {

// Columns count from 1; 0 means the file has no such column. At most 30 are used.
struct UkladPliku {
    QString separator = QStringLiteral(";");
    int nazwa[4] = {2, 3, 4, 0};
    int nip = 0;
    int pesel = 0;
    int rachunek = 6;
    int identyfikator = 1;
    bool powieloneRachunki = false;   // "&Wczytuj powielone rachunki"
};
inline constexpr int NajwiecejKolumn = 30;

// The fields 1 to 30 of one line, split at the separator text: a field that has a
// separator after it turns its double quotes into apostrophes and loses one pair of
// enclosing apostrophes; the last field is taken as it stands. Then every double
// quote becomes an apostrophe and the blanks at both ends go.
QStringList PolaLinii(const QString& linia, const QString& separator);

// Reads the file: a line whose account matches a stored domestic counterparty updates
// the fields of that row that the file carries (unless, with `powieloneRachunki`, its first name line differs: then a new
// row is added and the stored one is left as it was); other lines add counterparties.
// The file is read first; when rows would be changed, `potwierdzZmiane(n)` is asked
// (with no transaction open), and "no" stores nothing (`anulowano`); then everything is
// stored in one short transaction. A column number
// outside 0..30 is refused up front (BladFormatu). `postep` gets "added/read".
struct WynikDefiniowanego : WynikImportu {
    bool anulowano = false;
};
WynikDefiniowanego ImportujDefiniowany(db::Polaczenie& p, const QString& sciezka, const UkladPliku& uklad,
                                       const std::function<bool(int)>& potwierdzZmiane,
                                       const std::function<void(const QString&)>& postep = {});

// The question asked before stored counterparties are changed: how many, and which of
// their fields the file replaces (those whose column is not 0; the rest stay as stored).
QString PytanieOZmiane(int ile, const UkladPliku& u);

// Writes the domestic counterparties that have an account in the layout (the NIP and
// the PESEL only when the layout has their columns), one a line, CR LF.
int EksportujDefiniowany(db::Polaczenie& p, const QString& sciezka, const UkladPliku& uklad);

} // namespace klient::kontrahenci
