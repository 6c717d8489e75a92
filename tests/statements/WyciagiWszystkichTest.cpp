// MT940 files of all the operator's accounts over a range: one file per account, and
// one file of the ticked accounts with a block per statement; the dialog typed through.
#include "BazaWyciagow.h"
#include "ModalneSkrypt.h"
#include "common/Parametry.h"
#include "statements/WyciagiWszystkich.h"
#include "statements/formy/frmSIMPAll.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace klient;
using namespace klient::test;
using namespace klient::wyciagi;

namespace {

QList<QByteArray> wiersze(const QByteArray& b, const char* tag) {
    QList<QByteArray> w;
    for (const auto& l : b.split('\n'))
        if (l.startsWith(tag)) w << l.mid(int(qstrlen(tag))).chopped(1);
    return w;
}

class WyciagiWszystkichTest : public BazaWyciagowTest {
protected:
    void SetUp() override {
        BazaWyciagowTest::SetUp();
        rachunek();
        rachunek(13, QStringLiteral("22102010260000042270202222"), QStringLiteral("INNA"));
        operacja("2026-02-27", 100, 100000, 6);   // before the range
        operacja("2026-03-02", 10000, 110000, 7, {{"Tytul_1", "A"}});
        operacja("2026-03-03", -2000, 108000, 7, {{"MPS", "  12345678901234567890123456"}});
        operacja("2026-03-05", 500, 108500, 8);
        db::Env().datRachunki(QStringLiteral("2"));
        z = {QDate(2026, 3, 1), QDate(2026, 3, 10), katalog(), QDate(2026, 3, 15)};
    }
    QByteArray plik(const char* nazwa) { return czytaj(katalog() + QLatin1Char('/') + QLatin1String(nazwa)); }
    ZakresWsadu z;
};

TEST_F(WyciagiWszystkichTest, KazdyRachunekDoOddzielnegoPliku) {
    QStringList pokazane;
    ZapiszMT940Wszystkie(db::Env().rsdatRachunki(), z, [&](const QString& p) { pokazane << QFileInfo(p).fileName(); });
    EXPECT_EQ(pokazane, QStringList({"MT_20260301_20260310_12.sta", "MT_20260301_20260310_13.sta"}));
    const QByteArray a = plik("MT_20260301_20260310_12.sta");
    EXPECT_TRUE(a.startsWith(":20:260305\r\n:25:PL11102010260000042270201111\r\n:28C:260301260310\r\n:NS:22FIRMA SP. Z O.O.\r\n"))
        << a.constData();
    EXPECT_EQ(wiersze(a, ":60F:"), QList<QByteArray>({"C260302PLN1000,00"}));
    EXPECT_EQ(wiersze(a, ":61:").size(), 3);
    EXPECT_EQ(wiersze(a, ":62F:"), QList<QByteArray>({"C260305PLN1085,00"}));
    // MPS as stored, its leading blanks kept, and no blanks before "<63REF".
    EXPECT_TRUE(a.contains("<61  12345678901234567890123456<63REF260303\r\n")) << a.constData();
    EXPECT_TRUE(a.endsWith(":62F:C260305PLN1085,00\r\n\r\n"));
    EXPECT_EQ(plik("MT_20260301_20260310_13.sta"), QByteArray(":20:260315\r\n\r\n"));
    EXPECT_EQ(CzytajParametr(QStringLiteral("MT940 data od"), QString()), QStringLiteral("2026-03-01"));
    EXPECT_EQ(CzytajParametr(QStringLiteral("MT940 ścieżka"), QString()), katalog());
}

TEST_F(WyciagiWszystkichTest, ZaznaczoneRachunkiDoJednegoPlikuBlokiemNaWyciag) {
    z.do_ = QDate(2026, 3, 15);   // today: yesterday is stored
    ZapiszMT940Pi(db::Env().rsdatRachunki(), z, [](qint64 nr) { return nr == 12; });
    const QByteArray b = plik("PI_20260301_20260315.sta");
    EXPECT_EQ(wiersze(b, ":20:"), QList<QByteArray>({"260303", "260305"}));
    EXPECT_EQ(wiersze(b, ":28C:"), QList<QByteArray>({"26007", "26008"}));
    EXPECT_EQ(wiersze(b, ":61:").size(), 3);
    EXPECT_EQ(wiersze(b, ":25:"), QList<QByteArray>({"PL11102010260000042270201111", "PL11102010260000042270201111"}));
    EXPECT_EQ(CzytajParametr(QStringLiteral("MT940 Pi data od"), QString()), QStringLiteral("2026-03-14"));
}

TEST_F(WyciagiWszystkichTest, OknoZKlawiatury) {
    auto& d = zainstalujDialogi();
    ZapiszParametr(QStringLiteral("MT940 data od"), QStringLiteral("2026-02-28"));
    frmSIMPAll okno(QStringLiteral("MT940"));
    okno.show();
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Zapis wyciągów do pliku MT940"));
    EXPECT_EQ(okno.findChild<QDateEdit*>(QStringLiteral("DTPickerOd"))->date(), QDate(2026, 3, 1));
    EXPECT_EQ(okno.findChild<QDateEdit*>(QStringLiteral("DTPickerDo"))->date(), QDate(2026, 3, 15));
    auto* dir = okno.findChild<QLineEdit*>(QStringLiteral("Dir1"));
    EXPECT_EQ(dir->text(), QStringLiteral("c:\\"));
    QTest::keyClick(dir, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dir, katalog());
    QTest::keyClick(okno.findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::Key_Space);
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_EQ(d.teksty(), QStringList({"Operacja zakończona sukcesem"}));
    EXPECT_TRUE(plik("MT_20260301_20260315_12.sta").startsWith(":20:260305\r\n"));
    EXPECT_EQ(okno.findChild<QLineEdit*>(QStringLiteral("txtPlik"))->text(), katalog() + QStringLiteral("/MT_20260301_20260315_13.sta"));
}

} // namespace
