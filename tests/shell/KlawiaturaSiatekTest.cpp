// The grids of every window from the keyboard, the windows opened as the operator opens
// them (the main window's commands, then the windows' own buttons): Tab and Shift+Tab
// leave each grid of each window shown, and what a double click on a cell does, the
// keyboard does too: Tab into the grid, the arrows to the cell, Enter (and Space, where
// the window gives Space no meaning of its own).
#include "OknaProgramu.h"
#include "TekstCaly.h"
#include "common/formy/Modalne.h"
#include "shell/formy/Aplikacja.h"
#include "shell/formy/GlowneOkno.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QHeaderView>
#include <QHelpEvent>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <set>

using namespace klient;
using namespace klient::test;

namespace {

// What a cell's action did: the forms it opened, the messages it showed, the cells whose
// text it changed, and where it left the window.
struct Skutek {
    QStringList okna;
    QStringList komunikaty;
    std::set<std::pair<int, int>> komorki;
    QString fokus;
    int wynik = 0;
    bool widoczne = true;
    bool operator==(const Skutek&) const = default;
    bool pusty() const { return okna.isEmpty() && komunikaty.isEmpty() && komorki.empty() && widoczne && fokus.isEmpty(); }
};

std::ostream& operator<<(std::ostream& o, const Skutek& s) {
    o << "okna [" << s.okna.join(',').toStdString() << "] komunikaty [" << s.komunikaty.join('|').toStdString()
      << "] komorki";
    for (const auto& [w, k] : s.komorki) o << " (" << w << ',' << k << ')';
    return o << " fokus " << s.fokus.toStdString() << " wynik " << s.wynik << (s.widoczne ? " widoczne" : " zamkniete");
}

QStringList teksty(const QTableView& s) {
    QStringList t;
    for (int w = 0; w < s.model()->rowCount(); ++w)
        for (int k = 0; k < s.model()->columnCount(); ++k) t << s.model()->index(w, k).data().toString();
    return t;
}

bool wSiatce(const QWidget* w, const QAbstractItemView& s) { return w && (w == &s || s.isAncestorOf(w)); }

// Another control of the window that Tab can give the focus to (in some lists the grid is
// the only one: the rest are shown disabled and worked by the menus and their keys).
bool jestInnaKontrolka(QDialog& d, const QAbstractItemView& s) {
    for (QWidget* w : d.findChildren<QWidget*>())
        if (!wSiatce(w, s) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&d) && w->isEnabled()) return true;
    return false;
}

class KlawiaturaSiatekTest : public OknaProgramuTest {
protected:
    void poOtwarciu(QDialog& d) override { sprawdzTab(d); }

    // Tab and Shift+Tab leave each grid for another control of the window.
    void sprawdzTab(QDialog& d) {
        for (QAbstractItemView* s : d.findChildren<QAbstractItemView*>()) {
            if (!s->isVisibleTo(&d) || !s->isEnabled() || !(s->focusPolicy() & Qt::TabFocus) || !jestInnaKontrolka(d, *s))
                continue;
            const std::string gdzie = (d.objectName() + QLatin1Char('/') + s->objectName()).toStdString();
            tabowane.insert(gdzie);
            for (const bool wstecz : {false, true}) {
                s->setFocus(Qt::TabFocusReason);
                ASSERT_TRUE(wSiatce(d.focusWidget(), *s)) << gdzie;
                QTest::keyClick(d.focusWidget(), Qt::Key_Tab, wstecz ? Qt::ShiftModifier : Qt::NoModifier);
                EXPECT_FALSE(wSiatce(d.focusWidget(), *s)) << gdzie << (wstecz ? " Shift+Tab" : " Tab");
            }
        }
    }

