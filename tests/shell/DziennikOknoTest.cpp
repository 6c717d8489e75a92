// The journal window: the printout of a date range, the search for a day, and refresh.
#include "OknaShell.h"
#include "common/Dziennik.h"
#include "shell/formy/DziennikOkno.h"

#include <QDateEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace klient;
using namespace klient::test;
using shell::frmDziennik;

namespace {

// Journal entries are written under a clock set to chosen days, and then printed, searched or
// refreshed through the window or through the print function directly. The printer is a recorder,
// so the layout is checked line by line. Each test writes its entries first and calls
// datDziennik() before it reads the record set or opens the window. Modal dialogs are answered by
// functions queued beforehand, since the click that opens a dialog returns only after the dialog
// has closed.
class DziennikOknoTest : public OknaShellTest {
protected:
    void SetUp() override {
        OknaShellTest::SetUp();
        // The recorder is installed for every test; the test without a printer replaces it
        // afterwards.
        drukarka = &zainstalujDrukarkeRejestrujaca();
    }
    // All entries of one call carry the time 08:00:00 and are numbered from 1 again. The clock
    // then returns to 2026-03-15 10:20:30, so the rest of the test runs on a fixed day later than
    // the entries.
    void wpisy(const QDate& dzien, int ile) {
        ustawZegar(QDateTime(dzien, QTime(8, 0)));
        for (int i = 0; i < ile; ++i) Do_Dziennika(QStringLiteral("Wpis %1").arg(i + 1));
        ustawZegar(QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30)));
    }
    // The lines printed after the page header (which ends with the title and two empty lines).
    QStringList poNaglowku() const {
        const QStringList& l = drukarka->linie;
        const qsizetype tytul = l.indexOf(QRegularExpression(QStringLiteral("^ *Dziennik za okres: .*$")));
        // If the title is not found, all lines are returned, so a failed comparison shows what was
        // printed. Otherwise the title and the two empty lines after it are skipped, which makes
        // three.
        return tytul < 0 ? l : l.mid(tytul + 3);
    }
    DrukarkaRejestrujaca* drukarka = nullptr;
};

TEST_F(DziennikOknoTest, LiniaWydrukuMa106ZnakowWKolumnach) {
    const QString l = shell::LiniaDziennika(QStringLiteral("2026-03-15"), QStringLiteral("10:20:30"), QStringLiteral("1"),
                                            QStringLiteral("Logowanie Nadzorca - ok"));
    // The width is 1 + 10 + 1 + 8 + 1 + 3 + 1 + 80 + 1 = 106: date, time, operator number and an
    // 80-character text, with a bar around each. The rule and the column header must have the same
    // width to line up.
    EXPECT_EQ(l.size(), 106);
    EXPECT_TRUE(l.startsWith(QStringLiteral("|2026-03-15|10:20:30|1  |Logowanie Nadzorca - ok ")));
    EXPECT_TRUE(l.endsWith(QStringLiteral(" |")));
    EXPECT_EQ(shell::LiniaDziennikaRamka().size(), 106);
    EXPECT_EQ(shell::LiniaDziennikaNaglowek().size(), 106);
}

TEST_F(DziennikOknoTest, ZakresBezWpisowDrukujeTylkoNaglowekIRamke) {
    wpisy(QDate(2026, 3, 1), 2);
    db::Env().datDziennik();
    shell::DrukujDziennik(db::Env().rsdatDziennik(), QDate(2026, 3, 10), QDate(2026, 3, 12));
    // With no entry in the range the column header is left out too, but the document is still
    // finished.
    EXPECT_EQ(poNaglowku(), (QStringList{QString(), shell::LiniaDziennikaRamka()}));
    EXPECT_EQ(drukarka->wywolania.last(), QStringLiteral("koniec"));
}

TEST_F(DziennikOknoTest, SzescdziesiatDwaWpisyNaDwochStronach) {
    wpisy(QDate(2026, 3, 2), 62);
    wpisy(QDate(2026, 3, 5), 3);   // outside the range: skipped
    db::Env().datDziennik();
    shell::DrukujDziennik(db::Env().rsdatDziennik(), QDate(2026, 3, 1), QDate(2026, 3, 2));
    const QStringList l = poNaglowku();
    const QString ramka = shell::LiniaDziennikaRamka();
    // Page 1: empty line, header (rule + columns), 61 rows of two lines, rule, three empty, page number.
    ASSERT_GE(l.size(), 1 + 2 + 122 + 5);
    // Index 0 is the empty line. Entry n then takes a rule at 1 + 2n and its text at 2 + 2n, so
    // entry 1 is at 4 and entry 61 at 124.
    EXPECT_EQ(l[1], ramka);
    EXPECT_EQ(l[2], shell::LiniaDziennikaNaglowek());
    EXPECT_TRUE(l[4].startsWith(QStringLiteral("|2026-03-02|08:00:00|1  |Wpis 1 ")));
    // Index 125 follows directly after entry 61: the closing rule, three empty lines and the page
    // number fill 125 to 129, and page two starts at 130.
    EXPECT_EQ(l.mid(125, 5), (QStringList{ramka, QString(), QString(), QString(), QStringLiteral("Strona: 1")}));
    // Page 2: header, the last row, the closing rule, and no page number.
    EXPECT_EQ(l.mid(130), (QStringList{ramka, shell::LiniaDziennikaNaglowek(), ramka,
                                       shell::LiniaDziennika(QStringLiteral("2026-03-02"), QStringLiteral("08:00:00"),
                                                             QStringLiteral("1"), QStringLiteral("Wpis 62").leftJustified(80)),
                                       ramka}));
    // One break for 62 entries: 61 fill the first page, and no break follows the last page.
    EXPECT_EQ(drukarka->wywolania.count(QStringLiteral("nowa strona")), 1);
}

