#pragma once
// Named points of the program at which a test steps in.
//
// The first start and the daily copy have points at which a test can end the process at
// once, as a kill or a power cut would: the test program names the point through
// przerwijW (the tests' main takes it from the environment variable KLIENT_PRZERWIJ_W; the
// program itself never names one and never reads that variable). The writes that rest
// on an earlier read (an import's plan) have points just before their write transaction,
// where a test lets another terminal act, as if its operator were quicker:
// ustawAkcjePunktu hangs the action on the point. The slow steps
// that must run outside a write transaction (the password hash) have a point where a test
// looks at what the connection holds. Without either (always, outside tests) a point does
// nothing.
#include <QByteArray>

#include <functional>

namespace klient {

void punktPrzerwania(const char* nazwa);

// The point at which the process ends at once (exit code 86); empty: none.
void przerwijW(const QByteArray& nazwa);

// Runs `akcja` each time the point named is passed, until it is taken off (an empty
// action). One action a point.
void ustawAkcjePunktu(const char* nazwa, std::function<void()> akcja);

} // namespace klient
