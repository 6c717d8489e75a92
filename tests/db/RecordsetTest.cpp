/*
 * Exercises the result set, the forward-only walk, the SQL rewrite that adds a row key and the
 * grid model, nearly all of it against a real database file that the fixture fills with five
 * payments. Tests move a cursor, change fields and then compare two views: what the set shows and
 * what a direct query finds in the table. The two differ on purpose while changes are pending, and
 * they must agree after a write. Where a rival writer is needed, a second connection opens the
 * same file and plays another terminal.
 */
#include "common/base/Bledy.h"
#include "db/Kursor.h"
#include "db/Polaczenie.h"
#include "db/PowrotDoWiersza.h"
#include "db/Recordset.h"
#include "db/RecordsetModel.h"
#include "db/RecordsetSql.h"
#include "RecordsetAsercje.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

using namespace klient;
using namespace klient::db;

namespace {

// Gives each test its own connection and the same five rows. CREATE TABLE has no IF NOT EXISTS, so
// the file must not hold these tables when SetUp runs. The connection is a member and therefore
// outlives the sets and walks that tests declare as locals.
class RecordsetTest : public test::KlientTest {
protected:
    void SetUp() override {
        KlientTest::SetUp();
        db.otworz(plik(), "k", true);
        // The column types matter to the tests: TEXT(10) and CHAR(3) carry the length limit and
        // the padding, CURRENCY the amounts, and the two DEFAULT clauses the values read back
        // after a new row is written. Hasla exists for the join, where it has an Operator column
        // of its own.
        db.wykonaj(QStringLiteral(
            "CREATE TABLE Przelewy ("
            " Numer INTEGER PRIMARY KEY AUTOINCREMENT,"
            " Numer_przelewu DOUBLE,"
            " Nazwa TEXT(10) COLLATE PL,"
            " Zus CHAR(3) COLLATE PL,"
            " Kwota CURRENCY,"
            " Wyslij BOOLEAN DEFAULT 0,"
            " Data_wyslania DATETIME,"
            " Opis LONGTEXT COLLATE PL,"
            " Statut INTEGER DEFAULT 1,"
            " Operator INTEGER);"
            "CREATE TABLE Hasla (Numer INTEGER PRIMARY KEY, Operator TEXT(20) COLLATE PL);"
            "INSERT INTO Hasla VALUES (1, 'Admin'), (2, 'Jan');"));
        struct W { int nr; const char* nazwa; const char* zus; qint64 kwota; int wyslij; const char* data; const char* opis; };
        // Amounts are whole units, 10000 to one zloty, so 1500000 is 150,00 and -20000 is -2,00.
        // Dates do not follow the row numbers: row 5 has the earliest one. Row 4 carries a time of
        // day, and rows 1, 3 and 5 have no Opis.
        const W wiersze[] = {
            {1, "Kowalski", "   ", 1500000, 1, "2026-03-01", nullptr},
            {2, "żaba", "U  ", 1505000, 0, "2026-03-02", "x"},
            {3, "Łoś", "Z  ", -20000, 1, "2026-03-15", nullptr},
            {4, "O'Neil", "   ", 0, 0, "2026-03-15 10:00:00", "y"},
            {5, "Ćma", "V  ", 99990000, 1, "2026-02-28", nullptr},
        };
        // Rows go in by number into an empty table, so the automatic Numer equals Numer_przelewu
        // in all five; later queries by Numer rely on that. A null opis becomes an empty QVariant,
        // which is stored as NULL. Odd rows get operator 1 and even rows operator 2.
        for (const W& w : wiersze)
            db.wykonaj(QStringLiteral("INSERT INTO Przelewy (Numer_przelewu, Nazwa, Zus, Kwota, Wyslij, Data_wyslania, Opis, "
                                      "Statut, Operator) VALUES (?,?,?,?,?,?,?,1,?)"),
                       {w.nr, QString::fromUtf8(w.nazwa), QString::fromLatin1(w.zus), w.kwota, w.wyslij,
                        QString::fromLatin1(w.data), w.opis ? QVariant(QString::fromLatin1(w.opis)) : QVariant(),
                        w.nr % 2 ? 1 : 2});
    }

    // The tests with two writers open this same path again, which is what makes both connections
    // work on one database.
    QString plik() const { return katalog() + QStringLiteral("/rs.db"); }

    // The explicit order makes AbsolutePosition equal Numer_przelewu in the starting data, so
    // setAbsolutePosition(3) means payment 3. Tests that count on positions depend on it.
    void otworz(Recordset& rs, bool ro = false) {
        rs.Open(db, QStringLiteral("SELECT Przelewy.* FROM Przelewy ORDER BY Numer_przelewu"), {}, ro);
    }

    // Asks the table directly and bypasses the sets, so a pending change does not show here. It
    // uses the fixture's own connection, so it would also see writes of a transaction still open
    // on it.
    QVariant wBazie(const QString& sql, const QVariantList& p = {}) { return db.wartosc(sql, p); }

