// The account windows driven from the keyboard: the chooser reached from a new transfer,
// the account list with its card, and the history window.
#include "accounts/FiltrHistorii.h"
#include "accounts/formy/Polecenia.h"
#include "accounts/formy/ProgramKlient.h"
#include "accounts/UslugiRachunkow.h"
#include "accounts/WyborRachunku.h"
#include "accounts/formy/frmBiezace.h"
#include "accounts/formy/frmRachunkiWybierz.h"
#include "accounts/formy/frmWyborRachunkuWN.h"

#include "BazaRachunkow.h"
#include "ScriptedDialogs.h"
#include "db/Recordset.h"
#include "common/base/Clock.h"
#include "common/base/Formatowanie.h"
#include "common/formy/Modalne.h"
#include "transfers/DodajPrzelew.h"
#include "transfers/NowyPrzelew.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace klient;
using namespace klient::test;
using namespace klient::rachunki;
using namespace klient::formy;
using namespace klient::przelewy;

namespace {

template <class T = QWidget>
T* w(QWidget& okno, const char* nazwa) {
    T* k = okno.findChild<T*>(QLatin1String(nazwa));
    EXPECT_NE(k, nullptr) << nazwa;
    return k;
}

int wiersze(QWidget& okno, const char* siatka) { return w<QTableView>(okno, siatka)->model()->rowCount(); }

QString biezacy(QWidget& okno, const char* siatka, int kolumna) {
    auto* s = w<QTableView>(okno, siatka);
    return s->model()->index(s->currentIndex().row(), kolumna).data().toString();
}

} // namespace

class OknaRachunkowTest : public BazaRachunkowTest {
protected:
    void SetUp() override {
        BazaRachunkowTest::SetUp();
        klient();
        // Each form shown modally goes to the handler of its name, which types through it.
        ustawObslugeModalna([this](QDialog& d) {
            const auto it = obsluga.find(d.objectName());
            if (it == obsluga.end()) {
                ADD_FAILURE() << "nieoczekiwane okno " << d.objectName().toStdString();
                return int(QDialog::Rejected);
            }
            pokazane << d.objectName();
            d.show();
            QApplication::processEvents();
            it->second(d);
            QApplication::processEvents();
            return d.result();
        });
    }
    void TearDown() override {
        ustawObslugeModalna({});
        ustawWyborRachunku({});
        BazaRachunkowTest::TearDown();
    }
    QStringList saldaDwochOtwarc(const std::function<void()>& miedzy);
    std::map<QString, std::function<void(QDialog&)>> obsluga;
    QStringList pokazane;
    QString edytor_;
};

TEST_F(OknaRachunkowTest, WyborRachunkuDochodziDoNowegoPrzelewu) {
    auto& g = G();
    g.ListaDoWyslania = true;
    g.NowyRekord = true;
    g.TrybOkna = rodzajNowego::Przelew;
    g.RodzajPrzelewu = QStringLiteral("Przelew");
    g.NumerBanku = QStringLiteral("10201026");
    ustawWyborRachunku(WyborRachunkuDlaPrzelewu);
    QStringList widoczne;
    obsluga[QStringLiteral("frmWyborRachunkuWN")] = [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Wybór rachunku, z którego wykonać przelew "));
        for (int i = 0; i < wiersze(d, "DataGrid1"); ++i)
            widoczne << w<QTableView>(d, "DataGrid1")->model()->index(i, 2).data().toString();
        QTest::keyClick(&d, Qt::Key_F3);
        QTest::keyClicks(w(d, "txtIdentyfikator"), QStringLiteral("fi"));
        EXPECT_EQ(biezacy(d, "DataGrid1", 2), QStringLiteral("FIRMA"));
        EXPECT_EQ(w<QLineEdit>(d, "txtNazwa1")->text(), QStringLiteral("FIRMA FIRMA"));
        QTest::keyClick(w(d, "txtIdentyfikator"), Qt::Key_Return);   // to the grid
        EXPECT_TRUE(w(d, "DataGrid1")->hasFocus());
        QTest::keyClick(w(d, "DataGrid1"), Qt::Key_Return);          // OK
    };
    db::Recordset przelewy;
    przelewy.Open(baza(), QStringLiteral("SELECT * FROM Przelewy"));
    edytor_ = QString();
    OknaNowegoPrzelewu okna;
    okna.otworzEdytor = [&](const QString& f) { edytor_ = f; };
    DodajPrzelew(przelewy, okna);
    EXPECT_EQ(widoczne, QStringList({"EUR'O", "FIRMA"}));   // neither confidential nor inactive
    EXPECT_EQ(edytor_, QStringLiteral("frmPrzelew"));
    ASSERT_EQ(przelewy.RecordCount(), 1);
    EXPECT_EQ(przelewy.tekst(QStringLiteral("Rachunek_nadawcy")), QLatin1String(A));
    EXPECT_EQ(przelewy.tekst(QStringLiteral("Nazwa_nadawcy_1")), QStringLiteral("FIRMA FIRMA"));
    EXPECT_TRUE(db::Env().rsdatRachunki().Filter().isEmpty());   // the chooser's filter ended with it
    przelewy.CancelBatch();

    // Escape cancels: no transfer is begun.
    obsluga[QStringLiteral("frmWyborRachunkuWN")] = [&](QDialog& d) { QTest::keyClick(w(d, "DataGrid1"), Qt::Key_Escape); };
    edytor_.clear();
    DodajPrzelew(przelewy, okna);
    EXPECT_TRUE(edytor_.isEmpty());
    EXPECT_TRUE(g.WybranyRachunek.isEmpty());
    EXPECT_EQ(przelewy.RecordCount(), 0);

    // The plain choice, with its caption; the remembered account is current when it opens.
    obsluga[QStringLiteral("frmWyborRachunkuWN")] = [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Wskaż rachunek"));
        EXPECT_EQ(biezacy(d, "DataGrid1", 2), QStringLiteral("FIRMA"));
        QTest::keyClick(w(d, "DataGrid1"), Qt::Key_Up);
        QTest::keyClick(w(d, "DataGrid1"), Qt::Key_Up);   // stays on the first row
        EXPECT_EQ(biezacy(d, "DataGrid1", 2), QStringLiteral("EUR'O"));
        QTest::keyClick(w(d, "cmdOK"), Qt::Key_Return);
    };
    EXPECT_EQ(wybierzRachunek(nullptr, TrybWskaz), std::optional<QString>(QLatin1String(B)));
}

