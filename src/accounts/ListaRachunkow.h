#pragma once
// The operator's account list (rsdatRachunki): its order chosen by a column header,
// the narrowing to confidential-free rows for an operator without right 13, the
// narrowing by the beginning of the identifier and the identifier find. Texts typed
// by the operator are matched literally and never become part of a criterion.
#include <QString>
#include <QStringList>

namespace klient::db { class Recordset; }

namespace klient::rachunki {

// The list's own filter: confidential accounts hidden unless the operator may see
// them, and an optional beginning of the identifier.
struct FiltrListy {
    bool tylkoJawne = false;
    QString poczatekIdentyfikatora;   // "" : no narrowing

    // Sets the set's filter (the first row becomes current); none when nothing narrows.
    void zastosuj(db::Recordset& rachunki) const;
};

// True when `identyfikator` begins with `poczatek`, letter case aside.
bool ZaczynaSieOd(const QString& identyfikator, const QString& poczatek);

// From the first row, the first row whose Identyfikator begins with `poczatek`; when
// none does, the row current before stays current. Empty text does nothing.
bool ZnajdzIdentyfikator(db::Recordset& rachunki, const QString& poczatek);

// Sorting by a header click: column 1 Rachunek, 2 Saldo, 3 Waluta, 4 Modul,
// 5 Identyfikator; a negative state is descending.
int NastepnySort(int stan, int kolumna);
QString TekstPorzadku(int stan);
// The five header captions for a state, the sorted one with "<" or ">" appended.
QStringList NaglowkiListy(int stan);
// The captions when the window opens.
QStringList NaglowkiPoczatkowe();
// Replaces the text of datRachunki with the order of `stan`; it stays in force for
// every later run.
void UstawPorzadekListy(int stan);

} // namespace klient::rachunki

namespace klient::rachunki {

// The row moves of the account windows' key scheme and navigation buttons: first,
// previous, next, last. "Next" past the last row beeps and stays on the last row,
// "previous" before the first beeps and stays on the first. Nothing on an empty set.
enum class Ruch { Pierwszy, Poprzedni, Nastepny, Ostatni };
void PrzesunWiersz(db::Recordset& rs, Ruch ruch);

} // namespace klient::rachunki
