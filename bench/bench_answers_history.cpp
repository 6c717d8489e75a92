// Importing the bank's history file (wyciagi.dbf) of 50 accounts at 10k, 100k and 1M
// lines, against a plain loop doing the same work in the same run: it reads the same
// file, cuts the same fields, converts them from Mazovia, looks up each group's stored
// rows with the same query and skips the same duplicates, and writes the same rows
// through one prepared INSERT in one transaction. Before a ratio is printed the rows both
// left in `Wyciagi` are compared (every column but the counter).
//
// The loop writes into a database of its own whose table has no triggers: the stamps of
// changed days (ZmianyWyciagow) are not its work, and what they cost the import is
// measured here, not hidden on both sides (bench_history_stamps has them side by side).
//
// Each iteration imports the file into an empty table (every line new) and then again
// over the rows it wrote (every line a duplicate, as when an answer is processed twice).
//
// Counters:
//   stosunek            the first import: its time / the loop's (lower is better)
//   stosunek_ponownie   the second import: the same
//   linii_na_s          lines per second of the first import
#include "answers/Historia.h"
#include "common/base/StronyKodowe.h"
#include "db/Polaczenie.h"
#include "db/Transakcja.h"
#include "NowaBaza.h"
#include "PlikHistorii.h"
#include "Porownanie.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <optional>

using namespace klient;

namespace {

// ---- The plain loop -------------------------------------------------------------------

// Mazovia byte -> character, made once from the program's table.
const std::array<char16_t, 256>& znakiMazovii() {
    static const std::array<char16_t, 256> t = [] {
        std::array<char16_t, 256> z{};
        QByteArray wszystkie(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i) wszystkie[i] = static_cast<char>(i);
        const QString s = MazoviaNaWindows(wszystkie);
        for (int i = 0; i < 256; ++i) z[static_cast<std::size_t>(i)] = s[i].unicode();
        return z;
    }();
    return t;
}

// A field's bytes as text: quotes (and commas when asked) dropped, blanks trimmed.
QString tekstPolaWzorca(QByteArrayView p, bool bezPrzecinkow) {
    const auto& z = znakiMazovii();
    QString s(p.size(), Qt::Uninitialized);
    QChar* d = s.data();
    qsizetype n = 0;
    for (const char c : p) {
        if (c == '"' || (bezPrzecinkow && c == ',')) continue;
        d[n++] = QChar(z[static_cast<std::uint8_t>(c)]);
    }
    qsizetype a = 0;
    while (a < n && d[a] == QLatin1Char(' ')) ++a;
    while (n > a && d[n - 1] == QLatin1Char(' ')) --n;
    s.truncate(n);
    if (a > 0) s.remove(0, a);
    return s;
}

// The line's fields as the bank writes them: up to a comma; six texts up to `,"` (the
// quote starts the next one); one up to `,"` consumed; five up to `","`; then commas.
struct CiecieWzorca {
    QByteArrayView l;
    qsizetype poz = 0;
    std::optional<QByteArrayView> do_(QByteArrayView znacznik, qsizetype pominac) {
        const qsizetype p = l.indexOf(znacznik, poz);
        if (p < 0) return std::nullopt;
        const QByteArrayView w = l.sliced(poz, p - poz);
        poz = p + pominac;
        return w;
    }
};

struct PolaWzorca {
    QString f[42];
    bool jest40 = false;
};

bool potnijWzorzec(QByteArrayView linia, PolaWzorca& w) {
    CiecieWzorca c{linia};
    for (int i = 1; i <= 41; ++i) {
        std::optional<QByteArrayView> p;
        bool bezPrzecinkow = true;
        if (i <= 22 || i == 35 || i == 36) p = c.do_(",", 1);
        else if (i <= 28) { p = c.do_(",\"", 1); bezPrzecinkow = false; }
        else if (i == 29) { p = c.do_(",\"", 2); bezPrzecinkow = false; }
        else if (i <= 34) { p = c.do_("\",\"", 3); bezPrzecinkow = false; }
        else if (i <= 39) {
            p = c.do_(",", 1);
            if (!p) { p = linia.sliced(c.poz); c.poz = linia.size(); }
        } else {
            p = c.do_(",", 1);
            if (!p) { w.f[i].clear(); continue; }
            if (i == 40) w.jest40 = true;
        }
        if (!p) return false;
        w.f[i] = tekstPolaWzorca(*p, bezPrzecinkow);
    }
    return true;
}

std::optional<qint64> kwotaWzorca(const QString& t) {
    qint64 cala = 0, ulamek = 0;
    int i = 0, cyfrUlamka = -1;
    bool minus = false;
    if (!t.isEmpty() && t[0] == QLatin1Char('-')) { minus = true; ++i; }
    if (i >= t.size()) return std::nullopt;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c >= '0' && c <= '9') {
            if (cyfrUlamka < 0) cala = cala * 10 + (c - '0');
            else if (++cyfrUlamka <= 4) ulamek = ulamek * 10 + (c - '0');
        } else if ((c == '.' || c == ',') && cyfrUlamka < 0) {
            cyfrUlamka = 0;
        } else {
            return std::nullopt;
        }
    }
    for (int k = qMax(cyfrUlamka, 0); k < 4; ++k) ulamek *= 10;
    const qint64 j = cala * 10000 + ulamek;
    return minus ? -j : j;
}

