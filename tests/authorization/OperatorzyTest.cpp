// Operators: create, rights, delete and re-create without inheriting access; passwords that
// are refused; the own password change and the forced change at login; the password's hash
// made while no write transaction is open.
#include "BazaAutoryzacji.h"
#include "InnyTerminal.h"
#include "authorization/Operatorzy.h"
#include "common/Hasla.h"
#include "common/Uprawnienia.h"
#include "db/EnvTQ.h"
#include "db/PunktPrzerwania.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <optional>

using namespace klient;
using namespace klient::autoryzacja;
using namespace klient::test;

namespace {

class OperatorzyTest : public BazaAutoryzacjiTest {
protected:
    void SetUp() override {
        BazaAutoryzacjiTest::SetUp();
        G().NumerOperatora = 1;
        operatorZPrawami(1, {1});
        sql(QStringLiteral("UPDATE Hasla SET Haslo = ? WHERE Numer = 1"), {ZakodujHaslo(QStringLiteral("nadzorca"))});
        rachunek(QStringLiteral("11102010260000042270201111"), 1, true, {1});
        rachunek(QStringLiteral("22102010260000042270202222"), 2, true, {1});
    }
    Operator nowy(const QString& nazwa, std::initializer_list<int> prawa = {}) {
        Operator o;
        o.Numer = NowyNumerOperatora(baza());
        o.Nazwa = nazwa;
        o.Opis = nazwa.toUpper();
        for (int pr : prawa) o.prawa[pr - 1] = true;
        return o;
    }
    qint64 dostep(int numer) { return liczba(QStringLiteral("SELECT COUNT(*) FROM RachunkiDostepne WHERE Numer = ?"), {numer}); }
};

} // namespace

