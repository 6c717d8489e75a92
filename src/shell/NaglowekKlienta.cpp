#include "shell/NaglowekKlienta.h"

#include "common/base/Bledy.h"
#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/OdczytPliku.h"
#include "common/base/StronyKodowe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace klient::shell {

namespace {

constexpr int DlugoscPrefiksu = 12;
constexpr int DlugoscNazwy = 35;
constexpr int ProgDlugiegoNumeru = 171;   // bytes read from which the client number has 16 characters

// The two check sums: each adds every k-th position (k = its step) and is reduced
// modulo its own modulus after every addition. The bank's issuing program uses the
// same values.
constexpr int KrokSumy1 = 1;
constexpr int ModulSumy1 = 241;
constexpr int KrokSumy2 = 3;
constexpr int ModulSumy2 = 233;

int bajt(const QByteArray& b, int pozycja1) { return static_cast<unsigned char>(b.at(pozycja1 - 1)); }

// Runs of doubled quotes that begin before position `granica` end as one quote.
void zredukujCudzyslowy(QByteArray& rekord, int granica) {
    for (;;) {
        const qsizetype i = rekord.indexOf("\"\"");
        if (i < 0 || i + 1 >= granica) return;
        rekord.remove(i, 1);
    }
}

const QString TytulUwaga = QStringLiteral("Uwaga");

void odmowa(const QString& tekst) {
    Beep();
    MsgBox(tekst, Przyciski::OK, Ikona::Stop, TytulUwaga);
}

} // namespace

QByteArray ZnakiKontrolne(const QByteArray& rekord, int n) {
    const int koniec = 148 + n;
    int s1 = bajt(rekord, 149 + n);
    int s2 = bajt(rekord, 150 + n);
    for (int p = 1; p <= koniec; ++p) {
        if (p % KrokSumy1 == 0) s1 = (s1 + bajt(rekord, p)) % ModulSumy1;
        if (p % KrokSumy2 == 0) s2 = (s2 + bajt(rekord, p)) % ModulSumy2;
    }
    QByteArray wynik;
    wynik.append(static_cast<char>(s1));
    wynik.append(static_cast<char>(s2));
    return wynik;
}

WynikNaglowka CzytajNaglowek(const QByteArray& plik) {
    WynikNaglowka w;
    const QByteArray przeczytane = plik.left(DlugoscOdczytu);
    if (przeczytane.indexOf("PROGRESS") != 1 && przeczytane.indexOf("CLIPPER") != 1) {
        w.ocena = OcenaNaglowka::BrakSlowa;
        return w;
    }
    const int n = przeczytane.size() >= ProgDlugiegoNumeru ? 10 : 0;
    QByteArray rekord = przeczytane.mid(DlugoscPrefiksu);
    zredukujCudzyslowy(rekord, 149 + n);
    if (rekord.size() < 154 + n) {
        w.ocena = OcenaNaglowka::ZaKrotki;
        return w;
    }
    if (rekord.mid(151 + n, 2) != ZnakiKontrolne(rekord, n)) {
        w.ocena = OcenaNaglowka::ZlaSuma;
        return w;
    }
    NaglowekKlienta& h = w.naglowek;
    for (int i = 0; i < 4; ++i) h.nazwy << MazoviaNaWindows(rekord.mid(i * DlugoscNazwy, DlugoscNazwy));
    h.numerKlienta = zWin1250(rekord.mid(140, 6 + n));
    if (n == 10) h.numerKlienta = PrzytnijSpacje(h.numerKlienta);
    h.trybAutoryzacji = zWin1250(rekord.mid(146 + n, 2));
    if (TekstAutoryzacji(h.trybAutoryzacji).isEmpty()) {
        w.ocena = OcenaNaglowka::ZlyTryb;
        w.naglowek = {};
        return w;
    }
    w.ocena = OcenaNaglowka::Poprawny;
    return w;
}

QString TekstAutoryzacji(const QString& tryb) {
    if (tryb == QLatin1String("00")) return QStringLiteral("Brak autoryzacji");
    if (tryb == QLatin1String("22")) return QStringLiteral("Autoryzacja PINem");
    if (tryb == QLatin1String("33")) return QStringLiteral("Autoryzacja PINem i plikiem");
    return {};
}

QString TekstTypuAutoryzacji(const QString& kod) {
    if (kod == QLatin1String("0")) return TekstAutoryzacji(QStringLiteral("00"));
    if (kod == QLatin1String("1")) return TekstAutoryzacji(QStringLiteral("22"));
    if (kod == QLatin1String("2")) return TekstAutoryzacji(QStringLiteral("33"));
    return {};
}

QString KodAutoryzacji(const QString& tekst) {
    for (const char* kod : {"0", "1", "2"})
        if (tekst == TekstTypuAutoryzacji(QLatin1String(kod))) return QLatin1String(kod);
    return {};
}

std::optional<NaglowekKlienta> WczytajNaglowekKlienta() {
    // The choice opens in the home folder, where a file from the bank is saved; a cancelled
    // choice leaves the default name there. (The folder the program was started from means
    // nothing to its user.)
    const QString domyslny = QDir::home().filePath(QStringLiteral("naglowek"));
    QString plik = dialogs().otworzPlik(QString(), domyslny, QStringLiteral("Wszystkie (*)"));
    if (plik.isEmpty()) plik = domyslny;
    if (!QFileInfo(plik).isFile()) {
        odmowa(QStringLiteral("Brak pliku z nagłówkem programu klienta."));
        return std::nullopt;
    }
    std::optional<NaglowekKlienta> wynik;
    QFile f;
    bool otwarty = false;
    try {
        // Opened as every file the operator chose: no link others could have put, no pipe.
        OtworzPlikDoOdczytu(f, plik, -1, QStringLiteral("klient"));
        otwarty = true;
    } catch (const BladPliku& e) {
        ObslugaBledu(QStringLiteral("Parametry programu cmdWczytaj_Click"), e);
    }
    if (otwarty) {
        const WynikNaglowka w = CzytajNaglowek(f.read(DlugoscOdczytu));
        f.close();
        switch (w.ocena) {
        case OcenaNaglowka::Poprawny: wynik = w.naglowek; break;
        case OcenaNaglowka::ZlaSuma:
        case OcenaNaglowka::ZlyTryb: odmowa(QStringLiteral("Zły nagłowek programu klienta !")); break;
        case OcenaNaglowka::BrakSlowa:
        case OcenaNaglowka::ZaKrotki: break;
        }
    }
    QDir::setCurrent(G().KatalogProgramu);
    return wynik;
}

} // namespace klient::shell
