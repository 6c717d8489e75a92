#pragma once
// The change journal: who changed what, when and from which workstation, in table
// `Dziennik` of the shared connection.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace klient {
namespace db { class Polaczenie; class Zapytanie; }

// Writes one entry: the text, trimmed and without apostrophes and double quotes, cut
// into pieces of at most 80 characters (at a blank where one stands in positions 52 to
// 81), one row each, all with the time at which the entry began. A failure is reported
// through the error handler ("Funkcje Do_Dziennika: "); the pieces written stay and the
// caller goes on. The caller's variable is used up (empty afterwards).
void Do_Dziennika(QString& tekst);
void Do_Dziennika(const QString& tekst);
// The same entry for a caller that writes it inside its own transaction: a failure is
// thrown (the caller's transaction then stores nothing), not reported.
void DopiszDoDziennika(const QString& tekst);

// The same entry written on `p`, with every failure thrown to the caller: for changes
// whose journal lines must be stored together with them, in the caller's transaction.
void ZapiszWDzienniku(db::Polaczenie& p, const QString& tekst);

// The journal writer of a run of many entries on one connection: the table's columns are
// read and the INSERT prepared once, not for every entry. Each entry is written as
// ZapiszWDzienniku writes it, with the date and time given; failures are thrown.
class ZapisDziennika {
public:
    explicit ZapisDziennika(db::Polaczenie& p);
    ~ZapisDziennika();
    ZapisDziennika(const ZapisDziennika&) = delete;
    ZapisDziennika& operator=(const ZapisDziennika&) = delete;

    void dopisz(const QString& tekst, const QDateTime& kiedy);
    // Used by the functions above: `tekst` is already cleaned and is used up.
    void dopiszOczyszczony(QString& tekst, const QDate& dzien, const QString& czas);

private:
    db::Polaczenie& p_;
    std::unique_ptr<db::Zapytanie> wstaw_;
    bool ip_ = false, mac2_ = false, komputer_ = false;   // columns the journal has
};

// The check value of one row: the sum of the Windows-1250 codes of operator number,
// date "MM-dd-yyyy", time, piece, IP and computer name, in decimal.
qint64 SumaKontrolna(int numerOperatora, const QString& dataMMddyyyy, const QString& czas, const QString& tresc,
                     const QString& ip, const QString& komputer);

// The journal writer as a plain function, for the layers below (migration, copies,
// reduction) that may not call the services directly.
std::function<void(const QString&)> DoDziennikaFn();

} // namespace klient
