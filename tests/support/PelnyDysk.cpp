#include "PelnyDysk.h"

#include "common/base/ZapisPliku.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace klient::test {

namespace {
QString wypelniacz(const QString& folder) { return QDir(folder).filePath(QStringLiteral(".wypelniacz")); }

// The test's mounts live in a mount namespace of this process's own, whose mounts reach no
// other: whatever ends the process (a crash, a kill, a failed assertion), the system takes
// them down with it, and nothing stays mounted for a later run. False when the process may
// not have one; then nothing is mounted.
bool wlasnaPrzestrzenMontowania() {
    static const bool jest =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return jest;
}
} // namespace

QByteArray awariaFolderu(const QString& folder) {
    const QByteArray f = QFile::encodeName(QFileInfo(folder).absoluteFilePath());
    return f + ":zapis;" + f + ":oproznienie;" + f + ":zatwierdzenie";
}

PelnyDysk::PelnyDysk(QString folder, qint64 rozmiar, int wezly) : folder_(std::move(folder)) {
    QDir().mkpath(folder_);
    QByteArray opcje = "size=" + QByteArray::number(rozmiar) + ",mode=0700";
    if (wezly > 0) opcje += ",nr_inodes=" + QByteArray::number(wezly);
    zamontowany_ = ::geteuid() == 0 && wlasnaPrzestrzenMontowania() &&
                   ::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", MS_NOSUID | MS_NODEV, opcje.constData()) == 0;
}

PelnyDysk::~PelnyDysk() {
    zwolnij();
    if (zamontowany_) ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
}

void PelnyDysk::zapelnij() {
    pelny_ = true;
    if (!zamontowany_) {
        awariaZapisuW(awariaFolderu(folder_));
        return;
    }
    QFile f(wypelniacz(folder_));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
    const std::vector<char> kawalek(1 << 16, 'x');
    std::size_t rozmiar = kawalek.size();
    // Down to single bytes, so that nothing is left.
    while (rozmiar > 0) {
        if (::write(f.handle(), kawalek.data(), rozmiar) < 0) rozmiar /= 2;
    }
}

void PelnyDysk::zwolnij() {
    if (!pelny_) return;
    pelny_ = false;
    if (zamontowany_) QFile::remove(wypelniacz(folder_));
    else awariaZapisuW({});
}

} // namespace klient::test
