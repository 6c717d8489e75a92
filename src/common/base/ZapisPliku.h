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
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <sys/types.h>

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
    // never written through. Otherwise a link at the name is followed (the file it names is
    // written) and an existing target passes its own mode and group on. Throws BladPliku
    // when the new file cannot be made.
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

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* dane, qint64 n) override;

private:
    bool wypisz(const char* dane, qint64 n);
    bool niepowodzenie(int kod);
    [[noreturn]] void zglos();
    void porzuc();
    void oddajDyskowi();
    int nowyPlikRoboczy(mode_t tryb, QString& nazwa, int& kod) const;
    bool przepisz(int z, int nowy, const QString& nazwa, const std::vector<ZamianaBajtow>& zamiany, qint64 rozmiar);

    QString cel_;       // the name given, the one messages name
    QString miejsce_;   // the file it stands for, a link followed
    QString tymczasowy_;
    int fd_ = -1;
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

// Why a file cannot be written, in the operator's words ("brak miejsca na dysku"), with
// the system's own description of `kod` (an errno value) last.
QString PrzyczynaBleduZapisu(int kod);

// A work name beside `cel`: its name and `przyrostek` after it, the name cut short (between
// whole characters) where the two would pass the system's 255 bytes, so that a work file
// can be made beside any target the system takes.
QString NazwaObok(const QString& cel, const QString& przyrostek);

// Test programs only: a write of the named file fails as on a full disk. `opis` is a list
// of "<name>:<step>" joined by ';', where <name> is a file name (every file of that
// name) or an absolute folder (every file below it) and <step> is "zapis" (each write),
// "oproznienie" (the flush of what is held) or "zatwierdzenie" (the sync and rename).
// Passed on to the bridge library, loaded now or later, for the files it writes. The
// tests' main takes it from its environment; the program never calls it. Empty: none.
void awariaZapisuW(const QByteArray& opis);

} // namespace klient
