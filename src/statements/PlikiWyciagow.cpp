// The statement-file writers in the registry of statement formats.
#include "statements/PlikCSV.h"
#include "statements/PlikDefiniowany.h"
#include "statements/PlikElixir.h"
#include "statements/PlikMT940.h"
#include "statements/PlikVideotel.h"

#include <memory>

namespace klient::wyciagi {

void RejestrujPlikiWyciagow() {
    auto& r = formatyWyciagow();
    // Finding MT940 is taken to mean the whole set is already there, so a repeated call adds
    // nothing. This holds as long as one of the writers added below is registered under exactly
    // that name.
    if (r.znajdz(QStringLiteral("MT940"))) return;
    r.dodaj(std::make_unique<PlikMT940>(false));
    r.dodaj(std::make_unique<PlikMT940>(true));
    r.dodaj(std::make_unique<PlikCSV>());
    r.dodaj(std::make_unique<PlikElixir>(false));
    r.dodaj(std::make_unique<PlikElixir>(true));
    r.dodaj(std::make_unique<PlikDefiniowany>());
    r.dodaj(std::make_unique<PlikVideotel>());
}

} // namespace klient::wyciagi
