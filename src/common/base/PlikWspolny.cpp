#include "common/base/PlikWspolny.h"

#include "common/base/LaczeZaufane.h"

#include "common/base/PunktPrzerwania.h"
#include "common/base/SciezkaZaufana.h"
#include "common/base/ZapisPliku.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace klient {

namespace {

// A name that holds something else than a regular file: a link (refused by O_NOFOLLOW), a
// pipe without a reader (refused by O_NONBLOCK), a folder opened for writing.
bool nieZwykly(int e) { return e == ELOOP || e == ENXIO || e == EISDIR; }

// The name of the group of `plik`; "" when it cannot be told.
QString grupaPliku(const QString& plik) {
    struct stat s {};
    if (plik.isEmpty() || ::stat(QFile::encodeName(plik).constData(), &s) != 0) return QString();
    struct group g {};
    struct group* wynik = nullptr;
    char bufor[4096];
    if (::getgrgid_r(s.st_gid, &g, bufor, sizeof bufor, &wynik) == 0 && wynik) return QString::fromLocal8Bit(g.gr_name);
    return QString::number(s.st_gid);
}

// `plik` (the result of an opening with O_NONBLOCK) kept when it is a regular file, then
// with blocking writes and reads; else closed, and errno NieZwyklyPlik for what is not.
bool tylkoZwykly(int& plik, struct stat& s) {
    if (plik < 0) {
        if (nieZwykly(errno)) errno = NieZwyklyPlik;
        return false;
    }
    const bool zbadany = ::fstat(plik, &s) == 0;
    if (!zbadany || !S_ISREG(s.st_mode)) {
        const int e = zbadany ? NieZwyklyPlik : errno;
        ::close(plik);
        plik = -1;
        errno = e;
        return false;
    }
    ::fcntl(plik, F_SETFL, ::fcntl(plik, F_GETFL) & ~O_NONBLOCK);
    return true;
}

} // namespace

int OtworzPlikWspolny(const QByteArray& sciezka, int dostep, TworzeniePliku tworzenie, mode_t tryb, gid_t grupa,
                      bool* utworzony) {
    if (utworzony) *utworzony = false;
    // O_NONBLOCK: a pipe put in the file's place does not hold the opening.
    const int flagi = dostep | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int plik = -1;
    bool nowy = false;
    // Another terminal may make the file and remove it again between the steps (the lock
    // of a transmission taken and let go): a file that was there when it was to be made
    // and is gone when it is opened again is looked for once more, a bounded number of
    // times.
    for (int proba = 0; proba < PrzejsciaPlikuWspolnego; ++proba) {
        if (tworzenie != TworzeniePliku::TylkoNowy) plik = ::open(sciezka.constData(), flagi);
        if (tworzenie == TworzeniePliku::Nie || (tworzenie == TworzeniePliku::GdyBrak && (plik >= 0 || errno != ENOENT)))
            break;
        punktPrzerwania("plik-wspolny-brak");
        // O_EXCL makes the file here or fails, whatever is there (a link included).
        plik = ::open(sciezka.constData(), flagi | O_CREAT | O_EXCL, tryb);
        nowy = plik >= 0;
        if (plik >= 0 || errno != EEXIST || tworzenie == TworzeniePliku::TylkoNowy) break;
        punktPrzerwania("plik-wspolny-jest");
        plik = ::open(sciezka.constData(), flagi);
        if (plik >= 0 || errno != ENOENT) break;
    }
    struct stat s {};
    if (!tylkoZwykly(plik, s)) return -1;
    if (nowy) {
        // The group first: a change of group may clear the setgid bit, and the umask took bits away.
        if (grupa != static_cast<gid_t>(-1) && grupa != s.st_gid) (void)::fchown(plik, static_cast<uid_t>(-1), grupa);
        ::fchmod(plik, tryb);
    }
    if (utworzony) *utworzony = nowy;
    return plik;
}

QString PoZaufanychDowiazaniach(const QString& sciezka) {
    const MiejsceSciezki m = ZnajdzMiejsce(sciezka, true, O_PATH);
    if (m.katalog < 0) return sciezka;
    ::close(m.katalog);
    return m.sciezka;
}

