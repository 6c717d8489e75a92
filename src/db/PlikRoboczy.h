#pragma once
// A work file that takes the place of another file with one rename once it is complete
// (a copy of the database, the compacted database, a new database). It lies in a folder
// that other users may write in, so anything of its name may be put in its place while it
// is written: it is made anew (a link or a file found there is neither followed nor
// overwritten), and only the file made here is set up, put in place or removed.
//
// The file made is known by its device and inode, and it is kept open until it has taken
// its place, so that its inode cannot be given to another file meanwhile. Its descriptor
// must be closed before the engine opens the file at its new place: closing a second
// descriptor of a file drops the engine's locks on it. While it is open, the engine opens
// the name only where it still holds the file made here (PlikiSilnika.h).
#include <QString>

#include <sys/types.h>

namespace klient::db {

class FolderRoboczy;

class PlikRoboczy {
public:
    PlikRoboczy() = default;
    ~PlikRoboczy() { zamknij(); }
    PlikRoboczy(const PlikRoboczy&) = delete;
    PlikRoboczy& operator=(const PlikRoboczy&) = delete;

    // Makes `sciezka` anew for its owner alone, open for reading and writing. Anything of
    // that name already there throws BladPliku naming the file and what to do. The engine's
    // journal beside it (`<file>-journal`) is removed first, since the engine would take
    // it for the new file's; one that cannot be removed throws BladPliku naming it.
    void utworz(const QString& sciezka);
    // Makes `nazwa` in the user's own work folder (through its descriptor, whatever its
    // name has become), known to the engine under the name it is given for it
    // (FolderRoboczy::sciezkaSilnika).
    void utworz(const FolderRoboczy& folder, const QString& nazwa);
    bool utworzony() const { return plik_ >= 0; }
    // The descriptor of the file made (-1 when none is open).
    int deskryptor() const { return plik_; }
    // The file made (its device and inode), known after it was closed too.
    dev_t urzadzenie() const { return urzadzenie_; }
    ino_t wezel() const { return wezel_; }
    void zamknij();

    // True when `sciezka` holds the file made here (not one put in its stead).
    bool jestPod(const QString& sciezka) const;
    // The name still holds the file made here, just before it is renamed; otherwise
    // BladPliku naming the file.
    void sprawdz(const QString& sciezka) const;
    // Removes the name only where it still holds the file made here: what another user
    // put there stays theirs.
    void usun(const QString& sciezka) const;
    // After a failure while the file was written by name (the engine writes it so):
    // removes the file made here and its journal, and where either name then holds
    // another file (put there meanwhile, which is what made the writing fail) throws
    // BladPliku naming it.
    void porzuc(const QString& sciezka) const;

private:
    // Keeps the file made, open as `plik`, and lets the engine open it at `sciezka`.
    void zapamietaj(int plik, const QString& sciezka);

    int plik_ = -1;
    QString sciezka_;
    dev_t urzadzenie_ = 0;
    ino_t wezel_ = 0;
};

} // namespace klient::db
