// The TCP side of the session: one tick per attempt, then the socket's events carry the
// package out and the answer in. Silence from the bank's server ends the attempt.
#include "transmission/Sesja.h"

#include "common/base/Clock.h"

#include "common/base/Bledy.h"
#include "common/base/Dialogs.h"
#include "common/base/ObslugaBledu.h"

#include <QTcpSocket>

#include <cmath>

namespace klient::transmisja {

void Sesja::taktTcp() {
    if (widok.oczekiwanie) widok.oczekiwanie(false);
    if (gniazdo_) {
        // Handlers are detached before abort(), so closing the old line raises no error or data
        // event in the session for an attempt that is already over.
        gniazdo_->disconnect(this);
        gniazdo_->abort();
        // The unique_ptr would destroy the socket at once. deleteLater() leaves that to the event
        // loop, so a signal of this socket still on the call stack does not return into a
        // destroyed object.
        gniazdo_.release()->deleteLater();
    }
    // The old socket is gone by this point, so a refused attempt leaves gniazdo_ null and the
    // handlers that test it do nothing.
    if (!nowaProba()) return;
    pokaz(widok.status, QStringLiteral("Status: Próba %1").arg(nrProby_));

    gniazdo_ = std::make_unique<QTcpSocket>();
    QTcpSocket* g = gniazdo_.get();
    connect(g, &QTcpSocket::connected, this, &Sesja::polaczonoTcp);
    connect(g, &QTcpSocket::readyRead, this, &Sesja::odebranoTcp);
    connect(g, &QTcpSocket::bytesWritten, this, &Sesja::wyslanoTcp);
    connect(g, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) { bladTcp(e); });
    // Everything from here to stanPliku_ belongs to one attempt. A parser, a half-sent package or
    // a flag left from the previous one would make the new line continue in the middle of the old
    // exchange.
    odbiorTcp_ = std::make_unique<OdbiorTcp>();
    wysylka_.reset();
    koniecWyslany_ = false;
    paczkaWyslana_ = false;
    if (plik_.isOpen()) plik_.close();
    stanPliku_ = 0;
    // With a fixed local port the socket is bound to the same number it connects to. Otherwise the
    // system picks the port. The bind has to come before connectToHost().
    if (!u_.medium.portLokalnyLosowy)
        g->bind(QHostAddress::AnyIPv4, static_cast<quint16>(u_.medium.portTcp), QAbstractSocket::ReuseAddressHint);
    // Started before connecting, so that a server which never accepts the connection counts as
    // silence too. polaczonoTcp and odebranoTcp start the count again.
    timerCiszy_.start();
    g->connectToHost(u_.medium.adresTcp, static_cast<quint16>(u_.medium.portTcp));
}

void Sesja::polaczonoTcp() {
    timerCiszy_.start();
    startPolaczenia_ = teraz();
    timer1_.start();
    bufor_.clear();
    QFile paczka(sciezka("$klient.lrq"));
    if (!paczka.open(QIODevice::ReadOnly)) {
        probaTcpNieudana(QStringLiteral("Brak pliku ") + paczka.fileName());
        return;
    }
    wysylka_ = std::make_unique<WysylkaTcp>(paczka.readAll());
    maks1_ = 100;
    if (widok.postep1) widok.postep1(1, maks1_);
    // This has to succeed before the first byte is written. When it returns false, not even the
    // announcement of the size goes out.
    if (!paczkaWychodzi()) return;
    gniazdo_->write(ZapowiedzTcp(wysylka_->rozmiar()));
    wyslijPaczkeTcp();
}

