#pragma once
// "Wyciąg numer": the number and booking year of a statement. It opens on the values of
// Wybrany() and returns its answer there: both 0 after "Anuluj" (or Escape); closing
// it from its title bar changes neither, so the caller goes on with what it preset.
#include <QDialog>

class QLineEdit;

namespace klient::wyciagi {

class frmNumerWyciagu : public QDialog {
    Q_OBJECT
public:
    explicit frmNumerWyciagu(QWidget* rodzic = nullptr);

    void OKButton_Click();
    void CancelButton_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLineEdit* txtNumer_;
    QLineEdit* txtRok_;
};

} // namespace klient::wyciagi
