#pragma once
// Tranches and package membership from the queue view of the transfer list.
//
// A tranche is the set of queue transfers with `Paczka` set; with "Praca z paczkami" a
// transmission sends only the marked transfers of it. A package is a row of `Paczki`
// whose transfers carry its number in `NumerPaczki`; a transfer of an open package has
// `Zamknieta` false and cannot be marked for sending until the package is closed.
//
// The bulk commands write the window's rows in one transaction, all or nothing. Database
// failures are thrown to the caller.
#include "transfers/OknaListy.h"

namespace klient::db { class Recordset; class Polaczenie; }

namespace klient::przelewy {

// "Utwórz transzę ...": marked transfers of closed packages (of every operator, or of one
// chosen after No) join the tranche. Returns the number that joined (0: the message
// "Brak przelewów kwalifikujących się do transzy do wysłania" was shown or nothing was
// asked); -1 when the command ended before (right 11, Cancel, no operator chosen).
int UtworzTransze(db::Polaczenie& p, db::Recordset& rs, const OknaListy& okna);

// "Usuń przelew z transzy ...": the current transfer leaves the tranche. False when
// right 11 is refused (no refresh).
bool UsunZTranszy(db::Polaczenie& p, db::Recordset& rs);

// "Usuń wszystkie przelewy z transzy ...": the marked transfers of the window leave it.
bool UsunZaznaczoneZTranszy(db::Polaczenie& p, db::Recordset& rs);

// What a package command leaves for the list: the package it now works on (0 none;
// unchanged when nothing happened) and its caption, and whether it is to be refreshed.
struct ZmianaPaczki {
    bool zmieniona = false;      // the list switches to `numer` (0: back to the whole view)
    qint64 numer = 0;
    QString nazwa;               // the package's name (TekstDialogu of the package list)
    bool odswiez = true;
};

// "Paczki": the package list; a chosen package becomes the one the list works on.
ZmianaPaczki WybierzPaczke(const OknaListy& okna);

// "Przenieś do paczki": the current transfer joins the package chosen in the package
// list, unmarked and with `Zamknieta` false, so that it waits for the package's close like
// every other member. Journal line "Przeniesienie przelewu<n> do paczki <m>" in the same
// transaction, which first checks that both the transfer's own package (when it has one)
// and the chosen one are still open (else KomunikatPaczkiZamknietej: a transfer of a
// closed package has been released with it and is never taken into another) and that the
// chosen one is of the transfer's currency; a refusal writes nothing and leaves the list
// to re-read.
ZmianaPaczki PrzeniesDoPaczki(db::Polaczenie& p, db::Recordset& rs, const OknaListy& okna);

// "Wycofaj z paczki": the current transfer leaves its package (`NumerPaczki` 0,
// `Zamknieta` true). Journal line "Wycofanie przelewu z paczki przelew:<n>".
ZmianaPaczki WycofajZPaczki(db::Polaczenie& p, db::Recordset& rs);

} // namespace klient::przelewy
