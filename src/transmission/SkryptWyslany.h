#pragma once
// What of the request row (`Skrypt`) went with the package of one transmission: the mail
// and the requests, recorded in `SkryptWyslany` in the transaction in which the package
// leaves (PaczkaWychodzi). The mail leaves the request row with its package, as the
// transfers leave the queue: it never goes in another package, and a mail written while
// that transmission waits for its answer goes in the next one. The requests stay in the
// request row until the answer is applied; then only those that went are cleared. The
// record lasts as long as its transmission is in progress; one settled without its
// answer keeps its mail in its row of `Transmisje` (SkryptBezOdpowiedzi).
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace klient::db { class Polaczenie; }

namespace klient::transmisja {

struct WyslanySkrypt {
    QString poczta;            // the mail as it went; empty: none went
    bool gielda = false;
    bool kursy = false;
    bool bazaBankow = false;
    bool saZlecenia = false;
    bool saPrzelewy = false;
    bool saPliki = false;
    bool saWyciagi = false;
};

// The package of `numer` leaves, inside the caller's transaction: the request row is
// recorded as the package carries it (its mail as `pocztaPaczki`, the package's
// wy/do_banku.mem, empty when it holds none; its requests but those waiting for another
// answer of this terminal, ZadaniaWToku). The request row gives up its mail only when it
// is still the text the package carries (another terminal's operator may have saved
// another since the package was prepared: that one goes with the next package). True
// when the mail was taken out of the request row.
bool SkryptWychodzi(db::Polaczenie& p, qint64 numer, const QByteArray& pocztaPaczki);
// The requests that went with the packages of this terminal's transmissions still
// waiting for their answer (other than `pomin`): they are not asked again until that
// answer is applied, or its transmission is settled without it. Another terminal's
// transmission holds back no request of this one: the bank answers each package, and
// a table asked twice is only given twice, while that terminal may never finish.
WyslanySkrypt ZadaniaWToku(db::Polaczenie& p, qint64 pomin = 0);
// What went with `numer`; none when nothing was recorded (a package that left before
// the record was kept, or whose transmission is no longer in progress).
std::optional<WyslanySkrypt> SkryptTransmisji(db::Polaczenie& p, qint64 numer);
// The answer of `numer` reached its row, inside the caller's transaction: the requests
// that went are cleared from the request row (a mail written since stays) and from the
// record, which keeps the mail while the transmission stays in progress.
void SkryptDotarl(db::Polaczenie& p, qint64 numer);
// Transmission `numer` is no longer in progress (its answer applied): the record goes.
void SkryptRozliczony(db::Polaczenie& p, qint64 numer);
// Transmission `numer` is settled without its answer, inside the caller's transaction:
// what may have reached the bank stays visible in its row of `Transmisje`, made when
// there is none (the settling's moment, the package's counts from the rows tied to it):
// the mail that went, when the row holds none yet. The row says `opis`, also one a
// stopped processing made. The record goes. True when the row got the mail here.
bool SkryptBezOdpowiedzi(db::Polaczenie& p, qint64 numer, const QString& opis);
// The package of `numer` never went out whole, inside the caller's transaction: its mail
// goes back into the request row (before one written since) when its leaving took it out
// of the row (`doWiersza`; a text saved over it meanwhile replaces it), and the record goes.
void SkryptWraca(db::Polaczenie& p, qint64 numer, bool doWiersza = true);
// A transmission in progress whose package carried the request row's mail while the row
// kept it (it left before the record was kept): its number, 0 when none. The request
// row's mail does not go again until that answer records it.
qint64 PocztaCzekaNaTransmisje(db::Polaczenie& p);

} // namespace klient::transmisja
