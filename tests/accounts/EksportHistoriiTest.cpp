// The history export to headers.txt and lines.txt, byte for byte.
#include "accounts/EksportHistorii.h"

#include "BazaRachunkow.h"
#include "common/base/Bledy.h"
#include "common/base/Globalne.h"
#include "common/base/ZapisPliku.h"
#include "db/Recordset.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace klient;
using namespace klient::test;
using namespace klient::rachunki;

// Works on the usual client with operations only on account A. Three fall within 1 to 15 March and
// one on the 20th, so the end date of a test decides whether it exports three or four lines.
class EksportHistoriiTest : public BazaRachunkowTest {
protected:
    // The base SetUp comes first, as it makes the database that the rows go into. The account list
    // is opened last, for operator 2, so it reads the finished data.
    void SetUp() override {
        BazaRachunkowTest::SetUp();
        klient();
        G().NazwaBanku1 = QStringLiteral("BANK  SPÓŁDZIELCZY");
        // Turns commas in titles into full stops; the document number D1,2 keeps its comma in the
        // expected line.
        G().UsunPrzecinek = true;
        const QString a = QLatin1String(A);
        // Amounts are in grosze: -20000 is -200.00 and leaves 800.00, so the statement has to open
        // with 1000.00.
        operacja(1, a, "2026-03-02", -20000, 80000,
                 {{"Numer_wyc", 5}, {"Typ_operacji", 12}, {"DataNadania", "2026-03-01"}, {"Tytul_1", "FAKTURA 1,2"},
                  {"Tytul_2", "CZĘŚĆ  A"}, {"Tytul_4", "X"}, {"Rachunek_nadawcy", a}, {"Nazwa_odbiorcy_1", "ODBIORCA"},
                  {"Nazwa_odbiorcy_2", "SP. Z O.O."}, {"Rachunek_odbiorcy", "77102010260000042270207777"},
                  {"Numer_dokumentu", "D1,2"}});
        operacja(1, a, "2026-03-03", 5000, 85000,
                 {{"Numer_wyc", 5}, {"Tytul_1", "ZWROT"}, {"Rachunek_nadawcy", "99102010260000042270209999"},
                  {"Nazwa_nadawcy_1", "JAN   KOWALSKI"}});
        // A zero amount with no statement number and no other party: it is expected under
        // statement "0", with those fields empty.
        operacja(1, a, "2026-03-04", 0, 85000, {{"Rachunek_nadawcy", ""}});
        operacja(1, a, "2026-03-20", 100, 85100, {{"Numer_wyc", 6}});   // after the range
        db::Env().datRachunki(QStringLiteral("2"));
    }
    // Reads a whole exported file. A missing one fails at the open check, so an empty result
    // cannot pass for an empty file.
    QByteArray plik(const char* nazwa) {
        QFile f(QDir(katalog()).filePath(QLatin1String(nazwa)));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nazwa;
        return f.readAll();
    }
};

TEST_F(EksportHistoriiTest, JedenRachunekBajtPoBajcie) {
    ASSERT_TRUE(MaHistorie(1, QDate(2026, 3, 1), QDate(2026, 3, 15)));
    EXPECT_EQ(ZapiszHistorie(db::Env().rsdatRachunki(), 1, QDate(2026, 3, 1), QDate(2026, 3, 15), katalog()),
              WynikEksportu::Zapisano);
    // The Polish letters are expected in Windows-1250. The literal is split after \xA3 because the
    // D that follows is a hex digit and would be read as part of the escape.
    const QByteArray naglowki =
        "\"5\",\"BANK  SP\xD3\xA3" "DZIELCZY\",\"\",\"11102010260000042270201111\",2026.03.03,1000.00,850.00,50.00,200.00,1,1,2,\"\",\"PLN\"\r\n"
        "\"0\",\"BANK  SP\xD3\xA3" "DZIELCZY\",\"\",\"11102010260000042270201111\",2026.03.04,850.00,850.00,0.00,0.00,1,0,1,\"\",\"PLN\"\r\n";
    // Line numbers restart with each statement: 1 and 2, then 1. Tytul_2 and Tytul_4 join without
    // a space. Each pair of spaces shrinks to one in a single pass, so two become one, but the
    // three in the sender's name become two. The outgoing row names the recipient, the incoming
    // one the sender.
    const QByteArray linie =
        "\"11102010260000042270201111\",\"5\",1,2026.03.02,\"P12\",2026.03.01,\"FAKTURA 1.2\",\"CZ\xCA\x8C\xC6 AX\","
        "-200.00,\"PLN\",1,2026.03.02,\"\",-200.00,\"D1,2\",\"ODBIORCA SP. Z O.O.\",\"77102010260000042270207777\"\r\n"
        "\"11102010260000042270201111\",\"5\",2,2026.03.03,\"W0\",,\"ZWROT\",\"\",50.00,\"PLN\",1,2026.03.03,\"\",50.00,"
        "\"\",\"JAN  KOWALSKI\",\"99102010260000042270209999\"\r\n"
        "\"11102010260000042270201111\",\"0\",1,2026.03.04,\"W0\",,\"\",\"\",0.00,\"PLN\",1,2026.03.04,\"\",0.00,"
        "\"\",\"\",\"\"\r\n";
    EXPECT_EQ(plik("headers.txt"), naglowki);
    EXPECT_EQ(plik("lines.txt"), linie);

    // Written again: replaced, not appended; commas of titles stay when the setting is off.
    G().UsunPrzecinek = false;
    ZapiszHistorie(db::Env().rsdatRachunki(), 1, QDate(2026, 3, 1), QDate(2026, 3, 15), katalog());
    EXPECT_EQ(plik("headers.txt"), naglowki);
    EXPECT_TRUE(plik("lines.txt").contains("\"FAKTURA 1,2\""));
    // Appending would have given six lines.
    EXPECT_EQ(plik("lines.txt").count("\r\n"), 3);
}

