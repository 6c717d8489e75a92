#pragma once
// "Podaj pin do autoryzacji": the PIN prompt of one authorizing person, used when transfers,
// currency orders or the mail are signed.
#include "authorization/PinAutoryzacji.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace klient {
namespace db { class Polaczenie; }
}

namespace klient::autoryzacja {

class frmPinAutoryzacji : public QDialog {
    Q_OBJECT
public:
    // Finds person `numer`; without a name or a PIN record it shows "Zły numer osoby
    // autoryzyjącej" and osobaZnaleziona() is false.
    frmPinAutoryzacji(db::Polaczenie& p, int numer, QWidget* rodzic = nullptr);
    bool osobaZnaleziona() const { return osoba_.znaleziona; }
    void cmdOK_Click();

private:
    db::Polaczenie& p_;
    OsobaPinu osoba_;
    QLineEdit* txtPIN_ = nullptr;
};

// Asks person `numer` for the PIN until it is right or the prompt is cancelled. True (and
// G().TekstDialogu "OK") when the PIN was accepted; false with TekstDialogu "" otherwise.
// The mail window and the signing dialog call it.
bool PodajPinAutoryzacji(QWidget* rodzic, db::Polaczenie& p, int numer);

} // namespace klient::autoryzacja
