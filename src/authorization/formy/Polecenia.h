#pragma once
// The main window's commands of operators, signatories and authorization.
#include "common/formy/Polecenie.h"

class QWidget;

namespace klient::autoryzacja {

// "&Operatorzy programu": the operator list (right 1).
formy::PoPoleceniu mnuDatafrmLista_operatorow(QWidget& okno);
// "Zmiana &hasła operatora": the logged-in operator's own password.
formy::PoPoleceniu mnuZmianaHasla(QWidget& okno);
// "&Wzorce autoryzacji": the pattern sets (right 16, asked before anything is tidied).
formy::PoPoleceniu mnuAutoryzacje(QWidget& okno);
// "Klucze &RSA": a new client key (right 1).
formy::PoPoleceniu mnuRSA(QWidget& okno);

} // namespace klient::autoryzacja
