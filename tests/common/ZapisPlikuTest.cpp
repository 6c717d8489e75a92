// The program's file writer: a write, the flush or the commit that fails leaves the file
// that was there as it was (or none where there was none), names the file and the
// reason, and leaves no work file; a copy read back that differs is said so.
#include "PelnyDysk.h"
#include "common/base/Bledy.h"
#include "common/base/PunktPrzerwania.h"
#include "common/base/ZapisPliku.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// A file system without renames that refuse an existing target (a network one), on which
// another user puts his file (unless empty) at the target's name right as such a rename is
// refused.
namespace {
const char* plikObcegoPrzyOdmowie = nullptr;
}

extern "C" int renameat2(int z, const char* stara, int na, const char* nowa, unsigned int flagi) noexcept {
    if (plikObcegoPrzyOdmowie && flagi == RENAME_NOREPLACE) {
        const int fd = !*plikObcegoPrzyOdmowie ? -1 : ::openat(na, nowa, O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) {
            [[maybe_unused]] const ssize_t n = ::write(fd, plikObcegoPrzyOdmowie, std::strlen(plikObcegoPrzyOdmowie));
            ::close(fd);
        }
        errno = EINVAL;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_renameat2, z, stara, na, nowa, flagi));
}

using namespace klient;

namespace {

QByteArray tresc(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<brak>");
}

void zapiszWprost(const QString& p, const QByteArray& d) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(d);
}

// The text of the failure of writing through the writer, or "" when it wrote.
QString bladZapisu(const QString& p, const QByteArray& d) {
    try {
        ZapisPliku z(p);
        QTextStream s(&z);
        s << QString::fromLatin1(d);
        s.flush();
        z.zatwierdz();
        return {};
    } catch (const BladPliku& e) {
        return e.opis();
    }
}

bool prywatny(const QString& p) {
    const QFileDevice::Permissions inni = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return !(QFile::permissions(p) & inni) && (QFile::permissions(p) & QFileDevice::WriteOwner);
}

unsigned tryb(const QString& p) {
    struct stat st;
    return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

const char* FolderPomocnika = "KLIENT_PELNY_DYSK_FOLDER";

// Whether a file system is mounted on `folder` as this process sees it.
bool zamontowany(const QString& folder) {
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray szukany = ' ' + QFile::encodeName(QDir(folder).absolutePath()) + ' ';
    for (const QByteArray& linia : f.readAll().split('\n'))
        if (linia.contains(szukany)) return true;
    return false;
}

// A folder on a file system of its own (ext2 in an image on a loop device) whose image lies
// on a small disk of its own: with that disk full, what the system writes back to the device
// fails there, after every write() succeeded, as on a failing disk. Only where the test may
// mount (it runs as root) and the system has the tools; gotowy() says so.
class ZawodnyDysk {
public:
    explicit ZawodnyDysk(const QString& folder) : folder_(folder), podklad_(folder + QStringLiteral(".podklad"), 80 << 20) {
        const QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.ext2"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        const QString mount = QStandardPaths::findExecutable(QStringLiteral("mount"), {QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
        if (!podklad_.prawdziwy() || mkfs.isEmpty() || mount.isEmpty()) return;
        const QString obraz = QDir(folder + QStringLiteral(".podklad")).filePath(QStringLiteral("obraz"));
        QFile f(obraz);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(96 << 20)) return;
        f.close();
        QDir().mkpath(folder_);
        // The loop device goes by itself with the mount (the mount with the test process).
        gotowy_ = QProcess::execute(mkfs, {QStringLiteral("-q"), QStringLiteral("-F"), obraz}) == 0 &&
                  QProcess::execute(mount, {QStringLiteral("-o"), QStringLiteral("loop"), QStringLiteral("-t"), QStringLiteral("ext2"), obraz, folder_}) == 0;
    }
    ~ZawodnyDysk() {
        if (gotowy_) ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    }
    bool gotowy() const { return gotowy_; }
    void zawiedz() { podklad_.zapelnij(); }
    void napraw() { podklad_.zwolnij(); }

private:
    QString folder_;
    test::PelnyDysk podklad_;
    bool gotowy_ = false;
};

} // namespace

