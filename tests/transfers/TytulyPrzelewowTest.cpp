// The coded titles of tax-office and split-payment transfers: composed, cut into the
// four lines and read back.
#include "transfers/TytulSplit.h"
#include "transfers/TytulUS.h"

#include <gtest/gtest.h>

using namespace klient::przelewy;

namespace {
QString polacz(const std::array<QString, 4>& l) { return l[0] + l[1] + l[2] + l[3]; }
}

TEST(TytulUS, ZlozenieIOdczytWracajaTeSamePola) {
    struct Przypadek {
        DaneTytuluUS dane;
        QString tytul;
    };
    const Przypadek przypadki[] = {
        {{"NIP", "1234563218", "2019", "Miesiąc", "07", "VAT7", "zaliczka"}, "/TI/N1234563218/OKR/19M07/SFP/VAT7/TXT/zaliczka"},
        {{"PESEL", "44051401359", "2024", "Kwartał", "02", "PIT4R", ""}, "/TI/P44051401359/OKR/24K02/SFP/PIT4R/TXT/"},
        {{"Dowód osobisty", "ABA300000", "2023", "Dekada", "0312", "CIT", "Żółć gęślą jaźń"},
         "/TI/1ABA300000/OKR/23D0312/SFP/CIT/TXT/Żółć gęślą jaźń"},
        {{"Paszport", "", "2020", "Półrocze", "02", "PPL", "a"}, "/TI/2/OKR/20P02/SFP/PPL/TXT/a"},
        {{"REGON", "123456785", "2021", "Dzień", "3112", "AKC", ""}, "/TI/R123456785/OKR/21J3112/SFP/AKC/TXT/"},
        {{"Inny", "X1", "1997", "Rok", "", "VAT7", ""}, "/TI/3X1/OKR/97R/SFP/VAT7/TXT/"},
        {{"NIP", "1", "", "", "0", "PIT", ""}, "/TI/N1/OKR/0/SFP/PIT/TXT/"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tytul.toStdString());
        EXPECT_EQ(TytulUS(p.dane), p.tytul);
        const auto linie = LinieTytulu(p.tytul);
        for (const auto& l : linie) EXPECT_LE(l.size(), 35);
        EXPECT_EQ(polacz(linie), p.tytul);
        DaneTytuluUS odczyt;
        RozbierzTytulUS(polacz(linie), odczyt);
        EXPECT_EQ(odczyt.dokument, p.dane.dokument);
        EXPECT_EQ(odczyt.identyfikator, p.dane.identyfikator);
        EXPECT_EQ(odczyt.rok, p.dane.rok);
        EXPECT_EQ(odczyt.typOkresu, p.dane.typOkresu);
        EXPECT_EQ(odczyt.numerOkresu, p.dane.numerOkresu);
        EXPECT_EQ(odczyt.symbol, p.dane.symbol);
        EXPECT_EQ(odczyt.tekst, p.dane.tekst);
    }
}

TEST(TytulUS, OdczytLatIBrakujacychZnacznikow) {
    struct Przypadek {
        QString okres, rok, typ, numer;
    };
    const Przypadek przypadki[] = {{"19M07", "2019", "Miesiąc", "07"}, {"97R", "1997", "Rok", ""},
                                   {"96M01", "1996", "Miesiąc", "01"}, {"96", "2096", "", ""},
                                   {"95K01", "2095", "Kwartał", "01"}, {"0", "", "", "0"}};
    for (const auto& p : przypadki) {
        DaneTytuluUS d;
        RozbierzTytulUS("/TI/N1/OKR/" + p.okres + "/SFP/X", d);
        EXPECT_EQ(d.rok, p.rok) << p.okres.toStdString();
        EXPECT_EQ(d.typOkresu, p.typ) << p.okres.toStdString();
        EXPECT_EQ(d.numerOkresu, p.numer) << p.okres.toStdString();
    }
    // A missing tag and an unknown type letter leave the fields as they were; "/" cuts a value.
    DaneTytuluUS d;
    d.tekst = "bez zmian";
    RozbierzTytulUS("/TI/X12/3/OKR/19M07", d);
    EXPECT_EQ(d.dokument, "NIP");
    EXPECT_EQ(d.identyfikator, "12");
    EXPECT_EQ(d.symbol, "VAT4");
    EXPECT_EQ(d.tekst, "bez zmian");
    // Past 140 characters the text is lost, the free text first.
    const QString dlugi = "/TI/N1234563218/OKR/19M07/SFP/VAT7/TXT/" + QString(120, 'x');
    EXPECT_EQ(polacz(LinieTytulu(dlugi)).size(), 140);
}