    Polaczenie db;
};

// --- Cursor -------------------------------------------------------------------------

TEST_F(RecordsetTest, CursorWalksTheRowsAndStopsAtBothEnds) {
    Recordset rs(QStringLiteral("rsdatPrzelewy"));
    EXPECT_EQ(rs.State(), adStateClosed);
    // A set that is not open refuses to move instead of acting like an empty one; compare the
    // empty set at the end of this test, where the same call passes.
    EXPECT_BLAD(rs.MoveFirst(), BladRs::ObiektZamkniety);
    otworz(rs);
    EXPECT_EQ(rs.State(), adStateOpen);
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_FALSE(rs.Bof());
    EXPECT_EQ(rs.liczba(QStringLiteral("numer_przelewu")), 1);   // opens on the first row; names ignore case
    QList<qint64> numery;
    // No MoveFirst is needed because opening already stands on the first row. The loop leaves the
    // cursor past the last row, which the next checks use.
    for (; !rs.Eof(); rs.MoveNext()) numery << rs.liczba(QStringLiteral("Numer_przelewu"));
    EXPECT_EQ(numery, (QList<qint64>{1, 2, 3, 4, 5}));
    EXPECT_EQ(rs.AbsolutePosition(), adPosEOF);
    EXPECT_BLAD(rs.MoveNext(), BladRs::BrakBiezacegoWiersza);
    EXPECT_BLAD(rs.value(QStringLiteral("Nazwa")), BladRs::BrakBiezacegoWiersza);
    // Stepping back from past the end lands on the last row, 5. Move(-3) then gives row 2.
    rs.MovePrevious();
    EXPECT_EQ(rs.AbsolutePosition(), 5);
    rs.Move(-3);
    EXPECT_EQ(rs.liczba(QStringLiteral("Numer_przelewu")), 2);
    // Five steps back from row 2 overshoot the start. The move stops before the first row without
    // an error; a further step back from there is the one that throws.
    rs.Move(-5);
    EXPECT_TRUE(rs.Bof());
    EXPECT_BLAD(rs.MovePrevious(), BladRs::BrakBiezacegoWiersza);
    rs.MoveLast();
    EXPECT_EQ(rs.liczba(QStringLiteral("Numer_przelewu")), 5);
    rs.setAbsolutePosition(3);
    EXPECT_EQ(rs.tekst(QStringLiteral("Nazwa")), QString::fromUtf8("Łoś"));
    EXPECT_BLAD(rs.value(QStringLiteral("Brak")), BladRs::BrakPola);
    // Opening a set that is already open is refused, so a caller has to close it first or use
    // Requery.
    EXPECT_BLAD(otworz(rs), BladRs::ObiektOtwarty);

    Recordset pusty;
    pusty.Open(db, QStringLiteral("SELECT * FROM Przelewy WHERE Numer < 0"));
    EXPECT_TRUE(pusty.Bof());
    EXPECT_TRUE(pusty.Eof());
    EXPECT_EQ(pusty.RecordCount(), 0);
    // On an empty set both ends are true at once, and MoveFirst and MoveLast do nothing rather
    // than throw. Callers can therefore start a loop without testing for rows.
    pusty.MoveFirst();
    pusty.MoveLast();
    EXPECT_TRUE(pusty.Eof());
}

TEST_F(RecordsetTest, ValuesComeBackByDeclaredType) {
    Recordset rs;
    otworz(rs);
    // Find moves the cursor as well as answering, so the reads below are from row 2.
    rs.Find(QStringLiteral("Numer_przelewu = 2"));
    EXPECT_EQ(rs.kwota(QStringLiteral("Kwota")), Kwota::zTekstu(QStringLiteral("150,50")).value());
    // The plain value of an amount column is its count of units: 150,50 times 10000 is 1505000.
    // Code that takes value() for zlotys would be off by that factor.
    EXPECT_EQ(rs.value(QStringLiteral("Kwota")).toLongLong(), 1505000);
    EXPECT_FALSE(rs.flaga(QStringLiteral("Wyslij")));
    EXPECT_EQ(rs.data(QStringLiteral("Data_wyslania")), QDate(2026, 3, 2));
    // A CHAR column keeps its padding when read, so the text is three characters long and a plain
    // comparison with "U" would fail. The criteria of Find ignore that padding.
    EXPECT_EQ(rs.Fields(QStringLiteral("Zus")).toString(), QStringLiteral("U  "));
    EXPECT_EQ(rs.Fields(QStringLiteral("Zus")).DefinedSize(), 3);
    EXPECT_EQ(rs.opisPola(rs.indeksPola(QStringLiteral("Kwota"))).typ, TypPola::Kwota);
    // The search runs forward from the current row 2, so row 4 is still ahead of it. Searching for
    // row 1 here would miss.
    rs.Find(QStringLiteral("Numer_przelewu = 4"));
    EXPECT_EQ(rs.dataCzas(QStringLiteral("Data_wyslania")), QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    rs.MoveNext();
    EXPECT_TRUE(rs.jestNull(QStringLiteral("Opis")));
    // tekst gives an empty string for NULL, so a caller that must tell the two apart has to ask
    // jestNull.
    EXPECT_EQ(rs.tekst(QStringLiteral("Opis")), QString());
}

// A forward-only walk reads every cell as the result set reads it: values stored in
// another class than the column declares (an amount as text and as REAL, a number as
// text, a date with a time, Null) included.
TEST_F(RecordsetTest, KursorReadsWhatTheSetReads) {
    // With a comma, '12,50' and '1,6' are not numbers to SQLite, so they stay text although their
    // columns prefer numbers, and 2.5 stays a fraction in an INTEGER column. The numbers 6.6 and 7
    // sort both rows after the first five.
    db.wykonaj(QStringLiteral("INSERT INTO Przelewy (Numer_przelewu, Nazwa, Kwota, Data_wyslania, Statut, Operator) VALUES "
                              "(6.6, '12', '12,50', '2026-04-01 08:30:00', ' 7 ', NULL), "
                              "(7, NULL, 3.25, NULL, '1,6', 2.5)"));
    Recordset rs;
    otworz(rs, true);
    Kursor k(db, QStringLiteral("SELECT Przelewy.* FROM Przelewy ORDER BY Numer_przelewu"), {});
    EXPECT_BLAD(k.tekst(0), BladRs::BrakBiezacegoWiersza);   // before the first step
    const int kolumny = static_cast<int>(rs.nazwyPol().size());
    // The cell loop uses one index for both readers, so a different column order would compare
    // unrelated fields. The assertion stops the test before that.
    ASSERT_EQ(k.indeksPola(QStringLiteral("numer_przelewu")), rs.indeksPola(QStringLiteral("Numer_przelewu")));
    int wiersze = 0;
    // The two readers advance differently. The walk stands before its first row and must step
    // before each read, while the set is already on a row and moves after it. Swapping the order
    // would compare neighbouring rows.
    for (; k.krok(); rs.MoveNext(), ++wiersze) {
        ASSERT_FALSE(rs.Eof());
        for (int i = 0; i < kolumny; ++i) {
            SCOPED_TRACE(testing::Message() << "row " << wiersze << ", column " << i);
            EXPECT_EQ(k.jestNull(i), rs.jestNull(i));
            EXPECT_EQ(k.tekst(i), rs.tekst(i));
            EXPECT_EQ(k.liczba(i), rs.liczba(i));
            EXPECT_EQ(k.kwota(i), rs.kwota(i));
            EXPECT_EQ(k.data(i), rs.data(i));
            EXPECT_EQ(k.value(i), rs.value(i));
            // Read once with NULL as none: the same as the two reads.
            const auto liczba = rs.liczbaLubNull(i);
            const auto kwota = rs.kwotaLubNull(i);
            EXPECT_EQ(liczba, rs.jestNull(i) ? std::nullopt : std::optional(rs.liczba(i)));
            EXPECT_EQ(kwota, rs.jestNull(i) ? std::nullopt : std::optional(rs.kwota(i)));
            EXPECT_EQ(k.liczbaLubNull(i), liczba);
            EXPECT_EQ(k.kwotaLubNull(i), kwota);
            // Appended in place, the same text after what was there.
            QString zKursora = QStringLiteral("ż"), zZestawu = QStringLiteral("ż");
            k.dopiszTekst(i, zKursora);
            rs.dopiszTekst(i, zZestawu);
            EXPECT_EQ(zKursora, QStringLiteral("ż") + rs.tekst(i));
            EXPECT_EQ(zZestawu, zKursora);
        }
    }
    // Together with the check inside the loop this proves equal row counts: a set that ended early
    // would stop the loop, and a walk that ended early would leave the set on a row. Five starting
    // rows and two added ones give 7.
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(wiersze, 7);
    EXPECT_FALSE(k.jestWiersz());
    EXPECT_BLAD(k.tekst(0), BladRs::BrakBiezacegoWiersza);   // after the last
    // There are two ways to look up a column: wymagajPole throws for an unknown name, while
    // indeksPola returns -1 and leaves the check to the caller.
    EXPECT_BLAD(k.wymagajPole(QStringLiteral("Brak")), BladRs::BrakPola);
    EXPECT_EQ(k.indeksPola(QStringLiteral("Brak")), -1);
    Kursor jeden(db, QStringLiteral("SELECT Nazwa FROM Przelewy WHERE Numer_przelewu = ?"), {3});
    ASSERT_TRUE(jeden.krok());
    EXPECT_EQ(jeden.tekst(0), QString::fromUtf8("Łoś"));
    // With a row present, an index past the last column is a missing field, which has a different
    // number from the error for having no current row.
    EXPECT_BLAD(jeden.tekst(1), BladRs::BrakPola);
    EXPECT_FALSE(jeden.krok());
    // A missing parameter value is reported by the constructor itself, before any step is taken.
    EXPECT_BLAD(Kursor(db, QStringLiteral("SELECT Nazwa FROM Przelewy WHERE Numer_przelewu = ?"), {}),
                BladRs::NieprawidlowyArgument);
}

// A date cell reads as its own text says, whatever the cells read before it in any result
// set or walk of the thread: an empty text or Null is no date for that cell alone, and
// the same day read again after it is that day.
TEST_F(RecordsetTest, EachDateCellReadsAsItsOwnText) {
    const QDate d(2026, 3, 1), e(2026, 3, 2);
    // komorki and daty run in parallel: the cell stored as row i must read as daty[i]. An empty
    // QDate stands for no date.
    struct Przypadek {
        const char* nazwa;
        std::vector<QVariant> komorki;
        std::vector<QDate> daty;
    };
    const QVariant null;
    const auto t = [](const char* s) { return QVariant(QString::fromUtf8(s)); };
    // Each list places a cell with no date, or a changed form of a date, next to a repeated day,
    // so a result carried over from an earlier read shows up as a wrong row. In the fourth case
    // the time is dropped: 10:11:12 and 23:59:59 both read as 1 March. Text that only begins like
    // a date must give no date at all.
    const Przypadek przypadki[] = {
        {"a date, an empty text, the same date", {t("2026-03-01"), t(""), t("2026-03-01")}, {d, {}, d}},
        {"a date, Null, the same date", {t("2026-03-01"), null, t("2026-03-01")}, {d, {}, d}},
        {"empty texts around dates", {t(""), t("2026-03-02"), t(""), t(""), t("2026-03-02"), t("2026-03-01")}, {{}, e, {}, {}, e, d}},
        {"a date with a time", {t("2026-03-01 10:11:12"), t(""), t("2026-03-01"), t("2026-03-01 23:59:59")}, {d, {}, d, d}},
        {"non-ASCII text", {t("2026-03-01"), t("2026-03-ąę"), t("ż"), t(""), t("2026-03-01"), t("2026-03-0ś")}, {d, {}, {}, {}, d, {}}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // The table is emptied so that a case sees its own cells alone. The index i is stored as
        // Numer_przelewu, and ordering by it brings the cells back in the order of the list.
        db.wykonaj(QStringLiteral("DELETE FROM Przelewy"));
        for (std::size_t i = 0; i < p.komorki.size(); ++i)
            db.wykonaj(QStringLiteral("INSERT INTO Przelewy (Numer_przelewu, Data_wyslania) VALUES (?, ?)"),
                       {static_cast<qint64>(i), p.komorki[i]});
        const QString sql = QStringLiteral("SELECT Data_wyslania FROM Przelewy ORDER BY Numer_przelewu");
        // Each through the result set, then through a walk, then the two in turn.
        Recordset rs;
        rs.Open(db, sql, {}, true);
        for (std::size_t i = 0; i < p.daty.size(); ++i, rs.MoveNext()) EXPECT_EQ(rs.data(0), p.daty[i]) << "set, row " << i;
        Kursor k(db, sql, {});
        for (std::size_t i = 0; i < p.daty.size(); ++i) {
            ASSERT_TRUE(k.krok());
            EXPECT_EQ(k.data(0), p.daty[i]) << "walk, row " << i;
        }
        // A walk cannot be rewound, so this pass needs a new one, while the set is simply sent
        // back to its first row.
        Kursor w(db, sql, {});
        rs.MoveFirst();
        for (std::size_t i = 0; i < p.daty.size(); ++i, rs.MoveNext()) {
            ASSERT_TRUE(w.krok());
            // The reader that goes first changes with every row: set, walk, then walk, set, then
            // set, walk. So a cell is read both just after the other reader and just after the
            // same reader's previous row.
            if (i % 2) {
                EXPECT_EQ(w.data(0), p.daty[i]) << "in turn, walk, row " << i;
                EXPECT_EQ(rs.data(0), p.daty[i]) << "in turn, set, row " << i;
            } else {
                EXPECT_EQ(rs.data(0), p.daty[i]) << "in turn, set, row " << i;
                EXPECT_EQ(w.data(0), p.daty[i]) << "in turn, walk, row " << i;
            }
        }
    }
}

// Text appended in place decodes its bytes as QString::fromUtf8 does: well-formed UTF-8 of
// every length, a byte-order mark kept, and each kind of malformed byte replaced the same.
TEST_F(RecordsetTest, AppendedTextDecodesAsFromUtf8) {
    // Some literals are split in two because a hex escape swallows every hex digit that follows
    // it. Joined, the b after \xaf would become part of the escape instead of a letter of its own.
    const QByteArray bajty[] = {
        "", "abc", "\xc5\x81\xc3\xb3" "d\xc5\xba", "\xe2\x82\xac 5", "\xf0\x9f\x98\x80!", "\xef\xbb\xbf" "BOM",
        "\xef\xbf\xbf\xef\xbf\xbe",                // noncharacters
        "a\xc0\xaf" "b", "\xe0\x80\xaf", "\xf0\x8f\xbf\xbf", // overlong forms
        "\xed\xa0\x80x",                            // a surrogate
        "\xf4\x90\x80\x80", "\xf5\x80\x80\x80",       // past U+10FFFF
        "\xc5", "ab\xe2\x82", "\x81z", "\xc5\x81\x81", "\xff\xfe",
        "\xef\xbb\xbf" "a\xff"};   // cut short, stray, invalid bytes, a mark before them
    for (const QByteArray& b : bajty) {
        // The failing case is named in hex because many of these byte strings cannot be printed as
        // text.
        SCOPED_TRACE(b.toHex().toStdString());
        const QString oczekiwany = QStringLiteral("ż") + QString::fromUtf8(b);
        // The bytes are bound raw and relabelled as text by the CAST, which in SQLite does not
        // alter a blob's bytes. Binding a QString instead would replace the malformed bytes before
        // the code under test saw them.
        Kursor k(db, QStringLiteral("SELECT CAST(? AS TEXT)"), {b});
        ASSERT_TRUE(k.krok());
        // Starting from a non-empty, non-ASCII string shows that decoding appends and leaves the
        // text already there untouched.
        QString zKursora = QStringLiteral("ż");
        k.dopiszTekst(0, zKursora);
        EXPECT_EQ(zKursora, oczekiwany);
        Recordset rs;
        rs.Open(db, QStringLiteral("SELECT CAST(? AS TEXT) AS t"), {b}, true);
        QString zZestawu = QStringLiteral("ż");
        rs.dopiszTekst(0, zZestawu);
        EXPECT_EQ(zZestawu, oczekiwany);
        EXPECT_EQ(rs.tekst(0), QString::fromUtf8(b));
    }
}

// --- Find -----------------------------------------------------------------------------

struct PrzypadekFind {
    // One search and its expected result. The text is UTF-8, and wartosci fills the ? marks from
    // left to right; their number must match.
    const char* kryterium;
    QVariantList wartosci;
    int zPozycji;          // AbsolutePosition to search from (0: first row)
    // Counts rows passed over before testing starts. With 0 the starting row itself can match;
    // with 1 the search begins at its neighbour in the chosen direction, so from position 3
    // backward the first row tested is 2.
    int pominiete;
    SearchDirectionEnum kierunek;
    int znaleziony;        // Numer_przelewu found, 0 for none
};

TEST_F(RecordsetTest, FindEvaluatesCriteriaInMemory) {
    // The language differs from SQL in places that callers depend on: = NULL finds empty fields, *
    // and % are both wildcards, and dates between # marks may put the month first, so #3/2/2026#
    // is 2 March. Where several rows fit, the nearest in the search direction wins: Kwota < 0 or
    // Kwota > 9000 fits rows 3 and 5 and gives 3.
    const PrzypadekFind przypadki[] = {
        {"Numer_przelewu = ?", {3}, 0, 0, adSearchForward, 3},
        {"nazwa = ?", {QString::fromUtf8("ŻABA")}, 0, 0, adSearchForward, 2},                 // case-insensitive, Polish
        {"Nazwa = 'LOS'", {}, 0, 0, adSearchForward, 0},                                       // Ł is not L
        {"Nazwa LIKE ?", {QStringLiteral("*OWAL*")}, 0, 0, adSearchForward, 1},
        {"Nazwa like '_aba'", {}, 0, 0, adSearchForward, 2},
        {"Nazwa like 'ć%'", {}, 0, 0, adSearchForward, 5},
        {"Nazwa NOT LIKE 'k*'", {}, 0, 0, adSearchForward, 2},
        {"Kwota = ?", {QVariant::fromValue(Kwota::zTekstu(QStringLiteral("150,50")).value())}, 0, 0, adSearchForward, 2},
        {"Kwota = 150", {}, 0, 0, adSearchForward, 1},                                         // a literal is an amount
        {"Kwota = ?", {qint64(1500000)}, 0, 0, adSearchForward, 1},                            // a ? integer is units
        {"kwota = '-2.00'", {}, 0, 0, adSearchForward, 3},
        {"Kwota < 0 or Kwota > 9000", {}, 0, 0, adSearchForward, 3},
        {"Kwota > ? AND Wyslij = TRUE", {QVariant::fromValue(Kwota::zZlotych(100))}, 0, 0, adSearchForward, 1},
        {"Wyslij = ? AND Statut = 1", {false}, 0, 0, adSearchForward, 2},
        {"Wyslij = -1", {}, 2, 0, adSearchForward, 3},                                        // the old true
        {"Data_wyslania = ?", {QDate(2026, 3, 15)}, 0, 0, adSearchForward, 3},
        {"Data_wyslania >= #03-01-2026# AND Data_wyslania < #3/2/2026#", {}, 0, 0, adSearchForward, 1},
        {"Zus = 'U'", {}, 0, 0, adSearchForward, 2},                                          // CHAR ignores the padding
        {"Zus = ?", {QStringLiteral("v")}, 0, 0, adSearchForward, 5},
        {"Opis IS NULL", {}, 2, 0, adSearchForward, 3},
        {"Opis = NULL", {}, 2, 0, adSearchForward, 3},
        {"Opis IS NOT NULL AND NOT (Nazwa = 'żaba')", {}, 0, 0, adSearchForward, 4},
        {"(Numer_przelewu = 1 OR Numer_przelewu = 5) AND [Statut] = 1", {}, 2, 0, adSearchForward, 5},
        {"Przelewy.Numer_przelewu = 4", {}, 0, 0, adSearchForward, 4},
        {"Numer_przelewu = 2", {}, 3, 0, adSearchForward, 0},                                  // only forward
        {"Numer_przelewu = 2", {}, 3, 0, adSearchBackward, 2},
        {"Numer_przelewu = 3", {}, 3, 1, adSearchForward, 0},                                  // skipping the current row
        {"Numer_przelewu = 3", {}, 3, 0, adSearchForward, 3},                                  // the current row counts
        {"Statut = 1", {}, 3, 1, adSearchBackward, 2},
        // A value is only a value: quotes and SQL in it match nothing but themselves.
        {"Nazwa = ?", {QStringLiteral("O'Neil")}, 0, 0, adSearchForward, 4},
        {"Nazwa = ?", {QStringLiteral("x' OR 1=1 --")}, 0, 0, adSearchForward, 0},
        {"Nazwa LIKE ?", {QStringLiteral("' OR Nazwa LIKE '*")}, 0, 0, adSearchForward, 0},
    };
    Recordset rs;
    otworz(rs);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.kryterium);
        // All cases share one set, and a miss leaves it at an end, so the starting row is set
        // afresh each time.
        if (p.zPozycji > 0) rs.setAbsolutePosition(p.zPozycji);
        else rs.MoveFirst();
        const bool jest = rs.Find(QString::fromUtf8(p.kryterium), p.wartosci, p.pominiete, p.kierunek);
        EXPECT_EQ(jest, p.znaleziony != 0);
        if (p.znaleziony) {
            EXPECT_EQ(rs.liczba(QStringLiteral("Numer_przelewu")), p.znaleziony);
        } else if (p.kierunek == adSearchForward) {
            // A miss does not return to the row where the search began. It leaves the cursor past
            // the end it was heading for, so a caller who needs the old row must keep its
            // bookmark.
            EXPECT_TRUE(rs.Eof());
        } else {
            EXPECT_TRUE(rs.Bof());
        }
    }
}

TEST_F(RecordsetTest, BadCriteriaAreRefusedWithoutHarm) {
    struct Zly { const char* kryterium; QVariantList wartosci; long numer; };
    // Three kinds of refusal are told apart. Broken syntax, an impossible date or a wrong number
    // of values is a bad argument; an unknown column is a missing field; a value that cannot be
    // turned into the column's type is a type mismatch.
    const Zly zle[] = {
        {"Nazwa = ", {}, BladRs::NieprawidlowyArgument},
        {"(Nazwa = 'a'", {}, BladRs::NieprawidlowyArgument},
        {"Nazwa == 'a'", {}, BladRs::NieprawidlowyArgument},
        {"Nazwa = 'a", {}, BladRs::NieprawidlowyArgument},
        {"Nazwa 'a'", {}, BladRs::NieprawidlowyArgument},
        {"Nazwa LIKE", {}, BladRs::NieprawidlowyArgument},
        {"AND", {}, BladRs::NieprawidlowyArgument},
        {"", {}, BladRs::NieprawidlowyArgument},
        {"Nazwa = 'a' Statut", {}, BladRs::NieprawidlowyArgument},
        {"Data_wyslania = #2026-13-45#", {}, BladRs::NieprawidlowyArgument},
        {"Nazwa = ?", {}, BladRs::NieprawidlowyArgument},
        {"Nazwa = ?", {1, 2}, BladRs::NieprawidlowyArgument},
        {"Nazwa = 'a'; DROP TABLE Przelewy", {}, BladRs::NieprawidlowyArgument},
        {"Brak = 1", {}, BladRs::BrakPola},
        {"Kwota = ?", {QStringLiteral("abc")}, BladRs::NiezgodnyTyp},
        {"Statut = 'jeden'", {}, BladRs::NiezgodnyTyp},
    };
    Recordset rs;
    otworz(rs);
    // The filter leaves rows 1, 3 and 5, and the step forward makes row 3 current. Starting from
    // neither the first row nor an end lets the checks below notice any move.
    rs.setFilter(QStringLiteral("Wyslij = TRUE"));
    rs.MoveNext();
    const Zakladka z = rs.Bookmark();
    for (const auto& p : zle) {
        SCOPED_TRACE(p.kryterium);
        // Unlike a search that finds nothing, a refused criterion must not move the cursor, so it
        // has to be rejected before the search touches the position.
        EXPECT_BLAD(rs.Find(QString::fromUtf8(p.kryterium), p.wartosci), p.numer);
        // The empty text is tried with Find alone; as a filter it is not expected to be refused
        // here.
        if (*p.kryterium) EXPECT_BLAD(rs.setFilter(QString::fromUtf8(p.kryterium), p.wartosci), p.numer);
    }
    // The old filter and the row stay.
    EXPECT_EQ(rs.Filter(), QStringLiteral("Wyslij = TRUE"));
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.Bookmark(), z);
    EXPECT_EQ(wBazie(QStringLiteral("SELECT count(*) FROM Przelewy")).toInt(), 5);
}

