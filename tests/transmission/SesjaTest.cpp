// Whole sessions against the bank's side of each link, and the faults of each link:
// every one ends in its state within its deadline, and the database afterwards marks
// exactly what may have reached the bank.
#include "BankTestowy.h"
#include "BazaTransmisji.h"
#include "ZegarKolejki.h"

#include "common/NumerTransmisji.h"
#include "transmission/StanWysylki.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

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

// "&Kolejna próba" clicked while the bank is awaited or while its answer comes; the rest
// of the answer and the bank's end word come before the tick of the next attempt, or the
// tick's moment comes first. The bank holds the package from the moment it answers, and
// once the answer is whole nothing may start another attempt: the session ends as one
// clean run (the package packed and sent once, the answer processed).
struct KlikPonowienia {
    bool wTrakcieOdpowiedzi;   // the click comes after the first part of the answer
    bool taktPrzedReszta;      // what the click left pending is due before the rest comes
    bool czescPrzedTaktem = false;   // a click while the bank is awaited: the first part of
                                     // the answer comes before the tick it asked for is due
};

class KolejnaProba : public SesjaTest, public ::testing::WithParamInterface<KlikPonowienia> {
protected:
    // Lets the events run until `warunek` holds; false when it does not within `ms`.
    static bool doczekaj(const std::function<bool()>& warunek, int ms = 5000) {
        QElapsedTimer t;
        t.start();
        while (!warunek()) {
            if (t.elapsed() > ms) return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        }
        return true;
    }
};

TEST_P(KolejnaProba, NieWysylaPaczkiPonownie) {
    auto* zegar = new ZegarKolejki;
    installClock(std::unique_ptr<Clock>(zegar));
    BankTcp bank(Zachowanie::NaZadanie, odpowiedz);
    const QByteArray calosc = transmisja::ZapowiedzTcp(odpowiedz.size()) + odpowiedz + "KONIEC";
    const qsizetype czesc = transmisja::DlugoscZapowiedzi + 1000;
    if (GetParam().wTrakcieOdpowiedzi) bank.poPaczce = [&] { bank.wyslij(calosc.left(czesc)); };
    auto u = ustawienia(true);
    u.medium.portTcp = bank.port();
    u.taktTcp = 1000;          // as the program has them
    u.zwlokaObrobki = 1000;
    u.pauzaKoncaTcp = 1000;
    u.limitCiszyTcp = 600000;
    auto p = przebieg();
    Sesja s(u, uslugi, p);
    bool klik = false;
    bool wlaczonyPrzyKliku = true;
    bool wlaczony = true;
    s.widok.ponowienie = [&](bool b) { wlaczony = b; };
    const auto kliknij = [&] {
        klik = true;
        wlaczonyPrzyKliku = wlaczony;
        zegar->wstrzymaj();   // from here on the test says what comes first
        s.ponow();
    };
    int odebrano = 0;
    s.widok.postep2 = [&](int v, int m) {
        odebrano = v;
        if (GetParam().wTrakcieOdpowiedzi && !klik && v > 0 && v < m) kliknij();
    };
    if (!GetParam().wTrakcieOdpowiedzi)
        s.widok.status = [&](const QString& t) {
            if (!klik && t == QStringLiteral("Czekam na dane z banku")) kliknij();
        };
    QSignalSpy spy(&s, &Sesja::zakonczona);
    ASSERT_TRUE(s.start());
    ASSERT_TRUE(doczekaj([&] { return klik; }));
    qsizetype wyslano = GetParam().wTrakcieOdpowiedzi ? czesc : 0;
    if (GetParam().czescPrzedTaktem) {
        bank.wyslij(calosc.left(czesc));
        wyslano = czesc;
        ASSERT_TRUE(doczekaj([&] { return odebrano > 0; }));
    }
    if (GetParam().taktPrzedReszta) zegar->odpal(s);
    bank.wyslij(calosc.mid(wyslano));
    ASSERT_TRUE(doczekaj([&] { return bank.poKoncu == QByteArray(transmisja::PotwierdzenieKonca).repeated(2); }))
        << "no end acknowledgement; packed " << pakowan << " times";
    while (spy.isEmpty() && zegar->odpal(s)) {}
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.first().first().value<Sesja::Koniec>(), Sesja::Koniec::Obrobiono);
    EXPECT_EQ(pakowan, 1);
    EXPECT_EQ(bank.polaczen, 1);
    EXPECT_EQ(bank.paczki, QList<QByteArray>{paczka});
    EXPECT_EQ(odebrana, odpowiedz);
    EXPECT_TRUE(s.bazaZgodna());
    // While the answer comes the button is off.
    EXPECT_EQ(wlaczonyPrzyKliku, !GetParam().wTrakcieOdpowiedzi);
}

