#pragma once
// The statement files written from the account history: one statement (by number and
// year) or one month of the account the window shows, walked over the window's own
// result set of Wyciagi in its order and under its filter. Each layout is one class
// registered in formatyWyciagow() under its name; this header holds what they share:
// the run (account, chosen statement, count, last row), the line output in the files'
// code page and the walk that finds a statement's rows.
#include "statements/BajtyWyjscia.h"
#include "statements/PolaWyciagu.h"
#include "statements/Wyciagi.h"

#include "db/Recordset.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "common/base/ZapisPliku.h"
class QIODevice;

namespace klient::wyciagi {

// The account of the file: the columns of a Rachunki row the writers read.
struct RachunekPliku {
    qint64 nrRach = 0;
    QString rachunek;
    QString waluta;
    QString nazwa;
    QString nazwaNadawcy1;
    QString identyfikator;
    QString posiadacz;   // the holder's four name lines joined
    QString vat;   // the account's VAT account for split payments
    static RachunekPliku z(db::Recordset& rachunki);   // the current row
};

// Text lines into a file in Windows-1250, each ended by CR LF. The lines are handed to the
// file some 64 KB at a time; zakoncz() hands over the rest and comes before the file is
// committed.
// The replacements kept for the commit hold at most this many bytes in memory (the rest in
// a work file of the process's own); the commit puts them in at most this many at a time.
qint64 pamiecZamian();
void ustawPamiecZamian(qint64 bajty);   // 0 or less: the default (32 MB); tests make it small

class WyjscieWyciagu {
public:
    explicit WyjscieWyciagu(QIODevice& plik) : plik_(plik) {}
    ~WyjscieWyciagu();
    WyjscieWyciagu(const WyjscieWyciagu&) = delete;
    WyjscieWyciagu& operator=(const WyjscieWyciagu&) = delete;
    void linia(const QString& tekst);   // BladPliku when the file refuses the bytes
    // A line written straight in Windows-1250: its bytes appended to bufor(), then
    // koniecLinii() (which may hand the lines over, as linia() does).
    BajtyWyjscia& bufor() { return bajty_; }
    void koniecLinii();
    void zakoncz();                     // the same
    // zakoncz(), then the replacements kept (zBoku) put into the file (ZapisPliku::zastap).
    void domknij();
    // The bytes of the lines so far, handed over or not.
    qsizetype zapisane() const { return wydane_ + bajty_.size(); }
    // `v` written over the bytes at `miejsce` of those written before, in the lines held or
    // in the file (which then goes on from its end). BladPliku when the file refuses.
    void popraw(qsizetype miejsce, QByteArrayView v);
    // Drops the lines from `m` (a place zapisane() gave) on, and the replacements of what
    // stood there; BladPliku when the file cannot be cut there.
    void cofnijDo(qint64 m);
    // Lines written again for the bytes from `od` to `do_` (places zapisane() gave): from
    // naBok() they go aside, in memory, until zBoku(), which with `zachowaj` keeps them to
    // replace those bytes (instead of any kept for them before). The bytes written before
    // keep their places; domknij() puts the replacements into the file. Past pamiecZamian()
    // bytes the replacements kept go to a nameless work file (in the system's temporary
    // folder, open only to this process through its descriptor) until then.
    void naBok(qint64 od, qint64 do_);
    // Between two pieces of a walk (no lock held): the file waits for its disk here
    // (ZapisPliku::poczekajNaDysk), not while a piece is read.
    void miedzyKawalkami();
    void zBoku(bool zachowaj);
    // The work file's length now: the replacements kept there that still stand, and no more
    // (a replacement replaced again, or dropped, gives its place back).
    qint64 dlugoscRoboczego() const;
private:
    [[noreturn]] void odmowa() const;
    QIODevice& plik_;
    BajtyWyjscia bajty_;   // the lines not yet handed over, the buffer kept between them
    qsizetype wydane_ = 0;   // bytes handed over
    // While lines go aside: the lines held before, and the bytes they replace.
    bool naBoku_ = false;
    BajtyWyjscia glowne_;
    qint64 bokOd_ = 0, bokDo_ = 0;
    // A replacement kept: its bytes in memory, or (miejsce >= 0) `dlugosc` bytes at that
    // place of the work file.
    struct Zamiana {
        qint64 od = 0, do_ = 0;
        QByteArray bajty;
        qint64 miejsce = -1, dlugosc = 0;
    };
    std::vector<Zamiana> zamiany_;   // in the order of their places
    qint64 wPamieci_ = 0;            // their bytes held in memory
    int roboczy_ = -1;               // the work file's descriptor
    qint64 wRoboczym_ = 0;           // its length
    qint64 zyweWRoboczym_ = 0;       // its bytes of replacements that stand
    std::map<qint64, qint64> wolne_; // its places given back (place -> length; apart, not at its end)
    void odlozZamiany();             // the replacements in memory into the work file
    QByteArray bajtyZamiany(Zamiana& z);
    template <class Krok>
    void calosc(qint64 n, int brak, Krok krok);
    void zapiszWRoboczym(const char* bajty, qint64 n, qint64 miejsce);
    void czytajZRoboczego(char* bajty, qint64 n, qint64 miejsce);
    qint64 miejsceNa(qint64 dlugosc);   // where a replacement of that length goes in the work file
    void oddajMiejsce(const Zamiana& z);   // a replacement kept there that no longer stands
    void scisnijRoboczy();              // the replacements that stand moved to its start, in their order
};

// One run of a writer over the window's rows.
struct PrzebiegWyciagu {
    explicit PrzebiegWyciagu(db::Recordset& r) : rs(r) {}
    db::Recordset& rs;
    RachunekPliku rachunek;
    int numer = 0;   // the statement number, or the month
    int rok = 0;
    QDate dzis;
    bool elixirNrDok = false;
    int licznik = 0;                          // operations written
    std::optional<db::Zakladka> zapamietany;  // the last row visited or written
    void zapamietaj() { zapamietany = rs.Bookmark(); }
    // The current row of `rs`, its columns found at the first call.
    const PolaWyciagu& wiersz() const {
        if (!wiersz_) wiersz_.emplace(rs);
        return *wiersz_;
    }

private:
    mutable std::optional<PolaWyciagu> wiersz_;
};

class PlikWyciagu : public FormatWyciagow {
public:
    QString filtr() const override { return QStringLiteral("Wszystkie (*.*)"); }
    bool pisze() const override { return true; }
    virtual QString rozszerzenie() const = 0;
    // The statement is a month (number = month), read afresh for the window.
    virtual bool miesieczny() const { return false; }
    // Why the format cannot write now (shown instead of writing), or "" when it can.
    virtual QString brakDanych() const { return {}; }
    // The run ends with the count message and on the last row written; otherwise
    // silently, on the window's first row.
    virtual bool zKomunikatem() const { return true; }
    // The number in the proposed name has three digits.
    virtual bool numerTrzyCyfrowy() const { return false; }
    // Writes the records; `p.rs` holds at least one row and stands on one.
    virtual void zapiszOperacje(WyjscieWyciagu& out, PrzebiegWyciagu& p) const = 0;

