#pragma once
// The main window frmMain: a strip across the screen holding the menu bar, the
// request toolbar tbTelvano and the status bar. Every function of the program is
// started from its menus and toolbar; closing it ends the program.
//
// The menus and the toolbar are built from two tables (GlowneOkno.cpp): each menu
// entry names its handler, and an entry whose handler is empty belongs to a window
// not built yet: it is shown, disabled. Enabling a command is one line of the table.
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

class frmMain;
using Obsluga = void (frmMain::*)();

// One entry of the menu bar: a command, a submenu or a separator.
struct PozycjaMenu {
    const char* nazwa;      // control name; nullptr for a separator
    const char* rodzic;     // the menu it stands in; nullptr for the bar itself
    const char* tekst;      // caption, access keys included
    const char* skrot;      // shortcut ("F4"), or nullptr
    bool znacznik;          // carries a check mark, set at start
    Obsluga obsluga;        // command, or what a submenu does when it opens; nullptr: not built yet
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
    // A command of another subsystem, a free function over the window.
    template <void (*F)(QWidget*)> void polecenie() { F(this); }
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

    // --- Handlers -------------------------------------------------------------
    void mnuSkrypt_Otwarcie();
    void mnuArchiwum_Otwarcie();
    void mnuFilePageSetup_Click();
    void mnuFileExit_Click();
    void mnuViewToolbar_Click();
    void mnuViewStatusBar_Click();
    void mnuDomyslne_Click();
    void mnuBazaBankow_Click();
    void mnuDziennik_Click();
    void mnuRedukcja_Click();
    void mnuKompakt_Click();
    void mnuHelpContents_Click();
    void mnuHelpSearchForHelpOn_Click();
    void mnuWersje_Click();
    void mnuHelpAbout_Click();
    // Requests for the next transmission and the settings dialog (ZadaniaOkna.cpp).
    void mnuKursy_Click();
    void mnuGielda_Click();
    void mnuPobierzBazeBankow_Click();
    void mnuAktualizujKontrahentow_Click();
    void mnuAktualizujExe_Click();
    void mnuToolsOptions_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void zbudujMenu();
    void zbudujPasek();
    void Form_Load();
    void Form_Unload();
    void pokazModalnie(QDialog& okno);
    void brakPomocy();

    QToolBar* tbTelvano_ = nullptr;
    QStatusBar* sbStatusBar_ = nullptr;
    QActionGroup* grupa_ = nullptr;
    bool zamkniete_ = false;
};

} // namespace klient::shell
