// The counterparty files: every kind written by the program reads back to the same
// counterparties, with the Polish letters in each code page; damaged files are refused
// whole or lose only their bad records, never half-stored; the dBASE files open in an
// independent reader with the same fields and values.
#include "BazaKontrahentow.h"
#include "common/base/Bledy.h"
#include "common/base/StronyKodowe.h"
#include "counterparties/Kontrahent.h"
#include "counterparties/PlikDbf.h"
#include "counterparties/PlikDefiniowany.h"
#include "counterparties/PlikTekstowy.h"
#include "counterparties/PlikXml.h"
#include "counterparties/PlikZagraniczny.h"
#include "counterparties/StronaKodowa.h"
#include "transfers/Numeracja.h"
#include "WstawWiersz.h"
#include "BazaWzorcowa.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <shapefil.h>

namespace klient::test {
namespace {

using namespace kontrahenci;

// Most tests here take a snapshot of the stored rows, export, empty the table, import and compare,
// so a field lost or altered on the way shows as a difference. They share the fixture's database,
// the page settings in G() and the recorded dialogs, which a test sets for itself before it
// imports.
class PlikiTest : public KontrahenciTest {
protected:
    void SetUp() override {
        KontrahenciTest::SetUp();
        // Different banks and different digits: a row that came back with the other row's account
        // or sort code cannot pass the comparison.
        konto1 = nrb(kBankA, QStringLiteral("0000111122223333"));
        konto2 = nrb(kBankB, QStringLiteral("4444555566667777"));
    }
    // The two rows cover both ends: the first has Polish capitals and small letters, PESEL and an
    // identifier in Bank_2; the second has the small letters alone, NIP "0" and neither PESEL nor
    // Bank_2. By name the second comes first in what wiersze returns.
    void dwaKrajowe() {
        kontrahent({{"Nazwa_1", "Zakład Usług Łódź"}, {"Nazwa_2", "ŻÓŁTA GĘŚ SPÓŁKA"}, {"Nazwa_3", "ul. Ćmy 5"},
                    {"Rachunek", konto1}, {"Bank_otrzymujacy", kBankA}, {"Bank_1", "PKO BP O/1 Warszawa"},
                    {"NIP", "1234563218"}, {"PESEL", "44051401359"}, {"Bank_2", "ID-ŹRÓDŁO"}});
        kontrahent({{"Nazwa_1", "ąćęłńóśźż"}, {"Rachunek", konto2}, {"Bank_otrzymujacy", kBankB},
                    {"Bank_1", "Bank Millennium"}, {"NIP", "0"}});
    }
    QString plik(const QString& nazwa) const { return katalog() + QLatin1Char('/') + nazwa; }
    // Writes the bytes as given, so line ends and code page are the caller's business; a file of
    // that name is replaced. The QFile closes on return, so an import called next sees the whole
    // content. A failed ASSERT leaves only this helper, and the test goes on.
    void zapisz(const QString& nazwa, const QByteArray& tresc) {
        QFile f(plik(nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }
    // Takes rows of every Typ, and leaves the counter in Ostatni_Nr_Przelewu alone.
    void usunWszystkie() { sql("DELETE FROM Kontrahenci"); }
    QString konto1, konto2;
};

// Nine rounds, three code pages by three forms, each starting from an emptied table and
// overwriting the same kontrah.txt.
TEST_F(PlikiTest, TextFileInEachFormAndCodePageReadsBackToTheSameCounterparties) {
    // The columns compared in every form. PESEL and Bank_2 are added just for the forms listed
    // with them, so the plain form is not held to fields outside its comparison.
    const QString kolumny = QStringLiteral("Nazwa_1, Nazwa_2, Nazwa_3, Nazwa_4, Rachunek, Bank_otrzymujacy, Bank_1, NIP");
    struct Forma {
        FormaEksportu forma;
        const char* kolumnyDodatkowe;
    } formy[] = {{FormaEksportu::Zwykla, ""}, {FormaEksportu::ZPesel, ", PESEL"}, {FormaEksportu::ZIdentyfikatorem, ", PESEL, Bank_2"}};
    for (const char* strona : {"1250", "CP852", "MAZOVIA"}) {
        for (const Forma& f : formy) {
            SCOPED_TRACE(std::string(strona) + " form " + std::to_string(int(f.forma)));
            usunWszystkie();
            dwaKrajowe();
            // Export and import each have their own setting; both must name the same page, or the
            // letters would be decoded by another table than the one that wrote them.
            G().ZnakiExport = G().ZnakiImport = QLatin1String(strona);
            const QString k = kolumny + QLatin1String(f.kolumnyDodatkowe);
            const QStringList przed = wiersze(0, k);
            EXPECT_EQ(EksportujKontrahentow(baza(), plik("kontrah.txt"), f.forma), 2);
            QFile pl(plik("kontrah.txt"));
            ASSERT_TRUE(pl.open(QIODevice::ReadOnly));
            const QByteArray tresc = pl.readAll();
            // Looks at the raw bytes: an export and an import that both ignored the setting would
            // still agree with each other.
            EXPECT_TRUE(tresc.contains(NaStrone(QStringLiteral("ŻÓŁTA GĘŚ"), QLatin1String(strona))));
            // The last record's line end, then an empty line. The import must not take that empty
            // line for a record, hence rekordow is 2 below.
            EXPECT_TRUE(tresc.endsWith("\r\n\r\n"));
            usunWszystkie();
            const WynikImportu w = ImportujKontrahentow(baza(), plik("kontrah.txt"));
            EXPECT_EQ(w.rekordow, 2);
            EXPECT_EQ(w.wczytano, 2);
            EXPECT_EQ(wiersze(0, k), przed);
            // The rows are stored by now, so a second reading of the same file finds them and adds
            // nothing.
            EXPECT_EQ(ImportujKontrahentow(baza(), plik("kontrah.txt")).wczytano, 0);
        }
    }
}

// Two checks in one: the program reads its own file back, then dbfread lists the fields and
// values, which would reveal a mistake made alike by the export and the import.
TEST_F(PlikiTest, DbfFileReadsBackAndOpensInAnIndependentReader) {
    dwaKrajowe();
    const QStringList przed = wiersze(0, "Nazwa_1, Nazwa_2, Nazwa_3, Rachunek, Bank_otrzymujacy, Bank_1, NIP, Bank_2");
    EXPECT_EQ(EksportujDbf(baza(), plik("kontrah.dbf")), 2);
    usunWszystkie();
    const WynikImportu w = ImportujDbf(baza(), plik("kontrah.dbf"));
    EXPECT_EQ(w.rekordow, 2);
    EXPECT_EQ(w.wczytano, 2);
    EXPECT_EQ(wiersze(0, "Nazwa_1, Nazwa_2, Nazwa_3, Rachunek, Bank_otrzymujacy, Bank_1, NIP, Bank_2"), przed);
    EXPECT_EQ(ImportujDbf(baza(), plik("kontrah.dbf")).wczytano, 0);

    // Debian's interpreter carries python3-dbfread; another python3 first on the path may not.
    QString python;
    // execute gives a negative number when the interpreter cannot be started and the exit code
    // otherwise, so a missing python3 and a missing module are both passed over in the same way.
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")})
        if (QProcess::execute(p, {QStringLiteral("-c"), QStringLiteral("import dbfread")}) == 0) {
            python = p;
            break;
        }
    // The skip leaves the test here, after the round trip above has been checked; a failure
    // already recorded there still counts.
    if (python.isEmpty())
        GTEST_SKIP() << "python3-dbfread is not installed: the independent check of the dBASE file is skipped";
    QProcess py;
    // Read as latin-1, each byte becomes the character of the same number, and json.dumps writes
    // those beyond ASCII as escapes. The file's bytes therefore survive the pipe whatever encoding
    // the interpreter uses for its output.
    py.start(python,
             {QStringLiteral("-c"),
              QStringLiteral("import sys, json, dbfread\n"
                             "t = dbfread.DBF(sys.argv[1], encoding='latin-1')\n"
                             "print(json.dumps({'pola': [[f.name, f.type, f.length] for f in t.fields],\n"
                             "                  'wiersze': [[r[f.name] for f in t.fields] for r in t]}))\n"),
              plik("kontrah.dbf")});
    // False after 30 seconds, and also when the process never started; the exit code is worth
    // reading only after this.
    ASSERT_TRUE(py.waitForFinished(30000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    // Output that is not JSON gives an empty object, so the comparison of the field list fails
    // instead of the test stopping here.
    const QJsonObject o = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
    QStringList pola;
    // A field comes as name, type, length: ["N1", "C", 35] becomes "N1 C35".
    for (const auto& p : o["pola"].toArray())
        pola << p[0].toString() + QLatin1Char(' ') + p[1].toString() + QString::number(p[2].toInt());
    // Names, widths and order are all pinned. The order also gives the indexes used below: 4 is
    // NIP, 5 RACH_OT, 8 BANK_A2, 10 PESEL.
    EXPECT_EQ(pola, (QStringList{"N1 C35", "N2 C35", "N3 C35", "N4 C35", "NIP C11", "RACH_OT C34", "BANK_OT C8",
                                 "BANK_2 C35", "BANK_A2 C35", "KRAJ C23", "PESEL C14"}));
    // Undoes the latin-1 reading: the characters go back to the bytes that stood in the file.
    const auto bajty = [](const QJsonValue& v) { return v.toString().toLatin1(); };
    const QJsonArray wiersz = o["wiersze"].toArray().at(1).toArray();   // name order: "Zakład..." second
    // The names are in Mazovia although the test sets no page in G().
    EXPECT_EQ(bajty(wiersz.at(0)), WindowsNaMazovia(QStringLiteral("Zakład Usług Łódź")));
    EXPECT_EQ(bajty(wiersz.at(1)), WindowsNaMazovia(QStringLiteral("ŻÓŁTA GĘŚ SPÓŁKA")));
    EXPECT_EQ(bajty(wiersz.at(4)), QByteArray("1234563218"));
    EXPECT_EQ(bajty(wiersz.at(5)), konto1.toLatin1());
    EXPECT_EQ(bajty(wiersz.at(6)), kBankA.toLatin1());
    // The database's Bank_2 travels in the field BANK_A2, not in the field named BANK_2.
    EXPECT_EQ(bajty(wiersz.at(8)), WindowsNaMazovia(QStringLiteral("ID-ŹRÓDŁO")));
    // The row has the PESEL 44051401359 stored, yet the field leaves empty. PESEL is accordingly
    // not among the columns compared after the import.
    EXPECT_EQ(bajty(wiersz.at(10)), QByteArray());
}

// Both files are written before the first deletion, since the table is the source of both; each is
// then read into an emptied table.
TEST_F(PlikiTest, XmlAndSeparatedFilesReadBack) {
    dwaKrajowe();
    const QStringList przed = wiersze(0, "Nazwa_1, Nazwa_2, Nazwa_3, Rachunek, Bank_otrzymujacy");
    EXPECT_EQ(EksportujXml(baza(), plik("kontrah.xml")), 2);
    UkladPliku u;
    // Positions are counted from 1 and 0 leaves a field out. The defaults put the identifier
    // first, three name lines in 2 to 4 and the account in 6, so 5 and 7 are free for the fourth
    // name line and the NIP.
    u.nazwa[3] = 5;
    u.nip = 7;
    EXPECT_EQ(EksportujDefiniowany(baza(), plik("pcpr.txt"), u), 2);

    usunWszystkie();
    EXPECT_EQ(ImportujXml(baza(), plik("kontrah.xml")).wczytano, 2);
    EXPECT_EQ(wiersze(0, "Nazwa_1, Nazwa_2, Nazwa_3, Rachunek, Bank_otrzymujacy"), przed);
    EXPECT_EQ(ImportujXml(baza(), plik("kontrah.xml")).wczytano, 0);

    usunWszystkie();
    // The table is empty, so no stored row can be changed and the import gets by with an empty
    // question function.
    const auto w = ImportujDefiniowany(baza(), plik("pcpr.txt"), u, {});
    EXPECT_EQ(w.wczytano, 2);
    EXPECT_EQ(wiersze(0, "Nazwa_1, Nazwa_2, Nazwa_3, Rachunek, Bank_otrzymujacy"), przed);
    // Fields the first comparison leaves out; a NIP of "0" must come back as "0", not as an empty
    // text.
    EXPECT_EQ(wiersze(0, "Bank_2, NIP, Bank_1"),
              (QStringList{"|0|Bank Millennium", "ID-ŹRÓDŁO|1234563218|PKO BP O/1 Warszawa"}));
}

// The import writes its texts as UTF-8 itself: characters of one, two and three bytes, and
// a text with a pair of surrogates (four bytes), are stored as QString::toUtf8 gives them.
TEST_F(PlikiTest, ImportedTextsAreStoredAsTheirUtf8) {
    // U+1D11E lies beyond the 16-bit range: QString holds it as two units, UTF-8 as one sequence
    // of four bytes. Encoding the two units separately would give six bytes and text that is not
    // valid UTF-8.
    const QString bezPary = QStringLiteral("A ż Ł € 中文 ～"), zPara = QStringLiteral("B \U0001D11E ż €");
    zapisz("u.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LISTA><KONTRAHENT><NAZWA1>" + bezPary.toUtf8()
                        + "</NAZWA1><NAZWA2>" + zPara.toUtf8() + "</NAZWA2><RACHUNEK>" + konto1.toLatin1()
                        + "</RACHUNEK></KONTRAHENT></LISTA>");
    EXPECT_EQ(ImportujXml(baza(), plik("u.xml")).wczytano, 1);
    const auto bajty = [&](const char* kolumna) {
        // The cast returns the stored bytes themselves. Read as text they would pass through a
        // decoder, which could hide a wrong encoding.
        return baza().wartosc(QStringLiteral("SELECT CAST(%1 AS BLOB) FROM Kontrahenci").arg(QLatin1String(kolumna))).toByteArray();
    };
    EXPECT_EQ(bajty("Nazwa_1"), bezPary.toUtf8());
    // The file has no identifier, and the first name line is stored in Bank_2 in its place.
    EXPECT_EQ(bajty("Bank_2"), bezPary.toUtf8());
    EXPECT_EQ(bajty("Nazwa_2"), zPara.toUtf8());
}

// A bank's name stored in two lines goes into both files as one line, a blank between its
// lines.
TEST_F(PlikiTest, ForeignFilesReadBackAndTheOtherProgramsFileIsCleaned) {
    // This row holds what could break a separated line: double quotes, a semicolon, an account
    // with blanks and a line break inside the bank's name.
    kontrahent({{"Nazwa_1", "Müller \"Bau\"; GmbH"}, {"Nazwa_2", "Straße 1"}, {"Rachunek", "DE89 3704 0044 0532 0130 00"},
                {"Bank_1", "COBADEFFXXX"}, {"Bank_2", "Commerzbank AG\r\nFrankfurt"}, {"Kraj", "NIEMCY"}, {"NIP", "0"},
                {"Bank_otrzymujacy", "11111111"}},
               Zagraniczny);
    kontrahent({{"Nazwa_1", "Łukasz Żak"}, {"Rachunek", "GB29NWBK60161331926819"}, {"Bank_1", "NWBKGB2L"},
                {"Kraj", "WIELKA BRYTANIA"}, {"NIP", "123"}, {"Bank_otrzymujacy", "11111111"}},
               Zagraniczny);
    G().ZnakiExport = G().ZnakiImport = QStringLiteral("CP852");
    EXPECT_EQ(EksportujDew(baza(), plik("kontrahDew.txt")), 2);
    QFile dew(plik("kontrahDew.txt"));
    ASSERT_TRUE(dew.open(QIODevice::ReadOnly));
    // The cleaning, field by field: a double quote becomes an apostrophe, the semicolon is dropped
    // (Müller "Bau"; GmbH gives Müller 'Bau' GmbH), the account loses its blanks and the line
    // break becomes one blank. A semicolon also follows the last field of each row.
    EXPECT_EQ(ZeStrony(dew.readAll(), QStringLiteral("CP852")),
              QStringLiteral("\"NWBKGB2L\";\"\";\"123\";\"Łukasz Żak\";\"\";\"\";\"\";\"GB29NWBK60161331926819\";\"WIELKA BRYTANIA\";\r\n"
                             "\"COBADEFFXXX\";\"Commerzbank AG Frankfurt\";\"0\";\"Müller 'Bau' GmbH\";\"Straße 1\";\"\";\"\";"
                             "\"DE89370400440532013000\";\"NIEMCY\";\r\n\r\n"));

    const QString k = QStringLiteral("Nazwa_1, Nazwa_2, Rachunek, Bank_1, Bank_2, Kraj, NIP, Bank_otrzymujacy");
    EXPECT_EQ(EksportujZagranicznych(baza(), plik("kontrah.txt")), 2);
    usunWszystkie();
    EXPECT_EQ(ImportujZagranicznych(baza(), plik("kontrah.txt")).wczytano, 2);
    // The program's own file cleans less: each double quote turns into a blank, hence the two
    // blanks before Bau and the one after it, while the semicolon and the blanks of the account
    // stay.
    EXPECT_EQ(wiersze(2, k), (QStringList{"Łukasz Żak||GB29NWBK60161331926819|NWBKGB2L||WIELKA BRYTANIA|123|11111111",
                                          "Müller  Bau ; GmbH|Straße 1|DE89 3704 0044 0532 0130 00|COBADEFFXXX|Commerzbank AG Frankfurt|NIEMCY|0|11111111"}));
    EXPECT_EQ(ImportujZagranicznych(baza(), plik("kontrah.txt")).wczytano, 0);
}

// A dBASE file made field by field, for the damaged and unusual ones.
void dbf(const QString& sciezka, const std::vector<std::pair<const char*, int>>& pola,
         const std::vector<std::vector<QByteArray>>& rekordy) {
    DBFHandle h = DBFCreate(QFile::encodeName(sciezka).constData());
    ASSERT_NE(h, nullptr);
    // Text fields of the width given, with no decimals; order and widths are left to the caller,
    // so a table can lack fields or have them too wide.
    for (const auto& [n, w] : pola) DBFAddField(h, n, FTString, w, 0);
    // Records must be written in ascending order: the library appends a record when its number
    // equals the count so far and refuses a number beyond that.
    for (std::size_t r = 0; r < rekordy.size(); ++r)
        for (std::size_t i = 0; i < rekordy[r].size(); ++i)
            DBFWriteStringAttribute(h, int(r), int(i), rekordy[r][i].constData());
    // Closing writes out the last record and the final header; before it the file on disk is not
    // complete.
    DBFClose(h);
}

// Each case prepares one file and names the outcome: the number of rows added with their names, or
// -1 for a refusal that must leave the table as it was.
TEST_F(PlikiTest, DamagedFilesAreRefusedWholeOrLoseOnlyTheirBadRecords) {
    // The witness: it stays through all the cases, and after a refusal it must be the one row in
    // the table.
    kontrahent({{"Nazwa_1", "ISTNIEJĄCY"}, {"NIP", "0"}, {"Rachunek", konto2}, {"Bank_otrzymujacy", kBankB}});
    // N1 is wider than the 35 characters a name line keeps, to make the cut visible. The fields
    // not listed, such as N2 or KRAJ, can be missing without a refusal; with N1 and NIP alone the
    // file is refused.
    const std::vector<std::pair<const char*, int>> polaDbf{{"N1", 50}, {"NIP", 13}, {"RACH_OT", 26}, {"BANK_OT", 8}, {"PESEL", 11}};
    const QByteArray dlugaNazwa = QByteArray(48, 'N');
    const QByteArray dobry = konto1.toLatin1();
    // Both functions run later, in the loop, and import runs twice when the file is accepted. They
    // hold the test's locals by reference, so those must outlive the loop.
    struct Przypadek {
        const char* opis;
        std::function<void()> przygotuj;
        std::function<WynikImportu()> import;
        int dodanych;        // -1: the whole file refused
        QStringList nazwy;   // first name lines of the rows added
    } przypadki[] = {
        {"text: a short line is skipped, a long name cut",
         [&] { zapisz("a.txt", "\"krótka\",1\r\n\"" + QByteArray(60, 'X') + "\",\"\",\"\",\"\"," + kBankA.toLatin1() + ",\"" + dobry + "\",\"\",0\r\n"); },
         [&] { return ImportujKontrahentow(baza(), plik("a.txt")); }, 1, {QString(35, 'X')}},
        {"text: an account too wide refuses the file",
         [&] { zapisz("b.txt", "\"DOBRY\",\"\",\"\",\"\"," + kBankA.toLatin1() + ",\"" + dobry + "\",\"\",0\r\n"
                               "\"ZŁY\",\"\",\"\",\"\"," + kBankA.toLatin1() + ",\"" + QByteArray(40, '1') + "\",\"\",0\r\n"); },
         [&] { return ImportujKontrahentow(baza(), plik("b.txt")); }, -1, {}},
        {"dbf: a record without a name is skipped, a 50-character name cut",
         [&] { dbf(plik("a.dbf"), polaDbf, {{"", "1234563218", dobry, kBankA.toLatin1(), ""},
                                            {dlugaNazwa, "1234563218", dobry, kBankA.toLatin1(), ""}}); },
         [&] { return ImportujDbf(baza(), plik("a.dbf")); }, 1, {QString(35, 'N')}},
        {"dbf: a file cut short is refused",
         [&] {
             dbf(plik("b.dbf"), polaDbf, {{"A", "1234563218", dobry, kBankA.toLatin1(), ""},
                                          {"B", "1234563218", dobry, kBankA.toLatin1(), ""}});
             QFile f(plik("b.dbf"));
             // A record takes 109 bytes: the widths 50 + 13 + 26 + 8 + 11 and one byte for the
             // deletion mark. Cutting 60 damages the second record and leaves the first whole, and
             // even so the first must not be stored.
             f.resize(f.size() - 60);
         },
         [&] { return ImportujDbf(baza(), plik("b.dbf")); }, -1, {}},
        {"dbf: not a dBASE table", [&] { zapisz("c.dbf", "to nie jest dbf"); },
         [&] { return ImportujDbf(baza(), plik("c.dbf")); }, -1, {}},
        {"dbf: a column missing", [&] { dbf(plik("d.dbf"), {{"N1", 10}, {"NIP", 10}}, {{"A", "1"}}); },
         [&] { return ImportujDbf(baza(), plik("d.dbf")); }, -1, {}},
        {"xml: unknown tags are passed over, entities decoded",
         [&] { zapisz("a.xml", "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<LISTA><KONTRAHENT><NIEZNANY>x</NIEZNANY>"
                               "<NAZWA1>A &amp; B &quot;C&quot; &#261;</NAZWA1><RACHUNEK>" + dobry + "</RACHUNEK></KONTRAHENT></LISTA>"); },
         [&] { return ImportujXml(baza(), plik("a.xml")); }, 1, {QStringLiteral("A & B \"C\" ą")}},
        {"xml: not well-formed is refused",
         [&] { zapisz("b.xml", "<LISTA><KONTRAHENT><NAZWA1>A</NAZWA1><RACHUNEK>" + dobry + "</RACHUNEK></KONTRAHENT>"
                               "<KONTRAHENT><NAZWA1>B</NAZWA2></LISTA>"); },
         [&] { return ImportujXml(baza(), plik("b.xml")); }, -1, {}},
        {"xml: an account too wide is refused",
         [&] { zapisz("c.xml", "<L><KONTRAHENT><NAZWA1>A</NAZWA1><RACHUNEK>" + QByteArray(35, '1') + "</RACHUNEK></KONTRAHENT></L>"); },
         [&] { return ImportujXml(baza(), plik("c.xml")); }, -1, {}},
        {"text: UTF-8 with a byte-order mark is refused, not stored garbled",
         [&] { zapisz("u.txt", "\xEF\xBB\xBF\"" + QStringLiteral("ŁÓDŹ").toUtf8() + "\",\"\",\"\",\"\"," + kBankA.toLatin1() + ",\"" + dobry + "\",\"\",0\r\n"); },
         [&] { return ImportujKontrahentow(baza(), plik("u.txt")); }, -1, {}},
        {"separated: UTF-8 with a byte-order mark is refused",
         [&] { zapisz("u.csv", "\xEF\xBB\xBF" + QStringLiteral("ŁÓDŹ").toUtf8() + ";" + dobry + "\r\n"); },
         [&] { return ImportujDefiniowany(baza(), plik("u.csv"), UkladPliku{}, {}); }, -1, {}},
        {"foreign: UTF-8 with a byte-order mark is refused",
         [&] { zapisz("uz.txt", "\xEF\xBB\xBF\"" + QStringLiteral("MÜLLER").toUtf8() + "\",\"\",\"\",\"\",\"NIEMCY\",\"DE123\",\"SWIFT\",\"BANK\",0\r\n"); },
         [&] { return ImportujZagranicznych(baza(), plik("uz.txt")); }, -1, {}},
        {"xml: a byte-order mark is UTF-8 whatever the declaration says",
         [&] { zapisz("u.xml", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<L><KONTRAHENT><NAZWA1>"
                               + QStringLiteral("ŁÓDŹ").toUtf8() + "</NAZWA1><RACHUNEK>" + dobry + "</RACHUNEK></KONTRAHENT></L>"); },
         [&] { return ImportujXml(baza(), plik("u.xml")); }, 1, {QStringLiteral("ŁÓDŹ")}},
        {"foreign: a name of 50 characters is cut, not an abort",
         [&] { zapisz("z.txt", "\"" + QByteArray(50, 'F') + "\",\"\",\"\",\"\",\"NIEMCY\",\"DE123\",\"SWIFT\",\"BANK\",0\r\n"); },
         [&] { return ImportujZagranicznych(baza(), plik("z.txt")); }, 1, {QString(35, 'F')}},
    };
    G().ZnakiImport = QStringLiteral("1250");
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        // Clears the rows of the previous case and keeps the witness.
        sql("DELETE FROM Kontrahenci WHERE Nazwa_1 <> 'ISTNIEJĄCY'");
        c.przygotuj();
        if (c.dodanych < 0) {
            try {
                c.import();
                // Records the failure without leaving the loop. An exception of another type than
                // Blad is not caught here and fails the test.
                ADD_FAILURE() << "not refused";
            } catch (const Blad& b) {
                // The cases are picked by the words of their description: reword one and its
                // message is no longer checked. The XML case with the mark does not come here, as
                // its file is accepted.
                if (QByteArray(c.opis).contains("byte-order mark"))
                    EXPECT_TRUE(b.opis().contains(QStringLiteral("jest zapisany w kodowaniu UTF-8 (ze znacznikiem BOM)"))) << b.opis().toStdString();
            }
            // Good records ahead of the bad one must be gone too, such as DOBRY before the account
            // of 40 digits.
            EXPECT_EQ(liczba("SELECT COUNT(*) FROM Kontrahenci"), 1);
            // A transaction left open by the refused import would take in the next case's deletion
            // and import.
            EXPECT_EQ(baza().poziomTransakcji(), 0);
            continue;
        }
        const WynikImportu w = c.import();
        EXPECT_EQ(w.wczytano, c.dodanych);
        QStringList nazwy;
        // By rowid, so that the names come in the order in which the import added them.
        db::Zapytanie z = baza().przygotuj("SELECT Nazwa_1 FROM Kontrahenci WHERE Nazwa_1 <> 'ISTNIEJĄCY' ORDER BY rowid");
        while (z.krok()) nazwy << z.tekst(0);
        EXPECT_EQ(nazwy, c.nazwy);
        // Repeating the import must recognise its own rows, also where the stored name was cut: 60
        // letters in the file against 35 in the table.
        EXPECT_EQ(c.import().wczytano, 0) << "read twice";
    }
}

// The first line has the account of the stored row, so it is a change; the second is a new row.
// The same file is read twice, answered No and then Yes.
TEST_F(PlikiTest, SeparatedFileAsksBeforeChangingStoredCounterparties) {
    const qint64 n = kontrahent({{"Nazwa_1", "STARA NAZWA"}, {"NIP", "0"}, {"Rachunek", konto1}, {"Bank_otrzymujacy", kBankA}});
    // The second account comes in another dress: a "[***]PL " prefix, a blank after the fourth
    // digit and a bank name after the bar. The import has to bring it down to the plain 26 digits.
    zapisz("pcpr.txt", "ID1;NOWA NAZWA;;;x;" + konto1.toLatin1() + "\r\n" "ID2;\"INNY\";;;x;[***]PL " +
                           nrb(kBankB, "1234123412341234").toLatin1().insert(4, ' ') + "|Bank\r\n");
    G().ZnakiImport = QStringLiteral("1250");
    dialogi->odpowiedzi = {Odpowiedz::Nie};
    // The import passes the number of stored rows it would change; true lets it go on.
    const auto fn = [](int ile) { return MsgBox(PytanieOZmiane(ile, UkladPliku{}), Przyciski::TakNie) == Odpowiedz::Tak; };
    auto w = ImportujDefiniowany(baza(), plik("pcpr.txt"), UkladPliku{}, fn);
    // No gives up the whole file: INNY, which changes nothing stored, is not added either, as the
    // list of names below shows.
    EXPECT_TRUE(w.anulowano);
    // The question counts 1, the rows to be changed, not the file's two records.
    EXPECT_EQ(dialogi->teksty(), QStringList{PytanieOZmiane(1, UkladPliku{})});
    EXPECT_EQ(wiersze(0, "Nazwa_1"), QStringList{"STARA NAZWA"});

    dialogi->odpowiedzi = {Odpowiedz::Tak};
    w = ImportujDefiniowany(baza(), plik("pcpr.txt"), UkladPliku{}, fn);
    EXPECT_EQ(w.rekordow, 2);
    EXPECT_EQ(w.wczytano, 1);
    EXPECT_EQ(w.zmieniono, 1);
    // Looked up by its old number: the row is changed in place, not deleted and added anew.
    EXPECT_EQ(tekst("SELECT Nazwa_1 || '|' || Bank_2 FROM Kontrahenci WHERE Numer_kontrahenta = ?", {n}),
              QStringLiteral("NOWA NAZWA|ID1"));
    // Bank_1 is "Bank Millennium" and not the "Bank" that stood after the bar in the file.
    EXPECT_EQ(tekst("SELECT Rachunek || '|' || Bank_otrzymujacy || '|' || Bank_1 FROM Kontrahenci WHERE Nazwa_1 = 'INNY'"),
              nrb(kBankB, "1234123412341234") + QLatin1Char('|') + kBankB + QStringLiteral("|Bank Millennium"));
}

TEST_F(PlikiTest, SeparatedFileChangesOnlyTheFieldsItCarries) {
    // The default layout has no NIP, PESEL or fourth name line: a matched row keeps its own.
    struct Przypadek {
        // Positions in the line counted from 1; 0 means that the layout does not carry the field.
        int nip, pesel, nazwa4;
        const char* po;       // Nazwa_1|Nazwa_4|Bank_2|NIP|PESEL after the import
        const char* zmiany;   // the fields the question names
    } przypadki[] = {
        {0, 0, 0, "NOWA|LINIA 4|ID1|1234563218|44051401359", "nazwa, identyfikator, numer i nazwa banku"},
        {7, 8, 5, "NOWA|X|ID1|5260250274|02070803628", "nazwa, identyfikator, NIP, PESEL, numer i nazwa banku"},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.po);
        usunWszystkie();
        kontrahent({{"Nazwa_1", "STARA"}, {"Nazwa_4", "LINIA 4"}, {"NIP", "1234563218"}, {"PESEL", "44051401359"},
                    {"Bank_2", "ID-STARY"}, {"Rachunek", konto1}, {"Bank_otrzymujacy", kBankA}});
        // The same line in both rounds, with all eight fields filled. Under the first layout X,
        // the NIP and the PESEL are there but must be ignored; under the second the NIP is stored
        // without its dashes.
        zapisz("pcpr.txt", "ID1;NOWA;;;X;" + konto1.toLatin1() + ";526-025-02-74;02070803628\r\n");
        UkladPliku u;
        u.nip = c.nip;
        u.pesel = c.pesel;
        u.nazwa[3] = c.nazwa4;
        dialogi->odpowiedzi = {Odpowiedz::Tak};
        // The question is built from the layout the import uses, so the fields it names can be
        // held against those really replaced.
        const auto w = ImportujDefiniowany(baza(), plik("pcpr.txt"), u, [&u](int ile) {
            return MsgBox(PytanieOZmiane(ile, u), Przyciski::TakNie) == Odpowiedz::Tak;
        });
        EXPECT_EQ(w.zmieniono, 1);
        EXPECT_EQ(wiersze(0, "Nazwa_1, Nazwa_4, Bank_2, NIP, PESEL"), QStringList{QString::fromUtf8(c.po)});
        ASSERT_EQ(dialogi->teksty().size(), 1);
        // The full stop closes the list: a further field named after the expected ones would fail
        // the check.
        EXPECT_TRUE(dialogi->teksty().at(0).contains(QStringLiteral("zastąpione: ") + QString::fromUtf8(c.zmiany) + '.'))
            << dialogi->teksty().at(0).toStdString();
        // The record of dialogs grows from round to round; without this the second would find two
        // questions where one is expected.
        dialogi->pokazane.clear();
    }
}

// The question is asked before the import takes its numbers or locks the database. Numbers taken
// earlier would show: the two new rows would have 501 and 502 and the other terminal 503.
TEST_F(PlikiTest, AnotherTerminalSavesWhileTheImportAsksAndNumbersStayUnique) {
    kontrahent({{"Nazwa_1", "STARA"}, {"Rachunek", konto1}, {"Bank_otrzymujacy", kBankA}});
    // Moves the counter well away from the fixture's own number, 101, so that numbers given from
    // here on are easy to tell.
    sql("UPDATE Ostatni_Nr_Przelewu SET Kontrahent = 500");
    zapisz("pcpr.txt", "ID1;NOWA;;;x;" + konto1.toLatin1() + "\r\n" "ID2;PIERWSZA;;;x;" + konto2.toLatin1() + "\r\n" +
                           "ID3;DRUGA;;;x;" + nrb(kBankB, "9999888877776666").toLatin1() + "\r\n");
    db::Polaczenie inne;
    inne.otworz(katalog() + QStringLiteral("/tqklient.mdb"), kluczTestowy());
    // A short wait: if the import held the database during the question, the other connection's
    // write would soon fail instead of hanging, since both run in this one thread.
    inne.ustawLimitOczekiwania(200);
    qint64 numerInnego = 0;
    const auto w = ImportujDefiniowany(baza(), plik("pcpr.txt"), UkladPliku{}, [&](int) {
        // Another terminal adds a counterparty while the operator is asked: nothing holds the database.
        numerInnego = przelewy::DajNumerKontrahenta(inne);
        WstawWiersz(inne, QStringLiteral("Kontrahenci"),
                    {{"Typ", 0}, {"Kraj", "POLSKA"}, {"Zus", 0}, {"Bank_otrzymujacy", ""}, {"Nazwa_1", "INNY TERMINAL"},
                     {"Numer_kontrahenta", numerInnego}});
        return true;
    });
    EXPECT_EQ(numerInnego, 501);
    EXPECT_EQ(w.wczytano, 2);
    // The file's two new rows take one block after the other terminal's number.
    EXPECT_EQ(wiersze(0, "Nazwa_1, Numer_kontrahenta"),
              (QStringList{"DRUGA|503", "INNY TERMINAL|501", "NOWA|101", "PIERWSZA|502"}));
    // 500, one number for the other terminal and two for the file: the counter ends at the last
    // number given, with no gap.
    EXPECT_EQ(liczba("SELECT Kontrahent FROM Ostatni_Nr_Przelewu"), 503);
    // And the other terminal saves after the import as well.
    EXPECT_EQ(przelewy::DajNumerKontrahenta(inne), 504);
}

// The two counters are told apart: rekordow has to reach 32800 while wczytano stays at 4.
TEST_F(PlikiTest, ImportCountsPastThe16BitRange) {
    // More records than a 16-bit counter holds: every one is counted. Records without an
    // account are counted and not added, which keeps the file quick to read.
    constexpr int ile = 32800;
    QByteArray tresc;
    tresc.reserve(ile * 40);
    for (int i = 0; i < ile; ++i) {
        // True for i = 0, 10000, 20000 and 30000, which gives four different accounts from
        // DE1000000 to DE1030000 and so the four rows expected below.
        const QByteArray konto = i % 10000 == 0 ? "DE" + QByteArray::number(1000000 + i) : QByteArray();
        tresc += "\"FIRMA " + QByteArray::number(i) + "\",,,,\"NIEMCY\",\"" + konto + "\",\"COBADEFFXXX\",\"BANK\",1\r\n";
    }
    zapisz("zagr.txt", tresc);
    const WynikImportu w = ImportujZagranicznych(baza(), plik("zagr.txt"));
    EXPECT_EQ(w.rekordow, ile);
    EXPECT_EQ(w.wczytano, 4);
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM Kontrahenci WHERE Typ = 2"), 4);
}

TEST(PolaLiniiTest, SeparatorQuotesAndTheLastField) {
    // A pair of double or single quotes around a field is taken off; a double quote left over, as
    // in c", becomes an apostrophe. The line has three fields and the fourth reads as empty: the
    // list is longer than the line, so a position past its end can be asked for.
    EXPECT_EQ(PolaLinii("\"a\";'b';c\"", ";").mid(0, 4), (QStringList{"a", "b", "c'", ""}));
    // The separator may have several characters and is matched as a whole.
    EXPECT_EQ(PolaLinii("x::y", "::").mid(0, 2), (QStringList{"x", "y"}));
    // A lone double quote is not a pair: it is kept, as an apostrophe, and the separator after it
    // still divides.
    EXPECT_EQ(PolaLinii("\";x", ";").at(0), "'");
    // With an empty separator the first field is empty, not the whole line, and the list still has
    // an element to read.
    EXPECT_EQ(PolaLinii("abc", "").at(0), "");
}

} // namespace
} // namespace klient::test