TEST_F(OknaRachunkowTest, ListaRachunkowIKarta) {
    baza().wykonaj(QStringLiteral("UPDATE Hasla SET Prawo5 = 1, Prawo21 = 1 WHERE Numer = 2"));
    auto& d = zainstalujDialogi();
    obsluga[QStringLiteral("frmListaRachunkow")] = [&](QDialog& l) {
        EXPECT_EQ(l.windowTitle(), QStringLiteral("Rachunki"));
        EXPECT_EQ(wiersze(l, "grdDataGrid"), 3);   // the confidential account hidden
        EXPECT_EQ(biezacy(l, "grdDataGrid", 4), QStringLiteral("EUR'O"));
        QTest::keyClick(w(l, "grdDataGrid"), Qt::Key_End);
        EXPECT_EQ(biezacy(l, "grdDataGrid", 4), QStringLiteral("STARY"));
        QTest::keyClick(w(l, "grdDataGrid"), Qt::Key_Down);   // beeps, stays
        EXPECT_EQ(biezacy(l, "grdDataGrid", 4), QStringLiteral("STARY"));
        QTest::keyClick(&l, Qt::Key_F3);
        QTest::keyClicks(w(l, "txtIdentyfikator"), QStringLiteral("FIR"));
        EXPECT_EQ(biezacy(l, "grdDataGrid", 4), QStringLiteral("FIRMA"));
        QTest::keyClick(w(l, "txtIdentyfikator"), Qt::Key_Return);
        // Delete without right 1: the right test's message only.
        QTest::keyClick(w(l, "grdDataGrid"), Qt::Key_Delete);
        EXPECT_EQ(d.teksty().value(0), QStringLiteral("Brak uprawnienia  (1)"));
        EXPECT_EQ(db::Env().rsdatRachunki().RecordCount(), 3);
        QTest::keyClick(w(l, "grdDataGrid"), Qt::Key_Return);   // the card
        QTest::keyClick(w(l, "grdDataGrid"), Qt::Key_Escape);
    };
    obsluga[QStringLiteral("frmRachunek")] = [&](QDialog& k) {
        EXPECT_EQ(w<QLineEdit>(k, "txtRachunek")->text(), QStringLiteral("11 1020 1026 0000 0422 7020 1111"));
        EXPECT_FALSE(w(k, "txtMoj1")->isEnabled());
        QTest::keyClick(w(k, "cmdModyfikuj"), Qt::Key_Return);
        EXPECT_TRUE(w(k, "txtMoj1")->hasFocus());
        QTest::keyClicks(w(k, "txtMoj1"), QStringLiteral("NOWA NAZWA"));
        QTest::keyClick(w(k, "txtMoj1"), Qt::Key_Escape);   // ignored while editing
        EXPECT_TRUE(k.isVisible());
        // An identifier of another listed account is refused.
        w<QLineEdit>(k, "txtIdentyfikator")->setText(QStringLiteral("STARY"));
        QTest::keyClick(w(k, "cmdZapisz"), Qt::Key_Return);
        EXPECT_EQ(d.teksty().back(), QStringLiteral("Uwaga:\r\nIdentyfikator: STARY\r\nposiada rachunek: ") + QLatin1String(D));
        w<QLineEdit>(k, "txtIdentyfikator")->setText(QStringLiteral("FIRMA2"));
        QTest::keyClick(w(k, "cmdZapisz"), Qt::Key_Return);
        EXPECT_FALSE(w(k, "txtMoj1")->isEnabled());
        QTest::keyClick(w(k, "cmdNext"), Qt::Key_Space);
        EXPECT_EQ(w<QLineEdit>(k, "txtRachunek")->text(), QStringLiteral("55 1020 1026 0000 0422 7020 5555"));
        QTest::keyClick(&k, Qt::Key_Escape);
    };
    QWidget glowne;
    mnuRachunki(glowne);
    EXPECT_EQ(pokazane, QStringList({"frmListaRachunkow", "frmRachunek"}));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Nazwa_nadawcy_1 FROM Rachunki WHERE NrRach = 1")).toString(),
              QStringLiteral("NOWA NAZWA"));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Identyfikator FROM Rachunki WHERE NrRach = 1")).toString(),
              QStringLiteral("FIRMA2"));
    EXPECT_FALSE(db::Env().rsdatRachunki().otwarty());
    EXPECT_TRUE(db::Env().rsdatRachunki().Filter().isEmpty());
}

