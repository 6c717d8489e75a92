// The windows of standing orders, payouts, deposits and commissions, typed through with keys.
#include "orders/Prowizja.h"
#include "orders/TytulWyplaty.h"
#include "orders/formy/frmAutowyplata.h"
#include "orders/formy/frmListaZlecenOkresowych.h"
#include "orders/formy/frmNowaLokata.h"
#include "orders/formy/frmPodsumowanieProwizji.h"
#include "orders/formy/frmProwizja.h"
#include "orders/formy/frmZlecenieOkresowe.h"

#include "BazaZlecen.h"
#include "Klawiatura.h"
#include "common/base/Drukarka.h"
#include "common/formy/Kontrolki.h"
#include "transfers/NowyPrzelew.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace klient::zlecenia {
namespace {

using formy::kontrolka;
using test::nacisnij;
using test::wpisz;

QString fokus(QWidget& o) { return o.focusWidget() ? o.focusWidget()->objectName() : QString(); }

void pokaz(QWidget& o) {
    o.show();
    o.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&o));
}

class OknaZlecen : public test::BazaZlecen {
protected:
    void SetUp() override {
        BazaZlecen::SetUp();
        rs.Open(baza(), QStringLiteral("SELECT * FROM Przelewy"));
    }
    void TearDown() override {
        rs.Close();
        BazaZlecen::TearDown();
    }
    // A new row of the kind as the transfer list starts it.
    void nowy(int tryb) {
        auto& g = G();
        g.NowyRekord = true;
        g.TrybOkna = tryb;
        g.WybranyRachunek = test::RachunekKarty;
        g.WybranyNrRach = 1;
        g.WalutaWybranegoRachunku = QStringLiteral("PLN");
        g.NazwaNadawcy1 = QStringLiteral("FIRMA TESTOWA SP. Z O.O.");
        przelewy::NowyPrzelew(rs);
    }
    db::Recordset rs;
    przelewy::WyboryEdytora wybory;
};

// --- Standing-order editor --------------------------------------------------------

TEST_F(OknaZlecen, StandingOrderEditorChainsEnterAndSaves) {
    nowy(przelewy::rodzajNowego::ZlecenieOkresowe);
    int wybor = 0;
    wybory.wybierzKontrahenta = [&]() -> std::optional<QVariantMap> {
        ++wybor;
        return QVariantMap{{"Nazwa_1", "WSPÓLNOTA"}, {"Rachunek", test::RachunekOdbiorcy}, {"Bank_otrzymujacy", "10501012"},
                           {"Bank_1", "ING"}, {"Tytul_1", ""}};
    };
    frmZlecenieOkresowe o(rs, wybory);
    pokaz(o);
    EXPECT_EQ(wybor, 1);
    EXPECT_EQ(kontrolka<QLineEdit>(o, "txtStatus").text(), QStringLiteral("Nowe zlecenie okresowe"));
    EXPECT_EQ(kontrolka<QLineEdit>(o, "txtOdbiorca1").text(), QStringLiteral("WSPÓLNOTA"));
    EXPECT_EQ(fokus(o), QStringLiteral("txtKwota"));
    wpisz(o, QStringLiteral("1 2a34,5x6"));
    EXPECT_EQ(kontrolka<QLineEdit>(o, "txtKwota").text(), QStringLiteral("1 234,56"));
    nacisnij(o, Qt::Key_Return);
    EXPECT_EQ(fokus(o), QStringLiteral("DTPicker1"));
    nacisnij(o, Qt::Key_Return);
    EXPECT_EQ(fokus(o), QStringLiteral("txtTytulem1"));
    wpisz(o, QStringLiteral("CZYNSZ"));
    for (const char* n : {"txtTytulem2", "txtTytulem3", "txtTytulem4", "DTPickerStart"}) {
        nacisnij(o, Qt::Key_Return);
        EXPECT_EQ(fokus(o), QLatin1String(n));
    }
    nacisnij(o, Qt::Key_Return);
    EXPECT_EQ(fokus(o), QStringLiteral("DTPickerStop"));
    nacisnij(o, Qt::Key_Return);
    EXPECT_EQ(fokus(o), QStringLiteral("txtSkok"));
    nacisnij(o, Qt::Key_Return);
    EXPECT_EQ(fokus(o), QStringLiteral("cmdZapisz"));
    nacisnij(o, Qt::Key_Return);
    EXPECT_FALSE(o.isVisible());
    EXPECT_TRUE(okna->teksty().isEmpty());
    db::Zapytanie z = baza().przygotuj(QStringLiteral(
        "SELECT Zus, Kwota, Tytul_1, Rachunek_odbiorcy, Bank_odbiorca, Bank_2, DataStart, Skok FROM Przelewy"));
    ASSERT_TRUE(z.krok());
    EXPECT_EQ(z.tekst(0), QStringLiteral("O"));
    EXPECT_EQ(z.liczba(1), 12345600);
    EXPECT_EQ(z.tekst(2), QStringLiteral("CZYNSZ"));
    EXPECT_EQ(z.tekst(3), test::RachunekOdbiorcy);
    EXPECT_EQ(z.liczba(4), 10501012);
    EXPECT_EQ(z.tekst(5), QStringLiteral("ING"));
    EXPECT_EQ(z.tekst(6).left(10), QStringLiteral("2026-03-16"));
    EXPECT_EQ(z.liczba(7), 1);
}

