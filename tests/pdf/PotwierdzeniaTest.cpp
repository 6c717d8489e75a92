/*
 * Checks the PDF confirmations of bank operations from the text helpers up to the finished file.
 * Title and account helpers are tested alone; the other tests insert rows into a copied database,
 * hand an open recordset to a confirmation function and read the result back with PDF tools. The
 * returned path, the messages shown and the files passed to a viewer are checked together, because
 * success and failure differ in all three. A failed or refused confirmation returns an empty path,
 * shows a message and opens nothing.
 */
#include <gtest/gtest.h>

#include "BazaWzorcowa.h"
#include "NarzedziaPdf.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "WstawWiersz.h"
#include "common/base/Globalne.h"
#include "common/base/ZapisPliku.h"
#include "db/Recordset.h"
#include "pdf/Potwierdzenia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace klient;
using namespace klient::pdf;
using namespace klient::test;

namespace {

using potwierdzenie::PodzielTytul;
using potwierdzenie::ZlaczTytul;

// Builds a text of n characters whose letters depend on their position, so a cut at the wrong
// place shows up in a comparison. odstepNa is the 1-based position of the single blank; the
// default 0 is never reached by the loop and gives a text without blanks.
QString litery(int n, int odstepNa = 0) {
    QString t;
    for (int i = 1; i <= n; ++i) t += (i == odstepNa) ? QLatin1Char(' ') : QLatin1Char('a' + i % 26);
    return t;
}

TEST(TytulPotwierdzenia, FieldsJoinAndSplitNearTheMiddle) {
    const QString t35 = litery(35), t34 = litery(34);
    // A first field of 35 characters runs straight into the next one, as if a word had been cut at
    // the field's end, while one of 34 gets a blank between. The joined title ends with a blank,
    // and runs of blanks inside a field shrink to one.
    EXPECT_EQ(ZlaczTytul(t35, QStringLiteral("dalej"), QString(), QString()), t35 + QStringLiteral("dalej "));
    EXPECT_EQ(ZlaczTytul(t34, QStringLiteral("dalej"), QString(), QString()), t34 + QStringLiteral(" dalej "));
    EXPECT_EQ(ZlaczTytul(QStringLiteral(" Faktura 1 "), QString(), QString(), QString()), QStringLiteral("Faktura 1 "));
    EXPECT_EQ(ZlaczTytul(QStringLiteral("a    b"), QStringLiteral("c"), QString(), QString()), QStringLiteral("a b c "));

    // The blank's position decides the cut. In s57 it is the 30th character, next to the middle,
    // so the lines are the 29 characters before it and the 27 after it, and the blank is dropped.
    // In s100 and s121 it stands 10 or more places past the middle, so the text is cut at half its
    // length, 50 and 60, and loses nothing. s58 has its blank near the start and stays on one
    // line.
    const QString s57 = litery(57, 30), s100 = litery(100, 62), s58 = litery(58, 10), s121 = litery(121, 70);
    const struct { QString tytul; QString linia1, linia2; } przypadki[] = {
        {litery(55, 20), litery(55, 20), QString()},
        {s57, s57.left(29), s57.mid(30)},
        {s100, s100.left(50), s100.mid(50)},
        {s58, s58, QString()},
        {s121, s121.left(60), s121.mid(60)},
    };
    for (const auto& c : przypadki) {
        const auto t = PodzielTytul(c.tytul);
        EXPECT_EQ(t.linia1, c.linia1) << c.tytul.size();
        EXPECT_EQ(t.linia2, c.linia2) << c.tytul.size();
    }
}

TEST(TytulPotwierdzenia, AccountsFillTheGroupsFromTheRight) {
    EXPECT_EQ(potwierdzenie::WzorzecRachunku(QStringLiteral("12345678901234567890123456")),
              QStringLiteral("12 3456 7890 1234 5678 9012 3456"));
    // Seven digits take the last two groups, "123 4567", and 24 blanks stand for the unused part,
    // so the result keeps the 32 characters of a full 26-digit account.
    EXPECT_EQ(potwierdzenie::WzorzecRachunku(QStringLiteral("1234567")), QString(24, QLatin1Char(' ')) + QStringLiteral("123 4567"));
    // Characters beyond the 26 places of the pattern stay in front, joined to the first group.
    EXPECT_EQ(potwierdzenie::WzorzecRachunku(QStringLiteral("PL12345678901234567890123456")),
              QStringLiteral("PL12 3456 7890 1234 5678 9012 3456"));
}

// Gives each test its own copy of the template database, a registry that records opened files and
// dialogs that record their messages. The tests read procesy and okna to see what the operator
// would have met.
class Potwierdzenia : public KlientTest {
protected:
    void SetUp() override {
        KlientTest::SetUp();
        const QString plikBazy = QDir(katalog()).filePath(QStringLiteral("baza.mdb"));
        // A fatal failure in SetUp keeps the test body from running, so no test works on a
        // database that was not copied.
        ASSERT_TRUE(QFile::copy(wzorzecBazy(), plikBazy));
        baza.otworz(plikBazy, kluczTestowy());
        procesy = &zainstalujRejestrProcesow();
        okna = dynamic_cast<ScriptedDialogs*>(&dialogs());
        // The signature codes and the Autoryzacje rows below use the same number, 3.
        G().NumerOperatora = 3;
        G().NazwaBanku1 = QStringLiteral("Bank Spółdzielczy w Łodzi");
        G().NazwaBanku2 = QStringLiteral("Oddział Źródła");
    }
    void TearDown() override {
        // The connection is closed before the base fixture finishes, so this class no longer holds
        // the database file at that point.
        baza.zamknij();
        installProcesses(nullptr);
        KlientTest::TearDown();
    }
    // The full path that a successful confirmation must return. Every confirmation in a test goes
    // to this one name, so a later one replaces the earlier.
    QString plikPotwierdzenia() const { return QDir(katalog()).filePath(QStringLiteral("Potw3.pdf")); }