// The approximate balance the list shows at two openings (right 5, the program "KLIENT"),
// `miedzy` run between them.
QStringList OknaRachunkowTest::saldaDwochOtwarc(const std::function<void()>& miedzy) {
    baza().wykonaj(QStringLiteral("UPDATE Hasla SET Prawo5 = 1 WHERE Numer = 2"));
    ustawProgramKlient(true);
    QStringList salda;
    obsluga[QStringLiteral("frmListaRachunkow")] = [&](QDialog& l) {
        salda << w<QLineEdit>(l, "txtSaldo")->text();
        QTest::keyClick(w(l, "grdDataGrid"), Qt::Key_Escape);
    };
    QWidget glowne;
    mnuRachunki(glowne);
    miedzy();
    mnuRachunki(glowne);
    ustawProgramKlient(std::nullopt);
    return salda;
}

// The approximate balance stays in its box when the list is opened again on the same
// account: the box does not go back to "?".
TEST_F(OknaRachunkowTest, PrzyblizoneSaldoZostajePrzyPonownymOtwarciu) {
    const QStringList salda = saldaDwochOtwarc([] {});
    ASSERT_EQ(salda.size(), 2);
    EXPECT_NE(salda[0], QStringLiteral("?"));
    EXPECT_EQ(salda[1], salda[0]);
}

// A list opened again on the same account shows its balance as it is then: the bank's last
// funds (or the marked transfers) changed between the openings count.
TEST_F(OknaRachunkowTest, PrzyblizoneSaldoPonownegoOtwarciaJestAktualne) {
    const QStringList salda = saldaDwochOtwarc([this] {
        baza().wykonaj(QStringLiteral("UPDATE Rachunki SET Srodki = (SELECT Srodki FROM Rachunki WHERE NrRach = 1) WHERE NrRach = 2"));
    });
    ASSERT_EQ(salda.size(), 2);
    EXPECT_NE(salda[1], salda[0]);
    EXPECT_NE(salda[1], QStringLiteral("?"));
}

// Enter in the last description saves the card; the Enter that follows it (a key held down,
// a second press) finds the card as it opened, on the same account: no button of the view
// (the rows' navigation, OK) takes it. The same after Anuluj.
TEST_F(OknaRachunkowTest, EnterPoZapisieKartyZostajeNaRachunku) {
    baza().wykonaj(QStringLiteral("UPDATE Hasla SET Prawo5 = 1, Prawo21 = 1 WHERE Numer = 2"));
    obsluga[QStringLiteral("frmListaRachunkow")] = [&](QDialog& l) {
        QTest::keyClick(w(l, "grdDataGrid"), Qt::Key_End);
        QTest::keyClick(w(l, "grdDataGrid"), Qt::Key_Up);
        QTest::keyClick(w(l, "grdDataGrid"), Qt::Key_Return);
        QTest::keyClick(w(l, "grdDataGrid"), Qt::Key_Escape);
    };
    QWidget* otwarta = nullptr;
    obsluga[QStringLiteral("frmRachunek")] = [&](QDialog& k) {
        otwarta = k.focusWidget();
        const QString rachunek = w<QLineEdit>(k, "txtRachunek")->text();
        const int szerokosc = k.width();
        for (const char* konczy : {"txtOpis4", "cmdAnuluj"}) {
            SCOPED_TRACE(konczy);
            QTest::keyClick(w(k, "cmdModyfikuj"), Qt::Key_Return);
            w(k, "txtOpis4")->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(w(k, "txtOpis4"), QStringLiteral("OPIS"));
            if (std::string(konczy) == "cmdAnuluj") {
                w(k, konczy)->setFocus(Qt::TabFocusReason);
            }
            QTest::keyClick(k.focusWidget(), Qt::Key_Return);
            EXPECT_FALSE(w(k, "txtOpis4")->isEnabled());
            EXPECT_EQ(k.focusWidget(), otwarta);
            // Back in the view the card is as wide as it opened (within the screen).
            EXPECT_EQ(k.width(), szerokosc);
            for (int i = 0; i < 3; ++i) {
                ASSERT_NE(k.focusWidget(), nullptr);
                QTest::keyClick(k.focusWidget(), Qt::Key_Return, Qt::NoModifier);
                QApplication::processEvents();
            }
            EXPECT_TRUE(k.isVisible());
            EXPECT_EQ(w<QLineEdit>(k, "txtRachunek")->text(), rachunek);
            EXPECT_FALSE(w(k, "txtOpis4")->isEnabled());
        }
        QTest::keyClick(&k, Qt::Key_Escape);
    };
    QWidget glowne;
    mnuRachunki(glowne);
    EXPECT_NE(otwarta, nullptr);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Opis_4 FROM Rachunki WHERE NrRach = 1")).toString(), QStringLiteral("OPIS"));
}

