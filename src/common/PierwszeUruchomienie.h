#pragma once
// The rows a database needs before the program can work on it, and the client's bank
// data asked for at the first start.
#include <QString>
#include <functional>

namespace klient {

// Makes sure of the counters row, the supervisor (operator 1, with the initial
// password of the installation settings, stored as a salted hash) and at least 20
// authorization rows. On a database whose settings table is empty it asks for the
// bank data ("Pierwsze uruchomienie programu") and stores the name lines and the sort
// code. False when the first start was abandoned ("Instalacja przerwana"): the program
// then ends. A failure goes to the error handler ("Parametry ZapełnijBazy ") and the
// start goes on. `pokazDaneBanku` shows the bank-data dialog (frmDaneBanku, modally);
// it works through NazwaBanku1..3, NumerBanku and TytulDialogu. Without it the first
// start is abandoned.
bool ZapelnijBazy(const std::function<void()>& pokazDaneBanku);

// The bank data as the dialog's four boxes hold them.
struct DaneBanku {
    QString nazwa1, nazwa2, nazwa3, numer;
};

// What accepting the bank-data dialog came to.
enum class WynikDanychBanku {
    ZlyNumer,    // "Numer banku musi mieć 8 cyfr !" was shown: the dialog stays open
    Odrzucone,   // "Zapisać dane " answered No: the dialog stays open
    BezZmian,    // nothing differs from the program-wide values: the dialog closes
    Przyjete,    // answered Yes: the program-wide values hold the boxes' texts
};

// The OK step of the bank-data dialog over the program-wide values.
WynikDanychBanku ZatwierdzDaneBanku(const DaneBanku& dane);

// A sort code is exactly eight digits.
bool PoprawnyNumerBanku(const QString& numer);

} // namespace klient
