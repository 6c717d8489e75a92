/*
 * Asks one authorizing person for the PIN in a modal dialog and reports the outcome through the
 * shared text G().TekstDialogu. The constructor empties that text and looks the person up;
 * PodajPinAutoryzacji shows the window only when the lookup succeeded, and cmdOK_Click writes "OK"
 * just before it closes the dialog. The caller's answer is read from that text, not from the
 * dialog's result.
 */
#include "authorization/formy/frmPinAutoryzacji.h"

#include "authorization/ZapisPinu.h"
#include "authorization/formy/FormyAutoryzacji.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/formy/Modalne.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace klient::autoryzacja {

frmPinAutoryzacji::frmPinAutoryzacji(db::Polaczenie& p, int numer, QWidget* rodzic) : QDialog(rodzic), p_(p) {
    setObjectName(QStringLiteral("frmPinAutoryzacji"));
    setWindowTitle(QStringLiteral("Podaj pin do autoryzacji"));
    auto* ramka = new QGroupBox(this);
    auto* osoba = new QLabel(ramka);
    osoba->setObjectName(QStringLiteral("lblOsoba"));
    osoba->setAlignment(Qt::AlignCenter);
    txtPIN_ = poleTekstu(ramka, "txtPIN", NajdluzszyPin, true);
    auto* wRamce = new QVBoxLayout(ramka);
    wRamce->addWidget(osoba);
    wRamce->addWidget(txtPIN_);
    auto* ok = przycisk(this, "cmdOK", QStringLiteral("OK"));
    ok->setDefault(true);
    auto* anuluj = przycisk(this, "cmdAnuluj", QStringLiteral("&Anuluj"));
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(ramka);
    uklad->addLayout(wierszPrzyciskow({ok, anuluj}));
    connect(ok, &QPushButton::clicked, this, &frmPinAutoryzacji::cmdOK_Click);
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);

    KursorNormalny();
    // Emptied before the lookup: when the person is not found the window is never shown, and an
    // "OK" left by an earlier prompt would then count as consent.
    G().TekstDialogu.clear();
    osoba_ = CzytajOsobePinu(p_, numer);
    // A record with a blank name or an empty Typx is treated like a missing one, so
    // osobaZnaleziona() covers both cases.
    if (osoba_.Nazwa.trimmed().isEmpty() || osoba_.Typx.isEmpty()) osoba_.znaleziona = false;
    if (osoba_.znaleziona) {
        osoba->setText(osoba_.Nazwa);
    } else {
        MsgBox(QStringLiteral("Zły numer osoby autoryzyjącej"), Przyciski::OK, Ikona::Stop);
    }
    txtPIN_->setFocus();
}

void frmPinAutoryzacji::cmdOK_Click() {
    const QString pin = txtPIN_->text();
    if (pin.isEmpty()) {
        MsgBox(QStringLiteral("Pusty PIN"), Przyciski::OK, Ikona::Stop);
    } else {
        // Only Zgodny leaves from here. The other results, like an empty PIN, reach the end of the
        // method, where the text is selected so that typing replaces it, and the dialog stays
        // open.
        switch (SprawdzPin(p_, osoba_, pin, false)) {
        case WynikPinu::Zgodny:
            G().TekstDialogu = QStringLiteral("OK");
            accept();
            return;
        case WynikPinu::Zly: MsgBox(QStringLiteral("Zły PIN"), Przyciski::OK, Ikona::Stop); break;
        case WynikPinu::Niemozliwy: break;   // the check has said why
        }
    }
    txtPIN_->selectAll();
    txtPIN_->setFocus();
}

bool PodajPinAutoryzacji(QWidget* rodzic, db::Polaczenie& p, int numer) {
    frmPinAutoryzacji okno(p, numer, rodzic);
    if (okno.osobaZnaleziona()) formy::PokazModalnie(okno);
    return G().TekstDialogu == QLatin1String("OK");
}

} // namespace klient::autoryzacja
