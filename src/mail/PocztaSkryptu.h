#pragma once
// The mail to the bank in the request row (`Skrypt.Poczta`) as the mail editor reads and
// stores it. A transmission prepares its package from the row's mail and takes the mail
// out of the row when the package leaves, all under the transmission lock. The editor's
// store takes that lock for its check and its write, so that no package is prepared or
// leaves between them: it writes over the mail the editor showed only, never over one a
// package took or another terminal saved since.
#include <QString>
#include <QtGlobal>

namespace klient::db { class Polaczenie; }

namespace klient::poczta {

// The mail an editor showed, and the last transmission that had carried a mail when it
// was read (0 when that is not known: the row had changed already).
struct PokazanaPoczta {
    QString poczta;
    qint64 transmisja = 0;
};
// Notes `poczta`, the mail the editor was handed from the row.
PokazanaPoczta PokazanaWEdytorze(db::Polaczenie& p, const QString& poczta);

enum class ZapisPoczty {
    Zapisana,         // the row held the shown mail and holds the new one now
    TrwaTransmisja,   // a transmission holds the lock: nothing written
    BladBlokady,      // the lock file could not be used (reported): nothing written
    NastepnaPoczta,   // a package took the shown mail; the row had none, the new one is its next mail
    Wyslana,          // a package took the shown mail, and the new one is empty: nothing written
    Zmieniona,        // the row holds another mail, saved elsewhere: nothing written
};

struct WynikZapisuPoczty {
    ZapisPoczty zapis = ZapisPoczty::Zapisana;
    qint64 transmisja = 0;   // the transmission whose package took the shown mail; 0: none did
    PokazanaPoczta wWierszu; // Zmieniona: the mail the row holds, as an editor showing it notes it
};

// Stores `nowa` (a text shorter than 3 characters as none) in place of the shown mail, as
// one step under the transmission lock. Database errors are thrown; nothing is written then.
WynikZapisuPoczty ZapiszPoczteSkryptu(db::Polaczenie& p, const PokazanaPoczta& pokazana, const QString& nowa);

} // namespace klient::poczta
