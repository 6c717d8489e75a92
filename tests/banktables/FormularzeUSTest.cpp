/*
 * Checks how form_us.txt is brought into the table FormularzeUS of a test database. SetUp stores
 * three rows with different fates: one the file repeats, one it changes and one it no longer has.
 * A test then writes a file with plik(), runs TransmisjaFormularzeUS on it and compares the rows
 * read back as text. Inputs that must leave the table alone are a file with no usable line, a
 * failing insert, a missing file, and a pipe or folder in the file's place.
 */
#include "BazaTabel.h"

#include "common/base/Bledy.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

using namespace klient;
using namespace klient::tabele;

namespace {

// In rowid order a row the import keeps stays ahead of those it adds, so the expected lists check
// the place of a row as well as its values.
const QString Formularze = QStringLiteral("SELECT Symbol, Data_od, Data_do, Rodzaj, OKR FROM FormularzeUS ORDER BY rowid");

class FormularzeUS : public test::BazaTabel {
protected:
    void SetUp() override {
        BazaTabel::SetUp();
        dodaj("PIT4R", "2020-01-01", "2099-12-31", "1", "1");   // as the file has it
        dodaj("VAT7", "2020-01-01", "2099-12-31", "", "");       // the file changes its kind
        dodaj("CIT8", "2020-01-01", "2099-12-31", "", "");       // gone from the file
    }
    void dodaj(const char* symbol, const char* od, const char* do_, const char* rodzaj, const char* okr) {
        sql(QStringLiteral("INSERT INTO FormularzeUS (Symbol, Data_od, Data_do, Rodzaj, OKR) VALUES (?, ?, ?, ?, ?)"),
            {symbol, od, do_, rodzaj, okr});
    }
};

} // namespace

TEST_F(FormularzeUS, ReadsEveryLayoutOfTheLine) {
    struct Przypadek {
        QString linia;
        QString wiersz;   // Symbol|Data_od|Data_do|Rodzaj|OKR
    };
    // The fourth field is split from its end: of two or more characters the last is the flag and
    // the rest the kind, so "PT1" gives PT and 1. A date is trimmed and cut to ten characters, so
    // "2021-05-01x" still counts, while the missing or short ones here become 2000-01-01 and
    // 2100-01-01.
    const QList<Przypadek> przypadki{
        {"PIT4R,2020-01-01,2099-12-31,11", "PIT4R|2020-01-01|2099-12-31|1|1"},          // two characters: kind, flag
        {"VAT7, 2021-05-01 ,2030-01-31 ,PT1,x", "VAT7|2021-05-01|2030-01-31|PT|1"},     // three: kind of two, flag
        {"ZAP3,2021-05-01,2030-01-31,P", "ZAP3|2021-05-01|2030-01-31|P|"},               // one: the kind alone
        {"PPE,2021-05-01,2030-01-31", "PPE|2021-05-01|2030-01-31||"},                    // ends after valid until
        {"AKC,2021-05-01", "AKC|2000-01-01|2100-01-01||"},                               // valid from not followed by a comma
        {"AB", "|2000-01-01|2100-01-01||"},                                              // no comma at all
        {"NIP,2021-05,2021-05-01x", "NIP|2000-01-01|2021-05-01||"},                      // short date: the default
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.linia.toStdString());
        // Emptied for each case, so that the one expected row can come only from the line under
        // test.
        sql(QStringLiteral("DELETE FROM FormularzeUS"));
        TransmisjaFormularzeUS(baza(), plik(QStringLiteral("form_us.txt"), win({p.linia})));
        EXPECT_EQ(wiersze(Formularze), QStringList{p.wiersz});
    }
}

