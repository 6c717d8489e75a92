// The rows of a large load live in shared blocks: every row must come back as it was
// encoded, whatever mix of small rows, rows larger than a block's share and blocks of
// every size (up to the large aligned ones) the load went through.
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "db/RecordsetDane.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace klient;
using namespace klient::db;

namespace {

// Row `i`: a number, a real, a text whose length varies with the row and, every 997th
// row, a blob larger than a block's share (a row of its own).
struct WierszProby {
    qint64 liczba;
    double rzeczywista;
    QByteArray tekst;
    QByteArray blob;
};

WierszProby wierszProby(int i) {
    WierszProby w{qint64(i) * 7919 - 3'000'000'000LL, i / 8.0, QByteArray(), QByteArray()};
    w.tekst = QByteArray::number(i).repeated(1 + i % 37);
    if (i % 997 == 0) w.blob = QByteArray(70'000 + i % 5000, static_cast<char>('a' + i % 26));
    return w;
}

std::vector<Komorka> komorkiProby(const WierszProby& w) {
    std::vector<Komorka> k(4);
    k[0].klasa = kwLiczba;
    k[0].i = w.liczba;
    k[1].klasa = kwRzeczywista;
    k[1].d = w.rzeczywista;
    k[2].klasa = kwTekst;
    k[2].p = w.tekst.constData();
    k[2].n = static_cast<int>(w.tekst.size());
    if (!w.blob.isEmpty()) {
        k[3].klasa = kwBlob;
        k[3].p = w.blob.constData();
        k[3].n = static_cast<int>(w.blob.size());
    }
    return k;
}

TEST(BlokiWierszy, KazdyWierszWracaTakJakZapisanyWBlokachKazdejWielkosci) {
    constexpr int kWierszy = 60'000;   // well past the first large block
    Bloki bloki;
    std::vector<Bufor> bufory;
    std::size_t bajty = 0;
    for (int i = 0; i < kWierszy; ++i) {
        const WierszProby w = wierszProby(i);
        const auto k = komorkiProby(w);
        std::size_t rozmiar = 0;
        bufory.push_back(zakodujWiersz(bloki, k.data(), 4, &rozmiar));
        bajty += rozmiar;
        ASSERT_TRUE(bufory.back().wBloku());
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(bufory.back().get()) % 8, 0u) << "wiersz " << i;
    }
    ASSERT_GT(bloki.pojemnosc(), 2 * Bloki::RozmiarBlokuWierszy);
    // The blocks hold the rows with little to spare: no more than half again of what
    // the rows take, plus the last block.
    EXPECT_LE(bloki.pojemnosc(), bajty + bajty / 2 + Bloki::RozmiarBlokuWierszy);
    for (int i = 0; i < kWierszy; ++i) {
        const WierszProby w = wierszProby(i);
        const auto oczekiwane = komorkiProby(w);
        for (int c = 0; c < 4; ++c)
            ASSERT_TRUE(rowneKomorki(odczytajKomorke(bufory[static_cast<std::size_t>(i)].get(), 4, c), oczekiwane[c]))
                << "wiersz " << i << ", kolumna " << c;
    }
}

class BlokiWRecordsecie : public test::KlientTest {};

// A set loaded, requeried (its blocks freed and new ones taken) and loaded again gives the
// same rows each time.
TEST_F(BlokiWRecordsecie, DuzyZbiorPoKazdymRequeryTeSameWiersze) {
    Polaczenie db;
    db.otworz(katalog() + QStringLiteral("/bloki.db"), "k", true);
    db.wykonaj(QStringLiteral(
        "CREATE TABLE T (Numer INTEGER PRIMARY KEY, Tekst TEXT, Kwota INTEGER);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
        "INSERT INTO T SELECT i, printf('%0*d', 20 + i % 150, i), i * 3 FROM n;"));
    Recordset rs(QStringLiteral("rsT"));
    rs.Open(db, QStringLiteral("SELECT Numer, Tekst, Kwota FROM T ORDER BY Numer"), {}, true);
    for (int runda = 0; runda < 3; ++runda) {
        ASSERT_EQ(rs.RecordCount(), 30000);
        ASSERT_GT(rs.zajetaPamiec(), Bloki::RozmiarBlokuWierszy);
        for (int w : {0, 1, 4095, 14999, 29998, 29999}) {
            const int i = w + 1;
            EXPECT_EQ(rs.wartoscWiersza(w, 0).toLongLong(), i);
            EXPECT_EQ(rs.wartoscWiersza(w, 1).toString(), QStringLiteral("%1").arg(i, 20 + i % 150, 10, QLatin1Char('0')));
            EXPECT_EQ(rs.wartoscWiersza(w, 2).toLongLong(), i * 3);
        }
        rs.Requery();
    }
    rs.Close();
    db.zamknij();
}

} // namespace
