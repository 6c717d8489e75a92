#include "db/OtworzBaze.h"

#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/Instalacja.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"
#include "db/ZalozBaze.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace klient::db {
namespace {

const char* const KomunikatKatalogu =
    "Jeżeli katalog bazy danych nie jest w katalogu bieżącym to podaj go jako parametr programu";

// The hourglass for the time of the opening, the arrow again on every way out.
struct Klepsydra {
    Klepsydra() { klient::Klepsydra(); }
    ~Klepsydra() { KursorNormalny(); }
};

void utworzKatalogiRobocze() {
    for (const char* nazwa : {"wy", "we", "archiwum", "tmp", "aktual", "jpk"}) {
        QString sciezka = QDir(G().KatalogProgramu).filePath(QLatin1String(nazwa));
        UtworzKatalog(sciezka, true);
    }
}

bool saKopieBazy(const QString& katalog) {
    for (int i = 1; i <= 9; ++i)
        if (QFileInfo(QDir(katalog).filePath(QStringLiteral("tqklien%1.mdb").arg(i))).isFile()) return true;
    return false;
}

// A missing database where one is expected (a directory named on purpose, or copies
// beside it): the user decides whether an empty one is made.
bool zgodaNaNowaBaze(const QString& sciezka) {
    KursorNormalny();
    const bool tak = MsgBox(QStringLiteral("Brak pliku bazy danych ") + sciezka
                                + QStringLiteral("\r\nUtworzyć nową, pustą bazę danych?"),
                            Przyciski::TakNie, Ikona::Pytanie, QString(), 1)
        == Odpowiedz::Tak;
    klient::Klepsydra();
    return tak;
}

// Creates the file with its base tables. A file this run began and could not finish is
// removed, so the next start does not meet a database without tables.
bool zalozBaze(const QString& sciezka) {
    try {
        Polaczenie p;
        p.otworz(sciezka, KluczBazy(), true);
        ZalozBaze(p);
        return true;
    } catch (...) {
        QFile::remove(sciezka);
        KursorNormalny();
        MsgBox(QString::fromUtf8(KomunikatKatalogu));
        return false;
    }
}

} // namespace

QString SciezkaBazy() { return QDir(G().KatalogBazy).filePath(QStringLiteral("tqklient.mdb")); }

QByteArray KluczBazy() { return Instalacja::wartosc(QLatin1String(HasloBazy)).toUtf8(); }

WynikOtwarcia OtworzBaze(const DoDziennikaFn& doDziennika, bool katalogZLiniiPolecen) {
    const QString sciezka = SciezkaBazy();
    Klepsydra klepsydra;
    utworzKatalogiRobocze();

    if (!QFileInfo(sciezka).isFile()) {
        if ((katalogZLiniiPolecen || saKopieBazy(G().KatalogBazy)) && !zgodaNaNowaBaze(sciezka))
            return WynikOtwarcia::Koniec;
        if (!zalozBaze(sciezka)) return WynikOtwarcia::Koniec;
    }

    G().PolaczenieBazy = sciezka;
    Env().ustawBaze(sciezka, KluczBazy());
    try {
        if (NaprawBaze(Env().dbBaza())) {
            Env().zamknij();
            KursorNormalny();
            MsgBox(QStringLiteral("Modyfikacja bazy, konieczne ponowne uruchomienie programu"), Przyciski::OK,
                   Ikona::Informacja);
            return WynikOtwarcia::Koniec;
        }
    } catch (...) {
        Env().zamknij();
        ObslugaBledu(QString::fromUtf8(KomunikatKatalogu), std::current_exception());
        return WynikOtwarcia::Koniec;
    }

    try {
        AktualizujWersje(Env().dbBaza(), doDziennika);
    } catch (...) {
        Env().zamknij();
        ObslugaBledu(QStringLiteral(" Modyfikacje AktualizujWersje "), std::current_exception());
        return WynikOtwarcia::Koniec;
    }
    return WynikOtwarcia::Gotowa;
}

QString Kropka(const QString& tekst) {
    if (!G().UsunPrzecinek) return tekst;
    QString t = tekst;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t;
}

} // namespace klient::db
