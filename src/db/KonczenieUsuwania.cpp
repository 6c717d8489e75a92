/*
 * Finishes recorded deletions behind a start-up message whose text one function builds for both
 * the opening call and the progress callback.
 */
#include "db/KonczenieUsuwania.h"

#include "common/base/Kursor.h"
#include "db/Obecnosc.h"
#include "db/UsuwanieHistorii.h"

namespace klient::db {

QString KomunikatKonczeniaUsuwania(int usuniete) {
    QString t = QStringLiteral("Kończenie usuwania historii rachunków ...");
    // Zero, passed when the message first appears, adds no count; 250 appends "usunięte operacje:
    // 250".
    if (usuniete > 0) t += QStringLiteral(" usunięte operacje: ") + QString::number(usuniete);
    return t;
}

int DokonczUsuwanieHistoriiZKomunikatem(Polaczenie& p) {
    if (!ZostaloDoUsuniecia(p)) return 0;
    // Built only after the early return above; its destructor hides the message even when the
    // deletion throws.
    struct Okno {
        Okno() { wskaznik().pokazKomunikat(KomunikatKonczeniaUsuwania(0)); }
        ~Okno() { wskaznik().ukryjKomunikat(); }
        Okno(const Okno&) = delete;
        Okno& operator=(const Okno&) = delete;
    } okno;
    return DokonczUsuwanieHistorii(p, [](int usuniete) { wskaznik().pokazKomunikat(KomunikatKonczeniaUsuwania(usuniete)); });
}

int DokonczZostawioneUsuwanieHistorii(Polaczenie& p) {
    return Obecnosc().innyUsuwaHistorie() ? 0 : DokonczUsuwanieHistoriiZKomunikatem(p);
}

} // namespace klient::db
