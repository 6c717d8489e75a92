#pragma once
// One transmission session with the bank: its attempts, the modem link with its block
// protocol (a state machine ticking on a timer) and the TCP link (driven by the socket's
// events), each with a deadline at every wait and a way out for the operator. Everything
// runs on the thread of the object; the session window only shows what it reports.
#include "transmission/ProtokolModemu.h"
#include "transmission/ProtokolTcp.h"
#include "transmission/StanWysylki.h"
#include "transmission/UstawieniaSesji.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class QEventLoop;
class QSerialPort;
class QTcpSocket;

namespace klient::transmisja {

// What the session shows; each callback may be left empty.
struct WidokSesji {
    std::function<void(const QString&)> status;          // the "Status" panel
    std::function<void(const QString&)> naglowek;        // Label3
    std::function<void(const QString&)> rozkaz;          // lblRozkaz
    std::function<void(const QString&)> odpowiedz;       // lblOdpowiedz
    std::function<void(int wartosc, int maks)> postep1;  // to the bank
    std::function<void(int wartosc, int maks)> postep2;  // from the bank
    std::function<void(bool)> ponowienie;                // "&Kolejna próba" enabled
    std::function<void(bool)> oczekiwanie;               // the bank is awaited (animation)
    std::function<void(qint64 ms)> zegar;                // the connect clock; -1 empties it
    std::function<void(int)> postep3;                    // the answer processing, 0 to 100
    std::function<void()> obrobka;                       // the answer processing starts
};

class Sesja : public QObject {
    Q_OBJECT
public:
    enum class Koniec {
        Obrobiono,          // the answer is in the database
        ObrobkaNieudana,    // the answer came, its processing failed
        Nieudana,           // every attempt failed
        Anulowana,          // the operator cancelled
        BladPakowania,      // the package could not be packed or enciphered
        BrakZapisuWyjscia,  // its leaving could not be recorded: the package did not go
        ModemNieOdpowiada,
        BankMilczy,
        BrakPortu,
        BrakZapisuOdpowiedzi,  // the answer could not be stored: the package stays in realization
        OdpowiedzPrzerwana,    // the bank began to answer and the answer never came whole:
                               // the package stays in realization, nothing is sent again
    };
    Q_ENUM(Koniec)

    Sesja(UstawieniaSesji u, UslugiTransmisji uslugi, PrzebiegTransmisji& przebieg, QObject* rodzic = nullptr);
    ~Sesja() override;

    WidokSesji widok;
    QWidget* oknoObrobki = nullptr;   // owner of what the answer processing shows
    std::function<void(int krok)> przedKrokiemObrobki;   // between the processing's steps

    // Activation: opens the modem port (false when it cannot, after its message) and
    // starts the first tick.
    bool start();
    // "&Anuluj": every wait stops, the line is closed.
    void anuluj();
    // "&Kolejna próba": the current attempt is abandoned, the next one starts. Once the
    // bank has begun to answer it does nothing: the bank holds the package then, and the
    // next attempt would send it again. From then on no attempt starts at all (a tick
    // asked for earlier is void, a line lost ends the session: odpowiedzPrzerwana).
    void ponow();

    int stan() const { return stan_; }
    int nrProby() const { return nrProby_; }
    bool anulowano() const { return anulowano_; }
    bool bazaZgodna() const { return !przebieg_.pakietMogDotrzec || przebieg_.odpowiedzObrobiona; }
    bool mozeZamknac() const { return mozeZamknac_; }
    bool trwa() const { return trwa_; }
    // The whole answer has come: from then on nothing starts another attempt or another
    // processing (no click, timer or event of the link); only a stop acts.
    bool odpowiedzOdebrana() const { return odpowiedzOdebrana_; }

