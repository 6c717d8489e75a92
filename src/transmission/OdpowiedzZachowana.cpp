/*
 * Moves a completely received answer from the session's name to a name carrying its transmission
 * number, in steps ordered so that a kill at any point loses nothing. ZapowiedzOdpowiedz leaves a
 * note before receiving starts, ZachowajOdpowiedz does the move and drops the note, and
 * ZachowajPozostawionaOdpowiedz uses a surviving note to finish a move that was never begun. The
 * files on disk are the only state shared between these calls, so they work across a restart.
 */
#include "transmission/OdpowiedzZachowana.h"

#include "common/ArchiwumPakietow.h"
#include "common/base/Bledy.h"
#include "common/base/PunktPrzerwania.h"
#include "common/base/ZapisPliku.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace klient::transmisja {

namespace {

const char* const PlikOdpowiedzi = "$bank.lrq";
const char* const PlikZapowiedzi = "$bank.zap";

// The error code comes in as an argument because building the message could change errno before it
// is read.
[[noreturn]] void blad(const QString& co, const QString& plik, int kod) {
    throw BladPliku(75, QStringLiteral("Nie można %1 %2: %3").arg(co, QDir::toNativeSeparators(plik), PrzyczynaBleduZapisu(kod)),
                    QStringLiteral("Transmisja"));
}

// The file's data on the disk.
void utrwal(const QString& plik, bool folder) {
    // Opening is read-only, which is enough for fsync; O_NOFOLLOW makes a symbolic link under this
    // name fail instead of syncing its target. A folder is synced so that the names created or
    // renamed in it survive a power loss, which syncing the file alone does not ensure.
    const int fd = ::open(QFile::encodeName(plik).constData(), (folder ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) blad(folder ? QStringLiteral("otworzyć folderu") : QStringLiteral("odczytać pliku"), plik, errno);
    // errno is saved before close, which may overwrite it.
    const int kod = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (kod != 0) blad(folder ? QStringLiteral("zapisać folderu") : QStringLiteral("zapisać pliku"), plik, kod);
}

int drugaNazwa(const QByteArray& z, const QByteArray& na) {
    const auto& f = DrugaNazwaPliku();
    return f ? f(z, na) : ::link(z.constData(), na.constData());
}

} // namespace

std::function<int(const QByteArray&, const QByteArray&)>& DrugaNazwaPliku() {
    static std::function<int(const QByteArray&, const QByteArray&)> f;
    return f;
}

void ZapowiedzOdpowiedz(const QString& katalog, qint64 numer, qint64 rozmiar) {
    // The note is the number and the size with one space between, for example "57 5000";
    // ZachowajPozostawionaOdpowiedz parses exactly this form.
    ZapiszCalyPlik(QDir(katalog).filePath(QLatin1String(PlikZapowiedzi)), QByteArray::number(numer) + ' ' + QByteArray::number(rozmiar),
                   true);
}

void UsunZapowiedzOdpowiedzi(const QString& katalog) { QFile::remove(QDir(katalog).filePath(QLatin1String(PlikZapowiedzi))); }

void ZachowajOdpowiedz(const QString& katalog, qint64 numer) {
    const QDir d(katalog);
    const QString odpowiedz = d.filePath(QLatin1String(PlikOdpowiedzi));
    const QString cel = d.filePath(OdebranaOdpowiedzZapasowa(numer));
    // A name for data the disk has not got keeps nothing.
    utrwal(odpowiedz, false);
    punktPrzerwania("odpowiedz-utrwalona");
    const QByteArray z = QFile::encodeName(odpowiedz), c = QFile::encodeName(cel);
    // One step: the whole answer under the number, an older file of that name replaced.
    if (::rename(z.constData(), c.constData()) != 0) blad(QStringLiteral("zapisać pliku"), cel, errno);
    // The rename must be on the disk before the note goes; otherwise a power loss could bring back
    // the old name with no note left to recognise the answer by.
    utrwal(katalog, true);
    UsunZapowiedzOdpowiedzi(katalog);
    punktPrzerwania("odpowiedz-pod-numerem");
    // The session's name again, for the processing that follows.
    if (drugaNazwa(c, z) == 0) {
        utrwal(katalog, true);
        return;
    }
    // A file system without links: a copy, written whole or not at all.
    QFile f(cel);
    // The copy is read from the numbered file, since the rename took the session's name away.
    // Failures here are reported as EIO whatever their cause.
    if (!f.open(QIODevice::ReadOnly)) blad(QStringLiteral("odczytać pliku"), cel, EIO);
    const QByteArray dane = f.readAll();
    if (f.error() != QFileDevice::NoError) blad(QStringLiteral("odczytać pliku"), cel, EIO);
    ZapisPliku kopia(odpowiedz, true);
    kopia.zapisz(dane);
    punktPrzerwania("odpowiedz-kopia-zapisana");
    kopia.zatwierdz();
}

bool ZachowajPozostawionaOdpowiedz(const QString& katalog, qint64 numer) {
    const QDir d(katalog);
    QFile zapowiedz(d.filePath(QLatin1String(PlikZapowiedzi)));
    if (!zapowiedz.open(QIODevice::ReadOnly)) return false;
    // Two 64-bit numbers and a space take at most 41 characters, so 64 bytes hold any valid note
    // and bound what is read from a damaged one.
    const QList<QByteArray> pola = zapowiedz.read(64).trimmed().split(' ');
    bool ok = pola.size() == 2;
    const qint64 rozmiar = ok ? pola[1].toLongLong(&ok) : 0;
    // A note for another transmission is refused, so its answer is never filed under the wrong
    // number. Returning false leaves the note and the file as they were.
    if (!ok || pola[0].toLongLong() != numer) return false;
    struct stat st;
    // lstat does not follow links, so only a regular file is accepted. The size must match
    // exactly: with 5000 bytes announced and 4200 on the disk, the answer was cut off and is not
    // kept.
    if (::lstat(QFile::encodeName(d.filePath(QLatin1String(PlikOdpowiedzi))).constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size != rozmiar)
        return false;
    ZachowajOdpowiedz(katalog, numer);
    return true;
}

} // namespace klient::transmisja
