// The domestic editor's save: its refusals with their exact messages and the box that
// takes the focus, the duplicate questions, and the row written together with its
// journal lines.
#include "BazaKontrahentow.h"
#include "common/base/Bledy.h"
#include "counterparties/EdycjaKontrahenta.h"
#include "counterparties/Kontrahent.h"

namespace klient::test {
namespace {

using kontrahenci::PolaKontrahenta;
using kontrahenci::ZapiszKrajowego;

// Tests share one recordset: edytuj() puts it on a stored row and copies that row into a
// PolaKontrahenta, the test changes the copy, and ZapiszKrajowego writes it back through rs(). The
// save works on the recordset's current row, so edytuj() or a Find must come first. Questions are
// answered from dialogi->odpowiedzi, and what was shown is read from dialogi->teksty().
class EdycjaTest : public KontrahenciTest {
protected:
    // The stored counterparty as the editor's boxes show it, opened for a change.
    PolaKontrahenta edytuj(qint64 numer) {
        // lista() closes an open recordset and opens it again, so each call starts from the
        // table's values, not from what an earlier save left in the recordset.
        db::Recordset& rs = lista();
        EXPECT_TRUE(rs.Find(QStringLiteral("Numer_kontrahenta = ?"), {numer}));
        PolaKontrahenta p;
        // The boxes hold an account in parts: check digits, sort code and the rest. The sort code
        // box is filled from its own column, not cut out of Rachunek.
        const auto r = kontrahenci::PodzielRachunek(rs.tekst("Rachunek"), rs.tekst("Bank_otrzymujacy"));
        p.lk = r.lk;
        p.rachunek = r.reszta;
        p.numerBanku = rs.tekst("Bank_otrzymujacy");
        p.identyfikator = rs.tekst("Bank_2");
        p.nip = rs.tekst("NIP");
        p.pesel = rs.tekst("PESEL");
        for (int i = 0; i < 4; ++i) p.nazwa[i] = rs.tekst(QStringLiteral("Nazwa_%1").arg(i + 1));
        p.tytul1 = rs.tekst("Tytul_1");
        p.zrodlo = rs.tekst("zrodlo");
        p.sprzeciw = rs.flaga("sprzeciw");
        return p;
    }
    // Unlike lista(), this does not reopen anything, so the row found by edytuj() and its pending
    // changes are still there.
    db::Recordset& rs() { return db::Env().rsdatKontrahenci(); }
    // Check digits worked out by nrb(): 10201026, 0000111122223333 and 252100 written together
    // leave 60 modulo 97, and 98 - 60 = 38, so the account is 38102010260000111122223333.
    QString konto = nrb(kBankA, QStringLiteral("0000111122223333"));
};

TEST_F(EdycjaTest, RefusalsInTheirOrderWithMessageAndFocus) {
    const qint64 n = kontrahent({{"Nazwa_1", "ALFA"}, {"Rachunek", konto}, {"Bank_otrzymujacy", kBankA}, {"NIP", "0"}});
    // Each case spoils a row that is otherwise complete. The first spoils two boxes at once, so
    // its message shows which check runs earlier. The wrong check digits are chosen to differ from
    // the right ones: 38 becomes 11.
    struct Przypadek {
        const char* opis;
        std::function<void(PolaKontrahenta&)> zmiana;
        QString komunikat;   // "" for none
        QString pole;
    } przypadki[] = {
        {"sort code of 5 digits, before the check digits", [](PolaKontrahenta& p) { p.numerBanku = "10201"; p.lk = "1"; },
         "Zła długość numeru banku ", "txtNumerBanku"},
        {"one check digit", [](PolaKontrahenta& p) { p.lk = "1"; }, "Zła suma kontrolna rachunku", "txtLk"},
        {"rest not 16 characters", [](PolaKontrahenta& p) { p.numerBanku = kBankB; p.rachunek = "123"; },
         "Zła suma kontrolna rachunku", "txtRachunek"},
        {"empty sort code: refused silently", [](PolaKontrahenta& p) { p.numerBanku.clear(); }, "", "txtRachunek"},
        {"wrong check digits", [](PolaKontrahenta& p) { p.lk = p.lk == "11" ? "12" : "11"; },
         "Zły numer rachunku, suma kontrolna w rachunku IBAN", "txtRachunek"},
        {"bad PESEL", [](PolaKontrahenta& p) { p.pesel = "12345678901"; }, "Zły numer PESEL", "txtPESEL"},
        {"empty first name line", [](PolaKontrahenta& p) { p.nazwa[0].clear(); },
         "Pusty pierwszy wiersz z nazwą kontrahenta", "txtNazwa1"},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        PolaKontrahenta p = edytuj(n);
        c.zmiana(p);
        dialogi->pokazane.clear();
        const auto w = ZapiszKrajowego(rs(), baza(), p);
        EXPECT_FALSE(w.zapisano);
        EXPECT_EQ(w.pole, c.pole);
        // An empty message means that no box was shown at all, not one with empty text.
        EXPECT_EQ(dialogi->teksty(), c.komunikat.isEmpty() ? QStringList{} : QStringList{c.komunikat});
        // Drops whatever the refused save left pending in the current row, so that the next case
        // starts from the stored values.
        rs().CancelBatch(db::adAffectCurrent);
        // Asks the table directly, past the recordset: a refusal that came after a write would
        // show here.
        EXPECT_EQ(tekst("SELECT Nazwa_1 || Rachunek FROM Kontrahenci WHERE Numer_kontrahenta = ?", {n}),
                  QStringLiteral("ALFA") + konto);
    }
}

TEST_F(EdycjaTest, ChangesAreSavedWithTheirJournalLinesAndAnUnchangedSaveWritesNone) {
    const qint64 n = kontrahent({{"Nazwa_1", "ALFA"}, {"Nazwa_2", "SP"}, {"Rachunek", konto}, {"Bank_otrzymujacy", kBankA},
                                 {"NIP", "0"}, {"zrodlo", "dane z faktury"}, {"sprzeciw", 0}});
    PolaKontrahenta p = edytuj(n);
    ASSERT_TRUE(ZapiszKrajowego(rs(), baza(), p).zapisano);
    EXPECT_EQ(dziennik(), QStringList{});
    EXPECT_EQ(dialogi->teksty(), QStringList{});

    p = edytuj(n);
    // The check digits come to 5 and are padded to "05", so left(2) is the check digits, the next
    // 8 characters the sort code, and mid(10) the 16 of the rest.
    const QString nowe = nrb(kBankB, QStringLiteral("9999888877776666"));
    p.nazwa[0] = "BETA";
    p.lk = nowe.left(2);
    p.numerBanku = kBankB;
    p.rachunek = nowe.mid(10);
    p.zrodlo = "telefon";
    p.sprzeciw = true;
    ASSERT_TRUE(ZapiszKrajowego(rs(), baza(), p).zapisano);
    EXPECT_EQ(tekst("SELECT Nazwa_1 || '|' || Rachunek || '|' || Bank_otrzymujacy FROM Kontrahenci WHERE Numer_kontrahenta = ?", {n}),
              QStringLiteral("BETA|") + nowe + QLatin1Char('|') + kBankB);
    // For counterparty 101 the account line has 95 characters, so it is stored in pieces.
    // dziennik() trims each piece and both sides are joined with spaces, so the comparison holds
    // only when the cuts fall between words.
    const QString nr = QString::number(n);
    // A line longer than 80 characters is kept in pieces of the journal.
    EXPECT_EQ(dziennik().join(QLatin1Char(' ')),
              (QStringList{"Kontrahenci " + nr + " modyfikacja nazwy z ALFA SP na BETA SP",
                           "Kontrahenci " + nr + " modyfikacja rachunku z " + konto + " na " + nowe,
                           "Kontrahenci " + nr + " modyfikacja źródła danych z dane z faktury na telefon",
                           "Kontrahenci " + nr + " sprzeciw na wykorzystanie danych w celach marketingowych True"})
                  .join(QLatin1Char(' ')));
}

TEST_F(EdycjaTest, EmptyCheckDigitsRemoveTheAccountAndEmptyNipBecomesZero) {
    const qint64 n = kontrahent({{"Nazwa_1", "ALFA"}, {"Rachunek", konto}, {"Bank_otrzymujacy", kBankA}, {"NIP", "0"}});
    PolaKontrahenta p = edytuj(n);
    // Only the check digits are emptied; the sort code and the rest stay filled in, and the whole
    // account must still go.
    p.lk.clear();
    p.nip.clear();
    ASSERT_TRUE(ZapiszKrajowego(rs(), baza(), p).zapisano);
    EXPECT_EQ(tekst("SELECT Rachunek || '|' || Bank_otrzymujacy || '|' || NIP FROM Kontrahenci WHERE Numer_kontrahenta = ?", {n}),
              QStringLiteral("||0"));
    // The save takes the boxes by reference and empties the rest of the account there too, so the
    // caller's copy agrees with the row.
    EXPECT_TRUE(p.rachunek.isEmpty());
    // The new account is empty, so the line ends at "na": dziennik() trims any space after it.
    EXPECT_EQ(dziennik(), QStringList{"Kontrahenci " + QString::number(n) + " modyfikacja rachunku z " + konto + " na"});
}

TEST_F(EdycjaTest, DuplicateQuestionsYesStopsNoGoesOn) {
    kontrahent({{"Nazwa_1", "AAA"}, {"Rachunek", konto}, {"Bank_otrzymujacy", kBankA}, {"NIP", "1234563218"},
                {"PESEL", "44051401359"}});
    const qint64 n = kontrahent({{"Nazwa_1", "ZZZ"}, {"NIP", "0"}, {"Rachunek", ""}});
    PolaKontrahenta p = edytuj(n);
    p.lk = konto.left(2);
    p.numerBanku = kBankA;
    p.rachunek = konto.mid(10);
    p.nip = "1234563218";
    p.pesel = "44051401359";
    // No to the account question goes on to the NIP question; Yes there stops the save, so the
    // PESEL question is not reached and two texts are expected.
    dialogi->odpowiedzi = {Odpowiedz::Nie, Odpowiedz::Tak};
    EXPECT_FALSE(ZapiszKrajowego(rs(), baza(), p).zapisano);
    // The holder's four name lines, the last three empty, each on its own line.
    const QString nazwy = QStringLiteral("\nAAA\n\n\n");
    EXPECT_EQ(dialogi->teksty(),
              (QStringList{"Już jest kontrahent o rachunku " + kontrahenci::MaskaRachunku(konto) + nazwy + "\nPrzerwać zapis ?",
                           "Już jest kontrahent o numerze 1234563218" + nazwy + "\nPrzerwać zapis ?"}));
    dialogi->pokazane.clear();
    // The same boxes are saved again without edytuj(). All three questions come back from the
    // start, so an earlier No is not remembered.
    dialogi->odpowiedzi = {Odpowiedz::Nie, Odpowiedz::Nie, Odpowiedz::Nie};
    EXPECT_TRUE(ZapiszKrajowego(rs(), baza(), p).zapisano);
    EXPECT_EQ(dialogi->teksty().size(), 3);
    EXPECT_TRUE(dialogi->teksty().at(2).startsWith("Już jest kontrahent o nr PESEL 44051401359"));
}

TEST_F(EdycjaTest, EnterInTheTitleRunsTheSplitPaymentCheck) {
    const qint64 n = kontrahent({{"Nazwa_1", "ALFA"}, {"NIP", "0"}, {"Rachunek", ""}, {"Tytul_2", "druga"}});
    PolaKontrahenta p = edytuj(n);
    p.tytul1 = "/mps/12345";
    // The answers work the other way round from the duplicate questions: here No stops the save
    // and Yes lets the title through despite its check sum.
    dialogi->odpowiedzi = {Odpowiedz::Nie};
    const auto w = ZapiszKrajowego(rs(), baza(), p);
    EXPECT_FALSE(w.zapisano);
    EXPECT_EQ(w.pole, "Text2");
    EXPECT_EQ(dialogi->teksty(), QStringList{"Zła suma kontrolna\nZapisać ?"});
    dialogi->odpowiedzi = {Odpowiedz::Tak};
    ASSERT_TRUE(ZapiszKrajowego(rs(), baza(), p).zapisano);
    // The stored second title "druga" is gone after the save. COALESCE is needed because joining a
    // NULL would make the whole result NULL.
    EXPECT_EQ(tekst("SELECT Tytul_1 || '|' || COALESCE(Tytul_2, '') FROM Kontrahenci WHERE Numer_kontrahenta = ?", {n}),
              QStringLiteral("/mps/12345|"));
}

TEST_F(EdycjaTest, AFailedWriteLeavesNoJournalLineAndTheChangePending) {
    const qint64 n = kontrahent({{"Nazwa_1", "ALFA"}, {"NIP", "0"}, {"Rachunek", ""}});
    PolaKontrahenta p = edytuj(n);
    p.nazwa[0] = "BETA";
    // Changes the row behind the recordset, after edytuj() has read it, so the save meets a row
    // that no longer holds the values it started from.
    sql("UPDATE Kontrahenci SET Nazwa_1 = 'INNY TERMINAL' WHERE Numer_kontrahenta = ?", {n});
    EXPECT_THROW(ZapiszKrajowego(rs(), baza(), p), BladBazy);
    EXPECT_EQ(dziennik(), QStringList{});
    // The recordset still holds the user's "BETA" while the table has the other text, and the
    // transaction depth of 0 below shows that the failed save left none open.
    EXPECT_EQ(rs().tekst("Nazwa_1"), "BETA");
    EXPECT_EQ(baza().poziomTransakcji(), 0);
}

TEST_F(EdycjaTest, DeletionIsJournalledAfterTheRowIsGone) {
    const qint64 n = kontrahent({{"Nazwa_1", "ALFA"}, {"Nazwa_2", "SP"}, {"NIP", "0"}, {"Rachunek", konto}});
    // No boxes are needed for a deletion, so the row is found directly; UsunKrajowego acts on the
    // recordset's current row.
    lista();
    ASSERT_TRUE(rs().Find(QStringLiteral("Numer_kontrahenta = ?"), {n}));
    dialogi->odpowiedzi = {Odpowiedz::Tak};
    EXPECT_TRUE(kontrahenci::UsunKrajowego(rs(), baza()));
    // The question shows all four name lines, so the two empty ones leave the line breaks at the
    // end.
    EXPECT_EQ(dialogi->teksty(), QStringList{"Usunąć kontrahenta\nALFA\nSP\n\n"});
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM Kontrahenci"), 0);
    EXPECT_EQ(dziennik(), QStringList{"Usunięcie kontrahenta ALFA SP " + konto});
}

} // namespace
} // namespace klient::test
