// The base tables of a new database, the opening's two repairs, and the table rebuild
// that stands in for dropping a column or adding a counter.
#include "BazaTestowa.h"

#include "common/base/Bledy.h"
#include "db/Schemat.h"

using namespace klient;
using namespace klient::test;

namespace {

using SchematTest = BazaTestowa;

TEST_F(SchematTest, BaseTablesAreEmptyWithOrdinaryIndexesAndRepairsAddWhatIsMissing) {
    db::ZalozBaze(p);
    const OpisSchematu baza = opisSchematu(p);
    EXPECT_EQ(baza.size(), 16u);
    int kolumn = 0, indeksow = 0;
    for (const auto& [t, b] : baza) {
        // The description puts the table's name on its first line, then one line for each column
        // and index, so mid(1) leaves just the lines to count. SkipEmptyParts drops the empty
        // piece after the final line break.
        const QStringList linie = QString::fromStdString(b).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1);
        for (const QString& l : linie) {
            if (l.contains(QLatin1String("index "))) {
                ++indeksow;
                EXPECT_FALSE(l.contains(QLatin1String("unique"))) << l.toStdString();
            } else {
                ++kolumn;
            }
        }
        EXPECT_EQ(wartosc(QStringLiteral("SELECT count(*) FROM ") + db::cytuj(t)).toInt(), 0) << t.toStdString();
    }
    EXPECT_EQ(kolumn, 284);
    EXPECT_EQ(indeksow, 16);
    EXPECT_FALSE(p.kolumny(QStringLiteral("Autoryzacje")).contains(QStringLiteral("Dlugosc_pinu")));

    // The result does not report the added column: this call returns false although it appends
    // Dlugosc_pinu. It returns true below, where the missing Wersja table has to be made again.
    EXPECT_FALSE(db::NaprawBaze(p));
    EXPECT_EQ(p.kolumny(QStringLiteral("Autoryzacje")).last(), QStringLiteral("Dlugosc_pinu"));
    p.wykonaj(QStringLiteral("DROP TABLE Wersja"));
    EXPECT_TRUE(db::NaprawBaze(p));
    EXPECT_EQ(p.kolumny(QStringLiteral("Wersja")), QStringList{QStringLiteral("Wersja")});
    EXPECT_EQ(wartosc(QStringLiteral("SELECT count(*) FROM Wersja")).toInt(), 0);
    EXPECT_FALSE(db::NaprawBaze(p));
    // The repair has run three times by now, so a count of 1 shows that it does not add the column
    // again.
    EXPECT_EQ(p.kolumny(QStringLiteral("Autoryzacje")).count(QStringLiteral("Dlugosc_pinu")), 1);
}

TEST_F(SchematTest, RebuildKeepsRowsIndexesAndTheCounterSequence) {
    using namespace db::kol;
    db::utworzTabele(p, QStringLiteral("T"), {tekst("A", 5, true), calk("B"), znaki("C", 3), db::licznik("Lp")});
    db::utworzIndeks(p, QStringLiteral("T"), QStringLiteral("a"), {QStringLiteral("A")});
    // The counter gives these rows Lp 1, 2 and 3. Deleting 'z' next leaves 2 as the highest number
    // present while the sequence still remembers 3.
    for (const char* a : {"x", "y", "z"}) wstaw("T", {{"A", a}, {"B", 7}, {"C", "q"}});
    p.wykonaj(QStringLiteral("DELETE FROM T WHERE A = 'z'"));

    // Both names are in lower case on purpose: they must find T and B whatever the case, and the
    // rebuilt table must keep its own spelling.
    db::usunKolumne(p, QStringLiteral("t"), QStringLiteral("b"));
    EXPECT_EQ(p.kolumny(QStringLiteral("T")), QStringList({"A", "C", "Lp"}));
    EXPECT_EQ(odczytaj("SELECT group_concat(Lp || A || C) FROM T"), "1xq,2yq");
    EXPECT_EQ(opisSchematu(p).at(QStringLiteral("T")),
              "T\n  A TEXT(5) NOT NULL COLLATE PL\n  C CHAR(3) COLLATE PL\n  Lp INTEGER PRIMARY KEY AUTOINCREMENT\n"
              "  index T_a (A)\n");
    wstaw("T", {{"A", "w"}});
    // A rebuild that copied the rows but lost the sequence would give 3 here, one above the
    // highest row left.
    EXPECT_EQ(odczytaj("SELECT max(Lp) FROM T"), "4");   // 3 was handed out before

    // Like the engine the program grew up with: no dropping an indexed or missing column,
    // one counter a table; the table stays as it was.
    const OpisSchematu przed = opisSchematu(p);
    // A is refused because index T_a covers it.
    EXPECT_THROW(db::usunKolumne(p, QStringLiteral("T"), QStringLiteral("a")), BladBazy);
    EXPECT_THROW(db::usunKolumne(p, QStringLiteral("T"), QStringLiteral("brak")), BladBazy);
    EXPECT_THROW(db::dodajKolumne(p, QStringLiteral("T"), db::licznik(QStringLiteral("Drugi"))), BladBazy);
    EXPECT_EQ(przed, opisSchematu(p));
    // A refused change must also close any transaction it opened, or later writes would land
    // inside it.
    EXPECT_EQ(p.poziomTransakcji(), 0);

    // Values copied into a fixed-length column are padded; nulls stay null.
    wstaw("T", {{"A", "v"}, {"C", QVariant()}});
    db::kopiujKolumne(p, QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("A"));
    // The separator makes the padding visible: 'x' becomes 'x' and two spaces in CHAR(3).
    EXPECT_EQ(odczytaj("SELECT group_concat(C, '|') FROM T"), "x  |y  |w  |v  ");
    db::dodajKolumne(p, QStringLiteral("T"), tekst("E", 2));
    db::dodajKolumne(p, QStringLiteral("T"), znaki("D", 2));
    db::kopiujKolumne(p, QStringLiteral("T"), QStringLiteral("D"), QStringLiteral("E"));
    // E was just added and holds only nulls. count(D) skips nulls, so 0 proves that none was
    // turned into two spaces.
    EXPECT_EQ(wartosc(QStringLiteral("SELECT count(D) FROM T")).toInt(), 0);
}

} // namespace
