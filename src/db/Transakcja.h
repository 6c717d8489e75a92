#pragma once
// The one transaction guard: a scope that begins a transaction (BEGIN IMMEDIATE at the
// outer level, a savepoint inside another) and rolls it back when left without
// zatwierdz() — by an exception or an early return.
//
//     Transakcja t(polaczenie);
//     ... writes ...
//     t.zatwierdz();
#include "db/Polaczenie.h"

#include <type_traits>

namespace klient::db {

// The pauses between the tries of wTransakcji: random, growing, within the deadline.
class PonawianieZajetej {
public:
    explicit PonawianieZajetej(const Polaczenie& p);
    // Sleeps before the next try; false when the deadline has passed.
    bool odczekaj();

private:
    qint64 termin_;
    int proba_ = 0;
};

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

// Runs `fn` (taking no arguments) in one transaction and returns its result. A short
// transaction that finds the database busy or locked by another terminal (at its begin,
// in a statement or at its commit) is rolled back and run again after a randomised
// pause, until the connection's limitOczekiwania() has passed since the first try; only
// then does the failure go to the caller. Inside a running transaction `fn` runs once,
// in a savepoint (the outer one decides about repeating). `fn` must be safe to run
// again: everything it did in the database is rolled back before a repetition.
template <class Fn>
auto wTransakcji(Polaczenie& p, Fn&& fn) -> std::invoke_result_t<Fn&> {
    const bool zewnetrzna = p.poziomTransakcji() == 0;
    PonawianieZajetej ponawianie(p);
    for (;;) {
        try {
            Transakcja t(p);
            if constexpr (std::is_void_v<std::invoke_result_t<Fn&>>) {
                fn();
                t.zatwierdz();
                return;
            } else {
                auto wynik = fn();
                t.zatwierdz();
                return wynik;
            }
        } catch (const BladSilnika& e) {
            if (!zewnetrzna || !e.zajeta() || !ponawianie.odczekaj()) throw;
        }
    }
}

} // namespace klient::db
