// Whole sessions against the bank's side of each link, and the faults of each link:
// every one ends in its state within its deadline, and the database afterwards marks
// exactly what may have reached the bank.
#include "BankTestowy.h"
#include "BazaTransmisji.h"

#include "common/NumerTransmisji.h"
#include "transmission/StanWysylki.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace klient::test {
namespace {

using transmisja::Sesja;

class SesjaTest : public BazaTransmisji {
protected:
    // Prepares the package rows as the window does and settles them after the session.
    QList<qint64> rozliczenie(const transmisja::PrzebiegTransmisji& p) {
        transmisja::ZakonczWysylke(baza(), p);
        return numeryPrzelewow();
    }
    // A session against a bank that behaves as told, run to its end.
    struct WynikSesji {
        Sesja::Koniec koniec{};
        transmisja::PrzebiegTransmisji przebieg;
        bool bazaZgodna = false;
        qint64 ms = 0;
    };
    WynikSesji sesjaModemowa(BankModem& bank) {
        auto u = ustawienia(false);
        u.portModemu = bank.sciezka;
        return sesja(u);
    }
    WynikSesji sesjaTcp(BankTcp& bank) {
        auto u = ustawienia(true);
        u.medium.portTcp = bank.port();
        return sesja(u);
    }
    WynikSesji sesja(const transmisja::UstawieniaSesji& u) {
        WynikSesji w;
        w.przebieg = przebieg();
        Sesja s(u, uslugi, w.przebieg);
        QElapsedTimer czas;
        czas.start();
        EXPECT_TRUE(przeprowadz(s, w.koniec));
        w.ms = czas.elapsed();
        w.bazaZgodna = s.bazaZgodna();
        return w;
    }
    transmisja::PrzebiegTransmisji przebieg() {
        transmisja::PrzebiegTransmisji p;
        p.numer = NowyNumerTransmisji(baza());
        uslugi.PrzygotowanieDanych();
        p.danePrzygotowane = true;
        transmisja::PoliczWysylane(baza(), p);
        return p;
    }
};

TEST_F(SesjaTest, CalaSesjaTcp) {
    BankTcp bank(Zachowanie::Wzorowe, odpowiedz);
    const auto w = sesjaTcp(bank);
    EXPECT_EQ(w.koniec, Sesja::Koniec::Obrobiono);
    EXPECT_EQ(bank.paczka, paczka);
    EXPECT_EQ(odebrana, odpowiedz);
    EXPECT_TRUE(w.bazaZgodna);
    // The end acknowledgement went twice.
    QTRY_COMPARE_WITH_TIMEOUT(bank.poKoncu, QByteArray(transmisja::PotwierdzenieKonca).repeated(2), 2000);
}

// The whole answer came and the bank closed the line without its end word: the answer is
// processed, and no attempt follows (it would send the package again).
TEST_F(SesjaTest, CalaOdpowiedzBezSlowaKoncaJestObrabiana) {
    BankTcp bank(Zachowanie::ZamykaBezKonca, odpowiedz);
    const auto w = sesjaTcp(bank);
    EXPECT_EQ(w.koniec, Sesja::Koniec::Obrobiono);
    EXPECT_EQ(odebrana, odpowiedz);
    EXPECT_EQ(bank.polaczen, 1);
    EXPECT_EQ(pakowan, 1);
    EXPECT_TRUE(w.bazaZgodna);
}

struct BladTcp {
    Zachowanie zachowanie;
    bool mogloDotrzec;
    int pauzaPaczki;   // ms between sends: the drop then comes before the last one leaves
};

class BledyTcp : public SesjaTest, public ::testing::WithParamInterface<BladTcp> {};

TEST_P(BledyTcp, KoncziSieWTerminieIZnaczyCoMogloDotrzec) {
    BankTcp bank(GetParam().zachowanie, odpowiedz);
    auto u = ustawienia(true);
    u.medium.portTcp = bank.port();
    u.pauzaPaczkiTcp = GetParam().pauzaPaczki;
    auto p = przebieg();
    Sesja s(u, uslugi, p);
    QElapsedTimer czas;
    czas.start();
    Sesja::Koniec k{};
    ASSERT_TRUE(przeprowadz(s, k, 10000));
    EXPECT_EQ(k, Sesja::Koniec::Nieudana);
    EXPECT_EQ(bank.polaczen, 2);
    EXPECT_EQ(pakowan, 2);   // every attempt packs again
    EXPECT_LT(czas.elapsed(), 5000);
    EXPECT_TRUE(odebrana.isEmpty());
    EXPECT_EQ(dialogi->teksty().last(), QStringLiteral("Połączenie nieudane !"));
    if (GetParam().mogloDotrzec)
        EXPECT_EQ(rozliczenie(p), (QList<qint64>{p.numer, p.numer}));
    else
        EXPECT_EQ(rozliczenie(p), (QList<qint64>{0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Tcp, BledyTcp,
                         ::testing::Values(BladTcp{Zachowanie::ZrywaWPolowie, false, 20},
                                           BladTcp{Zachowanie::KrotkaOdpowiedz, true, 0},
                                           BladTcp{Zachowanie::ZlyNaglowek, true, 0},
                                           BladTcp{Zachowanie::Milczy, true, 0}));

TEST_F(SesjaTest, TcpBezSerweraKonczySieBezPaczkiWBanku) {
    quint16 port = 0;
    {
        QTcpServer wolny;
        wolny.listen(QHostAddress::LocalHost);
        port = wolny.serverPort();
    }
    auto u = ustawienia(true);
    u.medium.portTcp = port;
    auto p = przebieg();
    Sesja s(u, uslugi, p);
    Sesja::Koniec k{};
    ASSERT_TRUE(przeprowadz(s, k, 10000));
    EXPECT_EQ(k, Sesja::Koniec::Nieudana);
    EXPECT_EQ(rozliczenie(p), (QList<qint64>{0, 0}));
}

TEST_F(SesjaTest, OdmowaBankuCzekaNaOperatora) {
    BankTcp bank(Zachowanie::Odmawia, odpowiedz);
    auto u = ustawienia(true);
    u.medium.portTcp = bank.port();
    auto p = przebieg();
    Sesja s(u, uslugi, p);
    QString status;
    s.widok.status = [&](const QString& t) { status = t; };
    QSignalSpy spy(&s, &Sesja::zakonczona);
    ASSERT_TRUE(s.start());
    QTRY_COMPARE_WITH_TIMEOUT(bank.poKoncu, QByteArray("ODMOWAPRZYJETA"), 5000);
    EXPECT_EQ(status, QStringLiteral("Połączenie nie może być zrealizowane, bank odrzucił transmisję"));
    QTest::qWait(u.limitCiszyTcp + 200);
    EXPECT_EQ(bank.polaczen, 1);   // no attempt follows by itself
    EXPECT_TRUE(spy.isEmpty());
    s.anuluj();
}

// The tests' modem sits on a pseudo-terminal, a port without modem lines: the session
// notes that once and runs the call to its end, with no box on the way. Two sessions on
// the same port in one process: the second is not hindered by the first.
TEST_F(SesjaTest, CalaSesjaModemowa) {
    BankModem bank(Zachowanie::Wzorowe, odpowiedz);
    ASSERT_FALSE(bank.sciezka.isEmpty());
    auto u = ustawienia(false);
    u.portModemu = bank.sciezka;
    for (int sesja = 1; sesja <= 2; ++sesja) {
        SCOPED_TRACE(sesja);
        odebrana.clear();
        sql(QStringLiteral("DELETE FROM Przelewy"));
        auto p = przebieg();
        Sesja s(u, uslugi, p);
        QStringList odpowiedzi;
        s.widok.odpowiedz = [&](const QString& t) { odpowiedzi << t; };
        Sesja::Koniec k{};
        ASSERT_TRUE(przeprowadz(s, k));
        EXPECT_EQ(k, Sesja::Koniec::Obrobiono);
        EXPECT_EQ(bank.paczka(), paczka);
        EXPECT_EQ(odebrana, odpowiedz);
        EXPECT_TRUE(bank.potwierdzonoKoniec);
        EXPECT_EQ(bank.polaczen, sesja);
        EXPECT_TRUE(s.bazaZgodna());
        EXPECT_TRUE(odpowiedzi.contains(QStringLiteral("CONNECT 33600")));
        EXPECT_TRUE(dialogi->teksty().isEmpty()) << dialogi->teksty().join(u'|').toStdString();
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Dziennik WHERE Tresc LIKE 'Port bez linii modemu%'")), sesja);
    }
}

// A modem port that cannot be opened again once the hang-up closed it ends the attempt
// with the port's message; the next attempt tries it again. A port that never comes back
// ends the session after the last attempt, with nothing of the package sent.
struct PortZnika {
    bool wraca;             // the port is back when the operator has read the message
    Sesja::Koniec koniec;
    int komunikatowPortu;
};

class PortKtoryZnika : public SesjaTest, public ::testing::WithParamInterface<PortZnika> {};

TEST_P(PortKtoryZnika, KonczyProbeKomunikatemPortu) {
    BankModem bank(Zachowanie::Wzorowe, odpowiedz);
    const QString port = QDir(katalog()).filePath(QStringLiteral("modem"));
    ASSERT_TRUE(QFile::link(bank.sciezka, port));
    const QString komunikat = port + QStringLiteral(": niedostępny. Sprawdz ustawienia programu i komputera.");
    if (GetParam().wraca)
        dialogi->przyPokazaniu = [&](const Komunikat& k) {
            if (k.tekst == komunikat) QFile::link(bank.sciezka, port);
        };
    auto u = ustawienia(false);
    u.portModemu = port;
    auto p = przebieg();
    Sesja s(u, uslugi, p);
    QSignalSpy spy(&s, &Sesja::zakonczona);
    ASSERT_TRUE(s.start());
    ASSERT_TRUE(QFile::remove(port));   // the port goes once it is open
    ASSERT_TRUE(spy.wait(15000));
    EXPECT_EQ(spy.first().first().value<Sesja::Koniec>(), GetParam().koniec);
    EXPECT_EQ(dialogi->teksty().count(komunikat), GetParam().komunikatowPortu) << dialogi->teksty().join(u'|').toStdString();
    if (GetParam().wraca) {
        EXPECT_EQ(bank.polaczen, 1);
        EXPECT_EQ(odebrana, odpowiedz);
    } else {
        EXPECT_EQ(dialogi->teksty().last(), QStringLiteral("Połączenie nieudane !"));
        EXPECT_EQ(bank.polaczen, 0);
        EXPECT_EQ(rozliczenie(p), (QList<qint64>{0, 0}));
    }
    QFile::remove(port);
}

INSTANTIATE_TEST_SUITE_P(Modem, PortKtoryZnika,
                         ::testing::Values(PortZnika{true, Sesja::Koniec::Obrobiono, 1},
                                           PortZnika{false, Sesja::Koniec::Nieudana, 2}));

// The port goes away right after the whole answer came (the modem unplugged): one
// message of the port's fault, and the answer is processed.
TEST_F(SesjaTest, PortZnikaPoCalejOdpowiedzi) {
    BankModem bank(Zachowanie::ZnikaPoOdpowiedzi, odpowiedz);
    const QString port = QDir(katalog()).filePath(QStringLiteral("modem"));
    ASSERT_TRUE(QFile::link(bank.sciezka, port));
    bank.ustawDowiazanie(port);
    auto u = ustawienia(false);
    u.portModemu = port;
    auto p = przebieg();
    Sesja s(u, uslugi, p);
    Sesja::Koniec k{};
    ASSERT_TRUE(przeprowadz(s, k));
    EXPECT_EQ(k, Sesja::Koniec::Obrobiono);
    EXPECT_EQ(odebrana, odpowiedz);
    EXPECT_EQ(dialogi->teksty().size(), 1) << dialogi->teksty().join(u'|').toStdString();
    EXPECT_TRUE(s.bazaZgodna());
    EXPECT_EQ(pakowan, 1);
}

TEST_F(SesjaTest, UszkodzonyNaglowekBankuJestPowtarzany) {
    BankModem bank(Zachowanie::ZlyNaglowek, odpowiedz);
    const auto w = sesjaModemowa(bank);
    EXPECT_EQ(w.koniec, Sesja::Koniec::Obrobiono);
    EXPECT_EQ(bank.prosbOPowtorzenie, 1);
    EXPECT_EQ(odebrana, odpowiedz);
}

TEST_F(SesjaTest, ModemZrywaWPolowiePaczki) {
    BankModem bank(Zachowanie::ZrywaWPolowie, odpowiedz);
    const auto w = sesjaModemowa(bank);
    EXPECT_EQ(w.koniec, Sesja::Koniec::Nieudana);
    EXPECT_EQ(bank.polaczen, 2);
    EXPECT_EQ(rozliczenie(w.przebieg), (QList<qint64>{0, 0}));
}

TEST_F(SesjaTest, BankMilczyPoPaczce) {
    BankModem bank(Zachowanie::Milczy, odpowiedz);
    const auto w = sesjaModemowa(bank);
    EXPECT_EQ(w.koniec, Sesja::Koniec::BankMilczy);
    EXPECT_LT(w.ms, 5000);
    EXPECT_EQ(bank.paczka(), paczka);
    EXPECT_FALSE(w.bazaZgodna);
    EXPECT_EQ(dialogi->teksty().last(), QStringLiteral("Przekroczony czas oczekiwania na informację z banku !"));
    EXPECT_EQ(rozliczenie(w.przebieg), (QList<qint64>{w.przebieg.numer, w.przebieg.numer}));
}

TEST_F(SesjaTest, ModemKtoryMilczyKonczySesje) {
    int master = -1, slave = -1;
    char nazwa[128] = {};
    ASSERT_EQ(::openpty(&master, &slave, nazwa, nullptr, nullptr), 0);
    auto u = ustawienia(false);
    u.portModemu = QString::fromLocal8Bit(nazwa);
    auto p = przebieg();
    Sesja s(u, uslugi, p);
    Sesja::Koniec k{};
    ASSERT_TRUE(przeprowadz(s, k));
    EXPECT_EQ(k, Sesja::Koniec::ModemNieOdpowiada);
    EXPECT_EQ(rozliczenie(p), (QList<qint64>{0, 0}));
    ::close(master);
    ::close(slave);
}

} // namespace
} // namespace klient::test
