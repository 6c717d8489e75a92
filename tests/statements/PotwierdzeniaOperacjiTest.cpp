// Confirmations of the window's operations on the bank's form: the nine values of a
// form, two forms to a sheet, the pause between sheets and its setting.
#include "BazaWydrukow.h"
#include "statements/PotwierdzeniaOperacji.h"

#include <QSettings>

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::test;
using namespace klient::wyciagi;

namespace {

// The fixture gives the tests access to the stored pause setting, while the history rows and the
// recording printer come from its base. Each helper opens its own QSettings on the same group and
// key, so a value written here is what the code under test reads.
class PotwierdzeniaOperacjiTest : public BazaWydrukowTest {
protected:
    // An invalid QVariant removes the key, which sets up the case of a setting that was never
    // stored.
    void ustawPrzerwe(const QVariant& v) {
        QSettings s(QStringLiteral("klient"), QStringLiteral("klient"));
        s.beginGroup(QStringLiteral("Settings"));
        if (v.isValid()) s.setValue(kPrzerwa, v);
        else s.remove(kPrzerwa);
    }
    QVariant przerwa() {
        QSettings s(QStringLiteral("klient"), QStringLiteral("klient"));
        s.beginGroup(QStringLiteral("Settings"));
        return s.value(kPrzerwa);
    }
    const QString kPrzerwa = QStringLiteral("Przerwa między wydrukami nową formatką");
};

TEST_F(PotwierdzeniaOperacjiTest, FormValuesOfARow) {
    // The reference wins over the stored recipient account: trimmed of its blanks it has 26
    // digits. The amount keeps its sign, and zJednostek counts hundredths of a grosz, so
    // -123456789 groszy become -12345678900.
    op("2026-03-02", 1, -123456789, -5000,
       {{"Nazwa_odbiorcy_1", "ŻÓŁW"}, {"Nazwa_odbiorcy_2", "SPÓŁKA"}, {"Rachunek_odbiorcy", "88102010260000042270208888"},
        {"MPS", " 12102010260000042270201212      "}, {"Nazwa_nadawcy_1", "FIRMA"}, {"Rachunek_nadawcy", A},
        {"Tytul_1", "ZAPŁATA"}, {"Tytul_2", "FV 1"}, {"DataNadania", "2026-03-01"}});
    // Ten digits in MPS leave the stored account 99 in place, and the Null sending date leaves its
    // spot in the signature empty.
    op("2026-03-03", 1, 1, 0, {{"MPS", "1210201026"}, {"Rachunek_odbiorcy", "99"}, {"DataNadania", QVariant()}});
    db::Recordset& h = historia();
    h.MoveFirst();
    const rachunki::Formatka a = FormatkaOperacji(h);
    EXPECT_EQ(a, (rachunki::Formatka{QStringLiteral("ŻÓŁW SPÓŁKA"), QStringLiteral("12102010260000042270201212"),
                                     QStringLiteral("PLN"), Kwota::zJednostek(-12345678900), QStringLiteral("FIRMA"),
                                     QLatin1String(A), QStringLiteral("ZAPŁATA FV 1"), false,
                                     QStringLiteral(" (księgowany 2026-03-02 nadany 2026-03-01)")}));
    h.MoveNext();
    const rachunki::Formatka b = FormatkaOperacji(h);
    EXPECT_EQ(b.rachunekOdbiorcy, QStringLiteral("99"));   // a short reference is not an account
    EXPECT_EQ(b.odbiorca, QString());
    EXPECT_EQ(b.podpis, QStringLiteral(" (księgowany 2026-03-03 nadany )"));
}

TEST_F(PotwierdzeniaOperacjiTest, TwoToASheetWithThePauseBetweenSheetsOnly) {
    for (int i = 1; i <= 4; ++i) op(QStringLiteral("2026-03-0%1").arg(i), i, i % 2 ? -100 * i : 100 * i, 0);
    db::Recordset& h = historia();
    h.setFilter(QStringLiteral("Numer_wyc <> ?"), {2});   // three rows shown
    h.MoveFirst();
    QList<int> pauzy;
    // Rows 1, 3 and 4 pass the filter: 1 and 3 share the first sheet, 4 goes alone on the second.
    // That makes two sheets and a single pause, with none after the last.
    EXPECT_EQ(DrukujOperacjeZOkna(baza(), h, 1500, [&](int ms) { pauzy << ms; }), 2);
    EXPECT_EQ(pauzy, QList<int>{1500});
    EXPECT_EQ(drukarka->wywolania.count(QStringLiteral("koniec")), 2);
    EXPECT_EQ(h.data(QStringLiteral("Data_ksiegowania")), QDate(2026, 3, 4));   // the last row shown

    // No pause with 0 or less; nothing when the set is not on a row.
    pauzy.clear();
    h.MoveFirst();
    DrukujOperacjeZOkna(baza(), h, -5, [&](int ms) { pauzy << ms; });
    EXPECT_TRUE(pauzy.isEmpty());
    // MoveNext from the last row leaves the set past its end, with no current row to start from.
    h.MoveLast();
    h.MoveNext();
    drukarka->wywolania.clear();
    EXPECT_EQ(DrukujOperacjeZOkna(baza(), h, 0, {}), 0);
    EXPECT_TRUE(drukarka->wywolania.isEmpty());
}

TEST_F(PotwierdzeniaOperacjiTest, PauseSettingIsReadAndWrittenBack) {
    // A missing, non-numeric or too large value reads as 0, and that 0 is stored. A negative one
    // is kept as it is.
    const struct {
        QVariant zapisana;
        int przerwa;
        QString poOdczycie;
    } przypadki[] = {{QVariant(), 0, "0"}, {"1500", 1500, "1500"}, {"-3", -3, "-3"}, {"abc", 0, "0"}, {"40000", 0, "0"}};
    for (const auto& p : przypadki) {
        ustawPrzerwe(p.zapisana);
        EXPECT_EQ(PrzerwaMiedzyFormatkami(), p.przerwa) << p.zapisana.toString().toStdString();
        EXPECT_EQ(przerwa().toString(), p.poOdczycie);
    }
}

} // namespace