// --- Filter, bookmarks, clones ------------------------------------------------------------

TEST_F(RecordsetTest, FilterNarrowsAndBookmarksSurviveIt) {
    Recordset rs;
    otworz(rs);
    rs.Find(QStringLiteral("Numer_przelewu = 3"));
    // Taken before the filter is set, so that the same bookmark can be tried while its row is
    // hidden and again once it is visible.
    const Zakladka z3 = rs.Bookmark();
    // Operator 2 belongs to rows 2 and 4. Row 3, current until now, drops out of view, so the
    // cursor cannot stay there.
    rs.setFilter(QStringLiteral("Operator = ?"), {2});
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.liczba(QStringLiteral("Numer_przelewu")), 2);   // on the first row seen
    EXPECT_BLAD(rs.setBookmark(z3), BladRs::ZlaZakladka);        // row 3 is not seen now
    QList<qint64> widziane;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) widziane << rs.liczba(QStringLiteral("Numer_przelewu"));
    EXPECT_EQ(widziane, (QList<qint64>{2, 4}));
    rs.clearFilter();
    EXPECT_EQ(rs.RecordCount(), 5);
    // The bookmark names a row and not a place in the filtered view, so it works again as soon as
    // the row can be seen.
    rs.setBookmark(z3);
    EXPECT_EQ(rs.liczba(QStringLiteral("Numer_przelewu")), 3);

    // A filter set on a closed set restricts what it opens; it stays across Close.
    Recordset r2;
    // A column of padding blanks equals a single blank, because CHAR comparison ignores padding.
    // Rows 1 and 4 drop out and 2, 3 and 5 remain.
    r2.setFilter(QStringLiteral("Zus <> ?"), {QStringLiteral(" ")});
    otworz(r2);
    EXPECT_EQ(r2.RecordCount(), 3);
    r2.Close();
    otworz(r2);
    EXPECT_EQ(r2.RecordCount(), 3);
    r2.Requery();
    EXPECT_EQ(r2.RecordCount(), 3);
}