TEST_F(OperatorzyTest, UsunietyNumerNieWracaANowyNieDziedziczyDostepu) {
    Operator a = nowy(QStringLiteral("adam"));
    ASSERT_EQ(a.Numer, 2);
    ASSERT_TRUE(ZapiszOperatora(baza(), a, nullptr, QStringLiteral("Haslo123"), QStringLiteral("Haslo123")));
    EXPECT_EQ(dostep(2), 0);
    // Rights edited: administration gives access to every account.
    const Operator odczytanyA = *CzytajOperatora(baza(), 2);
    a.prawa[0] = true;
    a.prawa[22] = true;
    ASSERT_TRUE(ZapiszOperatora(baza(), a, &odczytanyA, QString(), QString()));
    EXPECT_EQ(dostep(2), 2);
    EXPECT_EQ(CzytajOperatora(baza(), 2)->prawa[22], true);
    EXPECT_TRUE(HasloOperatoraZgodne(baza(), 2, QStringLiteral("Haslo123")));   // untouched by a save without a password

    EXPECT_FALSE(UsunOperatora(baza(), 1));
    ASSERT_TRUE(UsunOperatora(baza(), 2));
    EXPECT_EQ(dostep(2), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Hasla WHERE Numer = 2")), 0);

    Operator b = nowy(QStringLiteral("basia"));
    EXPECT_EQ(b.Numer, 3);   // number 2 is not given again
    ASSERT_TRUE(ZapiszOperatora(baza(), b, nullptr, QStringLiteral("x"), QStringLiteral("x")));
    EXPECT_EQ(dostep(3), 0);
    EXPECT_EQ(dostep(2), 0);
    // "Rachunki dla wszystkich" gives a new operator every account.
    G().RachunkiDlaWszystkich = true;
    Operator c = nowy(QStringLiteral("celina"));
    ASSERT_TRUE(ZapiszOperatora(baza(), c, nullptr, QStringLiteral("y"), QStringLiteral("y")));
    EXPECT_EQ(dostep(4), 2);
}

TEST_F(OperatorzyTest, OdmowyHaslaNieZmieniajaNiczego) {
    G().KontrolaHasla = true;
    Operator a = nowy(QStringLiteral("adam"), {1});
    struct Przypadek { const char* opis; bool nowy; const char* h1; const char* h2; const char* komunikat; };
    const Przypadek przypadki[] = {
        {"nowy bez hasla", true, "", "", "Hasło nie może być puste."},
        {"same odstepy", true, "   ", "   ", "Hasło nie może być puste."},
        {"niezgodne", true, "Haslo123", "haslo123", "Hasła niezgodne !"},
        {"za krotkie", true, "Hasl012", "Hasl012", "Hasło za krótkie. Minimalna długość hasła 8 znaków."},
        {"bez cyfry", true, "HasloHaslo", "HasloHaslo", "W haśle musi być co najmniej 1 duża, 1 mała litera i cyfra"},
        {"tylko polska wielka", true, "Łaslo123", "Łaslo123", "W haśle musi być co najmniej 1 duża, 1 mała litera i cyfra"},
    };
    for (const auto& p : przypadki) {
        dialogi->pokazane.clear();
        EXPECT_FALSE(ZapiszOperatora(baza(), a, p.nowy ? nullptr : &a, QString::fromUtf8(p.h1), QString::fromUtf8(p.h2))) << p.opis;
        EXPECT_EQ(dialogi->teksty(), QStringList{QString::fromUtf8(p.komunikat)}) << p.opis;
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Hasla WHERE Numer = 2")), 0) << p.opis;
        EXPECT_EQ(dostep(2), 0) << p.opis;   // access comes only with a row that passed the checks
    }
    EXPECT_TRUE(ZapiszOperatora(baza(), a, nullptr, QStringLiteral("Haslo123"), QStringLiteral("Haslo123")));
    EXPECT_EQ(dostep(2), 2);
    const QString zapis = wartosc(QStringLiteral("SELECT Haslo FROM Hasla WHERE Numer = 2")).toString();
    EXPECT_FALSE(zapis.contains(QStringLiteral("Haslo123")));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Dziennik WHERE Tresc LIKE 'Zmiana hasła dla operatora ADAM%'")), 1);
}

// Two administrators open the new-operator editor at once on two terminals (both are
// shown the same likely number) and save, each on its own connection: two numbers, and
// each operator logs in with the rights given to it, not the other's.
TEST_F(OperatorzyTest, DwaTerminaleZapisujaNowychOperatorowNaraz) {
    db::Polaczenie druga;
    druga.otworz(db::Env().sciezkaBazy(), kluczTestowy());
    Operator a = nowy(QStringLiteral("adam"), {6});
    Operator b = nowy(QStringLiteral("basia"), {12});
    ASSERT_EQ(a.Numer, b.Numer);
    ASSERT_TRUE(ZapiszOperatora(baza(), a, nullptr, QStringLiteral("Haslo123"), QStringLiteral("Haslo123")));
    ASSERT_TRUE(ZapiszOperatora(druga, b, nullptr, QStringLiteral("Haslo456"), QStringLiteral("Haslo456")));
    EXPECT_EQ(a.Numer, 2);
    EXPECT_EQ(b.Numer, 3);
    EXPECT_EQ(CzytajOperatora(baza(), a.Numer)->Nazwa, QStringLiteral("adam"));
    EXPECT_EQ(CzytajOperatora(baza(), b.Numer)->Nazwa, QStringLiteral("basia"));
    EXPECT_TRUE(HasloOperatoraZgodne(baza(), b.Numer, QStringLiteral("Haslo456")));
    struct { int numer, prawo; bool ma; } przypadki[] = {
        {a.Numer, 6, true}, {a.Numer, 12, false}, {b.Numer, 6, false}, {b.Numer, 12, true}};
    for (const auto& c : przypadki) {
        G().NumerOperatora = c.numer;
        EXPECT_EQ(Mamprawo(static_cast<qint16>(c.prawo), false), c.ma) << c.numer << " prawo " << c.prawo;
    }
    G().NumerOperatora = 1;
    // Numbers stay unique whatever writes them.
    EXPECT_THROW(druga.wykonaj(QStringLiteral("UPDATE Hasla SET Numer = ? WHERE Numer = ?"), {a.Numer, b.Numer}), BladBazy);
}

TEST_F(OperatorzyTest, NadzorcaZmieniaTylkoHaslo) {
    const Operator odczytany = *CzytajOperatora(baza(), 1);
    Operator n = odczytany;
    n.Nazwa = QStringLiteral("ktos");
    n.prawa[0] = false;
    ASSERT_TRUE(ZapiszOperatora(baza(), n, &odczytany, QStringLiteral("nowe"), QStringLiteral("nowe")));
    EXPECT_EQ(CzytajOperatora(baza(), 1)->Nazwa, QStringLiteral("Operator 1"));
    EXPECT_TRUE(CzytajOperatora(baza(), 1)->prawa[0]);
    EXPECT_TRUE(HasloOperatoraZgodne(baza(), 1, QStringLiteral(" nowe ")));
}

TEST_F(OperatorzyTest, WlasnaZmianaHasla) {
    G().NumerOperatora = 1;
    struct Przypadek { const char* nowe; const char* nowe2; bool kontrola; const char* komunikat; };
    const Przypadek przypadki[] = {
        {"abc", "abd", false, "Hasła niezgodne"},
        {"", "", false, "Hasło nie może być puste."},
        {"nadzorca", "nadzorca", false, "Takie hasło już było!"},
        {"krotkie", "krotkie", true, "Hasło za krótkie. Minimalna długość hasła 8 znaków."},
    };
    for (const auto& p : przypadki) {
        G().KontrolaHasla = p.kontrola;
        dialogi->pokazane.clear();
        EXPECT_FALSE(ZmienWlasneHaslo(baza(), 1, QLatin1String(p.nowe), QLatin1String(p.nowe2))) << p.nowe;
        EXPECT_EQ(dialogi->teksty(), QStringList{QString::fromUtf8(p.komunikat)}) << p.nowe;
        EXPECT_TRUE(HasloOperatoraZgodne(baza(), 1, QStringLiteral("nadzorca")));
    }
    dialogi->pokazane.clear();
    EXPECT_TRUE(ZmienWlasneHaslo(baza(), 1, QStringLiteral("Nowe1234"), QStringLiteral("Nowe1234")));
    EXPECT_EQ(dialogi->teksty(), QStringList{QStringLiteral("Hasło zmieniono poprawnie.")});
    EXPECT_TRUE(HasloOperatoraZgodne(baza(), 1, QStringLiteral("Nowe1234")));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Data FROM Hasla WHERE Numer = 1")).toString(), QStringLiteral("2026-03-15 10:20:30"));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Dziennik WHERE Tresc LIKE 'Hasło zmieniono poprawnie%'")), 1);
}

