#include "db/PlikRoboczy.h"

#include "common/base/Bledy.h"
#include "common/base/PlikWspolny.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace klient::db {

namespace {

[[noreturn]] void odmowa(const QString& sciezka, int e) {
    throw BladPliku(e, OpisBleduPlikuWspolnego(sciezka, e), QStringLiteral("klient"));
}

bool ten(const struct stat& s, const PlikRoboczy& roboczy) {
    return S_ISREG(s.st_mode) && s.st_dev == roboczy.urzadzenie && s.st_ino == roboczy.wezel;
}

} // namespace

int UtworzRoboczy(const QString& sciezka, int dostep, PlikRoboczy& roboczy) {
    const int plik = OtworzPlikWspolny(QFile::encodeName(sciezka), dostep, TworzeniePliku::TylkoNowy, 0600);
    if (plik < 0) odmowa(sciezka, errno);
    struct stat s {};
    ::fstat(plik, &s);
    roboczy = {s.st_dev, s.st_ino};
    return plik;
}

int OtworzRoboczy(const QString& sciezka, const PlikRoboczy& roboczy) {
    const int plik = OtworzPlikWspolny(QFile::encodeName(sciezka), O_RDONLY, TworzeniePliku::Nie, 0);
    if (plik < 0) odmowa(sciezka, errno);
    struct stat s {};
    if (::fstat(plik, &s) != 0 || !ten(s, roboczy)) {
        ::close(plik);
        odmowa(sciezka, EEXIST);
    }
    return plik;
}

void SprawdzRoboczy(const QString& sciezka, const PlikRoboczy& roboczy) {
    struct stat s {};
    if (::lstat(QFile::encodeName(sciezka).constData(), &s) != 0) odmowa(sciezka, errno);
    if (!ten(s, roboczy)) odmowa(sciezka, EEXIST);
}

void UsunRoboczy(const QString& sciezka, const PlikRoboczy& roboczy) {
    struct stat s {};
    if (roboczy.utworzony() && ::lstat(QFile::encodeName(sciezka).constData(), &s) == 0 && ten(s, roboczy))
        ::unlink(QFile::encodeName(sciezka).constData());
}

} // namespace klient::db
