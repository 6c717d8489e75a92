// Writing the statement confirmation of a 1,000-operation statement (one page each),
// against Qt's QPdfWriter drawing the same texts and rules on as many pages in the
// same run.
//
// Counters of BM_PotwierdzeniaWyciagu:
//   stron_na_s     pages per second of the confirmation (rows read, file written)
//   stron_na_s_qt  pages per second of QPdfWriter
//   stosunek       time of the confirmation / time of QPdfWriter
#include "common/base/Globalne.h"
#include "common/base/Processes.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "NowaBaza.h"
#include "pdf/Potwierdzenia.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace klient;

namespace {

// Sets both the rows inserted and the pages Qt draws, so the two sides stay equal in size; the
// counters scale by it too.
constexpr int kStron = 1000;

// Both requests are answered with true and nothing is started, so a caller sees success and no
// outside program runs during the timing.
class BezPrzegladarki final : public Processes {
public:
    bool otworzDokument(const QString&) override { return true; }
    bool uruchom(const QString&, const QStringList&) override { return true; }
};

// Member order matters: members are destroyed in reverse, so rs and baza go before katalog deletes
// the directory that holds the database file.
struct Srodowisko {
    QTemporaryDir katalog;
    db::Polaczenie baza;
    db::Recordset rs;

    Srodowisko() {
        const QString plik = katalog.filePath(QStringLiteral("tqklient.mdb"));
        klient::bench::nowaBaza(baza, plik);
        // One transaction around all the inserts, so the set-up pays for one commit and not for a
        // thousand.
        baza.BeginTrans();
        auto q = baza.przygotuj(QStringLiteral(
            "INSERT INTO Wyciagi (Rachunek, Kwota, Waluta, Saldo, Odsetki_MA, Odsetki_WN, Prowizja, Nazwa_nadawcy_1, "
            "Nazwa_nadawcy_2, Nazwa_odbiorcy_1, Nazwa_odbiorcy_2, Tytul_1, Tytul_2, Rachunek_nadawcy, Rachunek_odbiorcy, "
            "Data_ksiegowania, Data_waluty, Numer_transmisji, Numer_dokumentu, Numer_zbiorowki, Typ_operacji, Numer_wyc) "
            "VALUES ('11102010260000042270201111', ?, 'PLN', 0, 0, 0, 0, 'FIRMA TESTOWA SP. Z O.O.', 'UL. DŁUGA 5', ?, "
            "'UL. ŹRÓDLANA 3, ŁÓDŹ', ?, 'ZA USŁUGI KSIĘGOWE', '11102010260000042270201111', ?, '2026-03-16', '2026-03-16', "
            "0, '', '', 0, 1)"));
        for (int n = 1; n <= kStron; ++n) {
            q.reset();
            // The values follow the order of the question marks: Kwota, Nazwa_odbiorcy_1, Tytul_1,
            // Rachunek_odbiorcy. For n = 1 the amount is -10010000, which stronaQt shows as -1
            // 001,00, so a unit is a ten-thousandth. The account is 20 fixed digits and n padded
            // to 6, 26 in all.
            q.bindAll({-qint64(10000) * (1000 + n), QStringLiteral("KONTRAHENT NR %1").arg(n),
                       QStringLiteral("FAKTURA %1/2026 ZAPŁATA ZA ŚWIADCZONE USŁUGI").arg(n),
                       QStringLiteral("22105010120000000000%1").arg(n, 6, 10, QLatin1Char('0'))});
            q.krok();
        }
        baza.CommitTrans();
        // Every row has the same Data_ksiegowania, so Numer decides the order. The set is opened
        // once here and used again by each iteration.
        rs.Open(baza, QStringLiteral("SELECT * FROM Wyciagi ORDER BY Data_ksiegowania, Numer"), {}, true);
        // These globals are process-wide and must be set before the first confirmation is made.
        // The bank's name is the same text that stronaQt draws.
        G().KatalogProgramu = katalog.path();
        G().NumerOperatora = 1;
        G().NazwaBanku1 = QStringLiteral("BANK SPÓŁDZIELCZY");
        installProcesses(std::make_unique<BezPrzegladarki>());
    }
};

double sekundy(std::chrono::steady_clock::time_point od) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - od).count();
}