TEST_F(OknaRachunkowTest, KartaZamknietaWEdycjiNieZostawiaZmian) {
    baza().wykonaj(QStringLiteral("UPDATE Hasla SET Prawo5 = 1, Prawo21 = 1 WHERE Numer = 2"));
    obsluga[QStringLiteral("frmListaRachunkow")] = [&](QDialog& l) {
        QTest::keyClick(w(l, "grdDataGrid"), Qt::Key_Return);
        EXPECT_FALSE(db::Env().rsdatRachunki().maZmiany());
        QTest::keyClick(w(l, "grdDataGrid"), Qt::Key_Escape);
    };
    obsluga[QStringLiteral("frmRachunek")] = [&](QDialog& k) {
        QTest::keyClick(w(k, "cmdModyfikuj"), Qt::Key_Return);
        QTest::keyClicks(w(k, "txtMoj1"), QStringLiteral("X"));
        k.close();   // the close box
    };
    QWidget glowne;
    mnuRachunki(glowne);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Nazwa_nadawcy_1 FROM Rachunki WHERE NrRach = 2")).toString(),
              QStringLiteral("FIRMA EUR'O"));
}

TEST_F(OknaRachunkowTest, OknoHistorii) {
    const QString a = QLatin1String(A);
    operacja(1, a, "2026-03-01", 100000, 100000, {{"Nazwa_nadawcy_1", "JAN KOWALSKI"}, {"Numer_zbiorowki", "9001"}});
    operacja(1, a, "2026-03-02", -20000, 80000, {{"Nazwa_odbiorcy_1", "ODBIORCA"}});
    operacja(1, a, "2026-03-03", 5000, 85000);
    operacja(1, a, "2025-11-03", 5000, 5000);   // before the 92 days
    db::Env().datRachunki(QStringLiteral("2"));
    ASSERT_TRUE(db::Env().rsdatRachunki().Find(QStringLiteral("NrRach = ?"), {1}));
    auto& d = zainstalujDialogi();
    obsluga[QStringLiteral("frmHistoriaRachunku")] = [&](QDialog& h) {
        EXPECT_EQ(h.windowTitle(), QStringLiteral("Historia rachunku"));
        EXPECT_EQ(wiersze(h, "DataGrid1"), 3);
        EXPECT_EQ(biezacy(h, "DataGrid1", 0), QStringLiteral("2026-03-03"));   // the last row
        QTest::keyClick(w(h, "DataGrid1"), Qt::Key_Up);
        EXPECT_EQ(w<QLineEdit>(h, "txtMA(0)")->text(), QStringLiteral("ODBIORCA"));
        // Debits only.
        h.findChild<QAction*>(QStringLiteral("mnuFiltrWN"))->trigger();
        EXPECT_EQ(wiersze(h, "DataGrid1"), 1);
        EXPECT_EQ(h.windowTitle(), QStringLiteral("Historia rachunku ") + a + QStringLiteral(" (filtr)"));
        EXPECT_FALSE(h.findChild<QAction*>(QStringLiteral("mnuFiltrALL"))->isChecked());
        EXPECT_TRUE(h.findChild<QAction*>(QStringLiteral("mnuFiltrWN"))->isChecked());
        // The amount search (F5) asks through the question dialog.
        h.findChild<QAction*>(QStringLiteral("mnuFiltrALL"))->trigger();
        EXPECT_EQ(wiersze(h, "DataGrid1"), 3);
        EXPECT_EQ(h.windowTitle(), QStringLiteral("Historia rachunku ") + a);
        QTest::keyClick(w(h, "DataGrid1"), Qt::Key_F5);
        EXPECT_EQ(biezacy(h, "DataGrid1", 0), QStringLiteral("2026-03-01"));
        // Enter opens the record view of the current row.
        QTest::keyClick(w(h, "DataGrid1"), Qt::Key_Return);
        // The statement printouts of another subsystem stay disabled until set.
        EXPECT_FALSE(h.findChild<QAction*>(QStringLiteral("mnuDrukujHistorie"))->isEnabled());
        QTest::keyClick(w(h, "DataGrid1"), Qt::Key_Escape);
    };
    obsluga[QStringLiteral("frmPytanie")] = [&](QDialog& p) {
        auto* t = p.findChild<QLineEdit*>();
        EXPECT_EQ(t->text(), QStringLiteral("50"));   // the current row's amount proposed
        t->setText(QStringLiteral("1 000,00"));
        QTest::keyClick(t, Qt::Key_Return);
    };
    obsluga[QStringLiteral("frmEdycjaHistoriiRachunku")] = [&](QDialog& v) {
        EXPECT_EQ(w<QLineEdit>(v, "txtRodzaj")->text(), QStringLiteral("Operacja kasowa"));
        QTest::keyClick(w(v, "cmdNext"), Qt::Key_Space);
        EXPECT_EQ(w<QLineEdit>(v, "txtRodzaj")->text(), QString());
        QTest::keyClick(&v, Qt::Key_Return);
    };
    PokazHistorie(nullptr);
    EXPECT_EQ(pokazane, QStringList({"frmHistoriaRachunku", "frmPytanie", "frmEdycjaHistoriiRachunku"}));
    EXPECT_FALSE(db::Env().rsdatWyciagi().otwarty());
    (void)d;
}

