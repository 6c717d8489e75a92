// A value set in a row: written over the old one when it takes as many bytes, else the row
// spliced into a new buffer. Either way the row must be byte for byte the row encoded
// afresh with that value, whatever the cells around it and the width of the row's offsets.
#include "db/RecordsetDane.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace klient;
using namespace klient::db;

namespace {

Komorka liczba(qint64 v) { Komorka k; k.klasa = kwLiczba; k.i = v; return k; }
Komorka rzeczywista(double v) { Komorka k; k.klasa = kwRzeczywista; k.d = v; return k; }
Komorka tekst(const QByteArray& t, quint8 klasa = kwTekst) {
    Komorka k;
    k.klasa = klasa;
    k.p = t.constData();
    k.n = static_cast<int>(t.size());
    return k;
}

QByteArray bajty(const Bufor& b, int n) {
    return QByteArray(reinterpret_cast<const char*>(b.get()), static_cast<qsizetype>(rozmiarWiersza(b.get(), n)));
}

TEST(ZmianaKomorki, TakaSamaJakWierszZakodowanyOdNowa) {
    const QByteArray abc("abc"), xyz("xyz"), dwa("ab"), pusty(""), dlugi(70'000, 'd'), prawieDlugi(65'530, 'p');
    // Every kind of value, of each size an integer takes, and texts that push the row's
    // values past 64 KiB (wide offsets) or bring them back under it.
    const std::vector<Komorka> wartosci = {
        Komorka{}, liczba(5), liczba(-7), liczba(300), liczba(70'000), liczba(5'000'000'000LL), rzeczywista(2.5),
        tekst(abc), tekst(xyz), tekst(abc, kwBlob), tekst(dwa), tekst(pusty), tekst(dlugi), tekst(prawieDlugi)};
    const std::vector<std::vector<Komorka>> wiersze = {
        {liczba(1), tekst(abc), Komorka{}, rzeczywista(1.0)},
        {Komorka{}, Komorka{}, Komorka{}, Komorka{}},
        {tekst(dlugi), liczba(3), tekst(xyz), Komorka{}},            // wide
        {tekst(prawieDlugi), liczba(3), tekst(pusty), liczba(300)},  // narrow, near the edge
    };
    constexpr int n = 4;
    for (std::size_t w = 0; w < wiersze.size(); ++w) {
        const Bufor stary = zakodujWiersz(wiersze[w].data(), n);
        for (int i = 0; i < n; ++i) {
            for (std::size_t v = 0; v < wartosci.size(); ++v) {
                SCOPED_TRACE(testing::Message() << "wiersz " << w << ", kolumna " << i << ", wartość " << v);
                std::vector<Komorka> nowe = wiersze[w];
                nowe[static_cast<std::size_t>(i)] = wartosci[v];
                const QByteArray oczekiwane = bajty(zakodujWiersz(nowe.data(), n), n);

                EXPECT_EQ(bajty(zKomorka(stary.get(), n, i, wartosci[v]), n), oczekiwane);

                const QByteArray przed = bajty(stary, n);
                Bufor kopia = Bufor::wlasny(static_cast<std::size_t>(przed.size()));
                std::memcpy(kopia.get(), przed.constData(), static_cast<std::size_t>(przed.size()));
                const bool wMiejscu = nadpiszKomorke(kopia.get(), n, i, wartosci[v]);
                EXPECT_EQ(wMiejscu, oczekiwane.size() == przed.size() && (oczekiwane[0] == przed[0]));
                EXPECT_EQ(bajty(kopia, n), wMiejscu ? oczekiwane : przed);
            }
        }
    }
}

} // namespace
