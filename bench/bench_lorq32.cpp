// Enciphering and deciphering a 20 MB package against the same work done with OpenSSL
// in the same run:
//   - in-process: OpenSSL's DES-CBC over the same bytes with the same file work (read the
//     whole file, encipher, write beside, fsync, rename); the counter wzgledem_openssl is
//     OpenSSL's time divided by ours (1.0: the same speed, below it slower);
//   - as processes: this program enciphering as a child process against `openssl enc`.
// The decipher is timed without the library's fixed pause after deciphering.
#include "lorq32.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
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
    double sekundyOpensslProces = 0;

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

        // OpenSSL's own tool over the same bytes (whole blocks: it pads nothing); the median of five runs.
        const std::string polecenie = "openssl enc -des-cbc -provider legacy -provider default -nopad"
                                      " -K 0123456789ABCDEF -iv 0000000000000000 -in '"
                                      + dane + "' -out '" + katalog + "/openssl.bin' 2>/dev/null";
        sekundyOpensslProces = mediana(5, [&] {
            zapisz(dane, jawne);
            return std::system(polecenie.c_str()) == 0;
        });
    }
    template <typename F>
    static double mediana(int razy, F praca) {
        std::vector<double> t;
        for (int i = 0; i < razy; ++i) {
            const auto start = Zegar::now();
            if (!praca()) return 0;
            t.push_back(std::chrono::duration<double>(Zegar::now() - start).count());
        }
        std::sort(t.begin(), t.end());
        return t[t.size() / 2];
    }
    ~Srodowisko() { fs::remove_all(katalog); }
};

Srodowisko& srodowisko() {
    static Srodowisko s;
    return s;
}

// The same file work as the library's, with OpenSSL's DES-CBC in between: the whole file
// read, enciphered in place, written beside, flushed and renamed over the original.
bool opensslWProcesie(const std::string& plik, bool szyfruj) {
    static OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    static OSSL_PROVIDER* domyslny = OSSL_PROVIDER_load(nullptr, "default");
    if (!legacy || !domyslny) return false;
    Bajty b;
    {
        const int fd = ::open(plik.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        b.resize(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)));
        const bool wczytane = ::pread(fd, b.data(), b.size(), 0) == static_cast<ssize_t>(b.size());
        ::close(fd);
        if (!wczytane) return false;
    }
    const unsigned char klucz[8] = {1, 35, 69, 103, 137, 171, 205, 239}, iv[8] = {};
    EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
    int n = 0;
    const bool ok = EVP_CipherInit_ex(c, EVP_des_cbc(), nullptr, klucz, iv, szyfruj ? 1 : 0) == 1
                    && EVP_CIPHER_CTX_set_padding(c, 0) == 1
                    && EVP_CipherUpdate(c, reinterpret_cast<unsigned char*>(b.data()), &n,
                                        reinterpret_cast<unsigned char*>(b.data()), static_cast<int>(b.size())) == 1;
    EVP_CIPHER_CTX_free(c);
    if (!ok) return false;
    const std::string obok = plik + ".nowy";
    const int fd = ::open(obok.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool zapisane = ::write(fd, b.data(), b.size()) == static_cast<ssize_t>(b.size()) && ::fsync(fd) == 0;
    ::close(fd);
    return zapisane && ::rename(obok.c_str(), plik.c_str()) == 0;
}

// Times `wywolanie` on a file that holds `wejscie` afresh before each iteration, and the
// in-process OpenSSL work on the same bytes alternately, so both see the same machine.
template <typename Wywolanie>
void zmierz(benchmark::State& stan, const Bajty& wejscie, bool szyfruj, double odliczenie, Wywolanie wywolanie) {
    Srodowisko& s = srodowisko();
    std::vector<double> nasze, openssl;
    for (auto _ : stan) {
        zapisz(s.dane, wejscie);
        auto start = Zegar::now();
        if (!wywolanie(s)) stan.SkipWithError("lorq32 refused the file");
        const double t = std::chrono::duration<double>(Zegar::now() - start).count() - odliczenie;
        stan.SetIterationTime(t);
        nasze.push_back(t);
        stan.PauseTiming();
        zapisz(s.dane, wejscie);
        start = Zegar::now();
        if (!opensslWProcesie(s.dane, szyfruj)) stan.SkipWithError("OpenSSL failed");
        openssl.push_back(std::chrono::duration<double>(Zegar::now() - start).count());
        stan.ResumeTiming();
    }
    std::sort(nasze.begin(), nasze.end());
    std::sort(openssl.begin(), openssl.end());
    const double m = nasze[nasze.size() / 2], o = openssl[openssl.size() / 2];
    stan.SetBytesProcessed(static_cast<int64_t>(stan.iterations()) * static_cast<int64_t>(kRozmiar));
    stan.counters["mediana_s"] = m;
    stan.counters["openssl_s"] = o;
    stan.counters["wzgledem_openssl"] = m > 0 ? o / m : 0;
}

// The library's fixed pause after a decipher (100 ms), left out of the decipher's time.
constexpr double kPauzaPoDeszyfrowaniu = 0.1;

void BM_Szyfruj(benchmark::State& stan) {
    zmierz(stan, srodowisko().jawne, true, 0,
           [](Srodowisko& s) { return VBSzyfruj(s.dane.c_str(), s.kluczKlienta.c_str(), "KLIENT") == 1; });
}

void BM_Deszyfruj(benchmark::State& stan) {
    zmierz(stan, srodowisko().pakiet, false, kPauzaPoDeszyfrowaniu,
           [](Srodowisko& s) { return VBDeSzyfruj(s.dane.c_str(), s.kluczBanku.c_str(), "BANK") == 0; });
}

// The whole command as a process (this program run with --szyfruj) against `openssl enc`.
std::string gdzieJestem;

void BM_SzyfrujJakoProces(benchmark::State& stan) {
    Srodowisko& s = srodowisko();
    const std::string polecenie = "'" + gdzieJestem + "' --szyfruj '" + s.dane + "' '" + s.kluczKlienta + "'";
    std::vector<double> t;
    for (auto _ : stan) {
        zapisz(s.dane, s.jawne);
        const auto start = Zegar::now();
        if (std::system(polecenie.c_str()) != 0) stan.SkipWithError("the enciphering process failed");
        t.push_back(std::chrono::duration<double>(Zegar::now() - start).count());
        stan.SetIterationTime(t.back());
    }
    std::sort(t.begin(), t.end());
    stan.counters["mediana_s"] = t[t.size() / 2];
    stan.counters["openssl_enc_s"] = s.sekundyOpensslProces;
    stan.counters["wzgledem_openssl"] = t[t.size() / 2] > 0 ? s.sekundyOpensslProces / t[t.size() / 2] : 0;
}

} // namespace

BENCHMARK(BM_Szyfruj)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Deszyfruj)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SzyfrujJakoProces)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    // The child of BM_SzyfrujJakoProces: encipher one file and leave.
    if (argc == 4 && std::string(argv[1]) == "--szyfruj") return VBSzyfruj(argv[2], argv[3], "KLIENT") == 1 ? 0 : 1;
    gdzieJestem = argv[0];
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
