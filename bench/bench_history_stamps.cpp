// What the stamps of changed days (ZmianyWyciagow) cost the writers of many booked
// operations: the answer's history booked (Aktualizujwyciagi2), an account's history moved
// by the accounts import (AktualizujSaldaIban renumbering it) and the reduction
// (UsunHistorie). Each against its floor, the same work in a copy of the same database
// whose table has no triggers and which writes no stamps: the booking the same import, the
// move and the reduction their plain statements. The move and the reduction also against
// the stamps as they were before (every row stamped by a trigger, the plain statements).
//
// Every run takes a fresh copy of its database; the runs of one case alternate, floor and
// program (and the old way), the order swapped every pair. Before a ratio is printed the
// rows the program and the floor left in `Wyciagi` are compared.
//
//   bench_history_stamps [operations of the moved account = 1000000] [pairs = 3]
//                        [cases = ksiegowanie,przeniesienie,redukcja,redukcja-dnia]
//
// Printed for each case: the medians of the wall and CPU seconds of each way, the
// program's medians over the floor's, and every pair's CPU ratio.
#include "answers/Historia.h"
#include "answers/SaldaIban.h"
#include "db/Polaczenie.h"
#include "db/Redukcja.h"
#include "db/Transakcja.h"
#include "db/UsuwanieHistorii.h"
#include "NowaBaza.h"
#include "PlikHistorii.h"
#include "PlikRachunkow.h"
#include "Porownanie.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

using namespace klient;