int OtworzDoOdczytu(const QString& sciezka, QString* obce) {
    const MiejsceSciezki m = ZnajdzMiejsce(sciezka, true, O_PATH);
    int plik = -1;
    int e = errno;
    if (m.katalog >= 0) {
        punktPrzerwania("odczyt-pliku-otwarcie");
        // O_NOFOLLOW: what stands at the name now is a link the walk did not trust (or one put
        // there since); O_NONBLOCK: a pipe holds nothing up; O_NOCTTY: a terminal stays as it is.
        plik = ::openat(m.katalog, m.nazwa.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        e = errno;
        ::close(m.katalog);
    }
    if (obce) *obce = m.obce.isEmpty() && plik < 0 && e == ELOOP ? m.sciezka : m.obce;
    struct stat s {};
    if (plik >= 0) {
        if (::fstat(plik, &s) != 0) e = errno;
        else if (S_ISDIR(s.st_mode)) e = EISDIR;
        else if (!S_ISREG(s.st_mode)) e = NieZwyklyPlik;
        else {
            ::fcntl(plik, F_SETFL, ::fcntl(plik, F_GETFL) & ~O_NONBLOCK);
            return plik;
        }
        ::close(plik);
    }
    errno = e;
    return -1;
}

QString OpisBleduPlikuWspolnego(const QString& sciezka, int blad, const QString& wzorGrupy, bool wolnoUsunac) {
    const QString katalog = QFileInfo(sciezka).absolutePath();
    struct stat s {};
    const bool jest = ::lstat(QFile::encodeName(sciezka).constData(), &s) == 0;
    if (blad == NieZwyklyPlik || nieZwykly(blad) || (jest && !S_ISREG(s.st_mode))) {
        // A folder may hold files of others, which stop its removal: it is moved aside, which
        // a rename within the folder allows.
        if (jest && S_ISDIR(s.st_mode))
            return QStringLiteral("Plik %1 nie jest zwykłym plikiem (jest katalogiem użytkownika %2), więc nie zostanie "
                                  "użyty.\r\nPrzenieś go na bok w tym samym katalogu (mv %1 %1.stary) albo poproś o to "
                                  "użytkownika %2; program utworzy plik na nowo.")
                .arg(sciezka, WlascicielPliku(s.st_uid));
        return QStringLiteral("Plik %1 nie jest zwykłym plikiem (jest dowiązaniem, katalogiem lub innym obiektem), "
                              "więc nie zostanie użyty.\r\nUsuń go; program utworzy go na nowo.")
            .arg(sciezka);
    }
    const QString grupa = grupaPliku(wzorGrupy);
    if (blad == EROFS)
        return QStringLiteral("Nie można zapisać pliku %1: katalog %2 jest tylko do odczytu.").arg(sciezka, katalog);
    if (blad == EACCES || blad == EPERM) {
        if (jest)
            return QStringLiteral("Brak prawa dostępu do pliku %1.\r\nNadaj prawo odczytu i zapisu użytkownikom bazy danych: %2"
                                  "chmod 660 %1\r\n%3")
                .arg(sciezka, grupa.isEmpty() ? QString() : QStringLiteral("chgrp %1 %2 && ").arg(grupa, sciezka),
                     wolnoUsunac ? QStringLiteral("albo usuń ten plik, gdy program nie działa na żadnym terminalu "
                                                  "(powstanie na nowo).")
                                 : QStringLiteral("Nie usuwaj go: program wycofa z niego niedokończony zapis."));
        return QStringLiteral("Nie można utworzyć pliku %1: brak prawa zapisu w katalogu %2.\r\nNadaj je użytkownikom "
                              "bazy danych: %3chmod g+rwx,g+s %2")
            .arg(sciezka, katalog, grupa.isEmpty() ? QString() : QStringLiteral("chgrp %1 %2 && ").arg(grupa, katalog));
    }
    if (blad == EEXIST)
        return QStringLiteral("W miejscu pliku %1 powstał inny plik, który nie zostanie nadpisany.\r\nUsuń go i powtórz.")
            .arg(sciezka);
    // Only the making of a file meets a full disk.
    if (blad == ENOSPC || blad == EDQUOT)
        return QStringLiteral("Nie można utworzyć pliku %1: %2").arg(sciezka, PrzyczynaBleduZapisu(blad));
    return QStringLiteral("Nie można otworzyć pliku %1: %2").arg(sciezka, QString::fromLocal8Bit(std::strerror(blad)));
}

} // namespace klient
