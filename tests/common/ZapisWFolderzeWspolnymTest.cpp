// The checked writer in a folder that another user writes too (a folder shared by a
// group), that user hostile: whatever he puts at the names the writer makes, at each of
// its steps, no byte of another file is read into the file written, no other file is
// changed, the target is the earlier file or the new one, a pipe holds nothing up, and a
// write that did not put its file in place says so, naming the file. Run as root, the
// other user being an unprivileged one (InnyUzytkownik.h).
#include "InnyUzytkownik.h"
#include "PelnyDysk.h"
#include "common/base/Bledy.h"
#include "common/base/PunktPrzerwania.h"
#include "common/base/ZapisPliku.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace klient;
using namespace klient::test;

namespace {

enum class Co { Dowiazanie, Kolejka, Katalog, ObcyPlik };
const char* const NazwyCo[] = {"dowiązanie do prywatnego pliku", "kolejka", "folder", "plik innego użytkownika"};

const char* const Kroki[] = {"zapis-pliku-roboczy", "zapis-pliku-przed-zamiana", "zapis-pliku-po-zamianie"};

QByteArray trescPliku(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<brak>");
}

// Moves what stands at `nazwa` away (beside it, as `nazwa` + ".zabrany") and puts `co` in its place.
void podstaw(const QByteArray& nazwa, Co co, const QByteArray& prywatny) {
    const QByteArray zabrany = nazwa + ".zabrany";
    ::unlink(zabrany.constData());
    ::rmdir(zabrany.constData());
    ::rename(nazwa.constData(), zabrany.constData());
    switch (co) {
    case Co::Dowiazanie: ::symlink(prywatny.constData(), nazwa.constData()); break;
    case Co::Kolejka: ::mkfifo(nazwa.constData(), 0666); break;
    case Co::Katalog: ::mkdir(nazwa.constData(), 0777); break;
    case Co::ObcyPlik: {
        const int f = ::open(nazwa.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (f >= 0) {
            (void)!::write(f, "obcy", 4);
            ::close(f);
        }
        break;
    }
    }
}

// The newest work file of `cel` in its folder ("" when none).
QString plikRoboczy(const QString& cel) {
    const QFileInfo fi(cel);
    QString najnowszy;
    qint64 czas = -1;
    for (const QFileInfo& p : QDir(fi.absolutePath()).entryInfoList({fi.fileName() + QStringLiteral(".~*")},
                                                                   QDir::Files | QDir::Hidden | QDir::System)) {
        if (p.fileName().endsWith(QLatin1String(".zabrany")) || p.isSymLink()) continue;
        struct stat st;
        if (::lstat(QFile::encodeName(p.filePath()).constData(), &st) != 0 || st.st_uid != ::geteuid()) continue;
        const qint64 t = st.st_ino;   // a fresh file has the newest inode on these file systems; one at a time is made
        if (t > czas) czas = t, najnowszy = p.filePath();
    }
    return najnowszy;
}

struct Wynik {
    bool zapisany = false;
    QString komunikat;
};

// A file written, a range of it replaced (read again), then committed.
Wynik zapisz(const QString& cel, const QByteArray& dane) {
    try {
        ZapisPliku z(cel);
        z.zapisz(dane);
        z.zastap({{0, 5, "POCZATEK"}});
        z.zapisz("koniec");
        z.zatwierdz();
        return {true, {}};
    } catch (const BladPliku& e) {
        return {false, e.opis()};
    }
}

QByteArray oczekiwane(const QByteArray& dane) { return "POCZATEK" + dane.mid(5) + "koniec"; }

// The other user's commands: "<co>\n<name>\n<private file>" puts `co` at the name,
// "p\n<from>\n<to>" moves a name.
void polecenie(const QByteArray& p) {
    const QList<QByteArray> czesci = p.split('\n');
    if (czesci.size() != 3) return;
    if (czesci[0] == "p") ::rename(czesci[1].constData(), czesci[2].constData());
    else podstaw(czesci[1], static_cast<Co>(czesci[0].toInt()), czesci[2]);
}

} // namespace

class ZapisWFolderzeWspolnymTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!moznaJakoInny()) GTEST_SKIP() << "another user's actions need root";
        ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0711), 0);
        // A file system of its own where it can be mounted: the rounds' syncs cost nothing there.
        wspolny_ = dir_.filePath(QStringLiteral("wspolny"));
        dysk_.emplace(wspolny_, 32 << 20);
        inny_.emplace(polecenie);
        ASSERT_EQ(::chmod(QFile::encodeName(wspolny_).constData(), 0777), 0);
        prywatny_ = dir_.filePath(QStringLiteral("notatki.txt"));
        QFile f(prywatny_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("tajne");
        f.close();
        ASSERT_EQ(::chmod(QFile::encodeName(prywatny_).constData(), 0600), 0);
    }
    void TearDown() override {
        for (const char* k : Kroki) ustawAkcjePunktu(k, {});
    }
    void sprawdzPrywatny() const {
        struct stat st;
        ASSERT_EQ(::lstat(QFile::encodeName(prywatny_).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(trescPliku(prywatny_), QByteArray("tajne"));
    }
    // Clears the shared folder and puts the earlier target there (none when empty).
    void wyczysc(const QString& cel, const QByteArray& stary) const {
        QDir w(wspolny_);
        for (const QFileInfo& p : w.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            if (p.isDir() && !p.isSymLink()) QDir(p.filePath()).removeRecursively();
            else w.remove(p.fileName());
        }
        if (!stary.isEmpty()) {
            QFile f(cel);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(stary);
        }
    }

    // As the other user: `co` put at `nazwa`, what stood there moved to `nazwa` + ".zabrany".
    void podstawJakoInny(const QString& nazwa, Co co) const {
        ASSERT_TRUE((*inny_)(QByteArray::number(static_cast<int>(co)) + '\n' + QFile::encodeName(nazwa) + '\n' +
                          QFile::encodeName(prywatny_)));
    }

    QTemporaryDir dir_;
    QString wspolny_, prywatny_;
    std::optional<test::PelnyDysk> dysk_;
    std::optional<InnyUzytkownik> inny_;   // started after the mount: it sees the same folder
};

// Each step of the write (the work file made, before it goes under the target's name, just
// after), each name (the work file's, the target's), each thing put there, with an earlier
// file and without one: thirty rounds of each.
TEST_F(ZapisWFolderzeWspolnymTest, WhatAnotherUserPutsAtEachStepIsNeitherReadNorWrittenNorTakenForTheFile) {
    const QString cel = QDir(wspolny_).filePath(QStringLiteral("MT940.sta"));
    QByteArray dane;
    for (int i = 0; dane.size() < 70000; ++i) dane += QByteArray::number(i) + ';';
    const QByteArray stary("stary wyciag");
    for (int runda = 0; runda < 30; ++runda) {
        for (const char* krok : Kroki) {
            for (const bool naRoboczym : {true, false}) {
                for (const Co co : {Co::Dowiazanie, Co::Kolejka, Co::Katalog, Co::ObcyPlik}) {
                    const bool byl = (runda + static_cast<int>(co)) % 2 == 0;
                    SCOPED_TRACE(::testing::Message() << "runda " << runda << ", " << krok << ", "
                                                      << (naRoboczym ? "plik roboczy" : "plik docelowy") << ", "
                                                      << NazwyCo[static_cast<int>(co)] << (byl ? ", był plik" : ", nie było pliku"));
                    wyczysc(cel, byl ? stary : QByteArray());
                    ustawAkcjePunktu(krok, [&] {
                        const QString nazwa = naRoboczym ? plikRoboczy(cel) : cel;
                        if (nazwa.isEmpty()) return;
                        podstawJakoInny(nazwa, co);
                    });
                    const Wynik w = zapisz(cel, dane);
                    ustawAkcjePunktu(krok, {});
                    sprawdzPrywatny();
                    const QFileInfo fi(cel);
                    if (w.zapisany) {
                        EXPECT_TRUE(fi.isFile() && !fi.isSymLink());
                        EXPECT_EQ(trescPliku(cel), oczekiwane(dane));
                    } else {
                        EXPECT_TRUE(w.komunikat.contains(cel)) << w.komunikat.toStdString();
                        if (byl) {
                            EXPECT_TRUE(fi.isFile() && !fi.isSymLink());
                            EXPECT_EQ(trescPliku(cel), stary);
                        } else {
                            EXPECT_FALSE(fi.exists() || fi.isSymLink()) << "the other user's object left under the name";
                        }
                    }
                    // A swap of the work file before the commit is never taken for the file.
                    if (naRoboczym && std::string(krok) != "zapis-pliku-po-zamianie") EXPECT_FALSE(w.zapisany);
                    if (HasFailure()) return;
                }
            }
        }
    }
}

// The replacement of ranges reads what was written through the descriptor it holds: the
// work file moved away and a link to a private file put at its name, then moved back
// before the commit, leaves the file written exactly, with no byte of the private one.
TEST_F(ZapisWFolderzeWspolnymTest, ReplacedRangesAreReadThroughTheDescriptorNeverByName) {
    const QString cel = QDir(wspolny_).filePath(QStringLiteral("MT940.sta"));
    const QByteArray dane(300000, 'w');
    for (int runda = 0; runda < 30; ++runda) {
        SCOPED_TRACE(runda);
        wyczysc(cel, {});
        QString pierwszy;
        ustawAkcjePunktu("zapis-pliku-roboczy", [&] {
            if (pierwszy.isEmpty()) {
                pierwszy = plikRoboczy(cel);
                podstawJakoInny(pierwszy, Co::Dowiazanie);
            } else {
                // The second work file (the one the ranges are replaced into): the first one back.
                const QByteArray n = QFile::encodeName(pierwszy);
                ASSERT_TRUE((*inny_)("p\n" + n + ".zabrany\n" + n));
            }
        });
        const Wynik w = zapisz(cel, dane);
        ustawAkcjePunktu("zapis-pliku-roboczy", {});
        EXPECT_TRUE(w.zapisany) << w.komunikat.toStdString();
        EXPECT_EQ(trescPliku(cel), oczekiwane(dane));
        sprawdzPrywatny();
        if (HasFailure()) return;
    }
}

// A target another user made (mode 0666), or a link of his at the target's name: the new
// file takes no mode from it and nothing is written through the link. A link of the user's
// own is replaced as well where any other user could have moved it there (the folder is
// not sticky), and followed in a sticky folder.
TEST_F(ZapisWFolderzeWspolnymTest, AnotherUsersFileOrLinkAtTheNameLendsNothingAndLeadsNowhere) {
    const QString cel = QDir(wspolny_).filePath(QStringLiteral("wyciag.txt"));
    const mode_t maska = ::umask(022);
    podstawJakoInny(cel, Co::ObcyPlik);
    ::chmod(QFile::encodeName(cel).constData(), 0666);   // as root: the other user's umask may have taken bits
    ZapiszCalyPlik(cel, "nowy");
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(cel).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(st.st_uid, ::geteuid());

    QFile::remove(cel);
    podstawJakoInny(cel, Co::Dowiazanie);
    ZapiszCalyPlik(cel, "nowy");
    sprawdzPrywatny();
    EXPECT_FALSE(QFileInfo(cel).isSymLink());
    EXPECT_EQ(trescPliku(cel), QByteArray("nowy"));

    const QString wlasny = dir_.filePath(QStringLiteral("wlasny.txt"));
    for (const mode_t tryb : {0777, 01777}) {
        SCOPED_TRACE(tryb);
        ASSERT_EQ(::chmod(QFile::encodeName(wspolny_).constData(), tryb), 0);
        QFile::remove(cel);
        QFile::remove(wlasny);
        ASSERT_TRUE(QFile::link(wlasny, cel));
        ZapiszCalyPlik(cel, "przez moje");
        EXPECT_EQ(QFileInfo(cel).isSymLink(), tryb == 01777);
        EXPECT_EQ(trescPliku(wlasny), tryb == 01777 ? QByteArray("przez moje") : QByteArray("<brak>"));
    }
    ::umask(maska);
}

// Another user's program watches the folder and, the moment a work file appears, moves it
// away and puts a link to a private file at its name. Whichever step it meets, thirty
// writes never read or write the private file, and each either put the new file in place
// or said it did not and left the earlier one.
TEST_F(ZapisWFolderzeWspolnymTest, AWatcherSwappingEachWorkFileAsItAppears) {
    const QString cel = QDir(wspolny_).filePath(QStringLiteral("wyciag.sta"));
    const QByteArray stary("stary"), dane(100000, 'd');
    wyczysc(cel, stary);
    int gotowy[2];
    ASSERT_EQ(::pipe(gotowy), 0);
    const QByteArray folder = QFile::encodeName(wspolny_), prywatny = QFile::encodeName(prywatny_);
    const pid_t obserwator = ::fork();
    ASSERT_GE(obserwator, 0);
    if (obserwator == 0) {
        const gid_t grupy[] = {GidInnego};
        if (::setgroups(1, grupy) != 0 || ::setgid(GidInnego) != 0 || ::setuid(UidInnego) != 0) ::_exit(97);
        const int in = ::inotify_init1(IN_CLOEXEC);
        if (in < 0 || ::inotify_add_watch(in, folder.constData(), IN_CREATE) < 0) ::_exit(98);
        (void)!::write(gotowy[1], "g", 1);
        alignas(inotify_event) char bufor[8192];
        for (;;) {
            const ssize_t n = ::read(in, bufor, sizeof bufor);
            if (n <= 0) ::_exit(99);
            for (ssize_t i = 0; i < n;) {
                const auto* z = reinterpret_cast<const inotify_event*>(bufor + i);
                const QByteArray nazwa(z->len ? z->name : "");
                if (nazwa.contains(".~") && !nazwa.endsWith(".zabrany")) podstaw(folder + '/' + nazwa, Co::Dowiazanie, prywatny);
                i += static_cast<ssize_t>(sizeof(inotify_event) + z->len);
            }
        }
    }
    char c = 0;
    ASSERT_EQ(::read(gotowy[0], &c, 1), 1);
    int odmowy = 0;
    for (int runda = 0; runda < 30; ++runda) {
        SCOPED_TRACE(runda);
        const QByteArray przed = trescPliku(cel);
        const Wynik w = zapisz(cel, dane);
        sprawdzPrywatny();
        EXPECT_TRUE(QFileInfo(cel).isFile() && !QFileInfo(cel).isSymLink());
        if (w.zapisany) {
            EXPECT_EQ(trescPliku(cel), oczekiwane(dane));
        } else {
            ++odmowy;
            EXPECT_TRUE(w.komunikat.contains(cel)) << w.komunikat.toStdString();
            EXPECT_EQ(trescPliku(cel), przed);
        }
        if (HasFailure()) break;
    }
    ::kill(obserwator, SIGKILL);
    ::waitpid(obserwator, nullptr, 0);
    ::close(gotowy[0]);
    ::close(gotowy[1]);
    RecordProperty("odmowy", odmowy);
}

// The other user empties the target's name right after the new file took it (he moves the
// new file away): the earlier file goes back under the name from the work name, where the
// next start's clean-up would have taken it for an abandoned work file; where there was
// none the name stays empty. Either way the write is said to be withdrawn.
TEST_F(ZapisWFolderzeWspolnymTest, ATargetEmptiedRightAfterTheExchangeGetsTheEarlierFileBack) {
    const QString cel = QDir(wspolny_).filePath(QStringLiteral("wyciag.sta"));
    const QByteArray nazwa = QFile::encodeName(cel), stary("stary wyciag"), dane("nowy wyciag");
    for (int runda = 0; runda < 30; ++runda) {
        const bool byl = runda % 3 != 0;
        SCOPED_TRACE(::testing::Message() << "runda " << runda << (byl ? ", był plik" : ", nie było pliku"));
        wyczysc(cel, byl ? stary : QByteArray());
        ustawAkcjePunktu("zapis-pliku-po-zamianie", [&] { ASSERT_TRUE((*inny_)("p\n" + nazwa + '\n' + nazwa + ".zabrany")); });
        const Wynik w = zapisz(cel, dane);
        ustawAkcjePunktu("zapis-pliku-po-zamianie", {});
        EXPECT_FALSE(w.zapisany);
        EXPECT_TRUE(w.komunikat.contains(QStringLiteral("Zapis wycofano; sprawdź, czy plik %1 jest taki, jaki był.").arg(cel)))
            << w.komunikat.toStdString();
        EXPECT_EQ(UsunPorzuconePlikiRobocze(wspolny_), 0);
        if (byl) EXPECT_EQ(tresc(cel), stary);
        else EXPECT_FALSE(QFileInfo::exists(cel));
        // The new file is where he moved it.
        EXPECT_EQ(tresc(cel + QStringLiteral(".zabrany")), oczekiwane(dane));
        if (HasFailure()) return;
    }
}

// Work files left by writers that ended without finishing are removed; the work file of a
// writer still writing, another user's, and a link or pipe with such a name are left.
TEST_F(ZapisWFolderzeWspolnymTest, AKilledWritersWorkFileGoesAtTheNextStartARunningOnesStays) {
    const QString cel = QDir(wspolny_).filePath(QStringLiteral("instalacja.ini"));
    const pid_t zabity = ::fork();
    ASSERT_GE(zabity, 0);
    if (zabity == 0) {
        auto* z = new ZapisPliku(cel, true);   // never destroyed: the process ends as a kill ends it
        z->zapisz("HasloBazy=tajne\n");
        z->seek(z->pos());
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(zabity, nullptr, 0), zabity);
    const QString porzucony = plikRoboczy(cel);
    ASSERT_FALSE(porzucony.isEmpty());
    ZapisPliku trwajacy(cel, true);
    trwajacy.zapisz("HasloBazy=nowe\n");
    podstawJakoInny(QDir(wspolny_).filePath(QStringLiteral("cudzy.txt.~0123456789ab")), Co::ObcyPlik);
    podstawJakoInny(QDir(wspolny_).filePath(QStringLiteral("link.txt.~0123456789ab")), Co::Dowiazanie);
    podstawJakoInny(QDir(wspolny_).filePath(QStringLiteral("kolejka.txt.~0123456789ab")), Co::Kolejka);
    EXPECT_EQ(UsunPorzuconePlikiRobocze(wspolny_), 1);
    EXPECT_FALSE(QFileInfo::exists(porzucony));
    for (const char* n : {"cudzy.txt.~0123456789ab", "link.txt.~0123456789ab", "kolejka.txt.~0123456789ab"})
        EXPECT_TRUE(QFileInfo(QDir(wspolny_).filePath(QLatin1String(n))).isSymLink() ||
                    QFileInfo::exists(QDir(wspolny_).filePath(QLatin1String(n))))
            << n;
    trwajacy.zatwierdz();
    EXPECT_EQ(trescPliku(cel), QByteArray("HasloBazy=nowe\n"));
    sprawdzPrywatny();
}
