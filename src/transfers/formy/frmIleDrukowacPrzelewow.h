#pragma once
// "Uwaga" / "Ilość kopii wydruku": how many copies of a transfer to print. The bank form
// offers 1 and 2 copies, the text order 2 and 4.
#include <QDialog>

class QRadioButton;

namespace klient::przelewy {

class frmIleDrukowacPrzelewow : public QDialog {
    Q_OBJECT
public:
    // `formatka`: the bank form is printed (setting "Nowa formatka"); `poprzednio`: the
    // count to preselect (the larger option when it equals it).
    frmIleDrukowacPrzelewow(bool formatka, int poprzednio, QWidget* rodzic = nullptr);

    // The chosen number of copies; 0 when cancelled.
    int ile() const { return ile_; }
    QRadioButton* opcja(int i) const { return Option1_[i]; }

private:
    int n_;
    int ile_ = 0;
    QRadioButton* Option1_[2] = {};
};

// Shows the dialog modally and answers the chosen count (0 cancelled).
int IleDrukowac(bool formatka, int poprzednio, QWidget* rodzic);

} // namespace klient::przelewy
