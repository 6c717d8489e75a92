// The wire formats of both links and the texts the session shows.
#include "transmission/ProtokolModemu.h"
#include "transmission/ProtokolTcp.h"
#include "transmission/Wyswietlanie.h"

#include <gtest/gtest.h>

using namespace klient::transmisja;

namespace {

// Test bytes that run 3, 10, 17 and so on and repeat only after 251 places. As 251 divides neither
// 512 nor 1024, neighbouring blocks differ, and a swapped, shifted or repeated one shows in a
// comparison.
QByteArray dane(int n) {
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i) b[i] = static_cast<char>((i * 7 + 3) % 251);
    return b;
}

TEST(ProtokolModemu, SumyKontrolne) {
    // The plain byte sums of the two fields are 362 and 391, and the expected results lie the same
    // 29 apart. The leading blanks count as well, so a field must be padded before its sum is
    // taken.
    EXPECT_EQ(Lcr("     1234"), 173);
    EXPECT_EQ(Lcr("   102400"), 202);
    const QByteArray abc = XmoBlock("abc", 1);
    // Three bytes of head and 1024 of data come first, so 1027 and 1028 are the two check bytes.
    // The cast is needed because char may be signed, and 164 would then read as a negative number.
    EXPECT_EQ(static_cast<unsigned char>(abc[1027]), 39);
    EXPECT_EQ(static_cast<unsigned char>(abc[1028]), 164);
    const QByteArray pusty = XmoBlock(QByteArray(), 1);
    EXPECT_EQ(static_cast<unsigned char>(pusty[1027]), 255);
    EXPECT_EQ(static_cast<unsigned char>(pusty[1028]), 125);
}

TEST(ProtokolModemu, NumeryBlokowZawijajaSiePo254) {
    // The block number is the counter modulo 255, not 256: 254 stays 254, 255 gives 0 and 256
    // gives 1. The third byte is 255 minus the number, so 254 goes with 1 and 0 with 255.
    struct { int licznik, numer, dopelnienie; } przypadki[] = {{1, 1, 254}, {254, 254, 1}, {255, 0, 255}, {256, 1, 254}};
    for (const auto& p : przypadki) {
        const QByteArray b = XmoBlock("x", p.licznik);
        EXPECT_EQ(b.size(), DlugoscBloku);
        EXPECT_EQ(b[0], ZnakSTX);
        EXPECT_EQ(static_cast<unsigned char>(b[1]), p.numer) << p.licznik;
        EXPECT_EQ(static_cast<unsigned char>(b[2]), p.dopelnienie) << p.licznik;
        EXPECT_EQ(SprawdzBlok(b), p.numer);
    }
}

TEST(ProtokolModemu, UszkodzonyBlokNiePrzechodzi) {
    QByteArray b = XmoBlock(dane(1024), 3);
    EXPECT_EQ(SprawdzBlok(b), 3);
    // One bit of the data changes while the head stays intact, so only the check bytes can reveal
    // it.
    b[500] = static_cast<char>(b[500] ^ 0x10);
    // Failure is -1 and not 0, because 0 is a valid number, that of block 255. Callers must
    // compare with -1.
    EXPECT_EQ(SprawdzBlok(b), -1);
    EXPECT_EQ(SprawdzBlok(b.left(1028)), -1);
}

TEST(ProtokolModemu, NaglowekPaczki) {
    const QByteArray n = NaglowekPaczki(1234, "PREFIKS1");
    // Stops the test on a wrong length, since the lines below index into the header. The parts are
    // 8 bytes of prefix, VB, the check byte, aAaA and 9 places for the size, 24 in all.
    ASSERT_EQ(n.size(), DlugoscNaglowkaPaczki);
    EXPECT_EQ(n.left(10), QByteArray("PREFIKS1VB"));
    // The same 173 that Lcr gives for this size field above: the check byte is the sum of the nine
    // places, blanks included.
    EXPECT_EQ(static_cast<unsigned char>(n[10]), 173);
    EXPECT_EQ(n.mid(11), QByteArray("aAaA     1234"));
    // A short prefix is filled with blanks to its 8 bytes.
    EXPECT_EQ(NaglowekPaczki(5, "AB").left(10), QByteArray("AB      VB"));
}

TEST(ProtokolModemu, NaglowekBanku) {
    const QByteArray pole = "   102400";
    const QByteArray dobry = QByteArray(1, static_cast<char>(Lcr(pole))) + "aAaA" + pole;
    NaglowekBanku n = CzytajNaglowekBanku("smieci" + dobry + "reszta");
    EXPECT_EQ(n.stan, NaglowekBanku::Dobry);
    EXPECT_EQ(n.rozmiar, 102400);
    // The end is counted from the start of the buffer, with the six bytes of noise before the
    // header included.
    EXPECT_EQ(n.koniec, 6 + DlugoscNaglowkaBanku);

    // The marker is there but the size is cut off, so more bytes may still complete the header.
    // Without a marker the result is Brak instead.
    EXPECT_EQ(CzytajNaglowekBanku(dobry.left(10)).stan, NaglowekBanku::Niepelny);
    EXPECT_EQ(CzytajNaglowekBanku("bez naglowka").stan, NaglowekBanku::Brak);
    QByteArray zly = dobry;
    // The size stays readable and only the check byte is off by one, so the header is refused for
    // its sum alone.
    zly[0] = static_cast<char>(zly[0] + 1);
    EXPECT_EQ(CzytajNaglowekBanku(zly).stan, NaglowekBanku::Bledny);
    // No check byte before the marker at all is a wrong header, not a failure.
    EXPECT_EQ(CzytajNaglowekBanku(dobry.mid(1)).stan, NaglowekBanku::Bledny);
}

