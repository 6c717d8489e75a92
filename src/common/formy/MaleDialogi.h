#pragma once
// The five small modal dialogs that any form uses to ask for one thing. None takes
// arguments: the caller sets TytulDialogu, TekstDialogu, DataOd, DataDo or TrybOkna
// in G(), shows the dialog through PokazModalnie, and reads the answer from the same
// values; an empty TekstDialogu (TrybOkna 0 for frmDajTekst) means cancelled.
#include <QDate>
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace klient::formy {

class DrzewoKatalogow;

// Condition on Data_wyslania covering the days `od` to `do_` (both included), in the
// form the lists splice into their WHERE part: dates as 'yyyy-MM-dd' text.
QString WarunekZakresuDat(const QDate& od, const QDate& do_);
// A date as the dialogs hand it back in TekstDialogu.
QString DataJakoTekst(const QDate& d);

// One line of text: caption TytulDialogu, text TekstDialogu all selected.
// OK: TekstDialogu = the text; Anuluj or Escape: TekstDialogu = "".
class frmPytanie : public QDialog {
    Q_OBJECT
public:
    explicit frmPytanie(QWidget* rodzic = nullptr);
    void accept() override;
    void reject() override;
private:
    QLineEdit* txtPytanie_;
};

// Text of at most TrybOkna characters (0 = no limit); caption "Wprowadź dane", frame
// caption TytulDialogu. OK: TekstDialogu = the text; Anuluj: TrybOkna = 0, TekstDialogu kept.
class frmDajTekst : public QDialog {
    Q_OBJECT
public:
    explicit frmDajTekst(QWidget* rodzic = nullptr);
    void accept() override;
    void reject() override;
protected:
    void showEvent(QShowEvent* e) override;
private:
    QLineEdit* txtTekst_;
};

// A date: caption TekstDialogu (then emptied), picker from DataOd.
// OK: TekstDialogu = the date as text, DataOd = the date; Anuluj: TekstDialogu stays "".
class frmPodajDate : public QDialog {
    Q_OBJECT
public:
    explicit frmPodajDate(QWidget* rodzic = nullptr);
    void accept() override;
private:
    QDateEdit* DTPicker1_;
};

// A date range: caption TytulDialogu, pickers from DataOd and DataDo; TekstDialogu is
// emptied on opening. OK refuses an end before the start; otherwise TekstDialogu = the
// range condition, DataOd and DataDo = the dates.
class frmPodajZakresDat : public QDialog {
    Q_OBJECT
public:
    explicit frmPodajZakresDat(QWidget* rodzic = nullptr);
    void accept() override;
private:
    QDateEdit* Data1_;
    QDateEdit* Data2_;
};

// A folder: starts at TekstDialogu; OK gives the chosen folder ending in "/",
// Anuluj gives "".
class frmWybierzKatalog : public QDialog {
    Q_OBJECT
public:
    explicit frmWybierzKatalog(QWidget* rodzic = nullptr);
    void accept() override;
    void reject() override;
    QString biezacyKatalog() const { return biezacy_; }
protected:
    bool eventFilter(QObject* o, QEvent* e) override;
private:
    void przejdzDo(const QString& katalog);
    void zaladuj();
    bool wpisanyKatalog();   // false: no such folder, the list's one comes back
    QString start_;
    QString biezacy_;
    QComboBox* Drive1_;
    DrzewoKatalogow* Dir1_;
    QLineEdit* txtKatalog_;
};

// The common frame of the small dialogs: fixed size, no minimise or maximise button.
void UstawOknoStale(QDialog& okno);

} // namespace klient::formy
