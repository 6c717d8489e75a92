#pragma once
// The user-defined statement record ("DEFINIOWANY"): the template of the setting
// "Definicja wyciągu" gives one line per operation of the statement, its @-symbols
// replaced by the operation's, the statement's and the account's values.
#include "statements/PlikWyciagu.h"

namespace klient::wyciagi {

class PlikDefiniowany : public PlikWyciagu {
public:
    QString nazwa() const override { return QStringLiteral("DEFINIOWANY"); }
    QString rozszerzenie() const override { return QStringLiteral("txt"); }
    QString brakDanych() const override;
    void zapiszOperacje(WyjscieWyciagu& out, PrzebiegWyciagu& p) const override;

    static const QString& Klucz();             // "Definicja wyciągu"
    static const QString& DomyslnySzablon();   // what the definition dialog offers first
    // The template with the statement's values in, then one operation's values.
    static QString szablonWyciagu(const QString& szablon, const PrzebiegWyciagu& p);
    static QString liniaOperacji(const QString& szablon, db::Recordset& rs);
};

} // namespace klient::wyciagi
