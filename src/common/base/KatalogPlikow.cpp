/*
 * Remembers one folder for each kind of file in the user's settings and builds the path a save
 * dialog proposes. ZapamietajKatalog() writes the entry, OstatniKatalog() reads it back and checks
 * the disk again, since the folder may have gone meanwhile. ProponowanaSciezka() only joins the
 * texts: it creates nothing and does not look whether the file exists.
 */
#include "common/base/KatalogPlikow.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace klient {

namespace {
// The slash makes Katalogi a settings group, which childKeys() lists below; a `rodzaj` with its
// own slash would fall into a subgroup and be missed there.
QString klucz(const QString& rodzaj) { return QStringLiteral("Katalogi/") + rodzaj; }
QSettings ustawienia() { return QSettings(QStringLiteral("klient"), QStringLiteral("klient")); }
} // namespace

QString KatalogDokumentow() {
    const QString dokumenty = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(dokumenty).isDir() ? dokumenty : QDir::homePath();
}

QString OstatniKatalog(const QString& rodzaj) {
    const QString ostatni = ustawienia().value(klucz(rodzaj)).toString();
    return !ostatni.isEmpty() && QFileInfo(ostatni).isDir() ? ostatni : KatalogDokumentow();
}

void ZapamietajKatalog(const QString& rodzaj, const QString& plik) {
    const QString katalog = QFileInfo(plik).absolutePath();
    if (!katalog.isEmpty()) ustawienia().setValue(klucz(rodzaj), katalog);
}

QStringList ZapamietaneKatalogi() {
    QSettings u = ustawienia();
    u.beginGroup(QStringLiteral("Katalogi"));
    QStringList k;
    for (const QString& rodzaj : u.childKeys()) {
        const QString katalog = u.value(rodzaj).toString();
        if (!katalog.isEmpty() && !k.contains(katalog)) k << katalog;
    }
    return k;
}

QString ProponowanaSciezka(const QString& rodzaj, const QString& nazwa) {
    return QDir(OstatniKatalog(rodzaj)).filePath(nazwa);
}

} // namespace klient
