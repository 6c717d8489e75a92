/*
 * Takes a new signing PIN through a chain of checks: the old PIN first, unless this is the
 * person's first one, then the length, the characters and the repetition of the new one. Only a
 * PIN that passes them all is put into noweHaslo_. PodajNowyPin judges the outcome by that string
 * alone and ignores the dialog's result.
 */
#include "authorization/formy/frmZmianaHaslaAutoryzacji.h"

#include "authorization/ZapisPinu.h"
#include "authorization/formy/FormyAutoryzacji.h"
#include "common/base/Dialogs.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "common/formy/Modalne.h"
#include "common/formy/PoleNastepne.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace klient::autoryzacja {

frmZmianaHaslaAutoryzacji::frmZmianaHaslaAutoryzacji(db::Polaczenie& p, int numer, bool pierwszyPin, QWidget* rodzic)
    : QDialog(rodzic), p_(p), numer_(numer), sprawdzStary_(!pierwszyPin) {
    setObjectName(QStringLiteral("frmZmianaHaslaAutoryzacji"));
    setWindowTitle(QStringLiteral("Zmiana hasła do autoryzacji przelewów"));
    txtOld_ = poleTekstu(this, "txtOld", NajdluzszyPin, true);
    txtNew_ = poleTekstu(this, "txtNew", NajdluzszyPin, true);
    txtNew2_ = poleTekstu(this, "txtNew2", NajdluzszyPin, true);
    auto* pola = new QFormLayout;
    pola->addRow(QStringLiteral("Stare hasło:"), txtOld_);
    pola->addRow(QStringLiteral("Nowe hasło:"), txtNew_);
    pola->addRow(QStringLiteral("Potwierdź nowe hasło:"), txtNew2_);
    auto* uwaga = new QGroupBox(QStringLiteral("Uwaga"), this);
    (new QVBoxLayout(uwaga))->addWidget(new QLabel(QStringLiteral("Długość klucza od 4 do 7 znaków"), uwaga));
    auto* ok = przycisk(this, "cmdOK", QStringLiteral("&OK"));
    auto* anuluj = przycisk(this, "cmdAnuluj", QStringLiteral("&Anuluj"));
    cmdOK_ = ok;
    ok->setDefault(true);
    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(pola);
    uklad->addWidget(uwaga);
    uklad->addLayout(wierszPrzyciskow({ok, anuluj}));
    connect(ok, &QPushButton::clicked, this, &frmZmianaHaslaAutoryzacji::cmdOK_Click);
    // Escape and the window's close button do not run this lambda. The string is empty then too,
    // since cmdOK_Click fills it only right before accept().
    connect(anuluj, &QPushButton::clicked, this, [this] {
        noweHaslo_.clear();
        reject();
    });

    // Enter in the old PIN checks it before it moves on.
    formy::sprawdzPrzyEnter(txtOld_, [this] { return staryPinDobry(); });

    KursorNormalny();
    // For a first PIN the old box is disabled and the focus starts in the new one; staryPinDobry()
    // then agrees without reading the box.
    txtOld_->setEnabled(sprawdzStary_);
    (sprawdzStary_ ? txtOld_ : txtNew_)->setFocus();
}

bool frmZmianaHaslaAutoryzacji::staryPinDobry() {
    if (!sprawdzStary_) return true;
    WynikPinu wynik = WynikPinu::Niemozliwy;   // a failure the handler told
    // The person is read afresh for each check. If the reading or the check throws, wynik is never
    // assigned and keeps Niemozliwy, so the old PIN counts as unproved and no "Zły PIN" is added
    // to the handler's message.
    zObsluga(windowTitle() + QStringLiteral(" cmdOK_Click"),
             [&] { wynik = SprawdzPin(p_, CzytajOsobePinu(p_, numer_), txtOld_->text(), true); });
    if (wynik == WynikPinu::Zgodny) return true;
    if (wynik == WynikPinu::Zly) MsgBox(QStringLiteral("Zły PIN"), Przyciski::OK, Ikona::Stop);
    txtOld_->selectAll();
    txtOld_->setFocus();
    return false;
}

void frmZmianaHaslaAutoryzacji::cmdOK_Click() {
    // No earlier result is remembered: the old PIN is checked at each OK, even when Enter in its
    // box has just passed it.
    if (!staryPinDobry()) return;
    const QString nowy = txtNew_->text();
    // The first failing check is the only one told: a PIN both too short and repeated wrongly gets
    // the length message. The upper limit is not tested here; the boxes were created with
    // NajdluzszyPin.
    if (nowy.size() < NajkrotszyPin) MsgBox(QStringLiteral("Dozwolona długość klucza od 4 do 7 znaków"), Przyciski::OK, Ikona::Stop);
    else if (!ZnakiPinuPoprawne(nowy)) MsgBox(KomunikatZnakowPinu, Przyciski::OK, Ikona::Stop);
    else if (nowy != txtNew2_->text())
        MsgBox(QStringLiteral("Źle wprowadzone hasło\rPowtórz wprowadzenie nowego hasła jeszcze raz."));
    else {
        noweHaslo_ = nowy;
        accept();
        return;
    }
    // Reached after any refusal of the new PIN. The repeated entry keeps its text, so it has to be
    // retyped if the new PIN changes.
    txtNew_->selectAll();
    txtNew_->setFocus();
}

std::optional<QString> PodajNowyPin(QWidget* rodzic, db::Polaczenie& p, int numer, bool pierwszyPin) {
    frmZmianaHaslaAutoryzacji okno(p, numer, pierwszyPin, rodzic);
    formy::PokazModalnie(okno);
    if (okno.NoweHaslo().isEmpty()) return std::nullopt;
    return okno.NoweHaslo();
}

} // namespace klient::autoryzacja
