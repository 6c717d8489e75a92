#pragma once
// frmZlecenie, "Zlecenie dewizowe": one currency order, the current row of the order
// list's result set, shown in browse mode (moving through the list's rows, printing) or
// edited (a new order, or an existing one after "&Modyfikuj") and saved or cancelled.
// The mode comes from NowyRekord and EdycjaRekordu, the view from ListaDoWyslania.
#include "orders/ZlecenieDewizowe.h"

#include <QDialog>
#include <QVariantMap>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace klient::db { class Polaczenie; class Recordset; }
namespace klient::formy { class PoleWieluLinii; }

namespace klient::zlecenia {

// The windows the editor opens, replaceable in tests.
struct OknaEdytora {
    // The debit-account chooser over the operator's accounts: sets WybranyRachunek
    // ("" when cancelled) and NazwaNadawcy1..4.
    std::function<void(QWidget* okno)> wyborRachunku;
    // The foreign counterparty chooser: the chosen counterparty's row, or nothing.
    std::function<std::optional<QVariantMap>(QWidget* okno, const QString& nazwaOdbiorcy)> wyborKontrahenta;
    // Prints the current order.
    std::function<void(const db::Recordset& rs)> drukuj;
};
// The program's own windows.
OknaEdytora OknaEdytoraZlecen();

class frmZlecenie : public QDialog {
    Q_OBJECT
public:
    frmZlecenie(db::Polaczenie& p, db::Recordset& rs, QWidget* rodzic = nullptr, OknaEdytora okna = OknaEdytoraZlecen());
    ~frmZlecenie() override;

    void PokazZlecenie();
    void UstawPrzyciskiEdycji();

    void cmdZapisz_Click();
    void cmdUpdate_Click();
    void cmdCancel_Click();
    void cmdClose_Click();
    void cmdKontrahenci_Click();
    void cmdDrukuj_Click();
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;

private:
    void budujBeneficjenta(QWidget* w);
    void budujKwote(QWidget* w);
    void budujBank(QWidget* w);
    void budujPrzyciski();
    void Form_Load();
    bool klawisz(QKeyEvent* e);
    bool trybEdycji() const;
    void pokazPola();
    void wpiszPola();
    bool sprawdzRachunek();
    bool sprawdzDate();
    bool przyjmijZnakKwoty(const QString& znak) const;
    QString etykieta(const char* procedura) const;

    db::Polaczenie& p_;
    db::Recordset& rs_;
    OknaEdytora okna_;
    bool aktywowane_ = false;
    bool brakRachunkow_ = false;

    std::array<QLineEdit*, 4> txtOdbiorca_{};
    std::array<QLineEdit*, 3> txtTytulem_{};
    std::array<QLineEdit*, 2> txtZrodla_{};
    std::array<QLineEdit*, 5> txtUwagi_{};
    std::array<QRadioButton*, 3> optKoszty_{};   // BEN, OUR, SHA
    QRadioButton* optNormalny_ = nullptr;
    QRadioButton* optPrzyspieszony_ = nullptr;
    QLineEdit* txtKwota_ = nullptr;
    QLineEdit* txtWaluta_ = nullptr;
    QComboBox* cboRachunek_WN_ = nullptr;
    QLineEdit* txtBankLinia1_ = nullptr;
    formy::PoleWieluLinii* txtBankLinia2_ = nullptr;
    QLineEdit* txtRachunek_Ma_ = nullptr;
    QLineEdit* txtData_ = nullptr;
    QLineEdit* txtCzas_ = nullptr;
    std::array<QLineEdit*, 2> txtAutoryzacja_{};
    QLineEdit* txtDataPrzygotowania_ = nullptr;
    QLineEdit* txtNumerZlecenia_ = nullptr;
    std::array<QLineEdit*, 2> txtNrTransmisji_{};
    QLineEdit* txtStatus_ = nullptr;
    QPushButton* cmdKontrahenci_ = nullptr;
    QPushButton* cmdFirst_ = nullptr;
    QPushButton* cmdPrevious_ = nullptr;
    QPushButton* cmdNext_ = nullptr;
    QPushButton* cmdLast_ = nullptr;
    QPushButton* cmdUpdate_ = nullptr;
    QPushButton* cmdZapisz_ = nullptr;
    QPushButton* cmdDrukuj_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    std::vector<QWidget*> kolejnosc_;   // the tab order of the fields
};

// Shows the editor modally over the list `rodzic` on the current row of `rs`.
void PokazZlecenie(QWidget* rodzic, db::Polaczenie& p, db::Recordset& rs, OknaEdytora okna = OknaEdytoraZlecen());

} // namespace klient::zlecenia
