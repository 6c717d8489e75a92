#include "statements/PlikElixir.h"

#include "statements/KodyOperacjiSwift.h"

#include <utility>

namespace klient::wyciagi {

QString PlikElixir::nazwa() const { return masowe_ ? QStringLiteral("ELIXIR_MPS") : QStringLiteral("ELIXIR"); }

bool PlikElixir::platnoscMasowa(db::Recordset& rs) {
    const auto typ = rs.Fields(QStringLiteral("Typ_operacji"));
    return (!typ.isNull() && typ.toLongLong() == 217) || !RachunekWirtualny(rs.Fields(QStringLiteral("MPS")).Value()).isEmpty();
}

struct PlikElixir::Opcje {
    bool nrDok = false;
    bool wsadowy = false;
    Wsad wsad;
    const RachunekPliku* konto = nullptr;
};

std::optional<PlikElixir::Wsad> PlikElixir::wsad(const QString& rodzaj) {
    if (rodzaj == QLatin1String("Elixir All")) return Wsad{};
    if (rodzaj == QLatin1String("Elixir All 2")) return Wsad{false, true, true};
    if (rodzaj == QLatin1String("Elixir masowe")) return Wsad{true, false, false};
    if (rodzaj == QLatin1String("MPS210")) return Wsad{true, true, false};
    return std::nullopt;
}

QString PlikElixir::linia(db::Recordset& rs, bool nrDok) {
    Opcje o;
    o.nrDok = nrDok;
    return zbuduj(rs, o);
}

QString PlikElixir::liniaWsadowa(db::Recordset& rs, const Wsad& w, const RachunekPliku& konto, bool nrDok) {
    return zbuduj(rs, Opcje{nrDok, true, w, &konto});
}

QString PlikElixir::zbuduj(db::Recordset& rs, const Opcje& o) {
    auto w = [](const QString& t) { return QLatin1Char('"') + t + QLatin1Char('"'); };
    auto cztery = [&](const char* a, const char* b, const char* c, const char* d) {
        return tekst(rs, a) + QLatin1Char('|') + tekst(rs, b) + QLatin1Char('|') + tekst(rs, c) + QLatin1Char('|') + tekst(rs, d);
    };
    const auto kw = kwotaLubNull(rs, "Kwota");
    const bool uznanie = kw && *kw >= Kwota();
    const QString wirtualny = RachunekWirtualny(rs.Fields(QStringLiteral("MPS")).Value());
    const QString tytuly = tekst(rs, "Tytul_1") + tekst(rs, "Tytul_2") + tekst(rs, "Tytul_3") + tekst(rs, "Tytul_4");
    bool vat = tytuly.contains(QLatin1String("/VAT/")) && tytuly.contains(QLatin1String("/IDC/")) &&
               tytuly.contains(QLatin1String("/INV/"));
    if (o.konto) vat = vat && !o.konto->vat.trimmed().isEmpty() && o.konto->vat != o.konto->rachunek;
    QString ref = (o.konto ? o.konto->rachunek : tekst(rs, "Rachunek")) + QLatin1Char('|') +
                  data(rs, "DataNadania", QStringLiteral("yyyyMMdd"));
    if (o.nrDok) {
        const auto n = rs.Fields(QStringLiteral("Numer_wyc"));
        ref += QLatin1Char('|') + tekst(rs, "Przekroj") + tekst(rs, "Numer_dokumentu") + QLatin1Char('|') +
               (n.isNull() ? QString() : QString::number(n.toLongLong()));
        if (!o.wsadowy) ref += QLatin1Char('|') + tekst(rs, "Rodzaj") + QLatin1Char('|');
    }
    QString nadawca = tekst(rs, "Rachunek_nadawcy").trimmed();
    QString odbiorca = wirtualny.isEmpty() ? tekst(rs, "Rachunek_odbiorcy").trimmed() : wirtualny;
    QString nazwyNadawcy = cztery("Nazwa_nadawcy_1", "Nazwa_nadawcy_2", "Nazwa_nadawcy_3", "Nazwa_nadawcy_4");
    QString nazwyOdbiorcy = cztery("Nazwa_odbiorcy_1", "Nazwa_odbiorcy_2", "Nazwa_odbiorcy_3", "Nazwa_odbiorcy_4");
    if (o.wsad.zamiana && uznanie) {
        std::swap(nadawca, odbiorca);
        std::swap(nazwyNadawcy, nazwyOdbiorcy);
    }
    const QStringList pola{o.wsad.uznania210 && uznanie ? QStringLiteral("210") : QStringLiteral("110"),
                           data(rs, "Data_ksiegowania", QStringLiteral("yyyyMMdd")),
                           kw ? KwotaWGroszach(*kw) : QString(),
                           QStringLiteral("0"),
                           QStringLiteral("0"),
                           w(nadawca),
                           w(odbiorca),
                           w(nazwyNadawcy),
                           w(nazwyOdbiorcy),
                           QStringLiteral("0"),
                           QStringLiteral("0"),
                           w(cztery("Tytul_1", "Tytul_2", "Tytul_3", "Tytul_4")),
                           w(QString()),
                           w(QString()),
                           w(vat ? QStringLiteral("53") : QStringLiteral("51")),
                           w(ref)};
    return pola.join(QLatin1Char(','));
}

void PlikElixir::zapiszOperacje(WyjscieWyciagu& out, PrzebiegWyciagu& p) const {
    if (!naPoczatekWyciagu(p, true)) return;
    for (; !p.rs.Eof(); p.rs.MoveNext()) {
        const auto n = p.rs.Fields(QStringLiteral("Numer_wyc"));
        if (!n.isNull() && n.toLongLong() > 0) {
            if (!wWyciagu(p)) break;
            if (!masowe_ || platnoscMasowa(p.rs)) {
                ++p.licznik;
                out.linia(linia(p.rs, p.elixirNrDok));
            }
        }
        p.zapamietaj();
    }
}

} // namespace klient::wyciagi
