/*
 * Opens files through OtworzDoOdczytu and turns its errno into a sentence for the operator.
 * DeskryptorDoOdczytu is the step that throws; the holder class, the QFile opening and, through
 * that, the whole-file reads build on it, so their refusals carry the same text with the caller's
 * code and source. PlikDoOdczytu goes round it and answers with a bool and a message box.
 */
#include "common/base/OdczytPliku.h"

#include "common/base/Bledy.h"
#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/PlikWspolny.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace klient {

namespace {

QString powod(int blad, const QString& obce) {
    switch (blad) {
    case ELOOP:
        if (obce.isEmpty()) return QStringLiteral("w ścieżce jest zbyt wiele dowiązań");
        return QStringLiteral("dowiązanie %1 leży w folderze, w którym mogą je podłożyć lub przestawić inni użytkownicy, "
                              "więc program nie czyta przez nie")
            .arg(QDir::toNativeSeparators(obce));
    case EISDIR: return QStringLiteral("w jego miejscu jest folder");
    // NieZwyklyPlik equals EINVAL, so an EINVAL from any call gets this wording.
    case NieZwyklyPlik: return QStringLiteral("to nie jest zwykły plik (w jego miejscu jest kolejka, urządzenie lub gniazdo)");
    case ENOENT: return QStringLiteral("nie ma takiego pliku");
    case ENOTDIR: return QStringLiteral("część jego ścieżki nie jest folderem");
    case EACCES:
    case EPERM: return QStringLiteral("brak prawa odczytu");
    default: return QString::fromLocal8Bit(std::strerror(blad));
    }
}

} // namespace

QString OpisOdmowyOdczytu(const QString& sciezka, int blad, const QString& obce) {
    return QStringLiteral("Nie można odczytać pliku %1: %2.").arg(QDir::toNativeSeparators(sciezka), powod(blad, obce));
}

int DeskryptorDoOdczytu(const QString& sciezka, int kod, const QString& zrodlo) {
    QString obce;
    const int fd = OtworzDoOdczytu(sciezka, &obce);
    // Copied before the message is built, since the calls that build it may change errno.
    const int blad = errno;
    if (fd < 0) throw BladPliku(kod, OpisOdmowyOdczytu(sciezka, blad, obce), zrodlo);
    return fd;
}

OtwartyDoOdczytu::OtwartyDoOdczytu(const QString& sciezka, int kod, const QString& zrodlo)
    : fd_(DeskryptorDoOdczytu(sciezka, kod, zrodlo)) {}

// A constructor that throws runs no destructor, so fd_ is an open descriptor here.
OtwartyDoOdczytu::~OtwartyDoOdczytu() { ::close(fd_); }

QByteArray OtwartyDoOdczytu::nazwaDeskryptora() const { return "/proc/self/fd/" + QByteArray::number(fd_); }

void OtworzPlikDoOdczytu(QFile& f, const QString& sciezka, int kod, const QString& zrodlo) {
    const int fd = DeskryptorDoOdczytu(sciezka, kod, zrodlo);
    // Until this succeeds the descriptor belongs to this function, which closes it on failure;
    // afterwards f closes it.
    if (f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return;
    const int blad = errno;
    ::close(fd);
    throw BladPliku(kod, OpisOdmowyOdczytu(sciezka, blad), zrodlo);
}

QByteArray CzytajPlik(const QString& sciezka, int kod, const QString& zrodlo) {
    QFile f;
    OtworzPlikDoOdczytu(f, sciezka, kod, zrodlo);
    const QByteArray dane = f.readAll();
    // readAll returns whatever it got, even nothing, so error() is what tells a failed read from
    // an empty file.
    if (f.error() != QFileDevice::NoError) throw BladPliku(kod, OpisOdmowyOdczytu(sciezka, EIO), zrodlo);
    return dane;
}

std::optional<QByteArray> CzytajPlikJesliJest(const QString& sciezka, int kod, const QString& zrodlo) {
    try {
        return CzytajPlik(sciezka, kod, zrodlo);
    } catch (const BladPliku&) {
        struct stat s {};
        // lstat looks at the name itself: a link whose target is gone still counts as present, so
        // the first failure is rethrown.
        if (::lstat(QFile::encodeName(sciezka).constData(), &s) != 0 && (errno == ENOENT || errno == ENOTDIR)) return std::nullopt;
        throw;
    }
}

bool PlikDoOdczytu(const QString& sciezka, bool pokazKomunikat) {
    QString obce;
    const int fd = sciezka.isEmpty() ? -1 : OtworzDoOdczytu(sciezka, &obce);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    // An empty path was never opened, so errno says nothing about it and it counts as a missing
    // file.
    const int blad = sciezka.isEmpty() ? ENOENT : errno;
    // Nothing of that name: said as everywhere else.
    if (blad == ENOENT || blad == ENOTDIR) return JestPlik(sciezka, pokazKomunikat);
    if (pokazKomunikat) MsgBox(OpisOdmowyOdczytu(sciezka, blad, obce), Przyciski::OK, Ikona::Stop, QStringLiteral("Uwaga"));
    return false;
}

} // namespace klient
