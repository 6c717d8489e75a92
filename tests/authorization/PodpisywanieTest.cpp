// Signing runs over transfers: one and two persons for sets of one and two signers, the
// check before sending, the scopes, the overwrite permission and the superior flag.
#include "BazaAutoryzacji.h"
#include "authorization/PinAutoryzacji.h"
#include "authorization/Podpisywanie.h"
#include "db/Recordset.h"
#include "transfers/AutoryzacjaPrzelewu.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::autoryzacja;
using namespace klient::test;

namespace {

class PodpisywanieTest : public BazaAutoryzacjiTest {
protected:
    void SetUp() override {
        BazaAutoryzacjiTest::SetUp();
        G().TypAutoryzacji = 1;
        G().NumerKlienta = 13;
        G().NumerOperatora = 1;
        rachunek(QStringLiteral("11102010260000042270201111"), 1, true, {1});
    }
    void przelewy(int ile) {
        for (int i = 1; i <= ile; ++i)
            wstaw(QStringLiteral("Przelewy"), przelew({{"Numer_przelewu", i}, {"Kwota", 10000 * i}}));
    }
    db::Recordset& lista() {
        rs_ = std::make_unique<db::Recordset>();
        rs_->Open(baza(), QStringLiteral("SELECT * FROM Przelewy ORDER BY Numer_przelewu"));
        return *rs_;
    }
    int podpisz(int slot, int osoba, ZakresPodpisu zakres, bool drugi = false, std::function<bool()> nadpisac = {}) {
        Podpisywanie r;
        r.slot = slot;
        r.osoba = osoba;
        r.drugi = drugi;
        r.zakres = zakres;
        r.kod = [this](db::Recordset& rs, int o) { return przelewy::DajAutoryzacje(baza(), rs, o); };
        r.nadpisac = nadpisac ? nadpisac : [this] { ++pytania; return zgoda; };
        db::Recordset& rs = lista();
        return Podpisz(baza(), rs, r);
    }
    bool sprawdz(int numer) {
        db::Recordset& rs = lista();
        EXPECT_TRUE(rs.Find(QStringLiteral("Numer_przelewu = ?"), {numer}));
        return przelewy::AutoryzacjaOK(baza(), rs);
    }
    QString pole(int numer, const char* kolumna) {
        return wartosc(QStringLiteral("SELECT %1 FROM Przelewy WHERE Numer_przelewu = ?").arg(QLatin1String(kolumna)), {numer}).toString();
    }
    std::unique_ptr<db::Recordset> rs_;
    int pytania = 0;
    bool zgoda = false;
};

} // namespace

TEST_F(PodpisywanieTest, JednaIDwieOsobyWedlugZestawu) {
    // Person 3 signs alone (K1); persons 5 and 7 together (K2); person 9 is in no set.
    osoba(3, QStringLiteral("Anna"), QStringLiteral("11111"), 0, {1});
    osoba(5, QStringLiteral("Bogdan"), QStringLiteral("22222"), 0, {2});
    osoba(7, QStringLiteral("Celina"), QStringLiteral("33333"), 0, {2});
    osoba(9, QStringLiteral("Dariusz"), QStringLiteral("44444"), 0, {});
    przelewy(3);
    const QString zla1 = QStringLiteral("Zła autoryzacja\rPrzelew numer: 1");

    EXPECT_EQ(podpisz(1, 3, ZakresPodpisu::Zaznaczone), 3);
    EXPECT_TRUE(sprawdz(1));
    EXPECT_EQ(pole(1, "Autoryzacje"), QStringLiteral("03/  "));
    EXPECT_EQ(pole(1, "Kiedy1").trimmed(), QStringLiteral("2026-03-15 10:20:30"));
    EXPECT_EQ(pole(1, "Podpis_1").left(2), QStringLiteral("03"));

    // One of two signers is not enough; both are.
    sql(QStringLiteral("UPDATE Przelewy SET Podpis_1 = NULL, Autoryzacje = '  /  '"));
    EXPECT_EQ(podpisz(1, 5, ZakresPodpisu::Zaznaczone), 3);
    EXPECT_FALSE(sprawdz(1));
    EXPECT_EQ(podpisz(2, 7, ZakresPodpisu::Zaznaczone), 3);
    EXPECT_EQ(pole(2, "Autoryzacje"), QStringLiteral("05/07"));
    EXPECT_TRUE(sprawdz(1));

    // A changed amount after signing is refused before sending.
    sql(QStringLiteral("UPDATE Przelewy SET Kwota = Kwota + 100 WHERE Numer_przelewu = 2"));
    EXPECT_FALSE(sprawdz(2));
    // A person outside every combination is refused, also with the right code.
    sql(QStringLiteral("UPDATE Przelewy SET Podpis_2 = NULL, Autoryzacje = '05/  ' WHERE Numer_przelewu = 3"));
    EXPECT_EQ(podpisz(2, 9, ZakresPodpisu::Biezaca), 0);   // current row is the first: already signed by 7
    zgoda = true;
    sql(QStringLiteral("UPDATE Przelewy SET Podpis_2 = NULL, Autoryzacje = '05/  '"));
    EXPECT_EQ(podpisz(2, 9, ZakresPodpisu::Zaznaczone), 3);
    EXPECT_FALSE(sprawdz(3));
    const QStringList teksty = dialogi->teksty();
    EXPECT_EQ(teksty.count(zla1), 1);
    EXPECT_TRUE(teksty.contains(QStringLiteral("Zła autoryzacja\rPrzelew numer: 2")));
    EXPECT_TRUE(teksty.contains(QStringLiteral("Zła autoryzacja\rPrzelew numer: 3")));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Dziennik WHERE Tresc LIKE 'Przelew % autoryzacja osoba %'")), 12);
}

