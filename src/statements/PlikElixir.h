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
    static bool platnoscMasowa(db::Recordset& rs);
    // The line of the current row; `nrDok` adds the document's reference, number and kind.
    static QString linia(db::Recordset& rs, bool nrDok);

private:
    bool masowe_;
};

} // namespace klient::wyciagi
