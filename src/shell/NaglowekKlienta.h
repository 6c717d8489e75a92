#pragma once
// The client header file that the bank issues: the client's four name lines, client
// number and authorization mode, with two check characters that show the file comes
// from the bank's issuing program.
//
// Layout (positions are bytes, counted from 1):
//   file 1..12    prefix; from its 2nd byte the word "PROGRESS" or "CLIPPER"
//   record (from file byte 13, after doubled quotes were reduced):
//     1..140        four name lines of 35, Mazovia code page
//     141..146+n    client number (n = 0: 6 characters as they stand;
//                   n = 10: 16 characters, blanks stripped)
//     147+n, 148+n  authorization mode "00", "22" or "33"
//     149+n, 150+n  seeds of the two check sums
//     151+n         spare
//     152+n, 153+n  check characters
// n is 10 when 171 or more bytes were read (of at most 300), else 0.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace klient::shell {

struct NaglowekKlienta {
    QStringList nazwy;            // four lines of 35 characters, converted from Mazovia
    QString numerKlienta;
    QString trybAutoryzacji;      // "00", "22" or "33"
};

enum class OcenaNaglowka {
    Poprawny,
    BrakSlowa,        // no "PROGRESS" or "CLIPPER" at the 2nd byte: refused silently
    ZaKrotki,         // the record is shorter than 154+n: refused silently
    ZlaSuma,          // check characters do not match: "Zły nagłowek programu klienta !"
    ZlyTryb,          // mode other than "00", "22", "33": the same message
};

struct WynikNaglowka {
    OcenaNaglowka ocena = OcenaNaglowka::BrakSlowa;
    NaglowekKlienta naglowek;     // filled only when Poprawny
};

// Most bytes of the file that are read.
inline constexpr int DlugoscOdczytu = 300;

// Reads the header from the file's bytes (only the first 300 count).
WynikNaglowka CzytajNaglowek(const QByteArray& plik);

// The two check characters of a record (after quote reduction) whose client number has
// 6+n characters: sums over positions 1..148+n started at the seeds 149+n and 150+n.
// The record must hold at least 150+n bytes.
QByteArray ZnakiKontrolne(const QByteArray& rekord, int n);

// The text the dialog shows for a mode of the file ("" for an unknown mode), and the
// setting "Typ Autoryzacji" for such a text ("" for an unknown text).
QString TekstAutoryzacji(const QString& tryb);
QString KodAutoryzacji(const QString& tekst);
// The text for a stored "Typ Autoryzacji" ("0", "1", "2"); "" for any other value.
QString TekstTypuAutoryzacji(const QString& kod);

// The "&Wczytaj" button: asks for the file (named "naglowek" by default), reads it and
// shows the refusals: "Brak pliku z nagłówkem programu klienta." when the file is
// missing, "Zły nagłowek programu klienta !" for wrong check characters or mode (both
// with a beep, the error icon and the title "Uwaga"); a missing prefix word or a short
// record are refused silently. Afterwards the current folder is the program directory
// again. Returns the header when it was accepted.
std::optional<NaglowekKlienta> WczytajNaglowekKlienta();

} // namespace klient::shell
