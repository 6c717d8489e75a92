/*
 * Asks how to reach the bank and returns the answer as a Medium. The result travels in two places:
 * G().TrybOkna tells whether anything was chosen, and tcp_ tells which kind. The backup link has
 * no value of its own, as choosing it overwrites the main link's settings in G().
 */
#include "transmission/formy/frmWybormedium.h"

#include "common/Parametry.h"
#include "common/base/Globalne.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/Modalne.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace klient::transmisja {

frmWybormedium::frmWybormedium(QWidget* rodzic) : QDialog(rodzic) {
    setObjectName(QStringLiteral("frmWybormedium"));
    setWindowTitle(QStringLiteral("Wybierz typ połączenia"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto* obraz = new QLabel(this);
    obraz->setObjectName(QStringLiteral("Image1"));
    obraz->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(48, 48));

    QPushButton* cmdTCP = formy::przycisk(this, QStringLiteral("cmdTCP"), QStringLiteral("Łącze &TCP podstawowe"));
    QPushButton* cmdTCP2 = formy::przycisk(this, QStringLiteral("cmdTCP2"), QStringLiteral("Łącze TCP &zapasowe"));
    QPushButton* cmdModem = formy::przycisk(this, QStringLiteral("cmdModem"), QStringLiteral("Połączenie modemowe"));
    QPushButton* anuluj = formy::przycisk(this, QStringLiteral("CancelButton"), QStringLiteral("Anuluj"));
    cmdTCP2->setDefault(true);

    auto* przyciski = new QVBoxLayout;
    for (QPushButton* b : {cmdTCP, cmdTCP2, cmdModem, anuluj}) przyciski->addWidget(b);
    auto* uklad = new QHBoxLayout(this);
    uklad->addWidget(obraz, 0, Qt::AlignTop);
    uklad->addLayout(przyciski);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdTCP, &QPushButton::clicked, this, [this] { wybierz(true); });
    connect(cmdTCP2, &QPushButton::clicked, this, &frmWybormedium::cmdTCP2_Click);
    connect(cmdModem, &QPushButton::clicked, this, [this] { wybierz(false); });
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);

    // Loaded before a button can be pressed; a later load could undo the backup link's values
    // copied by cmdTCP2_Click.
    WczytajParametry(false);
    cmdTCP2->setFocus();
}

void frmWybormedium::wybierz(bool tcp) {
    tcp_ = tcp;
    G().TrybOkna = 1;
    accept();
}

// The three values are copied before wybierz closes the dialog, so the caller finds them in place
// and sees plain TCP.
void frmWybormedium::cmdTCP2_Click() {
    Globalne& g = G();
    g.ProgramTcp = g.ProgramTcp2;
    g.AdresTcp = g.AdresTcp2;
    g.PortTcp = g.PortTcp2;
    wybierz(true);
}

// TrybOkna is tested before tcp(), because tcp_ is false both for the modem and after Escape.
// Escape leaves 0 and gives Anulowano; the modem button sets 1 and gives Modem.
Medium WybierzMedium(QWidget* rodzic) {
    G().TrybOkna = 0;
    frmWybormedium okno(rodzic);
    formy::PokazModalnie(okno);
    if (G().TrybOkna == 0) return Medium::Anulowano;
    return okno.tcp() ? Medium::Tcp : Medium::Modem;
}

} // namespace klient::transmisja
