// The engine's failures as the error handler tells them apart, and the waiting for a
// database another terminal holds.
#include "common/base/Bledy.h"
#include "common/base/ObslugaBledu.h"
#include "db/Recordset.h"
#include "db/Transakcja.h"
#include "BazaOtwarta.h"
#include "PelnyDysk.h"
#include "db/Kopie.h"
#include "WstawWiersz.h"

#include <gtest/gtest.h>

#include <memory>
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

namespace {

// The database on a disk of its own that the test fills (a small file system in memory;
// only where the test may mount one).
class PelnyDyskBazy : public BledySilnikaTest {
protected:
    void SetUp() override {
        test::BazaOtwarta::SetUp();
        QDir(G().KatalogBazy).removeRecursively();
        dysk_ = std::make_unique<test::PelnyDysk>(G().KatalogBazy, 64 << 20);
        if (!dysk_->prawdziwy()) GTEST_SKIP() << "the engine's writes fail only on a disk really full";
        otworzNowa();
    }
    void TearDown() override {
        test::BazaOtwarta::TearDown();
        dysk_.reset();
    }
    std::unique_ptr<test::PelnyDysk> dysk_;
};

} // namespace

// A full disk under the database says so and names the folder, wherever the engine meets
// it: a new transfer's row (with no advice about the transfer counter), the compaction
// (in the operator's words, not the engine's English). Nothing is lost: once the disk has
// room the database is as it was and takes the row.
TEST_F(PelnyDyskBazy, AFullDiskUnderTheDatabaseIsNamedWithItsFolder) {
    const QString powod = QStringLiteral("Nie można zapisać bazy danych w folderze %1: brak miejsca na dysku")
                              .arg(QDir::toNativeSeparators(G().KatalogBazy));
    const qint64 przelewow = liczba(QStringLiteral("SELECT count(*) FROM Przelewy"));
    dysk_->zapelnij();
    const auto [tekst, wynik] = obsluz([&] {
        wTransakcji(baza(), [&] { test::WstawWiersz(baza(), QStringLiteral("Przelewy"), {{QStringLiteral("Numer_przelewu"), 7}}); });
    });
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("frmPrzelew cmdOK_Click   SQLite\r\n-2147467259 - ") + powod)) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(Podpowiedz)) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("database or disk is full"))) << tekst.toStdString();

    okna->pokazane.clear();
    kompaktowanie(false, zapisz());
    ASSERT_EQ(teksty().size(), 1);
    EXPECT_TRUE(teksty().first().startsWith(QStringLiteral("Zabezpieczenie bazy danych - błąd\r\n\r\n") + powod))
        << teksty().first().toStdString();
    EXPECT_FALSE(teksty().first().contains(QStringLiteral("database or disk is full")));
    EXPECT_TRUE(Env().polaczona());

    dysk_->zwolnij();
    EXPECT_EQ(liczba(QStringLiteral("SELECT count(*) FROM Przelewy")), przelewow);
    test::WstawWiersz(baza(), QStringLiteral("Przelewy"), {{QStringLiteral("Numer_przelewu"), 7}});
    EXPECT_EQ(liczba(QStringLiteral("SELECT count(*) FROM Przelewy")), przelewow + 1);
}
