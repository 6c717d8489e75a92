// The outgoing orders file: which orders go, their lines byte for byte, and the marks.
#include "BazaZlecenDewizowych.h"
#include "common/base/StronyKodowe.h"
#include "orders/ZlecenieDewizowePlik.h"
#include "orders/ZlecenieDewizowePodpis.h"

#include <QFile>
#include <gtest/gtest.h>

namespace klient::test {
namespace {

using namespace zlecenia;

class PlikZlecenTest : public BazaZlecenTest {
protected:
    // The file goes to the subfolder wy, which the failure test removes to make writing
    // impossible.
    QString sciezka() const { return katalog() + QStringLiteral("/wy/zlecenia.DBF"); }
    // A file that can't be opened reads as empty bytes, so a missing file shows up as a failed
    // comparison.
    QByteArray plik() const {
        QFile f(sciezka());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The value tells the order's state: 0 is untouched, -1 is written to a file, and a positive
    // number belongs to a transmission.
    qint64 nrTransmisji(int numer) {
        return liczba(QStringLiteral("SELECT Numer_transmisji FROM Zlecenia WHERE Numer_przelewu = ?"), {numer});
    }
};

TEST_F(PlikZlecenTest, LineOfAnOrderByteForByte) {
    rachunek(RachunekA, 1, true, QStringLiteral("0000012345"));
    // The values are picked for the conversions: quotes vanish, a comma becomes a blank, line
    // breaks are removed, and 5000 ten-thousandths becomes 0.50. With both cost flags set the cost
    // code is 10.
    zlecenie({{"Wyslij", true},
              {"Numer_przelewu", 4},
              {"Kwota", 5000},
              {"Nazwa_odbiorcy_1", "FIRMA \"ŁÓDŹ\", ODDZIAŁ"},
              {"Nazwa_odbiorcy_2", ""},
              {"Tekst_1", "PIERWSZA\r\nDRUGA"},
              {"Koszty_krajowe_bene", true},
              {"Podpis_1", QString::fromLatin1("07\x11""ABCDEFGH")}});
    ASSERT_EQ(PrzygotujZlecenia(baza()), 1);

    // The two blanks before ODDZIA are the replaced comma and the blank that followed it. Polish
    // letters are expected in the Mazovia encoding. The literal is split after \x11 because the
    // letters A to F would otherwise be read as part of the hex escape.
    const QByteArray oczekiwana =
        "2,\"EUR\",20260315,\"Niemcy\",\"FIRMA TESTOWA SP. Z O.O.\",\"\",\"\",\"\","
        "\"FIRMA " + WindowsNaMazovia(QStringLiteral("ŁÓDŹ")) + "  ODDZIA" + WindowsNaMazovia(QStringLiteral("Ł")) +
        "\",\"\",\"\",\"\",10,\"11102010260000042270201111\",\"0000012345\",\"EUR\",\"FAKTURA 12/2026\",\"\",\"\","
        "\"\",\"\",0.50,\"DE89370400440532013000\",\"COBADEFFXXX\",\"COMMERZBANK AG  FRANKFURT\","
        "\"PIERWSZADRUGA\",\"\",\"\",\"\",\"\",0,20260314,\"\",\"\",\"1\",\"  /  \",\"\",\"07\x11""ABCDEFGH\",\"\",2,T,4\r\n";
    EXPECT_EQ(plik(), oczekiwana);
    EXPECT_EQ(nrTransmisji(4), -1);
    EXPECT_EQ(LiczbaZlecenWPaczce(), 1);
}

TEST_F(PlikZlecenTest, SelectsMarkedUnsentOrdersInNumberOrder) {
    // Order 9 is inserted before 4, so the file's order can only come from sorting by number. An
    // order with -1 is still unsent and goes again; 5 has a transmission and 6 isn't marked, so
    // both stay out.
    zlecenie({{"Wyslij", true}, {"Numer_przelewu", 9}, {"Kwota", 15000000}});
    zlecenie({{"Wyslij", true}, {"Numer_przelewu", 4}, {"Numer_transmisji", -1}});
    zlecenie({{"Wyslij", true}, {"Numer_przelewu", 5}, {"Numer_transmisji", 5}});
    zlecenie({{"Wyslij", false}, {"Numer_przelewu", 6}});
    ASSERT_EQ(PrzygotujZlecenia(baza()), 2);

    const QList<QByteArray> linie = plik().split('\n');
    // Two lines, each ended by CR LF, split into three pieces: the last is empty and the others
    // keep their CR.
    ASSERT_EQ(linie.size(), 3);
    EXPECT_TRUE(linie[0].endsWith(",T,4\r"));
    EXPECT_TRUE(linie[1].endsWith(",T,9\r"));
    EXPECT_TRUE(linie[1].contains(",1500.00,"));
    // Not in the operator's accounts: the client number.
    EXPECT_TRUE(linie[1].contains(",\"13\",\"EUR\","));
    EXPECT_EQ(nrTransmisji(9), -1);
    EXPECT_EQ(nrTransmisji(5), 5);
    EXPECT_EQ(nrTransmisji(6), 0);
}

TEST_F(PlikZlecenTest, NothingToSendWritesNoFile) {
    // A count preset to 3 shows that a run with nothing to send leaves it alone.
    LiczbaZlecenWPaczce() = 3;
    zlecenie({{"Wyslij", false}});
    // -1 means no order was selected; 0, in the test below, means orders were selected but none
    // passed the signature check.
    EXPECT_EQ(PrzygotujZlecenia(baza()), -1);
    EXPECT_FALSE(QFile::exists(sciezka()));
    EXPECT_EQ(LiczbaZlecenWPaczce(), 3);

    zlecenie({{"Wyslij", true}, {"Numer_przelewu", 2}});
    // With this setting off, even a marked order is not taken.
    G().WyslacZaznaczone = false;
    EXPECT_EQ(PrzygotujZlecenia(baza()), -1);
    EXPECT_FALSE(QFile::exists(sciezka()));
    EXPECT_EQ(nrTransmisji(2), 0);
}

TEST_F(PlikZlecenTest, RefusedSignaturesLeaveTheOrderOut) {
    // Type 1 turns the signature check on. Order 1 has no signature and order 2 an invented code,
    // so each brings up one message.
    G().TypAutoryzacji = 1;
    rachunek(RachunekA, 1, true);
    osoba(7, QStringLiteral("48213"), {1});
    zlecenie({{"Wyslij", true}, {"Numer_przelewu", 1}});
    zlecenie({{"Wyslij", true}, {"Numer_przelewu", 2}, {"Podpis_1", "07XXXXXXXXX"}});
    EXPECT_EQ(PrzygotujZlecenia(baza()), 0);
    EXPECT_FALSE(QFile::exists(sciezka()));
    EXPECT_EQ(dialogi->pokazane.size(), 2u);
    EXPECT_EQ(nrTransmisji(1), 0);

    // Signed now with the right code: it goes.
    db::Recordset& rs = kolejka();
    const QString kod = DajAutoryzacjeZlecenia(baza(), rs, 7);
    sql(QStringLiteral("UPDATE Zlecenia SET Podpis_1 = ?, Autoryzacje = '07/  ' WHERE Numer_przelewu = 1"), {kod});
    // The SQL changed the row behind the open recordset, so it is closed before the next run.
    rs.Close();
    EXPECT_EQ(PrzygotujZlecenia(baza()), 1);
    // The signature goes out as Windows-1250 bytes, unlike the names, which are converted to
    // Mazovia. Order 2 is still refused, hence the count of 1.
    EXPECT_TRUE(plik().contains(",\"07/  \",\"\",\"" + doWin1250(kod) + "\","));
}

TEST_F(PlikZlecenTest, FailureLeavesNeitherFileNorMarks) {
    zlecenie({{"Wyslij", true}, {"Numer_przelewu", 1}});
    // The missing date sits in the second order on purpose: the first one is fine by itself, yet
    // it must get neither a line nor a mark.
    zlecenie({{"Wyslij", true}, {"Numer_przelewu", 2}, {"Data_wyslania", QVariant()}});
    EXPECT_THROW(PrzygotujZlecenia(baza()), BladFormatu);
    EXPECT_FALSE(QFile::exists(sciezka()));
    EXPECT_EQ(nrTransmisji(1), 0);

    sql(QStringLiteral("UPDATE Zlecenia SET Data_wyslania = '2026-03-15'"));
    // rmdir removes only an empty folder, so this step also depends on the failed run having left
    // no file.
    QDir(katalog()).rmdir(QStringLiteral("wy"));
    EXPECT_THROW(PrzygotujZlecenia(baza()), BladPliku);
    EXPECT_EQ(nrTransmisji(1), 0);
    EXPECT_EQ(nrTransmisji(2), 0);

    // The transmission's hook reports the failure and goes on.
    PrzygotujZleceniaDoPaczki();
    // The failure that was thrown at the direct caller ends here as a message, and the order stays
    // unmarked for the next attempt.
    ASSERT_FALSE(dialogi->pokazane.empty());
    EXPECT_EQ(nrTransmisji(1), 0);
}

} // namespace
} // namespace klient::test
