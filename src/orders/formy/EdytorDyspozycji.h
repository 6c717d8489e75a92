#pragma once
// What the standing-order and payout editors share: the amount box and its key filter,
// the list of the operator's active accounts, the copying of a chosen counterparty into
// the row, the debit-account choice and the signatures panel.
#include "common/base/Kwota.h"
#include "transfers/WyboryEdytora.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;

namespace klient::db { class Recordset; }

namespace klient::zlecenia {

// Lets into `pole` only the characters that keep its text a number (Backspace and "."
// always pass).
void FiltrujKwote(QLineEdit* pole);

// The active accounts of the logged-in operator, in the order of their identifiers.
void WypelnijRachunkiWN(QComboBox* lista);

// Copies a chosen counterparty into the row: its name lines as the recipient's, its title
// lines when the first is not empty, and its NIP as the fourth title line when
// NrKontrahentaWTytule is set.
void KopiujKontrahenta(db::Recordset& rs, const QVariantMap& k);

// The counterparty choice of a disposition editor: the chooser flags set, the list opened
// as a chooser; the chosen counterparty (copied into the row by KopiujKontrahenta), or
// nullopt when none was chosen.
std::optional<QVariantMap> WybierzKontrahentaDyspozycji(const przelewy::WyboryEdytora& wybory, db::Recordset& rs);

// After a choice: the amount box all selected, with the focus once the editor is active.
void ZaznaczKwote(QLineEdit* txtKwota, bool aktywny);

// The first activation of a disposition editor (`aktywowany` false until then): for a new
// row the counterparty choice (`wybierzKontrahenta`), then the amount box (PokazKwote).
// Failures go to the error handler under "<tytulOkna> Form_Activate ".
void AktywujDyspozycje(bool& aktywowany, const QString& tytulOkna, const db::Recordset& rs, QLineEdit* txtKwota,
                       const std::function<void()>& wybierzKontrahenta);

// The debit-account choice: false when cancelled; otherwise the combo shows the account,
// the currency box its currency and the four name boxes its sender lines.
bool WybierzRachunekWN(const przelewy::WyboryEdytora& wybory, QComboBox* rachunek, QLineEdit* waluta,
                       const std::array<QLineEdit*, 4>& nadawcy);

// Fills the two boxes of the signatures panel from Podpis_1 and Podpis_2.
void PokazPodpisy(const db::Recordset& rs, QLineEdit* podpis1, QLineEdit* podpis2);

// A text without any blank.
QString BezSpacji(QString t);

// A disabled text box named `nazwa`, which only the editor's steps fill. The operator
// cannot scroll it, so it shows its text from the beginning and grows to show it whole.
QLineEdit* PoleWylaczone(QWidget* rodzic, const QString& nazwa);

// The amount box at the first activation: the row's amount, all selected, with the focus.
void PokazKwote(const db::Recordset& rs, QLineEdit* txtKwota);

// The amount box at the save: blanks removed (in the box too); nullopt after the message
// "Nieprawidłowa kwota przelewu …" for an empty box or an amount not above 0 (the box then
// has the focus). A text that is no number is thrown as a type mismatch.
std::optional<Kwota> KwotaDoZapisu(QLineEdit* txtKwota);

// Anuluj of a disposition editor: a new row from the transfer list is stored with the
// placeholders the list deletes it by ("X", 10101023, amount 0), or only dropped when its
// package has been closed meanwhile; an existing row drops its pending changes. Then
// TrybOkna -2 and EdycjaAnulowana are set.
void AnulujDyspozycje(db::Recordset& rs, const QString& tytulOkna);

} // namespace klient::zlecenia
