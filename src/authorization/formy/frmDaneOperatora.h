#pragma once
// "Dane użytkownika programu": the editor of one operator: login name, description, key
// file, rights 1 to 24 and the password. Browse mode shows the row; "&Modyfikuj" opens it
// for editing, "&Zapisz" stores it, "&Anuluj" drops the changes and shows the row as it
// stands now. A save refused because another terminal changed the row since it was read
// leaves the editor open with the changes typed. Operator 1 (the supervisor) may only
// change the password.
#include "authorization/Operatorzy.h"

#include <QDialog>

#include <array>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace klient {
namespace db { class Polaczenie; }
}

namespace klient::autoryzacja {

class frmDaneOperatora : public QDialog {
    Q_OBJECT
public:
    // `numer` empty: a new operator (edit mode) with the next free number.
    frmDaneOperatora(db::Polaczenie& p, std::optional<int> numer, QWidget* rodzic = nullptr);

    bool edycja() const { return edycja_; }
    bool zapisano() const { return zapisano_; }
    int numer() const { return o_.Numer; }

    void cmdEdit_Click();
    void cmdUpdate_Click();
    void cmdCancel_Click();
    void cmdWszystko_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void pokaz();
    void UstawPrzyciski();
    void UstawPola();

    db::Polaczenie& p_;
    Operator o_;
    bool nowy_ = false;
    bool edycja_ = false;
    bool zapisano_ = false;
    QLineEdit* txtNumer_ = nullptr;
    QLineEdit* txtOperator_ = nullptr;
    QLineEdit* txtOpis_ = nullptr;
    QLineEdit* txtPlikHasla_ = nullptr;
    QLineEdit* txtHaslo1_ = nullptr;
    QLineEdit* txtHaslo2_ = nullptr;
    std::array<QCheckBox*, LiczbaPraw> chkFields_{};
    QPushButton* cmdEdit_ = nullptr;
    QPushButton* cmdUpdate_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdWszystko_ = nullptr;
};

} // namespace klient::autoryzacja
