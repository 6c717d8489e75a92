#pragma once
// "Autoryzuj": an authorizing person chosen in the grid proves himself with the PIN and
// signs, in the opener's slot, the rows of the opener's list that the chosen scope selects.
#include "authorization/Podpisywanie.h"

#include <QDialog>

#include <array>
#include <memory>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QTableView;

namespace klient {
namespace db { class Polaczenie; class Recordset; class RecordsetModel; }
}

namespace klient::autoryzacja {

class frmAutoryzujPrzelewy : public QDialog {
    Q_OBJECT
public:
    // `lista`: the opener's result set over `Przelewy` (przelewy) or `Zlecenia`, with its
    // current row; `kod`: the code of its current row for a person.
    frmAutoryzujPrzelewy(db::Polaczenie& p, db::Recordset& lista, int slot, bool przelewy, KodPodpisu kod,
                         QWidget* rodzic = nullptr);
    ~frmAutoryzujPrzelewy() override;

    // False when another signing dialog is loaded ("Uwaga trwa autoryzacja" was shown) or
    // nothing is signed in this installation: the dialog is then not shown.
    bool gotowy() const { return gotowy_; }
    int IlePodpisalem() const { return ile_; }
    void cmdOK_Click();

    // The columns of the list its code is made of (Podpisywanie::kolumnyKodu).
    QStringList kolumnyKodu;

private:
    db::Polaczenie& p_;
    db::Recordset& lista_;
    int slot_;
    bool przelewy_;
    KodPodpisu kod_;
    bool gotowy_ = false;
    bool zajety_ = false;
    int ile_ = 0;
    std::unique_ptr<db::Recordset> osoby_;
    std::unique_ptr<db::RecordsetModel> model_;
    QTableView* DataGrid1_ = nullptr;
    std::array<QRadioButton*, 6> Opt_{};
    QCheckBox* cboSzybka_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
};

// Signs transfers of the transfer list's result set `lista` in slot 1 or 2 (the dialog
// shown modally over `rodzic`). Returns the number of transfers signed.
int PodpiszPrzelewy(QWidget* rodzic, db::Polaczenie& p, db::Recordset& lista, int slot);
// The same for any list: currency orders pass przelewy false and their own code, with the
// columns it is made of.
int PodpiszListe(QWidget* rodzic, db::Polaczenie& p, db::Recordset& lista, int slot, bool przelewy, KodPodpisu kod,
                 const QStringList& kolumnyKodu);

} // namespace klient::autoryzacja
