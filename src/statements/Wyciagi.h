#pragma once
// Statement files: a statement with its lines independent of any file's layout, the
// interface of one statement format (reading and writing), the registry of the formats,
// and the import of statements into the database in one transaction.
#include "common/FormatyPlikow.h"
#include "common/base/Kwota.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

class QIODevice;

namespace klient::db { class Polaczenie; }

namespace klient::wyciagi {

// One operation of a statement.
struct LiniaWyciagu {
    QDate data;
    Kwota kwota;          // positive: credit; negative: debit
    QString rachunek;     // the other side's account
    QString kontrahent;   // the other side's name
    QString tytul;
    QString referencja;   // the bank's reference of the document
};

// One statement of one account.
struct Wyciag {
    QString rachunek;
    QString numer;
    QDate data;
    Kwota saldoPoczatkowe;
    Kwota saldoKoncowe;
    std::vector<LiniaWyciagu> linie;
};

class FormatWyciagow {
public:
    virtual ~FormatWyciagow() = default;
    virtual QString nazwa() const = 0;
    virtual QString filtr() const = 0;
    virtual bool czyta() const { return false; }
    virtual bool pisze() const { return false; }
    // The statements of `plik` written in `strona`. The default refuses (BladFormatu).
    virtual std::vector<Wyciag> czytaj(QIODevice& plik, StronaKodowa strona) const;
    // Writes the statements to `plik` in `strona`. The default refuses (BladFormatu).
    virtual void zapisz(QIODevice& plik, const std::vector<Wyciag>& wyciagi, StronaKodowa strona) const;
};

// The statement formats the program knows.
RejestrFormatow<FormatWyciagow>& formatyWyciagow();

// Applies each statement through `zapiszWyciag` (written by the accounts that own the
// tables), all in one transaction: when one throws, none stays and the failure goes
// to the caller. Returns the number of statements applied.
int ZastosujImport(db::Polaczenie& p, const std::vector<Wyciag>& wyciagi,
                   const std::function<void(db::Polaczenie&, const Wyciag&)>& zapiszWyciag);

} // namespace klient::wyciagi
