// The export of the list's transfers: the bytes of each layout and the reading back.
#include "exchange/EksportPrzelewow.h"
#include "exchange/FormatyPrzelewow.h"

#include "BazaListy.h"
#include "db/Recordset.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace klient;
using namespace klient::wymiana;

namespace {

// Works on a list of two rows: a full one with characters that disturb the layouts, and a sparse
// one with no currency and kind Z. The export reads the currently open list, so the rows must be
// added before otworzWszystkie.
class Eksport : public test::BazaListyTest {
protected:
    void SetUp() override {
        BazaListyTest::SetUp();
        G().ZnakiExport = QStringLiteral("MAZOVIA");
        G().KatalogProgramu = katalog();
        // Kwota is stored in ten-thousandths: 12345000 stands for 1234.50 and the 500 of the
        // second row for 0.05, which together make the 1234.55 of the closing message.
        dodaj(1, {{"Kwota", 12345000}, {"Nazwa_odbiorcy_1", "ŁÓDŹ, \"SPÓŁKA\""}, {"Tytul_1", "Faktura 12,13"},
                  {"Konto", "1234567890"}, {"Data_wyslania", "2024-03-15"}, {"Waluta", "PLN"}, {"Zus", " "},
                  {"Bank_1", "PKO BP"}, {"Bank_2", "ING"}});
        dodaj(2, {{"Kwota", 500}, {"Waluta", ""}, {"Zus", "Z"}});
        otworzWszystkie();
    }
    // The target path is queued before the export starts, because the file dialog takes it from
    // there. The path has no extension; the export adds one by kind, and a file that cannot be
    // opened comes back as empty bytes.
    QByteArray zapisz(const QString& rodzaj) {
        const QString cel = katalog() + QStringLiteral("/wynik");
        dialogi().pliki.push_back(cel);
        ZapiszPrzelew(rodzaj);
        QFile f(cel + (rodzaj == eksport::SDF ? QStringLiteral(".sdf") : rodzaj == eksport::Delimited ? QStringLiteral(".txt") : QStringLiteral(".elx")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(Eksport, StalaSzerokosc) {
    // Two lines that each end in CR LF split into three parts, the last one empty, and leave a CR
    // on the first two, which chopped(1) removes.
    const QList<QByteArray> linie = zapisz(eksport::SDF).split('\n');
    ASSERT_EQ(linie.size(), 3);   // two lines, each ended by CR LF
    const QByteArray a = linie[0].chopped(1);
    ASSERT_EQ(a.size(), 690);
    EXPECT_EQ(a.mid(0, 19), QByteArray("            1234.50"));
    EXPECT_EQ(a.mid(19, 34), QByteArray("11102010260000042270201111").leftJustified(34, ' '));
    EXPECT_EQ(a.mid(227, 35), QByteArray("\x9C\xA3\x44\xA0  \x20SP\xA3\x9CKA ", 14).leftJustified(35, ' '));   // Mazovia, comma and quotes blanked
    EXPECT_EQ(a.mid(367, 35), QByteArray("Faktura 12 13").leftJustified(35, ' '));
    EXPECT_EQ(a.mid(507, 6), QByteArray("123456"));   // cut to its field
    EXPECT_EQ(a.mid(539, 5), QByteArray("00000"));
    EXPECT_EQ(a.mid(544, 8), QByteArray("20240315"));
    // The recipient's bank comes before the sender's. The number matches the third to tenth digits
    // of the account: 22 10501012 0000000000000001.
    EXPECT_EQ(a.mid(552, 8), QByteArray("10501012"));
    EXPECT_EQ(a.mid(560, 8), QByteArray("10201026"));
    EXPECT_EQ(a.mid(568, 3), QByteArray("PLN"));
    EXPECT_EQ(a.mid(571, 118), QByteArray(118, ' '));
    EXPECT_EQ(a.mid(689, 1), QByteArray(" "));
    const QByteArray b = linie[1].chopped(1);
    EXPECT_EQ(b.mid(0, 19), QByteArray("               0.05"));
    // An empty currency is written as blanks, not as PLN; it is the reader that turns blanks into
    // PLN.
    EXPECT_EQ(b.mid(568, 3), QByteArray("   "));
    EXPECT_EQ(b.right(1), QByteArray("Z"));
    EXPECT_EQ(rs().liczba(QStringLiteral("Numer_przelewu")), 1);   // back on the first row
    // Said as the import says it: how many, for how much, and where.
    EXPECT_EQ(teksty().last(), QStringLiteral("Zapisano 2 na kwotę 1 234,55\r\ndo pliku ")
                                   + QDir::toNativeSeparators(katalog() + QStringLiteral("/wynik.sdf")));
}

TEST_F(Eksport, ZSeparatorem) {
    const QList<QByteArray> linie = zapisz(eksport::Delimited).split('\n');
    ASSERT_EQ(linie.size(), 3);
    // Commas inside a text become blanks here too, but the quotes within the recipient's name
    // stay, undoubled. The number 1234567890 is written whole, where the fixed-width layout cuts
    // it to six characters.
    EXPECT_EQ(linie[0].chopped(1),
              QByteArray("1234.50,\"11102010260000042270201111\",\"22105010120000000000000001\",\"FIRMA TESTOWA SP. Z O.O.\",\"\",\"\",\"\","
                         "\"\x9C\xA3\x44\xA0  \"SP\xA3\x9CKA\"\",\"\",\"\",\"\",\"Faktura 12 13\",\"\",\"\",\"\",\"1234567890\",\"\",\"\",\"\",0,20240315,"
                         "\"10501012\",\"10201026\",\"PLN\",\"\",\"\",\"R\",\"PKO BP\",\"ING\",\"\",1,F,F,0,\"\","));
}

TEST_F(Eksport, OdczytZwrotnyZachowujeTresc) {
    G().ZnakiImport = G().ZnakiExport;
    for (const QString& rodzaj : {eksport::SDF, eksport::Delimited}) {
        QBuffer b;
        b.setData(zapisz(rodzaj));
        b.open(QIODevice::ReadOnly);
        const PlikWymiany p = FormatTekstowy(rodzaj == eksport::SDF, true).czytaj(b, StronaKodowa::Mazovia);
        ASSERT_EQ(p.przelewy.size(), 2u) << qPrintable(rodzaj);
        const PrzelewWymiany& a = p.przelewy[0];
        EXPECT_EQ(a.kwota, Kwota::zTekstu(QStringLiteral("1234.50"))) << qPrintable(rodzaj);
        // A comma, a blank and a quote lie between the two words, so three blanks come back. In
        // the delimited file the quote is still there and the reader blanks it; the blank left by
        // the closing quote is trimmed.
        EXPECT_EQ(a.nazwaOdbiorcy[0], rodzaj == eksport::SDF ? QStringLiteral("ŁÓDŹ   SPÓŁKA") : QStringLiteral("ŁÓDŹ   SPÓŁKA")) << qPrintable(rodzaj);
        EXPECT_EQ(a.tytul[0], QStringLiteral("Faktura 12 13"));
        EXPECT_EQ(a.data, QDate(2024, 3, 15));
        EXPECT_EQ(a.waluta, QStringLiteral("PLN"));
        // The fixed-width line holds blanks where the priority belongs, which reads as the default
        // 1, while the delimited line states 0.
        EXPECT_EQ(a.priorytet, rodzaj == eksport::SDF ? 1 : 0);
        EXPECT_EQ(p.przelewy[1].rodzaj, QLatin1Char('Z'));
        EXPECT_EQ(p.przelewy[1].waluta, QStringLiteral("PLN"));
    }
}

TEST_F(Eksport, BezDatyPrzerywaPustaListaNicNieRobi) {
    sql(QStringLiteral("UPDATE Przelewy SET Data_wyslania = NULL WHERE Numer_przelewu = 2"));
    // The list has to be opened again after the direct SQL change, otherwise the export could go
    // over the rows loaded before it.
    otworzWszystkie();
    const QByteArray w = zapisz(eksport::SDF);
    EXPECT_EQ(w.count("\r\n"), 1);   // the line before the failing row stays
    EXPECT_TRUE(teksty().last().contains(QStringLiteral("ExportPrzelewów ZapiszPrzelew")));
    sql(QStringLiteral("DELETE FROM Przelewy"));
    otworzWszystkie();
    dialogi().pliki.push_back(katalog() + QStringLiteral("/nic"));
    ZapiszPrzelew(eksport::Elixir);
    // The queued path is still there, which shows that an empty list ends the export before it
    // asks for a file.
    EXPECT_EQ(dialogi().pliki.size(), 1u);   // no dialog
}

} // namespace
