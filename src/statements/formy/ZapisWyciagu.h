#pragma once
// The statement files of the history window: the menu items of "&Operacje" that write
// one statement or one month of the window's account, through the writers registered
// in formatyWyciagow().
#include <QString>


class QWidget;

namespace klient::rachunki { class frmHistoriaRachunku; }

namespace klient::wyciagi {

// Writes the window's statement (or month) in `format` ("MT940", "MT940Miesiac",
// "CSV", "ELIXIR", "ELIXIR_MPS", "DEFINIOWANY", "VIDEOTEL"): asks for the statement, proposes year_number_account
// in the save dialog, writes the file and reports "Zapisano n operacji ". Failures go to
// the error handler with the window's name and " ZapiszWyciag".
void ZapiszWyciag(rachunki::frmHistoriaRachunku& okno, const QString& format);

// Writes the mass payments of one statement as a SIMP file ("ALL": every one, "DATA":
// the credits with the payer's debit date, otherwise the credits), over every row of the
// window's dates whatever its filter; the window reads its history again at the end.
// No count message; failures go to the error handler with " Simp".
void Simp(rachunki::frmHistoriaRachunku& okno, const QString& jakie);

// The statement's payments with a virtual account as an OTAGO file (proposed as
// umg<date>.<extension>), and its incoming mass payments in comma format 2; framed as
// the SIMP file, under " Otago" and " Przecinkowy2".
void Otago(rachunki::frmHistoriaRachunku& okno);
void Przecinkowy2(rachunki::frmHistoriaRachunku& okno);

// Writes the operations the window shows (every one, or the mass payments) as semicolon
// text, or in the bar layout; reports "Zapisano n operacji " and returns the window to
// its first row. Failures go to the error handler with " CSVzaOkres".
void CSVzaOkres(rachunki::frmHistoriaRachunku& okno, bool wszystkie, bool zPalka);

// Puts the statement-file items into the history window's commands and the batch files
// into the account list.
void UstawPlikiWyciagow();

} // namespace klient::wyciagi
