#pragma once
// The bank's side of both links, written from the protocol, for the session tests: a
// TCP server in the test process, and a modem at the master end of a pseudo-terminal
// that answers AT commands and speaks the block protocol.
#include "transmission/ProtokolModemu.h"
#include "transmission/ProtokolTcp.h"

#include <QByteArray>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <pty.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace klient::test {

// The test library's enciphering: a package names the key that enciphered it before its
// plain data, so that it opens with that key alone, as a real one does. The test bank
// reads the name off the client's package and answers under the same key; a package
// without one (a session that enciphers nothing) is answered plain.
namespace szyfr {
inline QByteArray zaszyfruj(const QByteArray& klucz, const QByteArray& dane) { return "KLUCZ " + klucz.toHex() + '\n' + dane; }
// The key and the plain data of an enciphered package; nothing for a plain one.
inline std::optional<std::pair<QByteArray, QByteArray>> rozszyfruj(const QByteArray& paczka) {
    const qsizetype koniec = paczka.indexOf('\n');
    if (!paczka.startsWith("KLUCZ ") || koniec < 0) return std::nullopt;
    return std::pair{QByteArray::fromHex(paczka.mid(6, koniec - 6)), paczka.mid(koniec + 1)};
}
// The bank takes `paczka` (left plain) and gives its answer `odpowiedz` under the package's key.
inline QByteArray odpowiedzNa(QByteArray& paczka, const QByteArray& odpowiedz) {
    const auto r = rozszyfruj(paczka);
    if (!r) return odpowiedz;
    paczka = r->second;
    return zaszyfruj(r->first, odpowiedz);
}
} // namespace szyfr

enum class Zachowanie {
    Wzorowe,          // takes the package, answers, and takes the end acknowledgement
    ZrywaWPolowie,    // drops the line in the middle of the package
    ZrywaPrzedKoncem, // TCP: drops the line once every byte of the package is in, before its end word
    KrotkaOdpowiedz,  // answers fewer bytes than it announced
    ZlyNaglowek,      // TCP: a broken announcement; modem: a damaged header first
    Milczy,           // takes the package and never answers
    Odmawia,          // TCP: refuses with "ZRYWAM"
    ZnikaPoOdpowiedzi,  // modem: the port goes away once the whole answer is acknowledged
    ZamykaBezKonca,     // TCP: answers whole, then closes the line without its end word
    ZamykaPoKoncu,      // TCP: answers whole with its end word and closes the line at once
    ZrywaPoKoncu,       // TCP: answers whole with its end word and resets the line at once
    NaZadanie,          // TCP: takes the package and sends what the test gives (`wyslij`)
    ZrywaPrzedZnacznikiem, // modem: drops the line (NO CARRIER) after the whole answer, before its end marker
    ZrywaPoZapowiedzi,     // TCP: drops the line right after its announcement; modem: after its header
    ZrywaWPolowieOdpowiedzi, // drops the line in the middle of its answer
};

class BankTcp : public QObject {
public:
    BankTcp(Zachowanie z, QByteArray odpowiedz) : z_(z), odpowiedz_(std::move(odpowiedz)) {
        serwer.listen(QHostAddress::LocalHost);
        QObject::connect(&serwer, &QTcpServer::newConnection, this, [this] {
            klient_ = serwer.nextPendingConnection();
            ++polaczen;
            surowe_.clear();
            odpowiedziano_ = false;
            QObject::connect(klient_, &QTcpSocket::readyRead, this, [this, k = klient_] { czytaj(k); });
        });
    }
    quint16 port() const { return serwer.serverPort(); }

