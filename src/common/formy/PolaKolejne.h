#pragma once
// Boxes that together hold one number, such as an account shown as its check digits,
// its sort code and the rest: what is typed or pasted into one box past its length flows
// on into the next boxes (blanks of a pasted text left out), and the focus passes through
// them in order, so that each box's own leaving rules run, to the box where the text
// ended.
#include <QList>

class QLineEdit;

namespace klient::formy {

// Ties the boxes, in their order; each keeps its own length (maxLength at the call).
void polaczPolaKolejno(const QList<QLineEdit*>& pola);

} // namespace klient::formy
