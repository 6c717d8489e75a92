/*
 * Reads the authorizing persons from the database and decides whether the signers of two slots
 * make up a combination of their set. ZestawDlaRachunku picks the set for an account,
 * DopasujWzorzec looks for the combination, and PodpisyWystarczajace adds the check of the codes.
 * The matching works on the vector it is handed and does not touch the database.
 */
#include "authorization/WzorceAutoryzacji.h"

#include "db/Polaczenie.h"

namespace klient::autoryzacja {

TrybAutoryzacji trybAutoryzacji(int typAutoryzacji) {
    if (typAutoryzacji == 0) return TrybAutoryzacji::Brak;
    if (typAutoryzacji == 2) return TrybAutoryzacji::PinIPlik;
    return TrybAutoryzacji::Pin;
}

QString opisTrybuAutoryzacji(TrybAutoryzacji tryb) {
    switch (tryb) {
    case TrybAutoryzacji::Brak: return QStringLiteral("Brak autoryzacji");
    case TrybAutoryzacji::Pin: return QStringLiteral("Autoryzacja PINem");
    case TrybAutoryzacji::PinIPlik: return QStringLiteral("Autoryzacja PINem i plikiem");
    }
    return QString();
}

namespace {

// Columns are read by position: 0 to 6 are the fixed ones and K1 to K20 follow from 7, so a column
// added to the SELECT shifts the indexes below. `warunek` must begin with a blank, and its
// placeholders are filled from `parametry` in order.
std::vector<OsobaAutoryzujaca> czytaj(db::Polaczenie& p, const QString& warunek, const QVariantList& parametry) {
    QString sql = QStringLiteral("SELECT Numer, Nazwa, Typx, Dlugosc_pinu, NrRach, Plik, Drugi");
    for (int n = 1; n <= LiczbaKombinacji; ++n) sql += QStringLiteral(", K%1").arg(n);
    sql += QStringLiteral(" FROM Autoryzacje") + warunek + QStringLiteral(" ORDER BY Numer");
    auto q = p.przygotuj(sql);
    q.bindAll(parametry);
    std::vector<OsobaAutoryzujaca> osoby;
    while (q.krok()) {
        OsobaAutoryzujaca o;
        o.Numer = static_cast<int>(q.liczba(0));
        o.Nazwa = q.tekst(1);
        o.Typx = q.tekst(2);
        if (!q.jestNull(3)) o.Dlugosc_pinu = q.wartosc(3).toDouble();
        o.NrRach = q.liczba(4);
        o.Plik = q.tekst(5);
        o.Drugi = q.liczba(6) != 0;
        for (int n = 0; n < LiczbaKombinacji; ++n) o.K[n] = q.liczba(7 + n) != 0;
        osoby.push_back(std::move(o));
    }
    return osoby;
}

} // namespace

std::vector<OsobaAutoryzujaca> CzytajOsoby(db::Polaczenie& p) {
    return czytaj(p, QString(), {});
}

ZestawWzorcow CzytajZestaw(db::Polaczenie& p, qint64 nrRach) {
    return czytaj(p, QStringLiteral(" WHERE NrRach = ?"), {nrRach});
}

// The general set is used only when the account has no row of its own; an own set whose
// combinations are all empty still wins.
ZestawWzorcow ZestawDlaRachunku(db::Polaczenie& p, const QVariant& nrRach) {
    if (!nrRach.isNull()) {
        const qint64 nr = nrRach.toLongLong();
        if (nr != 0) {
            ZestawWzorcow wlasny = CzytajZestaw(p, nr);
            if (!wlasny.empty()) return wlasny;
        }
    }
    return CzytajZestaw(p, 0);
}

// The pointer leads into `zestaw` and is valid only while that vector lives unchanged.
const OsobaAutoryzujaca* ZnajdzOsobe(const ZestawWzorcow& zestaw, int numer) {
    for (const auto& o : zestaw)
        if (o.Numer == numer) return &o;
    return nullptr;
}

DopasowanieWzorca DopasujWzorzec(const ZestawWzorcow& zestaw, int s1, int s2) {
    // Without this, person 3 in both slots would give l = 1 and h = 1 for a combination of 3 and 5
    // and pass as two signers.
    if (s1 == s2) s2 = 0;
    DopasowanieWzorca d;
    for (int g = 1; g <= LiczbaKombinacji; ++g) {
        int i = 0;
        d.l = d.h = 0;
        for (const auto& o : zestaw) {
            if (!o.maNazwe() || !o.wKombinacji(g)) continue;
            ++i;
            if (o.Numer == s1) ++d.l;
            if (o.Numer == s2) ++d.h;
            if (i == 2) break;
        }
        // With signers 3 and 5, K1 = {3, 7} gives l = 1, h = 0 and does not fit; K2 = {5} gives i
        // = 1, h = 1 and fits as a one-person combination.
        if (i == 1 && d.l + d.h == 1) {
            d.kombinacja = g;
            d.pojedyncza = true;
            return d;
        }
        if (i == 2 && d.l == 1 && d.h == 1) {
            d.kombinacja = g;
            return d;
        }
    }
    return d;
}

bool PodpisyWystarczajace(const ZestawWzorcow& zestaw, int s1, int s2,
                          const std::function<bool(int slot)>& kodPoprawny) {
    if (s1 == s2) s2 = 0;
    const DopasowanieWzorca d = DopasujWzorzec(zestaw, s1, s2);
    const bool ok1 = s1 != 0 && d.l > 0 && kodPoprawny(1);
    const bool ok2 = s2 != 0 && d.h > 0 && kodPoprawny(2);
    // `kombinacja` need not be tested: when nothing fits, `pojedyncza` is false and l and h cannot
    // both be above 0, so neither side can hold.
    return (ok1 && ok2) || (d.pojedyncza && (ok1 || ok2));
}

} // namespace klient::autoryzacja
