// The mail without windows: the signed layout, signing, templates, files and the texts
// kept by transmissions.
#include "BazaPoczty.h"
#include "authorization/KodyPoczty.h"
#include "common/base/StronyKodowe.h"
#include "mail/DopisekPoczty.h"
#include "mail/PlikiPoczty.h"
#include "mail/Poczta.h"
#include "mail/Szablony.h"
#include "mail/TekstyTransmisji.h"

#include <QDir>
#include <QFile>

#include <optional>
#include <utility>
#include <gtest/gtest.h>

using namespace klient;
using namespace klient::poczta;
using namespace klient::test;

namespace {

// Three control characters open a signed mail. They stay in a literal of their own because a C++
// hex escape takes in every hex digit after it: written straight before "03abc", the last one
// would swallow those characters too.
const QString Naglowek = QStringLiteral("\x03\x07\x05");
// An empty code slot, as wide as one code. Header, two codes and a gap of 4 blanks make 3 + 11 +
// 11 + 4 = 29 characters before the text.
const QString Puste = QString(11, QLatin1Char(' '));

class PocztaTest : public BazaPocztyTest {
protected:
    // A refusal also leaves its message in `dialogi`, which the tests read right after this call;
    // the value of bezOsob is not passed on.
    bool sprawdz(const QString& poczta) {
        bool bezOsob = false;
        return autoryzacja::SprawdzAutoryzacjePoczty(baza(), poczta, bezOsob);
    }
    // Writes the bytes as given, without a text mode that could change line endings. A failed open
    // ends this helper, not the calling test.
    void zapisz(const QString& plik, const QByteArray& bajty) {
        QFile f(katalog() + QLatin1Char('/') + plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bajty);
    }
};

} // namespace

TEST(UkladPoczty, RozlozenieIZlozenie) {
    // Taking apart: the codes padded to 11, the text from position 30.
    const RozlozonaPoczta r = RozlozPoczte(Naglowek + QStringLiteral("03abcdefghi05abcdefg      abc\r\n"));
    EXPECT_EQ(r.tekst, QStringLiteral("abc\r\n"));
    EXPECT_EQ(r.kod1, QStringLiteral("03abcdefghi"));
    // "05abcdefg" has 9 characters, so 2 of the 6 blanks after it belong to the code and the other
    // 4 are the gap before the text.
    EXPECT_EQ(r.kod2, QStringLiteral("05abcdefg  "));
    EXPECT_EQ(Podpisujacy(r.kod1, r.kod2), QStringLiteral("03/05"));
    const RozlozonaPoczta sam = RozlozPoczte(Naglowek);
    EXPECT_EQ(sam.tekst, QString());
    EXPECT_EQ(sam.kod1, Puste);
    EXPECT_EQ(Podpisujacy(sam.kod1, sam.kod2), QStringLiteral("  /  "));
    EXPECT_EQ(RozlozPoczte(QStringLiteral("abc")).tekst, QStringLiteral("abc"));

    struct Przypadek { const char* opis; QString tekst; QString kod1; bool edycja; int typ; QString wynik; bool zNaglowkiem; };
    const QString kod = QStringLiteral("03abcdefghi");
    // The header needs edit mode, type 1, a filled code and a text together; the rows take away
    // one at a time. In edit mode "abc" gains a line ending while the two characters of "ab" do
    // not; outside it the text passes unchanged.
    const Przypadek przypadki[] = {
        {"edytor dodaje koniec wiersza", QStringLiteral("abc"), Puste, true, 1, QStringLiteral("abc\r\n"), false},
        {"krotki tekst bez konca", QStringLiteral("ab"), Puste, true, 1, QStringLiteral("ab"), false},
        {"podpisana", QStringLiteral("abc\r\n"), kod, true, 1, Naglowek + kod + Puste + QStringLiteral("    abc\r\n"), true},
        {"bez podpisywania", QStringLiteral("abc\r\n"), kod, true, 0, QStringLiteral("abc\r\n"), false},
        {"pusty tekst", QString(), kod, true, 1, QString(), false},
        {"przegladarka", QStringLiteral("abc"), kod, false, 1, QStringLiteral("abc"), false},
    };
    for (const auto& p : przypadki) {
        const ZlozonaPoczta z = ZlozPoczte(p.tekst, p.kod1, Puste, p.edycja, p.typ);
        EXPECT_EQ(z.poczta, p.wynik) << p.opis;
        EXPECT_EQ(z.zNaglowkiem, p.zNaglowkiem) << p.opis;
    }
}