TEST_F(OknaRachunkowTest, BiezaceIZaznaczenia) {
    const QString a = QLatin1String(A);
    biezaca(a, -10000);
    biezaca(a, 2550);
    biezaca(QLatin1String(B), 500);
    db::Env().datRachunki(QStringLiteral("2"));
    ASSERT_TRUE(db::Env().rsdatRachunki().Find(QStringLiteral("NrRach = ?"), {1}));
    auto& d = zainstalujDialogi();
    obsluga[QStringLiteral("frmBiezace")] = [&](QDialog& b) {
        EXPECT_EQ(b.windowTitle(), QStringLiteral("Operacje bieżące ") + a + QStringLiteral("   <saldo -   64,50>"));
        EXPECT_EQ(wiersze(b, "DataGrid1"), 2);
        QTest::keyClick(w(b, "cmdLast"), Qt::Key_Space);
        QTest::keyClick(w(b, "cmdNext"), Qt::Key_Space);   // beeps, stays
        EXPECT_EQ(d.sygnaly, 1);
        QTest::keyClick(w(b, "cmdSumuj"), Qt::Key_Space);
        EXPECT_EQ(d.pokazane.back().tytul, QStringLiteral("Podsumowanie operacji bieżących"));
        QTest::keyClick(w(b, "DataGrid1"), Qt::Key_Escape);
    };
    frmBiezace biezace;
    PokazModalnie(biezace);
    EXPECT_TRUE(db::Env().rsdatBiezace().Filter().isEmpty());   // the narrowing ended with the window

    db::Env().datRachunkiZaznacz(QStringLiteral("2"));
    obsluga[QStringLiteral("frmRachunkiWybierz")] = [&](QDialog& z) {
        EXPECT_EQ(wiersze(z, "DataGrid1"), 4);
        QTest::keyClick(w(z, "DataGrid1"), Qt::Key_Down);
        QTest::keyClick(w(z, "DataGrid1"), Qt::Key_Return);   // ticks FIRMA
        EXPECT_EQ(biezacy(z, "DataGrid1", 2), QStringLiteral("FIRMA"));
        EXPECT_EQ(biezacy(z, "DataGrid1", 0), QStringLiteral("Tak"));
        QTest::keyClick(w(z, "cmdOK"), Qt::Key_Space);
    };
    frmRachunkiWybierz zaznaczenia;
    PokazModalnie(zaznaczenia);
    EXPECT_EQ(G().TrybOkna, 1);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT NrRach FROM RachunkiDostepne WHERE Numer = 2 AND Zaznacz = 1")).toLongLong(), 1);
}

