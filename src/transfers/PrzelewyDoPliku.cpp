#include "transfers/PrzelewyDoPliku.h"

#include "common/ArchiwumPakietow.h"
#include "common/Dziennik.h"
#include "common/NumerTransmisji.h"
#include "common/Szyfrowanie.h"
#include "common/WierszTransmisji.h"
#include "common/base/Bledy.h"
#include "common/base/ZapisPliku.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/Lorq32.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/StronyKodowe.h"
#include "db/EnvTQ.h"
#include "db/Polaczenie.h"
#include "db/Transakcja.h"
#include "transfers/Blokada.h"
#include "transfers/PlikPrzelewow.h"
#include "transfers/WlascicielPaczki.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <optional>

namespace klient::przelewy {

namespace {

QString wProgramie(const QString& wzgledna) { return QDir(G().KatalogProgramu).filePath(wzgledna); }

QString liczbaTekst(double d) { return QString::number(std::llround(d)); }

// Copies, replacing what the target held.
void kopiuj(const QString& z, const QString& doPliku) {
    if (QFileInfo(z).absoluteFilePath() == QFileInfo(doPliku).absoluteFilePath()) return;
    QFile::remove(doPliku);
    if (!QFile::copy(z, doPliku))
        throw BladPliku(75, QStringLiteral("Nie można skopiować pliku ") + z + QStringLiteral(" do ") + doPliku,
                        QStringLiteral("Przelewy"));
}

// The text copy beside a package saved as `wybrana`: "przelewy.txt" in its folder when the
// name keeps the suggested one, else the name with ".tq" made ".txt". Never the package itself.
QString obokPaczki(const QString& wybrana, const QString& sugerowanaNazwa) {
    QString cel = wybrana.contains(sugerowanaNazwa)
                      ? QFileInfo(wybrana).absoluteDir().filePath(QStringLiteral("przelewy.txt"))
                      : QString(wybrana).replace(QStringLiteral(".tq"), QStringLiteral(".txt"));
    if (QFileInfo(cel).absoluteFilePath() == QFileInfo(wybrana).absoluteFilePath()) cel = wybrana + QStringLiteral(".txt");
    return cel;
}

} // namespace

void DajNumerTransmisji() { NowyNumerTransmisji(db::Env().dbBaza()); }

void ZapiszWersje() {
    ZapiszCalyPlik(wProgramie(QStringLiteral("wy/wersja.txt")), doWin1250(WersjaProgramu()) + "\r\n");
}

void ZapiszPrzelewyDoPliku(const UslugiWysylkiPlikiem& uslugi) {
    auto& g = G();
    g.PinKlucza.clear();
    const bool paczka = !g.UproszczonePrzelewy;
    QString plikWysylki, sugerowanaNazwa;
    if (paczka) {
        if (uslugi.podajPin) uslugi.podajPin();
        PrzetworzZdarzenia();
        if (g.PinKlucza.isEmpty()) return;
        plikWysylki = wProgramie(QStringLiteral("$klient.lrq"));
        sugerowanaNazwa = QStringLiteral("d") + liczbaTekst(g.NumerKlienta) + QStringLiteral(".tq");
    } else {
        plikWysylki = PlikElixirWysylki();
        sugerowanaNazwa = QStringLiteral("przelewy.txt");
    }
    const QString plikRoboczy = PlikPrzelewowDlaBanku(true);
    auto usunRobocze = [&] {
        UsunPlik(plikRoboczy);
        UsunPlik(plikWysylki);
    };

    g.LiczbaPrzelewowDoWyslania = 0;
    usunRobocze();
    if (!BrakPliku(plikRoboczy, false) || !BrakPliku(plikWysylki, false)) return;

    // What is marked from here on is this send's package.
    NowaPaczka(db::Env().dbBaza());
    PrzygotujPrzelewy();
    if (g.LiczbaPrzelewowDoWyslania == 0) {
        MsgBox(QStringLiteral("Brak poprawnych przelewów do wysłania"), Przyciski::OK, Ikona::Informacja);
        KursorNormalny();
        return;
    }

    // From here on an unfinished send is undone: its transfers go back to the queue and
    // nothing it saved stays.
    const bool rejestrowac = g.ListaDoWyslania;
    QStringList zapisane;
    auto wycofaj = [&] {
        for (const QString& f : zapisane) QFile::remove(f);
        usunRobocze();
        if (rejestrowac) WycofajPaczke(db::Env().dbBaza());
    };
    const QString liczba = QString::number(g.LiczbaPrzelewowDoWyslania);
    try {
        if (paczka) {
            if (g.TrybPrzelewow) ZapiszWersje();
            const QString specyfikacja = wProgramie(QStringLiteral("wy/*.*"));
            const int spakowano = uslugi.spakuj ? uslugi.spakuj(plikWysylki, specyfikacja)
                                                : lorq32::ab_zip(QFile::encodeName(plikWysylki).constData(),
                                                                 QFile::encodeName(specyfikacja).constData());
            if (spakowano < 1) {
                wycofaj();
                MsgBox(QStringLiteral("Błąd pakowania danych (1)."), Przyciski::OK, Ikona::Stop);
                return;
            }
            if (!QFile::exists(plikWysylki)) {
                wycofaj();
                MsgBox(QStringLiteral("Błąd pakowania danych (2)."), Przyciski::OK, Ikona::Stop);
                return;
            }
        }
        if (rejestrowac) {
            DajNumerTransmisji();
            const QString archiwum =
                wProgramie(QStringLiteral("archiwum/k") + liczbaTekst(g.NumerBiezacejTransmisji) + QStringLiteral(".zip"));
            zapisane << archiwum;
            UtworzKatalogPrywatny(wProgramie(QStringLiteral("archiwum")));
            ZapiszWArchiwum(plikWysylki, archiwum);
        }
        if (paczka && !(uslugi.zaszyfruj ? uslugi.zaszyfruj(g.PinKlucza) : SzyfrujDaneKlienta(g.PinKlucza))) {
            g.PinKlucza.clear();
            wycofaj();
            return;
        }
    } catch (...) {
        wycofaj();
        throw;
    }

    const QString sugerowana = QDir::home().filePath(sugerowanaNazwa);
    QString wybrana = dialogs().zapiszPlik(QStringLiteral("Zapisz przelewy dla banku do pliku"), sugerowana,
                                           QStringLiteral("Wszystkie (*.*)"));
    if (wybrana.isEmpty()) {
        wycofaj();
        MsgBox(QStringLiteral("Operacja anulowana"));
        return;
    }
    if (QFileInfo(wybrana).suffix().isEmpty()) wybrana += paczka ? QStringLiteral(".tq") : QStringLiteral(".txt");

    db::Polaczenie& baza = db::Env().dbBaza();
    std::optional<db::Transakcja> transakcja;
    try {
        PrzetworzZdarzenia();
        zapisane << wybrana;
        kopiuj(plikWysylki, wybrana);
        if (paczka) {
            const QString tekst = obokPaczki(wybrana, sugerowanaNazwa);
            zapisane << tekst;
            kopiuj(PlikElixirWysylki(), tekst);
        }
        if (rejestrowac) {
            const QString teraz = Czas().toString(QStringLiteral("HH:mm:ss"));
            const qint64 numer = std::llround(g.NumerBiezacejTransmisji);
            transakcja.emplace(baza);
            if (!PaczkaTegoTerminala(baza))
                throw BladBazy(-1, QStringLiteral("Przelewy przygotowała transmisja innego komputera"), QStringLiteral("Przelewy"));
            baza.wykonaj(QStringLiteral("UPDATE Przelewy SET Numer_transmisji = ?, Data_dotarcia = ?, Czas = ?, Statut = 1 "
                                        "WHERE Numer_transmisji = -1 AND Wyslij = 1"),
                         {numer, Dzis(), teraz});
            PaczkaRozliczona(baza);
            WstawWierszTransmisji(baza, numer, Dzis(), teraz, QStringLiteral("Przelewy przesłano plikiem"),
                                  g.LiczbaPrzelewowDoWyslania);
            transakcja->zatwierdz();
            transakcja.reset();
        } else {
            Do_Dziennika(g.TytulDialogu + QStringLiteral(" przelewy przesłano plikiem: ") + liczba);
        }
    } catch (const std::exception& e) {
        transakcja.reset();   // rolls back what was not committed
        wycofaj();
        ObslugaBledu(QStringLiteral("Przelewy ZapiszPrzelewyDoPliku "), e);
        return;
    }
    usunRobocze();
    MsgBox(QStringLiteral("Zapisano przelewów: ") + liczba, Przyciski::OK, Ikona::Informacja);
}

bool PlikDlaBanku(const UslugiWysylkiPlikiem& uslugi) {
    auto& g = G();
    bool proba = false;
    if (MsgBox(QStringLiteral("Czy chcesz przygotować plik z przelewami dla banku ?"), Przyciski::TakNie, Ikona::Pytanie) ==
        Odpowiedz::Tak) {
        if (!ZajmijBlokade()) return false;
        proba = true;
        try {
            g.PlikNaDyskietke = true;
            ZapiszPrzelewyDoPliku(uslugi);
        } catch (...) {
            ObslugaBledu(QStringLiteral("Przelewy mnuDyskietka "), std::current_exception());
        }
        g.PlikNaDyskietke = false;
        JestTransmisja(false, true);   // only the holder gives the lock back
    }
    g.PlikNaDyskietke = false;
    g.PinKlucza.clear();
    return proba;
}

} // namespace klient::przelewy
