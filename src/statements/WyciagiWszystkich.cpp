#include "statements/WyciagiWszystkich.h"

#include "common/Parametry.h"
#include "common/base/Bledy.h"
#include "common/base/Formatowanie.h"
#include "db/EnvTQ.h"
#include "statements/KodyOperacjiSwift.h"
#include "statements/PlikMT940.h"

#include <QDir>
#include <QSaveFile>

namespace klient::wyciagi {

namespace {

QString sciezka(const ZakresWsadu& z, const QString& nazwa) { return QDir(z.katalog).filePath(nazwa); }

QString dzien(const QDate& d) { return CyfryDaty(d, "yyyyMMdd"); }

} // namespace

db::Recordset& CzytajHistorieWsadu(qint64 nrRach, const QDate& od, const QDate& do_) {
    auto& env = db::Env();
    if (env.rsdatWyciagi().otwarty()) env.rsdatWyciagi().Close();
    env.datWyciagi(nrRach, DataISO(od), DataISO(do_));
    return env.rsdatWyciagi();
}

QString DataNastepnegoWsadu(const QDate& d, const QDate& dzis) { return DataISO(d < dzis ? d : dzis.addDays(-1)); }

void PiszWyciagMT940(WyjscieWyciagu& out, const RachunekPliku& r, const QDate& ostatnia, db::Recordset& rs,
                     const std::function<bool()>& wBloku, int numer, const ZakresWsadu& z) {
    out.linia(QStringLiteral(":20:") + CyfryDaty(ostatnia, "yyMMdd"));
    if (rs.Eof() || !wBloku()) {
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
    const PolaWyciagu w(rs);
    out.linia(PlikMT940::linia60(w, r));
    QString zamkniecie;
    for (; !rs.Eof() && wBloku(); rs.MoveNext()) {
        const KodOperacji k = KodyOperacjiSwift(w);
        out.linia(PlikMT940::linia61(w, r, k.typSwift));
        out.linia(PlikMT940::linia86(w, k.kod, k.opis, true));
        zamkniecie = PlikMT940::linia62(w, r);
    }
    out.linia(zamkniecie);
    out.linia(QString());
}

void ZapiszMT940Wszystkie(db::Recordset& rachunki, const ZakresWsadu& z, const std::function<void(const QString&)>& pokaz) {
    if (rachunki.RecordCount() > 0) {
        for (rachunki.MoveFirst(); !rachunki.Eof(); rachunki.MoveNext()) {
            const RachunekPliku r = RachunekPliku::z(rachunki);
            QSaveFile plik(sciezka(z, QStringLiteral("MT_%1_%2_%3.sta").arg(dzien(z.od), dzien(z.do_)).arg(r.nrRach)));
            if (pokaz) pokaz(plik.fileName());
            OtworzDoZapisu(plik);
            WyjscieWyciagu out(plik);
            // The block holds the rows of the range only: an account without operations
            // in it gets none of those booked after it.
            db::Recordset& rs = CzytajHistorieWsadu(r.nrRach, z.od, z.do_);
            QDate ostatnia = z.dzis;
            if (rs.RecordCount() > 0) {
                // The rows come in booking order: the last one's date is the last day.
                rs.MoveLast();
                ostatnia = PolaWyciagu(rs).dataWymagana(K::DataKsiegowania);
                rs.MoveFirst();
            }
            PiszWyciagMT940(out, r, ostatnia, rs, [] { return true; }, -1, z);
            ZatwierdzZapis(plik);
        }
        rachunki.MoveFirst();
    }
    ZapiszParametr(QStringLiteral("MT940 data od"), DataNastepnegoWsadu(z.od, z.dzis));
    ZapiszParametr(QStringLiteral("MT940 ścieżka"), z.katalog);
}

void ZapiszMT940Pi(db::Recordset& rachunki, const ZakresWsadu& z, const std::function<bool(qint64)>& zaznaczony,
                   const std::function<void(const QString&)>& pokaz) {
    if (rachunki.RecordCount() > 0) {
        QSaveFile plik(sciezka(z, QStringLiteral("PI_%1_%2.sta").arg(dzien(z.od), dzien(z.do_))));
        if (pokaz) pokaz(plik.fileName());
        OtworzDoZapisu(plik);
        WyjscieWyciagu out(plik);
        for (rachunki.MoveFirst(); !rachunki.Eof(); rachunki.MoveNext()) {
            const RachunekPliku r = RachunekPliku::z(rachunki);
            if (!zaznaczony(r.nrRach)) continue;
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
                PiszWyciagMT940(out, r, ostatnia, *kopia, wBloku, static_cast<int>(numer), z);
            }
        }
        ZatwierdzZapis(plik);
        rachunki.MoveFirst();
    }
    ZapiszParametr(QStringLiteral("MT940 Pi data od"), DataNastepnegoWsadu(z.do_, z.dzis));
    ZapiszParametr(QStringLiteral("MT940 Pi ścieżka"), z.katalog);
}

} // namespace klient::wyciagi
