/*
 * Fills the shared format registry with the transfer-file readers, looking each name up first, so
 * that calling it before every import adds nothing twice.
 */
#include "exchange/FormatyPrzelewow.h"

#include <memory>

namespace klient::wymiana {

void DodajFormatyPrzelewow() {
    auto& r = formatyWymiany();
    auto dodaj = [&r](std::unique_ptr<FormatWymiany> f) {
        if (!r.znajdz(f->nazwa())) r.dodaj(std::move(f));
    };
    dodaj(std::make_unique<FormatElixir>());
    dodaj(std::make_unique<FormatDBF>());
    dodaj(std::make_unique<FormatTekstowy>(true, true));
    dodaj(std::make_unique<FormatTekstowy>(false, true));
    dodaj(std::make_unique<FormatVideoTel>());
    dodaj(std::make_unique<FormatAutowyplataING>());
}

} // namespace klient::wymiana
