#pragma once
// Tax-office payers (kind 4): a new payer's defaults, the choice of the tax office's
// account from the bank's controlled accounts, the checks of the save, the search and
// the remembered payer.
#include "counterparties/EdycjaKontrahenta.h"

#include <QString>
#include <QStringList>

#include <array>

namespace klient::db { class Recordset; class Polaczenie; }

namespace klient::kontrahenci {

// The document types of a payer's identifier, in the order of the list.
QStringList TypyDokumentow();   // "N", "R", "P", "1", "2"

// The client's name for a new payer's two name lines (35 and 19 characters): the
// header's four lines, trimmed, joined by blanks and broken between words. Where that
// does not fit, the name (the first line) and the town (the last part of the last line,
// after its last comma) stand alone, the street left out, before anything is cut; only
// a name that will not fit even so is cut at 35 and 54 characters.
std::array<QString, 2> NazwaKlientaPlatnika(const QStringList& linie);

// Appends a new payer to the set with the values of the last payer of the list (the
// current row does not matter) or the defaults, the bank's name from the directory
// and the next counterparty number.
void DodajPlatnika(db::Recordset& rs, db::Polaczenie& p);

// Puts the chosen controlled account into the current payer: the account, its sort
// code (characters 3 to 10 of a 26-digit account, else 1 to 8) and the bank's name for
// that code when the directory has it, and the office's name lines and town.
void UstawRachunekKontrolowany(db::Recordset& rs, const QString& rachunek, const QString& nazwa,
                               const QString& nazwa2, const QString& adres);

// The sort code shown when the account box is left: characters 3 to 10 of the text.
QString NumerBankuZRachunku(const QString& rachunek);

struct PolaPlatnika {
    QString nazwa[4];
    QString adres;        // Adres_US
    QString opis;         // Bank_2
    QString numerBanku;   // Bank_otrzymujacy
    QString rachunek;
    QString typDokumentu;
    QString numerDokumentu;
};

// Writes the boxes into the row, runs the checks of the save in their order and saves
// the row. `pola.rachunek` and `pola.numerDokumentu` take the forms the checks leave.
WynikZapisu ZapiszPlatnika(db::Recordset& rs, PolaPlatnika& pola);

// The search: a document number equal to the answer, else the first name beginning
// with it. False (and the message "Brak płatnika ...") when none; the row stays.
bool SzukajPlatnika(db::Recordset& rs, const QString& odpowiedz);

// Deletes the current payer after the question.
bool UsunPlatnika(db::Recordset& rs);

// The last chosen payer, remembered by its counterparty number under "Płatność US".
void ZapamietajPlatnika(qint64 numer);
// Makes the remembered payer current; the row stays when there is none.
void PrzywrocPlatnika(db::Recordset& rs);

// Text cleanings of the boxes when they are left.
QString OczyscNazwePlatnika(QString nazwa);     // double quotes and commas become blanks
QString OczyscNumerDokumentu(QString numer);    // "-" and blanks removed, upper case

} // namespace klient::kontrahenci
