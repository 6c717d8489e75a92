#pragma once
// "Wykaz kursów walut": the transmissions that brought a rate table, oldest first; OK,
// Enter or a double-click shows the chosen table in the text window. Works on the
// shared set of datTransmisje, filtered while the list is open; closing closes the set
// and removes the filter.
#include <QDialog>

class QTableView;

namespace klient {
namespace db {
class Polaczenie;
class Recordset;
class RecordsetModel;
}
}

namespace klient::poczta {

class frmListaKursowWalut : public QDialog {
    Q_OBJECT
public:
    explicit frmListaKursowWalut(db::Polaczenie& p, QWidget* rodzic = nullptr);
    // Shows the current row's rate table; nothing without a current row.
    void OKButton_Click();
    void done(int wynik) override;

private:
    db::Polaczenie& p_;
    db::Recordset& rs_;
    db::RecordsetModel* model_ = nullptr;
    QTableView* siatka_ = nullptr;
};

} // namespace klient::poczta
