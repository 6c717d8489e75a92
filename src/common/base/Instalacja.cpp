#include "common/base/Instalacja.h"

#include "common/base/Bledy.h"
#include "common/base/Globalne.h"
#include "common/base/Random.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace klient {
namespace {

struct Ustawienie {
    const char* klucz;
    const char* domyslna;
};

// Every setting of the installation with the value it starts with. This table is the
// one place where these values stand in the code.
constexpr Ustawienie Ustawienia[] = {
    {"HasloBazy", "QW7351"},
    {"KluczHasel", "MOX7395K"},
    {"HasloNadzorcy", "nadzorca"},   // the supervisor's password on a new database
    {"AdresTcp", "10.0.0.1"},        // default address of the bank's TCP server
    {"KodKonsoliPrzelewy", "KWINTALU"},      // access codes of the emergency data console
    {"KodKonsoliKontrahenci", "MORVATEK"},
    {"SlowoKoduDnia", "TELWA"},              // the day code of the console's hidden entrance:
    {"DzielnikKoduDnia", "7"},               // word + (month + day of month mod divisor)
    {"ProgramAktualizacji", "tqakt.exe"},    // updater started at exit after a delivered update
    {"PrefiksNaglowka", "TELVANO "},         // first 8 bytes of the package header on the modem
    {"OdpowiedzNaZrywam", "ODMOWAPRZYJETA"}, // 14 bytes answering the bank's refusal on TCP
};

const Ustawienie* znajdz(const QString& klucz) {
    for (const auto& u : Ustawienia)
        if (klucz == QLatin1String(u.klucz)) return &u;
    return nullptr;
}

// key=value lines; blank lines and lines starting with '#', ';' or '[' are passed over.
QHash<QString, QString> czytaj(const QString& sciezka, bool& jest) {
    QHash<QString, QString> w;
    QFile f(sciezka);
    jest = f.open(QIODevice::ReadOnly);
    if (!jest) return w;
    const QList<QByteArray> linie = f.readAll().split('\n');
    for (QByteArray l : linie) {
        l = l.trimmed();
        if (l.isEmpty() || l.startsWith('#') || l.startsWith(';') || l.startsWith('[')) continue;
        const qsizetype rowne = l.indexOf('=');
        if (rowne <= 0) continue;
        w.insert(QString::fromUtf8(l.left(rowne)).trimmed(), QString::fromUtf8(l.mid(rowne + 1)).trimmed());
    }
    return w;
}

// Writes the whole file through a temporary file made 0600 from the start, then
// renames it over the old one; a failure leaves the old file as it was.
bool zapisz(const QString& sciezka, const QHash<QString, QString>& wartosci) {
    QByteArray tresc("# klient: ustawienia instalacji\n");
    for (const auto& u : Ustawienia) {
        const QString k = QLatin1String(u.klucz);
        tresc += k.toUtf8() + '=' + wartosci.value(k, QString::fromUtf8(u.domyslna)).toUtf8() + '\n';
    }
    const QByteArray plik = QFile::encodeName(sciezka);
    const QByteArray tymczasowy = plik + ".tmp";
    const int fd = ::open(tymczasowy.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0600) == 0;
    for (qsizetype zapisane = 0; ok && zapisane < tresc.size();) {
        const ssize_t n = ::write(fd, tresc.constData() + zapisane, static_cast<size_t>(tresc.size() - zapisane));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else zapisane += n;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(tymczasowy.constData(), plik.constData()) == 0;
    if (!ok) ::unlink(tymczasowy.constData());
    return ok;
}

} // namespace

QString Instalacja::sciezka() {
    if (G().KatalogProgramu.isEmpty()) return {};
    return QDir(G().KatalogProgramu).filePath(QStringLiteral("instalacja.ini"));
}

QStringList Instalacja::klucze() {
    QStringList k;
    for (const auto& u : Ustawienia) k << QLatin1String(u.klucz);
    return k;
}

void Instalacja::nowaInstalacja() {
    const QString plik = sciezka();
    if (plik.isEmpty()) return;
    bool jest = false;
    QHash<QString, QString> wartosci = czytaj(plik, jest);
    // A file that exists but cannot be read is left alone.
    if (!jest && QFileInfo::exists(plik)) return;
    const QString klucz = QLatin1String(HasloBazy);
    if (!wartosci.value(klucz).isEmpty()) return;
    wartosci.insert(klucz, QString::fromLatin1(random().bajty(24).toBase64()));
    zapisz(plik, wartosci);
}

QString Instalacja::wartosc(const QString& klucz) {
    const Ustawienie* u = znajdz(klucz);
    if (!u) throw Blad(0, QStringLiteral("Nieznane ustawienie instalacji: ") + klucz, QStringLiteral("Instalacja"));
    const QString domyslna = QString::fromUtf8(u->domyslna);
    const QString plik = sciezka();
    if (plik.isEmpty()) return domyslna;

    bool jest = false;
    QHash<QString, QString> wartosci = czytaj(plik, jest);
    bool niepelny = false;
    for (const auto& x : Ustawienia)
        if (!wartosci.contains(QLatin1String(x.klucz))) niepelny = true;
    // A file that exists but cannot be read is left alone: the defaults stand.
    if (jest ? niepelny : !QFileInfo::exists(plik)) zapisz(plik, wartosci);
    return wartosci.value(klucz, domyslna);
}

} // namespace klient
