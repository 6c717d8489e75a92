#pragma once
// Statement files in the SWIFT MT940 layout: one statement of the account ("MT940") or
// every operation of one calendar month as one statement ("MT940Miesiac").
#include "statements/KodyOperacjiSwift.h"
#include "statements/PlikWyciagu.h"

namespace klient::wyciagi {

class PlikMT940 : public PlikWyciagu {
public:
    explicit PlikMT940(bool miesiac) : miesiac_(miesiac) {}
    QString nazwa() const override;
    QString rozszerzenie() const override { return QStringLiteral("sta"); }
    bool miesieczny() const override { return miesiac_; }
    void zapiszOperacje(WyjscieWyciagu& out, PrzebiegWyciagu& p) const override;

    // The columns of a row that its two lines take more than once, read once; kept from
    // row to row, with the buffers of its texts.
    struct Operacja {
        void czytaj(const PolaWyciagu& w);   // the current row; Blad on a Null booking day
        const PolaWyciagu* w = nullptr;
        std::optional<Kwota> kwota;
        std::optional<qint64> typ;
        QDate ksiegowania;
        TekstKolumny przekroj, numerDokumentu;
        bool odbiorca = false;   // a debit: the payee is the other party
        TekstKolumny nazwa, konto;   // the other party's first name and account, cut by ":86:"
        TekstKolumny mps;            // trimmed
        bool wirtualny = false;      // the MPS is a virtual account
        KodOperacji kod;
    };
    // The pieces the batch file repeats, each appended to `l` in Windows-1250 without its
    // line end.
    static void linia61(BajtyWyjscia& l, const Operacja& o, const RachunekPliku& r);
    // `wsadowy`: the batch block's form: MPS as stored after "<61", and the blanks that end
    // the line before "<63REF" removed.
    static void linia86(BajtyWyjscia& l, const Operacja& o, bool wsadowy = false);
    // What the closing line ":62F:" takes from the last row written, kept while the walk
    // moves on.
    struct Zamkniecie {
        std::optional<Kwota> saldo;
        QDate dzien;   // its booking day
        static Zamkniecie z(const Operacja& o);
        bool operator==(const Zamkniecie&) const = default;
    };
    static QString linia62(const Zamkniecie& z, const RachunekPliku& r);
    static QString linia60(const PolaWyciagu& w, const RachunekPliku& r);   // Blad on a Null Saldo or Kwota
    static QString kwota(Kwota k);   // "#0.00" with a decimal comma
    static void dopiszKwote(QString& t, Kwota k);   // kwota(k) appended to `t`
    static void dopiszKwote(BajtyWyjscia& t, Kwota k);

private:
    bool miesiac_;
};

} // namespace klient::wyciagi
