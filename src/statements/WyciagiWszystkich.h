#pragma once
// MT940 statement files of every account the operator sees, over a range of booking
// dates, without a save dialog: one file per account (MT_from_to_account.sta) or one
// file of the ticked accounts with a block per statement (PI_from_to.sta). Each account's
// operations of the range are read afresh: one file per account from the rows of
// datWyciagi walked in pieces (rsdatWyciagi is left as it was), one file of the ticked
// accounts through datWyciagi into rsdatWyciagi.
#include "db/Kursor.h"
#include "statements/PlikMT940.h"
#include "statements/PlikWyciagu.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <span>
#include <vector>

namespace klient::wyciagi {

struct ZakresWsadu {
    QDate od;
    QDate do_;
    QString katalog;   // the output folder
    QDate dzis;
};

// The account's operations booked in the range as datWyciagi walks them (its rows and
// its order), selecting only `kolumny`, read in pieces that let the database go between
// them; the rows that were there when the walk began (db::Kursor), or, with `granica`, when
// an earlier walk of the account began (its granica()). Its jednaChwila() compares the
// stamps of the account's changed days (ZmianyWyciagow) with the pieces that read them.
db::Kursor HistoriaWsadu(qint64 nrRach, const ZakresWsadu& z, std::span<const K> kolumny, qint64 granica = 0);

// How often a part's walk goes back to a piece another terminal changed after it was read
// and reads on from there to the end (db::Kursor::Nawrot), and how many rounds of reading
// only the changed pieces again come before that, before the part is read whole again.
constexpr int NawrotyCzesci = 10;
constexpr int RundyCzesci = 20;

// The walk's return for a part written as it is read (db::Kursor::Nawrot): before each piece
// it notes where the part stands, its output's length (-1 while the part has no output yet)
// and `Wartosci`, what the part carries from row to row (compared with ==). A piece read
// again puts back what was noted before it and writes its lines aside; when it ends with
// what was noted before the next piece (a title or a name changed, not an amount or a row's
// coming or going), its lines replace its old ones in the output and the walk's end is put
// back. Going back cuts the output there, or drops it (`porzuc`) when there was none.
template <class Wartosci>
class NawrotCzesci {
public:
    NawrotCzesci(std::function<WyjscieWyciagu*()> wyjscie, std::function<Wartosci()> wartosci,
                 std::function<void(const Wartosci&)> przywroc, std::function<void()> porzuc = {})
        : wyjscie_(std::move(wyjscie)), wartosci_(std::move(wartosci)), przywroc_(std::move(przywroc)),
          porzuc_(std::move(porzuc)) {}
    NawrotCzesci(const NawrotCzesci&) = delete;
    NawrotCzesci& operator=(const NawrotCzesci&) = delete;