    // Inserts one statement row with usable defaults, so a test names just what matters to it.
    // Kwota counts ten-thousandths of the currency unit: -12345000 is printed as -1 234,50. The
    // one date given serves as both booking date and value date.
    void wyciag(int numer, const QString& data, const QString& tytul, const QVariantMap& inne = {}) {
        QVariantMap w{{QStringLiteral("Rachunek"), QStringLiteral("11112222333344445555666677")},
                      {QStringLiteral("Kwota"), -12345000},
                      {QStringLiteral("Waluta"), QStringLiteral("PLN")},
                      {QStringLiteral("Nazwa_nadawcy_1"), QStringLiteral("Zakład Usług")},
                      {QStringLiteral("Nazwa_nadawcy_2"), QStringLiteral("Łączności")},
                      {QStringLiteral("Nazwa_odbiorcy_1"), QStringLiteral("Gęślą Jaźń")},
                      {QStringLiteral("Rachunek_nadawcy"), QStringLiteral("11112222333344445555666677")},
                      {QStringLiteral("Rachunek_odbiorcy"), QStringLiteral("99998888777766665555444433")},
                      {QStringLiteral("Tytul_1"), tytul},
                      {QStringLiteral("Data_ksiegowania"), data},
                      {QStringLiteral("Data_waluty"), data},
                      {QStringLiteral("Numer_wyc"), numer}};
        // Inserting an existing key replaces its value, so entries in inne override the defaults
        // and new keys add columns.
        for (auto it = inne.begin(); it != inne.end(); ++it) w.insert(it.key(), it.value());
        WstawWiersz(baza, QStringLiteral("Wyciagi"), w);
    }

