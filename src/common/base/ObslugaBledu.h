#pragma once
// The one error handler of the program and its log `awaria.log`.
//
// Logic throws typed failures (Blad and its kinds); every entry point catches at its
// boundary and hands the failure to ObslugaBledu with a label that says where it
// happened. The handler writes a dated entry at the top of the log in the program
// directory and shows the message through the Dialogs seam. It never ends the program
// and never throws: a log that cannot be written is passed over.
#include "common/base/Bledy.h"

#include <QString>
#include <exception>

namespace klient {

// The error being handled: its number (signed 32-bit; provider errors are HRESULT
// values such as 0x80004005), the component that raised it and its description.
struct BiezacyBlad {
    qint32 numer = 0;
    QString zrodlo;
    QString opis;
    // The database was busy: another terminal held it past the wait (a provider failure).
    bool zajeta = false;
    // The disk under the database is full or failing: the description names the reason
    // and the folder (a provider failure).
    bool dysk = false;
};

// Numbers the handler explains with a fixed text of its own.
inline constexpr qint32 BladOgolnyDostawcy = -2147467259;     // 0x80004005, E_FAIL
inline constexpr qint32 BladZmienionyPrzezInnego = -2147217864;  // 0x80040E38
inline constexpr qint32 BladDrukarki = 482;

// What the handler takes from a caught failure. A Blad gives its number, source and
// description. Any other exception counts as an error of the program itself: number 0,
// source "klient", its what() as the description.
BiezacyBlad opisBledu(const std::exception& e);
BiezacyBlad opisBledu(const std::exception_ptr& e);

// Logs the error (keeping the first 500 lines of the old log) and shows it. Returns
// true when the general message was shown, false when one of the three fixed
// explanations was (a provider failure, a row changed by another user, no printer):
// a provider failure whose cause was a busy database says so instead of pointing at
// the transfer counter, and one of a full or failing disk says only that (its reason
// and folder);
// a list on screen then refreshes its view.
bool ObslugaBledu(const QString& etykieta, const BiezacyBlad& blad);
bool ObslugaBledu(const QString& etykieta, const std::exception& e);
bool ObslugaBledu(const QString& etykieta, const std::exception_ptr& e);
// With no current error: number 0, empty source and description.
bool ObslugaBledu(const QString& etykieta);

// The program's version as the log header writes it: major.minor.revision, plain decimal.
QString WersjaProgramu();

// Logs an entry of the caller's own text (keeping the first 1000 old lines); shows nothing.
// Returns why the log could not take it (naming the file), "" when it did.
QString ZapiszAwarie(const QString& tekst);

// Runs f at an entry point (an event handler, a menu command, a processing step) and
// hands any failure to ObslugaBledu with the label. True when f ran to its end.
template <class F>
bool zObsluga(const QString& etykieta, F&& f) {
    try {
        static_cast<F&&>(f)();
        return true;
    } catch (...) {
        ObslugaBledu(etykieta, std::current_exception());
        return false;
    }
}

} // namespace klient