    db::Kursor::Nawrot nawrot() {
        return {[this](int i) {
                    if (WyjscieWyciagu* out = wyjscie_()) out->miedzyKawalkami();
                    punkty_.resize(static_cast<std::size_t>(i));
                    punkty_.push_back(teraz());
                    wKoncu_ = false;
                },
                [this](int i) {
                    punkty_.resize(static_cast<std::size_t>(i) + 1);
                    const Punkt& p = punkty_.back();
                    if (p.zapisane >= 0) wyjscie_()->cofnijDo(p.zapisane);
                    else if (porzuc_) porzuc_();
                    przywroc_(p.w);
                    wKoncu_ = false;
                },
                NawrotyCzesci,
                [this](int i) {
                    if (!wKoncu_) koniec_ = teraz();
                    wKoncu_ = true;
                    const Punkt& p = punkty_[static_cast<std::size_t>(i)];
                    przywroc_(p.w);
                    if (WyjscieWyciagu* out = wyjscie_())
                        out->naBok(std::max<qint64>(p.zapisane, 0), std::max<qint64>(nastepny(i).zapisane, 0));
                },
                [this](int i) {
                    if (!(wartosci_() == nastepny(i).w)) return false;
                    if (WyjscieWyciagu* out = wyjscie_()) out->zBoku(true);
                    przywroc_(koniec_.w);
                    return true;
                },
                RundyCzesci};
    }

private:
    struct Punkt {
        qint64 zapisane = -1;
        Wartosci w{};
    };
    Punkt teraz() const {
        const WyjscieWyciagu* out = wyjscie_();
        return {out ? out->zapisane() : -1, wartosci_()};
    }
    // What was noted before the piece after piece i (the walk's end after the last).
    const Punkt& nastepny(int i) const {
        return static_cast<std::size_t>(i) + 1 < punkty_.size() ? punkty_[static_cast<std::size_t>(i) + 1] : koniec_;
    }
    std::function<WyjscieWyciagu*()> wyjscie_;
    std::function<Wartosci()> wartosci_;
    std::function<void(const Wartosci&)> przywroc_;
    std::function<void()> porzuc_;
    std::vector<Punkt> punkty_;   // [i]: before piece i
    Punkt koniec_;                // the walk's end, while pieces are read again
    bool wKoncu_ = false;
};

// One account's part of a batch, written from a walk of HistoriaWsadu: `czesc` writes it
// from the operations under the number it is given and gives back the walk's jednaChwila()
// (with its own checks). The part stands when its walk read one moment and the number is
// still the account's after it. Else `odNowa` drops what was written and the part is
// written again (over the rows the first walk saw: its granica(), so what is booked
// meanwhile goes in the next run), under the number the account's row holds then, at
// most ProbyCzesci times. While a move of the accounts import still holds the number's
// rows (db/PrzenoszenieHistorii.h: the account's row already renumbered, its operations
// going in portions) no attempt stands. A walk is read again only when a row it had read
// changed: a booking past its bound or a write to another table or account costs nothing.
// False when no attempt read the account at one moment, or the account is gone, or its
// operations are still being moved: the part is dropped, and NieZapisanyRachunek says why.
constexpr int ProbyCzesci = 3;
bool ZapiszCzescRachunku(const RachunekPliku& r, const std::function<bool(qint64 nrRach)>& czesc,
                         const std::function<void()>& odNowa);
// One account's file of a batch (MT940, SIMP): each attempt of ZapiszCzescRachunku writes it
// anew at `nazwa` through `pisz` (given the output, the account's number, and the first
// walk's bound to keep), and the file is committed when an attempt read one moment.
bool ZapiszPlikRachunku(const RachunekPliku& r, const QString& nazwa,
                        const std::function<bool(WyjscieWyciagu&, qint64 nrRach, qint64&)>& pisz);
QString NieZapisanyRachunek(const RachunekPliku& r);   // "Identyfikator: reason"

// The account's operations booked from `od` to `do_`, read afresh into rsdatWyciagi.
db::Recordset& CzytajHistorieWsadu(qint64 nrRach, const QDate& od, const QDate& do_);

// The date stored for a kind's next run: `d`, or yesterday when `d` is today or later.
QString DataNastepnegoWsadu(const QDate& d, const QDate& dzis);

// One block for the account dated `ostatnia`: the rows that `w` reads while `wBloku`
// holds, `dalej` moving on to the next (an empty line alone when there is none). `numer`
// 1 or more names the statement in ":28C:"; 0 or less gives the range's days.
// `zamkniecie` is the closing balance carried from row to row (the last row's).
void PiszWyciagMT940(WyjscieWyciagu& out, const RachunekPliku& r, const QDate& ostatnia, const PolaWyciagu& w,
                     const std::function<bool()>& wBloku, const std::function<void()>& dalej, int numer,
                     const ZakresWsadu& z, PlikMT940::Zamkniecie& zamkniecie);

// One file per account of `rachunki` (walked from its first row, left on it). `plik`
// is told each file before it is written. An account whose rows kept changing while it
// was read (ZapiszCzescRachunku) gets no file and is returned ("Identyfikator: reason");
// the others are written. Stores "MT940 data od" and "MT940 ścieżka" when every account
// was written.
QStringList ZapiszMT940Wszystkie(db::Recordset& rachunki, const ZakresWsadu& z,
                          const std::function<void(const QString&)>& plik = {});

// One file of the accounts of `rachunki` that `zaznaczony` accepts, a block per run of
// one statement number. Stores "MT940 Pi data od" and "MT940 Pi ścieżka". An accepted
// account whose operations a move of the accounts import still holds (ZapiszCzescRachunku)
// throws: no file is written and nothing stored.
void ZapiszMT940Pi(db::Recordset& rachunki, const ZakresWsadu& z, const std::function<bool(qint64 nrRach)>& zaznaczony,
                   const std::function<void(const QString&)>& plik = {});

// The ELIXIR-O-derived lines of every account of `rachunki` (walked from its first row,
// left on it) booked in the range, for the batch kind `rodzaj` ("Elixir masowe",
// "MPS210", "Elixir All", "Elixir All 2"): in one file El_from_to<instance>.pli, or with
// `katalogi` in one such file per account that has lines, in the folder
// "<Identyfikator>__<Rachunek>" (made safe as a name). A folder or file that cannot be
// made, or an account whose rows kept changing while it was read (ZapiszCzescRachunku),
// does not stop the other accounts: its account goes into `nieZapisane` and its lines are
// neither written nor counted. Stores "<rodzaj> data od" and "<rodzaj> ścieżka" when every
// account was written. Returns the count of lines written.
struct WynikElixiru {
    int linie = 0;
    QStringList nieZapisane;   // "Identyfikator: reason"
};
WynikElixiru ZapiszElixirWszystkie(db::Recordset& rachunki, const ZakresWsadu& z, const QString& rodzaj,
                                   const QString& nazwaInstancji, bool katalogi, bool elixirNrDok,
                                   const std::function<void(const QString&)>& plik = {});

} // namespace klient::wyciagi
