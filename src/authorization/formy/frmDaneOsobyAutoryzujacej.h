#pragma once
// "Dane osoby autoryzującej": who an authorizing person is, and the folder of the person's
// pin.dat. The short name is typed only for a new person.
#include "authorization/ZestawyWzorcow.h"

#include <QDialog>
#include <map>

class QComboBox;
class QLineEdit;

namespace klient::autoryzacja {

class frmDaneOsobyAutoryzujacej : public QDialog {
    Q_OBJECT
public:
    frmDaneOsobyAutoryzujacej(db::Polaczenie& p, int numer, bool nowa, QWidget* rodzic = nullptr);
    // The short name after OK; "" after Anuluj.
    const QString& nazwa() const { return nazwa_; }
    void accept() override;

private:
    QLineEdit* pole(const char* nazwa) const { return pola_.at(nazwa); }
    db::Polaczenie& p_;
    int numer_;
    QString nazwa_;
    std::map<std::string, QLineEdit*> pola_;
    QComboBox* Combo1_ = nullptr;
};

} // namespace klient::autoryzacja
