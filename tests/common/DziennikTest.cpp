/*
 * Writes lines to the journal table Dziennik through Do_Dziennika and reads the rows back. A text
 * is trimmed, freed of quotation marks and cut into pieces of at most 80 characters, one row each,
 * stored with the operator, the time and the workstation held in G(). In a table with the
 * workstation columns, Mac2 receives a plain sum of the byte values of those parts. The fixture
 * creates the table and points the shared environment at it. A failed write shows up in the
 * recorded dialogs and not as an exception.
 */
#include "common/Dziennik.h"
#include "common/base/Globalne.h"
#include "common/base/StronyKodowe.h"
#include "db/EnvTQ.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

using namespace klient;

namespace {

class DziennikTest : public test::KlientTest {
protected:
    void SetUp() override {
        KlientTest::SetUp();
        okna = &test::zainstalujDialogi();
        const QString plik = katalog() + QStringLiteral("/tqklient.mdb");
        {
            db::Polaczenie p;
            p.otworz(plik, "k", true);
            p.wykonaj(QStringLiteral(
                "CREATE TABLE Dziennik (Data DATETIME NOT NULL, Czas TEXT(8) COLLATE PL NOT NULL, Operator INTEGER NOT NULL,"
                " Tresc CHAR(80) COLLATE PL, Lp INTEGER PRIMARY KEY AUTOINCREMENT, IP TEXT(15) COLLATE PL,"
                " Komputer TEXT(30) COLLATE PL, Mac CHAR(20) COLLATE PL, Mac2 TEXT(30) COLLATE PL)"));
        }
        db::Env().ustawBaze(plik, "k");
        G().NumerOperatora = 1;
        G().IPStanowiska = QStringLiteral("10.0.0.1");
        G().KomputerStanowiska = QStringLiteral("PC1");
    }
    void TearDown() override {
        db::Env().reset();
        KlientTest::TearDown();
    }
    // The pieces written, trimmed of the padding, in order.
    QStringList kawalki() {
        QStringList w;
        // Lp grows with each insert, so this is the order of writing. The text comes back at the
        // column's full width of 80, padding included.
        auto z = db::Env().dbBaza().przygotuj(QStringLiteral("SELECT Tresc FROM Dziennik ORDER BY Lp"));
        while (z.krok()) w << z.tekst(0);
        return w;
    }
    test::ScriptedDialogs* okna = nullptr;
};

QString litery(int n, char c = 'x') { return QString(n, QLatin1Char(c)); }

// Positions count from 1 and must lie between 1 and dlugosc, as each is used as an index after
// subtracting 1.
QString zBlankami(int dlugosc, std::initializer_list<int> pozycje) {
    QString t = litery(dlugosc);
    for (int p : pozycje) t[p - 1] = QLatin1Char(' ');
    return t;
}

TEST_F(DziennikTest, TextIsCleanedAndCutIntoPieces) {
    struct Przypadek {
        QString tekst;
        QStringList kawalki;   // as they read back, without the padding
    };
    // With blanks at 60 and 75 the cut falls on the later one: 74 characters, then the 25 after
    // it, and the blank itself is dropped. A lone blank at 51 is passed over and the piece is cut
    // hard at 80. For the blank between quotation marks, trimming comes before the marks are
    // removed, so one blank survives and is written.
    const QString sto60i75 = zBlankami(100, {60, 75});
    const Przypadek przypadki[] = {
        {QString(), {}},
        {QStringLiteral("   "), {}},
        {QStringLiteral("'\"''"), {}},
        {QStringLiteral("' '"), {QStringLiteral(" ")}},
        {QStringLiteral("  Zmiana \"parametru\" O'Neil  "), {QStringLiteral("Zmiana parametru ONeil")}},
        {sto60i75, {sto60i75.left(74), sto60i75.mid(75)}},
        {litery(100), {litery(80), litery(20)}},
        {litery(80), {litery(80)}},
        {litery(80) + QStringLiteral(" "), {litery(80)}},
        {zBlankami(100, {51}), {zBlankami(100, {51}).left(80), litery(20)}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tekst.toStdString());
        db::Env().dbBaza().wykonaj(QStringLiteral("DELETE FROM Dziennik"));
        QString t = p.tekst;
        Do_Dziennika(t);
        EXPECT_TRUE(t.isEmpty());
        QStringList got = kawalki();
        // Both sides lose their trailing blanks but keep at least one character, so a piece made
        // of a single blank still compares as one blank.
        for (QString& k : got) {
            EXPECT_EQ(k.size(), 80);   // fixed-width column
            while (k.size() > 1 && k.endsWith(QLatin1Char(' '))) k.chop(1);
        }
        QStringList oczekiwane = p.kawalki;
        for (QString& k : oczekiwane)
            while (k.size() > 1 && k.endsWith(QLatin1Char(' '))) k.chop(1);
        EXPECT_EQ(got, oczekiwane);
    }
    EXPECT_TRUE(okna->pokazane.empty());
}

TEST_F(DziennikTest, RowsCarryOperatorDateTimeWorkstationAndCheckValue) {
    G().KomputerStanowiska = litery(40, 'K');
    G().IPStanowiska = QStringLiteral("2001:db8:0:0:0:0:0:1");
    test::ustawZegar(QDateTime(QDate(2024, 2, 1), QTime(10, 0, 0)));
    Do_Dziennika(QStringLiteral("Logowanie"));
    // The globals themselves are shortened to the column widths, 30 and 15 characters, so later
    // lines and the check value use the cut forms.
    EXPECT_EQ(G().KomputerStanowiska, litery(30, 'K'));
    EXPECT_EQ(G().IPStanowiska, QStringLiteral("2001:db8:0:0:0:"));
    auto z = db::Env().dbBaza().przygotuj(QStringLiteral("SELECT Operator, Data, Czas, IP, Komputer, Mac2, Mac FROM Dziennik"));
    ASSERT_TRUE(z.krok());
    EXPECT_EQ(z.liczba(0), 1);
    EXPECT_EQ(z.tekst(1), QStringLiteral("2024-02-01"));
    EXPECT_EQ(z.tekst(2), QStringLiteral("10:00:00"));
    EXPECT_EQ(z.tekst(3), QStringLiteral("2001:db8:0:0:0:"));
    EXPECT_EQ(z.tekst(4), litery(30, 'K'));
    // The sum takes the date month first although the column holds 2024-02-01, so a sum recomputed
    // from a row has to rearrange the date.
    EXPECT_EQ(z.tekst(5), QString::number(SumaKontrolna(1, QStringLiteral("02-01-2024"), QStringLiteral("10:00:00"),
                                                        QStringLiteral("Logowanie"), QStringLiteral("2001:db8:0:0:0:"), litery(30, 'K'))));
    EXPECT_TRUE(z.jestNull(6));

    // The byte values add up to 49 for operator 1, 485 for the date, 405 for the time, 294 for
    // abc, 380 for the address and 196 for PC1: 1809 together.
    EXPECT_EQ(SumaKontrolna(1, QStringLiteral("02-01-2024"), QStringLiteral("10:00:00"), QStringLiteral("abc"),
                            QStringLiteral("10.0.0.1"), QStringLiteral("PC1")),
              1809);
}

// High Windows-1250 codes in a full piece, IP and computer name pass 32767: the row is
// written with the whole sum.
TEST_F(DziennikTest, CheckValueBeyondSixteenBitsKeepsTheLine) {
    const QString wysoki = QString(QChar(0x02D9));   // byte 0xFF
    G().IPStanowiska = wysoki.repeated(15);
    G().KomputerStanowiska = wysoki.repeated(30);
    const QString tekst = wysoki.repeated(80);
    Do_Dziennika(tekst);
    // A byte of 0xFF must count as 255, not as -1. The 125 of them give 31875; operator, date and
    // time add 952, so the sum is 32827, just 60 above the 16-bit limit.
    const qint64 oczekiwana = 255 * (80 + 15 + 30)
        + [] { qint64 s = 0; for (char c : QByteArray("103-15-202610:20:30")) s += c; return s; }();
    EXPECT_GT(oczekiwana, 32767);
    EXPECT_EQ(db::Env().dbBaza().wartosc(QStringLiteral("SELECT Mac2 FROM Dziennik")).toString(), QString::number(oczekiwana));
    EXPECT_TRUE(okna->pokazane.empty());
}

TEST_F(DziennikTest, FailureIsReportedAndTheCallerGoesOn) {
    db::Env().dbBaza().wykonaj(QStringLiteral("DROP TABLE Dziennik"));
    Do_Dziennika(QStringLiteral("Kompaktowanie bazy danych"));
    ASSERT_EQ(okna->pokazane.size(), 1u);
    EXPECT_TRUE(okna->pokazane[0].tekst.startsWith(QStringLiteral("Funkcje Do_Dziennika:   SQLite\r\n")));
    // The migration's writer is the same function.
    DoDziennikaFn()(QStringLiteral("x"));
    // The record is not cleared in between, so this counts both failures.
    EXPECT_EQ(okna->pokazane.size(), 2u);
}

} // namespace

// A database in the middle of its migration has a journal without the workstation
// columns; its line must still be written, with no error shown.
TEST_F(DziennikTest, JournalWithoutWorkstationColumnsStillTakesTheLine) {
    db::Env().dbBaza().wykonaj(QStringLiteral("DROP TABLE Dziennik"));
    db::Env().dbBaza().wykonaj(QStringLiteral(
        "CREATE TABLE Dziennik (Data DATETIME NOT NULL, Czas TEXT(8) COLLATE PL NOT NULL, Operator INTEGER NOT NULL,"
        " Tresc CHAR(80) COLLATE PL, Lp INTEGER PRIMARY KEY AUTOINCREMENT)"));
    Do_Dziennika(QStringLiteral("Modyfikacja bazy danych do wersji: 64"));
    EXPECT_TRUE(okna->pokazane.empty());
    const QStringList zapisane = kawalki();
    // Fatal, as the next line reads the first piece.
    ASSERT_EQ(zapisane.size(), 1);
    EXPECT_EQ(zapisane[0].trimmed(), QStringLiteral("Modyfikacja bazy danych do wersji: 64"));
}
