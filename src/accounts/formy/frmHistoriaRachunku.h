#pragma once
// "Historia rachunku": the booked operations (rsdatWyciagi, opened by the caller) of the
// current account of rsdatRachunki over a range of dates, with the filters, searches,
// period sums, acquiring counterparties, the record view and the history export. The
// statement printouts and files of other subsystems run as its menus through
// PoleceniaHistorii(); an item without a command stays disabled.
#include <QDialog>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QAction;
class QDateEdit;
class QLineEdit;
class QMenu;
class QTableView;

namespace klient::db { class Recordset; class RecordsetModel; }

namespace klient::rachunki {

class FiltrOkna;
class Powiazania;
class SzukanieHistorii;

class frmHistoriaRachunku : public QDialog {
    Q_OBJECT
public:
    // The commands of the printouts and statement files, by menu item name
    // (mnuDrukujHistorie, mnuMT940, mnuCSV, ...), set by the program at start.
    using Polecenie = std::function<void(frmHistoriaRachunku&)>;
    static std::map<QString, Polecenie>& PoleceniaHistorii();

    explicit frmHistoriaRachunku(QWidget* rodzic = nullptr);
    ~frmHistoriaRachunku() override;
    void done(int r) override;

    // Detaches the window from rsdatWyciagi (tak) for a walk over it, or reads it again
    // for the pickers' range and attaches it (not tak).
    void EkranNieodswiezany(bool tak, bool zostawFiltr);
    void cmdOdswiez_Click();
    bool UstawFiltr(int indeks, bool zaznaczony);
    void mnuEdycja_Click();
    void mnuZapisz_Click();
    void mnuSumuj_Click();
    void mnuSzukaj(int ktore);   // 0 date, 1 amount, 2 title, 3 sender
    void mnuPozyskajKontrahentow_Click();

    QDateEdit* DTPicker1() const { return DTPicker1_; }
    QDateEdit* DTPicker2() const { return DTPicker2_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void pokazWiersz();
    void zaznaczFiltry();
    QString rachunek() const;

    db::Recordset& rs_;
    std::unique_ptr<db::RecordsetModel> model_;
    std::unique_ptr<Powiazania> pola_;
    std::unique_ptr<FiltrOkna> filtr_;
    std::unique_ptr<SzukanieHistorii> szukanie_;
    QTableView* siatka_;
    QDateEdit* DTPicker1_;
    QDateEdit* DTPicker2_;
    QAction* filtry_[9] = {};
    bool aktywowane_ = false;
};

} // namespace klient::rachunki