// A text that begins with the header's characters, composed as a plain mail, reads back
// as the same plain text (the characters dropped), never as a signed mail; signed, it
// keeps them in its text.
TEST(UkladPoczty, ZwyklaPocztaNigdyNieCzytaSieJakoPodpisana) {
    const QString kod = QStringLiteral("03abcdefghi");
    // Repeated headers all go: after dropping one of two, the rest would still read as signed. The
    // bare header becomes "\r\n", so the line ending is added while its three characters still
    // count. In the last row two of the three characters stand, which is no header.
    const std::pair<QString, QString> przypadki[] = {
        {Naglowek + QStringLiteral("03abcdefghi05abcdefg      abc\r\n"), QStringLiteral("03abcdefghi05abcdefg      abc\r\n")},
        {Naglowek + Naglowek + QStringLiteral("x\r\n"), QStringLiteral("x\r\n")},
        {Naglowek, QStringLiteral("\r\n")},
        {QStringLiteral("\x03\x07x\r\n"), QStringLiteral("\x03\x07x\r\n")},
    };
    for (const auto& [tekst, zwykla] : przypadki) {
        const ZlozonaPoczta z = ZlozPoczte(tekst, Puste, Puste, true, 1);
        EXPECT_EQ(z.poczta, zwykla);
        EXPECT_FALSE(JestNaglowek(z.poczta));
        // Signed, the mail has its own header in front, so the one in the text sits at position 30
        // or later and is kept. The expected text gets the line ending that composing adds.
        const ZlozonaPoczta podpisana = ZlozPoczte(tekst, kod, Puste, true, 1);
        QString zKoncem = tekst;
        DodajKoniecWiersza(zKoncem);
        EXPECT_EQ(RozlozPoczte(podpisana.poczta).tekst, zKoncem);
    }
}

// What an editor's text adds to a mail it showed: only whole lines after the mail's own
// text count as added (a signed mail's text without its header); a changed text adds
// nothing, but repeats the mail where a line of it stands in the text, whole or within
// a longer line.
TEST(UkladPoczty, DopisekDoWyslanejPoczty) {
    const QString wyslana = QStringLiteral("PROSBA O KONTAKT A7\r\n");
    const QString podpisana = Naglowek + QStringLiteral("03abcdefghi") + Puste + QStringLiteral("    ") + wyslana;
    // `dopisek` has three outcomes: no value when the text does not continue the mail, an empty
    // string when it continues it with nothing new, or the added lines. `powtarza` is a separate
    // answer and can be true where there is no value.
    struct Przypadek {
        const char* opis;
        QString poczta, tekst;
        std::optional<QString> dopisek;
        bool powtarza;
    };
    // The row with "A7" shows the two answers apart: B9 is an addition, yet the mail is not
    // counted as repeated. An empty mail gives no value, although any text begins with an empty
    // one. A header inside the added part is dropped from it.
    const Przypadek przypadki[] = {
        {"dopisany wiersz", wyslana, wyslana + QStringLiteral("PROSBA B9 O WYCIAG\r\n"), QStringLiteral("PROSBA B9 O WYCIAG\r\n"), true},
        {"po pustych wierszach", wyslana, wyslana + QStringLiteral("\r\n\r\nB9\r\n"), QStringLiteral("B9\r\n"), true},
        {"wysłana bez końca wiersza", QStringLiteral("A7"), QStringLiteral("A7\r\nB9\r\n"), QStringLiteral("B9\r\n"), false},
        {"podpisana", podpisana, wyslana + QStringLiteral("B9\r\n"), QStringLiteral("B9\r\n"), true},
        {"nic nie dopisano", wyslana, wyslana + QStringLiteral("\r\n"), QString(), true},
        {"dopisek z nagłówkiem", wyslana, wyslana + Naglowek + QStringLiteral("B9\r\n"), QStringLiteral("B9\r\n"), true},
        {"ostatni wiersz zmieniony", wyslana, QStringLiteral("PROSBA O KONTAKT A7 PILNE\r\n"), std::nullopt, true},
        {"wiersz przed nią", wyslana, QStringLiteral("B9\r\n") + wyslana, std::nullopt, true},
        {"cała zastąpiona", wyslana, QStringLiteral("PROSBA B9 O WYCIAG\r\n"), std::nullopt, false},
        {"pusta", QString(), QStringLiteral("B9\r\n"), std::nullopt, false},
    };
    for (const Przypadek& p : przypadki) {
        EXPECT_EQ(DopisekDoPoczty(p.poczta, p.tekst), p.dopisek) << p.opis;
        EXPECT_EQ(PowtarzaPoczte(p.poczta, p.tekst), p.powtarza) << p.opis;
    }
}

