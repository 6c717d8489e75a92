#include "transmission/Sesja.h"

#include "common/base/Bledy.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"
#include "db/PunktPrzerwania.h"
#include "transmission/OdpowiedzZachowana.h"
#include "transmission/StanWysylki.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QSerialPort>
#include <QTcpSocket>

namespace klient::transmisja {

namespace {

// Why a file cannot be written, in the operator's words, with the system's own last.
QString przyczynaZapisu(const QFile& f) {
    QString p;
    if (QFileInfo(f.fileName()).isDir()) p = QStringLiteral("w jego miejscu jest folder");
    else {
        switch (f.error()) {
        case QFileDevice::ResourceError: p = QStringLiteral("brak miejsca na dysku"); break;
        case QFileDevice::OpenError: p = QStringLiteral("pliku nie można otworzyć do zapisu"); break;
        default: p = QStringLiteral("zapis pliku nie powiódł się"); break;
        }
    }
    return p + QStringLiteral(" (opis systemu: ") + f.errorString() + QLatin1Char(')');
}

} // namespace

bool Sesja::paczkaWychodzi() {
    if (wToku_ || przebieg_.numer <= 0) return true;
    db::punktPrzerwania("paczka-wychodzi");
    try {
        // The mail as the package carries it, read from the package's own file.
        QByteArray poczta;
        QFile mail(QDir(u_.katalog).filePath(QStringLiteral("wy/do_banku.mem")));
        const auto nieczytelna = [&] {
            return BladPliku(75, QStringLiteral("Nie można odczytać pliku ") + mail.fileName() + QStringLiteral(": ") +
                                     mail.errorString(), QStringLiteral("Transmisja"));
        };
        if (mail.exists()) {
            if (!mail.open(QIODevice::ReadOnly)) throw nieczytelna();
            poczta = mail.readAll();
            if (mail.error() != QFileDevice::NoError) throw nieczytelna();
        }
        // The key file that enciphered this attempt's package is the one its answer opens with.
        PaczkaWychodzi(db::Env().dbBaza(), przebieg_.numer, poczta, Teraz(), G().PlikRSA);
        wToku_ = true;
        return true;
    } catch (const std::exception& e) {
        ObslugaBledu(QStringLiteral("Transmisja danych PaczkaWychodzi"), e);
    }
    // Unrecorded, the package must not go: the link is dropped before its first byte.
    if (gniazdo_) {
        gniazdo_->disconnect(this);
        gniazdo_->abort();
    }
    if (port_ && port_->isOpen()) port_->close();
    pokaz(widok.status, QStringLiteral("Błąd"));
    zakoncz(Koniec::BrakZapisuWyjscia);
    return false;
}

Sesja::Sesja(UstawieniaSesji u, UslugiTransmisji uslugi, PrzebiegTransmisji& przebieg, QObject* rodzic)
    : QObject(rodzic), u_(std::move(u)), uslugi_(std::move(uslugi)), przebieg_(przebieg) {
    zegar_.start();
    // The timers are the session's children: what runs them can be found from the session.
    for (QTimer* t : {&timer4_, &timer1_, &timer2_, &timer3_, &timer6_, &timerCiszy_, &timerWysylki_}) t->setParent(this);
    timer4_.setSingleShot(true);
    timer4_.setInterval(u_.medium.tcp ? u_.taktTcp : u_.taktModemu);
    connect(&timer4_, &QTimer::timeout, this, &Sesja::takt);
    timer1_.setInterval(100);
    connect(&timer1_, &QTimer::timeout, this, [this] {
        if (widok.zegar) widok.zegar(teraz() - startPolaczenia_);
    });
    timer2_.setSingleShot(true);
    timer2_.setInterval(u_.zwlokaUtratyNosnej);
    connect(&timer2_, &QTimer::timeout, this, [this] {
        timer1_.stop();
        if (widok.zegar) widok.zegar(-1);
        termin_ = teraz();
        stan_ = -1;
    });
    timer3_.setInterval(u_.medium.tcp ? u_.zwlokaZamkniecia : u_.powtorzenieKonca);
    connect(&timer3_, &QTimer::timeout, this, &Sesja::zadanieKonca);
    timer6_.setSingleShot(true);
    timer6_.setInterval(u_.zwlokaObrobki);
    connect(&timer6_, &QTimer::timeout, this, &Sesja::obrob);
    timerCiszy_.setSingleShot(true);
    timerCiszy_.setInterval(u_.limitCiszyTcp);
    connect(&timerCiszy_, &QTimer::timeout, this, &Sesja::cisza);
    timerWysylki_.setSingleShot(true);
    connect(&timerWysylki_, &QTimer::timeout, this, &Sesja::wyslijPaczkeTcp);
}

Sesja::~Sesja() {
    anulowano_ = true;
    for (QEventLoop* p : petle_) p->quit();
    if (plik_.isOpen()) plik_.close();
    if (gniazdo_) {
        gniazdo_->disconnect(this);
        gniazdo_->abort();
    }
    if (port_) {
        port_->disconnect(this);
        port_->close();
    }
}

QString Sesja::sciezka(const char* plik) const { return QDir(u_.katalog).filePath(QLatin1String(plik)); }

void Sesja::czekaj(int ms) {
    if (anulowano_ || ms <= 0) return;
    QEventLoop petla;
    QTimer::singleShot(ms, &petla, &QEventLoop::quit);
    petle_.append(&petla);
    petla.exec();
    petle_.removeOne(&petla);
}

bool Sesja::start() {
    trwa_ = true;
    mozeZamknac_ = true;
    if (!u_.medium.tcp) {
        pokaz(widok.status, QStringLiteral("Otwieranie portu"));
        port_ = std::make_unique<QSerialPort>();
        port_->setPortName(UrzadzeniePortu(u_.portModemu));
        port_->setBaudRate(u_.szybkoscModemu);
        port_->setParity(QSerialPort::NoParity);
        port_->setDataBits(QSerialPort::Data8);
        port_->setStopBits(QSerialPort::OneStop);
        connect(port_.get(), &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) { bladPortu(e); });
        if (!wywolaniePortu([this] { return port_->open(QIODevice::ReadWrite); })) {
            portNiedostepny();
            zakoncz(Koniec::BrakPortu);
            return false;
        }
        if (!wywolaniePortu([this] { return port_->setFlowControl(QSerialPort::HardwareControl); })) {
            Beep();
            pokaz(widok.status, QStringLiteral("Błąd"));
            MsgBox(QStringLiteral("Nie można ustawić kontroli RTS/CTS !"));
            zakoncz(Koniec::BrakPortu);
            return false;
        }
        // Whether the port reports its lines is learned once, before the first tick.
        QString opis;
        const auto linie = [this] {
            static_cast<void>(port_->pinoutSignals());
            return true;
        };
        if (!wywolaniePortu(linie, &opis)) bezLiniiModemu(opis);
    }
    stan_ = -1;
    licznikBledow_ = 0;
    termin_ = teraz() + 2000;
    nastepnyTakt();
    return true;
}