    QTcpServer serwer;
    int polaczen = 0;
    QByteArray paczka;           // the package of the last connection that sent it whole
    QList<QByteArray> paczki;    // every package received whole, in order
    void ustawOdpowiedz(QByteArray o) { odpowiedz_ = std::move(o); }
    void ustawZachowanie(Zachowanie z) { z_ = z; }
    QByteArray poKoncu;          // what came after the answer
    std::function<void()> poPaczce;   // NaZadanie: the package and its end word came
    // Sends to the client of the last connection.
    void wyslij(const QByteArray& b) {
        if (klient_) klient_->write(b);
    }

private:
    void czytaj(QTcpSocket* k) {
        surowe_ += k->readAll();
        if (surowe_.size() < transmisja::DlugoscZapowiedzi) return;
        const qint64 rozmiar = *transmisja::RozmiarZZapowiedzi(surowe_.left(transmisja::DlugoscZapowiedzi));
        const qint64 koniecPaczki = transmisja::DlugoscZapowiedzi + rozmiar;
        if (z_ == Zachowanie::ZrywaWPolowie && surowe_.size() > transmisja::DlugoscZapowiedzi + rozmiar / 2) {
            k->abort();
            return;
        }
        // The client has handed the last piece over; the line goes before the bank takes it.
        if (z_ == Zachowanie::ZrywaPrzedKoncem && surowe_.size() >= koniecPaczki) {
            k->abort();
            return;
        }
        if (odpowiedziano_) {
            poKoncu = surowe_.mid(koniecSlowa_);
            return;
        }
        // The end word counts only after the announced bytes.
        const qsizetype slowo = surowe_.indexOf("KONIEC", koniecPaczki);
        if (slowo < 0) return;
        paczka = surowe_.mid(transmisja::DlugoscZapowiedzi, rozmiar);
        const QByteArray wysylana = szyfr::odpowiedzNa(paczka, odpowiedz_);
        paczki << paczka;
        odpowiedziano_ = true;
        koniecSlowa_ = slowo + 6;
        poKoncu = surowe_.mid(koniecSlowa_);
        const QByteArray zapowiedz = transmisja::ZapowiedzTcp(wysylana.size());
        switch (z_) {
        case Zachowanie::Wzorowe:
        case Zachowanie::ZrywaWPolowie:
        case Zachowanie::ZrywaPrzedKoncem:
            k->write(zapowiedz.left(11));   // the announcement in two pieces
            k->flush();
            k->write(zapowiedz.mid(11) + wysylana + "KONIEC");
            break;
        case Zachowanie::KrotkaOdpowiedz:
            k->write(zapowiedz + wysylana.left(wysylana.size() / 2) + "KONIEC");
            break;
        case Zachowanie::ZrywaPoZapowiedzi:
        case Zachowanie::ZrywaWPolowieOdpowiedzi:
            // Closed, not reset: a reset could throw away what the client has not read yet.
            k->write(zapowiedz + wysylana.left(z_ == Zachowanie::ZrywaPoZapowiedzi ? 0 : wysylana.size() / 2));
            k->disconnectFromHost();
            break;
        case Zachowanie::ZlyNaglowek:
            k->write("ACCEPT??????????????");
            break;
        case Zachowanie::ZamykaBezKonca:
            k->write(zapowiedz + wysylana);
            k->disconnectFromHost();
            break;
        case Zachowanie::ZamykaPoKoncu:
        case Zachowanie::ZrywaPoKoncu:
            k->write(zapowiedz + wysylana + "KONIEC");
            k->flush();
            if (z_ == Zachowanie::ZrywaPoKoncu) {
                // No lingering: the line goes with a reset, not a close.
                const linger l{1, 0};
                ::setsockopt(static_cast<int>(k->socketDescriptor()), SOL_SOCKET, SO_LINGER, &l, sizeof l);
            }
            k->close();
            break;
        case Zachowanie::NaZadanie:
            if (poPaczce) poPaczce();
            break;
        case Zachowanie::Milczy:
        case Zachowanie::ZrywaPrzedZnacznikiem:
            break;
        case Zachowanie::Odmawia:
            k->write("ZRYWAM");
            break;
        }
    }

    Zachowanie z_;
    QByteArray odpowiedz_;
    QTcpSocket* klient_ = nullptr;
    QByteArray surowe_;
    bool odpowiedziano_ = false;
    qsizetype koniecSlowa_ = 0;
};

