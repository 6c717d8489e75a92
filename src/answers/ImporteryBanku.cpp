/*
 * Wraps each bank table importer in a callback, keyed by file name, that closes open result sets,
 * runs the import and reports progress.
 */
#include "answers/ImporteryBanku.h"

#include "banktables/Importery.h"
#include "db/EnvTQ.h"

namespace klient::zwrotne {

ImporteryTabel ImporteryBanku() {
    ImporteryTabel t;
    for (const tabele::ImporterOdpowiedzi& krok : tabele::ImporteryOdpowiedzi()) {
        // The callback keeps this address, so the importer list must outlive the returned map.
        const tabele::ImporterOdpowiedzi* k = &krok;
        t[krok.plik] = [k](const WywolanieImportera& w) {
            // Result sets over the table that the import rewrites would show stale rows.
            for (const QString& polecenie : k->polecenia)
                if (db::Env().rs(polecenie).otwarty()) db::Env().rs(polecenie).Close();
            w.postep.status(k->status);
            const tabele::Postep postep = [&w](const QString& etykieta, int i, int ile) {
                if (!etykieta.isEmpty()) w.postep.licznik(etykieta);
                // Maps progress onto the step's range: start 50, target 60, item 3 of 6 gives 55.
                // A zero total is skipped, avoiding division by zero.
                if (ile > 0) w.postep.pasek(w.start + static_cast<int>(qint64(w.cel - w.start) * i / ile));
            };
            k->uruchom(w.baza, w.sciezka, postep);
            if (k->pasekPo) w.postep.pasek(w.cel);
        };
    }
    return t;
}

} // namespace klient::zwrotne