    db::Polaczenie baza;
    RejestrProcesow* procesy = nullptr;
    ScriptedDialogs* okna = nullptr;
};

TEST_F(Potwierdzenia, BookedOperationPrintsItsRowAndOpensTheFile) {
    // The account in MPS is expected on the page in groups, next to the sender's own account.
    wyciag(5, QStringLiteral("2026-03-02"), QStringLiteral("Zapłata za fakturę 12/2026"),
           {{QStringLiteral("MPS"), QStringLiteral("PL77666655554444333322221111")}});
    db::Recordset rs;
    rs.Open(baza, QStringLiteral("SELECT * FROM Wyciagi ORDER BY Data_ksiegowania, Numer"));
    const QString p = PotwierdzenieHistoriiPDF(rs);
    ASSERT_EQ(p, plikPotwierdzenia());
    EXPECT_EQ(procesy->otwarte, QStringList{p});
    ASSERT_TRUE(poprawnyPdf(p));
    const QString t = tekstPdf(p);
    // "Zakład Usług Łączności" proves that the two sender name fields are joined with a blank. The
    // doubled parenthesis in "((Dz.U. 2015r." belongs to the text of a single confirmation; the
    // statement test expects one parenthesis.
    for (const char* oczekiwany : {"Potwierdzenie wykonania operacji", "Bank Spółdzielczy w Łodzi", "Oddział Źródła",
                                   "2026-03-15", "Z rachunku:", "11 1122 2233 3344 4455 5566 6677", "Zakład Usług Łączności",
                                   "PL77 6666 5555 4444 3333 2222 1111", "Gęślą Jaźń", "Szczegóły operacji:",
                                   "-1 234,50 PLN", "Tytuł:", "Zapłata za fakturę 12/2026", "Data księgowania:",
                                   "2026-03-02", "strona 1", "((Dz.U. 2015r."})
        EXPECT_TRUE(t.contains(QString::fromUtf8(oczekiwany))) << oczekiwany << "\n" << t.toStdString();
    EXPECT_TRUE(czcionkiPdf(p).contains(QStringLiteral("TimesNewRoman")));
    EXPECT_EQ(infoPdf(p, QStringLiteral("Title")), QStringLiteral("Potwierdzenie przelewu"));
}

// Where no program opens the written file the operator is told, and told where it is.
TEST_F(Potwierdzenia, AViewerThatDoesNotStartIsReportedWithThePlaceOfTheFile) {
    wyciag(5, QStringLiteral("2026-03-02"), QStringLiteral("Zapłata"));
    db::Recordset rs;
    rs.Open(baza, QStringLiteral("SELECT * FROM Wyciagi ORDER BY Data_ksiegowania, Numer"));
    // From here the registry acts as if no program could open the file. The path is still returned
    // and the PDF is complete, so a missing viewer does not count as a failed confirmation.
    procesy->otwiera = false;
    const QString p = PotwierdzenieHistoriiPDF(rs);
    ASSERT_EQ(p, plikPotwierdzenia());
    EXPECT_TRUE(poprawnyPdf(p));
    ASSERT_EQ(okna->pokazane.size(), 1u);
    EXPECT_EQ(okna->pokazane[0].tekst, QStringLiteral("Nie udało się otworzyć pliku: brak programu, który go pokaże.\r\n"
                                                      "Plik jest tutaj:\r\n") + p);
    okna->pokazane.clear();
    procesy->otwiera = true;
    // The same call with a working viewer must stay silent, which ties the message to the viewer
    // and not to the row.
    PotwierdzenieHistoriiPDF(rs);
    EXPECT_TRUE(okna->pokazane.empty());
}

TEST_F(Potwierdzenia, CurrentOperationWithTheLogo) {
    // A 2 x 1 logo in the program directory is drawn on the page.
    const QByteArray logo = QByteArray::fromHex("424d3e000000000000003600000028000000020000000100000001001800000000000800000000000000000000000000000000000000ff00000000ff0000");
    QFile f(QDir(katalog()).filePath(QStringLiteral("logo.bmp")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(logo);
    f.close();
    // The amount 5000000 is 500,00 EUR. The short first title field gets a blank before the
    // second, hence "Część 1 z 2" on the page. The two dates differ so that the value date can be
    // told apart.
    WstawWiersz(baza, QStringLiteral("Biezace"),
                {{QStringLiteral("Kwota"), 5000000}, {QStringLiteral("Waluta"), QStringLiteral("EUR")},
                 {QStringLiteral("Tytul_1"), QStringLiteral("Część 1")}, {QStringLiteral("Tytul_2"), QStringLiteral("z 2")},
                 {QStringLiteral("Tytul_3"), QStringLiteral("Ostatnia")}, {QStringLiteral("Data"), QStringLiteral("2026-03-14")},
                 {QStringLiteral("Data_waluty"), QStringLiteral("2026-03-16")}});
    db::Recordset rs;
    rs.Open(baza, QStringLiteral("SELECT * FROM Biezace"));
    const QString p = PotwierdzenieBiezacychPDF(rs);
    ASSERT_FALSE(p.isEmpty());
    ASSERT_TRUE(poprawnyPdf(p));
    const QString t = tekstPdf(p);
    for (const char* oczekiwany : {"500,00 EUR", "Część 1 z 2", "Ostatnia", "Data waluty:", "2026-03-16", "-j.t. z póź.zm.)."})
        EXPECT_TRUE(t.contains(QString::fromUtf8(oczekiwany))) << oczekiwany << "\n" << t.toStdString();
    // pdfimages lists the images embedded in the file with their colour space; an rgb entry shows
    // that the logo became part of the document.
    EXPECT_TRUE(uruchomNarzedzie(QStringLiteral("pdfimages"), {QStringLiteral("-list"), p}).wyjscie.contains(QStringLiteral(" rgb ")));
}

TEST_F(Potwierdzenia, OnlyRealisedTransfersAreConfirmed) {
    // Two rows share operator number 3, and the first has an empty surname. The page must name
    // Kowalski Jan, so the empty row must not hide the filled one.
    WstawWiersz(baza, QStringLiteral("Autoryzacje"), {{QStringLiteral("Numer"), 3}, {QStringLiteral("Nazwisko"), QString()}});
    WstawWiersz(baza, QStringLiteral("Autoryzacje"),
                {{QStringLiteral("Numer"), 3}, {QStringLiteral("Nazwisko"), QStringLiteral("Kowalski")}, {QStringLiteral("Imie"), QStringLiteral("Jan")}});
    // A signature code here is a two-digit operator number, this control character and eight more
    // characters. Podpis_2 has an X in its place, so it must yield neither a name nor its time,
    // although its number is also 03.
    const QString marker(QChar(0x11));
    WstawWiersz(baza, QStringLiteral("Przelewy"),
                {{QStringLiteral("Statut"), 0}, {QStringLiteral("Kwota"), 1000000}, {QStringLiteral("Waluta"), QStringLiteral("PLN")},
                 {QStringLiteral("Tytul_1"), QStringLiteral("Czynsz")}, {QStringLiteral("Data_wyslania"), QStringLiteral("2026-03-10")},
                 {QStringLiteral("Data_dotarcia"), QStringLiteral("2026-03-11")}, {QStringLiteral("Czas"), QStringLiteral("12:30")},
                 {QStringLiteral("Podpis_1"), QStringLiteral("03") + marker + QStringLiteral("abcdefgh")},
                 {QStringLiteral("Kiedy1"), QStringLiteral("2026-03-09 08:00:00")},
                 {QStringLiteral("Podpis_2"), QStringLiteral("03Xabcdefgh")},
                 {QStringLiteral("Kiedy2"), QStringLiteral("2026-03-09 09:00:00")}});
    G().PDFKto = true;
    // The status goes into the query as SQL text, which lets NULL be tried like a number. Of these
    // values 0 alone stands for a realised transfer; NULL must not be taken for 0.
    const struct { const char* statut; bool zrealizowany; } przypadki[] = {{"NULL", false}, {"1", false}, {"2", false}, {"0", true}};
    for (const auto& c : przypadki) {
        // Messages, opened files and the PDF are cleared for each status, so the checks below
        // speak of this round alone.
        okna->pokazane.clear();
        procesy->otwarte.clear();
        QFile::remove(plikPotwierdzenia());
        db::Recordset rs;
        rs.Open(baza, QStringLiteral("SELECT *, %1 AS Statut FROM (SELECT * FROM Przelewy)").arg(QLatin1String(c.statut)));
        // The recordset reads the first Statut column of the row, so the query puts ours first.
        rs.Close();
        // Naming the columns leaves out the stored Statut, which is 0, so the value under test is
        // the one Statut in the row.
        rs.Open(baza, QStringLiteral("SELECT %1 AS Statut, Kwota, Waluta, Tytul_1, Tytul_2, Tytul_3, Tytul_4, Data_wyslania, "
                                     "Data_dotarcia, Czas, Podpis_1, Podpis_2, Kiedy1, Kiedy2, Rachunek_nadawcy, Rachunek_odbiorcy, "
                                     "Nazwa_nadawcy_1, Nazwa_nadawcy_2, Nazwa_nadawcy_3, Nazwa_nadawcy_4, Nazwa_odbiorcy_1, "
                                     "Nazwa_odbiorcy_2, Nazwa_odbiorcy_3, Nazwa_odbiorcy_4 FROM Przelewy")
                              .arg(QLatin1String(c.statut)));
        const QString p = PotwierdzeniePrzelewuPDF(rs, baza);
        if (!c.zrealizowany) {
            EXPECT_TRUE(p.isEmpty()) << c.statut;
            EXPECT_EQ(okna->teksty(), QStringList{QStringLiteral("Wydruk PDF możliwy tylko dla przelewów zrealizowanych")}) << c.statut;
            EXPECT_FALSE(QFile::exists(plikPotwierdzenia()));
            EXPECT_TRUE(procesy->otwarte.isEmpty());
            continue;
        }
        ASSERT_FALSE(p.isEmpty());
        EXPECT_TRUE(okna->pokazane.empty());
        ASSERT_TRUE(poprawnyPdf(p));
        const QString t = tekstPdf(p);
        // "2026-03-11 12:30" is made of Data_dotarcia and Czas, two separate columns. The time of
        // the first signature is printed as it was stored.
        for (const char* oczekiwany : {"Data planowana:", "2026-03-10", "Data wysłania:", "2026-03-11 12:30", "100,00 PLN",
                                       "Kowalski Jan", "2026-03-09 08:00:00", "Dokument sporządony"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(oczekiwany))) << oczekiwany << "\n" << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("2026-03-09 09:00:00"))) << "a code without the marker names nobody";
    }
}

TEST_F(Potwierdzenia, StatementTakesEveryRowOfItsNumberAndYear) {
    // Of the five rows three belong to statement 5 of 2026: this one has the right number but the
    // wrong year, and "Obca" has the right year but number 6.
    wyciag(5, QStringLiteral("2025-12-30"), QStringLiteral("Poprzedni rok"));
    wyciag(5, QStringLiteral("2026-03-02"), QStringLiteral("Pierwsza"));
    wyciag(6, QStringLiteral("2026-03-02"), QStringLiteral("Obca"));
    wyciag(5, QStringLiteral("2026-03-03"), QStringLiteral("Druga"));
    wyciag(5, QStringLiteral("2026-03-04"), QStringLiteral("Trzecia"));
    db::Recordset rs;
    rs.Open(baza, QStringLiteral("SELECT * FROM Wyciagi ORDER BY Data_ksiegowania, Numer"));
    // The recordset is placed on a row outside the statement. The function walks over other rows,
    // so an unchanged bookmark afterwards proves that it put the caller's position back.
    rs.Find(QStringLiteral("Tytul_1 = ?"), {QStringLiteral("Obca")});
    const db::Zakladka przed = rs.Bookmark();

    const QString p = UtworzPotwierdzeniaPDF(rs, 5, 2026);
    ASSERT_EQ(p, plikPotwierdzenia());
    EXPECT_EQ(rs.Bookmark(), przed);
    ASSERT_TRUE(poprawnyPdf(p));
    EXPECT_EQ(infoPdf(p, QStringLiteral("Pages")), QStringLiteral("3"));
    const char* tytuly[] = {"Pierwsza", "Druga", "Trzecia"};
    // One page for each row, in the order of the recordset, which the query sorts by booking date.
    for (int s = 1; s <= 3; ++s) {
        const QString t = tekstPdf(p, s);
        EXPECT_TRUE(t.contains(QString::fromLatin1(tytuly[s - 1]))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("strona %1").arg(s))) << t.toStdString();
        // Text extraction may set different white space around the page total, so the pattern
        // accepts "z 3" as well as "z3".
        EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("strona %1\\s+z\\s?3").arg(s)))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("(Dz.U. 2015r.")) && !t.contains(QStringLiteral("((Dz.U.")));
    }
    EXPECT_EQ(procesy->otwarte, QStringList{p});

    // Number 9 does not exist at all, and number 6 exists but in 2026, not 2025. Number and year
    // must both match, and an empty result moves the recordset no more than a full one does.
    for (const auto& [numer, rok] : {std::pair{9, 2026}, std::pair{6, 2025}}) {
        okna->pokazane.clear();
        procesy->otwarte.clear();
        EXPECT_TRUE(UtworzPotwierdzeniaPDF(rs, numer, rok).isEmpty());
        EXPECT_EQ(okna->teksty(), QStringList{QStringLiteral("Brak zapisów")});
        EXPECT_TRUE(procesy->otwarte.isEmpty());
        EXPECT_EQ(rs.Bookmark(), przed);
    }
}

