#pragma once
// The main window's commands of the counterparties: each opens its window modally in
// plain mode (the three counterparty lists after the test of right 2) and closes the
// window's shared result set afterwards.
class QWidget;

namespace klient::kontrahenci {

void mnuKontrahenci(QWidget* rodzic);                  // "Baza kontrahentów"
void mnuKontrahenciZagraniczni(QWidget* rodzic);       // "K&ontrahenci zagraniczni"
void mnuPlatnicyUS(QWidget* rodzic);                   // "Płatnicy &Urzędów Skarbowych"
void mnuRachunkiKontrolowane(QWidget* rodzic);         // "Lista rachunków Urzędów &Skarbowych"
void mnuFormularzeUS(QWidget* rodzic);                 // "Lista &formularzy Urzędów Skarbowych"

} // namespace klient::kontrahenci
