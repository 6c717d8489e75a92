#pragma once
// Another member of a group sharing a folder, for tests that run as root: the action runs
// in a child process that has given up root for an unprivileged user, so that what it
// makes (links, pipes, files) is that user's and what it may not touch stays untouched.
#include <QByteArray>

#include <functional>

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace klient::test {

inline constexpr uid_t UidInnego = 65534;
inline constexpr gid_t GidInnego = 65534;

// Whether the tests can act as another user (they run as root).
inline bool moznaJakoInny() { return ::geteuid() == 0; }

// In a child process: gives up root for the other user, in his group only.
inline bool zostanInnym() {
    const gid_t grupy[] = {GidInnego};
    return ::setgroups(1, grupy) == 0 && ::setgid(GidInnego) == 0 && ::setuid(UidInnego) == 0;
}

// The other user, a process started once and kept for many actions (a process started
// for each costs much in a large test program): each command is handed to `obsluga` in that
// user's process, and the call returns when it has been carried out.
class InnyUzytkownik {
public:
    explicit InnyUzytkownik(std::function<void(const QByteArray&)> obsluga) {
        int doNiego[2], odNiego[2];
        if (::pipe(doNiego) != 0 || ::pipe(odNiego) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(doNiego[1]);
            ::close(odNiego[0]);
            if (!zostanInnym()) ::_exit(97);
            for (;;) {
                quint32 n = 0;
                if (::read(doNiego[0], &n, sizeof n) != sizeof n) ::_exit(0);
                QByteArray polecenie(static_cast<qsizetype>(n), '\0');
                for (qsizetype i = 0; i < polecenie.size();) {
                    const ssize_t r = ::read(doNiego[0], polecenie.data() + i, static_cast<size_t>(polecenie.size() - i));
                    if (r <= 0) ::_exit(0);
                    i += r;
                }
                obsluga(polecenie);
                if (::write(odNiego[1], "k", 1) != 1) ::_exit(0);
            }
        }
        ::close(doNiego[0]);
        ::close(odNiego[1]);
        do_ = doNiego[1];
        od_ = odNiego[0];
    }
    ~InnyUzytkownik() {
        if (do_ >= 0) ::close(do_);
        if (od_ >= 0) ::close(od_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    InnyUzytkownik(const InnyUzytkownik&) = delete;
    InnyUzytkownik& operator=(const InnyUzytkownik&) = delete;

    // Carried out by the other user; true when done.
    bool operator()(const QByteArray& polecenie) const {
        const quint32 n = static_cast<quint32>(polecenie.size());
        char k = 0;
        return pid_ > 0 && ::write(do_, &n, sizeof n) == sizeof n &&
               ::write(do_, polecenie.constData(), polecenie.size()) == polecenie.size() && ::read(od_, &k, 1) == 1;
    }

private:
    pid_t pid_ = -1;
    int do_ = -1, od_ = -1;
};

} // namespace klient::test
