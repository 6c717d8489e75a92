#include "transfers/Blokada.h"

#include "common/base/Bledy.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"
#include "common/base/PlikWspolny.h"
#include "db/Obecnosc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace klient::przelewy {

namespace {

// The descriptor through which this terminal holds the lock; -1 when it holds none.
int deskryptorBlokady = -1;
// The attempt of the lock held now.
QString probaBlokady;

// The database whose terminals the lock serves.
QString plikBazy() {
    const QString baza = db::Env().sciezkaBazy();
    if (!baza.isEmpty()) return baza;
    const QString katalog = G().KatalogBazy.isEmpty() ? G().KatalogProgramu : G().KatalogBazy;
    return QDir(katalog).filePath(QStringLiteral("tqklient.mdb"));
}

const QString Etykieta = QStringLiteral("Przelewy JestTransmisja ");

// A failure of the lock itself (its lock or its write), naming the file.
[[noreturn]] void bladSystemu(const QString& co) {
    const int e = errno;
    throw BladPliku(e, co + QStringLiteral(" ") + PlikBlokady() + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(e)),
                    QStringLiteral("klient"));
}

// The file cannot be opened or made: named, with what to change.
[[noreturn]] void bladPliku() {
    const int e = errno;
    throw BladPliku(e, OpisBleduPlikuWspolnego(PlikBlokady(), e, plikBazy()), QStringLiteral("klient"));
}

QByteArray sciezka() { return QFile::encodeName(PlikBlokady()); }

// True when the descriptor still names the file at the path (nobody removed or replaced
// it between our open and our lock).
bool toSamoMiejsce(int fd, const QByteArray& p) {
    struct stat a{}, b{};
    if (::fstat(fd, &a) != 0) return false;
    if (::stat(p.constData(), &b) != 0) return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

enum class Stan { Wolna, Zajeta };

// Opens the file (creating it when asked) and tries the lock without waiting. On Wolna
// the descriptor holds the lock and is returned in `fd`; on Zajeta nothing stays open.
// A missing file (without create) counts as free with fd -1.
Stan sprobuj(bool utworz, int& fd) {
    const QByteArray p = sciezka();
    for (;;) {
        const db::WzorPlikuObokBazy wzor = db::WzorObokBazy(plikBazy());
        fd = OtworzPlikWspolny(p, O_RDWR, utworz ? TworzeniePliku::GdyBrak : TworzeniePliku::Nie, wzor.tryb,
                               wzor.grupa);
        if (fd < 0) {
            if (!utworz && errno == ENOENT) return Stan::Wolna;
            bladPliku();
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            ::close(fd);
            fd = -1;
            if (e == EWOULDBLOCK) return Stan::Zajeta;
            errno = e;
            bladSystemu(QStringLiteral("Nie można zablokować pliku blokady"));
        }
        if (toSamoMiejsce(fd, p)) return Stan::Wolna;
        // The file we locked was removed in the meantime by its last holder: try again.
        ::close(fd);
        fd = -1;
        if (!utworz && ::access(p.constData(), F_OK) != 0) return Stan::Wolna;
    }
}

// Removes a file nobody holds, while we hold its lock, and lets it go.
void usunWolny(int fd) {
    ::unlink(sciezka().constData());
    ::close(fd);
}

bool istnieje() { return ::access(sciezka().constData(), F_OK) == 0; }

const QByteArray TrescZapisuPoczty = QByteArrayLiteral("POCZTA\r\n");

} // namespace

QString PlikBlokady() { return QFileInfo(plikBazy()).absoluteDir().filePath(QStringLiteral("TrwaTran.dat")); }

QString ProbaBlokady() { return deskryptorBlokady >= 0 ? probaBlokady : QString(); }

