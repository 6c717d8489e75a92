#pragma once
// The batch statement files of all the operator's accounts: the range of booking dates,
// the output folder and the options, kept per kind of file in the settings; OK starts
// the writer of the kind and closes the dialog when it has finished.
#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace klient::wyciagi {

class frmSIMPAll : public QDialog {
    Q_OBJECT
public:
    // `typPliku`: "SIMP", "Elixir masowe", "MPS210", "Elixir All", "Elixir All 2",
    // "MT940PiFirma", "MT940" (any text the dialog does not know: "MT940").
    explicit frmSIMPAll(const QString& typPliku, QWidget* rodzic = nullptr);
    void accept() override;
    // Every way out (OK's end, Anuluj, the title bar) keeps the per-account folder
    // choice while it is offered.
    void done(int wynik) override;

    QString Sciezka;
    QString NazwaInstancji;
    bool PokazNazweOkna = false;
    bool PokazKatalogi = false;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool zapisz();   // false: the run did not end (the account choice closed without OK)
    bool zapiszMT940(QStringList& nieZapisane);
    void powiedzOKoncu(const QStringList& nieZapisane);
    bool zapiszElixir();

    QString typ_;
    QString kluczDaty_;
    QString kluczSciezki_;
    QDateEdit* DTPickerOd_;
    QDateEdit* DTPickerDo_;
    QLineEdit* Dir1_;
    QLineEdit* txtPlik_;
    QCheckBox* Check1_;
    QCheckBox* chkKatalogi_;
};

// Shows the dialog for the kind chosen in the account list, owned by the active window.
void WyciagiWszystkich(const QString& typPliku);

} // namespace klient::wyciagi
