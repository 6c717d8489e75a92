// What the editors do with a key typed into a field and with a field's text.
#include "transfers/RegulyPol.h"
#include "common/base/Formatowanie.h"

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::przelewy;

TEST(RegulyPol, FiltrKwoty) {
    struct Przypadek {
        const char* tekst;
        int pozycja;
        int zastap;
        QChar znak;
        QChar wynik;
    };
    const QChar nic = BezZnaku;
    const Przypadek przypadki[] = {
        {"12", 2, 0, '5', '5'},         {"12", 2, 0, '.', ','},        {"12", 2, 0, ',', ','},
        {"", 0, 0, ',', nic},           {"", 0, 0, '.', nic},          {"12,5", 4, 0, ',', nic},
        {"12", 2, 0, 'a', nic},         {"12", 2, 0, '-', nic},        {"12,50", 5, 0, '1', nic},
        {"12,5", 4, 0, '0', '0'},       {"1 234,5", 7, 0, '0', '0'},   {"12,50", 0, 0, '3', '3'},
        {"12,50", 5, 0, QChar(8), QChar(8)}, {"", 0, 0, QChar(8), QChar(8)}, {"12,55", 3, 2, '7', '7'},
        {"12", 0, 2, ',', nic},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(FiltrKwoty(p.znak, p.tekst, p.pozycja, p.zastap), p.wynik) << p.tekst << " + " << p.znak.toLatin1();
}

TEST(RegulyPol, CzytanieKwoty) {
    struct Przypadek {
        const char* tekst;
        const char* pokazany;
        BladKwoty blad;
        qint64 grosze;
    };
    const Przypadek przypadki[] = {
        {"1 234.50", "1234,50", BladKwoty::Brak, 123450},
        {"1234,5", "1234,5", BladKwoty::Brak, 123450},
        {"0,01", "0,01", BladKwoty::Brak, 1},
        {"12.", "12,", BladKwoty::Brak, 1200},
        {"1 000 000,00", "1000000,00", BladKwoty::Brak, 100000000},
        {"", "", BladKwoty::Pusta, 0},
        {"   ", "", BladKwoty::Pusta, 0},
        {"0", "0", BladKwoty::NieDodatnia, 0},
        {"0,00", "0,00", BladKwoty::NieDodatnia, 0},
        {"-5", "-5", BladKwoty::NieDodatnia, -500},
        {"12,345", "12,345", BladKwoty::ZaDuzoMiejsc, 0},
        {"12,340", "12,340", BladKwoty::ZaDuzoMiejsc, 0},
        {"1,2,3", "1,2,3", BladKwoty::NieLiczba, 0},
        {"12a", "12a", BladKwoty::NieLiczba, 0},
        {",5", ",5", BladKwoty::Brak, 50},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tekst);
        const OdczytKwoty k = CzytajKwote(p.tekst);
        EXPECT_EQ(k.tekst, p.pokazany);
        EXPECT_EQ(k.blad, p.blad);
        if (p.blad == BladKwoty::Brak || p.blad == BladKwoty::NieDodatnia) {
            ASSERT_TRUE(k.kwota);
            EXPECT_EQ(k.kwota->jednostki(), p.grosze * 100);
        } else {
            EXPECT_FALSE(k.kwota);
        }
    }
    EXPECT_EQ(KwotaNaEkranie(Kwota::zGroszy(123450)), "1 234,50");
    EXPECT_EQ(KwotaNaEkranie(Kwota()), "0,00");
    EXPECT_EQ(KwotaNaEkranie(Kwota::zGroszy(123456789012)), "1 234 567 890,12");
}

TEST(RegulyPol, PolaTekstoweIRachunki) {
    EXPECT_EQ(RegulaNazwy("Kowalski, \"Jan\""), "Kowalski  'Jan'");
    EXPECT_EQ(RegulaNazwy("bez zmian"), "bez zmian");
    EXPECT_EQ(RegulaTytulu("faktura 1, \"2\""), "faktura 1, '2'");
    EXPECT_EQ(OczyscRachunek("12/3456, 7890"), "12-34567890");
    // Cut to 34 before the blanks go.
    EXPECT_EQ(OczyscRachunek("1111 2222 3333 4444 5555 6666 7777 8888"), "1111222233334444555566667777");
    for (QChar c : QString("0aZ -"))
        EXPECT_EQ(FiltrRachunkuWN(c), BezZnaku);
    EXPECT_EQ(FiltrRachunkuWN('&'), QChar('&'));
    EXPECT_EQ(FiltrRachunkuWN('('), QChar('('));
    EXPECT_EQ(FiltrRachunkuMA('&'), BezZnaku);
    EXPECT_EQ(FiltrRachunkuMA('('), BezZnaku);
    for (QChar c : QString("0aZ -PL"))
        EXPECT_EQ(FiltrRachunkuMA(c), c);
    for (QChar c : QString("aZ09żÓ; ,-.:ŁĆ"))
        EXPECT_TRUE(ZnakIdentyfikacjiDozwolony(c)) << QString(c).toStdString();
    for (QChar c : QString("/_\"'!é"))
        EXPECT_FALSE(ZnakIdentyfikacjiDozwolony(c)) << QString(c).toStdString();
}