    // year_number_account, without folder or extension.
    QString proponowanaNazwa(int rok, int numer, qint64 nrRach) const;
};

// The writer of a statement file of that name, or nullptr.
const PlikWyciagu* plikWyciagu(const QString& nazwa);
// Adds the statement-file writers to formatyWyciagow() (once; later calls do nothing).
void RejestrujPlikiWyciagow();

// --- Reading a row ---------------------------------------------------------------
QString tekst(db::Recordset& rs, const char* kolumna);            // Null as ""
std::optional<Kwota> kwotaLubNull(db::Recordset& rs, const char* kolumna);
// A date column that a walk needs; Null is a failure (Blad).
QDate dataWymagana(db::Recordset& rs, const char* kolumna);
QString data(db::Recordset& rs, const char* kolumna, const QString& wzor);   // Null as ""

// A file or folder name made of stored text: the characters no name may hold (path
// separators, ':', '*', '?', '"', '<', '>', '|', control characters) become '_', and a
// name that is empty or only dots becomes "_".
QString NazwaBezpieczna(const QString& tekst);

// --- Numbers ---------------------------------------------------------------------
// The general text of a number: as many decimals as it needs, decimal comma, no
// grouping ("1500,5", "200", "-12,34").
QString LiczbaOgolna(Kwota k);
// The amount without its sign in grosze, as a plain number ("12345").
QString KwotaWGroszach(Kwota k);
void DopiszKwoteWGroszach(QString& t, Kwota k);   // the same appended to `t`
void DopiszKwoteWGroszach(BajtyWyjscia& t, Kwota k);
// The same with a leading minus sign for a negative amount ("-12345").
QString KwotaWGroszachZeZnakiem(Kwota k);

// --- The statement's rows -----------------------------------------------------------
// Whether the current row belongs to the chosen statement: its number (a Null number
// does not say no) and the year of its booking date.
bool wWyciagu(const PrzebiegWyciagu& p);
// Moves to the first row of the chosen number and year: the first row of that number,
// then on past rows of other years. Remembers every row passed when `zapamietuj`.
// False (the set after its last row) when there is none.
bool naPoczatekWyciagu(PrzebiegWyciagu& p, bool zapamietuj);

} // namespace klient::wyciagi

namespace klient::wyciagi {

// Writes the records of `f` for the run into the file at `sciezka`, replacing it only once
// the whole file is written. BladPliku when it cannot be written; a failure leaves no
// partial file behind. Returns the count of operations written.
int ZapiszPlikWyciagu(const PlikWyciagu& f, const QString& sciezka, PrzebiegWyciagu& p);

// Statement files are written beside their name and put in place whole: a ZapisPliku
// dropped before ZatwierdzZapis removes its work file, so a failed run leaves neither a
// truncated file nor a changed old one. ZatwierdzZapis hands over the lines `out` still
// holds, puts its replacements in, and renames the file over its name (BladPliku naming the file when it cannot).
void ZatwierdzZapis(ZapisPliku& plik, WyjscieWyciagu& out);

// The file at `sciezka` written whole by `pisz`, or (on a failure) not at all.
void ZapiszPlik(const QString& sciezka, const std::function<void(WyjscieWyciagu&)>& pisz);

} // namespace klient::wyciagi