TEST_F(OknaZlecen, StandingOrderEditorRefusesBadSchedulesAndAmounts) {
    nowy(przelewy::rodzajNowego::ZlecenieOkresowe);
    G().NowyRekord = false;
    rs.setValue(QStringLiteral("IdZlec"), 4711);
    frmZlecenieOkresowe o(rs, wybory);
    pokaz(o);
    EXPECT_EQ(kontrolka<QLineEdit>(o, "txtStatus").text(), QStringLiteral("Modyfikacja zlecenia id = 4711"));
    auto& start = kontrolka<QDateEdit>(o, "DTPickerStart");
    auto& stop = kontrolka<QDateEdit>(o, "DTPickerStop");
    auto& skok = kontrolka<QLineEdit>(o, "txtSkok");
    auto& kwota = kontrolka<QLineEdit>(o, "txtKwota");
    start.setDate(QDate(2026, 3, 15));
    o.cmdZapisz_Click();
    start.setDate(QDate(2026, 3, 16));
    stop.setDate(QDate(2026, 3, 16));
    o.cmdZapisz_Click();
    stop.setDate(QDate(2026, 9, 16));
    skok.setText(QStringLiteral("0"));
    o.cmdZapisz_Click();
    EXPECT_EQ(fokus(o), QStringLiteral("DTPickerStart"));
    skok.setText(QStringLiteral("3"));
    kwota.setText(QStringLiteral("0,00"));
    o.cmdZapisz_Click();
    EXPECT_EQ(okna->teksty(), (QStringList{"Data początkowa nie może być mniejsza niż jutrzejszy dzień",
                                           "Nieprawidłowy zakres dat, data końca musi być po date początku",
                                           "Nieprawidłowy skok co ile wykonywać zlecenie",
                                           "Nieprawidłowa kwota przelewu 0,00"}));
    EXPECT_EQ(fokus(o), QStringLiteral("txtKwota"));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy")), 0);
    // Anuluj of an existing row drops its changes.
    o.cmdCancel_Click();
    EXPECT_TRUE(G().EdycjaAnulowana);
    EXPECT_EQ(G().TrybOkna, -2);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy")), 0);
}

TEST_F(OknaZlecen, CancellingANewStandingOrderStoresThePlaceholders) {
    nowy(przelewy::rodzajNowego::ZlecenieOkresowe);
    frmZlecenieOkresowe o(rs, wybory);
    pokaz(o);
    kontrolka<QPushButton>(o, "cmdCancel").setFocus();
    nacisnij(o, Qt::Key_Return);
    EXPECT_FALSE(o.isVisible());
    EXPECT_TRUE(G().EdycjaAnulowana);
    EXPECT_EQ(tekst(QStringLiteral("SELECT Rachunek_odbiorcy || '/' || Bank_odbiorca || '/' || Kwota FROM Przelewy")),
              QStringLiteral("X/10101023/0"));
}

// --- Cash payout editor --------------------------------------------------------------

