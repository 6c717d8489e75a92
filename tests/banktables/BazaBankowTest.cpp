/*
 * Checks the import that replaces the bank directory in Banki with the content of a text file. The
 * fixture seeds four rows and writes a file of seven lines, chosen so that one run updates, adds
 * and deletes rows and skips a line. Tests call PrzyslanoBazeBankow directly for results, progress
 * and failures, then through UruchomImporter, which turns a failure into a message. The last test
 * fixes the order of the answer steps.
 */
#include "BazaTabel.h"

#include "common/base/Bledy.h"

using namespace klient;
using namespace klient::tabele;

namespace {

const QString Banki = QStringLiteral("SELECT Numer, Nazwa, Akt_Iban, dzien FROM Banki ORDER BY Numer, bank_id");
// 43 characters long, so the import has to cut it to the first 35.
const QString Dlugi = QStringLiteral("Bank Spółdzielczy w Łodzi oddział numer dwa");

class BazaBankow : public test::BazaTabel {
protected:
    void SetUp() override {
        BazaTabel::SetUp();
        dodaj(QStringLiteral("10201026"), QStringLiteral("PKO stary"), 0, 1);
        dodaj(QStringLiteral("11402004"), QStringLiteral("mBank"), 0, 1);
        dodaj(QStringLiteral("11402004"), QStringLiteral("mBank kopia"), 0, 0);
        dodaj(QStringLiteral("99999998"), QStringLiteral("Zniknie"), 1, 1);
    }
    void dodaj(const QString& numer, const QString& nazwa, int akt, int dzien) {
        sql(QStringLiteral("INSERT INTO Banki (Numer, Nazwa, Akt_Iban, dzien) VALUES (?, ?, ?, ?)"),
            {numer, nazwa, akt, dzien});
    }
    // Of two rows with the same code this gives the lower bank_id, the row the import is expected
    // to keep.
    qint64 id(const QString& numer) {
        return liczba(QStringLiteral("SELECT MIN(bank_id) FROM Banki WHERE Numer = ?"), {numer});
    }
    qint64 wpisow() { return liczba(QStringLiteral("SELECT COUNT(*) FROM Dziennik WHERE Tresc LIKE 'Otrzymano%'")); }
    QString katalogBankow() {
        // The code is the first eight characters and the name runs from position 10 to the comma.
        // The third character of a tail longer than three gives Akt_Iban: ab2d gives 2, xx1yy
        // gives 1, but 002 gives 0. An apostrophe in a name becomes a space, and an empty name is
        // accepted.
        return plik(QStringLiteral("banki.txt"),
                    win({QStringLiteral("10201026 PKO BP O/Warszawa,xx1yy"),
                         QStringLiteral("10201026 PKO BP O/Warszawa,xx1yy"),   // the same line again: one bank
                         QStringLiteral("11402004 mBank S.A.,002"),            // a tail of 3: rule 0
                         QStringLiteral("12345678 Bank O'Neil ,ab2d"),
                         QStringLiteral("10501012 ") + Dlugi + QStringLiteral(",ab0x"),
                         QStringLiteral("12,4567890123"),                      // no comma from position 10
                         QStringLiteral("87654321 ,zz1z")}));
    }
};

} // namespace

TEST_F(BazaBankow, ReplacesTheDirectoryKeepingTheRowsOfKnownCodes) {
    const qint64 pko = id(QStringLiteral("10201026"));
    const qint64 mbank = id(QStringLiteral("11402004"));
    QStringList etykiety;
    int ile = 0;
    const WynikImportu w = PrzyslanoBazeBankow(baza(), katalogBankow(), [&](const QString& e, int, int n) {
        etykiety << e;
        ile = n;
    });

    EXPECT_EQ(wiersze(Banki), (QStringList{
                                  "10201026|PKO BP O/Warszawa|1|1",
                                  "10501012|" + Dlugi.left(35) + "|0|1",
                                  "11402004|mBank S.A.|0|1",
                                  "12345678|Bank O Neil |2|1",
                                  "87654321||1|1",
                              }));
    EXPECT_EQ(id(QStringLiteral("10201026")), pko);
    EXPECT_EQ(id(QStringLiteral("11402004")), mbank);
    EXPECT_EQ(w.dodane, 3);
    EXPECT_EQ(w.zmienione, 2);
    EXPECT_EQ(w.usuniete, 2);   // the second row of 11402004 and 99999998
    EXPECT_EQ(wpisow(), 1);
    // Lines counted as they differ from the one before: 6 of 7; k is the lines taken so far.
    EXPECT_EQ(ile, 6);
    EXPECT_EQ(etykiety.first(), "Bank 0");
    // The label counts banks already taken: when the last line comes there are four, as the
    // repeated line and the one without a usable comma do not count.
    EXPECT_EQ(etykiety.last(), "Bank 4");
}