// Alt+O is the access key of both the menu "&Operacje" and the button "&Odśwież": it opens
// the menu at every press, the first one after a dialog has closed included, and does not
// refresh the list. Each round: Alt+O, Enter on "&Edycja" opens the record view, Escape
// closes it.
TEST_F(OknaRachunkowTest, AltOOtwieraMenuOperacjeZaKazdymRazem) {
    const QString a = QLatin1String(A);
    operacja(1, a, "2026-03-01", 100000, 100000);
    operacja(1, a, "2026-03-02", -20000, 80000);
    db::Env().datRachunki(QStringLiteral("2"));
    ASSERT_TRUE(db::Env().rsdatRachunki().Find(QStringLiteral("NrRach = ?"), {1}));
    QStringList otwarte;
    obsluga[QStringLiteral("frmHistoriaRachunku")] = [&](QDialog& h) {
        QApplication::setActiveWindow(&h);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&h));
        auto* siatka = w<QTableView>(h, "DataGrid1");
        QTest::keyClick(siatka, Qt::Key_Up);   // the current row: a refresh would move it to the last
        const QString wiersz = biezacy(h, "DataGrid1", 0);
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(h.focusWidget(), Qt::Key_O, Qt::AltModifier);
            QWidget* menu = QApplication::activePopupWidget();
            otwarte << (menu ? menu->objectName() : QStringLiteral("-"));
            if (auto* m = qobject_cast<QMenu*>(menu)) {
                m->setActiveAction(h.findChild<QAction*>(QStringLiteral("mnuEdycja")));
                QTest::keyClick(m, Qt::Key_Return);
            }
            QApplication::processEvents();
        }
        EXPECT_EQ(biezacy(h, "DataGrid1", 0), wiersz);
        QTest::keyClick(siatka, Qt::Key_Escape);
    };
    obsluga[QStringLiteral("frmEdycjaHistoriiRachunku")] = [&](QDialog& v) { QTest::keyClick(&v, Qt::Key_Escape); };
    PokazHistorie(nullptr);
    EXPECT_EQ(otwarte, QStringList(4, QStringLiteral("mnuOperacjeZOkna")));
    EXPECT_EQ(pokazane, QStringList({"frmHistoriaRachunku", "frmEdycjaHistoriiRachunku", "frmEdycjaHistoriiRachunku",
                                     "frmEdycjaHistoriiRachunku", "frmEdycjaHistoriiRachunku"}));
}

// A command that walks the whole list leaves the user's row current: after "Drukuj >
// &Operacje z okresu" (Alt+D, O) on the second account, Alt+H opens that account's
// history, not the last one's; the same after "&Zapisz" writes every row to a file.
TEST_F(OknaRachunkowTest, AWalkOverTheListKeepsTheCurrentAccount) {
    baza().wykonaj(QStringLiteral("UPDATE Hasla SET Prawo5 = 1, Prawo21 = 1 WHERE Numer = 2"));
    const QString a = QLatin1String(A);
    operacja(1, a, "2026-03-14", 100000, 100000);
    int formatki = 0;
    const UslugiRachunkow byly = Uslugi();
    Uslugi().DrukujFormatke = [&](const Formatka&) { ++formatki; };
    auto& d = zainstalujDialogi();
    d.odpowiedzi = {Odpowiedz::Tak};
    d.pliki = {katalog() + QStringLiteral("/rachunki.txt")};
    QStringList historie;
    // Enter in the first date moves on to the second, where Enter presses OK.
    obsluga[QStringLiteral("frmPodajZakresDat")] = [&](QDialog& z) {
        QTest::keyClick(&z, Qt::Key_Return);
        QTest::keyClick(&z, Qt::Key_Return);
    };
    obsluga[QStringLiteral("frmHistoriaRachunku")] = [&](QDialog& h) {
        historie << db::Env().rsdatRachunki().tekst(QStringLiteral("Identyfikator"));
        QApplication::setActiveWindow(&h);
        QTest::keyClick(w(h, "DataGrid1"), Qt::Key_Escape);
    };
    obsluga[QStringLiteral("frmListaRachunkow")] = [&](QDialog& l) {
        QApplication::setActiveWindow(&l);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&l));
        // A button's access key presses it at once and lets it go (clicks it) when the
        // event loop next turns.
        const auto alt = [&l](Qt::Key k) {
            QTest::keyClick(l.focusWidget(), k, Qt::AltModifier);
            for (QAbstractButton* b : l.findChildren<QAbstractButton*>())
                if (b->isDown()) ASSERT_TRUE(QTest::qWaitFor([b] { return !b->isDown(); }));
            QApplication::processEvents();
        };
        auto* siatka = w(l, "grdDataGrid");
        QTest::keyClick(siatka, Qt::Key_Down);
        const QString wybrany = biezacy(l, "grdDataGrid", 4);
        alt(Qt::Key_D);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), QStringLiteral("mnuDrukuj"));
        QTest::keyClick(menu, Qt::Key_O);
        QApplication::processEvents();
        EXPECT_EQ(biezacy(l, "grdDataGrid", 4), wybrany);
        alt(Qt::Key_H);
        alt(Qt::Key_Z);   // "&Zapisz": the list to a file
        EXPECT_EQ(biezacy(l, "grdDataGrid", 4), wybrany);
        alt(Qt::Key_H);
        historie << wybrany;
        QTest::keyClick(siatka, Qt::Key_Escape);
    };
    QWidget glowne;
    mnuRachunki(glowne);
    Uslugi() = byly;
    EXPECT_EQ(formatki, 1);
    ASSERT_EQ(historie.size(), 3);
    EXPECT_EQ(historie[0], historie[2]);
    EXPECT_EQ(historie[1], historie[2]);
    EXPECT_TRUE(QFile::exists(katalog() + QStringLiteral("/rachunki.txt")));
}