TEST_F(Potwierdzenia, AFileThatCannotBeWrittenIsReported) {
    wyciag(5, QStringLiteral("2026-03-02"), QStringLiteral("Pierwsza"));
    db::Recordset rs;
    rs.Open(baza, QStringLiteral("SELECT * FROM Wyciagi"));
    // The confirmation's name is taken by a folder.
    ASSERT_TRUE(QDir(katalog()).mkdir(QStringLiteral("Potw3.pdf")));
    EXPECT_TRUE(PotwierdzenieHistoriiPDF(rs).isEmpty());
    ASSERT_EQ(okna->pokazane.size(), 1u);
    EXPECT_TRUE(okna->pokazane[0].tekst.contains(QStringLiteral("Potw3.pdf"))) << okna->pokazane[0].tekst.toStdString();
    EXPECT_TRUE(procesy->otwarte.isEmpty());
    EXPECT_TRUE(UtworzPotwierdzeniaPDF(rs, 5, 2026).isEmpty());
    // The messages are not cleared between the two calls, so a count of 2 means that each way of
    // making a confirmation reported its own failure once.
    EXPECT_EQ(okna->pokazane.size(), 2u);
}

TEST_F(Potwierdzenia, PaddedVirtualAccountIsGroupedWithoutItsBlanks) {
    // The account is followed by six blanks. Groups fill from the right, so blanks left in place
    // would take the last six positions and shift every digit.
    wyciag(5, QStringLiteral("2026-03-02"), QStringLiteral("Wpłata"),
           {{QStringLiteral("MPS"), QStringLiteral("12345678901234567890123456      ")}});
    db::Recordset rs;
    rs.Open(baza, QStringLiteral("SELECT * FROM Wyciagi"));
    const QString p = PotwierdzenieHistoriiPDF(rs);
    ASSERT_FALSE(p.isEmpty());
    EXPECT_TRUE(tekstPdf(p).contains(QStringLiteral("12 3456 7890 1234 5678 9012 3456"))) << tekstPdf(p).toStdString();
}

