#pragma once
// The settings store: one text value per text key in table `Parametry`, shared by
// every terminal that works on the database. Nothing is cached: every read goes to
// the table.
#include <QString>

namespace klient {

namespace db { class Polaczenie; }

// Reads one setting, repairing its row on the way: a missing key is added with the
// default, a blank value is refilled with the default, and with `wymus` a value that
// differs from the default (exactly, case included) is reset to it. Returns the stored
// value with its blanks trimmed. Database failures are thrown (BladBazy).
QString CzytajParametr(const QString& klucz, const QString& domyslna, bool wymus = false);

// Stores `wartosc` unchanged under `klucz`, adding the row when the key is missing.
void ZapiszParametr(const QString& klucz, const QString& wartosc);

// The same on the connection `p`, for a caller that reads or writes a setting inside
// its own transaction on that connection.
QString CzytajParametrNa(db::Polaczenie& p, const QString& klucz, const QString& domyslna, bool wymus = false);
void ZapiszParametrNa(db::Polaczenie& p, const QString& klucz, const QString& wartosc);

// Loads every setting into the program-wide values (G()), seeds the first modem when
// the modem table is empty, and takes the date on which signing with a PIN and the PIN
// file was switched on from the journal. With `wymus` the settings marked for it are
// reset to their defaults in the table as well. A step that fails is skipped and its
// value keeps what it held; nothing is reported.
void WczytajParametry(bool wymus);

// Settings whose default is a place of each terminal's own: "Katalog kopii" (the
// program's data folder), "Katalog autoryzacji" (the home folder), "Plik RSA", "Plik Do
// Zapisu" and "Plik Do Wczytania" (files in the home folder), and the folders of the
// batch statement files, the keys ending in " ścieżka" ("MT940 ścieżka", "SIMP ścieżka",
// ...: the documents folder, else the home folder). The table, shared by every terminal
// of the database, keeps such a default as the mark MiejsceDomyslne, which each terminal
// reads as its own place; a place a user set is kept and used as it stands.
inline const QString MiejsceDomyslne = QStringLiteral("(domyślny)");
// The place that the stored value (trimmed) of `klucz` stands for on this terminal: the
// terminal's own place for the mark, the value itself otherwise and for any other key.
QString MiejsceTerminala(const QString& klucz, const QString& zapisana);
// Reads the place setting `klucz` as this terminal's place (the mark is the default; with
// `wymus` the stored value is reset to it). A stored path that is this terminal's default
// place (compared as paths: "/home/jan/" is "/home/jan"), which earlier versions stored,
// becomes the mark. Throws for a key that is not a place.
QString CzytajMiejsce(const QString& klucz, bool wymus = false);
// Stores the place `sciezka` under `klucz`: the mark when it is this terminal's default
// place, the path as it stands otherwise.
void ZapiszMiejsce(const QString& klucz, const QString& sciezka);

// Widths of the columns of `Parametry`: the key, and the fixed-width value that
// writers fill with blanks.
inline constexpr int DlugoscKluczaParametru = 30;
inline constexpr int DlugoscWartosciParametru = 255;

} // namespace klient
