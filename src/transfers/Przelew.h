#pragma once
// The transfer record: one row of `Przelewy` per payment disposition (a domestic
// transfer, a social-insurance contribution, a tax-office transfer, a split payment,
// a term deposit, a standing order or its cancellation, a cash payout).
//
// Code reaches the rows through a Recordset over `Przelewy` (the shared `rsdatPrzelewy`
// or one of its own) and addresses columns by name; these are the values the columns
// hold and the rules every part of the program relies on.
#include <QChar>
#include <QString>

namespace klient::przelew {

// Kind of the transfer (column `Zus`, one character).
namespace rodzaj {
inline constexpr char Zwykly = ' ';          // transfer, also to another own account
inline constexpr char Zus = 'Z';             // social-insurance contribution
inline constexpr char UrzadSkarbowy = 'U';   // tax office or another tax authority
inline constexpr char SplitPayment = 'V';    // split-payment transfer
inline constexpr char Lokata = 'L';          // order to open a term deposit
inline constexpr char ZlecenieStale = 'O';   // new or changed standing order (`IdZlec` set for a change)
inline constexpr char OdwolanieZlecenia = 'S';  // cancellation of a standing order
inline constexpr char Autowyplata = 'A';     // cash payout order
} // namespace rodzaj

// Status (`Statut`): 1 waiting or sent without an answer, 0 realized, above 1 rejected.
namespace statut {
inline constexpr int Zrealizowany = 0;
inline constexpr int Oczekujacy = 1;
inline constexpr int OdrzuconyRecznie = 2;
inline bool odrzucony(qint64 s) { return s > 1; }
} // namespace statut

// Sending state (`Numer_transmisji`): 0 not sent, -1 in the package being sent, above 0
// the number of the transmission that delivered it.
namespace wysylka {
inline constexpr int NieWyslany = 0;
inline constexpr int WPaczce = -1;
inline bool wKolejce(qint64 numerTransmisji) { return numerTransmisji < 1; }
} // namespace wysylka

// `Autoryzacje` of a row nobody has signed: two blanks, a slash, two blanks.
inline const QString BrakPodpisow = QStringLiteral("  /  ");
// The first line of the recipient's name in a fresh row, until the editor fills it.
inline const QString NowyOdbiorca = QStringLiteral("1");
inline const QString OpisZrealizowany = QStringLiteral("ZREALIZOWANY");
inline const QString OpisOdrzuconyRecznie = QStringLiteral("Orzucony ręcznie");

// Widths of the text columns the core writes.
inline constexpr int DlugoscLinii = 35;       // names, titles, bank names
inline constexpr int DlugoscRachunku = 34;
inline constexpr int DlugoscPodpisu = 11;

// The 8-digit sort code inside an account number: characters 3 to 10 (fewer when the
// account is shorter).
inline QString numerBankuZRachunku(const QString& rachunek) { return rachunek.mid(2, 8); }

} // namespace klient::przelew
