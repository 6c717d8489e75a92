#pragma once
// The question before a new transfer is stored: is there a stored transfer from the
// same account to the same account for the same amount and currency, dated within the
// last seven days or later?
#include "common/base/Kwota.h"

#include <QString>

namespace klient::db { class Polaczenie; }

namespace klient::przelewy {

// Looks among the stored rows of `Przelewy` other than transfer `pomijany`, of any kind
// and state. For the first one dated later than now minus 7 days it asks
// "Masz przelew na tą samą kwotę ..." / "Kontynuować?". True when the operator answered
// No (the save stops); false when there is no such row or the answer was Yes.
bool SprawdzDuplikat(db::Polaczenie& p, const QString& rachunekNadawcy, const QString& rachunekOdbiorcy, Kwota kwota,
                     const QString& waluta, qint64 pomijany);

} // namespace klient::przelewy
