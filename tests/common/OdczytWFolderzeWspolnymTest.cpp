// Reading a file in a folder that another user of the group writes too (the README's 2770
// folder), that user hostile: whatever he puts at the file's name or in place of a folder
// of its path, at each step of the opening, no byte of another file is read, a pipe holds
// nothing up, and a refusal names the file and says why. Which links are followed: only
// those nobody but the user could have put at their names. Run as root, the other user
// being an unprivileged one (InnyUzytkownik.h).
#include "InnyUzytkownik.h"
#include "common/base/Bledy.h"
#include "common/base/OdczytPliku.h"
#include "common/base/PlikWspolny.h"
#include "common/base/PunktPrzerwania.h"
#include "common/base/ZapisPliku.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace klient;
using namespace klient::test;

namespace {

QByteArray bajty(const QString& s) { return QFile::encodeName(s); }

void utworzPlik(const QString& sciezka, const QByteArray& tresc, mode_t tryb) {
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(tresc);
    f.close();
    ASSERT_EQ(::chmod(bajty(sciezka).constData(), tryb), 0);
}

QByteArray zawartosc(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<brak>");
}

// The other user's commands, each "<what>\n<a>\n<b>", what stood at the name made moved
// aside first (to the name + ".zabrany"): "l" a link b -> a, "p" a moved to b, "h" a hard
// link b to a, "f" a pipe at a, "d" a folder of the group at a, "w" a file of his own at a
// holding b.
void rozkazInnego(const QByteArray& p) {
    const QList<QByteArray> c = p.split('\n');
    if (c.size() != 3 || c[0].isEmpty()) return;
    const char* a = c[1].constData();
    const char* b = c[2].constData();
    const auto zwolnij = [](const QByteArray& nazwa) { (void)::rename(nazwa.constData(), (nazwa + ".zabrany").constData()); };
    switch (c[0][0]) {
    case 'l': zwolnij(c[2]), (void)::symlink(a, b); break;
    case 'p': zwolnij(c[2]), (void)::rename(a, b); break;
    case 'h': zwolnij(c[2]), (void)::link(a, b); break;
    case 'f': zwolnij(c[1]), (void)::mkfifo(a, 0666); break;
    case 'd': zwolnij(c[1]), (void)::mkdir(a, 0), (void)::chmod(a, 02770); break;
    case 'w': {
        zwolnij(c[1]);
        const int f = ::open(a, O_WRONLY | O_CREAT | O_EXCL, 0660);
        if (f >= 0) (void)!::write(f, b, std::strlen(b)), ::close(f);
        break;
    }
    }
}

struct WynikOdczytu {
    std::optional<QByteArray> dane;   // none: refused
    QString komunikat;
};

WynikOdczytu odczytaj(const QString& sciezka) {
    try {
        return {CzytajPlik(sciezka, 53, QStringLiteral("test")), {}};
    } catch (const BladPliku& e) {
        return {std::nullopt, e.opis()};
    }
}

} // namespace

class OdczytWFolderzeWspolnymTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!moznaJakoInny()) GTEST_SKIP() << "another user's actions need root";
        ASSERT_EQ(::chmod(bajty(dir_.path()).constData(), 0711), 0);
        prywatne_ = dir_.filePath(QStringLiteral("prywatne"));
        ASSERT_TRUE(QDir().mkdir(prywatne_));
        ASSERT_EQ(::chmod(bajty(prywatne_).constData(), 0700), 0);
        prywatny_ = QDir(prywatne_).filePath(QStringLiteral("kontrah.txt"));
        utworzPlik(prywatny_, "tajne", 0600);
        // The README's folder of the group: 2770, the other user one of the group.
        wspolny_ = dir_.filePath(QStringLiteral("wspolny"));
        ASSERT_TRUE(QDir().mkdir(wspolny_));
        ASSERT_EQ(::chown(bajty(wspolny_).constData(), 0, GidInnego), 0);
        ASSERT_EQ(::chmod(bajty(wspolny_).constData(), 02770), 0);
        inny_.emplace(rozkazInnego);
    }
    void TearDown() override {
        ustawAkcjePunktu("sciezka-czesc", {});
        ustawAkcjePunktu("odczyt-pliku-otwarcie", {});
    }
    void jakoInny(char co, const QString& a, const QString& b = QString()) const {
        ASSERT_TRUE((*inny_)(QByteArray(1, co) + '\n' + bajty(a) + '\n' + bajty(b)));
    }
    // The group's folder emptied.
    void wyczysc() const {
        QDir w(wspolny_);
        for (const QFileInfo& p : w.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            if (p.isDir() && !p.isSymLink()) QDir(p.filePath()).removeRecursively();
            else w.remove(p.fileName());
        }
    }
    void sprawdzPrywatny() const {
        struct stat s {};
        ASSERT_EQ(::lstat(bajty(prywatny_).constData(), &s), 0);
        EXPECT_EQ(s.st_mode & 07777, 0600u);
        EXPECT_EQ(s.st_nlink, 1u);
        EXPECT_EQ(zawartosc(prywatny_), QByteArray("tajne"));
    }

    QTemporaryDir dir_;
    QString prywatne_, prywatny_, wspolny_;
    std::optional<InnyUzytkownik> inny_;
};