std::optional<QDate> dataWzorca(const QString& t) {
    if (t.size() != 8) return std::nullopt;
    bool a = false, b = false, c = false;
    const QDate d(t.left(4).toInt(&a), t.mid(4, 2).toInt(&b), t.mid(6, 2).toInt(&c));
    if (!a || !b || !c || !d.isValid()) return std::nullopt;
    return d;
}

QString numerWzorca(const QString& t) {
    const QString s = t.trimmed();
    return s.isEmpty() ? QStringLiteral("0000000000") : s.left(10);
}

void bindTekstWzorca(db::Zapytanie& z, int i, const QString& t) {
    const QByteArray b = t.toUtf8();
    z.bindTekst(i, b.constData(), static_cast<int>(b.size()));
}

void bindDataWzorca(db::Zapytanie& z, int i, QDate d) { bindTekstWzorca(z, i, d.toString(Qt::ISODate)); }

// The same import, written plainly; answers the number of damaged lines.
int importWzorcowy(db::Polaczenie& b, const QString& sciezka, qint64 numerTransmisji) {
    QFile plik(sciezka);
    if (!plik.open(QIODevice::ReadOnly)) return -1;
    const QByteArray tresc = plik.readAll();
    db::Zapytanie grupa = b.przygotuj(QStringLiteral("SELECT Numer_dokumentu, Numer_zbiorowki, Saldo FROM Wyciagi "
                                                     "WHERE NrRach = ? AND Data_ksiegowania = ? AND IFNULL(Przekroj, '') = ?"));
    // The columns in the order of the bindings below.
    const QStringList kolumny = QStringLiteral(
        "Rachunek Kwota Waluta Saldo KwotaProwizji Odsetki_MA Odsetki_WN Numer_wyc Przekroj Nazwa_nadawcy_1 Nazwa_nadawcy_2 "
        "Nazwa_nadawcy_3 Nazwa_nadawcy_4 Nazwa_odbiorcy_1 Nazwa_odbiorcy_2 Nazwa_odbiorcy_3 Nazwa_odbiorcy_4 Tytul_1 "
        "Tytul_2 Tytul_3 Tytul_4 Rachunek_nadawcy Rachunek_odbiorcy Prowizja Data_ksiegowania Data_waluty Typ_operacji "
        "Numer_transmisji Numer_dokumentu Numer_zbiorowki NrRach DataNadania MPS Rodzaj Ksiegowany").split(QLatin1Char(' '));
    db::Zapytanie wstaw = b.przygotuj(QStringLiteral("INSERT INTO Wyciagi (%1) VALUES (?%2)")
                                          .arg(kolumny.join(QLatin1Char(',')), QStringLiteral(",?").repeated(kolumny.size() - 1)));
    qint64 grupaNr = -1;
    QDate grupaData;
    QString grupaPrzekroj = QStringLiteral("\x01");
    QSet<QString> zapisane;
    auto klucz = [](const QString& dok, const QString& zb, qint64 saldo) {
        return numerWzorca(dok) + QLatin1Char('|') + numerWzorca(zb) + QLatin1Char('|') + QString::number(saldo);
    };
    int uszkodzone = 0;
    PolaWzorca w;
    const auto& f = w.f;
    for (qsizetype od = 0; od < tresc.size();) {
        qsizetype lf = tresc.indexOf('\n', od);
        if (lf < 0) lf = tresc.size();
        qsizetype koniec = lf;
        if (koniec > od && tresc[koniec - 1] == '\r') --koniec;
        const QByteArrayView linia(tresc.constData() + od, koniec - od);
        od = lf + 1;
        w.jest40 = false;
        if (linia.size() < 10 || !potnijWzorzec(linia, w)) { ++uszkodzone; continue; }
        bool okR = false, okT = false, okW = false;
        const auto ksiegowanie = dataWzorca(f[2]);
        const qint64 nrRach = f[15].toLongLong(&okR), typ = f[3].toLongLong(&okT), numerWyc = f[16].toLongLong(&okW);
        auto kwota = kwotaWzorca(f[5]);
        const auto saldo = kwotaWzorca(f[6]);
        const auto pusta = [](const QString& t) { return t.isEmpty() ? std::optional<qint64>(0) : kwotaWzorca(t); };
        const auto odsMa = pusta(f[8]), odsWn = pusta(f[9]), prowizja = pusta(f[10]);
        const auto kwotaProwizji = w.jest40 ? pusta(f[40]) : std::optional<qint64>(0);
        std::optional<QDate> waluty = ksiegowanie;
        if (!f[14].isEmpty() && f[14] != QLatin1String("?")) waluty = dataWzorca(f[14]);
        std::optional<QDate> nadania = waluty;
        if (f[11].size() == 8) nadania = dataWzorca(f[11]);
        if (!ksiegowanie || !okR || nrRach <= 0 || !okT || !okW || !kwota || !saldo || !odsMa || !odsWn || !prowizja ||
            !kwotaProwizji || !waluty || !nadania) {
            ++uszkodzone;
            continue;
        }
        if (f[4] == QLatin1String("1")) *kwota = -*kwota;

        if (nrRach != grupaNr || *ksiegowanie != grupaData || f[22] != grupaPrzekroj) {
            grupaNr = nrRach;
            grupaData = *ksiegowanie;
            grupaPrzekroj = f[22];
            zapisane.clear();
            grupa.bindLiczba(1, nrRach);
            bindDataWzorca(grupa, 2, *ksiegowanie);
            bindTekstWzorca(grupa, 3, f[22]);
            while (grupa.krok()) zapisane.insert(klucz(grupa.tekst(0), grupa.tekst(1), grupa.liczba(2)));
            grupa.reset();
        }
        const QString k = klucz(f[17], f[18], *saldo);
        if (zapisane.contains(k)) continue;

        QString rNad = f[35], rOdb = f[36];
        rNad.remove(QLatin1Char(' '));
        rOdb.remove(QLatin1Char(' '));
        bindTekstWzorca(wstaw, 1, (f[4] == QLatin1String("1") ? rNad : rOdb).trimmed().left(35));
        wstaw.bindLiczba(2, *kwota);
        bindTekstWzorca(wstaw, 3, f[37].left(3));
        wstaw.bindLiczba(4, *saldo).bindLiczba(5, *kwotaProwizji).bindLiczba(6, *odsMa).bindLiczba(7, *odsWn);
        wstaw.bindLiczba(8, numerWyc);
        bindTekstWzorca(wstaw, 9, f[22].left(1));
        for (int i = 0; i < 4; ++i) bindTekstWzorca(wstaw, 10 + i, f[23 + i].left(35));
        if (f[27].size() <= 35) {
            for (int i = 0; i < 4; ++i) bindTekstWzorca(wstaw, 14 + i, f[27 + i].left(35));
        } else {
            const QString razem = f[27] + QLatin1Char(' ') + f[28] + QLatin1Char(' ') + f[29] + QLatin1Char(' ') + f[30];
            for (int i = 0; i < 4; ++i) bindTekstWzorca(wstaw, 14 + i, razem.mid(35 * i, 35));
        }
        for (int i = 0; i < 4; ++i) bindTekstWzorca(wstaw, 18 + i, f[31].isEmpty() ? QString() : f[31 + i].left(35));
        if (rNad.isEmpty()) wstaw.bindNull(22); else bindTekstWzorca(wstaw, 22, rNad.left(34));
        if (rOdb.isEmpty()) wstaw.bindNull(23); else bindTekstWzorca(wstaw, 23, rOdb.left(34));
        wstaw.bindLiczba(24, *prowizja);
        bindDataWzorca(wstaw, 25, *ksiegowanie);
        bindDataWzorca(wstaw, 26, *waluty);
        wstaw.bindLiczba(27, typ).bindLiczba(28, numerTransmisji);
        bindTekstWzorca(wstaw, 29, numerWzorca(f[17]));
        bindTekstWzorca(wstaw, 30, numerWzorca(f[18]));
        wstaw.bindLiczba(31, nrRach);
        bindDataWzorca(wstaw, 32, *nadania);
        bindTekstWzorca(wstaw, 33, f[38].size() < 26 ? QString() : f[38].left(32));
        QString rodzaj = f[39].trimmed();
        if (rodzaj.size() > 2) rodzaj = QStringLiteral("K1");
        bindTekstWzorca(wstaw, 34, rodzaj);
        bindTekstWzorca(wstaw, 35, f[41].trimmed().left(20));
        wstaw.krok();
        wstaw.reset();
        zapisane.insert(k);
    }
    return uszkodzone;
}

