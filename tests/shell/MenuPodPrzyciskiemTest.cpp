// The menus that pop up under a window's button, over every list window the program opens:
// each opens by its button's access key, and while it is open it takes the arrows, Enter
// and Escape itself; the list behind does not move and no window of its own opens.
#include "OknaProgramu.h"
#include "common/formy/MenuPrzycisku.h"
#include "shell/formy/GlowneOkno.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace klient;
using namespace klient::test;

namespace {

std::string nazwaMenu(const QWidget& okno, const QObject& o) {
    return (okno.objectName() + QLatin1Char('/') + o.objectName()).toStdString();
}

class MenuPodPrzyciskiemTest : public OknaProgramuTest {
protected:
    // Every menu of a window shown that stands alone (in no menu bar and no other menu): the
    // ones under a button, and those under nothing.
    void poOtwarciu(QDialog& d) override {
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (formy::menuPodPrzyciskiem(*b)) podPrzyciskiem.insert(nazwaMenu(d, *b));
        for (QMenu* m : d.findChildren<QMenu*>()) {
            if (!m->menuAction()->associatedObjects().isEmpty()) continue;
            bool podPrzyciskiemM = false;
            for (QPushButton* b : d.findChildren<QPushButton*>()) podPrzyciskiemM = podPrzyciskiemM || formy::menuPodPrzyciskiem(*b) == m;
            if (!podPrzyciskiemM) samotne.insert(nazwaMenu(d, *m));
        }
    }

    std::set<std::string> podPrzyciskiem, samotne;
};

struct PrzypadekMenu {
    const char* okno;
    const char* polecenie;   // the main window's command that opens it
    const char* przycisk;
    Qt::Key klawisz;         // the button's access key
    const char* pierwsza;    // the menu's first entry
    QStringList okna;        // the windows that entry opens itself
};

} // namespace

