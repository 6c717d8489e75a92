// The bank-table importers as the answer processing runs them: every table file of the
// answer has its importer, and one runs with its status, its bar and its rows.
#include "BazaTestu.h"
#include "answers/ImporteryBanku.h"
#include "common/base/StronyKodowe.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace klient;

namespace {

// Keeps each status text and bar position in the order they were reported, so a test can look at
// them after the importer has returned.
struct ZapisPostepu : zwrotne::Postep {
    QStringList statusy;
    QList<int> pasek_;
    void status(const QString& t) override { statusy << t; }
    void pasek(int w) override { pasek_ << w; }
};

class ImporteryBanku : public test::BazaTestu {};

TEST_F(ImporteryBanku, EveryTableFileOfTheAnswerHasItsImporter) {
    const zwrotne::ImporteryTabel t = zwrotne::ImporteryBanku();
    for (const char* plik : {"banki.txt", "alias.txt", "lokaty.txt", "zlcokres.txt", "parametry.dbf", "tqwla.dbf",
                             "listawyc.dbf", "rachkont.txt", "form_us.txt"})
        EXPECT_TRUE(t.count(QString::fromLatin1(plik))) << plik;
}

TEST_F(ImporteryBanku, TheBankDirectoryRunsWithItsStatusAndBar) {
    const QString sciezka = katalog() + QStringLiteral("/banki.txt");
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bajty::WindowsNaMazovia("10201026 PKO BP O/Warszawa,xx1yy\r\n11402004 mBank S.A.,002\r\n"));
    // Closing writes out buffered data, so the importer, which opens the file by its path, finds
    // both lines.
    f.close();
    ZapisPostepu postep;
    const zwrotne::ImporteryTabel t = zwrotne::ImporteryBanku();
    // The last two numbers are the part of the bar given to this importer; the positions it
    // reports must stay between 10 and 30, ends included.
    t.at(QStringLiteral("banki.txt"))({baza(), sciezka, postep, 10, 30});
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Banki")), 2);
    // An importer that reported nothing would pass the loop below unnoticed, so both lists must
    // have entries first.
    ASSERT_FALSE(postep.statusy.isEmpty());
    ASSERT_FALSE(postep.pasek_.isEmpty());
    for (int w : postep.pasek_) {
        EXPECT_GE(w, 10);
        EXPECT_LE(w, 30);
    }
}

} // namespace
