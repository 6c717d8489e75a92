// An account's deletion (UsunRachunek) and the accounts import's move of its history to a
// new internal number (AktualizujSaldaIban, then the portions as the answer's processing
// runs them), each with a large history, while another terminal takes a transfer number
// and saves a transfer every 50 ms, beside:
//   podloga        the same path's work without the stamps: the same first transaction and
//                  the same portions (sized by their own time) on a copy whose Wyciagi has
//                  no triggers, writing no stamp;
//   jedna          the write in one transaction: the deletion as it was, every row stamped
//                  by the delete trigger; the move with its portions as savepoints of the
//                  import's transaction, as the move was;
//   jedna-podloga  the same one transaction on the copy without triggers.
// and a reduction of the booked operations of nine tenths of the days (about as many rows as
// the account has), beside the same other terminal:
//   redukcja          the program's: its transaction (journal line, the period recorded),
//                     then the period's rows in portions (DokonczUsuwanieHistorii), each
//                     stamping its days once;
//   redukcja-podloga  its floor: the same transaction and portions, sized by the same rule,
//                     on the copy without triggers, each portion a plain deletion of rows
//                     found by seeks in the index on (NrRach, Data_ksiegowania), no stamp;
//   redukcja-jedna    the reduction as it was, one transaction, every row stamped by the
//                     delete trigger.
// The move's ways are named przeniesienie, przeniesienie-podloga and so on.
//
//   bench_account_deletion [operations of the account = 1000000] [pairs = 1]
//                          [cases = program,podloga,jedna,jedna-podloga,redukcja,redukcja-podloga,redukcja-jedna,
//                                   przeniesienie,przeniesienie-podloga,przeniesienie-jedna,przeniesienie-jedna-podloga]
//                          [rows of a portion = by time]
//
// The account has `operations` rows, 500 a day; ten others a hundredth as many each. Every
// run takes a fresh copy of its database; the rows left in Wyciagi are compared between
// the first run of a write (the account's deletion, the reduction, the move) and every other
// way of it. Printed for each run: wall and CPU seconds, the other terminal's steps, their
// median and longest time, those over 1 s, and its failures.
#include "accounts/UsuniecieRachunku.h"
#include "answers/SaldaIban.h"
#include "common/Dziennik.h"
#include "db/EnvTQ.h"
#include "db/PorcjeZapisu.h"
#include "db/PunktPrzerwania.h"
#include "db/Transakcja.h"
#include "db/UsuwanieHistorii.h"
#include "transfers/Numeracja.h"
#include "NowaBaza.h"
#include "PlikRachunkow.h"
#include "Porownanie.h"
#include "Terminal.h"
#include "WstawWiersz.h"

#include <QCoreApplication>
#include <QDir>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace klient;

