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
    ZapisujeInny,     // another terminal's mail editor holds the lock for its save: nothing written
    BladBlokady,      // the lock file could not be used (reported): nothing written
    // A package took the shown mail and the row had none since:
    NastepnaPoczta,   // the new one, which repeats nothing of it, is the next mail
    Dopisek,          // the new one begins with it: what it adds is the next mail
    Powtorzona,       // the new one changed its text: kept whole as the next mail, repeating the bank's
    BezDopisku,       // the new one adds nothing to it: nothing written
    Wyslana,          // the new one is empty: nothing written
    Zmieniona,        // the row holds another mail, saved elsewhere: nothing written
};

struct WynikZapisuPoczty {
    ZapisPoczty zapis = ZapisPoczty::Zapisana;
    qint64 transmisja = 0;   // the transmission whose package took the shown mail; 0: none did
    PokazanaPoczta wWierszu; // Zmieniona: the mail the row holds, as an editor showing it notes it
    bool bezPodpisow = false;   // Dopisek: the new one was signed, and its codes do not cover the addition
};

// Stores `nowa` (a text shorter than 3 characters as none) in place of the shown mail, as
// one step under the transmission lock; the lock's file says that a mail is being saved.
// A mail a package took is never stored again unasked (DopisekDoPoczty). Database errors are
// thrown; nothing is written then.
WynikZapisuPoczty ZapiszPoczteSkryptu(db::Polaczenie& p, const PokazanaPoczta& pokazana, const QString& nowa);

} // namespace klient::poczta