class ZapisPlikuTest : public ::testing::Test {
protected:
    void TearDown() override { awariaZapisuW({}); }
    QTemporaryDir dir_;
    QString plik(const QString& n) const { return dir_.filePath(n); }
};

TEST_F(ZapisPlikuTest, EveryFailingStepLeavesTheTargetAsItWasAndNamesTheFile) {
    const QByteArray dobry("dobra zawartosc"), nowy(200000, 'n');   // more than the writer holds
    for (const char* etap : {"zapis", "oproznienie", "zatwierdzenie"}) {
        for (const bool byl : {true, false}) {
            SCOPED_TRACE(std::string(etap) + (byl ? " nad plikiem" : " bez pliku"));
            const QString cel = plik(QStringLiteral("o12.lrq"));
            QFile::remove(cel);
            if (byl) zapiszWprost(cel, dobry);
            for (const QByteArray& d : {QByteArray("krotki"), nowy}) {
                awariaZapisuW("o12.lrq:" + QByteArray(etap));
                const QString b = bladZapisu(cel, d);
                EXPECT_TRUE(b.contains(QDir::toNativeSeparators(cel))) << b.toStdString();
                EXPECT_TRUE(b.contains(QStringLiteral("brak miejsca na dysku"))) << b.toStdString();
                EXPECT_EQ(QFile::exists(cel), byl);
                if (byl) {
                    EXPECT_EQ(tresc(cel), dobry);
                }
            }
            awariaZapisuW({});
            EXPECT_EQ(bladZapisu(cel, nowy), QString());
            EXPECT_EQ(tresc(cel), nowy);
            EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("o12.lrq")});
        }
    }
}

// A target whose name the system takes (up to 255 bytes, letters of two bytes among them)
// is written, new and over a file that was there, and no work file is left beside it.
TEST_F(ZapisPlikuTest, TargetOfALongNameIsWrittenLikeAnyOther) {
    for (const QString& nazwa : {QString(241, QLatin1Char('a')), QString(242, QLatin1Char('b')), QString(255, QLatin1Char('c')),
                                 QString(127, QChar(0x0105)) + QLatin1Char('d')}) {
        SCOPED_TRACE(QFile::encodeName(nazwa).size());
        ASSERT_LE(QFile::encodeName(nazwa).size(), 255);
        const QString cel = plik(nazwa);
        for (const QByteArray& d : {QByteArray("pierwsza"), QByteArray("druga")}) {
            EXPECT_EQ(bladZapisu(cel, d), QString());
            EXPECT_EQ(tresc(cel), d);
        }
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{nazwa});
        QFile::remove(cel);
    }
}

TEST_F(ZapisPlikuTest, AFullDiskKeepsTheGoodFileAndAFreedDiskTakesTheNewOne) {
    const QString folder = plik(QStringLiteral("archiwum"));
    test::PelnyDysk dysk(folder, 1 << 20);
    const QString cel = QDir(folder).filePath(QStringLiteral("b12.zip"));
    const QByteArray dobry(5000, 'd'), nowy(300000, 'n');
    ZapiszCalyPlik(cel, dobry, true);
    EXPECT_TRUE(prywatny(cel));
    dysk.zapelnij();
    const QString b = bladZapisu(cel, nowy);
    EXPECT_TRUE(b.contains(QStringLiteral("brak miejsca na dysku"))) << b.toStdString();
    EXPECT_EQ(tresc(cel), dobry);
    dysk.zwolnij();
    ZapiszCalyPlik(cel, nowy);
    SprawdzZapisany(cel, nowy);
    EXPECT_TRUE(prywatny(cel));
}

