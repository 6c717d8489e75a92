/*
 * Keeps one program-wide set of callbacks and runs them to fill in the choosers and windows of
 * other subsystems; a callback that is not installed leaves the caller's struct unchanged.
 */
#include "transfers/formy/OknaInnychCzesci.h"

#include <QApplication>
#include <QWidget>

namespace klient::przelewy {

namespace {
OknaInnychCzesci& zainstalowane() {
    // Built on the first call, so installing does not depend on the order in which global objects
    // are initialised.
    static OknaInnychCzesci okna;
    return okna;
}
} // namespace

void ustawOknaInnychCzesci(OknaInnychCzesci okna) { zainstalowane() = std::move(okna); }

WyboryEdytora WyboryEdytoraProgramu(QWidget* rodzic) {
    WyboryEdytora w;
    if (zainstalowane().wyboryEdytora) zainstalowane().wyboryEdytora(w, rodzic);
    return w;
}

QWidget* OknoWlasciciela(QWidget* rodzic) {
    if (QWidget* m = QApplication::activeModalWidget()) return m;
    return rodzic;
}

void UzupelnijOknaListy(OknaListy& okna, QWidget* rodzic) {
    if (zainstalowane().oknaListy) zainstalowane().oknaListy(okna, rodzic);
}

} // namespace klient::przelewy
