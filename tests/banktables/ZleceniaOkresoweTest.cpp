/*
 * Checks how ZleceniaOkresowezBanku takes the standing orders of zlcokres.txt as the complete set
 * for ZleceniaOkresowe. An order is found by its account and order number and rewritten in place,
 * a new one is added, and a stored one the file does not name is deleted. Each import writes its
 * own mark to Znacznik in the rows that remain. SetUp stores orders with old marks, among them one
 * that could be mistaken for the current import's.
 */
#include "BazaTabel.h"

#include "common/base/Bledy.h"
#include "common/base/Clock.h"

using namespace klient;
using namespace klient::tabele;

namespace {

// Znacznik is not read here, because it differs from one import to the next.
const QString Zlecenia = QStringLiteral(
    "SELECT Internet, NrRachunku, NrZlec, Nadawca1, Nadawca2, Odbiorca1, Tytul1, Tytul4, RachunekOdb, Kwota, Kod, Typ, "
    "Skok, DataStart, DataStop FROM ZleceniaOkresowe ORDER BY NrRachunku, NrZlec, Lp");

// A line of zlcokres.txt: the fields joined by "#".
QString linia(const QString& internet, int rachunek, int zlecenie, const QString& nadawca, const QString& odbiorca,
              const QString& rachOdb, const QString& kwota, const QString& start, const QString& stop) {
    // Twenty-two fields in the file's order: the sender starts at the fourth, the recipient at the
    // eighth and the title at the twelfth. The comma and the quotes in the title are plain text,
    // since only "#" separates.
    QStringList p{internet, QString::number(rachunek), QString::number(zlecenie), nadawca, QStringLiteral("ul. Długa 1 "),
                  QString(), QString(), odbiorca, QString(), QString(), QString(), QStringLiteral("Czynsz, lokal 5"),
                  QString(), QString(), QStringLiteral("\"cytat\""), rachOdb, kwota, QStringLiteral("M"),
                  QStringLiteral("1"), QStringLiteral("1"), start, stop};
    return p.join(QLatin1Char('#'));
}

const QString Rach = QStringLiteral("12102010260000000000000001");

class ZleceniaOkresowe : public test::BazaTabel {
protected:
    void SetUp() override {
        BazaTabel::SetUp();
        // Of the four orders the file changes the first, does not name the second and the last,
        // and names the third in a line that is refused.
        dodaj(5, 100, QStringLiteral("Stary nadawca"), 3);
        dodaj(5, 200, QStringLiteral("Niewysłane"), 7);
        dodaj(7, 1, QStringLiteral("Zostaje"), 9);
        // Written by an import at the 20th minute of some hour, as the clock's now.
        dodaj(8, 1, QStringLiteral("Z minuty 20"), 20);
    }
    // Columns not named here stay null, which wiersze() shows as "NULL".
    void dodaj(int rachunek, int zlecenie, const QString& nadawca, int znacznik) {
        sql(QStringLiteral("INSERT INTO ZleceniaOkresowe (NrRachunku, NrZlec, Nadawca1, Znacznik, Kwota) VALUES (?, ?, ?, ?, 0)"),
            {rachunek, zlecenie, nadawca, znacznik});
    }
    QString plikZlecen() {
        return plik(QStringLiteral("zlcokres.txt"),
                    win({linia("T", 5, 100, "Firma Żółw sp. z o.o.", "Jan Kowalski", Rach, "1500.50", "2026-01-10", ""),
                         linia("t", 6, 100, QString(40, QLatin1Char('N')), "Anna", Rach, "12", "2026-02-01", "2027-02-01"),
                         linia(" T", 5, 101, "X", "Y", Rach, "", "2026-03-01", ""),
                         QStringLiteral("za krotka#1#2"),
                         linia("N", 7, 1, "Inny", "Z", Rach + QStringLiteral("999999999"), "1", "2026-01-01", "")}));
    }
};

} // namespace