// The modem and the bank behind it, on a thread of its own.
class BankModem {
public:
    BankModem(Zachowanie z, QByteArray odpowiedz) : z_(z), odpowiedz_(std::move(odpowiedz)) {
        char nazwa[128] = {};
        if (::openpty(&master_, &slave_, nazwa, nullptr, nullptr) == 0) sciezka = QString::fromLocal8Bit(nazwa);
        watek_ = std::thread([this] { petla(); });
    }
    ~BankModem() {
        stop_ = true;
        watek_.join();
        ::close(master_);
        ::close(slave_);
    }
    QString sciezka;   // the slave end, the client's "port"
    // A link to the port that goes with it (ZnikaPoOdpowiedzi).
    void ustawDowiazanie(const QString& d) { std::lock_guard l(m_); dowiazanie_ = d; }

    QByteArray paczka() { std::lock_guard l(m_); return paczka_; }
    QList<QByteArray> paczki() { std::lock_guard l(m_); return paczki_; }   // every package received whole
    std::atomic<int> polaczen{0};
    std::atomic<int> prosbOPowtorzenie{0};
    std::atomic<bool> potwierdzonoKoniec{false};
    std::atomic<int> rozlaczen{0};

private:
    enum class Faza { Polecenia, Naglowek, Bloki, CzekaNaC, Odpowiedz, Koniec, Nic };

