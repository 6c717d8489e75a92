/*
 * Supplies the choices of the modem window, copies a chosen modem row into the program-wide
 * settings, and orders the phone numbers for dialling. WybierzModem is the start of a modem
 * session: it either applies the only row through UstawModem or hands over to the list window.
 * Everything chosen here ends up in the object returned by G(), so a later choice overwrites the
 * earlier one.
 */
#include "transmission/Modemy.h"

#include "common/base/Clock.h"
#include "common/base/Globalne.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"

namespace klient::transmisja {

const QStringList& SzybkosciModemu() {
    static const QStringList s{"110",   "300",   "600",   "1200",  "2400",  "4800",   "9600",   "14400",
                               "19200", "28800", "38400", "56000", "57600", "115200", "128000", "256000"};
    return s;
}

const QStringList& InicjacjeModemu() {
    static const QStringList s{"AT&F&S0&C1&D2B0",       "AT&F&S0&C1&D2B0\\V1",  "AT&F&S0&C1&D2B0&K3\\V1",
                               "AT&F&S0&C1&D2B0",       "AT&F",                 "AT&F+MS=9",
                               "AT&F+MS=V32",           "AT&F+MS=V32B",         "AT&F*MM10",
                               "AT&F\\N4%M0",           "AT&F\\N4s28=0",        "AT&F&S0&C1&D2B0\\N0",
                               "AT&F&S0&C1&D2B0&N4",    "AT\\N4",               "AT&FB30",
                               "AT&FB00",               "AT+IMODE=1",           "AT S31=0; S35=38400; S51=0"};
    return s;
}

QStringList PortyModemu() {
    QStringList s;
    for (int i = 1; i <= 16; ++i) s << QStringLiteral("Com%1").arg(i);
    return s;
}

// The set must stand on a row. Any value of Tonowe other than exactly "T", an empty one included,
// turns tone dialling off.
void UstawModem(const db::Recordset& modem) {
    Globalne& g = G();
    g.InicjacjaModemu = modem.tekst(QStringLiteral("Inicjacja"));
    g.HangupModemu = modem.tekst(QStringLiteral("Hangup"));
    g.PortModemu = modem.tekst(QStringLiteral("Port"));
    g.SzybkoscModemu = modem.tekst(QStringLiteral("Szybkosc"));
    g.WybieranieTonowe = modem.tekst(QStringLiteral("Tonowe")) == QLatin1String("T");
}

void PrzestawTelefony(int telefon) {
    Globalne& g = G();
    // The numbers are copied first because the assignments below overwrite the slots they read
    // from. With A, B, C, choosing slot 2 gives B, C, A and choosing slot 3 gives C, A, B; slot 1
    // changes nothing.
    const QString t1 = g.Telefon1, t2 = g.Telefon2, t3 = g.Telefon3;
    if (telefon == 2 && !t2.isEmpty()) {
        if (!t3.isEmpty()) {
            g.Telefon1 = t2, g.Telefon2 = t3, g.Telefon3 = t1;
        } else {
            // With no third number only the first two change places, so the empty slot stays last
            // instead of landing between two numbers.
            g.Telefon1 = t2, g.Telefon2 = t1, g.Telefon3 = t3;
        }
    } else if (telefon == 3 && !t3.isEmpty()) {
        g.Telefon1 = t3, g.Telefon2 = t1, g.Telefon3 = t2;
    }
}

void WybierzModem(db::Polaczenie& p, const std::function<void()>& pokazListe) {
    db::Recordset rs;
    rs.Open(p, QStringLiteral("SELECT * FROM Modemy ORDER BY Numer"), {}, true);
    // An empty table goes to the chooser as well, not only one with several modems.
    if (rs.RecordCount() == 1) {
        UstawModem(rs);
        return;
    }
    rs.Close();
    // The mode is set before the callback runs, so the list can already see that it was opened as
    // a chooser; nothing in this function resets it.
    G().TrybWyboruModemu = true;
    if (pokazListe) pokazListe();
}

void WypelnijNowyModem(db::Recordset& modemy, int liczbaWierszy) {
    const QTime t = Czas();
    // Half a second or more rounds up: 10:00:00.600 gives 36001 and so Numer 6001, while the last
    // half second of the day gives 86400 and so 6400.
    const int sekundy = t.hour() * 3600 + t.minute() * 60 + t.second() + (t.msec() >= 500 ? 1 : 0);
    modemy.setValue(QStringLiteral("Numer"), sekundy % 10000);
    modemy.setValue(QStringLiteral("Nazwa"), QStringLiteral("Mój modem %1").arg(liczbaWierszy + 1));
    modemy.setValue(QStringLiteral("Inicjacja"), QStringLiteral("AT&F"));
    modemy.setValue(QStringLiteral("Hangup"), QStringLiteral("ATH0"));
    modemy.setValue(QStringLiteral("Port"), QStringLiteral("COM1"));
    modemy.setValue(QStringLiteral("Szybkosc"), QStringLiteral("115200"));
    modemy.setValue(QStringLiteral("Tonowe"), QStringLiteral("T"));
    modemy.setValue(QStringLiteral("Telefon"), 1);
}

} // namespace klient::transmisja