TEST_F(ZapisPlikuTest, ACopyReadBackThatDiffersIsSaidSo) {
    const QString cel = plik(QStringLiteral("k3.zip"));
    zapiszWprost(cel, "krotka");
    for (const QByteArray& oczekiwane : {QByteArray("krotka i dluzsza"), QByteArray("KROTKA"), QByteArray()}) {
        try {
            SprawdzZapisany(cel, oczekiwane);
            ADD_FAILURE() << oczekiwane.constData();
        } catch (const BladPliku& e) {
            EXPECT_TRUE(e.opis().contains(QDir::toNativeSeparators(cel))) << e.opis().toStdString();
        }
    }
    EXPECT_THROW(SprawdzZapisany(plik(QStringLiteral("brak.zip")), "x"), BladPliku);
    EXPECT_NO_THROW(SprawdzZapisany(cel, "krotka"));
}

// A writer that goes back over what it wrote: a place rewritten behind the held bytes,
// the file cut and written on, all land in the new file; the target changes only at
// the commit.
TEST_F(ZapisPlikuTest, PowrotICiecieWNowymPliku) {
    const QString cel = plik(QStringLiteral("wyciag.sta"));
    zapiszWprost(cel, "stary");
    ZapisPliku z(cel);
    const QByteArray a(100000, 'a');   // more than the writer holds
    z.zapisz(a);
    z.zapisz("bbbb");
    ASSERT_TRUE(z.seek(10));
    z.zapisz("XY");
    ASSERT_TRUE(z.seek(a.size() + 4));
    z.zapisz("cc");
    ASSERT_TRUE(z.przytnij(a.size() + 2));
    z.zapisz("dd");
    EXPECT_EQ(tresc(cel), QByteArray("stary"));
    z.zatwierdz();
    QByteArray oczekiwane = a;
    oczekiwane.replace(10, 2, "XY");
    EXPECT_EQ(tresc(cel), oczekiwane + "bbdd");
}

// Files that belong together: each is synced (utrwal) before the first is put in place,
// so the one the disk refuses leaves the other unreplaced too.
TEST_F(ZapisPlikuTest, PlikiRazemZastepujaPoprzednieDopieroGdyObaSaNaDysku) {
    const QString a = plik(QStringLiteral("headers.txt")), b = plik(QStringLiteral("lines.txt"));
    zapiszWprost(a, "stare A");
    zapiszWprost(b, "stare B");
    for (const char* etap : {"oproznienie", "zatwierdzenie"}) {
        SCOPED_TRACE(etap);
        awariaZapisuW(QByteArray("lines.txt:") + etap);
        ZapisPliku za(a), zb(b);
        za.zapisz("nowe A");
        zb.zapisz("nowe B");
        za.utrwal();
        EXPECT_THROW(zb.utrwal(), BladPliku);
    }
    EXPECT_EQ(tresc(a), QByteArray("stare A"));
    EXPECT_EQ(tresc(b), QByteArray("stare B"));
    awariaZapisuW({});
    ZapisPliku za(a), zb(b);
    za.zapisz("nowe A");
    zb.zapisz("nowe B");
    za.utrwal();
    zb.utrwal();
    za.zapisz(" i dalej");   // written after the sync: the commit syncs it too
    za.zatwierdz();
    zb.zatwierdz();
    EXPECT_EQ(tresc(a), QByteArray("nowe A i dalej"));
    EXPECT_EQ(tresc(b), QByteArray("nowe B"));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A file put in place keeping its predecessor: przywroc() brings the earlier file back
// (or takes the new one away where there was none); the writer's end lets the earlier one
// go; the kept file, locked, is no killed writer's work file for a start's clean-up; a
// name someone else changed meanwhile is not undone over, and one he emptied (the new file
// moved away) gets the earlier file back, which the writer's end would otherwise remove.
TEST_F(ZapisPlikuTest, ZachowanyPoprzedniWracaAlboOdchodzi) {
    struct Przypadek {
        const char* nazwa;
        bool byl;          // an earlier file under the name
        bool przywrocic;
        bool podmieniony;  // another file put under the name after the rename
        bool oprozniony;   // the new file moved away from the name after the rename
        QByteArray potem;  // the name's content at the end ("<brak>": no file)
        int plikow;
    };
    const Przypadek przypadki[] = {
        {"przywrócony poprzedni", true, true, false, false, "stary", 1},
        {"nowy bez poprzednika usunięty", false, true, false, false, "<brak>", 0},
        {"poprzedni odchodzi z zapisem", true, false, false, false, "nowy", 1},
        {"podmieniona nazwa zostaje", true, true, true, false, "obcy", 1},
        {"opróżniona nazwa dostaje poprzedni", true, true, false, true, "stary", 2},
        {"opróżniona nazwa bez poprzednika", false, true, false, true, "<brak>", 1},
    };
    const QString p = plik(QStringLiteral("paczka.tq"));
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        QFile::remove(p);
        if (c.byl) zapiszWprost(p, "stary");
        {
            ZapisPliku z(p);
            z.zapisz("nowy");
            z.zatwierdzZachowujacPoprzedni();
            EXPECT_EQ(tresc(p), QByteArray("nowy"));
            EXPECT_EQ(UsunPorzuconePlikiRobocze(dir_.path()), 0);
            if (c.podmieniony) {
                zapiszWprost(plik(QStringLiteral("obcy")), "obcy");
                ASSERT_TRUE(::rename(QFile::encodeName(plik(QStringLiteral("obcy"))).constData(), QFile::encodeName(p).constData()) == 0);
            }
            if (c.oprozniony)
                ASSERT_EQ(::rename(QFile::encodeName(p).constData(), QFile::encodeName(plik(QStringLiteral("zabrany"))).constData()), 0);
            if (c.przywrocic) EXPECT_EQ(z.przywroc(), !c.podmieniony);
        }
        EXPECT_EQ(tresc(p), c.potem);
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), c.plikow);
        QFile::remove(plik(QStringLiteral("zabrany")));
    }
}

