// A TCP session over loopback carrying a 5 MB package out and a 5 MB answer back,
// against the raw transfer of the same bytes over a bare socket pair. The pauses the
// link prescribes (50 ms after every 512-byte send, 1 s before the end word, the 10 ms
// close and the 1 s before the processing) are set to zero here and reported
// separately as `pauzy_s`: they alone would take that long on top of the measured time.
#include "transmission/ProtokolTcp.h"
#include "transmission/Sesja.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

using namespace klient::transmisja;

constexpr int Rozmiar = 5 * 1024 * 1024;

QByteArray bajty(int n, int ziarno) {
    QByteArray b(n, '\0');
    quint32 x = static_cast<quint32>(ziarno) + 1;
    for (int i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        b[i] = static_cast<char>(x >> 16);
    }
    return b;
}

QCoreApplication& aplikacja() {
    static int argc = 1;
    static char nazwa[] = "bench";
    static char* argv[] = {nazwa, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// The bank: takes the announced package and the end word, answers with its own.
class Bank : public QObject {
public:
    explicit Bank(QByteArray odpowiedz) : odpowiedz_(std::move(odpowiedz)) {
        serwer.listen(QHostAddress::LocalHost);
        connect(&serwer, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* k = serwer.nextPendingConnection();
            surowe_.clear();
            connect(k, &QTcpSocket::readyRead, this, [this, k] {
                surowe_ += k->readAll();
                if (surowe_.size() < DlugoscZapowiedzi) return;
                const qint64 r = *RozmiarZZapowiedzi(surowe_.left(DlugoscZapowiedzi));
                if (surowe_.indexOf(SlowoKonca, DlugoscZapowiedzi + r) < 0) return;
                surowe_.clear();
                k->write(ZapowiedzTcp(odpowiedz_.size()) + odpowiedz_ + SlowoKonca);
            });
        });
    }
    QTcpServer serwer;

private:
    QByteArray odpowiedz_;
    QByteArray surowe_;
};

void BM_SesjaTcp(benchmark::State& state) {
    aplikacja();
    QTemporaryDir katalog;
    const QByteArray paczka = bajty(Rozmiar, 1);
    {
        QFile f(QDir(katalog.path()).filePath(QStringLiteral("$klient.lrq")));
        f.open(QIODevice::WriteOnly);
        f.write(paczka);
    }
    Bank bank(bajty(Rozmiar, 2));
    UstawieniaSesji u;
    u.medium.tcp = true;
    u.medium.adresTcp = QStringLiteral("127.0.0.1");
    u.medium.portTcp = bank.serwer.serverPort();
    u.katalog = katalog.path();
    u.liczbaProb = 1;
    u.taktTcp = 0;
    u.pauzaPaczkiTcp = 0;
    u.pauzaKoncaTcp = 0;
    u.zwlokaZamkniecia = 0;
    u.zwlokaObrobki = 0;
    UslugiTransmisji uslugi;
    uslugi.PakujAndSzyfruj = [](int) { return true; };
    uslugi.ObrobDaneZwrotne = [](const KontekstObrobki&) { return true; };
    for (auto _ : state) {
        PrzebiegTransmisji p;
        Sesja s(u, uslugi, p);
        QEventLoop petla;
        bool obrobiono = false;
        QObject::connect(&s, &Sesja::zakonczona, &petla, [&](Sesja::Koniec k) {
            obrobiono = k == Sesja::Koniec::Obrobiono;
            petla.quit();
        });
        s.start();
        petla.exec();
        if (!obrobiono) state.SkipWithError("session failed");
    }
    const double wysylek = (Rozmiar + PaczkaTcp - 1) / PaczkaTcp;
    state.counters["pauzy_s"] = wysylek * 0.050 + 1.0 + 0.010 + 1.0;
    state.SetBytesProcessed(state.iterations() * 2LL * Rozmiar);
}
BENCHMARK(BM_SesjaTcp)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes each way over a bare socket pair, nothing else.
void BM_SurowyTransfer(benchmark::State& state) {
    aplikacja();
    const QByteArray tam = bajty(Rozmiar, 1);
    const QByteArray zpowrotem = bajty(Rozmiar, 2);
    QTcpServer serwer;
    serwer.listen(QHostAddress::LocalHost);
    for (auto _ : state) {
        QTcpSocket klient;
        QTcpSocket* strona = nullptr;
        QByteArray uSerwera, uKlienta;
        QEventLoop petla;
        QObject::connect(&serwer, &QTcpServer::newConnection, &petla, [&] {
            strona = serwer.nextPendingConnection();
            QObject::connect(strona, &QTcpSocket::readyRead, &petla, [&] {
                uSerwera += strona->readAll();
                if (uSerwera.size() == Rozmiar) strona->write(zpowrotem);
            });
        });
        QObject::connect(&klient, &QTcpSocket::connected, &petla, [&] { klient.write(tam); });
        QObject::connect(&klient, &QTcpSocket::readyRead, &petla, [&] {
            uKlienta += klient.readAll();
            if (uKlienta.size() == Rozmiar) petla.quit();
        });
        klient.connectToHost(QHostAddress::LocalHost, serwer.serverPort());
        petla.exec();
        serwer.disconnect(&petla);
        if (strona) strona->deleteLater();
    }
    state.SetBytesProcessed(state.iterations() * 2LL * Rozmiar);
}
BENCHMARK(BM_SurowyTransfer)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
