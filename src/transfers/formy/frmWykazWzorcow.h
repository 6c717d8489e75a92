#pragma once
// The template windows: the list of template sets ("Wykaz wzorców przelewów") and the
// template transfers of one set ("Przelewy we wzorcu:"), thin forms over Wzorce.h. They
// work beside the transfer list: the current transfer they copy and the transfers they
// create belong to its result set rsdatPrzelewy.
#include "transfers/OknaListy.h"

#include <QDialog>

#include <memory>

class QDateEdit;
class QLineEdit;
class QTableView;

namespace klient::db { class RecordsetModel; class Recordset; }

namespace klient::przelewy {

class frmWykazWzorcow : public QDialog {
    Q_OBJECT
public:
    explicit frmWykazWzorcow(OknaListy okna, QWidget* rodzic = nullptr);
    void done(int r) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void cmdDodaj_Click();
    void cmdUsun_Click();
    void cmdNazwa_Click();
    void cmdPokaz_Click();
    void odswiez(qint64 numer);

    OknaListy okna_;
    db::RecordsetModel* model_ = nullptr;
    QTableView* DataGrid1_ = nullptr;
};

class frmPrzelewyWzorcowe : public QDialog {
    Q_OBJECT
public:
    frmPrzelewyWzorcowe(OknaListy okna, qint64 numer, const QString& nazwa, QWidget* rodzic = nullptr);
    ~frmPrzelewyWzorcowe() override;
    void done(int r) override;
    db::Recordset& wzorce();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mnuDodajBiezacy_Click();
    void mnuUsunPrzelew_Click();
    void mnuUstawKwote_Click();
    void mnuUstawTytul_Click();
    void mnuUstawDate_Click();
    void wyslij(bool wszystkie);
    void otworz(qint64 naNr);
    void pokazWiersz();
    void zapiszPanel();
    void tytul();
    template <class F> void polecenie(const char* nazwa, F f);

    OknaListy okna_;
    qint64 numer_;
    QString TytulWzorca;
    struct Dane;
    std::unique_ptr<Dane> d_;
    db::RecordsetModel* model_ = nullptr;
    QTableView* DataGrid1_ = nullptr;
    QLineEdit* pola_[14] = {};
    QDateEdit* DTPicker1_ = nullptr;
};

// "Wykaz wzorców" (Ctrl+F3 of the transfer list, "Wzorce" of the editors).
void PokazWykazWzorcow(QWidget* rodzic, const OknaListy& okna);
// "Utwórz wzorzec z przelewów w oknie" (Ctrl+F4): right 6, a name, the question, the new
// set from every transfer of the window, then its template transfers window.
void UtworzWzorzecZOkna(QWidget* rodzic, const OknaListy& okna);

} // namespace klient::przelewy