bool BlokadaWolna() {
    if (deskryptorBlokady >= 0) return false;
    try {
        int fd = -1;
        if (sprobuj(false, fd) == Stan::Zajeta) return false;
        if (fd >= 0) ::close(fd);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

WziecieBlokady WezBlokade(CelBlokady cel) {
    try {
        if (deskryptorBlokady >= 0) return WziecieBlokady::ZajetaTutaj;
        int fd = -1;
        if (sprobuj(true, fd) == Stan::Zajeta) return WziecieBlokady::ZajetaGdzieIndziej;
        const QByteArray tresc = cel == CelBlokady::ZapisPoczty ? TrescZapisuPoczty : QByteArrayLiteral("BLOKADA\r\n");
        if (::ftruncate(fd, 0) != 0 || ::write(fd, tresc.constData(), tresc.size()) != static_cast<ssize_t>(tresc.size())) {
            const int e = errno;
            usunWolny(fd);
            errno = e;
            bladSystemu(QStringLiteral("Nie można zapisać pliku blokady"));
        }
        deskryptorBlokady = fd;
        probaBlokady = QUuid::createUuid().toString(QUuid::WithoutBraces);
        return WziecieBlokady::Wzieta;
    } catch (const std::exception& e) {
        ObslugaBledu(Etykieta, e);
        return WziecieBlokady::Blad;
    }
}

bool BlokadaZapisuPoczty() {
    // Read through the one descriptor opened; the holder wrote its file right after its lock.
    const int fd = OtworzPlikWspolny(sciezka(), O_RDONLY, TworzeniePliku::Nie, 0);
    if (fd < 0) return false;
    char bufor[16];
    const ssize_t n = ::read(fd, bufor, sizeof bufor);
    ::close(fd);
    return n == TrescZapisuPoczty.size() && QByteArray(bufor, static_cast<int>(n)) == TrescZapisuPoczty;
}

bool ZajmijBlokade() {
    switch (WezBlokade()) {
    case WziecieBlokady::Wzieta: return true;
    case WziecieBlokady::ZajetaGdzieIndziej:
        MsgBox(QStringLiteral("Uwaga opcja uruchomiona na innym komputerze"), Przyciski::OK, Ikona::Stop, QStringLiteral("Uwaga"));
        return false;
    case WziecieBlokady::ZajetaTutaj:
        MsgBox(QStringLiteral("Uwaga trwa transmisja"), Przyciski::OK, Ikona::Informacja, QStringLiteral("Uwaga"));
        return false;
    case WziecieBlokady::Blad: return false;
    }
    return false;
}

bool JestTransmisja(bool sprawdz, bool zwolnij, bool* zapisPoczty) {
    if (!sprawdz && !zwolnij) return WezBlokade() != WziecieBlokady::Wzieta;
    try {
        if (sprawdz) {
            bool trwa = deskryptorBlokady >= 0, poczta = false;
            if (!trwa) {
                int fd = -1;
                if (sprobuj(false, fd) == Stan::Zajeta) trwa = true, poczta = BlokadaZapisuPoczty();
                else if (fd >= 0) usunWolny(fd);
            }
            if (trwa)
                MsgBox(poczta ? QStringLiteral("Uwaga: w tej chwili na innym komputerze zapisywana jest poczta do banku. "
                                               "Spróbuj ponownie za chwilę.")
                              : QStringLiteral("Uwaga trwa transmisja"),
                       Przyciski::OK, Ikona::Informacja, QStringLiteral("Uwaga"));
            if (zapisPoczty) *zapisPoczty = poczta;
            return trwa;
        }
        if (deskryptorBlokady >= 0) {
            const int fd = deskryptorBlokady;
            deskryptorBlokady = -1;
            probaBlokady.clear();
            usunWolny(fd);
        } else {
            int fd = -1;
            if (sprobuj(false, fd) == Stan::Wolna && fd >= 0) usunWolny(fd);
        }
        return istnieje();
    } catch (const std::exception& e) {
        ObslugaBledu(Etykieta, e);
        return false;
    }
}

} // namespace klient::przelewy
