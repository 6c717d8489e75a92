#include "transfers/Blokada.h"

#include "common/base/Bledy.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"
#include "common/base/PlikWspolny.h"
#include "common/base/StrazBlokad.h"
#include "db/Obecnosc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace klient::przelewy {

namespace {

// The descriptor through which this terminal holds the lock; -1 when it holds none. The
// watch may replace it (ZamekStrazy): the name it was held by and the pattern of a file
// made again under that name are kept with it.
int deskryptorBlokady = -1;
QByteArray sciezkaTrzymanej;
db::WzorPlikuObokBazy wzorTrzymanej;
std::unique_ptr<StrazBlokady> straz;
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

const QByteArray TrescZapisuPoczty = QByteArrayLiteral("POCZTA\r\n");
// What the file held now says it is held for: written again on a file the lock is taken
// again on.
QByteArray trescTrzymanej = QByteArrayLiteral("BLOKADA\r\n");

bool zapiszTresc(int fd, const QByteArray& tresc) {
    return ::ftruncate(fd, 0) == 0 && ::pwrite(fd, tresc.constData(), static_cast<size_t>(tresc.size()), 0) == static_cast<ssize_t>(tresc.size());
}

// The watch's check: the lock held on a file that lost its name (removed, or another file
// put there) is taken again on the file the name names now, and only then is the earlier
// one let go. When someone else holds the new file's lock, that file is marked (a taker
// still settling gives it up) and the take is tried again at the next check.
void odnowTrzymana() {
    const auto z = ZamekStrazy();
    if (deskryptorBlokady < 0 || NazwaWskazuje(sciezkaTrzymanej, deskryptorBlokady)) return;
    const int fd = OtworzPlikWspolny(sciezkaTrzymanej, O_RDWR, TworzeniePliku::GdyBrak, wzorTrzymanej.tryb, wzorTrzymanej.grupa);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) OznaczZajeta(fd);
        ::close(fd);
        return;
    }
    if (!NazwaWskazuje(sciezkaTrzymanej, fd)) {
        ::close(fd);
        return;
    }
    (void)zapiszTresc(fd, trescTrzymanej);   // the text only tells a reader what the file is
    ::close(deskryptorBlokady);
    deskryptorBlokady = fd;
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
        if (NazwaWskazuje(p, fd)) return Stan::Wolna;
        // The file we locked was removed in the meantime by its last holder: try again.
        ::close(fd);
        fd = -1;
        if (!utworz && ::access(p.constData(), F_OK) != 0) return Stan::Wolna;
    }
}

// Removes the file, while we hold its lock and it still has its name, and lets it go.
void usunWolny(int fd, const QByteArray& p = sciezka()) {
    if (NazwaWskazuje(p, fd)) ::unlink(p.constData());
    ::close(fd);
}

// Without taking it: whether the lock is held elsewhere. A lock found free, or a file found
// missing, is looked at again after the settling, nothing held meanwhile: a holder whose
// file was removed or replaced takes its lock again on the file named now. A free file
// found then is removed.
bool zajetaGdzieIndziej() {
    int fd = -1;
    if (sprobuj(false, fd) == Stan::Zajeta) return true;
    if (fd >= 0) ::close(fd);
    CzekajNaUstalenie();
    if (sprobuj(false, fd) == Stan::Zajeta) return true;
    if (fd >= 0) usunWolny(fd);
    return false;
}

bool istnieje() { return ::access(sciezka().constData(), F_OK) == 0; }

bool trzymana() {
    const auto z = ZamekStrazy();
    return deskryptorBlokady >= 0;
}

// Gives up the lock held here: its file removed while it still has its name.
void oddaj() {
    straz.reset();
    const auto z = ZamekStrazy();
    if (deskryptorBlokady < 0) return;
    const int fd = std::exchange(deskryptorBlokady, -1);
    probaBlokady.clear();
    usunWolny(fd, sciezkaTrzymanej);
}

} // namespace

QString PlikBlokady() { return QFileInfo(plikBazy()).absoluteDir().filePath(QStringLiteral("TrwaTran.dat")); }

QString ProbaBlokady() {
    SprawdzBlokady();   // the holder relies on its lock here
    const auto z = ZamekStrazy();
    return deskryptorBlokady >= 0 ? probaBlokady : QString();
}

bool BlokadaWolna() {
    if (trzymana()) return false;
    try {
        return !zajetaGdzieIndziej();
    } catch (const std::exception&) {
        return false;
    }
}

WziecieBlokady WezBlokade(CelBlokady cel) {
    try {
        if (trzymana()) return WziecieBlokady::ZajetaTutaj;
        int fd = -1;
        if (sprobuj(true, fd) == Stan::Zajeta) return WziecieBlokady::ZajetaGdzieIndziej;
        // A holder whose file was taken from it marks this one while we settle.
        if (ZajetaPoUstaleniu(fd, DlugoscPliku(fd))) {
            ::close(fd);
            return WziecieBlokady::ZajetaGdzieIndziej;
        }
        const QByteArray tresc = cel == CelBlokady::ZapisPoczty ? TrescZapisuPoczty : QByteArrayLiteral("BLOKADA\r\n");
        if (!zapiszTresc(fd, tresc)) {
            const int e = errno;
            usunWolny(fd);
            errno = e;
            bladSystemu(QStringLiteral("Nie można zapisać pliku blokady"));
        }
        {
            const auto z = ZamekStrazy();
            deskryptorBlokady = fd;
            trescTrzymanej = tresc;
            sciezkaTrzymanej = sciezka();
            wzorTrzymanej = db::WzorObokBazy(plikBazy());
            probaBlokady = QUuid::createUuid().toString(QUuid::WithoutBraces);
        }
        straz = std::make_unique<StrazBlokady>(odnowTrzymana);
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
    return n >= TrescZapisuPoczty.size() && QByteArray(bufor, static_cast<int>(n)).startsWith(TrescZapisuPoczty);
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
            bool trwa = trzymana(), poczta = false;
            if (!trwa && zajetaGdzieIndziej()) trwa = true, poczta = BlokadaZapisuPoczty();
            if (trwa)
                MsgBox(poczta ? QStringLiteral("Uwaga: w tej chwili na innym komputerze zapisywana jest poczta do banku. "
                                               "Spróbuj ponownie za chwilę.")
                              : QStringLiteral("Uwaga trwa transmisja"),
                       Przyciski::OK, Ikona::Informacja, QStringLiteral("Uwaga"));
            if (zapisPoczty) *zapisPoczty = poczta;
            return trwa;
        }
        if (trzymana()) {
            oddaj();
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
