#pragma once
// "Podaj PIN": the PIN of the client's key file before a package is enciphered or deciphered.
// The PIN is not checked here; it goes, upper-cased, to G().PinKlucza.
#include <QDialog>

class QLineEdit;

namespace klient::autoryzacja {

class frmPinRSA : public QDialog {
    Q_OBJECT
public:
    explicit frmPinRSA(QWidget* rodzic = nullptr);
    void accept() override;

private:
    QLineEdit* txtPIN_ = nullptr;
};

// Shows the prompt. True when a PIN was given (then in G().PinKlucza, upper-cased); false
// with PinKlucza empty after Anuluj, Escape or closing. The box starts with PinKlucza.
bool PodajPinKlucza(QWidget* rodzic);

} // namespace klient::autoryzacja
