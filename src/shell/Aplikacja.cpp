/*
 * Names the application and installs the Qt versions of dialogs, pointer and printer, plus the
 * password change that the login calls. A QApplication must already exist, and this must run
 * before anything prints or asks.
 */
#include "shell/Aplikacja.h"

#include "authorization/frmZmianaHaslaOperatora.h"
#include "common/DrukarkaQt.h"
#include "common/base/Globalne.h"
#include "shell/Logowanie.h"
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
    ustawZmianeHasla(&autoryzacja::WymuszonaZmianaHasla);
}

} // namespace klient::shell