TEST(UkladPoczty, KonceWierszyPrzedPodpisem) {
    EXPECT_EQ(NormalizujKonceWierszy(QStringLiteral("a\tb\nc\rd\r\ne")), QStringLiteral("a\r\nb\r\nc\r\nd\r\ne\r\n"));
    EXPECT_EQ(NormalizujKonceWierszy(QString()), QStringLiteral("\r\n"));
    // Text already in this form comes back the same. A second person's signing relies on that: a
    // change would spoil the code the first person made.
    const QString gotowy = QStringLiteral("x\r\ny\r\n");
    EXPECT_EQ(NormalizujKonceWierszy(gotowy), gotowy);
}

TEST(SzablonyPoczty, BlokiNaKoncuTekstu) {
    const QDate dzien(2026, 3, 15);
    const QString gotowka = TekstSzablonu(Szablon::Gotowka, dzien, 13);
    EXPECT_TRUE(gotowka.startsWith(QStringLiteral("\r\n\r\nZgłoszenie zapotrzebowania na gotówkę\r\n\r\nNr klienta: \r\n")));
    EXPECT_TRUE(gotowka.endsWith(QStringLiteral("\r\n\r\n              dnia 2026-03-15")));
    const QString potwierdzenie = TekstSzablonu(Szablon::Lokata2, dzien, 13);
    EXPECT_TRUE(potwierdzenie.contains(QStringLiteral("\r\nKlient 13\r\n")));
    EXPECT_TRUE(potwierdzenie.contains(QStringLiteral("............... 2026-03-15\r\n")));
    EXPECT_FALSE(potwierdzenie.endsWith(QStringLiteral("\r\n")));
    // The separators of three templates are 46 hyphens, one shorter than a loaded file's.
    for (Szablon s : {Szablon::Zastrzezenie, Szablon::Czeki, Szablon::OdwolajPrzelew})
        EXPECT_TRUE(TekstSzablonu(s, dzien, 13).startsWith(QStringLiteral("\r\n\r\n") + QString(46, QLatin1Char('-')) + QStringLiteral("\r\n")));
    EXPECT_TRUE(TekstSzablonu(Szablon::LikwidacjaLokaty, dzien, 13).contains(QStringLiteral("lokaty…………….zł")));
    EXPECT_EQ(PozycjeSzablonow().size(), 7u);
}