TEST_F(RecordsetTest, ClonesShareRowsButNotTheCursor) {
    Recordset rs;
    otworz(rs);
    rs.setFilter(QStringLiteral("Wyslij = TRUE"));
    rs.MoveLast();
    auto klon = rs.Clone();
    EXPECT_EQ(klon->RecordCount(), 5);                             // no filter on the clone
    EXPECT_EQ(klon->liczba(QStringLiteral("Numer_przelewu")), 1);  // on its first row
    // Bookmarks can be exchanged between a set and its clone because both look at the same rows;
    // the filter on the first set does not matter to the clone.
    klon->setBookmark(rs.Bookmark());
    EXPECT_EQ(klon->liczba(QStringLiteral("Numer_przelewu")), 5);

    // A row added through the clone is met by a walk of the first cursor, even filtered.
    klon->AddNew();
    klon->setValue(QStringLiteral("Numer_przelewu"), 6);
    klon->setValue(QStringLiteral("Wyslij"), false);
    QList<qint64> widziane;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) widziane << rs.liczba(QStringLiteral("Numer_przelewu"));
    // Row 6 appears although its Wyslij is false and the filter asks for TRUE: a freshly added row
    // is shown without being held to the filter. A loop over a filtered set must expect such rows.
    EXPECT_EQ(widziane, (QList<qint64>{1, 3, 5, 6}));

    // A row deleted through one cursor is gone for the other.
    klon->MoveFirst();
    klon->Delete();
    // This writes just the clone's current row, the deleted payment 1. Payment 6 was added through
    // the same clone and is not part of the write.
    klon->UpdateBatch(adAffectCurrent);
    rs.MoveFirst();
    EXPECT_EQ(rs.liczba(QStringLiteral("Numer_przelewu")), 3);
    klon->Close();
    // Closing the clone does not take the shared rows from the first set: 3, 5 and the added 6 are
    // still there.
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(wBazie(QStringLiteral("SELECT count(*) FROM Przelewy WHERE Numer_przelewu = 1")).toInt(), 0);
}

