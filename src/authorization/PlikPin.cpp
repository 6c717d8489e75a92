/*
 * Builds, updates and checks the key file pin.dat that goes with an authorizing person's PIN.
 * SprawdzPlikPin finds and reads the file, recognises its layout, compares the PIN's check, then
 * rewrites the file through ZapiszPinAutoryzacji or deletes it. A fresh file comes from
 * NowyPlikPin, a changed count from PlikZeStanem, which must leave the key block, cost and check
 * untouched or the right PIN would stop matching. The fields sit at the fixed positions below, so
 * writer and reader have to change together.
 */
#include "authorization/PlikPin.h"

#include "authorization/PinAutoryzacji.h"
#include "authorization/ZapisPinu.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/OdczytPliku.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/Random.h"
#include "common/base/ZapisPliku.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace klient::autoryzacja {

namespace {

using namespace plikpin;

constexpr int PozycjaKlucza = 32;      // 0-based starts
constexpr int DlugoscBloku = 10;
constexpr int PozycjaKosztu = 42;
constexpr int PozycjaZnacznika = 398;
constexpr int PozycjaStanu = 505;
constexpr int PozycjaSprawdzenia = 521;
constexpr int PoczatekZakonczenia = 519;   // the filler text's position 520
const QByteArray Alfabet = QByteArrayLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");

// Val of two characters: the leading digits.
int wartosc(const QByteArray& dwa) {
    int v = 0;
    for (char c : dwa) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Person 7 becomes 07. Only 0 to 99 gives the two characters the layout reserves.
QByteArray numer2(int numer) { return QByteArray::number(numer).rightJustified(2, '0'); }

QString sprawdzenie(const QString& pin, const QByteArray& plik, int numer, int wykladnik, int znakow) {
    // The salt is ten random characters of the file plus the person's number, so the same PIN
    // gives a different check from file to file, and a file whose number is changed no longer
    // matches.
    return SkrotPinu(pin, plik.mid(PozycjaKlucza, DlugoscBloku) + numer2(numer), wykladnik, znakow);
}

bool stanZnany(const QByteArray& s) { return s == TrzyProby || s == DwieProby || s == JednaProba; }

// The file is its owner's alone, also where an older one was open to others: the new file
// is made so and no mode is set through the name (a link there leads nowhere).
void zapisz(const QString& sciezka, const QByteArray& tekst) { ZapiszCalyPlik(sciezka, tekst, true); }

} // namespace

QByteArray NowyWypelniacz() {
    QByteArray w = Poczatek;
    for (int r = 1; r <= 120; ++r) {
        w += QByteArray::number(random().ponizej(100001)).rightJustified(5, '0');
        // The pair read lies in text already made, as round r has at least 5 + 5r characters.
        // Rounds 1 and 2 start on a letter of the fixed start and give 0, so they add nothing;
        // later a pair such as 65 adds the letter A.
        const int v = wartosc(w.mid(r + 2, 2));
        if (v > 30) w += static_cast<char>(v);
    }
    return w;
}

QByteArray NowyPlikPin(const QString& pin, int numer, const QByteArray& wypelniacz) {
    QByteArray p = wypelniacz.left(PozycjaStanu + 2);
    // The cost travels in the file as one character, 16 as Q, so older files still check after
    // WykladnikPinu() changes. It must stay within 1 to 24, the range SprawdzPlikPin accepts.
    p[PozycjaKosztu] = Alfabet[WykladnikPinu()];
    p[PozycjaZnacznika] = ZnacznikOsoby;
    p.replace(PozycjaZnacznika + 1, 2, numer2(numer));
    p.replace(PozycjaStanu, 2, TrzyProby);
    // These 33 characters serve twice: the first 14 bring 507 up to 521, where the check must
    // start, and all 33 close the file. With a PIN of 4 that makes 507 + 14 + 4 + 33 = 558
    // characters.
    const QByteArray koniec = wypelniacz.mid(PoczatekZakonczenia, 33);
    p += koniec.left(14);
    p += sprawdzenie(pin, p, numer, WykladnikPinu(), static_cast<int>(pin.size())).toLatin1();
    p += koniec;
    return p;
}

QByteArray PlikZeStanem(const QByteArray& plik, const QByteArray& stan, const QByteArray& wypelniacz) {
    QByteArray p = plik;
    // Each piece is replaced by one of equal length, so no position moves, and the first five
    // characters remain the fixed start, with which the filler begins.
    p.replace(0, 15, wypelniacz.left(15));
    p.replace(100, 250, wypelniacz.mid(100, 250));
    p.replace(PozycjaStanu, 2, stan);
    return p;
}

QString ZapiszPinAutoryzacji(const QString& pin, const QString& sciezka, const QByteArray& stan, int numer) {
    try {
        const QByteArray w = NowyWypelniacz();
        // The PIN matters only in this branch; a lowered count keeps the check already in the
        // file, so the wrong PIN just typed does not enter it.
        if (stan == TrzyProby) {
            zapisz(sciezka, NowyPlikPin(pin, numer, w));
        } else {
            const QByteArray stary = CzytajPlik(sciezka, 53, QStringLiteral("pin.dat"));
            if (stary.size() < PozycjaStanu + 2)
                throw BladFormatu(5, QStringLiteral("Uszkodzony plik ") + sciezka, QStringLiteral("pin.dat"));
            zapisz(sciezka, PlikZeStanem(stary, stan, w));
        }
        return QStringLiteral("ok");
    } catch (const std::exception& e) {
        ObslugaBledu(QStringLiteral("Funkcje ZapiszPinAutoryzacji "), e);
        return QStringLiteral("nie-ok");
    }
}

namespace {

// Whether nothing is at the path. A file in a folder this user may not enter (another
// user's home) is there, only not to be read.
bool brakPliku(const QString& sciezka) {
    struct stat st {};
    // stat follows links, so a link whose target is gone counts as missing too. ENOTDIR means that
    // an earlier part of the path is no folder.
    return ::stat(QFile::encodeName(sciezka).constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// The file dialog's title when the file is not where it is looked for.
QString TytulWyboruPliku(const OsobaPinu& o, const QString& sciezka) {
    return QStringLiteral("Wskaż plik pin.dat osoby ") + o.Nazwa.trimmed() + QStringLiteral(" (brak pliku ") + sciezka
        + QLatin1Char(')');
}

// What is said when no file was found or chosen: where it was looked for, and what to do.
QString BrakPlikuPin(const OsobaPinu& o, const QString& sciezka) {
    return QStringLiteral("Autoryzacja niemożliwa - brak pliku ") + sciezka
        + QStringLiteral("\r\nNie znaleziono pliku z kluczem do autoryzacji (pin.dat) osoby ") + o.Nazwa.trimmed()
        + QStringLiteral(" na tym komputerze. Skopiuj go do folderu ") + QFileInfo(sciezka).absolutePath()
        + QStringLiteral(" albo wskaż go przy podpisie (np. na nośniku wymiennym) i podpisz ponownie.");
}

} // namespace

QString SciezkaPlikuPin(const QString& plik) {
    const QString katalog = plik.trimmed().isEmpty() ? G().KatalogAutoryzacji : plik.trimmed();
    return QDir(katalog).filePath(QStringLiteral("pin.dat"));
}

WynikPinu SprawdzPlikPin(const OsobaPinu& o, const QString& pin, bool liczenie) {
    const QString szukana = SciezkaPlikuPin(o.Plik);
    // Follows the user's choice in the dialog, and later rewriting or deletion applies to that
    // file; szukana keeps the first place for the message after a cancelled dialog.
    QString sciezka = szukana;
    std::optional<QByteArray> odczytany;
    for (;;) {
        try {
            odczytany = CzytajPlikJesliJest(sciezka, 53, QStringLiteral("pin.dat"));
        } catch (const BladPliku& e) {
            // errno is read straight after access, before another call can change it.
            const bool bezDostepu = ::access(QFile::encodeName(sciezka).constData(), R_OK) != 0 && errno == EACCES;
            MsgBox(bezDostepu ? QStringLiteral("Autoryzacja niemożliwa - brak dostępu do pliku ") + sciezka
                              : QStringLiteral("Autoryzacja niemożliwa. ") + e.opis(),
                   Przyciski::OK, Ikona::Stop);
            return WynikPinu::Niemozliwy;
        }
        if (odczytany) break;
        if (!brakPliku(sciezka)) {
            MsgBox(QStringLiteral("Autoryzacja niemożliwa - brak dostępu do pliku ") + sciezka, Przyciski::OK, Ikona::Stop);
            return WynikPinu::Niemozliwy;
        }
        sciezka = dialogs().otworzPlik(TytulWyboruPliku(o, sciezka), sciezka, QStringLiteral("Pin.dat (pin.dat Pin.dat PIN.DAT)"));
        if (sciezka.isEmpty()) {
            MsgBox(BrakPlikuPin(o, szukana), Przyciski::OK, Ikona::Stop);
            return WynikPinu::Niemozliwy;
        }
    }
    const QByteArray plik = *odczytany;
    // Without this stop an empty file would have no state and fall through to the last branch,
    // which deletes it.
    if (plik.isEmpty()) {
        MsgBox(QStringLiteral("Autoryzacja niemożliwa pusty plik ") + sciezka, Przyciski::OK, Ikona::Stop);
        return WynikPinu::Niemozliwy;
    }
    const auto nowy = [&] {
        return ZapiszPinAutoryzacji(pin, sciezka, TrzyProby, o.Numer) == QLatin1String("ok") ? WynikPinu::Zgodny
                                                                                             : WynikPinu::Niemozliwy;
    };
    const int l = o.Dlugosc_pinu > 0 ? o.Dlugosc_pinu : 4;
    const QByteArray stan = plik.mid(PozycjaStanu, 2);
    // Two older layouts: 518 characters with a known state, or a text of the PIN's length followed
    // by tag and number, such as 7 characters ending in #07 for person 7. The present layout has
    // at least 554, so the sizes cannot be confused.
    const bool dawny = (plik.size() == DlugoscDawna && stanZnany(stan)) ||
                       (plik.size() == l + 3 && plik.mid(l) == ZnacznikOsoby + numer2(o.Numer));
    if (dawny) return liczenie ? WynikPinu::Zly : nowy();

    bool zgodny = false;
    if (plik.size() == DlugoscBezPinu + o.Dlugosc_pinu && pin.size() == o.Dlugosc_pinu) {
        const int e = static_cast<int>(Alfabet.indexOf(plik.at(PozycjaKosztu)));
        // indexOf gives -1 for a character outside the alphabet, and the limits admit only B to Y.
        // They also bound the work a file can ask for, at most 2^24 rounds.
        if (e >= 1 && e <= 24) {
            const QByteArray zapisane = plik.mid(PozycjaSprawdzenia, o.Dlugosc_pinu);
            zgodny = sprawdzenie(pin, plik, o.Numer, e, o.Dlugosc_pinu).toLatin1() == zapisane;
        }
    }
    // With three tries left a right PIN writes nothing, so the file may sit on a read-only medium;
    // after a miss the count must first be restored.
    if (zgodny) return stan == TrzyProby ? WynikPinu::Zgodny : nowy();
    if (stan == TrzyProby) {
        ZapiszPinAutoryzacji(pin, sciezka, DwieProby, o.Numer);
        MsgBox(QStringLiteral("Zły Pin zostały 2 próby"));
    } else if (stan == DwieProby) {
        ZapiszPinAutoryzacji(pin, sciezka, JednaProba, o.Numer);
        MsgBox(QStringLiteral("Zły Pin została 1 próba"));
    } else {
        QFile::remove(sciezka);
        MsgBox(QStringLiteral("To była ostatnia próba\r\nSkasowałem plik ") + sciezka, Przyciski::OK, Ikona::Stop);
    }
    return WynikPinu::Zly;
}

} // namespace klient::autoryzacja
