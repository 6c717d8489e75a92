// The statement files written from the history: each layout's bytes for one small
// statement, found among rows of other statements and of the same number a year before.
#include "BazaWyciagow.h"
#include "common/base/StronyKodowe.h"
#include "statements/KodyOperacjiSwift.h"
#include "statements/OperacjeOkna.h"

#include "common/base/ZapisPliku.h"
#include "statements/PlikWyciagu.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace klient;
using namespace klient::test;
using namespace klient::wyciagi;

namespace {

const QString kMps = QStringLiteral("12345678901234567890123456");

class PlikiWyciagowTest : public BazaWyciagowTest {
protected:
    void SetUp() override {
        BazaWyciagowTest::SetUp();
        rachunek();
        operacja("2025-12-30", 5000, 100000, 7);    // number 7 of the year before
        operacja("2026-02-27", 1000, 100000, 6);
        operacja("2026-03-02", 10000, 110000, 7,
                 {{"Tytul_1", "FAKTURA 1/2026"}, {"Nazwa_nadawcy_1", "JAN KOWALSKI"}, {"Nazwa_nadawcy_2", "UL. POLNA 1"},
                  {"Rachunek_nadawcy", "22102010260000042270209999"}, {"Numer_zbiorowki", "9001"}, {"Przekroj", "A"},
                  {"Numer_dokumentu", "123"}, {"DataNadania", "2026-03-01"}});
        operacja("2026-03-03", -1230, 108770, 7,
                 {{"Tytul_1", "SKLADKA"}, {"Nazwa_odbiorcy_1", "ZUS"}, {"Rachunek_odbiorcy", "83101010230000261395100000"},
                  {"Typ_operacji", 516}, {"Numer_dokumentu", "77"}, {"MPS", kMps}});
        operacja("2026-03-04", 500, 109270, 8);
        operacja("2026-03-05", 500, 109770, 7);   // after another statement: not taken
    }
    QString nazwaRachunku() const { return QStringLiteral("RACHUNEK BIEZACY"); }
};

TEST_F(PlikiWyciagowTest, MT940) {
    int n = -1;
    EXPECT_EQ(jakoTekst(zapisz("MT940", 7, 2026, &n)),
              jakoTekst(linie({":20:260303", ":25:PL11102010260000042270201111", ":28C:26007", ":NS:22FIRMA SP. Z O.O.",
                     ":NS:23" + nazwaRachunku(), ":60F:C260302PLN1000,00",
                     ":61:2603010302CN100,00NMSCNONREF//60302A123T.op. 0:NS:192359",
                     ":86:710<00Gotówka wpłata<10123<20FAKTURA 1/2026<27JAN KOWALSKI<28UL. POLNA 1<3010201026"
                     "<310000042270209999<32JAN KOWALSKI<3822102010260000042270209999<63REF260302A123",
                     ":61:2603030303DN12,30NTRFNONREF//6030377T.op. 516:NS:192359",
                     ":86:720<00Płatność masowa<1077<20SKLADKA<27ZUS<3010101023<310000261395100000<32ZUS"
                     "<3883101010230000261395100000<61" + kMps + "<63REF26030377",
                     ":62F:C260303PLN1087,70"})));
    EXPECT_EQ(n, 2);
}

// Text outside ASCII through the lines: cut by its characters (a character outside the
// Basic Multilingual Plane counts two and is written as one "?"), a character the code
// page lacks as "?", a document number written three times, an account too short for
// its pieces.
TEST_F(PlikiWyciagowTest, MT940TekstSpozaAsciiCietyPoZnakach) {
    operacja("2026-03-10", 25000, 134770, 11,
             {{"Nazwa_nadawcy_1", QStringLiteral("ŻÓŁW \U0001F600 SPÓŁDZIELNIA PRACY W ŁODZI")},
              {"Rachunek_nadawcy", "PL12"}, {"Tytul_1", QStringLiteral("ZAPŁATA \u03A9 5")},
              {"Numer_dokumentu", QStringLiteral("Ś/1")}, {"Przekroj", "B"}});
    const QStringList l = jakoTekst(zapisz("MT940", 11, 2026));
    ASSERT_GE(l.size(), 8);
    EXPECT_EQ(l[6], QStringLiteral(":61:2603100310CN250,00NTRFNONREF//60310BŚ/1T.op. 0:NS:192359"));
    EXPECT_EQ(l[7], QStringLiteral(":86:020<00Przelew<10Ś/1<20ZAPŁATA ? 5<27ŻÓŁW ? SPÓŁDZIELNIA PRACY W ŁODZI"
                                   "<3012<31<32ŻÓŁW ? SPÓŁDZIELNIA PRACY <38PL12<63REF260310BŚ/1"));
}

TEST_F(PlikiWyciagowTest, MT940BezWyciaguMaTylkoNaglowekZDzisiejszaData) {
    int n = -1;
    const QByteArray b = zapisz("MT940", 9, 2026, &n);
    EXPECT_TRUE(b.startsWith(":20:260315\r\n:25:PL11102010260000042270201111\r\n:28C:26009\r\n")) << b.constData();
    EXPECT_EQ(b.count("\r\n"), 5);
    EXPECT_EQ(n, 0);
}

TEST_F(PlikiWyciagowTest, CSV) {
    EXPECT_EQ(zapisz("CSV", 7, 2026),
              linie({"1 ;FAKTURA 1/2026;;;;22102010260000042270209999;JAN KOWALSKI;UL. POLNA 1;;;;;;;2026-03-02;100;1100",
                     "2 ;SKLADKA;;;;;;;;;83101010230000261395100000;ZUS;;;2026-03-03;12,3;1087,7"}));
    int n = -1;
    EXPECT_EQ(zapisz("CSV", 9, 2026, &n), QByteArray());
    EXPECT_EQ(n, 0);
}

TEST_F(PlikiWyciagowTest, ElixirWszystkieIMasowe) {
    const QString a = "110,20260302,10000,0,0,\"22102010260000042270209999\",\"\",\"JAN KOWALSKI|UL. POLNA 1||\",\"|||\",0,0,"
                      "\"FAKTURA 1/2026|||\",\"\",\"\",\"51\",\"11102010260000042270201111|20260301";
    const QString b = "110,20260303,1230,0,0,\"\",\"" + kMps +
                      "\",\"|||\",\"ZUS|||\",0,0,\"SKLADKA|||\",\"\",\"\",\"51\",\"11102010260000042270201111|20260303";
    EXPECT_EQ(zapisz("ELIXIR", 7, 2026), linie({a + "\"", b + "\""}));
    EXPECT_EQ(zapisz("ELIXIR_MPS", 7, 2026), linie({b + "\""}));
    G().ElixirNrDok = true;
    EXPECT_EQ(zapisz("ELIXIR", 7, 2026), linie({a + "|A123|7||\"", b + "|77|7||\""}));
}

TEST_F(PlikiWyciagowTest, ElixirPomijaOperacjeBezNumeruIRozpoznajeVat) {
    operacja("2026-03-03", 29, 108799, 0, {{"Typ_operacji", 217}});
    operacja("2026-03-03", 1, 108800, 7,
             {{"Tytul_1", "/VAT/23,00/ID"}, {"Tytul_2", "C/123/INV/F1"}, {"Tytul_3", "/IDC/x"}, {"Typ_operacji", 217}});
    const QByteArray b = zapisz("ELIXIR_MPS", 7, 2026);
    const auto l = b.split('\n');
    ASSERT_EQ(l.size(), 3) << b.constData();   // two lines and the empty rest
    EXPECT_TRUE(l[1].startsWith("110,20260303,1,0,0,")) << l[1].constData();
    EXPECT_TRUE(l[1].contains(",\"53\",")) << l[1].constData();
}

// Text outside ASCII through the ELIXIR-O line: blanks of several kinds taken off around
// the accounts (a virtual account's too), characters the code page lacks written as "?",
// empty and Null columns, and the split-payment marks found across the titles whatever
// else they hold (a bar, a Polish letter).
TEST_F(PlikiWyciagowTest, ElixirTekstSpozaAscii) {
    operacja("2026-03-10", 2500, 134770, 11,
             {{"Rachunek_nadawcy", QStringLiteral(" \t22102010260000042270209999\r\n")},
              {"MPS", QStringLiteral("\u00A0") + kMps + QStringLiteral("\u3000")},
              {"Nazwa_nadawcy_1", QStringLiteral("ŻÓŁW \U0001F600 \u03A9")}, {"Nazwa_nadawcy_2", ""},
              {"Nazwa_odbiorcy_3", QStringLiteral("ŁÓDŹ")}, {"Tytul_1", "/VAT/1,00/ID"},
              {"Tytul_2", QStringLiteral("C/5|Ś/INV/")}, {"Tytul_3", QStringLiteral("\u03A9")}, {"Typ_operacji", 217}});
    operacja("2026-03-11", -100, 134670, 11,
             {{"Rachunek_odbiorcy", QStringLiteral("\u00A083101010230000261395100000 ")}, {"Tytul_1", "/VAT/"}});
    const QString a = "110,20260310,2500,0,0,\"22102010260000042270209999\",\"" + kMps +
                      "\",\"ŻÓŁW ? ?|||\",\"||ŁÓDŹ|\",0,0,\"/VAT/1,00/ID|C/5|Ś/INV/|?|\",\"\",\"\",\"53\","
                      "\"11102010260000042270201111|20260310\"";
    const QString b = "110,20260311,100,0,0,\"\",\"83101010230000261395100000\",\"|||\",\"|||\",0,0,\"/VAT/|||\",\"\",\"\","
                      "\"51\",\"11102010260000042270201111|20260311\"";
    EXPECT_EQ(jakoTekst(zapisz("ELIXIR", 11, 2026)), jakoTekst(linie({a, b})));
    EXPECT_EQ(jakoTekst(zapisz("ELIXIR_MPS", 11, 2026)), jakoTekst(linie({a})));
}

// A statement whose file is handed over in pieces before its last operation is read: the
// first line still carries that operation's day.
TEST_F(PlikiWyciagowTest, MT940WiekszyNizPorcjaDatowanyOstatniaOperacja) {
    const QString tytul(60, QLatin1Char('T'));
    for (int i = 0; i < 400; ++i)
        operacja(QStringLiteral("2026-04-%1").arg(1 + i * 29 / 399, 2, 10, QLatin1Char('0')), 100, 100000 + 100 * i, 12,
                 {{"Tytul_1", tytul}, {"Tytul_2", tytul}});
    int n = -1;
    const QByteArray b = zapisz("MT940", 12, 2026, &n);
    EXPECT_EQ(n, 400);
    EXPECT_GT(b.size(), 65536);
    EXPECT_TRUE(b.startsWith(":20:260430\r\n:25:PL11102010260000042270201111\r\n:28C:26012\r\n")) << b.left(80).constData();
    EXPECT_TRUE(b.endsWith("\r\n:62F:C260430PLN1399,00\r\n")) << b.right(80).constData();
    EXPECT_EQ(b.count("\r\n:61:"), 400);
}

// Pieces of a walk written into one file, some of them with no line (a range of no bytes
// where the next piece's range starts), then read again in rounds, each round's lines
// replacing the piece's old ones: the file holds every piece's latest lines, whatever the
// order of the rounds, and a cut back to a piece drops the replacements from there on. The
// same with the replacements past their memory in the work file, put in a portion at a time
// (one replacement each, or lines where there were none with a piece gone in one portion,
// the next one's place moved by both); the work file then holds only the replacements that
// stand, a piece's earlier ones and those cut away giving their room back.
TEST(WyjscieWyciaguTest, KazdyKawalekMaSwojeOstatnieLinie) {
    struct Runda {
        int kawalek;         // read again
        const char* linie;   // its new lines, "" none
    };
    struct Przypadek {
        const char* nazwa;
        std::vector<Runda> rundy;
        int ciecie;   // cut back to before this piece (-1 none), then "E" written
        const char* oczekiwane;
    };
    // Pieces: 0 "A", 1 and 2 nothing, 3 "B", 4 "C"; after the walk "Z".
    const Przypadek przypadki[] = {
        {"a piece with lines, then the empty ones before it", {{3, "B2"}, {1, ""}, {2, ""}}, -1, "A B2 C Z"},
        {"the empty ones, then the piece after them", {{1, ""}, {3, "B2"}}, -1, "A B2 C Z"},
        {"the same piece twice", {{3, "B2"}, {2, ""}, {3, "B3"}, {4, "C2"}}, -1, "A B3 C2 Z"},
        {"cut at the piece after the empty ones", {{3, "B2"}, {2, ""}}, 3, "A E Z"},
        {"cut at the last piece", {{3, "B2"}, {2, ""}, {4, "C2"}}, 4, "A B2 E Z"},
        {"lines where there were none, a piece gone, one longer", {{1, "XX"}, {3, ""}, {4, "C22"}}, -1, "A XX C22 Z"},
        {"the same, cut at the last piece", {{1, "XX"}, {3, ""}, {4, "C22"}}, 4, "A XX E Z"},
        {"one piece again and again, longer and shorter, then cut before it",
         {{3, "B22222"}, {4, "C2"}, {3, "B3"}, {3, "B4444444"}, {4, "C3"}, {3, "B5"}}, 3, "A E Z"},
        {"one piece again and again between two others that stay", {{1, "X1"}, {3, "B22222"}, {4, "C2"}, {3, "B3"}, {3, "B444"}},
         -1, "A X1 B444 C2 Z"},
    };
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto pamiec = qScopeGuard([] { ustawPamiecZamian(0); });
    for (const qint64 bajty : {0, 1, 4}) {
        for (const Przypadek& p : przypadki) {
            SCOPED_TRACE(std::string(p.nazwa) + ", memory " + std::to_string(bajty));
            ustawPamiecZamian(bajty);
            const QString cel = dir.filePath(QStringLiteral("SIMP.txt"));
            ZapisPliku plik(cel);
            WyjscieWyciagu out(plik);
            std::vector<qint64> granice;   // where each piece starts, and the walk's end
            for (const char* l : {"A", "", "", "B", "C"}) {
                granice.push_back(out.zapisane());
                if (*l) out.linia(QString::fromLatin1(l));
            }
            granice.push_back(out.zapisane());
            out.zakoncz();   // the old lines in the file, as a long walk hands them over
            for (const Runda& r : p.rundy) {
                const auto k = static_cast<std::size_t>(r.kawalek);
                out.naBok(granice[k], granice[k + 1]);
                if (*r.linie) out.linia(QString::fromLatin1(r.linie));
                out.zBoku(true);
            }
            if (p.ciecie >= 0) {
                out.cofnijDo(granice[static_cast<std::size_t>(p.ciecie)]);
                out.linia(QStringLiteral("E"));
            }
            // The work file holds the replacements that stand, and nothing of those replaced
            // again or cut away.
            std::map<std::size_t, qint64> stoja;
            for (const Runda& r : p.rundy) {
                const auto k = static_cast<std::size_t>(r.kawalek);
                if (p.ciecie < 0 || granice[k] < granice[static_cast<std::size_t>(p.ciecie)])
                    stoja[k] = *r.linie ? qint64(qstrlen(r.linie)) + 2 : 0;
            }
            qint64 bajtyStojacych = 0;
            for (const auto& [k, n] : stoja) bajtyStojacych += n;
            if (bajty == 1) EXPECT_EQ(out.dlugoscRoboczego(), bajtyStojacych);
            else EXPECT_LE(out.dlugoscRoboczego() * 4, bajtyStojacych * 5);
            out.linia(QStringLiteral("Z"));
            ZatwierdzZapis(plik, out);
            QFile f(cel);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll().replace("\r\n", " ").trimmed(), QByteArray(p.oczekiwane));
        }
    }
}

