/*
 * Shows a waiting window that dials once and then polls until the connection is up. The first show
 * event starts both the timer and the dialler; each tick either accepts the dialog or arms the
 * timer again. `ZapewnijPolaczenieZOknem` hands the window over as the waiting step of
 * `ZapewnijPolaczenie`.
 */
#include "transmission/formy/frmCzekajNaTcp.h"

#include "common/base/Funkcje.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/Modalne.h"
#include "transmission/DialUp.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace klient::transmisja {

frmCzekajNaTcp::frmCzekajNaTcp(QWidget* rodzic, int odstepMs) : QDialog(rodzic), Timer1_(new QTimer(this)) {
    setObjectName(QStringLiteral("frmCzekajNaTcp"));
    setWindowTitle(QStringLiteral("Czekaj"));
    QLabel* napis = formy::etykieta(this, QStringLiteral("Label1"), QStringLiteral("Czekaj na połączenie ..."));
    QFont f = napis->font();
    f.setPointSize(f.pointSize() * 2);
    napis->setFont(f);
    napis->setAlignment(Qt::AlignCenter);
    QPushButton* anuluj = formy::przycisk(this, QStringLiteral("cmdAnuluj"), QStringLiteral("Anuluj"));
    anuluj->setDefault(true);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(napis);
    auto* rzad = new QHBoxLayout;
    rzad->addStretch();
    rzad->addWidget(anuluj);
    rzad->addStretch();
    uklad->addLayout(rzad);

    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setInterval(odstepMs);
    connect(Timer1_, &QTimer::timeout, this, &frmCzekajNaTcp::Timer1_Timer);
    // The timer stops first, so no later tick can accept a dialog that was cancelled.
    connect(anuluj, &QPushButton::clicked, this, [this] {
        Timer1_->stop();
        reject();
    });
    if (rodzic) move(rodzic->window()->pos());
}

void frmCzekajNaTcp::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A dialog gets a show event each time it is shown again; the flag keeps that from dialling
    // twice.
    if (wybrano_) return;
    wybrano_ = true;
    Timer1_->start();
    WywolajPolaczenie();
}

void frmCzekajNaTcp::Timer1_Timer() {
    // Stopped during the check and the two-second pause, so ticks cannot overlap; the next
    // interval counts from the end of the check.
    Timer1_->stop();
    if (JestPolaczenie()) {
        CzekajSekund(2);
        accept();
        return;
    }
    Timer1_->start();
}

bool ZapewnijPolaczenieZOknem(QWidget* rodzic, bool tcp) {
    return ZapewnijPolaczenie(tcp, [rodzic] {
        frmCzekajNaTcp okno(rodzic);
        formy::PokazModalnie(okno);
    });
}

} // namespace klient::transmisja
