#pragma once
// Operators of the program (table `Hasla`): their numbers, rights Prawo1 to Prawo24,
// passwords and access to accounts (`RachunkiDostepne`).
//
// An operator's number is never given twice: a new operator gets one above every number
// ever given (the highest kept in the setting "Ostatni numer operatora"), and deleting an
// operator deletes the operator's access rows, so nobody inherits another's access.
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace klient {
namespace db { class Polaczenie; }
}

namespace klient::autoryzacja {

inline constexpr int LiczbaPraw = 24;
// The captions of rights 1 to 24 in the operator editor (with their access keys).
const std::array<QString, LiczbaPraw>& OpisyPraw();

struct Operator {
    int Numer = 0;
    QString Nazwa;        // `Operator`: the login name
    QString Opis;
    QString PlikKlucza;
    std::array<bool, LiczbaPraw> prawa{};

    bool operator==(const Operator&) const = default;
};

std::vector<Operator> CzytajOperatorow(db::Polaczenie& p);
std::optional<Operator> CzytajOperatora(db::Polaczenie& p, int numer);

// The number of the next new operator: one above the highest number ever given. The
// editor shows it as the likely number; the saving draws it again under the write lock.
int NowyNumerOperatora(db::Polaczenie& p);

// The password rules of "Kontrola hasła": at least 8 characters with a digit, an upper-case
// and a lower-case letter among the 26 plain letters. "" when they hold, else the message.
QString RegulyHasla(const QString& haslo);
// The message for a password that is empty or only blanks (never accepted).
inline const QString KomunikatPustegoHasla = QStringLiteral("Hasło nie może być puste.");

// Saving the operator editor's row. The checks come first and change nothing when they
// refuse (each shows its message and gives false): two password boxes that differ
// ("Hasła niezgodne !"), an empty password for a new operator or typed as blanks, and the
// rules above when G().KontrolaHasla is on. Then, in one transaction: the row (for operator
// 1 only the password), the password's hash with the date of the change and its journal
// line when a password was typed, and the operator's access to every account when the
// operator holds right 1, is operator 1, or is new while "Rachunki dla wszystkich" is on.
// `odczytany` is the row as the editor read it (nullptr: a new operator). The save writes
// every column of the row, so it first reads the row again inside its transaction: a row
// that another terminal changed or deleted since the editor read it throws BladBazy
// (ZmienionyPrzezInnego) and nothing is written, so that nobody's granted or revoked right
// is silently undone.
// A new operator's number is drawn in that transaction (two administrators saving at once
// get two numbers; the number is unique in `Hasla`) and handed back in `o.Numer`.
// The caller has already asked the administration question when right 1 is ticked.
bool ZapiszOperatora(db::Polaczenie& p, Operator& o, const Operator* odczytany, const QString& haslo1,
                     const QString& haslo2);

// Deletes an operator with the operator's access rows, in one transaction. Operator 1 is
// never deleted (false).
bool UsunOperatora(db::Polaczenie& p, int numer);

// Gives the operator a row of `RachunkiDostepne` for every account with an internal number,
// replacing the operator's rows.
void DostepDoWszystkichRachunkow(db::Polaczenie& p, int numer);

// True when `haslo` (blanks around it do not count) is the operator's current password.
bool HasloOperatoraZgodne(db::Polaczenie& p, int numer, const QString& haslo);

// The logged-in operator's own password change after the old password was confirmed (or
// in the forced change at login): the checks in order with their messages ("Hasła niezgodne",
// the empty password, the rules, "Takie hasło już było!"), then the hash and the date
// written, "Hasło zmieniono poprawnie." and its journal line. True when it was written.
bool ZmienWlasneHaslo(db::Polaczenie& p, int numer, const QString& nowe, const QString& nowe2);

} // namespace klient::autoryzacja
