#pragma once
// The one transaction guard: a scope that begins a transaction (BEGIN IMMEDIATE at the
// outer level, a savepoint inside another) and rolls it back when left without
// zatwierdz() — by an exception or an early return.
//
//     Transakcja t(polaczenie);
//     ... writes ...
//     t.zatwierdz();
#include "db/Polaczenie.h"

namespace klient::db {

class Transakcja {
public:
    explicit Transakcja(Polaczenie& p);
    ~Transakcja();
    Transakcja(const Transakcja&) = delete;
    Transakcja& operator=(const Transakcja&) = delete;

    // Commits this level; the guard then does nothing when it is left.
    void zatwierdz();
    // Rolls back this level now (the destructor would do the same).
    void wycofaj();

private:
    Polaczenie& p_;
    int poziom_;
    bool zakonczony_ = false;
};

} // namespace klient::db
