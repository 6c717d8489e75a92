// Loading 100,000 transfers into a result set and its grid model, against a bare
// sqlite3_step loop over the same query in the same run, and against a loop that also
// copies each row into memory; each with pages of 1024 bytes (databases made before) and
// 4096 bytes (databases made now), the benchmark's argument.
//
// Counters of BM_RecordsetIModel:
//   stosunek_szybkosci  rows per second of the result set / of the bare loop (goal: >= 0.5)
//   stosunek_do_kopii   rows per second of the result set / of the copying loop
//   bajty_na_wiersz     bytes the result set holds per row
//   surowe_na_wiersz    raw row data per row (text and blob bytes, 8 per number)
//   pamiec_do_surowych  the two above divided (goal: <= 2)
//   malloc_na_wiersz    heap growth per row while the set is open (glibc mallinfo2)
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "db/RecordsetModel.h"
#include "NowaBaza.h"

// Must stand before the include: SQLCipher's header declares its key functions only under this
// macro.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <random>

using namespace klient;
using namespace klient::db;

namespace {

// The rows inserted and also the basis of the wiersze_na_s rates, which do not count what was
// read.
constexpr int kWierszy = 100000;
// The bare loop, the copying loop and the result set all run this one text, so their times differ
// only by what is done with the rows.
const QString kZapytanie = QStringLiteral("SELECT Przelewy.* FROM Przelewy ORDER BY Numer_przelewu");

// katalog is declared before db so that the database is closed before its directory is deleted.
struct Baza {
    QTemporaryDir katalog;
    Polaczenie db;

    explicit Baza(int strona) {
        const QString plik = katalog.path() + QStringLiteral("/bench.db");
        klient::bench::nowaBaza(db, plik);
        wypelnij();
        // A new database has whatever page size nowaBaza gives it; only when another is asked for
        // are the rows copied to a second file.
        if (strona != db.rozmiarStrony()) {
            // The same rows in a file of the other page size.
            const QString inny = katalog.path() + QStringLiteral("/bench%1.db").arg(strona);
            db.wykonaj(QStringLiteral("ATTACH DATABASE ? AS inna KEY ?"), {inny, QByteArray("klucz")});
            // The page size has to be set while the attached file is still empty, since the export
            // writes its first pages. arg() replaces both %1, so the two settings agree.
            db.wykonaj(QStringLiteral("PRAGMA inna.cipher_page_size = %1; PRAGMA inna.page_size = %1;").arg(strona));
            // The export is an SQL function that copies schema and rows, so it is run by reading a
            // value from a SELECT.
            db.wartosc(QStringLiteral("SELECT sqlcipher_export('inna')"));
            db.wykonaj(QStringLiteral("DETACH DATABASE inna"));
            // From here db works on the copy; the first file stays unused in katalog until the
            // directory goes.
            db.otworz(inny, "klucz");
        }
    }

