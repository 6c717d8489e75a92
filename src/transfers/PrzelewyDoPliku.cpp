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
#include "common/base/PlikWspolny.h"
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
#include <memory>
#include <unistd.h>
#include <utility>
#include <vector>
#include <optional>

namespace klient::przelewy {

namespace {

QString wProgramie(const QString& wzgledna) { return QDir(G().KatalogProgramu).filePath(wzgledna); }

QString liczbaTekst(double d) { return QString::number(std::llround(d)); }

// The whole of a file the program made in its folder (no link of another user followed).
QByteArray wlasnyPlik(const QString& sciezka) {
    const int fd = OtworzDoOdczytu(sciezka);
    QFile f;
    if (fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0) ::close(fd);
        throw BladPliku(75, QStringLiteral("Nie można odczytać pliku ") + QDir::toNativeSeparators(sciezka), QStringLiteral("Przelewy"));
    }
    const QByteArray dane = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw BladPliku(75, QStringLiteral("Nie można odczytać pliku ") + QDir::toNativeSeparators(sciezka), QStringLiteral("Przelewy"));
    return dane;
}

// The files for the bank (`pliki`: where each goes, what it holds, the package first)
// written through the checked writer: all of them on the disk before any replaces its
// predecessor, then put in place the package last (a stop between two leaves the earlier
// package, never a new one whose transfers are not recorded), each keeping its predecessor,
// and read back where they stand. A failure names the file and the reason and puts every
// earlier file back. `zapisy` keep the predecessors until the send is recorded: undoing it
// then is wycofajZapisy(), its end their removal.
void zapiszDlaBanku(const QList<std::pair<QString, QByteArray>>& pliki, std::vector<std::unique_ptr<ZapisPliku>>& zapisy);

// Every file of zapiszDlaBanku() back as it was before it. When one cannot be (someone else
// changed the names), the new file is not left under the name either, and the error says so.
void wycofajZapisy(std::vector<std::unique_ptr<ZapisPliku>>& zapisy, const std::exception& e) {
    QStringList nieprzywrocone;
    for (auto z = zapisy.rbegin(); z != zapisy.rend(); ++z)
        if (!(*z)->przywroc()) nieprzywrocone << QDir::toNativeSeparators((*z)->sciezka());
    zapisy.clear();
    if (nieprzywrocone.isEmpty()) return;
    const auto* blad = dynamic_cast<const Blad*>(&e);
    throw BladPliku(75, (blad ? blad->opis() : QString::fromLocal8Bit(e.what())) +
                            QStringLiteral(" Nie udało się przywrócić poprzedniej zawartości plików: ") +
                            nieprzywrocone.join(QStringLiteral(", ")) + QStringLiteral("; nie przekazuj ich do banku."),
                    QStringLiteral("Przelewy"));
}

void zapiszDlaBanku(const QList<std::pair<QString, QByteArray>>& pliki, std::vector<std::unique_ptr<ZapisPliku>>& zapisy) {
    std::vector<std::unique_ptr<ZapisPliku>> nowe;
    for (const auto& [sciezka, dane] : pliki) {
        nowe.push_back(std::make_unique<ZapisPliku>(sciezka));
        nowe.back()->zapisz(dane);
    }
    for (auto& z : nowe) z->utrwal();
    try {
        // Each is the undo's before its final step: a failure after the rename (the close)
        // is undone too.
        for (auto z = nowe.rbegin(); z != nowe.rend(); ++z) {
            zapisy.push_back(std::move(*z));
            zapisy.back()->zatwierdzZachowujacPoprzedni();
        }
        for (const auto& [sciezka, dane] : pliki) SprawdzZapisany(sciezka, dane);
    } catch (const std::exception& e) {
        wycofajZapisy(zapisy, e);
        throw;
    }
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
    // Files of this send to go with its undo: the archive copy. The files for the bank in
    // place keep their predecessors until the send is recorded (zapisyDlaBanku), and an undo
    // puts those back: a file holding transfers that go back to the queue must not stay where
    // it is taken to the bank.
    QStringList zapisane;
    std::vector<std::unique_ptr<ZapisPliku>> zapisyDlaBanku;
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
        // Both files whole where the operator chose, or the earlier ones stay; only then
        // are the transfers recorded as sent.
        QList<std::pair<QString, QByteArray>> pliki{{wybrana, wlasnyPlik(plikWysylki)}};
        if (paczka) pliki.append({obokPaczki(wybrana, sugerowanaNazwa), wlasnyPlik(PlikElixirWysylki())});
        zapiszDlaBanku(pliki, zapisyDlaBanku);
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
        try {
            wycofajZapisy(zapisyDlaBanku, e);
        } catch (const std::exception& nieprzywrocone) {
            ObslugaBledu(QStringLiteral("Przelewy ZapiszPrzelewyDoPliku "), nieprzywrocone);
            return;
        }
        ObslugaBledu(QStringLiteral("Przelewy ZapiszPrzelewyDoPliku "), e);
        return;
    }
    zapisyDlaBanku.clear();   // recorded as sent: the predecessors go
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
