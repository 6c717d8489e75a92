#pragma once
// What the database says about the package of one transmission launch. The launch
// numbers its transmission once, prepares the package once and keeps what it learned
// (could the package have reached the bank?) across every showing of the session
// window; at its end the transfers and orders of the package are settled from that.
//
// Rows marked -1 are in a package that has not started to go out. Before its first byte
// goes out they take its transmission's number, in the same transaction that records
// the transmission as in progress, so that whatever stops the program afterwards, what
// the package carried is tied to it and never goes again, and a package prepared later
// (-1 again) is never taken for it. A launch whose package never went out whole gives
// them back to the queue at its end. Rows at -1 are one attempt's package
// (transfers/WlascicielPaczki.h): what gives them back, ties or settles them here leaves
// them alone when they are another terminal's.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace klient::db { class Polaczenie; }

namespace klient::transmisja {

struct PrzebiegTransmisji {
    qint64 numer = 0;                 // the transmission's number, never given twice
    bool danePrzygotowane = false;    // `wy` is filled
    bool pakietMogDotrzec = false;    // the whole package went out at least once
    bool odpowiedzObrobiona = false;  // the bank's answer is in the database
    int przelewow = 0;                // transfers and orders in the package (marked -1)
    int zlecen = 0;
    // The bank began to answer and the line went before the answer came whole: what
    // happened, said once with what follows (PaczkaBezOdpowiedzi) when the launch settles.
    QString odpowiedzPrzerwana;
};

// Transmissions whose package went out (or may have) and whose answer is not applied
// yet, each kept as its own setting ("Transmisja w toku <n>") so that it outlives a
// killed program and several terminals keep theirs apart. The value says whether the
// mail of the request row went with the package ("P"). Set before the first block or
// chunk of the package goes out; removed when the answer is applied, when the
// transmission is settled without one, or when its package never went out whole.
QList<qint64> TransmisjeWToku(db::Polaczenie& p);
// The oldest of them; 0 when none.
qint64 TransmisjaWToku(db::Polaczenie& p);
bool JestWToku(db::Polaczenie& p, qint64 numer);
// The mail of the request row went with the package of `numer` / of any transmission
// still in progress: the request row keeps it until that answer records it, and no
// other package carries it again.
bool PocztaTransmisji(db::Polaczenie& p, qint64 numer);
bool PocztaWToku(db::Polaczenie& p);

// The package of `numer` starts to go out (`poczta`: the mail it carries, its
// wy/do_banku.mem; empty: none), at `chwila`: in one transaction the transmission is
// recorded in progress, the mail recorded as the package carries it (SkryptWychodzi), and the rows
// of the package (-1, marked for sending) take its number and realization; orders take
// the sending date and time, so that a later answer finds them by number and year
// even when this one never comes. `plikKlucza`, the key file that enciphered the
// package, is recorded with it (PlikKluczaTransmisji). Thrown (nothing written) when the
// rows at -1 are another terminal's package: the package must not leave then.
void PaczkaWychodzi(db::Polaczenie& p, qint64 numer, const QByteArray& poczta, const QDateTime& chwila,
                    const QString& plikKlucza = {});
// The key file that enciphered the package of `numer` in progress, as a full path: the
// bank's answer opens with that key alone, whoever finishes the transmission. Empty when
// none was recorded (a package recorded by an older version).
QString PlikKluczaTransmisji(db::Polaczenie& p, qint64 numer);

// Whose transmission it is: the terminal that sent a package keeps its archive copy
// (archiwum/k<n>.zip) and any answer to it in its own program directory, so only that
// terminal settles or finishes it.
bool MojaTransmisja(qint64 numer);
// The answer of `numer` was received and kept: deciphered (archiwum/b<n>.zip), or whole
// but not deciphered yet (archiwum/o<n>.lrq, kept until the deciphered copy exists).
bool JestOdpowiedz(qint64 numer);
bool JestOdszyfrowana(qint64 numer);

// The answer of `numer` is applied: it is no longer in progress.
void ZakonczWToku(db::Polaczenie& p, qint64 numer);

// The description of a transmission's row made when it is settled without its answer.
inline QString OpisBezOdpowiedzi() { return QStringLiteral("Brak odpowiedzi banku"); }
// The same when a stopped processing had already applied part of the answer (the bank's
// statuses, or the row's counts), which stays applied.
inline QString OpisCzesciOdpowiedzi() { return QStringLiteral("Odpowiedź zapisana w części"); }

// What of a package settled without its answer may have reached the bank.
struct BezOdpowiedzi {
    int wRealizacji = 0;   // its transfers and orders still unanswered
    bool poczta = false;   // its mail, kept in the transmission's row
    // What a stopped processing had applied of the answer: the bank's statuses of the
    // package's transfers and orders, and whether it had completed the row.
    int przelewyZrealizowane = 0, przelewyOdrzucone = 0, zleceniaZrealizowane = 0, zleceniaOdrzucone = 0;
    bool wierszUzupelniony = false;
    bool czescOdpowiedzi() const {
        return wierszUzupelniony || przelewyZrealizowane + przelewyOdrzucone + zleceniaZrealizowane + zleceniaOdrzucone > 0;
    }
};
// Transmission `numer` ends without an applied answer: it is no longer in progress, its
// rows stay in realization and its mail stays in its row of `Transmisje`
// (SkryptBezOdpowiedzi). What a stopped processing had applied stays, and the row says so
// (OpisCzesciOdpowiedzi, the counts of the statuses applied).
BezOdpowiedzi ZakonczBezOdpowiedzi(db::Polaczenie& p, qint64 numer);

// The rows marked -1 of a package that never left go back to the queue (a launch that
// was stopped before its package went out), when they are this terminal's. The number
// of rows.
int WycofajNiewyslane(db::Polaczenie& p);

// What the rows marked -1 of a package that may have reached the bank become when its
// departure was not recorded: its number and realization, as PaczkaWychodzi gives them,
// when they are this terminal's. The number of rows settled.
int RozliczWyslane(db::Polaczenie& p, qint64 numer, const QDateTime& chwila);

// Tells the operator what of package `numer`, which may have reached the bank without
// its answer, stays so: its transfers and orders in realization, its mail in the archive
// of transmissions. Nothing when neither. When part of the answer was applied, the box
// says that the package reached the bank and what of its answer was applied and what not.
// `przyczyna`, when given, says first what ended the session.
void PaczkaBezOdpowiedzi(qint64 numer, const BezOdpowiedzi& b, const QString& przyczyna = {});

// Counts the transfers and orders marked -1 (in the package being prepared).
void PoliczWysylane(db::Polaczenie& p, PrzebiegTransmisji& przebieg);

struct WynikWysylki {
    int doKolejki = 0;      // transfers and orders put back to the queue (0)
    int wRealizacji = 0;    // transfers and orders given the transmission's number here
};

// Settles the package after the session window closed, in one transaction: when it
// cannot have reached the bank (it never went out whole) its rows, tied to it or still
// at -1, go back to the queue and the transmission is no longer in progress; when it
// may have (it went out whole and no answer was processed) rows still at -1, whose
// departure was not recorded, take the transmission's number and stay in realization.
WynikWysylki ZakonczWysylke(db::Polaczenie& p, const PrzebiegTransmisji& przebieg);

} // namespace klient::transmisja
