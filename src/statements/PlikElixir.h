#pragma once
// One statement as lines shaped like ELIXIR-O orders of type 110: every operation
// ("ELIXIR") or the mass payments only ("ELIXIR_MPS").
#include "statements/PlikWyciagu.h"

namespace klient::wyciagi {

class PlikElixir : public PlikWyciagu {
public:
    explicit PlikElixir(bool masowe) : masowe_(masowe) {}
    QString nazwa() const override;
    QString rozszerzenie() const override { return QStringLiteral("txt"); }
    bool numerTrzyCyfrowy() const override { return true; }
    void zapiszOperacje(WyjscieWyciagu& out, PrzebiegWyciagu& p) const override;

    // A mass payment: type 217 or a virtual account.
    static bool platnoscMasowa(const PolaWyciagu& w);
    // The line of the current row appended to `l` in Windows-1250; `nrDok` adds the
    // document's reference, number and kind.
    static void linia(BajtyWyjscia& l, const PolaWyciagu& w, bool nrDok);

    // The batch files of all accounts: "Elixir All", "Elixir All 2" (credits as "210"
    // with the two parties exchanged, the account first), "Elixir masowe" (the mass
    // payments), "MPS210" (the mass payments, credits as "210").
    struct Wsad {
        bool masowe = false;
        bool uznania210 = false;
        bool zamiana = false;
    };
    static std::optional<Wsad> wsad(const QString& rodzaj);
    // The batch line: the account list's `konto` starts the reference, "53" needs its VAT
    // account, and `nrDok` adds the document's reference and the statement number only.
    static void liniaWsadowa(BajtyWyjscia& l, const PolaWyciagu& w, const Wsad& wsad, const RachunekPliku& konto,
                             bool nrDok);

private:
    struct Opcje;
    static void zbuduj(BajtyWyjscia& l, const PolaWyciagu& w, const Opcje& o);
    bool masowe_;
};

} // namespace klient::wyciagi
