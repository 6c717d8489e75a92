// The windows of standing orders, payouts, deposits and commissions, typed through with keys;
// the writes of a payout, a deposit, a standing order and of template transfers into the
// list's package while another terminal closes it.
#include "orders/Lokata.h"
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
#include "db/PunktPrzerwania.h"
#include "transfers/NowyPrzelew.h"
#include "TekstCaly.h"
#include "transfers/Paczki.h"
#include "transfers/Wzorce.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace klient::zlecenia {
namespace {

using formy::kontrolka;
using test::nacisnij;
using test::wpisz;

// Names the child that holds the window's focus, or gives an empty string, so a failed expectation
// shows a name and a window without focus causes no null access.
QString fokus(QWidget& o) { return o.focusWidget() ? o.focusWidget()->objectName() : QString(); }

// Keys and focus depend on the active window, so the tests wait for activation before typing. A
// failed wait ends this helper and marks the test as failed, but the test goes on.
void pokaz(QWidget& o) {
    o.show();
    o.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&o));
}

// Opens one recordset over the transfers for each test. The windows are locals of the test bodies,
// so they are gone before TearDown closes the set and the database.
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
        // The globals are filled before NowyPrzelew, which starts the row for the mode and account
        // they name. A test that wants an existing row clears NowyRekord after this call.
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
    // Counts the calls: the window asks for the payee by itself, once, while opening a new order.
    // The empty Tytul_1 leaves the title to be typed.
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
    // The box refuses the letters among the typed characters: "1 2a34,5x6" ends as "1 234,56".
    wpisz(o, QStringLiteral("1 2a34,5x6"));
    EXPECT_EQ(kontrolka<QLineEdit>(o, "txtKwota").text(), QStringLiteral("1 234,56"));
    nacisnij(o, Qt::Key_Return);
    EXPECT_EQ(fokus(o), QStringLiteral("DTPicker1"));
    nacisnij(o, Qt::Key_Return);
    EXPECT_EQ(fokus(o), QStringLiteral("txtTytulem1"));
    wpisz(o, QStringLiteral("CZYNSZ"));
    // Enter moves on as Tab would. The loop names the box that must have the focus after each
    // press, so a changed order shows at the first wrong step.
    for (const char* n : {"txtTytulem2", "txtTytulem3", "txtTytulem4", "DTPickerStart"}) {
        nacisnij(o, Qt::Key_Return);
        EXPECT_EQ(fokus(o), QLatin1String(n));
    }
    nacisnij(o, Qt::Key_Return);
    EXPECT_EQ(fokus(o), QStringLiteral("DTPickerStop"));
    nacisnij(o, Qt::Key_Return);
    EXPECT_EQ(fokus(o), QStringLiteral("txtSkok"));
    nacisnij(o, Qt::Key_Return);   // the last field: Zapisz
    EXPECT_FALSE(o.isVisible());
    EXPECT_TRUE(okna->teksty().isEmpty());
    db::Zapytanie z = baza().przygotuj(QStringLiteral(
        "SELECT Zus, Kwota, Tytul_1, Rachunek_odbiorcy, Bank_odbiorca, Bank_2, DataStart, Skok FROM Przelewy"));
    ASSERT_TRUE(z.krok());
    EXPECT_EQ(z.tekst(0), QStringLiteral("O"));
    // Kwota is held in ten-thousandths: 1 234,56 times 10000 is 12345600.
    EXPECT_EQ(z.liczba(1), 12345600);
    EXPECT_EQ(z.tekst(2), QStringLiteral("CZYNSZ"));
    EXPECT_EQ(z.tekst(3), test::RachunekOdbiorcy);
    EXPECT_EQ(z.liczba(4), 10501012);
    // The payee's own Bank_1 lands in Bank_2 of the transfer, and its Bank_otrzymujacy in
    // Bank_odbiorca.
    EXPECT_EQ(z.tekst(5), QStringLiteral("ING"));
    // The start was left as offered: the day after 15 March 2026, the tests' today. Ten characters
    // are compared, so a time after the date would not matter.
    EXPECT_EQ(z.tekst(6).left(10), QStringLiteral("2026-03-16"));
    EXPECT_EQ(z.liczba(7), 1);
}

