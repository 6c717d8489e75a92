/*
 * Checks how rachkont.txt is brought into the table RachKontr by TransmisjaRachunkiKontrolowane.
 * Stored rows equal to the file's keep their Numer, changed ones are replaced and vanished ones
 * deleted, except rows of kind "A", which stay even when the file lacks them. The fixture stores
 * one row for each of these fates, and the tests compare the whole table before and after an
 * import, a repeated import or a failed one.
 */
#include "BazaTabel.h"

#include "common/base/Bledy.h"

using namespace klient;
using namespace klient::tabele;

namespace {

const QString Kontrolowane = QStringLiteral(
    "SELECT Typ, Rachunek, Kod, Nazwa, Nazwa_2, Adres, Data_od, Data_do, Rodzaj FROM RachKontr ORDER BY Numer");
const QString R1 = QStringLiteral("12101000000000000000000001");
const QString R2 = QStringLiteral("22101000000000000000000002");
const QString Zus = QStringLiteral("83101010230000261395100000");
const QString Wlasny = QStringLiteral("33101000000000000000000003");
// Forty characters, five more than the name column takes, so the stored name ends after
// "Śródmieście".
const QString Nazwa40 = QStringLiteral("Urząd Skarbowy Warszawa-Śródmieście Nr 1");
// What an empty second name line or town looks like in the table: 35 spaces, neither empty text
// nor null.
const QString Pusty35(35, QLatin1Char(' '));

// Pads to the fixed width of 35 in which the second name line and the town are stored; a longer
// text would come back uncut.
QString stala(const QString& t) { return t.leftJustified(35, QLatin1Char(' ')); }

class Kontrolowane_ : public test::BazaTabel {
protected:
    void SetUp() override {
        BazaTabel::SetUp();
        // As the file has it; one of an account the file changes; one the file no longer
        // has; one of the client's own kind "A".
        dodaj("U", R1, "ABC", "Urząd Skarbowy Łódź-Bałuty", "ul. Zgierska 1", "Łódź", "2020-01-01", "2099-12-31", "PT");
        dodaj("U", R2, "K", "Stara nazwa", "", "", "2000-01-01", "2100-01-01", "");
        dodaj("U", QStringLiteral("99101000000000000000000009"), "X", "Zniknie", "", "", "2000-01-01", "2100-01-01", "");
        dodaj("A", QStringLiteral("44101000000000000000000004"), "", "Moje", "", "", "2000-01-01", "2100-01-01", "");
    }
    // Pads the second name line and the town as the import does. Without that the R1 row would
    // differ from its line in the file, and the import would replace it instead of keeping it.
    void dodaj(const char* typ, const QString& rach, const char* kod, const QString& n1, const QString& n2,
               const QString& adres, const char* od, const char* do_, const char* rodzaj) {
        sql(QStringLiteral("INSERT INTO RachKontr (Typ, Rachunek, Kod, Nazwa, Nazwa_2, Adres, Data_od, Data_do, Rodzaj) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {typ, rach, kod, n1, stala(n2), stala(adres), od, do_, rodzaj});
    }
    // The R2 line also has spaces round its account, which are trimmed, and a code "KODX" that is
    // cut to "KOD". In the "A" line the date "2021-02-03x" is cut to ten characters and the empty
    // end date becomes 2100-01-01. The last line is too short and is passed over.
    QString plikKontrolowanych() {
        return plik(QStringLiteral("rachkont.txt"),
                    win({"U," + R1 + ",ABC,Urząd Skarbowy Łódź-Bałuty,ul. Zgierska 1,Łódź,2020-01-01,2099-12-31,PT",
                         "U," + R1 + ",ABC,Druga linia tego rachunku",          // follows its account: dropped
                         "Z," + Zus + ",ZUS,Zakład Ubezpieczeń Społecznych",   // ends after name line 1
                         "U, " + R2 + " ,KODX," + Nazwa40 + ",Druga,Miasto",     // ends after the town: town lost
                         "A," + Wlasny + ",AAA,Własny,,,2021-02-03x,,",
                         "krotka,1,2"}));
    }
};

} // namespace

TEST_F(Kontrolowane_, BringsTheListInLine) {
    const qint64 numer1 = liczba(QStringLiteral("SELECT Numer FROM RachKontr WHERE Rachunek = ?"), {R1});
    const WynikImportu w = TransmisjaRachunkiKontrolowane(baza(), plikKontrolowanych());
    // In Numer order the two kept rows come first, R1 and the stored "A" row that the file does
    // not have, followed by the three new ones in the order of their lines.
    EXPECT_EQ(wiersze(Kontrolowane),
              (QStringList{
                  "U|" + R1 + "|ABC|Urząd Skarbowy Łódź-Bałuty|" + stala("ul. Zgierska 1") + "|" + stala("Łódź")
                      + "|2020-01-01|2099-12-31|PT",
                  "A|44101000000000000000000004||Moje|" + Pusty35 + "|" + Pusty35 + "|2000-01-01|2100-01-01|",
                  "Z|" + Zus + "|ZUS|Zakład Ubezpieczeń Społecznych|" + Pusty35 + "|" + Pusty35
                      + "|2000-01-01|2100-01-01|",
                  "U|" + R2 + "|KOD|" + Nazwa40.left(35) + "|" + stala("Druga") + "|" + Pusty35
                      + "|2000-01-01|2100-01-01|",
                  "A|" + Wlasny + "|AAA|Własny|" + Pusty35 + "|" + Pusty35 + "|2021-02-03|2100-01-01|",
              }));
    EXPECT_EQ(liczba(QStringLiteral("SELECT Numer FROM RachKontr WHERE Rachunek = ?"), {R1}), numer1);
    // R2 counts on both sides, as its old row is deleted and a new one added. With the vanished
    // account that makes two deleted, and with the Z and A lines three added: 4 - 2 + 3 = 5 rows.
    EXPECT_EQ(w.usuniete, 2);
    EXPECT_EQ(w.dodane, 3);
}

TEST_F(Kontrolowane_, TheSameFileTwiceChangesNothingKindAIncluded) {
    const QString f = plikKontrolowanych();
    TransmisjaRachunkiKontrolowane(baza(), f);
    const QStringList przed = wiersze(QStringLiteral("SELECT Numer, * FROM RachKontr ORDER BY Numer"));
    // Rows of kind "A" outlive their absence from the file, so an import that did not recognise
    // its own "A" row would add another on each run.
    for (int i = 0; i < 2; ++i) {
        const WynikImportu w = TransmisjaRachunkiKontrolowane(baza(), f);
        EXPECT_EQ(w.dodane + w.usuniete, 0);
    }
    EXPECT_EQ(wiersze(QStringLiteral("SELECT Numer, * FROM RachKontr ORDER BY Numer")), przed);
}

TEST_F(Kontrolowane_, AFailureOrAMalformedOrEmptyFileLeavesTheTable) {
    const QStringList przed = wiersze(Kontrolowane);
    struct Przypadek {
        const char* opis;
        QByteArray tresc;
    };
    // The first case begins with a good line, so one bad line refuses the whole file. The date in
    // the second has the right shape but names no real day, which is an error, while an empty date
    // only takes the default.
    const QList<Przypadek> przypadki{
        {"an account not followed by a comma", win({"U," + R1 + ",ABC,Nazwa", "U," + R2 + "KODNAZWA"})},
        {"a date that is none", win({"U," + R1 + ",ABC,N,N2,M,9999-12-99,2099-12-31,PT"})},
        {"no line of an account", win({"krotka", ""})},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        EXPECT_THROW(TransmisjaRachunkiKontrolowane(baza(), plik(QStringLiteral("rachkont.txt"), p.tresc)), BladFormatu);
        EXPECT_EQ(wiersze(Kontrolowane), przed);
    }
    // The file's only "A" line comes after the new Z and R2 lines, so work done for those must be
    // undone too.
    awariaPrzyDodaniu(QStringLiteral("RachKontr"), QStringLiteral("NEW.Typ = 'A'"));
    EXPECT_THROW(TransmisjaRachunkiKontrolowane(baza(), plikKontrolowanych()), BladBazy);
    EXPECT_EQ(wiersze(Kontrolowane), przed);
}

TEST_F(Kontrolowane_, TwoLinesOfAnAccountApartGiveTwoRows) {
    sql(QStringLiteral("DELETE FROM RachKontr"));
    // The R2 line between them keeps the two R1 lines from being neighbours, so neither is
    // dropped. The second import must then match each stored R1 row with its own line, or it would
    // delete and add rows again.
    const QString f = plik(QStringLiteral("rachkont.txt"),
                           win({"U," + R1 + ",A1,Pierwszy,,,,,P1", "U," + R2 + ",B,Inny", "U," + R1 + ",A2,Drugi,,,,,P2"}));
    TransmisjaRachunkiKontrolowane(baza(), f);
    EXPECT_EQ(wiersze(QStringLiteral("SELECT Kod, Rodzaj FROM RachKontr ORDER BY Numer")),
              (QStringList{"A1|P1", "B|", "A2|P2"}));
    const WynikImportu w = TransmisjaRachunkiKontrolowane(baza(), f);
    EXPECT_EQ(w.dodane + w.usuniete, 0);
}
