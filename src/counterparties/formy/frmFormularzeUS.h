#pragma once
// "Lista formularzy Urzędów Skarbowych": the tax forms that the bank delivers, for
// reference. The set of datPITY is opened when closed and left open.
#include <QDialog>

namespace klient::kontrahenci {

class frmFormularzeUS : public QDialog {
    Q_OBJECT
public:
    explicit frmFormularzeUS(QWidget* rodzic = nullptr);
};

} // namespace klient::kontrahenci
