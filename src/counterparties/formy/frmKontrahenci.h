#pragma once
// "Baza kontrahentów": the domestic counterparties over the shared result set of
// datKontrahenci (kind "0"), with its editor, searches, files and, opened with
// TrybWyboru, the chooser of the order editors.
#include "counterparties/formy/ListaOkno.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace klient::kontrahenci {

class frmKontrahenci : public ListaOkno {
    Q_OBJECT
public:
    // `nazwaOdbiorcy`: in chooser mode the list stands on the first counterparty whose
    // first name line equals it.
    explicit frmKontrahenci(QWidget* rodzic = nullptr, const QString& nazwaOdbiorcy = QString());

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdUpdate_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void cmdPrzelew_Click();
    void cmdSumuj_Click();
    void cmdWybierz_Click();
    void szukajNazwy();
    void szukajIdentyfikatora();
    void szukajPola(int klawisz);   // Qt::Key_F5, F6, F7
    void RefreshK();
    void UstawTryb(bool przegladanie);

    void done(int r) override;

protected:
    bool klawisz(QKeyEvent* e) override;
    bool edycja() const override { return edycja_ || nowy_; }
    void anulujEdycje() override { cmdCancel_Click(); }
    void poZmianieWiersza() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void zbuduj();
    void menuPlikow();
    void pokazPola();
    void poOpuszczeniu(QObject* o);
    void import(const QString& etykieta, const std::function<QString(const QString&)>& czytaj,
                const QString& filtr, const QString& nazwa);
    void eksport(const QString& etykieta, const std::function<void(const QString&)>& pisz, const QString& filtr,
                 const QString& nazwa);

    QLineEdit* txt(const char* nazwa) const;
    QPushButton* cmd(const char* nazwa) const;

    bool edycja_ = false;
    bool nowy_ = false;
    bool pustaPrzyDodaniu_ = false;
    qint64 zapamietany_ = -1;          // number of the row current when the edit began
    QString kryteriumPowrotu_;         // NIP the cancel returns to
    QString tytulSprawdzony_;
    bool sprawdzanie_ = false;
    QCheckBox* chkSprzeciw_ = nullptr;
    QLabel* Label6_ = nullptr;
    QMenu* mnuSzukaj_ = nullptr;
    QMenu* mnuWczytaj_ = nullptr;
};

} // namespace klient::kontrahenci
