#pragma once
// The main window's commands of operators, signatories and authorization.
class QWidget;

namespace klient::autoryzacja {

// "&Operatorzy programu": the operator list (right 1).
void mnuDatafrmLista_operatorow(QWidget* rodzic);
// "Zmiana &hasła operatora": the logged-in operator's own password.
void mnuZmianaHasla(QWidget* rodzic);
// "&Wzorce autoryzacji" and "Klucze &RSA" stand with their windows (frmAutoryzacje.h, frmKluczeRSA.h).
void mnuAutoryzacje(QWidget* rodzic);
void mnuRSA(QWidget* rodzic);

} // namespace klient::autoryzacja
