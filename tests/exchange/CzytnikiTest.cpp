// The readers of transfer files on small files of every kind: the fields each takes,
// the lines each passes over, the code page of their texts and the lines they refuse.
#include "exchange/FormatyPrzelewow.h"
#include "exchange/PolaPlikow.h"
#include "exchange/ZnakiWymiany.h"

#include "PlikiWymiany.h"
#include "TestEnv.h"
#include "common/base/Globalne.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

using namespace klient;
using namespace klient::wymiana;

namespace {

using test::Nadawca;
using test::Odbiorca1;

// The tests feed a reader either a stored sample file through czytaj, decoded as Mazovia by
// default, or bytes built in the test through zTekstu, decoded as Windows-1250. Both return the
// parsed PlikWymiany, so nothing here touches a database.
class Czytniki : public test::KlientTest {
protected:
    void SetUp() override {
        KlientTest::SetUp();
        // Four different names, so that a sender line filled from the settings shows which of them
        // it came from: the payout reader is expected to give KLIENT 1, the dBase reader KLIENT 3
        // in the third line.
        G().NazwaKlienta1 = QStringLiteral("KLIENT 1");
        G().NazwaKlienta2 = QStringLiteral("KLIENT 2");
        G().NazwaKlienta3 = QStringLiteral("KLIENT 3");
        G().NazwaKlienta4 = QStringLiteral("KLIENT 4");
    }
    PlikWymiany czytaj(const FormatWymiany& f, const char* plik, StronaKodowa s = StronaKodowa::Mazovia) {
        QFile q(test::plikWymiany(plik));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns
        // void. A file that cannot be opened therefore fails here by name and the read still runs.
        EXPECT_TRUE(q.open(QIODevice::ReadOnly)) << plik;
        return f.czytaj(q, s);
    }
    PlikWymiany zTekstu(const FormatWymiany& f, const QByteArray& dane) {
        QBuffer b;
        // The data has to go in before open, since QBuffer ignores setData on an open buffer.
        b.setData(dane);
        b.open(QIODevice::ReadOnly);
        return f.czytaj(b, StronaKodowa::Windows1250);
    }
};

TEST_F(Czytniki, ElixirBierzePolaRodzajIDodatkowePole) {
    const PlikWymiany p = czytaj(FormatElixir(), "przelewy.elx");
    ASSERT_EQ(p.przelewy.size(), 3u);   // the short line is passed over; CR LF, LF and no end all count
    const PrzelewWymiany& a = p.przelewy[0];
    EXPECT_EQ(a.data, QDate(2024, 3, 15));
    // Elixir amounts carry no decimal point: the file holds 12345 hundredths, which is read as
    // 123.45.
    EXPECT_EQ(a.kwota, Kwota::zTekstu(QStringLiteral("123.45")));
    EXPECT_EQ(a.rachunekNadawcy, Nadawca);
    EXPECT_EQ(a.rachunekOdbiorcy, Odbiorca1);
    EXPECT_EQ(a.nazwaNadawcy[0], QStringLiteral("FIRMA"));
    EXPECT_EQ(a.nazwaNadawcy[1], QStringLiteral("UL. X"));
    EXPECT_EQ(a.nazwaOdbiorcy[1], QStringLiteral("UL. DŁUGA 1"));   // from Mazovia
    EXPECT_EQ(a.tytul[0], QStringLiteral("Faktura 1/2024"));
    EXPECT_EQ(a.tytul[1], QStringLiteral("za 'marzec'"));          // quotes in titles become apostrophes
    EXPECT_EQ(a.rodzaj, QLatin1Char(' '));
    EXPECT_EQ(a.wprowadzil, QStringLiteral("Jan Kowalski"));
    EXPECT_TRUE(a.maProwizje);
    EXPECT_DOUBLE_EQ(a.prowizja, 2.5);
    const PrzelewWymiany& zus = p.przelewy[1];   // message type 120
    EXPECT_EQ(zus.rodzaj, QLatin1Char('Z'));
    EXPECT_EQ(zus.nazwaOdbiorcy[0], QStringLiteral("ZUS"));
    EXPECT_EQ(zus.tytul[0], QStringLiteral("Składka"));
    EXPECT_EQ(zus.kwota, Kwota::zZlotych(500));
}

TEST_F(Czytniki, ElixirKlasyfikacjaITytulBezKresek) {
    // One character more than a title line holds. Without a bar to divide it, the title is cut at
    // 35 and the 36th letter is expected alone in the second line.
    const QString tytul = QString(QLatin1Char('t')).repeated(36);
    struct Przypadek { const char* typ; const char* klasa; QChar rodzaj; const char* odbiorca; };
    // The kind comes from two fields. Message type 120 gives Z even with class 71, which under
    // type 110 gives U; class 53 gives V, no class gives a blank. Class AW gives A and also
    // replaces the recipient account 12 with the payout text.
    for (const Przypadek& c : {Przypadek{"110", "71", QLatin1Char('U'), "12"}, Przypadek{"110", "53", QLatin1Char('V'), "12"},
                               Przypadek{"110", "AW", QLatin1Char('A'), "AUTOWYPŁATA"}, Przypadek{"120", "71", QLatin1Char('Z'), "12"},
                               Przypadek{"110", "", QLatin1Char(' '), "12"}}) {
        // Only the fields the reader looks at matter: type first, amount third, accounts sixth and
        // seventh, title twelfth, class fifteenth. The line has no line end, and the text is plain
        // ASCII, so Latin-1 and Windows-1250 give the same bytes.
        const QByteArray l = QStringLiteral("%1,20240101,abc,1,2,\"1 1\",\"12\",\"A\",\"B\",1,2,\"%2\",\"\",\"\",\"%3\"")
                                 .arg(QLatin1String(c.typ), tytul, QLatin1String(c.klasa)).toLatin1();
        const PlikWymiany p = zTekstu(FormatElixir(), l);
        ASSERT_EQ(p.przelewy.size(), 1u) << c.klasa;
        const PrzelewWymiany& w = p.przelewy[0];
        EXPECT_EQ(w.rodzaj, c.rodzaj) << c.typ << c.klasa;
        EXPECT_EQ(w.rachunekOdbiorcy, QString::fromUtf8(c.odbiorca)) << c.klasa;
        EXPECT_EQ(w.rachunekNadawcy, QStringLiteral("11"));   // blanks out of accounts
        // The reader itself does not refuse "abc" but yields a zero amount. Turning such a row
        // down is left to the import, which reports it as a wrong amount.
        EXPECT_EQ(w.kwota, Kwota());                          // an amount without digits
        EXPECT_EQ(w.tytul[0], tytul.left(35));
        EXPECT_EQ(w.tytul[1], QStringLiteral("t"));
    }
}

TEST_F(Czytniki, ElixirBezPrzecinkaPrzerywaZNumeremLinii) {
    try {
        // The first line is a good record, so the expected number 2 shows that lines count from 1
        // and that a bad line stops the reading even after a good one.
        zTekstu(FormatElixir(), "110,20240101,1,1,2,\"1\",\"2\",\"A\",\"B\",1,2,\"T\",\"\",\"\",\"51\"\r\nlinia bez przecinka\r\n");
        // FAIL records the failure and returns, so a reader that accepts the line cannot pass
        // unnoticed.
        FAIL();
    } catch (const BladFormatu& e) {
        EXPECT_EQ(e.numer(), 2);
    }
}

TEST_F(Czytniki, StalaSzerokoscPelnyRekord) {
    const PlikWymiany p = czytaj(FormatTekstowy(true, true), "przelewy.sdf");
    ASSERT_EQ(p.przelewy.size(), 2u);   // the 10-character line makes no transfer
    const PrzelewWymiany& a = p.przelewy[0];
    EXPECT_EQ(a.kwota, Kwota::zTekstu(QStringLiteral("1234.50")));
    EXPECT_EQ(a.rachunekNadawcy, Nadawca);
    EXPECT_EQ(a.rachunekOdbiorcy, Odbiorca1);
    EXPECT_EQ(a.nazwaOdbiorcy[0], QStringLiteral("ODBIORCA JEDEN"));
    EXPECT_EQ(a.nazwaOdbiorcy[1], QStringLiteral("UL. DŁUGA 1"));
    EXPECT_EQ(a.tytul[0], QStringLiteral("Faktura 12,13"));
    // 2024 is a leap year, so February ends on the 29th and day 30 is one day past it: 1 March.
    EXPECT_EQ(a.data, QDate(2024, 3, 1));   // 30 February carries into March
    EXPECT_EQ(a.waluta, QStringLiteral("PLN"));
    EXPECT_EQ(a.bank1, QStringLiteral("Bank nadawcy").leftJustified(30));   // kept with its blanks
    EXPECT_EQ(a.bank2, QStringLiteral("Bank ŁÓDŹ").leftJustified(30));
    EXPECT_EQ(a.priorytet, 2);
    EXPECT_EQ(a.rodzaj, QLatin1Char(' '));
    const PrzelewWymiany& b = p.przelewy[1];
    EXPECT_EQ(b.kwota, Kwota::zTekstu(QStringLiteral("0.05")));
    EXPECT_FALSE(b.data.isValid());                 // a 7-character date: today's
    EXPECT_EQ(b.waluta, QStringLiteral("PLN"));     // blanks
    EXPECT_EQ(b.priorytet, 1);
    EXPECT_TRUE(b.bank1.isEmpty());
}

TEST_F(Czytniki, StalaSzerokoscKrotkaLiniaIZlaKwota) {
    // The line is 19 + 34 + 34 + 420 = 507 characters, ending right after the four title lines.
    // The date (from 544), the currency (from 568) and the kind (at 689) lie beyond its end, so
    // each must fall back to its default instead of being read out of range.
    QByteArray l = QByteArray("12.00").rightJustified(19, ' ') + QByteArray(34, 'A') + QByteArray(34, 'B') + QByteArray(420, ' ');
    const PlikWymiany p = zTekstu(FormatTekstowy(true, true), l);
    ASSERT_EQ(p.przelewy.size(), 1u);
    EXPECT_FALSE(p.przelewy[0].data.isValid());
    EXPECT_EQ(p.przelewy[0].waluta, QStringLiteral("PLN"));
    EXPECT_EQ(p.przelewy[0].rodzaj, QLatin1Char(' '));
    EXPECT_EQ(p.przelewy[0].priorytet, 1);
    // A blank amount field is an error in this layout, unlike the Elixir reader, which takes an
    // amount without digits as zero.
    EXPECT_THROW(zTekstu(FormatTekstowy(true, true), QByteArray(19, ' ') + QByteArray(100, 'x')), BladFormatu);
}

TEST_F(Czytniki, ZSeparatoremPelnyRekord) {
    const PlikWymiany p = czytaj(FormatTekstowy(false, true), "przelewy.txt");
    ASSERT_EQ(p.przelewy.size(), 2u);
    const PrzelewWymiany& a = p.przelewy[0];
    EXPECT_EQ(a.kwota, Kwota::zTekstu(QStringLiteral("99.99")));
    EXPECT_EQ(a.rachunekOdbiorcy, Odbiorca1);
    EXPECT_EQ(a.nazwaOdbiorcy[1], QStringLiteral("UL. DŁUGA 1"));
    EXPECT_EQ(a.tytul[0], QStringLiteral("Tytuł 1"));
    EXPECT_EQ(a.data, QDate(2024, 3, 15));
    EXPECT_EQ(a.waluta, QStringLiteral("EUR"));
    EXPECT_EQ(a.bank1, QStringLiteral("Bank A"));
    EXPECT_EQ(a.bank2, QStringLiteral("Bank B"));
    EXPECT_EQ(a.priorytet, 0);
    EXPECT_EQ(a.rodzaj, QLatin1Char('L'));
    EXPECT_EQ(p.przelewy[1].rodzaj, QLatin1Char(' '));   // no comma after the last field
}

TEST_F(Czytniki, ZSeparatoremKrotkiRekord) {
    // Thirty fields, where the record the export writes has 35. The five between the titles and
    // the date are left out, so each later field stands five places earlier: the date is 16th
    // instead of 21st, the currency 19th instead of 24th, the kind 30th instead of 35th. The
    // closing comma matters, because a last field without one is not taken as the kind.
    const QByteArray l = "7.00,\"A\",\"B\",\"\",\"\",\"\",\"\",\"ODB\",\"\",\"\",\"\",\"T\",\"\",\"\",\"\",20240102,\"\",\"\",\"USD\",\"\",\"\",\"\",\"B1\",\"B2\",\"\",\"\",\"\",\"\",\"3\",\"U\",";
    const PlikWymiany p = zTekstu(FormatTekstowy(false, false), l);
    ASSERT_EQ(p.przelewy.size(), 1u);
    const PrzelewWymiany& a = p.przelewy[0];
    EXPECT_EQ(a.data, QDate(2024, 1, 2));
    EXPECT_EQ(a.waluta, QStringLiteral("USD"));
    EXPECT_EQ(a.bank1, QStringLiteral("B1"));
    EXPECT_EQ(a.bank2, QStringLiteral("B2"));
    EXPECT_EQ(a.priorytet, 3);
    EXPECT_EQ(a.rodzaj, QLatin1Char('U'));
}

TEST_F(Czytniki, DBaseKolumnyRachunekIRodzaj) {
    const PlikWymiany p = czytaj(FormatDBF(), "przelewy.dbf");
    ASSERT_EQ(p.przelewy.size(), 2u);   // the record marked deleted is passed over
    const PrzelewWymiany& a = p.przelewy[0];
    EXPECT_EQ(a.kwota, Kwota::zTekstu(QStringLiteral("1234.56")));
    EXPECT_EQ(a.waluta, QStringLiteral("PLN"));
    EXPECT_EQ(a.rachunekOdbiorcy, Odbiorca1);   // the sort-code prefix dropped
    EXPECT_EQ(a.nazwaOdbiorcy[1], QStringLiteral("UL. DŁUGA 1"));
    EXPECT_EQ(a.tytul[0], QStringLiteral("Faktura 12 13"));
    EXPECT_EQ(a.bank2, QStringLiteral("Bank ŁÓDŹ"));
    EXPECT_EQ(a.data, QDate(2024, 3, 20));
    EXPECT_EQ(a.rodzaj, QLatin1Char(' '));
    EXPECT_FALSE(a.maNadawce);                  // Moj1 ignored without a kind
    EXPECT_EQ(a.modul2, QStringLiteral("R"));   // K becomes R
    EXPECT_EQ(a.strona, QStringLiteral("1"));
    const PrzelewWymiany& b = p.przelewy[1];
    EXPECT_EQ(b.waluta, QStringLiteral("EUR"));
    EXPECT_EQ(b.rodzaj, QLatin1Char('Z'));
    EXPECT_TRUE(b.maNadawce);
    EXPECT_EQ(b.nazwaNadawcy[0], QStringLiteral("PŁATNIK"));
    // Only the third line is filled from the settings here. The second stays empty although
    // NazwaKlienta2 is set, and QString() compares equal to an empty text as well as to a null
    // one.
    EXPECT_EQ(b.nazwaNadawcy[1], QString());
    EXPECT_EQ(b.nazwaNadawcy[2], QStringLiteral("KLIENT 3"));
    // The change of K into R looks at the capital letter only; a small k passes through as it is.
    EXPECT_EQ(b.modul2, QStringLiteral("k"));
    EXPECT_FALSE(b.data.isValid());
}

TEST_F(Czytniki, DBaseBezRekordowLubKolumny) {
    QFile q(test::plikWymiany("przelewy.dbf"));
    ASSERT_TRUE(q.open(QIODevice::ReadOnly));
    QByteArray b = q.readAll();
    QByteArray pusty = b;
    // A dBase header keeps the record count as a little-endian number from byte 4. In a file with
    // this few records the higher bytes are already zero, so clearing the lowest one makes the
    // count zero.
    pusty[4] = 0;   // no records
    EXPECT_THROW(zTekstu(FormatDBF(), pusty), BladFormatu);
    QByteArray bezKwoty = b;
    // The replacement has the same length, so the header, the column offsets and the records stay
    // intact and only the amount column can no longer be found by name.
    bezKwoty.replace("KWOTA", "KWOTX");
    EXPECT_THROW(zTekstu(FormatDBF(), bezKwoty), BladFormatu);
    // Seven bytes are shorter than the fixed 32-byte part of a dBase header, so the reader has to
    // notice the size before it looks for columns.
    EXPECT_THROW(zTekstu(FormatDBF(), "nie dbf"), BladFormatu);
}

TEST_F(Czytniki, VideoTelPolaILinie) {
    const PlikWymiany p = czytaj(FormatVideoTel(), "przelewy.imp");
    ASSERT_EQ(p.przelewy.size(), 2u);   // the line without a leading quote is passed over
    const PrzelewWymiany& a = p.przelewy[0];
    EXPECT_EQ(a.bank2, QStringLiteral("Bank Odbiorcy"));
    EXPECT_EQ(a.nazwaOdbiorcy[0], QStringLiteral("ODBIORCA JEDEN"));
    EXPECT_EQ(a.nazwaOdbiorcy[1], QStringLiteral("UL. DŁUGA 1"));
    EXPECT_EQ(a.nazwaOdbiorcy[2], QString());
    EXPECT_EQ(a.rachunekOdbiorcy, Odbiorca1);   // blanks removed
    EXPECT_EQ(a.kwota, Kwota::zTekstu(QStringLiteral("123.45")));
    EXPECT_EQ(a.bank1, QStringLiteral("Bank Nadawcy"));
    EXPECT_EQ(a.nazwaNadawcy[0], QStringLiteral("FIRMA SPÓŁKA"));   // the blank run shortened
    EXPECT_EQ(a.rachunekNadawcy, Nadawca);
    EXPECT_EQ(a.tytul[0], QStringLiteral("Opłata za fakturę"));
}

TEST_F(Czytniki, VideoTelBezCudzyslowuPrzerywa) {
    QFile q(test::plikWymiany("zepsuty.imp"));
    ASSERT_TRUE(q.open(QIODevice::ReadOnly));
    try {
        FormatVideoTel().czytaj(q, StronaKodowa::Mazovia);
        FAIL();
    } catch (const BladFormatu& e) {
        // The first line of this file is good; the import test reads the same file and expects
        // that line to be dropped together with the bad one.
        EXPECT_EQ(e.numer(), 2);
    }
}

TEST_F(Czytniki, AutowyplatyING) {
    const PlikWymiany p = czytaj(FormatAutowyplataING(), "autowyplaty.txt");
    ASSERT_EQ(p.przelewy.size(), 2u);   // the header and the short line are passed over
    const PrzelewWymiany& a = p.przelewy[0];
    EXPECT_EQ(a.rodzaj, QLatin1Char('A'));
    EXPECT_EQ(a.rachunekOdbiorcy, QStringLiteral("AUTOWYPŁATA"));
    EXPECT_EQ(a.rachunekNadawcy, Nadawca);
    // The payout file gives the sender's account, while the name is taken from the settings made
    // in SetUp.
    EXPECT_EQ(a.nazwaNadawcy[0], QStringLiteral("KLIENT 1"));
    EXPECT_EQ(a.nazwaOdbiorcy[0], QStringLiteral("Jan"));
    EXPECT_EQ(a.nazwaOdbiorcy[1], QStringLiteral("Kowalski"));
    EXPECT_EQ(a.nazwaOdbiorcy[2], QStringLiteral("ul. Polna 1"));
    EXPECT_EQ(a.nazwaOdbiorcy[3], QStringLiteral("00-001 Warszawa"));
    EXPECT_EQ(a.kwota, Kwota::zTekstu(QStringLiteral("150.25")));
    EXPECT_EQ(a.tytul[0], QStringLiteral("/TI/1FV/1/2024/PSL/85010112345"));
    EXPECT_EQ(a.tytul[1], QStringLiteral("/DW/DOWOD123/TXT/"));
    EXPECT_EQ(a.tytul[2], QStringLiteral("trzecia linia"));
    const PrzelewWymiany& b = p.przelewy[1];
    // The field in the file is " -3.5abc". The reader keeps the leading number, and the import
    // later rejects the order because the whole text is not a number.
    EXPECT_EQ(b.kwota, Kwota::zTekstu(QStringLiteral("-3.5")));   // leading blanks skipped, the rest after the number dropped
    // The blanks are kept here on purpose of the test: they make the value too long for its
    // column, which the import test relies on to see the file refused.
    EXPECT_EQ(b.waluta, QStringLiteral(" PLN "));
    EXPECT_EQ(b.nazwaOdbiorcy[0], QStringLiteral("Józef"));
    EXPECT_EQ(b.nazwaOdbiorcy[1], QString());
    // An input without even the header line is an error, not an empty list of orders.
    EXPECT_THROW(zTekstu(FormatAutowyplataING(), QByteArray()), BladFormatu);
}

TEST(PolaPlikow, LinieVideoTelISeparatory) {
    // A separator at the very start leaves the first line empty and does not shift the rest up.
    // With more than four parts, the fourth line takes the remainder, separators included.
    EXPECT_EQ(LinieVideoTel(QStringLiteral("???B")), (Linie4{QString(), QStringLiteral("B"), QString(), QString()}));
    EXPECT_EQ(LinieVideoTel(QStringLiteral("A???B???C???D???E")),
              (Linie4{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D???E")}));
    const QString dlugi = QString(QLatin1Char('x')).repeated(40);
    EXPECT_EQ(LinieVideoTel(dlugi + QStringLiteral("???B"))[1], QStringLiteral("B"));   // the rest of a long part is dropped
    // Overflow is treated by position. The last part may run on into the next line, so 40 letters
    // split into 35 and 5, whereas a long part followed by a separator loses its excess.
    EXPECT_EQ(LinieVideoTel(QStringLiteral("A???") + dlugi)[2], QStringLiteral("xxxxx"));
    EXPECT_EQ(LinieZSeparatorem(QStringLiteral("A|B|C|D|E"), QStringLiteral("|"))[3], QStringLiteral("D|E"));
    // This splitter does not wrap: 40 characters without a separator leave the second line empty.
    EXPECT_EQ(LinieZSeparatorem(dlugi, QStringLiteral("|"))[1], QString());
}

TEST(ZnakiWymiany, NazwyStronISkrotDBase) {
    EXPECT_EQ(StronaZNazwy(QStringLiteral("MAZOVIA")), StronaKodowa::Mazovia);
    EXPECT_EQ(StronaZNazwy(QStringLiteral("mazovia")), StronaKodowa::Windows1250);   // only the exact name counts
    EXPECT_EQ(StronaZNazwy(QStringLiteral("CP852")), StronaKodowa::Latin2);
    EXPECT_EQ(StronaZNazwy(QStringLiteral("1250")), StronaKodowa::Windows1250);
    const QString tekst = QStringLiteral("Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ");
    // The sample has Polish letters in both cases, so a wrong or missing entry for one of them in
    // a code page breaks the round trip.
    for (StronaKodowa s : {StronaKodowa::Mazovia, StronaKodowa::Latin2, StronaKodowa::Windows1250})
        EXPECT_EQ(ZPliku(DoPliku(tekst, s), s), tekst);
    EXPECT_EQ(DoPliku(QStringLiteral("Łódź"), StronaKodowa::Mazovia), QByteArray("\x9C\xA2\x64\xA6", 4));
    EXPECT_EQ(ZPliku(QByteArray("\x9C\xA2\x64\xA6", 4), StronaKodowa::Mazovia, true), QStringLiteral("Łódź"));
    EXPECT_EQ(ZPliku(QByteArray(), StronaKodowa::Mazovia), QString());
}

} // namespace
