#pragma once
// What the library needs of the operating system: random bytes, whole-file reads
// and writes, files replaced through a sibling, folder listings with the old
// wildcard masks, and the rare message box.
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lorq32 {

// Sleeps for one of the pauses callers rely on (kPauza...), unless a test program left
// the pauses out through the export lorq32_bez_pauz.
void pauza(std::chrono::milliseconds czas);

// Whether a test program asked this step ("zapis", "oproznienie", "zatwierdzenie") of
// writing the file to fail as on a full disk (export lorq32_awaria_zapisu); errno is then
// ENOSPC. Always false in the program, which never asks.
bool awariaZapisu(const std::string& sciezka, const char* etap);

// Fills buf from the OS generator; false when it fails.
bool losoweBajty(void* buf, std::size_t n);

// Reads or writes exactly n bytes at the file's current position, retrying short transfers.
// czytajDokladnie returns how many bytes it got (less than n only at end of file), or -1.
long long czytajDokladnie(int fd, void* buf, std::size_t n);
bool zapiszDokladnie(int fd, const void* buf, std::size_t n);

// An open file descriptor, closed when it goes out of scope.
struct Deskryptor {
    int fd;
    explicit Deskryptor(int f) : fd(f) {}
    Deskryptor(const Deskryptor&) = delete;
    Deskryptor& operator=(const Deskryptor&) = delete;
    ~Deskryptor() { zamknij(); }
    void zamknij();
};

// Length of an open file, or -1.
long long dlugoscPliku(int fd);

// A new file that replaces `cel` only when it is complete and on disk: it is written
// beside the target under a fresh name, synced, and renamed over the target by
// zatwierdz(). Until then the target stays as it was; an uncommitted file is removed.
class PlikZastepczy {
public:
    // trybNowego: permissions of a file that does not exist yet (before the umask);
    // an existing target passes its own permissions on.
    PlikZastepczy(std::string cel, mode_t trybNowego);
    ~PlikZastepczy();
    PlikZastepczy(const PlikZastepczy&) = delete;
    PlikZastepczy& operator=(const PlikZastepczy&) = delete;

    bool otwarty() const { return fd_ >= 0; }
    bool zapisz(const void* dane, std::size_t n);
    bool zatwierdz();

private:
    std::string cel_;
    std::string tymczasowy_;
    int fd_ = -1;
    bool blad_ = false;
};

// A fresh name beside `cel` for a file that will be renamed over it ("" when no random
// bytes can be had): `cel` and ".~" with 12 hex digits, the name cut short where it would
// otherwise pass the system's 255 bytes.
std::string nazwaObok(const std::string& cel);

// Syncs a file that is complete in place, and its folder; false when the file's sync fails.
bool synchronizuj(const std::string& sciezka);

// Writes a whole new file through PlikZastepczy.
bool zastapPlik(const std::string& cel, const void* dane, std::size_t n, mode_t trybNowego);

// Wildcard masks as the callers write them ("wy/*.*", "*.tmp"): the folder part and
// the name pattern. "*.*" matches every name; letters match in either case.
struct Maska {
    std::string folder;   // "" for the current folder; else ends with a separator
    std::string wzorzec;
};
Maska rozdzielMaske(const std::string& sciezka);
bool maWieloznaczniki(const std::string& s);
bool pasuje(const std::string& wzorzec, const std::string& nazwa);
// Names in a folder that match the pattern, "." and ".." left out; empty when it cannot be listed.
std::vector<std::string> nazwyPasujace(const std::string& folder, const std::string& wzorzec);

// The message box of a Windows library has no screen here: the text goes to the
// standard error stream, one line, with its caption.
void pokazKomunikat(const std::string& tekst, const std::string& tytul);

} // namespace lorq32
