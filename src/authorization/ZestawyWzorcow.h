#pragma once
// The pattern sets as the administrator keeps them: the list of sets with its tidying, the
// per-account sets made and removed, and the changes of the set editor (combinations, the
// superior flag, persons added and removed).
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace klient {
namespace db { class Polaczenie; }
}

namespace klient::autoryzacja {

inline const QString NazwaZestawuOgolnego = QStringLiteral("Ustawienia dla niewyspecyfikowanych rachunków");

// One set of the choice dialog's list.
struct PozycjaZestawu {
    QString Nazwa;   // the account formatted for display, or the general set's caption
    QString Opis;    // the account's `Identyfikator`
    qint64 NrRach = 0;
};

// An account number for display: trimmed when it holds a "-", else in groups of 2, 4, 4,
// 4, 4, 4 and 4 characters joined by blanks.
QString RachunekDoWyswietlenia(const QString& rachunek);

// Tidies `Autoryzacje` in one transaction (rows without a set join the general set, rows of
// accounts that no longer exist are deleted, per-account sets get the general set's persons
// they lack by number) and returns the list of sets: the general set first, then one per
// account with a set of its own.
std::vector<PozycjaZestawu> UporzadkujZestawy(db::Polaczenie& p);

// A set of its own for the account: a copy of every row of the general set (empty
// combinations) and the journal line, in one transaction. False when the account already
// has one or the table is empty.
bool DodajZestawRachunku(db::Polaczenie& p, qint64 nrRach, const QString& nazwa);
// Removes an account's set with its journal line; never the general set (false).
bool UsunZestawRachunku(db::Polaczenie& p, qint64 nrRach, const QString& nazwa);
// Gives a per-account set the named persons of the general set that it lacks by name.
void UzupelnijZestawPoNazwie(db::Polaczenie& p, qint64 nrRach);

// The editor's double-click on combination k (1 to 20) of person `numer` in set `nrRach`:
// nothing for a free row; "W tej kombinacji już są dwie osoby" when the change would put a
// third person in; else `potwierdz()` ("Zapisać zmianę ?") and, on yes, the change with its
// journal line. True when something changed.
bool ZmienKombinacje(db::Polaczenie& p, qint64 nrRach, int numer, int k, const std::function<bool()>& potwierdz);
// The same for the superior flag `Drugi`.
bool ZmienDrugiego(db::Polaczenie& p, qint64 nrRach, int numer, const std::function<bool()>& potwierdz);

// The row a new person takes in the general set: the first free one, else a new row
// (number one above the count). 0 with "Baza autoryzacji jest już pełna" at 99 persons.
int MiejsceNowejOsoby(db::Polaczenie& p);
// The person's name in every row of the person, in all sets.
void UstawNazweOsoby(db::Polaczenie& p, int numer, const QString& nazwa);
// Removes a person from every set: name, PIN record, combinations, superior flag, key-file
// folder and personal data are cleared in every row of the person; the rows stay free.
void UsunOsobe(db::Polaczenie& p, int numer);

// Personal data of a person (the row of the general set).
struct DaneOsoby {
    QString Nazwisko, Imie, Imie2, Nazwa, Pesel, Kod, Poczta, Miejscowosc, Ulica, Dom, Mieszkanie, Typ, Dokument, Plik;
};
DaneOsoby CzytajDaneOsoby(db::Polaczenie& p, int numer);
// Stores the data in the person's row of the general set and the folder of `pin.dat` in
// every row with the same name.
void ZapiszDaneOsoby(db::Polaczenie& p, int numer, const DaneOsoby& d);

} // namespace klient::autoryzacja