// The banks' names of the standing order, boxes the operator cannot scroll, show their
// whole text from its beginning.
TEST_F(OknaZlecen, StandingOrderEditorShowsTheBanksNamesWhole) {
    const QString nazwa = QStringLiteral("PKO BANK POLSKI SA ODDZIAŁ 1 W WWA");   // 35 characters
    nowy(przelewy::rodzajNowego::ZlecenieOkresowe);
    // nowy() has already built the row; clearing the flag now makes the window open it as an
    // existing one, with the names set below.
    G().NowyRekord = false;
    rs.setValue(QStringLiteral("Bank_1"), nazwa);
    rs.setValue(QStringLiteral("Bank_2"), nazwa);
    frmZlecenieOkresowe o(rs, wybory);
    pokaz(o);
    for (const char* pole : {"txtNazwaBankuNadawcy", "txtNazwaBankuOdbiorcy"}) {
        const auto& bank = kontrolka<QLineEdit>(o, QLatin1String(pole));
        EXPECT_EQ(bank.text(), nazwa) << pole;
        EXPECT_TRUE(test::TekstCaly(bank)) << pole;
        // QLineEdit scrolls to keep its cursor in view, and setText leaves the cursor at the end;
        // at 0 the beginning shows.
        EXPECT_EQ(bank.cursorPosition(), 0) << pole;
    }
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
    // Each save is refused for one reason, and the change after it leads to the next check: the
    // 15th is today, 16 to 16 is no range, a step of 0 repeats nothing, and 0,00 is no amount.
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
    // Comparing the whole list shows that the four refused saves gave one message each, in this
    // order.
    EXPECT_EQ(okna->teksty(), (QStringList{"Data początkowa nie może być mniejsza niż jutrzejszy dzień",
                                           "Nieprawidłowy zakres dat, data końca musi być po date początku",
                                           "Nieprawidłowy skok co ile wykonywać zlecenie",
                                           "Nieprawidłowa kwota przelewu 0,00"}));
    EXPECT_EQ(fokus(o), QStringLiteral("txtKwota"));
    // The edited row lives in the recordset until it is written, so the table is still empty.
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
    // Cancelling a new order keeps its row with "X", a bank number and a zero amount, where an
    // existing row just loses its changes. In SQL a null part makes the whole joined text null, so
    // this one comparison covers all three columns.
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
    // The offered validity date lies 91 days after 15 March 2026.
    EXPECT_EQ(kontrolka<QDateEdit>(o, "DTPicker2").date(), QDate(2026, 6, 14));
    kontrolka<QLineEdit>(o, "Text1").setFocus();
    kontrolka<QLineEdit>(o, "Text1").selectAll();   // the new row's placeholder
    wpisz(o, QStringLiteral("JAN"));
    nacisnij(o, Qt::Key_Return);
    wpisz(o, QStringLiteral("KOWALSKI"));
    // Three Enters lead from the surname to the PESEL box, passing two boxes left as they are.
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
    EXPECT_EQ(fokus(o), QStringLiteral("txtTytul2"));
    nacisnij(o, Qt::Key_Return);   // the last field: Zapisz
    EXPECT_FALSE(o.isVisible());
    EXPECT_TRUE(okna->teksty().isEmpty()) << okna->teksty().join(QLatin1Char('|')).toStdString();
    db::Zapytanie z = baza().przygotuj(QStringLiteral(
        "SELECT Zus, Kwota, Tytul_1, Tytul_2, Rachunek_odbiorcy, Nazwa_odbiorcy_1, Nazwa_odbiorcy_2 FROM Przelewy"));
    ASSERT_TRUE(z.krok());
    EXPECT_EQ(z.tekst(0), QStringLiteral("A"));
    EXPECT_EQ(z.liczba(1), 2500000);
    // The coded title is one text cut at 35 characters. "/TI/1ABS123456/PSL/44051401359/DW/" takes
    // 34, so the first line gets just the first digit of the date and the rest starts the second
    // line. The 1 before the document's number goes with DowodOsobisty; Paszport has 2.
    EXPECT_EQ(z.tekst(2), QStringLiteral("/TI/1ABS123456/PSL/44051401359/DW/2"));
    EXPECT_EQ(z.tekst(3), QStringLiteral("026-06-14/TXT/wyplata "));
    EXPECT_EQ(z.tekst(4), RachunekAutowyplaty);
    EXPECT_EQ(z.tekst(5), QStringLiteral("JAN"));
    EXPECT_EQ(z.tekst(6), QStringLiteral("KOWALSKI"));
}

