// The engine's failures as the error handler tells them apart, and the waiting for a
// database another terminal holds.
#include "common/base/Bledy.h"
#include "common/base/ObslugaBledu.h"
#include "db/Recordset.h"
#include "db/Transakcja.h"
#include "BazaOtwarta.h"
#include "WstawWiersz.h"

#include <gtest/gtest.h>

#include <thread>

using namespace klient;
using namespace klient::db;

namespace {

const QString Podpowiedz = QStringLiteral(" Jeżeli wprowadasz nowy przelew to sprawdz parametr ostatni numer przelewu");

class BledySilnikaTest : public test::BazaOtwarta {
protected:
    void SetUp() override {
        BazaOtwarta::SetUp();
        otworzNowa();
    }
    // What the handler shows for the failure of `f`, and what it returns.
    std::pair<QString, bool> obsluz(const std::function<void()>& f) {
        okna->pokazane.clear();
        try {
            f();
        } catch (const std::exception& e) {
            const bool wynik = ObslugaBledu(QStringLiteral("frmPrzelew cmdOK_Click "), e);
            return {okna->pokazane.empty() ? QString() : okna->pokazane.back().tekst, wynik};
        }
        return {QStringLiteral("bez błędu"), true};
    }
};

TEST_F(BledySilnikaTest, DuplicateTransferNumberShowsTheHintAndAsksForARefresh) {
    test::WstawWiersz(baza(), QStringLiteral("Przelewy"), {{QStringLiteral("Numer_przelewu"), 7}});
    const auto [tekst, wynik] = obsluz([&] {
        test::WstawWiersz(baza(), QStringLiteral("Przelewy"), {{QStringLiteral("Numer_przelewu"), 7}});
    });
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("frmPrzelew cmdOK_Click   SQLite\r\n-2147467259 - UNIQUE constraint failed")))
        << tekst.toStdString();
    EXPECT_TRUE(tekst.endsWith(QStringLiteral("\r\n\r\n") + Podpowiedz));
    EXPECT_FALSE(wynik);
}

TEST_F(BledySilnikaTest, OverLongTextIsRefusedWithTheEnginesMessage) {
    Recordset rs;
    rs.Open(baza(), QStringLiteral("SELECT Nazwa, Numer FROM Banki"));
    rs.AddNew();
    try {
        rs.setValue(QStringLiteral("Numer"), QStringLiteral("123456789"));
        FAIL() << "przyjęto za długi tekst";
    } catch (const BladBazy& e) {
        EXPECT_EQ(e.numer(), BladRs::PoleZaMale);
        EXPECT_EQ(e.opis(), QStringLiteral("The field is too small to accept the amount of data you attempted to add.  "
                                           "Try inserting or pasting less data."));
    }
    rs.setValue(QStringLiteral("Numer"), QStringLiteral("12345678"));   // exactly as long as the column
    rs.setValue(QStringLiteral("Nazwa"), QStringLiteral("Bank"));
    rs.Update();
    EXPECT_EQ(liczba(QStringLiteral("SELECT count(*) FROM Banki WHERE Numer = '12345678'")), 1);
}

TEST_F(BledySilnikaTest, BusyDatabaseIsWaitedForThenReportedAsTheProvidersFailure) {
    Polaczenie inny;
    inny.otworz(SciezkaBazy(), KluczBazy());
    inny.wykonaj(QStringLiteral("BEGIN IMMEDIATE"));
    baza().ustawLimitOczekiwania(200);
    const auto [tekst, wynik] = obsluz([&] {
        wTransakcji(baza(), [&] { baza().wykonaj(QStringLiteral("UPDATE Banki SET Nazwa = 'x'")); });
    });
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("frmPrzelew cmdOK_Click   SQLite\r\n-2147467259 - database is locked")))
        << tekst.toStdString();
    // The hint says what happened, not that the transfer counter is wrong.
    EXPECT_TRUE(tekst.endsWith(QStringLiteral("\r\n\r\n Baza danych jest zajęta przez inne stanowisko. Spróbuj ponownie za chwilę.")))
        << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(Podpowiedz));
    EXPECT_FALSE(wynik);

    // Let go within the deadline: the transaction goes through.
    baza().ustawLimitOczekiwania(20000);
    std::thread zwolnij([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        inny.wykonaj(QStringLiteral("COMMIT"));
    });
    EXPECT_NO_THROW(wTransakcji(baza(), [&] { baza().wykonaj(QStringLiteral("INSERT INTO Banki (Nazwa, Numer) VALUES ('B', '1')")); }));
    zwolnij.join();
    EXPECT_EQ(liczba(QStringLiteral("SELECT count(*) FROM Banki")), 1);
}

} // namespace