    // `powrot`: the button that ends what the action began (an edit within the window).
    Skutek skutek(QDialog& d, QTableView& s, const std::function<void()>& akcja, const char* powrot) {
        const QStringList przed = teksty(s);
        const auto okna = pokazane.size();
        const auto komunikaty = dialogi->pokazane.size();
        d.setResult(-1);
        akcja();
        QApplication::processEvents();
        Skutek w;
        w.okna = pokazane.mid(okna);
        w.komunikaty = dialogi->teksty().mid(int(komunikaty));
        const QStringList po = teksty(s);
        for (int i = 0; i < qMax(przed.size(), po.size()); ++i)
            if (przed.value(i) != po.value(i)) w.komorki.insert({i / s.model()->columnCount(), i % s.model()->columnCount()});
        if (!wSiatce(d.focusWidget(), s)) w.fokus = d.focusWidget() ? d.focusWidget()->objectName() : QStringLiteral("-");
        w.wynik = d.result();
        w.widoczne = d.isVisible();
        if (powrot) kliknij(d, powrot);
        if (!d.isVisible()) {
            d.show();
            QApplication::setActiveWindow(&d);
            QApplication::processEvents();
        }
        return w;
    }

    // The double click on cell (wiersz, kolumna) of the grid, then the same cell reached
    // and worked by the keyboard: the same thing happens.
    void porownaj(QDialog& d, const char* siatka, int wiersz, int kolumna, bool spacja, const char* powrot = nullptr) {
        auto* s = d.findChild<QTableView*>(QLatin1String(siatka));
        ASSERT_NE(s, nullptr) << siatka;
        const std::string gdzie = d.objectName().toStdString() + '/' + siatka;
        const QModelIndex cel = s->model()->index(wiersz, kolumna);
        ASSERT_TRUE(cel.isValid()) << gdzie;
        s->scrollTo(cel);
        const Skutek mysz = skutek(d, *s, [&] {
            const QPoint p = s->visualRect(cel).center();
            QTest::mouseClick(s->viewport(), Qt::LeftButton, {}, p);
            QTest::mouseDClick(s->viewport(), Qt::LeftButton, {}, p);
        }, powrot);
        EXPECT_FALSE(mysz.pusty()) << gdzie << ": a double click does nothing here";

        const auto klawiatura = [&](Qt::Key klawisz) {
            return skutek(d, *s, [&] {
                s->setCurrentIndex(s->model()->index(wiersz, 0));
                s->setFocus(Qt::TabFocusReason);
                if (jestInnaKontrolka(d, *s)) {
                    QTest::keyClick(s, Qt::Key_Tab, Qt::ShiftModifier);   // out of the grid,
                    ASSERT_FALSE(wSiatce(d.focusWidget(), *s)) << gdzie;
                    for (int i = 0; i < 100 && d.focusWidget() != s; ++i)   // and round into it again
                        QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
                }
                ASSERT_EQ(d.focusWidget(), s) << gdzie;
                for (int i = 0; i < kolumna; ++i) QTest::keyClick(s, Qt::Key_Right);
                ASSERT_EQ(s->currentIndex(), cel) << gdzie;
                QTest::keyClick(s, klawisz);
            }, powrot);
        };
        EXPECT_EQ(klawiatura(Qt::Key_Return), mysz) << gdzie << " Enter";
        if (spacja) EXPECT_EQ(klawiatura(Qt::Key_Space), mysz) << gdzie << " Space";
        porownane.insert(gdzie);
    }

    static void kliknij(QDialog& d, const char* przycisk) {
        auto* b = d.findChild<QPushButton*>(QLatin1String(przycisk));
        ASSERT_NE(b, nullptr) << przycisk;
        b->click();
    }

    std::set<std::string> tabowane, porownane;
};

} // namespace

