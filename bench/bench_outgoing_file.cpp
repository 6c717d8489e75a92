// Writing the outgoing transfers file (with its ELIXIR-O companion, every check, the
// signature check and the -1 marks, in one transaction) for 3,000, 10,000 and 30,000 marked
// transfers, against a loop doing the same work in plain code in the same run: the same
// SELECT stepped through with its columns read by place, the same checks of each row (the
// debit account among the active ones, both sort codes, the recipient's bank in the
// directory, the amount, the allowed characters, each signer's code computed afresh and
// compared), both lines formatted by appending to a byte array, one prepared UPDATE a row of
// the columns the send writes, the lines written through a file, one transaction. Every run
// is a first send: the columns the send fills are emptied before it. The two go first in
// turn. Before the ratio is printed the two results are compared: the columns the send
// writes in every row and the bytes of both files must be the same.
//
// Counters of BM_PlikPrzelewow (medians of the iterations):
//   stosunek        wall time of the file run / of the loop
//   stosunek_cpu    CPU time of the file run / of the loop
//   przelewow_na_s  transfers written per second
#include "authorization/WzorceAutoryzacji.h"
#include "common/base/Formatowanie.h"
#include "common/base/Globalne.h"
#include "common/base/Kwota.h"
#include "common/base/StronyKodowe.h"
#include "db/EnvTQ.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "NowaBaza.h"
#include "Porownanie.h"
#include "transfers/AutoryzacjaPrzelewu.h"
#include "transfers/KontroleTekstu.h"
#include "transfers/Numeracja.h"
#include "transfers/PlikPrzelewow.h"
#include "transfers/Przelew.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace klient;

namespace {

using bench::mediana;
using bench::sekundyOd;

constexpr int kNajwiecej = 30000;

struct Srodowisko {
    QTemporaryDir katalog;

    Srodowisko() {
        klient::bench::nowaBazaWspolna(katalog.path());
        QDir(katalog.path()).mkpath(QStringLiteral("wy"));
        QDir(katalog.path()).mkpath(QStringLiteral("tmp"));
        auto& g = G();
        g.NumerOperatora = 2;
        g.TypAutoryzacji = 1;
        g.TrybPrzelewow = true;
        g.ListaDoWyslania = true;
        g.WyslacZaznaczone = true;
        g.TerminalKlienta = false;
        wypelnij(db::Env().dbBaza());
    }

