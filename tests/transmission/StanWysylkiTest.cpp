// Numbers of transmissions and the settling of a package after the session window.
#include "BazaTransmisji.h"

#include "common/base/Globalne.h"
#include "common/base/StronyKodowe.h"
#include "common/NumerTransmisji.h"
#include "common/Parametry.h"
#include "transfers/Blokada.h"
#include "transfers/WlascicielPaczki.h"
#include "transmission/PakowanieDanych.h"
#include "transmission/SkryptWyslany.h"
#include "transmission/StanWysylki.h"

#include <QDateTime>
#include <QDir>

#include <gtest/gtest.h>

namespace klient::test {
namespace {

using namespace transmisja;

class StanWysylkiTest : public BazaTransmisji {
protected:
    // The request row, nothing asked.
    void wierszZadan() {
        if (!baza().wartosc(QStringLiteral("SELECT 1 FROM Skrypt")).isValid())
            baza().wykonaj(QStringLiteral("INSERT INTO Skrypt (Gielda, Kursy, Baza_bankow, SaZlecenia, SaPrzelewy, SaPliki, "
                                          "SaWyciagi, Poczta) VALUES (0, 0, 0, 0, 0, 0, 0, '')"));
    }
};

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

// The package starts to go out: its rows marked for sending are tied to the
// transmission, orders take the sending date, the transmission is in progress with the
// mail. A package that never went out whole gives them all back to the queue; one that
// may have reached the bank keeps them in realization when it ends without an answer,
// and an order keeps its sending date for a later answer to find it by. The key file that
// enciphered the package is recorded, as a full path, as long as the transmission is in
// progress.
TEST_F(StanWysylkiTest, APackageLeavingTiesItsRows) {
    for (const bool calyWyszedl : {false, true}) {
        SCOPED_TRACE(calyWyszedl);
        for (const char* t : {"DELETE FROM Przelewy", "DELETE FROM Zlecenia"}) baza().wykonaj(QLatin1String(t), {});
        for (int i = 1; i <= 2; ++i)
            WstawWiersz(baza(), QStringLiteral("Przelewy"),
                        {{QStringLiteral("Numer_przelewu"), i}, {QStringLiteral("Wyslij"), i == 1 ? 1 : 0},
                         {QStringLiteral("Numer_transmisji"), -1}, {QStringLiteral("Statut"), 1}});
        WstawWiersz(baza(), QStringLiteral("Zlecenia"),
                    {{QStringLiteral("Numer_przelewu"), 801}, {QStringLiteral("Wyslij"), 1}, {QStringLiteral("Numer_transmisji"), -1},
                     {QStringLiteral("Statut"), 1}, {QStringLiteral("Numer_transmisji_2"), 0}});
        PaczkaWychodzi(baza(), 7, WindowsNaMazovia(QStringLiteral("Prośba")), QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30)),
                       QStringLiteral("klucze/operator.dat"));
        EXPECT_TRUE(JestWToku(baza(), 7));
        EXPECT_EQ(PlikKluczaTransmisji(baza(), 7), QDir::current().absoluteFilePath(QStringLiteral("klucze/operator.dat")));
        EXPECT_TRUE(PocztaWToku(baza()));
        EXPECT_EQ(baza().wartosc(QStringLiteral("SELECT Numer_transmisji || '|' || Data_wyslania || '|' || Czas FROM Zlecenia"))
                      .toString(),
                  QStringLiteral("7|2026-03-15|10:20:30"));

        PrzebiegTransmisji przebieg;
        przebieg.numer = 7;
        przebieg.pakietMogDotrzec = calyWyszedl;
        ZakonczWysylke(baza(), przebieg);
        const qint64 tu = calyWyszedl ? 7 : 0;
        EXPECT_EQ(baza().wartosc(QStringLiteral("SELECT group_concat(Numer_transmisji) FROM "
                                                "(SELECT Numer_transmisji FROM Przelewy ORDER BY Numer_przelewu)")).toString(),
                  QStringLiteral("%1,0").arg(tu));
        EXPECT_EQ(baza().wartosc(QStringLiteral("SELECT Numer_transmisji FROM Zlecenia")).toLongLong(), tu);
        EXPECT_EQ(JestWToku(baza(), 7), calyWyszedl);
        if (calyWyszedl) EXPECT_EQ(ZakonczBezOdpowiedzi(baza(), 7).wRealizacji, 2);
        EXPECT_FALSE(JestWToku(baza(), 7));
        EXPECT_FALSE(PocztaWToku(baza()));
        EXPECT_EQ(PlikKluczaTransmisji(baza(), 7), QString());
    }
}

