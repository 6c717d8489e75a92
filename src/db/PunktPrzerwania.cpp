/*
 * Kills the process with code 86 at the point named by KLIENT_PRZERWIJ_W, read once.
 */
#include "db/PunktPrzerwania.h"

#include <QByteArray>
#include <QtGlobal>

#include <unistd.h>

namespace klient::db {

void punktPrzerwania(const char* nazwa) {
    static const QByteArray wybrany = qgetenv("KLIENT_PRZERWIJ_W");
    if (!wybrany.isEmpty() && wybrany == nazwa) ::_exit(86);
}

} // namespace klient::db
