#include "db/Kopie.h"

#include "common/base/Bledy.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"
#include "db/OtworzBaze.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace klient::db {
namespace {

std::function<bool(const QString&, const QString&)>& zamianaTestowa() {
    static std::function<bool(const QString&, const QString&)> f;
    return f;
}

BladPliku bladSystemu(const QString& co, const QString& sciezka) {
    const int e = errno;
    return BladPliku(e, co + QStringLiteral(" ") + sciezka + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(e)),
                     QStringLiteral("klient"));
}

// Flushes a file (or a folder's entries) to disk.
void utrwal(const QString& sciezka) {
    const int fd = ::open(QFile::encodeName(sciezka).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw bladSystemu(QStringLiteral("Nie można otworzyć"), sciezka);
    const int rc = ::fsync(fd);
    const int e = errno;
    ::close(fd);
    errno = e;
    if (rc != 0) throw bladSystemu(QStringLiteral("Nie można zapisać na dysk"), sciezka);
}

// The compaction itself: the whole database exported into a new file under the same
// key, then flushed. A file left half written is removed.
void eksportuj(const QString& zrodlo, const QString& cel) {
    try {
        if (!QFileInfo(zrodlo).isFile())
            throw BladBazy(14, QStringLiteral("Brak pliku bazy danych: ") + zrodlo, QStringLiteral("SQLite"));
        // An attached file is opened with the flags of the main one: the create flag lets
        // the export make its new file.
        Polaczenie p;
        p.otworz(zrodlo, KluczBazy(), true);
        // The target and its key are bound, so neither ever stands in SQL text or in an error.
        p.wykonaj(QStringLiteral("ATTACH DATABASE ? AS kopia KEY ?"), {cel, KluczBazy()});
        p.wartosc(QStringLiteral("SELECT sqlcipher_export('kopia')"));
        p.wykonaj(QStringLiteral("DETACH DATABASE kopia"));
        p.zamknij();
        utrwal(cel);
    } catch (...) {
        QFile::remove(cel);
        throw;
    }
}

void otworzPonownie() noexcept {
    try {
        if (!Env().polaczona()) Env().otworz();
    } catch (...) {
    }
}

// The slot's file name; the folder is joined by QDir, so a root folder gives one separator.
QString sciezkaKopii(int numer) {
    return QDir(G().KatalogKopii).filePath(QStringLiteral("tqklien%1.mdb").arg(numer));
}

// Keeps the database as it was under `poprzednia`: a second name for the same file where
// the two folders share a file system, else a copy.
void zachowajPoprzednia(const QString& baza, const QString& poprzednia) {
    if (::link(QFile::encodeName(baza).constData(), QFile::encodeName(poprzednia).constData()) == 0) return;
    if (!QFile::copy(baza, poprzednia)) {
        errno = EIO;
        throw bladSystemu(QStringLiteral("Nie można skopiować bazy do pliku"), poprzednia);
    }
}

// One rename puts the compacted file in place of the database; the folder is flushed
// so the new name survives a crash.
void zamien(const QString& z, const QString& na) {
    bool ok;
    if (zamianaTestowa()) {
        ok = zamianaTestowa()(z, na);
        if (!ok) errno = EACCES;
    } else {
        ok = std::rename(QFile::encodeName(z).constData(), QFile::encodeName(na).constData()) == 0;
    }
    if (!ok) throw bladSystemu(QStringLiteral("Nie można zamienić pliku bazy"), na);
    utrwal(QFileInfo(na).absolutePath());
}

// Removes a work file of the compaction unless it is read-only; true when it is gone.
bool usunRoboczy(const QString& sciezka) {
    UsunPlik(sciezka);
    if (!QFileInfo::exists(sciezka)) return true;
    KursorNormalny();
    MsgBox(QStringLiteral("Istnieje kopia bazy nie dająca się usunąć\r\n") + sciezka, Przyciski::OK, Ikona::Stop);
    return false;
}

} // namespace

