#include "db/Kopie.h"

#include "common/base/Bledy.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/PlikWspolny.h"
#include "common/base/ZapisPliku.h"
#include "db/EnvTQ.h"
#include "db/FolderRoboczy.h"
#include "db/KopiaSystemowa.h"
#include "db/Obecnosc.h"
#include "db/OtworzBaze.h"
#include "db/PlikRoboczy.h"
#include "db/PlikiSilnika.h"
#include "db/PunktPrzerwania.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>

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

// A failed call of the system on the file, in the operator's words: a write's reason
// (a full disk among them), or a read's.
BladPliku bladSystemu(const QString& co, const QString& sciezka) {
    const int e = errno;
    const QString przyczyna = e == EIO && co.startsWith(QStringLiteral("Nie można odczytać"))
        ? QStringLiteral("błąd urządzenia przy odczycie (opis systemu: %1)").arg(QString::fromLocal8Bit(std::strerror(e)))
        : PrzyczynaBleduZapisu(e);
    return BladPliku(e, co + QStringLiteral(" ") + sciezka + QStringLiteral(": ") + przyczyna, QStringLiteral("klient"));
}

// Writes `ile` bytes at `od`, every write checked to its end: a write that takes nothing
// is a failure (ENOSPC). False with errno on a failure.
bool zapiszCale(int fd, const char* dane, qint64 ile, qint64 od) {
    for (qint64 z = 0; z < ile;) {
        const ssize_t m = ::pwrite(fd, dane + z, static_cast<size_t>(ile - z), static_cast<off_t>(od + z));
        if (m < 0 && errno == EINTR) continue;
        if (m <= 0) {
            if (m == 0) errno = ENOSPC;
            return false;
        }
        z += m;
    }
    return true;
}