// Where the file system refuses no existing target in a rename, the earlier file goes back
// under a name emptied meanwhile, and never replaces what another user put there right then.
TEST_F(ZapisPlikuTest, PoprzedniWracajacyPodOproznionaNazweNieZastepujeObcego) {
    struct Przypadek {
        const char* obcy;  // what another user puts at the name ("": nothing)
        bool przywrocony;
        QByteArray potem;
    };
    const QString p = plik(QStringLiteral("paczka.tq"));
    for (const Przypadek& c : {Przypadek{"", true, "stary"}, Przypadek{"obcy", false, "obcy"}}) {
        SCOPED_TRACE(c.obcy);
        QFile::remove(p);
        zapiszWprost(p, "stary");
        {
            ZapisPliku z(p);
            z.zapisz("nowy");
            z.zatwierdzZachowujacPoprzedni();
            ASSERT_EQ(::rename(QFile::encodeName(p).constData(), QFile::encodeName(plik(QStringLiteral("zabrany"))).constData()), 0);
            plikObcegoPrzyOdmowie = c.obcy;
            EXPECT_EQ(z.przywroc(), c.przywrocony);
            plikObcegoPrzyOdmowie = nullptr;
        }
        EXPECT_EQ(tresc(p), c.potem);
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
        QFile::remove(plik(QStringLiteral("zabrany")));
    }
}