    // Waits `ms` letting events run; returns early when the session is cancelled.
    void czekaj(int ms);

signals:
    void zakonczona(klient::transmisja::Sesja::Koniec koniec);

private:
    // Shared.
    void takt();
    void zakoncz(Koniec k);
    void obrob();
    // The bank's answer begins (its announcement or header is read): "&Kolejna próba"
    // goes off, and no attempt starts again in this session.
    void odpowiedzNadchodzi();
    // The bank began to answer and the answer will not come whole (the line lost, a
    // silence, a broken answer): the line is dropped and the session ends, the package
    // sent no more (the bank holds it; it stays in realization).
    // `opis`: the system's words on the line, when it gave any.
    void odpowiedzPrzerwana(const QString& opis = {});
    // The whole answer is in $bank.lrq: "&Kolejna próba" goes off for good.
    void odpowiedzKompletna();
    // The call ends without the answer: the timers stop, the answer's file is closed, and
    // the link's events reach the session no more (the socket is dropped).
    void bezOdpowiedzi();
    // $bank.lrq cannot be written: the line is dropped and the session ends, the package
    // sent no more (the bank holds it; it stays in realization).
    void odpowiedzNieZapisana();
    // $bank.lrq made anew for an answer of `rozmiar` bytes; false (the session ended)
    // when it cannot be.
    bool otworzPlikOdpowiedzi(qint64 rozmiar);
    bool nowaProba();               // count, pause, pack; false when the session ended
    void zwloka();
    // Starts the tick (on TCP its pause goes through the clock).
    void nastepnyTakt();
    void pokaz(const std::function<void(const QString&)>& f, const QString& t) { if (f) f(t); }
    qint64 teraz() const { return zegar_.elapsed(); }
    QString sciezka(const char* plik) const;

    // Modem.
    void taktModemu();
    void odbiorModemu();
    void polecenie(const QString& tekst);
    void wyslij(const QByteArray& b);
    void wyslijBlok();
    // Before the first byte of the package goes out: the database keeps that this
    // transmission's package may reach the bank (it outlives a killed program). When
    // that cannot be kept the attempt ends here, the link dropped, and false is returned:
    // nothing of the package goes.
    bool paczkaWychodzi();
    void rozlacz();
    // Opens the port again after the hang-up closed it; false when it cannot be opened.
    bool otworzPonownie();
    // Waits up to `ms` for the modem's "OK" to the hang-up command; true when it came.
    bool czekajNaOk(int ms);
    // The message of a port that cannot be opened.
    void portNiedostepny();
    // Runs one call on the port whose failure the caller handles itself, so that the
    // port's error event is not taken for a line fault. False when it failed; `opis`
    // then says why.
    bool wywolaniePortu(const std::function<bool()>& f, QString* opis = nullptr);
    // A port that cannot report or set its modem lines (a pseudo-terminal, a cable
    // without them): noted once, and the lines are left alone for the rest of the
    // session; the protocol's own deadlines end what the carrier would have ended.
    void bezLiniiModemu(const QString& opis);
    void bladPortu(int blad);
    void nosna();
    void koniecModemu();
    void zadanieKonca();

    // TCP.
    void taktTcp();
    void polaczonoTcp();
    void wyslijPaczkeTcp();
    void odebranoTcp();
    void bladTcp(int blad);
    void cisza();
    void wyslanoTcp();
    void probaTcpNieudana(const QString& opis);
    // The whole answer is here and the line is done with: it is dropped and the answer
    // processed (once).
    void obrobPoLinii();

    UstawieniaSesji u_;
    UslugiTransmisji uslugi_;
    PrzebiegTransmisji& przebieg_;

    QTimer timer4_, timer1_, timer2_, timer3_, timer6_, timerCiszy_, timerWysylki_;
    QElapsedTimer zegar_;
    qint64 startPolaczenia_ = 0;

    int stan_ = -1;
    qint64 termin_ = 0;
    int nrProby_ = 0;
    int licznikBledow_ = 0;
    bool anulowano_ = false;
    bool mozeZamknac_ = true;
    bool wToku_ = false;
    bool trwa_ = false;
    bool zakonczona_ = false;
    bool odpowiedzNadchodzi_ = false;   // the bank has begun to answer: no attempt starts again
    bool odpowiedzOdebrana_ = false;
    bool obrobkaRuszyla_ = false;   // the processing ran or runs: it never starts again
    QByteArray bufor_;
    QByteArray ostatnio_;
    QFile plik_;
    qint64 pozostalo_ = 0;
    int nrBloku_ = 0;
    int maks1_ = 100, maks2_ = 100;
    bool nosnaByla_ = false;
    bool linieModemu_ = true;       // the port reports its modem lines
    bool wywolanieWToku_ = false;   // a call of wywolaniePortu runs
    bool komunikatPortu_ = false;   // the box of a port's fault is shown

    std::unique_ptr<QSerialPort> port_;
    OdbiorBlokow odbiorBlokow_;

    std::unique_ptr<QTcpSocket> gniazdo_;
    std::unique_ptr<WysylkaTcp> wysylka_;
    std::unique_ptr<OdbiorTcp> odbiorTcp_;
    bool koniecWyslany_ = false;
    bool paczkaWyslana_ = false;
    int stanPliku_ = 0;     // 0 no file, 1 package open, 2 answer open, 3 answer complete
    QList<QEventLoop*> petle_;   // waits running
};

} // namespace klient::transmisja
