// The dBASE counterparty import record by record: which records are refused, which are
// duplicates of stored rows or of rows the same file added, how the NIP and PESEL are
// cleaned, and how a payee's name is built. Every column of every row stored is compared
// (a Null told from an empty text), with the counts of the run; the file is read twice,
// the second run adding nothing.
#include "BazaKontrahentow.h"
#include "common/base/StronyKodowe.h"
#include "counterparties/Kontrahent.h"
#include "counterparties/PlikDbf.h"
#include "WstawWiersz.h"

#include <QFile>

#include <shapefil.h>

namespace klient::test {
namespace {

using namespace kontrahenci;

// A single test drives ImportujDbf from end to end. It stores two counterparties, writes rekordy
// to a dBASE file with shapelib, imports the file and compares the table, turned into text by
// wszystkie, with literal rows. The order matters: the stored rows and the client's name are set
// first, the file is closed before it is read, and the first run's rows are kept to compare with
// those after the second.
class ImportDbf : public KontrahenciTest {
protected:
    // Every column of every counterparty, in the order they were numbered.
    QStringList wszystkie() {
        QStringList t;
        // Imported rows are numbered 1 to 6 and the two stored beforehand 101 and 102, so the
        // stored rows come last here although their ID values are 1 and 2. A column added to the
        // table changes every expected line.
        db::Zapytanie z = baza().przygotuj(QStringLiteral("SELECT * FROM Kontrahenci ORDER BY Numer_kontrahenta"));
        while (z.krok()) {
            QStringList w;
            for (int i = 0; i < z.liczbaKolumn(); ++i)
                w << z.nazwaKolumny(i) + QLatin1Char('=') + (z.jestNull(i) ? QStringLiteral("<null>") : z.tekst(i));
            t << w.join(QLatin1Char('|'));
        }
        return t;
    }
};

TEST_F(ImportDbf, RekordyPlikuWedlugRegulImportu) {
    // nrb puts two check digits and the sort code before the 16 digits given: konto1 comes to
    // 38102010260000111122223333, 26 characters.
    const QString konto1 = nrb(kBankA, QStringLiteral("0000111122223333"));
    const QString konto2 = nrb(kBankB, QStringLiteral("4444555566667777"));
    const QString konto3 = nrb(kBankB, QStringLiteral("1212121212121212"));
    const QString kontoZus = nrb(kBankA, QStringLiteral("9999000011112222"));
    kontrahent({{"Nazwa_1", "FIRMA A"}, {"Rachunek", konto1}, {"Bank_otrzymujacy", kBankA}, {"NIP", "1234563218"}});
    kontrahent({{"Nazwa_1", "ZUS"}, {"Rachunek", kontoZus}, {"Bank_otrzymujacy", kBankA}, {"NIP", "5213017228"},
                {"PESEL", "44051401359"}},
               PlatnikZus);
    // The outer blanks and the double blank must vanish: the payee record without a name of its
    // own is stored under KLIENT SPÓŁKA ODDZIAŁ, made of both lines.
    G().NazwaKlienta1 = QStringLiteral(" KLIENT  SPÓŁKA ");
    G().NazwaKlienta2 = QStringLiteral("ODDZIAŁ");

    const QByteArray a = kBankA.toLatin1(), b = kBankB.toLatin1(), k1 = konto1.toLatin1(), k2 = konto2.toLatin1(),
                     k3 = konto3.toLatin1(), kz = kontoZus.toLatin1();
    // The dash replaces one digit, the eleventh character, so the length stays 26 and cannot be
    // the cause of the refusal.
    const QByteArray myslnik = k1.left(10) + '-' + k1.mid(11);
    // Polish letters that end up in the table go through the Mazovia code page, from which the
    // import decodes them. The names of the refused and deleted records stay in UTF-8, as they
    // never reach the table.
    const auto m = [](const char* t) { return WindowsNaMazovia(QString::fromUtf8(t)); };
    // N1, N2, N3, N4, NIP, RACH_OT, BANK_OT, BANK_2, BANK_A2, KRAJ, PESEL, NAZWISKO1, NAZWISKO2, TPESEL
    const std::vector<std::vector<QByteArray>> rekordy{
        {"MYŚLNIK", "", "", "", "1234563218", myslnik, a},                         // "-" in the account
        {"KRÓTKI", "", "", "", "1234563218", k1.left(25), a},                       // 25 characters
        {"ZERA", "", "", "", "1234563218", k1, "00000000"},                         // sort code 0
        {"LITERA", "", "", "", "1234563218", k1, "A1020102"},                       // not a number
        {"BEZ NIP", "", "", "", "", k1, a},                                         // no NIP
        {"FIRMA A", "", "", "", "123-456-32-18", k2, a},                            // stored, found by NIP
        {"FIRMA B", "", "", "", "123-456-32-18", k1, a, m("BANK ŁÓDŹ"), "ID-1"},   // same NIP, other names
        {m("ŻÓŁTA"), m("GĘŚ"), "", "", " -. ", k2, b, "", "", m("NIEMCY")},        // NIP only separators
        {m("ŻÓŁTA"), m("GĘŚ"), "", "", "--", k2, b, "", "", m("NIEMCY")},          // the same: by account
        {"FIRMA PL", "", "", "", "PL1234563218", k1, a},                            // not numeric: by account
        {"FIRMA A", "", "", "", "PL1234563218", k1, a},                             // then by NIP: stored
        {"", "", "", "", "1234563218", k3, b},                                      // no first name line
        {QByteArray(48, 'N'), "", "", "X", "9", k3, b},                             // long name cut
        {QByteArray(35, 'N'), "", "", "X", "9", k3, b},                             // the row just added
        {"", "", "", "", "5213017228", kz, a, "", "", "", "440-514-01359"},         // stored payee
        {"", "", "", "", "5213017228", kz, a, m("ZUS ŁÓDŹ"), "", "", "85010112345", m("KOWALSKI \"JAN\""),
         "ZBYT  DLUGIE   NAZWISKO DRUGIE BARDZO DLUGIE", "P"},                       // another PESEL, name cut
        {"", "", "", "", "5213017228", kz, a, "", "", "", "90020212345"},           // the client's name
        {"", "", "", "", "5213017228", kz, a, "", "", "", "90020212345"},           // added just before
        {"", "", "", "", ".-", kz, a, "", "", "", "91030312345"},                   // payee without NIP
        {"USUNIĘTY", "", "", "", "1234563218", k3, a},                              // deleted
    };
    const QString sciezka = katalog() + QStringLiteral("/kontrah.dbf");
    {
        DBFHandle h = DBFCreate(QFile::encodeName(sciezka).constData());
        ASSERT_NE(h, nullptr);
        // The fields must come in the order of the columns of rekordy, because the values are
        // written by index. N1 is 50 wide, so the 48 letters N reach the file whole and the cut to
        // 35 is the import's own. NIP takes 13 characters, just enough for 123-456-32-18.
        for (const auto& [n, w] : {std::pair{"N1", 50}, {"N2", 35}, {"N3", 35}, {"N4", 35}, {"NIP", 13}, {"RACH_OT", 34},
                                   {"BANK_OT", 8}, {"BANK_2", 35}, {"BANK_A2", 35}, {"KRAJ", 23}, {"PESEL", 14},
                                   {"NAZWISKO1", 40}, {"NAZWISKO2", 50}, {"TPESEL", 1}})
            DBFAddField(h, n, FTString, w, 0);
        for (std::size_t r = 0; r < rekordy.size(); ++r) {
            for (int i = 0; i < 14; ++i) {
                // Rows of rekordy list only their leading values. The rest are written from an
                // empty QByteArray, whose constData is still a valid empty string, so each record
                // gets all 14 fields.
                const QByteArray v = std::size_t(i) < rekordy[r].size() ? rekordy[r][std::size_t(i)] : QByteArray();
                DBFWriteStringAttribute(h, int(r), i, v.constData());
            }
        }
        // Marks whatever stands last in rekordy, so a record added to the table must go before
        // USUNIĘTY.
        DBFMarkRecordDeleted(h, int(rekordy.size()) - 1, 1);
        // Closing writes out what shapelib still buffers; the import opens the file by its name
        // just after.
        DBFClose(h);
    }

    const WynikImportu w = ImportujDbf(baza(), sciezka);
    // 20 records less the deleted one gives 19.
    EXPECT_EQ(w.rekordow, int(rekordy.size()) - 1);
    // FIRMA B, ŻÓŁTA, FIRMA PL, the 35 letters N, KOWALSKI and the client's name are added, one
    // row each.
    EXPECT_EQ(w.wczytano, 6);
    EXPECT_EQ(w.zmieniono, 0);
    // 13 of the 19 records are not added, yet the count here is one, so pominieto is not simply
    // the rest of the records.
    EXPECT_EQ(w.pominieto, 1);
    const QStringList po = wszystkie();
    // A payee's name is split into 35 and 19 characters. With KOWALSKI, three blanks before
    // NAZWISKO leave two, the first line ends with a blank as its 35th character, and the final
    // DLUGIE loses its last letter. The client's name has 21 characters, so blanks fill up both
    // lines and Nazwa_2 holds 19 of them, not Null. A NIP of separators alone is stored as 0, and
    // PL1234563218 keeps its first 11 characters. An empty KRAJ becomes POLAND. ID runs from 3 to
    // 8 without a gap, so refused records use none up.
    const QStringList oczekiwane{
        "Nazwa_1=FIRMA B|Nazwa_2=<null>|Nazwa_3=<null>|Nazwa_4=<null>|Rachunek=38102010260000111122223333|Bank_otrzymujacy=10201026|Bank_1=BANK ŁÓDŹ|"
        "NIP=1234563218|Kraj=POLAND|Tytul_1=<null>|Tytul_2=<null>|Tytul_3=<null>|Tytul_4=<null>|PESEL=<null>|"
        "Typ_2_dokumentu=<null>|Numer_kontrahenta=1|Zus=0|Typ=0|Data=2026-03-15 10:20:30|Adres_US=<null>|Bank_2=ID-1|"
        "Polrach=<null>|Uzytkownik=<null>|zrodlo=<null>|sprzeciw=<null>|ID=3",
        "Nazwa_1=ŻÓŁTA|Nazwa_2=GĘŚ|Nazwa_3=<null>|Nazwa_4=<null>|Rachunek=98116022024444555566667777|Bank_otrzymujacy=11602202|Bank_1=<null>|"
        "NIP=0|Kraj=NIEMCY|Tytul_1=<null>|Tytul_2=<null>|Tytul_3=<null>|Tytul_4=<null>|PESEL=<null>|"
        "Typ_2_dokumentu=<null>|Numer_kontrahenta=2|Zus=0|Typ=0|Data=2026-03-15 10:20:30|Adres_US=<null>|Bank_2=<null>|"
        "Polrach=<null>|Uzytkownik=<null>|zrodlo=<null>|sprzeciw=<null>|ID=4",
        "Nazwa_1=FIRMA PL|Nazwa_2=<null>|Nazwa_3=<null>|Nazwa_4=<null>|Rachunek=38102010260000111122223333|Bank_otrzymujacy=10201026|Bank_1=<null>|"
        "NIP=PL123456321|Kraj=POLAND|Tytul_1=<null>|Tytul_2=<null>|Tytul_3=<null>|Tytul_4=<null>|PESEL=<null>|"
        "Typ_2_dokumentu=<null>|Numer_kontrahenta=3|Zus=0|Typ=0|Data=2026-03-15 10:20:30|Adres_US=<null>|Bank_2=<null>|"
        "Polrach=<null>|Uzytkownik=<null>|zrodlo=<null>|sprzeciw=<null>|ID=5",
        "Nazwa_1=NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN|Nazwa_2=<null>|Nazwa_3=<null>|Nazwa_4=X|Rachunek=89116022021212121212121212|Bank_otrzymujacy=11602202|Bank_1=<null>|"
        "NIP=9|Kraj=POLAND|Tytul_1=<null>|Tytul_2=<null>|Tytul_3=<null>|Tytul_4=<null>|PESEL=<null>|"
        "Typ_2_dokumentu=<null>|Numer_kontrahenta=4|Zus=0|Typ=0|Data=2026-03-15 10:20:30|Adres_US=<null>|Bank_2=<null>|"
        "Polrach=<null>|Uzytkownik=<null>|zrodlo=<null>|sprzeciw=<null>|ID=6",
        "Nazwa_1=KOWALSKI JAN ZBYT DLUGIE  NAZWISKO |Nazwa_2=DRUGIE BARDZO DLUGI|Nazwa_3=<null>|Nazwa_4=<null>|Rachunek=55102010269999000011112222|Bank_otrzymujacy=10201026|Bank_1=ZUS ŁÓDŹ|"
        "NIP=5213017228|Kraj=POLAND|Tytul_1=<null>|Tytul_2=<null>|Tytul_3=<null>|Tytul_4=<null>|PESEL=85010112345|"
        "Typ_2_dokumentu=P|Numer_kontrahenta=5|Zus=0|Typ=1|Data=2026-03-15 10:20:30|Adres_US=<null>|Bank_2=<null>|"
        "Polrach=<null>|Uzytkownik=<null>|zrodlo=<null>|sprzeciw=<null>|ID=7",
        "Nazwa_1=KLIENT SPÓŁKA ODDZIAŁ              |Nazwa_2=                   |Nazwa_3=<null>|Nazwa_4=<null>|Rachunek=55102010269999000011112222|Bank_otrzymujacy=10201026|Bank_1=<null>|"
        "NIP=5213017228|Kraj=POLAND|Tytul_1=<null>|Tytul_2=<null>|Tytul_3=<null>|Tytul_4=<null>|PESEL=90020212345|"
        "Typ_2_dokumentu=<null>|Numer_kontrahenta=6|Zus=0|Typ=1|Data=2026-03-15 10:20:30|Adres_US=<null>|Bank_2=<null>|"
        "Polrach=<null>|Uzytkownik=<null>|zrodlo=<null>|sprzeciw=<null>|ID=8",
        "Nazwa_1=FIRMA A|Nazwa_2=<null>|Nazwa_3=<null>|Nazwa_4=<null>|Rachunek=38102010260000111122223333|Bank_otrzymujacy=10201026|Bank_1=<null>|"
        "NIP=1234563218|Kraj=POLSKA|Tytul_1=<null>|Tytul_2=<null>|Tytul_3=<null>|Tytul_4=<null>|PESEL=<null>|"
        "Typ_2_dokumentu=<null>|Numer_kontrahenta=101|Zus=0|Typ=0|Data=<null>|Adres_US=<null>|Bank_2=<null>|"
        "Polrach=<null>|Uzytkownik=<null>|zrodlo=<null>|sprzeciw=<null>|ID=1",
        "Nazwa_1=ZUS|Nazwa_2=<null>|Nazwa_3=<null>|Nazwa_4=<null>|Rachunek=55102010269999000011112222|Bank_otrzymujacy=10201026|Bank_1=<null>|"
        "NIP=5213017228|Kraj=POLSKA|Tytul_1=<null>|Tytul_2=<null>|Tytul_3=<null>|Tytul_4=<null>|PESEL=44051401359|"
        "Typ_2_dokumentu=<null>|Numer_kontrahenta=102|Zus=0|Typ=1|Data=<null>|Adres_US=<null>|Bank_2=<null>|"
        "Polrach=<null>|Uzytkownik=<null>|zrodlo=<null>|sprzeciw=<null>|ID=2",
    };
    EXPECT_EQ(po, oczekiwane) << po.join(QLatin1Char('\n')).toStdString();

    // The whole table must equal the first run's text, so a second run that altered a column of a
    // stored row would be caught even with wczytano at 0.
    const WynikImportu drugi = ImportujDbf(baza(), sciezka);
    EXPECT_EQ(drugi.rekordow, w.rekordow);
    EXPECT_EQ(drugi.wczytano, 0);
    EXPECT_EQ(wszystkie(), po);
}

} // namespace
} // namespace klient::test
