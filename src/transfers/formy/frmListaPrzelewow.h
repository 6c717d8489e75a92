#pragma once
// The transfer list window: the queue prepared for sending or an archive view, over the
// shared result set rsdatPrzelewy, which its opener has run on the query parts in G().
// A grid with a detail panel, the menus of the list's commands (marking, deleting,
// tranches and packages, archive operations, sums, filters, sorting, templates) and the
// keys of the old window: Enter edits, Delete deletes, Space marks, Insert adds, Escape
// closes; Home, End, Up, Down, Page Up and Page Down move (with Ctrl to the ends).
//
// The commands are the headless functions of this folder; the window catches their
// failures at its boundary ("<caption> <command> "), and refreshes after a failure
// the error handler explains (a row changed by another user). Windows of other parts of
// the program come in through OknaListy; commands whose window is not given stay
// disabled (the printouts, the file readers and writers, signing). F2 draws the current
// transfer as a bank form.
#include "transfers/OknaListy.h"
#include "transfers/Transze.h"
#include "transfers/ZapytanieListy.h"

#include <QDialog>

#include <functional>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QTableView;
class QToolBar;

namespace klient::db { class RecordsetModel; class Recordset; class Polaczenie; }

namespace klient::przelewy {

class frmListaPrzelewow : public QDialog {
    Q_OBJECT
public:
    explicit frmListaPrzelewow(OknaListy okna, QWidget* rodzic = nullptr);
    ~frmListaPrzelewow() override;

    // The refresh every command calls: re-runs the query, keeps the current transfer.
    void mnuRefresh_Click();
    // The number of copies the copies dialog chose (printing).
    int IleMamDrukowac = 2;

    QAction* akcja(const QString& nazwa) const;   // a menu item by its name (mnuMark, ...)
    const ZapytanieListy& zapytanie() const { return zapytanie_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    QAction* dodaj(QMenu* menu, const char* nazwa, const QString& tekst, std::function<void()> f,
                   const QKeySequence& skrot = QKeySequence());
    // Runs a command at the window's error boundary; refreshes when `odswiez` or when the
    // error handler explains the failure.
    void polecenie(const char* nazwa, const std::function<void()>& f, bool odswiez = false);
    void zbudujMenu();
    void wierszZmieniony();
    void pierwszaAktywacja();
    void ustawFiltr(int slot);
    void przelaczFiltr(int slot, Warunek w);
    void brakFiltru();
    void naglowek(int kolumna);
    void zmianaPaczki(const ZmianaPaczki& z);
    void nowy(int tryb, const QString& rodzaj);
    void mnuAddPrzelew_Click();
    void mnuEdit_Click();
    void mnuDrukujJedenPrzelew_Click();
    void mnuDrukujWszystkiePrzelewy_Click();
    void nawigacja(int klawisz, bool ctrl);
    void ustawTytul();

    db::Recordset& rs() const;
    db::Polaczenie& baza() const;

    OknaListy okna_;
    ZapytanieListy zapytanie_;
    db::RecordsetModel* model_ = nullptr;
    QTableView* grdDataGrid_ = nullptr;
    QToolBar* tbToolBar_ = nullptr;
    QLineEdit* txtFields_[25] = {};
    QCheckBox* chkPaczka_ = nullptr;
    QCheckBox* chkZamkniete_ = nullptr;
    QLineEdit* txtWRealizacji_ = nullptr;
    QMenu* mnuFiltr_ = nullptr;

    void ustawKolumny();

    QString TytulBazowy;
    QString nazwaPaczki_;
    bool TylkoWlasne = false;
    bool EdycjaTrwa = false;
    bool Aktywowano = false;
    bool OstrzezonoOSaldzie = false;
    bool doWyslania_ = false;
};

// Shows the list modally over the result set its opener ran (the opener's `pokazListe`).
void PokazListePrzelewow(QWidget* rodzic, const OknaListy& okna);

} // namespace klient::przelewy
