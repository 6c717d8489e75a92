#include "common/base/ObslugaBledu.h"

#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Formatowanie.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/StronyKodowe.h"
#include "common/base/ZapisPliku.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef KLIENT_WERSJA
#define KLIENT_WERSJA "0.0.0"
#endif

namespace klient {
namespace {

const QByteArray CRLF("\r\n");

// Every line break of the text becomes CR LF.
QString wierszeCRLF(QString t) {
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

// Writes one entry at the top of awaria.log and keeps the first `limit` lines of the
// old file after it. Returns why the entry could not be written ("" when it was); the
// old log then stays as it was. Never goes to the error handler: a log that cannot be
// written is said by the caller's own message.
QString zapiszWpis(const QString& tresc, int limit) noexcept {
    try {
        if (G().KatalogProgramu.isEmpty()) return {};
        const QString sciezka = QDir(G().KatalogProgramu).filePath(QStringLiteral("awaria.log"));

        QByteArray stare;
        QFile f(sciezka);
        if (f.open(QIODevice::ReadOnly)) {
            for (int n = 0; n < limit && !f.atEnd(); ++n) {
                QByteArray linia = f.readLine();
                while (linia.endsWith('\n') || linia.endsWith('\r')) linia.chop(1);
                stare += linia + CRLF;
            }
            if (f.error() != QFileDevice::NoError) return QStringLiteral("Nie można odczytać pliku %1: %2").arg(QDir::toNativeSeparators(sciezka), f.errorString());
            f.close();
        } else if (f.exists()) {
            // A log that cannot be read is not replaced by one entry.
            return QStringLiteral("Nie można odczytać pliku %1: %2").arg(QDir::toNativeSeparators(sciezka), f.errorString());
        }

        const QString naglowek = DataCzasISO(Teraz()) + QStringLiteral("  klient  ")
            + WersjaProgramu() + QLatin1Char(' ');
        QByteArray wpis = doWin1250(naglowek);
        wpis += CRLF + doWin1250(wierszeCRLF(tresc)) + CRLF;
        wpis += QByteArray(56, '-') + CRLF;
        wpis += stare;

        // A log the program makes is for its owner only; one that exists keeps its mode.
        ZapiszCalyPlik(sciezka, wpis, true);
        return {};
    } catch (const Blad& b) {
        return b.opis();
    } catch (...) {
        return QStringLiteral("Nie można zapisać pliku awaria.log");
    }
}

BiezacyBlad zBledu(const Blad& b) {
    const auto* baza = dynamic_cast<const BladBazy*>(&b);
    return {static_cast<qint32>(b.numer()), b.zrodlo(), b.opis(), baza && baza->zajeta(), baza && baza->dysk()};
}

BiezacyBlad zWyjatku(const std::exception& e) {
    return {0, QStringLiteral("klient"), QString::fromUtf8(e.what())};
}

} // namespace

// Missing parts of the build's version count as 0, and leading zeros go.
QString WersjaProgramu() {
    const QStringList czesci = QString::fromLatin1(KLIENT_WERSJA).split(QLatin1Char('.'));
    QStringList w;
    for (int i = 0; i < 3; ++i) w << QString::number(i < czesci.size() ? czesci[i].toInt() : 0);
    return w.join(QLatin1Char('.'));
}

BiezacyBlad opisBledu(const std::exception& e) {
    if (const auto* b = dynamic_cast<const Blad*>(&e)) return zBledu(*b);
    return zWyjatku(e);
}

BiezacyBlad opisBledu(const std::exception_ptr& e) {
    if (!e) return {};
    try {
        std::rethrow_exception(e);
    } catch (const Blad& b) {
        return zBledu(b);
    } catch (const std::exception& x) {
        return zWyjatku(x);
    } catch (...) {
        return {0, QStringLiteral("klient"), QStringLiteral("Nieznany błąd")};
    }
}

bool ObslugaBledu(const QString& etykieta, const BiezacyBlad& blad) {
    try {
        KursorNormalny();
        const QString tekst = etykieta + QStringLiteral("  ") + blad.zrodlo + QStringLiteral("\r\n")
            + QString::number(blad.numer) + QStringLiteral(" - ") + blad.opis;
        // The entry the log could not take is said with the message.
        const QString dziennik = zapiszWpis(tekst, 500);
        const QString dopisek = dziennik.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + dziennik;
        switch (blad.numer) {
        case BladOgolnyDostawcy:
            // A busy database or a full disk is not the transfer counter's fault: the disk's
            // failure says its reason and folder in the description.
            MsgBox(tekst + (blad.zajeta ? QStringLiteral("\r\n\r\n Baza danych jest zajęta przez inne stanowisko. Spróbuj ponownie za chwilę.")
                            : blad.dysk ? QString()
                                        : QStringLiteral("\r\n\r\n Jeżeli wprowadasz nowy przelew to sprawdz parametr ostatni numer przelewu"))
                   + dopisek);
            return false;
        case BladZmienionyPrzezInnego:
            MsgBox(QStringLiteral("Niektóre dane zostały zmienione przez innego użytkownika\nOdśwież zawartość okna i powtórz operację") + dopisek,
                   Przyciski::OK, Ikona::Wykrzyknik);
            return false;
        case BladDrukarki:
            MsgBox(QStringLiteral("Brak zainstalowanej drukarki") + dopisek, Przyciski::OK, Ikona::Wykrzyknik);
            return false;
        default:
            MsgBox(tekst + dopisek);
            return true;
        }
    } catch (...) {
        return true;
    }
}

bool ObslugaBledu(const QString& etykieta, const std::exception& e) { return ObslugaBledu(etykieta, opisBledu(e)); }

bool ObslugaBledu(const QString& etykieta, const std::exception_ptr& e) { return ObslugaBledu(etykieta, opisBledu(e)); }

bool ObslugaBledu(const QString& etykieta) { return ObslugaBledu(etykieta, BiezacyBlad{}); }

QString ZapiszAwarie(const QString& tekst) {
    try {
        KursorNormalny();
    } catch (...) {
    }
    return zapiszWpis(tekst, 1000);
}

} // namespace klient
