#pragma once
// The one way the program writes a file. ZapisPliku writes beside its target under a fresh
// name, checks every write, the flush of what it holds, the sync to disk, the close and
// the rename over the target, and syncs the folder; until zatwierdz() has done all of
// that, the target stays as it was (a file that was not there stays absent). A failure
// throws BladPliku whose text names the file and the reason in the operator's words, the
// system's own words last; nothing short or empty is left in the target's place.
//
// It is a QIODevice, so QTextStream and QXmlStreamWriter can write through it; what they
// cannot report, zatwierdz() reports.
//
// The target's folder may be one that other users write too (a folder shared by a group).
// So a name is trusted for one system call only: the folder is held open and every step
// goes through it, the work file is made anew (never a link, a pipe or anything found
// there), written and re-read through the descriptor the writer holds, and
// locked while it is written (see UsunPorzuconePlikiRobocze). A link, on the path or at the
// name, is followed only where nobody else could have put it (DowiazanieZaufane,
// SciezkaZaufana.h); what stands under the target's name after the rename is
// checked against the descriptor, and when it is not the file written the step is undone
// and refused, the message naming the file.
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <sys/types.h>

#include <optional>
#include <vector>

namespace klient {

// Bytes `od` to `do_` of a file replaced by `bajty`.
struct ZamianaBajtow {
    qint64 od = 0;
    qint64 do_ = 0;
    QByteArray bajty;
};

class ZapisPliku : public QIODevice {
public:
    // `prywatny`: a new file is its user's alone (0600), and a link at its name is replaced,
    // never written through. Otherwise a trusted link at the name (DowiazanieZaufane) is
    // followed (the file it names is written), any other is replaced; an existing
    // target of the user's own passes its mode and group on (one made by someone else
    // lends nothing). Throws BladPliku when the new file cannot be made.
    explicit ZapisPliku(const QString& sciezka, bool prywatny = false);
    ~ZapisPliku() override;
    ZapisPliku(const ZapisPliku&) = delete;
    ZapisPliku& operator=(const ZapisPliku&) = delete;

    const QString& sciezka() const { return cel_; }
    void zapisz(const QByteArray& dane);
    // A writer that goes back over what it wrote (a count known only at the end) moves
    // within the new file; przytnij() cuts it. False, with errorString() naming the file,
    // when the file refuses; zatwierdz() then throws.
    bool isSequential() const override { return false; }
    bool seek(qint64 miejsce) override;
    bool przytnij(qint64 rozmiar);
    // What was written so far, with the given ranges (in order, apart) replaced, becomes
    // the new file: written beside it (the unchanged ranges copied by the system where it
    // can), every write checked, then in its place; the place is the new end. A failure
    // throws as zatwierdz() and leaves no file.
    void zastap(const std::vector<ZamianaBajtow>& zamiany);
    // A writer that holds the database's read lock while it writes (a walk in pieces) calls
    // this between pieces: from then on the portions sent to the disk as the file grows
    // are waited for here, with no lock held, not in the middle of a piece, where another
    // terminal's commit would wait for this file's disk too.
    void poczekajNaDysk();
    // Flush and sync without putting the file in place: files that belong together are
    // all on the disk before the first replaces its predecessor. Throws as zatwierdz().
    void utrwal();
    // Flush, sync, close, rename over the target, sync the folder.
    void zatwierdz();
    // As zatwierdz(), but the file it replaced is kept beside it (under the work name,
    // locked) for as long as the writer lives, so that files that belong together all stand
    // new or all stand as they were: przywroc() puts the earlier file back (or removes the
    // new one where there was none). The writer's end removes the kept file.
    void zatwierdzZachowujacPoprzedni();
    // Undoes zatwierdzZachowujacPoprzedni(): the earlier file under the target's name again,
    // the new one gone, each checked by device and inode. False when the names are no longer
    // the two files (someone else changed them) or the system refused; nothing is then
    // forced.
    bool przywroc();

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* dane, qint64 n) override;

private:
    bool wypisz(const char* dane, qint64 n);
    bool niepowodzenie(int kod);
    [[noreturn]] void zglos();
    [[noreturn]] void zamknijIZglos(int kod);
    bool niepowodzenie(const QString& opis);
    void porzuc();
    bool oddajDyskowi();
    int nowyPlikRoboczy(QByteArray& nazwa, int& kod) const;
    bool przepisz(int nowy, const std::vector<ZamianaBajtow>& zamiany, qint64 rozmiar);
    void umiesc();
    void zachowajPoprzedni(const QByteArray& nazwa);
    void zwolnijPoprzedni();