INSTANTIATE_TEST_SUITE_P(Tcp, KolejnaProba,
                         ::testing::Values(KlikPonowienia{false, false}, KlikPonowienia{true, false},
                                           KlikPonowienia{true, true}, KlikPonowienia{false, true, true}));

// The same on the modem: a click while the answer blocks come dials nothing again.
TEST_F(SesjaTest, KolejnaProbaWTrakcieOdpowiedziModemuNieDzwoniPonownie) {
    BankModem bank(Zachowanie::Wzorowe, odpowiedz);
    auto u = ustawienia(false);
    u.portModemu = bank.sciezka;
    auto p = przebieg();
    Sesja s(u, uslugi, p);
    bool klik = false;
    // The click comes from the window's events, between two ticks.
    s.widok.postep2 = [&](int v, int m) {
        if (klik || v <= 0 || v >= m) return;
        klik = true;
        QTimer::singleShot(0, &s, &Sesja::ponow);
    };
    Sesja::Koniec k{};
    ASSERT_TRUE(przeprowadz(s, k));
    EXPECT_TRUE(klik);
    EXPECT_EQ(k, Sesja::Koniec::Obrobiono);
    EXPECT_EQ(bank.polaczen, 1);
    EXPECT_EQ(pakowan, 1);
    EXPECT_EQ(bank.paczki(), QList<QByteArray>{paczka});
    EXPECT_EQ(odebrana, odpowiedz);
}

// The bank sends the whole answer with its end word and closes or resets the line at once,
// before the end acknowledgement can leave: the answer is processed all the same, with no
// box and no attempt after it, as one clean run.
class KoniecILinia : public SesjaTest, public ::testing::WithParamInterface<Zachowanie> {};

TEST_P(KoniecILinia, OdpowiedzJestObrabiana) {
    BankTcp bank(GetParam(), odpowiedz);
    auto u = ustawienia(true);
    u.medium.portTcp = bank.port();
    u.limitCiszyTcp = 600000;   // as the program has it: no silence ends the wait early
    auto p = przebieg();
    Sesja s(u, uslugi, p);
    Sesja::Koniec k{};
    ASSERT_TRUE(przeprowadz(s, k, 5000)) << "whole answer: " << s.odpowiedzOdebrana();
    EXPECT_EQ(k, Sesja::Koniec::Obrobiono);
    EXPECT_EQ(bank.polaczen, 1);
    EXPECT_EQ(pakowan, 1);
    EXPECT_EQ(bank.paczki, QList<QByteArray>{paczka});
    EXPECT_EQ(odebrana, odpowiedz);
    EXPECT_TRUE(s.bazaZgodna());
    EXPECT_TRUE(dialogi->teksty().isEmpty()) << dialogi->teksty().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Tcp, KoniecILinia, ::testing::Values(Zachowanie::ZamykaPoKoncu, Zachowanie::ZrywaPoKoncu));

// The modem's line drops after the whole answer, before the end marker: the answer is
// processed and nothing is dialled again, an empty answer as any other.
class ZerwanieModemuPoOdpowiedzi : public SesjaTest, public ::testing::WithParamInterface<int> {};

TEST_P(ZerwanieModemuPoOdpowiedzi, OdpowiedzJestObrabiana) {
    odpowiedz = bajty(GetParam(), 2);
    BankModem bank(Zachowanie::ZrywaPrzedZnacznikiem, odpowiedz);
    const auto w = sesjaModemowa(bank);
    EXPECT_EQ(w.koniec, Sesja::Koniec::Obrobiono);
    EXPECT_EQ(bank.polaczen, 1);
    EXPECT_EQ(pakowan, 1);
    EXPECT_EQ(bank.paczki(), QList<QByteArray>{paczka});
    EXPECT_EQ(odebrana, odpowiedz);
    EXPECT_TRUE(w.bazaZgodna);
}

INSTANTIATE_TEST_SUITE_P(Modem, ZerwanieModemuPoOdpowiedzi, ::testing::Values(0, 2500));

