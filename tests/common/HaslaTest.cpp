/*
 * Checks how passwords are stored and verified: ZakodujHaslo makes the text to store, and
 * SprawdzHaslo compares an entered password with it. The stored text has four parts separated by
 * "$": algorithm, iteration count, salt and hash. The tests cut it at these signs to compare salts
 * and to build damaged variants.
 */
#include "common/Hasla.h"
#include "common/base/Globalne.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

using namespace klient;

namespace {

class HaslaTest : public test::KlientTest {};

TEST_F(HaslaTest, StoredFormVerifiesOnlyItsOwnPassword) {
    G().IteracjeHasla = Globalne{}.IteracjeHasla;   // the program's own count, not the tests' low one
    const QString zapis = ZakodujHaslo(QStringLiteral("Tajne Hasło1"));
    EXPECT_TRUE(SprawdzHaslo(QStringLiteral("Tajne Hasło1"), zapis));
    // The login compares passwords trimmed of blanks; the column may pad the stored text.
    EXPECT_TRUE(SprawdzHaslo(QStringLiteral("  Tajne Hasło1 "), zapis.leftJustified(100, QLatin1Char(' '))));
    EXPECT_FALSE(SprawdzHaslo(QStringLiteral("tajne hasło1"), zapis));
    EXPECT_FALSE(SprawdzHaslo(QStringLiteral("Tajne Haslo1"), zapis));
    EXPECT_FALSE(SprawdzHaslo(QString(), zapis));
    // The text must fit the length set for it, even with the six-digit count.
    EXPECT_LE(zapis.size(), DlugoscZapisuHasla);
    // Pins the default count: changing it in Globalne makes this line fail.
    EXPECT_TRUE(zapis.startsWith(QStringLiteral("pbkdf2_sha256$600000$")));
}

TEST_F(HaslaTest, SaltsDifferAndNothingOfThePasswordIsStored) {
    const QString a = ZakodujHaslo(QStringLiteral("NADZORCA"));
    const QString b = ZakodujHaslo(QStringLiteral("NADZORCA"));
    EXPECT_NE(a, b);
    // Sections count from 0, so 2 is the salt. It has to differ between two calls with the same
    // password, which makes the whole texts differ.
    EXPECT_NE(a.section(QLatin1Char('$'), 2, 2), b.section(QLatin1Char('$'), 2, 2));
    for (const QString& z : {a, b}) {
        EXPECT_FALSE(z.contains(QStringLiteral("NADZ"), Qt::CaseInsensitive));
        EXPECT_FALSE(z.contains(QStringLiteral("ZORCA"), Qt::CaseInsensitive));
        EXPECT_TRUE(SprawdzHaslo(QStringLiteral("NADZORCA"), z));
    }
}

TEST_F(HaslaTest, DamagedOrForeignStoredTextsNeverMatch) {
    const QString dobry = ZakodujHaslo(QStringLiteral("abc"));
    const QString skrot = dobry.section(QLatin1Char('$'), 3, 3);
    const QString sol = dobry.section(QLatin1Char('$'), 2, 2);
    // Swaps the last character for one that is sure to differ: a final A becomes B, anything else
    // becomes A.
    const QString zepsuty = dobry.left(dobry.size() - 1) + (dobry.endsWith(QLatin1Char('A')) ? QLatin1Char('B') : QLatin1Char('A'));
    const QString przypadki[] = {
        QString(),
        QStringLiteral("abc"),                                                      // a password in clear
        QStringLiteral("pbkdf2_sha256$600000$") + sol,                              // parts missing
        QStringLiteral("pbkdf2_sha1$600000$") + sol + QLatin1Char('$') + skrot,     // another algorithm
        QStringLiteral("pbkdf2_sha256$0$") + sol + QLatin1Char('$') + skrot,        // no iterations
        QStringLiteral("pbkdf2_sha256$x$") + sol + QLatin1Char('$') + skrot,
        QStringLiteral("pbkdf2_sha256$600000$") + sol + QStringLiteral("$!!!"),     // not base64
        QStringLiteral("pbkdf2_sha256$600000$") + sol + QStringLiteral("$") + skrot.left(20),   // short hash
        QStringLiteral("pbkdf2_sha256$600000$$") + skrot,                           // no salt
        zepsuty,
    };
    // Unreadable text must give a plain false; an exception thrown from SprawdzHaslo would fail
    // the test too.
    for (const QString& z : przypadki) EXPECT_FALSE(SprawdzHaslo(QStringLiteral("abc"), z)) << z.toStdString();
}

} // namespace
