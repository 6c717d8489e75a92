/*
 * Checks two imports that merge a file into a table: AktualizujLokaty for the deposit kinds in
 * Typy_lokat and AktualizujAliasy for the client numbers in Alias. Both match rows by number, add
 * the new ones, delete those the file no longer has and keep the stored Usun, which the file does
 * not carry. Unlike a missing file, one without a usable line empties the table. Running the same
 * file again must change nothing.
 */
#include "BazaTabel.h"

#include "common/base/Bledy.h"

using namespace klient;
using namespace klient::tabele;

namespace {

// The rowid settles the order between rows that share a number.
const QString Lokaty = QStringLiteral(
    "SELECT Numer, Konto, Subkonto, Opis, KwotaMin, KwotaMax, Odnawialna, Link, Usun FROM Typy_lokat ORDER BY Numer, rowid");
// Eleven characters thirteen times, 143 in all, so the cut to 100 shows.
const QString Opis130 = QString(QStringLiteral("Opis długi ")).repeated(13);

class Lokaty_ : public test::BazaTabel {
protected:
    void SetUp() override {
        BazaTabel::SetUp();
        // Number 1 as the file has it, number 2 with an empty link, number 9 gone from the file.
        dodaj(1, "12345678", "SUB1", "Lokata, roczna", 10005000, 500000000, "tak", "http://a", 5);
        dodaj(2, "K2", "S2", "Opis ąę", 0, 0, "nie", QVariant(), 0);
        dodaj(9, "K9", "S9", "Stara", 0, 0, "nie", "x", 0);
    }
    // Amounts are given as stored, in ten-thousandths: 1000.50 in the file is 10005000 here. The
    // link is a QVariant so that a row can have a null one.
    void dodaj(int numer, const char* konto, const char* sub, const QString& opis, qint64 min, qint64 max,
               const char* odn, const QVariant& link, int usun) {
        sql(QStringLiteral("INSERT INTO Typy_lokat (Numer, Konto, Subkonto, Opis, KwotaMin, KwotaMax, Odnawialna, Link, Usun) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {numer, konto, sub, opis, min, max, odn, link, usun});
    }
    QString plikLokat() {
        return plik(QStringLiteral("lokaty.txt"),
                    win({QStringLiteral("1,\"12345678\",\"SUB1\",\"Lokata, roczna\",1000.50,50000,tak,X,\"http://a\",\"z\""),
                         QStringLiteral("2,\"K2\",\"S2\",\"Opis ąę\",0,0,nie,X,\"link2\",\"z\""),
                         QStringLiteral("3,\"K3\",\"S3\",\"") + Opis130 + QStringLiteral("\",5.5,6"),
                         QStringLiteral(",\"bez numeru\""),
                         QStringLiteral("4,\"123456789\",\"S\",\"O\",1,2,tak,X,\"l\",\"z\"")}));
    }
};

} // namespace

TEST_F(Lokaty_, MergesTheFileIntoTheTable) {
    const qint64 rowid1 = liczba(QStringLiteral("SELECT rowid FROM Typy_lokat WHERE Numer = 1"));
    const WynikImportu w = AktualizujLokaty(baza(), plikLokat());
    // Number 1 keeps its Usun of 5 and loses the comma of its description, number 2 gets its link,
    // and number 9 is gone. The new row has a null Usun.
    EXPECT_EQ(wiersze(Lokaty), (QStringList{
                                   "1|12345678|SUB1|Lokata roczna|10005000|500000000|tak|http://a|5",
                                   "2|K2|S2|Opis ąę|0|0|nie|link2|0",
                                   // No closing comma after the highest amount: 0, and "yes".
                                   "3|K3|S3|" + Opis130.left(100) + "|55000|0|yes||NULL",
                               }));
    // The first row was rewritten only for the comma its description lost in the file.
    EXPECT_EQ(liczba(QStringLiteral("SELECT rowid FROM Typy_lokat WHERE Numer = 1")), rowid1);
    // The two changed rows are number 1, for its description, and number 2, for its link.
    EXPECT_EQ(w.zmienione, 2);
    EXPECT_EQ(w.dodane, 1);
    EXPECT_EQ(w.usuniete, 1);
    // An account longer than its 8 characters refuses the line.
    ASSERT_EQ(w.uwagi.size(), 1);
    EXPECT_TRUE(w.uwagi.first().startsWith("Linia 5: "));
}

// The description must be compared after its comma is taken out; compared as written in the file,
// number 1 would count as changed on every run.
TEST_F(Lokaty_, TheSameFileTwiceChangesNothingTheSecondTime) {
    const QString f = plikLokat();
    AktualizujLokaty(baza(), f);
    const QStringList przed = wiersze(QStringLiteral("SELECT rowid, * FROM Typy_lokat ORDER BY rowid"));
    const WynikImportu w = AktualizujLokaty(baza(), f);
    EXPECT_EQ(wiersze(QStringLiteral("SELECT rowid, * FROM Typy_lokat ORDER BY rowid")), przed);
    EXPECT_EQ(w.dodane + w.zmienione + w.usuniete, 0);
}

TEST_F(Lokaty_, ARefusedLineKeepsItsStoredKind) {
    // Number 4 is the one whose line is refused. It still counts as present in the file, so its
    // stored row is neither changed nor deleted as gone.
    dodaj(4, "K4", "S4", "Czwarta", 0, 0, "nie", "y", 0);
    AktualizujLokaty(baza(), plikLokat());
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Typy_lokat WHERE Numer = 4 AND Konto = 'K4'")), 1);
}

TEST_F(Lokaty_, ANumberThatIsNotANumberOrAFailureHalfWayLeavesTheTable) {
    const QStringList przed = wiersze(Lokaty);
    // A line with no number is only skipped, but "x1" refuses the whole file, including the good
    // line before it that would have changed number 1.
    plik(QStringLiteral("lokaty.txt"), win({QStringLiteral("1,\"a\",\"b\",\"c\",1,2,tak,X,\"l\",\"z\""), QStringLiteral("x1,\"a\"")}));
    EXPECT_THROW(AktualizujLokaty(baza(), sciezka(QStringLiteral("lokaty.txt"))), BladFormatu);
    EXPECT_EQ(wiersze(Lokaty), przed);

    // Number 3 is the only row to be added, so the changes to numbers 1 and 2 and the deletion of
    // number 9 must not stay either.
    awariaPrzyDodaniu(QStringLiteral("Typy_lokat"), QStringLiteral("NEW.Numer = 3"));
    EXPECT_THROW(AktualizujLokaty(baza(), plikLokat()), BladBazy);
    EXPECT_EQ(wiersze(Lokaty), przed);
}

TEST_F(Lokaty_, AnEmptyFileEmptiesTheTableAMissingOneLeavesIt) {
    EXPECT_FALSE(AktualizujLokaty(baza(), sciezka(QStringLiteral("lokaty.txt"))).plik);
    EXPECT_EQ(wiersze(Lokaty).size(), 3);
    // The file exists but holds no kind, so all three stored rows count as gone.
    AktualizujLokaty(baza(), plik(QStringLiteral("lokaty.txt"), QByteArray(",\"bez numeru\"\r\n")));
    EXPECT_TRUE(wiersze(Lokaty).isEmpty());
}

TEST_F(Lokaty_, DuplicateNumbersInTheFileDoNotGrowTheTable) {
    const QString f = plik(QStringLiteral("lokaty.txt"),
                           win({QStringLiteral("7,\"A\",\"B\",\"Pierwsza\",1,2,tak,X,\"l\",\"z\""),
                                QStringLiteral("7,\"A\",\"B\",\"Druga\",1,2,tak,X,\"l\",\"z\"")}));
    // Each stored 7 must be paired with its own line; if both lines met the same row, the table
    // would change or grow with every run.
    for (int i = 0; i < 3; ++i) AktualizujLokaty(baza(), f);
    EXPECT_EQ(wiersze(QStringLiteral("SELECT Opis FROM Typy_lokat ORDER BY rowid")), (QStringList{"Pierwsza", "Druga"}));
}

class Aliasy : public test::BazaTabel {};

TEST_F(Aliasy, ClientNumbersAsPlainDigits) {
    sql(QStringLiteral("INSERT INTO Alias (Numer, Usun) VALUES ('123', 1), ('555', 0)"));
    // Leading zeros and spaces are removed, so "0012345" becomes 12345 and " 42 " becomes 42,
    // while "7" gives no row. The stored 123 keeps its Usun, and 555 is deleted.
    const QString f = plik(QStringLiteral("alias.txt"), win({"0012345", "123", "7", " 42 "}));
    const WynikImportu w = AktualizujAliasy(baza(), f);
    EXPECT_EQ(wiersze(QStringLiteral("SELECT Numer, Usun FROM Alias ORDER BY rowid")),
              (QStringList{"123|1", "12345|NULL", "42|NULL"}));
    EXPECT_EQ(w.dodane, 2);
    EXPECT_EQ(w.usuniete, 1);

    const WynikImportu drugi = AktualizujAliasy(baza(), f);
    EXPECT_EQ(drugi.dodane + drugi.usuniete, 0);

    // An empty file is a complete list of no clients.
    AktualizujAliasy(baza(), plik(QStringLiteral("alias.txt"), QByteArray()));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Alias")), 0);
}
