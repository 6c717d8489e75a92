// ZIP archives through libzip. Results: the number of files packed, extracted or
// listed (1 or more is success), 0 when there was none, otherwise a negated libzip
// error code (ZIP_ER_*), kNiebezpiecznaNazwa for an archive whose entries would
// leave the target folder, or kNazwaZaDluga for one with an entry whose name no file
// may bear (longer than the system allows); both are refused before anything is written.
#include "Stale.h"
#include "System.h"
#include "lorq32.h"

#include <climits>
#include <sys/stat.h>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace lorq32::archiwa {
namespace {

constexpr std::int32_t kNiebezpiecznaNazwa = -100;
constexpr std::int32_t kNazwaZaDluga = -101;
constexpr std::size_t kNajwiekszyWynik = 32767;   // the terminal reads these results as 16-bit

std::int32_t wynik(std::size_t liczba) { return static_cast<std::int32_t>(std::min(liczba, kNajwiekszyWynik)); }

bool jestPlikiem(const std::string& sciezka, struct stat* st) {
    return ::stat(sciezka.c_str(), st) == 0 && S_ISREG(st->st_mode);
}

std::string nazwaPliku(const std::string& sciezka) {
    const auto sep = sciezka.find_last_of("\\/");
    return sep == std::string::npos ? sciezka : sciezka.substr(sep + 1);
}

struct DoSpakowania {
    std::string sciezka;
    std::string nazwa;   // in the archive
};

// The files that the file-list argument names: a mask, paths joined by "|", or "@" and a
// list file with one path or mask a line. Relative names are taken from the base
// folder when there is one, and stored under their path below it.
std::int32_t rozwin(const std::string& specyfikacja, const std::string& baza, std::vector<DoSpakowania>& pliki) {
    std::vector<std::string> pozycje;
    if (!specyfikacja.empty() && specyfikacja[0] == '@') {
        std::ifstream lista(specyfikacja.substr(1), std::ios::binary);
        if (!lista) return -ZIP_ER_OPEN;
        for (std::string linia; std::getline(lista, linia);) {
            while (!linia.empty() && (linia.back() == '\r' || linia.back() == ' ')) linia.pop_back();
            pozycje.push_back(linia);
        }
    } else {
        std::size_t od = 0;
        for (;;) {
            const auto kreska = specyfikacja.find('|', od);
            pozycje.push_back(specyfikacja.substr(od, kreska == std::string::npos ? std::string::npos : kreska - od));
            if (kreska == std::string::npos) break;
            od = kreska + 1;
        }
    }

    const std::string prefiks = baza.empty() || baza.back() == '/' ? baza : baza + "/";
    auto dodaj = [&](const std::string& sciezka) {
        const bool podBaza = !prefiks.empty() && sciezka.compare(0, prefiks.size(), prefiks) == 0;
        pliki.push_back({sciezka, podBaza ? sciezka.substr(prefiks.size()) : nazwaPliku(sciezka)});
    };
    for (const std::string& p : pozycje) {
        if (p.empty()) continue;
        const std::string sciezka = (!prefiks.empty() && p[0] != '/') ? prefiks + p : p;
        struct stat st;
        if (maWieloznaczniki(sciezka)) {
            const Maska m = rozdzielMaske(sciezka);
            for (const std::string& n : nazwyPasujace(m.folder, m.wzorzec))
                if (jestPlikiem(m.folder + n, &st)) dodaj(m.folder + n);
        } else if (jestPlikiem(sciezka, &st)) {
            dodaj(sciezka);
        } else {
            return -ZIP_ER_NOENT;
        }
    }
    return 0;
}

std::int32_t kodBledu(zip_t* za) {
    const int k = zip_error_code_zip(zip_get_error(za));
    return k ? -k : -ZIP_ER_INTERNAL;
}

std::int32_t spakuj(const char* archiwum, const char* specyfikacja, const char* baza) {
    if (!archiwum || !specyfikacja) return -ZIP_ER_INVAL;
    std::vector<DoSpakowania> pliki;
    if (const std::int32_t r = rozwin(specyfikacja, baza ? baza : "", pliki); r < 0) return r;

    // An old archive caught by the mask is not packed into the new one.
    struct stat stArchiwum;
    const bool archiwumIstnieje = ::stat(archiwum, &stArchiwum) == 0;
    // The archive is made in memory and written through PlikZastepczy: beside its target
    // under a work name locked while it is written, and in place of an older one only when
    // it is whole and on the disk. libzip then makes no work files of its own.
    zip_error_t bladZrodla;
    zip_error_init(&bladZrodla);
    zip_source_t* pamiec = zip_source_buffer_create(nullptr, 0, 0, &bladZrodla);
    if (!pamiec) {
        zip_error_fini(&bladZrodla);
        return -ZIP_ER_MEMORY;
    }
    zip_t* za = zip_open_from_source(pamiec, ZIP_TRUNCATE, &bladZrodla);
    if (!za) {
        const int k = zip_error_code_zip(&bladZrodla);
        zip_error_fini(&bladZrodla);
        zip_source_free(pamiec);
        return -(k ? k : ZIP_ER_INTERNAL);
    }
    zip_error_fini(&bladZrodla);
    // Kept past zip_close, which writes the archive into it.
    zip_source_keep(pamiec);
    const auto odrzuc = [&](std::int32_t kod) {
        zip_discard(za);
        zip_source_free(pamiec);
        return kod;
    };
    std::size_t liczba = 0;
    for (const auto& p : pliki) {
        struct stat st;
        if (archiwumIstnieje && ::stat(p.sciezka.c_str(), &st) == 0 && st.st_dev == stArchiwum.st_dev
            && st.st_ino == stArchiwum.st_ino)
            continue;
        zip_source_t* zrodlo = zip_source_file(za, p.sciezka.c_str(), 0, -1);
        if (!zrodlo) return odrzuc(kodBledu(za));
        if (zip_file_add(za, p.nazwa.c_str(), zrodlo, ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS) < 0) {
            zip_source_free(zrodlo);
            return odrzuc(kodBledu(za));
        }
        ++liczba;
    }
    if (liczba == 0) return odrzuc(0);
    if (zip_close(za) != 0) return odrzuc(kodBledu(za));
    PlikZastepczy wy(archiwum, 0666);
    if (!wy.otwarty()) {
        zip_source_free(pamiec);
        return -ZIP_ER_TMPOPEN;
    }
    bool ok = zip_source_open(pamiec) == 0;
    if (ok) {
        std::vector<char> bufor(1 << 16);
        for (zip_int64_t n; ok && (n = zip_source_read(pamiec, bufor.data(), bufor.size())) != 0;)
            ok = n > 0 && wy.zapisz(bufor.data(), std::size_t(n));
        zip_source_close(pamiec);
    }
    zip_source_free(pamiec);
    if (!ok || !wy.zatwierdz()) return -ZIP_ER_WRITE;
    return wynik(liczba);
}

std::int32_t spakujZPauzami(const char* archiwum, const char* specyfikacja, const char* baza) {
    pauza(kPauzaPrzedPakowaniem);
    const std::int32_t r = spakuj(archiwum, specyfikacja, baza);
    pauza(kPauzaPoPakowaniu);
    return r;
}

// An entry that would land outside the target folder: an absolute path, a drive, or "..".
bool niebezpieczna(const char* nazwa) {
    const std::string n = nazwa ? nazwa : "";
    if (n.empty() || n[0] == '/' || n[0] == '\\' || (n.size() > 1 && n[1] == ':')) return true;
    std::size_t od = 0;
    for (;;) {
        const auto sep = n.find_first_of("\\/", od);
        if (n.compare(od, sep == std::string::npos ? std::string::npos : sep - od, "..") == 0) return true;
        if (sep == std::string::npos) return false;
        od = sep + 1;
    }
}

bool utworzKatalogi(const std::string& katalog) {
    for (std::size_t sep = katalog.find('/', 1);; sep = katalog.find('/', sep + 1)) {
        const std::string czesc = katalog.substr(0, sep);
        if (::mkdir(czesc.c_str(), 0777) != 0 && errno != EEXIST) return false;
        if (sep == std::string::npos) break;
    }
    struct stat st;
    return ::stat(katalog.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

struct Archiwum {
    zip_t* za;
    ~Archiwum() {
        if (za) zip_discard(za);
    }
};

// Every file of the archive goes straight into the target folder under its own name.
std::int32_t rozpakuj(const char* archiwum, const char* katalog) {
    if (!archiwum || !katalog) return -ZIP_ER_INVAL;
    int blad = 0;
    Archiwum a{zip_open(archiwum, ZIP_RDONLY, &blad)};
    if (!a.za) return -(blad ? blad : ZIP_ER_OPEN);
    const zip_int64_t wpisy = zip_get_num_entries(a.za, 0);
    for (zip_int64_t i = 0; i < wpisy; ++i) {
        const char* n = zip_get_name(a.za, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (niebezpieczna(n)) return kNiebezpiecznaNazwa;
        if (nazwaPliku(n).size() > NAME_MAX) return kNazwaZaDluga;
    }

    std::string cel = katalog;
    while (cel.size() > 1 && cel.back() == '/') cel.pop_back();
    if (!utworzKatalogi(cel)) return -ZIP_ER_OPEN;
    std::size_t liczba = 0;
    std::vector<char> bufor(1 << 16);
    for (zip_int64_t i = 0; i < wpisy; ++i) {
        const std::string nazwa = nazwaPliku(zip_get_name(a.za, zip_uint64_t(i), ZIP_FL_ENC_RAW));
        if (nazwa.empty() || nazwa == ".") continue;   // a folder entry
        zip_file_t* zf = zip_fopen_index(a.za, zip_uint64_t(i), 0);
        if (!zf) return kodBledu(a.za);
        PlikZastepczy wy(cel + "/" + nazwa, 0666);
        std::int32_t kod = wy.otwarty() ? 0 : -ZIP_ER_OPEN;
        while (kod == 0) {
            const zip_int64_t n = zip_fread(zf, bufor.data(), bufor.size());
            if (n < 0) kod = -zip_error_code_zip(zip_file_get_error(zf));
            else if (n == 0) break;
            else if (!wy.zapisz(bufor.data(), std::size_t(n))) kod = -ZIP_ER_WRITE;
        }
        zip_fclose(zf);
        if (kod == 0 && !wy.zatwierdz()) kod = -ZIP_ER_WRITE;
        if (kod != 0) return kod;
        ++liczba;
    }
    return wynik(liczba);
}

std::int32_t przegladaj(const char* archiwum) {
    pokazKomunikat("view", "");
    int blad = 0;
    Archiwum a{archiwum ? zip_open(archiwum, ZIP_RDONLY, &blad) : nullptr};
    if (!a.za) return -(blad ? blad : ZIP_ER_INVAL);
    // The listing hands every entry to its callback with code 21 and the entry's name.
    auto wywolanie = [](std::int32_t kod, const char* tekst) {
        pokazKomunikat("jestem", "");
        if ((kod & 0xFFFF) == 21) pokazKomunikat(tekst, "");
        return 1;
    };
    const zip_int64_t wpisy = zip_get_num_entries(a.za, 0);
    for (zip_int64_t i = 0; i < wpisy; ++i) wywolanie(21, zip_get_name(a.za, zip_uint64_t(i), 0));
    return wynik(std::size_t(wpisy));
}

} // namespace
} // namespace lorq32::archiwa

using namespace lorq32::archiwa;

extern "C" {

int32_t ab_zip(const char* archiwum, const char* pliki) { return spakujZPauzami(archiwum, pliki, nullptr); }
int32_t ab_zip2(const char* archiwum, const char* pliki, const char* katalogBazowy) {
    return spakujZPauzami(archiwum, pliki, katalogBazowy);
}
int32_t ab_unzip(const char* archiwum, const char* katalog) { return rozpakuj(archiwum, katalog); }
// The further option of the extract kit has no meaning here.
int32_t ab_unzip2(const char* archiwum, const char* katalog, int32_t) { return rozpakuj(archiwum, katalog); }
int32_t ab_zipview(const char* archiwum) { return przegladaj(archiwum); }

} // extern "C"
