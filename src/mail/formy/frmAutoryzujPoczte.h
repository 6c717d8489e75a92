#pragma once
// "Autoryzuj pocztę": the choice of the person who signs the mail, from the persons of
// the general set (only they can sign a mail).
#include <QDialog>

#include <memory>

class QTableView;

namespace klient {
namespace db {
class Polaczenie;
class Recordset;
class RecordsetModel;
}
}

namespace klient::poczta {

class frmAutoryzujPoczte : public QDialog {
    Q_OBJECT
public:
    explicit frmAutoryzujPoczte(db::Polaczenie& p, QWidget* rodzic = nullptr);
    ~frmAutoryzujPoczte() override;
    // The chosen person's number; 0 when nobody was chosen.
    int wybrany() const { return wybrany_; }
    // OK: a row without a name or a PIN record, or no row at all, is refused with
    // "Zły numer osoby autoryzującej" and the dialog stays.
    void cmdOK_Click();

private:
    std::unique_ptr<db::Recordset> rs_;
    std::unique_ptr<db::RecordsetModel> model_;
    int wybrany_ = 0;
};

// Shows the dialog; the chosen person's number, or 0 when cancelled.
int WybierzOsobePoczty(QWidget* rodzic, db::Polaczenie& p);

} // namespace klient::poczta
