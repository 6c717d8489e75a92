#pragma once
// The statement files of the history window: the menu items of "&Operacje" that write
// one statement or one month of the window's account, through the writers registered
// in formatyWyciagow().
#include <QString>

#include <functional>

class QWidget;

namespace klient::rachunki { class frmHistoriaRachunku; }

namespace klient::wyciagi {

// Asks for a statement number and year (preset in `numer` and `rok`, owned by
// `wlasciciel`); cancelled: both 0. The statement printouts set it to their dialog.
using WyborWyciagu = std::function<void(QWidget& wlasciciel, int& numer, int& rok)>;
WyborWyciagu& WyborNumeruWyciagu();

// Writes the window's statement (or month) in `format` ("MT940", "MT940Miesiac",
// "CSV", "ELIXIR", "ELIXIR_MPS"): asks for the statement, proposes year_number_account
// in the save dialog, writes the file and reports "Zapisano n operacji ". Failures go to
// the error handler with the window's name and " ZapiszWyciag".
void ZapiszWyciag(rachunki::frmHistoriaRachunku& okno, const QString& format);

// Writes the operations the window shows (every one, or the mass payments) as semicolon
// text, or in the bar layout; reports "Zapisano n operacji " and returns the window to
// its first row. Failures go to the error handler with " CSVzaOkres".
void CSVzaOkres(rachunki::frmHistoriaRachunku& okno, bool wszystkie, bool zPalka);

// Puts the statement-file items into the history window's commands. The items that ask
// for a statement number come in only once WyborNumeruWyciagu() is set.
void UstawPlikiWyciagow();

} // namespace klient::wyciagi
