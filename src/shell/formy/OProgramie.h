#pragma once
// The About box frmAbout, with its hidden entrance to the emergency data
// administration console frmAdmin: a day code typed on the icon, a click on the
// icon, and right 1. The console runs one SQL statement typed by the operator on
// the shared connection after one of the two access codes is given.
#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace klient::shell {

// The day code of the hidden entrance for a date: the word of the installation
// followed by the month plus the day of the month modulo the installation's divisor.
QString KodDnia(const QDate& dzien);

// The two access codes of the console (installation settings) and the statement each
// one proposes; "" for any other text (the comparison is exact).
QString PolecenieDlaKodu(const QString& kod);

// The character a key adds to the key buffer of the About box.
QChar ZnakKlawisza(int klawisz, Qt::KeyboardModifiers modyfikatory);

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* rodzic = nullptr);

    // The key buffer: at most the last 7 characters typed on the icon.
    const QString& bufor() const { return bufor_; }
    void picIcon_KeyDown(int klawisz, Qt::KeyboardModifiers modyfikatory);
    void picIcon_Click();
    void cmdSysInfo_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLabel* picIcon_ = nullptr;
    QString bufor_;
};

class frmAdmin : public QDialog {
    Q_OBJECT
public:
    explicit frmAdmin(QWidget* rodzic = nullptr);

    void txtHaslo_LostFocus();
    void cmdOK_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLineEdit* txtHaslo_ = nullptr;
    QPlainTextEdit* txtPolecenie_ = nullptr;
};

} // namespace klient::shell