TEST_F(PodpisywanieTest, ZakresyINadpisanie) {
    osoba(3, QStringLiteral("Anna"), QStringLiteral("11111"), 0, {1});
    osoba(4, QStringLiteral("Beata"), QStringLiteral("22222"), 0, {1});
    przelewy(4);
    sql(QStringLiteral("UPDATE Przelewy SET Wyslij = 0 WHERE Numer_przelewu = 4"));
    EXPECT_EQ(podpisz(1, 3, ZakresPodpisu::Zaznaczone), 3);
    EXPECT_TRUE(pole(4, "Podpis_1").isEmpty());

    struct Przypadek {
        const char* opis;
        int slot;
        ZakresPodpisu zakres;
        bool zgoda;
        int podpisane;
        int pytan;
    };
    const Przypadek przypadki[] = {
        {"zaznaczone, podpisane: odmowa raz", 1, ZakresPodpisu::Zaznaczone, false, 0, 1},
        {"wszystkie: jedno pytanie, niepodpisany i tak", 1, ZakresPodpisu::Wszystkie, false, 1, 1},
        {"wszystkie: zgoda nadpisuje wszystko", 1, ZakresPodpisu::Wszystkie, true, 4, 1},
        {"bez podpisu w slocie 2", 2, ZakresPodpisu::ZaznaczoneBezPodpisu, false, 3, 0},
        {"z pierwszym w slocie 2 bez pytania", 2, ZakresPodpisu::ZaznaczoneZPierwszym, false, 3, 0},
        {"z pierwszym w slocie 1: odmowa przed przejsciem", 1, ZakresPodpisu::ZaznaczoneZPierwszym, false, 0, 1},
        {"z drugim w slocie 1", 1, ZakresPodpisu::ZaznaczoneZDrugim, false, 3, 0},
    };
    for (const auto& p : przypadki) {
        pytania = 0;
        zgoda = p.zgoda;
        EXPECT_EQ(podpisz(p.slot, 4, p.zakres), p.podpisane) << p.opis;
        EXPECT_EQ(pytania, p.pytan) << p.opis;
        if (p.zakres == ZakresPodpisu::Wszystkie && !p.zgoda) sql(QStringLiteral("UPDATE Przelewy SET Podpis_1 = '03x', Autoryzacje = '03/  '"));
    }
    EXPECT_EQ(pole(1, "Autoryzacje"), QStringLiteral("04/04"));
}

TEST_F(PodpisywanieTest, OsobaDrugaPodpisujeTylkoPoInnej) {
    osoba(3, QStringLiteral("Anna"), QStringLiteral("11111"), 0, {1});
    osoba(7, QStringLiteral("Szef"), QStringLiteral("22222"), 0, {1});
    przelewy(2);
    sql(QStringLiteral("UPDATE Przelewy SET Autoryzacje = '07/  ', Podpis_1 = 'x' WHERE Numer_przelewu = 2"));
    // Nobody signed row 1; row 2 only by person 7 himself: both skipped, no message.
    EXPECT_EQ(podpisz(2, 7, ZakresPodpisu::Zaznaczone, true), 0);
    EXPECT_TRUE(dialogi->teksty().isEmpty());
    EXPECT_EQ(podpisz(2, 3, ZakresPodpisu::Biezaca), 1);
    EXPECT_EQ(podpisz(1, 7, ZakresPodpisu::Biezaca, true), 1);
    EXPECT_EQ(pole(1, "Autoryzacje"), QStringLiteral("07/03"));
}