TEST_F(OknaZlecen, PayoutEditorChecksAndEscapeCancels) {
    nowy(przelewy::rodzajNowego::Autowyplata);
    // The editor takes the old title apart: the 2 after "/TI/" selects Paszport, the date comes
    // from the second line, and the text after "/TXT/" is shown in capitals.
    rs.setValue(QStringLiteral("Tytul_1"), QStringLiteral("/TI/2ZS1/PSL/44051401359/DW/"));
    rs.setValue(QStringLiteral("Tytul_2"), QStringLiteral("2026-03-15/TXT/stare"));
    frmAutowyplata o(rs, wybory);
    pokaz(o);
    EXPECT_EQ(kontrolka<QComboBox>(o, "cboDokument").currentText(), Paszport);
    EXPECT_EQ(kontrolka<QLineEdit>(o, "txtTytul").text(), QStringLiteral("STARE"));
    kontrolka<QLineEdit>(o, "Text1").setText(QString(20, QLatin1Char('J')));
    // 20 + 16 is 36, one over the 35 allowed for both names; with 15 the sum is exactly 35 and the
    // next check is reached.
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
    // Escape works as Anuluj, so the new row is stored with its placeholder.
    nacisnij(o, Qt::Key_Escape);
    EXPECT_FALSE(o.isVisible());
    EXPECT_TRUE(G().EdycjaAnulowana);
    EXPECT_EQ(tekst(QStringLiteral("SELECT Rachunek_odbiorcy FROM Przelewy")), QStringLiteral("X"));
}

// --- Writes into a package that another terminal closes meanwhile ------------------------

class ZapisDoPaczki : public OknaZlecen {
protected:
    void SetUp() override {
        OknaZlecen::SetUp();
        // A second connection to the same file plays the other terminal. It is opened after the
        // base has set up the database.
        druga_.otworz(db::Env().sciezkaBazy(), test::kluczTestowy());
    }
    void TearDown() override {
        // The action holds `this`. If no write reached the point it is still set, so it is taken
        // off before the fixture goes; the second connection closes before the base ends its work
        // with the database.
        db::ustawAkcjePunktu(Punkt, nullptr);
        druga_.zamknij();
        OknaZlecen::TearDown();
    }
    // A new open package, the one the transfer list works on.
    void nowaPaczka() {
        // Each pass gets a package of its own and starts with no messages, so that the counts of
        // rows and messages belong to one write. The number in G() makes it the current package.
        paczka = przelewy::DodajPaczke(baza());
        G().NumerPaczki = static_cast<int>(paczka);
        zamknieta = false;
        okna->pokazane.clear();
    }
    // The other terminal closes the package the moment the next write into it begins.
    void zamknijPrzedZapisem() {
        // Sets an action for the named point in the write. It takes itself off first, so it runs
        // once, and queues the answer right before closing, so that no other question uses it up.
        // The closing goes through the second connection, and its result tells the test that it
        // really happened.
        db::ustawAkcjePunktu(Punkt, [this] {
            db::ustawAkcjePunktu(Punkt, nullptr);
            okna->odpowiedzi = {Odpowiedz::Tak};   // "Zamknąć paczkę z przelewami?"
            zamknieta = przelewy::ZamknijPaczke(druga_, paczka);
        });
    }
    qint64 wPaczce() { return liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE NumerPaczki = ?"), {paczka}); }
    // Transfers that stand as members of an open package whose package is closed: never sent.
    qint64 zawieszone() {
        // A row counts when its own flag is open but its package's is closed, the state a write
        // racing with the closing could leave.
        return liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy p JOIN Paczki k ON k.Numer = p.NumerPaczki "
                                     "WHERE p.Zamknieta = 0 AND k.Zamknieta = 1"));
    }

    // The name has to equal the one the write announces, or the action would not run; the tests'
    // check of `zamknieta` would show that.
    static constexpr const char* Punkt = "zapis do paczki";
    qint64 paczka = 0;
    bool zamknieta = false;

private:
    db::Polaczenie druga_;
};

