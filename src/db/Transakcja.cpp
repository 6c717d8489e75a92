/*
 * Ties a transaction level to a scope, undoing it unless committed, and paces the repeated tries
 * of a transaction that found the database busy.
 */
#include "db/Transakcja.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

namespace klient::db {

Transakcja::Transakcja(Polaczenie& p) : p_(p), poziom_(p.BeginTrans()) {}

Transakcja::~Transakcja() {
    if (!zakonczony_) wycofaj();
}

void Transakcja::zatwierdz() {
    // If the commit throws, the flag stays false and the destructor still rolls back.
    p_.CommitTrans();
    zakonczony_ = true;
}

void Transakcja::wycofaj() {
    zakonczony_ = true;
    // Deeper levels still open are rolled back too, down to and including this one.
    while (p_.poziomTransakcji() >= poziom_) {
        try {
            p_.RollbackTrans();
        } catch (...) {
            // The engine may have ended the transaction itself; the level is down either way.
        }
    }
}

namespace {
qint64 teraz() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

PonawianieZajetej::PonawianieZajetej(const Polaczenie& p) : termin_(teraz() + p.limitOczekiwania()) {}

bool PonawianieZajetej::odczekaj() {
    const qint64 t = teraz();
    if (t >= termin_) return false;
    thread_local std::minstd_rand los{std::random_device{}()};
    // The bound doubles from 2 ms: the third pause is 1 to 8 ms, cut to the time left.
    const int gora = 2 << std::min(proba_++, 6);   // up to 128 ms
    const qint64 pauza = std::min<qint64>(1 + static_cast<qint64>(los() % static_cast<unsigned>(gora)), termin_ - t);
    std::this_thread::sleep_for(std::chrono::milliseconds(pauza));
    return true;
}

} // namespace klient::db