void Sesja::nastepnyTakt() {
    if (zakonczona_ || obrobkaRuszyla_) return;
    // On TCP the tick is the pause before an attempt; the modem's ticks drive its state.
    if (u_.medium.tcp) timer4_.start(clock().pauza(u_.taktTcp));
    else timer4_.start();
}

void Sesja::anuluj() {
    anulowano_ = true;
    for (QTimer* t : {&timer4_, &timer1_, &timer2_, &timer3_, &timer6_, &timerCiszy_, &timerWysylki_}) t->stop();
    for (QEventLoop* p : petle_) p->quit();
    if (gniazdo_) gniazdo_->abort();
    if (port_ && port_->isOpen()) port_->close();
    if (plik_.isOpen()) plik_.close();
    trwa_ = false;
}

void Sesja::ponow() {
    if (zakonczona_ || anulowano_ || odpowiedzNadchodzi_ || odpowiedzOdebrana_) return;
    timer3_.stop();
    stan_ = -1;
    nastepnyTakt();
}

void Sesja::zakoncz(Koniec k) {
    for (QTimer* t : {&timer4_, &timer1_, &timer2_, &timer3_, &timer6_, &timerCiszy_, &timerWysylki_}) t->stop();
    if (plik_.isOpen()) plik_.close();
    zakonczona_ = true;
    trwa_ = false;
    emit zakonczona(k);
}

void Sesja::takt() {
    timer4_.stop();
    if (zakonczona_ || obrobkaRuszyla_) return;
    if (anulowano_) {
        rozlacz();
        return;
    }
    if (u_.medium.tcp) {
        // A tick asked for before the bank began to answer ("&Kolejna próba" while the bank
        // was awaited) is void once it has: the answer being received is not cut, and the
        // package is not sent again.
        if (odpowiedzNadchodzi_ || odpowiedzOdebrana_) return;
        taktTcp();
        return;
    }
    taktModemu();
    if (!zakonczona_ && !anulowano_ && stan_ != 100 && port_) timer4_.start();
}