TEST_F(PocztaTest, PodpisJednejIDwochOsob) {
    trzyOsoby(false);
    // Composed from a template, signed by the person who signs alone.
    QString tekst = QStringLiteral("Prośba o wyciąg") + TekstSzablonu(Szablon::Gotowka, QDate(2026, 3, 15), 13);
    // Signing changes `tekst` itself: it normalises the line endings and makes the code from the
    // result. The mail has to be composed from the changed string, or the code would not match it.
    const QString kodAnny = PodpiszTekst(baza(), tekst, 3);
    ASSERT_EQ(kodAnny.size(), 11);
    EXPECT_TRUE(kodAnny.startsWith(QStringLiteral("03")));
    EXPECT_TRUE(tekst.endsWith(QStringLiteral("\r\n")));   // normalised before the code was made
    const QString jedna = ZlozPoczte(tekst, kodAnny, Puste, true, 1).poczta;
    EXPECT_TRUE(sprawdz(jedna));

    // Two persons of one combination; either of them alone is not enough.
    const QString kodB = PodpiszTekst(baza(), tekst, 5), kodC = PodpiszTekst(baza(), tekst, 7);
    EXPECT_TRUE(sprawdz(ZlozPoczte(tekst, kodB, kodC, true, 1).poczta));
    // The one code is right here, but person 5 alone is no permitted combination, so the general
    // message comes. A code that does not fit the text names the person instead, as below.
    EXPECT_FALSE(sprawdz(ZlozPoczte(tekst, kodB, Puste, true, 1).poczta));
    EXPECT_EQ(dialogi->teksty().last(), QStringLiteral("Zła autoryzacja poczty"));

    // A changed text fails the check, wherever the change is.
    QString zmieniony = jedna;
    // The text ends with "2026-03-15\r\n", so the third character from the end is the 5 of the
    // date; the line ending stays whole and just the content differs.
    zmieniony[zmieniony.size() - 3] = QLatin1Char('X');
    EXPECT_FALSE(sprawdz(zmieniony));
    EXPECT_EQ(dialogi->teksty().last(), QStringLiteral("Autoryzacja poczty osoba pierwsza zła autoryzacja"));

    // A person of an account's set only, or without a PIN record, makes no code.
    osoba(9, QStringLiteral("Spoza"), {1}, QString(), 4);
    EXPECT_EQ(PodpiszTekst(baza(), tekst, 9), QString());
}

TEST_F(PocztaTest, DlugiTekstJestPodpisanyCaly) {
    trzyOsoby(false);
    // Longer than a 16-bit length allows; the code covers the last characters too.
    QString tekst = QString(32800, QLatin1Char('a')) + QStringLiteral("\r\n");
    const QString kod = PodpiszTekst(baza(), tekst, 3);
    ASSERT_EQ(kod.size(), 11);
    EXPECT_TRUE(dialogi->teksty().isEmpty());
    const QString poczta = ZlozPoczte(tekst, kod, Puste, true, 1).poczta;
    QString koniec = poczta;
    // With 29 characters before the text the mail has 32831, and index 32828 is the last "a". A
    // code made from a shortened text would miss this change.
    koniec[koniec.size() - 3] = QLatin1Char('b');
    EXPECT_FALSE(sprawdz(koniec));
}

TEST_F(PocztaTest, PlikPocztyDoBankuWMazovii) {
    trzyOsoby(false);
    QDir(katalog()).mkpath(QStringLiteral("wy"));
    const QString plik = katalog() + QStringLiteral("/wy/do_banku.mem");
    QString tekst = QStringLiteral("Zażółć gęślą jaźń");
    const QString kod = PodpiszTekst(baza(), tekst, 3);
    const QString poczta = ZlozPoczte(tekst, kod, Puste, true, 1).poczta;
    ASSERT_TRUE(ZapiszPoczteDoBanku(baza(), poczta, plik));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bajty = f.readAll();
    EXPECT_EQ(bajty, WindowsNaMazovia(poczta));
    // One byte for each character keeps the layout's positions the same in the file as in the
    // string; UTF-8 would take two for each Polish letter here.
    EXPECT_EQ(bajty.size(), poczta.size());
    EXPECT_EQ(MazoviaNaWindows(bajty), poczta);
    f.close();

    // A mail whose code no longer belongs to its text is not written.
    QFile::remove(plik);
    // The added "x" stands after the signed text, so the check before writing fails and no file is
    // created, not even an empty one.
    EXPECT_FALSE(ZapiszPoczteDoBanku(baza(), poczta + QStringLiteral("x"), plik));
    EXPECT_FALSE(QFile::exists(plik));
}