    // Every column filled as a transfer would fill it: names and titles of Polish text,
    // accounts of 26 digits, amounts, dates, flags.
    void wypelnij() {
        struct Kol { QString nazwa, typ; };
        std::vector<Kol> kolumny;
        {
            // The columns come from the schema itself, so a changed table needs no change here.
            // Fields 1 and 2 of table_info are the name and the declared type, upper-cased because
            // the tests below are case-sensitive.
            Zapytanie z = db.przygotuj(QStringLiteral("PRAGMA table_info(Przelewy)"));
            while (z.krok()) kolumny.push_back({z.tekst(1), z.tekst(2).toUpper()});
        }
        QStringList nazwy, miejsca;
        for (const Kol& k : kolumny) {
            // Quoted, so that a column named like an SQL keyword still works.
            nazwy << QLatin1Char('"') + k.nazwa + QLatin1Char('"');
            miejsca << QStringLiteral("?");
        }
        db.BeginTrans();
        Zapytanie ins = db.przygotuj(QStringLiteral("INSERT INTO Przelewy (%1) VALUES (%2)")
                                         .arg(nazwy.join(QLatin1Char(',')), miejsca.join(QLatin1Char(','))));
        // The fixed seed gives the same sequence each time, so the databases of both page sizes
        // hold the same rows.
        std::mt19937 los(7);
        const QString slowa[] = {QStringLiteral("Przedsiębiorstwo"), QStringLiteral("Handlowe"), QStringLiteral("Łódź"),
                                 QStringLiteral("ul. Żeromskiego"), QStringLiteral("Faktura"), QStringLiteral("VAT"),
                                 QStringLiteral("Spółka z o.o."), QStringLiteral("za usługi"), QStringLiteral("Kraków")};
        for (int w = 1; w <= kWierszy; ++w) {
            // SQLite refuses new bindings on a statement that has been stepped and not reset.
            ins.reset();
            for (std::size_t i = 0; i < kolumny.size(); ++i) {
                const Kol& k = kolumny[i];
                const int idx = static_cast<int>(i) + 1;
                QVariant v;
                const int nawias = k.typ.indexOf(QLatin1Char('('));
                // The length in the declared type: for CHAR(30) the text after the bracket is
                // "30)", and without its last character gives 30. A type without brackets gives 0.
                const int dl = nawias > 0 ? k.typ.mid(nawias + 1).chopped(1).toInt() : 0;
                // The row number makes this column unique and gives the query's ORDER BY a
                // definite order.
                if (k.nazwa.compare(QLatin1String("Numer_przelewu"), Qt::CaseInsensitive) == 0) v = w;
                else if (k.typ.startsWith(QLatin1String("TEXT")) || k.typ.startsWith(QLatin1String("CHAR"))) {
                    QString t;
                    if (k.nazwa.startsWith(QLatin1String("Rachunek"))) {
                        for (int c = 0; c < 26; ++c) t += QChar('0' + static_cast<int>(los() % 10));
                    } else {
                        while (t.size() < std::min(dl, 24)) t += slowa[los() % 9] + QLatin1Char(' ');
                    }
                    // Words are added until the text has at least min(dl, 24) characters, then cut
                    // to dl: a length of 10 keeps 10 characters. With no declared length no words
                    // are added, and an account is kept whole, its 26 digits being under 40.
                    t = t.left(dl > 0 ? dl : 40);
                    // CHAR values are padded to full width, so CHAR(80) stores 80 characters
                    // though the words fill only some 24 of them; TEXT stays short.
                    if (k.typ.startsWith(QLatin1String("CHAR"))) t = t.leftJustified(dl, QLatin1Char(' '));
                    v = t;
                } else if (k.typ == QLatin1String("LONGTEXT")) v = slowa[los() % 9];
                else if (k.typ == QLatin1String("DATETIME")) v = QDate(2026, 1, 1).addDays(static_cast<int>(los() % 365));
                else if (k.typ == QLatin1String("BOOLEAN")) v = static_cast<int>(los() % 2);
                else if (k.typ == QLatin1String("CURRENCY")) v = static_cast<qint64>(los() % 100000000);
                else if (k.typ == QLatin1String("DOUBLE") || k.typ == QLatin1String("FLOAT")) v = static_cast<double>(los() % 100000000);
                else v = static_cast<qint64>(los() % 1000);
                ins.bind(idx, v);
            }
            // An INSERT returns no rows, so the first step does the work and ends the loop.
            while (ins.krok()) {}
        }
        db.CommitTrans();
    }
};

// Each page size gets one database, built when first asked for and shared by all three benchmarks.
// They ask before their loops start, so the filling is not timed.
Baza& baza(int strona) {
    static std::map<int, std::unique_ptr<Baza>> bazy;
    // operator[] adds an empty pointer for a new page size, which the next line fills.
    auto& b = bazy[strona];
    if (!b) b = std::make_unique<Baza>(strona);
    return *b;
}

struct WynikSurowy {
    qint64 wierszy = 0;
    qint64 bajty = 0;
};

// The bare loop: every value of every row read in its own storage class.
WynikSurowy surowaPetla(Polaczenie& db) {
    WynikSurowy w;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = kZapytanie.toUtf8();
    sqlite3_prepare_v2(db.uchwyt(), sql.constData(), static_cast<int>(sql.size()), &st, nullptr);
    const int n = sqlite3_column_count(st);
    qint64 suma = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++w.wierszy;
        for (int c = 0; c < n; ++c) {
            // The type is asked before the value is read, because SQLite leaves it undefined after
            // a conversion.
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: suma += sqlite3_column_int64(st, c); w.bajty += 8; break;
            case SQLITE_FLOAT: suma += static_cast<qint64>(sqlite3_column_double(st, c)); w.bajty += 8; break;
            case SQLITE_TEXT: {
                // The text is fetched before its length, so that the length is that of the UTF-8
                // bytes just returned.
                const unsigned char* t = sqlite3_column_text(st, c);
                const int b = sqlite3_column_bytes(st, c);
                // Touches the first byte of the text; an empty one adds 0 and is not read.
                suma += b ? t[0] : 0;
                w.bajty += b;
                break;
            }
            case SQLITE_BLOB: w.bajty += sqlite3_column_bytes(st, c); break;
            // A NULL adds no bytes, though its row is still counted.
            default: break;
            }
        }
    }
    sqlite3_finalize(st);
    // Without a use of suma the compiler could drop the additions that feed it.
    benchmark::DoNotOptimize(suma);
    return w;
}

// The bare loop that also keeps each row: its values copied into one buffer per row.
qint64 kopiujacaPetla(Polaczenie& db) {
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = kZapytanie.toUtf8();
    sqlite3_prepare_v2(db.uchwyt(), sql.constData(), static_cast<int>(sql.size()), &st, nullptr);
    const int n = sqlite3_column_count(st);
    // All rows are held until the function returns, so growing the vector and freeing the rows are
    // both part of the time its callers measure.
    std::vector<std::string> wiersze;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::string w;
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: {
                const qint64 v = sqlite3_column_int64(st, c);
                w.append(reinterpret_cast<const char*>(&v), sizeof v);
                break;
            }
            case SQLITE_FLOAT: {
                const double v = sqlite3_column_double(st, c);
                w.append(reinterpret_cast<const char*>(&v), sizeof v);
                break;
            }
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                // SQLite may return null for an empty value; the length is then 0 and the empty
                // literal gives append a valid pointer.
                const auto* t = static_cast<const char*>(sqlite3_column_blob(st, c));
                w.append(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
                break;
            }
            default: break;
            }
        }
        // Moved, so a row's buffer is not copied a second time.
        wiersze.push_back(std::move(w));
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(wiersze.data());
    return static_cast<qint64>(wiersze.size());
}