TEST_F(ZleceniaOkresowe, TakesTheBanksCompleteSet) {
    // Lp identifies the row, and its staying the same tells a rewrite from a delete and insert.
    const qint64 lp = liczba(QStringLiteral("SELECT Lp FROM ZleceniaOkresowe WHERE NrRachunku = 5 AND NrZlec = 100"));
    const WynikImportu w = ZleceniaOkresowezBanku(baza(), plikZlecen());
    const QString reszta = "|" + Rach;
    EXPECT_EQ(wiersze(Zlecenia),
              (QStringList{
                  "1|5|100|Firma Żółw sp. z o.o.|ul. Długa 1 |Jan Kowalski|Czynsz, lokal 5|\"cytat\"" + reszta
                      + "|15005000|M|1|1|2026-01-10|NULL",
                  "0|5|101|X|ul. Długa 1 |Y|Czynsz, lokal 5|\"cytat\"" + reszta + "|0|M|1|1|2026-03-01|NULL",
                  "0|6|100|" + QString(35, QLatin1Char('N')) + "|ul. Długa 1 |Anna|Czynsz, lokal 5|\"cytat\"" + reszta
                      + "|120000|M|1|1|2026-02-01|2027-02-01",
                  // Its line is refused (the recipient's account is too long): the order stays as it was.
                  "NULL|7|1|Zostaje|NULL|NULL|NULL|NULL|NULL|0|NULL|NULL|NULL|NULL|NULL",
              }));
    // Found by account and order number and rewritten in place.
    EXPECT_EQ(liczba(QStringLiteral("SELECT Lp FROM ZleceniaOkresowe WHERE NrRachunku = 5 AND NrZlec = 100")), lp);
    // Every row carries the moment of this import, not the minute of the hour.
    EXPECT_EQ(wiersze(QStringLiteral("SELECT DISTINCT Znacznik FROM ZleceniaOkresowe")),
              QStringList{QString::number(Teraz().toSecsSinceEpoch())});
    // Added are 5/101 and 6/100, changed is 5/100, and deleted are 5/200 and 8/1. The order 8/1
    // must go although its mark of 20 equals the current minute.
    EXPECT_EQ(w.dodane, 2);
    EXPECT_EQ(w.zmienione, 1);
    EXPECT_EQ(w.usuniete, 2);
    ASSERT_EQ(w.uwagi.size(), 1);
    EXPECT_TRUE(w.uwagi.first().startsWith("Linia 5: "));
}

TEST_F(ZleceniaOkresowe, TheSameFileTwiceKeepsEveryOrderAndItsRow) {
    const QString f = plikZlecen();
    ZleceniaOkresowezBanku(baza(), f);
    // Cuts the seven characters of "SELECT " from the query, so that Lp can be put before its
    // columns.
    const QString bezZnacznika = QStringLiteral("SELECT Lp, ") + Zlecenia.mid(7);
    const QStringList przed = wiersze(bezZnacznika);
    // The highest mark of the first import is compared with the lowest of the second, so every
    // single row must have been marked anew.
    const qint64 pierwszy = liczba(QStringLiteral("SELECT MAX(Znacznik) FROM ZleceniaOkresowe"));
    const WynikImportu w = ZleceniaOkresowezBanku(baza(), f);
    EXPECT_EQ(wiersze(bezZnacznika), przed);
    // The changed rows are not counted in this check, only that no order was deleted or added
    // again.
    EXPECT_EQ(w.dodane + w.usuniete, 0);
    // The same clock: the second import's mark is still its own.
    EXPECT_GT(liczba(QStringLiteral("SELECT MIN(Znacznik) FROM ZleceniaOkresowe")), pierwszy);
}

TEST_F(ZleceniaOkresowe, AFailureHalfWayLeavesTheOrdersAsTheyWere) {
    const QStringList przed = wiersze(Zlecenia);
    EXPECT_THROW(ZleceniaOkresowezBanku(baza(), plikZlecen(),
                                        [](const QString&, int k, int) {
                                            // The progress callback breaks the import off at its
                                            // third step. Its exception must reach the caller as
                                            // it is, with the orders handled so far put back.
                                            if (k == 3) throw BladPliku(1, QStringLiteral("przerwane"));
                                        }),
                 BladPliku);
    EXPECT_EQ(wiersze(Zlecenia), przed);
}

// Without a file there is no set to take, so the four orders stay. A file that has only a line too
// short to use is an empty set, and every stored order is deleted.
TEST_F(ZleceniaOkresowe, AFileWithoutOrdersEmptiesTheTableAMissingOneLeavesIt) {
    EXPECT_FALSE(ZleceniaOkresowezBanku(baza(), sciezka(QStringLiteral("zlcokres.txt"))).plik);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM ZleceniaOkresowe")), 4);
    ZleceniaOkresowezBanku(baza(), plik(QStringLiteral("zlcokres.txt"), QByteArray("krotka#1#2\r\n")));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM ZleceniaOkresowe")), 0);
}
