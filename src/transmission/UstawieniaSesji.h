#pragma once
// The values one session works with: the link, the modem, the attempts, the two values
// agreed with the bank (installation settings), and every wait and deadline in
// milliseconds, so that tests and measurements can shorten them.
#include "transmission/UslugiTransmisji.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace klient::transmisja {

// Installation settings (instalacja.ini) of the link.
inline constexpr const char* KluczPrefiksuNaglowka = "PrefiksNaglowka";     // 8 characters, modem header
inline constexpr const char* KluczOdpowiedziNaZrywam = "OdpowiedzNaZrywam"; // 14 characters, TCP

struct UstawieniaSesji {
    MediumSesji medium;
    QString katalog;                 // program directory: $klient.lrq and $bank.lrq

    // Modem.
    QString portModemu;              // "Com1", or a device path
    int szybkoscModemu = 38400;
    QString inicjacjaModemu;
    QString hangupModemu = QStringLiteral("ATH0");
    bool wybieranieTonowe = true;
    QStringList telefony;            // up to three, from the first on
    bool stalyTelefon = false;
    QByteArray prefiksNaglowka;

    // TCP.
    QByteArray odpowiedzNaZrywam;

    // Attempts.
    int liczbaProb = 5;
    int zwlokaProbyMs = 10000;       // pause before every attempt after the first
    int powtorzen = 10;              // repetitions without progress that end an attempt

    // Ticks, deadlines and pauses (ms).
    int taktModemu = 100;
    int taktTcp = 1000;
    int limitOdpowiedziModemu = 2000;   // "AT", the initialisation, every repetition
    int limitDzwonienia = 70000;
    int limitNaglowka = 4000;
    int limitBanku = 900000;            // the bank preparing its answer
    int limitKonca = 30000;             // the end marker after a complete answer
    int limitCiszyTcp = 900000;         // no byte from the bank's server
    int pauzaPaczkiTcp = 50;
    int pauzaKoncaTcp = 1000;
    int zwlokaZamkniecia = 10;
    int zwlokaObrobki = 1000;
    int pauzaRozlaczenia = 1000;
    int pauzaHangup = 2000;
    int powtorzenieKonca = 10;          // the end request after the last answer block
    int zwlokaUtratyNosnej = 2000;
};

// The values of the program-wide settings for a session over `medium`.
UstawieniaSesji UstawieniaZProgramu(const MediumSesji& medium);

// The link as the settings give it ("TCP enabled", address, port, local port).
MediumSesji MediumZUstawien();

// The port device of a port setting: "Com1" is the first serial port; a path is used as it stands.
QString UrzadzeniePortu(const QString& portModemu);

} // namespace klient::transmisja
