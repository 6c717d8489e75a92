#pragma once
// One statement as semicolon-separated text: a line of 17 fields per operation.
#include "statements/PlikWyciagu.h"

namespace klient::wyciagi {

class PlikCSV : public PlikWyciagu {
public:
    QString nazwa() const override { return QStringLiteral("CSV"); }
    QString rozszerzenie() const override { return QStringLiteral("csv"); }
    void zapiszOperacje(WyjscieWyciagu& out, PrzebiegWyciagu& p) const override;
    // The line of the current row, numbered `lp`.
    static QString linia(db::Recordset& rs, int lp);
};

} // namespace klient::wyciagi
