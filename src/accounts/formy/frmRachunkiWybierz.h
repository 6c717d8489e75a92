#pragma once
// "Wskaż rachunki": the operator ticks several of his accounts (rsdatRachunkiZaznacz,
// opened by the caller). The ticks are written at once and outlive the dialog; TrybOkna
// is 1 after OK, 0 otherwise.
#include <QDialog>

#include <memory>

class QTableView;

namespace klient::db { class Recordset; class RecordsetModel; }

namespace klient::rachunki {

class frmRachunkiWybierz : public QDialog {
    Q_OBJECT
public:
    explicit frmRachunkiWybierz(QWidget* rodzic = nullptr);
    ~frmRachunkiWybierz() override;
    void accept() override;

    void Zaznacz();
    void ZaznaczWszystkie(bool zaznacz);

private:
    void OdswiezListe();

    std::unique_ptr<db::RecordsetModel> model_;
    QTableView* siatka_;
};

} // namespace klient::rachunki