TEST_F(KlawiaturaSiatekTest, PodwojneKlikniecieIKlawiaturaRobiaToSamo) {
    shell::frmMain glowne;
    glowne.show();
    obsluga[QStringLiteral("frmListaRachunkow")] = [&](QDialog& d) {
        porownaj(d, "grdDataGrid", 0, 0, true);
        kliknij(d, "cmdHistoria");
        obsluga[QStringLiteral("frmRachunek")] = [&](QDialog& karta) { kliknij(karta, "cmdBiezace"); };
        kliknij(d, "cmdEdit");
        obsluga.erase(QStringLiteral("frmRachunek"));
    };
    obsluga[QStringLiteral("frmHistoriaRachunku")] = [&](QDialog& d) { porownaj(d, "DataGrid1", 0, 0, true); };
    obsluga[QStringLiteral("frmBiezace")] = [&](QDialog& d) { porownaj(d, "DataGrid1", 0, 0, true); };
    // Space marks the row in the lists of transfers and orders.
    obsluga[QStringLiteral("frmListaPrzelewow")] = [&](QDialog& d) { porownaj(d, "grdDataGrid", 0, 0, false); };
    obsluga[QStringLiteral("frmListaZlecen")] = [&](QDialog& d) { porownaj(d, "grdDataGrid", 0, 0, false); };
    obsluga[QStringLiteral("frmKontrahenci")] = [&](QDialog& d) { porownaj(d, "grdDataGrid", 0, 0, true, "cmdCancel"); };
    obsluga[QStringLiteral("frmZagraniczniKontrahenci")] = [&](QDialog& d) { porownaj(d, "grdDataGrid", 0, 0, true, "cmdCancel"); };
    obsluga[QStringLiteral("frmListaOperatorow")] = [&](QDialog& d) { porownaj(d, "grdDataGrid", 0, 0, true); };
    obsluga[QStringLiteral("frmAutoryzacje")] = [&](QDialog& d) { kliknij(d, "OKButton"); };
    // The settings' pages one by one: a grid shows only on its page.
    obsluga[QStringLiteral("frmOptions")] = [&](QDialog& d) {
        auto* strony = d.findChild<QTabBar*>(QStringLiteral("tbsOptions"));
        for (int i = 0; i < strony->count(); ++i) {
            strony->setCurrentIndex(i);
            sprawdzTab(d);
        }
        d.reject();
    };
    obsluga[QStringLiteral("frmDostepneAutoryzacje")] = [&](QDialog& d) { porownaj(d, "DataGrid1", 0, 2, true); };
    obsluga[QStringLiteral("frmTransmisjeArchiwalne")] = [&](QDialog& d) { porownaj(d, "DataGrid1", 0, 8, true); };

    for (const char* polecenie :
         {"mnuRachunki", "mnuPrzelewy", "mnuZlecenia", "mnuKontrahenci", "mnuZagraniczni", "mnuDatafrmLista_operatorow",
          "mnuAutoryzacje", "mnuEdycjaTransmisji",
          // Grids without a cell's action: Tab only.
          "mnuUrzadSkarbowy", "mnuBazaBankow", "mnuDziennik", "mnuListaUs", "mnuFormularzeUS", "mnuKursyWalut",
          "mnuPrzelewyWszystkie", "mnuZleceniaWszystkie", "mnuToolsOptions"}) {
        dialogi->odpowiedzi.clear();
        glowne.wykonaj(QLatin1String(polecenie));
    }
    const std::set<std::string> oczekiwane{
        "frmListaRachunkow/grdDataGrid", "frmHistoriaRachunku/DataGrid1", "frmBiezace/DataGrid1",
        "frmListaPrzelewow/grdDataGrid", "frmListaZlecen/grdDataGrid", "frmKontrahenci/grdDataGrid",
        "frmZagraniczniKontrahenci/grdDataGrid", "frmListaOperatorow/grdDataGrid", "frmDostepneAutoryzacje/DataGrid1",
        "frmTransmisjeArchiwalne/DataGrid1"};
    EXPECT_EQ(porownane, oczekiwane);
    for (const char* okno : {"frmAutoryzacje/DataGrid1", "frmUrzadSkarbowy/grdDataGrid", "frmOptions/Dir1"})
        EXPECT_TRUE(tabowane.count(okno)) << okno;
    std::cout << "Tab tried in:";
    for (const auto& t : tabowane) std::cout << ' ' << t;
    std::cout << '\n';
}

