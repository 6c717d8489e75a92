#pragma once
// Small helpers that every part of the program uses: file tests and removals, folder
// creation and listing, padding and repeating text, the date form of the SQL the
// program builds, reading dates and fields out of the bank's files, joining the four
// 35-character name lines, the search pattern of a name filter, and the identity of
// this workstation. They keep no state of their own.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace klient {

// A database value as text, the way it joins an empty text: null gives "", a number
// its plain decimal text (decimal comma), a date "yyyy-MM-dd" (with " HH:mm:ss" when
// it has a time of day), a yes/no "True"/"False".
QString TekstWartosci(const QVariant& v);

// Upper case character by character (a letter never turns into two, as ß would).
QString WielkieLitery(const QString& tekst);
// Blanks (code 20) removed from both ends; tabs and other white space stay.
QString PrzytnijSpacje(const QString& tekst);

// True when the value's text is empty (null or ""); " " and 0 are not empty.
bool JestPuste(const QVariant& v);

// True when a file (not a folder) of that path exists. When it does not and
// `pokazKomunikat` is set: a beep and "Brak pliku <path>" titled "Uwaga".
bool JestPlik(const QString& sciezka, bool pokazKomunikat);
// The same test inverted: true when the file is missing.
bool BrakPliku(const QString& sciezka, bool pokazKomunikat);

// The path of one of the program's own files (the manual, the version notes): the first
// that exists of G().KatalogPlikowProgramu (when set), the executable's folder and
// share/klient of the installation prefix; the one beside the executable when none does.
QString PlikProgramu(const QString& nazwa);

// Deletes the file when it exists, without forcing: a read-only file stays.
// Every failure is passed over.
void UsunPlik(const QString& sciezka);
// Deletes the plain files of the folder (hidden files are left, read-only files stay,
// subfolders are never touched), yielding to the event loop after each one.
void UsunPliki(const QString& katalog);
// Full paths of the files (never folders, hidden ones included) matching a pattern such
// as "/dir/*.dbf": the folder part up to the last "/" and a wildcard name ("*", "?";
// "*.*" is every file), matched without regard to case, in name order.
QStringList ListaPlikow(const QString& wzorzec);

// Cleans the path in place (doubled separators and the like), makes the folder when
// asked (one level only; a missing parent makes it fail quietly) and tells whether a
// file or folder of that name now exists. Every failure is passed over.
bool UtworzKatalog(QString& sciezka, bool utworz);

// Files and folders the program keeps for its user alone: the data folder, the database,
// its copies and the error log. A folder made here (with its missing parents) gets mode
// 0700, a file 0600, whatever the umask; what exists already keeps its mode, so an
// installation that shares one database among a group keeps the group's permissions.
// False when the folder cannot be made.
bool UtworzKatalogPrywatny(const QString& sciezka);
void UstawPlikPrywatny(const QString& sciezka);

// The number's decimal text with "0" put in front up to `dlugosc` characters;
// a longer text is returned whole.
QString UzupelnijZerami(qint64 liczba, int dlugosc);
// The text repeated `ile` times; "" for 0 or less.
QString Powtorz(const QString& tekst, int ile);

// The date as SQL that the program builds needs it: "yyyy-MM-dd", to be BOUND as a
// parameter (dates are stored as ISO text). An invalid date is reported through the
// error handler with the label "Funkcje FormatData " and gives "".
QString FormatData(const QDate& d);

// A date written year, month, day in the bank's files ("2024-05-31"; the characters at
// positions 5 and 8 are not looked at). Each part is read like Val; the parts combine
// with carry (month 13 is January of the next year, day 0 the last day of the month
// before); two-digit years 0-29 are 2000-2029, 30-99 are 1930-1999. Throws BladFormatu
// when no date between the years 100 and 9999 results.
QDate TekstNaDate(const QString& tekst);

// The n-th field of the text cut at `separator`; n of 0 or less gives the last field;
// "" when n is past the last field. PoleNr(2, "a#b#c", "#") == "b".
QString PoleNr(int n, const QString& tekst, const QString& separator);

// The value that follows `klucz` in a split-payment title ("/VAT/23,00/IDC/123"), up
// to the next key of the comma-separated `listaKluczy` (keys found at position 1000 or
// later do not count). `tekst` is left holding what follows the key, so several keys
// are read in the order they stand; `listaKluczy` is left holding its last key (pass
// the list anew each time). "" and `tekst` unchanged when the key is absent.
QString WartoscPoKluczu(const QString& klucz, QString& tekst, QString& listaKluczy);

// The LIKE pattern of a typed name fragment, ready to BIND to "LIKE ?" in a filter:
// every apostrophe of the fragment becomes "*" (in the caller's variable too); the part
// kept is the whole fragment without stars, the part after a single star, or the part
// between the first and the last star; the pattern is "*" + part + "*".
// "ABC" and "'ABC'" give "*ABC*"; "O'Neil" gives "*Neil*".
QString WzorzecLike(QString& wartosc);

// The four name or title lines joined: each trimmed, pairs of blanks squeezed; a line
// that fills its 35 characters is joined to the next without a blank.
QString Polacz4(const QVariant& l1, const QVariant& l2, const QVariant& l3, const QVariant& l4);

// Waits until the clock's second has changed `sekundy` times (between sekundy - 1 and
// sekundy seconds), letting the event loop run meanwhile; 0 or less returns at once.
// The wait goes through the clock (`Clock::czekaj`): a test clock passes it at once.
void CzekajSekund(int sekundy);

// This workstation's IP address ("" when none) and computer name, through the Host seam.
QString AdresIP();
QString NazwaKomputera();

} // namespace klient