// The password's hash takes a good part of a second with the program's count of rounds:
// each save makes it (the salt too) before its write transaction, so that administrators
// saving at once on several terminals do not wait for each other's hashing. At the moment
// of hashing the connection holds no transaction and another terminal can write, for a new
// operator, an edited one and the own change; each password saved then verifies.
TEST_F(OperatorzyTest, HasloLiczoneZanimZacznieSieZapis) {
    InnyTerminal inny(db::Env().sciezkaBazy());
    int skroty = 0, wTransakcji = 0, zablokowane = 0;
    db::ustawAkcjePunktu("ZakodujHaslo", [&] {
        ++skroty;
        if (!sqlite3_get_autocommit(baza().uchwyt()) || baza().poziomTransakcji() != 0) ++wTransakcji;
        if (!inny.mozeZapisac()) ++zablokowane;
    });
    Operator a = nowy(QStringLiteral("adam"));
    const bool nowyZapisany = ZapiszOperatora(baza(), a, nullptr, QStringLiteral("Haslo123"), QStringLiteral("Haslo123"));
    const bool haslo1 = HasloOperatoraZgodne(baza(), a.Numer, QStringLiteral("Haslo123"));
    const Operator odczytany = a;
    a.Opis = QStringLiteral("ADAM K");
    const bool edytowany = ZapiszOperatora(baza(), a, &odczytany, QStringLiteral("Haslo456"), QStringLiteral("Haslo456"));
    const bool haslo2 = HasloOperatoraZgodne(baza(), a.Numer, QStringLiteral("Haslo456"));
    const bool zmienione = ZmienWlasneHaslo(baza(), a.Numer, QStringLiteral("Haslo789"), QStringLiteral("Haslo789"));
    db::ustawAkcjePunktu("ZakodujHaslo", nullptr);
    EXPECT_TRUE(nowyZapisany && edytowany && zmienione);
    EXPECT_TRUE(haslo1);
    EXPECT_TRUE(haslo2);
    EXPECT_EQ(skroty, 3);
    EXPECT_EQ(wTransakcji, 0);
    EXPECT_EQ(zablokowane, 0);
    EXPECT_TRUE(HasloOperatoraZgodne(baza(), a.Numer, QStringLiteral("Haslo789")));
    EXPECT_FALSE(HasloOperatoraZgodne(baza(), a.Numer, QStringLiteral("Haslo456")));
    EXPECT_EQ(CzytajOperatora(baza(), a.Numer)->Opis, QStringLiteral("ADAM K"));
}

