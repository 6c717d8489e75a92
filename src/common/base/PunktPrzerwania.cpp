/*
 * Holds one chosen point name and a table of actions by name in function-local statics. Passing a
 * point compares its name with the first, then looks it up in the second.
 */
#include "common/base/PunktPrzerwania.h"

#include <QByteArray>
#include <QHash>

#include <unistd.h>

namespace klient {

namespace {
QHash<QByteArray, std::function<void()>>& akcje() {
    static QHash<QByteArray, std::function<void()>> a;
    return a;
}
QByteArray& wybrany() {
    static QByteArray w;
    return w;
}
} // namespace

void przerwijW(const QByteArray& nazwa) { wybrany() = nazwa; }

void punktPrzerwania(const char* nazwa) {
    // _exit runs no destructors or atexit handlers and flushes no stdio buffers.
    if (!wybrany().isEmpty() && wybrany() == nazwa) ::_exit(86);
    if (akcje().isEmpty()) return;
    const auto it = akcje().constFind(QByteArray(nazwa));
    if (it == akcje().cend()) return;
    const std::function<void()> akcja = *it;   // the action may take itself off
    akcja();
}

void ustawAkcjePunktu(const char* nazwa, std::function<void()> akcja) {
    if (akcja) akcje().insert(QByteArray(nazwa), std::move(akcja));
    else akcje().remove(QByteArray(nazwa));
}

} // namespace klient