// Many pieces read again in a seeded random order, each time longer, shorter, empty or
// dropped, the work file's room given back and reused and the file pressed together
// meanwhile: the file committed holds each piece's last lines kept, in order.
TEST(WyjscieWyciaguTest, ZamianyLosoweJakWzor) {
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto pamiec = qScopeGuard([] { ustawPamiecZamian(0); });
    for (const qint64 bajty : {1, 40}) {
        for (unsigned ziarno = 1; ziarno <= 20; ++ziarno) {
            SCOPED_TRACE("memory " + std::to_string(bajty) + ", seed " + std::to_string(ziarno));
            ustawPamiecZamian(bajty);
            std::mt19937 los(ziarno);
            const auto liczba = [&](int n) { return static_cast<int>(los() % static_cast<unsigned>(n)); };
            constexpr int Kawalki = 12;
            const QString cel = dir.filePath(QStringLiteral("LOS.txt"));
            ZapisPliku plik(cel);
            WyjscieWyciagu out(plik);
            std::vector<qint64> granice;
            std::vector<QByteArray> wzor;   // each piece's text as the file must end up
            for (int k = 0; k < Kawalki; ++k) {
                granice.push_back(out.zapisane());
                const QByteArray l = "P" + QByteArray::number(k);
                out.linia(QString::fromLatin1(l));
                wzor.push_back(l + "\r\n");
            }
            granice.push_back(out.zapisane());
            out.zakoncz();
            for (int runda = 0; runda < 200; ++runda) {
                const int k = liczba(Kawalki);
                QByteArray tekst;
                out.naBok(granice[static_cast<std::size_t>(k)], granice[static_cast<std::size_t>(k) + 1]);
                for (int i = liczba(4); i > 0; --i) {
                    const QByteArray l(1 + liczba(30), static_cast<char>('a' + liczba(26)));
                    out.linia(QString::fromLatin1(l));
                    tekst += l + "\r\n";
                }
                const bool zachowaj = liczba(5) > 0;
                out.zBoku(zachowaj);
                if (zachowaj) wzor[static_cast<std::size_t>(k)] = tekst;
            }
            const int ciecie = liczba(2) ? Kawalki - liczba(4) : Kawalki;
            out.cofnijDo(granice[static_cast<std::size_t>(ciecie)]);
            out.linia(QStringLiteral("Z"));
            ZatwierdzZapis(plik, out);
            QByteArray oczekiwane;
            for (int k = 0; k < ciecie; ++k) oczekiwane += wzor[static_cast<std::size_t>(k)];
            QFile f(cel);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), oczekiwane + "Z\r\n");
        }
    }
}

