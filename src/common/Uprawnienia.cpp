/*
 * Decides whether the logged-in operator may run a command. Operator 1 passes without a query; for
 * anyone else Mamprawo has maPrawo read the asked column and Prawo1 from the operator's row in
 * Hasla. An exception on that path is reported and counts as a refusal.
 */
#include "common/Uprawnienia.h"

#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"

#include <optional>

namespace klient {

namespace {

// A null stays distinct from 0, which lets maPrawo fall back on the other right.
std::optional<bool> flaga(const db::Zapytanie& z, int i) {
    if (z.jestNull(i)) return std::nullopt;
    return z.liczba(i) != 0;
}

// The operator's right or right 1; a missing value takes the other's, both missing is no.
bool maPrawo(qint16 prawo) {
    db::EnvTQ& env = db::Env();
    if (env.rsdatOperatorzy().otwarty()) env.rsdatOperatorzy().Close();
    // The column name is made from the number alone.
    auto z = env.dbBaza().przygotuj(QStringLiteral("SELECT Prawo%1, Prawo1 FROM Hasla WHERE Numer = ? ORDER BY Numer LIMIT 1").arg(prawo));
    z.bind(1, static_cast<qint64>(G().NumerOperatora));
    // No row for this operator means no right.
    if (!z.krok()) return false;
    const std::optional<bool> p = flaga(z, 0), p1 = flaga(z, 1);
    // Asked right null and Prawo1 set gives yes; asked right 0 and Prawo1 null gives no.
    if (!p) return p1.value_or(false);
    if (!p1) return *p;
    return *p || *p1;
}

} // namespace

bool Mamprawo(qint16 prawo, bool pokazKomunikat) {
    if (G().NumerOperatora == 1) return true;
    bool jest = false;
    try {
        jest = maPrawo(prawo);
    } catch (...) {
        ObslugaBledu(QStringLiteral("funkcje.Mamprawo "), std::current_exception());
        return false;
    }
    if (!jest) {
        Beep();
        if (pokazKomunikat)
            MsgBox(QStringLiteral("Brak uprawnienia  (") + QString::number(prawo) + QLatin1Char(')'), Przyciski::OK, Ikona::Stop,
                   QStringLiteral("Uwaga"));
    }
    return jest;
}

} // namespace klient
