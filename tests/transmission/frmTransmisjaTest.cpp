// The session window, offscreen, against the test bank: a whole TCP session, and the
// operator leaving a session whose package may already be at the bank.
#include "BankTestowy.h"
#include "BazaTransmisji.h"
#include "Klawiatura.h"

#include "common/base/Globalne.h"
#include "common/formy/Kontrolki.h"
#include "transmission/formy/frmTransmisja.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace klient::test {
namespace {

using namespace transmisja;

class frmTransmisjaTest : public BazaTransmisji {};

TEST_F(frmTransmisjaTest, SesjaTcpDoKonca) {
    BankTcp bank(Zachowanie::Wzorowe, odpowiedz);
    auto u = ustawienia(true);
    u.medium.portTcp = bank.port();
    PrzebiegTransmisji p;
    frmTransmisja f(u, uslugi, p);
    QSignalSpy zamkniete(&f, &QDialog::finished);
    f.show();
    ASSERT_TRUE(zamkniete.wait(10000));
    EXPECT_EQ(zamkniete.first().first().toInt(), QDialog::Accepted);
    EXPECT_EQ(bank.paczka, paczka);
    EXPECT_EQ(odebrana, odpowiedz);
    EXPECT_EQ(p.przelewow, 2);
    EXPECT_TRUE(p.odpowiedzObrobiona);
    EXPECT_FALSE(G().ListaDoWyslania);
}

TEST_F(frmTransmisjaTest, EscapePoWyslaniuPaczkiOstrzega) {
    BankTcp bank(Zachowanie::Milczy, odpowiedz);
    auto u = ustawienia(true);
    u.medium.portTcp = bank.port();
    u.limitCiszyTcp = 60000;
    PrzebiegTransmisji p;
    frmTransmisja f(u, uslugi, p);
    QSignalSpy zamkniete(&f, &QDialog::finished);
    f.show();
    QTRY_VERIFY_WITH_TIMEOUT(!bank.paczka.isEmpty(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(p.pakietMogDotrzec, 5000);
    EXPECT_EQ(formy::kontrolka<QLabel>(f, QStringLiteral("Label3")).text(), QStringLiteral("Próba 1/2"));
    nacisnij(f, Qt::Key_Escape);
    ASSERT_EQ(zamkniete.size(), 1);
    EXPECT_EQ(dialogi->teksty().last(),
              QStringLiteral("Pamiętaj, że przelewy, które wysyłałeś mogą być już w banku\r\n"
                             "Połącz się jeszcze raz by zsynchornizować dane z bankiem, nie modyfikuj przelewów"));
    EXPECT_EQ(baza().wartosc(QStringLiteral("SELECT COUNT(*) FROM Dziennik WHERE Tresc LIKE ?"),
                             {QStringLiteral("Kominikat - przelewy mogą być już w banku: 2%")})
                  .toInt(),
              1);
}

// The PIN did not fit: the launch shows the window again with what the first one learned.
TEST_F(frmTransmisjaTest, PonowneOtwarcieZachowujePrzebieg) {
    BankTcp bank(Zachowanie::Milczy, odpowiedz);
    auto u = ustawienia(true);
    u.medium.portTcp = bank.port();
    u.limitCiszyTcp = 60000;
    int przygotowan = 0;
    const auto przygotuj = uslugi.PrzygotowanieDanych;
    uslugi.PrzygotowanieDanych = [&] {
        ++przygotowan;
        return przygotuj();
    };
    const auto pakuj = uslugi.PakujAndSzyfruj;
    bool zlyPin = true;
    uslugi.PakujAndSzyfruj = [&](int proba) {
        if (!zlyPin) return pakuj(proba);
        zlyPin = false;
        G().PinKlucza.clear();
        return false;
    };
    PrzebiegTransmisji p;
    {
        frmTransmisja f(u, uslugi, p);
        QSignalSpy zamkniete(&f, &QDialog::finished);
        f.show();
        ASSERT_TRUE(zamkniete.wait(5000));
        EXPECT_EQ(bank.polaczen, 0);
    }
    const qint64 numer = p.numer;
    {
        frmTransmisja f(u, uslugi, p);
        QSignalSpy zamkniete(&f, &QDialog::finished);
        f.show();
        QTRY_VERIFY_WITH_TIMEOUT(p.pakietMogDotrzec, 5000);
        nacisnij(f, Qt::Key_Escape);
        ASSERT_EQ(zamkniete.size(), 1);
    }
    EXPECT_EQ(p.numer, numer);
    EXPECT_EQ(przygotowan, 1);
    EXPECT_EQ(p.przelewow, 2);
    EXPECT_TRUE(dialogi->teksty().last().startsWith(QStringLiteral("Pamiętaj, że przelewy")));
}

TEST_F(frmTransmisjaTest, AnulujPrzedPolaczeniemNieOstrzega) {
    auto u = ustawienia(true);
    u.medium.portTcp = 1;   // nobody listens: the session keeps trying
    u.liczbaProb = 50;
    PrzebiegTransmisji p;
    frmTransmisja f(u, uslugi, p);
    QSignalSpy zamkniete(&f, &QDialog::finished);
    f.show();
    QTRY_VERIFY_WITH_TIMEOUT(f.sesja().nrProby() >= 1, 5000);
    QTest::mouseClick(&formy::kontrolka<QPushButton>(f, QStringLiteral("cmdCancel")), Qt::LeftButton);
    ASSERT_EQ(zamkniete.size(), 1);
    EXPECT_FALSE(p.pakietMogDotrzec);
    for (const QString& t : dialogi->teksty()) EXPECT_FALSE(t.startsWith(QStringLiteral("Pamiętaj")));
}

} // namespace
} // namespace klient::test