TEST_F(EksportHistoriiTest, WszystkieRachunkiIPrzypadkiBrzegowe) {
    db::Recordset& lista = db::Env().rsdatRachunki();
    // Standing on the last row lets the check below notice if going through the accounts moves the
    // list.
    lista.MoveLast();
    const qint64 biezacy = lista.liczba(QStringLiteral("NrRach"));
    EXPECT_EQ(ZapiszHistorie(lista, WszystkieRachunki, QDate(2026, 3, 1), QDate(2026, 3, 31), katalog()),
              WynikEksportu::Zapisano);
    EXPECT_EQ(plik("headers.txt").count("\r\n"), 3);   // statements 5, 0 and 6 of the one account with rows
    // The range now runs to the 31st, so the operation of 20 March joins the other three.
    EXPECT_EQ(plik("lines.txt").count("\r\n"), 4);
    EXPECT_EQ(lista.liczba(QStringLiteral("NrRach")), biezacy);   // the list's row did not move

    // No operations at all: both files exist and are empty.
    EXPECT_FALSE(MaHistorie(1, QDate(2025, 1, 1), QDate(2025, 1, 31)));
    ZapiszHistorie(lista, WszystkieRachunki, QDate(2025, 1, 1), QDate(2025, 1, 31), katalog());
    EXPECT_TRUE(plik("headers.txt").isEmpty());
    EXPECT_TRUE(plik("lines.txt").isEmpty());

    // An account the list does not hold: no files touched.
    QFile::remove(QDir(katalog()).filePath(QStringLiteral("headers.txt")));
    // Account 5 exists in the database but is open only to operator 3, so operator 2's list lacks
    // it. headers.txt was removed just before, so its return would show that the export had
    // written.
    EXPECT_EQ(ZapiszHistorie(lista, 5, QDate(2026, 3, 1), QDate(2026, 3, 31), katalog()), WynikEksportu::BladIdentyfikacji);
    EXPECT_FALSE(QFile::exists(QDir(katalog()).filePath(QStringLiteral("headers.txt"))));
}

TEST_F(EksportHistoriiTest, DuzyNumerWewnetrznyRachunku) {
    // 16777217 has no single-precision form: it must still name its own account, not 16777216.
    const QString f = QStringLiteral("12102010260000042270201212");
    rachunek(f, 16777217, QStringLiteral("DUZY"), {2});
    // The neighbour has its own statement number and amount, so a number rounded to 16777216 would
    // export statement 2 instead of 1.
    rachunek(QStringLiteral("13102010260000042270201313"), 16777216, QStringLiteral("SASIAD"), {2});
    operacja(16777217, f, "2026-03-05", 100, 100, {{"Numer_wyc", 1}});
    operacja(16777216, QStringLiteral("13102010260000042270201313"), "2026-03-05", 999, 999, {{"Numer_wyc", 2}});
    // The list was opened in SetUp, before these two accounts were added, so it is opened again to
    // hold them.
    db::Env().rsdatRachunki().Close();
    db::Env().datRachunki(QStringLiteral("2"));
    EXPECT_EQ(ZapiszHistorie(db::Env().rsdatRachunki(), 16777217, QDate(2026, 3, 1), QDate(2026, 3, 31), katalog()),
              WynikEksportu::Zapisano);
    EXPECT_TRUE(plik("headers.txt").startsWith("\"1\","));
    EXPECT_TRUE(plik("lines.txt").startsWith("\"12102010260000042270201212\","));
    EXPECT_EQ(plik("lines.txt").count("\r\n"), 1);
}

// The two files go together: whichever of them the disk refuses, at whatever step, both
// stay as the last export left them, and the failure names the refused one.
TEST_F(EksportHistoriiTest, PelnyDyskZostawiaObaPlikiPoprzedniegoEksportu) {
    // The reference export has three lines. The attempts below ask for 1 and 2 March only, which
    // gives one, so a file replaced by a failed attempt would differ from it.
    ZapiszHistorie(db::Env().rsdatRachunki(), 1, QDate(2026, 3, 1), QDate(2026, 3, 15), katalog());
    const QByteArray naglowki = plik("headers.txt"), linie = plik("lines.txt");
    for (const char* nazwa : {"headers.txt", "lines.txt"}) {
        // Two files by three stages make six cases, each armed as file:stage, for example
        // lines.txt:zapis.
        for (const char* etap : {"zapis", "oproznienie", "zatwierdzenie"}) {
            SCOPED_TRACE(std::string(nazwa) + ":" + etap);
            awariaZapisuW(QByteArray(nazwa) + ':' + etap);
            try {
                ZapiszHistorie(db::Env().rsdatRachunki(), 1, QDate(2026, 3, 1), QDate(2026, 3, 2), katalog());
                // Reached only if the export did not throw although a failure was set.
                ADD_FAILURE();
            } catch (const BladPliku& e) {
                EXPECT_TRUE(e.opis().contains(QDir::toNativeSeparators(QDir(katalog()).filePath(QLatin1String(nazwa)))))
                    << e.opis().toStdString();
            }
            // Disarmed before the next case and before the last export, which has to succeed.
            awariaZapisuW({});
            EXPECT_EQ(plik("headers.txt"), naglowki);
            EXPECT_EQ(plik("lines.txt"), linie);
        }
    }
    // With no failure set, the same narrow export goes through and replaces the files: one line,
    // the operation of 2 March.
    ZapiszHistorie(db::Env().rsdatRachunki(), 1, QDate(2026, 3, 1), QDate(2026, 3, 2), katalog());
    EXPECT_EQ(plik("lines.txt").count("\r\n"), 1);
}
