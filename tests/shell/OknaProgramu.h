#pragma once
// Fixture of the tests that open the program's windows as the operator opens them (the main
// window's commands, then the windows' own buttons and menus): accounts, a transfer, an
// order, counterparties, a signing set and a transmission to show; every form shown modally
// goes to `pokaz`, which hands it to its handler in `obsluga` by object name (a form without
// one is cancelled).
#include "../accounts/BazaRachunkow.h"
#include "ScriptedDialogs.h"
#include "common/formy/Modalne.h"
#include "shell/formy/Aplikacja.h"

#include <QApplication>
#include <QDialog>
#include <QSettings>

#include <functional>
#include <map>

namespace klient::test {

class OknaProgramuTest : public BazaRachunkowTest {
protected:
    void SetUp() override {
        BazaRachunkowTest::SetUp();
        dialogi = &zainstalujDialogi();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, katalog() + QStringLiteral("/config"));
        shell::UstawPolecenia();
        G().NumerOperatora = 1;
        G().TypAutoryzacji = 1;
        dane();
        formy::ustawObslugeModalna([this](QDialog& d) { return pokaz(d); });
    }
    void TearDown() override {
        formy::ustawObslugeModalna({});
        BazaRachunkowTest::TearDown();
    }

    void dane() {
        operatorZPrawami(2);
        rachunek(QLatin1String(A), 1, QStringLiteral("FIRMA"), {1});
        rachunek(QLatin1String(B), 2, QStringLiteral("DRUGI"), {1});
        operacja(1, QLatin1String(A), "2026-03-01", 100000, 100000);
        operacja(1, QLatin1String(A), "2026-03-02", -20000, 80000);
        operacja(2, QLatin1String(B), "2026-03-02", -20000, 80000);
        biezaca(QLatin1String(A), 5000);
        biezaca(QLatin1String(B), 5000);
        wstaw(QStringLiteral("Przelewy"), {{"Numer_przelewu", 1}, {"NrRach", 1}, {"Rachunek_nadawcy", A}, {"Zus", " "},
                                          {"Statut", 1}, {"Numer_transmisji", 0}, {"Data_wyslania", "2026-03-15"}});
        wstaw(QStringLiteral("Zlecenia"), {{"Numer_przelewu", 11}, {"Numer_transmisji", 0}, {"Statut", 1}});
        wstaw(QStringLiteral("Kontrahenci"), {{"Identyfikator", "JAN"}, {"Nazwa_1", "JAN KOWALSKI"}, {"Typ", 0}});
        wstaw(QStringLiteral("Kontrahenci"), {{"Identyfikator", "JOHN"}, {"Nazwa_1", "JOHN SMITH"}, {"Typ", 2}});
        wstaw(QStringLiteral("Autoryzacje"), {{"Numer", 3}, {"Nazwa", "Anna"}, {"NrRach", 0}, {"Typx", "12343"}});
        wstaw(QStringLiteral("Transmisje"), {{"Numer_transmisji", 1}, {"Data", "2026-03-14"}, {"Czas", "10:00:00"}});
    }

    // What a form shown is checked for before its handler runs.
    virtual void poOtwarciu(QDialog&) {}

    int pokaz(QDialog& d) {
        pokazane << d.objectName();
        d.show();
        QApplication::setActiveWindow(&d);
        QApplication::processEvents();
        poOtwarciu(d);
        const auto it = obsluga.find(d.objectName());
        if (it != obsluga.end()) it->second(d);
        else d.reject();
        d.hide();
        QApplication::processEvents();
        return d.result();
    }

    std::map<QString, std::function<void(QDialog&)>> obsluga;
    QStringList pokazane;
};

} // namespace klient::test