TEST_F(DziennikOknoTest, SzukanieDniaPoOstatnimWpisieNicNieZnajduje) {
    wpisy(QDate(2026, 3, 2), 2);
    wpisy(QDate(2026, 3, 4), 2);
    db::Env().datDziennik();
    frmDziennik o;
    db::Recordset& rs = db::Env().rsdatDziennik();
    EXPECT_EQ(rs.AbsolutePosition(), 4);   // opens on the newest entry
    // This queues the answer for the next search dialog, so it has to be called before the click.
    // The date is captured by value because the inner function runs later.
    const auto dzien = [this](QDate d) {
        modalne.potem([d](QDialog& okno) {
            okno.findChild<QDateEdit*>(QStringLiteral("DTPicker1"))->setDate(d);
            okno.accept();
        });
    };
    dzien(QDate(2026, 3, 3));
    o.cmdSzukaj_Click();
    // Entries 1 and 2 are from 2 March, 3 and 4 from 4 March; searching for 3 March stops at entry
    // 3.
    EXPECT_EQ(rs.AbsolutePosition(), 3);   // the first entry of the next day that has one
    dzien(QDate(2026, 3, 16));
    o.cmdSzukaj_Click();
    // The failed search leaves the row where the previous one put it, with one beep and one
    // message.
    EXPECT_EQ(rs.AbsolutePosition(), 3);
    EXPECT_EQ(dialogi->sygnaly, 1);
    EXPECT_EQ(dialogi->teksty(), QStringList{QStringLiteral("Brak zapisu \n#2026-03-16#")});
}

TEST_F(DziennikOknoTest, DrukowanieZOknaPytaOZakresIPotwierdzenie) {
    wpisy(QDate(2026, 3, 2), 2);
    db::Env().datDziennik();
    frmDziennik o;
    modalne.potem([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Podaj zakres dat"));
        // The dialog already offers the day of the entries, so accepting it unchanged gives the
        // range 2026-03-02 to 2026-03-02.
        EXPECT_EQ(d.findChild<QDateEdit*>(QStringLiteral("Data1"))->date(), QDate(2026, 3, 2));
        d.accept();
    });
    // The dates are accepted but the question that follows is refused, so nothing may reach the
    // printer.
    dialogi->odpowiedzi = {Odpowiedz::Nie};
    o.cmdDrukuj_Click();
    EXPECT_TRUE(drukarka->linie.isEmpty());
    EXPECT_EQ(dialogi->teksty(), QStringList{QStringLiteral("Drukować dziennik za okres\r2026-03-02 2026-03-02")});

    modalne.potem([](QDialog& d) { d.accept(); });
    o.cmdDrukuj_Click();
    EXPECT_EQ(poNaglowku().count(shell::LiniaDziennikaNaglowek()), 1);
    // Printing walks through the same record set the window shows, so the position has to be
    // restored afterwards.
    EXPECT_EQ(db::Env().rsdatDziennik().AbsolutePosition(), 2);   // back on the row it was on
}

TEST_F(DziennikOknoTest, BrakDrukarkiToJedenKomunikat) {
    wpisy(QDate(2026, 3, 2), 2);
    db::Env().datDziennik();
    // This replaces the recorder from SetUp; the failure then shows up only once printing has been
    // confirmed.
    installDrukarka(nullptr);   // no printer installed
    frmDziennik o;
    modalne.potem([](QDialog& d) { d.accept(); });
    dialogi->odpowiedzi = {Odpowiedz::Tak};
    o.cmdDrukuj_Click();
    const QStringList t = dialogi->teksty();
    EXPECT_EQ(t.count(QStringLiteral("Brak zainstalowanej drukarki")), 1) << t.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(t.size(), 2);   // the question, then the one message
}

TEST_F(DziennikOknoTest, OdswiezeniePokazujeNoweWpisy) {
    wpisy(QDate(2026, 3, 2), 1);
    db::Env().datDziennik();
    frmDziennik o;
    // The entry is added while the window is open. After the refresh the window must count it and
    // stand on it, as the newest.
    wpisy(QDate(2026, 3, 3), 1);
    o.cmdOdswiez_Click();
    EXPECT_EQ(db::Env().rsdatDziennik().RecordCount(), 2);
    EXPECT_EQ(db::Env().rsdatDziennik().AbsolutePosition(), 2);
}

} // namespace