struct PrzypadekKodu {
    QVariant typ;
    qint64 groszy;
    QVariant zbiorowka;
    QVariant mps;
    KodOperacji wynik;
};

TEST(KodyOperacjiSwiftTest, Tabela) {
    const PrzypadekKodu przypadki[] = {
        {151, -100, QVariant(), QVariant(), {"INT", "814", "Odsetki winien"}},
        {9151, -100, "", QVariant(), {"MSC", "951", "Spłata odsetek"}},
        {503, 0, "", QVariant(), {"FEX", "412", "Sprzedaż waluty"}},
        {503, 1, "", QVariant(), {"FEX", "411", "Kupno waluty"}},
        {516, -1, "", QVariant(), {"TRF", "030", "Płatność ZUS"}},
        {217, 100, "", QVariant(), {"TRF", "720", "Płatność masowa"}},
        {0, 100, "9001", QVariant(), {"MSC", "710", "Gotówka wpłata"}},
        {0, 0, "9001", QVariant(), {"MSC", "711", "Gotówka wypłata"}},
        {QVariant(), 100, "1901", QVariant(), {"TRF", "020", "Przelew"}},
        {15, 100, "9001", QVariant(), {"STO", "008", "Zlecenie stałe"}},
        {201, 100, "", "  12345678901234567890123456  ", {"MSC", "720", "Płatność masowa"}},
        {201, 100, "", "1234567890123456789012345      ", {"MSC", "801", "Operacje kartą"}},
        {0, 100, "", QString(32, QLatin1Char(' ')), {"TRF", "020", "Przelew"}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(KodyOperacjiSwift(p.typ, Kwota::zGroszy(p.groszy), p.zbiorowka, p.mps), p.wynik)
            << p.typ.toString().toStdString() << " " << p.wynik.kod.toStdString();
    // The cash rule reads the collective-order number: a Null one there is a failure.
    EXPECT_THROW(KodyOperacjiSwift(0, Kwota(), QVariant(), QVariant()), Blad);
}

} // namespace

namespace {

class OperacjeOknaTest : public BazaWyciagowTest {
protected:
    void SetUp() override {
        BazaWyciagowTest::SetUp();
        rachunek();
        operacja("2026-03-02", -1250, 98750, 7,
                 {{"Tytul_1", "A"}, {"Tytul_4", "D"}, {"Nazwa_odbiorcy_2", "B"}, {"Prowizja", 15000},
                  {"Rachunek_odbiorcy", "83101010230000261395100000"}, {"Przekroj", "A"}, {"Numer_dokumentu", "5"}});
        operacja("2026-03-03", 10000, 108750, 7, {{"Typ_operacji", 217}, {"Rachunek_odbiorcy", "R"}, {"MPS", "1234567890123456789012345"}});
        operacja("2026-03-04", 200, 108950, 7, {{"MPS", kMps}, {"Tytul_2", "X"}});
    }
    QByteArray zapiszOkno(bool wszystkie, bool zPalka) {
        const QString sciezka = katalog() + QStringLiteral("/op.txt");
        EXPECT_EQ(ZapiszOperacjeOkna(historia(), sciezka, wszystkie, zPalka), wszystkie ? 3 : 2);
        return czytaj(sciezka);
    }
};

TEST_F(OperacjeOknaTest, UkladySrednikowyIZKreskami) {
    EXPECT_EQ(jakoTekst(zapiszOkno(true, false)),
              jakoTekst(linie({"1 ;A;;;D;;;;;;83101010230000261395100000;;B;;2026-03-02;12,5;987,5;2026-03-02;1,5;0;;",
                     "2 ;;;;;;;;;;R;;;;2026-03-03;100;1087,5;2026-03-03;0;217;1234567890123456789012345;",
                     "3 ;;X;;;;;;;;;;;;2026-03-04;2;1089,5;2026-03-04;0;0;" + kMps + ";"})));
    EXPECT_EQ(zapiszOkno(false, true), linie({"1 ;;;;R;;2026-03-03;100;1087,5;20260303;2026-03-03;",
                                              "2 ;|X;;;" + kMps + ";;2026-03-04;2;1089,5;20260304;2026-03-04;"}));
    EXPECT_EQ(NazwaOperacjiOkna(QDate(2019, 3, 1), QDate(2019, 3, 31), 7), QStringLiteral("op20190301_20190331_7"));
}

TEST_F(OperacjeOknaTest, FiltrOknaOgraniczaWiersze) {
    db::Recordset& rs = historia();
    rs.setFilter(QStringLiteral("Kwota < 0"));
    const QString sciezka = katalog() + QStringLiteral("/op.txt");
    EXPECT_EQ(ZapiszOperacjeOkna(rs, sciezka, true, true), 1);
    EXPECT_EQ(czytaj(sciezka), linie({"1 ;A|D;;|B;83101010230000261395100000;;2026-03-02;12,5;987,5;20260302A5;2026-03-02;"}));
}

} // namespace