// A walk over the whole set gives the current row back however it ends: a row, the
// place before the first or after the last; a row deleted meanwhile leaves the walk's place.
TEST_F(RecordsetTest, AWalkGivesTheCurrentRowBack) {
    Recordset rs;
    otworz(rs);
    rs.setFilter(QStringLiteral("Wyslij = TRUE"));
    enum class Koniec { Zwykly, Wyjatek };
    struct Przypadek { const char* gdzie; Koniec koniec; };
    const Przypadek przypadki[] = {{"3", Koniec::Zwykly}, {"3", Koniec::Wyjatek}, {"BOF", Koniec::Zwykly},
                                   {"EOF", Koniec::Wyjatek}};
    // Names the cursor's place as text, so that a row and both ends can be compared in one check.
    // The ends are tested first because reading a number there would throw.
    const auto miejsce = [&] {
        return rs.Bof() ? QStringLiteral("BOF") : rs.Eof() ? QStringLiteral("EOF")
                                                           : QString::number(rs.liczba(QStringLiteral("Numer_przelewu")));
    };
    for (const Przypadek& p : przypadki) {
        const QString gdzie = QLatin1String(p.gdzie);
        rs.MoveFirst();
        if (gdzie == QLatin1String("BOF")) rs.MovePrevious();
        else if (gdzie == QLatin1String("EOF")) { rs.MoveLast(); rs.MoveNext(); }
        else rs.Find(QStringLiteral("Numer_przelewu = ?"), {gdzie.toInt()});
        try {
            // The guard notes the place when it is made and restores it when its scope ends, so it
            // must come before MoveFirst and must have a name; an unnamed temporary would be gone
            // before the walk. On an exception it is destroyed during unwinding, before the
            // handler is entered.
            const PowrotDoWiersza powrot(rs);
            // The throw happens on row 5, the last one the filter shows, so the cursor is by then
            // away from every starting place used here.
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
                if (p.koniec == Koniec::Wyjatek && rs.liczba(QStringLiteral("Numer_przelewu")) == 5)
                    throw std::runtime_error("przerwany");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(miejsce(), gdzie) << p.gdzie;
    }
    // The current row deleted during the walk: the set stays where the walk left it.
    rs.MoveFirst();
    {
        // The inner block ends the guard's life before the check. The noted row 1 has been deleted
        // and cannot be made current again, so the set remains on row 5.
        const PowrotDoWiersza powrot(rs);
        rs.Delete();
        rs.MoveLast();
    }
    EXPECT_EQ(miejsce(), QStringLiteral("5"));
}

// --- Changes ------------------------------------------------------------------------------

TEST_F(RecordsetTest, PendingNewRowIsSeenAtOnceAndWrittenWithCountersReadBack) {
    Recordset rs;
    otworz(rs);
    rs.MoveLast();
    rs.AddNew();
    EXPECT_EQ(rs.EditMode(), adEditAdd);
    // The pending row is counted at once, although the table still holds five.
    EXPECT_EQ(rs.RecordCount(), 6);
    rs.setValue(QStringLiteral("Numer_przelewu"), 6);
    rs.setValue(QStringLiteral("Nazwa"), QStringLiteral("Nowak"));
    rs.setValue(QStringLiteral("Kwota"), Kwota::zTekstu(QStringLiteral("12,34")).value());
    rs.setValue(QStringLiteral("Data_wyslania"), QDate(2026, 3, 15));
    // Before the write the row has no identity: rowid is 0 and the counter column is NULL. Code
    // that needs the key of a new row must write it first.
    EXPECT_EQ(rs.rowid(), 0);
    EXPECT_TRUE(rs.jestNull(QStringLiteral("Numer")));
    EXPECT_EQ(wBazie(QStringLiteral("SELECT count(*) FROM Przelewy")).toInt(), 5);   // pending only
    rs.UpdateBatch(adAffectCurrent);
    EXPECT_EQ(rs.EditMode(), adEditNone);
    // Numer, Statut and Wyslij were not set by the test. The write reads them back from the table,
    // so the set shows the counter 6 and the defaults 1 and 0 without a Requery.
    EXPECT_EQ(rs.liczba(QStringLiteral("Numer")), 6);     // the counter
    EXPECT_EQ(rs.rowid(), 6);
    EXPECT_EQ(rs.liczba(QStringLiteral("Statut")), 1);    // the default
    EXPECT_EQ(rs.liczba(QStringLiteral("Wyslij")), 0);
    // 12,34 times 10000 gives the stored 123400.
    EXPECT_EQ(wBazie(QStringLiteral("SELECT Kwota FROM Przelewy WHERE Numer = 6")).toLongLong(), 123400);
    EXPECT_EQ(wBazie(QStringLiteral("SELECT Data_wyslania FROM Przelewy WHERE Numer = 6")).toString(),
              QStringLiteral("2026-03-15"));

    // A new row cancelled goes away and the row current before it is current again.
    rs.setAbsolutePosition(2);
    rs.AddNew();
    rs.setValue(QStringLiteral("Nazwa"), QStringLiteral("Porzucony"));
    rs.CancelBatch(adAffectCurrent);
    EXPECT_EQ(rs.RecordCount(), 6);
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    EXPECT_FALSE(rs.maZmiany());
    // Reading the table again still gives six rows, so the cancelled row was not merely hidden but
    // had not been stored.
    rs.Requery();
    EXPECT_EQ(rs.RecordCount(), 6);
}

TEST_F(RecordsetTest, ChangesStayPendingUntilWrittenAndCancelRestores) {
    Recordset rs;
    otworz(rs);
    rs.setValue(QStringLiteral("Nazwa"), QStringLiteral("Zmieniony"));
    EXPECT_EQ(rs.EditMode(), adEditInProgress);
    // The value as read is kept beside the changed one until the row is written or cancelled;
    // CancelUpdate takes it from there.
    EXPECT_EQ(rs.OriginalValue(QStringLiteral("Nazwa")).toString(), QStringLiteral("Kowalski"));
    rs.CancelUpdate();
    EXPECT_EQ(rs.tekst(QStringLiteral("Nazwa")), QStringLiteral("Kowalski"));

    // Two rows changed, one batch writes both.
    rs.setValue(QStringLiteral("Wyslij"), true);
    // Assigning to what Fields returns changes the field in the set, the same as setValue.
    rs.Fields(QStringLiteral("Opis")) = QStringLiteral("pierwszy");
    // Leaving a changed row does not write it. Its changes wait for the batch.
    rs.MoveNext();
    rs.Fields(QStringLiteral("Kwota")) = Kwota::zZlotych(7);
    // Without an argument the batch covers all pending rows, so row 1 is written although row 2 is
    // current. Seven zlotys are stored as 70000.
    rs.UpdateBatch();
    EXPECT_EQ(wBazie(QStringLiteral("SELECT Opis FROM Przelewy WHERE Numer = 1")).toString(), QStringLiteral("pierwszy"));
    EXPECT_EQ(wBazie(QStringLiteral("SELECT Kwota FROM Przelewy WHERE Numer = 2")).toLongLong(), 70000);

    // Update writes the current row at once.
    rs.setValue(QStringLiteral("Statut"), 0);
    rs.Update();
    EXPECT_EQ(wBazie(QStringLiteral("SELECT Statut FROM Przelewy WHERE Numer = 2")).toInt(), 0);
    EXPECT_FALSE(rs.maZmiany());
}

// Writing the rows named only, inside the caller's transaction: other pending rows stay
// pending, a refused row writes none of them, and cursors walking the set (a clone among
// them) keep their places across the writes.
TEST_F(RecordsetTest, NamedRowsAreWrittenInTheCallersTransaction) {
    Recordset rs;
    otworz(rs);
    auto klon = rs.Clone();
    klon->MoveLast();
    std::vector<Zakladka> wiersze;
    // All five rows get a pending 5, but payment 4 is left out of the list. The list therefore
    // holds payments 1, 2, 3 and 5, and wiersze[3] means payment 5.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        rs.setValue(QStringLiteral("Statut"), 5);
        if (rs.liczba(QStringLiteral("Numer_przelewu")) != 4) wiersze.push_back(rs.Bookmark());
    }
    rs.MoveFirst();
    rs.MoveNext();
    db.BeginTrans();
    rs.UpdateBatchWTransakcji(std::vector<Zakladka>{wiersze[0], wiersze[1]});
    // The level is still 1, so the write neither committed the caller's transaction nor left a
    // nested one open. Ending it is up to the caller.
    EXPECT_EQ(db.poziomTransakcji(), 1);
    db.CommitTrans();
    // One digit for each row: the two named rows hold 5, and the other three still hold 1 in the
    // table while the set shows 5 for them.
    EXPECT_EQ(wBazie(QStringLiteral("SELECT group_concat(Statut, '') FROM Przelewy")).toString(), QStringLiteral("55111"));
    EXPECT_EQ(rs.liczba(QStringLiteral("Numer_przelewu")), 2);   // the cursors stay where they were
    EXPECT_EQ(klon->liczba(QStringLiteral("Numer_przelewu")), 5);
    EXPECT_TRUE(rs.maZmiany());

    // Row 5 changed by another terminal: rows 3 and 5 are refused together.
    Polaczenie drugie;
    drugie.otworz(plik(), "k", false);
    // The set read 1 in this row, so its pending change no longer starts from what the table
    // holds.
    drugie.wykonaj(QStringLiteral("UPDATE Przelewy SET Statut = 7 WHERE Numer = 5"), {});
    db.BeginTrans();
    EXPECT_BLAD(rs.UpdateBatchWTransakcji(std::vector<Zakladka>{wiersze[2], wiersze[3]}), BladBazy::ZmienionyPrzezInnego);
    // The refusal leaves the caller's transaction open, and the caller rolls it back. The fourth
    // digit group below shows the result: payment 3 stays 1 although nobody else had touched it,
    // and 7 is the other terminal's value.
    db.RollbackTrans();
    EXPECT_EQ(wBazie(QStringLiteral("SELECT group_concat(Statut, '') FROM Przelewy")).toString(), QStringLiteral("55117"));
    // Both refused rows keep their changes, so the user's input is not lost and the write can be
    // tried again or cancelled.
    rs.setAbsolutePosition(3);
    EXPECT_EQ(rs.EditMode(), adEditInProgress);
    rs.MoveLast();
    EXPECT_EQ(rs.EditMode(), adEditInProgress);
    rs.setAbsolutePosition(4);
    EXPECT_EQ(rs.EditMode(), adEditInProgress);   // never named: still pending
    klon->MovePrevious();
    EXPECT_EQ(klon->liczba(QStringLiteral("Numer_przelewu")), 4);
}

