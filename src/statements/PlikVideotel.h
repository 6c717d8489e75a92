#pragma once
// The Videotel (szeroki 2) statement: one line per operation, twelve quoted fields
// separated by one blank, amounts with a decimal point.
#include "statements/PlikWyciagu.h"

namespace klient::wyciagi {

class PlikVideotel : public PlikWyciagu {
public:
    QString nazwa() const override { return QStringLiteral("VIDEOTEL"); }
    QString rozszerzenie() const override { return QStringLiteral("txt"); }
    bool zKomunikatem() const override { return false; }
    void zapiszOperacje(WyjscieWyciagu& out, PrzebiegWyciagu& p) const override;

    static QString linia(db::Recordset& rs, const RachunekPliku& r);
};

} // namespace klient::wyciagi
