/*
 * Checks how an error becomes one message box, a yes or no result and an entry at the top of
 * awaria.log. Each test starts with a scripted dialog recorder, calls the handler or the plain log
 * writer, then compares the recorded boxes and the raw bytes of the log. The log is looked for in
 * the test's own folder, and recorded boxes add up within a test unless it clears them.
 */
#include "common/base/ObslugaBledu.h"
#include "common/base/Globalne.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace klient;

namespace {

// Closes every log entry; the (56, '-') constructor gives 56 dashes.
const QByteArray Kreski = QByteArray(56, '-') + "\r\n";

class ObslugaBleduTest : public test::KlientTest {
protected:
    void SetUp() override {
        KlientTest::SetUp();
        okna = &test::zainstalujDialogi();
    }
    QString log() const { return QDir(katalog()).filePath(QStringLiteral("awaria.log")); }
    // Read without text mode, so CR LF stays visible to the comparison. A log that cannot be
    // opened looks the same as an empty one.
    QByteArray zawartosc() const {
        QFile f(log());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Replaces the log rather than adding to it. A failed ASSERT leaves only this helper, not the
    // calling test.
    void zapiszStary(int linii) const {
        QFile f(log());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 1; i <= linii; ++i) f.write("stara linia " + QByteArray::number(i) + "\r\n");
    }
    // The time is a constant, so the comparisons hold only while the program's clock reads that
    // very moment.
    static QByteArray naglowek() {
        return "2026-03-15 10:20:30  klient  " + WersjaProgramu().toLatin1() + " \r\n";
    }
    // Borrowed from the dialog installer and set anew for each test; nothing here deletes it.
    test::ScriptedDialogs* okna = nullptr;
};

TEST_F(ObslugaBleduTest, VersionIsThreePlainNumbers) {
    // Leading zeros and suffixes fail: 1.0.12 matches, 1.02.3 does not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^(0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)$"))
                    .match(WersjaProgramu()).hasMatch())
        << WersjaProgramu().toStdString();
}

// Each known number, what is shown, with which icon, what the handler returns, and the
// log entry byte for byte (Windows-1250, CR LF).
TEST_F(ObslugaBleduTest, MessageIconResultAndLogEntryByNumber) {
    struct Przypadek {
        qint32 numer;
        const char* zrodlo;
        const char* opis;
        const char* pokazany;   // nullptr: the error text itself
        Ikona ikona;
        bool wynik;
    };
    const Przypadek przypadki[] = {
        {BladZmienionyPrzezInnego, "Microsoft JET Database Engine", "Nie można odnaleźć wiersza",
         "Niektóre dane zostały zmienione przez innego użytkownika\nOdśwież zawartość okna i powtórz operację",
         Ikona::Wykrzyknik, false},
        {BladOgolnyDostawcy, "Provider", "Nieokreślony błąd", "", Ikona::Brak, false},
        {BladDrukarki, "klient", "Printer error", "Brak zainstalowanej drukarki", Ikona::Wykrzyknik, false},
        {19, "SQLite", "constraint failed", nullptr, Ikona::Brak, true},
    };
    for (const auto& p : przypadki) {
        // Old entries stay below new ones and boxes add up, so both are cleared for each case to
        // see its own entry and box alone.
        QFile::remove(log());
        okna->pokazane.clear();
        const QString etykieta = QStringLiteral("Modyfikacje Usunięcie ");
        const bool wynik = ObslugaBledu(etykieta, BiezacyBlad{p.numer, QString::fromUtf8(p.zrodlo), QString::fromUtf8(p.opis)});
        // The label ends with a space of its own and two more follow, hence the three spaces
        // before the source in the log.
        const QString tekst = etykieta + QStringLiteral("  ") + QString::fromUtf8(p.zrodlo) + QStringLiteral("\r\n")
            + QString::number(p.numer) + QStringLiteral(" - ") + QString::fromUtf8(p.opis);
        SCOPED_TRACE(p.numer);
        EXPECT_EQ(wynik, p.wynik);
        ASSERT_EQ(okna->pokazane.size(), 1u);
        // The empty text in the table for BladOgolnyDostawcy is a placeholder: the next step
        // replaces it with the raw error text and a hint.
        QString oczekiwany = p.pokazany ? QString::fromUtf8(p.pokazany) : tekst;
        if (p.numer == BladOgolnyDostawcy)
            oczekiwany = tekst + QStringLiteral("\r\n\r\n Jeżeli wprowadasz nowy przelew to sprawdz parametr ostatni numer przelewu");
        EXPECT_EQ(okna->pokazane[0].tekst, oczekiwany);
        EXPECT_EQ(okna->pokazane[0].ikona, p.ikona);
        EXPECT_EQ(okna->pokazane[0].przyciski, Przyciski::OK);
        EXPECT_EQ(okna->pokazane[0].tytul, G().TytulProgramu);
        // The raw error text is logged in every case.
        QByteArray oczekiwanyLog = naglowek() + "Modyfikacje Usuni\xeA" "cie   " + QByteArray(p.zrodlo) + "\r\n"
            + QByteArray::number(p.numer) + " - ";
        // The Polish letters are spelled as Windows-1250 bytes. A literal is split where a c or d
        // follows such a byte, since the hex escape would otherwise swallow that letter as another
        // digit.
        oczekiwanyLog += QString::fromUtf8(p.opis) == QStringLiteral("Nie można odnaleźć wiersza")
            ? QByteArray("Nie mo\xbfna odnale\x9f\xe6 wiersza")
            : (p.numer == BladOgolnyDostawcy ? QByteArray("Nieokre\x9clony b\xb3\xb9" "d") : QByteArray(p.opis));
        oczekiwanyLog += "\r\n" + Kreski;
        EXPECT_EQ(zawartosc(), oczekiwanyLog);
    }
}

