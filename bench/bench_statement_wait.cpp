// How long another terminal waits for a transfer number while a batch statement file of a
// large account is written. One account of many operations (1,200,000 by default); a second
// process on the same database file, with its own connection, takes a transfer number every
// 10 ms for as long as the batch runs, and notes how long each taking took. Every batch
// (MT940, SIMP, ELIXIR-O of the mass payments) runs twice: as it reads, in pieces that let the
// database go between them, and with the whole account in one piece (the read lock held for
// the whole file, as the batch MT940 read before).
//
//     bench_statement_wait [operations, default 1200000] [batches, default MT940,SIMP,ELIXIR]
//                          [writers, default numery] [whole, default 1: also the whole account in one piece]
//                          [pairs, default 1] [memory, default obie: brak, sterta, strony or obie]
//                          [replacements' memory in MB, default the program's 32]
//
// The other terminal, each step every 10 ms: "numery" takes a transfer number; "przelewy" takes
// a number and saves a transfer with it; "ksiegowania" books an operation into the same
// account (the last day of the range); "tytul" changes the title of one of the account's
// operations, chosen at random, every 2 s (the steps between only sleep). "terminal" does what
// another terminal does, a step every 50 ms: the booking of one operation of the account on the
// range's last day through the answer's processing of the bank's history (which reads the day's
// stored rows first), a transfer saved as the program copies one (a number taken, the copy
// written), and every tenth step a title of a random operation of the account changed.
// "zmiany" changes the title of a random operation of the account at every step, the steps
// 10 to 50 ms apart (drawn at random): the batch reads pieces again all the while, and the
// replacements it keeps grow past its memory into their work file.
//
// Pairs: the batch alone, then beside the writer, that many times in turn (each ratio is of
// the run beside the writer and the run alone just before it). Memory: how the process keeps
// the engine's page memory (db::UstawPamiecSilnika): "brak" the allocator's defaults, "sterta"
// the heap kept, "strony" each connection's page cache in one kept block, "obie" both (the
// program's setting).
//
// Batches: any of MT940, SIMP, ELIXIR, and PISARZ (no batch: the other terminal alone for 5 s,
// the floor of its waits). Prints for each run: the batch's time with the other terminal and alone,
// the pages its connection read from the file (beside and alone: what the other terminal's
// commits made it read again, and the pieces read again), the numbers taken,
// the median, 99th percentile and longest wait, the waits over 250 ms and over 1 s, the takings
// that failed, and the batch process's peak memory; then the largest the work file of the
// replacements kept grew to (sampled every millisecond) beside the largest file the batch wrote.
#include "answers/Historia.h"
#include "common/base/Formatowanie.h"
#include "common/base/StronyKodowe.h"
#include "common/base/Globalne.h"
#include "db/EnvTQ.h"
#include "db/Kursor.h"
#include "db/PamiecSilnika.h"
#include "db/Polaczenie.h"
#include "db/Transakcja.h"
#include "db/Recordset.h"
#include "statements/PlikSimp.h"
#include "statements/WyciagiWszystkich.h"
#include "transfers/KopiaPrzelewu.h"
#include "transfers/Numeracja.h"
#include "NowaBaza.h"
#include "Porownanie.h"
#include "Terminal.h"
#include "WstawWiersz.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace klient;
using namespace klient::wyciagi;

