#pragma once
// "Baza kontrahentów do zleceń zagranicznych": the foreign counterparties over the
// shared result set of datKontrahenci (kind "2"), their editor and files, and the
// chooser of the currency-order editor.
#include "counterparties/formy/ListaOkno.h"

class QLineEdit;
class QPushButton;

namespace klient::db { class Polaczenie; }
namespace klient::formy { class PoleWieluLinii; }

namespace klient::kontrahenci {

class frmZagraniczniKontrahenci : public ListaOkno {
    Q_OBJECT
public:
    explicit frmZagraniczniKontrahenci(QWidget* rodzic = nullptr, const QString& nazwaOdbiorcy = QString());

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdZapisz_Click();
    void cmdCancel_Click();
    void cmdTytul_Click();
    void cmdWybierz_Click();
    void cmdExport_Click();
    void mnuExport_Click();
    void mnuPlikTxt_Click();
    void szukajNazwy();
    void UstawTryb(bool przegladanie);
    void RefreshZK();


protected:
    bool klawisz(QKeyEvent* e) override;
    bool edycja() const override { return edycja_ || nowy_; }
    void anulujEdycje() override { cmdCancel_Click(); }
    void poZmianieWiersza() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void pokazPola();
    QLineEdit* txt(const char* n) const;
    formy::PoleWieluLinii* nazwaBanku() const;          // txtNazwaBanku, in several lines
    QString tekstPola(const char* n) const;             // a one-line box or the bank name
    void ustawPole(const char* n, const QString& tekst);
    QPushButton* cmd(const char* n) const;
    void eksport(const QString& etykieta, const QString& nazwa, int (*pisz)(db::Polaczenie&, const QString&));

    bool edycja_ = false;
    bool nowy_ = false;
    bool pustaPrzyDodaniu_ = false;
    qint64 zapamietany_ = -1;
};

} // namespace klient::kontrahenci