TEST_F(ObslugaBleduTest, RetentionCountsLinesNewestFirst) {
    QByteArray stare;
    for (int i = 1; i <= 600; ++i) stare += "stara linia " + QByteArray::number(i) + "\r\n";
    const QByteArray pierwsze500 = stare.left(stare.indexOf("stara linia 501\r\n"));

    zapiszStary(600);
    ObslugaBledu(QStringLiteral("frmTest cmdOK_Click "), BiezacyBlad{5, QStringLiteral("klient"), QStringLiteral("a\nb")});
    // The limit of 500 applies to the old lines alone: the new entry's five come on top, 505 in
    // all. The lone \n in the description is logged as CR LF.
    EXPECT_EQ(zawartosc(), naglowek() + "frmTest cmdOK_Click   klient\r\n5 - a\r\nb\r\n" + Kreski + pierwsze500);

    zapiszStary(600);
    ZapiszAwarie(QStringLiteral("Poprawne wykonanie kopii bazy do pliku /x/tqklien1.mdb"));
    // ZapiszAwarie does not shorten the log: all 600 old lines stay.
    EXPECT_EQ(zawartosc(), naglowek() + "Poprawne wykonanie kopii bazy do pliku /x/tqklien1.mdb\r\n" + Kreski + stare);
    // The one box is from the ObslugaBledu call above.
    EXPECT_TRUE(okna->pokazane.size() == 1u) << "ZapiszAwarie shows nothing";

    // A log with Unix line ends is rewritten with CR LF.
    QFile f(log());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x\ny\n");
    // Closing flushes the buffered bytes, so ZapiszAwarie finds them on disk.
    f.close();
    ZapiszAwarie(QStringLiteral("z"));
    EXPECT_EQ(zawartosc(), naglowek() + "z\r\n" + Kreski + "x\r\ny\r\n");
}

TEST_F(ObslugaBleduTest, NoCurrentErrorAndPlainExceptions) {
    // With no error passed, the source is empty and the number 0, yet a box is shown, an entry is
    // logged and the result is true.
    EXPECT_TRUE(ObslugaBledu(QStringLiteral("Modyfikacje Test ")));
    EXPECT_EQ(okna->pokazane.back().tekst, QStringLiteral("Modyfikacje Test   \r\n0 - "));
    EXPECT_EQ(zawartosc(), naglowek() + "Modyfikacje Test   \r\n0 - \r\n" + Kreski);

    // A typed failure keeps its parts; any other exception is the program's own, number 0.
    EXPECT_FALSE(zObsluga(QStringLiteral("A "), [] { throw BladBazy(BladBazy::ZmienionyPrzezInnego, QStringLiteral("x"), QStringLiteral("SQLite")); }));
    // The exclamation icon goes with the number for a row changed by another user, so the number
    // survived the throw.
    EXPECT_EQ(okna->pokazane.back().ikona, Ikona::Wykrzyknik);
    // Number 0 gave true from ObslugaBledu above, but zObsluga returns false whenever the action
    // threw.
    EXPECT_FALSE(zObsluga(QStringLiteral("B "), [] { throw std::runtime_error("zepsute"); }));
    EXPECT_EQ(okna->pokazane.back().tekst, QStringLiteral("B   klient\r\n0 - zepsute"));
    EXPECT_FALSE(zObsluga(QStringLiteral("C "), [] { throw 7; }));
    EXPECT_EQ(okna->pokazane.back().tekst, QStringLiteral("C   klient\r\n0 - Nieznany błąd"));
    EXPECT_TRUE(zObsluga(QStringLiteral("D "), [] {}));
    // One box from the plain call and three from the throwing actions; the action that succeeded
    // added none.
    EXPECT_EQ(okna->pokazane.size(), 4u);
}

TEST_F(ObslugaBleduTest, UnwritableLogIsPassedOver) {
    // The log goes to KatalogProgramu, here a folder that does not exist. The error must still
    // reach the user, and neither call may throw or create the folder's log.
    G().KatalogProgramu = QDir(katalog()).filePath(QStringLiteral("brak/katalogu"));
    EXPECT_TRUE(ObslugaBledu(QStringLiteral("X "), BiezacyBlad{1, QStringLiteral("s"), QStringLiteral("d")}));
    EXPECT_EQ(okna->pokazane.size(), 1u);
    ZapiszAwarie(QStringLiteral("t"));
    EXPECT_FALSE(QFile::exists(G().KatalogProgramu + QStringLiteral("/awaria.log")));
}

} // namespace
