#pragma once
// The print commands of the account history window's "&Drukuj" menu: the common frame
// (a guard on the window's operations, the date-range or statement prompt, detaching
// the window for a walk over all of its operations) around each printout.
namespace klient::rachunki { class frmHistoriaRachunku; }

namespace klient::wyciagi {

void mnuDrukujHistorie(rachunki::frmHistoriaRachunku& okno);
void mnuDrukujWyciag(rachunki::frmHistoriaRachunku& okno);
void mnuDrukujWyciag2(rachunki::frmHistoriaRachunku& okno);
void mnuWyciagNumer(rachunki::frmHistoriaRachunku& okno);
void mnuStandard(rachunki::frmHistoriaRachunku& okno);
void mnuWyciagNumer2(rachunki::frmHistoriaRachunku& okno);
void mnuWyciagNumer2WedlugKwoty(rachunki::frmHistoriaRachunku& okno);
void mnuWyc2(rachunki::frmHistoriaRachunku& okno);
void mnuBiezace(rachunki::frmHistoriaRachunku& okno);
void mnuOperacje(rachunki::frmHistoriaRachunku& okno);
void mnuPDFzOperacjami(rachunki::frmHistoriaRachunku& okno);
void mnuOperacjeKasowe(rachunki::frmHistoriaRachunku& okno);
void mnuAutowyplaty(rachunki::frmHistoriaRachunku& okno);

// The chosen statement (Wybrany()) of the current account of rsdatRachunki from
// rsdatWyciagi in the second format, by amount or in booking order, with the printer
// dialog or straight to the printer. Nothing without a row or a statement number; a
// failure goes to the error handler here.
void mnuWyciagNumer2Format(bool wedlugKwoty, bool pokazDialog);

// The statement prompt: presets the chosen statement from the window's current row
// and shows "Wyciąg numer". False when it was cancelled.
bool PodajNumerWyciagu(rachunki::frmHistoriaRachunku& okno);

// Registers the commands with the history window and the current-operations printout
// with the accounts; called once at start.
void UstawWydrukiHistorii();

} // namespace klient::wyciagi
