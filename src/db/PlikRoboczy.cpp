#include "db/PlikRoboczy.h"

#include "common/base/Bledy.h"
#include "common/base/PlikWspolny.h"
#include "db/FolderRoboczy.h"
#include "db/PlikiSilnika.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace klient::db {

namespace {

[[noreturn]] void odmowa(const QString& sciezka, int e) {
    throw BladPliku(e, OpisBleduPlikuWspolnego(sciezka, e), QStringLiteral("klient"));
}

// The engine's journal beside a work file (`<file>-journal`). Before the file is made,
// whatever is there is a leftover of an earlier attempt or was put there by another user
// of the folder, and the engine would take it for the new file's journal: it is removed
// (`zawsze`), and only what cannot be (a folder, another user's file in a folder that
// keeps it) is named with what to do. After a failure of the engine a journal it left is
// removed, and anything else there (a link, a folder: what made it fail) stays and is named.
void zwolnijDziennik(const QString& sciezka, bool zawsze) {
    const QByteArray dziennik = QFile::encodeName(sciezka + QStringLiteral("-journal"));
    struct stat s {};
    if (::lstat(dziennik.constData(), &s) != 0) return;
    if (S_ISREG(s.st_mode) || (zawsze && !S_ISDIR(s.st_mode))) ::unlink(dziennik.constData());
    if (::lstat(dziennik.constData(), &s) != 0) return;
    odmowa(QFile::decodeName(dziennik), S_ISREG(s.st_mode) ? EEXIST : NieZwyklyPlik);
}

} // namespace

void PlikRoboczy::utworz(const QString& sciezka) {
    zamknij();
    zwolnijDziennik(sciezka, true);
    const int plik = OtworzPlikWspolny(QFile::encodeName(sciezka), O_RDWR, TworzeniePliku::TylkoNowy, 0600);
    if (plik < 0) odmowa(sciezka, errno);
    zapamietaj(plik, sciezka);
}

void PlikRoboczy::utworz(const FolderRoboczy& folder, const QString& nazwa) {
    zamknij();
    const int plik = folder.utworz(nazwa);
    if (plik < 0) {
        const int e = errno;
        throw BladPliku(e, OpisBleduTworzenia(folder.sciezka(nazwa), e), QStringLiteral("klient"));
    }
    zapamietaj(plik, folder.sciezkaSilnika(nazwa));
}

void PlikRoboczy::zapamietaj(int plik, const QString& sciezka) {
    struct stat s {};
    ::fstat(plik, &s);
    plik_ = plik;
    // Released under the name registered, even where the current folder changes meanwhile.
    sciezka_ = QFileInfo(sciezka).absoluteFilePath();
    urzadzenie_ = s.st_dev;
    wezel_ = s.st_ino;
    ZastrzezPlikSilnika(sciezka_, urzadzenie_, wezel_);
}

void PlikRoboczy::zamknij() {
    if (plik_ < 0) return;
    ZwolnijPlikSilnika(sciezka_);
    ::close(plik_);
    plik_ = -1;
}

bool PlikRoboczy::jestPod(const QString& sciezka) const {
    struct stat s {};
    return plik_ >= 0 && ::lstat(QFile::encodeName(sciezka).constData(), &s) == 0 && S_ISREG(s.st_mode)
        && s.st_dev == urzadzenie_ && s.st_ino == wezel_;
}

void PlikRoboczy::sprawdz(const QString& sciezka) const {
    struct stat s {};
    if (::lstat(QFile::encodeName(sciezka).constData(), &s) != 0) odmowa(sciezka, errno);
    if (!jestPod(sciezka)) odmowa(sciezka, EEXIST);
}

void PlikRoboczy::usun(const QString& sciezka) const {
    if (jestPod(sciezka)) ::unlink(QFile::encodeName(sciezka).constData());
}

void PlikRoboczy::porzuc(const QString& sciezka) const {
    usun(sciezka);
    struct stat s {};
    if (plik_ >= 0 && ::lstat(QFile::encodeName(sciezka).constData(), &s) == 0) sprawdz(sciezka);
    if (plik_ >= 0) zwolnijDziennik(sciezka, false);
}

} // namespace klient::db
