// Tax-office payers typed through their window, offscreen, on a database that holds no
// payer: a new payer saved (twice, the second copying the first), the checks of the save
// that keep the edit open, and the bank's two lists the payer editor consults, the
// controlled accounts (browsing, the town search, the chooser) and the tax forms.
#include "BazaKontrahentow.h"
#include "counterparties/formy/Polecenia.h"
#include "WstawWiersz.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace klient::test {
namespace {

using namespace kontrahenci;

const QString kNbp = QStringLiteral("10100071");

class PlatnicyOknoTest : public KontrahenciTest {
protected:
    void SetUp() override {
        KontrahenciTest::SetUp();
        WstawWiersz(baza(), QStringLiteral("Banki"), {{"Numer", kNbp}, {"Nazwa", QStringLiteral("NBP O/O WARSZAWA")}});
    }
    static void aktywuj(QDialog& d) {
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    }
    static QWidget* fokus() { return QApplication::focusWidget(); }
    // To the focused control, or to the active window when no control has the focus.
    static void klawisz(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(fokus() ? fokus() : QApplication::activeWindow(), Qt::Key(k), m);
    }
    // A button's access key: the button goes down at once and is let go (clicked) when the
    // event loop next turns, as it is for the operator. The window keeps the keyboard.
    static void alt(QDialog& d, Qt::Key k) {
        klawisz(k, Qt::AltModifier);
        for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
            if (b->isDown()) ASSERT_TRUE(QTest::qWaitFor([b] { return !b->isDown(); }));
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        if (d.isVisible()) {
            EXPECT_TRUE(d.isActiveWindow());
        }
    }
    // Moves to the box and replaces its text by typing.
    static void wpisz(QDialog& d, const char* pole, const QString& t) {
        auto* e = d.findChild<QLineEdit*>(QLatin1String(pole));
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, t);
    }
    static void typDokumentu(QDialog& d, Qt::Key k) {
        auto* c = d.findChild<QComboBox*>(QStringLiteral("cboDokument"));
        c->setFocus();
        QTest::keyClick(c, k);
    }
    static QString pole(QDialog& d, const char* n) { return d.findChild<QLineEdit*>(QLatin1String(n))->text(); }
    // Esc until the window is closed: the first cancels an edit left open.
    static void zamknij(QDialog& d) {
        for (int i = 0; i < 2 && d.isVisible(); ++i) QTest::keyClick(&d, Qt::Key_Escape);
    }
    // A tax office's account on the controlled list, the given last digits after the NBP's sort code.
    QString kontrolowany(const char* koncowka, const char* miasto, const char* nazwa) {
        const QString rachunek = nrb(kNbp, QStringLiteral("22231472440000") + QLatin1String(koncowka));
        WstawWiersz(baza(), QStringLiteral("RachKontr"),
                    {{"Rachunek", rachunek}, {"Typ", "U"}, {"Nazwa", nazwa}, {"Adres", miasto},
                     {"Data_od", "2000-01-01"}, {"Data_do", QVariant()}});
        return rachunek;
    }
    const QString konto = nrb(kNbp, QStringLiteral("2223147244000000"));
    QWidget okno;
};

TEST_F(PlatnicyOknoTest, ANewPayerIsTypedAndSavedOnAnEmptyDatabase) {
    modalne.potem([&](QDialog& d) {
        aktywuj(d);
        alt(d, Qt::Key_D);   // Dodaj: the controlled-account chooser first
        EXPECT_EQ(fokus()->objectName(), "txtNazwa1");
        EXPECT_EQ(pole(d, "txtNumerBanku"), "10101023");
        wpisz(d, "txtNazwa1", "PLATNIK SP Z O O");
        wpisz(d, "txtNazwa3", "URZAD SKARBOWY WARSZAWA");
        typDokumentu(d, Qt::Key_N);
        wpisz(d, "txt2Dokument", "526-025-02-74");
        wpisz(d, "txtRachunek", konto);
        alt(d, Qt::Key_Z);   // Zapisz, the focus still in the account box
        EXPECT_EQ(dialogi->teksty(), QStringList{});
        EXPECT_TRUE(d.findChild<QPushButton*>("cmdAdd")->isVisible());
        ASSERT_NE(fokus(), nullptr);
        EXPECT_EQ(fokus()->objectName(), "grdDataGrid");   // back on the list
        EXPECT_EQ(pole(d, "txtNazwaBanku"), "NBP O/O WARSZAWA");
        // The second payer copies the last one of the list.
        alt(d, Qt::Key_D);
        EXPECT_EQ(pole(d, "txtRachunek"), konto);
        wpisz(d, "txtNazwa1", "DRUGI, PLATNIK");
        alt(d, Qt::Key_Z);
        EXPECT_EQ(dialogi->teksty(), QStringList{});
        zamknij(d);
    });
    modalne.anuluj();
    modalne.anuluj();
    mnuPlatnicyUS(okno);
    EXPECT_EQ(modalne.pokazane, (QStringList{"frmUrzadSkarbowy", "frmRachunkiKontrolowane", "frmRachunkiKontrolowane"}));
    const QString reszta = "|URZAD SKARBOWY WARSZAWA|" + konto + "|" + kNbp + "|NBP O/O WARSZAWA|N|5260250274|0|Poland";
    EXPECT_EQ(wiersze(4, "Nazwa_1, Nazwa_3, Rachunek, Bank_otrzymujacy, Bank_1, Typ_2_dokumentu, PESEL, Zus, Kraj"),
              (QStringList{"DRUGI  PLATNIK" + reszta, "PLATNIK SP Z O O" + reszta}));
}