TEST_F(OknaZlecen, PayoutEditorChainsEnterAndWritesTheCodedTitle) {
    nowy(przelewy::rodzajNowego::Autowyplata);
    frmAutowyplata o(rs, wybory);
    pokaz(o);
    EXPECT_EQ(fokus(o), QStringLiteral("txtKwota"));
    EXPECT_EQ(kontrolka<QComboBox>(o, "cboDokument").currentText(), DowodOsobisty);
    EXPECT_EQ(kontrolka<QDateEdit>(o, "DTPicker2").date(), QDate(2026, 6, 14));
    kontrolka<QLineEdit>(o, "Text1").setFocus();
    kontrolka<QLineEdit>(o, "Text1").selectAll();   // the new row's placeholder
    wpisz(o, QStringLiteral("JAN"));
    nacisnij(o, Qt::Key_Return);
    wpisz(o, QStringLiteral("KOWALSKI"));
    nacisnij(o, Qt::Key_Return);
    nacisnij(o, Qt::Key_Return);
    nacisnij(o, Qt::Key_Return);
    EXPECT_EQ(fokus(o), QStringLiteral("txtPesel"));
    wpisz(o, QStringLiteral("44051401359"));
    nacisnij(o, Qt::Key_Return);
    EXPECT_EQ(fokus(o), QStringLiteral("cboDokument"));
    wpisz(o, QStringLiteral("P"));
    EXPECT_EQ(kontrolka<QComboBox>(o, "cboDokument").currentText(), DowodOsobisty);
    nacisnij(o, Qt::Key_Return);
    wpisz(o, QStringLiteral("ABS123456"));
    nacisnij(o, Qt::Key_Return);
    EXPECT_EQ(fokus(o), QStringLiteral("txtKwota"));
    kontrolka<QLineEdit>(o, "txtKwota").clear();
    wpisz(o, QStringLiteral("250"));
    nacisnij(o, Qt::Key_Return);
    EXPECT_EQ(fokus(o), QStringLiteral("DTPicker1"));   // the currency box is disabled
    nacisnij(o, Qt::Key_Return);
    EXPECT_EQ(fokus(o), QStringLiteral("DTPicker2"));
    nacisnij(o, Qt::Key_Return);
    wpisz(o, QStringLiteral("wyplata"));
    nacisnij(o, Qt::Key_Return);
    nacisnij(o, Qt::Key_Return);
    EXPECT_EQ(fokus(o), QStringLiteral("cmdZapisz"));
    nacisnij(o, Qt::Key_Return);
    EXPECT_FALSE(o.isVisible());
    EXPECT_TRUE(okna->teksty().isEmpty()) << okna->teksty().join(QLatin1Char('|')).toStdString();
    db::Zapytanie z = baza().przygotuj(QStringLiteral(
        "SELECT Zus, Kwota, Tytul_1, Tytul_2, Rachunek_odbiorcy, Nazwa_odbiorcy_1, Nazwa_odbiorcy_2 FROM Przelewy"));
    ASSERT_TRUE(z.krok());
    EXPECT_EQ(z.tekst(0), QStringLiteral("A"));
    EXPECT_EQ(z.liczba(1), 2500000);
    EXPECT_EQ(z.tekst(2), QStringLiteral("/TI/1ABS123456/PSL/44051401359/DW/2"));
    EXPECT_EQ(z.tekst(3), QStringLiteral("026-06-14/TXT/wyplata "));
    EXPECT_EQ(z.tekst(4), RachunekAutowyplaty);
    EXPECT_EQ(z.tekst(5), QStringLiteral("JAN"));
    EXPECT_EQ(z.tekst(6), QStringLiteral("KOWALSKI"));
}

TEST_F(OknaZlecen, PayoutEditorChecksAndEscapeCancels) {
    nowy(przelewy::rodzajNowego::Autowyplata);
    rs.setValue(QStringLiteral("Tytul_1"), QStringLiteral("/TI/2ZS1/PSL/44051401359/DW/"));
    rs.setValue(QStringLiteral("Tytul_2"), QStringLiteral("2026-03-15/TXT/stare"));
    frmAutowyplata o(rs, wybory);
    pokaz(o);
    EXPECT_EQ(kontrolka<QComboBox>(o, "cboDokument").currentText(), Paszport);
    EXPECT_EQ(kontrolka<QLineEdit>(o, "txtTytul").text(), QStringLiteral("STARE"));
    kontrolka<QLineEdit>(o, "Text1").setText(QString(20, QLatin1Char('J')));
    kontrolka<QLineEdit>(o, "Text2").setText(QString(16, QLatin1Char('K')));
    o.cmdZapisz_Click();
    kontrolka<QLineEdit>(o, "Text2").setText(QString(15, QLatin1Char('K')));
    o.cmdZapisz_Click();   // the validity date is today: before the current moment
    kontrolka<QDateEdit>(o, "DTPicker2").setDate(QDate(2026, 3, 16));
    kontrolka<QLineEdit>(o, "txtKwota").setText(QStringLiteral("-5"));
    o.cmdZapisz_Click();
    EXPECT_EQ(okna->teksty(), (QStringList{"Suma długości pól imie i nazwisko przekracz 35 znaków",
                                           "Nieprawidłowa data ważności", "Nieprawidłowa kwota przelewu -5"}));
    kontrolka<QLineEdit>(o, "txtKwota").setFocus();
    nacisnij(o, Qt::Key_Escape);
    EXPECT_FALSE(o.isVisible());
    EXPECT_TRUE(G().EdycjaAnulowana);
    EXPECT_EQ(tekst(QStringLiteral("SELECT Rachunek_odbiorcy FROM Przelewy")), QStringLiteral("X"));
}

