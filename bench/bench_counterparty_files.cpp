// Reading a dBASE counterparty file into the counterparties and writing it out again,
// each against a plain loop doing the same work in the same run.
//
// Counters of BM_ImportDbf:   stosunek  import time / a plain loop of the same work (the same file read and
//                             decoded, the same records refused, the same rows inserted, which are compared),
//                             medians of alternating runs;  rekordow_na_s  records read per second
// Counters of BM_EksportDbf:  stosunek  export time / a bare loop of the same work (query, account check with
//                             an indexed bank lookup, the same file bytes, which are compared);  rekordow_na_s  records
//                             written per second; the argument is the number of banks in the directory
#include "common/base/Clock.h"
#include "common/base/Globalne.h"
#include "common/base/StronyKodowe.h"
#include "counterparties/PlikDbf.h"
#include "db/EnvTQ.h"
#include "db/Polaczenie.h"
#include "NowaBaza.h"
#include "Porownanie.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <shapefil.h>

#include <chrono>
#include <cstdio>
#include <vector>

using namespace klient;

namespace {

constexpr int kRekordow = 100000;
const QString kBank = QStringLiteral("10201026");

QString nrb(int n) {
    const QString reszta = QStringLiteral("%1").arg(n, 16, 10, QLatin1Char('0'));
    const QString liczba = kBank + reszta + QStringLiteral("252100");
    int r = 0;
    for (const QChar c : liczba) r = (r * 10 + c.digitValue()) % 97;
    return QStringLiteral("%1").arg(98 - r, 2, 10, QLatin1Char('0')) + kBank + reszta;
}

// A dBASE counterparty file of `ile` records, every one of them imported.
QString zrobPlikDbf(const QString& dbf, int ile) {
    DBFHandle h = DBFCreate(QFile::encodeName(dbf).constData());
    for (const auto& [n, w] : {std::pair{"N1", 35}, {"N2", 35}, {"N3", 35}, {"N4", 35}, {"NIP", 11}, {"RACH_OT", 34},
                               {"BANK_OT", 8}, {"BANK_2", 35}, {"BANK_A2", 35}, {"KRAJ", 23}, {"PESEL", 14}})
        DBFAddField(h, n, FTString, w, 0);
    for (int r = 0; r < ile; ++r) {
        // Mazovia text, as the files of the old program hold it.
        const QByteArray pola[] = {WindowsNaMazovia(QStringLiteral("KONTRAHENT ŁÓDŹ %1").arg(r)),
                                   WindowsNaMazovia(QStringLiteral("UL. ŻÓŁTA %1").arg(r % 100)),
                                   "00-950 WARSZAWA", "", QByteArray::number(1000000000 + r), nrb(r).toLatin1(),
                                   kBank.toLatin1(), "PKO BP", "ID" + QByteArray::number(r), "POLSKA", ""};
        for (int i = 0; i < 11; ++i) DBFWriteStringAttribute(h, r, i, pola[i].constData());
    }
    DBFClose(h);
    return dbf;
}

struct Srodowisko {
    QTemporaryDir katalog;
    QString dbf;

