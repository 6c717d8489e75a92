// The mass-payment and user-defined statement files, byte for byte, on one small
// statement: Polish letters, 0.01 and 1 234 567.89, a negative balance, Null fields,
// rows of another statement and of the same number a year before.
#include "BazaWyciagow.h"
#include "common/Parametry.h"
#include "common/base/Bledy.h"
#include "common/base/StronyKodowe.h"
#include "common/base/ZapisPliku.h"
#include "statements/PlikDefiniowany.h"
#include "statements/PlikOtago.h"
#include "statements/PlikPrzecinkowy2.h"
#include "statements/PlikSimp.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace klient;
using namespace klient::test;
using namespace klient::wyciagi;

namespace {

// Decodes the Windows-1250 bytes and cuts them at CRLF. A last line that is ended gives one more,
// empty element, hence the empty string closing the expected lists. An empty file would give one
// empty element too, not an empty list, so those cases compare the bytes.
QStringList jakoLinie(const QByteArray& b) { return zWin1250(b).split(QStringLiteral("\r\n")); }

const QString kWirtualny = QStringLiteral("12345678901234567890123456");

// Writes the same small statement in several formats and compares the files with the expected
// text. SetUp lays the rows out in booking order. A statement is the unbroken run of rows with its
// number and year, so the rows numbered 7 before and after that run must stay out. The helper
// masowy() calls a format's writer directly, while zapisz() picks the format by its name. Amounts
// are in grosze, and each balance follows from the row before, so a changed amount has to be
// carried through the balances after it.
class PlikiMasoweTest : public BazaWyciagowTest {
protected:
    void SetUp() override {
        BazaWyciagowTest::SetUp();
        rachunek();
        operacja("2025-03-02", 700, -100000, 7, {{"Typ_operacji", 217}});   // number 7 of the year before
        // Statement 7 of 2026: a mass payment of 0.01 onto a negative balance.
        operacja("2026-03-02", 1, -99999, 7,
                 {{"Typ_operacji", 217}, {"Rachunek_nadawcy", "22102010260000042270209999"},
                  {"Nazwa_nadawcy_1", "ŻÓŁW ŚLĄSKI"}, {"Tytul_1", "ZAPŁATA"}, {"Przekroj", "A"}, {"Numer_dokumentu", "12"},
                  {"DataNadania", "2026-03-01"}});
        // 1 234 567.89 onto a virtual account; no debit date, sender, names or titles.
        operacja("2026-03-03", 123456789, 123356790, 7, {{"MPS", kWirtualny + QStringLiteral("      ")}, {"DataNadania", QVariant()}});
        // A debit of 5.00 found through its virtual account.
        operacja("2026-03-03", -500, 123356290, 7,
                 {{"MPS", QStringLiteral("  ") + kWirtualny + QStringLiteral("    ")}, {"Nazwa_odbiorcy_1", "ODBIORCA"},
                  {"Rachunek_odbiorcy", "83101010230000261395100000"}});
        // A mass payment without its sender's account.
        operacja("2026-03-04", 250, 123356540, 7, {{"Typ_operacji", 217}, {"Rachunek_nadawcy", QVariant()}});
        operacja("2026-03-04", 10000, 123366540, 7);                             // no mass payment
        operacja("2026-03-05", 300, 123366840, 8, {{"Typ_operacji", 217}});      // another statement
        operacja("2026-03-06", 400, 123367240, 7, {{"Typ_operacji", 217}});      // after it: not taken
    }

