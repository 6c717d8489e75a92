// The saves of the transfer editors: every refusal with its exact message and nothing
// stored; a good save stores the row, its positions and its journal lines together; a
// write that fails stores nothing and leaves the editor with its values.
#include "BazaEdytora.h"

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::przelewy;
using namespace klient::test;

// The transfer is prepared through inherited helpers: dobryKrajowy, dobrySplit and dobryUS give an
// editor whose values pass the save, and the tests alter or complete it before saving. Amounts are
// compared as stored, in ten-thousandths of a złoty, so 1 234,50 reads back as 12345000. The
// refusal suites below derive from this class too.
class EdycjaPrzelewuTest : public BazaEdytoraTest {};

TEST_F(EdycjaPrzelewuTest, DobryZapisKrajowyZapisujeWierszPozycjeIDziennikRazem) {
    int biezacy = -1;
    wybory.biezacyPrzelew = [&](int n) { biezacy = n; };
    G().PrzelewyWielopozycyjne = QStringLiteral("1");
    auto& e = dobryKrajowy();
    db::Recordset& poz = e.Pozycje();
    for (const auto& [opis, kwota] : {std::pair{"czynsz", "1000,00"}, {"media", "234,50"}}) {
        poz.AddNew();
        poz.setValue(QStringLiteral("Numer_Przelewu"), 42);
        poz.setValue(QStringLiteral("Opis"), QString::fromUtf8(opis));
        poz.setValue(QStringLiteral("Kwota"), QString::fromUtf8(kwota));
    }
    ASSERT_TRUE(e.PrzeliczPozycje());
    EXPECT_EQ(e.pola.kwota, QStringLiteral("1 234,50"));
    EXPECT_EQ(e.pola.tytul[1], QStringLiteral("media"));
    EXPECT_EQ(ile("Pozycje"), 0);   // nothing stored before the save

    ASSERT_EQ(e.Zapisz(), WynikZapisu::Zapisany) << okna->teksty().join(" | ").toStdString();
    EXPECT_TRUE(okna->pokazane.empty()) << okna->teksty().join(" | ").toStdString();
    EXPECT_EQ(biezacy, 42);
    EXPECT_EQ(wartosc("SELECT Kwota FROM Przelewy WHERE Numer_przelewu = 42").toLongLong(), 12345000);
    EXPECT_EQ(wartosc("SELECT Tytul_1 FROM Przelewy WHERE Numer_przelewu = 42").toString(), QStringLiteral("czynsz"));
    EXPECT_EQ(wartosc("SELECT Rachunek_odbiorcy FROM Przelewy WHERE Numer_przelewu = 42").toString(), RachunekMA);
    EXPECT_EQ(wartosc("SELECT Bank_odbiorca FROM Przelewy WHERE Numer_przelewu = 42").toLongLong(), 10501012);
    EXPECT_EQ(wartosc("SELECT Bank_2 FROM Przelewy WHERE Numer_przelewu = 42").toString(), QStringLiteral("ING BANK ŚLĄSKI"));
    EXPECT_EQ(ile("Pozycje"), 2);
    EXPECT_EQ(dziennik(), QStringList{"Dodanie przelewu 42 na rach. " + RachunekMA});
    EXPECT_EQ(G().TytulPrzelewu1, QStringLiteral("czynsz"));
}

