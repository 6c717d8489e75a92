#pragma once
// The settings dialog frmOptions, "Parametry programu": six tabs of controls, each
// standing for one setting of table Parametry (Opcje.h), the last transfer and order
// numbers, the client's bank and the client header. The dialog stores nothing while
// the operator edits; "OK" checks every field and then stores all changes at once, or
// nothing and stays open; "&Anuluj" leaves the table as it was.
#include "shell/Opcje.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;

namespace klient::formy {
class DrzewoKatalogow;
}

namespace klient::shell {

class frmOptions final : public QDialog {
    Q_OBJECT
public:
    explicit frmOptions(QWidget* rodzic = nullptr);

    // Fills every settings control from the stored rows.
    void Ekran();
    // Stores the changed settings; false when a field was refused or the save failed
    // (nothing is then stored).
    bool Zapisz();

    // The controls' state as saving compares it.
    StanKontrolek stanKontrolek() const;
    bool NaglowekWczytany() const { return naglowekWczytany_; }
    bool Aktywowany() const { return aktywowany_; }

    // --- Handlers ------------------------------------------------------------------
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdDomyslne_Click();
    void cmdWczytaj_Click();
    void cmdModemy_Click();
    void cmdZmien_Click();
    void CmdZmienDaneBanku_Click();
    void Drive1_Change();
    void chkTCP_Click();
    void chkAutowyplata_Click();
    void txtTimeOut_Change();
    // Checks made when the focus leaves the control; false keeps the focus there.
    bool chkTypInterfejsu_Validate();
    bool txtCzasRedukcji_Validate();
    bool txtKatalogAutoryzacji_Validate();

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Form_Load();
    void tbsOptions_Click();
    void ustawKatalogKopii(const QString& sciezka);
    // Selects the folder in the tree with its parents open, scrolled into view.
    bool sprawdzPoleZFokusem();
    QWidget* kontrolka(const QString& nazwa) const { return kontrolki_.value(nazwa); }
    template <class T> T* dodaj(T* w, const QString& nazwa);

    // The builders of the tabs, in their order, and of their named controls.
    void zakladkaTransmisja();
    void zakladkaPrzelewy();
    void zakladkaDaneKlienta();
    void zakladkaPozostale();
    void zakladkaImportEksport();
    void zakladkaOgolne();
    QLineEdit* pole(const char* nazwa, int maks = 0, bool gwiazdki = false);
    QCheckBox* znacznik(const char* nazwa, const char* tekst);
    QComboBox* lista(const char* nazwa);

    QHash<QString, QWidget*> kontrolki_;
    QTabBar* tbsOptions_ = nullptr;
    QStackedWidget* strony_ = nullptr;
    bool bezTransmisji_ = false;       // the tab "&Transmisja" was removed

    QGroupBox* FrameTCP_ = nullptr;
    QGroupBox* FrameCOM_ = nullptr;
    QGroupBox* FrameTelefony_ = nullptr;
    QGroupBox* FramePrzelewy_ = nullptr;
    QGroupBox* FrameZlecenia_ = nullptr;
    QGroupBox* FrameKlucz_ = nullptr;
    QComboBox* Drive1_ = nullptr;
    formy::DrzewoKatalogow* Dir1_ = nullptr;
    QString katalogKopii_;
    QString fontZapisany_, fontPokazany_;   // the stored print font and the family shown for it
    const QEvent* obsluzonyKlawisz_ = nullptr;   // the key press being passed up to the parents

    OstatnieNumery numery_;
    bool naglowekWczytany_ = false;
    bool aktywowany_ = false;
};

// The fixed-pitch font families installed, offered as printer fonts.
QStringList FontyDrukarki();

} // namespace klient::shell
