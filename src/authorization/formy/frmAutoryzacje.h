#pragma once
// "Wybierz ": the pattern set to edit (the general set or an account's own), with the
// creation and removal of per-account sets; and "Wzorce autoryzacji przelewów", the editor of
// one set: its persons and combinations.
#include "authorization/ZestawyWzorcow.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QTableView;
class QTableWidget;

namespace klient {
namespace db { class Polaczenie; class Recordset; class RecordsetModel; }
}

namespace klient::autoryzacja {

// The account chooser of the accounts' subsystem: the chosen account's number and internal
// number, or nullopt when cancelled. Until one is installed "&Dodaj rachunek" does nothing.
using WyborRachunku = std::function<std::optional<std::pair<QString, qint64>>(QWidget* rodzic)>;
void ustawWyborRachunku(WyborRachunku wybor);

// The printout of a pattern set's table (the persons of `nrRach`, titled with the account
// text); until one is installed "&Drukuj" stays disabled.
using WydrukWzorcow = std::function<void(db::Polaczenie& p, qint64 nrRach, const QString& rachunek)>;
void ustawWydrukWzorcow(WydrukWzorcow wydruk);

class frmAutoryzacje : public QDialog {
    Q_OBJECT
public:
    explicit frmAutoryzacje(db::Polaczenie& p, QWidget* rodzic = nullptr);
    const std::vector<PozycjaZestawu>& zestawy() const { return lista_; }
    void cmdDodajRachunek_Click();
    void cmdUsunRachunek_Click();
    void OKButton_Click();

private:
    void pokazListe(int wiersz);
    int biezacy() const;
    db::Polaczenie& p_;
    std::vector<PozycjaZestawu> lista_;
    QTableWidget* DataGrid1_ = nullptr;
};

class frmDostepneAutoryzacje : public QDialog {
    Q_OBJECT
public:
    frmDostepneAutoryzacje(db::Polaczenie& p, qint64 nrRach, const QString& nazwa, QWidget* rodzic = nullptr);
    ~frmDostepneAutoryzacje() override;

    db::Recordset& osoby() { return *rs_; }
    // A double-click on the grid's cell: combination columns 2 to 21, the flag "N" column 22.
    void DataGrid1_DblClick(int kolumna);
    void cmdNowy_Click();
    void cmdEdycja_Click();
    void cmdUsun_Click();
    void cmdZmianaHasla_Click();
    void cmdKopiuj_Click();
    void mnuWczytajWzorce_Click();
    void cmdDrukuj_Click();

private:
    int numerBiezacego() const;
    void OdswiezListe();
    void pokazOsobe(int numer);
    QString wybierzPlikPin(bool nowy);
    db::Polaczenie& p_;
    qint64 nrRach_;
    std::unique_ptr<db::Recordset> rs_;
    std::unique_ptr<db::RecordsetModel> model_;
    QTableView* DataGrid1_ = nullptr;
};


} // namespace klient::autoryzacja
