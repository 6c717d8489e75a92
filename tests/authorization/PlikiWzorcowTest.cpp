// Pattern set files: written and read back, and a damaged or missing file changes nothing.
#include "BazaAutoryzacji.h"
#include "authorization/PlikiWzorcow.h"
#include "authorization/WzorceAutoryzacji.h"
#include "ScriptedDialogs.h"
#include "WstawWiersz.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace klient;
using namespace klient::autoryzacja;
using namespace klient::test;

namespace {

class PlikiWzorcowTest : public BazaAutoryzacjiTest {
protected:
    // Person 1 gets two rows, one in the general set (account 0) with K1 and K15 and one for
    // account 4 with K3. The comma in the name of person 2 and the empty texts of person 3 are the
    // awkward values for a comma-separated file.
    void SetUp() override {
        BazaAutoryzacjiTest::SetUp();
        G().NumerKlienta = 13;
        osoba(1, QStringLiteral("Anna Łącka"), QStringLiteral("11111"), 0, {1, 15});
        osoba(2, QStringLiteral("Bogdan, syn"), QStringLiteral("22222"), 0, {2});
        WstawWiersz(baza(), QStringLiteral("Autoryzacje"), {{"Numer", 3}, {"Nazwa", ""}, {"NrRach", 0}, {"Typx", ""}});
        osoba(1, QStringLiteral("Anna Łącka"), QStringLiteral("11111"), 4, {3});
        // The condition names no account, so both rows of person 1 are changed.
        sql(QStringLiteral("UPDATE Autoryzacje SET Dlugosc_pinu = 5, Nazwisko = 'Łącka', Imie = 'Anna' WHERE Numer = 1"));
    }
    // Flattens each row to a text line, so one comparison covers them all. A null PIN length reads
    // as 0; Nazwisko and Imie are left out, so a change in those goes unseen here.
    QString stan() {
        QStringList l;
        for (const auto& o : CzytajOsoby(baza())) {
            QString k;
            for (bool b : o.K) k += b ? QLatin1Char('1') : QLatin1Char('0');
            l << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(o.Numer).arg(o.Nazwa.trimmed(), o.Typx).arg(o.NrRach).arg(k).arg(o.Dlugosc_pinu.value_or(0));
        }
        return l.join(QLatin1Char('\n'));
    }
};

} // namespace

TEST_F(PlikiWzorcowTest, ZapisIOdczyt) {
    const QString wzr = ZapiszPlikiWzorcow(baza(), katalog() + QStringLiteral("/w13"));
    EXPECT_EQ(wzr, katalog() + QStringLiteral("/w13.wzr"));
    QFile f(wzr);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Splitting at '\n' alone leaves '\r' at the end of each row, which is why the expected rows
    // carry it.
    const QList<QByteArray> linie = f.readAll().split('\n');
    ASSERT_EQ(linie.size(), 4);   // three rows of the general set and the end
    // The comma in the name becomes a space beside the one already there, hence two. Twelve flags
    // follow, K1 to K12, here with only K2 set.
    EXPECT_EQ(linie[1], QByteArrayLiteral("\"Bogdan  syn\",F,T,F,F,F,F,F,F,F,F,F,F,\"    13\",2,\"22222ABCDEFGHIJKLMNO\",\r"));
    EXPECT_EQ(linie[2], QByteArrayLiteral("\"\",F,F,F,F,F,F,F,F,F,F,F,F,\"    13\",3,\"\",0\r"));
    ASSERT_TRUE(QFile::exists(katalog() + QStringLiteral("/w13.wz2")));
    QFile f2(katalog() + QStringLiteral("/w13.wz2"));
    ASSERT_TRUE(f2.open(QIODevice::ReadOnly));
    const QByteArray wz2 = f2.readAll();
    EXPECT_TRUE(wz2.contains(",\"    13\",3,\"\",0,0\r\n"));
    // The literal is split because a hex escape takes every hex digit that follows: in one piece,
    // the c of "cka" would be read as part of \x86.
    EXPECT_TRUE(wz2.contains(",5,0,\x9c\x86" "cka,Anna,"));   // the surname in Mazovia

    const QString przed = stan();
    // A pattern file: per-account sets gone, K13 to K20 cleared.
    sql(QStringLiteral("UPDATE Autoryzacje SET Nazwa = 'X', K5 = 1"));
    EXPECT_EQ(WczytajPlikWzorcow(baza(), wzr), 3);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM Autoryzacje WHERE NrRach <> 0")).toLongLong(), 0);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT K15 FROM Autoryzacje WHERE Numer = 1")).toLongLong(), 0);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Nazwa FROM Autoryzacje WHERE Numer = 2")).toString(), QStringLiteral("Bogdan  syn"));
    // The detailed file brings every set back as it was (names without commas).
    EXPECT_EQ(WczytajPlikWzorcow(baza(), katalog() + QStringLiteral("/w13.wz2")), 4);
    // The comma was lost on writing, so that is the one difference expected; K15 and the account 4
    // row must be back.
    QString oczekiwany = przed;
    oczekiwany.replace(QStringLiteral("Bogdan, syn"), QStringLiteral("Bogdan  syn"));
    EXPECT_EQ(stan(), oczekiwany);
}

TEST_F(PlikiWzorcowTest, UszkodzonyPlikNiczegoNieZmienia) {
    const QString przed = stan();
    struct Przypadek { const char* opis; QByteArray tresc; };
    // In the last case the first line is well formed and would rename person 1 to Anna, while the
    // second has one field too many. The state stays equal only if the first line is not kept
    // either.
    const Przypadek przypadki[] = {
        {"bez przecinka", QByteArrayLiteral("\"Anna\" T T T T T T T T T T T T\r\n")},
        {"numer nie liczba", QByteArrayLiteral("\"Anna\",T,F,F,F,F,F,F,F,F,F,F,F,\"    13\",x1,\"\",0\r\n")},
        {"za krotkie flagi", QByteArrayLiteral("\"Anna\",T,F,F\r\n")},
        {"dobry, potem zly", QByteArrayLiteral("\"Anna\",T,F,F,F,F,F,F,F,F,F,F,F,\"    13\",1,\"\",0\r\n"
                                               "\"Ewa\",T,F,F,F,F,F,F,F,F,F,F,F,\"    13\",1,\"\",0,X\r\n")},
    };
    for (const auto& p : przypadki) {
        const QString s = katalog() + QStringLiteral("/zly.wzr");
        QFile f(s);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(p.tresc);
        f.close();
        EXPECT_THROW(WczytajPlikWzorcow(baza(), s), BladFormatu) << p.opis;
        EXPECT_EQ(stan(), przed) << p.opis;
    }
    EXPECT_THROW(WczytajPlikWzorcow(baza(), katalog() + QStringLiteral("/brak.wzr")), BladPliku);
    EXPECT_EQ(stan(), przed);
    // None of the five failed loads leaves a journal entry.
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM Dziennik")).toLongLong(), 0);
}
