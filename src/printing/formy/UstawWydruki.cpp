/*
 * Hands the account list and the authorization window their printing callbacks, so those parts
 * need not depend on this one. It has to run before either window prints; the connection and the
 * account set are looked up at each call.
 */
#include "printing/formy/UstawWydruki.h"

#include "accounts/UslugiRachunkow.h"
#include "authorization/formy/frmAutoryzacje.h"
#include "db/EnvTQ.h"
#include "printing/Formatki.h"
#include "printing/ListyRachunkow.h"
#include "printing/TabelaAutoryzacji.h"

namespace klient::wydruki {

void UstawWydruki() {
    rachunki::UslugiRachunkow& u = rachunki::Uslugi();
    u.DrukujFormatke = [](const rachunki::Formatka& f) { DrukujFormatke(db::Env().dbBaza(), f); };
    u.DrukujListeRachunkow = [](bool zOpisem) {
        db::Recordset& rs = db::Env().rsdatRachunki();
        if (zOpisem) DrukujListeRachunkowZOpisem(rs);
        else DrukujListeRachunkow(rs);
    };
    autoryzacja::ustawWydrukWzorcow([](db::Polaczenie& p, qint64 nrRach, const QString& rachunek) {
        DrukujWzorceAutoryzacji(p, nrRach, rachunek);
    });
}

} // namespace klient::wydruki
