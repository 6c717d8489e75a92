#pragma once
// Another terminal on the test's database file: its own connection, which tries to start
// writing (BEGIN IMMEDIATE, then rolled back) whenever a message box is shown, and notes
// every box during which it could not. A box shown with a write transaction open makes
// every other terminal's write fail after its wait.
#include "BazaWzorcowa.h"
#include "ScriptedDialogs.h"
#include "db/Polaczenie.h"

#include <QStringList>

namespace klient::test {

class InnyTerminal {
public:
    explicit InnyTerminal(const QString& plikBazy, const QByteArray& klucz = kluczTestowy()) {
        p_.otworz(plikBazy, klucz);
        p_.ustawLimitOczekiwania(100);
    }
    // True when this terminal could start writing now.
    bool mozeZapisac() {
        try {
            p_.BeginTrans();
        } catch (const std::exception&) {
            return false;
        }
        p_.RollbackTrans();
        return true;
    }
    // From now on every box `d` shows is checked; the texts of those shown while the
    // database was locked for writing gather in `zablokowane`.
    void sprawdzajPrzyOknach(ScriptedDialogs& d) {
        d.przyPokazaniu = [this](const Komunikat& k) {
            if (!mozeZapisac()) zablokowane << k.tekst;
        };
    }
    QStringList zablokowane;

private:
    db::Polaczenie p_;
};

} // namespace klient::test
