#include "db/Transakcja.h"

namespace klient::db {

Transakcja::Transakcja(Polaczenie& p) : p_(p), poziom_(p.BeginTrans()) {}

Transakcja::~Transakcja() {
    if (!zakonczony_) wycofaj();
}

void Transakcja::zatwierdz() {
    p_.CommitTrans();
    zakonczony_ = true;
}

void Transakcja::wycofaj() {
    zakonczony_ = true;
    while (p_.poziomTransakcji() >= poziom_) {
        try {
            p_.RollbackTrans();
        } catch (...) {
            // The engine may have ended the transaction itself; the level is down either way.
        }
    }
}

} // namespace klient::db
