#pragma once
// Marking transfers for sending (`Wyslij`) from the queue view of the transfer list:
// the current transfer, every transfer of the window, or none; the balance warning
// after a mark; and the request mark `Skrypt.SaPrzelewy` written when the queue closes.
//
// The commands work on the window's rows (`rs`, the list's result set over `Przelewy`,
// opened on `p`)
// and ask their questions through the Dialogs seam. They throw database failures to
// the caller (the window reports them and refreshes). A bulk command writes its rows
// in one transaction, all or nothing: a row another terminal changed meanwhile refuses
// the whole write ("changed by another user") and nothing of it is stored.
namespace klient::db { class Recordset; class Polaczenie; }

namespace klient::przelewy {

// Mark or unmark the current transfer (right 12). `ostrzezono`: the window's
// OstrzezonoOSaldzie, cleared before the balance check of a new mark.
void ZaznaczBiezacy(db::Polaczenie& p, db::Recordset& rs, bool& ostrzezono);

// Marks every transfer of the window that may be marked (right 12, after a question).
// Does nothing while the signing dialog is open (TrwaAutoryzacja). Leaves the last row
// current. Returns the number of rows marked.
int ZaznaczWszystkie(db::Polaczenie& p, db::Recordset& rs, bool& ostrzezono);

// Unmarks every marked transfer of the window (no right, after a question). Leaves the
// last row current. Returns the number of rows unmarked.
int OdznaczWszystkie(db::Polaczenie& p, db::Recordset& rs);

// The balance warning after a mark of the current transfer: in the program "KLIENT" with
// the setting "Sygnal. braku środ.", when the debit account's free funds are below zero
// and no warning was shown yet in this run.
void SprawdzSaldoPoPrzelewie(const db::Recordset& rs, bool& ostrzezono);

// Records in the `Skrypt` row whether marked transfers wait in the queue: any unsent
// marked transfer of any operator, whatever the window shows. An unchanged value is not
// written. Returns the value.
bool ZapiszStanKolejki(db::Polaczenie& p);

} // namespace klient::przelewy