TEST(ProtokolModemu, OdbiorBlokowPomijaSzumIOdrzucaZleBloki) {
    const QByteArray plik = dane(1025);
    // 1025 bytes need two blocks, the second with a single byte of the file and filling after it.
    OdbiorBlokow o(plik.size());
    QByteArray bufor = "szum" + XmoBlock(plik.left(1024), 1);
    QByteArray wynik;
    EXPECT_EQ(o.krok(bufor, wynik), OdbiorBlokow::Wynik::ACK);
    EXPECT_TRUE(bufor.isEmpty());
    // A repetition of the block already taken is answered with NAK.
    bufor = XmoBlock(plik.left(1024), 1);
    // Block 2 is awaited now. The repeated block must also add nothing to the result, or the
    // comparison with the file at the end would fail.
    EXPECT_EQ(o.krok(bufor, wynik), OdbiorBlokow::Wynik::NAK);
    // A damaged candidate is passed over when a good block follows in the buffer.
    QByteArray zly = XmoBlock(plik.mid(1024), 2);
    // Only offset 3 of this block holds a byte of the file, so the damage hits the filling.
    zly[10] = 'Z';
    bufor = zly + XmoBlock(plik.mid(1024), 2);
    EXPECT_EQ(o.krok(bufor, wynik), OdbiorBlokow::Wynik::ACK);
    EXPECT_TRUE(o.koniec());
    // The file gets exactly the announced bytes, never the filling.
    EXPECT_EQ(wynik, plik);
}

TEST(ProtokolModemu, TekstyModemu) {
    // Digits are masked while commas and blanks stay, so the number dialled is not shown.
    EXPECT_EQ(PokazPolecenie(QStringLiteral("ATDT0,22 123")), QStringLiteral("ATDT*,** ***"));
    // Qt takes a single ampersand in a label as the mark of a shortcut key; doubled, it is shown
    // as one.
    EXPECT_EQ(PokazPolecenie(QStringLiteral("AT&F")), QStringLiteral("AT&&F"));
    EXPECT_EQ(OstatniaLinia(QStringLiteral("ATDT123\r\r\nCONNECT 33600\r\n")), QStringLiteral("CONNECT 33600"));
    EXPECT_EQ(OstatniaLinia(QStringLiteral("OK")), QStringLiteral("OK"));
    // Only one line end is dropped from the end of the text; what follows the other carriage
    // return is an empty line.
    EXPECT_EQ(OstatniaLinia(QStringLiteral("OK\r\r")), QString());
}

TEST(ProtokolModemu, KolejnoscNumerow) {
    QList<int> trzy, dwa;
    for (int p = 1; p <= 5; ++p) {
        // Attempts count from 1 and go round the numbers: with three of them the fourth attempt is
        // back at number 1, with two the third is.
        trzy << NumerTelefonu(false, p, 3);
        dwa << NumerTelefonu(false, p, 2);
    }
    EXPECT_EQ(trzy, (QList<int>{1, 2, 3, 1, 2}));
    EXPECT_EQ(dwa, (QList<int>{1, 2, 1, 2, 1}));
    EXPECT_EQ(NumerTelefonu(true, 4, 3), 1);
}

TEST(ProtokolModemu, BrakujaceNumeryTelefonow) {
    // A gap counts as an error even when later numbers exist, and the first gap decides the
    // message. Every error goes with a count of 0.
    struct { QStringList t; int liczba; const char* blad; } przypadki[] = {
        {{"1", "2", "3"}, 3, ""},
        {{"", "2", ""}, 0, "Nie zdefiniowano pierwszego numeru telefonu w banku !"},
        {{"1", "", "3"}, 0, "Nie zdefiniowano drugiego numeru telefonu w banku !"},
        {{"", "", "3"}, 0, "Nie zdefiniowano pierwszego numeru telefonu w banku !"},
        {{"", "", ""}, 0, "Nie zdefiniowano numeru telefonu w banku !"},
    };
    for (const auto& p : przypadki) {
        QString blad;
        EXPECT_EQ(LiczbaTelefonow(p.t, blad), p.liczba);
        EXPECT_EQ(blad, QString::fromUtf8(p.blad));
    }
}

