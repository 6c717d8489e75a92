#pragma once
// The debit-account chooser: a small modal dialog over the operator's account list
// (rsdatRachunki) in which the operator picks one account. The answer is left in the
// program-wide values of the transfers core (WybranyRachunek, empty when nothing was
// chosen, WybranyNrRach, WalutaWybranegoRachunku, PoufnyWybranyRachunek, NazwaNadawcy1
// to 4). TrybOkna chooses the mode (5: the receiving account of an own-account
// transfer; 0: "Wskaż rachunek"; else a debit account), RodzajPrzelewu "SplitPayment"
// adds its checks on OK.
#include <QDialog>
#include <QString>

#include <memory>
#include <optional>

class QLineEdit;
class QTableView;

namespace klient::db { class Recordset; class RecordsetModel; }

namespace klient::rachunki {

class Powiazania;

class frmWyborRachunkuWN : public QDialog {
    Q_OBJECT
public:
    explicit frmWyborRachunkuWN(QWidget* rodzic = nullptr);
    ~frmWyborRachunkuWN() override;
    void accept() override;
    void reject() override;
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void pokazWiersz();
    bool klawisz(class QKeyEvent* e);

    db::Recordset& rs_;
    int tryb_;
    std::unique_ptr<db::RecordsetModel> model_;
    std::unique_ptr<Powiazania> pola_;
    QTableView* siatka_;
    QLineEdit* txtIdentyfikator_;
    QLineEdit* txtSaldo_;
    QString saldoRachunku_;
};

// Shows the chooser in the mode of TrybOkna over `rachunki` (the operator's list, open),
// as the new-transfer procedure calls it; `zRachunku` is the debit account in target mode.
void WyborRachunkuDlaPrzelewu(db::Recordset& rachunki, const QString& zRachunku);

// Opens the operator's list when it is closed, shows the chooser in mode `trybOkna` and
// answers the chosen account, or nothing when cancelled.
std::optional<QString> wybierzRachunek(QWidget* rodzic, int trybOkna);

} // namespace klient::rachunki
