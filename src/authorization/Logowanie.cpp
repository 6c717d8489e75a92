/*
 * Runs login attempts against the operators' recordset of EnvTQ, which the methods share and open
 * when it is closed. proponowanaNazwa closes it again before returning, while probuj leaves it
 * open for further attempts, so zamknij has to be called at the end. A successful attempt puts the
 * operator into the globals even when it returns ZmianaHasla; if the password then stays
 * unchanged, odrzucBezZmiany must take the number back.
 */
#include "authorization/Logowanie.h"

#include "common/Dziennik.h"
#include "common/Hasla.h"
#include "common/base/Clock.h"
#include "common/base/Globalne.h"
#include "db/EnvTQ.h"

namespace klient::autoryzacja {

// With proba_ starting at 1, failures at 1 and 2 are logged and return w; the one at 3 is not
// logged, raises the counter to 4 and returns Wyczerpane instead of w.
Logowanie::Wynik Logowanie::porazka(Wynik w, const QString& wpis) {
    if (proba_ < 3) Do_Dziennika(wpis);
    if (++proba_ > 3) return Wynik::Wyczerpane;
    return w;
}

Logowanie::Propozycja Logowanie::proponowanaNazwa(const QString& uzytkownik) {
    db::Recordset& rs = env_.rsdatOperatorzy();
    if (!rs.otwarty()) env_.datOperatorzy();
    // The rows read now are not those the attempt checks: what another terminal changes
    // while the window waits (a password, an operator removed) counts at the attempt.
    struct Zamknij {
        db::Recordset& rs;
        ~Zamknij() {
            if (rs.otwarty()) rs.Close();
        }
    } zamknij{rs};
    const QString nazwa = uzytkownik.trimmed();
    if (rs.RecordCount() == 0) return {nazwa, false};
    rs.MoveFirst();
    if (rs.Find(QStringLiteral("Operator = ?"), {nazwa})) return {nazwa, true};
    if (rs.RecordCount() > 1) return {nazwa, false};
    rs.MoveFirst();
    return {rs.tekst(QStringLiteral("Operator")).trimmed(), true};
}

Logowanie::Wynik Logowanie::probuj(const QString& nazwaWpisana, const QString& haslo) {
    db::Recordset& rs = env_.rsdatOperatorzy();
    if (!rs.otwarty()) env_.datOperatorzy();
    if (rs.RecordCount() > 0) rs.MoveFirst();
    const QString nazwa = nazwaWpisana.trimmed();
    const bool jest = rs.RecordCount() > 0 && rs.Find(QStringLiteral("Operator = ?"), {nazwa});
    const QString poczatek = QStringLiteral("Logowanie ") + nazwa;

    if (!jest) return porazka(Wynik::BrakUzytkownika, poczatek + QStringLiteral(" - błąd brak użytkownika"));
    if (!SprawdzHaslo(haslo.trimmed(), rs.tekst(QStringLiteral("Haslo"))))
        return porazka(Wynik::ZleHaslo, poczatek + QStringLiteral(" - błąd"));

    Globalne& g = G();
    g.NumerOperatora = static_cast<qint16>(rs.liczba(QStringLiteral("Numer")));
    g.OpisOperatora = rs.tekst(QStringLiteral("Opis"));
    const QDate zmiana = rs.data(QStringLiteral("Data"));
    Do_Dziennika(poczatek + QStringLiteral(" - ok"));
    // A password dated 1 March is accepted through 31 March and must be changed from 1 April; a
    // row without a valid date forces nothing.
    if (g.KontrolaHasla && zmiana.isValid() && zmiana.addDays(30) < Dzis()) {
        Do_Dziennika(QStringLiteral("Wymagana zmiana hasła do logowania"));
        return Wynik::ZmianaHasla;
    }
    return Wynik::Zalogowany;
}

void Logowanie::odrzucBezZmiany() { G().NumerOperatora = -1; }

void Logowanie::zamknij() {
    if (env_.rsdatOperatorzy().otwarty()) env_.rsdatOperatorzy().Close();
}

} // namespace klient::autoryzacja