// Which link is followed, by its folder and its owner: in a folder the user alone writes,
// any; in a sticky folder of his own or root's, the user's own and the folder owner's; in a
// sticky folder of another user, none (its owner may put or move any link there); in the
// group's folder without the sticky bit, none (any member may have moved it there, the
// user's own link too). A link not followed is refused by the reader naming it, and replaced by the
// writer, the file it names untouched.
TEST_F(OdczytWFolderzeWspolnymTest, ALinkIsFollowedOnlyWhereNobodyElseCouldHavePutIt) {
    struct Przypadek {
        const char* opis;
        mode_t tryb;
        uid_t wlascicielFolderu;
        uid_t wlascicielLinku;
        bool zaufany;
    };
    const Przypadek przypadki[] = {
        {"folder tylko użytkownika, jego link", 0755, 0, 0, true},
        {"folder tylko użytkownika, link innego", 0755, 0, UidInnego, true},
        {"folder grupy 2770, link użytkownika", 02770, 0, 0, false},
        {"folder grupy 2770, link innego", 02770, 0, UidInnego, false},
        {"folder grupy z bitem sticky, link użytkownika", 03770, 0, 0, true},
        {"folder grupy z bitem sticky, link innego", 03770, 0, UidInnego, false},
        {"folder innego z bitem sticky, link właściciela folderu", 01777, UidInnego, UidInnego, false},
        {"folder innego z bitem sticky, link użytkownika", 03770, UidInnego, 0, false},
        {"folder innego bez bitu sticky, link użytkownika", 0777, UidInnego, 0, false},
    };
    const QString folder = dir_.filePath(QStringLiteral("folder"));
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_EQ(::chown(bajty(folder).constData(), p.wlascicielFolderu, GidInnego), 0);
        ASSERT_EQ(::chmod(bajty(folder).constData(), p.tryb), 0);
        const QString link = QDir(folder).filePath(QStringLiteral("kontrah.txt"));
        ASSERT_EQ(::symlink(bajty(prywatny_).constData(), bajty(link).constData()), 0);
        ASSERT_EQ(::lchown(bajty(link).constData(), p.wlascicielLinku, GidInnego), 0);

        const WynikOdczytu o = odczytaj(link);
        if (p.zaufany) {
            EXPECT_EQ(o.dane, std::optional<QByteArray>("tajne")) << o.komunikat.toStdString();
        } else {
            EXPECT_FALSE(o.dane.has_value());
            EXPECT_EQ(o.komunikat, QStringLiteral("Nie można odczytać pliku %1: dowiązanie %1 leży w folderze, w którym mogą "
                                                  "je podłożyć lub przestawić inni użytkownicy, więc program nie czyta przez nie.")
                                       .arg(link));
        }
        // The same link as a folder of the path.
        ASSERT_EQ(::unlink(bajty(link).constData()), 0);
        const QString przezFolder = QDir(folder).filePath(QStringLiteral("wymiana/kontrah.txt"));
        ASSERT_EQ(::symlink(bajty(prywatne_).constData(), bajty(QDir(folder).filePath(QStringLiteral("wymiana"))).constData()), 0);
        ASSERT_EQ(::lchown(bajty(QDir(folder).filePath(QStringLiteral("wymiana"))).constData(), p.wlascicielLinku, GidInnego), 0);
        const WynikOdczytu w = odczytaj(przezFolder);
        EXPECT_EQ(w.dane.has_value(), p.zaufany) << w.komunikat.toStdString();
        EXPECT_TRUE(p.zaufany || w.komunikat.contains(QDir(folder).filePath(QStringLiteral("wymiana"))));
        // The writer: through a trusted link the file it names is written, else nothing is.
        try {
            ZapiszCalyPlik(przezFolder, "wyciag");
            EXPECT_TRUE(p.zaufany);
        } catch (const BladPliku& e) {
            EXPECT_FALSE(p.zaufany);
            EXPECT_TRUE(e.opis().contains(przezFolder)) << e.opis().toStdString();
        }
        EXPECT_EQ(zawartosc(prywatny_), p.zaufany ? QByteArray("wyciag") : QByteArray("tajne"));
        utworzPlik(prywatny_, "tajne", 0600);
    }
}

