#pragma once
// Statement files in the SWIFT MT940 layout: one statement of the account ("MT940") or
// every operation of one calendar month as one statement ("MT940Miesiac").
#include "statements/PlikWyciagu.h"

namespace klient::wyciagi {

class PlikMT940 : public PlikWyciagu {
public:
    explicit PlikMT940(bool miesiac) : miesiac_(miesiac) {}
    QString nazwa() const override;
    QString rozszerzenie() const override { return QStringLiteral("sta"); }
    bool miesieczny() const override { return miesiac_; }
    void zapiszOperacje(WyjscieWyciagu& out, PrzebiegWyciagu& p) const override;

    // The pieces the batch file repeats.
    static QString linia61(const PolaWyciagu& w, const RachunekPliku& r, const QString& typSwift);
    // `wsadowy`: the batch block's form: MPS as stored after "<61", and the blanks that end
    // the line before "<63REF" removed.
    static QString linia86(const PolaWyciagu& w, const QString& kod, const QString& opis, bool wsadowy = false);
    // What the closing line ":62F:" takes from the last row written, kept while the walk
    // moves on.
    struct Zamkniecie {
        std::optional<Kwota> saldo;
        QDate dzien;   // its booking day
        static Zamkniecie z(const PolaWyciagu& w);   // Blad on a Null booking day
    };
    static QString linia62(const Zamkniecie& z, const RachunekPliku& r);
    static QString linia60(const PolaWyciagu& w, const RachunekPliku& r);   // Blad on a Null Saldo or Kwota
    static QString kwota(Kwota k);   // "#0.00" with a decimal comma
    static void dopiszKwote(QString& t, Kwota k);   // kwota(k) appended to `t`

private:
    bool miesiac_;
};

} // namespace klient::wyciagi
