#pragma once
// Transfer and counterparty files: what such a file holds, independent of its layout,
// the interface of one file format (reading and writing), the registry of the formats,
// and the import of a file's contents into the database in one transaction.
//
// A new format is one class derived from FormatWymiany, added to formatyWymiany() where
// the program starts; readers throw BladFormatu with the line at fault.
#include "common/FormatyPlikow.h"
#include "common/base/Kwota.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QIODevice;

namespace klient::db { class Polaczenie; }

namespace klient::wymiana {

// A transfer as a file carries it, before it becomes a row of Przelewy.
struct PrzelewWymiany {
    QString rachunekNadawcy;
    QString rachunekOdbiorcy;
    std::array<QString, 4> nazwaOdbiorcy;
    std::array<QString, 4> tytul;
    Kwota kwota;
    QDate data;                       // the date of execution; invalid: none in the file
    QChar rodzaj = QLatin1Char(' ');  // the kind, as column Zus holds it
    QString numerKontrahenta;         // the counterparty's number in the file, if any

    // The rest of a transfer file's row; the defaults are those of a new imported transfer.
    QString waluta = QStringLiteral("PLN");
    bool maNadawce = false;           // the file names the sender (else the client's names)
    std::array<QString, 4> nazwaNadawcy;
    QString bank1;                    // bank names; empty: left to the bank directory
    QString bank2;
    int priorytet = 1;
    QString modul2 = QStringLiteral("R");
    QString strona = QStringLiteral("F");
    QString wprowadzil;               // entered by, from the ELIXIR-O extra field
    bool maProwizje = false;
    double prowizja = 0;
    // Why the row is refused whatever the check finds (a field the file garbles), as the
    // list of rejected rows shows it; empty: none.
    QString odrzucenie;
    // The amount field as the file wrote it, when it is what refuses the row: the list of
    // rejected rows shows it in place of the number read from it.
    QString kwotaZPliku;
};

// A counterparty as a file carries it.
struct KontrahentWymiany {
    QString numer;
    std::array<QString, 4> nazwa;
    QString rachunek;
};

// Everything one file holds.
struct PlikWymiany {
    std::vector<PrzelewWymiany> przelewy;
    std::vector<KontrahentWymiany> kontrahenci;
};

class FormatWymiany {
public:
    virtual ~FormatWymiany() = default;
    virtual QString nazwa() const = 0;   // as the operator chooses it
    virtual QString filtr() const = 0;   // file-dialog filter, e.g. "Pliki ELIXIR (*.txt)"
    virtual bool czyta() const { return false; }
    virtual bool pisze() const { return false; }
    // The contents of `plik` written in `strona`. The default refuses (BladFormatu).
    virtual PlikWymiany czytaj(QIODevice& plik, StronaKodowa strona) const;
    // Writes `dane` to `plik` in `strona`. The default refuses (BladFormatu).
    virtual void zapisz(QIODevice& plik, const PlikWymiany& dane, StronaKodowa strona) const;
};

// The transfer and counterparty formats the program knows.
RejestrFormatow<FormatWymiany>& formatyWymiany();

// How each read value becomes rows: the steps of the import, written by the transfers
// and counterparties that own the tables.
struct KrokiImportu {
    std::function<void(db::Polaczenie&, const PrzelewWymiany&)> przelew;
    std::function<void(db::Polaczenie&, const KontrahentWymiany&)> kontrahent;
};

// Applies the counterparties, then the transfers of `plik`, all in one transaction:
// when a step throws, nothing of the import stays and the failure goes to the caller.
// Returns the number of values applied.
int ZastosujImport(db::Polaczenie& p, const PlikWymiany& plik, const KrokiImportu& kroki);

} // namespace klient::wymiana
