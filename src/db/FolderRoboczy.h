#pragma once
// A folder of the user's own, made beside a file that lies where others may write (the
// database's folder shared by a group, a shared folder of copies), for the work of
// replacing that file. It is made anew for its owner alone (mode 0700) and from then on
// reached through its descriptor only: whatever becomes of its name, nobody else can put,
// take away or swap anything in it. A file prepared in it takes its place with one rename
// from a name nobody else can change, so that what stands at the place afterwards is that
// file or what was there before, never anything put at a work file's name meanwhile.
//
// While it is open it holds a lock on a file in it: a folder of a killed program (no lock
// there) is removed by the next one that makes such a folder beside the same place
// (usunPozostawione), a folder in use never.
#include <QString>

#include <sys/types.h>

namespace klient::db {

class FolderRoboczy {
public:
    // Makes the folder in `katalog`, named `przedrostek`, a dot and six random characters.
    // Throws BladPliku naming it when it cannot be made or is not the user's own folder
    // once made.
    FolderRoboczy(const QString& katalog, const QString& przedrostek);
    // Removes what is in it and the folder itself.
    ~FolderRoboczy();
    FolderRoboczy(const FolderRoboczy&) = delete;
    FolderRoboczy& operator=(const FolderRoboczy&) = delete;

    int deskryptor() const { return fd_; }
    // The folder's name when made.
    const QString& sciezka() const { return sciezka_; }
    // Whether that name still holds the folder itself (another user of a shared folder may
    // have moved it away and put something else there).
    bool naMiejscu() const;
    // A name in the folder as a path (under the folder's name when made): messages name
    // the file so.
    QString sciezka(const QString& nazwa) const;
    // The name the engine is given for `nazwa` in the folder: through the folder's
    // descriptor, so that the engine's opens (the file, its journal) reach this folder
    // whatever another user puts at its name (PlikiSilnika.h, SciezkaPrzezDeskryptor).
    QString sciezkaSilnika(const QString& nazwa) const;
    // Where another user moved the folder away from its name: what happened, in the
    // operator's words, naming the folder and what stands at its name now; empty while the
    // name holds the folder.
    QString opisPrzeniesienia() const;

    // Makes `nazwa` in the folder for its owner alone, open for reading and writing: its
    // descriptor, or -1 with errno.
    int utworz(const QString& nazwa) const;
    // A second name `nowa` in the folder for its file `nazwa`; throws BladPliku.
    void dowiaz(const QString& nazwa, const QString& nowa) const;
    // Removes `nazwa` from the folder (nothing when it is not there).
    void usun(const QString& nazwa) const;
    // Puts the folder's file `nazwa` in place of `cel` with one rename and flushes the
    // folder of `cel`: anything but a folder at `cel` is replaced. Throws BladPliku naming
    // `cel` and the reason; `nazwa` then stays in the folder.
    void przenies(const QString& nazwa, const QString& cel) const;

    // Removes the folders `przedrostek`.?????? of the user in `katalog` that no program
    // holds any more (left by one killed), with what is in them.
    static void usunPozostawione(const QString& katalog, const QString& przedrostek);

private:
    // Closes the lock and the folder.
    void zwolnij();

    int fd_ = -1;
    int blokada_ = -1;
    QString sciezka_;
};

// Why `sciezka` could not be made (errno `blad`): a full or failing disk in the operator's
// words, anything else as a file in a shared folder is told (OpisBleduPlikuWspolnego).
QString OpisBleduTworzenia(const QString& sciezka, int blad);

// Whether `sciezka` itself (not what a link there names) is the file (urzadzenie, wezel).
bool JestPlikiem(const QString& sciezka, dev_t urzadzenie, ino_t wezel);

} // namespace klient::db
