#include "db/Kopie.h"

#include "common/base/Bledy.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/PlikWspolny.h"
#include "db/EnvTQ.h"
#include "db/KopiaSystemowa.h"
#include "db/Obecnosc.h"
#include "db/OtworzBaze.h"
#include "db/PlikRoboczy.h"
#include "db/PunktPrzerwania.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>
#include <fcntl.h>
#include <unistd.h>

namespace klient::db {
namespace {

const char* const KomunikatInnychTerminali =
    "Baza danych jest otwarta na innych terminalach.\r\nKompaktowanie bazy jest możliwe dopiero po zamknięciu "
    "programu na pozostałych terminalach.";

std::function<bool(const QString&, const QString&)>& zamianaTestowa() {
    static std::function<bool(const QString&, const QString&)> f;
    return f;
}

BladPliku bladSystemu(const QString& co, const QString& sciezka) {
    const int e = errno;
    return BladPliku(e, co + QStringLiteral(" ") + sciezka + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(e)),
                     QStringLiteral("klient"));
}

// Flushes a file (or a folder's entries) to disk.
void utrwal(const QString& sciezka) {
    const int fd = ::open(QFile::encodeName(sciezka).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw bladSystemu(QStringLiteral("Nie można otworzyć"), sciezka);
    const int rc = ::fsync(fd);
    const int e = errno;
    ::close(fd);
    errno = e;
    if (rc != 0) throw bladSystemu(QStringLiteral("Nie można zapisać na dysk"), sciezka);
}

// The work file a copy or a compacted file is written to, beside its place: it takes
// the place with one rename once complete, so the place always holds a whole file.
QString obok(const QString& cel) { return cel + QStringLiteral(".nowa"); }

// One rename puts `z` in place of `na`; the folder is flushed so the new name survives
// a crash.
void przemianuj(const QString& z, const QString& na) {
    if (std::rename(QFile::encodeName(z).constData(), QFile::encodeName(na).constData()) != 0)
        throw bladSystemu(QStringLiteral("Nie można zamienić pliku"), na);
    utrwal(QFileInfo(na).absolutePath());
}

// The compaction itself: the whole database exported into a new file under the same
// key (with pages of the size new databases get), then flushed. The file is made here
// (empty, which the engine takes for a new database) before the engine opens it.
void eksportuj(const QString& zrodlo, const QString& cel, PlikRoboczy& roboczy) {
    if (!QFileInfo(zrodlo).isFile())
        throw BladBazy(14, QStringLiteral("Brak pliku bazy danych: ") + zrodlo, QStringLiteral("SQLite"));
    roboczy.utworz(cel);
    punktPrzerwania("kopia-robocza-utworzona");
    // An attached file is opened with the flags of the main one, which makes no file: the
    // export writes into the empty file made here (where a link put in its place names a
    // missing file, the engine does not make it).
    Polaczenie p;
    p.otworz(zrodlo, KluczBazy(), true);
    // The target and its key are bound, so neither ever stands in SQL text or in an error.
    p.wykonaj(QStringLiteral("ATTACH DATABASE ? AS kopia KEY ?"), {cel, KluczBazy()});
    p.wykonaj(QStringLiteral("PRAGMA kopia.cipher_page_size = %1; PRAGMA kopia.page_size = %1;").arg(RozmiarStronyNowejBazy));
    p.wartosc(QStringLiteral("SELECT sqlcipher_export('kopia')"));
    p.wykonaj(QStringLiteral("DETACH DATABASE kopia"));
    p.zamknij();
    utrwal(cel);
}

// The descriptor of the connection's own file, for the system's copy: the engine's unix
// file begins with its methods, its file system, its inode record and the descriptor. It
// is used only where the file system is the engine's unix one and the descriptor is the
// database file's (same device and inode as its name); -1 otherwise, and the copy reads
// through the engine.
int deskryptorBazy(Polaczenie& p, sqlite3_file* plik) {
    struct PlikUnix {
        const sqlite3_io_methods* metody;
        sqlite3_vfs* system;
        void* wezel;
        int h;
    };
    sqlite3_vfs* system = nullptr;
    if (sqlite3_file_control(p.uchwyt(), "main", SQLITE_FCNTL_VFS_POINTER, &system) != SQLITE_OK || !system
        || !system->zName || std::strncmp(system->zName, "unix", 4) != 0)
        return -1;
    const int fd = reinterpret_cast<const PlikUnix*>(plik)->h;
    struct stat a {}, b {};
    if (fd < 0 || ::fstat(fd, &a) != 0 || ::stat(QFile::encodeName(p.sciezka()).constData(), &b) != 0
        || a.st_dev != b.st_dev || a.st_ino != b.st_ino)
        return -1;
    return fd;
}

// The daily copy: the file as it is, page for page, read through the connection's own
// file under its read transaction, so that other terminals cannot change it meanwhile
// and no second descriptor of the file can drop the connection's locks: the system copies
// from the connection's own descriptor (KopiaSystemowa.h), or, where the file system
// refuses that, the bytes are read through the connection's file. Its pages stay
// enciphered under the same key (no page goes through the cipher) and the copy has the
// page size of the database. The copy is checked before it counts: all its bytes
// written and flushed, and it opens with the key (attached with the connection's own
// derived key, which fits since the copy keeps the file's salt) holding as many pages
// and the same schema.
void kopiujStrony(Polaczenie& p, const QString& cel, PlikRoboczy& roboczy) {
    sqlite3_file* plik = nullptr;
    if (sqlite3_file_control(p.uchwyt(), "main", SQLITE_FCNTL_FILE_POINTER, &plik) != SQLITE_OK || !plik
        || !plik->pMethods)
        throw BladBazy(14, QStringLiteral("Brak pliku bazy danych: ") + p.sciezka(), QStringLiteral("SQLite"));
    // A read transaction: the shared lock lets other terminals read, not write.
    p.wykonaj(QStringLiteral("BEGIN"));
    struct Odczyt {
        Polaczenie& p;
        bool trwa = true;
        void zakoncz() {
            trwa = false;
            p.wykonaj(QStringLiteral("COMMIT"));
        }
        ~Odczyt() {
            if (!trwa) return;
            try {
                p.wykonaj(QStringLiteral("ROLLBACK"));
            } catch (...) {
            }
        }
    } odczyt{p};
    const qint64 strony = p.wartosc(QStringLiteral("PRAGMA page_count")).toLongLong();
    const qint64 schemat = p.wartosc(QStringLiteral("PRAGMA schema_version")).toLongLong();
    const int rozmiar = p.rozmiarStrony();
    const qint64 bajty = strony * rozmiar;

    roboczy.utworz(cel);
    const int wy = roboczy.deskryptor();
    // The system copies from the connection's own descriptor as long as the file system
    // lets it; the rest goes through the connection's reads.
    int zrodlo = deskryptorBazy(p, plik);
    qint64 zapisane = 0;
    std::vector<char> bufor;
    const auto kopiujDo = [&](qint64 doBajtu) {
        if (zrodlo >= 0) {
            const qint64 doszlo = KopiujWSystemie(zrodlo, wy, zapisane, doBajtu);
            if (doszlo < 0) {
                if (errno == EIO) throw bladSystemu(QStringLiteral("Nie można odczytać"), p.sciezka());
                throw bladSystemu(QStringLiteral("Nie można zapisać"), cel);
            }
            if (doszlo < doBajtu) zrodlo = -1;
            zapisane = doszlo;
        }
        if (zapisane < doBajtu) bufor.resize(1 << 20);
        while (zapisane < doBajtu) {
            const int ile = static_cast<int>(std::min<qint64>(static_cast<qint64>(bufor.size()), doBajtu - zapisane));
            if (plik->pMethods->xRead(plik, bufor.data(), ile, zapisane) != SQLITE_OK) {
                errno = EIO;
                throw bladSystemu(QStringLiteral("Nie można odczytać"), p.sciezka());
            }
            // Every write checked to its end: a write that takes nothing is a failure.
            for (int z = 0; z < ile;) {
                const ssize_t m = ::pwrite(wy, bufor.data() + z, static_cast<size_t>(ile - z), zapisane + z);
                if (m < 0 && errno == EINTR) continue;
                if (m <= 0) {
                    if (m == 0) errno = ENOSPC;
                    throw bladSystemu(QStringLiteral("Nie można zapisać"), cel);
                }
                z += static_cast<int>(m);
            }
            zapisane += ile;
        }
    };
    kopiujDo(bajty / 2);
    punktPrzerwania("kopia-w-polowie");
    kopiujDo(bajty);
    if (::fsync(wy) != 0) throw bladSystemu(QStringLiteral("Nie można zapisać na dysk"), cel);
    odczyt.zakoncz();

    // No KEY: the attached file takes the main database's key as derived, with its salt;
    // the attachment reads the copy's schema at once, so its page size is set before.
    // The default is the engine's, for every connection: it is put back at once.
    const QString domyslna = p.wartosc(QStringLiteral("PRAGMA cipher_default_page_size")).toString();
    p.wykonaj(QStringLiteral("PRAGMA cipher_default_page_size = %1").arg(rozmiar));
    bool zgodna = false;
    try {
        p.wykonaj(QStringLiteral("ATTACH DATABASE ? AS kopia"), {cel});
    } catch (...) {
        p.wykonaj(QStringLiteral("PRAGMA cipher_default_page_size = %1").arg(domyslna.toInt()));
        throw;
    }
    p.wykonaj(QStringLiteral("PRAGMA cipher_default_page_size = %1").arg(domyslna.toInt()));
    try {
        zgodna = QFileInfo(cel).size() == bajty
              && p.wartosc(QStringLiteral("PRAGMA kopia.page_count")).toLongLong() == strony
              && p.wartosc(QStringLiteral("PRAGMA kopia.schema_version")).toLongLong() == schemat;
    } catch (...) {
        p.wykonaj(QStringLiteral("DETACH DATABASE kopia"));
        throw;
    }
    p.wykonaj(QStringLiteral("DETACH DATABASE kopia"));
    if (!zgodna) throw BladBazy(11, QStringLiteral("Kopia bazy niezgodna z bazą: ") + cel, QStringLiteral("SQLite"));
}

enum class Sposob { Kompaktowanie, KopiaStron };

// Writes the file beside `cel` the chosen way and puts it in place of `cel` with one
// rename; a work file left unfinished is removed. `roboczy` is the file now at `cel`.
void zabezpiecz(const QString& zrodlo, const QString& cel, Sposob sposob, PlikRoboczy& roboczy) {
    const QString robocza = obok(cel);
    QFile::remove(robocza);
    punktPrzerwania("kopia-robocza-usunieta");
    try {
        if (sposob == Sposob::Kompaktowanie) eksportuj(zrodlo, robocza, roboczy);
        else kopiujStrony(Env().dbBaza(), robocza, roboczy);
        punktPrzerwania("kopia-przed-zamiana");
        roboczy.sprawdz(robocza);
        przemianuj(robocza, cel);
    } catch (...) {
        roboczy.porzuc(robocza);
        throw;
    }
}

void otworzPonownie() noexcept {
    try {
        if (!Env().polaczona()) Env().otworz();
    } catch (...) {
    }
}

// The slot's file name; the folder is joined by QDir, so a root folder gives one separator.
QString sciezkaKopii(int numer) {
    return QDir(G().KatalogKopii).filePath(QStringLiteral("tqklien%1.mdb").arg(numer));
}

// Keeps the database as it was under `poprzednia`: a second name for the same file where
// the file system gives one (the two folders on one file system that has them), else a
// copy. Anything at `poprzednia` (put there after the work files were removed) is named
// with what to do, and nothing is written through it (the copy never replaces a name).
void zachowajPoprzednia(const QString& baza, const QString& poprzednia) {
    if (::link(QFile::encodeName(baza).constData(), QFile::encodeName(poprzednia).constData()) == 0) return;
    const int e = errno;
    if (e == EEXIST) throw BladPliku(e, OpisBleduPlikuWspolnego(poprzednia, e), QStringLiteral("klient"));
    QFile zrodlo(baza);
    if (zrodlo.copy(poprzednia)) return;
    struct stat s {};
    if (::lstat(QFile::encodeName(poprzednia).constData(), &s) == 0)
        throw BladPliku(EEXIST, OpisBleduPlikuWspolnego(poprzednia, EEXIST), QStringLiteral("klient"));
    throw BladPliku(EIO, QStringLiteral("Nie można skopiować bazy do pliku ") + poprzednia + QStringLiteral(": ") + zrodlo.errorString(),
                    QStringLiteral("klient"));
}

// The compacted database takes the mode and group of the one it replaces (a database
// shared by a group stays shared), set on the file made here, never through its name.
void nadajTrybBazy(const QString& robocza, const PlikRoboczy& roboczy, const QString& baza) {
    struct stat s {};
    if (::stat(QFile::encodeName(baza).constData(), &s) != 0) throw bladSystemu(QStringLiteral("Brak pliku bazy danych"), baza);
    // The group first: a change of group may clear bits of the mode.
    (void)::fchown(roboczy.deskryptor(), static_cast<uid_t>(-1), s.st_gid);
    if (::fchmod(roboczy.deskryptor(), s.st_mode & 07777) != 0)
        throw bladSystemu(QStringLiteral("Nie można nadać praw plikowi"), robocza);
}

// The compacted file takes the place of the database (tests may replace this step).
void zamien(const QString& z, const QString& na) {
    if (!zamianaTestowa()) return przemianuj(z, na);
    if (!zamianaTestowa()(z, na)) {
        errno = EACCES;
        throw bladSystemu(QStringLiteral("Nie można zamienić pliku bazy"), na);
    }
    utrwal(QFileInfo(na).absolutePath());
}

// Removes a work file of the compaction. A file that cannot be removed (read-only) is a
// failure the caller reports; one that is still there afterwards is told here. True
// when it is gone.
bool usunRoboczy(const QString& sciezka) {
    // A link is removed whatever it names (the file it names stays as it is).
    struct stat s {};
    const QByteArray nazwa = QFile::encodeName(sciezka);
    if (::lstat(nazwa.constData(), &s) == 0 && S_ISLNK(s.st_mode) && ::unlink(nazwa.constData()) != 0) {
        const int e = errno;
        throw BladPliku(e, OpisBleduPlikuWspolnego(sciezka, e), QStringLiteral("klient"));
    }
    const QFileInfo fi(sciezka);
    if (fi.isFile()) {
        if (!(fi.permissions() & QFileDevice::WriteOwner) || !QFile::remove(sciezka)) {
            errno = EACCES;
            throw BladPliku(75, QStringLiteral("Path/File access error: ") + sciezka, QStringLiteral("klient"));
        }
    }
    if (!QFileInfo::exists(sciezka)) return true;
    KursorNormalny();
    MsgBox(QStringLiteral("Istnieje kopia bazy nie dająca się usunąć\r\n") + sciezka, Przyciski::OK, Ikona::Stop);
    return false;
}

// The step both the daily copy and the compaction go through: the splash's text, the
// refusal while the shared connection is open, a target that cannot be replaced (a
// read-only file) left as it is, and the failures told to the user.
bool wykonajZabezpieczenie(const QString& zrodlo, const QString& cel, Sposob sposob, PlikRoboczy& roboczy) {
    Klepsydra();
    wskaznik().pokazKomunikat(QStringLiteral("Czekaj trwa konserwacja bazy danych"));
    PrzetworzZdarzenia();
    bool wynik = false;
    try {
        if (sposob == Sposob::Kompaktowanie && Env().polaczona()) {
            MsgBox(QStringLiteral("Uwaga masz jeszcze otwartą bazę danych"));
            wskaznik().ukryjKomunikat();
            KursorNormalny();
            return false;
        }
        const QFileInfo stary(cel);
        if (!stary.exists() || (stary.permissions() & QFileDevice::WriteOwner)) {
            zabezpiecz(zrodlo, cel, sposob, roboczy);
            KursorNormalny();
            wynik = true;
        }
    } catch (const BladBazy& e) {
        // A failure of the database engine during the copy.
        wskaznik().ukryjKomunikat();
        KursorNormalny();
        MsgBox(QStringLiteral("Zabezpieczenie bazy danych - błąd\r\n\r\n") + e.opis());
        otworzPonownie();
    } catch (...) {
        wskaznik().ukryjKomunikat();
        ObslugaBledu(QStringLiteral("Modyfikacje RunKompaktuj"), std::current_exception());
    }
    wskaznik().ukryjKomunikat();
    PrzetworzZdarzenia();
    KursorNormalny();
    return wynik;
}

} // namespace

void ustawZamianePlikow(std::function<bool(const QString&, const QString&)> zamiana) {
    zamianaTestowa() = std::move(zamiana);
}

void KopiaBazy(const CzytajParametrFn& czytajParametr) {
    const QString baza = SciezkaBazy();
    const QString kopia = sciezkaKopii(G().NumerKopii);
    try {
        if (QFileInfo(baza).lastModified().date() == Dzis()) return;
        // The copy is read through the shared connection, which stays open.
        Env().ustawBaze(baza, KluczBazy());
        PlikRoboczy roboczy;
        if (!wykonajZabezpieczenie(baza, kopia, Sposob::KopiaStron, roboczy)) return;
        int numer = G().NumerKopii + 1;
        if (numer >= 10) numer = 1;
        G().NumerKopii = static_cast<qint16>(numer);
        czytajParametr(QStringLiteral("Numer kopii"), QString::number(numer), true);
        ZapiszAwarie(QStringLiteral("Poprawne wykonanie kopii bazy do pliku ") + kopia);
    } catch (...) {
        otworzPonownie();
        ObslugaBledu(QStringLiteral("Nieudany backup bazy do pliku ") + kopia, std::current_exception());
    }
}

bool RunKompaktuj(const QString& zrodlo, const QString& cel) {
    PlikRoboczy roboczy;
    return wykonajZabezpieczenie(zrodlo, cel, Sposob::Kompaktowanie, roboczy);
}

void kompaktowanie(bool pytaj, const DoDziennikaFn& doDziennika) {
    if (pytaj
        && MsgBox(QStringLiteral("Kompaktować bazę danych ?"), Przyciski::TakNie, Ikona::Pytanie, QString(), 1)
            != Odpowiedz::Tak)
        return;
    try {
        const QString baza = SciezkaBazy();
        // The file is swapped under every terminal that has it open: only the one terminal
        // with it open compacts, and it holds it alone until the connection is open again.
        const TylkoTenTerminal tylkoTen(baza);
        if (!tylkoTen.jedyny()) {
            if (const int e = tylkoTen.blad())
                throw BladPliku(e, OpisBleduPlikuWspolnego(PlikObecnosci(baza), e, baza), QStringLiteral("klient"));
            KursorNormalny();
            MsgBox(QString::fromUtf8(KomunikatInnychTerminali), Przyciski::OK, Ikona::Wykrzyknik);
            return;
        }
        Env().zamknij();
        const QString poprzednia = QDir(G().KatalogProgramu).filePath(QStringLiteral("tqklien0.mdb"));
        // The new file is made beside the database, so that one rename can swap them.
        const QString robocza = QDir(G().KatalogBazy).filePath(QStringLiteral("tqklienX.mdb"));
        PlikRoboczy roboczy;
        if (usunRoboczy(poprzednia) && usunRoboczy(robocza)
            && wykonajZabezpieczenie(baza, robocza, Sposob::Kompaktowanie, roboczy)) {
            Klepsydra();
            try {
                punktPrzerwania("kompaktowanie-tryb");
                nadajTrybBazy(robocza, roboczy, baza);
                zachowajPoprzednia(baza, poprzednia);
                // Only the file made here takes the database's place.
                punktPrzerwania("kompaktowanie-przed-zamiana");
                roboczy.sprawdz(robocza);
                zamien(robocza, baza);
            } catch (...) {
                roboczy.usun(robocza);
                throw;
            }
            // Closed before the engine opens it as the database: closing a second
            // descriptor of the file would drop the engine's locks.
            roboczy.zamknij();
            PrzetworzZdarzenia();
            Env().otworz();
            PrzetworzZdarzenia();
            if (doDziennika) doDziennika(QStringLiteral("Kompaktowanie bazy danych"));
            KursorNormalny();
            MsgBox(QStringLiteral("Kompaktowanie zakończono poprawnie"), Przyciski::OK, Ikona::Informacja);
        }
    } catch (...) {
        otworzPonownie();
        ObslugaBledu(QStringLiteral("Modyfikacje kompaktowanie"), std::current_exception());
    }
    otworzPonownie();
}

} // namespace klient::db
