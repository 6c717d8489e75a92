#include "db/RecordsetDane.h"

#include <atomic>
#include <cstring>

namespace klient::db {

namespace {

int bajtyLiczby(qint64 v) {
    if (v >= INT8_MIN && v <= INT8_MAX) return 1;
    if (v >= INT16_MIN && v <= INT16_MAX) return 2;
    if (v >= INT32_MIN && v <= INT32_MAX) return 4;
    return 8;
}

int dlugosc(const Komorka& k) {
    switch (k.klasa) {
    case kwLiczba: return bajtyLiczby(k.i);
    case kwRzeczywista: return 8;
    case kwTekst:
    case kwBlob: return k.n;
    default: return 0;
    }
}

template <typename T>
T czytaj(const quint8* p) {
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

} // namespace

Bufor zakodujWiersz(const Komorka* komorki, int n, std::size_t* rozmiar) {
    std::size_t dane = 0;
    for (int i = 0; i < n; ++i) dane += static_cast<std::size_t>(dlugosc(komorki[i]));
    const bool szeroki = dane > 0xFFFF;
    const std::size_t naglowek = 1 + static_cast<std::size_t>(n) * (szeroki ? 5 : 3);
    const std::size_t calosc = naglowek + dane;
    Bufor b(new quint8[calosc]);
    quint8* p = b.get();
    p[0] = szeroki ? 1 : 0;
    quint8* klasy = p + 1;
    quint8* konce = p + 1 + n;
    quint8* w = p + naglowek;
    std::size_t koniec = 0;
    for (int i = 0; i < n; ++i) {
        const Komorka& k = komorki[i];
        klasy[i] = k.klasa;
        const int d = dlugosc(k);
        switch (k.klasa) {
        case kwLiczba:
            switch (d) {
            case 1: { const qint8 v = static_cast<qint8>(k.i); std::memcpy(w, &v, 1); break; }
            case 2: { const qint16 v = static_cast<qint16>(k.i); std::memcpy(w, &v, 2); break; }
            case 4: { const qint32 v = static_cast<qint32>(k.i); std::memcpy(w, &v, 4); break; }
            default: std::memcpy(w, &k.i, 8);
            }
            break;
        case kwRzeczywista: std::memcpy(w, &k.d, 8); break;
        case kwTekst:
        case kwBlob:
            if (d > 0) std::memcpy(w, k.p, static_cast<std::size_t>(d));
            break;
        default: break;
        }
        w += d;
        koniec += static_cast<std::size_t>(d);
        if (szeroki) {
            const quint32 e = static_cast<quint32>(koniec);
            std::memcpy(konce + 4 * i, &e, 4);
        } else {
            const quint16 e = static_cast<quint16>(koniec);
            std::memcpy(konce + 2 * i, &e, 2);
        }
    }
    if (rozmiar) *rozmiar = calosc;
    return b;
}

Komorka odczytajKomorke(const quint8* b, int n, int i) {
    Komorka k;
    const bool szeroki = b[0] & 1;
    const quint8* konce = b + 1 + n;
    const quint8* dane = konce + static_cast<std::size_t>(n) * (szeroki ? 4 : 2);
    const std::size_t pocz = i == 0 ? 0 : (szeroki ? czytaj<quint32>(konce + 4 * (i - 1)) : czytaj<quint16>(konce + 2 * (i - 1)));
    const std::size_t kon = szeroki ? czytaj<quint32>(konce + 4 * i) : czytaj<quint16>(konce + 2 * i);
    const quint8* p = dane + pocz;
    const int d = static_cast<int>(kon - pocz);
    k.klasa = b[1 + i];
    switch (k.klasa) {
    case kwLiczba:
        switch (d) {
        case 1: k.i = czytaj<qint8>(p); break;
        case 2: k.i = czytaj<qint16>(p); break;
        case 4: k.i = czytaj<qint32>(p); break;
        default: k.i = czytaj<qint64>(p);
        }
        break;
    case kwRzeczywista: k.d = czytaj<double>(p); break;
    case kwTekst:
    case kwBlob:
        k.p = reinterpret_cast<const char*>(p);
        k.n = d;
        break;
    default: break;
    }
    return k;
}

std::size_t rozmiarWiersza(const quint8* b, int n) {
    if (n == 0) return 1;
    const bool szeroki = b[0] & 1;
    const quint8* konce = b + 1 + n;
    const std::size_t dane = szeroki ? czytaj<quint32>(konce + 4 * (n - 1)) : czytaj<quint16>(konce + 2 * (n - 1));
    return 1 + static_cast<std::size_t>(n) * (szeroki ? 5 : 3) + dane;
}

bool rowneKomorki(const Komorka& a, const Komorka& b) {
    if (a.klasa != b.klasa) return false;
    switch (a.klasa) {
    case kwLiczba: return a.i == b.i;
    case kwRzeczywista: return std::memcmp(&a.d, &b.d, sizeof(double)) == 0;
    case kwTekst:
    case kwBlob: return a.n == b.n && (a.n == 0 || std::memcmp(a.p, b.p, static_cast<std::size_t>(a.n)) == 0);
    default: return true;
    }
}

QVariant naVariant(const Komorka& k) {
    switch (k.klasa) {
    case kwLiczba: return QVariant(static_cast<qlonglong>(k.i));
    case kwRzeczywista: return QVariant(k.d);
    case kwTekst: return QVariant(QString::fromUtf8(k.p, k.n));
    case kwBlob: return QVariant(QByteArray(k.p, k.n));
    default: return QVariant();
    }
}

quint64 nastepnaWersja() {
    static std::atomic<quint64> licznik{0};
    return ++licznik;
}

void DaneRs::zmiana(bool struktura) {
    wersja = nastepnaWersja();
    if (struktura) wersjaStruktury = wersja;
}

} // namespace klient::db
