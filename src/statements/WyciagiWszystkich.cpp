#include "statements/WyciagiWszystkich.h"

#include "common/Parametry.h"
#include "common/base/Bledy.h"
#include "common/base/Formatowanie.h"
#include "common/base/ZapisPliku.h"
#include "db/EnvTQ.h"
#include "db/PowrotDoWiersza.h"
#include "db/Kursor.h"
#include "statements/KodyOperacjiSwift.h"
#include "statements/PlikMT940.h"

#include <QDir>

#include <memory>
#include <optional>

namespace klient::wyciagi {

namespace {

QString sciezka(const ZakresWsadu& z, const QString& nazwa) { return QDir(z.katalog).filePath(nazwa); }

QString dzien(const QDate& d) { return CyfryDaty(d, "yyyyMMdd"); }

// The columns of Wyciagi that a block reads.
constexpr K kKolumnyBloku[] = {
    K::Kwota, K::Saldo, K::DataKsiegowania, K::DataNadania, K::TypOperacji, K::Przekroj, K::NumerDokumentu,
    K::NumerZbiorowki, K::Mps, K::RachunekNadawcy, K::RachunekOdbiorcy,
    K::NazwaNadawcy1, K::NazwaNadawcy2, K::NazwaNadawcy3, K::NazwaNadawcy4,
    K::NazwaOdbiorcy1, K::NazwaOdbiorcy2, K::NazwaOdbiorcy3, K::NazwaOdbiorcy4,
    K::Tytul1, K::Tytul2, K::Tytul3, K::Tytul4};

QString kolumnyWsadu(std::span<const K> kolumny) {
    QStringList k;
    for (const K p : kolumny) k << QLatin1String(nazwaKolumny(p));
    return k.join(QStringLiteral(", "));
}

// The walk of datWyciagi: its table, its condition and its order, taken from its text.
db::ZapytanieKursora zapytanieHistorii(qint64 nrRach, const ZakresWsadu& z) {
    const QString sql = db::Env().tekstPolecenia(QStringLiteral("datWyciagi"));
    const qsizetype od = sql.indexOf(QLatin1String(" FROM ")) + 6;
    const qsizetype gdzie = sql.indexOf(QLatin1String(" WHERE "), od);
    const qsizetype porzadek = sql.lastIndexOf(QLatin1String(" ORDER BY "));
    db::ZapytanieKursora q;
    q.tabela = sql.mid(od, gdzie - od);
    q.warunek = sql.mid(gdzie + 7, porzadek - gdzie - 7);
    q.parametry = {nrRach, DataISO(z.od), DataISO(z.do_)};
    q.porzadek = sql.mid(porzadek + 10).split(QStringLiteral(", "));
    q.zmiany = {QStringLiteral("ZmianyWyciagow"), QStringLiteral("NrRach"), nrRach, QStringLiteral("Data_ksiegowania"),
                q.parametry[1], q.parametry[2]};
    return q;
}

// The booking day of the last row the walk reads (the rows up to its bound).
QDate ostatniDzien(const db::Kursor& wiersze, qint64 nrRach, const ZakresWsadu& z) {
    const db::ZapytanieKursora q = zapytanieHistorii(nrRach, z);
    QVariantList parametry = q.parametry;
    parametry << wiersze.granica();
    db::Kursor ostatni(db::Env().dbBaza(),
                       QStringLiteral("SELECT %1 FROM %2 WHERE (%3) AND %4 <= ? ORDER BY %5 DESC LIMIT 1")
                           .arg(QLatin1String(nazwaKolumny(K::DataKsiegowania)), q.tabela, q.warunek, q.porzadek.last(),
                                q.porzadek.join(QStringLiteral(" DESC, "))),
                       parametry);
    ostatni.krok();
    return PolaWyciagu(ostatni).dataWymagana(K::DataKsiegowania);
}

} // namespace

db::Kursor HistoriaWsadu(qint64 nrRach, const ZakresWsadu& z, std::span<const K> kolumny, qint64 granica) {
    db::ZapytanieKursora q = zapytanieHistorii(nrRach, z);
    q.kolumny = kolumnyWsadu(kolumny);
    q.odcisk = false;   // its changes are stamped
    q.granica = granica;
    return db::Kursor(db::Env().dbBaza(), q);
}

db::Recordset& CzytajHistorieWsadu(qint64 nrRach, const QDate& od, const QDate& do_) {
    auto& env = db::Env();
    if (env.rsdatWyciagi().otwarty()) env.rsdatWyciagi().Close();
    env.datWyciagi(nrRach, DataISO(od), DataISO(do_));
    return env.rsdatWyciagi();
}

namespace {

// The account's number as it stands now: `nrRach` while the account's row holds it, else the
// number its row (found by its account number) was given meanwhile; none when the account
// went or its account number is not one row's.
std::optional<qint64> numerRachunku(const RachunekPliku& r, qint64 nrRach) {
    auto& db = db::Env().dbBaza();
    if (db.wartosc(QStringLiteral("SELECT COUNT(*) FROM Rachunki WHERE NrRach = ? AND Rachunek = ?"), {nrRach, r.rachunek})
            .toLongLong() > 0)
        return nrRach;
    db::Kursor k(db, QStringLiteral("SELECT NrRach FROM Rachunki WHERE Rachunek = ? LIMIT 2"), {r.rachunek});
    if (!k.krok() || k.jestNull(0)) return std::nullopt;
    const qint64 nowy = k.liczba(0);
    if (k.krok()) return std::nullopt;
    return nowy;
}

// A move of the accounts import (db/PrzenoszenieHistorii.h) still holds the rows of `nrRach`,
// as the old number or the new one: they are split between the two, and no walk of either
// reads the account's whole history.
bool przenoszony(qint64 nrRach) {
    return db::Env()
        .dbBaza()
        .wartosc(QStringLiteral("SELECT EXISTS (SELECT 1 FROM WyciagiPrzenoszone WHERE Z = ?1 OR Na = ?1)"), {nrRach})
        .toBool();
}

} // namespace

bool ZapiszCzescRachunku(const RachunekPliku& r, const std::function<bool(qint64)>& czesc, const std::function<void()>& odNowa) {
    std::optional<qint64> nr = r.nrRach;
    for (int proba = 0; nr && proba <= ProbyCzesci; ++proba) {
        // The part read one moment of the rows of the number it read; that number still
        // the account's after it and no move of its rows recorded, the part is the account's
        // (the account's row takes its new number with the record of the move, so a move
        // before the check shows here, its portions during the walk in its stamps).
        const bool chwila = czesc(*nr);
        const std::optional<qint64> teraz = numerRachunku(r, *nr);
        if (chwila && teraz == nr && !przenoszony(*nr)) return true;
        odNowa();
        nr = teraz;
    }
    return false;
}

bool ZapiszPlikRachunku(const RachunekPliku& r, const QString& nazwa,
                        const std::function<bool(WyjscieWyciagu&, qint64, qint64&)>& pisz) {
    std::unique_ptr<ZapisPliku> plik;
    std::unique_ptr<WyjscieWyciagu> out;
    qint64 granica = 0;   // the first walk's, kept by those after it
    const bool zapisany = ZapiszCzescRachunku(
        r,
        [&](qint64 nrRach) {
            plik = std::make_unique<ZapisPliku>(nazwa);
            out = std::make_unique<WyjscieWyciagu>(*plik);
            return pisz(*out, nrRach, granica);
        },
        [&] {
            out.reset();
            plik.reset();   // dropped unwritten
        });
    if (zapisany) ZatwierdzZapis(*plik, *out);
    return zapisany;
}

QString NieZapisanyRachunek(const RachunekPliku& r) {
    return QStringLiteral("%1: operacje rachunku %2 zmieniano na innym stanowisku w czasie zapisu, proszę powtórzyć zapis")
        .arg(r.identyfikator, r.rachunek);
}

QString DataNastepnegoWsadu(const QDate& d, const QDate& dzis) { return DataISO(d < dzis ? d : dzis.addDays(-1)); }

void PiszWyciagMT940(WyjscieWyciagu& out, const RachunekPliku& r, const QDate& ostatnia, const PolaWyciagu& w,
                     const std::function<bool()>& wBloku, const std::function<void()>& dalej, int numer,
                     const ZakresWsadu& z, PlikMT940::Zamkniecie& zamkniecie) {
    out.linia(QStringLiteral(":20:") + CyfryDaty(ostatnia, "yyMMdd"));
    if (!wBloku()) {
        out.linia(QString());
        return;
    }
    out.linia(QStringLiteral(":25:PL") + r.rachunek);
    if (numer >= 1)
        out.linia(QStringLiteral(":28C:%1%2").arg(ostatnia.year() - 2000, 2, 10, QLatin1Char('0')).arg(numer, 3, 10, QLatin1Char('0')));
    else
        out.linia(QStringLiteral(":28C:") + CyfryDaty(z.od, "yyMMdd") + CyfryDaty(z.do_, "yyMMdd"));
    out.linia(QStringLiteral(":NS:22") + r.nazwaNadawcy1);
    out.linia(QStringLiteral(":NS:23") + r.nazwa);
    out.linia(PlikMT940::linia60(w, r));
    PlikMT940::Operacja o;
    for (; wBloku(); dalej()) {
        o.czytaj(w);
        PlikMT940::linia61(out.bufor(), o, r);
        out.koniecLinii();
        PlikMT940::linia86(out.bufor(), o, true);
        out.koniecLinii();
        zamkniecie = PlikMT940::Zamkniecie::z(o);
    }
    out.linia(PlikMT940::linia62(zamkniecie, r));
    out.linia(QString());
}

QStringList ZapiszMT940Wszystkie(db::Recordset& rachunki, const ZakresWsadu& z, const std::function<void(const QString&)>& pokaz) {
    QStringList nieZapisane;
    if (rachunki.RecordCount() > 0) {
        const db::PowrotDoWiersza powrot(rachunki);
        for (rachunki.MoveFirst(); !rachunki.Eof(); rachunki.MoveNext()) {
            const RachunekPliku r = RachunekPliku::z(rachunki);
            const QString nazwa = sciezka(z, QStringLiteral("MT_%1_%2_%3.sta").arg(dzien(z.od), dzien(z.do_)).arg(r.nrRach));
            if (pokaz) pokaz(nazwa);
            const bool zapisany = ZapiszPlikRachunku(
                r, nazwa, [&](WyjscieWyciagu& out, qint64 nrRach, qint64& granica) {
                    // The block holds the rows of the range only: an account without operations
                    // in it gets none of those booked after it. The rows are written as the walk
                    // reads them, in pieces, none kept; what another terminal books meanwhile is
                    // not in this file.
                    db::Kursor wiersze = HistoriaWsadu(nrRach, z, kKolumnyBloku, granica);
                    granica = wiersze.granica();
                    const QDate ostatnia = wiersze.krok() ? ostatniDzien(wiersze, nrRach, z) : z.dzis;
                    const PolaWyciagu w(wiersze);
                    QDate ostatniWiersz = ostatnia;
                    PlikMT940::Zamkniecie zamkniecie;
                    struct Stan {
                        QDate ostatniWiersz;
                        PlikMT940::Zamkniecie zamkniecie;
                        bool operator==(const Stan&) const = default;
                    };
                    NawrotCzesci<Stan> nawrot([&] { return &out; }, [&] { return Stan{ostatniWiersz, zamkniecie}; },
                                              [&](const Stan& s) {
                                                  ostatniWiersz = s.ostatniWiersz;
                                                  zamkniecie = s.zamkniecie;
                                              });
                    wiersze.ustawNawrot(nawrot.nawrot());
                    PiszWyciagMT940(out, r, ostatnia, w, [&] { return wiersze.jestWiersz(); },
                                    [&] {
                                        ostatniWiersz = w.data(K::DataKsiegowania);
                                        wiersze.krok();
                                    },
                                    -1, z, zamkniecie);
                    // ":20:", read in the first piece, names the day of the last row written.
                    return wiersze.jednaChwila() && ostatniWiersz == ostatnia;
                });
            if (!zapisany) nieZapisane << NieZapisanyRachunek(r);
        }
    }
    if (nieZapisane.isEmpty()) {
        ZapiszParametr(QStringLiteral("MT940 data od"), DataNastepnegoWsadu(z.od, z.dzis));
        ZapiszMiejsce(QStringLiteral("MT940 ścieżka"), z.katalog);
    }
    return nieZapisane;
}

void ZapiszMT940Pi(db::Recordset& rachunki, const ZakresWsadu& z, const std::function<bool(qint64)>& zaznaczony,
                   const std::function<void(const QString&)>& pokaz) {
    if (rachunki.RecordCount() > 0) {
        const db::PowrotDoWiersza powrot(rachunki);
        ZapisPliku plik(sciezka(z, QStringLiteral("PI_%1_%2.sta").arg(dzien(z.od), dzien(z.do_))));
        if (pokaz) pokaz(plik.sciezka());
        WyjscieWyciagu out(plik);
        for (rachunki.MoveFirst(); !rachunki.Eof(); rachunki.MoveNext()) {
            const RachunekPliku r = RachunekPliku::z(rachunki);
            if (!zaznaczony(r.nrRach)) continue;
            // Rows split between an old and a new number would go into the file as the
            // account's history, and the next run starts after the range: no file then.
            if (przenoszony(r.nrRach))
                throw Blad(94, QStringLiteral("Operacje rachunku %1 są przenoszone na jego nowy numer wewnętrzny; "
                                              "plik nie został zapisany, proszę powtórzyć zapis")
                                   .arg(r.rachunek));
            // A copy of the account's rows of the range, cut into runs of one statement.
            const auto kopia = CzytajHistorieWsadu(r.nrRach, z.od, z.do_).Clone();
            if (kopia->RecordCount() == 0) continue;
            kopia->MoveFirst();
            const PolaWyciagu w(*kopia);
            while (!kopia->Eof()) {
                const auto pole = w.liczba(K::NumerWyc);
                if (!pole) throw Blad(94, QStringLiteral("Operacja bez numeru wyciągu"));
                const qint64 numer = *pole;
                auto wBloku = [&] {
                    const auto n = w.liczba(K::NumerWyc);
                    return n && *n == numer;
                };
                // The block is the run's own rows: statements that share a day are not
                // written into each other's blocks.
                const db::Zakladka poczatek = kopia->Bookmark();
                QDate ostatnia;
                for (; !kopia->Eof() && wBloku(); kopia->MoveNext()) ostatnia = w.dataWymagana(K::DataKsiegowania);
                kopia->setBookmark(poczatek);
                PlikMT940::Zamkniecie zamkniecie;
                PiszWyciagMT940(out, r, ostatnia, w, [&] { return !kopia->Eof() && wBloku(); }, [&] { kopia->MoveNext(); },
                                static_cast<int>(numer), z, zamkniecie);
            }
        }
        ZatwierdzZapis(plik, out);
    }
    ZapiszParametr(QStringLiteral("MT940 Pi data od"), DataNastepnegoWsadu(z.do_, z.dzis));
    ZapiszMiejsce(QStringLiteral("MT940 Pi ścieżka"), z.katalog);
}

} // namespace klient::wyciagi
