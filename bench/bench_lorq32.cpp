// Enciphering and deciphering a 20 MB package, against `openssl enc -des-cbc` over
// the same bytes in the same run. The counter wzgledem_openssl is OpenSSL's time
// divided by ours: 1.0 is OpenSSL's throughput, above it faster.
#include "lorq32.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Zegar = std::chrono::steady_clock;
using Bajty = std::vector<char>;

// Whole DES blocks that, enciphered and signed, fit the library's 20,000,000-byte work area.
constexpr std::size_t kRozmiar = 20 * 1000 * 1000 - 1000;

void zapisz(const std::string& sciezka, const Bajty& dane) {
    std::ofstream(sciezka, std::ios::binary | std::ios::trunc).write(dane.data(), std::streamsize(dane.size()));
}

Bajty czytaj(const std::string& sciezka) {
    std::ifstream we(sciezka, std::ios::binary);
    return Bajty(std::istreambuf_iterator<char>(we), {});
}

// Two key files that talk to each other: the client's and the bank's.
struct Srodowisko {
    std::string katalog, dane, kluczKlienta, kluczBanku;
    Bajty jawne, pakiet;
    double sekundyOpenssl = 0;

    Srodowisko() {
        katalog = (fs::temp_directory_path() / "lorq32-bench-XXXXXX").string();
        if (!::mkdtemp(katalog.data())) std::abort();
        dane = katalog + "/dane.bin";
        kluczKlienta = katalog + "/klient.dat";
        kluczBanku = katalog + "/bank.dat";

        int32_t e[LORQ32_KOMORKI] = {2, 1, 1}, nk[LORQ32_KOMORKI], dk[LORQ32_KOMORKI], nb[LORQ32_KOMORKI],
                db[LORQ32_KOMORKI], p[LORQ32_KOMORKI], q[LORQ32_KOMORKI];
        if (srsakey(e, nk, dk, p, q, 1024) != 0 || srsakey(e, nb, db, p, q, 1024) != 0) std::abort();
        rsa2plik(nk, dk, nb, "KLIENT", 1, kluczKlienta.c_str());
        rsa2plik(nb, db, nk, "BANK", 2, kluczBanku.c_str());

        jawne.resize(kRozmiar);
        std::mt19937_64 g(42);
        for (auto& b : jawne) b = static_cast<char>(g());
        zapisz(dane, jawne);
        if (VBSzyfruj(dane.c_str(), kluczKlienta.c_str(), "KLIENT") != 1) std::abort();
        pakiet = czytaj(dane);

        // OpenSSL's own tool over the same bytes (whole blocks: it pads nothing); the best of three runs.
        zapisz(dane, jawne);
        const std::string polecenie = "openssl enc -des-cbc -provider legacy -provider default -nopad"
                                      " -K 0123456789ABCDEF -iv 0000000000000000 -in '"
                                      + dane + "' -out '" + katalog + "/openssl.bin'";
        sekundyOpenssl = 1e9;
        for (int i = 0; i < 3; ++i) {
            const auto start = Zegar::now();
            if (std::system((polecenie + " 2>/dev/null").c_str()) != 0) {
                sekundyOpenssl = 0;
                break;
            }
            sekundyOpenssl = std::min(sekundyOpenssl, std::chrono::duration<double>(Zegar::now() - start).count());
        }
    }
    ~Srodowisko() { fs::remove_all(katalog); }
};

Srodowisko& srodowisko() {
    static Srodowisko s;
    return s;
}

// Times `wywolanie` on a file that holds `wejscie` afresh before each iteration.
template <typename Wywolanie>
void zmierz(benchmark::State& stan, const Bajty& wejscie, Wywolanie wywolanie) {
    Srodowisko& s = srodowisko();
    double suma = 0;
    for (auto _ : stan) {
        zapisz(s.dane, wejscie);
        const auto start = Zegar::now();
        if (!wywolanie(s)) stan.SkipWithError("lorq32 refused the file");
        const double t = std::chrono::duration<double>(Zegar::now() - start).count();
        stan.SetIterationTime(t);
        suma += t;
    }
    stan.SetBytesProcessed(static_cast<int64_t>(stan.iterations()) * static_cast<int64_t>(kRozmiar));
    const double nasze = suma / static_cast<double>(stan.iterations());
    stan.counters["wzgledem_openssl"] = nasze > 0 ? s.sekundyOpenssl / nasze : 0;
    stan.counters["openssl_s"] = s.sekundyOpenssl;
}

void BM_Szyfruj(benchmark::State& stan) {
    zmierz(stan, srodowisko().jawne,
           [](Srodowisko& s) { return VBSzyfruj(s.dane.c_str(), s.kluczKlienta.c_str(), "KLIENT") == 1; });
}

void BM_Deszyfruj(benchmark::State& stan) {
    zmierz(stan, srodowisko().pakiet,
           [](Srodowisko& s) { return VBDeSzyfruj(s.dane.c_str(), s.kluczBanku.c_str(), "BANK") == 0; });
}

} // namespace

BENCHMARK(BM_Szyfruj)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Deszyfruj)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