void Sesja::zwloka() {
    if (nrProby_ < 2 || u_.zwlokaProbyMs <= 0) return;
    QElapsedTimer t;
    t.start();
    while (!anulowano_ && t.elapsed() < u_.zwlokaProbyMs) {
        const qint64 reszta = u_.zwlokaProbyMs - t.elapsed();
        pokaz(widok.status, QStringLiteral("Status: zwłoka ") + QString::number(reszta / 1000.0, 'f', 1));
        czekaj(static_cast<int>(std::min<qint64>(100, reszta)));
    }
}

bool Sesja::nowaProba() {
    // Whatever asks for it, no attempt follows one in which the bank began to answer.
    if (odpowiedzNadchodzi_) {
        odpowiedzPrzerwana();
        return false;
    }
    ++nrProby_;
    if (nrProby_ > u_.liczbaProb) {
        pokaz(widok.naglowek, QStringLiteral("Połączenie nieudane !"));
        stan_ = 100;
        MsgBox(QStringLiteral("Połączenie nieudane !"), Przyciski::OK, Ikona::Stop);
        zakoncz(Koniec::Nieudana);
        return false;
    }
    zwloka();
    if (anulowano_) return false;
    if (widok.postep1) widok.postep1(0, maks1_);
    if (widok.postep2) widok.postep2(0, maks2_);
    bool spakowano = false;
    try {
        spakowano = uslugi_.PakujAndSzyfruj(nrProby_);
    } catch (const std::exception& e) {
        ObslugaBledu(QStringLiteral("Transmisja danych PakujAndSzyfruj"), e);
    }
    if (anulowano_) return false;
    if (!spakowano) {
        zakoncz(Koniec::BladPakowania);
        return false;
    }
    pokaz(widok.naglowek, QStringLiteral("Próba %1/%2").arg(nrProby_).arg(u_.liczbaProb));
    if (widok.ponowienie) widok.ponowienie(nrProby_ < u_.liczbaProb);
    bufor_.clear();
    return true;
}

void Sesja::odpowiedzNadchodzi() {
    if (odpowiedzNadchodzi_) return;
    odpowiedzNadchodzi_ = true;
    db::punktPrzerwania("odpowiedz-nadchodzi");
    if (widok.ponowienie) widok.ponowienie(false);
}

void Sesja::bezOdpowiedzi() {
    for (QTimer* t : {&timer4_, &timer1_, &timer2_, &timer3_, &timer6_, &timerCiszy_, &timerWysylki_}) t->stop();
    if (plik_.isOpen()) plik_.close();
    stanPliku_ = 0;
    stan_ = 100;
    if (widok.oczekiwanie) widok.oczekiwanie(false);
    if (widok.zegar) widok.zegar(-1);
    // No event of the link may start an attempt or a box from here on.
    if (gniazdo_) {
        gniazdo_->disconnect(this);
        gniazdo_->abort();
    }
    if (port_) port_->disconnect(this);
}

bool Sesja::otworzPlikOdpowiedzi(qint64 rozmiar) {
    if (plik_.isOpen()) plik_.close();
    plik_.setFileName(sciezka("$bank.lrq"));
    // Made anew: a name the answer of an earlier run still has (o<n>.lrq) is not written through.
    QFile::remove(plik_.fileName());
    if (przebieg_.numer > 0) {
        try {
            ZapowiedzOdpowiedz(u_.katalog, przebieg_.numer, rozmiar);
        } catch (const std::exception& e) {
            // Only a kill right after the last byte needs it; the answer is received all the same.
            ZapiszAwarie(QStringLiteral("Transmisja danych ZapowiedzOdpowiedz ") + opisBledu(e).opis);
        }
    }
    if (!plik_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        odpowiedzNieZapisana();
        return false;
    }
    plik_.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    stanPliku_ = 2;
    return true;
}

