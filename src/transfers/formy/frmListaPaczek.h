#pragma once
// The package list ("Lista paczek") and the package name dialog ("Nazwa paczki"), thin
// forms over the package commands of Paczki.h and the shared result set rsdatPaczki.
// The list hands the chosen package back through TrybOkna, TekstDialogu, RachunekPaczki
// and PaczkaPlac; in an archive view it only lists, sums and chooses.
#include "transfers/OknaListy.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace klient::db { class RecordsetModel; class Recordset; }

namespace klient::przelewy {

class frmListaPaczek : public QDialog {
    Q_OBJECT
public:
    explicit frmListaPaczek(OknaListy okna, QWidget* rodzic = nullptr);
    void done(int r) override;

private:
    void OdswiezPaczki();
    void wierszZmieniony();
    void cmdDodaj_Click();
    void cmdUsun_Click();
    void cmdSumuj_Click();
    void cmdIdentyfikator_Click();
    void cmdZamknijPaczke_Click();
    void cmdOK_Click();
    bool Combo1_Validate();
    bool eventFilter(QObject* o, QEvent* e) override;
    qint64 biezacy() const;
    void naNumer(qint64 numer);
    template <class F> void polecenie(const char* nazwa, F f);

    OknaListy okna_;
    db::RecordsetModel* model_ = nullptr;
    QTableView* DataGrid1_ = nullptr;
    QComboBox* Combo1_ = nullptr;
};

class frmNazwaPaczki : public QDialog {
    Q_OBJECT
public:
    // Works on the current row of rsdatPaczki; TekstDialogu in: the name, out: the edited
    // name or "" when cancelled.
    explicit frmNazwaPaczki(OknaListy okna, QWidget* rodzic = nullptr);
    void accept() override;
    void reject() override;

private:
    void Check1_Click();
    void cmdZmien_Click();

    OknaListy okna_;
    QLineEdit* txtPytanie_ = nullptr;
    QCheckBox* Check1_ = nullptr;
    QLineEdit* txtRachunekGlowny_ = nullptr;
    QPushButton* cmdZmien_ = nullptr;
};

// Shows the package list modally (the transfer list's "Paczki").
void PokazListePaczek(QWidget* rodzic, const OknaListy& okna);

} // namespace klient::przelewy
