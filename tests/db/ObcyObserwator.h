#pragma once
// Another user of the group that shares the database's folder (uid and group 65534, a
// process of its own), watching the folder (inotify) and swapping a name the program makes
// there at the moment it appears or at a step after. Each step of the program waits until
// he has seen the folder's events so far and acted, so every round is the race at that
// step, without a pause.
#include <QByteArray>
#include <QFile>
#include <QString>

#include "InnyUzytkownik.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace klient::test {

constexpr gid_t GrupaBazy = GidInnego;

// What he puts there: a link to the private file, to the private folder (the private
// file's name and ".d"), to a missing file, a pipe, a folder or a file of his own.
enum class Podrzut { Dowiazanie, DowiazanieDoBrakujacego, Kolejka, Katalog, ObcyPlik, DowiazanieDoFolderu };
enum class Obserwowany { FolderRoboczy, Baza };

// The other user: at the step `krok` (counted over the steps he is given) he moves the name
// he saw appear (a work folder named `przedrostek` and more, or the database's name) to
// `odlozony` and puts `podrzut` there.
class Obserwator {
public:
    Obserwator(const QString& katalog, const QString& prywatny, const QString& odlozony, Obserwowany cel, int krok, Podrzut podrzut,
               const QByteArray& przedrostek = "tqklienX.") {
        int doNiego[2], odNiego[2];
        if (::pipe(doNiego) != 0 || ::pipe(odNiego) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(doNiego[1]);
            ::close(odNiego[0]);
            ::_exit(dzialaj(QFile::encodeName(katalog), QFile::encodeName(prywatny), QFile::encodeName(odlozony), cel, krok,
                            podrzut, przedrostek, doNiego[0], odNiego[1]));
        }
        ::close(doNiego[0]);
        ::close(odNiego[1]);
        do_ = doNiego[1];
        od_ = odNiego[0];
        char gotowy = 0;
        if (::read(od_, &gotowy, 1) != 1 || gotowy != 'g') zakoncz();
    }
    ~Obserwator() { zakoncz(); }
    bool dziala() const { return pid_ > 0; }
    // Lets him see the events so far and act; true when he acted now.
    bool krok() {
        char c = 's', odp = 0;
        if (pid_ <= 0 || ::write(do_, &c, 1) != 1 || ::read(od_, &odp, 1) != 1) return false;
        dzialal_ = dzialal_ || odp == '1';
        return odp == '1';
    }
    bool dzialal() const { return dzialal_; }
    // The name he swapped.
    const QByteArray& nazwa() const { return nazwa_; }
    void zakoncz() {
        if (pid_ <= 0) return;
        char c = 'k';
        (void)::write(do_, &c, 1);
        // The name he took is told last.
        char bufor[512];
        const ssize_t n = ::read(od_, bufor, sizeof bufor);
        if (n > 0) nazwa_ = QByteArray(bufor, static_cast<int>(n));
        int stan = 0;
        ::waitpid(pid_, &stan, 0);
        ::close(do_);
        ::close(od_);
        pid_ = -1;
    }

private:
    static int dzialaj(const QByteArray& katalog, const QByteArray& prywatny, const QByteArray& odlozony, Obserwowany cel, int krok,
                       Podrzut podrzut, const QByteArray& przedrostek, int we, int wy) {
        if (!zostanInnym()) return 97;
        const int in = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (in < 0 || ::inotify_add_watch(in, katalog.constData(), IN_CREATE | IN_MOVED_TO) < 0) return 98;
        char c = 'g';
        if (::write(wy, &c, 1) != 1) return 99;
        QByteArray widziana;   // the name he waits for, once it appeared
        QByteArray wziety;
        int numer = 0;
        while (::read(we, &c, 1) == 1 && c == 's') {
            alignas(inotify_event) char bufor[4096];
            for (ssize_t n; (n = ::read(in, bufor, sizeof bufor)) > 0;) {
                for (char* p = bufor; p < bufor + n;) {
                    const auto* e = reinterpret_cast<const inotify_event*>(p);
                    const QByteArray nazwa = e->len ? QByteArray(e->name) : QByteArray();
                    if (cel == Obserwowany::FolderRoboczy && (e->mask & IN_ISDIR) && nazwa.startsWith(przedrostek)) widziana = nazwa;
                    if (cel == Obserwowany::Baza && (e->mask & IN_MOVED_TO) && nazwa == "tqklient.mdb") widziana = nazwa;
                    p += sizeof(inotify_event) + e->len;
                }
            }
            char odp = '0';
            if (numer++ >= krok && wziety.isEmpty() && !widziana.isEmpty()) {
                const QByteArray miejsce = katalog + '/' + widziana;
                bool ok = ::rename(miejsce.constData(), odlozony.constData()) == 0;
                switch (podrzut) {
                case Podrzut::Dowiazanie: ok = ok && ::symlink(prywatny.constData(), miejsce.constData()) == 0; break;
                case Podrzut::DowiazanieDoBrakujacego:
                    ok = ok && ::symlink((prywatny + ".brak").constData(), miejsce.constData()) == 0;
                    break;
                case Podrzut::DowiazanieDoFolderu:
                    ok = ok && ::symlink((prywatny + ".d").constData(), miejsce.constData()) == 0;
                    break;
                case Podrzut::Kolejka: ok = ok && ::mkfifo(miejsce.constData(), 0666) == 0; break;
                case Podrzut::Katalog: ok = ok && ::mkdir(miejsce.constData(), 0777) == 0; break;
                case Podrzut::ObcyPlik: {
                    const int f = ::open(miejsce.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
                    ok = ok && f >= 0 && ::write(f, "obcy", 4) == 4;
                    if (f >= 0) ::close(f);
                    break;
                }
                }
                if (ok) {
                    odp = '1';
                    wziety = miejsce;
                }
            }
            if (::write(wy, &odp, 1) != 1) return 99;
        }
        if (!wziety.isEmpty()) (void)::write(wy, wziety.constData(), static_cast<size_t>(wziety.size()));
        return 0;
    }

    pid_t pid_ = -1;
    int do_ = -1;
    int od_ = -1;
    bool dzialal_ = false;
    QByteArray nazwa_;
};

} // namespace klient::test
