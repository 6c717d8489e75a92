#include "common/base/Instalacja.h"

#include "common/base/Bledy.h"
#include "common/base/Globalne.h"
#include "common/base/Funkcje.h"
#include "common/base/PlikWspolny.h"
#include "common/base/Random.h"
#include "common/base/ZapisPliku.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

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
    // No link of another user followed, no pipe waited for.
    const int fd = OtworzDoOdczytu(sciezka);
    QFile f;
    jest = fd >= 0 && f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    if (!jest) {
        if (fd >= 0) ::close(fd);
        return w;
    }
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

// The whole file, its owner's alone whatever mode an older one had (the new file is made
// so; nothing is set through the name); a failure (BladPliku naming the file) leaves the
// old file as it was.
void zapisz(const QString& sciezka, const QHash<QString, QString>& wartosci) {
    QByteArray tresc("# klient: ustawienia instalacji\n");
    for (const auto& u : Ustawienia) {
        const QString k = QLatin1String(u.klucz);
        tresc += k.toUtf8() + '=' + wartosci.value(k, QString::fromUtf8(u.domyslna)).toUtf8() + '\n';
    }
    ZapiszCalyPlik(sciezka, tresc, true);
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
    // A file that exists but cannot be read is left alone: the defaults stand. So they do
    // when the missing ones cannot be added now: the next reading adds them.
    if (jest ? niepelny : !QFileInfo::exists(plik)) {
        try {
            zapisz(plik, wartosci);
        } catch (const BladPliku&) {
        }
    }
    return wartosci.value(klucz, domyslna);
}

} // namespace klient
