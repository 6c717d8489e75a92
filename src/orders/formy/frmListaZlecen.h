#pragma once
// frmListaZlecen: the currency orders of the shared result set rsdatZlecenia, which the
// opener has run on one view (the queue prepared for sending, or an archive view), in a
// grid with the current order's details below, sortable by a column header, with the
// commands on the orders: add, edit, delete, mark for sending, sign, copy back into the
// queue and print.
#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QLineEdit;
class QTableView;

namespace klient::db { class Polaczenie; class Recordset; class RecordsetModel; }

namespace klient::zlecenia {

// The windows and printouts the list opens, replaceable in tests.
struct OknaListyZlecen {
    std::function<void(QWidget* lista, db::Recordset& rs)> edytor;        // frmZlecenie, modal
    std::function<void(QWidget* lista, db::Recordset& rs, int slot)> podpis;   // the signing dialog
    std::function<void(const db::Recordset& rs)> drukujZlecenie;
    std::function<void(db::Recordset& rs, const QString& tytul)> drukujListe;
};
OknaListyZlecen OknaListyZlecenProgramu();

class frmListaZlecen : public QDialog {
    Q_OBJECT
public:
    explicit frmListaZlecen(QWidget* rodzic = nullptr, OknaListyZlecen okna = OknaListyZlecenProgramu());
    ~frmListaZlecen() override;

    void mnuRefresh_Click();
    void mnuAdd_Click();
    void mnuEdit_Click();
    void mnuDel_Click();
    void mnuMark_Click();
    void mnuAutor1_Click() { autoryzuj(1); }
    void mnuAutor2_Click() { autoryzuj(2); }
    void mnuPrzeniesDoKolejki_Click();
    void mnuDrukuj1Zlecenie_Click();
    void mnuDrukujListe_Click();
    void mnuDrukujWszystkie_Click();
    void cmdFirst_Click();
    void cmdLast_Click();
    void cmdNext_Click();
    void cmdPrevious_Click();
    // A click on the header of grid column `c` (0 to 5).
    void grdDataGrid_HeadClick(int c);

    QString naglowek(int c) const;

protected:
    void done(int r) override;

private:
    void budujMenu();
    void budujSzczegoly();
    void UstawPrzyciski();
    void UstawNaglowki(int k, bool malejaco);
    void Edycja();
    void autoryzuj(int slot);
    bool klawisz(class QKeyEvent* e);
    bool jestBiezace() const;
    void pokazBiezace();
    void Form_Unload();
    QString etykieta(const char* procedura) const;

    db::Polaczenie& p_;
    db::Recordset& rs_;
    OknaListyZlecen okna_;
    std::unique_ptr<db::RecordsetModel> model_;
    QTableView* grdDataGrid_ = nullptr;
    QString ZapytanieBazowe_;
    int KolumnaSortowania_ = 0;
    std::array<QString, 6> naglowki_;
    std::vector<std::pair<QLineEdit*, QString>> txtFields_;   // box and its column
    QLineEdit* Text1_ = nullptr;
    bool zamkniete_ = false;
};

// Shows the list modally over `rodzic` on the view the opener has run.
void PokazListeZlecen(QWidget* rodzic, OknaListyZlecen okna = OknaListyZlecenProgramu());

} // namespace klient::zlecenia
