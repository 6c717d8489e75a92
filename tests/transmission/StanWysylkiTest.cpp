// Numbers of transmissions and the settling of a package after the session window.
#include "BazaTransmisji.h"

#include "common/base/Globalne.h"
#include "common/NumerTransmisji.h"
#include "transmission/StanWysylki.h"

#include <gtest/gtest.h>

namespace klient::test {
namespace {

using namespace transmisja;

class StanWysylkiTest : public BazaTransmisji {};

TEST_F(StanWysylkiTest, NumerNieWracaPoNieudanejSesji) {
    const qint64 pierwszy = NowyNumerTransmisji(baza());
    EXPECT_EQ(pierwszy, 1);
    // The session failed: no row of Transmisje, yet the next session gets a new number.
    EXPECT_EQ(NowyNumerTransmisji(baza()), 2);
    EXPECT_EQ(G().NumerBiezacejTransmisji, 2.0);
    // Numbers carried by transfers count too.
    WstawWiersz(baza(), QStringLiteral("Przelewy"),
                {{QStringLiteral("Numer_przelewu"), 9}, {QStringLiteral("Numer_transmisji"), 40}});
    EXPECT_EQ(NowyNumerTransmisji(baza()), 41);
}

TEST_F(StanWysylkiTest, RozliczeniePaczki) {
    struct Przypadek {
        bool mogloDotrzec, obrobiono;
        QList<qint64> numery;
    } przypadki[] = {
        {false, false, {0, 0, 0}},
        {true, false, {7, 7, 0}},   // the one not marked for sending goes back to the queue
        {true, true, {0, 0, 0}},    // the answer processing numbered what the bank received
    };
    for (const auto& p : przypadki) {
        baza().wykonaj(QStringLiteral("DELETE FROM Przelewy"), {});
        for (int i = 1; i <= 3; ++i)
            WstawWiersz(baza(), QStringLiteral("Przelewy"),
                        {{QStringLiteral("Numer_przelewu"), i}, {QStringLiteral("Wyslij"), i < 3 ? 1 : 0},
                         {QStringLiteral("Numer_transmisji"), -1}, {QStringLiteral("Statut"), 1}});
        PrzebiegTransmisji przebieg;
        przebieg.numer = 7;
        przebieg.pakietMogDotrzec = p.mogloDotrzec;
        przebieg.odpowiedzObrobiona = p.obrobiono;
        ZakonczWysylke(baza(), przebieg);
        QList<qint64> numery;
        auto z = baza().przygotuj(QStringLiteral("SELECT Numer_transmisji FROM Przelewy ORDER BY Numer_przelewu"));
        while (z.krok()) numery << z.wartosc(0).toLongLong();
        EXPECT_EQ(numery, p.numery) << p.mogloDotrzec << p.obrobiono;
    }
}

} // namespace
} // namespace klient::test
