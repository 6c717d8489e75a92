// The statement-file writers in the registry of statement formats.
#include "statements/PlikCSV.h"
#include "statements/PlikElixir.h"
#include "statements/PlikMT940.h"

#include <memory>

namespace klient::wyciagi {

void RejestrujPlikiWyciagow() {
    auto& r = formatyWyciagow();
    if (r.znajdz(QStringLiteral("MT940"))) return;
    r.dodaj(std::make_unique<PlikMT940>(false));
    r.dodaj(std::make_unique<PlikMT940>(true));
    r.dodaj(std::make_unique<PlikCSV>());
    r.dodaj(std::make_unique<PlikElixir>(false));
    r.dodaj(std::make_unique<PlikElixir>(true));
}

} // namespace klient::wyciagi