namespace {

const QDate kOd(2026, 1, 1), kDo(2026, 12, 31), kDzis(2027, 1, 15);

using bench::mikrosekundy;

void przygotuj(const QString& katalog, int ile) {
    bench::nowaBazaWspolna(katalog);
    db::Polaczenie& p = db::Env().dbBaza();
    p.wykonaj(QStringLiteral("INSERT INTO Ostatni_Nr_Przelewu (Przelew, Zlecenie, Kontrahent) VALUES (0, 0, 0)"));
    p.BeginTrans();
    p.wykonaj(QStringLiteral(
        "INSERT INTO Rachunki (NrRach, Rachunek, Klient, Konto, Subkonto, Wklad, Nazwa, Saldo, Waluta, Odsetki_MA, "
        "Odsetki_WN, Prowizja, Rata, Data_transmisji, Czas, Modul, Oprocentownie_MA, Oprocentownie_WN, Aktywne, "
        "Nazwa_nadawcy_1, Nazwa_nadawcy_2, Nazwa_nadawcy_3, Nazwa_nadawcy_4, Domyslny, Identyfikator) "
        "VALUES (1, '11102010260000042270200001', 'K', 'KONTO', 'SUB', 'W', 'RACHUNEK', 0, 'PLN', 0, 0, 0, 0, "
        "'2026-01-01', '10:00:00', 'A', 0, 0, 1, 'PRZEDSIĘBIORSTWO HANDLOWE ŁĄKA', 'UL. ŻÓŁTA 5', '00-950 WARSZAWA', '', "
        "0, 'ID')"));
    auto wiersz = p.przygotuj(QStringLiteral(
        "INSERT INTO Wyciagi (NrRach, Rachunek, Kwota, Waluta, Saldo, Odsetki_MA, Odsetki_WN, Prowizja, "
        "Nazwa_nadawcy_1, Nazwa_nadawcy_2, Nazwa_odbiorcy_1, Nazwa_odbiorcy_2, Tytul_1, Tytul_2, Rachunek_nadawcy, "
        "Rachunek_odbiorcy, Data_ksiegowania, Data_waluty, DataNadania, Numer_transmisji, Numer_dokumentu, "
        "Numer_zbiorowki, Typ_operacji, Numer_wyc, Przekroj, MPS) "
        "VALUES (1, '11102010260000042270200001', ?, 'PLN', ?, 0, 0, 0, 'PRZEDSIĘBIORSTWO HANDLOWE', 'UL. ŁĄKOWA 12', "
        "'SPÓŁKA Z O.O.', 'ŻYRARDÓW', ?, 'ZA USŁUGI', '11102010260000042270201111', '77102010260000042270207777', ?, ?, "
        "?, 1, ?, '1', ?, 1, 'A', NULL)"));
    const int typy[] = {217, 15, 902, 503, 201, 581, 0};
    qint64 saldo = 1000000000;
    for (int w = 0; w < ile; ++w) {
        const qint64 kwota = (static_cast<qint64>(w * 7919 % 200000) - 100000) * 100;
        saldo += kwota;
        const QString data = kOd.addDays(static_cast<int>(static_cast<qint64>(w) * 360 / ile)).toString(Qt::ISODate);
        wiersz.reset();
        wiersz.bindAll({kwota, saldo, QStringLiteral("FAKTURA %1/2026").arg(w), data, data, data, QString::number(w % 100000),
                        typy[w % 7]});
        wiersz.krok();
    }
    p.CommitTrans();
    // The transfer the terminal's copies are made of.
    test::WstawWiersz(p, QStringLiteral("Przelewy"),
                      {{"Numer_przelewu", 0}, {"NrRach", 1}, {"Kwota", 100}, {"Tytul_1", QStringLiteral("FAKTURA 0")},
                       {"Nazwa_odbiorcy_1", QStringLiteral("SPÓŁKA")}, {"Rachunek_odbiorcy", QStringLiteral("77102010260000042270207777")},
                       {"Nazwa_nadawcy_1", QStringLiteral("PRZEDSIĘBIORSTWO HANDLOWE ŁĄKA")},
                       {"Rachunek_nadawcy", QStringLiteral("11102010260000042270200001")}, {"Waluta", QStringLiteral("PLN")},
                       {"Bank_1", QStringLiteral("PKO BP")}, {"Bank_nadawca", 10201026}, {"Bank_odbiorca", 10201026}, {"Wyslij", true},
                       {"Data_przygotowania", DataISO(kDo)}, {"Priorytet", 1}, {"Zus", QStringLiteral(" ")}, {"Elixir", true},
                       {"Strona", QStringLiteral("1")}, {"Operator", 1}, {"Modul_2", QStringLiteral("R")}, {"Numer_transmisji", 0},
                       {"Numer_transmisji_2", 0}, {"Autoryzacje", QStringLiteral("  /  ")}, {"Statut", 1}, {"NumerPaczki", 0}});
}

// Pages the batch's connection has read from the file (its cache's misses) so far.
qint64 strony() {
    int biezace = 0, szczyt = 0;
    sqlite3_db_status(db::Env().dbBaza().uchwyt(), SQLITE_DBSTATUS_CACHE_MISS, &biezace, &szczyt, 0);
    return biezace;
}

enum class Pisarz { Numery, Przelewy, Ksiegowania, Tytul, Terminal, Zmiany };

// One line of the bank's history file (Mazovia, fields as the bank writes them): an operation
// of account 1 booked on the range's last day, its document number `n`.
QByteArray liniaHistorii(int n) {
    const QString dzien = kDo.toString(QStringLiteral("yyyyMMdd"));
    QStringList f(41);
    f[1] = dzien; f[2] = QStringLiteral("217"); f[3] = QStringLiteral("0"); f[4] = QStringLiteral("1.00");
    f[5] = QStringLiteral("%1.00").arg(n); f[7] = f[8] = QStringLiteral("0.00"); f[10] = dzien; f[13] = QStringLiteral("?");
    f[14] = QStringLiteral("1"); f[15] = QStringLiteral("1"); f[16] = QStringLiteral("T%1").arg(n); f[21] = QStringLiteral("A");
    f[22] = QStringLiteral("PRZEDSIĘBIORSTWO HANDLOWE"); f[26] = QStringLiteral("SPÓŁKA Z O.O.");
    f[30] = QStringLiteral("WPŁATA %1").arg(n); f[34] = QStringLiteral("11102010260000042270201111");
    f[35] = QStringLiteral("11102010260000042270200001"); f[36] = QStringLiteral("PLN"); f[40] = QStringLiteral("T");
    QStringList w;
    for (int k = 0; k < 41; ++k) w << ((k >= 22 && k <= 35) ? QLatin1Char('"') + f[k] + QLatin1Char('"') : f[k]);
    return WindowsNaMazovia(w.join(QLatin1Char(',')) + QLatin1Char(',')) + "\r\n";
}

const char* nazwa(Pisarz p) {
    switch (p) {
    case Pisarz::Numery: return "numery";
    case Pisarz::Przelewy: return "przelewy";
    case Pisarz::Ksiegowania: return "ksiegowania";
    case Pisarz::Tytul: return "tytul";
    case Pisarz::Terminal: return "terminal";
    case Pisarz::Zmiany: return "zmiany";
    }
    return "";
}

// One step of the other terminal; false when it failed.
bool krokTerminala(db::Polaczenie& p, Pisarz pisarz, int krok, int operacji) {
    try {
        switch (pisarz) {
        case Pisarz::Numery: return przelewy::DajNumerPrzelewu(p) > 0;
        case Pisarz::Przelewy: {
            const int n = przelewy::DajNumerPrzelewu(p);
            if (n <= 0) return false;
            test::WstawWiersz(p, QStringLiteral("Przelewy"),
                              {{"Numer_przelewu", n}, {"NrRach", 1}, {"Kwota", 100}, {"Tytul_1", QStringLiteral("FAKTURA %1").arg(n)},
                               {"Nazwa_odbiorcy_1", QStringLiteral("SPÓŁKA")}});
            return true;
        }
        case Pisarz::Ksiegowania:
            p.wykonaj(QStringLiteral("INSERT INTO Wyciagi (NrRach, Rachunek, Kwota, Waluta, Saldo, Odsetki_MA, Odsetki_WN, Prowizja, "
                                     "Tytul_1, Data_ksiegowania, Data_waluty, DataNadania, Numer_transmisji, Numer_dokumentu, "
                                     "Numer_zbiorowki, Typ_operacji, Numer_wyc, Przekroj) VALUES (1, '11102010260000042270200001', "
                                     "100, 'PLN', 0, 0, 0, 0, 'WPLATA', ?, ?, ?, 1, '1', '1', 217, 1, 'A')"),
                      {DataISO(kDo), DataISO(kDo), DataISO(kDo)});
            return true;
        case Pisarz::Tytul:
            if (krok % 200 != 0) return true;
            p.wykonaj(QStringLiteral("UPDATE Wyciagi SET Tytul_1 = ? WHERE Numer = ?"),
                      {QStringLiteral("ZMIANA %1").arg(krok), 1 + std::rand() % operacji});
            return true;
        case Pisarz::Zmiany:
            p.wykonaj(QStringLiteral("UPDATE Wyciagi SET Tytul_1 = ? WHERE Numer = ?"),
                      {QStringLiteral("ZMIANA %1").arg(krok), 1 + std::rand() % operacji});
            return true;
        case Pisarz::Terminal: {
            // The answer's booking: the history file of one line, processed as an answer is.
            const QString plik = QFileInfo(p.sciezka()).absolutePath() + QStringLiteral("/wyciagi_terminala.dbf");
            QFile f(plik);
            if (!f.open(QIODevice::WriteOnly) || f.write(liniaHistorii(krok)) < 0) return false;
            f.close();
            {
                zwrotne::Postep postep;
                zwrotne::StanObrobki stan(p, postep);
                stan.numerTransmisji = krok;
                db::Transakcja t(p);
                if (zwrotne::Aktualizujwyciagi2(stan, plik) != 0) return false;
                t.zatwierdz();
            }
            // A transfer saved as a copy of another, under a number of its own.
            const int n = przelewy::DajNumerPrzelewu(p);
            if (n <= 0) return false;
            przelewy::WartosciKopii kopia = przelewy::NowyWKolejce(n);
            kopia[QStringLiteral("Tytul_1")] = QStringLiteral("FAKTURA %1").arg(n);
            {
                db::Transakcja t(p);
                przelewy::WstawKopiePrzelewu(
                    p, p.wartosc(QStringLiteral("SELECT rowid FROM Przelewy WHERE Numer_przelewu = 0")).toLongLong(), kopia);
                t.zatwierdz();
            }
            if (krok % 10 == 0)
                p.wykonaj(QStringLiteral("UPDATE Wyciagi SET Tytul_1 = ? WHERE Numer = ?"),
                          {QStringLiteral("ZMIANA %1").arg(krok), 1 + std::rand() % operacji});
            return true;
        }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "terminal: %s\n", e.what());
    }
    return false;
}

// The other terminal: a step every 10 ms until `stop` is readable; writes the start and
// the microseconds of each step that wrote (0 before a failed one) to `wyjscie`.
int terminal(const QString& plik, const QString& wyjscie, int stop, int gotowy, Pisarz pisarz, int operacji) {
    bench::Terminal terminal(plik, wyjscie);
    if (!terminal.otwarty()) return 2;
    QTextStream& out = terminal.out;
    (void)::write(gotowy, "g", 1);
    ::fcntl(stop, F_SETFL, O_NONBLOCK);
    char c;
    for (int krok = 1; ::read(stop, &c, 1) < 0; ++krok) {
        const qint64 t = mikrosekundy();
        const bool zrobiony = krokTerminala(terminal.p, pisarz, krok, operacji);
        if (pisarz != Pisarz::Tytul || krok % 200 == 0) out << (zrobiony ? "" : "0 ") << t << ' ' << (mikrosekundy() - t) << '\n';
        std::this_thread::sleep_for(
            std::chrono::milliseconds(pisarz == Pisarz::Terminal ? 50 : pisarz == Pisarz::Zmiany ? 10 + std::rand() % 41 : 10));
    }
    return 0;
}

// The largest the work file of the batch's replacements grew to while it lived: a file of
// this process without a name in the temporary folder (made with O_TMPFILE, or removed once
// made), looked at every millisecond by a thread of its own.
class SzczytRoboczego {
public:
    SzczytRoboczego()
        : watek_([this] {
              const QByteArray tmp = QFile::encodeName(QDir::tempPath());
              while (!koniec_) {
                  QDir fd(QStringLiteral("/proc/self/fd"));
                  for (const QString& n : fd.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
                      const QByteArray sciezka = QFile::encodeName(fd.filePath(n));
                      char cel[4096];
                      const ssize_t k = ::readlink(sciezka.constData(), cel, sizeof cel - 1);
                      if (k <= 0) continue;
                      const QByteArray c(cel, k);
                      if (!c.startsWith(tmp) || !c.endsWith(" (deleted)") || !(c.contains("/#") || c.contains("klient-zamiany-")))
                          continue;
                      struct stat s {};
                      if (::stat(sciezka.constData(), &s) == 0) szczyt_ = std::max<qint64>(szczyt_, s.st_size);
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          }) {}
    ~SzczytRoboczego() { zakoncz(); }
    qint64 zakoncz() {
        koniec_ = true;
        if (watek_.joinable()) watek_.join();
        return szczyt_;
    }

private:
    std::atomic<bool> koniec_{false};
    std::atomic<qint64> szczyt_{0};
    std::thread watek_;
};

// The largest file under `katalog` the batch wrote (not the database's, not the other terminal's).
qint64 najwiekszyPlikWsadu(const QString& katalog) {
    qint64 n = 0;
    QDirIterator i(katalog, QDir::Files, QDirIterator::Subdirectories);
    while (i.hasNext()) {
        const QFileInfo f(i.next());
        if (f.fileName().startsWith(QLatin1String("tqklient")) || f.fileName().contains(QLatin1String("terminal"))) continue;
        n = std::max(n, f.size());
    }
    return n;
}

// PISARZ: no batch, the other terminal alone for 5 s (its own times, the floor of its waits).
enum Format { MT940, SIMP, ELIXIR, PISARZ };

void przebieg(const QString& katalog, Format f, bool wKawalkach, Pisarz pisarz, int operacji, int para) {
    db::ustawKawalekKursora(wKawalkach ? 0 : INT_MAX);
    db::Recordset rachunki;
    rachunki.Open(db::Env().dbBaza(), QStringLiteral("SELECT * FROM Rachunki ORDER BY NrRach"), {}, true);
    const ZakresWsadu z{kOd, kDo, katalog, kDzis};
    // Accounts the batch could not write (read again while the other terminal commits).
    qsizetype niezapisane = 0;
    bool zPisarzem = false;
    auto wsad = [&] {
        switch (f) {
        case PISARZ:
            if (zPisarzem) std::this_thread::sleep_for(std::chrono::seconds(5));
            break;
        case MT940: niezapisane = ZapiszMT940Wszystkie(rachunki, z, nullptr).size(); break;
        case SIMP: niezapisane = ZapiszSimpWszystkie(rachunki, z, nullptr).size(); break;
        case ELIXIR:
            niezapisane = ZapiszElixirWszystkie(rachunki, z, QStringLiteral("Elixir masowe"), QString(), true, false).nieZapisane.size();
            break;
        }
    };
    // The batch alone first: its own time, without the other terminal's commits.
    auto t0 = std::chrono::steady_clock::now();
    double c0 = bench::czasCpu();
    qint64 s0 = strony();
    wsad();
    const double sam = bench::sekundyOd(t0), samCpu = bench::czasCpu() - c0;
    const qint64 samStrony = strony() - s0;
    const QString wyjscie = katalog + QStringLiteral("/terminal.txt");
    int stop[2], gotowy[2];
    if (::pipe(stop) != 0 || ::pipe(gotowy) != 0) std::exit(3);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(stop[1]);
        _exit(terminal(katalog + QStringLiteral("/tqklient.mdb"), wyjscie, stop[0], gotowy[1], pisarz, operacji));
    }
    ::close(stop[0]);
    char c;
    (void)::read(gotowy[0], &c, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const qint64 poczatek = mikrosekundy();
    const auto t = std::chrono::steady_clock::now();
    zPisarzem = true;
    c0 = bench::czasCpu();
    s0 = strony();
    SzczytRoboczego roboczy;
    wsad();
    const double sekundy = bench::sekundyOd(t), cpu = bench::czasCpu() - c0;
    const qint64 szczytRoboczego = roboczy.zakoncz();
    const qint64 stronyObok = strony() - s0;
    (void)::write(stop[1], "s", 1);
    int stan = 0;
    ::waitpid(pid, &stan, 0);
    ::close(stop[1]);
    ::close(gotowy[0]);
    ::close(gotowy[1]);
    std::vector<double> czasy;
    int bledy = 0;
    double najdluzej = 0, kiedy = 0;   // the longest wait and when it began, seconds into the batch
    QFile plik(wyjscie);
    if (plik.open(QIODevice::ReadOnly)) {
        QTextStream in(&plik);
        while (!in.atEnd()) {
            const QStringList pola = in.readLine().split(QLatin1Char(' '));
            if (pola.size() < 2) continue;
            if (pola.size() == 3) ++bledy;
            czasy.push_back(pola.last().toDouble() / 1000.0);
            if (czasy.back() > najdluzej) {
                najdluzej = czasy.back();
                kiedy = static_cast<double>(pola[pola.size() - 2].toLongLong() - poczatek) / 1e6;
            }
        }
    }
    std::sort(czasy.begin(), czasy.end());
    const auto ponad = [&](double ms) { return czasy.end() - std::upper_bound(czasy.begin(), czasy.end(), ms); };
    rusage r{};
    ::getrusage(RUSAGE_SELF, &r);
    double obciazenie[1] = {0};
    ::getloadavg(obciazenie, 1);
    std::printf("%-9s %-12s %-11s para %d, obciazenie %.1f, szczyt %ld MB, wsad %6.2f s (sam %6.2f s, %.2f x), cpu %6.2f s (sam %6.2f s, %.2f x), stron %lld (sam %lld), zapisow %4zu, mediana %6.1f ms, 99%% %7.1f ms, najdluzej %8.1f ms (od %.2f s), "
                "ponad 250 ms %ld, ponad 1 s %ld, bledy %d, niezapisane %ld, zamiany w pliku roboczym do %.1f MB (plik wsadu %.1f MB)\n",
                f == MT940 ? "MT940" : f == SIMP ? "SIMP" : f == ELIXIR ? "ELIXIR-O" : "PISARZ", wKawalkach ? "w kawalkach" : "w calosci", nazwa(pisarz),
                para, obciazenie[0], r.ru_maxrss / 1024,
                sekundy, sam, sekundy / sam, cpu, samCpu, samCpu > 0 ? cpu / samCpu : 0.0, static_cast<long long>(stronyObok),
                static_cast<long long>(samStrony),
                czasy.size(), czasy.empty() ? 0.0 : bench::mediana(czasy),
                czasy.empty() ? 0.0 : czasy[czasy.size() * 99 / 100], czasy.empty() ? 0.0 : czasy.back(), kiedy,
                static_cast<long>(ponad(250)), static_cast<long>(ponad(1000)), bledy, static_cast<long>(niezapisane),
                static_cast<double>(szczytRoboczego) / (1 << 20), static_cast<double>(najwiekszyPlikWsadu(katalog)) / (1 << 20));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    const QString pamiec = argc > 6 ? QString::fromLatin1(argv[6]) : QStringLiteral("obie");
    const bool ustawiona = pamiec != QLatin1String("brak") &&
                           db::UstawPamiecSilnika({pamiec != QLatin1String("strony"), pamiec != QLatin1String("sterta")});
    QCoreApplication app(argc, argv);
    const int ile = argc > 1 ? std::atoi(argv[1]) : 1200000;
    const int pary = argc > 5 ? std::max(1, std::atoi(argv[5])) : 1;
    // Less memory for the replacements kept makes the batch use their work file sooner.
    if (argc > 7) wyciagi::ustawPamiecZamian(static_cast<qint64>(std::atoi(argv[7])) << 20);
    std::printf("pamiec: %s (ustawiona: %d)\n", qPrintable(pamiec), ustawiona);
    QTemporaryDir katalog;
    const auto t = std::chrono::steady_clock::now();
    przygotuj(katalog.path(), ile);
    std::printf("rachunek z %d operacjami, przygotowany w %.1f s\n", ile, bench::sekundyOd(t));
    const QString rodzaje = argc > 2 ? QString::fromLatin1(argv[2]) : QStringLiteral("MT940,SIMP,ELIXIR");
    const QString pisarze = argc > 3 ? QString::fromLatin1(argv[3]) : QStringLiteral("numery");
    const bool calosc = argc > 4 ? std::atoi(argv[4]) != 0 : true;
    for (const Pisarz pisarz : {Pisarz::Numery, Pisarz::Przelewy, Pisarz::Ksiegowania, Pisarz::Tytul, Pisarz::Terminal, Pisarz::Zmiany}) {
        if (!pisarze.contains(QLatin1String(nazwa(pisarz)))) continue;
        for (const Format f : {PISARZ, MT940, SIMP, ELIXIR}) {
            if (!rodzaje.contains(QLatin1String(f == MT940 ? "MT940" : f == SIMP ? "SIMP" : f == ELIXIR ? "ELIXIR" : "PISARZ"))) continue;
            for (int para = 1; para <= pary; ++para)
                for (const bool wKawalkach : {true, false})
                    if (wKawalkach || calosc) przebieg(katalog.path(), f, wKawalkach, pisarz, ile, para);
        }
    }
    return 0;
}
