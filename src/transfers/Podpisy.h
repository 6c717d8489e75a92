#pragma once
// The signature commands of the transfer list's queue view: preparing the signing
// dialog, removing the signatures of one transfer or of every transfer of the window
// (rights 22 and 24), and checking the marked transfers' signatures.
#include <QString>

namespace klient::db { class Recordset; class Polaczenie; }

namespace klient::przelewy {

// Before the signing dialog opens for `slot` (1 or 2): false when signing is off, the
// window is empty, a transmission runs or the dialog is already open. A transfer without
// a number gets the next one in the set (not saved; the dialog saves what it signs).
// TrybOkna carries the slot.
bool PrzygotujPodpisywanie(db::Recordset& rs, int slot);

// "Usuń autoryzację": Podpis_1 and Podpis_2 emptied and Autoryzacje one blank.
void UsunPodpisy(db::Polaczenie& p, db::Recordset& rs);
// "Usuń wszystkie autoryzacje": the same for every signed transfer of the window, in one
// write; a transfer of the package being sent while a transmission runs ends the command
// before anything is stored. The current row stays current.
void UsunWszystkiePodpisy(db::Polaczenie& p, db::Recordset& rs);
// "Zweryfikuj": the signatures of the marked transfers, up to the first bad one (whose
// message the check shows); the first row is current afterwards.
void ZweryfikujPodpisy(db::Recordset& rs);

// A signature code as the editors show it: the signer's two digits when the code is
// theirs followed by the encoder's output, otherwise the whole code.
QString PodpisNaEkran(const QString& kod);

} // namespace klient::przelewy