namespace {

constexpr const char* kRachunek = "11102010260000042270201111";
constexpr int kLiniiOdpowiedzi = 100000;
const QDate kPoczatek(2020, 1, 1);

struct Bazy {
    QTemporaryDir katalog;
    QString nowa, podloga, dawna;   // the current schema; no triggers; the stamps' first triggers
    QString plikOdpowiedzi, plikRachunkow;
    QDate srodek, pierwszyDzien;    // the reduction's cut-offs
    QString sciezka(const QString& n) const { return katalog.path() + QLatin1Char('/') + n; }
};

// The triggers the stamps had when every row was stamped (the migration stopped there).
QStringList wyzwalaczeDawne(const QString& katalog) {
    db::Polaczenie p;
    p.otworz(katalog + QStringLiteral("/dawne.db"), "klucz", true);
    db::ZalozBaze(p);
    db::NaprawBaze(p);
    db::AktualizujWersje(p, [](const QString&) {}, 122);
    QStringList w;
    db::Zapytanie z = p.przygotuj(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'Wyciagi'"));
    while (z.krok()) w << z.tekst(0);
    return w;
}

void przygotuj(Bazy& b, int operacji) {
    zwrotne::Postep postep;
    const QString baza = b.sciezka(QStringLiteral("baza.db"));
    {
        db::Polaczenie p;
        bench::nowaBaza(p, baza);
        // The moved account (number 1), 500 operations a day, and ten others with a tenth as
        // many over the same days.
        b.plikRachunkow = b.sciezka(QStringLiteral("rachiban.lrq"));
        bench::plikRachunkow(b.plikRachunkow, QLatin1String(kRachunek), 1);
        zwrotne::StanObrobki s(p, postep);
        {
            db::Transakcja t(p);
            zwrotne::AktualizujSaldaIban(s, b.plikRachunkow);
            bench::wstawHistorie(p, 1, QLatin1String(kRachunek), operacji, 500, kPoczatek);
            for (int r = 1001; r <= 1010; ++r) bench::wstawHistorie(p, r, QLatin1String(kRachunek), operacji / 100, 5, kPoczatek);
            t.zatwierdz();
        }
        bench::plikRachunkow(b.plikRachunkow, QLatin1String(kRachunek), 2);
    }
    b.srodek = kPoczatek.addDays(operacji / 1000);
    b.pierwszyDzien = kPoczatek;
    b.plikOdpowiedzi = bench::plikHistorii(b.katalog.path(), kLiniiOdpowiedzi, 101);

    b.nowa = baza;
    b.podloga = b.sciezka(QStringLiteral("podloga.db"));
    b.dawna = b.sciezka(QStringLiteral("dawna.db"));
    QFile::copy(baza, b.podloga);
    QFile::copy(baza, b.dawna);
    {
        db::Polaczenie p;
        p.otworz(b.podloga, "klucz");
        bench::bezWyzwalaczy(p, QStringLiteral("Wyciagi"));
    }
    {
        const QStringList dawne = wyzwalaczeDawne(b.katalog.path());
        db::Polaczenie p;
        p.otworz(b.dawna, "klucz");
        bench::bezWyzwalaczy(p, QStringLiteral("Wyciagi"));
        for (const QString& sql : dawne) p.wykonaj(sql);
    }
}

struct Pomiar {
    double sciana = 0, cpu = 0;
    QByteArray wiersze;   // a digest of Wyciagi afterwards
};

// One run of `praca` on a fresh copy of `wzor`.
Pomiar przebieg(const Bazy& b, const QString& wzor, const std::function<void(db::Polaczenie&)>& praca) {
    const QString plik = b.sciezka(QStringLiteral("przebieg.db"));
    QFile::remove(plik);
    QFile::copy(wzor, plik);
    Pomiar m;
    {
        db::Polaczenie p;
        p.otworz(plik, "klucz");
        p.wartosc(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = bench::czasCpu();
        praca(p);
        m.cpu = bench::czasCpu() - c0;
        m.sciana = bench::sekundyOd(t0);
        m.wiersze = bench::odciskWierszy(p, QStringLiteral("SELECT * FROM Wyciagi ORDER BY Numer"));
    }
    QFile::remove(plik);
    return m;
}

struct Przypadek {
    const char* nazwa;
    std::function<void(db::Polaczenie&)> program, podloga, dawny;   // dawny: none where the code did not change
};

void porownaj(const Bazy& b, const Przypadek& c, int par) {
    std::vector<double> sP, cP, sF, cF, sD, cD, pary;
    for (int i = 0; i < par; ++i) {
        Pomiar f, p;
        if (i % 2 == 0) {
            f = przebieg(b, b.podloga, c.podloga);
            p = przebieg(b, b.nowa, c.program);
        } else {
            p = przebieg(b, b.nowa, c.program);
            f = przebieg(b, b.podloga, c.podloga);
        }
        if (p.wiersze != f.wiersze) {
            std::printf("%s: program i podłoga zostawiły inne wiersze\n", c.nazwa);
            return;
        }
        sP.push_back(p.sciana), cP.push_back(p.cpu), sF.push_back(f.sciana), cF.push_back(f.cpu);
        pary.push_back(p.cpu / f.cpu);
        if (c.dawny) {
            const Pomiar d = przebieg(b, b.dawna, c.dawny);
            sD.push_back(d.sciana), cD.push_back(d.cpu);
        }
    }
    using bench::mediana;
    std::printf("%-15s floor %7.2f s (cpu %7.2f)  program %7.2f s (cpu %7.2f)  x floor %.2f (cpu %.2f)", c.nazwa,
                mediana(sF), mediana(cF), mediana(sP), mediana(cP), mediana(sP) / mediana(sF), mediana(cP) / mediana(cF));
    if (!sD.empty())
        std::printf("  old %7.2f s (cpu %7.2f) x floor %.2f (cpu %.2f)", mediana(sD), mediana(cD), mediana(sD) / mediana(sF),
                    mediana(cD) / mediana(cF));
    std::printf("\n    pairs (cpu):");
    for (const double r : pary) std::printf(" %.2f", r);
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bench::Argumenty a(argc, argv, 1000000, 3, "ksiegowanie,przeniesienie,redukcja,redukcja-dnia");
    const int operacji = a.operacji;
    Bazy b;
    const auto t = std::chrono::steady_clock::now();
    przygotuj(b, operacji);
    std::printf("konto z %d operacjami (i %d innych), przygotowane w %.1f s\n", operacji, operacji / 10, bench::sekundyOd(t));

    zwrotne::Postep postep;
    const auto ksiegowanie = [&](db::Polaczenie& p) {
        zwrotne::StanObrobki s(p, postep);
        s.numerTransmisji = 1;
        s.celPostepu = 85;
        db::wTransakcji(p, [&] { zwrotne::Aktualizujwyciagi2(s, b.plikOdpowiedzi); });
    };
    // The import records the move; its portions, inside the same transaction here, are
    // savepoints without pauses: the stamps' cost alone (bench_account_deletion measures the
    // portions beside another terminal).
    const auto przeniesienie = [&](db::Polaczenie& p) {
        zwrotne::StanObrobki s(p, postep);
        db::wTransakcji(p, [&] {
            zwrotne::AktualizujSaldaIban(s, b.plikRachunkow);
            db::DokonczUsuwanieHistorii(p);
        });
    };
    const auto przeniesieniePlain = [](db::Polaczenie& p) {
        db::wTransakcji(p, [&] {
            for (const char* t : {"Autoryzacje", "Wyciagi", "Przelewy"})
                p.wykonaj(QStringLiteral("UPDATE %1 SET NrRach = ? WHERE NrRach = ?").arg(QLatin1String(t)), {2, 1});
        });
    };
    const auto redukcja = [](QDate do_) {
        return [do_](db::Polaczenie& p) { db::wTransakcji(p, [&] { db::UsunHistorie(p, do_); }); };
    };
    const auto redukcjaPlain = [](QDate do_) {
        return [do_](db::Polaczenie& p) {
            db::wTransakcji(p, [&] { p.wykonaj(QStringLiteral("DELETE FROM Wyciagi WHERE Data_ksiegowania <= ?"), {do_}); });
        };
    };
    const Przypadek wszystkie[] = {
        {"ksiegowanie", ksiegowanie, ksiegowanie, {}},
        {"przeniesienie", przeniesienie, przeniesieniePlain, przeniesieniePlain},
        {"redukcja", redukcja(b.srodek), redukcjaPlain(b.srodek), redukcjaPlain(b.srodek)},
        {"redukcja-dnia", redukcja(b.pierwszyDzien), redukcjaPlain(b.pierwszyDzien), redukcjaPlain(b.pierwszyDzien)},
    };
    for (const Przypadek& c : wszystkie)
        if (a.przypadki.contains(QLatin1String(c.nazwa))) porownaj(b, c, a.par);
    return 0;
}