TEST_F(PodpisywanieTest, BrakKoduZatrzymujePrzejscie) {
    osoba(3, QStringLiteral("Anna"), QStringLiteral("11111"), 0, {1});
    przelewy(3);
    Podpisywanie r;
    r.osoba = 3;
    int wywolan = 0;
    r.kod = [&](db::Recordset& rs, int o) { return ++wywolan == 2 ? QString() : przelewy::DajAutoryzacje(baza(), rs, o); };
    db::Recordset& rs = lista();
    rs.MoveLast();
    EXPECT_EQ(Podpisz(baza(), rs, r), 1);
    EXPECT_EQ(rs.liczba(QStringLiteral("Numer_przelewu")), 3);   // back on the row that was current
    EXPECT_EQ(dialogi->teksty(), QStringList{QStringLiteral("Autoryzacja nieudana")});
    EXPECT_FALSE(pole(1, "Podpis_1").isEmpty());
    EXPECT_TRUE(pole(2, "Podpis_1").isEmpty());
    EXPECT_TRUE(pole(3, "Podpis_1").isEmpty());
}

// Questions, messages, codes and repaints run with no write transaction open: a save on a
// second connection made from each of them completes within its short wait, in two runs
// on the same list, and every row the runs signed is stored with its journal line.
TEST_F(PodpisywanieTest, ZapisInnegoPolaczeniaWTrakciePodpisu) {
    osoba(3, QStringLiteral("Anna"), QStringLiteral("11111"), 0, {1});
    przelewy(4);
    sql(QStringLiteral("UPDATE Przelewy SET Podpis_1 = 'x', Autoryzacje = '09/  ' WHERE Numer_przelewu = 1"));
    db::Polaczenie drugie;
    drugie.otworz(baza().sciezka(), kluczTestowy());
    drugie.ustawLimitOczekiwania(150);
    int zapisy = 0;
    auto zapiszObok = [&] {
        drugie.wykonaj(QStringLiteral("UPDATE Rachunki SET Saldo = Saldo + 1"), {});
        ++zapisy;
    };
    dialogi->przyPokazaniu = [&](const Komunikat&) { zapiszObok(); };

    int kody = 0;
    Podpisywanie r;
    r.osoba = 3;
    r.zakres = ZakresPodpisu::Wszystkie;
    r.nadpisac = [&] { zapiszObok(); return true; };
    r.przedWierszem = zapiszObok;
    r.kod = [&](db::Recordset& rs, int o) {
        zapiszObok();
        return ++kody == 3 ? QString() : przelewy::DajAutoryzacje(baza(), rs, o);
    };
    db::Recordset& rs = lista();
    EXPECT_EQ(Podpisz(baza(), rs, r), 2);
    EXPECT_EQ(dialogi->teksty(), QStringList{QStringLiteral("Autoryzacja nieudana")});
    EXPECT_EQ(zapisy, 1 + 3 + 3 + 1);   // the question, three repaints, three codes, the message
    EXPECT_EQ(pole(1, "Autoryzacje"), QStringLiteral("03/  "));
    EXPECT_EQ(pole(2, "Autoryzacje"), QStringLiteral("03/  "));
    EXPECT_TRUE(pole(3, "Podpis_1").isEmpty());

    // The same list again: the rest is signed.
    r.zakres = ZakresPodpisu::ZaznaczoneBezPodpisu;
    EXPECT_EQ(Podpisz(baza(), rs, r), 2);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Autoryzacje = '03/  '")), 4);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Dziennik WHERE Tresc LIKE 'Przelew % autoryzacja osoba 1 : 03%'")), 4);
    EXPECT_EQ(liczba(QStringLiteral("SELECT MIN(Saldo) FROM Rachunki")), zapisy);
}

// A row another terminal changed after the list was read is refused: the rows before it
// stay signed, it and the rows after it are left as they were (nothing pending), and the
// error handler reports it once.
TEST_F(PodpisywanieTest, WierszZmienionyPrzezInnegoZatrzymujePrzejscie) {
    osoba(3, QStringLiteral("Anna"), QStringLiteral("11111"), 0, {1});
    przelewy(4);
    db::Recordset& rs = lista();
    rs.MoveLast();
    db::Polaczenie drugie;
    drugie.otworz(baza().sciezka(), kluczTestowy());
    drugie.wykonaj(QStringLiteral("UPDATE Przelewy SET Autoryzacje = '  /07', Podpis_2 = 'y' WHERE Numer_przelewu = 3"), {});

    Podpisywanie r;
    r.osoba = 3;
    r.kod = [this](db::Recordset& w, int o) { return przelewy::DajAutoryzacje(baza(), w, o); };
    EXPECT_EQ(Podpisz(baza(), rs, r), 2);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Autoryzacje = '03/  '")), 2);
    EXPECT_TRUE(pole(3, "Podpis_1").isEmpty());
    EXPECT_TRUE(pole(4, "Podpis_1").isEmpty());
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Dziennik WHERE Tresc LIKE 'Przelew % autoryzacja osoba %'")), 2);
    EXPECT_EQ(dialogi->pokazane.size(), 1u);
    EXPECT_FALSE(rs.maZmiany());
    EXPECT_EQ(rs.liczba(QStringLiteral("Numer_przelewu")), 4);
}