TEST_F(MenuPodPrzyciskiemTest, EveryMenuUnderAButtonTakesTheArrowsEnterAndEscape) {
    // Rows enough below the first for a key that reached the list to move it.
    for (const char* n : {"ADAM NOWAK", "BOLESŁAW PRUS"})
        wstaw(QStringLiteral("Kontrahenci"), {{"Identyfikator", n}, {"Nazwa_1", n}, {"Typ", 0}});
    for (const char* n : {"ANNA SMITH", "BOB SMITH"})
        wstaw(QStringLiteral("Kontrahenci"), {{"Identyfikator", n}, {"Nazwa_1", n}, {"Typ", 2}});
    shell::frmMain glowne;
    glowne.show();

    // Every list window, and those opened from their buttons.
    obsluga[QStringLiteral("frmListaRachunkow")] = [&](QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("cmdHistoria"))->click();
        d.reject();
    };
    obsluga[QStringLiteral("frmAutoryzacje")] = [&](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("OKButton"))->click(); };
    for (const char* polecenie :
         {"mnuRachunki", "mnuPrzelewy", "mnuZlecenia", "mnuKontrahenci", "mnuZagraniczni", "mnuDatafrmLista_operatorow",
          "mnuAutoryzacje", "mnuEdycjaTransmisji", "mnuUrzadSkarbowy", "mnuBazaBankow", "mnuDziennik", "mnuListaUs",
          "mnuFormularzeUS", "mnuKursyWalut", "mnuPrzelewyWszystkie", "mnuZleceniaWszystkie", "mnuToolsOptions"}) {
        dialogi->odpowiedzi.clear();
        glowne.wykonaj(QLatin1String(polecenie));
    }
    obsluga.clear();

    const PrzypadekMenu przypadki[] = {
        {"frmKontrahenci", "mnuKontrahenci", "cmdSzukaj", Qt::Key_K, "mnuKontrahetna", {"frmSzukajKontrahenta"}},
        {"frmKontrahenci", "mnuKontrahenci", "cmdWczytaj", Qt::Key_I, "mnuDBFKontrah", {}},
        {"frmZagraniczniKontrahenci", "mnuZagraniczni", "cmdWczytaj", Qt::Key_I, "mnuPlikTxt", {}},
        {"frmListaRachunkow", "mnuRachunki", "cmdDrukuj", Qt::Key_D, "mnuOperacjeAll", {"frmPodajZakresDat"}},
        {"frmListaRachunkow", "mnuRachunki", "cmdMT940", Qt::Key_M, "mnuMT940zaOkres", {"frmSIMPAll"}},
        {"frmListaRachunkow", "mnuRachunki", "cmdElixir", Qt::Key_E, "mnuElixirMasowe", {"frmSIMPAll"}},
    };
    std::set<std::string> wTabeli;
    for (const PrzypadekMenu& p : przypadki) wTabeli.insert(std::string(p.okno) + '/' + p.przycisk);
    EXPECT_EQ(podPrzyciskiem, wTabeli);
    EXPECT_EQ(samotne, std::set<std::string>{});

    for (const PrzypadekMenu& p : przypadki) {
        const std::string gdzie = std::string(p.okno) + '/' + p.przycisk;
        bool sprawdzone = false;
        obsluga[QLatin1String(p.okno)] = [&](QDialog& d) {
            QApplication::setActiveWindow(&d);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d)) << gdzie;
            auto* lista = d.findChild<QAbstractItemView*>(QStringLiteral("grdDataGrid"));
            ASSERT_NE(lista, nullptr) << gdzie;
            lista->setFocus();
            ASSERT_GE(lista->model()->rowCount(), 2) << gdzie;
            const int wiersz = lista->currentIndex().row();
            auto* przycisk = d.findChild<QPushButton*>(QLatin1String(p.przycisk));
            ASSERT_NE(przycisk, nullptr) << gdzie;
            // Opened by its access key as the operator presses it: the key goes to the
            // window's focus, the button clicks on the next turn. A key that the window's
            // design gives to two buttons ("&Edycja", "&Elixir-O") moves the focus to one
            // of them at each press; Enter then presses the one reached.
            const auto otworz = [&]() -> QMenu* {
                for (int i = 0; i < 2 && !QApplication::activePopupWidget(); ++i) {
                    QTest::keyClick(d.focusWidget(), p.klawisz, Qt::AltModifier);
                    if (przycisk->isDown()) QTest::qWaitFor([przycisk] { return !przycisk->isDown(); });
                    else if (d.focusWidget() == przycisk) QTest::keyClick(przycisk, Qt::Key_Return);
                }
                return qobject_cast<QMenu*>(QApplication::activePopupWidget());
            };
            QMenu* menu = otworz();
            ASSERT_NE(menu, nullptr) << gdzie << ": the access key opened no menu";
            EXPECT_EQ(menu, formy::menuPodPrzyciskiem(*przycisk)) << gdzie;
            EXPECT_EQ(menu->activeAction(), nullptr) << gdzie;
            QStringList wybrane;
            QObject::connect(menu, &QMenu::triggered, &d, [&](QAction* a) { wybrane << a->objectName(); });
            const auto okna = pokazane.size();
            // The keys reach the window the operator types in: it hands them to the open menu.
            QTest::keyClick(d.windowHandle(), Qt::Key_Down);
            ASSERT_NE(menu->activeAction(), nullptr) << gdzie << ": Down highlighted nothing";
            EXPECT_EQ(menu->activeAction()->objectName(), QLatin1String(p.pierwsza)) << gdzie;
            EXPECT_EQ(lista->currentIndex().row(), wiersz) << gdzie << ": Down moved the list";
            QTest::keyClick(d.windowHandle(), Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_EQ(wybrane, QStringList{QLatin1String(p.pierwsza)}) << gdzie;
            EXPECT_EQ(pokazane.mid(int(okna)), p.okna) << gdzie;
            EXPECT_EQ(lista->currentIndex().row(), wiersz) << gdzie << ": Enter moved the list";
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << gdzie;
            EXPECT_TRUE(d.isVisible()) << gdzie;

            QApplication::setActiveWindow(&d);
            lista->setFocus();
            menu = otworz();
            ASSERT_NE(menu, nullptr) << gdzie;
            QTest::keyClick(d.windowHandle(), Qt::Key_Escape);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << gdzie << ": Escape left the menu open";
            EXPECT_TRUE(d.isVisible()) << gdzie << ": Escape closed the window";
            EXPECT_EQ(lista->currentIndex().row(), wiersz) << gdzie;
            EXPECT_EQ(wybrane.size(), 1) << gdzie;
            sprawdzone = true;
            d.reject();
        };
        dialogi->odpowiedzi.clear();
        glowne.wykonaj(QLatin1String(p.polecenie));
        obsluga.erase(QLatin1String(p.okno));
        EXPECT_TRUE(sprawdzone) << gdzie;
    }
}

