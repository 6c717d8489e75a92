#pragma once
// "Szukaj kontrahenta" (by the first, then the second name line) and "Szukaj
// identyfikator kontrahenta" (by the identifier): the list's current row follows what
// the operator types; OK keeps the row found, Anuluj and Esc go back to the row that
// was current at opening. The tick "search anywhere in the field" is remembered under
// "Szukaj kontrahenta od początku nazwy" (set when absent).
#include <QDialog>

#include "db/Recordset.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace klient::kontrahenci {

class frmSzukajKontrahenta : public QDialog {
    Q_OBJECT
public:
    frmSzukajKontrahenta(db::Recordset& rs, bool identyfikator, QWidget* rodzic = nullptr);

    void accept() override;
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString pole() const;
    QString opis(const db::Recordset& r) const;
    void szukaj(const QString& tekst);
    void PokazSasiednie();
    void przesun(bool wDol);

    db::Recordset& rs_;
    bool identyfikator_;
    db::Zakladka zachowany_;
    bool tickPrzyOtwarciu_ = true;
    bool aktywowany_ = false;
    QLineEdit* txtTekst_ = nullptr;
    QLabel* lbl_[3] = {};
    QCheckBox* chkGwiazdka_ = nullptr;
};

} // namespace klient::kontrahenci
