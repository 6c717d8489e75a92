#pragma once
// "Transmisja danych": one transmission with the bank. The window prepares the outgoing
// package once per transmission (a PIN asked again reuses it), runs the session and shows what it reports; it closes when
// the answer is processed, when the operator cancels, or when the session cannot start.
#include "transmission/Sesja.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace klient::transmisja {

class frmTransmisja : public QDialog {
    Q_OBJECT
public:
    frmTransmisja(UstawieniaSesji ustawienia, UslugiTransmisji uslugi, PrzebiegTransmisji& przebieg,
                  QWidget* rodzic = nullptr);
    ~frmTransmisja() override;

    Sesja& sesja() { return *sesja_; }

    void reject() override;   // Escape, "&Anuluj" and closing: the closing question applies
    void done(int wynik) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void zbuduj();
    void aktywuj();
    void koniecSesji(Sesja::Koniec k);
    void przedKrokiemObrobki(int krok);
    // The processing ended without applying the answer: the window says that the session
    // is over and what becomes of the answer, and its button closes it.
    void sesjaZakonczona();
    // The bank's answer of this transmission is kept and waits for its processing.
    bool odpowiedzCzeka();
    // The window grows to show the whole of a text that wraps.
    void pokazCalyTekst();
    void postep(QProgressBar* pasek, QLabel* procent, QLabel* licznik, int wartosc, int maks);

    UstawieniaSesji ustawienia_;
    UslugiTransmisji uslugi_;
    PrzebiegTransmisji& przebieg_;
    Sesja* sesja_ = nullptr;
    bool aktywowano_ = false;
    bool zamykane_ = false;
    bool zamkniete_ = false;
    bool przerwacObrobke_ = false;    // Anuluj or Escape while the answer is processed
    bool zamknijPoObrobce_ = false;   // the operator stopped the processing

    QLabel* Label3_ = nullptr;
    QProgressBar* ProgressBar1_ = nullptr;
    QLabel* lblProcentWY_ = nullptr;
    QLabel* lblUp_ = nullptr;
    QProgressBar* ProgressBar2_ = nullptr;
    QLabel* lblProcentWE_ = nullptr;
    QLabel* lblDown_ = nullptr;
    QLabel* lblObrobka_ = nullptr;
    QProgressBar* ProgressBar3_ = nullptr;
    QLabel* lblRozkaz_ = nullptr;
    QLabel* lblOdpowiedz_ = nullptr;
    QLabel* Animation1_ = nullptr;
    QLabel* lblKoniec_ = nullptr;   // what follows a session whose answer was not applied
    bool odpowiedzZachowana_ = false;   // the session ended with the bank's answer kept for its processing
    QPushButton* cmdRetry_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QLabel* panelStatus_ = nullptr;
    QLabel* panelSettings_ = nullptr;
    QLabel* panelConnectTime_ = nullptr;
};

} // namespace klient::transmisja
