#pragma once
// What the transmission takes from the parts of the program built beside it: the
// outgoing package, the choice of the link and the modem, the dial-up connection and
// the processing of the bank's answer. Each service is a hook; the program sets them at
// start (tests script them). A hook that nobody set throws Blad naming itself.
#include <QString>

#include <functional>

class QWidget;

namespace klient::transmisja {

struct UstawieniaSesji;

// The link of one session, as the settings give it and the medium choice may change it.
struct MediumSesji {
    bool tcp = false;
    QString adresTcp;
    int portTcp = 1544;
    bool portLokalnyLosowy = true;
    QString programTcp;      // dial-up entry; empty: none
};

// What the answer processing gets from the session window.
struct KontekstObrobki {
    qint64 numerTransmisji = 0;
    QString plikBanku;                            // $bank.lrq of the program directory
    qint64 czasPolaczeniaMs = 0;                  // how long the link was up
    bool tcp = false;
    std::function<void(const QString&)> status;   // the "Status" panel
    std::function<void(int)> postep;              // the processing bar, 0 to 100
    QWidget* okno = nullptr;                      // owner of what the processing shows
    // Called between the processing's steps, outside any transaction: the operator's
    // wish to stop is asked about there, and a stop is thrown from it.
    std::function<void(int krok)> przedKrokiem;
};

struct UslugiTransmisji {
    // Fills the outgoing folder `wy`; false when the package cannot be prepared.
    std::function<bool()> PrzygotowanieDanych;
    // Packs `wy` into `$klient.lrq` for attempt `nrProby` (from 1), archives and enciphers
    // it under PinKlucza; false (PinKlucza emptied when the PIN did not fit) when it cannot.
    std::function<bool(int nrProby)> PakujAndSzyfruj;
    // Lets the operator choose the link; false when cancelled.
    std::function<bool(QWidget* okno, MediumSesji& medium)> WybierzMedium;
    // Puts the chosen modem's values into the program-wide modem settings.
    std::function<void(QWidget* okno)> WybierzModem;
    // Makes sure of the dial-up connection of a TCP session; false when it failed.
    std::function<bool(const MediumSesji& medium)> ZapewnijPolaczenie;
    // Hangs up the dial-up connection that the session dialled.
    std::function<void(const MediumSesji& medium)> RozlaczPolaczenie;
    // Processes the bank's answer `$bank.lrq`; true when the database now holds it.
    std::function<bool(const KontekstObrobki& kontekst)> ObrobDaneZwrotne;
    // Requests the account history of every account for this transmission.
    std::function<void()> WypelnijWyciagi;
    // The values of a session the menu launches, as the settings gave them, before the
    // session takes them. The one hook that starts as doing nothing: the program keeps
    // the values; tests widen the limits a busy machine could outrun.
    std::function<void(UstawieniaSesji& u)> UstawSesje;
};

// The services the program uses; every hook starts as one that throws.
UslugiTransmisji& uslugiTransmisji();
// Puts every hook back to the one that throws (tests).
void resetUslugTransmisji();

} // namespace klient::transmisja
