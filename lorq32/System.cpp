#include "System.h"
#include "lorq32.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace lorq32 {

namespace {
std::atomic<bool> bezPauz{false};

struct Awaria {
    std::string nazwa;   // a file name, or an absolute folder
    std::string etap;
};
std::mutex blokadaAwarii;
std::vector<Awaria> awarie;
std::atomic<bool> saAwarie{false};

std::string sciezkaBezwzgledna(const std::string& s) {
    if (!s.empty() && s[0] == '/') return s;
    char cwd[4096];
    return ::getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + s : s;
}
} // namespace

bool awariaZapisu(const std::string& sciezka, const char* etap) {
    if (!saAwarie.load(std::memory_order_relaxed)) return false;
    const std::string pelna = sciezkaBezwzgledna(sciezka);
    const auto kreska = pelna.find_last_of('/');
    const std::string nazwa = kreska == std::string::npos ? pelna : pelna.substr(kreska + 1);
    std::lock_guard<std::mutex> l(blokadaAwarii);
    for (const Awaria& a : awarie) {
        if (a.etap != etap) continue;
        const bool trafia = a.nazwa[0] == '/' ? pelna.compare(0, a.nazwa.size() + 1, a.nazwa + "/") == 0 : nazwa == a.nazwa;
        if (trafia) {
            errno = ENOSPC;
            return true;
        }
    }
    return false;
}

namespace {
// Makes a rename or a new name in the file's folder durable.
void synchronizujFolder(const std::string& plik) {
    const auto kreska = plik.find_last_of('/');
    const std::string folder = kreska == std::string::npos ? "." : (kreska == 0 ? "/" : plik.substr(0, kreska));
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}
} // namespace

bool synchronizuj(const std::string& sciezka) {
    if (awariaZapisu(sciezka, "zatwierdzenie")) return false;
    const int fd = ::open(sciezka.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok) return false;
    synchronizujFolder(sciezka);
    return true;
}

void pauza(std::chrono::milliseconds czas) {
    if (!bezPauz.load(std::memory_order_relaxed)) std::this_thread::sleep_for(czas);
}