TEST_F(FormularzeUS, BringsTheListInLineOnceAndForAll) {
    // The rowid shows later that the unchanged row was left in place, not deleted and inserted
    // again with the same values.
    const qint64 pit = liczba(QStringLiteral("SELECT rowid FROM FormularzeUS WHERE Symbol = 'PIT4R'"));
    const QString f = plik(QStringLiteral("form_us.txt"),
                           win({"PIT4R,2020-01-01,2099-12-31,11", "x", "VAT7,2020-01-01,2099-12-31,PT1",
                                "VAT7,2020-01-01,2099-12-31,PT0",   // follows its symbol: dropped
                                "ZAŁ,2020-01-01,2099-12-31", "PIT4R,2020-01-01,2099-12-31,20",
                                "DŁUGISYMBOL,2020-01-01,2099-12-31"}));
    const WynikImportu w = TransmisjaFormularzeUS(baza(), f);
    EXPECT_EQ(wiersze(Formularze), (QStringList{"PIT4R|2020-01-01|2099-12-31|1|1",
                                                "VAT7|2020-01-01|2099-12-31|PT|1",
                                                "ZAŁ|2020-01-01|2099-12-31||",
                                                "PIT4R|2020-01-01|2099-12-31|2|0"}));
    EXPECT_EQ(liczba(QStringLiteral("SELECT rowid FROM FormularzeUS WHERE Symbol = 'PIT4R' AND Rodzaj = '1'")), pit);
    ASSERT_EQ(w.uwagi.size(), 1);
    EXPECT_TRUE(w.uwagi.first().startsWith("Linia 7: "));

    // Rowids are read along with the values, since a row replaced by an equal one would not show
    // in the values alone.
    const QStringList przed = wiersze(QStringLiteral("SELECT rowid, * FROM FormularzeUS ORDER BY rowid"));
    const WynikImportu drugi = TransmisjaFormularzeUS(baza(), f);
    EXPECT_EQ(drugi.dodane + drugi.usuniete, 0);
    EXPECT_EQ(wiersze(QStringLiteral("SELECT rowid, * FROM FormularzeUS ORDER BY rowid")), przed);
}

TEST_F(FormularzeUS, AFailureOrAnEmptyFileLeavesTheTable) {
    const QStringList przed = wiersze(Formularze);
    // One character and an empty line leave nothing to import, and that is an error here rather
    // than an order to empty the table.
    EXPECT_THROW(TransmisjaFormularzeUS(baza(), plik(QStringLiteral("form_us.txt"), QByteArray("x\r\n\r\n"))), BladFormatu);
    EXPECT_EQ(wiersze(Formularze), przed);
    // NOWY stands before the refused ZAP3, so the unchanged table shows that nothing of a
    // half-done import stays behind.
    awariaPrzyDodaniu(QStringLiteral("FormularzeUS"), QStringLiteral("NEW.Symbol = 'ZAP3'"));
    EXPECT_THROW(TransmisjaFormularzeUS(baza(), plik(QStringLiteral("form_us.txt"),
                                                     win({"NOWY,2020-01-01,2099-12-31", "ZAP3,2020-01-01,2099-12-31"}))),
                 BladBazy);
    EXPECT_EQ(wiersze(Formularze), przed);
    // A missing file does not throw; the result only says that there was none.
    EXPECT_FALSE(TransmisjaFormularzeUS(baza(), sciezka(QStringLiteral("brak.txt"))).plik);
}

// A pipe or a folder at the table's name is refused at once, naming the file (no wait for a
// writer of the pipe); the table stays as it was.
TEST_F(FormularzeUS, APipeOrAFolderAtTheNameIsRefusedNotWaitedFor) {
    const QStringList przed = wiersze(Formularze);
    const QString plik = sciezka(QStringLiteral("form_us.txt"));
    const QByteArray nazwa = QFile::encodeName(plik);
    for (const bool kolejka : {true, false}) {
        // Both kinds are made at the same path, so each must be gone before the next is made.
        ASSERT_EQ(kolejka ? ::mkfifo(nazwa.constData(), 0600) : ::mkdir(nazwa.constData(), 0700), 0);
        try {
            TransmisjaFormularzeUS(baza(), plik);
            // Reached only when the import returns without throwing, which would mean the pipe or
            // folder was taken for a file.
            ADD_FAILURE() << "read";
        } catch (const BladPliku& e) {
            EXPECT_TRUE(e.opis().startsWith(QStringLiteral("Nie można odczytać pliku ") + plik)) << e.opis().toStdString();
        }
        EXPECT_EQ(wiersze(Formularze), przed);
        kolejka ? ::unlink(nazwa.constData()) : ::rmdir(nazwa.constData());
    }
}
