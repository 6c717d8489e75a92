// Which accounts the chooser offers an operator, where it opens, the split-payment
// checks and the answer it hands over.
#include "accounts/WyborRachunku.h"

#include "BazaRachunkow.h"
#include "ScriptedDialogs.h"
#include "common/base/Globalne.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::test;
using namespace klient::rachunki;

class WyborRachunkuTest : public BazaRachunkowTest {
protected:
    void SetUp() override {
        BazaRachunkowTest::SetUp();
        klient();
    }
};

// Each case reads the same list by two routes, the filtered recordset and the RachunkiOperatora
// query, and both must give the same identifiers in the same order. A change to the access rules
// has to be made for both.
TEST_F(WyborRachunkuTest, OperatorWidziTylkoRachunkiZWierszyDostepu) {
    struct Przypadek {
        int operatorNr;
        bool prawo13;
        int tryb;
        QStringList widoczne;   // identifier order
    } przypadki[] = {
        {2, false, 1, {"EUR'O", "FIRMA"}},
        {2, true, 1, {"EUR'O", "FIRMA", "TAJNY"}},
        {2, false, TrybWskaz, {"EUR'O", "FIRMA"}},
        {2, false, TrybCel, {"EUR'O", "FIRMA", "STARY", "TAJNY"}},
        {3, false, 1, {"FIRMA", "OBCY"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(QStringLiteral("operator %1, prawo 13 %2, tryb %3").arg(p.operatorNr).arg(p.prawo13).arg(p.tryb).toStdString());
        // RachunkiOperatora receives the operator and the right as arguments, while
        // UstawFiltrWyboru is passed only the mode. The right is therefore stored in Hasla and the
        // operator set in G() before the filter is built.
        baza().wykonaj(QStringLiteral("UPDATE Hasla SET Prawo13 = ? WHERE Numer = ?"), {p.prawo13, p.operatorNr});
        G().NumerOperatora = static_cast<qint16>(p.operatorNr);
        db::Recordset& r = lista();
        UstawFiltrWyboru(r, p.tryb);
        EXPECT_EQ(identyfikatory(r), p.widoczne);
        QStringList zZapytania;
        for (const auto& k : RachunkiOperatora(baza(), p.operatorNr, p.tryb, p.prawo13)) zZapytania << k.identyfikator;
        EXPECT_EQ(zZapytania, p.widoczne);
        r.clearFilter();
    }
}

// Approving a row is what stores the remembered account, so the list is approved on its last row
// and then moved away before PokazZapamietany is asked to find it again.
TEST_F(WyborRachunkuTest, OtwieraNaZapamietanymRachunku) {
    db::Recordset& r = lista();
    UstawFiltrWyboru(r, 1);
    PokazZapamietany(r);   // nothing remembered: the list's current row stays
    EXPECT_EQ(r.tekst("Identyfikator"), QStringLiteral("EUR'O"));
    r.MoveLast();
    ASSERT_TRUE(ZatwierdzWybor(r, 1));
    EXPECT_EQ(ZapamietanyRachunek(), QLatin1String(A));
    // Without this move the list would still stand on A and the check below would pass even if
    // PokazZapamietany did nothing.
    r.MoveFirst();
    PokazZapamietany(r);
    EXPECT_EQ(r.tekst("Rachunek"), QLatin1String(A));
    // A remembered account the filter now hides leaves the first row current.
    ZapamietajRachunek(QLatin1String(C));
    r.MoveFirst();
    PokazZapamietany(r);
    EXPECT_EQ(r.tekst("Identyfikator"), QStringLiteral("EUR'O"));
}

// The two approvals depend on their order: the first leaves account 1's currency and flag in the
// globals, and the second, in target mode, must replace the account and its number but leave those
// two.
TEST_F(WyborRachunkuTest, OdpowiedzWartosciProgramu) {
    auto& g = G();
    db::Recordset& r = lista();
    ASSERT_TRUE(r.Find(QStringLiteral("NrRach = ?"), {1}));
    ASSERT_TRUE(ZatwierdzWybor(r, 1));
    EXPECT_EQ(g.WybranyRachunek, QLatin1String(A));
    EXPECT_EQ(g.WybranyNrRach, 1);
    EXPECT_EQ(g.WalutaWybranegoRachunku, QStringLiteral("PLN"));
    EXPECT_EQ(g.NazwaNadawcy1, QStringLiteral("FIRMA FIRMA"));
    EXPECT_EQ(g.NazwaNadawcy2, QStringLiteral("UL. DŁUGA 5"));
    EXPECT_EQ(g.NazwaNadawcy3, QString());
    // Target mode: the receiving account, but the debit account's currency and flag stay.
    r.MoveFirst();
    ASSERT_TRUE(r.Find(QStringLiteral("NrRach = ?"), {3}));
    ASSERT_TRUE(ZatwierdzWybor(r, TrybCel));
    EXPECT_EQ(g.WybranyRachunek, QLatin1String(C));
    EXPECT_EQ(g.WybranyNrRach, 3);
    EXPECT_EQ(g.WalutaWybranegoRachunku, QStringLiteral("PLN"));
    EXPECT_FALSE(g.PoufnyWybranyRachunek);
    // A target choice is remembered too, replacing the account stored by the first approval.
    EXPECT_EQ(ZapamietanyRachunek(), QLatin1String(C));
}

// The third case has both a foreign currency and no VAT account and expects the VAT message, which
// fixes the order of the checks: missing VAT first, currency after it. A VAT of blanks counts as
// missing. The fifth case differs from the first only in the VAT number.
TEST_F(WyborRachunkuTest, SplitPayment) {
    struct Przypadek {
        QString waluta, vat;
        QString odmowa;   // "" : accepted
    } przypadki[] = {
        {"PLN", "22 1020 1026 0000 0422 7020 9999", ""},
        {"PLN", "   ", "Do wybranego rachunku w banku nie ma przypisanego rachunku VAT!\nTakiej dyspozycji nie można wykonać!"},
        {"EUR", "", "Do wybranego rachunku w banku nie ma przypisanego rachunku VAT!\nTakiej dyspozycji nie można wykonać!"},
        {"EUR", "22102010260000042270209999", "Przelew Split Payment możliwy tylko z rachunku w walucie PLN!"},
        {"PLN", "11 1020 1026 0000 0422 7020 1111", "Z rachunku VAT nia możesz wykonywać żadnych dyspozycji!"},
    };
    auto& g = G();
    g.RodzajPrzelewu = QStringLiteral("SplitPayment");
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.odmowa.toStdString());
        // Poufne is 1 in each case, so the flag cleared below can become true only through the
        // approval being tested.
        baza().wykonaj(QStringLiteral("UPDATE Rachunki SET Waluta = ?, VAT = ?, Poufne = 1 WHERE NrRach = 1"), {p.waluta, p.vat});
        db::Recordset& r = lista();
        ASSERT_TRUE(r.Find(QStringLiteral("NrRach = ?"), {1}));
        // New dialogs for each case keep the count of shown messages at exactly one for a refusal.
        auto& d = zainstalujDialogi();
        // An accepted case leaves A here; without clearing it, the refused cases after it could
        // not show that a refusal writes no account.
        g.WybranyRachunek.clear();
        g.PoufnyWybranyRachunek = false;
        EXPECT_EQ(ZatwierdzWybor(r, 1), p.odmowa.isEmpty());
        EXPECT_TRUE(g.PoufnyWybranyRachunek);   // set before the checks
        if (p.odmowa.isEmpty()) {
            EXPECT_TRUE(d.pokazane.empty());
            EXPECT_EQ(g.WybranyRachunek, QLatin1String(A));
        } else {
            ASSERT_EQ(d.pokazane.size(), 1u);
            EXPECT_EQ(d.pokazane[0].tekst, p.odmowa);
            EXPECT_EQ(d.pokazane[0].ikona, Ikona::Stop);
            EXPECT_TRUE(g.WybranyRachunek.isEmpty());
        }
    }
    // Any other kind runs no check.
    g.RodzajPrzelewu = QStringLiteral("V");
    // Account 1 still has the VAT number of the last case, which was refused as a split payment,
    // so acceptance here shows that the kind of transfer decides whether the checks run.
    db::Recordset& r = lista();
    ASSERT_TRUE(r.Find(QStringLiteral("NrRach = ?"), {1}));
    EXPECT_TRUE(ZatwierdzWybor(r, 1));
}