    // Statement `numer` of 2026 written by `pisz` over the history.
    QByteArray masowy(const std::function<void(WyjscieWyciagu&, PrzebiegWyciagu&)>& pisz, int numer = 7,
                      int* licznik = nullptr) {
        // One path serves the calls of a test, so a writer that puts out nothing must not leave
        // the bytes of the call before; the SIMP case with number 9 shows it.
        const QString sciezka = katalog() + QStringLiteral("/masowy.txt");
        db::Recordset& rs = historia();
        // Each run starts from the first row, whatever row an earlier run left current.
        rs.MoveFirst();
        PrzebiegWyciagu p{rs};
        p.rachunek = RachunekPliku::z(db::Env().rsdatRachunki());
        p.numer = numer;
        p.rok = 2026;
        p.dzis = Dzis();
        // The writer gets p by reference, so the count it makes while writing can be read from p
        // afterwards.
        ZapiszPlik(sciezka, [&](WyjscieWyciagu& out) { pisz(out, p); });
        if (licznik) *licznik = p.licznik;
        return czytaj(sciezka);
    }
    QByteArray simp(RodzajSimp r, int numer = 7, int* licznik = nullptr) {
        return masowy([r](WyjscieWyciagu& out, PrzebiegWyciagu& p) { ZapiszSimp(out, p, r); }, numer, licznik);
    }
};

// The nine quoted fields are an empty one, the four sender's names and the four titles. The text
// 2026-03-02A12 is the booking date with Przekroj and Numer_dokumentu joined on.
const QString kA = "22102010260000042270209999,1,C,PLN,2026-03-02,UZN,2026-03-02A12,,\"\",\"ŻÓŁW ŚLĄSKI\",\"\",\"\",\"\","
                   "\"ZAPŁATA\",\"\",\"\",\"\",E";
// Built from kWirtualny, which has to stay defined above it: these constants are initialised from
// top to bottom. The blanks stored around the account are gone.
const QString kB = kWirtualny + ",123456789,C,PLN,2026-03-03,UZN,2026-03-03,,\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",E";
// The stored -500 is written as 500 with D but is still taken off the total: 1 + 123456789 - 500 +
// 250 = 123456540 grosze, the 1234565.40 of the closing line. The recipient's name is not written.
const QString kC = kWirtualny + ",500,D,PLN,2026-03-03,UZN,2026-03-03,,\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",E";
// Type 217 is enough for a record even without a sender's account; the field is then empty.
const QString kD = ",250,C,PLN,2026-03-04,UZN,2026-03-04,,\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",E";

TEST_F(PlikiMasoweTest, SimpTrzyOdmiany) {
    int n = -1;
    EXPECT_EQ(jakoLinie(simp(RodzajSimp::Wszystkie, 7, &n)),
              QStringList({"<SIMP>11102010260000042270201111,2026-03-15", kA, kB, kC, kD,
                           "</SIMP>\"il.trn.:4 wart.trn.:1234565.40\"", ""}));
    EXPECT_EQ(n, 4);
    // The debit drops out of the records, the count and the total, which becomes 1 + 123456789 +
    // 250 = 123457040 grosze.
    EXPECT_EQ(jakoLinie(simp(RodzajSimp::Wplaty)),
              QStringList({"<SIMP>11102010260000042270201111,2026-03-15", kA, kB, kD,
                           "</SIMP>\"il.trn.:3 wart.trn.:1234570.40\"", ""}));
    // This kind leaves out the debit as well. It adds DataNadania at the end of the line, empty
    // when it is Null, and its head has the last operation's date and the statement number.
    EXPECT_EQ(jakoLinie(simp(RodzajSimp::ZData)),
              QStringList({"<SIMP>11102010260000042270201111,2026-03-04,7", kA + ",,2026-03-01", kB + ",,",
                           kD + ",,2026-03-04", "</SIMP>\"il.trn.:3 wart.trn.:1234570.40\"", ""}));
    // A statement without mass payments: the two framing lines; one not there: nothing.
    EXPECT_EQ(jakoLinie(simp(RodzajSimp::Wplaty, 8)),
              QStringList({"<SIMP>11102010260000042270201111,2026-03-15", ",300,C,PLN,2026-03-05,UZN,2026-03-05,,\"\","
                           "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",E", "</SIMP>\"il.trn.:1 wart.trn.:3.00\"", ""}));
    EXPECT_EQ(simp(RodzajSimp::Wszystkie, 9), QByteArray());
    EXPECT_EQ(rodzajSimp(QStringLiteral("ALL")), RodzajSimp::Wszystkie);
    EXPECT_EQ(rodzajSimp(QStringLiteral("DATA")), RodzajSimp::ZData);
    // The match is case-sensitive: the lower-case name falls through to the deposits.
    EXPECT_EQ(rodzajSimp(QStringLiteral("all")), RodzajSimp::Wplaty);
}

// Text outside ASCII through the records: blanks of several kinds taken off around the
// sender's and the virtual account, characters the code page lacks written as "?", empty
// and Null fields, an MPS of 25 characters no virtual account.
TEST_F(PlikiMasoweTest, SimpTekstSpozaAscii) {
    // A debit of type 217 keeps its minus beside the D, unlike the virtual-account debit in
    // statement 7. The total is -2500 + 100 + 200 = -2200 grosze.
    operacja("2026-03-10", -2500, 1000, 11,
             {{"Typ_operacji", 217}, {"Rachunek_nadawcy", QStringLiteral("\u00A022102010260000042270209999\t")},
              {"Nazwa_nadawcy_1", QStringLiteral("ŻÓŁW \U0001F600 \u03A9")}, {"Nazwa_nadawcy_2", ""},
              {"Tytul_4", QStringLiteral("ŁĄKA")}, {"Przekroj", QStringLiteral("Ś")}, {"Numer_dokumentu", QStringLiteral("\u03A9")}});
    operacja("2026-03-11", 100, 1100, 11, {{"MPS", QStringLiteral(" \t") + kWirtualny + QStringLiteral("\u00A0")}});
    // With its blank this value is 26 characters long, but 25 once trimmed, so the length has to
    // be tested after trimming. The row gives no record and the count stays at 3.
    operacja("2026-03-11", 100, 1200, 11, {{"MPS", QStringLiteral("1234567890123456789012345 ")}});
    operacja("2026-03-12", 200, 1400, 11, {{"MPS", QStringLiteral("\t") + kWirtualny + QStringLiteral("\r\n")}});
    // The emoji takes two QChars in the string yet gives a single question mark in the file.
    EXPECT_EQ(jakoLinie(simp(RodzajSimp::Wszystkie, 11)),
              QStringList({"<SIMP>11102010260000042270201111,2026-03-15",
                           "22102010260000042270209999,-2500,D,PLN,2026-03-10,UZN,2026-03-10Ś?,,\"\",\"ŻÓŁW ? ?\",\"\",\"\","
                           "\"\",\"\",\"\",\"\",\"ŁĄKA\",E",
                           kWirtualny + ",100,C,PLN,2026-03-11,UZN,2026-03-11,,\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",E",
                           kWirtualny + ",200,C,PLN,2026-03-12,UZN,2026-03-12,,\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",E",
                           "</SIMP>\"il.trn.:3 wart.trn.:-22.00\"", ""}));
}

TEST_F(PlikiMasoweTest, SumaSimpZMinusemIKropka) {
    SumaSimp s;
    EXPECT_EQ(s.zamkniecie(), QStringLiteral("</SIMP>\"il.trn.:0 wart.trn.:0.00\""));
    // The sign stands once before the whole amount, and two decimals are kept: -1234567 gives
    // -12345.67 and 5 gives 0.05.
    s.suma = Kwota::zGroszy(-1234567);
    s.licznik = 2;
    EXPECT_EQ(s.zamkniecie(), QStringLiteral("</SIMP>\"il.trn.:2 wart.trn.:-12345.67\""));
    s.suma = Kwota::zGroszy(5);
    EXPECT_EQ(s.zamkniecie(), QStringLiteral("</SIMP>\"il.trn.:2 wart.trn.:0.05\""));
}

TEST_F(PlikiMasoweTest, Otago) {
    SumyOtago sumy;
    int n = -1;
    const QByteArray b = masowy(
        [&](WyjscieWyciagu& out, PrzebiegWyciagu& p) {
            // The totals are needed before any line is written, because the 01 line comes first
            // and already holds the count and the sum.
            sumy = SumyWyciaguOtago(p);
            ZapiszOtago(out, p, sumy);
        },
        7, &n);
    const QString id = QStringLiteral("1234202603041");
    // Rows without a virtual account stay out, even those of type 217. The two left give 123456789
    // - 500 = 123456289 in the head, while the debit's own line shows 500 without a sign.
    EXPECT_EQ(jakoLinie(b),
              QStringList({"01," + id + ",20260315,20260304,\"11102010260000042270201111\",\"FIRMA SP. Z O.O.\",2,123456289,,,,,",
                           "02,\"Incoming payment\"," + id + ",\"" + kWirtualny + "\",20260304,123456789,20260304,,\"\",\"\"",
                           "02,\"Incoming payment\"," + id + ",\"" + kWirtualny + "\",20260304,500,20260304,20260303,\"\",\"\"",
                           ""}));
    EXPECT_EQ(n, 2);
    // The extension from the last payment, today's date in the name.
    EXPECT_EQ(NazwaPlikuOtago(QDate(2024, 1, 5), sumy), QStringLiteral("umg40105.012"));
    // A statement without payments with a virtual account: no line, no extension.
    EXPECT_EQ(masowy(
                  [&](WyjscieWyciagu& out, PrzebiegWyciagu& p) {
                      // The totals are filled anew, so the extension found for statement 7 does
                      // not stay in the name checked below.
                      sumy = SumyWyciaguOtago(p);
                      ZapiszOtago(out, p, sumy);
                  },
                  8),
              QByteArray());
    EXPECT_EQ(NazwaPlikuOtago(QDate(2024, 1, 5), sumy), QStringLiteral("umg40105"));
}

TEST_F(PlikiMasoweTest, Przecinkowy2) {
    int n = -1;
    // Type 217 and virtual-account credits are taken and the debit of 500 is not, so the closing
    // line has the count 3 and 1 + 123456789 + 250 = 123457040. The virtual account is cut to its
    // last 12 digits, and a Null DataNadania leaves its field empty.
    EXPECT_EQ(jakoLinie(masowy(ZapiszPrzecinkowy2, 7, &n)),
              QStringList({"0,FIRMA SP. Z O.O.,11102010260000042270201111,20260304",
                           "1,1,0,1,E,20260302,,99999,1,20260301,ŻÓŁW ŚLĄSKI|||,ZAPŁATA|||,20260302/12",
                           "1,1,0,1,E,20260303,567890123456,99999,123456789,,|||,|||,20260303/",
                           // A mass payment without its virtual account keeps the file whole.
                           "1,1,0,1,E,20260304,,99999,250,20260304,|||,|||,20260304/", "2,3,123457040", ""}));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(masowy(ZapiszPrzecinkowy2, 9), QByteArray());
}

TEST_F(PlikiMasoweTest, Videotel) {
    const QString r = QStringLiteral("\"11102010260000042270201111\" ");
    int n = -1;
    // The five rows are written whether they are mass payments or not. The balance before a row is
    // its own balance less its amount: -99999 - 1 = -100000, written -1000.00. Name and account
    // are the recipient's for a debit and the sender's for a credit.
    EXPECT_EQ(jakoLinie(zapisz("VIDEOTEL", 7, 2026, &n)),
              QStringList({"\"02.03.2026\" " + r + "\"-1000.00\" \"-999.99\" \"PLN\" \"0.01\" \"12\" \"ŻÓŁW ŚLĄSKI\" \"PLN\" "
                           "\"01.03.2026\" \"22102010260000042270209999\" \"ZAPŁATA\"",
                           "\"03.03.2026\" " + r + "\"-999.99\" \"1233567.90\" \"PLN\" \"1234567.89\" \"\" \"\" \"PLN\" \"\" \"\" \"\"",
                           "\"03.03.2026\" " + r + "\"1233567.90\" \"1233562.90\" \"PLN\" \"-5.00\" \"\" \"ODBIORCA\" \"PLN\" "
                           "\"03.03.2026\" \"83101010230000261395100000\" \"\"",
                           "\"04.03.2026\" " + r + "\"1233562.90\" \"1233565.40\" \"PLN\" \"2.50\" \"\" \"\" \"PLN\" \"04.03.2026\" \"\" \"\"",
                           "\"04.03.2026\" " + r + "\"1233565.40\" \"1233665.40\" \"PLN\" \"100.00\" \"\" \"\" \"PLN\" \"04.03.2026\" \"\" \"\"",
                           ""}));
    EXPECT_EQ(n, 5);
}

TEST_F(PlikiMasoweTest, DefiniowanySzablonemUzytkownika) {
    // Blanks around the template are trimmed. The tags are case-sensitive, so @RM passes through
    // as plain text, and @t10 is read as @t1 followed by a 0, which gives ZAPŁATA0.
    ZapiszParametr(PlikDefiniowany::Klucz(), QStringLiteral("  @dk;@kk;@kp;@typ;@top;@rk;@bk;@k1@k2;@t1@t10;@n;@rw;@rm;@kw;@RM  "));
    int n = -1;
    // The tag @kk writes a dot and @kp a comma, without trailing zeros: 250 grosze gives 2.5 and
    // 2,5. The tag @bk is digits 3 to 10 of the counterparty's account, so
    // 22102010260000042270209999 gives 10201026. Type 217 or a virtual account makes a row
    // Płatność masowa, even where @top is 0; the last row has neither and is a przelew.
    EXPECT_EQ(jakoLinie(zapisz("DEFINIOWANY", 7, 2026, &n)),
              QStringList({"2026-03-02;0.01;0,01;Płatność masowa;217;22102010260000042270209999;10201026;ŻÓŁW ŚLĄSKI;"
                           "ZAPŁATAZAPŁATA0;007;2026;11102010260000042270201111;PLN;@RM",
                           // No counterparty: empty fields; the virtual account decides the kind.
                           "2026-03-03;1234567.89;1234567,89;Płatność masowa;0;;;;0;007;2026;11102010260000042270201111;PLN;@RM",
                           "2026-03-03;-5;-5;Płatność masowa;0;83101010230000261395100000;10101023;ODBIORCA;0;007;2026;"
                           "11102010260000042270201111;PLN;@RM",
                           "2026-03-04;2.5;2,5;Płatność masowa;217;;;;0;007;2026;11102010260000042270201111;PLN;@RM",
                           "2026-03-04;100;100;przelew;0;;;;0;007;2026;11102010260000042270201111;PLN;@RM", ""}));
    EXPECT_EQ(n, 5);
    // The default template has @rw and @n side by side, so 2026 and statement 8, padded to three
    // digits, read 2026008.
    ZapiszParametr(PlikDefiniowany::Klucz(), PlikDefiniowany::DomyslnySzablon());
    EXPECT_EQ(jakoLinie(zapisz("DEFINIOWANY", 8, 2026)),
              QStringList({"11102010260000042270201111|2026-03-05|2026008|217|0|Płatność masowa||||3|PLN|||", ""}));
}

TEST_F(PlikiMasoweTest, DefiniowanyBezSzablonuNieZapisuje) {
    const auto* f = plikWyciagu(QStringLiteral("DEFINIOWANY"));
    ASSERT_NE(f, nullptr);
    // An empty result means the format can be written; otherwise it is the message to show. The
    // same object answers differently after each change of the parameter, so the template is read
    // at the call and not kept. A template of blanks counts as none.
    EXPECT_EQ(f->brakDanych(), QStringLiteral("Brak definicji wyciągu"));
    ZapiszParametr(PlikDefiniowany::Klucz(), QStringLiteral("   "));
    EXPECT_EQ(f->brakDanych(), QStringLiteral("Brak definicji wyciągu"));
    ZapiszParametr(PlikDefiniowany::Klucz(), QStringLiteral("@dk"));
    EXPECT_EQ(f->brakDanych(), QString());
}

TEST_F(PlikiMasoweTest, MT940BezDatyNadaniaPiszeDateKsiegowania) {
    const QByteArray b = zapisz("MT940", 7, 2026);
    // The first six digits are DataNadania and the next four the booking day, as 260301 and 0302
    // in the line checked below. With DataNadania Null both come from the booking date: 260303 and
    // 0303.
    EXPECT_TRUE(b.contains(":61:2603030303CN1234567,89NTRFNONREF//60303T.op. 0:NS:192359\r\n")) << b.constData();
    EXPECT_TRUE(b.contains(":61:2603010302CN0,01NTRFNONREF//60302A12T.op. 217:NS:192359\r\n")) << b.constData();
}

TEST_F(PlikiMasoweTest, NieudanyZapisNieZostawiaPlikuAniNieZmieniaStarego) {
    const QString sciezka = katalog() + QStringLiteral("/stary.txt");
    {
        // The block closes the file, so its bytes are on disk before the replacement is tried.
        QFile f(sciezka);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("STARY\r\n");
    }
    // A line has already been put out when the error is raised, so the old bytes survive only if
    // the target is not touched before the writer has finished.
    EXPECT_THROW(ZapiszPlik(sciezka,
                            [](WyjscieWyciagu& out) {
                                out.linia(QStringLiteral("NOWY"));
                                throw Blad(94, QStringLiteral("Brak daty"));
                            }),
                 Blad);
    EXPECT_EQ(czytaj(sciezka), QByteArray("STARY\r\n"));
    // The pattern also catches a temporary file left beside the target under a name beginning with
    // stary.
    EXPECT_EQ(QDir(katalog()).entryList({QStringLiteral("stary*")}, QDir::Files), QStringList({"stary.txt"}));
    const QString nowy = katalog() + QStringLiteral("/nowy.txt");
    EXPECT_THROW(ZapiszPlik(nowy, [](WyjscieWyciagu&) { throw Blad(94, QStringLiteral("Brak daty")); }), Blad);
    EXPECT_FALSE(QFile::exists(nowy));
    EXPECT_TRUE(QDir(katalog()).entryList({QStringLiteral("nowy*")}, QDir::Files).isEmpty());
    // The folder brak does not exist. ZapiszPlik does not make it but reports a BladPliku.
    EXPECT_THROW(ZapiszPlik(katalog() + QStringLiteral("/brak/x.txt"), [](WyjscieWyciagu&) {}), BladPliku);
}

// Lines dropped back to a place, whether they are still held or were handed to the file:
// the file holds what was before the place and what came after the drop.
TEST_F(PlikiMasoweTest, CofniecieDoMiejscaWPlikuIWBuforze) {
    const QString sciezka = katalog() + QStringLiteral("/cofniety.txt");
    ZapisPliku f(sciezka);
    WyjscieWyciagu out(f);
    const QString dluga(1000, QLatin1Char('x'));
    QByteArray oczekiwane;
    // With CRLF these are 10 lines of 1003 bytes and 60 of 1004, together 70270. That is over 64
    // KB, so part of the text is already in the file when the place is marked.
    for (int i = 0; i < 70; ++i) {
        out.linia(QString::number(i) + dluga);
        oczekiwane += QByteArray::number(i) + QByteArray(1000, 'x') + "\r\n";
    }
    const qint64 miejsce = out.zapisane();
    // The position counts the bytes put out so far, both held and handed over, which is what lets
    // it serve as a place to return to.
    ASSERT_EQ(miejsce, oczekiwane.size());
    out.linia(QStringLiteral("W BUFORZE"));
    out.cofnijDo(miejsce);   // still held
    // These are 80 * 1002 = 80160 bytes, so text after the place reaches the file too, and the
    // drop has to cut the file back as well as empty the buffer.
    for (int i = 0; i < 80; ++i) out.linia(dluga);   // over 64 KB: handed to the file
    out.cofnijDo(miejsce);
    EXPECT_EQ(out.zapisane(), miejsce);
    out.linia(QStringLiteral("KONIEC"));
    // The commit takes both objects, as out may still hold lines that f has not been given.
    ZatwierdzZapis(f, out);
    EXPECT_EQ(czytaj(sciezka), oczekiwane + "KONIEC\r\n");
}

TEST(NazwaBezpiecznaTest, Tabela) {
    // One forbidden character or line break gives one underscore, and Polish letters and blanks
    // stay. The name made of two dots and the empty name both become a single underscore, since
    // neither can name a file.
    const std::pair<QString, QString> przypadki[] = {
        {"FIRMA__111", "FIRMA__111"},   {"A/B\\C:D*E?F\"G<H>I|J", "A_B_C_D_E_F_G_H_I_J"},
        {"..", "_"},                    {"", "_"},
        {"ŁÓDŹ 1", "ŁÓDŹ 1"},           {QStringLiteral("A\nB"), "A_B"},
    };
    for (const auto& [wej, wyj] : przypadki) EXPECT_EQ(NazwaBezpieczna(wej), wyj) << wej.toStdString();
}

} // namespace