TEST_F(EdycjaPrzelewuTest, ModyfikacjaPodpisanegoPiszeDziennikZapisemAnulujGoPorzuca) {
    // The literal is split after \x11 because a hex escape takes in all the hex digits that
    // follow, and A to F would become part of it.
    wstaw(QStringLiteral("Przelewy"), przelew({{"Numer_przelewu", 7}, {"Kwota", 1000000}, {"Podpis_1", "03\x11" "ABCDEFGH"},
                                               {"Wyslij", false}, {"Rachunek_nadawcy", RachunekWN},
                                               {"Rachunek_odbiorcy", RachunekMA}, {"Bank_odbiorca", 10501012},
                                               {"Nazwa_odbiorcy_1", "ODBIORCA SP. Z O.O."}}));
    operatorZPrawami(5, {6, 22});
    rachunek(QStringLiteral("11102010260000042270204444"), 4, true, {5});
    wstaw(QStringLiteral("RachunkiDostepne"), {{"NrRach", 1}, {"Numer", 5}, {"Zaznacz", false}});
    G().NumerOperatora = 5;
    // The row was inserted past the recordset, which must be queried again and put on a row before
    // an editor reads it.
    rs.Requery();
    rs.MoveFirst();
    // The same signed transfer is edited twice: the first pass is cancelled and must leave no
    // trace, the second is saved. The amount goes from 1000000, that is 100, to 150.
    for (int proba = 0; proba < 2; ++proba) {
        edycja = std::make_unique<EdycjaPrzelewu>(RodzajEdytora::Krajowy, rs, wybory);
        ASSERT_TRUE(edycja->WczytajRachunki());
        edycja->PokazWiersz();
        // The part of Podpis_1 before the \x11 separator is what the authorisation box shows.
        EXPECT_EQ(edycja->pola.autoryzacja[0], QStringLiteral("03"));
        okna->odpowiedzi = {Odpowiedz::Tak};
        ASSERT_EQ(edycja->Modyfikuj(), WynikModyfikacji::WMiejscu);
        EXPECT_EQ(okna->pokazane.back().tekst, QStringLiteral("Przelew autoryzowany\nModyfikować ?"));
        // The signature is taken out of the row as soon as editing begins, before any save; the
        // cancelled pass shows that it comes back.
        EXPECT_TRUE(rs.jestNull(QStringLiteral("Podpis_1")));
        edycja->pola.kwota = QStringLiteral("150");
        if (proba == 0) {
            edycja->Anuluj();
            EXPECT_TRUE(G().EdycjaAnulowana);
            EXPECT_EQ(rs.tekst(QStringLiteral("Podpis_1")), QStringLiteral("03\x11" "ABCDEFGH"));
            EXPECT_TRUE(dziennik().isEmpty());
            // Both flags outlive the editor, so they are lowered by hand to give the second pass
            // the same start as the first.
            G().EdycjaAnulowana = false;
            G().EdycjaRekordu = false;
            continue;
        }
        ASSERT_EQ(edycja->Zapisz(), WynikZapisu::Zapisany) << okna->teksty().join(" | ").toStdString();
    }
    // The journal has nothing from the cancelled pass: the authorisation notice, the modification
    // and the changed amount come from the saved one, in this order.
    EXPECT_EQ(dziennik(), (QStringList{"Modyfikacja przelewu autoryzowanego 7", "Modyfikacja przelewu 7 na rach. " + RachunekMA,
                                       "kwota 100 -> 150"}));
    EXPECT_TRUE(wartosc("SELECT Podpis_1 FROM Przelewy WHERE Numer_przelewu = 7").isNull());
    EXPECT_EQ(wartosc("SELECT Kwota FROM Przelewy WHERE Numer_przelewu = 7").toLongLong(), 1500000);
}

TEST_F(EdycjaPrzelewuTest, NieudanyZapisNieZapisujeNiczegoIPozwalaPonowic) {
    // Positions are switched on so that the failing save has rows for three tables, and a partial
    // write in any of them would show.
    G().PrzelewyWielopozycyjne = QStringLiteral("1");
    auto& e = dobryKrajowy();
    db::Recordset& poz = e.Pozycje();
    poz.AddNew();
    poz.setValue(QStringLiteral("Numer_Przelewu"), 42);
    poz.setValue(QStringLiteral("Opis"), QStringLiteral("czynsz"));
    poz.setValue(QStringLiteral("Kwota"), QStringLiteral("1234,50"));
    // The trigger makes the database itself reject the transfer row, so the failure comes after
    // the editor's own checks have passed.
    baza().wykonaj(QStringLiteral("CREATE TRIGGER awaria BEFORE INSERT ON Przelewy BEGIN SELECT RAISE(ABORT, 'awaria'); END"));
    EXPECT_EQ(e.Zapisz(), WynikZapisu::Zatrzymany);
    ASSERT_FALSE(okna->pokazane.empty());
    EXPECT_TRUE(okna->pokazane.back().tekst.contains(QStringLiteral("awaria"))) << okna->pokazane.back().tekst.toStdString();
    EXPECT_EQ(ile("Przelewy"), 0);
    EXPECT_EQ(ile("Pozycje"), 0);
    EXPECT_EQ(ile("Dziennik"), 0);
    EXPECT_EQ(rs.EditMode(), db::adEditAdd);   // the values wait in the row

    // With the trigger gone the same editor saves again without retyping. One row in each table
    // shows that nothing from the failed attempt was kept and then doubled.
    baza().wykonaj(QStringLiteral("DROP TRIGGER awaria"));
    okna->pokazane.clear();
    ASSERT_EQ(e.Zapisz(), WynikZapisu::Zapisany) << okna->teksty().join(" | ").toStdString();
    EXPECT_EQ(ile("Przelewy"), 1);
    EXPECT_EQ(ile("Pozycje"), 1);
    EXPECT_EQ(ile("Dziennik"), 1);
}