TEST_F(RecordsetTest, DeleteIsWrittenByTheBatchOrCancelled) {
    Recordset rs;
    otworz(rs);
    rs.setAbsolutePosition(2);
    rs.Delete();
    // After Delete the cursor stays on the deleted row. The count drops at once, but reading a
    // field throws until the deletion is cancelled or the cursor moves.
    EXPECT_EQ(rs.EditMode(), adEditDelete);
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_BLAD(rs.value(QStringLiteral("Nazwa")), BladRs::WierszUsuniety);
    // Cancelling brings the row back in place and current, so its name can be read without moving.
    rs.CancelBatch();
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_EQ(rs.tekst(QStringLiteral("Nazwa")), QString::fromUtf8("żaba"));

    rs.Delete();
    rs.UpdateBatch(adAffectCurrent);
    rs.MoveNext();   // from the deleted row to the one after it
    EXPECT_EQ(rs.liczba(QStringLiteral("Numer_przelewu")), 3);
    EXPECT_EQ(wBazie(QStringLiteral("SELECT count(*) FROM Przelewy WHERE Numer = 2")).toInt(), 0);
    rs.MoveLast();
    rs.Delete();
    // Update writes a pending deletion just as it writes a change. With the last row gone, the
    // next step leads past the end.
    rs.Update();
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(rs.RecordCount(), 3);
}

TEST_F(RecordsetTest, SecondWriterOfARowIsRefusedAndTheFirstChangeKept) {
    Polaczenie drugie;
    drugie.otworz(plik(), "k", false);
    Recordset a, b;
    otworz(a);
    // Both sets read the row while it still says Kowalski; that shared starting value is what
    // makes the second write a conflict.
    b.Open(drugie, QStringLiteral("SELECT Przelewy.* FROM Przelewy ORDER BY Numer_przelewu"));
    a.setValue(QStringLiteral("Nazwa"), QStringLiteral("Pierwszy"));
    b.setValue(QStringLiteral("Nazwa"), QStringLiteral("Drugi"));
    a.Update();
    // Written out instead of using EXPECT_BLAD because the wording of the error is checked as well
    // as its number.
    try {
        b.Update();
        ADD_FAILURE() << "the second update went through";
    } catch (const BladBazy& e) {
        EXPECT_EQ(e.numer(), BladBazy::ZmienionyPrzezInnego);
        EXPECT_EQ(e.opis(), QStringLiteral(
            "Row cannot be located for updating. Some values may have been changed since it was last read."));
    }
    EXPECT_EQ(wBazie(QStringLiteral("SELECT Nazwa FROM Przelewy WHERE Numer = 1")).toString(), QStringLiteral("Pierwszy"));
    EXPECT_EQ(b.EditMode(), adEditInProgress);   // the refused change stays pending
    // The failed write must not leave a transaction open on its connection, as that could block
    // the other terminal.
    EXPECT_EQ(drugie.poziomTransakcji(), 0);

    // A change of another column of the row does not conflict.
    b.CancelBatch();
    // The refused change is dropped first, and the requery then reads the row as the first writer
    // left it. Without a fresh read a later write of Nazwa would be refused again.
    b.Requery();
    b.setValue(QStringLiteral("Statut"), 3);
    a.setValue(QStringLiteral("Opis"), QStringLiteral("obok"));
    a.Update();
    // This passes although the row has changed since it was read: an update is checked against the
    // columns it changes, here Statut, and the other writer touched Opis.
    b.Update();
    EXPECT_EQ(wBazie(QStringLiteral("SELECT Statut || Opis FROM Przelewy WHERE Numer = 1")).toString(), QStringLiteral("3obok"));

    // Deleting a row that another terminal changed is refused; the batch writes nothing.
    b.MoveNext();
    // This change to row 2 is valid by itself. It is left pending so that it goes into the same
    // batch as the deletion of row 3.
    b.setValue(QStringLiteral("Statut"), 9);
    a.MoveNext();
    a.MoveNext();
    a.setValue(QStringLiteral("Statut"), 4);
    a.Update();
    b.MoveNext();
    b.Delete();
    EXPECT_BLAD(b.UpdateBatch(), BladBazy::ZmienionyPrzezInnego);
    EXPECT_EQ(wBazie(QStringLiteral("SELECT count(*) FROM Przelewy")).toInt(), 5);
    // Row 2 still holds 1, not 9, so one refused row undoes the whole batch. The deletion was
    // refused for a change in a column this set had not touched in that row.
    EXPECT_EQ(wBazie(QStringLiteral("SELECT Statut FROM Przelewy WHERE Numer = 2")).toInt(), 1);
}

TEST_F(RecordsetTest, StoredFormsAndRefusals) {
    Recordset rs;
    otworz(rs);
    rs.setValue(QStringLiteral("Zus"), QStringLiteral("U"));
    // The set pads the value when it is set, so it shows the stored form before anything is
    // written.
    EXPECT_EQ(rs.tekst(QStringLiteral("Zus")), QStringLiteral("U  "));
    EXPECT_BLAD(rs.setValue(QStringLiteral("Zus"), QStringLiteral("ABCD")), BladRs::PoleZaMale);
    // The limit counts characters and not bytes: nine of these letters take two bytes each in
    // UTF-8, 19 bytes in all, and still fit in TEXT(10).
    rs.setValue(QStringLiteral("Nazwa"), QStringLiteral("ĄĆĘŁŃÓŚŹŻa"));   // ten characters fit
    EXPECT_BLAD(rs.setValue(QStringLiteral("Nazwa"), QStringLiteral("12345678901")), BladRs::PoleZaMale);
    // A refused value leaves the earlier one in place, so a caller may catch the error and carry
    // on with the row.
    EXPECT_EQ(rs.tekst(QStringLiteral("Nazwa")), QStringLiteral("ĄĆĘŁŃÓŚŹŻa"));
    rs.setValue(QStringLiteral("Wyslij"), -1);
    EXPECT_EQ(rs.value(QStringLiteral("Wyslij")).toLongLong(), 1);
    rs.setValue(QStringLiteral("Kwota"), QStringLiteral("-12,5"));
    EXPECT_EQ(rs.value(QStringLiteral("Kwota")).toLongLong(), -125000);
    // The type of the argument decides its meaning: text is read as zlotys, so "-12,5" gives
    // -125000, while an integer is taken as units, so 5 is 0,0005.
    rs.setValue(QStringLiteral("Kwota"), qint64(5));
    EXPECT_EQ(rs.kwota(QStringLiteral("Kwota")), Kwota::zJednostek(5));
    // A time of midnight is dropped and the plain date form is stored, the same text that a QDate
    // would give.
    rs.setValue(QStringLiteral("Data_wyslania"), QDateTime(QDate(2026, 3, 15), QTime(0, 0)));
    EXPECT_EQ(rs.tekst(QStringLiteral("Data_wyslania")), QStringLiteral("2026-03-15"));
    rs.setValue(QStringLiteral("Data_wyslania"), QStringLiteral("15.03.2026 10:20:30"));
    EXPECT_EQ(rs.tekst(QStringLiteral("Data_wyslania")), QStringLiteral("2026-03-15 10:20:30"));
    EXPECT_BLAD(rs.setValue(QStringLiteral("Data_wyslania"), QStringLiteral("jutro")), BladRs::NiezgodnyTyp);
    EXPECT_BLAD(rs.setValue(QStringLiteral("Statut"), QStringLiteral("abc")), BladRs::NiezgodnyTyp);
    rs.Update();
    EXPECT_EQ(wBazie(QStringLiteral("SELECT Zus || '|' || Wyslij FROM Przelewy WHERE Numer = 1")).toString(),
              QStringLiteral("U  |1"));

    // Read-only: a read-only set, the column of another table of a join, an expression.
    Recordset ro;
    otworz(ro, true);
    EXPECT_BLAD(ro.setValue(QStringLiteral("Nazwa"), QStringLiteral("x")), BladRs::TylkoDoOdczytu);
    EXPECT_BLAD(ro.AddNew(), BladRs::TylkoDoOdczytu);
    EXPECT_BLAD(ro.Delete(), BladRs::TylkoDoOdczytu);
    Recordset zl;
    // The set writes to the first table of the join. Columns of Hasla and computed ones can be
    // read but not set, whatever alias they carry.
    zl.Open(db, QStringLiteral("SELECT Przelewy.*, Hasla.Operator AS NazwaOperatora, Kwota * 2 AS Podwojna "
                               "FROM Przelewy, Hasla WHERE Przelewy.Operator = Hasla.Numer ORDER BY Numer"));
    EXPECT_EQ(zl.tekst(QStringLiteral("NazwaOperatora")), QStringLiteral("Admin"));
    EXPECT_BLAD(zl.setValue(QStringLiteral("NazwaOperatora"), QStringLiteral("x")), BladRs::TylkoDoOdczytu);
    EXPECT_BLAD(zl.setValue(QStringLiteral("Podwojna"), 1), BladRs::TylkoDoOdczytu);
    zl.setValue(QStringLiteral("Operator"), 2);   // a column of the base table
    zl.Update();
    EXPECT_EQ(wBazie(QStringLiteral("SELECT Operator FROM Przelewy WHERE Numer = 1")).toInt(), 2);
    // Both tables have a column called Operator. The write must reach the one in Przelewy and
    // leave the user's name alone.
    EXPECT_EQ(wBazie(QStringLiteral("SELECT Operator FROM Hasla WHERE Numer = 1")).toString(), QStringLiteral("Admin"));
    Recordset grupa;
    // A grouped row stands for several table rows, so the set turns read-only by itself without
    // being asked.
    grupa.Open(db, QStringLiteral("SELECT Operator, count(*) AS Ile FROM Przelewy GROUP BY Operator"));
    EXPECT_TRUE(grupa.tylkoDoOdczytu());
}