TEST_F(PocztaTest, WczytanieIZapisPliku) {
    const QString separator = QStringLiteral("\r\n\r\n") + QString(47, QLatin1Char('-'));
    zapisz(QStringLiteral("pusty.txt"), {});
    // This file is UTF-8 with "\n" and a last break, the next one Windows-1250 with "\r\n" and
    // none. Equal results show that the encoding is told from the bytes, breaks become "\r\n" and
    // the last one is dropped.
    zapisz(QStringLiteral("utf8.txt"), QStringLiteral("Łódź\nżółw\n").toUtf8());
    zapisz(QStringLiteral("ansi.txt"), doWin1250(QStringLiteral("Łódź\r\nżółw")));
    QString t = QStringLiteral("abc");
    EXPECT_TRUE(DolaczPlik(t, katalog() + QStringLiteral("/pusty.txt")));
    EXPECT_EQ(t, QStringLiteral("abc") + separator);
    for (const char* plik : {"utf8.txt", "ansi.txt"}) {
        QString u;
        EXPECT_TRUE(DolaczPlik(u, katalog() + QLatin1Char('/') + QLatin1String(plik)));
        EXPECT_EQ(u, separator + QStringLiteral("\r\nŁódź\r\nżółw")) << plik;
    }
    QString brak;
    EXPECT_FALSE(DolaczPlik(brak, katalog() + QStringLiteral("/brak.txt")));
    // The separator is in the text even though the load failed, so a longer text is no sign of
    // success; the return value is.
    EXPECT_EQ(brak, separator);

    ASSERT_NO_THROW(ZapiszTekst(QStringLiteral("Łódź\r\n"), katalog() + QStringLiteral("/zapis.txt")));
    QFile f(katalog() + QStringLiteral("/zapis.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), doWin1250(QStringLiteral("Łódź\r\n")));
}

TEST_F(PocztaTest, TekstyZapisaneWTransmisji) {
    // The received mail as the answer processing stores it: converted from Mazovia.
    const QString poczta = MazoviaNaWindows(WindowsNaMazovia(QStringLiteral("Szanowni Państwo,\r\nźródło: Łódź\r\n")));
    transmisja(12, QStringLiteral("2024-05-17"), QStringLiteral("10:11:12"),
               {{"Jest_Poczta_z_banku", true}, {"Poczta_z_banku", poczta}, {"Poczta_do_banku", QStringLiteral("list")}});
    const auto z = TekstTransmisji(baza(), 12, RodzajTekstu::PocztaZBanku);
    ASSERT_TRUE(z);
    EXPECT_EQ(z->tekst, QStringLiteral("Szanowni Państwo,\r\nźródło: Łódź\r\n"));
    EXPECT_EQ(z->tytul, QStringLiteral("Poczta z banku 2024-05-17 10:11:12"));
    EXPECT_EQ(z->tryb, 2);
    const auto wyslana = TekstTransmisji(baza(), 12, RodzajTekstu::PocztaDoBanku);
    EXPECT_EQ(wyslana->tryb, 3);
    EXPECT_EQ(wyslana->tekst, QStringLiteral("list"));
    // The row stored above was given no rate table, yet the result holds a value with
    // `powiekszony` set. No value comes when the transmission itself is not there, as for number
    // 13.
    EXPECT_TRUE(TekstTransmisji(baza(), 12, RodzajTekstu::TabelaKursow)->powiekszony);
    EXPECT_FALSE(TekstTransmisji(baza(), 13, RodzajTekstu::PocztaZBanku));
}

TEST_F(PocztaTest, Biuletyn) {
    zapisz(QStringLiteral("biuletyn.dat"), doWin1250(QStringLiteral("Oprocentowanie\r\nlokat 3%\r\n")));
    EXPECT_EQ(TekstBiuletynu(katalog() + QStringLiteral("/biuletyn.dat")), QStringLiteral("\r\nOprocentowanie\r\nlokat 3%"));
    EXPECT_FALSE(TekstBiuletynu(katalog() + QStringLiteral("/brak.dat")));
}
