#pragma once
// The read-only views of one operation, twins: "Edycja historii rachunku" over the
// history's result set (rsdatWyciagi) and "Edycja operacji biezacych" over the current
// operations (rsdatBiezace). They step through their owner's set, print the operation
// on the bank's transfer form and make its PDF confirmation.
#include <QDialog>

#include <memory>

class QLineEdit;

namespace klient::db { class Recordset; }

namespace klient::rachunki {

class Powiazania;

class frmEdycjaOperacji : public QDialog {
    Q_OBJECT
public:
    enum class Rodzaj { Ksiegowana, Biezaca };
    frmEdycjaOperacji(Rodzaj rodzaj, db::Recordset& rs, QWidget* rodzic = nullptr);
    ~frmEdycjaOperacji() override;

    void przesun(int ruch);
    void cmdDrukuj_Click();

private:
    void pokaz();

    Rodzaj rodzaj_;
    db::Recordset& rs_;
    std::unique_ptr<Powiazania> pola_;
    QLineEdit* txtRodzaj_ = nullptr;
};

} // namespace klient::rachunki