// Each call does one step and arms timerWysylki_ for the next: portions of the package first,
// then, once paczkaWyslana_ is set, the end word. The guard at the top makes a late call harmless
// after a cancel, an end of session or a lost line.
void Sesja::wyslijPaczkeTcp() {
    if (anulowano_ || zakonczona_ || !gniazdo_ || !wysylka_ ||
        gniazdo_->state() != QAbstractSocket::ConnectedState)
        return;
    if (!paczkaWyslana_) {
        // With no pause set, the loop writes the whole package in one call. With a pause it writes
        // one portion and leaves. The body runs at least once, so an empty package passes through
        // here as well.
        do {
            qsizetype n = 0;
            gniazdo_->write(wysylka_->nastepna(n));
            // The lower bound of 1 keeps the percentage from dividing by zero for an empty
            // package. For example, 512 bytes sent of 2048 give 25.
            const qsizetype rozmiar = std::max<qsizetype>(1, wysylka_->rozmiar());
            if (widok.postep1)
                widok.postep1(static_cast<int>(std::lround(wysylka_->wyslano() * 100.0 / rozmiar)) % 101, maks1_);
        } while (u_.pauzaPaczkiTcp <= 0 && !wysylka_->koniec());
        if (!wysylka_->koniec()) {
            timerWysylki_.start(clock().pauza(u_.pauzaPaczkiTcp));
            return;
        }
        // The whole package is on its way: the bank may hold it from now on.
        paczkaWyslana_ = true;
        przebieg_.pakietMogDotrzec = true;
        // The end word does not follow the last portion directly. The next call finds
        // paczkaWyslana_ set, skips the loop and writes it.
        timerWysylki_.start(clock().pauza(u_.pauzaKoncaTcp));
        return;
    }
    gniazdo_->write(SlowoKonca);
    if (widok.postep1) widok.postep1(maks1_, maks1_);
    pokaz(widok.status, QStringLiteral("Czekam na dane z banku"));
    if (widok.oczekiwanie) widok.oczekiwanie(true);
}

void Sesja::odebranoTcp() {
    // After the end acknowledgement is written, further data is left unread, so nothing can reopen
    // or extend an answer already closed.
    if (!gniazdo_ || !odbiorTcp_ || koniecWyslany_) return;
    timerCiszy_.start();
    if (widok.oczekiwanie) widok.oczekiwanie(false);
    pokaz(widok.status, QStringLiteral("Odbieram dane z banku"));
    QByteArray dane;
    // One read may bring the announcement, answer bytes and the end word together. Hence the order
    // below: open the file, write, close a complete answer, and only then act on the event.
    const OdbiorTcp::Zdarzenie z = odbiorTcp_->dodaj(gniazdo_->readAll(), dane);
    if (odbiorTcp_->zapowiedziano() && stanPliku_ == 0) {
        odpowiedzNadchodzi();
        if (!otworzPlikOdpowiedzi(odbiorTcp_->rozmiar())) return;
    }
    if (!dane.isEmpty()) {
        // A short write counts as a failure just as an error does, since the file would no longer
        // match the announced size.
        if (plik_.write(dane) != dane.size()) {
            odpowiedzNieZapisana();
            return;
        }
        // Progress is counted from what is still missing: of 2000 bytes with 500 left, (2000 -
        // 500) * 100 / 2000 gives 75.
        const qint64 r = std::max<qint64>(1, odbiorTcp_->rozmiar());
        if (widok.postep2)
            widok.postep2(static_cast<int>(std::lround((r - odbiorTcp_->pozostalo()) * 100.0 / r)), 100);
    }
    // stanPliku_ is 2 only while the answer is being written, and moving it to 3 makes this block
    // run once. The flush comes before the close so that a failure to write buffered data is
    // noticed before the answer is declared complete.
    if (odbiorTcp_->odpowiedzKompletna() && stanPliku_ == 2) {
        if (!plik_.flush()) {
            odpowiedzNieZapisana();
            return;
        }
        plik_.close();
        stanPliku_ = 3;
        odpowiedzKompletna();
        timer1_.stop();
        if (widok.postep2) widok.postep2(100, 100);
    }
    switch (z) {
    case OdbiorTcp::Zdarzenie::Koniec:
        timerCiszy_.stop();
        gniazdo_->write(PotwierdzenieKonca);
        gniazdo_->write(PotwierdzenieKonca);
        koniecWyslany_ = true;
        break;
    case OdbiorTcp::Zdarzenie::Odmowa:
        timerCiszy_.stop();
        gniazdo_->write(u_.odpowiedzNaZrywam);
        pokaz(widok.status, QStringLiteral("Połączenie nie może być zrealizowane, bank odrzucił transmisję"));
        break;
    case OdbiorTcp::Zdarzenie::BlednaZapowiedz:
        probaTcpNieudana(QStringLiteral("Błędna zapowiedź odpowiedzi banku"));
        break;
    case OdbiorTcp::Zdarzenie::Nic:
        break;
    }
}

