/*
 * Checks text, date and file helpers against fixed inputs and the exact results expected of them.
 * Several tests walk a local table of cases. The file tests work in the folder named by katalog(),
 * fill it through plik() and look at what is left through zawartosc(). Tests that expect a message
 * install the scripted dialogs first, then count and read what these recorded. Some helpers write
 * back through their arguments, so there the argument is checked as well as the result.
 */
#include "common/base/Bledy.h"
#include "common/base/Funkcje.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace klient;

class Funkcje : public test::KlientTest {
protected:
    // Opening for writing is enough to create an empty file, and the destructor closes it. A
    // failed ASSERT leaves only this helper, so the calling test still runs on.
    void plik(const QString& nazwa) {
        QFile f(QDir(katalog()).filePath(nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Hidden has to be asked for, or names starting with a dot would be missing; sorting by name
    // lets the result be compared with a fixed list.
    QStringList zawartosc() const {
        return QDir(katalog()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

// Months and days out of range carry over instead of failing: 30 February 2023 is two days past
// the 28th, so 2 March. In the last case year 0 becomes 2000, month 0 steps back to December 1999
// and day 0 to 30 November 1999.
TEST_F(Funkcje, DatesFromBankFiles) {
    struct Przypadek { const char* tekst; QDate data; };
    const Przypadek przypadki[] = {
        {"2024-05-31", QDate(2024, 5, 31)},
        {"2024-13-01", QDate(2025, 1, 1)},      // month 13 carries into the next year
        {"1950/01/01", QDate(1950, 1, 1)},      // positions 5 and 8 are not looked at
        {"2024-03-00", QDate(2024, 2, 29)},     // day 0 is the last day of the month before
        {"2023-02-30", QDate(2023, 3, 2)},
        {"2024-00-15", QDate(2023, 12, 15)},
        {"2024-05-3", QDate(2024, 5, 3)},
        {"2024-05-31xx", QDate(2024, 5, 31)},
        {"2024- 5- 7", QDate(2024, 5, 7)},       // blanks are skipped
        {"0024-01-01", QDate(2024, 1, 1)},      // two-digit years: 0-29 are 20xx
        {"0099-01-01", QDate(1999, 1, 1)},
        {"abcd-ef-gh", QDate(1999, 11, 30)},    // nothing readable: year 0, month 0, day 0
    };
    for (const auto& p : przypadki) EXPECT_EQ(TekstNaDate(QString::fromLatin1(p.tekst)), p.data) << p.tekst;
    // Month 13 of 9999 would carry into year 10000; that throws instead of giving a date.
    EXPECT_THROW(TekstNaDate(QStringLiteral("9999-13-01")), BladFormatu);
    EXPECT_THROW(TekstNaDate(QStringLiteral("9e99-01-01")), BladFormatu);
}

// Fields count from 1, and a number past the last field gives an empty text. Zero and -1 are
// accepted too: on "a#b" both give "b".
TEST_F(Funkcje, PoleNr) {
    struct Przypadek { int n; const char* tekst; const char* wynik; };
    const Przypadek przypadki[] = {
        {1, "", ""}, {3, "", ""}, {0, "", ""},
        {1, "a#b#c", "a"}, {2, "a#b#c", "b"}, {3, "a#b#c", "c"}, {4, "a#b#c", ""},
        {2, "a#b", "b"}, {3, "a#b", ""}, {0, "a#b", "b"}, {-1, "a#b", "b"},
        {2, "a##c", ""}, {3, "a##c", "c"}, {2, "abc", ""}, {1, "abc", "abc"}, {2, "a#", ""},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(PoleNr(p.n, QString::fromLatin1(p.tekst), QStringLiteral("#")), QString::fromLatin1(p.wynik))
            << p.n << " " << p.tekst;
}

// Both the title and the key list are changed by a call. The title loses everything up to and
// including the key found, but keeps the value in front, so later keys can still be read from it
// while earlier ones are gone.
TEST_F(Funkcje, WartoscPoKluczuReadsKeysInTheirOrder) {
    const QString lista = QStringLiteral("/VAT/,/IDC/,/INV/,/TXT/");
    QString tytul = QStringLiteral("/VAT/23,00/IDC/123/INV/FV1");
    QString l = lista;
    EXPECT_EQ(WartoscPoKluczu(QStringLiteral("/VAT/"), tytul, l), QStringLiteral("23,00"));
    EXPECT_EQ(tytul, QStringLiteral("23,00/IDC/123/INV/FV1"));
    EXPECT_EQ(l, QStringLiteral("/TXT/"));
    // The call before left only "/TXT/" in the list, so it is filled again before the next key is
    // read; the title is carried on as it stands.
    l = lista;
    EXPECT_EQ(WartoscPoKluczu(QStringLiteral("/IDC/"), tytul, l), QStringLiteral("123"));
    l = lista;
    EXPECT_EQ(WartoscPoKluczu(QStringLiteral("/INV/"), tytul, l), QStringLiteral("FV1"));
    EXPECT_EQ(tytul, QStringLiteral("FV1"));
    l = lista;
    EXPECT_EQ(WartoscPoKluczu(QStringLiteral("/VAT/"), tytul, l), QString());   // already read past
    EXPECT_EQ(tytul, QStringLiteral("FV1"));

    struct Przypadek { const char* klucz; QString tytul; const char* lista; QString wynik; QString reszta; };
    // Once the five characters of "/VAT/" are cut off, "1" and 998 x's make 999 characters, which
    // puts "/IDC/" at position 1000 counted from 1. The value therefore runs to the end of the
    // text, "/IDC/2" included.
    const QString daleko = QStringLiteral("/VAT/1") + QString(998, QLatin1Char('x')) + QStringLiteral("/IDC/2");
    const Przypadek przypadki[] = {
        {"/VAT/", QStringLiteral("bez klucza"), "/VAT/,/IDC/", QString(), QStringLiteral("bez klucza")},
        {"/vat/", QStringLiteral("/VAT/5"), "/VAT/", QString(), QStringLiteral("/VAT/5")},   // case counts
        {"/VAT/", QStringLiteral("x/VAT/"), "/VAT/", QString(), QString()},
        {"/VAT/", QStringLiteral("/VAT/5/TXT/a"), "/VAT/,,/TXT/", QString(), QStringLiteral("5/TXT/a")},
        // A key at position 1000 or later of the rest does not end the value.
        {"/VAT/", daleko, "/VAT/,/IDC/", daleko.mid(5), daleko.mid(5)},
    };
    for (const auto& p : przypadki) {
        QString t = p.tytul, k = QString::fromLatin1(p.lista);
        EXPECT_EQ(WartoscPoKluczu(QString::fromLatin1(p.klucz), t, k), p.wynik) << p.klucz;
        EXPECT_EQ(t, p.reszta) << p.klucz;
    }
}

// Apostrophes in the argument turn into stars, and stars already at the ends are not doubled.
// Inner stars cut the text: "a*b*c*d" loses its outer parts and gives "*b*c*", and "O'Neil", now
// "O*Neil", gives "*Neil*".
TEST_F(Funkcje, WzorzecLike) {
    struct Przypadek { const char* we; const char* wzorzec; const char* po; };
    const Przypadek przypadki[] = {
        {"ABC", "*ABC*", "ABC"}, {"'ABC'", "*ABC*", "*ABC*"}, {"O'Neil", "*Neil*", "O*Neil"},
        {"a*b*c*d", "*b*c*", "a*b*c*d"}, {"", "**", ""}, {"'; DROP", "*; DROP*", "*; DROP"},
    };
    for (const auto& p : przypadki) {
        QString w = QString::fromLatin1(p.we);
        EXPECT_EQ(WzorzecLike(w), QString::fromLatin1(p.wzorzec)) << p.we;
        EXPECT_EQ(w, QString::fromLatin1(p.po)) << p.we;
    }
}

// Null and empty parts leave no extra blank, and runs of blanks shrink to one. A first part of 35
// characters is joined to the next with no blank between them.
TEST_F(Funkcje, Polacz4) {
    const QString pelna = QString(35, QLatin1Char('A'));
    struct Przypadek { QVariant l[4]; QString wynik; };
    const Przypadek przypadki[] = {
        {{QStringLiteral("Jan"), QVariant(), QString(), QStringLiteral("Kowalski")}, QStringLiteral("Jan Kowalski")},
        {{pelna, QStringLiteral("BC"), QVariant(), QVariant()}, pelna + QStringLiteral("BC")},
        {{QStringLiteral("  Jan  "), QStringLiteral(" Nowak "), QStringLiteral("ul.    Długa"), QStringLiteral("5 ")},
         QStringLiteral("Jan Nowak ul. Długa 5")},
        {{QVariant(), QVariant(), QVariant(), QVariant()}, QString()},
        {{qint64(12), QDate(2024, 5, 31), QStringLiteral("x"), QVariant()}, QStringLiteral("12 2024-05-31 x")},
    };
    for (const auto& p : przypadki) EXPECT_EQ(Polacz4(p.l[0], p.l[1], p.l[2], p.l[3]), p.wynik);
}

TEST_F(Funkcje, SmallTextHelpers) {
    EXPECT_TRUE(JestPuste(QVariant()));
    EXPECT_TRUE(JestPuste(QString()));
    EXPECT_TRUE(JestPuste(QStringLiteral("")));
    EXPECT_FALSE(JestPuste(QStringLiteral(" ")));
    EXPECT_FALSE(JestPuste(0));
    EXPECT_EQ(UzupelnijZerami(7, 2), QStringLiteral("07"));
    // The width is a minimum: a longer number is not cut.
    EXPECT_EQ(UzupelnijZerami(123, 2), QStringLiteral("123"));
    EXPECT_EQ(UzupelnijZerami(0, 5), QStringLiteral("00000"));
    EXPECT_EQ(Powtorz(QStringLiteral("ab"), 3), QStringLiteral("ababab"));
    EXPECT_EQ(Powtorz(QStringLiteral("ab"), -1), QString());
    EXPECT_EQ(TekstWartosci(1.5), QStringLiteral("1,5"));
    // The ß must stay one character; QString::toUpper would turn it into "SS" and lengthen the
    // text.
    EXPECT_EQ(WielkieLitery(QStringLiteral("zażółć ß")), QStringLiteral("ZAŻÓŁĆ ß"));
    // Only blanks are cut from the ends. QString::trimmed would take the tabs too.
    EXPECT_EQ(PrzytnijSpacje(QStringLiteral("  \ta b\t ")), QStringLiteral("\ta b\t"));
}

// JestPlik and BrakPliku give opposite answers about the same path. With true as the second
// argument a missing file also brings one message and one sound signal; with false the answer
// comes silently.
TEST_F(Funkcje, FileTestsShowTheMissingFileMessage) {
    auto& d = test::zainstalujDialogi();
    plik(QStringLiteral("jest.txt"));
    const QString jest = QDir(katalog()).filePath(QStringLiteral("jest.txt"));
    EXPECT_TRUE(JestPlik(jest, true));
    EXPECT_FALSE(BrakPliku(jest, true));
    EXPECT_TRUE(d.pokazane.empty());

    EXPECT_FALSE(JestPlik(katalog(), false));       // a folder is not a file
    EXPECT_EQ(d.sygnaly, 0);
    EXPECT_FALSE(JestPlik(katalog(), true));
    EXPECT_TRUE(BrakPliku(katalog() + QStringLiteral("/nie.txt"), true));
    // Has to be an ASSERT, since the lines below index both messages.
    ASSERT_EQ(d.pokazane.size(), 2u);
    EXPECT_EQ(d.pokazane[0].tekst, QStringLiteral("Brak pliku ") + katalog());
    EXPECT_EQ(d.pokazane[0].tytul, QStringLiteral("Uwaga"));
    EXPECT_EQ(d.pokazane[0].ikona, Ikona::Brak);
    EXPECT_EQ(d.pokazane[1].tekst, QStringLiteral("Brak pliku ") + katalog() + QStringLiteral("/nie.txt"));
    EXPECT_EQ(d.sygnaly, 2);
}

TEST_F(Funkcje, RemovalsLeaveReadOnlyHiddenFilesAndFolders) {
    for (const char* n : {"a.txt", "B.DBF", ".ukryty", "ro.txt"}) plik(QString::fromLatin1(n));
    const QString ro = QDir(katalog()).filePath(QStringLiteral("ro.txt"));
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    // A folder whose name fits the *.dbf mask, to show that listing and removal pass folders over.
    ASSERT_TRUE(QDir(katalog()).mkdir(QStringLiteral("sub.dbf")));

    // On Unix the right to delete belongs to the folder, not the file, so the file survives only
    // if UsunPlik looks at its mode. The missing file in the next call must cause no exception.
    UsunPlik(ro);
    UsunPlik(QDir(katalog()).filePath(QStringLiteral("brak.txt")));
    EXPECT_TRUE(QFile::exists(ro));

    // The mask ignores case: *.dbf finds B.DBF.
    const QStringList dbf = ListaPlikow(katalog() + QStringLiteral("/*.dbf"));
    EXPECT_EQ(dbf, QStringList{katalog() + QStringLiteral("/B.DBF")});
    EXPECT_EQ(ListaPlikow(katalog() + QStringLiteral("/*.*")).size(), 4);   // hidden included, folder not
    EXPECT_TRUE(ListaPlikow(katalog() + QStringLiteral("/*.xyz")).isEmpty());

    UsunPliki(katalog());
    EXPECT_EQ(zawartosc(), (QStringList{QStringLiteral(".ukryty"), QStringLiteral("ro.txt"), QStringLiteral("sub.dbf")}));
    // With the right to write given back, the same call removes the file, so it was the mode that
    // kept it.
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    UsunPlik(ro);
    EXPECT_FALSE(QFile::exists(ro));
}

// The path is corrected in the caller's variable: the double slash becomes one and the slash at
// the end goes. Making "/a/b" fails because "a" does not exist. With false as the second argument
// nothing is created and the call only tells whether the name exists.
TEST_F(Funkcje, UtworzKatalogRepairsThePathAndMakesOneLevel) {
    QString s = katalog() + QStringLiteral("//nowy/");
    EXPECT_TRUE(UtworzKatalog(s, true));
    EXPECT_EQ(s, katalog() + QStringLiteral("/nowy"));
    EXPECT_TRUE(QFileInfo(s).isDir());

    QString gleboko = katalog() + QStringLiteral("/a/b");
    EXPECT_FALSE(UtworzKatalog(gleboko, true));
    QString bez = katalog() + QStringLiteral("/inny");
    EXPECT_FALSE(UtworzKatalog(bez, false));
    EXPECT_FALSE(QFileInfo::exists(bez));
    plik(QStringLiteral("plik"));
    QString p = katalog() + QStringLiteral("/plik");
    EXPECT_TRUE(UtworzKatalog(p, false));   // a file of that name counts
}

TEST_F(Funkcje, SqlDateAndWorkstation) {
    auto& d = test::zainstalujDialogi();
    EXPECT_EQ(FormatData(QDate(2024, 2, 1)), QStringLiteral("2024-02-01"));
    EXPECT_TRUE(d.pokazane.empty());
    // A null date gives an empty text and one message, not an exception.
    EXPECT_EQ(FormatData(QDate()), QString());
    ASSERT_EQ(d.pokazane.size(), 1u);
    EXPECT_TRUE(d.pokazane[0].tekst.startsWith(QStringLiteral("Funkcje FormatData "))) << d.pokazane[0].tekst.toStdString();
    EXPECT_EQ(AdresIP(), QStringLiteral("192.0.2.10"));
    EXPECT_EQ(NazwaKomputera(), QStringLiteral("STANOWISKO1"));
    CzekajSekund(0);
}
