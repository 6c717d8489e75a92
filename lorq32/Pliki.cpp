// Small file functions and the record reader. Files are opened untranslated:
// bytes go in and out as they are.
#include "Des.h"
#include "System.h"
#include "lorq32.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace lorq32::pliki {
namespace {

constexpr std::size_t kKawalekKopii = 65280;
constexpr int kNajwiecejKrokowUsuwania = 1001;
// A record is 65 little-endian 16-bit words, so an array filled from it needs 65 cells.
constexpr std::size_t kDlugoscRekordu = 130;

// lstat looks at the entry itself, so a link whose target is gone still counts as existing and
// ab_del does not take it for deleted.
bool istnieje(const std::string& sciezka) {
    struct stat st;
    return ::lstat(sciezka.c_str(), &st) == 0;
}

// Clears a read-only mark the way the old attribute did (a link is left alone) and deletes.
void usunPlik(const std::string& sciezka) {
    struct stat st;
    if (::lstat(sciezka.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return;
    if (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR)) ::chmod(sciezka.c_str(), (st.st_mode & 07777) | S_IWUSR);
    ::unlink(sciezka.c_str());
}

// Reads the 130-byte record at `nr` and deciphers it; bytes the file does not hold count as zero.
void czytajRekord(int fd, long long nr, std::int32_t* wynik) {
    std::uint8_t rekord[kDlugoscRekordu] = {};
    // A negative number skips the read, but the zero bytes still go through des_rekord, so the
    // result is the deciphered form of zeros.
    if (nr >= 0) {
        const off_t od = static_cast<off_t>(nr) * static_cast<off_t>(kDlugoscRekordu);
        std::size_t mam = 0;
        // pread may return fewer bytes than asked, so the loop goes on from mam; end of file or an
        // error other than EINTR ends it.
        while (mam < kDlugoscRekordu) {
            const ssize_t r = ::pread(fd, rekord + mam, kDlugoscRekordu - mam, od + static_cast<off_t>(mam));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            mam += static_cast<std::size_t>(r);
        }
    }
    des::des_rekord(rekord, false);
    for (std::size_t i = 0; i < kDlugoscRekordu / 2; ++i) wynik[i] = rekord[2 * i] | rekord[2 * i + 1] << 8;
}

} // namespace
} // namespace lorq32::pliki

using namespace lorq32;
using namespace lorq32::pliki;

extern "C" {

// Opens without truncating: writing 10 bytes over a 50-byte file leaves its last 40 in place. -1
// means the file was not opened, -2 a failure after that, bad arguments included.
int32_t ZapiszPlik(const char* plik, const void* bufor, int32_t dlugosc) {
    if (!plik) return -1;
    const int fd = ::open(plik, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    const bool ok = dlugosc >= 0 && (dlugosc == 0 || bufor) && !awariaZapisu(plik, "zapis") &&
                    zapiszDokladnie(fd, bufor, std::size_t(dlugosc)) && !awariaZapisu(plik, "zatwierdzenie") &&
                    ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok) return -2;
    return dlugosc;
}

int32_t CzytajPlik(const char* plik, void* bufor, int32_t dlugosc) {
    if (!plik) return -1;
    const int fd = ::open(plik, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    const long long r = dlugosc >= 0 && (dlugosc == 0 || bufor) ? czytajDokladnie(fd, bufor, std::size_t(dlugosc)) : -1;
    ::close(fd);
    return r < 0 ? -2 : static_cast<int32_t>(r);
}

int32_t ab_copy(const char* zrodlo, const char* cel) {
    if (!zrodlo || !cel) return EINVAL;
    const int we = ::open(zrodlo, O_RDONLY | O_CLOEXEC);
    if (we < 0) return errno;
    // The copy replaces the target only whole: a failed copy leaves the target as it was.
    PlikZastepczy wy(cel, 0666);
    if (!wy.otwarty()) {
        ::close(we);
        return 0;
    }
    const long long dlugosc = dlugoscPliku(we);
    // At least one byte, because with an empty buffer the short-count test below could never end
    // the loop. A 70000-byte source is read as 65280 and then 4720 bytes, and the second, short
    // count ends the copy.
    std::vector<char> bufor(dlugosc > 0 ? std::min<std::size_t>(std::size_t(dlugosc), kKawalekKopii) : 1);
    int32_t wynik = 1;
    for (;;) {
        const long long n = czytajDokladnie(we, bufor.data(), bufor.size());
        if (n < 0 || (n > 0 && !wy.zapisz(bufor.data(), std::size_t(n)))) {
            wynik = 0;
            break;
        }
        if (n < static_cast<long long>(bufor.size())) break;
    }
    ::close(we);
    if (wynik == 1 && !wy.zatwierdz()) wynik = 0;
    return wynik;
}

int32_t ab_rename(const char* stara, const char* nowa) {
    return stara && nowa && ::rename(stara, nowa) == 0 ? 0 : -1;
}

// Lists anew after each deletion and starts from the front, while entries that stay are stepped
// over. With a folder A and files B and C, listed in that order, A stays, B goes, A stays, C goes.
// Skipped entries use up steps too, so a call may end at the limit with matches left.
int32_t ab_del(const char* maska) {
    if (!maska) return 1;
    const Maska m = rozdzielMaske(maska);
    std::vector<std::string> trafienia = nazwyPasujace(m.folder, m.wzorzec);
    std::size_t i = 0;
    for (int krok = 0; krok < kNajwiecejKrokowUsuwania && i < trafienia.size(); ++krok) {
        const std::string& nazwa = trafienia[i];
        if (nazwa[0] == '.') {
            ++i;
            continue;
        }
        // No separator is added here, so m.folder has to bring its own. The path is a separate
        // string because trafienia, which nazwa refers into, is replaced below.
        const std::string sciezka = m.folder + nazwa;
        usunPlik(sciezka);
        if (istnieje(sciezka)) {
            ++i;   // a folder, or a file that could not be deleted
        } else {
            trafienia = nazwyPasujace(m.folder, m.wzorzec);
            i = 0;
        }
    }
    return 1;
}

int32_t DeleteAllFiles(const char* katalog) {
    if (!katalog) return 1;
    const std::string folder = katalog;
    for (const std::string& nazwa : nazwyPasujace(folder, "*")) usunPlik(folder + "/" + nazwa);
    return 1;
}

int32_t DeleteOneFile(const char* plik) {
    if (plik) usunPlik(plik);
    return 1;
}

// Index 0 yields records 0 and 1; another index yields record indeks + 1 in wynik1 and zeros in
// wynik2, so index 1 reads record 2 at byte 260.
int32_t lorq32_daj_mut(int32_t indeks, int32_t* wynik1, int32_t* wynik2, const char* plik) {
    if (!plik || !wynik1 || !wynik2) return 0;
    const int fd = ::open(plik, O_RDWR | O_CLOEXEC);
    if (fd < 0) return 0;
    std::memset(wynik2, 0, sizeof(int32_t) * kDlugoscRekordu / 2);
    if (indeks == 0) {
        czytajRekord(fd, 0, wynik1);
        czytajRekord(fd, 1, wynik2);
    } else {
        czytajRekord(fd, static_cast<long long>(indeks) + 1, wynik1);
    }
    ::close(fd);
    return 1;
}

} // extern "C"
