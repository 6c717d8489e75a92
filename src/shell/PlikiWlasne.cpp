#include "shell/PlikiWlasne.h"

#include "common/base/KatalogPlikow.h"
#include "common/base/PunktPrzerwania.h"
#include "common/base/ZapisPliku.h"
#include "db/Kopie.h"

#include "common/base/Globalne.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace klient::shell {

namespace {

const char* const KatalogiRobocze[] = {"wy", "we", "archiwum", "tmp", "aktual", "jpk"};
const char* const PlikiProgramu[] = {"awaria.log", "instalacja.ini", "$klient.lrq", "$bank.lrq", "pliki.$$$",
                                     "raport.txt", "tqklien0.mdb", "tqklienX.mdb"};

// The path with links resolved where it exists.
QString rzeczywista(const QString& sciezka) {
    const QFileInfo f(sciezka);
    const QString c = f.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(f.absoluteFilePath()) : c;
}

bool wewnatrz(const QString& sciezka, const QString& katalog) {
    return sciezka == katalog || sciezka.startsWith(katalog.endsWith(QLatin1Char('/')) ? katalog : katalog + QLatin1Char('/'));
}

// Takes the group's and others' rights from a file or folder of this user, through a
// descriptor opened without following a link (a folder of copies may be one every terminal
// writes, where another user may swap a name for his link at any moment): only the user's
// own folder, or his own regular file with no other name, has its mode changed. A second
// name is not the user's private file: another user of the group may link a shared file
// (the database) there. Nothing else is opened: no pipe, no device.
void tylkoWlasciciel(const QString& sciezka) {
    const QByteArray p = QFile::encodeName(sciezka);
    struct stat s {};
    if (::lstat(p.constData(), &s) != 0 || !(S_ISREG(s.st_mode) || S_ISDIR(s.st_mode)) || s.st_uid != ::geteuid()
        || !(s.st_mode & 077))
        return;
    punktPrzerwania("pliki-wlasne-tryb");
    const int fd = ::open(p.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat o {};
    if (::fstat(fd, &o) == 0 && o.st_uid == ::geteuid() && (S_ISDIR(o.st_mode) || (S_ISREG(o.st_mode) && o.st_nlink == 1))
        && (o.st_mode & 077))
        ::fchmod(fd, o.st_mode & 0700);
    ::close(fd);
}

class Zamykanie {
public:
    Zamykanie() : baza_(rzeczywista(G().KatalogBazy)) {}

    // A folder (with everything in it), but for the database's folder and what is around it.
    void katalog(const QString& sciezka, bool zZawartoscia) {
        if (!QFileInfo(sciezka).isDir() || przyBazie(sciezka)) return;
        tylkoWlasciciel(sciezka);
        if (!zZawartoscia) return;
        QDirIterator it(sciezka, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            if (!przyBazie(p)) tylkoWlasciciel(p);
        }
    }

    void plik(const QString& sciezka) { tylkoWlasciciel(sciezka); }

private:
    bool przyBazie(const QString& sciezka) const {
        const QString r = rzeczywista(sciezka);
        return wewnatrz(r, baza_) || wewnatrz(baza_, r);
    }

    QString baza_;
};

} // namespace

void ZamknijPlikiWlasne() {
    const Globalne& g = G();
    if (g.KatalogProgramu.isEmpty()) return;
    const QDir program(g.KatalogProgramu);
    Zamykanie z;
    z.katalog(g.KatalogProgramu, false);
    for (const char* k : KatalogiRobocze) z.katalog(program.filePath(QLatin1String(k)), true);
    for (const char* p : PlikiProgramu) z.plik(program.filePath(QLatin1String(p)));
    for (const QString& katalog : {g.KatalogProgramu, g.KatalogKopii})
        for (int n = 1; n <= 9; ++n)
            if (!katalog.isEmpty()) z.plik(QDir(katalog).filePath(QStringLiteral("tqklien%1.mdb").arg(n)));
    if (!g.KatalogAutoryzacji.isEmpty()) z.plik(QDir(g.KatalogAutoryzacji).filePath(QStringLiteral("pin.dat")));
}

void UsunPorzuconePlikiRoboczeProgramu() {
    const Globalne& g = G();
    if (g.KatalogProgramu.isEmpty()) return;
    const QDir program(g.KatalogProgramu);
    QStringList katalogi{g.KatalogProgramu, g.KatalogBazy, g.KatalogKopii, g.KatalogAutoryzacji};
    for (const char* k : KatalogiRobocze) katalogi << program.filePath(QLatin1String(k));
    katalogi << ZapamietaneKatalogi();
    katalogi.removeAll(QString());
    katalogi.removeDuplicates();
    for (const QString& k : katalogi) UsunPorzuconePlikiRobocze(k);
    db::UsunPozostawioneFolderyRobocze();
}

} // namespace klient::shell
