#pragma once
// "Czekaj": the wait for the dial-up connection. Opening it starts the dialler on the
// entry of "TCP program"; every two seconds it asks whether the connection is up, and
// closes a moment after it is. "Anuluj" (the default button), Escape and the close box
// end the wait; there is no time limit.
#include <QDialog>

class QTimer;

namespace klient::transmisja {

class frmCzekajNaTcp : public QDialog {
    Q_OBJECT
public:
    explicit frmCzekajNaTcp(QWidget* rodzic = nullptr, int odstepMs = 2000);
    QTimer& timer() const { return *Timer1_; }
protected:
    void showEvent(QShowEvent* e) override;
private:
    void Timer1_Timer();
    QTimer* Timer1_;
    bool wybrano_ = false;
};

// ZapewnijPolaczenie with this window as the wait, owned by `rodzic`.
bool ZapewnijPolaczenieZOknem(QWidget* rodzic, bool tcp);

} // namespace klient::transmisja
