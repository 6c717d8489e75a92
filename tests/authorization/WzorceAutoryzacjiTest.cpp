/*
 * Checks the rule that decides whether one or two signatures are enough, and which pattern set
 * applies to an account. The table test builds sets in memory with zestaw and hands
 * PodpisyWystarczajace a callback that answers whether a slot's code is right and records which
 * slots were asked. The last test works on a database copy instead, reading sets with
 * ZestawDlaRachunku and matching signers with DopasujWzorzec.
 */
#include "authorization/WzorceAutoryzacji.h"
#include "db/Polaczenie.h"
#include "BazaWzorcowa.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <set>

using namespace klient;
using namespace klient::autoryzacja;

namespace {

// A set from a list of combinations, each the numbers of its members; every person has a
// name unless listed in `bezNazwy`.
ZestawWzorcow zestaw(std::initializer_list<std::initializer_list<int>> kombinacje, std::set<int> bezNazwy = {}) {
    // The std::set drops repeats and sorts, so a person in several combinations gets one row, and
    // the rows run by ascending number.
    std::set<int> osoby;
    for (const auto& k : kombinacje) osoby.insert(k.begin(), k.end());
    ZestawWzorcow z;
    for (int n : osoby) {
        OsobaAutoryzujaca o;
        o.Numer = n;
        o.Nazwa = bezNazwy.count(n) ? QString() : QStringLiteral("Osoba %1").arg(n);
        o.Typx = QStringLiteral("12345");
        // Combinations count from 1, K from 0. For {{3, 5}, {7}, {3, 7}} person 3 gets K1 and K3,
        // person 5 K1, and person 7 K2 and K3.
        int g = 1;
        for (const auto& k : kombinacje) {
            for (int m : k) if (m == n) o.K[g - 1] = true;
            ++g;
        }
        z.push_back(o);
    }
    return z;
}

struct Przypadek {
    const char* opis;
    ZestawWzorcow zestaw;
    // Person numbers in the two slots; 0 means the slot is unsigned.
    int s1, s2;
    bool kod1, kod2;       // whether the stored codes of the slots are right
    bool wynik;
    std::set<int> pytane;  // the slots whose codes the rule has to look at
};

} // namespace

TEST(WzorceAutoryzacji, RegulaJednegoIDwochPodpisow) {
    // The first combination that fits settles the result. With {{3}, {7}} signed by 3 and 7, K1
    // fits, so only slot 1 is asked; its bad code refuses, though K2 and the good code of slot 2
    // would have passed.
    const Przypadek przypadki[] = {
        {"jedna osoba sama w kombinacji", zestaw({{3}}), 3, 0, true, false, true, {1}},
        {"jedna osoba, zly kod", zestaw({{3}}), 3, 0, false, false, false, {1}},
        {"ta sama osoba dwa razy liczy sie raz", zestaw({{3}}), 3, 3, true, false, true, {1}},
        {"para w kombinacji: oba kody dobre", zestaw({{3, 7}}), 3, 7, true, true, true, {1, 2}},
        {"para w kombinacji: zly drugi kod", zestaw({{3, 7}}), 3, 7, true, false, false, {1, 2}},
        {"K1 jednoosobowa rozstrzyga, drugi podpis bez znaczenia", zestaw({{3}, {3, 7}}), 3, 7, true, false, true, {1}},
        {"K2 {7} rozstrzyga przed K3 {3,7}", zestaw({{3, 5}, {7}, {3, 7}}), 3, 7, false, true, true, {2}},
        {"pierwsza pasujaca kombinacja rozstrzyga takze na niekorzysc", zestaw({{3}, {7}}), 3, 7, false, true, false, {1}},
        {"jeden podpis nie wystarcza do pary", zestaw({{3, 5}}), 3, 0, true, false, false, {}},
        {"osoby bez wspolnej kombinacji", zestaw({{3, 5}, {7, 9}}), 3, 7, true, true, false, {}},
        {"z trzech czlonkow licza sie dwaj pierwsi", zestaw({{3, 5, 7}}), 3, 5, true, true, true, {1, 2}},
        {"trzeci czlonek nie jest widziany", zestaw({{3, 5, 7}}), 3, 7, true, true, false, {}},
        {"wiersz bez nazwy nie wchodzi do kombinacji", zestaw({{3, 7}}, {7}), 3, 7, true, true, true, {1}},
        {"tylko drugi slot podpisany", zestaw({{7}}), 0, 7, false, true, true, {2}},
    };
    for (const auto& p : przypadki) {
        std::set<int> pytane;
        // A person who signed both slots is passed as one signature, with 0 for the second, so the
        // rule is not given the same number twice here.
        const bool wynik = PodpisyWystarczajace(p.zestaw, p.s1, p.s2 == p.s1 ? 0 : p.s2, [&](int slot) {
            pytane.insert(slot);
            return slot == 1 ? p.kod1 : p.kod2;
        });
        EXPECT_EQ(wynik, p.wynik) << p.opis;
        // An empty set means the person numbers alone settled the refusal and no code was looked
        // at.
        EXPECT_EQ(pytane, p.pytane) << p.opis;
    }
}