// Every list window opened from the main window at its opening size on a screen of
// 1024 x 768, over rows with long values: no grid cuts a header or a value (a column
// the grid cannot show is scrolled to, never cut; a name that gives way is shortened with
// its whole text in its tooltip), and every box holding an account number shows it whole.
TEST_F(KlawiaturaSiatekTest, ListWindowsShowTheirTextsWhole) {
    sql(QStringLiteral("UPDATE Hasla SET Opis = ? WHERE Numer = 2"),
        {QStringLiteral("Operator przelewów krajowych i zagranicznych, dział księgowości")});
    wstaw(QStringLiteral("RachKontr"), {{"Rachunek", "35101010100081812222000000"}, {"Typ", "U"},
                                         {"Nazwa", "DRUGI URZĄD SKARBOWY WARSZAWA-ŚRÓDMIEŚCIE"},
                                         {"Adres", "UL. LINDLEYA 14, 02-013 WARSZAWA"},
                                         {"Data_od", "2020-01-01"}, {"Data_do", "2099-12-31"}});
    sql(QStringLiteral("UPDATE Przelewy SET Rachunek_odbiorcy = ?, Nazwa_odbiorcy_1 = ?"),
        {QStringLiteral("27114020040000300201355387"), QStringLiteral("HURTOWNIA MATERIAŁÓW BUDOWLANYCH SA")});
    shell::frmMain glowne;
    glowne.show();
    const QRegularExpression rachunek(QStringLiteral("^\\d{2}( ?\\d{4}){6}$"));
    std::map<std::string, QStringList> uciete;
    std::set<std::string> sprawdzone;
    const auto sprawdz = [&](QDialog& d) {
        for (const QTableView* s : d.findChildren<QTableView*>()) {
            if (!s->isVisibleTo(&d) || !s->model()) continue;
            const std::string gdzie = (d.objectName() + QLatin1Char('/') + s->objectName()).toStdString();
            sprawdzone.insert(gdzie);
            if (const QStringList u = UcieteKomorki(*s); !u.isEmpty()) uciete[gdzie] << u;
        }
        for (QTableView* s : d.findChildren<QTableView*>())
            if (s->isVisibleTo(&d) && s->model())
                if (const QStringList u = SkroconeBezPodpowiedzi(*s); !u.isEmpty())
                    uciete[(d.objectName() + QLatin1Char('/') + s->objectName()).toStdString()] << u;
        for (const QLineEdit* p : d.findChildren<QLineEdit*>())
            if (p->isVisibleTo(&d) && rachunek.match(p->text()).hasMatch() && !TekstCaly(*p))
                uciete[(d.objectName() + QLatin1Char('/') + p->objectName()).toStdString()] << p->text();
        d.reject();
    };
    for (const char* okno : {"frmListaRachunkow", "frmListaPrzelewow", "frmListaOperatorow", "frmTransmisjeArchiwalne",
                             "frmRachunkiKontrolowane", "frmKontrahenci", "frmListaZlecen"})
        obsluga[QLatin1String(okno)] = sprawdz;
    for (const char* polecenie : {"mnuRachunki", "mnuPrzelewy", "mnuDatafrmLista_operatorow", "mnuEdycjaTransmisji",
                                  "mnuListaUs", "mnuKontrahenci", "mnuZlecenia"}) {
        dialogi->odpowiedzi.clear();
        glowne.wykonaj(QLatin1String(polecenie));
    }
    EXPECT_EQ(sprawdzone, (std::set<std::string>{"frmListaRachunkow/grdDataGrid", "frmListaPrzelewow/grdDataGrid",
                                                 "frmListaOperatorow/grdDataGrid", "frmTransmisjeArchiwalne/DataGrid1",
                                                 "frmRachunkiKontrolowane/DataGrid1", "frmKontrahenci/grdDataGrid",
                                                 "frmListaZlecen/grdDataGrid"}));
    for (const auto& [gdzie, teksty] : uciete) ADD_FAILURE() << gdzie << " cuts: " << teksty.join(QStringLiteral(" | ")).toStdString();
}

