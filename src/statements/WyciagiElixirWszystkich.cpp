// The batch ELIXIR-O-derived files of all accounts.
#include "common/Parametry.h"
#include "common/base/Bledy.h"
#include "common/base/Formatowanie.h"
#include "common/base/ZapisPliku.h"
#include "common/base/Funkcje.h"
#include "db/EnvTQ.h"
#include "db/PowrotDoWiersza.h"
#include "statements/PlikElixir.h"
#include "statements/WyciagiWszystkich.h"

#include <QDir>
#include <QFileInfo>

#include <iterator>
#include <memory>
#include <span>

namespace klient::wyciagi {

namespace {

// The columns a batch line reads; the last three only with the document's reference.
constexpr K kKolumnyElixiru[] = {
    K::Kwota, K::Mps, K::TypOperacji, K::DataKsiegowania, K::DataNadania, K::RachunekNadawcy, K::RachunekOdbiorcy,
    K::NazwaNadawcy1, K::NazwaNadawcy2, K::NazwaNadawcy3, K::NazwaNadawcy4, K::NazwaOdbiorcy1, K::NazwaOdbiorcy2,
    K::NazwaOdbiorcy3, K::NazwaOdbiorcy4, K::Tytul1, K::Tytul2, K::Tytul3, K::Tytul4, K::NumerWyc, K::Przekroj,
    K::NumerDokumentu};

// The file being written (one for the run, or the current account's), opened on demand.
struct PlikElixiruWsadu {
    std::unique_ptr<ZapisPliku> plik;
    std::unique_ptr<WyjscieWyciagu> out;
    void otworz(const QString& sciezka, const std::function<void(const QString&)>& pokaz) {
        if (pokaz) pokaz(sciezka);
        auto p = std::make_unique<ZapisPliku>(sciezka);
        plik = std::move(p);
        out = std::make_unique<WyjscieWyciagu>(*plik);
    }
    void zamknij() {
        if (!plik) return;
        auto p = std::move(plik);
        auto o = std::move(out);
        ZatwierdzZapis(*p, *o);
    }
};

} // namespace

WynikElixiru ZapiszElixirWszystkie(db::Recordset& rachunki, const ZakresWsadu& z, const QString& rodzaj,
                                   const QString& nazwaInstancji, bool katalogi, bool elixirNrDok,
                                   const std::function<void(const QString&)>& pokaz) {
    const auto wsad = PlikElixir::wsad(rodzaj);
    if (!wsad) throw Blad(5, QStringLiteral("Nieznany rodzaj pliku: %1").arg(rodzaj));
    WynikElixiru w;
    const QString nazwa = QStringLiteral("El_%1_%2").arg(z.od.toString(QStringLiteral("yyyyMMdd")),
                                                         z.do_.toString(QStringLiteral("yyyyMMdd"))) +
                          (nazwaInstancji.isEmpty() ? QString() : NazwaBezpieczna(nazwaInstancji)) + QStringLiteral(".pli");
    const bool wielePlikow = katalogi && wsad->masowe;
    const std::span<const K> kolumny(kKolumnyElixiru, std::size(kKolumnyElixiru) - (elixirNrDok ? 0 : 3));
    if (rachunki.RecordCount() > 0) {
        const db::PowrotDoWiersza powrot(rachunki);
        PlikElixiruWsadu wspolny;
        if (!wielePlikow) wspolny.otworz(QDir(z.katalog).filePath(nazwa), pokaz);
        for (rachunki.MoveFirst(); !rachunki.Eof(); rachunki.MoveNext()) {
            const RachunekPliku r = RachunekPliku::z(rachunki);
            PlikElixiruWsadu wlasny;
            PlikElixiruWsadu& cel = wielePlikow ? wlasny : wspolny;
            // Where the account's part starts in the run's one file, to drop it when the
            // account changed while it was read.
            const qint64 poczatek = wielePlikow ? 0 : wspolny.out->zapisane();
            int linieRachunku = 0;
            // The account's folder when this run made it: a dropped part takes it away again
            // when it leaves it empty.
            QString nowyKatalog;
            // The account's own file dropped unwritten, and its folder when this run made it.
            const auto porzucWlasny = [&] {
                wlasny = PlikElixiruWsadu();
                if (!nowyKatalog.isEmpty() && QDir().rmdir(nowyKatalog)) nowyKatalog.clear();
            };
            try {
                qint64 granica = 0;   // the first walk's, kept by those after it
                const bool zapisany = ZapiszCzescRachunku(
                    r,
                    [&](qint64 nrRach) {
                        linieRachunku = 0;
                        db::Kursor wiersze = HistoriaWsadu(nrRach, z, kolumny, granica);
                        granica = wiersze.granica();
                        // The account's own file may not be made yet: the part has no output.
                        NawrotCzesci<int> nawrot([&] { return cel.out.get(); }, [&] { return linieRachunku; },
                                                 [&](const int& linie) { linieRachunku = linie; }, porzucWlasny);
                        wiersze.ustawNawrot(nawrot.nawrot());
                        const PolaWyciagu wiersz(wiersze);
                        while (wiersze.krok()) {
                            if (wsad->masowe && !PlikElixir::platnoscMasowa(wiersz)) continue;
                            if (!cel.out) {
                                QString katalog =
                                    QDir(z.katalog).filePath(NazwaBezpieczna(r.identyfikator + QStringLiteral("__") + r.rachunek));
                                const bool byl = QFileInfo::exists(katalog);
                                if (!UtworzKatalog(katalog, true))
                                    throw BladPliku(76, QStringLiteral("Nie można utworzyć katalogu %1").arg(katalog));
                                if (!byl) nowyKatalog = katalog;
                                cel.otworz(QDir(katalog).filePath(nazwa), pokaz);
                            }
                            PlikElixir::liniaWsadowa(cel.out->bufor(), wiersz, *wsad, r, elixirNrDok);
                            cel.out->koniecLinii();
                            ++linieRachunku;
                        }
                        return wiersze.jednaChwila();
                    },
                    [&] {
                        if (wielePlikow)
                            porzucWlasny();
                        else
                            wspolny.out->cofnijDo(poczatek);
                    });
                if (!zapisany) {
                    w.nieZapisane << NieZapisanyRachunek(r);
                    continue;
                }
                if (wielePlikow) wlasny.zamknij();
            } catch (const BladPliku& b) {
                // One account's folder or file does not stop the others; the run says which.
                if (!wielePlikow) throw;
                w.nieZapisane << QStringLiteral("%1: %2").arg(r.identyfikator, b.opis());
                continue;
            }
            w.linie += linieRachunku;
        }
        wspolny.zamknij();
    }
    if (w.nieZapisane.isEmpty()) {
        ZapiszParametr(rodzaj + QStringLiteral(" data od"), DataNastepnegoWsadu(z.od, z.dzis));
        ZapiszMiejsce(rodzaj + QStringLiteral(" ścieżka"), z.katalog);
    }
    return w;
}

} // namespace klient::wyciagi