TEST_F(PlatnicyOknoTest, TheChecksOfTheSaveKeepTheEditOpenAtTheBoxToMend) {
    const QString naLiscie = kontrolowany("99", "WARSZAWA", "US WARSZAWA");   // the list of kind U is not empty
    const QString nieNaLiscie = nrb(kNbp, QStringLiteral("2223147244000000"));
    const QString obcyBank = nrb(QStringLiteral("99999999"), QStringLiteral("0000111122223333"));
    struct Przypadek {
        const char* opis;
        Qt::Key typ;
        QString numer;
        QString rachunek;
        QString komunikat;   // empty: saved
        const char* pole;    // the box that has the focus after a refusal
        QString zapisany;    // PESEL stored
    };
    const Przypadek przypadki[] = {
        {"unknown bank", Qt::Key_P, "44051401359", obcyBank, "Brak banku w bazie banków", "txtRachunek", {}},
        {"not on the controlled list", Qt::Key_P, "44051401359", nieNaLiscie,
         nieNaLiscie + " - rachunek nie występuje na liście rachunków Urzędów Skarbowych", "txtRachunek", {}},
        {"bad NIP", Qt::Key_N, "1234567890", konto, "*", "txt2Dokument", {}},
        {"passport with blanks", Qt::Key_2, "AB 12 345", naLiscie, {}, nullptr, "AB12345"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        dialogi->pokazane.clear();
        QString naFokusie;
        bool edycja = false;
        modalne.potem([&](QDialog& d) {
            aktywuj(d);
            alt(d, Qt::Key_D);
            wpisz(d, "txtNazwa1", "KOWALSKI JAN");
            typDokumentu(d, p.typ);
            wpisz(d, "txt2Dokument", p.numer);
            wpisz(d, "txtRachunek", p.rachunek);
            alt(d, Qt::Key_Z);
            naFokusie = fokus() ? fokus()->objectName() : QString();
            edycja = d.findChild<QPushButton*>("cmdUpdate")->isVisible();
            zamknij(d);
        });
        modalne.anuluj();
        mnuPlatnicyUS(okno);
        const QStringList teksty = dialogi->teksty();
        if (p.komunikat.isEmpty()) {
            EXPECT_EQ(teksty, QStringList{});
            EXPECT_FALSE(edycja);
            EXPECT_EQ(tekst("SELECT PESEL FROM Kontrahenci WHERE Typ = 4"), p.zapisany);
            sql("DELETE FROM Kontrahenci");
        } else {
            ASSERT_EQ(teksty.size(), 1) << teksty.join('|').toStdString();
            if (p.komunikat != "*") EXPECT_EQ(teksty[0], p.komunikat);
            EXPECT_TRUE(edycja);
            EXPECT_EQ(naFokusie, p.pole);
            EXPECT_EQ(liczba("SELECT COUNT(*) FROM Kontrahenci"), 0);
        }
    }
}

TEST_F(PlatnicyOknoTest, TheControlledAccountsAreSearchedByTownAndChosenForAPayer) {
    kontrolowany("11", "KRAKOW", "US KRAKOW");
    const QString warszawa = kontrolowany("22", "WARSZAWA", "US WARSZAWA");
    kontrolowany("33", "GDANSK", "US GDANSK");
    const auto odpowiedz = [&](const QString& t) {
        modalne.potem([t](QDialog& d) {
            d.findChild<QLineEdit*>("txtPytanie")->setText(t);
            d.accept();
        });
    };
    // Browsing from the main window: ordered by town, searched by town from the current row on.
    modalne.potem([&](QDialog& d) {
        aktywuj(d);
        EXPECT_EQ(d.windowTitle(), "Rachunki kontrolowane US");
        EXPECT_FALSE(d.findChild<QPushButton*>("cmdAnuluj")->isVisible());
        EXPECT_EQ(d.findChild<QPushButton*>("cmdWybierz")->text(), "OK");
        EXPECT_EQ(pole(d, "txtAdres"), "GDANSK");
        d.findChild<QTableView*>("DataGrid1")->setFocus();
        klawisz(Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(pole(d, "txtAdres"), "WARSZAWA");
        odpowiedz("kra");   // only before the current row: found from the first row
        klawisz(Qt::Key_F3);
        EXPECT_EQ(pole(d, "txtAdres"), "KRAKOW");
        odpowiedz("POZ");
        klawisz(Qt::Key_F3);
        EXPECT_EQ(dialogi->teksty(), QStringList{"Brak miejscowości POZ"});
        EXPECT_EQ(pole(d, "txtAdres"), "KRAKOW");
        klawisz(Qt::Key_Escape);
    });
    mnuRachunkiKontrolowane(okno);
    EXPECT_FALSE(db::Env().rsdatKontrolowane().otwarty());
    // Chosen for a new payer: the account, its sort code and the office's lines.
    modalne.potem([&](QDialog& d) {
        aktywuj(d);
        modalne.potem([&](QDialog& k) {
            aktywuj(k);
            EXPECT_EQ(k.windowTitle(), "Rachunki kontrolowane US wybór");
            auto* g = k.findChild<QTableView*>("DataGrid1");
            g->setFocus();
            QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
            EXPECT_EQ(pole(k, "txtAdres"), "WARSZAWA");
            QTest::keyClick(g, Qt::Key_Return);   // "&Wybierz" is the default button
        });
        alt(d, Qt::Key_D);
        EXPECT_EQ(pole(d, "txtRachunek"), warszawa);
        EXPECT_EQ(pole(d, "txtNumerBanku"), kNbp);   // characters 3 to 10 of a 26-digit account
        EXPECT_EQ(pole(d, "txtNazwa3"), "US WARSZAWA");
        EXPECT_EQ(pole(d, "txtAdres").trimmed(), "WARSZAWA");   // the column keeps its fixed width
        zamknij(d);
    });
    mnuPlatnicyUS(okno);
    EXPECT_EQ(modalne.pokazane, (QStringList{"frmRachunkiKontrolowane", "frmPytanie", "frmPytanie", "frmUrzadSkarbowy",
                                             "frmRachunkiKontrolowane"}));
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM Kontrahenci"), 0);
}

// The grid's columns show a whole account in its mask and a 35-character name, and keep
// the width the operator gives a column the next time the window opens.
TEST_F(PlatnicyOknoTest, GridColumnsShowWholeAccountsAndNamesAndKeepTheOperatorsWidths) {
    const QString nazwa = "PRZEDSIEBIORSTWO HANDLOWO USLUGOWEM";   // 35 characters
    kontrahent({{"Nazwa_1", nazwa}, {"Rachunek", konto}, {"Bank_otrzymujacy", kNbp}, {"PESEL", "44051401359"},
                {"Typ_2_dokumentu", "P"}}, 4);
    for (int i = 0; i < 2; ++i) {
        modalne.potem([&](QDialog& d) {
            aktywuj(d);
            auto* g = d.findChild<QTableView*>("grdDataGrid");
            QHeaderView* h = g->horizontalHeader();
            const QFontMetrics fm = g->fontMetrics();
            const auto widac = [&](int kolumna) {
                return fm.horizontalAdvance(g->model()->index(0, kolumna).data().toString()) < h->sectionSize(kolumna);
            };
            EXPECT_TRUE(widac(1)) << h->sectionSize(1);
            if (i == 0) {
                EXPECT_TRUE(widac(0)) << h->sectionSize(0);
                h->resizeSection(0, 123);   // as the operator drags the column's edge
            } else {
                EXPECT_EQ(h->sectionSize(0), 123);
            }
            klawisz(Qt::Key_Escape);
        });
        mnuPlatnicyUS(okno);
    }
}

TEST_F(PlatnicyOknoTest, TheTaxFormListShowsTheBanksFormsInSymbolOrder) {
    WstawWiersz(baza(), QStringLiteral("FormularzeUS"),
                {{"Symbol", "VAT7"}, {"Data_od", "2020-01-01"}, {"Data_do", "2030-12-31"}, {"Rodzaj", "V"}, {"OKR", "M"}});
    WstawWiersz(baza(), QStringLiteral("FormularzeUS"),
                {{"Symbol", "CIT8"}, {"Data_od", "2021-02-03"}, {"Data_do", QVariant()}, {"Rodzaj", "C"}, {"OKR", "R"}});
    for (int i = 0; i < 2; ++i) {   // the second time over the result set the first left open
        modalne.potem([&](QDialog& d) {
            aktywuj(d);
            EXPECT_EQ(d.windowTitle(), "Lista formularzy Urzędów Skarbowych");
            const QAbstractItemModel* m = d.findChild<QTableView*>("grdDataGrid")->model();
            ASSERT_EQ(m->rowCount(), 2);
            QStringList wiersz;
            for (int k = 0; k < m->columnCount(); ++k) wiersz << m->index(0, k).data().toString();
            EXPECT_EQ(wiersz, (QStringList{"2021-02-03", "", "CIT8", "C", "R"}));
            EXPECT_EQ(m->index(1, 2).data().toString(), "VAT7");
            klawisz(Qt::Key_Escape);
            EXPECT_FALSE(d.isVisible());
        });
        mnuFormularzeUS(okno);
        EXPECT_TRUE(db::Env().rsdatPITY().otwarty());
    }
    db::Env().rsdatPITY().Close();
}

} // namespace
} // namespace klient::test
