#pragma once
// MT940 statement files of every account the operator sees, over a range of booking
// dates, without a save dialog: one file per account (MT_from_to_account.sta) or one
// file of the ticked accounts with a block per statement (PI_from_to.sta). Each block
// reads the account's operations afresh through datWyciagi.
#include "statements/PlikWyciagu.h"

#include <functional>

namespace klient::wyciagi {

struct ZakresWsadu {
    QDate od;
    QDate do_;
    QString katalog;   // the output folder
    QDate dzis;
};

// One block for the account: the operations booked from `pierwsza` to `ostatnia`.
// `numer` 1 or more names the statement in ":28C:"; 0 or less gives the range's days.
void PiszWyciagMT940(WyjscieWyciagu& out, const RachunekPliku& r, const QDate& ostatnia, const QDate& pierwsza, int numer,
                     const ZakresWsadu& z);

// One file per account of `rachunki` (walked from its first row, left on it). `plik`
// is told each file before it is written. Stores "MT940 data od" and "MT940 ścieżka".
void ZapiszMT940Wszystkie(db::Recordset& rachunki, const ZakresWsadu& z,
                          const std::function<void(const QString&)>& plik = {});

// One file of the accounts of `rachunki` that `zaznaczony` accepts, a block per run of
// one statement number. Stores "MT940 Pi data od" and "MT940 Pi ścieżka".
void ZapiszMT940Pi(db::Recordset& rachunki, const ZakresWsadu& z, const std::function<bool(qint64 nrRach)>& zaznaczony,
                   const std::function<void(const QString&)>& plik = {});

} // namespace klient::wyciagi
