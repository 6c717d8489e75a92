/*
 * Keeps one program-wide set of service hooks, filled with defaults on first use. A default hook
 * throws Blad with its own name, except UstawSesje, which does nothing.
 */
#include "transmission/UslugiTransmisji.h"

#include "common/base/Bledy.h"

namespace klient::transmisja {

namespace {

[[noreturn]] void brak(const char* nazwa) {
    throw Blad(5, QStringLiteral("Usługa transmisji niedostępna: ") + QLatin1String(nazwa), QStringLiteral("Transmisja"));
}

UslugiTransmisji domyslne() {
    UslugiTransmisji u;
    // The return type is spelled out because brak returns nothing: a deduced void would not fit a
    // hook that yields bool.
    u.PrzygotowanieDanych = []() -> bool { brak("PrzygotowanieDanych"); };
    u.PakujAndSzyfruj = [](int) -> bool { brak("PakujAndSzyfruj"); };
    u.WybierzMedium = [](QWidget*, MediumSesji&) -> bool { brak("WybierzMedium"); };
    u.WybierzModem = [](QWidget*) { brak("WybierzModem"); };
    u.ZapewnijPolaczenie = [](const MediumSesji&) -> bool { brak("ZapewnijPolaczenie"); };
    u.RozlaczPolaczenie = [](const MediumSesji&) { brak("RozlaczPolaczenie"); };
    u.ObrobDaneZwrotne = [](const KontekstObrobki&) -> bool { brak("ObrobDaneZwrotne"); };
    u.WypelnijWyciagi = []() { brak("WypelnijWyciagi"); };
    u.UstawSesje = [](UstawieniaSesji&) {};
    return u;
}

} // namespace

UslugiTransmisji& uslugiTransmisji() {
    static UslugiTransmisji u = domyslne();
    return u;
}

// Assigns into the existing object, so references taken earlier stay valid.
void resetUslugTransmisji() { uslugiTransmisji() = domyslne(); }

} // namespace klient::transmisja
