#include "shell/Aplikacja.h"

#include "common/DrukarkaQt.h"
#include "common/base/Globalne.h"
#include "shell/QtDialogs.h"
#include "shell/Splash.h"
#include "shell/Wersja.h"

#include <QApplication>
#include <QIcon>

namespace klient::shell {

void UstawAplikacje() {
    QApplication::setOrganizationName(QStringLiteral("klient"));
    QApplication::setApplicationName(QStringLiteral("klient"));
    QApplication::setApplicationDisplayName(Informacja().tytul);
    QApplication::setWindowIcon(QIcon(LogoProgramu(64)));
    zainstalujQtDialogs();
    zainstalujWskaznik();
    installDrukarka(std::make_unique<DrukarkaQt>());
}

} // namespace klient::shell