void BM_SurowyKrok(benchmark::State& state) {
    Polaczenie& db = baza(static_cast<int>(state.range(0))).db;
    for (auto _ : state) benchmark::DoNotOptimize(surowaPetla(db));
    // The library multiplies the count by the iterations and divides by the time: 100,000 rows in
    // 50 ms an iteration are 2,000,000 a second.
    state.counters["wiersze_na_s"] = benchmark::Counter(static_cast<double>(kWierszy), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SurowyKrok)->Unit(benchmark::kMillisecond)->Arg(1024)->Arg(4096);

void BM_KopiujacaPetla(benchmark::State& state) {
    Polaczenie& db = baza(static_cast<int>(state.range(0))).db;
    for (auto _ : state) benchmark::DoNotOptimize(kopiujacaPetla(db));
}
BENCHMARK(BM_KopiujacaPetla)->Unit(benchmark::kMillisecond)->Arg(1024)->Arg(4096);

// Each iteration runs the bare loop, the load, the bare loop again and the copying loop, so every
// ratio compares times taken close together. The sums are divided by n at the end.
void BM_RecordsetIModel(benchmark::State& state) {
    using Zegar = std::chrono::steady_clock;
    Polaczenie& db = baza(static_cast<int>(state.range(0))).db;
    double stosunek = 0, doKopii = 0, bajty = 0, surowe = 0, malloc = 0;
    int n = 0;
    for (auto _ : state) {
        const auto t0 = Zegar::now();
        const WynikSurowy s = surowaPetla(db);
        const auto t1 = Zegar::now();
        // Read before t2, and again after t3, so the heap queries themselves are not in the load's
        // time.
        const std::size_t przed = mallinfo2().uordblks;
        const auto t2 = Zegar::now();
        Recordset rs(QStringLiteral("rsdatPrzelewy"));
        rs.Open(db, kZapytanie);
        RecordsetModel model(rs);
        benchmark::DoNotOptimize(model.rowCount());
        // Asking for a cell of the last row brings any work put off until first use into the
        // measured time.
        benchmark::DoNotOptimize(model.data(model.index(model.rowCount() - 1, 0)));
        const auto t3 = Zegar::now();
        // Taken while rs and model are still alive, so the difference is what they hold.
        const std::size_t po = mallinfo2().uordblks;
        // The bare loop again after the load; the two runs are averaged, so that the
        // caches favour neither side.
        const auto t4 = Zegar::now();
        benchmark::DoNotOptimize(surowaPetla(db));
        const auto t5 = Zegar::now();
        benchmark::DoNotOptimize(kopiujacaPetla(db));
        const auto t6 = Zegar::now();
        const double surowyCzas = (std::chrono::duration<double>(t1 - t0).count() +
                                   std::chrono::duration<double>(t5 - t4).count()) / 2;
        const double czas = std::chrono::duration<double>(t3 - t2).count();
        // With UseManualTime this alone is the iteration's reported time; the three comparison
        // loops stay out of it.
        state.SetIterationTime(czas);
        // Times are divided the other way round to give a ratio of speeds: 42 ms for the bare loop
        // and 60 ms for the load make 0.7.
        stosunek += surowyCzas / czas;
        doKopii += std::chrono::duration<double>(t6 - t5).count() / czas;
        bajty += static_cast<double>(rs.zajetaPamiec()) / rs.RecordCount();
        surowe += static_cast<double>(s.bajty) / static_cast<double>(s.wierszy);
        malloc += static_cast<double>(po - przed) / rs.RecordCount();
        ++n;
    }
    state.counters["stosunek_szybkosci"] = stosunek / n;
    state.counters["stosunek_do_kopii"] = doKopii / n;
    state.counters["bajty_na_wiersz"] = bajty / n;
    state.counters["surowe_na_wiersz"] = surowe / n;
    // A quotient of two sums over the same iterations, so n cancels out.
    state.counters["pamiec_do_surowych"] = bajty / surowe;
    state.counters["malloc_na_wiersz"] = malloc / n;
    state.counters["wiersze_na_s"] = benchmark::Counter(static_cast<double>(kWierszy), benchmark::Counter::kIsIterationInvariantRate);
}
// Each page size is run three times and only the aggregates, such as mean and median, are printed.
BENCHMARK(BM_RecordsetIModel)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(1024)->Arg(4096)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Runs what the BENCHMARK lines registered during static initialisation, before main began.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
