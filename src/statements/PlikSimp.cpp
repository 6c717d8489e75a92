#include "statements/PlikSimp.h"

#include "common/Parametry.h"
#include "common/base/Formatowanie.h"
#include "db/EnvTQ.h"
#include "statements/KodyOperacjiSwift.h"

#include <QDir>
#include <QSaveFile>

namespace klient::wyciagi {

namespace {

bool typMasowySimp(db::Recordset& rs) {
    const auto typ = rs.Fields(QStringLiteral("Typ_operacji"));
    return !typ.isNull() && typ.toLongLong() == 217;
}

QString wCudzyslowieSimp(const QString& t) { return QLatin1Char('"') + t + QLatin1Char('"'); }

} // namespace

RodzajSimp rodzajSimp(const QString& jakie) {
    if (jakie == QLatin1String("ALL")) return RodzajSimp::Wszystkie;
    if (jakie == QLatin1String("DATA")) return RodzajSimp::ZData;
    return RodzajSimp::Wplaty;
}

bool wybranySimp(db::Recordset& rs, bool wszystkie) {
    if (!typMasowySimp(rs) && RachunekWirtualny(rs.Fields(QStringLiteral("MPS")).Value()).isEmpty()) return false;
    if (wszystkie) return true;
    const auto kw = kwotaLubNull(rs, "Kwota");
    return kw && *kw > Kwota();
}

QString rekordSimp(db::Recordset& rs, bool zData, bool wsadowy) {
    const bool masowy = typMasowySimp(rs);
    const auto kw = kwotaLubNull(rs, "Kwota");
    QStringList pola;
    pola << (masowy ? tekst(rs, "Rachunek_nadawcy").trimmed() : tekst(rs, "MPS").trimmed());
    pola << (kw ? (masowy || wsadowy) ? KwotaWGroszachZeZnakiem(*kw) : KwotaWGroszach(*kw) : QString());
    pola << (kw && *kw < Kwota() ? QStringLiteral("D") : QStringLiteral("C"));
    pola << QStringLiteral("PLN") << data(rs, "Data_waluty", QStringLiteral("yyyy-MM-dd")) << QStringLiteral("UZN");
    pola << data(rs, "Data_ksiegowania", QStringLiteral("yyyy-MM-dd")) + tekst(rs, "Przekroj") + tekst(rs, "Numer_dokumentu");
    pola << QString() << wCudzyslowieSimp(QString());
    for (const char* k : {"Nazwa_nadawcy_1", "Nazwa_nadawcy_2", "Nazwa_nadawcy_3", "Nazwa_nadawcy_4", "Tytul_1", "Tytul_2",
                          "Tytul_3", "Tytul_4"})
        pola << wCudzyslowieSimp(tekst(rs, k));
    if (wsadowy) pola << wCudzyslowieSimp(QString());
    pola << QStringLiteral("E");
    if (zData) pola << QString() << data(rs, "DataNadania", QStringLiteral("yyyy-MM-dd"));
    return pola.join(QLatin1Char(','));
}

void SumaSimp::dodaj(db::Recordset& rs) {
    ++licznik;
    if (const auto kw = kwotaLubNull(rs, "Kwota")) suma += *kw;
}

QString SumaSimp::zamkniecie() const {
    // The sum's decimal separator is a point whatever the locale.
    return QStringLiteral("</SIMP>\"il.trn.:%1 wart.trn.:%2\"").arg(licznik).arg(suma.zaokraglona(2).tekst(2, QLatin1Char('.')));
}

QString naglowekSimp(const QString& rachunek, const QDate& d) {
    return QStringLiteral("<SIMP>") + rachunek + QLatin1Char(',') + d.toString(QStringLiteral("yyyy-MM-dd"));
}

void ZapiszSimp(WyjscieWyciagu& out, PrzebiegWyciagu& p, RodzajSimp rodzaj) {
    if (!naPoczatekWyciagu(p, false)) return;
    db::Recordset& rs = p.rs;
    const bool zData = rodzaj == RodzajSimp::ZData;
    if (zData) {
        // The opening line carries the statement's last booking day.
        const db::Zakladka pierwszy = rs.Bookmark();
        QDate ostatnia;
        for (; !rs.Eof() && wWyciagu(p); rs.MoveNext()) ostatnia = dataWymagana(rs, "Data_ksiegowania");
        rs.setBookmark(pierwszy);
        out.linia(naglowekSimp(p.rachunek.rachunek, ostatnia) + QLatin1Char(',') + QString::number(p.numer));
    } else {
        out.linia(naglowekSimp(p.rachunek.rachunek, p.dzis));
    }
    SumaSimp s;
    for (; !rs.Eof() && wWyciagu(p); rs.MoveNext()) {
        if (!wybranySimp(rs, rodzaj == RodzajSimp::Wszystkie)) continue;
        out.linia(rekordSimp(rs, zData, false));
        s.dodaj(rs);
    }
    out.linia(s.zamkniecie());
    p.licznik = s.licznik;
}

void ZapiszSimpWszystkie(db::Recordset& rachunki, const ZakresWsadu& z, const std::function<void(const QString&)>& pokaz) {
    QDate doZapisania = z.od;
    if (rachunki.RecordCount() > 0) {
        for (rachunki.MoveFirst(); !rachunki.Eof(); rachunki.MoveNext()) {
            const RachunekPliku r = RachunekPliku::z(rachunki);
            QSaveFile plik(QDir(z.katalog).filePath(QStringLiteral("SIMP_%1_%2_%3.txt")
                                                        .arg(z.od.toString(QStringLiteral("yyyyMMdd")),
                                                             z.do_.toString(QStringLiteral("yyyyMMdd")))
                                                        .arg(r.nrRach)));
            if (pokaz) pokaz(plik.fileName());
            OtworzDoZapisu(plik);
            WyjscieWyciagu out(plik);
            db::Recordset& rs = CzytajHistorieWsadu(r.nrRach, z.od, z.do_);
            out.linia(naglowekSimp(r.rachunek, z.dzis));
            SumaSimp s;
            if (rs.RecordCount() > 0)
                for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
                    if (!wybranySimp(rs, true)) continue;
                    out.linia(rekordSimp(rs, false, true));
                    s.dodaj(rs);
                    const QDate d = rs.data(QStringLiteral("Data_ksiegowania"));
                    if (d.isValid() && d > doZapisania) doZapisania = d;
                }
            out.linia(s.zamkniecie());
            ZatwierdzZapis(plik);
        }
        rachunki.MoveFirst();
    }
    ZapiszParametr(QStringLiteral("SIMP data od"), DataNastepnegoWsadu(doZapisania, z.dzis));
    ZapiszParametr(QStringLiteral("SIMP ścieżka"), z.katalog);
}

} // namespace klient::wyciagi
