// The framed lists of the history and of the current operations, line by line.
#include "BazaWydrukow.h"
#include "statements/WydrukListyOperacji.h"

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::test;
using namespace klient::wyciagi;

namespace {

// Tests book rows with op() or biezaca(), call a print function, then compare what drukarka
// recorded as printed lines and what dialogi recorded as messages. The print functions take
// rachunki() on its current row, so the fixture has to leave it on the account under test.
class WydrukListyOperacjiTest : public BazaWydrukowTest {
protected:
    // The base SetUp comes first because sql() needs its database. The account row is changed
    // before lista() and Find() make it the current one.
    void SetUp() override {
        BazaWydrukowTest::SetUp();
        // The page header needs all four name lines of the account.
        sql(QStringLiteral("UPDATE Rachunki SET Nazwa_nadawcy_3 = '', Nazwa_nadawcy_4 = '' WHERE NrRach = 1"));
        lista();
        rachunki().Find(QStringLiteral("NrRach = ?"), {1});
    }
    // Between the bars the columns are 8, 14, 14, 39 and 39 wide. tabela() cuts at the first line
    // equal to this frame; if none matches, indexOf gives -1 and mid(-1) returns the whole
    // printout, so the comparison fails visibly.
    const QString ramka = QStringLiteral("+--------+--------------+--------------+---------------------------------------+"
                                         "---------------------------------------+");
    // The lines after the page header's.
    QStringList tabela() const { return drukarka->linie.mid(drukarka->linie.indexOf(ramka)); }
};

TEST_F(WydrukListyOperacjiTest, HistoryOfARange) {
    op("2026-03-01", 1, 5000, 5000);   // before the range
    op("2026-03-02", 1, 0, 5000, {{"Tytul_1", "ZEROWA"}, {"Nazwa_nadawcy_1", "NADAWCA"}});
    op("2026-03-03", 1, -123456, -118456,
       {{"Tytul_1", QString(35, 'T')}, {"Tytul_2", "DALEJ"}, {"Nazwa_odbiorcy_1", "ODBIORCA"}, {"Nazwa_nadawcy_1", "JA"}});
    op("2026-03-04", 1, 100, -118356);   // after the range
    auto& h = historia();
    // The cursor is parked on the second row, 2 March, so the last check can tell a restored
    // position from one left where printing stopped.
    h.MoveFirst();
    h.MoveNext();
    DrukujListeOperacji(h, rachunki(), QDate(2026, 3, 2), QDate(2026, 3, 3));

    const QString tytul = QStringLiteral("Historia zapisów księgowych 11102010260000042270201111 za okres 2026-03-02 2026-03-03");
    EXPECT_EQ(drukarka->linie.mid(0, 2), QStringList({QString(), QString("FIRMA FIRMA").leftJustified(71) + "2026-03-15 10:20:30"}));
    // The title is centred in 90 columns. It is 85 characters long, so integer division gives (90
    // - 85) / 2 = 2 leading blanks.
    EXPECT_TRUE(drukarka->linie.contains(sp((90 - tytul.size()) / 2) + tytul));
    // The zero amount takes its counterparty from the sender, the negative one from the recipient
    // even though a sender is set. Titles are joined without a blank and cut at 39: 35 T's leave
    // room for "DALE". The rows outside the range add nothing to the turnovers.
    QStringList o{ramka,
                  "|Data    |Kwota         |Saldo końcowe |Tytułem                                |Kontrahent                             |",
                  ramka,
                  "|26-03-02|" + sp(10) + "0,00|" + sp(9) + "50,00|" + QString("ZEROWA").leftJustified(39) + "|" +
                      QString("NADAWCA").leftJustified(39) + "|",
                  "|26-03-03|" + sp(5) + "-1 234,56|" + sp(5) + "-1 184,56|" + QString(35, 'T') + "DALE|" +
                      QString("ODBIORCA").leftJustified(39) + "|",
                  ramka,
                  "Obroty MA " + sp(14) + "0,00",
                  "Obroty WN " + sp(9) + "-1 234,56",
                  QString(), QString(), QString(),
                  sp(80) + "....................",
                  sp(80) + "    (sporządził)"};
    // Blank lines push the page number to the foot. The counter starts at 8, two rows and the
    // seven lines from "Obroty MA" to the signature bring it to 17, and 54 blanks take it to 71.
    for (int i = 8 + 2 + 7; i < 71; ++i) o << QString();
    o << sp(40) + " strona - 1";
    const QStringList t = tabela();
    EXPECT_EQ(t.size(), o.size());
    // value(i) yields an empty string past the end, so a printout that is too short reports
    // mismatches instead of crashing.
    for (int i = 0; i < o.size(); ++i) EXPECT_EQ(t.value(i).toStdString(), o[i].toStdString()) << i;
    EXPECT_EQ(drukarka->wywolania.last(), QStringLiteral("koniec"));
    EXPECT_EQ(dialogi->teksty(), QStringList{"Suma operacji za okres\r2026-03-02 - 2026-03-03\rwynosi: \r\rMA " + sp(16) +
                                             "0,00\rWN " + sp(11) + "-1 234,56"});
    EXPECT_EQ(h.data("Data_ksiegowania"), QDate(2026, 3, 2));   // the row comes back
}

// The counter starts at 8 on the first page and at 0 after a break, and a break comes
// when it is above 70 before a line.
TEST_F(WydrukListyOperacjiTest, PagesBreakByTheLineCounter) {
    // The 140 daily rows run from 1 October 2025 to 17 February 2026, all inside the printed
    // range. Both years start with 2, so "|2" below counts rows but not headings or frames.
    for (int i = 0; i < 140; ++i) op(QDate(2025, 10, 1).addDays(i).toString(Qt::ISODate), 1, 100, 100 * (i + 1));
    auto& h = historia();
    h.MoveFirst();
    DrukujListeOperacji(h, rachunki(), QDate(2025, 1, 1), QDate(2026, 12, 31));
    std::vector<int> strony{0};
    QStringList numery;
    for (const QString& w : drukarka->wywolania) {
        // A page break is recorded as a call of its own, so the vector starts with an entry for
        // page one.
        if (w == QLatin1String("nowa strona")) strony.push_back(0);
        if (w.startsWith(QLatin1String("linia |2"))) ++strony.back();
        if (w.contains(QLatin1String(" strona - "))) numery << w.mid(6);
    }
    // Page one takes rows while the counter goes from 8 to 70, which is 63; page two goes from 0
    // to 70, which is 71; the remaining 6 go on page three.
    EXPECT_EQ(strony, (std::vector<int>{63, 71, 6}));
    // The number is indented 30 on pages ended by a break and 40 on the last one.
    EXPECT_EQ(numery, QStringList({sp(30) + " strona - 1", sp(30) + " strona - 2", sp(40) + " strona - 3"}));
}

TEST_F(WydrukListyOperacjiTest, NoPrinterIsReportedAndTheRowComesBack) {
    op("2026-03-02", 1, 100, 100);
    op("2026-03-03", 1, 100, 200);
    auto& h = historia();
    h.MoveLast();
    installDrukarka(nullptr);
    DrukujListeOperacji(h, rachunki(), QDate(2026, 3, 1), QDate(2026, 3, 3));
    EXPECT_TRUE(dialogi->teksty().contains(QStringLiteral("Brak zainstalowanej drukarki")));
    EXPECT_EQ(h.data("Data_ksiegowania"), QDate(2026, 3, 3));
}

TEST_F(WydrukListyOperacjiTest, CurrentOperations) {
    const QString a = QLatin1String(A);
    biezaca(a, -10000, {{"Tytul_1", "OPŁATA"}, {"Nazwa_odbiorcy_1", "URZĄD"}});
    biezaca(a, 25000, {{"Tytul_1", "WPŁYW"}, {"Nazwa_nadawcy_1", "KLIENT"}});
    biezaca(QLatin1String(B), 99900);
    auto& b = db::Env().rsdatBiezace();
    db::Env().datBiezace();
    // The filter keeps the 999,00 booked on the other account out of the rows and the totals.
    b.setFilter(QStringLiteral("Rachunek = ?"), {a});
    DrukujOperacjeBiezace(b, rachunki());
    const QString r = QStringLiteral("+--------------------+-----+-----------------------------------------+"
                                     "----------------------------------------+");
    const QStringList l = drukarka->linie.mid(drukarka->linie.indexOf(r));
    ASSERT_GE(l.size(), 10);
    EXPECT_EQ(l[1], "| Kwota              | Wal.| Tytułem                                 |Kontrahent                              |");
    EXPECT_EQ(l[3], "|" + sp(12) + "-100,00 | PLN | " + QString("OPŁATA").leftJustified(40) + "|" +
                        QString("URZĄD").leftJustified(40) + "|");
    EXPECT_EQ(l[4].size(), 111);
    // The closing balance is 10,00 above the operations' net of 150,00, so it is not the turnover
    // alone. Turnovers are right-aligned in 18 columns, the balance in 20.
    EXPECT_EQ(l.mid(5, 4), QStringList({r, "Obroty MA     " + sp(12) + "250,00", "Obroty WN     " + sp(11) + "-100,00",
                                         "Saldo końcowe " + sp(14) + "160,00"}));
    EXPECT_EQ(l[12], sp(60) + "....................");
    EXPECT_EQ(l.last(), sp(30) + " strona - 1");
    EXPECT_EQ(dialogi->teksty(),
              QStringList{"Suma operacji bieżących wynosi: \r\r\rMA " + sp(14) + "250,00\rWN " + sp(13) + "-100,00"});
}

} // namespace
