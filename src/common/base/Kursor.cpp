/*
 * Keeps one Wskaznik for the whole process, a silent one until another is installed, so callers of
 * wskaznik() need no null check.
 */
#include "common/base/Kursor.h"

#include <QCoreApplication>

namespace klient {
namespace {

std::unique_ptr<Wskaznik>& slotKursor() {
    static std::unique_ptr<Wskaznik> w = std::make_unique<Wskaznik>();
    return w;
}

} // namespace

Wskaznik& wskaznik() { return *slotKursor(); }

void installWskaznik(std::unique_ptr<Wskaznik> w) { slotKursor() = w ? std::move(w) : std::make_unique<Wskaznik>(); }

void PrzetworzZdarzenia() {
    // Without an application object there are no events to run.
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

} // namespace klient
