#pragma once
// "Generacja kluczy RSA": the old and the new password of the key file, the key number, and
// a new client key pair made by the bridge library.
#include <QDialog>

class QLineEdit;

namespace klient::autoryzacja {

class frmKluczeRSA : public QDialog {
    Q_OBJECT
public:
    explicit frmKluczeRSA(QWidget* rodzic = nullptr);
    void OKButton_Click();
    // The first path tried for the key file.
    static QString PierwszaSciezka();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool staryKluczDobry();
    bool noweHasloDobre();
    QLineEdit* txtOld_ = nullptr;
    QLineEdit* txtNew_ = nullptr;
    QLineEdit* txtNew2_ = nullptr;
    QLineEdit* txtNumer_ = nullptr;
};


} // namespace klient::autoryzacja
