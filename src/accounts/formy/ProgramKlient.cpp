/*
 * Answers from the executable's base name unless an override is set; both public functions reach
 * that override through one function-local static.
 */
#include "accounts/formy/ProgramKlient.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace klient::rachunki {

namespace {
std::optional<bool>& zamiast() {
    static std::optional<bool> z;
    return z;
}
} // namespace

bool programKlient() {
    if (zamiast()) return *zamiast();
    // Only the last extension is dropped: klient.exe matches, klient.test.exe does not.
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUpper() == QLatin1String("KLIENT");
}

void ustawProgramKlient(std::optional<bool> jest) { zamiast() = jest; }

} // namespace klient::rachunki
