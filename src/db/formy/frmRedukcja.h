#pragma once
// "Redukcja zapisów": the administrator deletes chosen kinds of records of a period,
// and may clear the bank directory and the counterparties. The work is done by
// RedukcjaZapisow; the dialog reads its controls and shows what is still to do.
#include "db/Migracja.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QPushButton;

namespace klient::db {

class frmRedukcja : public QDialog {
    Q_OBJECT
public:
    explicit frmRedukcja(DoDziennikaFn doDziennika, QWidget* parent = nullptr);

    void cmdOK_Click();

private:
    DoDziennikaFn doDziennika_;
    QDateEdit* DTPicker0;
    QDateEdit* DTPicker1;
    QCheckBox* chbPrzelewy;
    QCheckBox* chbPrzelewyOdrzucone;
    QCheckBox* chbZlecenia;
    QCheckBox* chbTransmisje;
    QCheckBox* chbWyciagi;
    QCheckBox* chbDziennik;
    QCheckBox* chkBanki;
    QCheckBox* chkKontrahenci;
    QPushButton* cmdOK;
    QPushButton* cmdAnuluj;
};

} // namespace klient::db
