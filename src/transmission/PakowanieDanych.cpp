/*
 * Builds the package for one sending attempt: clears old work files, zips the prepared folder,
 * enciphers the result and only then gives it its final name and files an archive copy.
 * PakujAndSzyfruj drives all of this in a fixed order, and the callbacks in UslugiPakowania can
 * replace the zipping and the enciphering or tie the steps to a window. The transmission number
 * and the key PIN come from the global settings, and a refused PIN is cleared there. Expected
 * failures show their own message and return false, while exceptions are caught at the end of the
 * function.
 */
#include "transmission/PakowanieDanych.h"

#include "common/Parametry.h"
#include "common/Szyfrowanie.h"
#include "common/base/Bledy.h"
#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/Lorq32.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/StronyKodowe.h"
#include "common/base/ZapisPliku.h"
#include "db/Polaczenie.h"
#include "db/Transakcja.h"
#include "common/ArchiwumPakietow.h"
#include "transmission/OdpowiedzZachowana.h"
#include "transmission/PrzygotowanieDanych.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace klient::transmisja {

namespace {

// Transmission numbers are held as double; converting through an integer keeps every digit, where
// QString::number on the double would turn 1234567 into 1.23457e+06.
QString liczba(double v) { return QString::number(static_cast<qint64>(std::llround(v))); }

void pokaz(const UslugiPakowania& u, const QString& t) {
    if (u.status) u.status(t);
}
void zamknij(const UslugiPakowania& u) {
    if (u.zamknijOkno) u.zamknijOkno();
}

// Only the low 16 bits of the result count, read as signed: a returned 65535 becomes -1, which the
// caller treats as a failure.
int abZip(const QString& archiwum, const QString& maska) {
    return static_cast<qint16>(
        lorq32::ab_zip(QFile::encodeName(archiwum).constData(), QFile::encodeName(maska).constData()));
}

} // namespace

QString PlikPaczkiKlienta() { return WKatalogu(QStringLiteral("$klient.lrq")); }
QString PlikRoboczyPaczki() { return WKatalogu(QStringLiteral("$klient.tmp")); }

void UsunPaczkeKlienta() {
    UsunPlik(PlikRoboczyPaczki());
    UsunPlik(PlikPaczkiKlienta());
}

QString PlikArchiwum(QChar litera, double numer) {
    return WKatalogu(QStringLiteral("archiwum/") + litera + liczba(numer) + QStringLiteral(".zip"));
}

// The four lines are the same for every attempt; what differs is the name, such as pom2.dbf for
// the second attempt, and that name is stored in the zip too.
void ZapiszPlikPomocniczy(int nrProby) {
    const QString linia =
        QStringLiteral("0: Plik pomocniczy Telvano: jeśli nie trwa transmisja to możesz go usunąć\r\n");
    const QByteArray tresc = doWin1250(linia + linia + linia + linia);
    const QString sciezka = WWy(QStringLiteral("pom%1.dbf").arg(nrProby));
    ZapiszCalyPlik(sciezka, tresc, true);
}