TEST(WzorceAutoryzacji, TrybAutoryzacji) {
    EXPECT_EQ(trybAutoryzacji(0), TrybAutoryzacji::Brak);
    EXPECT_EQ(trybAutoryzacji(2), TrybAutoryzacji::PinIPlik);
    EXPECT_EQ(trybAutoryzacji(7), TrybAutoryzacji::Pin);
    EXPECT_EQ(opisTrybuAutoryzacji(TrybAutoryzacji::PinIPlik), QStringLiteral("Autoryzacja PINem i plikiem"));
}

class ZestawyZBazy : public test::KlientTest {};

TEST_F(ZestawyZBazy, RachunekZWlasnymZestawemSprawdzanyTylkoNim) {
    const QString plik = katalog() + QStringLiteral("/a.mdb");
    ASSERT_TRUE(test::kopiaWzorcaBazy(plik, QByteArrayLiteral("k")));
    db::Polaczenie p;
    p.otworz(plik, QByteArrayLiteral("k"));
    // Inserts one row with just the flag of `kombinacja` set. Both strings grow in the same loop,
    // so each K column meets its own value.
    auto osoba = [&](int numer, qint64 nrRach, int kombinacja) {
        QString sql = QStringLiteral("INSERT INTO Autoryzacje (Numer, Nazwa, Typx, NrRach");
        QString wartosci = QStringLiteral(") VALUES (?, 'X', '12345', ?");
        for (int k = 1; k <= 20; ++k) {
            sql += QStringLiteral(", K%1").arg(k);
            wartosci += k == kombinacja ? QStringLiteral(", 1") : QStringLiteral(", 0");
        }
        p.wykonaj(sql + wartosci + QStringLiteral(")"), {numer, nrRach});
    };
    osoba(3, 0, 1);
    osoba(7, 0, 2);
    osoba(7, 5, 1);

    const ZestawWzorcow wlasny = ZestawDlaRachunku(p, qint64(5));
    ASSERT_EQ(wlasny.size(), 1u);
    EXPECT_EQ(wlasny[0].NrRach, 5);
    EXPECT_EQ(ZestawDlaRachunku(p, qint64(6)).size(), 2u);   // no set of its own: the general one
    EXPECT_EQ(ZestawDlaRachunku(p, QVariant()).size(), 2u);
    // Person 3 may sign alone in the general set, but not for account 5.
    EXPECT_EQ(DopasujWzorzec(ZestawDlaRachunku(p, qint64(6)), 3, 0).kombinacja, 1);
    // 0 stands for no match, as combinations are numbered from 1.
    EXPECT_EQ(DopasujWzorzec(wlasny, 3, 0).kombinacja, 0);
}