void ustawZamianePlikow(std::function<bool(const QString&, const QString&)> zamiana) {
    zamianaTestowa() = std::move(zamiana);
}

void KopiaBazy(const CzytajParametrFn& czytajParametr) {
    const QString baza = SciezkaBazy();
    const QString kopia = sciezkaKopii(G().NumerKopii);
    try {
        if (QFileInfo(baza).lastModified().date() == Dzis()) return;
        Env().zamknij();
        if (!RunKompaktuj(baza, kopia)) return;
        Env().otworz();
        int numer = G().NumerKopii + 1;
        if (numer >= 10) numer = 1;
        G().NumerKopii = static_cast<qint16>(numer);
        czytajParametr(QStringLiteral("Numer kopii"), QString::number(numer), true);
        ZapiszAwarie(QStringLiteral("Poprawne wykonanie kopii bazy do pliku ") + kopia);
    } catch (...) {
        otworzPonownie();
        ObslugaBledu(QStringLiteral("Nieudany backup bazy do pliku ") + kopia, std::current_exception());
    }
}

bool RunKompaktuj(const QString& zrodlo, const QString& cel) {
    Klepsydra();
    wskaznik().pokazKomunikat(QStringLiteral("Czekaj trwa konserwacja bazy danych"));
    PrzetworzZdarzenia();
    bool wynik = false;
    try {
        UsunPlik(cel);
        if (Env().polaczona()) {
            MsgBox(QStringLiteral("Uwaga masz jeszcze otwartą bazę danych"));
            wskaznik().ukryjKomunikat();
            KursorNormalny();
            return false;
        }
        if (!QFileInfo::exists(cel)) {
            eksportuj(zrodlo, cel);
            KursorNormalny();
            wynik = true;
        }
    } catch (const BladBazy& e) {
        // A failure of the database engine during the export.
        wskaznik().ukryjKomunikat();
        KursorNormalny();
        MsgBox(QStringLiteral("Zabezpieczenie bazy danych - błąd\r\n\r\n") + e.opis());
        otworzPonownie();
    } catch (...) {
        wskaznik().ukryjKomunikat();
        ObslugaBledu(QStringLiteral("Modyfikacje RunKompaktuj"), std::current_exception());
    }
    wskaznik().ukryjKomunikat();
    PrzetworzZdarzenia();
    KursorNormalny();
    return wynik;
}

void kompaktowanie(bool pytaj, const DoDziennikaFn& doDziennika) {
    if (pytaj
        && MsgBox(QStringLiteral("Kompaktować bazę danych ?"), Przyciski::TakNie, Ikona::Pytanie, QString(), 1)
            != Odpowiedz::Tak)
        return;
    try {
        Env().zamknij();
        const QString baza = SciezkaBazy();
        const QString poprzednia = QDir(G().KatalogProgramu).filePath(QStringLiteral("tqklien0.mdb"));
        // The new file is made beside the database, so that one rename can swap them.
        const QString robocza = QDir(G().KatalogBazy).filePath(QStringLiteral("tqklienX.mdb"));
        if (usunRoboczy(poprzednia) && usunRoboczy(robocza) && RunKompaktuj(baza, robocza)) {
            Klepsydra();
            try {
                zachowajPoprzednia(baza, poprzednia);
                zamien(robocza, baza);
            } catch (...) {
                QFile::remove(robocza);
                throw;
            }
            PrzetworzZdarzenia();
            Env().otworz();
            PrzetworzZdarzenia();
            if (doDziennika) doDziennika(QStringLiteral("Kompaktowanie bazy danych"));
            KursorNormalny();
            MsgBox(QStringLiteral("Kompaktowanie zakończono poprawnie"), Przyciski::OK, Ikona::Informacja);
        }
    } catch (...) {
        otworzPonownie();
        ObslugaBledu(QStringLiteral("Modyfikacje kompaktowanie"), std::current_exception());
    }
    otworzPonownie();
}

} // namespace klient::db
