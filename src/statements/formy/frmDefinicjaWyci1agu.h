#pragma once
// "Plik definiowany": the template of the user-defined statement record, with the list
// of its symbols. OK stores the template as typed (and journals a changed one); Anuluj
// and the title bar store nothing. Enter starts a new line of the template; Escape does
// nothing.
#include <QDialog>

class QPlainTextEdit;

namespace klient::wyciagi {

class frmDefinicjaWyci1agu : public QDialog {
    Q_OBJECT
public:
    explicit frmDefinicjaWyci1agu(QWidget* rodzic = nullptr);
    void OKButton_Click();

    static constexpr int MaksDlugosc = 120;

private:
    QPlainTextEdit* Text1_;
    QString przyOtwarciu_;
};

} // namespace klient::wyciagi