// The compaction itself: the whole database exported into a new file under the same
// key (with pages of the size new databases get), then flushed. The file was made in
// the work folder (empty, which the engine takes for a new database) before the engine
// opens it. The engine is given `silnik` for it, `cel` names it to the operator.
void eksportuj(const QString& zrodlo, const QString& silnik, const QString& cel, PlikRoboczy& roboczy) {
    if (!QFileInfo(zrodlo).isFile())
        throw BladBazy(14, QStringLiteral("Brak pliku bazy danych: ") + zrodlo, QStringLiteral("SQLite"));
    // An attached file is opened with the flags of the main one, which makes no file: the
    // export writes into the empty file made here (where a link put in its place names a
    // missing file, the engine does not make it).
    Polaczenie p;
    p.otworz(zrodlo, KluczBazy(), true);
    // The target and its key are bound, so neither ever stands in SQL text or in an error.
    p.wykonaj(QStringLiteral("ATTACH DATABASE ? AS kopia KEY ?"), {silnik, KluczBazy()});
    p.wykonaj(QStringLiteral("PRAGMA kopia.cipher_page_size = %1; PRAGMA kopia.page_size = %1;").arg(RozmiarStronyNowejBazy));
    p.wartosc(QStringLiteral("SELECT sqlcipher_export('kopia')"));
    p.wykonaj(QStringLiteral("DETACH DATABASE kopia"));
    p.zamknij();
    if (::fsync(roboczy.deskryptor()) != 0) throw bladSystemu(QStringLiteral("Nie można zapisać na dysk"), cel);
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
// and the same schema. The engine is given `silnik` for the copy, `cel` names it to the
// operator.
void kopiujStrony(Polaczenie& p, const QString& silnik, const QString& cel, PlikRoboczy& roboczy) {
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
            if (!zapiszCale(wy, bufor.data(), ile, zapisane)) throw bladSystemu(QStringLiteral("Nie można zapisać"), cel);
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
        p.wykonaj(QStringLiteral("ATTACH DATABASE ? AS kopia"), {silnik});
    } catch (...) {
        p.wykonaj(QStringLiteral("PRAGMA cipher_default_page_size = %1").arg(domyslna.toInt()));
        throw;
    }
    p.wykonaj(QStringLiteral("PRAGMA cipher_default_page_size = %1").arg(domyslna.toInt()));
    try {
        struct stat s {};
        zgodna = ::fstat(roboczy.deskryptor(), &s) == 0 && s.st_size == bajty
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

// Writes the copy or the compacted file the chosen way as `nazwa` in the work folder.
void zabezpiecz(const QString& zrodlo, const FolderRoboczy& folder, const QString& nazwa, Sposob sposob,
                PlikRoboczy& roboczy) {
    roboczy.utworz(folder, nazwa);
    punktPrzerwania("kopia-robocza-utworzona");
    // The engine reaches the file through the folder's descriptor: whatever another user
    // puts at the folder's name, the engine's files (the journal among them) are written here.
    const QString silnik = folder.sciezkaSilnika(nazwa);
    if (sposob == Sposob::Kompaktowanie) eksportuj(zrodlo, silnik, folder.sciezka(nazwa), roboczy);
    else kopiujStrony(Env().dbBaza(), silnik, folder.sciezka(nazwa), roboczy);
    punktPrzerwania("kopia-przed-zamiana");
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

// The compacted database in the work folder, and its second name there, by which it is
// put in the database's place again.
const char* const Robocza = "tqklienX.mdb";
const char* const Zapasowa = "tqklienX.zapas";

// The database as it is before the compaction, held open: its name must hold a regular
// file itself (another user's link, folder or pipe there is refused, naming it). While
// the compaction reads it, the engine opens the database's name only where it still holds
// this file; the database before is kept as a second name of this file (or a copy read
// through its descriptor), whatever the name holds by then.
class BazaPrzed {
public:
    explicit BazaPrzed(const QString& baza) : baza_(baza) {
        fd_ = ::open(QFile::encodeName(baza).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        const int e = fd_ < 0 ? errno : 0;
        if (fd_ < 0 && e == ENOENT)
            throw BladBazy(14, QStringLiteral("Brak pliku bazy danych: ") + baza, QStringLiteral("SQLite"));
        if (fd_ < 0 || ::fstat(fd_, &stan_) != 0 || !S_ISREG(stan_.st_mode)) {
            zamknij();
            throw BladPliku(e && e != ELOOP ? e : NieZwyklyPlik,
                            e && e != ELOOP ? OpisBleduPlikuWspolnego(baza, e)
                                            : QStringLiteral("Plik bazy danych %1 nie jest zwykłym plikiem (jest dowiązaniem, "
                                                             "katalogiem lub innym obiektem): kompaktowanie nie zostanie wykonane.")
                                                  .arg(baza),
                            QStringLiteral("klient"));
        }
        ZastrzezPlikSilnika(baza_, stan_.st_dev, stan_.st_ino);
    }
    ~BazaPrzed() { zamknij(); }
    BazaPrzed(const BazaPrzed&) = delete;
    BazaPrzed& operator=(const BazaPrzed&) = delete;

    int deskryptor() const { return fd_; }
    const struct stat& stan() const { return stan_; }
    const QString& sciezka() const { return baza_; }
    // Before the engine opens the database again: closing a second descriptor of its file
    // would drop the engine's locks.
    void zamknij() {
        if (fd_ < 0) return;
        ZwolnijPlikSilnika(baza_);
        ::close(fd_);
        fd_ = -1;
    }

private:
    QString baza_;
    int fd_ = -1;
    struct stat stan_ {};
};

// Keeps the database as it was under `poprzednia`: a second name for its file made
// through its descriptor where the file system gives one (the two folders on one file
// system), else a copy made anew and read through the descriptor. Anything at
// `poprzednia` (put there after the work files were removed) is named with what to do,
// and nothing is written through it.
void zachowajPoprzednia(const BazaPrzed& baza, const QString& poprzednia) {
    const QByteArray cel = QFile::encodeName(poprzednia);
    const QByteArray plik = "/proc/self/fd/" + QByteArray::number(baza.deskryptor());
    if (::linkat(AT_FDCWD, plik.constData(), AT_FDCWD, cel.constData(), AT_SYMLINK_FOLLOW) == 0) return;
    if (errno == EEXIST) throw BladPliku(EEXIST, OpisBleduPlikuWspolnego(poprzednia, EEXIST), QStringLiteral("klient"));
    const qint64 bajty = baza.stan().st_size;
    const int wy = OtworzPlikWspolny(cel, O_WRONLY, TworzeniePliku::TylkoNowy, baza.stan().st_mode & 0777);
    if (wy < 0) {
        const int e = errno;
        throw BladPliku(e, OpisBleduPlikuWspolnego(poprzednia, e), QStringLiteral("klient"));
    }
    try {
        qint64 zapisane = KopiujWSystemie(baza.deskryptor(), wy, 0, bajty);
        if (zapisane < 0) throw bladSystemu(QStringLiteral("Nie można zapisać"), poprzednia);
        std::vector<char> bufor(zapisane < bajty ? 1 << 20 : 0);
        while (zapisane < bajty) {
            const ssize_t n = ::pread(baza.deskryptor(), bufor.data(), static_cast<size_t>(std::min<qint64>(qint64(bufor.size()), bajty - zapisane)), zapisane);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n == 0) errno = EIO;
                throw bladSystemu(QStringLiteral("Nie można odczytać"), baza.sciezka());
            }
            if (!zapiszCale(wy, bufor.data(), n, zapisane)) throw bladSystemu(QStringLiteral("Nie można zapisać"), poprzednia);
            zapisane += n;
        }
        if (::fsync(wy) != 0) throw bladSystemu(QStringLiteral("Nie można zapisać na dysk"), poprzednia);
        ::close(wy);
    } catch (...) {
        // Only the copy made here goes.
        struct stat s {};
        if (::fstat(wy, &s) == 0 && JestPlikiem(poprzednia, s.st_dev, s.st_ino)) ::unlink(cel.constData());
        ::close(wy);
        throw;
    }
}

// The compacted database takes the mode and group of the one it replaces (a database
// shared by a group stays shared), set on the file made here, never through a name.
void nadajTrybBazy(const PlikRoboczy& roboczy, const QString& robocza, const BazaPrzed& baza) {
    // The group first: a change of group may clear bits of the mode.
    (void)::fchown(roboczy.deskryptor(), static_cast<uid_t>(-1), baza.stan().st_gid);
    if (::fchmod(roboczy.deskryptor(), baza.stan().st_mode & 07777) != 0)
        throw bladSystemu(QStringLiteral("Nie można nadać praw plikowi"), robocza);
}

// The compacted file takes the place of the database (tests may replace this step).
void zamien(const FolderRoboczy& folder, const QString& baza) {
    if (!zamianaTestowa()) return folder.przenies(QString::fromLatin1(Robocza), baza);
    if (!zamianaTestowa()(folder.sciezka(QString::fromLatin1(Robocza)), baza)) {
        errno = EACCES;
        throw bladSystemu(QStringLiteral("Nie można zamienić pliku bazy"), baza);
    }
}

// Puts the compacted database (the file (urzadzenie, wezel)) in the database's place and
// opens the shared connection on it. The rename is from the work folder, where nobody else
// can change anything, so the name then holds that file; another user may take it away at
// once and put something of his there: the engine opens the name only where it holds the
// compacted file, and otherwise the file is put there again from its second name in the
// work folder, three times at most.
void postawBaze(const FolderRoboczy& folder, const QString& baza, dev_t urzadzenie, ino_t wezel) {
    for (int proba = 1;; ++proba) {
        zamien(folder, baza);
        punktPrzerwania("kompaktowanie-po-zamianie");
        ZastrzezPlikSilnika(baza, urzadzenie, wezel);
        try {
            Env().otworz();
            ZwolnijPlikSilnika(baza);
            return;
        } catch (...) {
            ZwolnijPlikSilnika(baza);
            if (JestPlikiem(baza, urzadzenie, wezel)) throw;
        }
        if (proba == 3)
            throw BladPliku(EEXIST, QStringLiteral("Inny użytkownik zastąpił plik bazy danych %1 innym plikiem.").arg(baza),
                            QStringLiteral("klient"));
        folder.dowiaz(QString::fromLatin1(Zapasowa), QString::fromLatin1(Robocza));
    }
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
// refusal while the shared connection is open, and the failures told to the user. The
// file is written as `nazwa` in a work folder of the user's own made beside `cel` (those
// left by killed programs are removed first); where `naMiejsce` it then takes the place
// of `cel`, unless `cel` cannot be replaced (a read-only file), which is left as it is.
bool wykonajZabezpieczenie(const QString& zrodlo, const QString& cel, const QString& nazwa, Sposob sposob,
                           PlikRoboczy& roboczy, std::unique_ptr<FolderRoboczy>& folder, bool naMiejsce) {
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
        if (!naMiejsce || !stary.exists() || (stary.permissions() & QFileDevice::WriteOwner)) {
            const QString katalog = stary.absolutePath();
            const QString przedrostek = QFileInfo(nazwa).completeBaseName();
            FolderRoboczy::usunPozostawione(katalog, przedrostek);
            folder = std::make_unique<FolderRoboczy>(katalog, przedrostek);
            punktPrzerwania("kopia-folder");
            zabezpiecz(zrodlo, *folder, nazwa, sposob, roboczy);
            if (naMiejsce) {
                roboczy.zamknij();
                folder->przenies(nazwa, cel);
            }
            KursorNormalny();
            wynik = true;
        }
    } catch (const BladBazy& e) {
        // A failure of the database engine during the copy; where another user moved the
        // work folder away meanwhile, that is said first.
        wskaznik().ukryjKomunikat();
        KursorNormalny();
        const QString przeniesiony = folder ? folder->opisPrzeniesienia() : QString();
        MsgBox(QStringLiteral("Zabezpieczenie bazy danych - błąd\r\n\r\n")
               + (przeniesiony.isEmpty() ? QString() : przeniesiony + QStringLiteral("\r\n")) + e.opis());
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

void UsunPozostawioneFolderyRobocze() {
    const QString bazy = QFileInfo(SciezkaBazy()).absolutePath();
    FolderRoboczy::usunPozostawione(bazy, QFileInfo(QString::fromLatin1(Robocza)).completeBaseName());
    FolderRoboczy::usunPozostawione(bazy, QString::fromLatin1(FolderNowejBazy));
    if (G().KatalogKopii.isEmpty()) return;
    for (int numer = 1; numer <= 9; ++numer)
        FolderRoboczy::usunPozostawione(G().KatalogKopii, QFileInfo(sciezkaKopii(numer)).completeBaseName());
}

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
        std::unique_ptr<FolderRoboczy> folder;
        if (!wykonajZabezpieczenie(baza, kopia, QFileInfo(kopia).fileName(), Sposob::KopiaStron, roboczy, folder, true))
            return;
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
    std::unique_ptr<FolderRoboczy> folder;
    return wykonajZabezpieczenie(zrodlo, cel, QFileInfo(cel).fileName(), Sposob::Kompaktowanie, roboczy, folder, true);
}

void kompaktowanie(bool pytaj, const DoDziennikaFn& doDziennika) {
    if (pytaj
        && MsgBox(QStringLiteral("Kompaktować bazę danych ?"), Przyciski::TakNie, Ikona::Pytanie, QString(), 1)
            != Odpowiedz::Tak)
        return;
    const QString poprzednia = QDir(G().KatalogProgramu).filePath(QStringLiteral("tqklien0.mdb"));
    bool zachowana = false;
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
        if (!usunRoboczy(poprzednia)) return otworzPonownie();
        BazaPrzed przed(baza);
        PlikRoboczy roboczy;
        // The compacted file is made in a work folder of the user's own beside the database,
        // so that one rename from there puts it in its place.
        std::unique_ptr<FolderRoboczy> folder;
        const QString robocza = QString::fromLatin1(Robocza);
        if (!wykonajZabezpieczenie(baza, baza, robocza, Sposob::Kompaktowanie, roboczy, folder, false)) {
            przed.zamknij();
            return otworzPonownie();
        }
        Klepsydra();
        punktPrzerwania("kompaktowanie-tryb");
        nadajTrybBazy(roboczy, folder->sciezka(robocza), przed);
        zachowajPoprzednia(przed, poprzednia);
        zachowana = true;
        przed.zamknij();
        const dev_t urzadzenie = roboczy.urzadzenie();
        const ino_t wezel = roboczy.wezel();
        // Closed before the engine opens it as the database: closing a second descriptor
        // of the file would drop the engine's locks.
        roboczy.zamknij();
        folder->dowiaz(robocza, QString::fromLatin1(Zapasowa));
        punktPrzerwania("kompaktowanie-przed-zamiana");
        PrzetworzZdarzenia();
        postawBaze(*folder, baza, urzadzenie, wezel);
        PrzetworzZdarzenia();
        if (doDziennika) doDziennika(QStringLiteral("Kompaktowanie bazy danych"));
        KursorNormalny();
        MsgBox(QStringLiteral("Kompaktowanie zakończono poprawnie"), Przyciski::OK, Ikona::Informacja);
    } catch (...) {
        otworzPonownie();
        // Where the database may no longer be what its name holds, the operator is told
        // where it lies as it was.
        BiezacyBlad blad = opisBledu(std::current_exception());
        if (zachowana) blad.opis += QStringLiteral("\r\nBaza danych sprzed kompaktowania jest zachowana w pliku %1.").arg(poprzednia);
        ObslugaBledu(QStringLiteral("Modyfikacje kompaktowanie"), blad);
    }
    otworzPonownie();
}

} // namespace klient::db