TEST_F(BazaBankow, TheSameFileTwiceChangesNothingTheSecondTime) {
    const QString f = katalogBankow();
    PrzyslanoBazeBankow(baza(), f);
    // bank_id is selected here, so rows deleted and inserted again with equal values would show.
    const QStringList przed = wiersze(QStringLiteral("SELECT bank_id, Numer, Nazwa, Akt_Iban, dzien FROM Banki ORDER BY bank_id"));
    const WynikImportu w = PrzyslanoBazeBankow(baza(), f);
    EXPECT_EQ(wiersze(QStringLiteral("SELECT bank_id, Numer, Nazwa, Akt_Iban, dzien FROM Banki ORDER BY bank_id")), przed);
    EXPECT_EQ(w.dodane + w.zmienione + w.usuniete, 0);
}

TEST_F(BazaBankow, AFailureHalfWayLeavesTheDirectoryAsItWas) {
    const QStringList przed = wiersze(Banki);
    // The insert that fails is for the code on the file's last line; neither the other banks'
    // changes nor the journal entry may remain.
    awariaPrzyDodaniu(QStringLiteral("Banki"), QStringLiteral("NEW.Numer = '87654321'"));
    EXPECT_THROW(PrzyslanoBazeBankow(baza(), katalogBankow()), BladBazy);
    EXPECT_EQ(wiersze(Banki), przed);
    EXPECT_EQ(wpisow(), 0);
}

TEST_F(BazaBankow, AMissingOrEmptyFileChangesNothing) {
    const QStringList przed = wiersze(Banki);
    // This has to come before the loop, which creates a file of the same name. An absent file
    // gives plik false; an empty one gives true, yet must not empty the directory.
    EXPECT_FALSE(PrzyslanoBazeBankow(baza(), sciezka(QStringLiteral("banki.txt"))).plik);
    for (const QByteArray& tresc : {QByteArray(), QByteArray("\r\n\r\n")}) {
        EXPECT_TRUE(PrzyslanoBazeBankow(baza(), plik(QStringLiteral("banki.txt"), tresc)).plik);
        EXPECT_EQ(wiersze(Banki), przed);
    }
    EXPECT_EQ(wpisow(), 0);
}

TEST_F(BazaBankow, TheAnswerStepReportsAFailureUnderItsLabelAndGoesOn) {
    const ImporterOdpowiedzi* krok = ZnajdzImporter(QStringLiteral("PrzyslanoBazeBankow"));
    ASSERT_NE(krok, nullptr);
    EXPECT_EQ(krok->plik, "banki.txt");
    EXPECT_EQ(krok->cel, 94);
    EXPECT_FALSE(krok->pasekPo);
    katalogBankow();
    // The condition 1 holds for every row, so the first insert already fails.
    awariaPrzyDodaniu(QStringLiteral("Banki"), QStringLiteral("1"));
    EXPECT_FALSE(UruchomImporter(*krok, db::Env(), katalog() + QStringLiteral("/we")).has_value());
    ASSERT_EQ(dialogi->teksty().size(), 1);
    EXPECT_TRUE(dialogi->teksty().first().startsWith("Transmisja danych PrzyslanoBazeBankow "));

    sql(QStringLiteral("DROP TRIGGER awaria"));
    const auto w = UruchomImporter(*krok, db::Env(), katalog() + QStringLiteral("/we"));
    ASSERT_TRUE(w.has_value());
    // All three new banks count as added, so the failed run left none of them behind.
    EXPECT_EQ(w->dodane, 3);
}

TEST(ImporteryOdpowiedzi, RunInTheOrderOfTheAnswer) {
    QStringList nazwy;
    QList<int> cele;
    for (const auto& k : ImporteryOdpowiedzi()) {
        nazwy << k.nazwa;
        cele << k.cel;
    }
    // List equality depends on order, so moving, adding or renaming a step fails here.
    EXPECT_EQ(nazwy, (QStringList{"ZleceniaOkresowezBanku", "ParametryBanku", "ParametryBankuAktualizuj", "ListaWyciagow",
                                  "PrzyslanoBazeBankow", "AktualizujAliasy", "AktualizujLokaty",
                                  "TransmisjaRachunkiKontrolowane", "TransmisjaFormularzeUS"}));
    EXPECT_EQ(cele, (QList<int>{60, 63, 67, 70, 94, 95, 96, 97, 98}));
}
