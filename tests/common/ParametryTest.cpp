#include "BazaUslug.h"
#include "common/Parametry.h"
#include "common/base/Bledy.h"
#include "common/base/Globalne.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace klient;

namespace {

class ParametryTest : public test::BazaUslugTest {
protected:
    QString surowa(const QString& klucz) {
        return tekst(QStringLiteral("SELECT Wartosc FROM Parametry WHERE Parametr = ?"), {klucz});
    }
    void wstaw(const QString& klucz, const QString& wartosc) {
        baza().wykonaj(QStringLiteral("INSERT INTO Parametry (Parametr, Wartosc) VALUES (?, ?)"), {klucz, wartosc});
    }
    qint64 wierszy() { return liczba(QStringLiteral("SELECT count(*) FROM Parametry")); }
};

TEST_F(ParametryTest, ReadRepairsTheRowAndTrims) {
    // Missing key: added with the default, value column filled with blanks to its width.
    EXPECT_EQ(CzytajParametr(QStringLiteral("Klucz"), QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(surowa(QStringLiteral("Klucz")), QStringLiteral("abc").leftJustified(255, QLatin1Char(' ')));
    // A blank value is refilled with the default.
    wstaw(QStringLiteral("Pusty"), QStringLiteral("    "));
    EXPECT_EQ(CzytajParametr(QStringLiteral("Pusty"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(surowa(QStringLiteral("Pusty")).trimmed(), QStringLiteral("d"));
    // A stored value wins over the default unless forced; forcing compares exactly.
    wstaw(QStringLiteral("Plik"), QStringLiteral("  /inny/klucz.dat "));
    EXPECT_EQ(CzytajParametr(QStringLiteral("Plik"), QStringLiteral("x")), QStringLiteral("/inny/klucz.dat"));
    wstaw(QStringLiteral("Font"), QStringLiteral("lucida console"));
    EXPECT_EQ(CzytajParametr(QStringLiteral("Font"), QStringLiteral("Lucida Console"), true), QStringLiteral("Lucida Console"));
    EXPECT_EQ(surowa(QStringLiteral("Font")).trimmed(), QStringLiteral("Lucida Console"));
    // A forced read stores a value, even an empty one.
    wstaw(QStringLiteral("Email"), QStringLiteral("bank@example.com"));
    EXPECT_EQ(CzytajParametr(QStringLiteral("Email"), QString(), true), QString());
    EXPECT_EQ(surowa(QStringLiteral("Email")).trimmed(), QString());
    EXPECT_EQ(wierszy(), 5);
    // Nothing is cached: a shared result set over the table is left closed.
    db::Env().datParametry();
    ZapiszParametr(QStringLiteral("Klucz"), QStringLiteral("nowa"));
    EXPECT_FALSE(db::Env().rsdatParametry().otwarty());
    db::Env().datParametry();
    EXPECT_EQ(CzytajParametr(QStringLiteral("Klucz"), QStringLiteral("abc")), QStringLiteral("nowa"));
    EXPECT_FALSE(db::Env().rsdatParametry().otwarty());
}

TEST_F(ParametryTest, WriteStoresTheValueUnchangedByKey) {
    ZapiszParametr(QStringLiteral("Nowy"), QStringLiteral(" a b "));   // works on an empty table too
    EXPECT_EQ(surowa(QStringLiteral("Nowy")), QStringLiteral(" a b ").leftJustified(255, QLatin1Char(' ')));
    ZapiszParametr(QStringLiteral("Nowy"), QStringLiteral("c"));
    EXPECT_EQ(CzytajParametr(QStringLiteral("Nowy"), QStringLiteral("x")), QStringLiteral("c"));
    EXPECT_EQ(wierszy(), 1);
    // A key or value that does not fit its column is refused, as the old engine refused it.
    EXPECT_THROW(ZapiszParametr(QStringLiteral("x").repeated(31), QStringLiteral("v")), BladBazy);
    EXPECT_THROW(ZapiszParametr(QStringLiteral("Nowy"), QStringLiteral("v").repeated(256)), BladBazy);
    EXPECT_EQ(CzytajParametr(QStringLiteral("Nowy"), QStringLiteral("x")), QStringLiteral("c"));
    // A key with an apostrophe is just a key.
    ZapiszParametr(QStringLiteral("O'Neil"), QStringLiteral("1"));
    EXPECT_EQ(CzytajParametr(QStringLiteral("O'Neil"), QStringLiteral("0")), QStringLiteral("1"));
}

TEST_F(ParametryTest, FirstLoadOnAnEmptyDatabaseAddsEveryKeyAndTheModem) {
    WczytajParametry(false);
    EXPECT_EQ(wierszy(), 77);
    auto z = baza().przygotuj(QStringLiteral("SELECT Numer, Nazwa, Inicjacja, Hangup, Port, Szybkosc, Tonowe FROM Modemy"));
    ASSERT_TRUE(z.krok());
    EXPECT_EQ(z.liczba(0), 1);
    QStringList m;
    for (int i = 1; i < 7; ++i) m << z.tekst(i);
    EXPECT_EQ(m, (QStringList{QStringLiteral("Mój modem"), QStringLiteral("AT&F&S0&C1&D2B0\\V1&K3"), QStringLiteral("ATH0"),
                              QStringLiteral("Com1"), QStringLiteral("38400"), QStringLiteral("T")}));
    EXPECT_FALSE(z.krok());

    const Globalne& g = G();
    EXPECT_EQ(g.MaxPrzelewow, 500);
    EXPECT_EQ(g.ZIluTransmisji, 800);
    EXPECT_EQ(g.NumerKopii, 1);
    EXPECT_EQ(g.KatalogKopii, katalog());
    EXPECT_EQ(g.AdresTcp, QStringLiteral("10.0.0.1"));   // from the installation settings
    EXPECT_EQ(g.IndeksPrzelewow, QStringLiteral("Nr. przelewu"));
    EXPECT_EQ(g.NumerKlienta, 13.0);
    EXPECT_EQ(g.PortTcp, 1544.0f);
    EXPECT_EQ(g.LiczbaProb, 5);
    EXPECT_EQ(g.WielkoscFontu, 8);
    EXPECT_EQ(g.DomyslnyFont, QStringLiteral("Lucida Console"));
    EXPECT_EQ(g.NazwaKlienta1, QStringLiteral("Wersja Demonstracyjna"));
    EXPECT_EQ(g.ZnakiImport, QStringLiteral("1250"));   // the same page as "Znaki Export"
    EXPECT_EQ(g.PlikRSA, QDir(QDir::homePath()).filePath(QStringLiteral("klucz.dat")));
    EXPECT_EQ(g.KatalogAutoryzacji, QDir::homePath());
    EXPECT_TRUE(g.RachunkiDlaWszystkich);
    EXPECT_TRUE(g.PytacOTypPrzelewu);
    EXPECT_FALSE(g.TcpWlaczone);
    EXPECT_TRUE(g.WybieranieTonowe);
    EXPECT_EQ(g.DniUsunieciaRachunku, 0);
    EXPECT_EQ(g.DataAutoryzacjiZPlikiem, QDate(3000, 1, 1));

    // A second load with the modem table filled reads no modem keys and adds nothing.
    baza().wykonaj(QStringLiteral("DELETE FROM Parametry WHERE Parametr IN ('Hangup','Ini','Tone','Port','Szybkosc')"));
    WczytajParametry(false);
    EXPECT_EQ(wierszy(), 72);
    EXPECT_EQ(liczba(QStringLiteral("SELECT count(*) FROM Modemy")), 1);
}

TEST_F(ParametryTest, ForceResetsOnlyTheKeysMarkedForIt) {
    WczytajParametry(false);
    ZapiszParametr(QStringLiteral("Plik RSA"), QStringLiteral("/media/usb/klucz.dat"));
    ZapiszParametr(QStringLiteral("Nazwa okna"), QStringLiteral("Oddział 2"));
    ZapiszParametr(QStringLiteral("Kiedy usuwać rachunki"), QStringLiteral("7 dni po "));
    WczytajParametry(false);
    EXPECT_EQ(G().PlikRSA, QStringLiteral("/media/usb/klucz.dat"));
    EXPECT_EQ(G().DniUsunieciaRachunku, 7);
    WczytajParametry(true);
    EXPECT_EQ(G().PlikRSA, QDir(QDir::homePath()).filePath(QStringLiteral("klucz.dat")));
    EXPECT_EQ(G().NazwaOkna, QStringLiteral("Oddział 2"));
    EXPECT_EQ(G().DniUsunieciaRachunku, 0);
    // The default is stored as the mark each terminal reads as its own place.
    EXPECT_EQ(surowa(QStringLiteral("Plik RSA")).trimmed(), MiejsceDomyslne);
}

// A stored place becomes the mark only where it is the default this terminal's settings
// load wrote, compared as paths: the earlier settings dialog stored a folder with a closing
// separator. Another terminal's place, or one typed in the settings, stays and is used as
// it stands.
TEST_F(ParametryTest, OnlyThisTerminalsOwnDefaultPlaceBecomesTheMark) {
    const QString dom = QDir::homePath();
    const struct {
        QString zapisana, zostaje, uzywana;
    } przypadki[] = {
        {dom, MiejsceDomyslne, dom},
        {MiejsceDomyslne, MiejsceDomyslne, dom},
        {dom + QStringLiteral("/"), MiejsceDomyslne, dom},
        {dom + QStringLiteral("//"), MiejsceDomyslne, dom},
        {QStringLiteral("/home/inny/"), QStringLiteral("/home/inny/"), QStringLiteral("/home/inny/")},
        {dom + QStringLiteral("/pin/"), dom + QStringLiteral("/pin/"), dom + QStringLiteral("/pin/")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.zapisana.toStdString());
        ZapiszParametr(QStringLiteral("Katalog autoryzacji"), p.zapisana);
        WczytajParametry(false);
        EXPECT_EQ(surowa(QStringLiteral("Katalog autoryzacji")).trimmed(), p.zostaje);
        EXPECT_EQ(G().KatalogAutoryzacji, p.uzywana);
    }
    EXPECT_EQ(MiejsceTerminala(QStringLiteral("Nazwa okna"), MiejsceDomyslne), MiejsceDomyslne);
}

// The folders of the batch statement files are places of each terminal too: a batch
// written to a terminal's default folder stores the mark, which every other terminal reads
// as its own folder; a folder of an earlier version's store that is the reader's default
// becomes the mark; a folder chosen elsewhere is everyone's. Two terminals are two homes.
TEST_F(ParametryTest, BatchFolderThatIsADefaultResolvesPerTerminal) {
    const QByteArray dawnyDom = qgetenv("HOME");
    const QString pierwszy = QDir(katalog()).filePath(QStringLiteral("jan"));
    const QString drugi = QDir(katalog()).filePath(QStringLiteral("ewa"));
    ASSERT_TRUE(QDir().mkpath(drugi + QStringLiteral("/Documents")));
    ASSERT_TRUE(QDir().mkpath(pierwszy));
    const auto terminal = [](const QString& dom) { qputenv("HOME", QFile::encodeName(dom)); };
    const QString inny = QDir(katalog()).filePath(QStringLiteral("wspolny"));
    for (const char* k : {"MT940 ścieżka", "MT940 Pi ścieżka", "SIMP ścieżka", "Elixir All 2 ścieżka"}) {
        const QString klucz = QString::fromUtf8(k);
        SCOPED_TRACE(k);
        terminal(pierwszy);
        ZapiszMiejsce(klucz, pierwszy + QStringLiteral("/"));
        EXPECT_EQ(surowa(klucz).trimmed(), MiejsceDomyslne);
        terminal(drugi);   // its documents folder comes first
        EXPECT_EQ(CzytajMiejsce(klucz), drugi + QStringLiteral("/Documents"));
        // Stored by an earlier version on the first terminal.
        ZapiszParametr(klucz, pierwszy);
        EXPECT_EQ(CzytajMiejsce(klucz), pierwszy);
        terminal(pierwszy);
        EXPECT_EQ(CzytajMiejsce(klucz), pierwszy);
        EXPECT_EQ(surowa(klucz).trimmed(), MiejsceDomyslne);
        ZapiszMiejsce(klucz, inny);
        terminal(drugi);
        EXPECT_EQ(CzytajMiejsce(klucz), inny);
    }
    qputenv("HOME", dawnyDom);
    EXPECT_THROW(CzytajMiejsce(QStringLiteral("Nazwa okna")), Blad);
}

TEST_F(ParametryTest, BankNameLinesRepeatedLoadAsEmpty) {
    struct Przypadek { const char* l1; const char* l2; const char* l3; const char* w2; const char* w3; };
    const Przypadek przypadki[] = {
        {"A", "A", "A", "", ""},
        {"A", "B", "B", "B", ""},
        {"A", "B", "A", "B", "A"},
        {"A", "   ", "C", "", "C"},   // a blank second line reads back as a copy of the first
    };
    for (const auto& p : przypadki) {
        ZapiszParametr(QStringLiteral("Nazwa Banku"), QString::fromUtf8(p.l1));
        ZapiszParametr(QStringLiteral("Nazwa Banku 2"), QString::fromUtf8(p.l2));
        ZapiszParametr(QStringLiteral("Nazwa Banku 3"), QString::fromUtf8(p.l3));
        WczytajParametry(false);
        SCOPED_TRACE(std::string(p.l1) + "|" + p.l2 + "|" + p.l3);
        EXPECT_EQ(G().NazwaBanku1, QString::fromUtf8(p.l1));
        EXPECT_EQ(G().NazwaBanku2, QString::fromUtf8(p.w2));
        EXPECT_EQ(G().NazwaBanku3, QString::fromUtf8(p.w3));
    }
}

TEST_F(ParametryTest, ConversionsOfStoredTexts) {
    WczytajParametry(false);
    struct Przypadek { const char* klucz; const char* wartosc; std::function<QString()> wynik; const char* oczekiwany; };
    const Globalne& g = G();
    auto n = [](double d) { return QString::number(d); };
    const Przypadek przypadki[] = {
        {"Z ilu transmisji", "80", [&] { return n(g.ZIluTransmisji); }, "800"},
        {"Z ilu transmisji", "81", [&] { return n(g.ZIluTransmisji); }, "81"},
        {"Kiedy usuwać rachunki", "30 dni po", [&] { return n(g.DniUsunieciaRachunku); }, "30"},
        {"Kiedy usuwać rachunki", "1 dzień po", [&] { return n(g.DniUsunieciaRachunku); }, "1"},
        {"Kiedy usuwać rachunki", "3x dni", [&] { return n(g.DniUsunieciaRachunku); }, "0"},
        {"Kiedy usuwać rachunki", "Nigdy", [&] { return n(g.DniUsunieciaRachunku); }, "0"},
        {"TCP enabled", "-1", [&] { return n(g.TcpWlaczone); }, "1"},
        {"TCP enabled", "0", [&] { return n(g.TcpWlaczone); }, "0"},
        {"Nrkli", "  4711", [&] { return n(g.NumerKlienta); }, "4711"},
        {"Liczba Prob", "abc", [&] { return n(g.LiczbaProb); }, "5"},        // kept from the load before
        {"Liczba Prob", "40000", [&] { return n(g.LiczbaProb); }, "5"},      // beyond 16 bits: kept too
        {"Max przelewów", "10000", [&] { return n(g.MaxPrzelewow); }, "10000"},
    };
    for (const auto& p : przypadki) {
        ZapiszParametr(QString::fromUtf8(p.klucz), QString::fromUtf8(p.wartosc));
        WczytajParametry(false);
        EXPECT_EQ(p.wynik(), QString::fromUtf8(p.oczekiwany)) << p.klucz << " = " << p.wartosc;
    }
    EXPECT_EQ(surowa(QStringLiteral("Liczba Prob")).trimmed(), QStringLiteral("40000"));
}

TEST_F(ParametryTest, SimplifiedTransfersOnlyOutsideTheTerminalEdition) {
    ZapiszParametr(QStringLiteral("Uproszczone przelewy"), QStringLiteral("1"));
    ZapiszParametr(QStringLiteral("Możliwość dodawania rachunku"), QStringLiteral("1"));
    G().TerminalKlienta = true;
    WczytajParametry(false);
    EXPECT_FALSE(G().UproszczonePrzelewy);
    EXPECT_FALSE(G().DodawanieRachunku);
    G().TerminalKlienta = false;
    WczytajParametry(false);
    EXPECT_TRUE(G().UproszczonePrzelewy);
    EXPECT_TRUE(G().DodawanieRachunku);
}

TEST_F(ParametryTest, PinFileSigningDateIsTheEarliestJournalEntry) {
    const QString tresc = QStringLiteral("Włączenie autoryzacji Pinem z plikiem").leftJustified(80, QLatin1Char(' '));
    auto wpis = [&](const char* data, const char* czas, const QString& t) {
        baza().wykonaj(QStringLiteral("INSERT INTO Dziennik (Data, Czas, Operator, Tresc) VALUES (?, ?, 1, ?)"),
                       {QString::fromUtf8(data), QString::fromUtf8(czas), t});
    };
    WczytajParametry(false);
    EXPECT_EQ(G().DataAutoryzacjiZPlikiem, QDate(3000, 1, 1));
    wpis("2025-05-02", "08:00:00", tresc);
    wpis("2024-11-30", "09:00:00", QStringLiteral("Inny wpis"));
    wpis("2025-01-10", "12:00:00", tresc);
    WczytajParametry(false);
    EXPECT_EQ(G().DataAutoryzacjiZPlikiem, QDate(2025, 1, 10));
}

} // namespace