// Two administrators edit one operator on two terminals. The save writes every column of
// the row, so the later one is refused when the row changed since its editor read it: a
// right the other granted is not lost, one it revoked does not come back, and nothing of
// the refused save is written (neither its rights, nor its password, nor its journal line).
TEST_F(OperatorzyTest, ZapisOperatoraZmienionegoNaInnymTerminaluOdrzucony) {
    db::Polaczenie druga;
    druga.otworz(db::Env().sciezkaBazy(), kluczTestowy());
    struct Przypadek {
        const char* opis;
        std::function<void(Operator&)> zmiana;   // the other terminal's edit; empty: it deletes the operator
    } przypadki[] = {
        {"prawo nadane", [](Operator& o) { o.prawa[8] = true; }},
        {"prawo odebrane", [](Operator& o) { o.prawa[5] = false; }},
        {"opis zmieniony", [](Operator& o) { o.Opis = QStringLiteral("Adam Nowak"); }},
        {"operator usuniety", {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        sql(QStringLiteral("DELETE FROM Hasla WHERE Numer > 1"));
        sql(QStringLiteral("DELETE FROM RachunkiDostepne WHERE Numer > 1"));
        Operator a = nowy(QStringLiteral("adam"), {6});
        ASSERT_TRUE(ZapiszOperatora(baza(), a, nullptr, QStringLiteral("Haslo123"), QStringLiteral("Haslo123")));
        const Operator odczytany = *CzytajOperatora(baza(), a.Numer);
        const qint64 wpisy = liczba(QStringLiteral("SELECT COUNT(*) FROM Dziennik"));
        // This editor grants administration and types a new password.
        Operator edytowany = odczytany;
        edytowany.prawa[0] = true;
        edytowany.prawa[11] = true;
        std::optional<Operator> poZmianie;
        db::ustawAkcjePunktu("operator-przed-zapisem", [&] {
            db::ustawAkcjePunktu("operator-przed-zapisem", nullptr);
            if (!p.zmiana) {
                ASSERT_TRUE(UsunOperatora(druga, odczytany.Numer));
                return;
            }
            Operator o = *CzytajOperatora(druga, odczytany.Numer);
            const Operator przed = o;
            p.zmiana(o);
            ASSERT_TRUE(ZapiszOperatora(druga, o, &przed, QString(), QString()));
            poZmianie = *CzytajOperatora(druga, odczytany.Numer);
        });
        try {
            ZapiszOperatora(baza(), edytowany, &odczytany, QStringLiteral("Inne4567"), QStringLiteral("Inne4567"));
            ADD_FAILURE() << "saved over the other terminal's change";
        } catch (const BladBazy& b) {
            EXPECT_EQ(b.numer(), BladBazy::ZmienionyPrzezInnego);
        }
        db::ustawAkcjePunktu("operator-przed-zapisem", nullptr);
        EXPECT_EQ(edytowany.Numer, odczytany.Numer);
        EXPECT_EQ(CzytajOperatora(baza(), odczytany.Numer), poZmianie);   // the other terminal's row, as it left it
        EXPECT_EQ(dostep(odczytany.Numer), 0);
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Dziennik")), wpisy);
        if (poZmianie) EXPECT_TRUE(HasloOperatoraZgodne(baza(), odczytany.Numer, QStringLiteral("Haslo123")));
    }

    // With nobody else saving, the same save goes through.
    Operator a = nowy(QStringLiteral("adam"), {6});
    ASSERT_TRUE(ZapiszOperatora(baza(), a, nullptr, QStringLiteral("Haslo123"), QStringLiteral("Haslo123")));
    const Operator przed = *CzytajOperatora(baza(), a.Numer);
    Operator edytowany = przed;
    edytowany.prawa[0] = true;
    ASSERT_TRUE(ZapiszOperatora(baza(), edytowany, &przed, QStringLiteral("Inne4567"), QStringLiteral("Inne4567")));
    EXPECT_EQ(CzytajOperatora(baza(), a.Numer), std::optional<Operator>(edytowany));
    EXPECT_TRUE(HasloOperatoraZgodne(baza(), a.Numer, QStringLiteral("Inne4567")));
    EXPECT_EQ(dostep(a.Numer), 2);
}