// The buttons with a pop-up menu (Drukuj, MT940, Elixir-O) open it just under themselves,
// from the keyboard (Space on the focused button, Alt with its letter) as from the mouse,
// wherever the mouse pointer stands.
TEST_F(OknaRachunkowTest, PrzyciskiZMenuOtwierajaJePodSoba) {
    struct Przypadek {
        const char* przycisk;
        const char* menu;
        Qt::Key alt;   // the access key, where no other button of the window shares it
    };
    const Przypadek przypadki[] = {{"cmdDrukuj", "mnuDrukuj", Qt::Key_D},
                                   {"cmdMT940", "mnuMT940", Qt::Key_M},
                                   {"cmdElixir", "mnuElixir", Qt::Key_unknown}};
    baza().wykonaj(QStringLiteral("UPDATE Hasla SET Prawo5 = 1, Prawo21 = 1 WHERE Numer = 2"));
    obsluga[QStringLiteral("frmListaRachunkow")] = [&](QDialog& l) {
        QApplication::setActiveWindow(&l);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&l));
        QCursor::setPos(l.mapToGlobal(QPoint(5, 5)));
        for (const Przypadek& p : przypadki) {
            auto* b = w<QPushButton>(l, p.przycisk);
            const auto sprawdz = [&](const char* jak) {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                ASSERT_NE(menu, nullptr) << p.przycisk << " " << jak;
                EXPECT_EQ(menu->objectName(), QLatin1String(p.menu));
                // Just under the button, its left edge on the button's unless the menu is too
                // wide to fit the screen there.
                const QPoint pod = b->mapToGlobal(QPoint(0, b->height()));
                const QRect ekran = l.screen()->availableGeometry();
                EXPECT_EQ(menu->y(), pod.y()) << p.przycisk << " " << jak;
                EXPECT_TRUE(menu->x() == pod.x() || (menu->x() < pod.x() && menu->geometry().right() == ekran.right()))
                    << p.przycisk << " " << jak << " " << menu->x() << " " << pod.x();
                QTest::keyClick(menu, Qt::Key_Escape);
                QApplication::processEvents();
                QApplication::setActiveWindow(&l);
            };
            b->setFocus(Qt::TabFocusReason);
            QTest::keyClick(b, Qt::Key_Space);
            sprawdz("Space");
            if (p.alt == Qt::Key_unknown) continue;
            w(l, "grdDataGrid")->setFocus();
            QTest::keyClick(l.focusWidget(), p.alt, Qt::AltModifier);
            ASSERT_TRUE(QTest::qWaitFor([b] { return !b->isDown(); }));   // the access key clicks on the next turn
            QApplication::processEvents();
            sprawdz("Alt");
        }
        QTest::keyClick(w(l, "grdDataGrid"), Qt::Key_Escape);
    };
    QWidget glowne;
    mnuRachunki(glowne);
    EXPECT_EQ(pokazane, QStringList{"frmListaRachunkow"});
}

// "Drukuj > Operacje z okresu" over a range without an operation prints nothing and says
// so, as the history's Zapisz does.
TEST_F(OknaRachunkowTest, OperacjeZOkresuBezOperacjiMowiBrakHistorii) {
    baza().wykonaj(QStringLiteral("UPDATE Hasla SET Prawo5 = 1 WHERE Numer = 2"));
    operacja(1, QLatin1String(A), "2026-01-10", 100000, 100000);   // before the range proposed
    int formatki = 0;
    const UslugiRachunkow byly = Uslugi();
    Uslugi().DrukujFormatke = [&](const Formatka&) { ++formatki; };
    auto& d = zainstalujDialogi();
    // Enter in the first date moves on to the second, where Enter presses OK.
    obsluga[QStringLiteral("frmPodajZakresDat")] = [&](QDialog& z) {
        QTest::keyClick(&z, Qt::Key_Return);
        QTest::keyClick(&z, Qt::Key_Return);
    };
    obsluga[QStringLiteral("frmListaRachunkow")] = [&](QDialog& l) {
        QApplication::setActiveWindow(&l);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&l));
        QTest::keyClick(l.focusWidget(), Qt::Key_D, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_O);
        QApplication::processEvents();
        QTest::keyClick(w(l, "grdDataGrid"), Qt::Key_Escape);
    };
    QWidget glowne;
    mnuRachunki(glowne);
    Uslugi() = byly;
    EXPECT_EQ(pokazane, QStringList({"frmListaRachunkow", "frmPodajZakresDat"}));
    EXPECT_EQ(formatki, 0);
    EXPECT_EQ(d.teksty(), QStringList{QStringLiteral("Brak historii w okresie ") + DataISO(Dzis().addDays(-1)) +
                                      QLatin1Char(' ') + DataISO(Dzis())});
}