    void pisz(const QByteArray& b) {
        qsizetype z = 0;
        while (z < b.size()) {
            const ssize_t n = ::write(master_, b.constData() + z, static_cast<size_t>(b.size() - z));
            if (n <= 0) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); continue; }
            z += n;
        }
    }
    QByteArray naglowekBanku(bool dobry) {
        const QByteArray pole = QByteArray::number(wysylana_.size()).rightJustified(9, ' ');
        const char lcr = static_cast<char>(transmisja::Lcr(pole) + (dobry ? 0 : 1));
        return QByteArray(1, lcr) + "aAaA" + pole;
    }
    void blokOdpowiedzi() {
        const QByteArray dane = wysylana_.mid((nrWysylany_ - 1) * transmisja::DaneBloku, transmisja::DaneBloku);
        pisz(transmisja::XmoBlock(dane, nrWysylany_));
    }

    void petla() {
        QByteArray bufor;
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0) continue;
            char b[4096];
            const ssize_t n = ::read(master_, b, sizeof b);
            if (n <= 0) { std::this_thread::sleep_for(std::chrono::milliseconds(5)); continue; }
            bufor.append(b, n);
            krok(bufor);
        }
    }

    void krok(QByteArray& bufor) {
        using namespace transmisja;
        switch (faza_) {
        case Faza::Polecenia:
            for (qsizetype cr = bufor.indexOf('\r'); cr >= 0; cr = bufor.indexOf('\r')) {
                const QByteArray linia = bufor.left(cr);
                bufor.remove(0, cr + 1);
                if (linia.contains("ATD")) {
                    ++polaczen;
                    pisz("\r\nCONNECT 33600\r\n");
                    faza_ = Faza::Naglowek;
                    return;
                }
                if (linia.contains("ATH")) ++rozlaczen;
                pisz("\r\nOK\r\n");
            }
            return;
        case Faza::Naglowek: {
            const qsizetype a = bufor.indexOf("aAaA");
            if (a < 11 || bufor.size() < a + 13) return;
            const QByteArray pole = bufor.mid(a + 4, 9);
            rozmiar_ = pole.trimmed().toLongLong();
            bufor.clear();
            odebrane_.clear();
            nrOczekiwany_ = 1;
            faza_ = Faza::Bloki;
            pisz("C");
            return;
        }
        case Faza::Bloki:
            while (bufor.size() >= DlugoscBloku) {
                const qsizetype stx = bufor.indexOf(ZnakSTX);
                if (stx < 0) { bufor.clear(); return; }
                bufor.remove(0, stx);
                if (bufor.size() < DlugoscBloku) return;
                if (SprawdzBlok(bufor.left(DlugoscBloku)) != nrOczekiwany_ % 255) { bufor.remove(0, 1); continue; }
                odebrane_.append(bufor.mid(3, static_cast<int>(std::min<qint64>(DaneBloku, rozmiar_ - odebrane_.size()))));
                bufor.remove(0, DlugoscBloku);
                ++nrOczekiwany_;
                if (z_ == Zachowanie::ZrywaWPolowie && odebrane_.size() * 2 >= rozmiar_) {
                    pisz("\r\nNO CARRIER\r\n");
                    faza_ = Faza::Polecenia;
                    bufor.clear();
                    return;
                }
                if (odebrane_.size() < rozmiar_) { pisz(QByteArray(1, ZnakACK)); continue; }
                {
                    std::lock_guard l(m_);
                    wysylana_ = szyfr::odpowiedzNa(odebrane_, odpowiedz_);
                    paczka_ = odebrane_;
                    paczki_ << odebrane_;
                }
                if (z_ == Zachowanie::Milczy) { pisz(QByteArray(1, ZnakACK)); faza_ = Faza::Nic; return; }
                // The header goes out with the last ACK.
                pisz(QByteArray(1, ZnakACK) + naglowekBanku(z_ != Zachowanie::ZlyNaglowek));
                faza_ = Faza::CzekaNaC;
                bufor.clear();
                return;
            }
            return;
        case Faza::CzekaNaC:
            if (bufor.contains(ZnakPowtorz)) {
                ++prosbOPowtorzenie;
                bufor.clear();
                pisz(naglowekBanku(true));
                return;
            }
            if (bufor.contains(ZnakStart)) {
                bufor.clear();
                if (z_ == Zachowanie::ZrywaPoZapowiedzi || z_ == Zachowanie::ZrywaWPolowieOdpowiedzi) {
                    // Half of the first answer block, whatever the answer's size, then the line goes.
                    if (z_ == Zachowanie::ZrywaWPolowieOdpowiedzi) {
                        const QByteArray blok = XmoBlock(wysylana_.left(DaneBloku), 1);
                        pisz(blok.left(blok.size() / 2));
                    }
                    pisz("\r\nNO CARRIER\r\n");
                    faza_ = Faza::Polecenia;
                    return;
                }
                nrWysylany_ = 1;
                if (wysylana_.isEmpty()) {
                    poOdpowiedzi();
                    return;
                }
                faza_ = Faza::Odpowiedz;
                blokOdpowiedzi();
            }
            return;
        case Faza::Odpowiedz:
            if (bufor.contains(ZnakNAK)) { bufor.clear(); blokOdpowiedzi(); return; }
            if (!bufor.contains(ZnakACK)) return;
            bufor.clear();
            if (nrWysylany_ * DaneBloku >= wysylana_.size()) {
                poOdpowiedzi();
                return;
            }

            ++nrWysylany_;
            blokOdpowiedzi();
            return;
        case Faza::Koniec:
            if (bufor.contains("QUELTWAITQUELTEND")) {
                potwierdzonoKoniec = true;
                // The end marker and the line going down arrive in one read.
                pisz("QUELTEND\r\nNO CARRIER\r\n");
                faza_ = Faza::Polecenia;
                bufor.clear();
            }
            return;
        case Faza::Nic:
            bufor.clear();
            return;
        }
    }

    // The whole answer went: the end marker is awaited, unless the bank goes first.
    void poOdpowiedzi() {
        faza_ = Faza::Koniec;
        if (z_ == Zachowanie::ZnikaPoOdpowiedzi) znikniecie();
        if (z_ == Zachowanie::ZrywaPrzedZnacznikiem) {
            pisz("\r\nNO CARRIER\r\n");
            faza_ = Faza::Polecenia;
        }
    }

    // The device goes: its link is removed and both ends are closed, so the client's
    // port reports a fault on its next read and cannot be opened again.
    void znikniecie() {
        {
            std::lock_guard l(m_);
            if (!dowiazanie_.isEmpty()) ::unlink(QFile::encodeName(dowiazanie_).constData());
        }
        ::close(master_);
        ::close(slave_);
        master_ = slave_ = -1;
        faza_ = Faza::Nic;
    }

    Zachowanie z_;
    QByteArray odpowiedz_;
    QByteArray wysylana_;   // the answer to the package received, under its key
    QString dowiazanie_;
    int master_ = -1, slave_ = -1;
    std::thread watek_;
    std::atomic<bool> stop_{false};
    std::mutex m_;
    QByteArray paczka_, odebrane_;
    QList<QByteArray> paczki_;
    Faza faza_ = Faza::Polecenia;
    qint64 rozmiar_ = 0;
    int nrOczekiwany_ = 1;
    int nrWysylany_ = 1;
};

} // namespace klient::test
