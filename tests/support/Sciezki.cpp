/*
 * Climbs from the running program to the build tree, then reads the source folder out of CMake's
 * cache there. Both folders are looked up once, at first use, and kept until the process ends.
 */
#include "Sciezki.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace klient::test {
namespace {

// The link is resolved first, so the climb starts at the program's real folder. It ends at the
// root with an empty string.
QString znajdzBudowe() {
    QDir d = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).dir();
    do {
        if (d.exists(QStringLiteral("CMakeCache.txt"))) return d.absolutePath();
    } while (d.cdUp());
    return {};
}

// The source folder the build was configured from, as CMake recorded it.
QString znajdzZrodla(const QString& budowa) {
    QFile cache(budowa + QStringLiteral("/CMakeCache.txt"));
    if (!cache.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    static const QByteArray klucz = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    while (!cache.atEnd()) {
        const QByteArray wiersz = cache.readLine().trimmed();
        // "CMAKE_HOME_DIRECTORY:INTERNAL=/a/b" gives "/a/b"; trimmed() has already taken off the
        // line end.
        if (wiersz.startsWith(klucz)) return QFile::decodeName(wiersz.mid(klucz.size()));
    }
    return {};
}

} // namespace

QString katalogBudowy() {
    static const QString budowa = znajdzBudowe();
    return budowa;
}

QString plikFixture(const QString& sciezka) {
    static const QString zrodla = znajdzZrodla(katalogBudowy());
    return zrodla + QStringLiteral("/tests/fixtures/") + sciezka;
}

QString sciezkaLorq32() { return katalogBudowy() + QStringLiteral("/lorq32/liblorq32.so"); }

} // namespace klient::test
