#pragma once
// The account list "Rachunki": the operator's accounts (rsdatRachunki, opened by the
// caller) with their balances, from which the card, the history, the operators, the
// deletion, the list file, the printouts and the history export of one account or all
// are reached. Its current row is the current account of every window it opens.
#include <QDialog>
#include <QString>

#include <memory>

class QLineEdit;
class QMenu;
class QTableView;
class QKeyEvent;

namespace klient::db { class Recordset; class RecordsetModel; }

namespace klient::rachunki {

class Powiazania;

class frmListaRachunkow : public QDialog {
    Q_OBJECT
public:
    explicit frmListaRachunkow(QWidget* rodzic = nullptr);
    ~frmListaRachunkow() override;
    void done(int r) override;

    // The kind of batch statement file chosen by the last file menu (kept for the program's life).
    static QString& TypPliku();

    // The commands, also for the keys and the tests.
    void cmdEdit_Click();
    void cmdHistoria_Click();
    void cmdDelete_Click();
    void cmdOperatorzy_Click();
    void cmdZapisz_Click();
    void cmdWyciagi_Click();
    void cmdFiltr_Click();
    void mnuRachunki_Click(bool zOpisem);
    void mnuOperacjeAll_Click();
    void WszystkieWyciagi(bool wedlugKwoty);
    void sortuj(int kolumna);

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool pusta() const;
    bool brakRachunkow();
    void OdswiezListe();
    void pokazWiersz();
    bool klawisz(QKeyEvent* e);
    void plik(const QString& typ);

    db::Recordset& rs_;
    std::unique_ptr<db::RecordsetModel> model_;
    std::unique_ptr<Powiazania> pola_;
    QTableView* siatka_;
    QLineEdit* txtIdentyfikator_;
    QLineEdit* txtSaldo_;
    QString przyblizoneDla_;   // the account whose approximate balance txtSaldo_ shows
    int kolumnaSortowania_ = 5;
    bool tylkoJawne_ = false;
    QString zawezenie_;
};

} // namespace klient::rachunki
