// The printouts of currency orders: the order form's lines and the list's pages.
#include "BazaZlecenDewizowych.h"
#include "orders/ZlecenieDewizoweWydruk.h"

#include <gtest/gtest.h>

namespace klient::test {
namespace {

using namespace zlecenia;

// Printing goes to a recording printer, whose lines and calls the tests read back through d.
class WydrukZlecenTest : public BazaZlecenTest {
protected:
    void SetUp() override {
        BazaZlecenTest::SetUp();
        G().NazwaKlienta1 = QStringLiteral("FIRMA TESTOWA");
        // Installed after the base setup and before any printing, so the functions under test
        // write into this recorder.
        d = &zainstalujDrukarkeRejestrujaca();
    }
    // The lines of the form after the header (the header's lines end with the title's).
    QStringList trescFormularza() const {
        // Finds the first frame line with two columns, such as +---+---+; the indexes used in the
        // tests count from it, independent of the header's length.
        const int od = d->linie.indexOf(QRegularExpression(QStringLiteral("^\\+-+\\+-+\\+$")));
        return d->linie.mid(od);
    }
    DrukarkaRejestrujaca* d = nullptr;
};

TEST_F(WydrukZlecenTest, OrderFormLines) {
    // 12345000 ten-thousandths prints as 1 234,50. The bank's second line has 50 characters, 15
    // more than a column holds, to force a wrap.
    zlecenie({{"Kwota", 12345000},
              {"Nazwa_bank_ot_2", QString(35, QLatin1Char('A')) + QString(15, QLatin1Char('B'))},
              {"Tekst_1", "UWAGA"},
              {"Opis", "ZREALIZOWANE"}});
    db::Recordset& rs = kolejka();
    DrukujZlecenieZagraniczne(rs);

    EXPECT_EQ(d->rozmiar, 10);
    EXPECT_TRUE(d->linie.contains(QString(20, QLatin1Char(' ')) + QStringLiteral("Zlecenie polecenia wypłaty za granicę ")));
    const QStringList l = trescFormularza();
    ASSERT_EQ(l.size(), 38);
    // The framed part is two columns of 37 characters with three bars: 37 * 2 + 3 = 77.
    for (int i = 0; i <= 23; ++i) EXPECT_EQ(l[i].size(), 77) << i << l[i].toStdString();
    EXPECT_EQ(l[1], QStringLiteral("| Kwota: ") + QString(10, QLatin1Char(' ')) + QStringLiteral("1 234,50 EUR       |  Data waluty:                       |"));
    EXPECT_EQ(l[3], "| Zleceniodawca płatności:            | Beneficjent:                        |");
    // The sender comes from the order's own row, not from the client name set in the fixture,
    // which is shorter.
    EXPECT_EQ(l[4], "| FIRMA TESTOWA SP. Z O.O.            | MUSTER GMBH                         |");
    EXPECT_EQ(l[14], "| Obciążyć rachunek:                  |                                     |");
    EXPECT_EQ(l[17], "| Prosimy płacić:                     | COBADEFFXXX                         |");
    // The execution mode shares this row with the first 35 characters of the bank's name. The
    // other 15 follow on the next row, padded to the full column, and the row after that stays
    // blank.
    EXPECT_EQ(l[18], "|                   normalna          | " + QString(35, QLatin1Char('A')) + " |");
    EXPECT_EQ(l[19], "|                                     | " + QString(15, QLatin1Char('B')) + QString(20, QLatin1Char(' ')) + " |");
    EXPECT_EQ(l[20], "|                                     | " + QString(35, QLatin1Char(' ')) + " |");
    // The two cost flags are printed separately: this order has only the foreign one set, so the
    // crosses stand on opposite sides.
    EXPECT_EQ(l[24], "Koszty i prowizje pokrywa:     [ ] beneficjent     [X] zleceniodawca ");
    EXPECT_EQ(l[25], "Koszty i prowizje banku zagr.: [X] beneficjent     [ ] zleceniodawca ");
    EXPECT_EQ(l[28], "       UWAGA                              ");
    EXPECT_EQ(l[33], "ZREALIZOWANE");
    EXPECT_EQ(l[36].size(), 76);
    EXPECT_EQ(l[37], "ZLECENIODAWCY                                                Sporządził");
    // The print job must be closed exactly once.
    EXPECT_EQ(d->wywolania.count(QStringLiteral("koniec")), 1);
}

TEST_F(WydrukZlecenTest, ExecutionModeLine) {
    struct Przypadek {
        QVariant tryb;
        const char* tekst;
    };
    // Only 4 and 3 have texts of their own; 2, 0 and a null mode all print as "normalna".
    for (const Przypadek& c : {Przypadek{4, "dziś"}, Przypadek{3, "jutro"}, Przypadek{2, "normalna"}, Przypadek{0, "normalna"},
                               Przypadek{QVariant(), "normalna"}}) {
        // Old orders and recorded lines are removed in each round, so the queue has a single order
        // and row 18 belongs to this printout.
        sql(QStringLiteral("DELETE FROM Zlecenia"));
        zlecenie({{"TypPlatnosci", c.tryb}});
        d->linie.clear();
        DrukujZlecenieZagraniczne(kolejka());
        EXPECT_TRUE(trescFormularza()[18].startsWith(QStringLiteral("|                   ") + QString::fromUtf8(c.tekst) + QLatin1Char(' ')))
            << c.tekst;
    }
}

TEST_F(WydrukZlecenTest, NothingWithoutACurrentOrder) {
    db::Recordset& rs = kolejka();
    DrukujZlecenieZagraniczne(rs);
    // Not a single printer call is made, so no empty page can come out.
    EXPECT_TRUE(d->wywolania.isEmpty());
}

TEST_F(WydrukZlecenTest, ListPagesOfTwelveOrders) {
    // Order 1 is 0,50 and the others are 12 345 678,00; in ten-thousandths that is 123456780000,
    // too big for 32 bits, hence qint64.
    for (int n = 1; n <= 25; ++n) zlecenie({{"Numer_przelewu", n}, {"Kwota", n == 1 ? qint64(5000) : qint64(123456780000)}});
    db::Recordset& rs = kolejka();
    // Printing walks through all the rows, so the recordset is put on order 7 first to see that it
    // comes back there.
    rs.Find(QStringLiteral("Numer_przelewu = ?"), {7});
    DrukujListeZlecen(rs, QStringLiteral("Zlecenia przygotowane do wysłania "));

    EXPECT_EQ(rs.liczba(QStringLiteral("Numer_przelewu")), 7);
    const QStringList& l = d->linie;
    EXPECT_TRUE(l.contains(QString(38, QLatin1Char(' ')) + QStringLiteral("Zlecenia przygotowane do wysłania ")));
    // 25 orders make pages of 12, 12 and 1. The two full pages end with a number and a page break,
    // while the last one ends with the count of orders.
    EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral("^Strona: "))), (QStringList{"Strona: 1", "Strona: 2"}));
    EXPECT_EQ(d->wywolania.count(QStringLiteral("nowa strona")), 2);
    EXPECT_TRUE(l.contains(QStringLiteral("Liczba zleceń: 25")));
    // The rows below are addressed from h, the first column heading, with the frame line just
    // above it.
    int h = 0;
    while (h < l.size() && !l[h].startsWith(QStringLiteral("| Zlecenie "))) ++h;
    ASSERT_GT(h, 0);
    EXPECT_EQ(l[h], "| Zlecenie                          | Kwota i tytuł zlecenia            | Na dobro                          |");
    // Pads with blanks on the right but never cuts, so a longer text would push the bars out of
    // place.
    auto pas = [](const QString& t, int n) { return t.leftJustified(n, QLatin1Char(' ')); };
    // The number is padded to 13 characters with its bar, and the date then fills the first column
    // up to 36.
    EXPECT_EQ(l[h + 2], pas(pas(QStringLiteral("| 1"), 13) + QStringLiteral("Data: 2026-03-15"), 36) + QLatin1Char('|') +
                            pas(QStringLiteral("   0,50 EUR"), 35) + QLatin1Char('|') + pas(QStringLiteral("MUSTER GMBH"), 35) +
                            QLatin1Char('|'));
    EXPECT_EQ(l[h + 6].right(37), QLatin1Char('|') + pas(QStringLiteral("Autoryzacja:   /  "), 35) + QLatin1Char('|'));
    // Orders start six lines apart, at h + 2 and h + 8.
    EXPECT_TRUE(l[h + 8].startsWith(QStringLiteral("| 2          Data: 2026-03-15       | 12 345 678,00 EUR")));
    // Three columns of 35 and four bars: 35 * 3 + 4 = 109.
    for (int i = h - 1; i < h + 8; ++i) EXPECT_EQ(l[i].size(), 109) << i;
    // Page 1 ends after its twelfth order with the frame, three empty lines and its number.
    const int s1 = l.indexOf(QStringLiteral("Strona: 1"));
    EXPECT_EQ(l.mid(s1 - 4, 4), (QStringList{l[h - 1], "", "", ""}));
    // The next page repeats the frame and the headings right after the page number.
    EXPECT_EQ(l.mid(s1 + 1, 2), (QStringList{l[h - 1], l[h]}));
}

} // namespace
} // namespace klient::test