TEST(TytulUS, NumerOkresuWedlugTypu) {
    struct Przypadek {
        const char* typ;
        const char* numer;
        bool dobry;
    };
    const Przypadek przypadki[] = {
        {"Rok", "", true},        {"Rok", "01", false},      {"Półrocze", "02", true}, {"Półrocze", "03", false},
        {"Kwartał", "04", true},  {"Kwartał", "4", false},   {"Miesiąc", "07", true},  {"Miesiąc", "7", false},
        {"Miesiąc", "13", false}, {"Dekada", "0312", true},  {"Dekada", "0412", false}, {"Dekada", "0113", false},
        {"Dzień", "3102", true},  {"Dzień", "3213", false},  {"Dzień", "0012", false}, {"", "cokolwiek", true},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(SprawdzNumerOkresu(QString::fromUtf8(p.typ), p.numer).isEmpty(), p.dobry) << p.typ << " " << p.numer;
    // Both tests of a ten-day period failing report the month's.
    EXPECT_TRUE(SprawdzNumerOkresu("Dekada", "0413").startsWith("dozwolone cyfry w numerz okresu od pozycji 3"));
    EXPECT_TRUE(SprawdzNumerOkresu("Dekada", "0412").startsWith("pierwsze 2 cyfry w numerze okresu"));
}

TEST(TytulSplit, ZlozenieLinieIOdczyt) {
    struct Przypadek {
        DaneTytuluSplit dane;
        QString linia1, linia2;
        DaneTytuluSplit odczyt;   // what reading the lines back gives
    };
    const Przypadek przypadki[] = {
        {{"230", "123-456-78-90", "A", ""}, "/VAT/230,00/IDC/123-456-78-90/INV/A", "", {"230,00", "123-456-78-90", "A", ""}},
        {{"230,00", "123-456-78-90", "FV/7/18", ""}, "/VAT/230,00/IDC/123-456-78-90/INV/F", "V/7/18",
         {"230,00", "123-456-78-90", "FV/7/18", ""}},
        {{"230,00", "123-456-78-90", "FV/7/18", "zaliczka"}, "/VAT/230,00/IDC/123-456-78-90/INV/F",
         "V/7/18/TXT/zaliczka", {"230,00", "123-456-78-90", "FV/7/18", "zaliczka"}},
        {{"12,5", "123-456-78-90", "A", "   "}, "/VAT/12,50/IDC/123-456-78-90/INV/A", "", {"12,50", "123-456-78-90", "A", ""}},
        {{"12.5", "1234567890", "F\r\n1", "ab\ncd"}, "/VAT/12,50/IDC/1234567890/INV/F1/TX", "T/abcd",
         {"12,50", "1234567890", "F1", "abcd"}},
        {{"12345,00", "123-456-78-90", "A", ""}, "/VAT/12345,00/IDC/123-456-78-90/INV", "/A",
         {"12345,00", "123-456-78-90", "A", ""}},
        {{"1", "NIP", "Żółta faktura ąę", "\n"}, "/VAT/1,00/IDC/NIP/INV/Żółta faktura", " ąę/TXT/",
         {"1,00", "NIP", "Żółta faktura ąę", ""}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.linia1.toStdString());
        const auto tytul = TytulSplit(p.dane);
        ASSERT_TRUE(tytul);
        const auto linie = LinieTytulu(*tytul);
        EXPECT_EQ(linie[0], p.linia1);
        EXPECT_EQ(linie[1], p.linia2);
        EXPECT_EQ(linie[2], QString());
        const DaneTytuluSplit d = RozbierzTytulSplit(polacz(linie));
        EXPECT_EQ(d.vat, p.odczyt.vat);
        EXPECT_EQ(d.nip, p.odczyt.nip);
        EXPECT_EQ(d.nrFaktury, p.odczyt.nrFaktury);
        EXPECT_EQ(d.tekst, p.odczyt.tekst);
    }
    // The longest fields still fit the four lines.
    const auto dlugi = TytulSplit({"99999999999,99", QString(14, '1'), QString(35, 'F'), QString(33, 'T')});
    ASSERT_TRUE(dlugi);
    EXPECT_LE(dlugi->size(), 140);
    EXPECT_EQ(RozbierzTytulSplit(polacz(LinieTytulu(*dlugi))).tekst, QString(33, 'T'));
    // A VAT amount that does not read gives no title; a title in another order reads by the tags found.
    EXPECT_FALSE(TytulSplit({"12,345", "1", "A", ""}));
    EXPECT_FALSE(TytulSplit({"", "1", "A", ""}));
    const DaneTytuluSplit inny = RozbierzTytulSplit("/IDC/123-456-78-90/VAT/23,00");
    EXPECT_EQ(inny.vat, "23,00");
    EXPECT_EQ(inny.nip, "");
    EXPECT_EQ(RozbierzTytulSplit("zwykły tytuł").vat, "");
}
