/*
 * Connects the list window's load and save hooks to the import and export functions, passing the
 * kind through unchanged.
 */
#include "exchange/formy/PlikiListy.h"

#include "exchange/EksportPrzelewow.h"
#include "exchange/ImportPrzelewow.h"

namespace klient::wymiana {

void UstawPlikiListy(przelewy::OknaListy& okna) {
    okna.wczytajPrzelewy = [](const QString& rodzaj) { WczytajPrzelewy(rodzaj); };
    okna.zapiszPrzelewy = [](const QString& rodzaj) { ZapiszPrzelew(rodzaj); };
}

} // namespace klient::wymiana