    Srodowisko() {
        const QString plik = katalog.filePath(QStringLiteral("tqklient.mdb"));
        {
            db::Polaczenie p;
            klient::bench::nowaBaza(p, plik);
            p.wykonaj(QStringLiteral("INSERT INTO Ostatni_Nr_Przelewu (Przelew, Zlecenie, Kontrahent) VALUES (0, 0, 0)"));
            p.wykonaj(QStringLiteral("INSERT INTO Banki (Numer, Nazwa) VALUES ('10201026', 'PKO BP')"));
        }
        db::Env().ustawBaze(plik, "klucz");
        G().KatalogProgramu = katalog.path();
        dbf = zrobPlikDbf(katalog.filePath(QStringLiteral("kontrah.dbf")), kRekordow);
    }
};

Srodowisko& srodowisko() {
    static Srodowisko s;
    return s;
}

// The import's work in a plain loop: the same file read by the same library, every field
// decoded from Mazovia stored as CP852, the same records refused, the counter raised once
// for all, and the same rows written through one prepared INSERT in one transaction.
int golyImport(db::Polaczenie& p, const QString& plik) {
    DBFHandle h = DBFOpen(QFile::encodeName(plik).constData(), "rb");
    const char* nazwy[] = {"N1", "N2", "N3", "N4", "NIP", "RACH_OT", "BANK_OT", "BANK_2", "BANK_A2", "KRAJ", "PESEL"};
    int pola[11];
    for (int i = 0; i < 11; ++i) pola[i] = DBFGetFieldIndex(h, nazwy[i]);
    struct Wiersz {
        QString t[11];
    };
    std::vector<Wiersz> wiersze;
    for (int r = 0; r < DBFGetRecordCount(h); ++r) {
        if (DBFIsRecordDeleted(h, r)) continue;
        Wiersz w;
        for (int i = 0; i < 11; ++i)
            if (!DBFIsAttributeNULL(h, r, pola[i])) w.t[i] = MazoviaJakoLatin2NaWindows(DBFReadStringAttribute(h, r, pola[i]));
        if (w.t[4].isEmpty() || w.t[5].size() != 26 || w.t[0].isEmpty() || !w.t[10].isEmpty()) continue;
        wiersze.push_back(std::move(w));
    }
    DBFClose(h);
    const QDateTime teraz = Teraz();
    p.BeginTrans();
    const qint64 pierwszy = p.wykonaj(QStringLiteral("UPDATE Ostatni_Nr_Przelewu SET Kontrahent = Kontrahent + ?"),
                                      {static_cast<qint64>(wiersze.size())}) > 0
                                ? p.wartosc(QStringLiteral("SELECT Kontrahent FROM Ostatni_Nr_Przelewu")).toLongLong() -
                                      static_cast<qint64>(wiersze.size()) + 1
                                : 1;
    auto q = p.przygotuj(QStringLiteral(
        "INSERT INTO Kontrahenci (Numer_kontrahenta, Nazwa_1, Nazwa_2, Nazwa_3, Rachunek, NIP, Bank_otrzymujacy, Bank_1, "
        "Bank_2, Kraj, Typ, Zus, Data) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?)"));
    qint64 numer = pierwszy;
    for (const Wiersz& w : wiersze) {
        q.reset();
        q.bindAll({numer++, w.t[0], w.t[1], w.t[2], w.t[5], w.t[4], w.t[6], w.t[7], w.t[8], w.t[9], teraz});
        q.krok();
    }
    p.CommitTrans();
    return static_cast<int>(wiersze.size());
}

const QString kWierszeKontrahentow = QStringLiteral(
    "SELECT Numer_kontrahenta, Nazwa_1, Nazwa_2, Nazwa_3, Nazwa_4, Rachunek, NIP, Bank_otrzymujacy, Bank_1, Bank_2, "
    "Kraj, Typ, Zus, PESEL FROM Kontrahenci ORDER BY Numer_kontrahenta");

// The import of 10k, 30k and 100k records into an empty table against the plain loop, in
// alternating order; the rows of the two are compared (all but the time of the import).
void BM_ImportDbf(benchmark::State& stan) {
    Srodowisko& s = srodowisko();
    const int ile = static_cast<int>(stan.range(0));
    const QString plik = ile == kRekordow ? s.dbf : zrobPlikDbf(s.katalog.filePath(QStringLiteral("kontrah_%1.dbf").arg(ile)), ile);
    db::Polaczenie& p = db::Env().dbBaza();
    std::vector<double> czasyImportu, czasyPetli, cpuImportu, cpuPetli;
    bool importPierwszy = true;
    for (auto _ : stan) {
        QByteArray odcisk[2];
        for (int k = 0; k < 2; ++k) {
            const bool import = (k == 0) == importPierwszy;
            stan.PauseTiming();
            p.wykonaj(QStringLiteral("DELETE FROM Kontrahenci"));
            p.wykonaj(QStringLiteral("UPDATE Ostatni_Nr_Przelewu SET Kontrahent = 0"));
            stan.ResumeTiming();
            const auto t = std::chrono::steady_clock::now();
            const double c = bench::czasCpu();
            const int wierszy = import ? kontrahenci::ImportujDbf(p, plik).wczytano : golyImport(p, plik);
            (import ? cpuImportu : cpuPetli).push_back(bench::czasCpu() - c);
            (import ? czasyImportu : czasyPetli).push_back(bench::sekundyOd(t));
            if (wierszy != ile) stan.SkipWithError("nie wszystkie rekordy wczytane");
            stan.PauseTiming();
            odcisk[import] = bench::odciskWierszy(p, kWierszeKontrahentow);
            stan.ResumeTiming();
        }
        importPierwszy = !importPierwszy;
        if (!bench::takSamo(stan, odcisk[1], odcisk[0], "inne wiersze niz z petli")) {
            qWarning("%s", qPrintable(bench::poczatekWierszy(p, kWierszeKontrahentow)));
            break;
        }
    }
    stan.counters["stosunek"] = bench::mediana(czasyImportu) / bench::mediana(czasyPetli);
    stan.counters["stosunek_cpu"] = bench::mediana(cpuImportu) / bench::mediana(cpuPetli);
    stan.counters["rekordow_na_s"] = ile / bench::mediana(czasyImportu);
}
BENCHMARK(BM_ImportDbf)->Arg(10000)->Arg(30000)->Arg(kRekordow)->Unit(benchmark::kMillisecond)->Iterations(3);

// The bank directory of `ile` rows: the counterparties' bank and others around it.
void katalogBankow(db::Polaczenie& p, int ile) {
    p.BeginTrans();
    p.wykonaj(QStringLiteral("DELETE FROM Banki WHERE Numer <> ?"), {kBank});
    auto q = p.przygotuj(QStringLiteral("INSERT INTO Banki (Numer, Nazwa, Akt_Iban) VALUES (?, ?, 0)"));
    for (int i = 1; i < ile; ++i) {
        q.reset();
        q.bindAll({QString::number(90000000 + i), QStringLiteral("BANK %1").arg(i)});
        q.krok();
    }
    p.CommitTrans();
}

// The export's work in a bare loop: the same query, the same account check (check digits
// and the bank's rule looked up by the directory's index, one prepared statement) and the
// same records written to a dBASE file beside the target, then renamed over it.
int golyEksport(db::Polaczenie& p, const QString& sciezka) {
    const char* nazwy[] = {"N1", "N2", "N3", "N4", "NIP", "RACH_OT", "BANK_OT", "BANK_2", "BANK_A2", "KRAJ", "PESEL"};
    const int szerokosci[] = {35, 35, 35, 35, 11, 34, 8, 35, 35, 23, 14};
    const int zrodla[] = {0, 1, 2, 3, 7, 5, 4, 6, 9, 10, -1};
    const QString roboczy = QFileInfo(sciezka).absolutePath() + QStringLiteral("/roboczy_petli.dbf");
    DBFHandle h = DBFCreate(QFile::encodeName(roboczy).constData());
    for (int i = 0; i < 11; ++i) DBFAddField(h, nazwy[i], FTString, szerokosci[i], 0);
    auto z = p.przygotuj(QStringLiteral(
        "SELECT Nazwa_1, Nazwa_2, Nazwa_3, Nazwa_4, Bank_otrzymujacy, Rachunek, Bank_1, NIP, PESEL, Bank_2, Kraj "
        "FROM Kontrahenci WHERE Typ = 0 ORDER BY Nazwa_1, Nazwa_2, Nazwa_3, Nazwa_4"));
    auto b = p.przygotuj(QStringLiteral("SELECT Nazwa, Akt_Iban FROM Banki WHERE Numer = ? LIMIT 1"));
    int zapisanych = 0;
    while (z.krok()) {
        if (z.tekst(0).trimmed().isEmpty()) continue;
        QString konto = z.tekst(5);
        konto.remove(QLatin1Char(' '));
        if (konto.size() != 26) continue;
        b.reset();
        b.bindAll({konto.mid(2, 8)});
        const qint64 akt = b.krok() ? b.liczba(1) : 0;
        if (akt != 2 && konto.startsWith(QLatin1String("PL"))) continue;   // 24 digits left: a wrong length
        int reszta = 0;
        for (const QChar c : konto.mid(2) + QStringLiteral("252100")) reszta = (reszta * 10 + c.digitValue()) % 97;
        if (QStringLiteral("%1").arg(98 - reszta, 2, 10, QLatin1Char('0')) != konto.left(2)) continue;
        for (int i = 0; i < 11; ++i) {
            const QString w = zrodla[i] == 5 ? konto : zrodla[i] >= 0 ? z.tekst(zrodla[i]) : QString();
            DBFWriteStringAttribute(h, zapisanych, i, WindowsNaMazovia(w.left(szerokosci[i])).constData());
        }
        ++zapisanych;
    }
    DBFClose(h);
    std::rename(QFile::encodeName(roboczy).constData(), QFile::encodeName(sciezka).constData());
    return zapisanych;
}

// The export of 100,000 counterparties with a bank directory of 1 and of 30,000 banks: its
// cost per record must not grow with the directory.
void BM_EksportDbf(benchmark::State& stan) {
    Srodowisko& s = srodowisko();
    db::Polaczenie& p = db::Env().dbBaza();
    if (p.wartosc(QStringLiteral("SELECT COUNT(*) FROM Kontrahenci")).toInt() != kRekordow) kontrahenci::ImportujDbf(p, s.dbf);
    katalogBankow(p, static_cast<int>(stan.range(0)));
    const QString cel = s.katalog.filePath(QStringLiteral("eksport.dbf"));
    const QString celPetli = s.katalog.filePath(QStringLiteral("eksport_petli.dbf"));
    std::vector<double> czasyEksportu, czasyPetli;
    for (auto _ : stan) {
        auto t = std::chrono::steady_clock::now();
        const int petla = golyEksport(p, celPetli);
        czasyPetli.push_back(bench::sekundyOd(t));
        t = std::chrono::steady_clock::now();
        const int eksport = kontrahenci::EksportujDbf(p, cel);
        czasyEksportu.push_back(bench::sekundyOd(t));
        stan.PauseTiming();
        const bool zgodne = eksport == kRekordow && petla == kRekordow &&
                            bench::takSamo(stan, bench::odciskPliku(cel), bench::odciskPliku(celPetli), "inny plik niż z pętli");
        if (eksport != kRekordow || petla != kRekordow) stan.SkipWithError("nie wszystkie rekordy zapisane");
        if (!zgodne) bench::pokazRoznicePlikow(cel, celPetli);
        stan.ResumeTiming();
        if (!zgodne) break;
    }
    stan.counters["stosunek"] = bench::mediana(czasyEksportu) / bench::mediana(czasyPetli);
    stan.counters["rekordow_na_s"] = kRekordow / bench::mediana(czasyEksportu);
}
BENCHMARK(BM_EksportDbf)->Arg(1)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
