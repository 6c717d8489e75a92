#pragma once
// The login rule behind the login dialog: the operator looked up by name in table
// Hasla, the password checked against its stored hash, every attempt written to the
// change journal, three attempts, and the forced password change when password control
// is on and the password is older than 30 days. The dialog only shows what it returns.
#include <QString>

namespace klient::db { class EnvTQ; }

namespace klient::autoryzacja {

class Logowanie {
public:
    enum class Wynik {
        BrakUzytkownika,   // no operator of that name: tell the operator, try again
        ZleHaslo,          // the password does not match: tell the operator, try again
        Wyczerpane,        // the third failure: the login ends without a word, nobody logged in
        Zalogowany,        // NumerOperatora and OpisOperatora hold the operator
        ZmianaHasla,       // logged in, but the password must be changed before going on
    };

    explicit Logowanie(db::EnvTQ& env) : env_(env) {}

    // The name the login proposes for the system user `uzytkownik`: that name when it is an
    // operator's; else, where the only operator is one other (a new installation's
    // supervisor), that operator's. `znany`: the name proposed is an operator's.
    // The operators' set is left closed: the attempt reads the rows as they are then.
    struct Propozycja {
        QString nazwa;
        bool znany = false;
    };
    Propozycja proponowanaNazwa(const QString& uzytkownik);

    // One attempt with what the operator typed (blanks around name and password do not
    // count). The first two failures are written to the journal; the third is not.
    // Throws what the database throws.
    Wynik probuj(const QString& nazwa, const QString& haslo);

    // After ZmianaHasla: the password was not changed, so nobody is logged in.
    void odrzucBezZmiany();

    // The number of the next attempt, from 1.
    int proba() const { return proba_; }

    // Closes the set of operators opened for the lookup.
    void zamknij();

private:
    Wynik porazka(Wynik w, const QString& wpis);

    db::EnvTQ& env_;
    int proba_ = 1;
};

} // namespace klient::autoryzacja