// The answer cannot be stored ($bank.lrq is a folder): the bank holds the package, so the
// call ends with the file and the reason named, nothing is sent again, and the package's
// rows stay in realization under the transmission, as after a line dropped at the end.
class OdpowiedzBezZapisu : public SesjaTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OdpowiedzBezZapisu, KonczySieBezPonownejWysylki) {
    const bool tcp = GetParam();
    const QString plik = QDir(katalog()).filePath(QStringLiteral("$bank.lrq"));
    ASSERT_TRUE(QDir().mkdir(plik));
    BankTcp bankTcp(Zachowanie::Wzorowe, odpowiedz);
    BankModem bankModem(Zachowanie::Wzorowe, odpowiedz);
    auto u = ustawienia(tcp);
    u.medium.portTcp = bankTcp.port();
    u.portModemu = bankModem.sciezka;
    auto p = przebieg();
    Sesja s(u, uslugi, p);
    Sesja::Koniec k{};
    ASSERT_TRUE(przeprowadz(s, k));
    EXPECT_EQ(k, Sesja::Koniec::BrakZapisuOdpowiedzi);
    EXPECT_EQ(pakowan, 1);
    EXPECT_EQ(tcp ? bankTcp.polaczen : bankModem.polaczen.load(), 1);
    EXPECT_EQ(tcp ? bankTcp.paczki : bankModem.paczki(), QList<QByteArray>{paczka});
    EXPECT_TRUE(odebrana.isEmpty());
    EXPECT_FALSE(s.bazaZgodna());
    ASSERT_EQ(dialogi->teksty().size(), 1) << dialogi->teksty().join(u'|').toStdString();
    EXPECT_TRUE(dialogi->teksty().first().startsWith(
        QStringLiteral("Nie można zapisać odpowiedzi banku w pliku %1: w jego miejscu jest folder").arg(plik)))
        << dialogi->teksty().first().toStdString();
    EXPECT_EQ(rozliczenie(p), (QList<qint64>{p.numer, p.numer}));
}

INSTANTIATE_TEST_SUITE_P(TcpIModem, OdpowiedzBezZapisu, ::testing::Bool());

// The bank has begun to answer (its announcement, its header) and the answer never comes
// whole: the line drops right after the announcement or in the middle of the answer, or
// the bank falls silent before the announced end. The bank holds the package, so no
// attempt follows: the session ends at once, the package packed and sent once, its rows
// in realization under the transmission, and what the launch then says (no box of the
// session's own) is that the package is not sent again.
struct PrzerwanaOdpowiedz {
    bool tcp;
    Zachowanie zachowanie;
};

class OdpowiedzPrzerwana : public SesjaTest, public ::testing::WithParamInterface<PrzerwanaOdpowiedz> {};

TEST_P(OdpowiedzPrzerwana, NicNieJestWysylanePonownie) {
    const bool tcp = GetParam().tcp;
    BankTcp bankTcp(tcp ? GetParam().zachowanie : Zachowanie::Wzorowe, odpowiedz);
    BankModem bankModem(tcp ? Zachowanie::Wzorowe : GetParam().zachowanie, odpowiedz);
    auto u = ustawienia(tcp);
    u.medium.portTcp = bankTcp.port();
    u.portModemu = bankModem.sciezka;
    auto p = przebieg();
    Sesja s(u, uslugi, p);
    bool ponowienie = true;
    s.widok.ponowienie = [&](bool b) { ponowienie = b; };
    Sesja::Koniec k{};
    ASSERT_TRUE(przeprowadz(s, k));
    EXPECT_EQ(k, Sesja::Koniec::OdpowiedzPrzerwana);
    EXPECT_FALSE(ponowienie);
    EXPECT_EQ(pakowan, 1);
    EXPECT_EQ(tcp ? bankTcp.polaczen : bankModem.polaczen.load(), 1);
    EXPECT_EQ(tcp ? bankTcp.paczki : bankModem.paczki(), QList<QByteArray>{paczka});
    EXPECT_TRUE(odebrana.isEmpty());
    EXPECT_FALSE(s.bazaZgodna());
    // Said once, by the launch that settles the package, with what follows.
    EXPECT_TRUE(p.odpowiedzPrzerwana.startsWith(QStringLiteral("Połączenie z bankiem zostało przerwane w czasie odbioru jego "
                                                               "odpowiedzi")))
        << p.odpowiedzPrzerwana.toStdString();
    EXPECT_TRUE(p.odpowiedzPrzerwana.contains(QStringLiteral("Bank otrzymał już paczkę tej transmisji, więc nie zostanie ona "
                                                             "wysłana ponownie")))
        << p.odpowiedzPrzerwana.toStdString();
    EXPECT_TRUE(dialogi->teksty().isEmpty()) << dialogi->teksty().join(u'|').toStdString();
    EXPECT_EQ(rozliczenie(p), (QList<qint64>{p.numer, p.numer}));
}

INSTANTIATE_TEST_SUITE_P(TcpIModem, OdpowiedzPrzerwana,
                         ::testing::Values(PrzerwanaOdpowiedz{true, Zachowanie::ZrywaPoZapowiedzi},
                                           PrzerwanaOdpowiedz{true, Zachowanie::ZrywaWPolowieOdpowiedzi},
                                           PrzerwanaOdpowiedz{true, Zachowanie::KrotkaOdpowiedz},
                                           PrzerwanaOdpowiedz{false, Zachowanie::ZrywaPoZapowiedzi},
                                           PrzerwanaOdpowiedz{false, Zachowanie::ZrywaWPolowieOdpowiedzi}));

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