    static void wypelnij(db::Polaczenie& p) {
        p.BeginTrans();
        klient::bench::wstawOperatora(p, 2, QStringLiteral("OPERATOR"), false);
        p.wykonaj(QStringLiteral(
            "INSERT INTO Rachunki (Rachunek, Klient, Konto, Wklad, Saldo, Waluta, Odsetki_MA, Odsetki_WN, Prowizja, Rata, "
            "Czas, Modul, Oprocentownie_MA, Oprocentownie_WN, Aktywne, Domyslny, Subkonto, Identyfikator, NrRach) VALUES "
            "('11102010260000042270201111', '0000012345', '2000', 'W01', 0, 'PLN', 0, 0, 0, 0, '10:00:00', 'R', 0, 0, 1, 0, "
            "'0017           ', 'R1', 1)"));
        p.wykonaj(QStringLiteral("INSERT INTO Banki (Numer, Nazwa) VALUES ('10501012', 'ING BANK ŚLĄSKI')"));
        QString kombinacje, zera;
        for (int i = 1; i <= 20; ++i) {
            kombinacje += QStringLiteral(", K%1").arg(i);
            zera += i == 1 ? QStringLiteral(", 1") : QStringLiteral(", 0");
        }
        p.wykonaj(QStringLiteral("INSERT INTO Autoryzacje (Numer, Nazwa, Typx, NrRach%1) VALUES (3, 'ANNA', '48213ABCDEFGHIJKLMNO', 0%2)")
                      .arg(kombinacje, zera));
        auto q = p.przygotuj(QStringLiteral(
            "INSERT INTO Przelewy (Nazwa_nadawcy_1, Nazwa_nadawcy_2, Nazwa_odbiorcy_1, Nazwa_odbiorcy_2, Tytul_1, Tytul_2, "
            "Rachunek_nadawcy, Rachunek_odbiorcy, Waluta, Bank_1, Bank_2, Bank_nadawca, Bank_odbiorca, Wyslij, Data_wyslania, "
            "Data_przygotowania, Priorytet, Zus, Numer_przelewu, Elixir, Podpis_1, Strona, Operator, Modul_2, Numer_transmisji, "
            "Numer_transmisji_2, Autoryzacje, Statut, Zamknieta, NumerPaczki, Kwota) VALUES "
            "('FIRMA TESTOWA SP. Z O.O.', 'UL. DŁUGA 5', ?, 'UL. ŹRÓDLANA 3, ŁÓDŹ', ?, 'ZA USŁUGI', "
            "'11102010260000042270201111', ?, 'PLN', 'PKO BP', 'ING BANK ŚLĄSKI', 10201026, 10501012, 1, '2026-03-16', "
            "'2026-03-15', 1, ' ', ?, 1, ?, '1', 2, 'R', 0, 0, '03/  ', 1, 1, 0, ?)"));
        for (int n = 1; n <= kNajwiecej; ++n) {
            const qint64 kwota = 100 * (1000 + n);
            const QString odbiorca = QStringLiteral("22105010120000000000%1").arg(n, 6, 10, QLatin1Char('0'));
            const QString podpis = przelewy::KodAutoryzacji(3, QStringLiteral("48213"), n, Kwota::zJednostek(kwota).tekst(2, QLatin1Char('.')),
                                                  QStringLiteral("11102010260000042270201111"), odbiorca, 10201026, 10501012);
            q.reset();
            q.bindAll({QStringLiteral("KONTRAHENT NR %1").arg(n), QStringLiteral("FAKTURA %1/2026").arg(n), odbiorca, n,
                       podpis, kwota});
            q.krok();
        }
        p.CommitTrans();
    }
};

// The first `ile` rows as before their first send: marked, and the columns the send fills
// empty; the others not marked.
void przedPierwszaWysylka(db::Polaczenie& p, int ile) {
    p.wykonaj(QStringLiteral("UPDATE Przelewy SET Numer_transmisji = 0, Klient = NULL, Konto = NULL, Subkonto = NULL,"
                             " Wklad = NULL, NrRach = NULL, Bank_nadawca = 0, Bank_odbiorca = 0,"
                             " Wyslij = (Numer_przelewu <= ?)"),
              {ile});
}

// What the loop knows of a debit account, read once before the first row.
struct Rachunek {
    QString klient, konto, subkonto, wklad;
    QVariant nrRach;
    autoryzacja::ZestawWzorcow osoby;   // the pattern set that applies to the account
};

// The sort code inside an account (characters 3 to 10); -1 when they are not digits.
qint64 bankZRachunku(const QString& rachunek) {
    const QStringView s = QStringView(rachunek).mid(2, 8).trimmed();
    qint64 n = 0;
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
        n = n * 10 + (c.unicode() - '0');
    }
    return s.isEmpty() ? -1 : n;
}

// The signer's number: the first two characters of the code; 0 for an empty code.
int podpisujacy(const QString& kod) { return kod.isEmpty() ? 0 : kod.left(2).trimmed().toInt(); }

bool dozwolone(const QString& tekst) {
    const QString t = tekst.toUpper();
    for (QChar c : t)
        if (!przelewy::DozwoloneZnakiPrzelewu.contains(c)) return false;
    return true;
}

