#include "statements/PlikSimp.h"

#include "common/Parametry.h"
#include "common/base/Formatowanie.h"
#include "db/EnvTQ.h"
#include "db/PowrotDoWiersza.h"
#include "statements/KodyOperacjiSwift.h"

#include <QDir>
#include <QSaveFile>

#include <memory>

namespace klient::wyciagi {

namespace {

bool typMasowySimp(const PolaWyciagu& w) {
    const auto typ = w.liczba(K::TypOperacji);
    return typ && *typ == 217;
}

QString wCudzyslowieSimp(const QString& t) { return QLatin1Char('"') + t + QLatin1Char('"'); }

// The columns a batch record reads.
constexpr K kKolumnySimp[] = {K::TypOperacji, K::Mps, K::Kwota, K::RachunekNadawcy, K::DataWaluty, K::DataKsiegowania,
                              K::Przekroj, K::NumerDokumentu, K::NazwaNadawcy1, K::NazwaNadawcy2, K::NazwaNadawcy3,
                              K::NazwaNadawcy4, K::Tytul1, K::Tytul2, K::Tytul3, K::Tytul4};

} // namespace

RodzajSimp rodzajSimp(const QString& jakie) {
    if (jakie == QLatin1String("ALL")) return RodzajSimp::Wszystkie;
    if (jakie == QLatin1String("DATA")) return RodzajSimp::ZData;
    return RodzajSimp::Wplaty;
}

bool wybranySimp(const PolaWyciagu& w, bool wszystkie) {
    if (!typMasowySimp(w) && RachunekWirtualny(w.wartosc(K::Mps)).isEmpty()) return false;
    if (wszystkie) return true;
    const auto kw = w.kwotaLubNull(K::Kwota);
    return kw && *kw > Kwota();
}

QString rekordSimp(const PolaWyciagu& w, bool zData, bool wsadowy) {
    const bool masowy = typMasowySimp(w);
    const auto kw = w.kwotaLubNull(K::Kwota);
    QStringList pola;
    pola << (masowy ? w.tekst(K::RachunekNadawcy).trimmed() : w.tekst(K::Mps).trimmed());
    pola << (kw ? (masowy || wsadowy) ? KwotaWGroszachZeZnakiem(*kw) : KwotaWGroszach(*kw) : QString());
    pola << (kw && *kw < Kwota() ? QStringLiteral("D") : QStringLiteral("C"));
    pola << QStringLiteral("PLN") << w.data(K::DataWaluty, "yyyy-MM-dd") << QStringLiteral("UZN");
    pola << w.data(K::DataKsiegowania, "yyyy-MM-dd") + w.tekst(K::Przekroj) + w.tekst(K::NumerDokumentu);
    pola << QString() << wCudzyslowieSimp(QString());
    for (const K k : {K::NazwaNadawcy1, K::NazwaNadawcy2, K::NazwaNadawcy3, K::NazwaNadawcy4, K::Tytul1, K::Tytul2,
                      K::Tytul3, K::Tytul4})
        pola << wCudzyslowieSimp(w.tekst(k));
    if (wsadowy) pola << wCudzyslowieSimp(QString());
    pola << QStringLiteral("E");
    if (zData) pola << QString() << w.data(K::DataNadania, "yyyy-MM-dd");
    return pola.join(QLatin1Char(','));
}

void SumaSimp::dodaj(const PolaWyciagu& w) {
    ++licznik;
    if (const auto kw = w.kwotaLubNull(K::Kwota)) suma += *kw;
}

QString SumaSimp::zamkniecie() const {
    // The sum's decimal separator is a point whatever the locale.
    return QStringLiteral("</SIMP>\"il.trn.:%1 wart.trn.:%2\"").arg(licznik).arg(suma.zaokraglona(2).tekst(2, QLatin1Char('.')));
}

QString naglowekSimp(const QString& rachunek, const QDate& d) {
    return QStringLiteral("<SIMP>") + rachunek + QLatin1Char(',') + CyfryDaty(d, "yyyy-MM-dd");
}

void ZapiszSimp(WyjscieWyciagu& out, PrzebiegWyciagu& p, RodzajSimp rodzaj) {
    if (!naPoczatekWyciagu(p, false)) return;
    db::Recordset& rs = p.rs;
    const bool zData = rodzaj == RodzajSimp::ZData;
    if (zData) {
        // The opening line carries the statement's last booking day.
        const db::Zakladka pierwszy = rs.Bookmark();
        QDate ostatnia;
        for (; !rs.Eof() && wWyciagu(p); rs.MoveNext()) ostatnia = p.wiersz().dataWymagana(K::DataKsiegowania);
        rs.setBookmark(pierwszy);
        out.linia(naglowekSimp(p.rachunek.rachunek, ostatnia) + QLatin1Char(',') + QString::number(p.numer));
    } else {
        out.linia(naglowekSimp(p.rachunek.rachunek, p.dzis));
    }
    SumaSimp s;
    const PolaWyciagu& w = p.wiersz();
    for (; !rs.Eof() && wWyciagu(p); rs.MoveNext()) {
        if (!wybranySimp(w, rodzaj == RodzajSimp::Wszystkie)) continue;
        out.linia(rekordSimp(w, zData, false));
        s.dodaj(w);
    }
    out.linia(s.zamkniecie());
    p.licznik = s.licznik;
}

QStringList ZapiszSimpWszystkie(db::Recordset& rachunki, const ZakresWsadu& z, const std::function<void(const QString&)>& pokaz) {
    QStringList nieZapisane;
    QDate doZapisania = z.od;
    if (rachunki.RecordCount() > 0) {
        const db::PowrotDoWiersza powrot(rachunki);
        for (rachunki.MoveFirst(); !rachunki.Eof(); rachunki.MoveNext()) {
            const RachunekPliku r = RachunekPliku::z(rachunki);
            const QString nazwa = QDir(z.katalog).filePath(QStringLiteral("SIMP_%1_%2_%3.txt")
                                                                .arg(z.od.toString(QStringLiteral("yyyyMMdd")),
                                                                     z.do_.toString(QStringLiteral("yyyyMMdd")))
                                                                .arg(r.nrRach));
            if (pokaz) pokaz(nazwa);
            std::unique_ptr<QSaveFile> plik;
            std::unique_ptr<WyjscieWyciagu> out;
            QDate doZapisaniaRachunku;
            const bool zapisany = ZapiszCzescRachunku(
                [&] {
                    plik = std::make_unique<QSaveFile>(nazwa);
                    OtworzDoZapisu(*plik);
                    out = std::make_unique<WyjscieWyciagu>(*plik);
                    out->linia(naglowekSimp(r.rachunek, z.dzis));
                    SumaSimp s;
                    doZapisaniaRachunku = QDate();
                    db::Kursor wiersze = HistoriaWsadu(r.nrRach, z, kKolumnySimp);
                    const PolaWyciagu w(wiersze);
                    while (wiersze.krok()) {
                        if (!wybranySimp(w, true)) continue;
                        out->linia(rekordSimp(w, false, true));
                        s.dodaj(w);
                        const QDate d = w.data(K::DataKsiegowania);
                        if (d.isValid() && (!doZapisaniaRachunku.isValid() || d > doZapisaniaRachunku)) doZapisaniaRachunku = d;
                    }
                    out->linia(s.zamkniecie());
                    return wiersze.jednaChwila();
                },
                [&] {
                    out.reset();
                    plik.reset();   // dropped unwritten
                });
            if (!zapisany) {
                nieZapisane << NieZapisanyRachunek(r);
                continue;
            }
            ZatwierdzZapis(*plik, *out);
            if (doZapisaniaRachunku.isValid() && doZapisaniaRachunku > doZapisania) doZapisania = doZapisaniaRachunku;
        }
    }
    if (nieZapisane.isEmpty()) {
        ZapiszParametr(QStringLiteral("SIMP data od"), DataNastepnegoWsadu(doZapisania, z.dzis));
        ZapiszMiejsce(QStringLiteral("SIMP ścieżka"), z.katalog);
    }
    return nieZapisane;
}

} // namespace klient::wyciagi
