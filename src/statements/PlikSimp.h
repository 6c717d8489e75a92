#pragma once
// The SIMP file of mass payments: an opening line "<SIMP>" with the account, one record
// per mass payment (type 217 or a virtual account), and a closing "</SIMP>" line with
// their count and sum. Written for one statement from the history window (every mass
// payment, the credits only, or the credits with the payer's debit date) and for every
// account over a range of booking dates.
#include "statements/PlikWyciagu.h"
#include "statements/WyciagiWszystkich.h"

#include <functional>

namespace klient::wyciagi {

// "ALL", "WPŁATY", "DATA" (any other text: the credits only).
enum class RodzajSimp { Wszystkie, Wplaty, ZData };
RodzajSimp rodzajSimp(const QString& jakie);

// A row the SIMP file takes: a mass payment, and a credit unless `wszystkie`.
bool wybranySimp(const PolaWyciagu& w, bool wszystkie);

// The records of a file: the record of the current row appended to the line `b` in
// Windows-1250 when the file takes the row (wybranySimp), and whether it did. `zData`: two
// more fields, the second the payer's debit date. `wsadowy`: the amount keeps its sign on
// every record and an empty quoted field comes before the closing E. A missing column
// gives an empty field. The buffers are kept from row to row.
class RekordySimp {
public:
    RekordySimp(bool zData, bool wsadowy) : zData_(zData), wsadowy_(wsadowy) {}
    bool dopisz(BajtyWyjscia& b, const PolaWyciagu& w, bool wszystkie);

private:
    bool zData_, wsadowy_;
    TekstKolumny konto_;
};

// The count and sum of the records written, in the closing line.
struct SumaSimp {
    int licznik = 0;
    Kwota suma;
    void dodaj(const PolaWyciagu& w);
    QString zamkniecie() const;
    bool operator==(const SumaSimp&) const = default;
};

QString naglowekSimp(const QString& rachunek, const QDate& data);

// The statement `p.numer` of `p.rok` of the window's rows (all of them, whatever the
// filter): nothing when it is not there; otherwise the opening line, the records and
// the closing line. Counts the records in p.licznik.
void ZapiszSimp(WyjscieWyciagu& out, PrzebiegWyciagu& p, RodzajSimp rodzaj);

// One file SIMP_from_to_NrRach.txt per account of `rachunki` (walked from its first row
// and left on it) with the account's mass payments booked in the range. Stores
// "SIMP data od" (the latest day written, at most yesterday) and "SIMP ścieżka" (a
// default folder as the mark of this terminal's own, ZapiszMiejsce) when every account was
// written. An account whose rows kept changing while it was read (ZapiszCzescRachunku)
// gets no file and is returned ("Identyfikator: reason").
QStringList ZapiszSimpWszystkie(db::Recordset& rachunki, const ZakresWsadu& z,
                         const std::function<void(const QString&)>& plik = {});

} // namespace klient::wyciagi