TEST_F(EdycjaPrzelewuTest, DobryZapisSplitSkladaTytul) {
    auto& e = dobrySplit();
    e.pola.split.tekst = QStringLiteral("zaliczka");
    ASSERT_EQ(e.Zapisz(), WynikZapisu::Zapisany) << okna->teksty().join(" | ").toStdString();
    EXPECT_EQ(wartosc("SELECT Tytul_1 FROM Przelewy").toString(), QStringLiteral("/VAT/230,00/IDC/123-456-32-18/INV/F"));
    EXPECT_EQ(wartosc("SELECT Tytul_2 FROM Przelewy").toString(), QStringLiteral("V/7/18/TXT/zaliczka"));
    EXPECT_EQ(wartosc("SELECT Zus FROM Przelewy").toString(), QStringLiteral("V"));
    EXPECT_EQ(dziennik(), QStringList{"Dodanie przelewu 42 na rach. " + RachunekMA});
}

TEST_F(EdycjaPrzelewuTest, DobryZapisUSSkladaTytulIPiszeDziennik) {
    auto& e = dobryUS();
    e.pola.us.tekst = QStringLiteral("zaległość");
    // The tax-office editor saves through ZapiszUS and not Zapisz; the two title lines are joined
    // in the query, so the check does not depend on where the text is cut.
    ASSERT_EQ(e.ZapiszUS(), WynikZapisu::Zapisany) << okna->teksty().join(" | ").toStdString();
    EXPECT_EQ(wartosc("SELECT Tytul_1 || Tytul_2 FROM Przelewy").toString(),
              QStringLiteral("/TI/N1234563218/OKR/26M02/SFP/VAT7/TXT/zaległość"));
    EXPECT_EQ(wartosc("SELECT Kwota FROM Przelewy").toLongLong(), 5000000);
    EXPECT_EQ(dziennik(), QStringList{"Dodanie przelewu 42 na rach. " + RachunekUS});
}

TEST_F(EdycjaPrzelewuTest, AnulowanyNowyNieZostawiaWiersza) {
    auto& e = dobryKrajowy();
    // A new transfer sits in the recordset as a pending row, so cancelling has to remove it there
    // as well as keep it out of the table.
    e.Anuluj();
    EXPECT_TRUE(G().EdycjaAnulowana);
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(ile("Przelewy"), 0);
}

// One refusal: start from a good editor, break it, answer the questions, and compare the last
// message and the focus. The braced initialisers below rely on the order of the fields.
struct Odmowa {
    // Becomes the test's name suffix, so GoogleTest needs it unique within its suite and made of
    // letters, digits or underscores.
    const char* nazwa;
    RodzajEdytora rodzaj;
    // Gets the fixture as well as the editor, for cases that prepare the database rather than a
    // box.
    std::function<void(BazaEdytoraTest&, EdycjaPrzelewu&)> zmien;
    std::vector<Odpowiedz> odpowiedzi;
    QString komunikat;   // the last message shown
    // Name of the control the editor sends the focus to, or empty when the refusal points at none.
    QString fokus;
};

class OdmowyZapisu : public EdycjaPrzelewuTest, public ::testing::WithParamInterface<Odmowa> {};

TEST_P(OdmowyZapisu, KomunikatINicNieZapisane) {
    const Odmowa& o = GetParam();
    EdycjaPrzelewu& e = o.rodzaj == RodzajEdytora::Krajowy ? dobryKrajowy()
                        : o.rodzaj == RodzajEdytora::Split ? dobrySplit()
                                                           : dobryUS();
    o.zmien(*this, e);
    okna->odpowiedzi.assign(o.odpowiedzi.begin(), o.odpowiedzi.end());
    EXPECT_EQ(zapisz(), WynikZapisu::Zatrzymany);
    ASSERT_FALSE(okna->pokazane.empty());
    EXPECT_EQ(okna->pokazane.back().tekst, o.komunikat);
    EXPECT_EQ(e.fokus, o.fokus);
    // Counts number 42 alone, because the duplicate case puts transfer 5 in the table itself.
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM Przelewy WHERE Numer_przelewu = 42").toLongLong(), 0);
    EXPECT_EQ(ile("Dziennik"), 0);
}