    QString cel_;          // the name given, the one messages name
    QString miejsce_;      // the file it stands for, a link followed
    int katalog_ = -1;     // the folder of miejsce_, held open
    QByteArray nazwa_;     // miejsce_'s name in it
    QByteArray tymczasowy_;   // the work file's name in it
    mode_t tryb_ = 0;      // set on the work file (0: the umask's)
    gid_t grupa_ = static_cast<gid_t>(-1);
    int fd_ = -1;
    bool zachowaj_ = false;   // the earlier file kept after the rename (zatwierdzZachowujacPoprzedni)
    bool umieszczony_ = false;
    struct Tozsamosc {
        dev_t dev = 0;
        ino_t ino = 0;
    };
    Tozsamosc nowy_;          // the file written, once in place
    int poprzedni_ = -1;      // the earlier file, kept under poprzedniaNazwa_ and locked (or -1)
    Tozsamosc poprzedniaTozsamosc_;
    bool jestPoprzedni_ = false;
    bool bylPoprzedni_ = false;   // a file stood under the target's name before the rename
    QByteArray poprzedniaNazwa_;
    QByteArray bufor_;
    QString blad_;
    bool utrwalony_ = false;
    off_t wyslane_ = 0;      // the file's bytes whose write-back was started
    off_t poprzednia_ = 0;   // and where the portion before them began
    bool odlozone_ = false;  // portions waited for only in poczekajNaDysk()
    off_t czekana_ = 0;      // the bytes before it were waited for
};

// A whole file written through ZapisPliku.
void ZapiszCalyPlik(const QString& sciezka, const QByteArray& dane, bool prywatny = false);

// Reads the file back from the disk and compares it with what was written: throws
// BladPliku naming the file when it cannot be read or differs. A copy the program will
// rely on is checked so before the file it replaces or comes from is removed.
void SprawdzZapisany(const QString& sciezka, const QByteArray& dane);

// Removes from `folder` the work files (`<name>.~` and twelve hexadecimal characters) of
// this user that no writer holds any more (a program killed while writing); a running
// writer's work file, locked by it, and other users' files are left. Nothing is followed or
// opened that is not a regular file. Returns how many were removed.
// On a network or user-space file system a lock may be the computer's own (another
// computer's writer holding its work file unseen): there a work file also has to be left
// unwritten for WiekPorzuconegoPlikuRoboczego seconds.
int UsunPorzuconePlikiRobocze(const QString& folder);
enum class BlokadyPlikow { Wspolne, TylkoTegoKomputera };
inline constexpr long WiekPorzuconegoPlikuRoboczego = 24 * 60 * 60;
// As above, with the kind of locks of the folder's file system given (none: found out).
int UsunPorzuconePlikiRobocze(const QString& folder, std::optional<BlokadyPlikow> blokady);

// Why a file cannot be written, in the operator's words ("brak miejsca na dysku"), with
// the system's own description of `kod` (an errno value) last.
QString PrzyczynaBleduZapisu(int kod);

// A work name beside `sciezka` (a path or a bare name, as the system's bytes): its name and
// `dodatek` after it, the name cut short (between whole characters) where the two would pass
// the system's 255 bytes, so that a work file can be made beside any target the system takes.
QByteArray NazwaObok(const QByteArray& sciezka, const QByteArray& dodatek);

// Test programs only: a write of the named file fails as on a full disk. `opis` is a list
// of "<name>:<step>" joined by ';', where <name> is a file name (every file of that
// name) or an absolute folder (every file below it) and <step> is "zapis" (each write),
// "oproznienie" (the flush of what is held), "zatwierdzenie" (the sync and rename) or
// "umieszczenie" (the rename alone, after the sync).
// Passed on to the bridge library, loaded now or later, for the files it writes. The
// tests' main takes it from its environment; the program never calls it. Empty: none.
void awariaZapisuW(const QByteArray& opis);

} // namespace klient
