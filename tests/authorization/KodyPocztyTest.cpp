// Codes of texts and the check of signed mail against the general set.
#include "BazaAutoryzacji.h"
#include "authorization/KodyPoczty.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::autoryzacja;
using namespace klient::test;

namespace {

// Three signers in the general set (account 0) carry both tests: 3 stands alone in combination 1,
// while 5 and 7 share combination 2, so neither of those two is enough without the other.
class KodyPocztyTest : public BazaAutoryzacjiTest {
protected:
    void SetUp() override {
        // The base goes first: it prepares the database the signers are written to and the
        // scripted dialogs.
        BazaAutoryzacjiTest::SetUp();
        G().NumerKlienta = 13;
        G().NumerBanku = QStringLiteral("10201026");
        osoba(3, QStringLiteral("Anna"), QStringLiteral("11111"), 0, {1});
        osoba(5, QStringLiteral("Bogdan"), QStringLiteral("22222"), 0, {2});
        osoba(7, QStringLiteral("Celina"), QStringLiteral("33333"), 0, {2});
    }
    QString kod(const QString& tekst, int n) { return AutoryzujCos(baza(), tekst, n); }
};

} // namespace

TEST_F(KodyPocztyTest, KodyTekstow) {
    const QString pusty = kod(QString(), 3);
    // Two digits of the person's number, then nine characters of code; an empty text is still
    // given a code.
    EXPECT_EQ(pusty.size(), 11);
    EXPECT_TRUE(pusty.startsWith(QStringLiteral("03")));
    EXPECT_EQ(kod(QString(), 9), QString());   // no such person
    // Every character of the text counts, in blocks of 9.
    const QString t9 = QStringLiteral("123456789"), t10 = QStringLiteral("1234567890");
    // The tenth character opens a second block, so these two lines fail if only the first block is
    // counted.
    EXPECT_NE(kod(t9, 3), kod(t10, 3));
    EXPECT_NE(kod(t10, 3), kod(QStringLiteral("1234567891"), 3));
    // Without the number's two digits, which would differ anyway.
    EXPECT_NE(kod(t9, 3).mid(2), kod(t9, 5).mid(2));   // the salt counts
    EXPECT_EQ(kod(t9, 3), kod(t9, 3));
}

TEST_F(KodyPocztyTest, SprawdzeniePoczty) {
    const QString tekst = QStringLiteral("Prosimy o wyciąg za marzec.\r\nPozdrawiamy");
    // The codes are counted over the text alone and the header is put before it afterwards; a 0
    // leaves that person's code empty.
    auto poczta = [&](int n1, int n2, const QString& t) {
        return NaglowekPoczty(n1 ? kod(t, n1) : QString(), n2 ? kod(t, n2) : QString()) + t;
    };
    struct Przypadek { const char* opis; QString poczta; bool wynik; bool bezOsob; const char* komunikat; };
    // In the changed text the "!" is added after the code was counted, so person 3's code no
    // longer fits.
    const Przypadek przypadki[] = {
        {"bez naglowka", tekst, true, false, nullptr},
        {"puste kody", NaglowekPoczty(QString(), QString()) + tekst, true, true, nullptr},
        {"osoba sama w kombinacji", poczta(3, 0, tekst), true, false, nullptr},
        {"ta sama osoba dwa razy", poczta(3, 3, tekst), true, false, nullptr},
        {"para z K2", poczta(5, 7, tekst), true, false, nullptr},
        {"jedna z pary", poczta(5, 0, tekst), false, false, "Zła autoryzacja poczty"},
        {"zmieniony tekst", poczta(3, 0, tekst) + QStringLiteral("!"), false, false,
         "Autoryzacja poczty osoba pierwsza zła autoryzacja"},
        {"zly drugi kod", NaglowekPoczty(kod(tekst, 5), kod(tekst, 3)) + tekst, true, false, nullptr},
    };
    for (const auto& p : przypadki) {
        // The dialogs gather over the loop; cleared here, the list compared below holds this
        // case's messages alone.
        dialogi->pokazane.clear();
        bool bezOsob = false;
        EXPECT_EQ(SprawdzAutoryzacjePoczty(baza(), p.poczta, bezOsob), p.wynik) << p.opis;
        EXPECT_EQ(bezOsob, p.bezOsob) << p.opis;
        // The whole list is compared, so an unexpected box fails a case too.
        EXPECT_EQ(dialogi->teksty(), p.komunikat ? QStringList{QString::fromUtf8(p.komunikat)} : QStringList()) << p.opis;
    }
}