// The place of a column of the query's result, found by its name.
int kolumna(const db::Zapytanie& q, const char* nazwa) {
    for (int i = 0; i < q.liczbaKolumn(); ++i)
        if (q.nazwaKolumny(i).compare(QLatin1String(nazwa), Qt::CaseInsensitive) == 0) return i;
    qFatal("brak kolumny %s", nazwa);
}

// The send's work in plain code: the same query, the same checks of each row, both lines
// appended to byte arrays, one UPDATE a row of the columns the send writes, both files
// written line by line, one transaction. Only the checks and fields these rows reach are
// done (ordinary transfers, no structure, no packages, an operator without rights 19 and
// 20: no tax or insurance check, no standing-order tail, an empty extra-information field).
// Gives the number of transfers written, -1 when a row was refused.
int tejSamejPracy(db::Polaczenie& p, const QString& katalog) {
    const Globalne& g = G();
    QHash<QString, Rachunek> rachunki;
    auto r = p.przygotuj(QStringLiteral(
        "SELECT Rachunek, Klient, Konto, Subkonto, Wklad, NrRach FROM Rachunki WHERE Aktywne = 1 ORDER BY Identyfikator"));
    while (r.krok()) {
        const QString k = r.tekst(0).toCaseFolded();
        if (!rachunki.contains(k))
            rachunki.insert(k, {r.tekst(1), r.tekst(2), r.tekst(3).trimmed(), r.tekst(4), r.wartosc(5),
                                autoryzacja::ZestawDlaRachunku(p, r.wartosc(5))});
    }
    QSet<qint64> banki;
    auto b = p.przygotuj(QStringLiteral("SELECT Numer FROM Banki"));
    while (b.krok()) {
        bool ok = false;
        const qint64 n = b.tekst(0).trimmed().toLongLong(&ok);
        if (ok) banki.insert(n);
    }

    p.BeginTrans();
    auto q = p.przygotuj(przelewy::ZapytanieWysylki);
    auto u = p.przygotuj(QStringLiteral("UPDATE Przelewy SET Klient = ?, Konto = ?, Subkonto = ?, Wklad = ?, NrRach = ?,"
                                        " Bank_nadawca = ?, Bank_odbiorca = ?, Numer_transmisji = -1 WHERE Numer_przelewu = ?"));
    const int kWyslij = kolumna(q, "Wyslij"), kZamknieta = kolumna(q, "Zamknieta"), kOperator = kolumna(q, "Operator"),
              kNadawca = kolumna(q, "Rachunek_nadawcy"), kOdbiorca = kolumna(q, "Rachunek_odbiorcy"),
              kZus = kolumna(q, "Zus"), kNumer = kolumna(q, "Numer_przelewu"), kKwota = kolumna(q, "Kwota"),
              kPodpis1 = kolumna(q, "Podpis_1"), kPodpis2 = kolumna(q, "Podpis_2"),
              kTransmisja = kolumna(q, "Numer_transmisji"), kWyslania = kolumna(q, "Data_wyslania"),
              kPrzygotowania = kolumna(q, "Data_przygotowania"), kWaluta = kolumna(q, "Waluta"),
              kModul = kolumna(q, "Modul_2"), kBank1 = kolumna(q, "Bank_1"), kBank2 = kolumna(q, "Bank_2"),
              kCzas = kolumna(q, "Czas"), kPriorytet = kolumna(q, "Priorytet"), kElixir = kolumna(q, "Elixir");
    const char* nazwyGrup[3][4] = {{"Nazwa_nadawcy_1", "Nazwa_nadawcy_2", "Nazwa_nadawcy_3", "Nazwa_nadawcy_4"},
                                   {"Nazwa_odbiorcy_1", "Nazwa_odbiorcy_2", "Nazwa_odbiorcy_3", "Nazwa_odbiorcy_4"},
                                   {"Tytul_1", "Tytul_2", "Tytul_3", "Tytul_4"}};
    int kGrupy[3][4];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) kGrupy[i][j] = kolumna(q, nazwyGrup[i][j]);

    QFile banku(katalog + QStringLiteral("/petla_banku.bin")), elixir(katalog + QStringLiteral("/petla_elixir.bin"));
    banku.open(QIODevice::WriteOnly | QIODevice::Truncate);
    elixir.open(QIODevice::WriteOnly | QIODevice::Truncate);
    const QString yyyyMMdd = QStringLiteral("yyyyMMdd");
    auto cytat = [](QByteArray& l, QStringView v) {
        l += ",\"";
        dopiszWin1250(l, v);
        l += '"';
    };
    auto liczba = [](QByteArray& l, qint64 n) {
        l += ',';
        l += QByteArray::number(n);
    };
    int zapisane = 0;
    QByteArray l, e;
    while (q.krok()) {
        if (q.liczba(kWyslij) == 0 || q.liczba(kZamknieta) == 0 || q.liczba(kOperator) != g.NumerOperatora) continue;
        const QString nadawca = q.tekst(kNadawca);
        const auto rachunek = rachunki.constFind(nadawca.toCaseFolded());
        if (rachunek == rachunki.cend()) return -1;
        QString odbiorca = q.tekst(kOdbiorca);
        const QString zus = q.tekst(kZus);
        const QChar rodzaj = zus.isEmpty() ? QLatin1Char(' ') : zus.at(0);
        const bool lokataLubWyplata =
            rodzaj == QLatin1Char(przelew::rodzaj::Lokata) || rodzaj == QLatin1Char(przelew::rodzaj::Autowyplata);
        const qint64 bankNadawcy = bankZRachunku(nadawca);
        const qint64 bankOdbiorcy = lokataLubWyplata ? bankNadawcy : bankZRachunku(odbiorca);
        const qint64 numer = q.liczba(kNumer);
        if (bankNadawcy < 0 || bankOdbiorcy < 0 || numer <= 0) return -1;
        if (QStringView(odbiorca).mid(2, 8) == QLatin1String("10101023") && rodzaj != QLatin1Char(przelew::rodzaj::Zus))
            return -1;
        QString grupy[3];
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 4; ++j) grupy[i] += q.tekst(kGrupy[i][j]);
            if (!dozwolone(grupy[i])) return -1;
        }
        if (!lokataLubWyplata) {
            if (!banki.contains(bankOdbiorcy)) return -1;
            const qsizetype kreska = odbiorca.indexOf(QLatin1Char('-'));
            if (kreska >= 0 && kreska != 8) return -1;
        }
        const Kwota kwota = Kwota::zJednostek(q.liczba(kKwota));
        if (kwota <= Kwota()) return -1;

        // Each signer's code computed afresh with the person of the account's set.
        const QString podpis1 = q.tekst(kPodpis1), podpis2 = q.tekst(kPodpis2);
        const int s1 = podpisujacy(podpis1);
        int s2 = podpisujacy(podpis2);
        if (s1 == s2) s2 = 0;
        if (s1 == 0 && s2 == 0) return -1;
        const QString kwota2 = kwota.tekst(2, QLatin1Char('.'));
        const bool podpisy = autoryzacja::PodpisyWystarczajace(rachunek->osoby, s1, s2, [&](int slot) {
            const autoryzacja::OsobaAutoryzujaca* o = autoryzacja::ZnajdzOsobe(rachunek->osoby, slot == 1 ? s1 : s2);
            const QString kod = o && !o->Typx.isEmpty() ? przelewy::KodAutoryzacji(o->Numer, o->sol(), numer, kwota2, nadawca,
                                                                                    odbiorca, bankNadawcy, bankOdbiorcy)
                                                        : QString();
            return (slot == 1 ? podpis1 : podpis2) == kod;
        });
        if (!podpisy) return -1;
        if (q.liczba(kTransmisja) > 0) continue;

        odbiorca.replace(QLatin1Char(','), QLatin1Char(' '));
        const QString wyslania = q.jestNull(kWyslania) ? QString() : DataZISO(q.tekst(kWyslania)).toString(yyyyMMdd);
        const QString przygotowania =
            q.jestNull(kPrzygotowania) ? QString() : DataZISO(q.tekst(kPrzygotowania)).toString(yyyyMMdd);

        // The bank's line: names, titles and bank names in Mazovia, the rest in Windows-1250.
        l.clear();
        dopiszWin1250(l, przelewy::KwotaNaTekst(kwota));
        cytat(l, nadawca);
        cytat(l, odbiorca);
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 4; ++j) l += ",\"" + PoleNaMazovia(q.tekst(kGrupy[i][j]), false) + '"';
        for (int j = 0; j < 4; ++j) l += ",\"" + PoleNaMazovia(q.tekst(kGrupy[2][j]), true) + '"';
        for (const QString* v : {&rachunek->konto, &rachunek->subkonto, &rachunek->klient, &rachunek->wklad}) cytat(l, *v);
        l += ",0,";
        dopiszWin1250(l, wyslania);
        l += ",\"" + QByteArray::number(bankOdbiorcy) + "\",\"" + QByteArray::number(bankNadawcy) + '"';
        cytat(l, q.tekst(kWaluta));
        l += ",\"\",\"\"";
        cytat(l, q.tekst(kModul));
        l += ",\"" + PoleNaMazovia(q.tekst(kBank1), false) + "\",\"" + PoleNaMazovia(q.tekst(kBank2), false) + '"';
        cytat(l, q.tekst(kCzas));
        liczba(l, numer);
        l += ",F,F";
        liczba(l, q.liczba(kPriorytet));
        cytat(l, zus);
        l += q.liczba(kElixir) != 0 ? ",1" : ",0";
        l += ",\"\"";
        cytat(l, podpis1);
        cytat(l, podpis2);
        l += ",\"1\",";
        dopiszWin1250(l, przygotowania);
        l += ",0,T,0,\"\",\"\",\"\"";
        l.replace('\r', QByteArray()).replace('\n', QByteArray());
        l += "\r\n";

        // The ELIXIR-O line: values as stored, in Windows-1250.
        auto czworka = [&](int grupa) {
            e += ",\"";
            for (int j = 0; j < 4; ++j) {
                if (j > 0) e += '|';
                dopiszWin1250(e, q.tekst(kGrupy[grupa][j]));
            }
            e += '"';
        };
        const QByteArray banki2 = ',' + QByteArray::number(bankNadawcy) + ',' + QByteArray::number(bankOdbiorcy);
        e.clear();
        e += rodzaj == QLatin1Char(przelew::rodzaj::Zus) ? "120," : "110,";
        dopiszWin1250(e, wyslania);
        liczba(e, kwota.grosze());
        e += banki2;
        cytat(e, nadawca);
        cytat(e, odbiorca);
        czworka(0);
        czworka(1);
        e += banki2;
        czworka(2);
        e += ",\"\",\"\",\"";
        const QString& tytuly = grupy[2];
        e += rodzaj == QLatin1Char(przelew::rodzaj::UrzadSkarbowy)                  ? "71"
             : tytuly.contains(QLatin1String("/IDC/")) && tytuly.contains(QLatin1String("/VAT/")) &&
                       tytuly.contains(QLatin1String("/INV/"))
                 ? "53"
                 : "51";
        e += "\",\"\"\r\n";

        u.reset();
        u.bindAll({rachunek->klient, rachunek->konto, rachunek->subkonto, rachunek->wklad, rachunek->nrRach, bankNadawcy,
                   bankOdbiorcy, numer});
        u.krok();
        banku.write(l);
        elixir.write(e);
        ++zapisane;
    }
    banku.close();
    elixir.close();
    p.CommitTrans();
    return zapisane;
}