namespace {
const QString Duplikat = QStringLiteral("Masz przelew na tą samą kwotę i ten sam rachunek z dnia 2026-03-12\nnr przelewu: 5\nKontynuować?");
} // namespace

// Amounts are tidied before they are judged: 1 234.567 is reported as 1234,567, with the space
// gone and the dot turned into a comma. The stopping answer depends on the question: Nie to
// "Zapisać ?" and "Kontynuować?", Tak to "Przerwać zapis?". Contractor names are compared with
// letter case, so the lower-case name counts as different data.
INSTANTIATE_TEST_SUITE_P(
    Krajowy, OdmowyZapisu,
    ::testing::Values(
        Odmowa{"PustyRachunek", RodzajEdytora::Krajowy, [](auto&, auto& e) { e.pola.rachunekMA = "  "; }, {},
               "Uwaga pusty rachunek odbiorcy przelewu!", "cboRachunek_MA"},
        Odmowa{"PustaNazwa", RodzajEdytora::Krajowy, [](auto&, auto& e) { e.pola.odbiorca[0] = " "; }, {},
               "Uwaga pusta pierwsza linia z nazwą kontrahenta!", "txtOdbiorca1"},
        Odmowa{"KwotaZero", RodzajEdytora::Krajowy, [](auto&, auto& e) { e.pola.kwota = "0,00"; }, {},
               "Nieprawidłowa kwota przelewu 0,00", "txtKwota"},
        Odmowa{"TrzyMiejsca", RodzajEdytora::Krajowy, [](auto&, auto& e) { e.pola.kwota = "1 234.567"; }, {},
               "Nieprawidłowa kwota przelewu 1234,567", "txtKwota"},
        Odmowa{"NieLiczba", RodzajEdytora::Krajowy, [](auto&, auto& e) { e.pola.kwota = "12a"; }, {},
               "Nieprawidłowa kwota przelewu 12a", "txtKwota"},
        Odmowa{"NieznanyBank", RodzajEdytora::Krajowy,
               [](auto&, auto& e) { e.pola.rachunekMA = "11999999991000000000000001"; }, {}, "Brak banku w bazie banków",
               "cboRachunek_MA"},
        Odmowa{"Waluta", RodzajEdytora::Krajowy, [](auto&, auto& e) { e.pola.waluta = "EUR"; }, {},
               "Przelew może być w PLN, gdy jest na dowolny rachunek w kraju.\n\nW walucie rachunku, gdy rachunek odbiorcy "
               "jest w tym samym banku.\n\nW innym przypadku zastosuj zlecenie przelewu dewizowego.",
               ""},
        Odmowa{"MPS", RodzajEdytora::Krajowy, [](auto&, auto& e) { e.pola.tytul[0] = "/mps/123456789"; }, {Odpowiedz::Nie},
               "Zła suma kontrolna\nZapisać ?", "txtTytulem1"},
        Odmowa{"SumaKontrolna", RodzajEdytora::Krajowy,
               [](auto&, auto& e) { e.pola.rachunekMA = "83105010121000000000000001"; }, {},
               "Zły numer rachunku, suma kontrolna w rachunku IBAN", "cboRachunek_MA"},
        Odmowa{"Duplikat", RodzajEdytora::Krajowy,
               [](BazaEdytoraTest& t, auto&) {
                   // Matches the edited transfer in amount, 12345000 or 1 234,50, and in both
                   // accounts, but under a different number.
                   t.wstawPrzelew({{"Numer_przelewu", 5}, {"Kwota", 12345000}, {"Rachunek_nadawcy", RachunekWN},
                                   {"Rachunek_odbiorcy", RachunekMA}, {"Data_wyslania", "2026-03-12"}});
               },
               {Odpowiedz::Nie}, Duplikat, ""},
        Odmowa{"NieznanyKontrahent", RodzajEdytora::Krajowy,
               [](auto&, auto& e) { e.pola.rachunekMA = "55105010121000000000000002"; }, {Odpowiedz::Tak},
               "Rachunek kontrahenta nie występuje w bazie kontrahentów!\r\nPrzerwać zapis?", ""},
        Odmowa{"InneDaneKontrahenta", RodzajEdytora::Krajowy, [](auto&, auto& e) { e.pola.odbiorca[0] = "odbiorca sp. z o.o."; },
               {Odpowiedz::Tak},
               "Rachunek kontrahenta ma przypięte inne dane odbiorcy!\r\nODBIORCA SP. Z O.O.\r\n\r\n\r\n\r\nPrzerwać zapis?", ""}),
    [](const auto& i) { return std::string(i.param.nazwa); });