namespace {

constexpr const char* kRachunek = "11102010260000042270201111";

void rachunek(db::Polaczenie& p, qint64 nrRach, const QString& numer) {
    test::WstawWiersz(p, QStringLiteral("Rachunki"),
                      {{"NrRach", nrRach}, {"Rachunek", numer}, {"Identyfikator", QStringLiteral("R%1").arg(nrRach)},
                       {"Waluta", QStringLiteral("PLN")}, {"Modul", QStringLiteral("R")}});
    test::WstawWiersz(p, QStringLiteral("RachunkiDostepne"), {{"NrRach", nrRach}, {"Numer", 1}});
}

struct Bazy {
    QTemporaryDir katalog;
    QString nowa, podloga;
    QString sciezka(const QString& n) const { return katalog.path() + QLatin1Char('/') + n; }
};

void przygotuj(Bazy& b, int operacji) {
    b.nowa = b.sciezka(QStringLiteral("baza.db"));
    b.podloga = b.sciezka(QStringLiteral("podloga.db"));
    {
        db::Polaczenie p;
        bench::nowaBaza(p, b.nowa);
        db::Transakcja t(p);
        p.wykonaj(QStringLiteral("INSERT INTO Ostatni_Nr_Przelewu (Przelew, Zlecenie, Kontrahent) VALUES (0, 0, 0)"));
        rachunek(p, 1, QLatin1String(kRachunek));
        bench::wstawHistorie(p, 1, QLatin1String(kRachunek), operacji, 500);
        for (int r = 1001; r <= 1010; ++r) {
            const QString numer = QStringLiteral("2210201026000004227020%1").arg(r);
            rachunek(p, r, numer);
            bench::wstawHistorie(p, r, numer, operacji / 100, 5);
        }
        t.zatwierdz();
    }
    QFile::copy(b.nowa, b.podloga);
    db::Polaczenie p;
    p.otworz(b.podloga, "klucz");
    bench::bezWyzwalaczy(p, QStringLiteral("Wyciagi"));
}

// The other terminal, in a process of its own: a transfer number, then a transfer saved in
// a transaction of its own, every 50 ms until `stop` is readable. Writes the microseconds
// of each step (0 before a failed one).
int terminal(const QString& plik, const QString& wyjscie, int stop, int gotowy) {
    bench::Terminal t(plik, wyjscie);
    if (!t.otwarty()) return 2;
    (void)::write(gotowy, "g", 1);
    ::fcntl(stop, F_SETFL, O_NONBLOCK);
    char c;
    while (::read(stop, &c, 1) < 0) {
        const qint64 t0 = bench::mikrosekundy();
        bool zrobiony = false;
        try {
            const int n = przelewy::DajNumerPrzelewu(t.p);
            if (n > 0) {
                db::wTransakcji(t.p, [&] {
                    test::WstawWiersz(t.p, QStringLiteral("Przelewy"),
                                      {{"Numer_przelewu", n}, {"NrRach", 1001}, {"Kwota", 100},
                                       {"Tytul_1", QStringLiteral("FAKTURA %1").arg(n)}});
                });
                zrobiony = true;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "terminal: %s\n", e.what());
        }
        t.out << (zrobiony ? "" : "0 ") << (bench::mikrosekundy() - t0) << '\n';
        t.out.flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

struct Wynik {
    double sciana = 0, cpu = 0;
    std::vector<double> kroki;   // the other terminal's steps, ms
    int bledy = 0;
    int porcji = 0;   // the portions committed
    QByteArray wiersze;
};

Wynik przebieg(const Bazy& b, const QString& wzor, const std::function<void(db::Polaczenie&)>& praca) {
    const QString katalog = b.sciezka(QStringLiteral("przebieg"));
    QDir(katalog).removeRecursively();
    QDir().mkpath(katalog);
    const QString plik = katalog + QStringLiteral("/tqklient.mdb");
    QFile::copy(wzor, plik);
    const QString wyjscie = katalog + QStringLiteral("/terminal.txt");
    int stop[2], gotowy[2];
    if (::pipe(stop) != 0 || ::pipe(gotowy) != 0) std::exit(3);
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(stop[1]);
        _exit(terminal(plik, wyjscie, stop[0], gotowy[1]));
    }
    ::close(stop[0]);
    char c;
    (void)::read(gotowy[0], &c, 1);
    Wynik w;
    {
        db::Env().ustawBaze(plik, "klucz");
        G().KatalogProgramu = katalog;
        db::Polaczenie& p = db::Env().dbBaza();
        p.wartosc(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        db::ustawAkcjePunktu("porcja-zapisu-zatwierdzona", [&w] { ++w.porcji; });
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = bench::czasCpu();
        praca(p);
        w.cpu = bench::czasCpu() - c0;
        w.sciana = bench::sekundyOd(t0);
        db::ustawAkcjePunktu("porcja-zapisu-zatwierdzona", {});
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        (void)::write(stop[1], "s", 1);
        int stan = 0;
        ::waitpid(pid, &stan, 0);
        w.wiersze = bench::odciskWierszy(p, QStringLiteral("SELECT * FROM Wyciagi ORDER BY Numer"));
        db::Env().reset();
    }
    for (int f : {stop[1], gotowy[0], gotowy[1]}) ::close(f);
    QFile f(wyjscie);
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& linia : f.readAll().split('\n')) {
            if (linia.isEmpty()) continue;
            const QList<QByteArray> pola = linia.split(' ');
            if (pola.size() == 2) ++w.bledy;
            w.kroki.push_back(pola.last().toDouble() / 1000.0);
        }
    QDir(katalog).removeRecursively();
    return w;
}

void drukuj(const char* nazwa, const Wynik& w) {
    std::vector<double> k = w.kroki;
    std::sort(k.begin(), k.end());
    double obciazenie = 0;
    ::getloadavg(&obciazenie, 1);
    std::printf("%-27s obciazenie %5.1f  %7.2f s (cpu %7.2f)  porcji %4d  krokow %4zu, mediana %7.1f ms, 90%% %7.1f ms, "
                "najdluzej %8.1f ms, ponad 1 s %ld, bledy %d\n",
                nazwa, obciazenie, w.sciana, w.cpu, w.porcji, k.size(), k.empty() ? 0.0 : bench::mediana(k),
                k.empty() ? 0.0 : k[k.size() * 9 / 10], k.empty() ? 0.0 : k.back(),
                static_cast<long>(k.end() - std::upper_bound(k.begin(), k.end(), 1000.0)), w.bledy);
    std::fflush(stdout);
}

// The account's deletion as it was: one transaction.
void jednaTransakcja(db::Polaczenie& p) {
    const QVariantList r{QLatin1String(kRachunek)};
    db::Transakcja t(p);
    p.wykonaj(QStringLiteral("DELETE FROM Wyciagi WHERE Rachunek = ?"), r);
    p.wykonaj(QStringLiteral("DELETE FROM Biezace WHERE Rachunek = ?"), r);
    p.wykonaj(QStringLiteral("DELETE FROM RachunkiDostepne WHERE NrRach = 1"));
    p.wykonaj(QStringLiteral("DELETE FROM Rachunki WHERE NrRach = 1"));
    Do_Dziennika(QStringLiteral("Usunięcie rachunku ") + QLatin1String(kRachunek));
    t.zatwierdz();
}

// The same portions as the program's, sized by their own time, without stamps: each reads
// the first record (`rekord`: its values are the parameters ?1 on, the portion's rows the
// next one), writes with `zapis`, and takes the record away (`zdejmij`, by the record's
// first value) once it finds fewer rows.
void porcjeBezStempli(db::Polaczenie& p, const QString& rekord, const QString& zapis, const QString& zdejmij) {
    db::WPorcjach(p, [&](int wierszy) {
        db::Zapytanie z = p.przygotuj(rekord);
        if (!z.krok()) return false;
        QVariantList parametry;
        for (int c = 0; c < z.liczbaKolumn(); ++c) parametry << z.wartosc(c);
        z = {};
        parametry << wierszy;
        if (p.wykonaj(zapis, parametry) < wierszy) p.wykonaj(zdejmij, {parametry.first()});
        return true;
    });
}

// The deletion's path without its stamps: its first transaction, then the same portions
// deleting the rows with a plain statement.
void bezStempli(db::Polaczenie& p) {
    const QString r = QLatin1String(kRachunek);
    {
        db::Transakcja t(p);
        Do_Dziennika(QStringLiteral("Usunięcie rachunku ") + r);
        db::OznaczHistorieDoUsuniecia(p, r);
        p.wykonaj(QStringLiteral("DELETE FROM Biezace WHERE Rachunek = ?"), {r});
        p.wykonaj(QStringLiteral("DELETE FROM RachunkiDostepne WHERE NrRach = 1"));
        p.wykonaj(QStringLiteral("DELETE FROM Rachunki WHERE NrRach = 1"));
        t.zatwierdz();
    }
    porcjeBezStempli(p, QStringLiteral("SELECT Rachunek, DoNumeru FROM RachunkiUsuwane ORDER BY rowid LIMIT 1"),
                     QStringLiteral("DELETE FROM Wyciagi WHERE Numer IN (SELECT Numer FROM Wyciagi "
                                    "WHERE Rachunek = ?1 AND +Numer <= ?2 LIMIT ?3)"),
                     QStringLiteral("DELETE FROM RachunkiUsuwane WHERE Rachunek = ?"));
}

// The accounts import of `plik` (the answer's first step); with `przeniesienie`, the move it
// records done inside its transaction (the portions savepoints without pauses), as the
// import did before.
void importRachunkow(db::Polaczenie& p, const QString& plik, bool przeniesienie = false) {
    zwrotne::Postep postep;
    zwrotne::StanObrobki s(p, postep);
    db::wTransakcji(p, [&] {
        zwrotne::AktualizujSaldaIban(s, plik);
        if (przeniesienie) db::DokonczUsuwanieHistorii(p);
    });
}

// The move's path without its stamps: the import, then the same portions moving the rows
// with a plain statement.
void przeniesienieBezStempli(db::Polaczenie& p, const QString& plik) {
    importRachunkow(p, plik);
    porcjeBezStempli(p, QStringLiteral("SELECT rowid, Z, DoNumeru, Na FROM WyciagiPrzenoszone ORDER BY rowid LIMIT 1"),
                     QStringLiteral("UPDATE Wyciagi SET NrRach = ?4 WHERE Numer IN (SELECT Numer FROM Wyciagi "
                                    "WHERE NrRach = ?2 AND +Numer <= ?3 LIMIT ?5)"),
                     QStringLiteral("DELETE FROM WyciagiPrzenoszone WHERE rowid = ?"));
}

// The move in one transaction without triggers: its plain statements.
void przeniesienieJednaPodloga(db::Polaczenie& p) {
    db::wTransakcji(p, [&] {
        for (const char* t : {"Autoryzacje", "Wyciagi", "Przelewy", "Rachunki"})
            p.wykonaj(QStringLiteral("UPDATE %1 SET NrRach = 2 WHERE NrRach = 1").arg(QLatin1String(t)));
    });
}

// The reduction's cutoff: nine tenths of the history's days.
QDate ciecieRedukcji(int operacji) { return QDate(2020, 1, 1).addDays(operacji / 500 * 9 / 10); }

// The reduction's transaction: its journal line and its period recorded.
void oznaczRedukcje(db::Polaczenie& p, QDate do_) {
    db::Transakcja t(p);
    Do_Dziennika(QStringLiteral("Usunięcie historii rachunków do dnia ") + do_.toString(Qt::ISODate));
    db::OznaczRedukcjeHistorii(p, do_);
    t.zatwierdz();
}

// The program's reduction of the booked operations: its transaction, then the portions.
void redukcja(db::Polaczenie& p, QDate do_) {
    oznaczRedukcje(p, do_);
    db::DokonczUsuwanieHistorii(p);
}

// The same without the stamps: the same transaction, then portions of a plain deletion of
// the period's rows up to the recorded counter, found account by account in the index on
// (NrRach, Data_ksiegowania).
void redukcjaBezStempli(db::Polaczenie& p, QDate do_) {
    oznaczRedukcje(p, do_);
    db::WPorcjach(p, [&](int wierszy) {
        const QVariant doNumeru = p.wartosc(QStringLiteral("SELECT DoNumeru FROM WyciagiRedukowane"));
        const int usuniete = p.wykonaj(
            QStringLiteral("DELETE FROM Wyciagi WHERE Numer IN (SELECT Numer FROM Wyciagi WHERE NrRach IN "
                           "(SELECT NrRach FROM Rachunki) AND Data_ksiegowania <= ?1 AND +Numer <= ?2 LIMIT ?3)"),
            {do_, doNumeru, wierszy});
        if (usuniete == wierszy) return true;
        p.wykonaj(QStringLiteral("DELETE FROM WyciagiRedukowane"));
        return false;
    });
}

// The reduction as it was: one transaction, every row stamped by the delete trigger.
void redukcjaJednaTransakcja(db::Polaczenie& p, QDate do_) {
    db::Transakcja t(p);
    Do_Dziennika(QStringLiteral("Usunięcie historii rachunków do dnia ") + do_.toString(Qt::ISODate));
    p.wykonaj(QStringLiteral("DELETE FROM Wyciagi WHERE Data_ksiegowania <= ?"), {do_});
    t.zatwierdz();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bench::Argumenty a(argc, argv, 1000000, 1,
                             "program,podloga,jedna,jedna-podloga,redukcja,redukcja-podloga,redukcja-jedna,"
                             "przeniesienie,przeniesienie-podloga,przeniesienie-jedna,przeniesienie-jedna-podloga");
    if (argc > 4) db::ustawPorcjeZapisu(std::atoi(argv[4]));
    Bazy b;
    const auto t = std::chrono::steady_clock::now();
    przygotuj(b, a.operacji);
    const QDate ciecie = ciecieRedukcji(a.operacji);
    qint64 redukowanych = 0;
    {
        db::Polaczenie p;
        p.otworz(b.nowa, "klucz");
        redukowanych = p.wartosc(QStringLiteral("SELECT COUNT(*) FROM Wyciagi WHERE Data_ksiegowania <= ?"), {ciecie}).toLongLong();
    }
    std::printf("rachunek z %d operacjami (i %d innych), przygotowany w %.1f s; redukcja do %s: %lld operacji\n", a.operacji,
                a.operacji / 10, bench::sekundyOd(t), qPrintable(ciecie.toString(Qt::ISODate)),
                static_cast<long long>(redukowanych));
    const QString plik = b.sciezka(QStringLiteral("rachiban.lrq"));
    bench::plikRachunkow(plik, QLatin1String(kRachunek), 2);
    struct Przypadek {
        const char* nazwa;
        const char* zapis;   // the ways of one write leave the same rows
        const QString& wzor;
        std::function<void(db::Polaczenie&)> praca;
    };
    const Przypadek wszystkie[] = {
        {"program", "usuniecie", b.nowa, [](db::Polaczenie& p) { rachunki::UsunRachunek(p, QLatin1String(kRachunek), 1); }},
        {"podloga", "usuniecie", b.podloga, bezStempli},
        {"jedna", "usuniecie", b.nowa, jednaTransakcja},
        {"jedna-podloga", "usuniecie", b.podloga, jednaTransakcja},
        {"redukcja", "redukcja", b.nowa, [ciecie](db::Polaczenie& p) { redukcja(p, ciecie); }},
        {"redukcja-podloga", "redukcja", b.podloga, [ciecie](db::Polaczenie& p) { redukcjaBezStempli(p, ciecie); }},
        {"redukcja-jedna", "redukcja", b.nowa, [ciecie](db::Polaczenie& p) { redukcjaJednaTransakcja(p, ciecie); }},
        {"przeniesienie", "przeniesienie", b.nowa,
         [&](db::Polaczenie& p) {
             importRachunkow(p, plik);
             db::DokonczUsuwanieHistorii(p);
         }},
        {"przeniesienie-podloga", "przeniesienie", b.podloga, [&](db::Polaczenie& p) { przeniesienieBezStempli(p, plik); }},
        {"przeniesienie-jedna", "przeniesienie", b.nowa, [&](db::Polaczenie& p) { importRachunkow(p, plik, true); }},
        {"przeniesienie-jedna-podloga", "przeniesienie", b.podloga, przeniesienieJednaPodloga},
    };
    std::map<QByteArray, QByteArray> wzorWierszy;
    for (int i = 0; i < a.par; ++i)
        for (const Przypadek& c : wszystkie) {
            if (!a.przypadki.contains(QLatin1String(c.nazwa))) continue;
            const Wynik w = przebieg(b, c.wzor, c.praca);
            QByteArray& wzor = wzorWierszy[c.zapis];
            if (wzor.isEmpty()) wzor = w.wiersze;
            if (w.wiersze != wzor) std::printf("%s: zostawil inne wiersze niz pierwszy przebieg\n", c.nazwa);
            drukuj(c.nazwa, w);
        }
    return 0;
}
