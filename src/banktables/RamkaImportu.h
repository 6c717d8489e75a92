#pragma once
// What the importers of the bank's tables share: reading the file, the line label and
// progress, reading the numbers and dates of the bank's text, and the notices of
// refused lines.
#include "banktables/Importery.h"
#include "common/base/Kwota.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace klient::db {
class Polaczenie;
class Zapytanie;
} // namespace klient::db

namespace klient::tabele {

// The file's lines (bytes as they stand, CR LF removed), or nullopt when the file is
// not there. BladPliku when it is there but cannot be read.
std::optional<QList<QByteArray>> LiniePliku(const QString& sciezka);

// Reads the file into `linie` and notes it in `wynik` (plik, linii); false when the
// file is not there.
bool WczytajPlik(const QString& sciezka, QList<QByteArray>& linie, WynikImportu& wynik);

// Runs a prepared statement with its bound values once and makes it ready for the
// next values; the rows it changed.
int Wykonaj(db::Zapytanie& z);
// Deletes the rows of `tabela` whose `kolumna` (the row identity) is one of `klucze`;
// how many.
int UsunWiersze(db::Polaczenie& p, const QString& tabela, const QString& kolumna, const std::vector<qint64>& klucze);

// The line label and progress of one importer: "<tekst><k>", k of `ile`.
class Ramka {
public:
    Ramka(const Postep& postep, QString tekst, int ile) : postep_(postep), tekst_(std::move(tekst)), ile_(ile) {}
    void linia(int k) const {
        if (postep_) postep_(tekst_.isEmpty() ? QString() : tekst_ + QString::number(k), k, ile_);
    }

private:
    const Postep& postep_;
    QString tekst_;
    int ile_;
};

// The number a field begins with, as the bank writes it: "." is the decimal point,
// blanks anywhere are passed over, reading stops at the first character that cannot
// continue the number; an empty or unreadable text is 0. Exact to four decimals
// (rounded half away from zero beyond).
Kwota KwotaZPola(const QString& tekst);
// Its whole-number part. BladFormatu when it does not fit a 32-bit column.
qint64 LiczbaZPola(const QString& tekst);
// A field that must be a number as a whole ("12", "-3.50", "+.5"; blanks at the ends
// allowed): its value, or nullopt.
std::optional<Kwota> LiczbaCala(const QString& tekst);

// A date "yyyy-mm-dd" of exactly ten characters (the 5th and 8th not looked at), or
// `domyslna` for a shorter text. BladFormatu when the ten characters make no date.
QDate DataPola(const QString& tekst, const QDate& domyslna);

// A stored text value as the compares need it: null as "".
QString TekstKolumny(const QVariant& v);

// "Linia <n>: <opis>".
QString Uwaga(int nrLinii, const QString& opis);

} // namespace klient::tabele