// The list windows as they open on a screen of 1024 x 768, over rows with the longest names
// and amounts: what identifies and values a row (accounts, amounts, dates, marks, counts,
// a counterparty's identifier) is in sight without scrolling, whole; only the long names
// and titles give way, shortened, their whole text in the cell's tooltip.
TEST_F(KlawiaturaSiatekTest, ListWindowsShowWhatIdentifiesARowWithoutScrolling) {
    const QString nazwa = QStringLiteral("PRZEDSIĘBIORSTWO HANDLOWO-USŁUGOWE");   // 35 characters
    const QString nazwa2 = QStringLiteral("UL. MARSZAŁKOWSKA 140/142 M. 12 WWA");
    sql(QStringLiteral("UPDATE Przelewy SET Nazwa_odbiorcy_1 = ?, Nazwa_odbiorcy_2 = ?, Kwota = 9999999999990000, "
                       "Rachunek_odbiorcy = '27114020040000300201355387'"),
        {nazwa, nazwa2});
    sql(QStringLiteral("UPDATE Zlecenia SET Nazwa_odbiorcy_1 = ?, Kwota = 9999999999990000, Waluta = 'EUR'"), {nazwa});
    sql(QStringLiteral("UPDATE Kontrahenci SET Nazwa_1 = ?, Bank_2 = ?, Rachunek = '27114020040000300201355387', "
                       "NIP = '5260250995'"),
        {nazwa, nazwa2});
    sql(QStringLiteral("UPDATE Wyciagi SET Tytul_1 = ?, Numer_wyc = 12345"), {nazwa});
    sql(QStringLiteral("UPDATE Transmisje SET Przelewy = 12345, Przelewy_zrealizowane = 12345, Zlecenia = 99"));
    shell::frmMain glowne;
    glowne.show();
    struct Przypadek {
        const char* okno;
        const char* siatka;
        QStringList widoczne;   // the columns wholly in the grid's viewport as the window opens
        QStringList skrocone;   // the columns that gave way, their long texts shortened
    };
    const Przypadek przypadki[] = {
        {"frmListaPrzelewow", "grdDataGrid", {"Wyslij", "Data", "Auto.", "Kontrahent", "Kontrahent cd.", "Kwota", "Wal.", "Pacz."},
         {"Kontrahent", "Kontrahent cd."}},
        {"frmTransmisjeArchiwalne", "DataGrid1", {"Data", "Czas", "Przel.", "Prz. zr.", "Prz. od.", "Zlec.", "Zle. zr.", "Zle. od.",
                                                  "WY", "WE", "Kursy", "Giełda", "Pliki wy", "Pliki ot", "Banki", "Wyc."}},
        {"frmListaZlecen", "grdDataGrid", {"Wyslij", "Data", "Auto.", "Odbiorca", "Kwota", "Wal."}},
        {"frmKontrahenci", "grdDataGrid", {"Nazwa", "Rachunek", "NIP", "Identyfikator"}, {"Nazwa"}},
        {"frmZagraniczniKontrahenci", "grdDataGrid", {"Nazwa", "Rachunek", "Numer"}},
        {"frmListaRachunkow", "grdDataGrid", {"Rachunek", "Saldo", "Wal.", "M", "Identyfikator"}},
        {"frmHistoriaRachunku", "DataGrid1", {"Data", " ", "Kwota", "Saldo po operacji", "Wal.", "Tytułem", "Wyc"}},
    };
    std::set<std::string> sprawdzone;
    for (const Przypadek& p : przypadki) {
        obsluga[QLatin1String(p.okno)] = [&](QDialog& d) {
            auto* s = d.findChild<QTableView*>(QLatin1String(p.siatka));
            ASSERT_NE(s, nullptr) << p.okno;
            sprawdzone.insert(p.okno);
            EXPECT_EQ(KolumnyWidoczne(*s), p.widoczne) << p.okno;
            EXPECT_EQ(KolumnySkrocone(*s), p.skrocone) << p.okno;
            EXPECT_EQ(UcieteKomorki(*s), QStringList()) << p.okno;
            EXPECT_EQ(SkroconeBezPodpowiedzi(*s), QStringList()) << p.okno;
            // The history is opened from the account list.
            if (d.objectName() == QLatin1String("frmListaRachunkow")) d.findChild<QPushButton*>(QStringLiteral("cmdHistoria"))->click();
            d.reject();
        };
    }
    for (const char* polecenie : {"mnuPrzelewy", "mnuEdycjaTransmisji", "mnuZlecenia", "mnuKontrahenci", "mnuZagraniczni",
                                  "mnuRachunki"}) {
        dialogi->odpowiedzi.clear();
        glowne.wykonaj(QLatin1String(polecenie));
    }
    EXPECT_EQ(sprawdzone.size(), std::size(przypadki));
    // A name that gave way: shortened in the list of transfers, whole in its tooltip.
    obsluga[QStringLiteral("frmListaPrzelewow")] = [&](QDialog& d) {
        auto* s = d.findChild<QTableView*>(QStringLiteral("grdDataGrid"));
        const QModelIndex i = s->model()->index(0, 3);
        EXPECT_LT(s->columnWidth(3), s->fontMetrics().horizontalAdvance(nazwa));
        const QPoint p = s->visualRect(i).center();
        QHelpEvent pytanie(QEvent::ToolTip, p, s->viewport()->mapToGlobal(p));
        QApplication::sendEvent(s->viewport(), &pytanie);
        EXPECT_EQ(QToolTip::text(), nazwa);
        QToolTip::hideText();
        d.reject();
    };
    glowne.wykonaj(QStringLiteral("mnuPrzelewy"));
}

