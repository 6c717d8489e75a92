/*
 * Connects the subsystems at start by giving each the functions and objects it needs from the
 * others. UstawAplikacje runs the whole setup: UstawOkna first, then dialogs, pointer and printer,
 * and UstawPolecenia last.
 */
#include "shell/formy/Aplikacja.h"

#include "accounts/UslugiRachunkow.h"
#include "accounts/formy/frmWyborRachunkuWN.h"
#include "authorization/formy/frmZmianaHaslaOperatora.h"
#include "common/base/Globalne.h"
#include "common/formy/DrukarkaQt.h"
#include "common/formy/QtDialogs.h"
#include "common/formy/Tlumaczenia.h"
#include "common/formy/ZachowanieOkien.h"
#include "db/EnvTQ.h"
#include "pdf/Potwierdzenia.h"
#include "printing/formy/UstawWydruki.h"
#include "shell/formy/Logowanie.h"
#include "shell/formy/OknaPrzelewow.h"
#include "shell/formy/Splash.h"
#include "shell/formy/Wersja.h"
#include "statements/formy/WydrukPolecenia.h"
#include "statements/formy/ZapisWyciagu.h"
#include "transfers/DodajPrzelew.h"
#include "transmission/formy/UslugiSesji.h"

#include <QApplication>
#include <QIcon>

namespace klient::shell {

void UstawOkna() {
    // QSettings uses these two names by default to find its storage, so changing either would make
    // it look in another place.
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
    // Ownership of the printer object passes to installDrukarka.
    installDrukarka(std::make_unique<formy::DrukarkaQt>());
    UstawPolecenia();
}

void UstawPolecenia() {
    przelewy::ustawWyborRachunku(rachunki::WyborRachunkuDlaPrzelewu);
    UstawOknaPrzelewow();
    // The recordset is fetched when the command runs, not at start, so no reference to it is kept
    // from this moment.
    rachunki::Uslugi().PotwierdzenieHistoriiPDF = [] { pdf::PotwierdzenieHistoriiPDF(db::Env().rsdatWyciagi()); };
    rachunki::Uslugi().PotwierdzenieBiezacychPDF = [] { pdf::PotwierdzenieBiezacychPDF(db::Env().rsdatBiezace()); };
    ustawZmianeHasla(&autoryzacja::WymuszonaZmianaHasla);
    transmisja::UstawUslugiSesji();
    wydruki::UstawWydruki();
    wyciagi::UstawPlikiWyciagow();
    wyciagi::UstawWydrukiHistorii();
}

} // namespace klient::shell
