#pragma once
// The kind dialog of a new transfer ("Uwaga" / "Wybierz typ przelewu"): the chosen kind
// goes back in TrybOkna and RodzajPrzelewu; TrybOkna stays 0 when nothing was chosen.
#include <QDialog>

class QRadioButton;

namespace klient::przelewy {

class frmWyborTypuPrzelewu : public QDialog {
    Q_OBJECT
public:
    explicit frmWyborTypuPrzelewu(QWidget* rodzic = nullptr);

    // Option1(i), as the original control array numbers them.
    QRadioButton* opcja(int i) const { return Option1_[i]; }

private:
    void cmdOK_Click();
    QRadioButton* Option1_[8] = {};
};

} // namespace klient::przelewy
