#include "common/base/Lorq32.h"

#include "common/base/Bledy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace klient::lorq32 {
namespace {

constexpr const char* kNazwaPliku = "liblorq32.so";

std::mutex blokada;
void* uchwyt = nullptr;
QString sciezkaWybrana;
bool bezPauz = false;
QByteArray awarieZapisu;

// A library that knows the switch leaves its pauses out; an older one keeps them.
void przekazBezPauz(void* h) {
    using Przelacznik = void (*)(std::int32_t);
    if (auto* f = reinterpret_cast<Przelacznik>(::dlsym(h, "lorq32_bez_pauz"))) f(1);
}

// A library without the switch knows no failures to make.
void przekazAwarieZapisu(void* h) {
    using Przelacznik = void (*)(const char*);
    if (auto* f = reinterpret_cast<Przelacznik>(::dlsym(h, "lorq32_awaria_zapisu"))) f(awarieZapisu.constData());
}

QStringList kandydaci() {
    if (!sciezkaWybrana.isEmpty()) return {sciezkaWybrana};
    QStringList lista;
    const QFileInfo program(QStringLiteral("/proc/self/exe"));
    const QString katalogProgramu = program.canonicalFilePath().section(QLatin1Char('/'), 0, -2);
    lista << katalogProgramu + QLatin1Char('/') + QLatin1String(kNazwaPliku);
#ifdef KLIENT_LORQ32_W_BUDOWIE
    // In the build tree the library lies in the build's lorq32 folder, one or two folders
    // above the program.
    QDir wyzej(katalogProgramu);
    for (int i = 0; i < 2 && wyzej.cdUp(); ++i)
        lista << wyzej.filePath(QStringLiteral("lorq32/") + QLatin1String(kNazwaPliku));
#endif
    lista << QLatin1String(kNazwaPliku);
    return lista;
}

void* biblioteka() {
    std::lock_guard<std::mutex> l(blokada);
    if (uchwyt) return uchwyt;
    QString bledy;
    for (const QString& k : kandydaci()) {
        // A bare name goes to the system's search path; a path is tried only when the file is there.
        if (k.contains(QLatin1Char('/')) && !QFileInfo::exists(k)) continue;
        if ((uchwyt = ::dlopen(QFile::encodeName(k).constData(), RTLD_NOW | RTLD_LOCAL))) {
            if (bezPauz) przekazBezPauz(uchwyt);
            if (!awarieZapisu.isEmpty()) przekazAwarieZapisu(uchwyt);
            return uchwyt;
        }
        bledy += QLatin1Char(' ') + QString::fromLocal8Bit(::dlerror());
    }
    throw Blad(48, QStringLiteral("Błąd ładowania biblioteki DLL lorq32.") + bledy, QStringLiteral("lorq32"));
}

// Binds the export named after the calling function at its first call, and keeps its address.
template <typename... Argumenty>
std::int32_t wywolaj(const char* nazwa, std::atomic<void*>& miejsce, Argumenty... argumenty) {
    void* f = miejsce.load(std::memory_order_acquire);
    if (!f) {
        f = adres(nazwa);
        miejsce.store(f, std::memory_order_release);
    }
    return reinterpret_cast<std::int32_t (*)(Argumenty...)>(f)(argumenty...);
}

} // namespace

void ustawSciezke(const QString& sciezka) {
    std::lock_guard<std::mutex> l(blokada);
    sciezkaWybrana = sciezka;
    uchwyt = nullptr;   // a loaded library stays in memory: bound functions keep working
}

void pominPauzy() {
    std::lock_guard<std::mutex> l(blokada);
    bezPauz = true;
    if (uchwyt) przekazBezPauz(uchwyt);
}

void awariaZapisu(const QByteArray& opis) {
    std::lock_guard<std::mutex> l(blokada);
    awarieZapisu = opis;
    if (uchwyt) przekazAwarieZapisu(uchwyt);
}

void* adres(const char* nazwa) {
    void* h = biblioteka();
    void* f = ::dlsym(h, nazwa);
    if (!f) {
        throw Blad(453,
                   QStringLiteral("Nie można odnaleźć punktu wejścia %1 w bibliotece DLL lorq32.")
                       .arg(QString::fromLatin1(nazwa)),
                   QStringLiteral("lorq32"));
    }
    return f;
}

int VB_SZYFRUJ(const char* klucz, char* blok) {
    static std::atomic<void*> miejsce{nullptr};
    return wywolaj(__func__, miejsce, klucz, blok);
}

int VB_DESZYFRUJ(const char* klucz, char* blok) {
    static std::atomic<void*> miejsce{nullptr};
    return wywolaj(__func__, miejsce, klucz, blok);
}

// The terminal has always read the results of these five as 16-bit integers.
int VBSzyfruj(const char* plik, const char* plikKlucza, const char* pin) {
    static std::atomic<void*> miejsce{nullptr};
    return static_cast<std::int16_t>(wywolaj(__func__, miejsce, plik, plikKlucza, pin));
}

int VBDeSzyfruj(const char* plik, const char* plikKlucza, const char* pin) {
    static std::atomic<void*> miejsce{nullptr};
    return static_cast<std::int16_t>(wywolaj(__func__, miejsce, plik, plikKlucza, pin));
}

int rsaklienta2(const char* starePin, const char* nowePin, std::int16_t numer, const char* plikKlucza, int bity,
                const char* plikPubliczny) {
    static std::atomic<void*> miejsce{nullptr};
    return static_cast<std::int16_t>(wywolaj(__func__, miejsce, starePin, nowePin, std::int32_t(numer), plikKlucza,
                                             std::int32_t(bity), plikPubliczny));
}

int ab_zip(const char* archiwum, const char* pliki) {
    static std::atomic<void*> miejsce{nullptr};
    return static_cast<std::int16_t>(wywolaj(__func__, miejsce, archiwum, pliki));
}

int ab_unzip(const char* archiwum, const char* katalog) {
    static std::atomic<void*> miejsce{nullptr};
    return static_cast<std::int16_t>(wywolaj(__func__, miejsce, archiwum, katalog));
}

bool RozpakowanieBezWinyArchiwum(int kod) {
    // The archive library's errors of the system's side: renaming, closing, seeking,
    // reading, writing, opening, a work file, memory, removing, telling.
    static constexpr int Systemowe[] = {2, 3, 4, 5, 6, 11, 12, 14, 22, 30};
    for (const int k : Systemowe)
        if (kod == -k) return true;
    return false;
}

int rsaklienta(const char* starePin, const char* nowePin, std::int16_t numer, const char* plikKlucza, int bity) {
    static std::atomic<void*> miejsce{nullptr};
    return wywolaj(__func__, miejsce, starePin, nowePin, std::int32_t(numer), plikKlucza, std::int32_t(bity));
}

int plik2rsa(std::int32_t* n, std::int32_t* d, std::int32_t* nb, const char* pin, const char* plik) {
    static std::atomic<void*> miejsce{nullptr};
    return wywolaj(__func__, miejsce, n, d, nb, pin, std::int32_t(0), plik);
}

int srsakey(const std::int32_t* e, std::int32_t* n, std::int32_t* d, std::int32_t* p, std::int32_t* q, int bity) {
    static std::atomic<void*> miejsce{nullptr};
    return wywolaj(__func__, miejsce, e, n, d, p, q, std::int32_t(bity));
}

} // namespace klient::lorq32