// ---- The comparison -------------------------------------------------------------------

struct BazaHistorii {
    QTemporaryDir katalog;
    db::Polaczenie db;
    db::Polaczenie dbWzorca;   // the loop's: the same tables, no triggers
    QString wiersze;   // every column of Wyciagi but the counter, in the order of writing
    BazaHistorii() {
        bench::nowaBaza(db, katalog.path() + QStringLiteral("/bench.db"));
        bench::nowaBaza(dbWzorca, katalog.path() + QStringLiteral("/wzorzec.db"));
        bench::bezWyzwalaczy(dbWzorca, QStringLiteral("Wyciagi"));
        QStringList k = db.kolumny(QStringLiteral("Wyciagi"));
        k.removeAll(QStringLiteral("Numer"));
        wiersze = QStringLiteral("SELECT ") + k.join(QLatin1Char(',')) + QStringLiteral(" FROM Wyciagi ORDER BY Numer");
    }
};

// Runs one import in one transaction; answers its seconds.
template <typename F>
double jednaTransakcja(db::Polaczenie& b, F&& import) {
    const auto t0 = std::chrono::steady_clock::now();
    db::Transakcja t(b);
    import();
    t.zatwierdz();
    return bench::sekundyOd(t0);
}

void BM_ImportHistorii(benchmark::State& st) {
    BazaHistorii b;
    const int ile = static_cast<int>(st.range(0));
    const QString plik = bench::plikHistorii(b.katalog.path(), ile);
    zwrotne::Postep postep;
    auto program = [&] {
        zwrotne::StanObrobki s(b.db, postep);
        s.numerTransmisji = 1;
        s.celPostepu = 85;
        if (zwrotne::Aktualizujwyciagi2(s, plik) != 0) st.SkipWithError("uszkodzone wiersze");
    };
    auto wzorzec = [&] {
        if (importWzorcowy(b.dbWzorca, plik, 1) != 0) st.SkipWithError("uszkodzone wiersze we wzorcu");
    };
    std::vector<double> pierwszy, pierwszyWz, ponowny, ponownyWz;
    for (auto _ : st) {
        pierwszyWz.push_back(jednaTransakcja(b.dbWzorca, wzorzec));
        ponownyWz.push_back(jednaTransakcja(b.dbWzorca, wzorzec));
        const QByteArray wzor = bench::odciskWierszy(b.dbWzorca, b.wiersze);
        b.dbWzorca.wykonaj(QStringLiteral("DELETE FROM Wyciagi"));

        pierwszy.push_back(jednaTransakcja(b.db, program));
        ponowny.push_back(jednaTransakcja(b.db, program));
        const QByteArray prog = bench::odciskWierszy(b.db, b.wiersze);
        if (!bench::takSamo(st, prog, wzor, "import i wzorzec zapisały inne wiersze")) {
            qWarning("%s", qPrintable(bench::poczatekWierszy(b.db, b.wiersze)));
            break;
        }
        b.db.wykonaj(QStringLiteral("DELETE FROM Wyciagi"));
        st.SetIterationTime(pierwszy.back() + ponowny.back());
    }
    st.counters["stosunek"] = bench::mediana(pierwszy) / bench::mediana(pierwszyWz);
    st.counters["stosunek_ponownie"] = bench::mediana(ponowny) / bench::mediana(ponownyWz);
    st.counters["linii_na_s"] = ile / bench::mediana(pierwszy);
}
BENCHMARK(BM_ImportHistorii)->Arg(10000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportHistorii)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportHistorii)->Arg(1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
