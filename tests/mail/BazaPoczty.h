#pragma once
// Fixture of the mail tests: the shell's test database, signing allowed, and the
// persons of the general set with their PINs.
#include "../shell/OknaShell.h"
#include "authorization/PinAutoryzacji.h"
#include "common/base/Globalne.h"

#include <algorithm>

namespace klient::test {

class BazaPocztyTest : public OknaShellTest {
protected:
    void SetUp() override {
        OknaShellTest::SetUp();
        G().TypAutoryzacji = 1;
        G().NumerKlienta = 13;
        G().NumerBanku = QStringLiteral("10201026");
    }
    // A person of set `nrRach` in the combinations given, with PIN `pin` (none when empty).
    void osoba(int numer, const QString& nazwa, std::initializer_list<int> kombinacje, const QString& pin,
               int nrRach = 0) {
        QVariantMap w{{"Numer", numer}, {"Nazwa", nazwa}, {"NrRach", nrRach}, {"Typx", QStringLiteral("1234%1").arg(numer)}};
        for (int k = 1; k <= 20; ++k) w.insert(QStringLiteral("K%1").arg(k), std::find(kombinacje.begin(), kombinacje.end(), k) != kombinacje.end());
        WstawWiersz(baza(), QStringLiteral("Autoryzacje"), w);
        if (!pin.isEmpty()) autoryzacja::UstawPinOsoby(baza(), numer, pin, false);
    }
    // The three persons: Anna signs alone (combination 1), Bogdan and Celina together (2).
    // Without PINs for the tests that sign without the PIN prompt.
    void trzyOsoby(bool zPinami = true) {
        osoba(3, QStringLiteral("Anna Żak"), {1}, zPinami ? QStringLiteral("1111") : QString());
        osoba(5, QStringLiteral("Bogdan"), {2}, zPinami ? QStringLiteral("2222") : QString());
        osoba(7, QStringLiteral("Celina"), {2}, zPinami ? QStringLiteral("3333") : QString());
    }
    // A transmission row as the answer processing stores it.
    void transmisja(int numer, const QString& data, const QString& czas, const QVariantMap& zmiany = {}) {
        QVariantMap w{{"Numer_transmisji", numer}, {"Data", data}, {"Czas", czas}};
        for (auto it = zmiany.cbegin(); it != zmiany.cend(); ++it) w.insert(it.key(), it.value());
        WstawWiersz(baza(), QStringLiteral("Transmisje"), w);
    }
};

} // namespace klient::test