const QString kWynikWysylki = QStringLiteral(
    "SELECT Numer_przelewu, Klient, Konto, Subkonto, Wklad, NrRach, Bank_nadawca, Bank_odbiorca, Numer_transmisji "
    "FROM Przelewy ORDER BY Numer_przelewu");

void BM_PlikPrzelewow(benchmark::State& stan) {
    static Srodowisko srodowisko;
    const int ile = static_cast<int>(stan.range(0));
    db::Polaczenie& p = db::Env().dbBaza();
    const QString katalog = srodowisko.katalog.path();
    const QString petlaBanku = katalog + QStringLiteral("/petla_banku.bin"), petlaElixir = katalog + QStringLiteral("/petla_elixir.bin");
    std::vector<double> czasyPliku, czasyPetli, cpuPliku, cpuPetli;
    bool plikPierwszy = true;
    for (auto _ : stan) {
        QByteArray wiersze[2];
        QString poczatek[2];
        for (int k = 0; k < 2; ++k) {
            const bool plik = (k == 0) == plikPierwszy;
            stan.PauseTiming();
            przedPierwszaWysylka(p, ile);
            G().LiczbaPrzelewowDoWyslania = 0;
            db::Recordset rs;
            stan.ResumeTiming();
            const auto t = std::chrono::steady_clock::now();
            const double c = bench::czasCpu();
            int zapisane = 0;
            if (plik) {
                przelewy::PrzygotujPrzelewy(p, rs);
                zapisane = G().LiczbaPrzelewowDoWyslania;
            } else {
                zapisane = tejSamejPracy(p, katalog);
            }
            (plik ? cpuPliku : cpuPetli).push_back(bench::czasCpu() - c);
            (plik ? czasyPliku : czasyPetli).push_back(sekundyOd(t));
            stan.PauseTiming();
            rs.Close();
            if (zapisane != ile) {
                stan.SkipWithError(plik ? "nie wszystkie przelewy zapisane" : "pętla nie zapisała wszystkich");
                return;   // a skipped benchmark's timing is not resumed
            }
            wiersze[plik] = bench::odciskWierszy(p, kWynikWysylki);
            poczatek[plik] = bench::poczatekWierszy(p, kWynikWysylki);
            stan.ResumeTiming();
        }
        plikPierwszy = !plikPierwszy;
        stan.PauseTiming();
        const QString plikBanku = przelewy::PlikPrzelewowDlaBanku(G().PlikNaDyskietke), plikElixir = przelewy::PlikElixirWysylki();
        const bool takieWiersze = bench::takSamo(stan, wiersze[1], wiersze[0], "inne wiersze niż w pętli");
        const bool takiBanku = takieWiersze && bench::takSamo(stan, bench::odciskPliku(petlaBanku), bench::odciskPliku(plikBanku), "inny plik banku");
        const bool takiElixir = takiBanku && bench::takSamo(stan, bench::odciskPliku(petlaElixir), bench::odciskPliku(plikElixir), "inny plik ELIXIR");
        if (!takieWiersze) qWarning("program:\n%s\npętla:\n%s", qPrintable(poczatek[1]), qPrintable(poczatek[0]));
        else if (!takiBanku) bench::pokazRoznicePlikow(plikBanku, petlaBanku);
        else if (!takiElixir) bench::pokazRoznicePlikow(plikElixir, petlaElixir);
        if (!takiElixir) return;
        stan.ResumeTiming();
    }
    stan.counters["stosunek"] = mediana(czasyPliku) / mediana(czasyPetli);
    stan.counters["stosunek_cpu"] = mediana(cpuPliku) / mediana(cpuPetli);
    stan.counters["przelewow_na_s"] = ile / mediana(czasyPliku);
    stan.counters["ms_plik"] = mediana(czasyPliku) * 1000;
    stan.counters["ms_petla"] = mediana(czasyPetli) * 1000;
}
BENCHMARK(BM_PlikPrzelewow)->Arg(3000)->Arg(10000)->Arg(kNajwiecej)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
