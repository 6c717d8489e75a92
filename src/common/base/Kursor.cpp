#include "common/base/Kursor.h"

#include <QCoreApplication>

namespace klient {
namespace {

std::unique_ptr<Wskaznik>& slot() {
    static std::unique_ptr<Wskaznik> w = std::make_unique<Wskaznik>();
    return w;
}

} // namespace

Wskaznik& wskaznik() { return *slot(); }

void installWskaznik(std::unique_ptr<Wskaznik> w) { slot() = w ? std::move(w) : std::make_unique<Wskaznik>(); }

void PrzetworzZdarzenia() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

} // namespace klient
