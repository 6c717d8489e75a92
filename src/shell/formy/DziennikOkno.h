#pragma once
// frmDziennik ("Rejestr zmian"): the change journal in a grid, the first entry of a
// given day, and a printout of the entries of a date range. It changes no journal row.
#include <QDate>
#include <QDialog>

class QTableView;

namespace klient::db { class RecordsetModel; class Recordset; }

namespace klient::shell {

// The printout lines, 106 characters each.
QString LiniaDziennikaRamka();
QString LiniaDziennikaNaglowek();
QString LiniaDziennika(const QString& data, const QString& czas, const QString& operatorNr, const QString& tresc);

// Prints the page header and the rows of `rs` (ordered by date) dated `od` to `do_`,
// 61 rows a page, on the installed printer. The cursor of `rs` is left where it ends.
// When the header cannot be printed (its failure already reported) nothing more is.
void DrukujDziennik(db::Recordset& rs, const QDate& od, const QDate& do_);

class frmDziennik : public QDialog {
    Q_OBJECT
public:
    // rsdatDziennik must be open.
    explicit frmDziennik(QWidget* rodzic = nullptr);
    ~frmDziennik() override;

    void cmdSzukaj_Click();
    void cmdDrukuj_Click();
    void cmdOdswiez_Click();

    QTableView* siatka() const { return grdDataGrid_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void pokazBiezacy();
    void szerokosciKolumn();

    QTableView* grdDataGrid_ = nullptr;
    db::RecordsetModel* model_ = nullptr;
};

} // namespace klient::shell
