// The signature code of a currency order and the check of the signatures.
#include "BazaZlecenDewizowych.h"
#include "authorization/KodujTekst.h"
#include "orders/ZlecenieDewizowe.h"
#include "orders/ZlecenieDewizowePodpis.h"

#include <gtest/gtest.h>

namespace klient::test {
namespace {

using namespace zlecenia;

// Base input for the code tests. A test changes single fields of its own copy, so a different code
// can be put down to that one field.
DaneKodu dane() {
    DaneKodu d;
    d.kwota = QStringLiteral("1500.00");
    d.bankSwift = QStringLiteral("COBADEFFXXX");
    d.bankNazwa = QStringLiteral("COMMERZBANK AG");
    d.rachunekOdbiorcy = QStringLiteral("DE89370400440532013000");
    d.szczegoly1 = QStringLiteral("FAKTURA 12/2026");
    return d;
}

TEST(KodZlecenia, KnownInputsGiveTheSignerAndNineCodedCharacters) {
    const QString kod = KodZlecenia(7, QStringLiteral("48213"), dane(), 13);
    // Eleven characters: two digits for the signer, padded to 07, and nine of the coded text.
    ASSERT_EQ(kod.size(), 11);
    EXPECT_TRUE(kod.startsWith(QStringLiteral("07")));
    // The same input has to give the same code, because a signature is checked by computing it
    // again.
    EXPECT_EQ(kod, KodZlecenia(7, QStringLiteral("48213"), dane(), 13));
    // Every input enters the code (the transform reads the first characters of a key).
    auto zmien = [](auto f) { DaneKodu d = dane(); f(d); return d; };
    // Counts the variants, so a failure prints which field had no effect; it is raised before use
    // and therefore starts at -1.
    int i = -1;
    // The replaced texts differ from their first character on, since a change further back in a
    // key might not reach the code.
    for (const DaneKodu& d : {zmien([](DaneKodu& x) { x.kwota = QStringLiteral("2500.00"); }),
                              zmien([](DaneKodu& x) { x.rachunekOdbiorcy = QStringLiteral("AT611904300234573201"); }),
                              zmien([](DaneKodu& x) { x.szczegoly1 = QStringLiteral("RACHUNEK 12/2026"); }),
                              zmien([](DaneKodu& x) { x.zrodla1 = QStringLiteral("KREDYT"); }),
                              zmien([](DaneKodu& x) { x.tekst1 = QStringLiteral("PILNE"); })}) {
        ++i;
        EXPECT_NE(KodZlecenia(7, QStringLiteral("48213"), d, 13), kod) << i;
    }
    EXPECT_NE(KodZlecenia(7, QStringLiteral("48214"), dane(), 13), kod);
    EXPECT_NE(KodZlecenia(7, QStringLiteral("48213"), dane(), 14), kod);
    // A comma or quote in the first details line counts as the file writes it.
    DaneKodu przecinek = dane();
    // The quotes are dropped and the comma becomes a blank, which turns this text into the plain
    // one below, so both codes must agree.
    przecinek.szczegoly1 = QStringLiteral("\"FAKTURA,12/2026\"");
    DaneKodu blank = dane();
    blank.szczegoly1 = QStringLiteral("FAKTURA 12/2026");
    EXPECT_EQ(KodZlecenia(7, QStringLiteral("48213"), przecinek, 13), KodZlecenia(7, QStringLiteral("48213"), blank, 13));
}

TEST(KodZlecenia, EmptyBankLinesGiveOnlyTheMarker) {
    DaneKodu d = dane();
    // The bank's SWIFT and name are the text that gets coded; the other fields only serve as keys.
    // With nothing to code, two signer digits and one marker remain: three characters.
    d.bankSwift.clear();
    d.bankNazwa.clear();
    const QString kod = KodZlecenia(12, QStringLiteral("48213"), d, 13);
    EXPECT_EQ(kod.size(), 3);
    EXPECT_EQ(kod.left(2), "12");
    EXPECT_EQ(kod.at(2).unicode(), autoryzacja::kodowanie::Znacznik);
}

TEST(KodZlecenia, ChainFollowsTheTransformOverTheFileTexts) {
    DaneKodu d = dane();
    // Rebuilds the code step by step: the result of one pass is the text of the next, so the order
    // of the keys matters and must match KodZlecenia.
    QString t = d.bankSwift + d.bankNazwa;
    for (const QString& k : {d.kwota, d.rachunekOdbiorcy, d.szczegoly1, QString(), QString(), QStringLiteral("48213"),
                             QStringLiteral("13")})
        t = autoryzacja::KodujTekst(t, k);
    // Only the first five characters of "48213ABC" count, as the chain above uses the key 48213.
    // The cut to 11 comes after the signer's digits are put in front.
    EXPECT_EQ(KodZlecenia(3, QStringLiteral("48213ABC"), d, 13), (QStringLiteral("03") + t).left(11));
}

class PodpisZleceniaTest : public BazaZlecenTest {};

TEST_F(PodpisZleceniaTest, PersonLookupAndColumnsOutsideTheCode) {
    osoba(7, QStringLiteral("48213"), {1});
    osoba(8, QString(), {1}, QStringLiteral(""));
    // 1234.5678 in ten-thousandths; the code takes it rounded to two places, 1234.57.
    zlecenie({{"Kwota", 12345678}});
    db::Recordset& rs = kolejka();
    const QString kod = DajAutoryzacjeZlecenia(baza(), rs, 7);
    EXPECT_TRUE(kod.startsWith(QStringLiteral("07")));
    DaneKodu d = DaneKoduZlecenia(rs);
    EXPECT_EQ(d.kwota, "1234.57");
    // An unknown person gives an empty code, not an error.
    EXPECT_EQ(DajAutoryzacjeZlecenia(baza(), rs, 9), "");
    EXPECT_EQ(DajAutoryzacjeZlecenia(baza(), rs, 8), "");

    // Payee name, currency and the third details line are no input of the code, so changing them
    // keeps it equal. The amount, changed last, does enter it.
    rs.setValue(QStringLiteral("Nazwa_odbiorcy_1"), QStringLiteral("INNY"));
    rs.setValue(QStringLiteral("Waluta"), QStringLiteral("USD"));
    rs.setValue(QStringLiteral("Szczegoly_platnosci_3"), QStringLiteral("TRZECIA"));
    EXPECT_EQ(DajAutoryzacjeZlecenia(baza(), rs, 7), kod);
    rs.setValue(QStringLiteral("Kwota"), Kwota::zZlotych(1));
    EXPECT_NE(DajAutoryzacjeZlecenia(baza(), rs, 7), kod);
}

TEST_F(PodpisZleceniaTest, CheckAcceptsRightCodesAndRefusesStaleOnes) {
    G().TypAutoryzacji = 1;
    rachunek(RachunekA, 1, true);
    osoba(7, QStringLiteral("48213"), {1});
    zlecenie();
    db::Recordset& rs = kolejka();
    // The code is computed from the row as it stands and then stored in it; the check computes it
    // again from the row and compares.
    rs.setValue(QStringLiteral("Podpis_1"), DajAutoryzacjeZlecenia(baza(), rs, 7));
    EXPECT_TRUE(AutoryzacjaZleceniaOK(baza(), rs));
    EXPECT_TRUE(dialogi->pokazane.empty());

    // Changing the payee's account after signing makes the stored code stale, which refuses the
    // order and shows one message with its number.
    rs.setValue(QStringLiteral("Rachunek_odbiorcy"), QStringLiteral("DE00000000000000000000"));
    EXPECT_FALSE(AutoryzacjaZleceniaOK(baza(), rs));
    ASSERT_EQ(dialogi->pokazane.size(), 1u);
    EXPECT_TRUE(dialogi->teksty().first().startsWith(QStringLiteral("Zła autoryzacja\rZlecenie numer: 1")));

    // With type 0 the same stale row is accepted, as the signatures are not compared.
    G().TypAutoryzacji = 0;
    EXPECT_TRUE(AutoryzacjaZleceniaOK(baza(), rs));
}

} // namespace
} // namespace klient::test