// --- Term deposit ------------------------------------------------------------------------

class OknoLokaty : public OknaZlecen {
protected:
    void SetUp() override {
        OknaZlecen::SetUp();
        wstaw(QStringLiteral("Typy_lokat"), {{"Numer", 3}, {"Konto", "1"}, {"Subkonto", "1"}, {"Opis", "Lokata 3M"},
                                             {"Link", "https://bank.example/3m"}});
        wstaw(QStringLiteral("Alias"), {{"Numer", "0000012345"}});
        G().NumerKlienta = 12345;
        nowy(przelewy::rodzajNowego::Lokata);
    }
};

TEST_F(OknoLokaty, EnterGoesFromTheOffersToTheAmountAndOK) {
    frmNowaLokata o(rs);
    pokaz(o);
    EXPECT_EQ(kontrolka<QLineEdit>(o, "txtKwota").text(), QStringLiteral("0.00"));
    EXPECT_EQ(kontrolka<QComboBox>(o, "cboKlient").currentText(), QStringLiteral("12345"));
    kontrolka<QWidget>(o, "grdDataGrid").setFocus();
    nacisnij(o, Qt::Key_Return);
    EXPECT_EQ(fokus(o), QStringLiteral("txtKwota"));
    wpisz(o, QStringLiteral("250,50"));
    nacisnij(o, Qt::Key_Return);
    EXPECT_EQ(fokus(o), QStringLiteral("cmdOK"));
    okna->odpowiedzi = {Odpowiedz::Tak};
    nacisnij(o, Qt::Key_Return);
    EXPECT_FALSE(o.isVisible());
    EXPECT_EQ(okna->teksty().value(0).section(QStringLiteral("\r\n"), 4), QStringLiteral("na kwotę 250,50\r\nKlient: 12345"));
    EXPECT_EQ(tekst(QStringLiteral("SELECT Tytul_2 || '/' || Tytul_4 || '/' || Kwota FROM Przelewy")),
              QStringLiteral("Lokata 3M/3/2505000"));
}

TEST_F(OknoLokaty, RefusesAZeroAmountAndAnUnknownClientAndEscapeGivesUp) {
    frmNowaLokata o(rs);
    pokaz(o);
    kontrolka<QWidget>(o, "cmdOK").setFocus();
    nacisnij(o, Qt::Key_Return);
    auto& klient = kontrolka<QComboBox>(o, "cboKlient");
    klient.setFocus();
    klient.setCurrentText(QStringLiteral("999"));
    nacisnij(o, Qt::Key_Tab);
    QTest::qWait(10);
    EXPECT_EQ(okna->teksty(), (QStringList{"Nieprawidłowa kwota lokaty", "Zły numer klienta"}));
    EXPECT_TRUE(klient.hasFocus() || klient.lineEdit()->hasFocus());
    nacisnij(o, Qt::Key_Escape);
    EXPECT_FALSE(o.isVisible());
    EXPECT_TRUE(G().EdycjaAnulowana);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy")), 0);
}

// --- Commission ------------------------------------------------------------------------

TEST_F(OknaZlecen, CommissionFirstUseHandsBackTheTypedAmount) {
    frmProwizja o(Kwota::zGroszy(123450));
    pokaz(o);
    EXPECT_EQ(kontrolka<QLineEdit>(o, "txtKwota").text(), QStringLiteral("1234,5"));
    EXPECT_FALSE(kontrolka<QLineEdit>(o, "txtProcent").isEnabled());
    EXPECT_EQ(fokus(o), QStringLiteral("txtKwotaProwizji"));
    kontrolka<QLineEdit>(o, "txtKwotaProwizji").selectAll();
    wpisz(o, QStringLiteral("1 000,50"));
    nacisnij(o, Qt::Key_Return);
    EXPECT_EQ(fokus(o), QStringLiteral("OKButton"));
    nacisnij(o, Qt::Key_Return);
    EXPECT_EQ(o.result(), QDialog::Accepted);
    EXPECT_EQ(o.prowizja(), Kwota::zGroszy(100050));
    EXPECT_EQ(CzytajWyborProwizji().kwota, QStringLiteral("1 000,50"));
}

