/*
 * Tests the checks of Polish identification numbers: NIP, REGON, PESEL and the identity card.
 * Tables pair an input with the expected verdict and message, and the scripted dialogs count what
 * the operator would see and hear. The first three checks beep on refusal and show a message on
 * request, while the identity card check shows its message without a beep.
 */
#include "common/base/Globalne.h"
#include "common/base/Walidatory.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

using namespace klient;

class Walidatory : public test::KlientTest {};

TEST_F(Walidatory, CheckDigitsAndMessages) {
    using F = bool (*)(const QString&, bool);
    // The three functions share one signature, so a single table can drive them all through F.
    struct Przypadek { F f; const char* tekst; bool ok; const char* komunikat; };
    const char* nip = "Zły numer NIP";
    const char* regon = "Zły numer REGON";
    const char* pesel = "Zły numer PESEL";
    // The valid rows can be followed by hand. For 5260250274 the NIP weights 6, 5, 7, 2, 3, 4, 5,
    // 6, 7 give 169, which leaves 4 modulo 11, the last digit. For 1234567890 they give 230, which
    // leaves 10, and no single digit can match that. For REGON 000079190 the sum is 142, which
    // also leaves 10, but there it is taken as 0.
    const Przypadek przypadki[] = {
        {SprawdzNIP, "5260250274", true, nullptr},
        {SprawdzNIP, "526-025-02-74", true, nullptr},
        {SprawdzNIP, "PL 526 025 02 74", true, nullptr},
        {SprawdzNIP, "0000000000", true, nullptr},
        {SprawdzNIP, "5260250275", false, nip},
        {SprawdzNIP, "1234567890", false, nip},   // the weighted sum leaves 10: never valid
        {SprawdzNIP, "1234567891", false, nip},
        {SprawdzNIP, "526025027", false, nip},
        {SprawdzNIP, "", false, nip},
        {SprawdzREGON, "123456785", true, nullptr},
        {SprawdzREGON, "000079190", true, nullptr},   // remainder 10 counts as 0
        {SprawdzREGON, "123456786", false, regon},
        {SprawdzREGON, "12345678567895", true, nullptr},
        {SprawdzREGON, "12-345678-56789-5", true, nullptr},
        {SprawdzREGON, "12345678667890", true, nullptr},  // the leading nine digits are not tested
        {SprawdzREGON, "12345678567894", false, regon},
        {SprawdzREGON, "123456789012", false, regon},
        {SprawdzPESEL, "44051401359", true, nullptr},
        {SprawdzPESEL, "00000000000", true, nullptr},
        {SprawdzPESEL, "02210101238", true, nullptr},
        {SprawdzPESEL, "44051401358", false, pesel},
        {SprawdzPESEL, "4405140135", false, pesel},
    };
    for (const auto& p : przypadki) {
        // Installed anew for each row, so one row's refusal is not counted in the next.
        auto& d = test::zainstalujDialogi();
        EXPECT_EQ(p.f(QString::fromUtf8(p.tekst), true), p.ok) << p.tekst;
        if (p.ok) {
            EXPECT_TRUE(d.pokazane.empty()) << p.tekst;
            EXPECT_EQ(d.sygnaly, 0) << p.tekst;
        } else {
            // Has to stop the test when it fails, because the lines below index the first message.
            ASSERT_EQ(d.pokazane.size(), 1u) << p.tekst;
            EXPECT_EQ(d.pokazane[0].tekst, QString::fromUtf8(p.komunikat));
            EXPECT_EQ(d.pokazane[0].ikona, Ikona::Stop);
            EXPECT_EQ(d.pokazane[0].przyciski, Przyciski::OK);
            EXPECT_EQ(d.pokazane[0].tytul, G().TytulProgramu);
            EXPECT_EQ(d.sygnaly, 1) << p.tekst;
        }
    }
}

TEST_F(Walidatory, RefusalWithoutMessageStillBeepsExceptForIdentityCards) {
    auto& d = test::zainstalujDialogi();
    EXPECT_FALSE(SprawdzNIP(QStringLiteral("1"), false));
    EXPECT_FALSE(SprawdzREGON(QStringLiteral("1"), false));
    EXPECT_FALSE(SprawdzPESEL(QStringLiteral("1"), false));
    // One beep for each of the three refusals, although none of them asked for a message.
    EXPECT_EQ(d.sygnaly, 3);
    EXPECT_FALSE(SprawdzDowod(QStringLiteral("A"), false));
    EXPECT_FALSE(SprawdzDowod(QStringLiteral("A"), true));
    EXPECT_EQ(d.sygnaly, 3);
    // The only message comes from the identity card call made with true.
    EXPECT_EQ(d.pokazane.size(), 1u);
}

TEST_F(Walidatory, IdentityCards) {
    const char* dlugosc = "Zła długość numeru dowodu osobistego";
    struct Przypadek { const char* tekst; const char* komunikat; };   // nullptr: valid
    // In the newer form letters count from A = 10 and the fourth character is the check digit.
    // ABA300000 gives 7*10 + 3*11 + 1*10 = 113, whose last digit is 3, as written. In ABA300001
    // the final 1 has weight 3, so the sum is 116 and 3 no longer fits. A digit in third place
    // selects the older form, where the series fixes the length.
    const Przypadek przypadki[] = {
        {"ABA300000", nullptr},
        {"aba 300 000", nullptr},                 // blanks removed, upper-cased
        {"AXY212345", nullptr},
        {"ABC112A45", nullptr},                   // a letter among 5-9 counts as 0
        {"ABCA00500", nullptr},                   // a letter as the check digit counts as 0
        {"ABA300001", "Zła suma kontrolna dowodu osobistego"},
        {"ABA30000", dlugosc},
        {"ABA3000000", dlugosc},
        {"AB", dlugosc},                          // before any letter test
        {"12", dlugosc},
        {"1BA300000", "Dowód osobisty - pierwszy znak to nie litera"},
        {"ĄBA300000", "Dowód osobisty - pierwszy znak to nie litera"},
        {"A1A300000", "Dowód osobisty - drugi znak to nie litera"},
        {"AB1234567", nullptr},                   // older form, series AB, 9 characters
        {"AB1-X/4Z7", nullptr},                   // the number after the series is not tested
        {"AB123456", "Niepoprawny numer dowodu"},
        {"BA123456", nullptr},                    // series BA: 8 characters
        {"BA1234567", "Niepoprawny numer dowodu"},
        {"QQ1234567", "Niepoprawny numer dowodu"},
    };
    for (const auto& p : przypadki) {
        auto& d = test::zainstalujDialogi();
        EXPECT_EQ(SprawdzDowod(QString::fromUtf8(p.tekst), true), p.komunikat == nullptr) << p.tekst;
        if (p.komunikat) {
            // Comparing the whole list also proves that the first failed test ends the check, with
            // no second message.
            ASSERT_EQ(d.teksty(), QStringList{QString::fromUtf8(p.komunikat)}) << p.tekst;
            EXPECT_EQ(d.pokazane[0].ikona, Ikona::Stop);
        } else {
            EXPECT_TRUE(d.pokazane.empty()) << p.tekst;
        }
        // Holds for refused cards too, not just for valid ones.
        EXPECT_EQ(d.sygnaly, 0);
    }
}
