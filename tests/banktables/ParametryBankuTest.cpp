/*
 * Checks two imports into the table Parametry. ParametryBanku treats settings whose key starts
 * with "!" as a set that the file replaces, while other keys are set from the file and never
 * deleted. ParametryBankuAktualizuj only changes settings that are already stored. SetUp fills the
 * table with both sorts, with some keys held twice, and the tests compare the whole content after
 * an import, a repeat or a failure.
 */
#include "BazaTabel.h"

#include "common/base/Bledy.h"

using namespace klient;
using namespace klient::tabele;

namespace {

const QString Parametry = QStringLiteral("SELECT Parametr, Wartosc FROM Parametry ORDER BY Parametr, rowid");

class ParametryBanku_ : public test::BazaTabel {
protected:
    // The table is emptied after the base has set up, so that the tests can list its full content.
    // "!B" gets two rows, of which only the one with "2" agrees with the file.
    void SetUp() override {
        BazaTabel::SetUp();
        sql(QStringLiteral("DELETE FROM Parametry"));
        for (const char* k : {"!A", "!B", "!C", "!D", "!E"}) dodaj(k, QStringLiteral("stara"));
        dodaj("!B", QStringLiteral("2"));
        dodaj("Zwykly", QStringLiteral("stary"));
        dodaj("Inny", QStringLiteral("x"));
        dodaj("Inny", QStringLiteral("x2"));
    }
    void dodaj(const char* klucz, const QString& wartosc) {
        sql(QStringLiteral("INSERT INTO Parametry (Parametr, Wartosc) VALUES (?, ?)"), {QString::fromUtf8(klucz), wartosc});
    }
    // parametry.dbf, in Mazovia.
    QString plikBanku() {
        // The comma at the end of the Zwykly line opens an empty third field, so "nowy" is not the
        // last. The last key has 31 characters and is refused; the empty key and the line without
        // a comma are passed over without a remark.
        return plik(QStringLiteral("parametry.dbf"),
                    mazovia({QStringLiteral("\"!A\",\"nowa wartość\",x"),         // three fields: the second, cleaned
                             QStringLiteral("\"!B\",\"2\""),                     // the last field in quotes: without them
                             QStringLiteral("\"!F\",łódź"),                      // the last field: not converted
                             QStringLiteral("\"Zwykly\",\"nowy\","),
                             QStringLiteral("\"\",\"pusty klucz\""),
                             QStringLiteral("bez przecinka"),
                             QStringLiteral("\"!") + QString(30, QLatin1Char('K')) + QStringLiteral("\",\"za długi\"")}));
    }
};

} // namespace

TEST_F(ParametryBanku_, ReplacesTheBanksSettingsAndSetsTheOthers) {
    const WynikImportu w = ParametryBanku(baza(), plikBanku());
    // "!C", "!D" and "!E" are not in the file and go, as does the second row of "!B". The value of
    // "!F" is expected as its Mazovia bytes read as Windows-1250, because the last field is not
    // converted.
    EXPECT_EQ(wiersze(Parametry), (QStringList{
                                      "!A|nowa wartość",
                                      "!B|2",
                                      "!F|" + zWin1250(WindowsNaMazovia(QStringLiteral("łódź"))),
                                      "Inny|x",
                                      "Inny|x2",
                                      // A key without "!" sets its row: never a second row beside it.
                                      "Zwykly|nowy",
                                  }));
    ASSERT_EQ(w.uwagi.size(), 1);
    EXPECT_TRUE(w.uwagi.first().startsWith("Linia 7: "));
}

TEST_F(ParametryBanku_, TheSameFileTwiceChangesNothingTheSecondTime) {
    const QString f = plikBanku();
    ParametryBanku(baza(), f);
    const QStringList przed = wiersze(QStringLiteral("SELECT rowid, Parametr, Wartosc FROM Parametry ORDER BY rowid"));
    const WynikImportu w = ParametryBanku(baza(), f);
    EXPECT_EQ(wiersze(QStringLiteral("SELECT rowid, Parametr, Wartosc FROM Parametry ORDER BY rowid")), przed);
    EXPECT_EQ(w.dodane + w.zmienione + w.usuniete, 0);
}

TEST_F(ParametryBanku_, AFailureHalfWayKeepsTheOldSettings) {
    const QStringList przed = wiersze(Parametry);
    // "!F" is a new key, so its insert fails while the old "!" rows are being replaced; all of
    // them must be there afterwards.
    awariaPrzyDodaniu(QStringLiteral("Parametry"), QStringLiteral("NEW.Parametr = '!F'"));
    EXPECT_THROW(ParametryBanku(baza(), plikBanku()), BladBazy);
    EXPECT_EQ(wiersze(Parametry), przed);
}

// The "!" settings are replaced even by an empty set, while the other keys keep their values.
TEST_F(ParametryBanku_, AFileWithoutAUsableLineLeavesNoBankSetting) {
    ParametryBanku(baza(), plik(QStringLiteral("parametry.dbf"), QByteArray("bez przecinka\r\n")));
    EXPECT_EQ(wiersze(Parametry), (QStringList{"Inny|x", "Inny|x2", "Zwykly|stary"}));
}

TEST_F(ParametryBanku_, UpdatesOnlyTheSettingsTheTerminalHas) {
    const QString f = plik(QStringLiteral("tqwla.dbf"), win({QStringLiteral("Inny,\"y\""),           // quotes kept
                                                             QStringLiteral("\"Zwykly\",\"zmiana\",x"),
                                                             QStringLiteral("Brak,z")}));
    const WynikImportu w = ParametryBankuAktualizuj(baza(), f);
    // The "!" rows from SetUp are left out, as this file names none of them.
    EXPECT_EQ(wiersze(QStringLiteral("SELECT Parametr, Wartosc FROM Parametry WHERE substr(Parametr, 1, 1) <> '!' "
                                     "ORDER BY Parametr, rowid")),
              (QStringList{"Inny|\"y\"", "Inny|\"y\"", "Zwykly|zmiana"}));
    // Both rows of Inny and the one of Zwykly make three; "Brak" is not stored and is not added.
    EXPECT_EQ(w.zmienione, 3);
    EXPECT_EQ(ParametryBankuAktualizuj(baza(), f).zmienione, 0);
}
