#pragma once
// The program-wide values of klient, kept in one place. The start-up procedure
// fills them, the settings store loads the settings into them, and the small
// dialogs return their answers through them. Tests call resetGlobalne().
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>

namespace klient {

struct Globalne {
    // Title that message boxes bear when they have none of their own.
    QString TytulProgramu = QStringLiteral("klient");

    // Directories (no closing separator).
    QString KatalogProgramu;
    QString KatalogBazy;
    // The folder of the program's own files (the manual, the version notes) when it is
    // not found beside the executable; empty: see PlikProgramu.
    QString KatalogPlikowProgramu;

    // Workstation identity.
    QString IPStanowiska;
    QString KomputerStanowiska;

    // The logged-in operator; -1 until a login succeeds.
    qint16 NumerOperatora = -1;

    // Key-file PIN of the current transmission, in capitals; "" when none was given.
    QString PinKlucza;

    // Edition flag: true in the client-terminal edition.
    bool TerminalKlienta = true;

    // Connection description of the database: the path only, never the password.
    QString PolaczenieBazy;

    // Values passed into and out of the small dialogs.
    QString TytulDialogu;
    QString TekstDialogu;
    QDate DataOd;
    QDate DataDo;
    int TrybOkna = 0;          // a number handed to a form (most characters, kind, mode)

    // Start-up and session values of the shell.
    QString OpisOperatora;     // description of the logged-in operator
    QString KomunikatStartu = QStringLiteral("Czekaj start aplikacji ...");
    QString KluczHasel;        // key of the operators' password blocks (installation setting)
    QString WersjaBanku;
    QString RodzajPrzelewu;
    bool OknoKursow = false;
    int PaczkaPlac = 0;
    int OdpowiedzTylkoPoprawne = 0;
    bool ListaZrealizowanych = false;
    int NumerPaczki = 0;
    QString RachunekPaczki;
    bool PlikNaDyskietke = false;
    bool TrybWyboru = false;
    bool WybranoKontrahenta = false;
    QString FiltrListy;
    // The list view the main window opened: select, where and order parts of its query,
    // and the values bound to the where part's placeholders.
    QString ZapytanieListy;
    QString WarunekListy;
    QString PorzadekListy;
    QVariantList ParametryListy;
    QString TekstOkna;                  // text of the text window (mail editor, viewer)
    bool TrybWyboruModemu = false;      // the modem list opens as a chooser
    QString TytulPrzelewu1, TytulPrzelewu2, TytulPrzelewu3, TytulPrzelewu4;
    bool TrwaAutoryzacja = false;

    // Transfers core: the debit account chosen for a new transfer and its sender lines,
    // the state of the list and of the send in progress.
    QString WybranyRachunek;
    qint64 WybranyNrRach = 0;
    QString WalutaWybranegoRachunku;
    bool PoufnyWybranyRachunek = false;
    QString NazwaNadawcy1, NazwaNadawcy2, NazwaNadawcy3, NazwaNadawcy4;
    bool NowyRekord = false;
    bool EdycjaRekordu = false;
    bool EdycjaAnulowana = false;
    bool ListaDoWyslania = false;       // the transfer list shows the queue; a transmission is preparing
    bool TrybPrzelewow = false;         // transfers (true) or currency orders (false) are handled
    bool WyslacZaznaczone = false;      // the operator agreed to send the marked transfers
    int LiczbaPrzelewowDoWyslania = 0;  // transfers written into the outgoing file of this send
    double NumerBiezacejTransmisji = 0;

    QDate DataAutoryzacjiZPlikiem = QDate(3000, 1, 1);
    int MaxPrzelewow = 500;

    // PBKDF2 iterations of newly stored operator passwords.
    int IteracjeHasla = 600000;

    // Settings loaded by the settings store (WczytajParametry).
    bool UsunPrzecinek = false;

    // Modem settings: loaded from the settings only while the modem table is empty,
    // otherwise set from the chosen modem row by the transmission.
    QString HangupModemu;
    QString InicjacjaModemu;
    bool WybieranieTonowe = false;
    QString PortModemu;
    QString SzybkoscModemu;

    // The rest of the settings, in the order of loading.
    bool ElixirNrDok = false;
    bool Autowyplata = false;
    bool AkceptacjaJakPodpis = false;
    bool WyborModemTcp = false;
    QString TekstBFGNie;
    QString TekstBFGTak;
    bool EdycjaNadawcy = false;
    QString NazwaOkna;
    QString EmailBanku;
    bool PracaWStrukturze = false;
    QString DozwoloneZnaki;
    qint16 TimeOutWybierania = 0;
    QString PrzelewyWielopozycyjne;
    qint16 CzasAutoredukcji = 0;
    // Cutoff of the last automatic reduction ("Data autoredukcji", read by the reduction
    // itself); the zero date-time until one has run.
    QDateTime DataAutoredukcji = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    QString KatalogAutoryzacji;
    bool StalyTelefon = false;
    bool RachunkiDlaWszystkich = false;
    qint16 ZIluTransmisji = 0;
    bool OdstepNaWyciagu = false;
    bool PytacOUsunImport = false;
    bool SygnalizacjaBrakuSrodkow = false;
    bool NowaFormatka = false;
    bool PracaZPaczkami = false;
    bool AutoryzacjaPoczty = false;
    bool AutomatycznyWyciag = false;
    bool PortLokalnyLosowy = false;
    bool UproszczonePrzelewy = false;
    bool DodawanieRachunku = false;
    QString AdresTcp;
    bool TcpWlaczone = false;
    float PortTcp = 0;
    QString ProgramTcp;
    QString AdresTcp2;
    float PortTcp2 = 0;
    QString ProgramTcp2;
    bool KontrahenciZImportu = false;
    qint16 NumerKopii = 0;
    QString KatalogKopii;
    QString IndeksPrzelewow;
    QString Telefon1;
    QString Telefon2;
    QString Telefon3;
    qint16 LiczbaProb = 0;
    QString NazwaKlienta1;
    QString NazwaKlienta2;
    QString NazwaKlienta3;
    QString NazwaKlienta4;
    double NumerKlienta = 0;
    qint16 TypAutoryzacji = 0;
    bool PamietajTytul = false;
    bool NrKontrahentaWTytule = false;
    QString PlikRSA;
    QString ZnakiImport;
    QString ZnakiExport;
    QString PlikDoZapisu;
    QString PlikDoWczytania;
    // The client's bank: name in three lines and its 8-digit sort code.
    QString NazwaBanku1;
    QString NazwaBanku2;
    QString NazwaBanku3;
    QString NumerBanku;
    bool PytacOTypPrzelewu = false;
    bool DomyslnieHaslo = false;
    bool PDFKto = false;
    bool WalutaWPrzelewie = false;
    QString DomyslnyFont;
    qint16 WielkoscFontu = 0;
    bool ZaznaczacNiezamkniete = false;
    bool DataPlanowania = false;
    bool KontrolaHasla = false;
    qint16 DniUsunieciaRachunku = 0;
};

Globalne& G();
void resetGlobalne();

} // namespace klient
