#include "transmission/OdpowiedzZachowana.h"

#include "common/ArchiwumPakietow.h"
#include "common/base/Bledy.h"
#include "common/base/ZapisPliku.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace klient::transmisja {

namespace {

[[noreturn]] void blad(const QString& co, const QString& plik, int kod) {
    throw BladPliku(75, QStringLiteral("Nie można %1 %2: %3").arg(co, QDir::toNativeSeparators(plik), PrzyczynaBleduZapisu(kod)),
                    QStringLiteral("Transmisja"));
}

// The file's data on the disk.
void utrwal(const QString& plik, bool folder) {
    const int fd = ::open(QFile::encodeName(plik).constData(), (folder ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) blad(folder ? QStringLiteral("otworzyć folderu") : QStringLiteral("odczytać pliku"), plik, errno);
    const int kod = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (kod != 0) blad(folder ? QStringLiteral("zapisać folderu") : QStringLiteral("zapisać pliku"), plik, kod);
}

} // namespace

void ZachowajOdpowiedz(const QString& katalog, qint64 numer) {
    const QDir d(katalog);
    const QString odpowiedz = d.filePath(QStringLiteral("$bank.lrq"));
    const QString cel = d.filePath(OdebranaOdpowiedzZapasowa(numer));
    // A name for data the disk has not got keeps nothing.
    utrwal(odpowiedz, false);
    const QByteArray z = QFile::encodeName(odpowiedz), c = QFile::encodeName(cel);
    if (::unlink(c.constData()) != 0 && errno != ENOENT) blad(QStringLiteral("usunąć pliku"), cel, errno);
    if (::link(z.constData(), c.constData()) == 0) {
        utrwal(katalog, true);
        return;
    }
    // A file system without links: the answer is copied, written whole or not at all.
    QFile f(odpowiedz);
    if (!f.open(QIODevice::ReadOnly)) blad(QStringLiteral("odczytać pliku"), odpowiedz, EIO);
    const QByteArray dane = f.readAll();
    if (f.error() != QFileDevice::NoError) blad(QStringLiteral("odczytać pliku"), odpowiedz, EIO);
    ZapiszCalyPlik(cel, dane, true);
}

} // namespace klient::transmisja
