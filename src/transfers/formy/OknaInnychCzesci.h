#pragma once
// The windows of other subsystems that the transfer list and the transfer editors open:
// the counterparty, payer, account and operator choosers and the signing dialog. Their
// forms sit beside this folder's forms, so the program installs them here at start.
// Until then (and in tests that install none) the editors' choosers count as cancelled
// and the list keeps the commands that need a missing window disabled.
#include "transfers/OknaListy.h"
#include "transfers/WyboryEdytora.h"

#include <functional>

class QWidget;

namespace klient::przelewy {

struct OknaInnychCzesci {
    // Sets the choosers of an editor that is opened from `rodzic`.
    std::function<void(WyboryEdytora& wybory, QWidget* rodzic)> wyboryEdytora;
    // Sets the windows of other subsystems in the windows of a list opened from `rodzic`.
    std::function<void(OknaListy& okna, QWidget* rodzic)> oknaListy;
};

void ustawOknaInnychCzesci(OknaInnychCzesci okna);

// The editors' choosers as installed.
WyboryEdytora WyboryEdytoraProgramu(QWidget* rodzic);

// The owner of a window opened now: the modal window in front (the list, the editor)
// or else `rodzic`.
QWidget* OknoWlasciciela(QWidget* rodzic);

// Sets the installed windows of other subsystems in `okna`.
void UzupelnijOknaListy(OknaListy& okna, QWidget* rodzic);

} // namespace klient::przelewy