// Values set one after another in a row read, in a row already changed (same size: written
// over in place) and in a new row: growing, shrinking, NULL and back, past 64 KiB and back.
// The set shows the last value of each, the row as read stays the original until written,
// a cancel brings it back, and the write stores exactly the last values.
TEST_F(RecordsetTest, ValuesSetInTurnAreShownKeptApartFromTheOriginalAndWritten) {
    // 70,000 characters exceed the 65,536 of 64 KiB, which forces the long form; a later short
    // value in the same list brings the row back.
    const QString dlugi(70'000, QLatin1Char('d'));
    using Kroki = std::vector<std::pair<const char*, QVariant>>;
    // Each list targets a change of size: two names of nine letters and then one of three, numbers
    // that need one, two and three bytes, a long text between short ones, and several columns in
    // turn, so that a value which grows or shrinks may disturb its neighbours.
    const std::vector<Kroki> ciagi = {
        {{"Nazwa", QStringLiteral("Nowakowsk")}, {"Nazwa", QStringLiteral("Abcdefghi")}, {"Nazwa", QStringLiteral("Abc")}},
        {{"Opis", QStringLiteral("a")}, {"Opis", QStringLiteral("abcdef")}, {"Opis", QString()}, {"Opis", QVariant()},
         {"Opis", QStringLiteral("z")}},
        {{"Operator", 7}, {"Operator", 300}, {"Operator", 301}, {"Operator", 70'000}, {"Operator", 5},
         {"Operator", QVariant()}, {"Operator", 9}},
        {{"Opis", dlugi}, {"Nazwa", QStringLiteral("X")}, {"Nazwa", QStringLiteral("Y")}, {"Opis", QStringLiteral("krótki")},
         {"Nazwa", QStringLiteral("Zet")}},
        {{"Kwota", qint64(1)}, {"Nazwa", QStringLiteral("Ala")}, {"Kwota", qint64(2)}, {"Zus", QStringLiteral("U")},
         {"Kwota", QVariant()}, {"Nazwa", QStringLiteral("Ola")}, {"Zus", QStringLiteral("Z")}},
    };
    const QStringList kolumny{QStringLiteral("Nazwa"), QStringLiteral("Zus"), QStringLiteral("Kwota"),
                              QStringLiteral("Opis"), QStringLiteral("Operator")};
    // Values as text, NULL apart from "", so that the set's and the table's forms compare.
    auto tekst = [](const QVariant& v) { return v.isNull() ? QStringLiteral("<NULL>") : v.toString(); };
    auto wiersz = [&](const Recordset& rs, bool oryginal = false) {
        QStringList w;
        for (const QString& k : kolumny) w << tekst(oryginal ? rs.OriginalValue(k) : rs.value(k));
        return w;
    };
    // The column name goes into the text because SQL cannot bind an identifier; it comes from the
    // fixed list above. The row number is bound.
    auto zBazy = [&](qint64 numer) {
        QStringList w;
        for (const QString& k : kolumny)
            w << tekst(wBazie(QStringLiteral("SELECT %1 FROM Przelewy WHERE Numer = ?").arg(k), {numer}));
        return w;
    };
    for (std::size_t c = 0; c < ciagi.size(); ++c) {
        for (const bool nowy : {false, true}) {
            SCOPED_TRACE(testing::Message() << "ciąg " << c << (nowy ? ", nowy wiersz" : ", wiersz odczytany"));
            Recordset rs;
            otworz(rs);
            if (nowy) rs.AddNew();
            // Read from the set rather than written down, because the table changes between
            // rounds: an added row has no Numer_przelewu, SQLite sorts NULL first, and later
            // rounds therefore open on such a row.
            const QStringList przed = wiersz(rs);
            // Applies the whole list and after each step compares all columns, so damage to a
            // neighbour is caught at the step that did it. The expected text is the set's own
            // form, since "U" in Zus is shown padded. The final state is returned for comparison
            // after the write.
            auto ustawWszystkie = [&] {
                QStringList oczekiwany = przed;
                for (const auto& [kolumna, wartosc] : ciagi[c]) {
                    rs.setValue(QLatin1String(kolumna), wartosc);
                    oczekiwany[kolumny.indexOf(QLatin1String(kolumna))] = tekst(rs.value(QLatin1String(kolumna)));
                    EXPECT_EQ(wiersz(rs), oczekiwany);
                    // Checked for a row that was read, whose original must stay the same through
                    // all steps.
                    if (!nowy) EXPECT_EQ(wiersz(rs, true), przed);
                }
                return oczekiwany;
            };
            ustawWszystkie();
            rs.CancelUpdate();
            if (!nowy) {
                EXPECT_EQ(rs.EditMode(), adEditNone);
                EXPECT_EQ(wiersz(rs), przed);
                // Neither the steps nor the cancel may have reached the table.
                EXPECT_EQ(zBazy(rs.rowid()), przed);
            }
            // The cancel removed the first new row, so the second pass needs another.
            if (nowy) rs.AddNew();
            const QStringList oczekiwany = ustawWszystkie();
            rs.UpdateBatch();
            EXPECT_EQ(wiersz(rs), oczekiwany);
            // For an added row the rowid is known only after the write. It serves as Numer here
            // because in SQLite an INTEGER PRIMARY KEY is the rowid.
            EXPECT_EQ(zBazy(rs.rowid()), oczekiwany);
        }
    }
}

TEST_F(RecordsetTest, RequeryReadsRowsOthersWrote) {
    Recordset rs;
    otworz(rs);
    db.wykonaj(QStringLiteral("INSERT INTO Przelewy (Numer_przelewu, Nazwa) VALUES (0, 'Pierwszy')"));
    // The set holds the rows as they were when it was opened, even against writes on its own
    // connection.
    EXPECT_EQ(rs.RecordCount(), 5);
    rs.Requery();
    EXPECT_EQ(rs.RecordCount(), 6);
    // Number 0 sorts before 1, and the requery ends on the first row, so the new row is current.
    EXPECT_EQ(rs.tekst(QStringLiteral("Nazwa")), QStringLiteral("Pierwszy"));
    // Requery needs an open set; closing does not leave it ready to run the old query again.
    rs.Close();
    EXPECT_BLAD(rs.Requery(), BladRs::ObiektZamkniety);
}

TEST_F(RecordsetTest, ParametersAreBoundNeverSpliced) {
    Recordset rs;
    // Pasted into the text, the first value would make the condition true for the four rows above
    // -1,00. Bound, it is just a name that no row has.
    rs.Open(db, QStringLiteral("SELECT * FROM Przelewy WHERE Nazwa = ? AND Kwota > ?"),
            {QStringLiteral("x' OR '1'='1"), QVariant::fromValue(Kwota::zZlotych(-1))});
    EXPECT_EQ(rs.RecordCount(), 0);
    Recordset r2;
    EXPECT_BLAD(r2.Open(db, QStringLiteral("SELECT * FROM Przelewy WHERE Nazwa = ?")), BladRs::NieprawidlowyArgument);
    r2.Open(db, QStringLiteral("SELECT * FROM Przelewy WHERE Kwota >= ? AND Data_wyslania >= ?"),
            {QVariant::fromValue(Kwota::zZlotych(150)), QDate(2026, 3, 2)});
    // Row 2 alone passes both limits: row 1 is a day too early, row 5 is from February, and rows 3
    // and 4 are below 150.
    EXPECT_EQ(r2.RecordCount(), 1);
}

// Checks the rewrite of query text alone, so it needs neither the fixture nor a database. The key
// is what ties a row of the result to one row of its table.
TEST(DodajKluczTest, KeyGoesOnlyWhereOneRowOfTheBaseTableIsMeant) {
    // An empty tabela means that no key may be added and the query must come back unchanged.
    // Otherwise poczatek is compared with the start of the new text only.
    struct P { const char* sql; const char* tabela; const char* poczatek; };
    // The key uses the alias where there is one, since the real name is not valid in the query
    // then, while tabela still reports the real name. In a join the first table counts. DISTINCT,
    // grouping, totals and UNION merge rows and get no key, but the same words inside a nested
    // SELECT do not matter, as the last case shows.
    const P przypadki[] = {
        {"SELECT Przelewy.* FROM Przelewy WHERE (Numer_transmisji = 0)", "Przelewy",
         "SELECT \"Przelewy\".rowid AS klient_rowid_, Przelewy.*"},
        {"select * from Transmisje order by 1", "Transmisje", "select \"Transmisje\".rowid AS klient_rowid_, *"},
        {"SELECT p.Kwota FROM Przelewy AS p", "Przelewy", "SELECT \"p\".rowid"},
        {"SELECT p.Kwota FROM Przelewy p WHERE p.Kwota > 0", "Przelewy", "SELECT \"p\".rowid"},
        {"SELECT Paczki.*, Hasla.Operator AS N FROM Paczki, Hasla WHERE Paczki.Operator = Hasla.Numer", "Paczki",
         "SELECT \"Paczki\".rowid"},
        {"SELECT ALL Nazwa FROM [Tabela z odstępem]", "Tabela z odstępem", "SELECT ALL \"Tabela z odstępem\".rowid"},
        {"SELECT DISTINCT Nazwa FROM Przelewy", "", ""},
        {"SELECT count(*) FROM Przelewy", "", ""},
        {"SELECT Nazwa FROM Przelewy GROUP BY Nazwa", "", ""},
        {"SELECT Nazwa FROM Przelewy UNION SELECT Nazwa FROM Hasla", "", ""},
        {"SELECT * FROM (SELECT * FROM Przelewy)", "", ""},
        {"PRAGMA table_info(Przelewy)", "", ""},
        {"SELECT Nazwa FROM Przelewy WHERE Numer IN (SELECT count(*) FROM Hasla GROUP BY Numer)", "Przelewy", "SELECT \"Przelewy\""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.sql);
        const auto z = dodajKlucz(QString::fromUtf8(p.sql));
        EXPECT_EQ(z.tabela, QString::fromUtf8(p.tabela));
        EXPECT_EQ(z.zKluczem, *p.tabela != 0);
        if (z.zKluczem) EXPECT_TRUE(z.sql.startsWith(QString::fromUtf8(p.poczatek))) << z.sql.toStdString();
        else EXPECT_EQ(z.sql, QString::fromUtf8(p.sql));
    }
}

// --- Hierarchy -----------------------------------------------------------------------

TEST_F(RecordsetTest, ChildSetFollowsTheParentsCurrentRow) {
    // Lp holds the parent's Numer and kolej the order within it. The rows go in out of order, so
    // the expected a1,a2 depends on both the link and the sorting.
    db.wykonaj(QStringLiteral("CREATE TABLE Linie (Lp INTEGER, kolej INTEGER, Tekst TEXT(20));"
                              "INSERT INTO Linie VALUES (2, 2, 'b2'), (1, 2, 'a2'), (2, 1, 'b1'), (1, 1, 'a1');"));
    Recordset rodzic;
    auto dziecko = std::make_unique<Recordset>(QStringLiteral("Linie"));
    // The parent takes ownership of the child in the next call, so this plain pointer is valid for
    // as long as the parent exists.
    Recordset* d = dziecko.get();
    // The link pairs the parent's Numer with the child's Lp and is set up before either set is
    // opened.
    rodzic.dodajRozdzial(QStringLiteral("Linie"), std::move(dziecko), QStringLiteral("Numer"), QStringLiteral("Lp"));
    rodzic.Open(db, QStringLiteral("SELECT * FROM Przelewy ORDER BY Numer"));
    d->Open(db, QStringLiteral("SELECT * FROM Linie ORDER BY kolej"));
    auto linie = [&] {
        QStringList w;
        Recordset& r = rodzic.Rozdzial(QStringLiteral("linie"));
        // There is no MoveFirst: after the parent moves, the child stands on the first line that
        // belongs to the new row. The loop leaves the child at its end.
        for (; !r.Eof(); r.MoveNext()) w << r.tekst(QStringLiteral("Tekst"));
        return w.join(QLatin1Char(','));
    };
    EXPECT_EQ(linie(), QStringLiteral("a1,a2"));
    rodzic.MoveNext();
    EXPECT_EQ(linie(), QStringLiteral("b1,b2"));
    rodzic.MoveNext();
    // A parent row without lines gives an empty child, not an error and not the lines of the row
    // before.
    EXPECT_EQ(linie(), QString());
    // A row added to the child belongs to the parent's row.
    Recordset& r = rodzic.Rozdzial(QStringLiteral("Linie"));
    r.AddNew();
    r.setValue(QStringLiteral("Tekst"), QStringLiteral("c1"));
    r.Update();
    // The test did not set Lp. The child fills it from the parent's current row, Numer 3.
    EXPECT_EQ(wBazie(QStringLiteral("SELECT Lp FROM Linie WHERE Tekst = 'c1'")).toInt(), 3);
    // Closing the parent closes the child too, but does not destroy it, so the pointer can still
    // be asked.
    rodzic.Close();
    EXPECT_FALSE(d->otwarty());
}

// --- The grid model --------------------------------------------------------------------

TEST_F(RecordsetTest, ModelShowsChosenColumnsAndFollowsTheCursor) {
    Recordset rs;
    otworz(rs);
    // Declared after the set it reads, so it is destroyed first.
    RecordsetModel m(rs);
    EXPECT_EQ(m.columnCount(), rs.FieldsCount());
    // Until columns are chosen the model shows every field. An empty heading falls back to the
    // field's name, as column 3 shows.
    m.ustawKolumny({{QStringLiteral("Nazwa"), QStringLiteral("Odbiorca")},
                    {QStringLiteral("Kwota"), QStringLiteral("Kwota")},
                    {QStringLiteral("Data_wyslania"), QStringLiteral("Data")},
                    {QStringLiteral("Wyslij"), QString()},
                    {QStringLiteral("Numer_przelewu"), QString()}});
    EXPECT_EQ(m.rowCount(), 5);
    EXPECT_EQ(m.columnCount(), 5);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Odbiorca"));
    EXPECT_EQ(m.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Wyslij"));
    auto tekst = [&](int w, int k) { return m.data(m.index(w, k)).toString(); };
    EXPECT_EQ(tekst(0, 1), QStringLiteral("150,00"));
    EXPECT_EQ(tekst(2, 1), QStringLiteral("-2,00"));
    EXPECT_EQ(tekst(4, 1), QStringLiteral("9 999,00"));   // as the boxes show an amount
    // This row is stored with the time 10:00:00, and the grid shows its date alone.
    EXPECT_EQ(tekst(3, 2), QStringLiteral("2026-03-15"));
    EXPECT_EQ(tekst(0, 3), QStringLiteral("Tak"));
    EXPECT_EQ(tekst(1, 3), QStringLiteral("Nie"));
    EXPECT_EQ(tekst(1, 4), QStringLiteral("2"));
    EXPECT_EQ(tekst(1, 0), QString::fromUtf8("żaba"));

    EXPECT_EQ(m.biezacyWiersz(), 0);
    // Starts at a number that is no row index, so a signal that does not come is noticed.
    int zgloszony = -2;
    // The lambda runs directly inside the emitting call, so the number can be read right after the
    // action that caused it.
    QObject::connect(&m, &RecordsetModel::biezacyWierszZmieniony, [&](int w) { zgloszony = w; });
    // Grid rows count from 0, so row 3 is payment 4. The call moves the set's cursor as well as
    // the grid's.
    m.ustawBiezacyWiersz(3);
    EXPECT_EQ(zgloszony, 3);
    EXPECT_EQ(rs.liczba(QStringLiteral("Numer_przelewu")), 4);

    // After a requery that brings a row, and under a filter, the model follows.
    db.wykonaj(QStringLiteral("INSERT INTO Przelewy (Numer_przelewu, Nazwa, Kwota) VALUES (9, 'Nowy', 10000)"));
    rs.Requery();
    // Requery put the set back on its first row, and the refresh passes that on, which is why row
    // 0 is reported.
    m.odswiez();
    EXPECT_EQ(m.rowCount(), 6);
    EXPECT_EQ(zgloszony, 0);
    rs.setFilter(QStringLiteral("Kwota >= 100"));
    m.odswiez();
    // Amounts of 150, 150,50 and 9999 pass. The row just added holds 10000 units, which is one
    // zloty, and falls out.
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(tekst(2, 0), QStringLiteral("Ćma"));
    rs.Close();
    // A model over a closed set reports no rows instead of throwing.
    m.odswiez();
    EXPECT_EQ(m.rowCount(), 0);
}

} // namespace
