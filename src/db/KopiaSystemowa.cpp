#include "db/KopiaSystemowa.h"

#include <algorithm>
#include <cerrno>

#include <unistd.h>

namespace klient::db {

namespace {

KopiowanieSystemoweFn& kopiowanieTestowe() {
    static KopiowanieSystemoweFn f;
    return f;
}

ssize_t kopiuj(int z, off_t* odZ, int c, off_t* odC, size_t ile) {
    if (kopiowanieTestowe()) return kopiowanieTestowe()(z, odZ, c, odC, ile);
    return ::copy_file_range(z, odZ, c, odC, ile, 0);
}

// The file system (or the kernel) does not copy between these files: the caller's own
// copy is as good.
bool odmowa(int e) { return e == EXDEV || e == EINVAL || e == ENOSYS || e == EOPNOTSUPP; }

// At most this much a call, so that a long copy stays within what the call takes at once.
constexpr qint64 NajwiecejNaRaz = qint64(1) << 30;

} // namespace

void ustawKopiowanieSystemowe(KopiowanieSystemoweFn kopiowanie) { kopiowanieTestowe() = std::move(kopiowanie); }

qint64 KopiujWSystemie(int zrodlo, int cel, qint64 od, qint64 doBajtu) {
    off_t z = static_cast<off_t>(od);
    off_t c = static_cast<off_t>(od);
    while (z < doBajtu) {
        const ssize_t n = kopiuj(zrodlo, &z, cel, &c, static_cast<size_t>(std::min<qint64>(doBajtu - z, NajwiecejNaRaz)));
        if (n < 0) {
            if (errno == EINTR) continue;
            return odmowa(errno) ? z : -1;
        }
        if (n == 0) {
            // The source ended before the range: what was copied is not the whole.
            errno = EIO;
            return -1;
        }
    }
    return z;
}

} // namespace klient::db