TEST(Wyswietlanie, ZegarIPostep) {
    // 207000 ms are 3 minutes (180000) and 27 seconds.
    EXPECT_EQ(TekstZegara(207000), QStringLiteral("00:03:27"));
    EXPECT_EQ(TekstZegara(3600000 + 61000), QStringLiteral("01:01:01"));
    EXPECT_EQ(TekstProcentu(3, 12), QStringLiteral("25,00%"));
    EXPECT_EQ(TekstLicznika(3, 12), QStringLiteral("3/12"));
}

TEST(ProtokolTcp, Zapowiedz) {
    EXPECT_EQ(ZapowiedzTcp(1234), QByteArray("ACCEPT1234          "));
    // The size is filled with blanks to 14 places but never cut: 17 digits make the announcement
    // 23 bytes long instead of 20.
    EXPECT_EQ(ZapowiedzTcp(12345678901234567), QByteArray("ACCEPT12345678901234567"));
    EXPECT_EQ(RozmiarZZapowiedzi("ACCEPT   1234       "), 1234);
    // Reading stops at the first character that is not a digit, so 12x4 gives 12. No digit at all,
    // or fewer than 20 bytes, gives no value.
    EXPECT_EQ(RozmiarZZapowiedzi("ACCEPT12x4          "), 12);
    EXPECT_FALSE(RozmiarZZapowiedzi("ACCEPT    x         ").has_value());
    EXPECT_FALSE(RozmiarZZapowiedzi("ACCEPT12").has_value());
}

TEST(ProtokolTcp, WysylkiPo512Bajtow) {
    const QByteArray paczka = dane(1234);
    WysylkaTcp w(paczka);
    QList<QByteArray> wysylki;
    QList<qsizetype> dlugosci;
    while (!w.koniec()) {
        qsizetype n = 0;
        // Each call returns a full 512 bytes and sets n to how many of them are new data of the
        // package.
        wysylki << w.nastepna(n);
        dlugosci << n;
    }
    ASSERT_EQ(wysylki.size(), 3);
    EXPECT_EQ(dlugosci, (QList<qsizetype>{512, 512, 210}));
    for (const auto& b : wysylki) EXPECT_EQ(b.size(), 512);
    EXPECT_EQ(wysylki[2].left(210), paczka.mid(1024));
    // The last send has 210 new bytes, and the other 302 are what the send before left in those
    // places, bytes 722 to 1023 of the package. In a package of one send the rest is zeros.
    EXPECT_EQ(wysylki[2].mid(210), paczka.mid(512 + 210, 302));

    WysylkaTcp maly(dane(100));
    qsizetype n = 0;
    const QByteArray jedna = maly.nastepna(n);
    EXPECT_EQ(n, 100);
    EXPECT_EQ(jedna.mid(100), QByteArray(412, '\0'));
    EXPECT_TRUE(maly.koniec());
}

TEST(ProtokolTcp, OdbiorOdpowiedzi) {
    const QByteArray odpowiedz = "abcKONIECdef";   // the end word inside the answer is data
    OdbiorTcp o;
    QByteArray wynik;
    EXPECT_EQ(o.dodaj("ACCEPT12", wynik), OdbiorTcp::Zdarzenie::Nic);   // split announcement
    EXPECT_FALSE(o.zapowiedziano());
    // This part ends the 20-byte announcement and brings the first 6 of the 12 bytes announced.
    EXPECT_EQ(o.dodaj("            abcKON", wynik), OdbiorTcp::Zdarzenie::Nic);
    EXPECT_TRUE(o.zapowiedziano());
    EXPECT_EQ(o.rozmiar(), 12);
    // Six bytes complete the answer, and only the KONIEC after them is the end word, which is not
    // stored.
    EXPECT_EQ(o.dodaj("IECdefKONIEC", wynik), OdbiorTcp::Zdarzenie::Koniec);
    EXPECT_EQ(wynik, odpowiedz);
}

TEST(ProtokolTcp, OdbiorPustejOdpowiedziOdmowyIZlejZapowiedzi) {
    OdbiorTcp pusta;
    QByteArray wynik;
    EXPECT_EQ(pusta.dodaj("ACCEPT0             KONIEC", wynik), OdbiorTcp::Zdarzenie::Koniec);
    EXPECT_TRUE(pusta.odpowiedzKompletna());
    EXPECT_TRUE(wynik.isEmpty());

    OdbiorTcp odmowa;
    // The refusal is recognised from its six bytes, without waiting for the length of an
    // announcement.
    EXPECT_EQ(odmowa.dodaj("ZRYWAM", wynik), OdbiorTcp::Zdarzenie::Odmowa);

    OdbiorTcp zla;
    EXPECT_EQ(zla.dodaj("ACCEPTxyz           ", wynik), OdbiorTcp::Zdarzenie::BlednaZapowiedz);

    // A short answer never ends with the end word.
    OdbiorTcp krotka;
    // Only 9 of the 100 announced bytes came, so the end word counts as data.
    EXPECT_EQ(krotka.dodaj("ACCEPT100           abcKONIEC", wynik), OdbiorTcp::Zdarzenie::Nic);
    EXPECT_FALSE(krotka.odpowiedzKompletna());
}

} // namespace