// The payout editor saves a payout of the list's package; the other terminal closes the
// package just before the write: the save is refused with the closed-package message, the
// editor stays open with nothing stored, and its Anuluj then leaves no placeholder in the
// closed package. With the package left open the same save stores the payout in it.
TEST_F(ZapisDoPaczki, PayoutEditorIntoAPackageClosedMeanwhile) {
    // Both passes fill the form and save alike, so the closing is what separates the refusal from
    // the success.
    for (const bool zamykana : {true, false}) {
        SCOPED_TRACE(zamykana ? "closed before the write" : "left open");
        nowaPaczka();
        nowy(przelewy::rodzajNowego::Autowyplata);
        frmAutowyplata o(rs, wybory);
        pokaz(o);
        kontrolka<QLineEdit>(o, "Text1").setText(QStringLiteral("JAN"));
        kontrolka<QLineEdit>(o, "Text2").setText(QStringLiteral("KOWALSKI"));
        kontrolka<QLineEdit>(o, "txtPesel").setText(QStringLiteral("44051401359"));
        kontrolka<QLineEdit>(o, "txtKwota").setText(QStringLiteral("250"));
        // Armed after the form is filled, right before the click, so the package is still open
        // while the form is being filled.
        if (zamykana) zamknijPrzedZapisem();
        kontrolka<QPushButton>(o, "cmdZapisz").click();
        EXPECT_EQ(zamknieta, zamykana);
        if (zamykana) {
            EXPECT_TRUE(o.isVisible());
            EXPECT_EQ(okna->teksty().last(), przelewy::KomunikatPaczkiZamknietej);
            EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy")), 0);
            okna->pokazane.clear();
            kontrolka<QPushButton>(o, "cmdCancel").click();
            EXPECT_FALSE(o.isVisible());
            EXPECT_TRUE(okna->teksty().isEmpty());
            EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy")), 0);
            // Clears the cancel flag so the second pass starts without it.
            G().EdycjaAnulowana = false;
        } else {
            EXPECT_FALSE(o.isVisible());
            EXPECT_TRUE(okna->teksty().isEmpty()) << okna->teksty().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(tekst(QStringLiteral("SELECT Zus || '/' || Kwota || '/' || Zamknieta FROM Przelewy WHERE NumerPaczki = ?"),
                            {paczka}),
                      QStringLiteral("A/2500000/0"));
        }
        EXPECT_EQ(zawieszone(), 0);
    }
}

