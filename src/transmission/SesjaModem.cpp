// The modem side of the session: the tick of the state machine, the modem dialogue,
// the package going out in blocks and the answer coming back in blocks.
#include "transmission/Sesja.h"

#include "common/Dziennik.h"
#include "common/base/Dialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSerialPort>

#include <cstdlib>

namespace klient::transmisja {

namespace {

QString tekst(const QByteArray& b) { return QString::fromLatin1(b); }

// What a fault of the serial port means to the operator.
QString przyczynaBleduPortu(QSerialPort::SerialPortError blad) {
    switch (blad) {
    case QSerialPort::DeviceNotFoundError: return QStringLiteral("urządzenie portu nie istnieje");
    case QSerialPort::PermissionError: return QStringLiteral("brak dostępu do urządzenia albo używa go inny program");
    case QSerialPort::OpenError: return QStringLiteral("port jest już otwarty");
    case QSerialPort::WriteError: return QStringLiteral("nie można wysłać danych do modemu");
    case QSerialPort::ReadError: return QStringLiteral("nie można odebrać danych z modemu");
    case QSerialPort::ResourceError: return QStringLiteral("modem przestał odpowiadać albo został odłączony");
    case QSerialPort::UnsupportedOperationError: return QStringLiteral("port nie obsługuje tej operacji");
    default: return QStringLiteral("nieznany błąd portu");
    }
}

} // namespace

// With the session cancelled or the port closed the bytes are dropped without an error; callers
// set termin_ themselves, so a reply that never comes is noticed by taktModemu.
void Sesja::wyslij(const QByteArray& b) {
    if (anulowano_ || !port_ || !port_->isOpen()) return;
    port_->write(b);
}

void Sesja::polecenie(const QString& t) {
    if (anulowano_ || !port_ || !port_->isOpen()) return;
    pokaz(widok.rozkaz, QStringLiteral("Polecenie: ") + PokazPolecenie(t));
    port_->write(t.toLatin1() + '\r');
}

// Takes the next piece of the open package file and lowers pozostalo_ before sending, so 0 means
// the last block has been built. The finished block stays in ostatnio_, which lets a repeat send
// the same bytes without reading the file again.
void Sesja::wyslijBlok() {
    const qint64 n = std::min<qint64>(pozostalo_, DaneBloku);
    const QByteArray dane = plik_.read(n);
    pozostalo_ -= n;
    ostatnio_ = XmoBlock(dane, nrBloku_);
    // Does its work at the first block and returns true at once for the later ones, because wToku_
    // is set by then. On false the session has already ended and the port is closed.
    if (!paczkaWychodzi()) return;
    wyslij(ostatnio_);
    // From here on the bank may hold the whole package, whether its ACK comes or not.
    if (pozostalo_ <= 0) przebieg_.pakietMogDotrzec = true;
}

// The flag keeps bladPortu quiet while f runs. The old error is cleared first so that it is not
// blamed on this call, and the port's error is checked besides f's result, since callers that only
// read the lines return true whatever happened. The description is taken before the second
// clearError wipes it.
bool Sesja::wywolaniePortu(const std::function<bool()>& f, QString* opis) {
    wywolanieWToku_ = true;
    port_->clearError();
    const bool udane = f() && port_->error() == QSerialPort::NoError;
    wywolanieWToku_ = false;
    if (!udane && opis) *opis = port_->errorString();
    port_->clearError();
    return udane;
}

void Sesja::portNiedostepny() {
    Beep();
    pokaz(widok.status, QStringLiteral("Błąd"));
    MsgBox(u_.portModemu + QStringLiteral(": niedostępny. Sprawdz ustawienia programu i komputera."), Przyciski::OK,
           Ikona::Stop);
}

void Sesja::bezLiniiModemu(const QString& opis) {
    // Called from start, rozlacz and nosna; the flag limits the message and the log entry to the
    // first failure, and makes nosna and the DTR part of rozlacz return early afterwards.
    if (!linieModemu_) return;
    linieModemu_ = false;
    const QString tekst =
        QStringLiteral("Port bez linii modemu, nośna nie jest sprawdzana: %1 (%2)").arg(u_.portModemu, opis);
    pokaz(widok.status, QStringLiteral("Status: ") + tekst);
    Do_Dziennika(tekst);
}

bool Sesja::otworzPonownie() {
    return wywolaniePortu([this] { return port_->open(QIODevice::ReadWrite); });
}

bool Sesja::czekajNaOk(int ms) {
    QElapsedTimer t;
    t.start();
    while (!anulowano_ && port_->isOpen()) {
        // peek leaves the bytes in the port, because rozlacz reads the same "OK" again with
        // readAll to decide whether the hang-up command worked.
        if (port_->peek(port_->bytesAvailable()).contains("OK\r")) return true;
        const qint64 reszta = ms - t.elapsed();
        if (reszta <= 0) return false;
        czekaj(static_cast<int>(std::min<qint64>(reszta, 20)));
    }
    return false;
}

// Hangs up in up to three ways: closing the port, the modem's hang-up command, and a pulse on DTR.
// Each wait lets events run, and anuluj may close the port during one, so the cancelled flag and
// the port are checked again before going on. It can return with the port closed; the start of an
// attempt therefore tests for that.
void Sesja::rozlacz() {
    if (!port_ || !port_->isOpen()) return;
    port_->close();
    czekaj(clock().pauza(u_.pauzaRozlaczenia));
    if (anulowano_) return;
    if (!otworzPonownie()) return;
    polecenie(u_.hangupModemu);
    czekajNaOk(u_.pauzaHangup);
    if (anulowano_ || !port_->isOpen()) return;
    // Without an "OK" the modem may still be in data mode and have taken the command for data.
    // "+++" is the usual escape to command mode and needs silence on both sides, hence the pause
    // before and after it; then the command is sent again.
    if (!port_->readAll().contains("OK\r")) {
        czekaj(clock().pauza(u_.pauzaHangup));
        wyslij(QByteArrayLiteral("+++"));
        czekaj(clock().pauza(u_.pauzaHangup));
        polecenie(u_.hangupModemu);
    }
    if (anulowano_ || !port_->isOpen()) return;
    pokaz(widok.odpowiedz,
          QStringLiteral("Odpowiedz: ") + OstatniaLinia(tekst(port_->readAll())).remove(QLatin1String(ZnacznikKonca)));
    if (!linieModemu_) return;
    bool dtr = false;
    QString opis;
    // The pulse raises DTR, lowers it and puts back the level read beforehand. If a step fails,
    // opis holds the reason and the port is treated as one without modem lines.
    const auto puls = [&](bool stan) {
        return wywolaniePortu([&] { return port_->setDataTerminalReady(stan); }, &opis);
    };
    const auto czytajDtr = [&] {
        dtr = port_->isDataTerminalReady();
        return true;
    };
    if (!wywolaniePortu(czytajDtr, &opis) || !puls(true)) {
        bezLiniiModemu(opis);
        return;
    }
    QCoreApplication::processEvents();
    if (puls(false)) {
        QCoreApplication::processEvents();
        if (puls(dtr)) return;
    }
    bezLiniiModemu(opis);
}

void Sesja::bladPortu(int blad) {
    // The caller of wywolaniePortu deals with that failure itself; handling it here too would show
    // a second message and drop the attempt.
    if (wywolanieWToku_) return;
    switch (static_cast<QSerialPort::SerialPortError>(blad)) {
    case QSerialPort::NoError:
    case QSerialPort::TimeoutError:
    case QSerialPort::NotOpenError:
        return;
    default:
        break;
    }
    // komunikatPortu_ is set while the box below is open, so another port error arriving in that
    // time does not open a second one.
    if (zakonczona_ || anulowano_ || !port_ || komunikatPortu_) return;
    const QString urzadzenie = UrzadzeniePortu(u_.portModemu);
    const QString nazwa = urzadzenie == u_.portModemu ? urzadzenie : u_.portModemu + QStringLiteral(" (") + urzadzenie + QLatin1Char(')');
    const QString opis =
        QStringLiteral("Błąd portu modemu %1: %2. Połączenie przez modem zostało przerwane.\r\r"
                       "Sprawdź, czy modem jest podłączony i włączony, czy portu nie używa inny program, "
                       "port modemu w \"Parametry programu\" i na liście modemów oraz prawa dostępu do urządzenia %3.\r\r"
                       "Opis systemu: %4")
            .arg(nazwa, przyczynaBleduPortu(static_cast<QSerialPort::SerialPortError>(blad)), urzadzenie,
                 port_->errorString());
    port_->clearError();
    // A faulty port is closed at once: a vanished device would report its fault again on
    // every event, each with its own box. The attempt waits while the one box is read.
    port_->close();
    komunikatPortu_ = true;
    timer4_.stop();
    pokaz(widok.status, QStringLiteral("Status: Błąd portu modemu ") + u_.portModemu);
    Beep();
    MsgBox(opis, Przyciski::OK, Ikona::Stop);
    komunikatPortu_ = false;
    // The session may have been cancelled or ended while the box was open; restarting the tick
    // then would revive it.
    if (zakonczona_ || anulowano_) return;
    // A complete answer needs the port no more: the next tick processes it. Otherwise
    // the attempt is lost.
    if (stanPliku_ != 3) stan_ = -1;
    timer4_.start();
}

void Sesja::nosna() {
    if (!linieModemu_) return;
    bool jest = false;
    QString opis;
    const auto czytaj = [&] {
        jest = port_->pinoutSignals().testFlag(QSerialPort::DataCarrierDetectSignal);
        return true;
    };
    if (!wywolaniePortu(czytaj, &opis)) {
        bezLiniiModemu(opis);
        return;
    }
    // Only a change from carrier to no carrier counts: a first reading without carrier equals the
    // initial false, and a carrier that appears is merely remembered.
    if (jest == nosnaByla_) return;
    nosnaByla_ = jest;
    if (jest) return;
    // The distance to the deadline is taken in either direction. While dialling (state 2), with
    // termin_ at 100000 and the clock at 40000, it is 60000, below 70000, so the loss is ignored.
    // Otherwise timer2_ ends the attempt after its delay by setting stan_ to -1.
    const qint64 odTerminu = std::abs(teraz() - termin_);
    if ((stan_ == 3 && odTerminu < 3000) || (stan_ == 2 && odTerminu < 70000)) return;
    timer2_.start();
}

// timer3_ stops first, because rozlacz lets events run and an end request could otherwise be
// written in the middle of the hang-up. obrob comes last: it cuts the port's signals, and its own
// flag makes a second call harmless.
void Sesja::koniecModemu() {
    timer3_.stop();
    rozlacz();
    if (widok.postep2) widok.postep2(maks2_, maks2_);
    obrob();
}

// One tick checks the port and carrier first, then the deadline, and reads bytes last. A state set
// to -1 by the earlier steps is therefore acted on in the same tick.
void Sesja::taktModemu() {
    if (!port_) return;
    if (port_->isOpen()) {
        nosna();
    } else if (stanPliku_ == 3) {
        // The port went after the whole answer came: it is processed all the same.
        koniecModemu();
        return;
    } else if (stan_ != -1) {
        stan_ = -1;   // the port went: the attempt is lost, the next one opens it again
    }

    // Every state but the start of an attempt has a deadline.
    if (stan_ != -1 && teraz() > termin_) {
        // The counter is shared by deadlines and by repeats the bank asks for. With powtorzen at 3
        // and no reply at all, a block is sent once and repeated at three deadlines; the fourth
        // finds the counter at 3 and gives the attempt up.
        if (licznikBledow_ < u_.powtorzen) {
            switch (stan_) {
            case 0:
                Beep();
                pokaz(widok.status, QStringLiteral("Status: Modem nie odpowiada"));
                MsgBox(QStringLiteral("Modem nie reaguje na polecenia !"), Przyciski::OK, Ikona::Informacja);
                zakoncz(Koniec::ModemNieOdpowiada);
                return;
            case 3:
            case 4:
            case 6: {
                Beep();
                const bool pierwsza = licznikBledow_ == 0;
                // ostatnio_ holds whatever was sent last in the protocol: the header in state 3, a
                // block in state 4, and the start, ACK or NAK byte in state 6. One resend thus
                // serves all three states.
                wyslij(ostatnio_);
                ++licznikBledow_;
                if (!(stan_ == 3 && pierwsza))
                    pokaz(widok.status, QStringLiteral("Status: Błąd %1").arg(licznikBledow_));
                termin_ = teraz() + u_.limitOdpowiedziModemu;
                break;
            }
            case 5:
                Beep();
                Beep();
                MsgBox(QStringLiteral("Przekroczony czas oczekiwania na informację z banku !"), Przyciski::OK,
                       Ikona::Informacja);
                zakoncz(Koniec::BankMilczy);
                return;
            case 7:
                // The answer is complete and checked: the end marker is not waited for longer.
                koniecModemu();
                return;
            // States 1 and 2 come here: a modem silent after its initialisation string or while
            // dialling costs this attempt only, whereas silence in state 0 ends the session.
            default:
                Beep();
                pokaz(widok.status, QStringLiteral("Status: Brak odpowiedzi modemu"));
                licznikBledow_ = 0;
                stan_ = -1;
                break;
            }
        } else {
            licznikBledow_ = 0;
            stan_ = -1;
        }
    }

    // State -1 waits for no bytes; it must be entered even with nothing received, or a new attempt
    // would never begin.
    if (port_->bytesAvailable() > 0 || stan_ == -1) odbiorModemu();
}

void Sesja::odbiorModemu() {
    // Trimming keeps the newest bytes, so 10001 shrink to the last 8000 before the new ones are
    // added.
    if (bufor_.size() > 10000) bufor_ = bufor_.right(8000);
    if (port_->isOpen()) bufor_ += port_->readAll();

    // Line-state replies, each only when it arrived before the end marker.
    const qsizetype koniec = bufor_.indexOf(ZnacznikKonca);
    const auto przed = [&](const char* t) {
        const qsizetype i = bufor_.indexOf(t);
        return i >= 0 && !(koniec >= 0 && koniec < i);
    };
    // Setting -1 here takes effect in the switch below, within the same call. State 0 is left
    // alone, as the reply may be a remnant of the previous call; its own deadline still applies.
    if (przed("NO CARRIER") && !bufor_.contains("CONNECT")) {
        pokaz(widok.odpowiedz, QStringLiteral("Odpowiedz: NO CARRIER"));
        if (stan_ > 0) stan_ = -1;
        if (widok.oczekiwanie) widok.oczekiwanie(false);
    }
    if (przed("NO DIALTONE")) {
        pokaz(widok.odpowiedz, QStringLiteral("Odpowiedz: NO DIALTONE"));
        if (stan_ > 0) stan_ = -1;
    }
    if (przed("NO ANSWER")) {
        pokaz(widok.odpowiedz, QStringLiteral("Odpowiedz: NO ANSWER"));
        if (stan_ > 0) stan_ = -1;
    }
    if (stan_ >= 0 && stan_ <= 2) {
        // Latin-1 maps each byte to one character and back, so the trip through QString does not
        // alter the bytes that are kept.
        bufor_ = OstatniaLinia(tekst(bufor_)).toLatin1();
        pokaz(widok.odpowiedz, QStringLiteral("Odpowiedz: ") + PokazPolecenie(tekst(bufor_)));
        if (bufor_.contains("ERROR") && stan_ > 0) stan_ = -1;
    }

    // Pushes the deadline forward as well as counting the error; the count is compared with the
    // limit in taktModemu, when a deadline passes.
    const auto powtorz = [this] {
        bufor_.clear();
        wyslij(ostatnio_);
        ++licznikBledow_;
        termin_ = teraz() + u_.limitOdpowiedziModemu;
    };

    switch (stan_) {
    case 0:
        if (bufor_.contains("OK")) {
            pokaz(widok.status, QStringLiteral("Status: Inicjacja modemu"));
            // Cleared before the next command goes out, otherwise the "OK" to "AT" would pass for
            // the reply to the initialisation string.
            bufor_.clear();
            stan_ = 1;
            polecenie(u_.inicjacjaModemu);
            termin_ = teraz() + u_.limitOdpowiedziModemu;
        }
        return;
    case 1:
        if (bufor_.contains("OK")) {
            pokaz(widok.status, QStringLiteral("Status: Dzwonie"));
            bufor_.clear();
            stan_ = 2;
            int liczba = 0;
            for (const QString& t : u_.telefony)
                if (!t.trimmed().isEmpty()) ++liczba;
            const int i = NumerTelefonu(u_.stalyTelefon, nrProby_, liczba);
            // NumerTelefonu counts from 1, so 1 picks the first entry. For an index outside the
            // list, value gives an empty string instead of failing.
            const QString numer = u_.telefony.value(i - 1);
            // Throws away what is left of earlier replies, so that it is not read as the outcome
            // of the dialling.
            port_->readAll();
            polecenie((u_.wybieranieTonowe ? QStringLiteral("ATDT") : QStringLiteral("ATDP")) + numer);
            termin_ = teraz() + u_.limitDzwonienia;
        }
        return;
    case 2:
        if (bufor_.contains("BUSY")) {
            bufor_.clear();
            pokaz(widok.status, QStringLiteral("Status: Linia zajęta"));
            stan_ = -1;
        } else if (const qsizetype c = bufor_.indexOf("CONNECT"); c >= 0) {
            startPolaczenia_ = teraz();
            timer1_.start();
            polecenie(QStringLiteral("AT"));
            pokaz(widok.status, QStringLiteral("Status: Połączenie nawiązane"));
            if (plik_.isOpen()) plik_.close();
            plik_.setFileName(sciezka("$klient.lrq"));
            if (!plik_.open(QIODevice::ReadOnly)) {
                pokaz(widok.status, QStringLiteral("Status: Brak pliku ") + plik_.fileName());
                stan_ = -1;
                return;
            }
            stanPliku_ = 1;
            pozostalo_ = plik_.size();
            // The header tells the bank the package size. Kept in ostatnio_, it is what state 3
            // sends again until the bank's start byte arrives.
            ostatnio_ = NaglowekPaczki(pozostalo_, u_.prefiksNaglowka);
            wyslij(ostatnio_);
            licznikBledow_ = 0;
            termin_ = teraz() + u_.limitNaglowka;
            pokaz(widok.rozkaz, QString());
            const qsizetype cr = bufor_.indexOf('\r', c);
            pokaz(widok.odpowiedz, tekst(cr < 0 ? bufor_.mid(c, 100) : bufor_.mid(c, cr - c)));
            bufor_.clear();
            stan_ = 3;
        }
        return;
    case 3:
        if (bufor_.contains(ZnakStart)) {
            bufor_.clear();
            stan_ = 4;
            nrBloku_ = 1;
            // Sets the end of the progress bar. Supposing DaneBloku were 100, a 250-byte package
            // gives 2 + 2 = 4, and the ACK of its third block brings nrBloku_ from 1 to 4.
            maks1_ = static_cast<int>(pozostalo_ / DaneBloku) + 2;
            if (widok.postep1) widok.postep1(1, maks1_);
            licznikBledow_ = 0;
            wyslijBlok();
            termin_ = teraz() + u_.limitOdpowiedziModemu;
            pokaz(widok.status, QStringLiteral("Status: "));
        } else if (bufor_.contains(ZnakPowtorz)) {
            powtorz();
        }
        return;
    case 4: {
        // An empty buffer means the bank is still silent and the deadline decides. Bytes without
        // an ACK among them count as a refusal, and the same block goes out again.
        if (bufor_.isEmpty()) return;
        const qsizetype ack = bufor_.indexOf(ZnakACK);
        if (ack < 0) {
            powtorz();
            return;
        }
        ++nrBloku_;
        licznikBledow_ = 0;
        // After the last block this deadline also covers the wait for the bank's header, since the
        // fall into state 5 does not set another.
        termin_ = teraz() + u_.limitBanku;
        if (widok.postep1) widok.postep1(nrBloku_, maks1_);
        if (pozostalo_ >= 1) {
            bufor_.clear();
            wyslijBlok();
            return;
        }
        if (widok.postep1) widok.postep1(maks1_, maks1_);
        plik_.close();
        stanPliku_ = 0;
        stan_ = 5;
        // What came with the last ACK may already be the bank's header.
        bufor_.remove(0, ack + 1);
        pokaz(widok.status, QStringLiteral("Czekam na dane z banku"));
        if (widok.oczekiwanie) widok.oczekiwanie(true);
        [[fallthrough]];
    }
    case 5: {
        const NaglowekBanku n = CzytajNaglowekBanku(bufor_);
        // The buffer is left untouched, so a header arriving in pieces is completed by later
        // ticks.
        if (n.stan == NaglowekBanku::Brak || n.stan == NaglowekBanku::Niepelny) return;
        if (widok.oczekiwanie) widok.oczekiwanie(false);
        if (n.stan == NaglowekBanku::Bledny) {
            ++licznikBledow_;
            pokaz(widok.status, QStringLiteral("Status: Błąd %1").arg(licznikBledow_));
            bufor_.clear();
            ostatnio_ = QByteArray(1, ZnakPowtorz);
            wyslij(ostatnio_);
            termin_ = teraz() + u_.limitOdpowiedziModemu;
            return;
        }
        // Must precede the start byte: from here on nowaProba ends the session instead of sending
        // the package a second time.
        odpowiedzNadchodzi();
        pozostalo_ = n.rozmiar;
        maks2_ = static_cast<int>(n.rozmiar / DaneBloku) + 3;
        if (widok.postep2) widok.postep2(1, maks2_);
        ostatnio_ = QByteArray(1, ZnakStart);
        wyslij(ostatnio_);
        // Set before the file is opened. A failed opening ends the session with stan_ at 100,
        // which an assignment after it would overwrite.
        stan_ = 6;
        if (!otworzPlikOdpowiedzi(n.rozmiar)) return;
        // Removes the header alone; block bytes received along with it stay for state 6.
        bufor_.remove(0, n.koniec);
        odbiorBlokow_.zacznij(n.rozmiar);
        licznikBledow_ = 0;
        termin_ = teraz() + u_.limitOdpowiedziModemu;
        pokaz(widok.status, QStringLiteral("Odbieram dane z banku"));
        // An empty answer has no blocks, so state 6 would have nothing to finish on. The file is
        // completed here and the session goes straight to waiting for the end marker.
        if (n.rozmiar == 0) {
            plik_.close();
            stanPliku_ = 3;
            odpowiedzKompletna();
            stan_ = 7;
            termin_ = teraz() + u_.limitKonca;
            timer3_.start();
        }
        return;
    }
    case 6: {
        QByteArray dane;
        const OdbiorBlokow::Wynik w = odbiorBlokow_.krok(bufor_, dane);
        if (w == OdbiorBlokow::Wynik::Nic) return;
        // The data is written before the ACK goes out, so the bank is not told that a block
        // arrived when the file refused it.
        if (!dane.isEmpty() && plik_.write(dane) != dane.size()) {
            odpowiedzNieZapisana();
            return;
        }
        if (w == OdbiorBlokow::Wynik::ACK) {
            if (widok.postep2) widok.postep2(odbiorBlokow_.nrBloku() - 1, maks2_);
            licznikBledow_ = 0;
            ostatnio_ = QByteArray(1, ZnakACK);
        } else {
            ++licznikBledow_;
            pokaz(widok.status, QStringLiteral("Status: Błąd %1").arg(licznikBledow_));
            ostatnio_ = QByteArray(1, ZnakNAK);
        }
        wyslij(ostatnio_);
        termin_ = teraz() + u_.limitOdpowiedziModemu;
        if (odbiorBlokow_.koniec()) {
            // Writes may still sit in QFile's buffer; flushing shows a full disk now, before the
            // answer is declared complete.
            if (!plik_.flush()) {
                odpowiedzNieZapisana();
                return;
            }
            plik_.close();
            // Has to be 3 before odpowiedzKompletna runs, which keeps the answer under the
            // transmission's number only in that state. The file is closed by then, with its whole
            // content written.
            stanPliku_ = 3;
            odpowiedzKompletna();
            if (widok.postep2) widok.postep2(maks2_, maks2_);
            stan_ = 7;
            termin_ = teraz() + u_.limitKonca;
            // Repeats the end request at its interval until koniecModemu stops it, either on the
            // bank's marker or at the deadline set above.
            timer3_.start();
        }
        return;
    }
    case 7:
        if (bufor_.contains(ZnacznikKonca)) koniecModemu();
        return;
    case -1:
        // The whole answer came before the line went: it is processed; nothing is dialled again.
        if (odpowiedzOdebrana_) {
            koniecModemu();
            return;
        }
        // Clears what the lost attempt left behind, then hangs up before nowaProba counts, pauses
        // and packs the package anew. When nowaProba returns false, the session has ended or been
        // cancelled and the modem is not touched again.
        timer3_.stop();
        if (widok.oczekiwanie) widok.oczekiwanie(false);
        if (plik_.isOpen()) plik_.close();
        stanPliku_ = 0;
        rozlacz();
        if (anulowano_ || !nowaProba()) return;
        // rozlacz may have left the port closed. On return stan_ is still -1, so the next tick
        // begins another attempt, counted against the same limit.
        if (!port_->isOpen() && !otworzPonownie()) {
            // This attempt ends here; the next one (after its pause) tries the port again.
            portNiedostepny();
            return;
        }
        polecenie(QStringLiteral("AT"));
        pokaz(widok.status, QStringLiteral("Status: Test modemu"));
        termin_ = teraz() + u_.limitOdpowiedziModemu;
        stan_ = 0;
        return;
    default:
        return;
    }
}

} // namespace klient::transmisja
