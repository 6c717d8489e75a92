// Importing statements: every statement goes through the owner's step in one
// transaction, and a failing statement leaves none of them.
#include "BazaWzorcowa.h"
#include "TestEnv.h"
#include "db/Polaczenie.h"
#include "statements/Wyciagi.h"

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::wyciagi;

namespace {

// Runs ZastosujImport on a new one-table database with a step that inserts one row per statement
// or throws at a chosen number. The failing import comes first, so the successful one must start
// from an empty table.
class WyciagiTest : public test::KlientTest {
protected:
    void SetUp() override {
        KlientTest::SetUp();
        p.otworz(katalog() + QStringLiteral("/wyciagi.db"), test::kluczTestowy(), true);
        p.wykonaj(QStringLiteral("CREATE TABLE Zapisy (Numer TEXT, Linie INTEGER)"));
    }
    void TearDown() override {
        p.zamknij();
        KlientTest::TearDown();
    }
    db::Polaczenie p;
};

TEST_F(WyciagiTest, StatementsAreImportedTogetherOrNotAtAll) {
    std::vector<Wyciag> wyciagi(3);
    for (int i = 0; i < 3; ++i) {
        wyciagi[i].numer = QString::number(i + 1);
        // Line counts run 0, 1, 2 against numbers 1, 2, 3, so a statement with no lines is covered
        // too.
        wyciagi[i].linie.resize(i);
    }
    const auto zapisz = [](const QString& zly) {
        // The number is captured by value because the returned step outlives the reference
        // parameter.
        return [zly](db::Polaczenie& b, const Wyciag& w) {
            if (w.numer == zly) throw BladBazy(19, QStringLiteral("constraint failed"));
            b.wykonaj(QStringLiteral("INSERT INTO Zapisy VALUES (?, ?)"), {w.numer, int(w.linie.size())});
        };
    };
    EXPECT_THROW(ZastosujImport(p, wyciagi, zapisz(QStringLiteral("3"))), BladBazy);
    // Statements 1 and 2 don't throw, so zero rows means their inserts were undone.
    EXPECT_EQ(p.wartosc(QStringLiteral("SELECT COUNT(*) FROM Zapisy")).toInt(), 0);

    EXPECT_EQ(ZastosujImport(p, wyciagi, zapisz(QString())), 3);
    EXPECT_EQ(p.wartosc(QStringLiteral("SELECT group_concat(Numer || ':' || Linie) FROM Zapisy")).toString(),
              QStringLiteral("1:0,2:1,3:2"));
}

} // namespace