TEST_F(Potwierdzenia, AFailedWriteKeepsTheEarlierFile) {
    wyciag(5, QStringLiteral("2026-03-02"), QStringLiteral("Pierwsza"));
    db::Recordset rs;
    rs.Open(baza, QStringLiteral("SELECT * FROM Wyciagi"));
    const QString p = PotwierdzenieHistoriiPDF(rs);
    ASSERT_FALSE(p.isEmpty());
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // These bytes are the reference: after each failed write the file must still equal them, which
    // rules out a truncated or half-written file.
    const QByteArray przed = f.readAll();
    f.close();
    // The disk refuses the new file at any step: the write fails and says so, naming the
    // file; the earlier file stays.
    for (const char* etap : {"zapis", "oproznienie", "zatwierdzenie"}) {
        SCOPED_TRACE(etap);
        okna->pokazane.clear();
        // The failure is set for one file name and one step, in the form "Potw3.pdf:zapis".
        awariaZapisuW(QFileInfo(p).fileName().toUtf8() + ':' + etap);
        EXPECT_TRUE(UtworzPotwierdzeniaPDF(rs, 5, 2026).isEmpty());
        // The failure is switched off as soon as the call returns, so it cannot reach the reads
        // below or the next round.
        awariaZapisuW({});
        ASSERT_EQ(okna->pokazane.size(), 1u);
        EXPECT_TRUE(okna->teksty().first().contains(QDir::toNativeSeparators(p))) << okna->teksty().first().toStdString();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), przed);
        f.close();
        // The one entry is from the first, successful confirmation; a failed write must not open
        // the earlier file as if it were new.
        EXPECT_EQ(procesy->otwarte.size(), 1);
    }
}

} // namespace
