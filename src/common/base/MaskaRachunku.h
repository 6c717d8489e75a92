#pragma once
// The display form of an account number in lists, messages and printouts.
#include <QString>

namespace klient {

// An account laid into "@@ @@@@ @@@@ @@@@ @@@@ @@@@ @@@@", filled from the right: a
// shorter text leaves blanks at the left; characters beyond 26 go in front unmasked.
QString MaskaRachunku(const QString& rachunek);

} // namespace klient
