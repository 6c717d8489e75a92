#pragma once
// "Wybierz operatora": one operator from the list of all; and "Rachunek dostępny dla
// operatorów": the operators who may use one account.
#include <QDialog>

#include <memory>
#include <optional>

class QTableView;

namespace klient {
namespace db { class Polaczenie; class Recordset; class RecordsetModel; }
}

namespace klient::autoryzacja {

class frmWybierzOperatora : public QDialog {
    Q_OBJECT
public:
    explicit frmWybierzOperatora(db::Polaczenie& p, QWidget* rodzic = nullptr);
    ~frmWybierzOperatora() override;
    std::optional<int> wybrany() const { return wybrany_; }
    void accept() override;

private:
    std::unique_ptr<db::Recordset> rs_;
    std::unique_ptr<db::RecordsetModel> model_;
    std::optional<int> wybrany_;
};

// The chosen operator's number, or nullopt when the chooser was cancelled.
std::optional<int> WybierzOperatora(QWidget* rodzic, db::Polaczenie& p);

class frmOperatorzyRachunku : public QDialog {
    Q_OBJECT
public:
    frmOperatorzyRachunku(db::Polaczenie& p, qint64 nrRach, const QString& rachunek, QWidget* rodzic = nullptr);
    ~frmOperatorzyRachunku() override;
    void cmdDodaj_Click();
    void cmdUsun_Click();
    db::Recordset& operatorzy() { return *rs_; }

private:
    void OdswiezOperatorow(int numer);
    db::Polaczenie& p_;
    qint64 nrRach_;
    QString rachunek_;
    std::unique_ptr<db::Recordset> rs_;
    std::unique_ptr<db::RecordsetModel> model_;
    QTableView* siatka_ = nullptr;
};

} // namespace klient::autoryzacja