// The package carries the mail its preparation wrote; another terminal's operator may
// save the request row's mail after that and before the package leaves. What is recorded
// as sent is the package's text, and the request row gives up only that text: a text
// saved since stays for the next package. A package that then never goes out whole puts
// its mail back only where its leaving took it out.
TEST_F(StanWysylkiTest, TheRequestRowGivesUpOnlyTheMailThePackageCarries) {
    const QString wPaczce = QStringLiteral("Prośba o wyciąg → luty");   // the arrow is not in the package's code page
    const QString poprawiona = QStringLiteral("Prośba o wyciąg za luty i marzec");
    struct Przypadek {
        const char* co;
        QString wWierszu;       // the request row's mail when the package leaves
        QString poWyjsciu;      // the request row after it left
        QString poPowrocie;     // the request row after a package that never went out whole
    } przypadki[] = {
        {"unchanged", wPaczce, QString(), wPaczce},
        {"another text saved", poprawiona, poprawiona, poprawiona},
        {"withdrawn", QString(), QString(), QString()},
    };
    wierszZadan();
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.co);
        for (const bool calyWyszedl : {true, false}) {
            SCOPED_TRACE(calyWyszedl);
            baza().wykonaj(QStringLiteral("UPDATE Skrypt SET Poczta = ?"), {p.wWierszu});
            PaczkaWychodzi(baza(), 9, WindowsNaMazovia(wPaczce), QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30)));
            EXPECT_EQ(baza().wartosc(QStringLiteral("SELECT Poczta FROM Skrypt")).toString(), p.poWyjsciu);
            const std::optional<WyslanySkrypt> s = SkryptTransmisji(baza(), 9);
            ASSERT_TRUE(s.has_value());
            // The text as the operator saved it when it still stood in the row; else as the
            // package carries it.
            EXPECT_EQ(s->poczta, p.wWierszu == wPaczce ? wPaczce : MazoviaNaWindows(WindowsNaMazovia(wPaczce)));
            PrzebiegTransmisji przebieg;
            przebieg.numer = 9;
            przebieg.pakietMogDotrzec = calyWyszedl;
            ZakonczWysylke(baza(), przebieg);
            if (calyWyszedl) {
                EXPECT_TRUE(ZakonczBezOdpowiedzi(baza(), 9).poczta);
                EXPECT_EQ(baza().wartosc(QStringLiteral("SELECT Poczta_do_banku FROM Transmisje WHERE Numer_transmisji = 9"))
                              .toString(),
                          s->poczta);
                EXPECT_EQ(baza().wartosc(QStringLiteral("SELECT Poczta FROM Skrypt")).toString(), p.poWyjsciu);
                baza().wykonaj(QStringLiteral("DELETE FROM Transmisje"), {});
            } else {
                EXPECT_EQ(baza().wartosc(QStringLiteral("SELECT Poczta FROM Skrypt")).toString(), p.poPowrocie);
            }
            EXPECT_FALSE(JestWToku(baza(), 9));
        }
    }
}

