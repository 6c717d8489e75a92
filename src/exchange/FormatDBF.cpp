// dBASE III transfer files: the columns of the accounting programs' layout, looked up
// by name without regard to letter case (the send date only as "DAT_WYS" exactly).
#include "exchange/FormatyPrzelewow.h"

#include "exchange/TabelaDBF.h"
#include "exchange/ZnakiWymiany.h"
#include "common/base/Globalne.h"

#include <QIODevice>

namespace klient::wymiana {

namespace {

int potrzebna(const TabelaDBF& t, const QString& nazwa) {
    const int i = t.indeks(nazwa);
    if (i < 0) throw BladFormatu(0, QStringLiteral("W pliku brak kolumny %1").arg(nazwa));
    return i;
}

// A recipient account with the sort-code prefix ("10201026-" and 26 digits) loses it.
QString rachunekOdbiorcy(const QString& r) {
    QString w = r;
    // Both tests must hold: 8 characters, the hyphen and 26 more make 35, and a last hyphen at
    // index 8 means none follows it. mid(9) then leaves the 26 characters; a text of another shape
    // is only cut to 34.
    if (w.size() == 35 && w.lastIndexOf(QLatin1Char('-')) == 8) w = w.mid(9);
    return w.left(34);
}

} // namespace

PlikWymiany FormatDBF::czytaj(QIODevice& plik, StronaKodowa strona) const {
    const TabelaDBF t(plik.readAll());
    if (t.liczbaRekordow() == 0) throw BladFormatu(0, QStringLiteral("Plik nie zawiera rekordów"));
    const int kwota = potrzebna(t, QStringLiteral("kwota"));
    const int waluta = potrzebna(t, QStringLiteral("symbwal"));
    int n[4], tyt[4], moj[4];
    for (int i = 0; i < 4; ++i) {
        n[i] = potrzebna(t, QStringLiteral("N%1").arg(i + 1));
        tyt[i] = potrzebna(t, QStringLiteral("I%1").arg(i + 1));
        // These columns may be missing; the negative index is kept and makes the record loop fall
        // back to the client's own name line.
        moj[i] = t.indeks(QStringLiteral("Moj%1").arg(i + 1));
    }
    const int rachWy = potrzebna(t, QStringLiteral("rach_wy"));
    const int rachOt = potrzebna(t, QStringLiteral("rach_ot"));
    const int bank1 = potrzebna(t, QStringLiteral("Bank_1"));
    const int bank2 = potrzebna(t, QStringLiteral("bank_2"));
    // Stays -1 when the column is absent, so the transfers get no date here and wypelnij puts
    // today's. The loop does not stop at a match: of several such columns the last one counts.
    int data = -1;
    for (size_t i = 0; i < t.kolumny().size(); ++i)
        if (t.kolumny()[i].nazwa == QLatin1String("DAT_WYS")) data = static_cast<int>(i);
    const int zus = t.indeks(QStringLiteral("Zus"));
    const int modul = t.indeks(QStringLiteral("modul_2"));
    const Globalne& g = G();
    const QString klient[4] = {g.NazwaKlienta1, g.NazwaKlienta2, g.NazwaKlienta3, g.NazwaKlienta4};

    PlikWymiany wynik;
    for (int r = 0; r < t.liczbaRekordow(); ++r) {
        const int linia = r + 1;
        auto tekst = [&](int k) { return ZPliku(t.bajty(r, k), strona, true); };
        auto surowy = [&](int k) { return QString::fromLatin1(t.bajty(r, k)); };
        PrzelewWymiany w;
        const QVariant k = t.wartosc(r, kwota);
        // An empty amount and one that does not parse both end as nullopt, and either stops the
        // whole file, not just this record.
        const auto kw = k.isValid() ? Kwota::zTekstu(k.toString()) : std::nullopt;
        if (!kw) throw BladFormatu(linia, QStringLiteral("Brak kwoty w rekordzie %1").arg(linia));
        w.kwota = *kw;
        const QString wal = surowy(waluta);
        w.waluta = wal.isEmpty() ? QStringLiteral("PLN") : wal;
        for (int i = 0; i < 4; ++i) {
            w.nazwaOdbiorcy[static_cast<size_t>(i)] = tekst(n[i]);
            w.tytul[static_cast<size_t>(i)] = tekst(tyt[i]).replace(QLatin1Char(','), QLatin1Char(' '));
        }
        w.rachunekNadawcy = surowy(rachWy);
        if (t.bajty(r, rachOt).isEmpty())
            throw BladFormatu(linia, QStringLiteral("Brak rachunku odbiorcy w rekordzie %1").arg(linia));
        w.rachunekOdbiorcy = rachunekOdbiorcy(surowy(rachOt));
        w.bank1 = tekst(bank1);
        w.bank2 = tekst(bank2);
        if (data >= 0) w.data = t.wartosc(r, data).toDate();
        w.strona = QStringLiteral("1");
        const QString rodzaj = zus >= 0 ? surowy(zus) : QString();
        if (!rodzaj.isEmpty()) {
            w.rodzaj = rodzaj.at(0);
            w.maNadawce = true;
            for (int i = 0; i < 4; ++i) w.nazwaNadawcy[static_cast<size_t>(i)] = moj[i] >= 0 ? tekst(moj[i]) : klient[i];
        }
        const QString m = modul >= 0 ? surowy(modul) : QString();
        // A missing column, an empty field and "K" all become "R"; other values pass through
        // unchanged.
        w.modul2 = m.isEmpty() || m == QLatin1String("K") ? QStringLiteral("R") : m;
        wynik.przelewy.push_back(std::move(w));
    }
    return wynik;
}

} // namespace klient::wymiana