// Where a lock may be this computer's own (a network file system), another computer's
// writer holds its work file unseen: a work file written lately stays there, one left for a
// day goes; where locks are shared, one nobody locks goes at once.
TEST_F(ZapisPlikuTest, PlikRoboczyWSieciZostajeDopokiNiedawnoPisany) {
    struct Przypadek {
        const char* nazwa;
        BlokadyPlikow blokady;
        long wiek;   // seconds since its last write
        int usuniete;
    };
    const Przypadek przypadki[] = {
        {"blokady wspólne", BlokadyPlikow::Wspolne, 0, 1},
        {"inny komputer pisze", BlokadyPlikow::TylkoTegoKomputera, 0, 0},
        {"inny komputer pisał godzinę temu", BlokadyPlikow::TylkoTegoKomputera, 3600, 0},
        {"porzucony dzień temu", BlokadyPlikow::TylkoTegoKomputera, WiekPorzuconegoPlikuRoboczego + 60, 1},
    };
    const QString roboczy = plik(QStringLiteral("wyciag.sta.~0123456789ab"));
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        zapiszWprost(roboczy, "pisany gdzie indziej");
        const struct timespec czas[2] = {{::time(nullptr) - c.wiek, 0}, {::time(nullptr) - c.wiek, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(roboczy).constData(), czas, 0), 0);
        EXPECT_EQ(UsunPorzuconePlikiRobocze(dir_.path(), c.blokady), c.usuniete);
        EXPECT_EQ(QFile::exists(roboczy), c.usuniete == 0);
    }
}

// Another terminal's start cleaning up in the moment between the making of a work file and
// its lock takes the fresh file for an abandoned one: the writer finds its name no longer
// its file, makes another and writes whole.
TEST_F(ZapisPlikuTest, PlikRoboczyZabranyPrzedBlokadaZastepujeNowy) {
    const QString p = plik(QStringLiteral("wyciag.sta"));
    int usuniete = 0, utworzone = 0;
    ustawAkcjePunktu("zapis-pliku-roboczy", [&] {
        if (++utworzone == 1) usuniete += UsunPorzuconePlikiRobocze(dir_.path(), BlokadyPlikow::Wspolne);
    });
    ZapiszCalyPlik(p, "caly wyciag");
    ustawAkcjePunktu("zapis-pliku-roboczy", {});
    EXPECT_EQ(usuniete, 1);
    EXPECT_EQ(utworzone, 2);
    EXPECT_EQ(tresc(p), QByteArray("caly wyciag"));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A link among the folders of the path (one a shared folder's other user put in place of
// a subfolder) is followed in a sticky folder everyone writes only when it is the user's
// own: another user's leads no file into a private folder, the message names the file and
// the reason.
TEST_F(ZapisPlikuTest, DowiazanieWSciezceFolderuTylkoWlasne) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user's link needs root";
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("prywatny")));
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("wspolny")));
    ASSERT_EQ(::chmod(QFile::encodeName(plik(QStringLiteral("wspolny"))).constData(), 01777), 0);
    const QString prywatnyPlik = plik(QStringLiteral("prywatny/notatki.txt"));
    for (const bool wlasne : {true, false}) {
        SCOPED_TRACE(wlasne ? "własne" : "innego użytkownika");
        zapiszWprost(prywatnyPlik, "prywatne");
        const QByteArray link = QFile::encodeName(plik(QStringLiteral("wspolny/wyciagi")));
        ::unlink(link.constData());
        ASSERT_EQ(::symlink("../prywatny", link.constData()), 0);
        if (!wlasne) ASSERT_EQ(::lchown(link.constData(), 65534, 65534), 0);
        const QString przezLink = plik(QStringLiteral("wspolny/wyciagi/notatki.txt"));
        const QString blad = bladZapisu(przezLink, "wyciag");
        if (wlasne) {
            EXPECT_TRUE(blad.isEmpty()) << blad.toStdString();
            EXPECT_EQ(tresc(prywatnyPlik), QByteArray("wyciag"));
        } else {
            EXPECT_TRUE(blad.contains(QDir::toNativeSeparators(przezLink)) && blad.contains(QStringLiteral("dowiązanie, które mógł podłożyć")))
                << blad.toStdString();
            EXPECT_EQ(tresc(prywatnyPlik), QByteArray("prywatne"));
        }
    }
}