// What stands at the name that is not a regular file is refused at once, saying what it is;
// nothing of that name is refused as missing.
TEST_F(OdczytWFolderzeWspolnymTest, APipeAFolderOrNothingAtTheNameIsRefusedSayingWhat) {
    const QString plik = QDir(wspolny_).filePath(QStringLiteral("kontrah.txt"));
    struct Przypadek {
        char co;
        const char* powod;
    };
    for (const Przypadek& p : {Przypadek{'f', "to nie jest zwykły plik (w jego miejscu jest kolejka, urządzenie lub gniazdo)"},
                               Przypadek{'d', "w jego miejscu jest folder"}, Przypadek{'-', "nie ma takiego pliku"}}) {
        SCOPED_TRACE(p.co);
        ::unlink(bajty(plik).constData());
        ::rmdir(bajty(plik).constData());
        if (p.co != '-') jakoInny(p.co, plik);
        EXPECT_EQ(odczytaj(plik).komunikat, QStringLiteral("Nie można odczytać pliku %1: %2.").arg(plik, QString::fromUtf8(p.powod)));
    }
    EXPECT_EQ(CzytajPlikJesliJest(plik, 53, QString()), std::nullopt);
}

// The other user swaps the name at each step of the opening (before each part of the path
// is looked at, and between the walk and the opening of the file): a link to the user's
// private file, the user's own link moved there from beside it, a pipe, a folder, a hard
// link to the private file (the system refuses it to him), or the folder of the path
// replaced by a link to the user's private folder. Thirty rounds of each: every read gives
// the shared file's bytes or a refusal naming the file, never a byte of the private one.
TEST_F(OdczytWFolderzeWspolnymTest, WhatAnotherUserPutsAtEachStepIsNeverRead) {
    const QString wymiana = QDir(wspolny_).filePath(QStringLiteral("wymiana"));
    const QString plik = QDir(wymiana).filePath(QStringLiteral("kontrah.txt"));
    const QString skrot = QDir(wymiana).filePath(QStringLiteral("skrot"));
    enum Co { Dowiazanie, MojeDowiazanie, Kolejka, Katalog, TwardeDowiazanie, FolderNaDowiazanie };
    const char* const nazwy[] = {"dowiązanie", "własne dowiązanie przeniesione", "kolejka", "folder", "twarde dowiązanie",
                                 "folder ścieżki zamieniony na dowiązanie"};
    const int krokow = static_cast<int>(QDir::cleanPath(plik).count(QLatin1Char('/')));
    int odmowy = 0, odczyty = 0;
    for (int runda = 0; runda < 30; ++runda) {
        for (int co = Dowiazanie; co <= FolderNaDowiazanie; ++co) {
            for (int krok = 0; krok <= krokow; ++krok) {
                SCOPED_TRACE(::testing::Message() << "runda " << runda << ", " << nazwy[co] << ", krok " << krok);
                // The shared file, and the user's own link beside it.
                wyczysc();
                jakoInny('d', wymiana);
                jakoInny('w', plik, QStringLiteral("wspolne"));
                ASSERT_EQ(::symlink(bajty(prywatny_).constData(), bajty(skrot).constData()), 0);
                int punkt = 0;
                const auto podmien = [&] {
                    if (punkt++ != krok) return;
                    switch (co) {
                    case Dowiazanie: jakoInny('l', prywatny_, plik); break;
                    case MojeDowiazanie: jakoInny('p', skrot, plik); break;
                    case Kolejka: jakoInny('f', plik); break;
                    case Katalog: jakoInny('d', plik); break;
                    case TwardeDowiazanie: jakoInny('h', prywatny_, plik); break;
                    case FolderNaDowiazanie: jakoInny('l', prywatne_, wymiana); break;
                    }
                };
                // Steps 0 .. krokow-1: before each part of the path; the last: before the opening.
                ustawAkcjePunktu("sciezka-czesc", podmien);
                ustawAkcjePunktu("odczyt-pliku-otwarcie", [&] {
                    punkt = krokow;
                    podmien();
                });
                const WynikOdczytu o = odczytaj(plik);
                ustawAkcjePunktu("sciezka-czesc", {});
                ustawAkcjePunktu("odczyt-pliku-otwarcie", {});
                sprawdzPrywatny();
                if (o.dane) {
                    ++odczyty;
                    EXPECT_EQ(*o.dane, QByteArray("wspolne"));
                } else {
                    ++odmowy;
                    EXPECT_TRUE(o.komunikat.startsWith(QStringLiteral("Nie można odczytać pliku ") + plik + QStringLiteral(": ")))
                        << o.komunikat.toStdString();
                }
                if (HasFailure()) return;
            }
        }
    }
    EXPECT_GT(odmowy, 0);
    EXPECT_GT(odczyty, 0);
}