// The history saved to files says which files it wrote.
TEST_F(OknaRachunkowTest, ZapisHistoriiMowiGdzieZapisal) {
    operacja(1, QLatin1String(A), DataISO(Dzis()), 100000, 100000);
    db::Env().datRachunki(QStringLiteral("2"));
    auto& d = zainstalujDialogi();
    const QString folder = QDir(katalog()).filePath(QStringLiteral("historia"));
    ASSERT_TRUE(QDir().mkpath(folder));
    obsluga[QStringLiteral("frmPodajZakresDat")] = [&](QDialog& z) {
        QTest::keyClick(&z, Qt::Key_Return);
        QTest::keyClick(&z, Qt::Key_Return);
    };
    obsluga[QStringLiteral("frmWybierzKatalog")] = [&](QDialog& k) {
        G().TekstDialogu = folder + QLatin1Char('/');
        k.done(QDialog::Accepted);
    };
    EksportujHistorie(nullptr, 1);
    EXPECT_EQ(pokazane, QStringList({"frmPodajZakresDat", "frmWybierzKatalog"}));
    ASSERT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("lines.txt"))));
    EXPECT_EQ(d.teksty(), QStringList{QStringLiteral("Koniec operacji\nZapisano pliki:\n") +
                                      QDir(folder).filePath(QStringLiteral("headers.txt")) + QLatin1Char('\n') +
                                      QDir(folder).filePath(QStringLiteral("lines.txt"))});
}

// The history window opens with the focus where it shows: on the grid's last operation, or,
// for a period without operations, in the period's first date.
TEST_F(OknaRachunkowTest, OknoHistoriiOtwieraSieZFokusem) {
    operacja(1, QLatin1String(A), "2026-03-01", 100000, 100000);
    db::Env().datRachunki(QStringLiteral("2"));
    QStringList fokus;
    obsluga[QStringLiteral("frmHistoriaRachunku")] = [&](QDialog& h) {
        QApplication::setActiveWindow(&h);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&h));
        fokus << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("(brak)"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    };
    for (const qint64 nrRach : {1, 2}) {
        db::Env().rsdatRachunki().MoveFirst();
        ASSERT_TRUE(db::Env().rsdatRachunki().Find(QStringLiteral("NrRach = ?"), {nrRach}));
        PokazHistorie(nullptr);
    }
    EXPECT_EQ(fokus, QStringList({"DataGrid1", "DTPicker1"}));
}

// A menu of the history window closed with Escape leaves the focus where it was: on the
// grid, so that Tab goes on to the next control and only the next Escape closes the window.
// Enter in a date box refreshes the list.
TEST_F(OknaRachunkowTest, MenuZamknieteEscapeZostawiaFokusNaSiatce) {
    operacja(1, QLatin1String(A), "2026-03-01", 100000, 100000);
    db::Env().datRachunki(QStringLiteral("2"));
    ASSERT_TRUE(db::Env().rsdatRachunki().Find(QStringLiteral("NrRach = ?"), {1}));
    obsluga[QStringLiteral("frmHistoriaRachunku")] = [&](QDialog& h) {
        QApplication::setActiveWindow(&h);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&h));
        auto* siatka = w<QTableView>(h, "DataGrid1");
        siatka->setFocus(Qt::TabFocusReason);
        for (const Qt::Key menu : {Qt::Key_O, Qt::Key_D, Qt::Key_F}) {
            QTest::keyClick(h.focusWidget(), menu, Qt::AltModifier);
            QWidget* popup = QApplication::activePopupWidget();
            ASSERT_NE(popup, nullptr);
            QTest::keyClick(popup, Qt::Key_Escape);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            // The offscreen platform leaves the closed menu the active window, which no
            // window manager does.
            QApplication::setActiveWindow(&h);
            EXPECT_EQ(QApplication::focusWidget(), siatka);
            EXPECT_TRUE(h.isVisible());
        }
        // Alt alone gives the menu bar the keyboard; Escape there gives it back.
        QTest::keyClick(siatka, Qt::Key_Alt);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(h.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), siatka);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), siatka);
        EXPECT_TRUE(h.isVisible());
        // Enter in a date box refreshes the list, as "&Odświez" does.
        int odswiezenia = 0;
        QObject::connect(w<QPushButton>(h, "cmdOdswiez"), &QPushButton::clicked, [&] { ++odswiezenia; });
        auto* data = w<QWidget>(h, "DTPicker2");
        data->setFocus(Qt::TabFocusReason);
        QTest::keyClick(data, Qt::Key_Return);
        EXPECT_EQ(odswiezenia, 1);
        EXPECT_TRUE(h.isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(h.isVisible());
    };
    PokazHistorie(nullptr);
    EXPECT_EQ(pokazane, QStringList({"frmHistoriaRachunku"}));
}