// What the target is stays as it was: a link chosen as the file's name is written
// through (the link stays, the file it names takes the data, a dangling one's file is
// made), and a file shared with a group keeps its group and its mode.
TEST_F(ZapisPlikuTest, CelZostajeTymCzymByl) {
    const QString inny = plik(QStringLiteral("wspolny"));
    ASSERT_TRUE(QDir().mkpath(inny));
    struct Przypadek {
        const char* nazwa;
        bool plikZa;   // the file the link names exists
    };
    for (const Przypadek& p : {Przypadek{"eksport.txt", true}, Przypadek{"nowy.txt", false}}) {
        SCOPED_TRACE(p.nazwa);
        const QString link = plik(QString::fromLatin1(p.nazwa));
        const QString za = QDir(inny).filePath(QString::fromLatin1(p.nazwa));
        if (p.plikZa) {
            zapiszWprost(za, "stary");
            ASSERT_EQ(::chmod(QFile::encodeName(za).constData(), 0640), 0);
        }
        ASSERT_TRUE(QFile::link(za, link));
        ZapiszCalyPlik(link, "nowy");
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(tresc(za), QByteArray("nowy"));
        if (p.plikZa)
            EXPECT_EQ(tryb(za), 0640u);
        EXPECT_EQ(QDir(inny).entryList({QString::fromLatin1(p.nazwa) + QLatin1Char('*')}, QDir::Files | QDir::Hidden),
                  QStringList{QString::fromLatin1(p.nazwa)});
    }

    const QString grupowy = plik(QStringLiteral("grupowy.txt"));
    zapiszWprost(grupowy, "stary");
    struct stat st;
    // A group other than the user's own: any for the system's administrator.
    if (::chown(QFile::encodeName(grupowy).constData(), ::getuid(), 4242) != 0) GTEST_SKIP() << "no other group to give the file";
    ASSERT_EQ(::chmod(QFile::encodeName(grupowy).constData(), 0660), 0);
    ZapiszCalyPlik(grupowy, "nowy");
    ASSERT_EQ(::stat(QFile::encodeName(grupowy).constData(), &st), 0);
    EXPECT_EQ(st.st_gid, 4242u);
    EXPECT_EQ(tryb(grupowy), 0660u);
    EXPECT_EQ(tresc(grupowy), QByteArray("nowy"));
}

// A file the user may not write is not replaced by a new one, though the folder would let
// the writer put one in its place: a file kept read-only, another user's file in a folder
// shared with a group. The system's administrator may write any file, so the case is
// tried as an ordinary user.
TEST_F(ZapisPlikuTest, PlikuBezPrawaZapisuNieZastepuje) {
    const QString cel = plik(QStringLiteral("chroniony.txt"));
    zapiszWprost(cel, "chroniony");
    ASSERT_EQ(::chmod(QFile::encodeName(cel).constData(), 0444), 0);
    const uid_t zwykly = ::getuid() == 0 ? 65534 : ::getuid();
    if (::getuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(dir_.path()).constData(), zwykly, zwykly), 0);
        ASSERT_EQ(::chown(QFile::encodeName(cel).constData(), zwykly, zwykly), 0);
    }
    const pid_t dziecko = ::fork();
    ASSERT_GE(dziecko, 0);
    if (dziecko == 0) {
        if (::getuid() == 0 && (::setgid(zwykly) != 0 || ::setuid(zwykly) != 0)) ::_exit(3);
        int wynik = 0;
        try {
            ZapiszCalyPlik(cel, "nowy");
        } catch (const BladPliku& e) {
            wynik = e.opis().contains(QDir::toNativeSeparators(cel)) && e.opis().contains(QStringLiteral("brak uprawnień")) ? 1 : 2;
        }
        ::_exit(wynik);
    }
    int stan = 0;
    ASSERT_EQ(::waitpid(dziecko, &stan, 0), dziecko);
    ASSERT_TRUE(WIFEXITED(stan));
    EXPECT_EQ(WEXITSTATUS(stan), 1) << "0: replaced, 2: another message, 3: no ordinary user";
    EXPECT_EQ(tresc(cel), QByteArray("chroniony"));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("chroniony.txt")});
}