namespace {
// Repeats a transfer until all n bytes have gone, through short transfers and interruptions.
template <typename Krok>
bool wszystko(unsigned char* p, std::size_t n, Krok krok) {
    while (n > 0) {
        const ssize_t r = krok(p, n);
        if (r < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}
} // namespace

bool losoweBajty(void* buf, std::size_t n) {
    return wszystko(static_cast<unsigned char*>(buf), n,
                    [](unsigned char* p, std::size_t m) { return ::getrandom(p, m, 0); });
}

long long czytajDokladnie(int fd, void* buf, std::size_t n) {
    auto* p = static_cast<unsigned char*>(buf);
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, p + got, n - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return static_cast<long long>(got);
}

bool zapiszDokladnie(int fd, const void* buf, std::size_t n) {
    return wszystko(static_cast<unsigned char*>(const_cast<void*>(buf)), n,
                    [fd](unsigned char* p, std::size_t m) { return ::write(fd, p, m); });
}

void Deskryptor::zamknij() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

long long dlugoscPliku(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return -1;
    return static_cast<long long>(st.st_size);
}

std::string nazwaObok(const std::string& cel) {
    unsigned char los[6];
    if (!losoweBajty(los, sizeof los)) return {};
    char przyrostek[16];
    const int dlugoscPrzyrostka = std::snprintf(przyrostek, sizeof przyrostek, ".~%02x%02x%02x%02x%02x%02x", los[0], los[1],
                                                los[2], los[3], los[4], los[5]);
    // The work name must be one a file may bear wherever the target's may: a long name
    // (up to the system's 255 bytes) gives up its end, cut between whole UTF-8 characters.
    const std::size_t poczatekNazwy = cel.find_last_of('/') + 1;
    const std::size_t najwiecej = NAME_MAX - static_cast<std::size_t>(dlugoscPrzyrostka);
    std::size_t koniec = cel.size();
    if (koniec - poczatekNazwy > najwiecej) {
        koniec = poczatekNazwy + najwiecej;
        while (koniec > poczatekNazwy && (static_cast<unsigned char>(cel[koniec]) & 0xC0) == 0x80) --koniec;
    }
    return cel.substr(0, koniec) + przyrostek;
}

namespace {
// A test program's step at a named point of a write (export lorq32_punkt_testowy).
std::atomic<void (*)(const char*)> punktTestowy{nullptr};

void punkt(const char* nazwa) {
    if (auto* f = punktTestowy.load(std::memory_order_relaxed)) f(nazwa);
}

// Whether `nazwa` still names the open file `fd` (nothing followed).
bool tenSam(const std::string& nazwa, int fd) {
    struct stat a, b;
    return ::fstat(fd, &a) == 0 && ::lstat(nazwa.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
} // namespace

PlikZastepczy::PlikZastepczy(std::string cel, mode_t trybNowego) : cel_(std::move(cel)) {
    struct stat st;
    const mode_t tryb = ::stat(cel_.c_str(), &st) == 0 ? (st.st_mode & 07777) : trybNowego;
    for (int proba = 0; proba < 16 && fd_ < 0; ++proba) {
        tymczasowy_ = nazwaObok(cel_);
        if (tymczasowy_.empty()) return;
        fd_ = ::open(tymczasowy_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, tryb);
        if (fd_ < 0) {
            if (errno != EEXIST) break;
            continue;
        }
        punkt("plik-roboczy");
        // Locked for as long as it is written, so that a start's clean-up of abandoned work
        // files leaves it; one the clean-up took before the lock is given up for a fresh name.
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0 || !tenSam(tymczasowy_, fd_)) {
            if (tenSam(tymczasowy_, fd_)) ::unlink(tymczasowy_.c_str());
            ::close(fd_);
            fd_ = -1;
        }
    }
    // An existing target's permissions pass on as they are, not through the umask.
    if (fd_ >= 0 && tryb != trybNowego) ::fchmod(fd_, tryb);
}

PlikZastepczy::~PlikZastepczy() {
    if (fd_ >= 0) {
        if (tenSam(tymczasowy_, fd_)) ::unlink(tymczasowy_.c_str());
        ::close(fd_);
    }
}

bool PlikZastepczy::zapisz(const void* dane, std::size_t n) {
    if (fd_ < 0 || blad_) return false;
    if (awariaZapisu(cel_, "zapis") || !zapiszDokladnie(fd_, dane, n)) blad_ = true;
    if (!blad_) punkt("zapis");
    return !blad_;
}

bool PlikZastepczy::zatwierdz() {
    if (fd_ < 0 || blad_) return false;
    // Renamed while it is still open and locked: the lock lasts until the work name is gone.
    const bool ok = !awariaZapisu(cel_, "oproznienie") && !awariaZapisu(cel_, "zatwierdzenie") && ::fsync(fd_) == 0 &&
                    ::rename(tymczasowy_.c_str(), cel_.c_str()) == 0;
    if (!ok && tenSam(tymczasowy_, fd_)) ::unlink(tymczasowy_.c_str());
    const bool zamkniety = ::close(fd_) == 0;
    fd_ = -1;
    if (!ok || !zamkniety) return false;
    synchronizujFolder(cel_);
    return true;
}

bool zastapPlik(const std::string& cel, const void* dane, std::size_t n, mode_t trybNowego) {
    PlikZastepczy p(cel, trybNowego);
    return p.zapisz(dane, n) && p.zatwierdz();
}

Maska rozdzielMaske(const std::string& sciezka) {
    const auto sep = sciezka.find_last_of("\\/");
    if (sep == std::string::npos) return {"", sciezka};
    // A mask in the root folder keeps its separator as the folder, so that what is
    // listed and what is deleted are the same files.
    return {sciezka.substr(0, sep + 1), sciezka.substr(sep + 1)};
}

bool maWieloznaczniki(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

bool pasuje(const std::string& wzorzec, const std::string& nazwa) {
    if (wzorzec == "*.*" || wzorzec == "*") return true;
    return ::fnmatch(wzorzec.c_str(), nazwa.c_str(), FNM_CASEFOLD) == 0;
}

std::vector<std::string> nazwyPasujace(const std::string& folder, const std::string& wzorzec) {
    std::vector<std::string> wynik;
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return wynik;
    while (const dirent* e = ::readdir(d)) {
        const std::string nazwa = e->d_name;
        if (nazwa == "." || nazwa == "..") continue;
        if (pasuje(wzorzec, nazwa)) wynik.push_back(nazwa);
    }
    ::closedir(d);
    std::sort(wynik.begin(), wynik.end());
    return wynik;
}

void pokazKomunikat(const std::string& tekst, const std::string& tytul) {
    std::fprintf(stderr, "lorq32 [%s] %s\n", tytul.c_str(), tekst.c_str());
    std::fflush(stderr);
}

} // namespace lorq32

extern "C" void lorq32_bez_pauz(int32_t tak) { lorq32::bezPauz.store(tak != 0, std::memory_order_relaxed); }

extern "C" void lorq32_punkt_testowy(void (*krok)(const char*)) {
    lorq32::punktTestowy.store(krok, std::memory_order_relaxed);
}

extern "C" void lorq32_awaria_zapisu(const char* opis) {
    std::lock_guard<std::mutex> l(lorq32::blokadaAwarii);
    lorq32::awarie.clear();
    const std::string s = opis ? opis : "";
    std::size_t od = 0;
    while (od <= s.size()) {
        const auto koniec = std::min(s.find(';', od), s.size());
        const std::string wpis = s.substr(od, koniec - od);
        const auto dwukropek = wpis.rfind(':');
        if (dwukropek != std::string::npos && dwukropek > 0)
            lorq32::awarie.push_back({wpis.substr(0, dwukropek), wpis.substr(dwukropek + 1)});
        od = koniec + 1;
    }
    lorq32::saAwarie.store(!lorq32::awarie.empty(), std::memory_order_relaxed);
}