bool PakujAndSzyfruj(int nrProby, const UslugiPakowania& u) {
    Globalne& g = G();
    try {
        // The session's file is closed before the deletions below, since it may be one of the
        // files about to be removed.
        if (u.zamknijPlikTransmisji) u.zamknijPlikTransmisji();
        pokaz(u, QStringLiteral("Pakowanie danych"));

        const QString paczka = PlikPaczkiKlienta();
        const QString robocza = PlikRoboczyPaczki();
        const QString bank = WKatalogu(QStringLiteral("$bank.lrq"));
        UsunPlik(paczka);
        // An answer from an earlier attempt must not be left where the next answer is expected;
        // its note goes with it, so the two cannot be matched later.
        UsunPlik(bank);
        UsunZapowiedzOdpowiedzi(G().KatalogProgramu);
        UsunPlik(robocza);
        // The deletions are judged by their outcome: a file that was never there is fine, one that
        // is still there stops the attempt.
        if (QFile::exists(paczka) || QFile::exists(bank) || QFile::exists(robocza)) {
            MsgBox(QStringLiteral("Program nie może usunąć plików roboczych:\n") + paczka + QLatin1Char('\n') + bank,
                   Przyciski::OK, Ikona::Stop);
            zamknij(u);
            return false;
        }

        if (nrProby > 1) ZapiszPlikPomocniczy(nrProby);

        // The key file is settled before anything is zipped: no plain package waits for
        // the operator's choice.
        if (!u.zaszyfruj && !PlikKluczaKlienta()) {
            g.PinKlucza.clear();
            zamknij(u);
            return false;
        }
        // The zip is made under a work name and becomes `$klient.lrq` only once it is
        // enciphered: the package is there enciphered or not at all.
        const int wynik = (u.spakuj ? u.spakuj : abZip)(robocza, WWy(QStringLiteral("*.*")));
        if (wynik <= 0) {
            UsunPlik(robocza);
            MsgBox(QStringLiteral("Błąd pakowania danych"));
            return false;
        }
        // A positive zip result is not taken as proof; the file itself must be there before
        // anything is read from it.
        if (!QFile::exists(robocza)) {
            MsgBox(QStringLiteral("Błąd pakowania danych do transmisji."), Przyciski::OK, Ikona::Stop);
            zamknij(u);
            return false;
        }
        UstawPlikPrywatny(robocza);

        const QString kopia = PlikArchiwum(QLatin1Char('k'), g.NumerBiezacejTransmisji);
        // For transmission 57 the copy is archiwum/k57.zip. On attempt 1 an existing one belongs
        // to some other session and stops the work; on attempt 2 it is this session's own and may
        // be replaced.
        if (nrProby <= 1 && QFile::exists(kopia)) {
            UsunPlik(robocza);
            MsgBox(QStringLiteral("Kopia pakietu transmisji ") + liczba(g.NumerBiezacejTransmisji) +
                       QStringLiteral(" już jest w archiwum: ") + kopia,
                   Przyciski::OK, Ikona::Stop);
            zamknij(u);
            return false;
        }
        // The copy is written once the package is enciphered: a PIN that did not fit
        // leaves no copy behind, and the same transmission tried again with the right
        // PIN is not refused.
        QByteArray zip;
        {
            QFile f(robocza);
            if (!f.open(QIODevice::ReadOnly))
                throw BladPliku(75, QStringLiteral("Nie można odczytać pliku ") + robocza, QStringLiteral("Transmisja"));
            // The zip is read into memory now because enciphering changes the work file in place,
            // and the archive copy is made from the bytes as they were before that.
            zip = f.readAll();
            if (f.error() != QFileDevice::NoError)
                throw BladPliku(75, QStringLiteral("Nie można odczytać pliku %1: %2").arg(robocza, f.errorString()),
                                QStringLiteral("Transmisja"));
        }

        pokaz(u, QStringLiteral("Szyfrowanie danych"));
        Klepsydra();
        const bool zaszyfrowano =
            u.zaszyfruj ? u.zaszyfruj(robocza, g.PinKlucza) : SzyfrujDaneKlienta(g.PinKlucza, robocza);
        KursorNormalny();
        // The work file still holds a package that was not enciphered, so it is removed before the
        // window closes, and the refused PIN is not used again.
        if (!zaszyfrowano) {
            UsunPlik(robocza);
            g.PinKlucza.clear();
            zamknij(u);
            return false;
        }
        // QFile::rename does not overwrite an existing target, so this relies on the old package
        // having been deleted at the start. A missing work file skips the rename and is caught by
        // the check that follows.
        if (JestPlik(robocza, false) && !QFile::rename(robocza, paczka))
            throw BladPliku(75, QStringLiteral("Nie można zapisać pliku ") + paczka, QStringLiteral("Transmisja"));
        if (!JestPlik(paczka, true)) {
            pokaz(u, QStringLiteral("Błąd brak pliku ") + paczka);
            zamknij(u);
            return false;
        }
        UtworzKatalogPrywatny(WKatalogu(QStringLiteral("archiwum")));
        // Reached only with the enciphered package under its final name, so no archive copy
        // appears for an attempt that was refused earlier.
        ZapiszDaneWArchiwum(zip, kopia);
        return true;
    } catch (...) {
        // An exception during enciphering skips the normal cursor reset, so it is repeated here.
        KursorNormalny();
        UsunPlik(PlikRoboczyPaczki());
        // A cancelled session often breaks off with an exception that means nothing to the
        // operator, so only other errors are reported. The window is not closed on this path; the
        // caller sees just false.
        if (!(u.anulowano && u.anulowano()))
            ObslugaBledu(u.podpis + QStringLiteral(" PakujAndSzyfruj"), std::current_exception());
        return false;
    }
}

} // namespace klient::transmisja
