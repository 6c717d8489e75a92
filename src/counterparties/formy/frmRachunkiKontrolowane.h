#pragma once
// "Rachunki kontrolowane US" / "Rachunki kontrolowane US wybór": the tax offices'
// controlled accounts that the bank delivers, ordered by town or by account, searched
// by town; as a chooser it gives the chosen account (the set stays on its row).
#include <QDialog>

class QTableView;

namespace klient::db { class RecordsetModel; }

namespace klient::kontrahenci {

class frmRachunkiKontrolowane : public QDialog {
    Q_OBJECT
public:
    frmRachunkiKontrolowane(QWidget* rodzic, bool wybor);
    const QString& wybrany() const { return wybrany_; }

    void Uporzadkuj(bool wgRachunku);
    void cmdSzukaj_Click();
    void cmdWybierz_Click();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void pokazPola();
    QString wybrany_;
    bool aktywowany_ = false;
    db::RecordsetModel* model_ = nullptr;
    QTableView* siatka_ = nullptr;
};

} // namespace klient::kontrahenci
