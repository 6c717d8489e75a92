#pragma once
// A write of many rows in portions, each in a transaction of its own, so that the other
// terminals are never held for the whole write.
//
// A write transaction keeps every other terminal from writing (a number, a save, the
// bank's answer) until it commits, and from reading while it spills or commits. A write of
// a million rows in one transaction held them for half a minute and more, past their
// limit. In portions, each holds them for about kCzasPorcjiMs; between two portions the
// writer pauses a moment longer than the longest pause of a terminal waiting in its busy
// handler, so a terminal that waited takes the lock before the next portion begins.
//
// What is written so must be resumable: each portion records in the database what is left,
// in its own transaction, so a program stopped between or inside portions leaves a state
// from which the next run of the same write finishes it.
#include "db/Polaczenie.h"

#include <functional>

namespace klient::db {

// Runs `porcja(wierszy)`, each call in a transaction of its own (wTransakcji: repeated
// after a busy moment), until it returns false: nothing is left. `wierszy` is the number
// of rows the portion may write, sized from the portions before to take about
// kCzasPorcjiMs. Inside a running transaction every portion is a savepoint of it, and
// there is no pause. The point "porcja-zapisu" is passed inside each portion's
// transaction, after its work; "porcja-zapisu-zatwierdzona" after its commit, then
// `poZatwierdzeniu` (when given): what a portion counts is taken there, once, however
// many times a busy moment made it run.
void WPorcjach(Polaczenie& p, const std::function<bool(int wierszy)>& porcja,
               const std::function<void()>& poZatwierdzeniu = {});

// The time a portion is sized to take, and the pause after it (the Clock's pause: none
// under a test's clock). A terminal waiting for the lock looks again within 64 ms.
constexpr int kCzasPorcjiMs = 250;
constexpr int kPrzerwaPorcjiMs = 70;

// For tests and benchmarks: every portion of `wierszy` rows (0 or less: sized by time).
void ustawPorcjeZapisu(int wierszy);

} // namespace klient::db