void Sesja::wyslanoTcp() {
    // An empty send buffer means the acknowledgements have been handed to the system. They may be
    // reported in more than one signal, so a running timer6_ or a started processing stops a
    // second start.
    if (koniecWyslany_ && gniazdo_ && gniazdo_->bytesToWrite() == 0 && !timer6_.isActive() && !zakonczona_ &&
        !obrobkaRuszyla_) {
        timer3_.start();
        timer6_.start(clock().pauza(u_.zwlokaObrobki));
    }
}

void Sesja::bladTcp(int blad) {
    const auto e = static_cast<QAbstractSocket::SocketError>(blad);
    if (zakonczona_ || anulowano_ || !gniazdo_) return;
    // The bank closing the line after its end word is the normal end, whether the end
    // acknowledgement left before or not: the whole answer is processed.
    if (koniecWyslany_ && e == QAbstractSocket::RemoteHostClosedError) {
        if (odpowiedzOdebrana_) obrobPoLinii();
        return;
    }
    const QString opis = gniazdo_->errorString();
    // A line lost in the middle of the answer ends the session: its one box says so.
    if (odpowiedzNadchodzi_ && !odpowiedzOdebrana_) {
        probaTcpNieudana(opis);
        return;
    }
    if (e == QAbstractSocket::RemoteHostClosedError) {
        MsgBox(QStringLiteral("Przerwanie połączenia\r") + opis, Przyciski::OK, Ikona::Informacja);
    } else {
        ObslugaBledu(QStringLiteral("Winsock ") + opis, Blad(blad, opis, QStringLiteral("Winsock")));
    }
    // This is also reached when the answer is complete but the end word never came.
    // probaTcpNieudana then goes on to processing instead of a new attempt.
    probaTcpNieudana(opis);
}

void Sesja::cisza() {
    if (zakonczona_ || anulowano_) return;
    // The "Status: " prefix matters: probaTcpNieudana recognises the session's own texts by it and
    // passes odpowiedzPrzerwana an empty description instead.
    probaTcpNieudana(QStringLiteral("Status: Przekroczony czas oczekiwania na bank"));
}

// Starts processing without waiting for the line. The socket is detached and aborted but not
// deleted, because bladTcp calls this from inside the socket's own signal. If wyslanoTcp has
// already started timer6_, that delay simply runs on.
void Sesja::obrobPoLinii() {
    if (gniazdo_) {
        gniazdo_->disconnect(this);
        gniazdo_->abort();
    }
    if (!zakonczona_ && !anulowano_ && !obrobkaRuszyla_ && !timer6_.isActive())
        timer6_.start(clock().pauza(u_.zwlokaObrobki));
}

// Closes a failed attempt in one of three ways: a complete answer is processed, a partly received
// one ends the session, and with no answer begun the next tick is scheduled. The order of the
// tests matters, because only the last case may send the package again.
void Sesja::probaTcpNieudana(const QString& opis) {
    pokaz(widok.status, opis);
    // timer6_ is not in this list, so a processing already scheduled still starts.
    for (QTimer* t : {&timerCiszy_, &timerWysylki_, &timer3_, &timer1_}) t->stop();
    if (widok.zegar) widok.zegar(-1);
    if (widok.oczekiwanie) widok.oczekiwanie(false);
    if (plik_.isOpen()) plik_.close();
    stanPliku_ = 0;
    if (odpowiedzOdebrana_) {
        // The whole answer is here: the line's end is not needed; another attempt would
        // send the package again.
        obrobPoLinii();
        return;
    }
    if (odpowiedzNadchodzi_) {
        // The bank holds the package: no attempt follows, the session ends without the answer.
        // The session's own status texts (a silence) are no words of the system's.
        odpowiedzPrzerwana(opis.startsWith(QLatin1String("Status: ")) ? QString() : opis);
        return;
    }
    if (gniazdo_) gniazdo_->abort();
    stan_ = -1;
    if (!zakonczona_ && !anulowano_) nastepnyTakt();
}

} // namespace klient::transmisja
