/*
 * Checks the commission summary of a period from stored rows to text and paper. Rows put into
 * Przelewy are summed per operator by ProwizjeOkresu, and its result feeds TekstPodsumowania.
 * Printing is tested apart from the database rows, through a recording printer handed to
 * installDrukarka.
 */
#include "orders/PodsumowanieProwizji.h"

#include "BazaZlecen.h"
#include "common/base/Drukarka.h"

#include <gtest/gtest.h>

namespace klient::zlecenia {
namespace {

class PodsumowanieProwizjiTest : public test::BazaZlecen {
protected:
    // Prowizja is stored at a hundred times the grosze value: 100000 comes back as 1000 grosze,
    // which is 10,00.
    void przelewZProwizja(int numer, const QString& data, const QVariant& kto, const QVariant& prowizja) {
        wstaw(QStringLiteral("Przelewy"), przelew({{"Numer_przelewu", numer}, {"Data_przygotowania", data},
                                                   {"Wprowadzil", kto}, {"Prowizja", prowizja}}));
    }
};

TEST_F(PodsumowanieProwizjiTest, SumsThePositiveCommissionsPerOperatorInTheirOrder) {
    przelewZProwizja(1, QStringLiteral("2026-03-01"), QStringLiteral("Zofia"), 100000);
    przelewZProwizja(2, QStringLiteral("2026-03-15 12:00:00"), QStringLiteral("Adam"), 100000);
    przelewZProwizja(3, QStringLiteral("2026-03-10"), QStringLiteral("Adam"), 55000);
    // Zero, negative and null commissions add nothing, so Ewa, who has no positive one, gets no
    // entry at all.
    przelewZProwizja(4, QStringLiteral("2026-03-10"), QStringLiteral("Zofia"), 0);
    przelewZProwizja(5, QStringLiteral("2026-03-10"), QStringLiteral("Ewa"), -10000);
    przelewZProwizja(6, QStringLiteral("2026-03-10"), QStringLiteral("Ewa"), QVariant());
    // Both end days count, even with a time of day on the last one; these two rows lie just
    // outside.
    przelewZProwizja(7, QStringLiteral("2026-02-28"), QStringLiteral("Adam"), 990000);
    przelewZProwizja(8, QStringLiteral("2026-03-16"), QStringLiteral("Adam"), 990000);
    przelewZProwizja(9, QStringLiteral("2026-03-02"), QStringLiteral("Bogdan"), qlonglong(12345670000));

    const auto sumy = ProwizjeOkresu(baza(), QDate(2026, 3, 1), QDate(2026, 3, 15));
    ASSERT_TRUE(sumy);
    EXPECT_EQ(*sumy, (std::vector<ProwizjaOperatora>{{QStringLiteral("Adam"), Kwota::zGroszy(1550)},
                                                     {QStringLiteral("Bogdan"), Kwota::zGroszy(123456700)},
                                                     {QStringLiteral("Zofia"), Kwota::zGroszy(1000)}}));
    EXPECT_EQ(TekstPodsumowania(*sumy), QStringLiteral("Adam    15,50\r\nBogdan  1 234 567,00\r\nZofia    10,00\r\n\r\n"
                                                       "Suma prowizji za okres: 1 234 592,50"));
}

TEST_F(PodsumowanieProwizjiTest, APeriodWithoutTransfersIsNoneAndOneWithoutCommissionsSumsZero) {
    // No transfers gives an empty optional, while a transfer with zero commission gives an engaged
    // optional holding an empty vector.
    EXPECT_FALSE(ProwizjeOkresu(baza(), QDate(2026, 3, 1), QDate(2026, 3, 15)));
    przelewZProwizja(1, QStringLiteral("2026-03-03"), QStringLiteral("Adam"), 0);
    const auto sumy = ProwizjeOkresu(baza(), QDate(2026, 3, 1), QDate(2026, 3, 15));
    ASSERT_TRUE(sumy);
    EXPECT_TRUE(sumy->empty());
    EXPECT_EQ(TekstPodsumowania(*sumy), QStringLiteral("\r\n\r\nSuma prowizji za okres:   0,00"));
}

TEST_F(PodsumowanieProwizjiTest, PrintsTheTextAsOneDocument) {
    auto d = std::make_unique<DrukarkaRejestrujaca>();
    // Taken before the move, because d gives up the printer there and the test still has to read
    // the recording.
    DrukarkaRejestrujaca* rej = d.get();
    installDrukarka(std::move(d));
    DrukujTekst(QStringLiteral("Adam  15,50\n\nSuma"));
    EXPECT_EQ(rej->linie, (QStringList{"Adam  15,50", "", "Suma", ""}));
    EXPECT_EQ(rej->wywolania.last(), QStringLiteral("koniec"));
    installDrukarka(nullptr);
}

} // namespace
} // namespace klient::zlecenia
