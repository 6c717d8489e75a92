// The outgoing folder of a transmission on a fixture database: which files it holds and
// their bytes.
#include "BazaPakietu.h"
#include "ScriptedDialogs.h"
#include "common/Parametry.h"
#include "common/base/ObslugaBledu.h"
#include "transmission/PrzygotowanieDanych.h"
#include "transmission/RenumeracjaKontrahentow.h"

using namespace klient;
using namespace klient::test;
using namespace klient::transmisja;

namespace {

class PrzygotowanieDanychTest : public BazaTransmisjiTest {
protected:
    // Builds the expected line of skrypt.mem from the request letters and the certificate. The
    // version comes from the program itself, so a new release does not break the comparisons.
    QByteArray skrypt(const char* litery, const char* certyfikat = "PUSTY") const {
        return QByteArray("\"PROGRESS\",13,\"") + WersjaProgramu().toLatin1() + "\",\"" + litery + "\",\"" + certyfikat +
               "\",\r\n";
    }
    bool przygotuj() { return PrzygotowanieDanych(baza(), {}); }
};

TEST_F(PrzygotowanieDanychTest, WithoutRequestsOnlyTheScriptGoes) {
    zapisz(QStringLiteral("wy/stary.txt"), "x");
    zapisz(QStringLiteral("we/stary.txt"), "x");
    ASSERT_TRUE(przygotuj());
    EXPECT_EQ(wy(), QStringList{QStringLiteral("skrypt.mem")});
    EXPECT_EQ(zawartosc(QStringLiteral("wy/skrypt.mem")), skrypt(""));
    EXPECT_FALSE(QFile::exists(plik(QStringLiteral("we/stary.txt"))));

    // The next transmission of the same run of the program gets a folder of its own:
    // nothing of the last package or the last answer goes again.
    zapisz(QStringLiteral("wy/inny.txt"), "y");
    zapisz(QStringLiteral("we/rachiban.lrq"), "y");
    // Both folders hold leftovers again at this point, one of them named like an answer of the
    // bank, and a second preparation in the same process has to drop them.
    ASSERT_TRUE(przygotuj());
    EXPECT_EQ(wy(), QStringList{QStringLiteral("skrypt.mem")});
    EXPECT_FALSE(QFile::exists(plik(QStringLiteral("we/rachiban.lrq"))));
}

TEST_F(PrzygotowanieDanychTest, RequestLettersAndCertificate) {
    struct Przypadek { bool gielda, kursy, banki; const char* certyfikat; const char* litery; const char* wynik; };
    // The letters stand in the fixed order G, W, B for the three flags, and a flag that is off
    // leaves no gap: without Kursy the result is GB.
    const Przypadek przypadki[] = {
        {true, true, true, nullptr, "GWB", "PUSTY"},
        {false, true, true, "", "WB", "PUSTY"},
        {true, false, true, "CERT-7", "GB", "CERT-7"},
    };
    for (const auto& p : przypadki) {
        // A null pointer in the table becomes an invalid QVariant, which is bound as SQL NULL, so
        // the first case covers a certificate that was never set.
        baza().wykonaj(QStringLiteral("UPDATE Skrypt SET Gielda = ?, Kursy = ?, Baza_bankow = ?, Certyfikat = ?"),
                       {p.gielda, p.kursy, p.banki, p.certyfikat ? QVariant(QString::fromLatin1(p.certyfikat)) : QVariant()});
        // LiniaSkryptu gives the line without its end, while skrypt() describes the bytes in the
        // file, so the line end is added here.
        EXPECT_EQ(LiniaSkryptu(baza()).toLatin1() + "\r\n", skrypt(p.litery, p.wynik)) << p.litery;
    }
}

TEST_F(PrzygotowanieDanychTest, MailGoesInMazoviaAndUpdateRequestListsTheFiles) {
    baza().wykonaj(QStringLiteral("UPDATE Skrypt SET Poczta = ?"), {QStringLiteral("łąka\r\nŻ")});
    CzytajParametr(QStringLiteral("Aktualizuj EXE"), QStringLiteral("Tak"), true);
    zapisz(QStringLiteral("pliki.$$$"), "PKzip");
    ASSERT_TRUE(przygotuj());
    EXPECT_EQ(wy(), (QStringList{QStringLiteral("do_banku.mem"), QStringLiteral("pliki.$$$"), QStringLiteral("skrypt.mem"),
                                 QStringLiteral("update.lrq")}));
    // The Polish letters become one byte each (ł 0x92, ą 0x86, Ż 0xA1), while the ASCII letters
    // and the line end pass unchanged.
    EXPECT_EQ(zawartosc(QStringLiteral("wy/do_banku.mem")), QByteArray("\x92\x86ka\r\n\xA1"));
    EXPECT_EQ(zawartosc(QStringLiteral("wy/pliki.$$$")), QByteArray("PKzip"));
    const QByteArray wersja = WersjaProgramu().toLatin1();
    // The program is listed with its bare version, the library with the same version and .0 added.
    // The order of the lines is part of the format compared.
    EXPECT_EQ(zawartosc(QStringLiteral("wy/update.lrq")),
              "klient.exe," + wersja + "\r\nlorq32.dll," + wersja + ".0\r\n");

    // With the updater present it is listed third.
    zapisz(QStringLiteral("tqakt.exe"), "x");
    // The list is made anew in each preparation, so the updater shows up only after this second
    // call. The file is a single letter with no version in it, and it is listed as 0.0.0.0.
    ASSERT_TRUE(przygotuj());
    EXPECT_EQ(zawartosc(QStringLiteral("wy/update.lrq")),
              "klient.exe," + wersja + "\r\nlorq32.dll," + wersja + ".0\r\ntqakt.exe,0.0.0.0\r\n");
}

TEST_F(PrzygotowanieDanychTest, RefusedMailSignatureStopsThePreparation) {
    // A signed mail whose first code names a person the pattern set does not have.
    baza().wykonaj(QStringLiteral("UPDATE Skrypt SET Poczta = ?"),
                   {QStringLiteral("\x03\x07\x05") + QStringLiteral("42ABCDEFGHI") + QString(11, QLatin1Char(' ')) +
                    QStringLiteral("    Treść")});
    auto& d = zainstalujDialogi();
    // The refusal has to show in three ways: a false result, a box for the operator and an empty
    // outgoing folder, without even the script that goes when nothing is requested.
    EXPECT_FALSE(przygotuj());
    EXPECT_FALSE(d.pokazane.empty());
    EXPECT_TRUE(wy().isEmpty());
}

TEST_F(PrzygotowanieDanychTest, StatementRequestsOfAccountsWithBothDates) {
    rachunek(QStringLiteral("11102010260000042270201111"), 1, true, {},
             {{"Od_daty", "2026-03-01"}, {"Do_daty", "2026-03-14 10:20:30"}, {"JPK", false}, {"Identyfikator", "A"}});
    // This account has a start but no end date, so it must be missing from the file, which goes
    // from account 1 straight to account 3.
    rachunek(QStringLiteral("22102010260000042270202222"), 2, true, {},
             {{"Od_daty", "2026-03-02"}, {"Identyfikator", "B"}});
    rachunek(QStringLiteral("33102010260000042270203333"), 3, true, {},
             {{"Od_daty", "2026-02-01"}, {"Do_daty", "2026-02-28"}, {"JPK", true}, {"Identyfikator", "C"}});
    ASSERT_TRUE(przygotuj());
    // Dates are written as eight digits and lose their time: 2026-03-14 10:20:30 becomes 20260314.
    // The field after them is the account's NrRach, and the JPK flag is written as the word True
    // or False.
    EXPECT_EQ(zawartosc(QStringLiteral("wy/wyc_data.dbf")),
              QByteArray("\"0000012345\",\"W01\",\"2000\",\"0017           \",\"R\",\"20260301\",\"20260314\",\"1\","
                         "\"False\",\"1\",\"\"\r\n"
                         "\"0000012345\",\"W01\",\"2000\",\"0017           \",\"R\",\"20260201\",\"20260228\",\"3\","
                         "\"True\",\"1\",\"\"\r\n"));
}

TEST_F(PrzygotowanieDanychTest, RemindersAndWithdrawalsOfUnansweredTransfers) {
    G().NumerBiezacejTransmisji = 30;
    // A transfer is reminded when Numer_transmisji is positive and Numer_transmisji_2 is 0.
    // Transfers 7 and 3 fit; 8 has a second number, and 9 and 10 have -1 and 0 as the first.
    wstaw(QStringLiteral("Przelewy"), przelew({{"Numer_przelewu", 7}, {"Klient", "0000012345"}, {"Numer_transmisji", 5},
                                               {"Numer_transmisji_2", 0}, {"Wycofaj", true}}));
    wstaw(QStringLiteral("Przelewy"), przelew({{"Numer_przelewu", 3}, {"Klient", "0000054321"}, {"Numer_transmisji", 4},
                                               {"Numer_transmisji_2", 0}, {"Wycofaj", false}}));
    wstaw(QStringLiteral("Przelewy"), przelew({{"Numer_przelewu", 8}, {"Numer_transmisji", 6}, {"Numer_transmisji_2", 7}}));
    wstaw(QStringLiteral("Przelewy"), przelew({{"Numer_przelewu", 9}, {"Numer_transmisji", -1}, {"Numer_transmisji_2", 0}}));
    wstaw(QStringLiteral("Przelewy"), przelew({{"Numer_przelewu", 10}, {"Numer_transmisji", 0}, {"Numer_transmisji_2", 0}}));
    ASSERT_TRUE(przygotuj());
    // Transfer 3 comes first although it was inserted later and its client number is higher, so
    // the file follows neither the order of insertion nor that of the clients.
    EXPECT_EQ(zawartosc(QStringLiteral("wy/ponaglen.txt")), QByteArray("3,0000054321,\r\n7,0000012345,\r\n"));
    // A withdrawn transfer is listed here in addition to its reminder, not instead of it.
    EXPECT_EQ(zawartosc(QStringLiteral("wy/wycofaj.txt")), QByteArray("7,0000012345,\r\n"));

    // Only the recent transmissions are reminded.
    G().NumerBiezacejTransmisji = 804.4;
    // Called directly, it writes the file anew in the folder of the last preparation, so the
    // earlier line of transfer 3 is gone and nothing is appended.
    SprawdzStare(baza());
    EXPECT_EQ(zawartosc(QStringLiteral("wy/ponaglen.txt")), QByteArray("7,0000012345,\r\n"));
}

TEST_F(PrzygotowanieDanychTest, CounterpartiesToRenumberGoWhenAsked) {
    G().NumerBanku = QStringLiteral("10201026");
    auto kontrahent = [&](const char* nazwa, const char* rachunek, const char* bank) {
        WstawWiersz(baza(), QStringLiteral("Kontrahenci"),
                    {{"Typ", 0}, {"Nazwa_1", nazwa}, {"Rachunek", rachunek}, {"Bank_otrzymujacy", bank}});
    };
    // B and D share one short account number at the bank set above and should be listed. A already
    // has a full number of 26 digits, and C belongs to another bank.
    kontrahent("B", "12-3456-789", "10201026");
    kontrahent("A", "12102010260000042270201111", "10201026");
    kontrahent("C", "55-1", "10501012");
    kontrahent("D", "12-3456-789", "10201026");
    ASSERT_TRUE(przygotuj());
    EXPECT_FALSE(wy().contains(QStringLiteral("kontrah.txt")));

    // Despite its name the call changes the setting: before it the preparation makes no
    // kontrah.txt, after it the file is there.
    CzytajParametr(QStringLiteral("Wyslij kontra"), QStringLiteral("Tak"), true);
    ASSERT_TRUE(przygotuj());
    // There is one line for each counterparty, so a number shared by two of them appears twice.
    EXPECT_EQ(zawartosc(QStringLiteral("wy/kontrah.txt")), QByteArray("12-3456-789\r\n12-3456-789\r\n"));

    // The bank's answer: quotes dropped, the old number matched as a value, bad lines skipped.
    zapisz(QStringLiteral("we/kontrah.txt"),
           "\"12-3456-789\",\"00 1111 2222 3333 4444 5555 6666\"\r\nbez przecinka\r\n,99\r\n\"55-1\",\"55-1\"\r\n");
    // The result counts changed counterparties, not lines: the first line alone changes both B and
    // D. The line without a comma, the one with no old number and the one that maps 55-1 to itself
    // add nothing.
    EXPECT_EQ(AktualizujKontrahentow(baza(), plik(QStringLiteral("we/kontrah.txt"))), 2);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM Kontrahenci WHERE Rachunek = ?"),
                      {QStringLiteral("00 1111 2222 3333 4444 5555 6666")}).toInt(), 2);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM Kontrahenci WHERE Rachunek = '55-1'")).toInt(), 1);
    // A missing answer file means nothing to update and gives 0 rather than an error.
    EXPECT_EQ(AktualizujKontrahentow(baza(), plik(QStringLiteral("we/brak.txt"))), 0);
}

TEST_F(PrzygotowanieDanychTest, ClearingTheRequestRowAfterAnAnswer) {
    baza().wykonaj(QStringLiteral("UPDATE Skrypt SET Gielda = 1, Kursy = 1, Baza_bankow = 1, SaWyciagi = 1, SaPrzelewy = 1, "
                                  "SaZlecenia = 1, SaPliki = 1, Poczta = 'tekst'"));
    // A leftover in the archive folder, which the clearing has to remove together with the flags
    // and the mail text.
    zapisz(QStringLiteral("archiwum/plik.$$$"), "x");
    WyczyscSkrypt(baza());
    // One sum covers the seven flags: they were all set to 1 above, so a single one left standing
    // would make it positive.
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Gielda + Kursy + Baza_bankow + SaWyciagi + SaPrzelewy + SaZlecenia + SaPliki "
                                     "FROM Skrypt")).toInt(), 0);
    // Qt treats a null and an empty string as equal, so the check accepts either form of a cleared
    // mail text.
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Poczta FROM Skrypt")).toString(), QString());
    EXPECT_FALSE(QFile::exists(plik(QStringLiteral("archiwum/plik.$$$"))));
}

} // namespace
