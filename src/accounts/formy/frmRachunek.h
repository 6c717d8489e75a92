#pragma once
// The account card "Edycja rachunku": every stored detail of the current account of
// rsdatRachunki; an operator with right 21 changes its identifier, confidential flag,
// sender-name and description lines. Its navigation moves the list's current row.
#include <QDialog>

#include <memory>

class QKeyEvent;
class QLineEdit;
class QCheckBox;

namespace klient::db { class Recordset; }

namespace klient::rachunki {

class Powiazania;

class frmRachunek : public QDialog {
    Q_OBJECT
public:
    explicit frmRachunek(QWidget* rodzic = nullptr);
    ~frmRachunek() override;
    void reject() override;
    bool edycja() const { return edycja_; }

    void cmdModyfikuj_Click();
    void cmdZapisz_Click();
    void cmdAnuluj_Click();

private:
    void UstawTryb(bool podglad);
    void pokaz();
    void PokazSrodki();
    void przesun(int ruch);
    bool klawisz(QKeyEvent* e);

    db::Recordset& rs_;
    std::unique_ptr<Powiazania> pola_;
    QLineEdit* txtIdentyfikator_;
    QCheckBox* chkPoufne_;
    QLineEdit* txtMoj_[4];
    QLineEdit* txtOpis_[4];
    QLineEdit* txtSaldoBiezace_;
    bool edycja_ = false;
};

} // namespace klient::rachunki