// The page's texts and rules drawn with QPainter at the confirmation's positions.
void stronaQt(QPainter& p, const QPdfWriter& w, int n) {
    // The resolution is in dots per inch, so this is dots per centimetre: 1200 dpi gives about
    // 472.4.
    const double cm = w.resolution() / 2.54;
    // Positions are given in centimetres from the bottom, while QPainter counts y downwards, hence
    // h - y * cm in both lambdas: a larger y lies higher on the page.
    const double h = w.height();
    // The font is built and set anew for each text, so that cost is part of Qt's measured time.
    auto tekst = [&](double x, double y, int rozmiar, const QString& t) {
        QFont f(QStringLiteral("Times New Roman"));
        f.setPointSizeF(rozmiar);
        p.setFont(f);
        p.drawText(QPointF(x * cm, h - y * cm), t);
    };
    auto linia = [&](double x1, double y1, double x2, double y2) { p.drawLine(QPointF(x1 * cm, h - y1 * cm), QPointF(x2 * cm, h - y2 * cm)); };
    linia(3.6, 28.2, 3.6, 27.2);
    tekst(3.7, 28.0, 8, QStringLiteral("BANK SPÓŁDZIELCZY"));
    tekst(18.5, 28.0, 8, QStringLiteral("2026-03-16"));
    tekst(8.0, 26.3, 15, QStringLiteral("Potwierdzenie wykonania operacji"));
    // Four separate lines make the frame, 17.7 cm wide and 7 cm high.
    linia(2.3, 26, 20, 26);
    linia(2.3, 26, 2.3, 19);
    linia(20, 26, 20, 19);
    linia(2.3, 19, 20, 19);
    tekst(2.5, 25.5, 8, QStringLiteral("Z rachunku:"));
    tekst(5.0, 25.5, 12, QStringLiteral("11 1020 1026 0000 0422 7020 1111"));
    tekst(5.0, 25.0, 10, QStringLiteral("FIRMA TESTOWA SP. Z O.O. UL. DŁUGA 5"));
    tekst(2.5, 23.5, 8, QStringLiteral("Na rachunek:"));
    // Padding to four digits completes the 26-digit account: page 7 ends in 0007, like the account
    // in row 7.
    tekst(5.0, 23.5, 12, QStringLiteral("22 1050 1012 0000 0000 0000 %1").arg(n, 4, 10, QLatin1Char('0')));
    tekst(5.0, 23.0, 10, QStringLiteral("KONTRAHENT NR %1 UL. ŹRÓDLANA 3, ŁÓDŹ").arg(n));
    tekst(2.5, 22.0, 8, QStringLiteral("Szczegóły operacji:"));
    tekst(2.5, 21.5, 8, QStringLiteral("Kwota:"));
    tekst(5.0, 21.5, 12, QStringLiteral("-1 %1,00 PLN").arg(n, 3, 10, QLatin1Char('0')));
    tekst(2.5, 21.0, 8, QStringLiteral("Tytuł:"));
    tekst(5.0, 21.0, 10, QStringLiteral("FAKTURA %1/2026 ZAPŁATA ZA ŚWIADCZONE USŁUGI ZA USŁUGI KSIĘGOWE").arg(n));
    tekst(2.5, 20.0, 8, QStringLiteral("Data księgowania:"));
    tekst(5.0, 20.0, 12, QStringLiteral("2026-03-16"));
    tekst(2.5, 19.5, 8, QStringLiteral("Data waluty:"));
    tekst(5.0, 19.5, 12, QStringLiteral("2026-03-16"));
    tekst(2.5, 18.5, 6, QStringLiteral("Telvano - potwierdzenie wygenerowane elektronicznie."));
    tekst(2.5, 18.2, 6, QStringLiteral("Dokument sporządzony na podstawie art. 7 ustawy Prawo Bankowe (Dz.U. 2015r. poz.128 -j. t. z póź.zm.). Nie wymaga podpisu ani stempla."));
    tekst(17.8, 1.5, 8, QStringLiteral("strona %1").arg(n));
    tekst(18.8, 1.5, 8, QStringLiteral("z %1").arg(kStron));
}

void BM_PotwierdzeniaWyciagu(benchmark::State& stan) {
    // Built on the first call and before the loop, so filling the database is in neither measured
    // time.
    static Srodowisko srodowisko;
    double czasNasz = 0, czasQt = 0;
    for (auto _ : stan) {
        auto t = std::chrono::steady_clock::now();
        // An empty result means no file was made; the benchmark is then reported as an error and
        // not by its counters.
        if (pdf::UtworzPotwierdzeniaPDF(srodowisko.rs, 1, 2026).isEmpty()) stan.SkipWithError("brak pliku");
        czasNasz += sekundy(t);

        t = std::chrono::steady_clock::now();
        {
            // The inner block ends the painter first and then the writer, so the PDF is finished
            // before czasQt is taken.
            QPdfWriter w(srodowisko.katalog.filePath(QStringLiteral("qt.pdf")));
            w.setPageSize(QPageSize(QPageSize::A4));
            QPainter p(&w);
            for (int n = 1; n <= kStron; ++n) {
                // The writer starts with its first page open; calling newPage for n = 1 as well
                // would leave a blank page in front.
                if (n > 1) w.newPage();
                stronaQt(p, w, n);
            }
        }
        czasQt += sekundy(t);
    }
    // Both times are sums over the iterations, so the pages are too: 3 iterations make 3000 pages,
    // and 1.5 s in total would give 2000 pages a second.
    const double strony = kStron * double(stan.iterations());
    stan.counters["stron_na_s"] = strony / czasNasz;
    stan.counters["stron_na_s_qt"] = strony / czasQt;
    // Below 1 the confirmation was faster than Qt.
    stan.counters["stosunek"] = czasNasz / czasQt;
}
// The library's own time for an iteration covers both halves together; only the counters tell them
// apart.
BENCHMARK(BM_PotwierdzeniaWyciagu)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    // Must come before QGuiApplication, which picks its platform plugin when constructed. A value
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
