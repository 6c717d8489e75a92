#include "shell/Aktualizacja.h"

#include "common/base/Bledy.h"
#include "common/base/Instalacja.h"
#include "common/base/Kursor.h"
#include "common/base/Lorq32.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/Processes.h"
#include "common/base/ZapisPliku.h"
#include "shell/UstawieniaInstalacji.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace klient::shell {

namespace {
// The bridge library's extraction; a library that cannot be loaded extracts nothing.
int abUnzip(const QString& archiwum, const QString& katalog) {
    try {
        return lorq32::ab_unzip(QFile::encodeName(archiwum).constData(), QFile::encodeName(katalog).constData());
    } catch (const Blad&) {
        return 0;
    }
}

RozpakujFn& rozpakuj() {
    static RozpakujFn f = abUnzip;
    return f;
}
} // namespace

void ustawRozpakowywanie(RozpakujFn f) { rozpakuj() = f ? std::move(f) : RozpakujFn(abUnzip); }

void ZainstalujNowyAktualizator(const QString& katalog) {
    const QDir d(katalog);
    const QString nowy = d.filePath(QStringLiteral("newakt.exe"));
    if (!QFileInfo(nowy).isFile()) return;
    const QString stary = d.filePath(QStringLiteral("aktualizator.exe"));
    if (QFileInfo::exists(stary)) {
        QFile::setPermissions(stary, QFile::permissions(stary) | QFileDevice::WriteOwner);
        if (!QFile::remove(stary)) return;
    }
    QFile::rename(nowy, stary);
}

bool UruchomAktualizacje(const QString& katalog) {
    const QDir d(katalog);
    const QString archiwum = d.filePath(QStringLiteral("aktual/aktual.lrq"));
    if (!QFileInfo(archiwum).isFile()) return false;
    const QString nazwa = QFileInfo(Instalacja::wartosc(QLatin1String(ProgramAktualizacji))).fileName();
    if (nazwa.isEmpty()) return false;
    const QString doRozpakowania = d.filePath(QStringLiteral("aktual/zip"));
    QDir().mkpath(doRozpakowania);
    const int wynik = rozpakuj()(archiwum, doRozpakowania);

    const QString rozpakowany = QDir(doRozpakowania).filePath(nazwa);
    const QString aktualizator = d.filePath(nazwa);
    if (QFileInfo(rozpakowany).isFile()) {
        // The new updater replaces the old one whole and is read back before the extracted
        // copy goes; a failure (a full disk) is said and starts no updater, the old one and
        // the archive wait for the next exit.
        const bool zastapiony = zObsluga(QStringLiteral("UruchomAktualizacje"), [&] {
            QFile z(rozpakowany);
            const QByteArray program = z.open(QIODevice::ReadOnly) ? z.readAll() : QByteArray();
            if (!z.isOpen() || z.error() != QFileDevice::NoError)
                throw BladPliku(75, QStringLiteral("Nie można odczytać pliku %1: %2").arg(QDir::toNativeSeparators(rozpakowany), z.errorString()));
            // An updater copied out of an archive may have come read-only: it is the
            // program's own file to replace.
            if (QFileInfo::exists(aktualizator))
                QFile::setPermissions(aktualizator, QFile::permissions(aktualizator) | QFileDevice::WriteOwner);
            ZapiszCalyPlik(aktualizator, program);
            SprawdzZapisany(aktualizator, program);
        });
        if (!zastapiony) return false;
        PrzetworzZdarzenia();
        QFile::remove(rozpakowany);
    }
    if (!QFileInfo(aktualizator).isFile() || wynik <= 0) return false;
    QFile::setPermissions(aktualizator, QFile::permissions(aktualizator) | QFileDevice::ExeOwner);
    return processes().uruchom(aktualizator, {katalog});
}

} // namespace klient::shell