// Rows at -1 are the package of the attempt that marked them. Its own attempt (the lock
// held here), an earlier attempt of this terminal that ended without settling them, or an
// older version that recorded no owner: this terminal gives them back, ties them as they
// leave and settles them. Another terminal's: none of that, and its package does not
// leave from here. A new package (nobody else holding the lock) gives back whatever a
// dead attempt left and makes the rows its own.
TEST_F(StanWysylkiTest, RowsAtMinusOneAreTheirOwnersAlone) {
    const QString Klucz = QStringLiteral("Paczka w przygotowaniu");
    struct Przypadek {
        const char* kto;
        bool blokada;          // this program holds the transmission lock
        QString wlasciciel;    // the owner recorded; a null text: none
        bool moja, tejProby;
    };
    const QString terminal = przelewy::TenTerminal();
    const Przypadek przypadki[] = {
        {"older version", false, QString(), true, false},
        {"this attempt", true, QStringLiteral("<ta>"), true, true},
        {"this terminal, an attempt that ended", false, terminal + QStringLiteral(" 1234-zakonczona"), true, false},
        {"this terminal, an attempt that ended, lock held here", true, terminal + QStringLiteral(" 1234-zakonczona"), true, false},
        {"another terminal", false, QStringLiteral("0123456789abcdef 1234-cudza"), false, false},
        {"another terminal, lock held here", true, QStringLiteral("0123456789abcdef 1234-cudza"), false, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.kto);
        const auto oznacz = [&] {
            for (const char* t : {"DELETE FROM Przelewy", "DELETE FROM Zlecenia"}) baza().wykonaj(QLatin1String(t), {});
            baza().wykonaj(QStringLiteral("DELETE FROM Parametry WHERE Parametr = ?"), {Klucz});
            if (p.wlasciciel == QLatin1String("<ta>")) przelewy::NowaPaczka(baza());
            else if (!p.wlasciciel.isNull()) ZapiszParametr(Klucz, p.wlasciciel);
            for (int i = 1; i <= 2; ++i)
                WstawWiersz(baza(), QStringLiteral("Przelewy"),
                            {{QStringLiteral("Numer_przelewu"), i}, {QStringLiteral("Wyslij"), 1},
                             {QStringLiteral("Numer_transmisji"), -1}, {QStringLiteral("Statut"), 1}});
        };
        const auto minusJeden = [&] { return liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Numer_transmisji = -1")); };
        if (p.blokada) ASSERT_FALSE(przelewy::JestTransmisja(false, false));

        oznacz();
        EXPECT_EQ(przelewy::PaczkaTegoTerminala(baza()), p.moja);
        EXPECT_EQ(przelewy::PaczkaTejProby(baza()), p.tejProby);
        EXPECT_EQ(WycofajNiewyslane(baza()), p.moja ? 2 : 0);
        EXPECT_EQ(minusJeden(), p.moja ? 0 : 2);

        oznacz();
        EXPECT_EQ(RozliczWyslane(baza(), 7, QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30))), p.moja ? 2 : 0);
        EXPECT_EQ(minusJeden(), p.moja ? 0 : 2);

        oznacz();
        if (p.moja) {
            PaczkaWychodzi(baza(), 8, {}, QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30)));
        } else {
            EXPECT_THROW(PaczkaWychodzi(baza(), 8, {}, QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30))), std::exception);
        }
        EXPECT_EQ(JestWToku(baza(), 8), p.moja);
        EXPECT_EQ(minusJeden(), p.moja ? 0 : 2);
        ZakonczWToku(baza(), 8);
        // What settled the rows forgot their owner.
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Parametry WHERE Parametr = ?"), {Klucz}), p.moja ? 0 : 1);

        oznacz();
        przelewy::NowaPaczka(baza());
        EXPECT_EQ(minusJeden(), 0);
        EXPECT_TRUE(przelewy::PaczkaTegoTerminala(baza()));
        EXPECT_EQ(przelewy::PaczkaTejProby(baza()), p.blokada);
        przelewy::JestTransmisja(false, true);
    }
}

// Another terminal's transmission 1 and this terminal's 2 both carried the request for
// the currency rates (a request waits only for this terminal's own transmission). The
// answer of 1 clears it; the operator asks for the rates again; the answer of 2, whose
// package left before that, leaves the new request, which never went, for the next package.
TEST_F(StanWysylkiTest, ARequestAskedAfterBothPackagesLeftSurvivesTheLaterAnswer) {
    G().KatalogProgramu = katalog();
    QDir(katalog()).mkpath(QStringLiteral("archiwum"));
    wierszZadan();
    baza().wykonaj(QStringLiteral("UPDATE Skrypt SET Kursy = 1"));
    // 1: the other terminal's (no copy of its package here); 2: this terminal's.
    QFile k2(PlikArchiwum(QLatin1Char('k'), 2));
    ASSERT_TRUE(k2.open(QIODevice::WriteOnly));
    k2.close();
    for (const qint64 n : {1, 2}) {
        baza().wykonaj(QStringLiteral("INSERT INTO Parametry (Parametr, Wartosc) VALUES (?, '')"),
                       {QStringLiteral("Transmisja w toku %1").arg(n)});
        SkryptWychodzi(baza(), n, {});
    }
    ASSERT_TRUE(SkryptTransmisji(baza(), 1)->kursy);
    ASSERT_TRUE(SkryptTransmisji(baza(), 2)->kursy);
    SkryptDotarl(baza(), 1);
    EXPECT_EQ(baza().wartosc(QStringLiteral("SELECT Kursy FROM Skrypt")).toInt(), 0);
    baza().wykonaj(QStringLiteral("UPDATE Skrypt SET Kursy = 1"));
    // This terminal's next package carries the new request.
    EXPECT_FALSE(ZadaniaWToku(baza(), 3).kursy);
    SkryptDotarl(baza(), 2);
    EXPECT_EQ(baza().wartosc(QStringLiteral("SELECT Kursy FROM Skrypt")).toInt(), 1);
}

} // namespace
} // namespace klient::test
