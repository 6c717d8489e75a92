/*
 * Turns the program-wide and installation settings into the values of one session. MediumZUstawien
 * gives the link, and UstawieniaZProgramu copies in whichever link it is handed, with defaults for
 * numbers that are not positive.
 */
#include "transmission/UstawieniaSesji.h"

#include "common/base/Globalne.h"
#include "common/base/Instalacja.h"

#include <cmath>

namespace klient::transmisja {

UstawieniaSesji UstawieniaZProgramu(const MediumSesji& medium) {
    const auto& g = G();
    UstawieniaSesji u;
    u.medium = medium;
    u.katalog = g.KatalogProgramu;
    u.portModemu = g.PortModemu;
    u.szybkoscModemu = g.SzybkoscModemu.trimmed().toInt();
    // toInt gives 0 for empty or non-numeric text, so that ends here too.
    if (u.szybkoscModemu <= 0) u.szybkoscModemu = 38400;
    u.inicjacjaModemu = g.InicjacjaModemu;
    if (!g.HangupModemu.trimmed().isEmpty()) u.hangupModemu = g.HangupModemu;
    u.wybieranieTonowe = g.WybieranieTonowe;
    u.telefony = QStringList{g.Telefon1, g.Telefon2, g.Telefon3};
    u.stalyTelefon = g.StalyTelefon;
    u.liczbaProb = g.LiczbaProb > 0 ? g.LiczbaProb : 5;
    // The sign is dropped and seconds become milliseconds: 10 and -10 both give 10000.
    u.zwlokaProbyMs = std::abs(static_cast<int>(g.TimeOutWybierania)) * 1000;
    u.prefiksNaglowka = Instalacja::wartosc(QLatin1String(KluczPrefiksuNaglowka)).toLatin1();
    u.odpowiedzNaZrywam = Instalacja::wartosc(QLatin1String(KluczOdpowiedziNaZrywam)).toLatin1();
    return u;
}

MediumSesji MediumZUstawien() {
    const auto& g = G();
    MediumSesji m;
    m.tcp = g.TcpWlaczone;
    m.adresTcp = g.AdresTcp;
    m.portTcp = g.PortTcp > 0 ? static_cast<int>(std::lround(g.PortTcp)) : 1544;
    m.portLokalnyLosowy = g.PortLokalnyLosowy;
    m.programTcp = g.ProgramTcp;
    return m;
}

QString UrzadzeniePortu(const QString& portModemu) {
    if (portModemu.startsWith(QLatin1Char('/'))) return portModemu;
    bool ok = false;
    // Skips the three letters of "Com": "Com3" gives 3 and so /dev/ttyS2. Without a number from 1
    // up the text comes back unchanged.
    const int numer = portModemu.mid(3).trimmed().toInt(&ok);
    if (!ok || numer < 1) return portModemu;
    return QStringLiteral("/dev/ttyS%1").arg(numer - 1);
}

} // namespace klient::transmisja