TEST_F(OknaZlecen, CommissionInPercentComputesAndChecksThePercent) {
    ZapiszWyborProwizji({true, QStringLiteral("1,5"), QStringLiteral("0")});
    frmProwizja o(Kwota::zZlotych(1000));
    pokaz(o);
    EXPECT_EQ(kontrolka<QLineEdit>(o, "txtKwotaProwizji").text(), QStringLiteral("15"));
    auto& procent = kontrolka<QLineEdit>(o, "txtProcent");
    procent.setFocus();
    procent.selectAll();
    wpisz(o, QStringLiteral("100,5"));
    nacisnij(o, Qt::Key_Tab);
    QTest::qWait(10);
    EXPECT_EQ(okna->teksty(), QStringList{"Wartość musi być w zakresie od 0 do 100"});
    EXPECT_TRUE(procent.hasFocus());
    procent.selectAll();
    wpisz(o, QStringLiteral("2"));
    nacisnij(o, Qt::Key_Tab);
    EXPECT_EQ(kontrolka<QLineEdit>(o, "txtKwotaProwizji").text(), QStringLiteral("20"));
    nacisnij(o, Qt::Key_Escape);
    EXPECT_EQ(o.result(), QDialog::Rejected);
    EXPECT_EQ(o.prowizja(), Kwota());
    EXPECT_EQ(CzytajWyborProwizji().procent, QStringLiteral("1,5"));
}

// --- Commission summary ---------------------------------------------------------------------

TEST_F(OknaZlecen, CommissionSummaryComputesOnOpeningAndPrintsTheText) {
    wstaw(QStringLiteral("Przelewy"), przelew({{"Data_przygotowania", "2026-03-10"}, {"Wprowadzil", "Adam"}, {"Prowizja", 55000}}));
    auto d = std::make_unique<DrukarkaRejestrujaca>();
    DrukarkaRejestrujaca* rej = d.get();
    installDrukarka(std::move(d));
    frmPodsumowanieProwizji o;
    pokaz(o);
    auto& tekstPola = kontrolka<QPlainTextEdit>(o, "Text1");
    EXPECT_EQ(tekstPola.toPlainText(), QStringLiteral("Adam    5,50\n\nSuma prowizji za okres:   5,50"));
    kontrolka<QDateEdit>(o, "DTPicker1").setDate(QDate(2026, 3, 11));
    kontrolka<QWidget>(o, "Oblicz").setFocus();
    nacisnij(o, Qt::Key_Return);
    EXPECT_EQ(tekstPola.toPlainText(), QStringLiteral("Adam    5,50\n\nSuma prowizji za okres:   5,50"));
    kontrolka<QDateEdit>(o, "DTPicker1").setDate(QDate(2026, 3, 1));
    tekstPola.setPlainText(QStringLiteral("poprawione"));
    kontrolka<QWidget>(o, "OKButton").setFocus();
    nacisnij(o, Qt::Key_Return);
    EXPECT_FALSE(o.isVisible());
    EXPECT_EQ(rej->linie, (QStringList{"poprawione", ""}));
    installDrukarka(nullptr);
}

// --- Standing-order list -------------------------------------------------------------------

TEST_F(OknaZlecen, StandingOrderListShowsTheStatusRowByRowAndCancelsAnOrder) {
    zlecenie(4711, true, QStringLiteral("2026-04-01"));
    zlecenie(4712, true, QStringLiteral("2026-05-01"));
    dyspozycja(5, QStringLiteral("O"), 4711);
    otworzKarte();
    frmListaZlecenOkresowych o;
    pokaz(o);
    auto& status = kontrolka<QLineEdit>(o, "txtStatus");
    EXPECT_EQ(kontrolka<QLineEdit>(o, "txtIdZlecenia").text(), QStringLiteral("4711"));
    EXPECT_EQ(status.text(), QStringLiteral("Zlecenie w trakcie modyfikacji!"));
    kontrolka<QWidget>(o, "grdDataGrid").setFocus();
    nacisnij(o, Qt::Key_Down);
    EXPECT_EQ(kontrolka<QLineEdit>(o, "txtIdZlecenia").text(), QStringLiteral("4712"));
    EXPECT_EQ(status.text(), QString());
    okna->odpowiedzi = {Odpowiedz::Tak};
    kontrolka<QWidget>(o, "cmdUsun").setFocus();
    nacisnij(o, Qt::Key_Return);
    EXPECT_EQ(status.text(), QStringLiteral("Zlecenie w trakcie usuwania!"));
    EXPECT_EQ(ileDyspozycji("S"), 1);
    nacisnij(o, Qt::Key_Escape);
    EXPECT_FALSE(o.isVisible());
}

} // namespace
} // namespace klient::zlecenia
