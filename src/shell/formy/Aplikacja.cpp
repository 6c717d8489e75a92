#include "shell/formy/Aplikacja.h"

#include "authorization/formy/frmZmianaHaslaOperatora.h"
#include "common/base/Globalne.h"
#include "common/formy/DrukarkaQt.h"
#include "common/formy/QtDialogs.h"
#include "common/formy/Tlumaczenia.h"
#include "common/formy/ZachowanieOkien.h"
#include "shell/formy/Logowanie.h"
#include "shell/formy/Splash.h"
#include "shell/formy/Wersja.h"

#include <QApplication>
#include <QIcon>

namespace klient::shell {

void UstawOkna() {
    QApplication::setOrganizationName(QStringLiteral("klient"));
    QApplication::setApplicationName(QStringLiteral("klient"));
    QApplication::setWindowIcon(QIcon(LogoProgramu(64)));
    formy::zainstalujZachowanieOkien();
    formy::wczytajTlumaczenia();
}

void UstawAplikacje() {
    UstawOkna();
    formy::zainstalujQtDialogs();
    zainstalujWskaznik();
    installDrukarka(std::make_unique<formy::DrukarkaQt>());
    ustawZmianeHasla(&autoryzacja::WymuszonaZmianaHasla);
}

} // namespace klient::shell
