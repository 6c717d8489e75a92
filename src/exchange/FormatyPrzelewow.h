#pragma once
// The transfer files of accounting programs that the transfer list reads, one class per
// file kind (each in its own source file), and their names in formatyWymiany().
//
// A reader turns the whole file into PrzelewWymiany values before anything is written:
// lines that are not transfers by their form are passed over, and a line that cannot be
// read throws BladFormatu with its number, so a broken file imports nothing.
#include "exchange/Wymiana.h"

namespace klient::wymiana {

namespace format {
inline const QString Elixir = QStringLiteral("ELIXIR");
inline const QString DBF = QStringLiteral("DBF");
inline const QString SDF = QStringLiteral("SDF");
inline const QString Delimited = QStringLiteral("DELIMITED");
inline const QString VideoTel = QStringLiteral("VIDEOTEL");
inline const QString AutowyplataING = QStringLiteral("AUTOWYPLATA");
} // namespace format

// ELIXIR-O lines as the program's own writer makes them.
class FormatElixir final : public FormatWymiany {
public:
    QString nazwa() const override { return format::Elixir; }
    QString filtr() const override { return QStringLiteral("Wszystkie pliki (*.*)"); }
    bool czyta() const override { return true; }
    PlikWymiany czytaj(QIODevice& plik, StronaKodowa strona) const override;
};

// dBASE III files of accounting programs.
class FormatDBF final : public FormatWymiany {
public:
    QString nazwa() const override { return format::DBF; }
    QString filtr() const override { return QStringLiteral("dBase III (*.dbf);;Wszystkie (*.*)"); }
    bool czyta() const override { return true; }
    PlikWymiany czytaj(QIODevice& plik, StronaKodowa strona) const override;
};

// Fixed-width (`stale`) or comma-separated lines; `pelny`: with the accounting block
// that the program's own export writes.
class FormatTekstowy final : public FormatWymiany {
public:
    FormatTekstowy(bool stale, bool pelny) : stale_(stale), pelny_(pelny) {}
    QString nazwa() const override { return stale_ ? format::SDF : format::Delimited; }
    QString filtr() const override;
    bool czyta() const override { return true; }
    PlikWymiany czytaj(QIODevice& plik, StronaKodowa strona) const override;

private:
    bool stale_;
    bool pelny_;
};

// VideoTel transfer files.
class FormatVideoTel final : public FormatWymiany {
public:
    QString nazwa() const override { return format::VideoTel; }
    QString filtr() const override { return QStringLiteral("Wszystkie pliki (*.*);; (*.imp)"); }
    bool czyta() const override { return true; }
    PlikWymiany czytaj(QIODevice& plik, StronaKodowa strona) const override;
};

// Payout orders in the bank ING's format.
class FormatAutowyplataING final : public FormatWymiany {
public:
    QString nazwa() const override { return format::AutowyplataING; }
    QString filtr() const override { return QStringLiteral("Wszystkie pliki (*.*);; (*.txt)"); }
    bool czyta() const override { return true; }
    PlikWymiany czytaj(QIODevice& plik, StronaKodowa strona) const override;
};

// Adds the formats above to formatyWymiany() unless they are there already.
void DodajFormatyPrzelewow();

} // namespace klient::wymiana