// The user's own link in the group's folder, moved by the other user to the name the user
// writes next (and a link of the user's to a private folder moved to the name of the folder
// written into), at each step of the write: the private file is neither written nor read,
// thirty rounds of each.
TEST_F(OdczytWFolderzeWspolnymTest, TheUsersOwnLinkMovedToTheNameWrittenLeadsNowhere) {
    const QString wyciagi = QDir(wspolny_).filePath(QStringLiteral("wyciagi"));
    const QString cel = QDir(wyciagi).filePath(QStringLiteral("kontrah.txt"));
    const QString skrot = QDir(wspolny_).filePath(QStringLiteral("skrot"));
    const QString doFolderu = QDir(wspolny_).filePath(QStringLiteral("prywatne"));
    const char* const kroki[] = {"sciezka-czesc", "zapis-pliku-roboczy", "zapis-pliku-przed-zamiana"};
    for (int runda = 0; runda < 30; ++runda) {
        for (const char* krok : kroki) {
            for (const bool folder : {false, true}) {
                SCOPED_TRACE(::testing::Message() << "runda " << runda << ", " << krok << (folder ? ", folder" : ", plik"));
                wyczysc();
                jakoInny('d', wyciagi);
                ASSERT_EQ(::symlink(bajty(prywatny_).constData(), bajty(skrot).constData()), 0);
                ASSERT_EQ(::symlink(bajty(prywatne_).constData(), bajty(doFolderu).constData()), 0);
                bool zrobione = false;
                ustawAkcjePunktu(krok, [&] {
                    if (zrobione) return;
                    zrobione = true;
                    if (folder) jakoInny('p', doFolderu, wyciagi);
                    else jakoInny('p', skrot, cel);
                });
                QString blad;
                try {
                    ZapiszCalyPlik(cel, "wyciag");
                } catch (const BladPliku& e) {
                    blad = e.opis();
                }
                ustawAkcjePunktu(krok, {});
                sprawdzPrywatny();
                // Written where the writer's folder stood when it began, when the folder was moved meanwhile.
                if (blad.isEmpty())
                    EXPECT_TRUE(zawartosc(cel) == "wyciag" || zawartosc(wyciagi + QStringLiteral(".zabrany/kontrah.txt")) == "wyciag");
                else EXPECT_TRUE(blad.contains(cel)) << blad.toStdString();
                if (HasFailure()) return;
            }
        }
    }
}

// The start's clean-up of abandoned work files goes through a remembered folder's path as
// the writer does: another user's link in place of a folder of it leads to no private file
// named like a work file.
TEST_F(OdczytWFolderzeWspolnymTest, TheCleanUpFollowsNoLinkAnotherUserCouldHavePut) {
    const QString miesiac = QDir(prywatne_).filePath(QStringLiteral("2026"));
    ASSERT_TRUE(QDir().mkdir(miesiac));
    const QString roboczy = QDir(miesiac).filePath(QStringLiteral("notatki.txt.~0123456789ab"));
    utworzPlik(roboczy, "moje", 0600);
    const QString wyciagi = QDir(wspolny_).filePath(QStringLiteral("wyciagi"));
    jakoInny('l', prywatne_, wyciagi);
    EXPECT_EQ(UsunPorzuconePlikiRobocze(QDir(wyciagi).filePath(QStringLiteral("2026")), BlokadyPlikow::Wspolne), 0);
    EXPECT_EQ(zawartosc(roboczy), QByteArray("moje"));
    // Where the path is the user's own, the work file goes.
    EXPECT_EQ(UsunPorzuconePlikiRobocze(miesiac, BlokadyPlikow::Wspolne), 1);
}