// The operator widens a name column that gives way in the transfer list at 1024 x 768 (the
// columns wider than the grid), by dragging its edge twice: the column shows the width asked
// each time, that width is the one kept, and the list opens again with it.
TEST_F(KlawiaturaSiatekTest, AColumnTheOperatorWidensKeepsTheWidthAsked) {
    const QString nazwa = QStringLiteral("PRZEDSIĘBIORSTWO HANDLOWO-USŁUGOWE");
    sql(QStringLiteral("UPDATE Przelewy SET Nazwa_odbiorcy_1 = ?, Nazwa_odbiorcy_2 = ?, Kwota = 9999999999990000, "
                       "Rachunek_odbiorcy = '27114020040000300201355387'"),
        {nazwa, nazwa});
    const auto zapisana = [] {
        return QSettings(QStringLiteral("klient"), QStringLiteral("klient"))
            .value(QStringLiteral("Siatki/frmListaPrzelewow/grdDataGrid/Nazwa_odbiorcy_1"))
            .toInt();
    };
    shell::frmMain glowne;
    glowne.show();
    int dana = 0;
    obsluga[QStringLiteral("frmListaPrzelewow")] = [&](QDialog& d) {
        auto* s = d.findChild<QTableView*>(QStringLiteral("grdDataGrid"));
        ASSERT_EQ(s->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Kontrahent"));
        for (int przeciagniecie = 1; przeciagniecie <= 2; ++przeciagniecie) {
            dana = s->columnWidth(3) + 120;
            s->horizontalHeader()->resizeSection(3, dana);   // as a drag of the section's edge does
            QApplication::processEvents();
            EXPECT_EQ(s->columnWidth(3), dana) << przeciagniecie;
            EXPECT_EQ(zapisana(), dana) << przeciagniecie;
        }
        d.reject();
    };
    glowne.wykonaj(QStringLiteral("mnuPrzelewy"));
    obsluga[QStringLiteral("frmListaPrzelewow")] = [&](QDialog& d) {
        EXPECT_EQ(d.findChild<QTableView*>(QStringLiteral("grdDataGrid"))->columnWidth(3), dana);
        d.reject();
    };
    glowne.wykonaj(QStringLiteral("mnuPrzelewy"));
    EXPECT_EQ(zapisana(), dana);
}

// A column the operator widened until the amount left the transfer list's viewport: Ctrl+0
// on the grid gives every column its own width again, the amount back in sight, and the
// width given is forgotten, also for the next opening.
TEST_F(KlawiaturaSiatekTest, CtrlZeroGivesTheColumnsTheirOwnWidthsBack) {
    const QString klucz = QStringLiteral("Siatki/frmListaPrzelewow/grdDataGrid/Nazwa_odbiorcy_1");
    shell::frmMain glowne;
    glowne.show();
    QStringList naPoczatku;
    obsluga[QStringLiteral("frmListaPrzelewow")] = [&](QDialog& d) {
        auto* s = d.findChild<QTableView*>(QStringLiteral("grdDataGrid"));
        naPoczatku = KolumnyWidoczne(*s);
        ASSERT_TRUE(naPoczatku.contains(QStringLiteral("Kwota")));
        s->horizontalHeader()->resizeSection(3, s->viewport()->width());   // as a drag of the section's edge does
        QApplication::processEvents();
        ASSERT_FALSE(KolumnyWidoczne(*s).contains(QStringLiteral("Kwota")));
        s->setFocus();
        QTest::keyClick(s, Qt::Key_0, Qt::ControlModifier);
        QApplication::processEvents();
        s->horizontalScrollBar()->setValue(0);
        EXPECT_EQ(KolumnyWidoczne(*s), naPoczatku);
        EXPECT_FALSE(QSettings(QStringLiteral("klient"), QStringLiteral("klient")).contains(klucz));
        EXPECT_TRUE(d.isVisible());
        d.reject();
    };
    glowne.wykonaj(QStringLiteral("mnuPrzelewy"));
    obsluga[QStringLiteral("frmListaPrzelewow")] = [&](QDialog& d) {
        EXPECT_EQ(KolumnyWidoczne(*d.findChild<QTableView*>(QStringLiteral("grdDataGrid"))), naPoczatku);
        d.reject();
    };
    glowne.wykonaj(QStringLiteral("mnuPrzelewy"));
}

// Access keys that a window's design gives to two of its controls, or a menu to two of
// its items: the first press chooses one of them (the focus goes to the button, the tab
// opens, the menu item is highlighted), a second press the other, and Enter presses the
// button chosen. Nothing is typed and the window stays open.
TEST_F(KlawiaturaSiatekTest, ASharedAccessKeyChoosesOneOfItsControlsAtTheFirstPress) {
    shell::frmMain glowne;
    glowne.show();
    struct Przypadek { const char* okno; const char* polecenie; Qt::Key klawisz; QStringList wspolne; };
    const Przypadek przypadki[] = {
        {"frmListaRachunkow", "mnuRachunki", Qt::Key_E, {"cmdEdit", "cmdElixir"}},
        {"frmListaRachunkow", "mnuRachunki", Qt::Key_O, {"cmdOperatorzy", "cmdClose"}},
        {"frmZagraniczniKontrahenci", "mnuZagraniczni", Qt::Key_E, {"cmdEdit", "cmdExport"}},
        {"frmOptions", "mnuToolsOptions", Qt::Key_O, {"P&ozostałe parametry", "&Ogólne"}},
    };
    for (const Przypadek& p : przypadki) {
        QStringList wybrane;
        obsluga[QLatin1String(p.okno)] = [&](QDialog& d) {
            QApplication::setActiveWindow(&d);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            const auto wybrany = [&]() -> QString {
                if (auto* strony = d.findChild<QTabBar*>(); strony && p.wspolne.contains(strony->tabText(strony->currentIndex())))
                    return strony->tabText(strony->currentIndex());
                return d.focusWidget() ? d.focusWidget()->objectName() : QString();
            };
            const QString przed = wybrany();
            for (int i = 0; i < 2; ++i) {
                QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, p.klawisz, Qt::AltModifier);
                QApplication::processEvents();
                wybrane << wybrany();
                EXPECT_TRUE(d.isVisible()) << p.okno;
            }
            EXPECT_FALSE(p.wspolne.contains(przed)) << p.okno << " " << przed.toStdString();
            d.reject();
        };
        glowne.wykonaj(QLatin1String(p.polecenie));
        obsluga.erase(QLatin1String(p.okno));
        // Each press chose one of the two, and the two presses both of them.
        ASSERT_EQ(wybrane.size(), 2) << p.okno;
        EXPECT_TRUE(p.wspolne.contains(wybrane[0])) << p.okno << " " << wybrane.join(',').toStdString();
        EXPECT_EQ(QSet<QString>(wybrane.begin(), wybrane.end()), QSet<QString>(p.wspolne.begin(), p.wspolne.end()))
            << p.okno << " " << wybrane.join(',').toStdString();
    }
    // A menu of the main window: "Klucze &RSA" and "&Redukcja zapisów" in "Ad&ministracja".
    QApplication::setActiveWindow(&glowne);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&glowne));
    QTest::keyClick(&glowne, Qt::Key_M, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList podswietlone;
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(menu, Qt::Key_R);
        podswietlone << (menu->activeAction() ? menu->activeAction()->objectName() : QString());
    }
    EXPECT_EQ(podswietlone, (QStringList{"mnuRSA", "mnuRedukcja"}));
    QTest::keyClick(menu, Qt::Key_Escape);
}
