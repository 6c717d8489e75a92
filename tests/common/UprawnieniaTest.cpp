/*
 * Tests Mamprawo, which decides whether the current operator holds a numbered right and reports a
 * refusal. The tests write an operator's row to Hasla, set G().NumerOperatora and compare the
 * answer with the beeps and messages caught by the scripted dialogs. They also cover the operator
 * who needs no database, a right that has no column, and the state in which the operators' result
 * set is left.
 */
#include "BazaUslug.h"
#include "common/Uprawnienia.h"
#include "common/base/Globalne.h"

#include <gtest/gtest.h>

using namespace klient;

namespace {

class UprawnieniaTest : public test::BazaUslugTest {
protected:
    // An operator with every NOT NULL right cleared and the given values set.
    void operator_(int numer, std::initializer_list<std::pair<int, QVariant>> prawa) {
        // Only rights 1 to 12 are listed, so a right from 13 up keeps the column's own default
        // unless the caller gives a value.
        sql(QStringLiteral("INSERT INTO Hasla (Numer, Prawo1, Prawo2, Prawo3, Prawo4, Prawo5, Prawo6, Prawo7, Prawo8, Prawo9,"
                           " Prawo10, Prawo11, Prawo12) VALUES (?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"),
            {numer});
        // The column name is built from the number because a parameter can stand only for a value:
        // {10, 0} becomes SET Prawo10 = ? with 0 bound. A null QVariant stores NULL.
        for (const auto& [n, v] : prawa)
            sql(QStringLiteral("UPDATE Hasla SET Prawo%1 = ? WHERE Numer = ?").arg(n), {v, numer});
    }
};

TEST_F(UprawnieniaTest, RightsOfOperatorsAndTheirRefusals) {
    operator_(5, {{1, 1}, {10, 0}});
    operator_(6, {{13, 1}});
    operator_(7, {{13, QVariant()}});
    operator_(8, {{1, 1}, {13, QVariant()}});
    struct Przypadek { int operator_; int prawo; bool pokaz; bool wynik; };
    const Przypadek przypadki[] = {
        {5, 10, true, true},     // right 1 implies every right
        {6, 13, true, true},     // the right itself
        {6, 10, true, false},    // neither: refused with the message
        {6, 10, false, false},   // refused with the beep alone
        {7, 13, true, false},    // a missing right and no right 1
        {8, 13, true, true},     // a missing right takes right 1
        {42, 2, true, false},    // no such operator
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(testing::Message() << "operator " << p.operator_ << ", right " << p.prawo);
        // Beeps and messages are counted per row, so each row gets new dialogs.
        dialogi = &test::zainstalujDialogi();
        G().NumerOperatora = static_cast<qint16>(p.operator_);
        EXPECT_EQ(Mamprawo(static_cast<qint16>(p.prawo), p.pokaz), p.wynik);
        // A refusal beeps once whether or not the message is wanted; pokaz governs only the
        // dialog.
        EXPECT_EQ(dialogi->sygnaly, p.wynik ? 0 : 1);
        if (!p.wynik && p.pokaz) {
            ASSERT_EQ(dialogi->pokazane.size(), 1u);
            const Komunikat& k = dialogi->pokazane.front();
            EXPECT_EQ(k.tekst, QStringLiteral("Brak uprawnienia  (%1)").arg(p.prawo));
            EXPECT_EQ(k.tytul, QStringLiteral("Uwaga"));
            EXPECT_EQ(k.ikona, Ikona::Stop);
            EXPECT_EQ(k.przyciski, Przyciski::OK);
        } else {
            EXPECT_TRUE(dialogi->pokazane.empty());
        }
    }
}

TEST_F(UprawnieniaTest, SupervisorHoldsEveryRightWithoutTheDatabase) {
    db::Env().reset();   // no database at all
    // Operator 1 is answered before any lookup, so even right 26, which has no column, is granted.
    G().NumerOperatora = 1;
    EXPECT_TRUE(Mamprawo(26, true));
    EXPECT_TRUE(Mamprawo(3, true));
    EXPECT_TRUE(dialogi->pokazane.empty());
    EXPECT_EQ(dialogi->sygnaly, 0);
}

TEST_F(UprawnieniaTest, ARightWithoutAColumnGoesToTheErrorHandler) {
    operator_(5, {{1, 1}});
    G().NumerOperatora = 5;
    // Right 1 does not help here: reading the missing column fails first, and the failure counts
    // as a refusal.
    EXPECT_FALSE(Mamprawo(26, true));
    ASSERT_EQ(dialogi->pokazane.size(), 1u);
    EXPECT_TRUE(dialogi->pokazane.front().tekst.startsWith(QStringLiteral("funkcje.Mamprawo ")));
    // The error path shows its own message but does not beep, unlike an ordinary refusal.
    EXPECT_EQ(dialogi->sygnaly, 0);
}

TEST_F(UprawnieniaTest, TheOperatorsResultSetIsLeftClosed) {
    operator_(5, {{4, 1}});
    G().NumerOperatora = 5;
    // Opened on purpose beforehand, to show that the check closes even a result set that was
    // already open when it was called.
    db::Env().datOperatorzy();
    ASSERT_TRUE(db::Env().rsdatOperatorzy().otwarty());
    EXPECT_TRUE(Mamprawo(4, false));
    EXPECT_FALSE(db::Env().rsdatOperatorzy().otwarty());
}

} // namespace