void Sesja::odpowiedzNieZapisana() {
    const QString plik = plik_.fileName();
    const QString przyczyna = przyczynaZapisu(plik_);
    bezOdpowiedzi();
    if (port_) rozlacz();
    pokaz(widok.status, QStringLiteral("Status: Nie można zapisać pliku ") + plik);
    Beep();
    MsgBox(QStringLiteral("Nie można zapisać odpowiedzi banku w pliku %1: %2.\r\n"
                          "Bank otrzymał już paczkę tej transmisji, więc nie zostanie ona wysłana ponownie; "
                          "połączenie zostało zakończone bez odpowiedzi. Sprawdź wolne miejsce na dysku "
                          "i prawa do folderu %3.")
               .arg(plik, przyczyna, QDir::toNativeSeparators(QFileInfo(plik).absolutePath())),
           Przyciski::OK, Ikona::Stop);
    zakoncz(Koniec::BrakZapisuOdpowiedzi);
}

void Sesja::odpowiedzPrzerwana(const QString& opis) {
    if (zakonczona_ || anulowano_) return;
    // The modem has hung up already: the attempt that would follow begins with that.
    bezOdpowiedzi();
    if (widok.ponowienie) widok.ponowienie(false);
    Beep();
    // One box says it, with what becomes of the package, once the launch has settled it.
    przebieg_.odpowiedzPrzerwana =
        QStringLiteral("Połączenie z bankiem zostało przerwane w czasie odbioru jego odpowiedzi%1. Bank otrzymał już "
                       "paczkę tej transmisji, więc nie zostanie ona wysłana ponownie.")
            .arg(opis.isEmpty() ? QString() : QStringLiteral(" (opis systemu: ") + opis + QLatin1Char(')'));
    pokaz(widok.status, QStringLiteral("Połączenie z bankiem przerwane w czasie odbioru odpowiedzi"));
    ZapiszAwarie(QStringLiteral("Transmisja danych ") + przebieg_.odpowiedzPrzerwana);
    zakoncz(Koniec::OdpowiedzPrzerwana);
}

void Sesja::odpowiedzKompletna() {
    if (odpowiedzOdebrana_) return;
    odpowiedzOdebrana_ = true;
    // Before anything else runs the answer is kept under the transmission's number: a
    // program killed from here on finds it at its next start and applies it.
    if (stanPliku_ == 3 && przebieg_.numer > 0) {
        try {
            ZachowajOdpowiedz(u_.katalog, przebieg_.numer);
        } catch (const std::exception& e) {
            // The processing that follows keeps it in the archive, or says why it cannot.
            ZapiszAwarie(QStringLiteral("Transmisja danych ZachowajOdpowiedz ") + opisBledu(e).opis);
        }
        db::punktPrzerwania("odpowiedz-zachowana");
    }
    if (widok.ponowienie) widok.ponowienie(false);
}

void Sesja::obrob() {
    for (QTimer* t : {&timer4_, &timer1_, &timer2_, &timer3_, &timer6_, &timerCiszy_, &timerWysylki_}) t->stop();
    if (zakonczona_ || anulowano_ || obrobkaRuszyla_) return;
    obrobkaRuszyla_ = true;
    odpowiedzKompletna();
    // The events that run between the processing's steps must not reach the link: the
    // line is done with, and no fault of it may start an attempt or a box.
    if (gniazdo_) gniazdo_->disconnect(this);
    if (port_) port_->disconnect(this);
    if (widok.obrobka) widok.obrobka();
    mozeZamknac_ = false;
    KontekstObrobki k;
    k.numerTransmisji = przebieg_.numer;
    k.plikBanku = sciezka("$bank.lrq");
    k.czasPolaczeniaMs = teraz() - startPolaczenia_;
    k.tcp = u_.medium.tcp;
    k.status = widok.status;
    k.postep = widok.postep3;
    k.okno = oknoObrobki;
    k.przedKrokiem = przedKrokiemObrobki;
    bool obrobiono = false;
    try {
        obrobiono = uslugi_.ObrobDaneZwrotne(k);
    } catch (const std::exception& e) {
        ObslugaBledu(QStringLiteral("Transmisja danych ObrobDaneZwrotne"), e);
    }
    mozeZamknac_ = true;
    if (obrobiono) przebieg_.odpowiedzObrobiona = true;
    zakoncz(obrobiono ? Koniec::Obrobiono : Koniec::ObrobkaNieudana);
}

void Sesja::zadanieKonca() {
    if (u_.medium.tcp) {
        timer3_.stop();
        if (gniazdo_ && gniazdo_->state() == QAbstractSocket::ConnectedState) gniazdo_->disconnectFromHost();
        return;
    }
    if (port_ && port_->isOpen() && !anulowano_) port_->write(ZadanieKonca());
}

} // namespace klient::transmisja
