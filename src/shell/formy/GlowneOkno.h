#pragma once
// The main window frmMain: a strip across the screen holding the menu bar, the
// request toolbar tbTelvano and the status bar. Every function of the program is
// started from its menus and toolbar; closing it ends the program.
//
// The menus and the toolbar are built from two tables (GlowneOkno.cpp): each menu
// entry points at its command, a free function of the subsystem that owns it
// (<folder>/formy/Polecenia.h), and an entry without one belongs to a window not built
// yet: it is shown, disabled. Enabling a command is one line of the table.
#include "common/formy/Polecenie.h"

#include <QMainWindow>
#include <QSettings>

#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;

namespace klient::shell {


// One entry of the menu bar: a command, a submenu or a separator.
struct PozycjaMenu {
    const char* nazwa;      // control name; nullptr for a separator
    const char* rodzic;     // the menu it stands in; nullptr for the bar itself
    const char* tekst;      // caption, access keys included
    const char* skrot;      // shortcut ("F4"), or nullptr
    bool znacznik;          // carries a check mark, set at start
    formy::Polecenie polecenie;  // command, or what a submenu does when it opens; nullptr: not built yet
};

// One button of the toolbar, in index order; a separator has no key.
struct PrzyciskPaska {
    const char* tekst;
    const char* klucz;
    const char* podpowiedz;
    const char* obraz;      // picture key in imlSkrypt
    bool grupa;             // one of the group buttons 1 to 7
    const char* polecenie;  // the menu command it runs
};

const std::vector<PozycjaMenu>& MenuGlowne();
const std::vector<PrzyciskPaska>& PrzyciskiPaska();

// Window placement in twips, as kept in the per-user settings.
inline constexpr int TwipyNaPiksel = 15;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* rodzic = nullptr);
    ~frmMain() override;

    // The design-time caption, before the window name and the operator are added.
    static QString PodpisProjektowy() { return QStringLiteral("Klient - terminal programu Telvano"); }

    // The action of a menu entry, by control name (nullptr when there is none).
    QAction* akcja(const QString& nazwa) const;
    QMenu* menu(const QString& nazwa) const;
    // The toolbar's action for a button key.
    QAction* przycisk(const QString& klucz) const;

    // Runs the command of a menu entry, as a click does (nothing when it is disabled).
    void wykonaj(const QString& nazwa);
    // The toolbar dispatch: runs the command of the button with this key.
    void tbTelvano_ButtonClick(const QString& klucz);

    // Refreshes the request marks of the toolbar captions and the menu.
    void OdnowPasek();

    // The per-user store of the window placement ("Settings" group).
    static QSettings ustawieniaOkna();

    // --- The window's own commands ----------------------------------------------
    void mnuSkrypt_Otwarcie();
    void mnuArchiwum_Otwarcie();
    void mnuFilePageSetup_Click();
    void mnuFileExit_Click();
    void mnuViewToolbar_Click();
    void mnuViewStatusBar_Click();
    void mnuDomyslne_Click();
    // The settings switched by a menu mark (ZadaniaOkna.cpp).
    void mnuAktualizujKontrahentow_Click();
    void mnuAktualizujExe_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void zbudujMenu();
    void zbudujPasek();
    void Form_Load();
    void Form_Unload();
    void uruchom(formy::Polecenie p);

    QToolBar* tbTelvano_ = nullptr;
    QStatusBar* sbStatusBar_ = nullptr;
    QActionGroup* grupa_ = nullptr;
    bool zamkniete_ = false;
};

} // namespace klient::shell