// "Przelewy > &Wczytaj przelewy" reached by its letter, which "Zaznacz do &wysłania" shares:
// each press only moves the highlight to the next entry with the letter, as a shared key
// does; Enter or Right then opens the kinds of file, the first highlighted, and Left goes
// back. Nothing is read until a kind is chosen.
TEST_F(MenuPodPrzyciskiemTest, WczytajPrzelewyByItsLetterShowsItsKinds) {
    shell::frmMain glowne;
    glowne.show();
    bool sprawdzone = false;
    obsluga[QStringLiteral("frmListaPrzelewow")] = [&](QDialog& d) {
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QTest::keyClick(d.focusWidget(), Qt::Key_P, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
        auto* przelewy = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(przelewy, nullptr);
        auto* rodzaje = przelewy->findChild<QMenu*>(QStringLiteral("mnuWczytaj"));
        ASSERT_NE(rodzaje, nullptr);
        const auto pliki = dialogi->proponowane.size();
        const auto klawisz = [&](Qt::Key k) {
            QTest::keyClick(d.windowHandle(), k);
            QApplication::processEvents();
        };
        const auto podswietlone = [](QMenu* m) {
            return m->activeAction() ? m->activeAction()->objectName() : QString();
        };
        // The letter goes round the two entries press after press, never showing the kinds
        // even for a moment: a menu that comes and goes leaves the pointer's crossing events
        // behind, which took the highlight away at the next press.
        int pokazane = 0;
        QObject::connect(rodzaje, &QMenu::aboutToShow, rodzaje, [&] { ++pokazane; });
        for (int i = 0; i < 3; ++i) {
            klawisz(Qt::Key_W);
            ASSERT_EQ(QApplication::activePopupWidget(), przelewy) << i;
            EXPECT_EQ(podswietlone(przelewy), QStringLiteral("mnuMark")) << i;
            klawisz(Qt::Key_W);
            ASSERT_EQ(QApplication::activePopupWidget(), przelewy) << "the letter opened the kinds";
            EXPECT_EQ(przelewy->activeAction(), rodzaje->menuAction()) << i;
            EXPECT_FALSE(rodzaje->isVisible());
        }
        EXPECT_EQ(pokazane, 0);
        for (Qt::Key otwiera : {Qt::Key_Return, Qt::Key_Right}) {
            klawisz(otwiera);
            ASSERT_EQ(QApplication::activePopupWidget(), rodzaje) << QKeySequence(otwiera).toString().toStdString();
            EXPECT_TRUE(rodzaje->isVisible());
            EXPECT_EQ(podswietlone(rodzaje), QStringLiteral("mnuElixir"));
            EXPECT_EQ(dialogi->proponowane.size(), pliki);
            klawisz(Qt::Key_Left);
            ASSERT_EQ(QApplication::activePopupWidget(), przelewy);
            EXPECT_EQ(przelewy->activeAction(), rodzaje->menuAction());
        }
        EXPECT_EQ(dialogi->proponowane.size(), pliki);
        for (int i = 0; i < 2 && QApplication::activePopupWidget(); ++i) QTest::keyClick(d.windowHandle(), Qt::Key_Escape);
        QApplication::processEvents();
        sprawdzone = true;
        d.reject();
    };
    glowne.wykonaj(QStringLiteral("mnuPrzelewy"));
    EXPECT_TRUE(sprawdzone);
}