// The first case moves the clock to the day before split payments begin. The currency case changes
// the recordset row and not a box, so the check reads the row.
INSTANTIATE_TEST_SUITE_P(
    Split, OdmowyZapisu,
    ::testing::Values(
        Odmowa{"PrzedLipcem2018", RodzajEdytora::Split,
               [](auto&, auto&) { ustawZegar(QDateTime(QDate(2018, 6, 30), QTime(12, 0))); }, {},
               "Przelewy Split Payment można wysyłać od 1 lipca 2018 roku", ""},
        Odmowa{"VatWiekszy", RodzajEdytora::Split, [](auto&, auto& e) { e.pola.split.vat = "1230,01"; }, {},
               "Kwota VAT nie może być większa niż kwota faktury!", "txtVAT"},
        Odmowa{"VatZero", RodzajEdytora::Split, [](auto&, auto& e) { e.pola.split.vat = "0"; }, {},
               "W przelewie Split Payment kwota VAT musi być większa niż 0!", "txtVAT"},
        Odmowa{"PustyNip", RodzajEdytora::Split,
               [](auto&, auto& e) {
                   // Both boxes are emptied, and the message about the identifier shows that it is
                   // checked before the invoice number.
                   e.pola.split.nip.clear();
                   e.pola.split.nrFaktury.clear();
               },
               {}, "Identyfikator podatkowy odbiorcy nie może być pusty!", "txtNIP"},
        Odmowa{"PustaFaktura", RodzajEdytora::Split, [](auto&, auto& e) { e.pola.split.nrFaktury.clear(); }, {},
               "Pole nr faktury nie może być puste, płatność jest przeznaczona do opłaty za pojedynczą fakturę!", "txtNrFaktury"},
        Odmowa{"RachunekBezVat", RodzajEdytora::Split,
               [](auto&, auto& e) { e.pola.rachunekWN = "11102010260000042270202222"; }, {},
               "11102010260000042270202222\rZ tego rachunku nie można robić przelewów Split Payment", "cboRachunek_WN"},
        Odmowa{"WalutaInnaNizPLN", RodzajEdytora::Split,
               [](auto&, auto& e) { e.przelewy().setValue(QStringLiteral("Waluta"), QStringLiteral("EUR")); }, {},
               "Przelew może być tylko w PLN!", ""}),
    [](const auto& i) { return std::string(i.param.nazwa); });

// In the Nip case the check digit alone is wrong: the weighted sum of 123456321 is 118, which
// leaves 8 when divided by 11, so 1234563218 passes and an ending of 9 does not.
INSTANTIATE_TEST_SUITE_P(
    US, OdmowyZapisu,
    ::testing::Values(
        Odmowa{"Symbol", RodzajEdytora::US, [](auto&, auto& e) { e.pola.us.symbol = "PIT99"; }, {},
               "(42) Brak symbolu płatności US na liście.", "cboPITY"},
        Odmowa{"Nip", RodzajEdytora::US, [](auto&, auto& e) { e.pola.us.identyfikator = "1234563219"; }, {}, "Zły numer NIP",
               "txtPESEL"},
        Odmowa{"TypDokumentu", RodzajEdytora::US, [](auto&, auto& e) { e.pola.us.dokument = "NIP("; }, {},
               "Nieprawidłowy typ dokumentu\r\n(dozwolone NIP, REGON, PESEL, 1, 2)", "cboDokument"},
        Odmowa{"RachunekKontrolowany", RodzajEdytora::US,
               [](auto&, auto& e) {
                   e.pola.rachunekMA = "32101000712223147244000001";
                   e.pola.us.typOkresu = "Rok";   // reported only after the account
               },
               {}, "32101000712223147244000001 - rachunek nie występuje na liście rachunków Urzędów Skarbowych",
               "txtRachunek_Ma"},
        Odmowa{"Okres", RodzajEdytora::US,
               [](auto&, auto& e) {
                   // A whole year has no number within it, so the filled 01 is what gets refused.
                   e.pola.us.typOkresu = "Rok";
                   e.pola.us.numerOkresu = "01";
               },
               {}, "Uwaga numer okresu powinien być pusty", "txtNumerOkresu"},
        Odmowa{"KwotaUjemna", RodzajEdytora::US, [](auto&, auto& e) { e.pola.kwota = "-5"; }, {},
               "Nieprawidłowa kwota przelewu -5", "txtKwota"}),
    [](const auto& i) { return std::string(i.param.nazwa); });
