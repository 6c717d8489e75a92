#pragma once
// "Wczytywanie z pliku tekstowego": the separator and the columns of a separated
// counterparty file, then its import into the domestic counterparties.
#include <QDialog>

namespace klient::kontrahenci {

class frmCSV : public QDialog {
    Q_OBJECT
public:
    explicit frmCSV(QWidget* rodzic = nullptr);
    void cmdOK_Click();
};

} // namespace klient::kontrahenci