// The other writes that put a transfer into the list's package, each once with the other
// terminal closing the package the moment the write begins and once with the package left
// open: closed, each is refused with the closed-package message, once (a set of templates
// stops at the first), and nothing joins the package; open, each stores its rows in it.
TEST_F(ZapisDoPaczki, OtherWritesIntoAPackageClosedMeanwhile) {
    const qint64 zestaw = przelewy::DodajWzorzec(baza(), QStringLiteral("Stałe"));
    // Two templates, so sending the whole set has to store 2 rows, and a refusal at the first
    // leaves a second that must not be tried.
    for (const char* odbiorca : {"ALFA", "BETA"})
        wstaw(QStringLiteral("Wzorzec"),
              {{"numer", zestaw}, {"Nazwa_odbiorcy_1", odbiorca}, {"Rachunek_nadawcy", test::RachunekKarty},
               {"Rachunek_odbiorcy", test::RachunekOdbiorcy}, {"Bank_odbiorca", 10501012}, {"Kwota", 100000},
               {"ZUS", " "}});
    db::Recordset wzorce;
    const przelewy::TekstWzorcow t = przelewy::ZapytanieWzorcow(zestaw, true);
    wzorce.Open(baza(), t.sql, t.parametry);
    const przelewy::SprawdzeniePrzelewu sprawdz = [this](db::Recordset& p) {
        return przelewy::UzupelnijPrzelewZWzorca(baza(), p);
    };
    // Each write returns how many rows it stored.
    struct Zapis {
        const char* nazwa;
        std::function<int()> zapisz;
        int otwarta;   // rows stored into an open package
    };
    // The actions run later, in the loop below, and take the locals by reference: the templates'
    // set and the check have to live as long as this array is used.
    const Zapis zapisy[] = {
        {"template to the queue", [&] { return przelewy::WyslijDoKolejki(baza(), wzorce, rs, false, false, sprawdz); }, 1},
        {"every template to the queue",
         [&] { return przelewy::WyslijDoKolejki(baza(), wzorce, rs, true, false, sprawdz); }, 2},
        {"deposit",
         [&] {
             // A deposit needs a fresh row for each pass, started after the package number is set;
             // the template writes are called without one.
             nowy(przelewy::rodzajNowego::Lokata);
             return ZapiszLokate(baza(), rs, {3, QStringLiteral("Lokata 3M")}, Kwota::zZlotych(100), QStringLiteral("1"))
                        ? 1 : 0;
         },
         1},
        {"standing-order editor",
         [&] {
             nowy(przelewy::rodzajNowego::ZlecenieOkresowe);
             frmZlecenieOkresowe o(rs, wybory);
             pokaz(o);
             kontrolka<QLineEdit>(o, "txtKwota").setText(QStringLiteral("100"));
             kontrolka<QPushButton>(o, "cmdZapisz").click();
             // The window closes after a successful save and stays after a refusal, so its
             // visibility is the result.
             const bool zapisany = !o.isVisible();
             if (!zapisany) {
                 kontrolka<QPushButton>(o, "cmdCancel").click();   // no placeholder in the closed package
                 G().EdycjaAnulowana = false;
             }
             return zapisany ? 1 : 0;
         },
         1},
    };
    for (const Zapis& z : zapisy) {
        for (const bool zamykana : {true, false}) {
            SCOPED_TRACE(std::string(z.nazwa) + (zamykana ? ", closed before the write" : ", left open"));
            nowaPaczka();
            if (zamykana) zamknijPrzedZapisem();
            const int zapisane = z.zapisz();
            // A refused write may leave its unsaved row in `rs`; dropping it keeps it out of the
            // next pass.
            if (rs.otwarty() && rs.RecordCount() > 0) rs.CancelBatch();
            EXPECT_EQ(zamknieta, zamykana);
            EXPECT_EQ(zapisane, zamykana ? 0 : z.otwarta);
            EXPECT_EQ(wPaczce(), zamykana ? 0 : z.otwarta);
            // Counted over all the pass's messages: exactly one, even for the set of two
            // templates.
            EXPECT_EQ(okna->teksty().count(przelewy::KomunikatPaczkiZamknietej), zamykana ? 1 : 0);
            EXPECT_EQ(zawieszone(), 0);
        }
    }
}

// --- Term deposit ------------------------------------------------------------------------

class OknoLokaty : public OknaZlecen {
protected:
    void SetUp() override {
        OknaZlecen::SetUp();
        wstaw(QStringLiteral("Typy_lokat"), {{"Numer", 3}, {"Konto", "1"}, {"Subkonto", "1"}, {"Opis", "Lokata 3M"},
                                             {"Link", "https://bank.example/3m"}});
        // Alias keeps the number with leading zeros; the window offers it as 12345.
        wstaw(QStringLiteral("Alias"), {{"Numer", "0000012345"}});
        G().NumerKlienta = 12345;
        nowy(przelewy::rodzajNowego::Lokata);
    }
};

TEST_F(OknoLokaty, EnterGoesFromTheOffersToTheAmountAndOK) {
    frmNowaLokata o(rs);
    pokaz(o);
    EXPECT_EQ(kontrolka<QLineEdit>(o, "txtKwota").text(), QStringLiteral("0,00"));   // as every amount box shows it
    EXPECT_EQ(kontrolka<QComboBox>(o, "cboKlient").currentText(), QStringLiteral("12345"));
    kontrolka<QWidget>(o, "grdDataGrid").setFocus();
    nacisnij(o, Qt::Key_Return);
    EXPECT_EQ(fokus(o), QStringLiteral("txtKwota"));
    wpisz(o, QStringLiteral("1000.5"));   // typed with a point: asked in the program's form
    nacisnij(o, Qt::Key_Return);
    EXPECT_EQ(fokus(o), QStringLiteral("cboKlient"));   // the client, then OK
    // The answer is queued before Enter, because the question comes up during that key press and
    // the save depends on it.
    okna->odpowiedzi = {Odpowiedz::Tak};
    nacisnij(o, Qt::Key_Return);
    EXPECT_FALSE(o.isVisible());
    // Takes the fifth line onwards: two lines of wording, the offer and a blank one are skipped.
    // value(0) gives an empty text if no question came, so the check fails instead of reading past
    // the list.
    EXPECT_EQ(okna->teksty().value(0).section(QStringLiteral("\r\n"), 4), QStringLiteral("na kwotę 1 000,50\r\nKlient: 12345"));
    EXPECT_EQ(tekst(QStringLiteral("SELECT Tytul_2 || '/' || Tytul_4 || '/' || Kwota FROM Przelewy")),
              QStringLiteral("Lokata 3M/3/10005000"));
}