// A name that the writer can never put a file at (a folder stands there) is refused
// before anything is written, so files that go together are not left one new, one old.
TEST_F(ZapisPlikuTest, NazwaZajetaPrzezFolderOdmawiaPrzedZapisem) {
    const QString a = plik(QStringLiteral("headers.txt")), b = plik(QStringLiteral("lines.txt"));
    zapiszWprost(a, "stare A");
    ASSERT_TRUE(QDir().mkpath(b));
    try {
        ZapisPliku za(a);
        ZapisPliku zb(b);
        za.zapisz("nowe A");
        zb.zapisz("nowe B");
        za.utrwal();
        zb.utrwal();
        za.zatwierdz();
        zb.zatwierdz();
        ADD_FAILURE() << "a folder taken for a file";
    } catch (const BladPliku& e) {
        EXPECT_TRUE(e.opis().contains(QDir::toNativeSeparators(b)) && e.opis().contains(QStringLiteral("folder"))) << e.opis().toStdString();
    }
    EXPECT_EQ(tresc(a), QByteArray("stare A"));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("headers.txt")});
}

// A link planted where a private file is written (to a file anyone may write, or to a
// file of someone else's) neither lends the new file its target's mode nor is written
// through: the new file takes the link's place and is its user's alone.
TEST_F(ZapisPlikuTest, APlantedLinkLendsNoModeAndIsNotWrittenThrough) {
    const QString obcy = plik(QStringLiteral("obcy.txt"));
    zapiszWprost(obcy, "obcy");
    ASSERT_TRUE(QFile::setPermissions(obcy, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
    const QString cel = plik(QStringLiteral("b7.zip"));
    ASSERT_TRUE(QFile::link(obcy, cel));
    ZapiszCalyPlik(cel, "kopia", true);
    EXPECT_FALSE(QFileInfo(cel).isSymLink());
    EXPECT_TRUE(prywatny(cel));
    EXPECT_EQ(tresc(cel), QByteArray("kopia"));
    EXPECT_EQ(tresc(obcy), QByteArray("obcy"));
}

// The helper role: fills a disk of its own and ends at once, as a test that crashes or is
// killed does, without its destructors.
TEST(PelnyDyskPomocnik, Pomocnik) {
    const QString folder = qEnvironmentVariable(FolderPomocnika);
    if (folder.isEmpty()) GTEST_SKIP() << "only as the helper of a test";
    test::PelnyDysk dysk(folder, 1 << 20);
    dysk.zapelnij();
    std::printf("%s\n", dysk.prawdziwy() ? "ZAMONTOWANY" : "PRZELACZNIK");
    std::fflush(stdout);
    std::_Exit(86);
}

// A test process that ends without unmounting its full disk leaves no file system
// mounted behind it, so that no later run meets it.
TEST_F(ZapisPlikuTest, AFullDiskOfAProcessThatDiesIsNotLeftMounted) {
    const QString folder = plik(QStringLiteral("archiwum"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(FolderPomocnika), folder);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=PelnyDyskPomocnik.*")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QByteArray wyjscie = p.readAllStandardOutput();
    EXPECT_EQ(p.exitCode(), 86) << wyjscie.constData();
    if (!wyjscie.contains("ZAMONTOWANY")) GTEST_SKIP() << "no file system may be mounted here";
    const bool zostal = zamontowany(folder);
    if (zostal) ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
    EXPECT_FALSE(zostal);
}

// Ranges of what was written replaced by other bytes, longer, shorter or none, at the start,
// within and at the end of a file larger than the writer holds: the file committed is what
// was written with them, and what is written after them goes on at its new end.
TEST_F(ZapisPlikuTest, ReplacedRangesMakeTheFileWithTheRestCopied) {
    QByteArray dane;
    for (int i = 0; dane.size() < 300000; ++i) dane += QByteArray::number(i) + ',';
    const qint64 n = dane.size();
    struct Przypadek {
        const char* nazwa;
        std::vector<ZamianaBajtow> zamiany;
    };
    const Przypadek przypadki[] = {
        {"none", {}},
        {"the start, longer", {{0, 5, QByteArray(70000, 'a')}}},
        {"within, shorter, and the end, none", {{1000, 150000, "b"}, {n - 10, n, {}}}},
        {"two side by side", {{100, 200, "cc"}, {200, 300, QByteArray(300, 'd')}}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const QString cel = plik(QStringLiteral("z.sta"));
        QByteArray oczekiwane;
        qint64 od = 0;
        for (const ZamianaBajtow& z : p.zamiany) {
            oczekiwane += dane.mid(od, z.od - od) + z.bajty;
            od = z.do_;
        }
        oczekiwane += dane.mid(od) + "koniec";
        ZapisPliku z(cel);
        z.zapisz(dane);
        z.zastap(p.zamiany);
        z.zapisz("koniec");
        z.zatwierdz();
        EXPECT_EQ(tresc(cel), oczekiwane);
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("z.sta")});
    }
}

// The device fails the writes the system took (a failing disk) and is sound again before the
// writer's last portions and its commit: a file large enough to go to the disk in portions,
// written straight or with ranges replaced, is not committed, and the failure names the file.
TEST_F(ZapisPlikuTest, AWriteTheDiskFailsAfterTakingItIsNotCommitted) {
    ZawodnyDysk dysk(plik(QStringLiteral("zawodny")));
    if (!dysk.gotowy()) GTEST_SKIP() << "no loop device, ext2 or mount here";
    // Sound again once the writer has waited for a portion.
    ustawAkcjePunktu("zapis-pliku-porcja", [&] { dysk.napraw(); });
    const QByteArray megabajt(1 << 20, 'w');
    for (const bool zZamianami : {false, true}) {
        SCOPED_TRACE(zZamianami ? "ranges replaced" : "written straight");
        const QString cel = plik(zZamianami ? QStringLiteral("zawodny/MT_2.sta") : QStringLiteral("zawodny/MT_1.sta"));
        QString blad;
        try {
            ZapisPliku z(cel);
            if (!zZamianami) dysk.zawiedz();
            for (int i = 0; i < 20; ++i) z.zapisz(megabajt);
            if (zZamianami) {
                z.utrwal();
                dysk.zawiedz();
                z.zastap({{10, 20, "zamiana"}});
            }
            z.zatwierdz();
        } catch (const BladPliku& e) {
            blad = e.opis();
        }
        dysk.napraw();
        EXPECT_TRUE(blad.contains(QDir::toNativeSeparators(cel))) << blad.toStdString();
        EXPECT_FALSE(QFile::exists(cel));
    }
    ustawAkcjePunktu("zapis-pliku-porcja", {});
}

// The disk full while the ranges are replaced: no file is left, neither the target nor a
// work file, and the failure names the file.
TEST_F(ZapisPlikuTest, AFullDiskWhileRangesAreReplacedLeavesNoFile) {
    const QString folder = plik(QStringLiteral("wyciagi"));
    test::PelnyDysk dysk(folder, 1 << 20);
    const QString cel = QDir(folder).filePath(QStringLiteral("MT_1.sta"));
    const QByteArray dane(600000, 'w');
    QString blad;
    try {
        ZapisPliku z(cel);
        z.zapisz(dane);
        ASSERT_TRUE(z.seek(z.pos()));   // what it holds is in the file
        dysk.zapelnij();
        z.zastap({{10, 20, "zamiana"}});
        z.zatwierdz();
    } catch (const BladPliku& e) {
        blad = e.opis();
    }
    EXPECT_TRUE(blad.contains(QDir::toNativeSeparators(cel))) << blad.toStdString();
    EXPECT_TRUE(blad.contains(QStringLiteral("brak miejsca na dysku"))) << blad.toStdString();
    dysk.zwolnij();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}