TEST_F(OknoLokaty, RefusesAZeroAmountAndAnUnknownClientAndEscapeGivesUp) {
    frmNowaLokata o(rs);
    pokaz(o);
    kontrolka<QWidget>(o, "cmdOK").setFocus();
    nacisnij(o, Qt::Key_Return);
    auto& klient = kontrolka<QComboBox>(o, "cboKlient");
    klient.setFocus();
    // 999 is not in Alias, so leaving the box is refused.
    klient.setCurrentText(QStringLiteral("999"));
    nacisnij(o, Qt::Key_Tab);
    // Lets waiting events run before the focus is looked at.
    QTest::qWait(10);
    EXPECT_EQ(okna->teksty(), (QStringList{"Nieprawidłowa kwota lokaty", "Zły numer klienta"}));
    // An editable combo box may hold the focus itself or through its line edit, and either is
    // right.
    EXPECT_TRUE(klient.hasFocus() || klient.lineEdit()->hasFocus());
    nacisnij(o, Qt::Key_Escape);
    EXPECT_FALSE(o.isVisible());
    EXPECT_TRUE(G().EdycjaAnulowana);
    // Giving up a deposit stores no placeholder, unlike a payout or a standing order.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy")), 0);
}

// --- Commission ------------------------------------------------------------------------

TEST_F(OknaZlecen, CommissionFirstUseHandsBackTheTypedAmount) {
    frmProwizja o(Kwota::zGroszy(123450));
    pokaz(o);
    EXPECT_EQ(kontrolka<QLineEdit>(o, "txtKwota").text(), QStringLiteral("1234,5"));
    // With no remembered choice the window starts with a fixed amount, so the percent box is
    // disabled.
    EXPECT_FALSE(kontrolka<QLineEdit>(o, "txtProcent").isEnabled());
    EXPECT_EQ(fokus(o), QStringLiteral("txtKwotaProwizji"));
    kontrolka<QLineEdit>(o, "txtKwotaProwizji").selectAll();
    wpisz(o, QStringLiteral("1 000,50"));
    nacisnij(o, Qt::Key_Return);   // the last field: OK
    EXPECT_EQ(o.result(), QDialog::Accepted);
    EXPECT_EQ(o.prowizja(), Kwota::zGroszy(100050));
    // The choice is remembered as typed, with its space.
    EXPECT_EQ(CzytajWyborProwizji().kwota, QStringLiteral("1 000,50"));
}

TEST_F(OknaZlecen, CommissionInPercentComputesAndChecksThePercent) {
    // Stored before the window is made, so that it opens with this choice: 1,5 percent of 1000 is
    // 15.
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
    // Leaving by Escape gives a zero commission and keeps the remembered 1,5, though the box
    // already had 2.
    EXPECT_EQ(CzytajWyborProwizji().procent, QStringLiteral("1,5"));
}

// --- Commission summary ---------------------------------------------------------------------

TEST_F(OknaZlecen, CommissionSummaryComputesOnOpeningAndPrintsTheText) {
    wstaw(QStringLiteral("Przelewy"), przelew({{"Data_przygotowania", "2026-03-10"}, {"Wprowadzil", "Adam"}, {"Prowizja", 55000}}));
    auto d = std::make_unique<DrukarkaRejestrujaca>();
    // The unique_ptr is moved into installDrukarka, so a plain pointer is kept to read the printed
    // lines. The comparison comes before the printer is taken out at the end, while the pointer is
    // still good.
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
    // What gets printed is the box as the user left it, not a new calculation, although the start
    // date has changed as well.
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
    // An "O" entry in the queue marks order 4711 as being modified; 4712 has none, so its status
    // is empty.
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
    // Cancelling puts an "S" entry for the order into the queue, and the status box shows it at
    // once.
    EXPECT_EQ(ileDyspozycji("S"), 1);
    nacisnij(o, Qt::Key_Escape);
    EXPECT_FALSE(o.isVisible());
}

} // namespace
} // namespace klient::zlecenia
