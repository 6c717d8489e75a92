#include "common/base/Bledy.h"
#include "common/base/Globalne.h"
#include "db/FolderRoboczy.h"
#include "db/Kopie.h"
#include "db/KopiaSystemowa.h"
#include "db/PunktPrzerwania.h"
#include "BazaOtwarta.h"
#include "PelnyDysk.h"
#include "PodrzuconyPlik.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

using namespace klient;
using namespace klient::db;

namespace {

class KopieTest : public test::BazaOtwarta {
protected:
    void SetUp() override {
        BazaOtwarta::SetUp();
        otworzNowa();
        baza().BeginTrans();
        baza().wykonaj(QStringLiteral("INSERT INTO Banki (Nazwa, Numer) VALUES ('Bank Pierwszy', '10100000')"));
        for (int i = 0; i < 50; ++i)
            baza().wykonaj(QStringLiteral("INSERT INTO Dziennik (Data, Czas, Operator, Tresc) VALUES ('2026-03-01', '10:00:00', 1, ?)"),
                           {QStringLiteral("linia %1").arg(i)});
        baza().CommitTrans();
    }
    void TearDown() override {
        ustawZamianePlikow(nullptr);
        ustawKopiowanieSystemowe(nullptr);
        BazaOtwarta::TearDown();
    }
    void ustawZmiane(const QDate& d) {
        QFile f(SciezkaBazy());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(d, QTime(12, 0)), QFileDevice::FileModificationTime));
    }
    QString kopia(int n) const { return QDir(G().KatalogKopii).filePath(QStringLiteral("tqklien%1.mdb").arg(n)); }
    // Rows of the copy, opened with the database key.
    qint64 wierszeKopii(const QString& plik) {
        Polaczenie p;
        p.otworz(plik, KluczBazy());
        return p.wartosc(QStringLiteral("SELECT (SELECT count(*) FROM Dziennik) * 100 + (SELECT count(*) FROM Banki)")).toLongLong();
    }
    QByteArray log() const {
        QFile f(QDir(G().KatalogProgramu).filePath(QStringLiteral("awaria.log")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    CzytajParametrFn parametry() {
        return [this](const QString& k, const QString& w, bool wymus) {
            zapisane << k + QLatin1Char('=') + w + (wymus ? QStringLiteral("!") : QString());
            return w;
        };
    }
    QStringList zapisane;
};

TEST_F(KopieTest, DailyCopiesRotateThroughNineSlotsAndOpenWithTheKey) {
    ustawZmiane(QDate(2026, 3, 14));
    G().NumerKopii = 9;
    const int sloty[] = {9, 1};
    for (int slot : sloty) {
        SCOPED_TRACE(slot);
        Env().zamknij();   // whatever the start-up left
        KopiaBazy(parametry());
        ASSERT_TRUE(QFile::exists(kopia(slot)));
        EXPECT_EQ(wierszeKopii(kopia(slot)), 50 * 100 + 1);
        EXPECT_TRUE(Env().polaczona());
    }
    EXPECT_EQ(G().NumerKopii, 2);
    EXPECT_EQ(zapisane, (QStringList{QStringLiteral("Numer kopii=1!"), QStringLiteral("Numer kopii=2!")}));
    EXPECT_TRUE(log().startsWith("2026-03-15 10:20:30  klient  "));
    EXPECT_TRUE(log().contains("Poprawne wykonanie kopii bazy do pliku " + QFile::encodeName(kopia(1)) + "\r\n"));
    EXPECT_TRUE(okna->pokazane.empty());
    // The copy is a file of its own, not a plain SQLite one.
    QFile f(kopia(9));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_NE(f.read(16), QByteArray("SQLite format 3\0", 16));
}

TEST_F(KopieTest, NoCopyOnceTheDatabaseWasUsedToday) {
    G().NumerKopii = 1;
    struct Przypadek {
        QDate zmiana;
        bool kopia;
    };
    const Przypadek przypadki[] = {{QDate(2026, 3, 15), false}, {QDate(2026, 2, 15), true}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.zmiana.toString().toStdString());
        QFile::remove(kopia(G().NumerKopii));
        const int slot = G().NumerKopii;
        ustawZmiane(p.zmiana);
        KopiaBazy(parametry());
        EXPECT_EQ(QFile::exists(kopia(slot)), p.kopia);
        EXPECT_EQ(G().NumerKopii, p.kopia ? slot + 1 : slot);
    }
}

// Another terminal making its copy in the same folder removes the work folders no program
// holds (left by a killed one) just as this one has made its folder and not yet locked it:
// this one makes another folder; once locked (the copy being written) it is left alone. The
// copy is made, untold; no work folder is left.
TEST_F(KopieTest, WorkFolderRemovedByAnotherTerminalBeforeItIsLockedIsMadeAgain) {
    for (const char* punkt : {"folder-roboczy-utworzony", "folder-roboczy-otwarty", "kopia-robocza-utworzona"}) {
        SCOPED_TRACE(punkt);
        ustawZmiane(QDate(2026, 3, 14));
        G().NumerKopii = 1;
        QFile::remove(kopia(1));
        bool usuniety = false;
        ustawAkcjePunktu(punkt, [&] {
            if (usuniety) return;
            usuniety = true;
            FolderRoboczy::usunPozostawione(G().KatalogKopii, QStringLiteral("tqklien1"));
        });
        okna->pokazane.clear();
        KopiaBazy(parametry());
        ustawAkcjePunktu(punkt, nullptr);
        EXPECT_TRUE(usuniety);
        EXPECT_TRUE(okna->pokazane.empty()) << teksty().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(QFile::exists(kopia(1)));
        EXPECT_EQ(wierszeKopii(kopia(1)), 50 * 100 + 1);
        EXPECT_EQ(G().NumerKopii, 2);
        EXPECT_TRUE(QDir(G().KatalogKopii).entryList({QStringLiteral("tqklien1.*")}, QDir::Dirs | QDir::Hidden).isEmpty());
    }
}

TEST_F(KopieTest, ReadOnlyCopyInTheSlotIsLeftAndTheSlotStays) {
    ustawZmiane(QDate(2026, 3, 14));
    G().NumerKopii = 4;
    {
        QFile f(kopia(4));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stara");
    }
    QFile::setPermissions(kopia(4), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    Env().zamknij();
    KopiaBazy(parametry());
    QFile f(kopia(4));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("stara"));
    EXPECT_EQ(G().NumerKopii, 4);
    EXPECT_TRUE(zapisane.isEmpty());
    EXPECT_TRUE(log().isEmpty());
    EXPECT_TRUE(okna->pokazane.empty());
}

TEST_F(KopieTest, CompactionKeepsEveryRowAndTheDatabaseBefore) {
    baza().wykonaj(QStringLiteral("CREATE TABLE Balast (t TEXT)"));
    baza().wykonaj(QStringLiteral("INSERT INTO Balast VALUES (?)"), {QString(2000, QLatin1Char('x'))});
    for (int i = 0; i < 8; ++i) baza().wykonaj(QStringLiteral("INSERT INTO Balast SELECT t FROM Balast"));
    baza().wykonaj(QStringLiteral("DELETE FROM Balast"));
    const qint64 przed = QFileInfo(SciezkaBazy()).size();

    kompaktowanie(false, zapisz());
    EXPECT_TRUE(Env().polaczona());
    EXPECT_EQ(liczba(QStringLiteral("SELECT count(*) FROM Dziennik")), 50);
    EXPECT_EQ(liczba(QStringLiteral("SELECT count(*) FROM Banki")), 1);
    EXPECT_EQ(baza().wartosc(QStringLiteral("SELECT Wersja FROM Wersja")).toString(), QStringLiteral("126"));
    // The triggers that stamp changed operations for the batch walks go with the tables.
    EXPECT_EQ(liczba(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'Wyciagi'")), 3);
    EXPECT_LT(QFileInfo(SciezkaBazy()).size(), przed);
    EXPECT_EQ(dziennik, QStringList{QStringLiteral("Kompaktowanie bazy danych")});
    ASSERT_EQ(okna->pokazane.size(), 1u);
    EXPECT_EQ(okna->pokazane[0].tekst, QStringLiteral("Kompaktowanie zakończono poprawnie"));
    EXPECT_EQ(okna->pokazane[0].ikona, Ikona::Informacja);
    const QString poprzednia = QDir(G().KatalogProgramu).filePath(QStringLiteral("tqklien0.mdb"));
    EXPECT_EQ(QFileInfo(poprzednia).size(), przed);
    EXPECT_EQ(wierszeKopii(poprzednia), 50 * 100 + 1);
    EXPECT_FALSE(QFile::exists(QDir(G().KatalogBazy).filePath(QStringLiteral("tqklienX.mdb"))));
    EXPECT_FALSE(QFile::exists(QDir(G().KatalogProgramu).filePath(QStringLiteral("tqklienX.mdb"))));
}

// No file can be made in the program folder (its disk has no room for another): the
// database before cannot be kept there, and the compaction says why in the operator's words,
// naming the file; the database stays as it was, open.
TEST_F(KopieTest, NoRoomToKeepTheDatabaseBeforeIsToldInTheOperatorsWords) {
    const QString program = QDir(katalog()).filePath(QStringLiteral("pelny"));
    test::PelnyDysk dysk(program, 1 << 20, 1);
    if (!dysk.prawdziwy()) GTEST_SKIP() << "a disk of its own needs root";
    G().KatalogProgramu = program;
    kompaktowanie(false, zapisz());
    const QString poprzednia = QDir(program).filePath(QStringLiteral("tqklien0.mdb"));
    ASSERT_EQ(teksty().size(), 1) << teksty().join(QLatin1Char('|')).toStdString();
    const QString t = teksty().first();
    EXPECT_TRUE(t.contains(QStringLiteral("Nie można utworzyć pliku %1: brak miejsca na dysku").arg(poprzednia))) << t.toStdString();
    EXPECT_TRUE(dziennik.isEmpty());
    EXPECT_TRUE(Env().polaczona());
    EXPECT_EQ(liczba(QStringLiteral("SELECT count(*) FROM Dziennik")), 50);
    EXPECT_TRUE(QDir(G().KatalogBazy).entryList({QStringLiteral("tqklienX*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST_F(KopieTest, FailedSwapLeavesTheDatabaseInPlace) {
    ustawZamianePlikow([](const QString&, const QString&) { return false; });
    const qint64 przed = QFileInfo(SciezkaBazy()).size();
    kompaktowanie(false, zapisz());
    ASSERT_EQ(okna->pokazane.size(), 1u);
    EXPECT_TRUE(okna->pokazane[0].tekst.startsWith(QStringLiteral("Modyfikacje kompaktowanie  klient\r\n")));
    EXPECT_TRUE(dziennik.isEmpty());
    EXPECT_EQ(QFileInfo(SciezkaBazy()).size(), przed);
    EXPECT_FALSE(QFile::exists(QDir(G().KatalogBazy).filePath(QStringLiteral("tqklienX.mdb"))));
    EXPECT_TRUE(Env().polaczona());
    EXPECT_EQ(liczba(QStringLiteral("SELECT count(*) FROM Dziennik")), 50);
}

TEST_F(KopieTest, RefusalsChangeNothing) {
    // Answered No: nothing is closed.
    okna->odpowiedzi = {Odpowiedz::Nie};
    kompaktowanie(true, zapisz());
    EXPECT_EQ(okna->pokazane.back().tekst, QStringLiteral("Kompaktować bazę danych ?"));
    EXPECT_EQ(okna->pokazane.back().domyslny, 1);
    EXPECT_TRUE(Env().polaczona());
    EXPECT_FALSE(QFile::exists(QDir(G().KatalogProgramu).filePath(QStringLiteral("tqklien0.mdb"))));

    // A copy of the database before that cannot be removed: a failure, reported through
    // the error handler with the procedure's label and logged.
    const QString poprzednia = QDir(G().KatalogProgramu).filePath(QStringLiteral("tqklien0.mdb"));
    {
        QFile f(poprzednia);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QFile::setPermissions(poprzednia, QFileDevice::ReadOwner);
    okna->pokazane.clear();
    const qint64 przed = QFileInfo(SciezkaBazy()).size();
    kompaktowanie(false, zapisz());
    ASSERT_EQ(okna->pokazane.size(), 1u);
    const QString blad = QStringLiteral("Modyfikacje kompaktowanie  klient\r\n75 - Path/File access error: ") + poprzednia;
    EXPECT_EQ(okna->pokazane[0].tekst, blad);
    EXPECT_TRUE(log().contains(QFile::encodeName(blad)));
    EXPECT_TRUE(QFile::exists(poprzednia));
    EXPECT_EQ(QFileInfo(SciezkaBazy()).size(), przed);
    EXPECT_TRUE(Env().polaczona());
    EXPECT_TRUE(dziennik.isEmpty());

    // The compaction step refuses while the shared connection is open.
    okna->pokazane.clear();
    EXPECT_FALSE(RunKompaktuj(SciezkaBazy(), QDir(katalog()).filePath(QStringLiteral("cel.mdb"))));
    EXPECT_EQ(teksty(), QStringList{QStringLiteral("Uwaga masz jeszcze otwartą bazę danych")});
    EXPECT_FALSE(QFile::exists(QDir(katalog()).filePath(QStringLiteral("cel.mdb"))));
}

TEST_F(KopieTest, EngineFailureIsToldAndLeavesNoTarget) {
    Env().zamknij();
    // A source that is no database under the key.
    const QString zrodlo = QDir(katalog()).filePath(QStringLiteral("zepsuta.mdb"));
    {
        QFile f(zrodlo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'z'));
    }
    const QString cel = QDir(katalog()).filePath(QStringLiteral("cel.mdb"));
    EXPECT_FALSE(RunKompaktuj(zrodlo, cel));
    ASSERT_EQ(okna->pokazane.size(), 1u);
    EXPECT_TRUE(okna->pokazane[0].tekst.startsWith(QStringLiteral("Zabezpieczenie bazy danych - błąd\r\n\r\n")));
    EXPECT_FALSE(okna->pokazane[0].tekst.contains(QStringLiteral("QW7351")));
    EXPECT_FALSE(QFile::exists(cel));
    EXPECT_FALSE(QFile::exists(cel + QStringLiteral(".nowa")));
    EXPECT_TRUE(Env().polaczona());
}

// The work file of a copy or a compaction is made in a folder of the user's own beside
// its place (a folder of copies shared by a group, the database's folder), reached through
// its descriptor. Another user may take that folder's name away and put a link to a
// user's private file or folder, a folder or a file of its own there the moment it
// appears: the engine reaches the work file and its journal through the folder's
// descriptor, so nothing is written through what was put there and the step ends as
// without him; the work folder is gone afterwards, what he put there is his.
TEST_F(KopieTest, WorkFolderSwappedByAnotherUserIsNeitherFollowedNorWrittenInto) {
    ustawZmiane(QDate(2026, 3, 14));
    G().NumerKopii = 3;
    test::PodrzuconyPlik cudzy(QDir(katalog()).filePath(QStringLiteral("prywatny")));
    using test::Podrzucony;
    for (const bool kompaktowanie : {false, true}) {
        for (const Podrzucony r : {Podrzucony::Dowiazanie, Podrzucony::DowiazanieDoFolderu, Podrzucony::DowiazanieDoBrakujacego,
                                   Podrzucony::Katalog, Podrzucony::ObcyPlik}) {
            SCOPED_TRACE(static_cast<int>(r) + (kompaktowanie ? 10 : 0));
            const QString cel = kompaktowanie ? QDir(katalog()).filePath(QStringLiteral("cel.mdb")) : kopia(3);
            const QString folder = QFileInfo(cel).absolutePath();
            // Another user moves a name only within its folder.
            const QString odlozony = QDir(folder).filePath(QStringLiteral("odlozony"));
            QString miejsce;
            ustawAkcjePunktu("kopia-folder", [&] {
                const QStringList f = QDir(folder).entryList({QFileInfo(cel).completeBaseName() + QStringLiteral(".*")},
                                                             QDir::Dirs | QDir::NoDotAndDotDot);
                ASSERT_EQ(f.size(), 1);
                miejsce = QDir(folder).filePath(f.first());
                ASSERT_EQ(::rename(QFile::encodeName(miejsce).constData(), QFile::encodeName(odlozony).constData()), 0);
                cudzy.podrzuc(r, miejsce);
            });
            okna->pokazane.clear();
            Env().zamknij();
            if (kompaktowanie) {
                EXPECT_TRUE(RunKompaktuj(SciezkaBazy(), cel));
            } else {
                KopiaBazy(parametry());
                EXPECT_EQ(G().NumerKopii, 4);
                G().NumerKopii = 3;
            }
            ustawAkcjePunktu("kopia-folder", nullptr);
            EXPECT_TRUE(teksty().isEmpty()) << teksty().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(wierszeKopii(cel), 50 * 100 + 1);
            QFile::remove(cel);
            // The work folder taken away is removed; what another user put there is his.
            EXPECT_FALSE(QFileInfo::exists(odlozony));
            cudzy.sprawdz();
            cudzy.usun();
        }
    }
    // Anything at the names an earlier version used beside the slot stays as it was, and
    // the copy is made.
    cudzy.podrzuc(Podrzucony::Dowiazanie, kopia(3) + QStringLiteral(".nowa"));
    Env().zamknij();
    KopiaBazy(parametry());
    EXPECT_EQ(wierszeKopii(kopia(3)), 50 * 100 + 1);
    EXPECT_EQ(G().NumerKopii, 4);
    cudzy.sprawdz();
    cudzy.usun();
}

// The compaction works in a folder of the user's own beside the database, reached through
// its descriptor: another member of the group may swap that folder's name at each moment
// after the engine has written the compacted file (before its mode is set, before it takes
// the database's place), and the database's own name the moment the compacted file stands
// there. Nothing is followed: the private file keeps its mode and contents, what was put
// at the folder's name stays, the database's name holds a regular file of the user's with
// the database's mode and every row (put there again after it was taken away), and the
// operator is told that the compaction ended.
TEST_F(KopieTest, CompactionsWorkFolderSwappedNeverPutsAnotherFileInTheDatabasesPlace) {
    const QByteArray baza = QFile::encodeName(SciezkaBazy());
    ASSERT_EQ(::chmod(baza.constData(), 0660), 0);
    const auto stanBazy = [&] {
        struct stat s {};
        EXPECT_EQ(::lstat(baza.constData(), &s), 0);
        return s;
    };
    test::PodrzuconyPlik cudzy(QDir(katalog()).filePath(QStringLiteral("prywatny")));
    // Another user moves a name only within its folder.
    const QString odlozony = QDir(G().KatalogBazy).filePath(QStringLiteral("odlozony"));
    const auto folderRoboczy = [&] {
        const QStringList f = QDir(G().KatalogBazy).entryList({QStringLiteral("tqklienX.*")}, QDir::Dirs | QDir::NoDotAndDotDot);
        return f.size() == 1 ? QDir(G().KatalogBazy).filePath(f.first()) : QString();
    };
    using test::Podrzucony;
    struct Przypadek {
        const char* punkt;
        bool bazy;   // the database's name, else the work folder's
    } przypadki[] = {{"kompaktowanie-tryb", false}, {"kompaktowanie-przed-zamiana", false}, {"kompaktowanie-po-zamianie", true}};
    for (const Przypadek& p : przypadki) {
        for (const Podrzucony r : {Podrzucony::Dowiazanie, Podrzucony::DowiazanieDoPustego, Podrzucony::DowiazanieDoBrakujacego,
                                   Podrzucony::ObcyPlik, Podrzucony::Kolejka}) {
            SCOPED_TRACE(std::string(p.punkt) + " " + std::to_string(static_cast<int>(r)));
            QString miejsce;
            const ino_t przed = stanBazy().st_ino;
            // Once: the compacted file put in place again passes the point again.
            ustawAkcjePunktu(p.punkt, [&] {
                if (!miejsce.isEmpty()) return;
                miejsce = p.bazy ? SciezkaBazy() : folderRoboczy();
                ASSERT_FALSE(miejsce.isEmpty());
                ASSERT_EQ(::rename(QFile::encodeName(miejsce).constData(), QFile::encodeName(odlozony).constData()), 0);
                cudzy.podrzuc(r, miejsce);
            });
            okna->pokazane.clear();
            dziennik.clear();
            ASSERT_TRUE(QFile::remove(QDir(G().KatalogProgramu).filePath(QStringLiteral("tqklien0.mdb"))) || przed != 0);
            kompaktowanie(false, zapisz());
            ustawAkcjePunktu(p.punkt, nullptr);
            EXPECT_EQ(teksty(), QStringList{QStringLiteral("Kompaktowanie zakończono poprawnie")});
            EXPECT_TRUE(S_ISREG(stanBazy().st_mode));
            EXPECT_NE(stanBazy().st_ino, przed);
            EXPECT_EQ(stanBazy().st_uid, ::geteuid());
            EXPECT_EQ(stanBazy().st_mode & 0777, 0660u);
            EXPECT_TRUE(Env().polaczona());
            EXPECT_EQ(liczba(QStringLiteral("SELECT count(*) FROM Dziennik")), 50);
            EXPECT_EQ(dziennik, QStringList{QStringLiteral("Kompaktowanie bazy danych")});
            EXPECT_EQ(folderRoboczy(), QString());
            if (p.bazy) {
                // What was put at the database's name was replaced (the file it names is as
                // it was); the name the other user gave the compacted file is a second one.
                struct stat s {};
                ASSERT_EQ(::lstat(QFile::encodeName(odlozony).constData(), &s), 0);
                EXPECT_EQ(s.st_ino, stanBazy().st_ino);
                ASSERT_EQ(::unlink(QFile::encodeName(odlozony).constData()), 0);
                const QByteArray prywatny = QFile::encodeName(QDir(katalog()).filePath(QStringLiteral("prywatny")));
                if (r == Podrzucony::DowiazanieDoBrakujacego) {
                    EXPECT_NE(::lstat(prywatny.constData(), &s), 0);
                } else if (r == Podrzucony::Dowiazanie || r == Podrzucony::DowiazanieDoPustego) {
                    ASSERT_EQ(::lstat(prywatny.constData(), &s), 0);
                    EXPECT_EQ(s.st_mode & 0777, 0600u);
                    EXPECT_EQ(s.st_size, r == Podrzucony::Dowiazanie ? 5 : 0);
                }
            } else {
                // The work folder taken away was emptied and removed.
                EXPECT_FALSE(QFileInfo::exists(odlozony));
                cudzy.sprawdz();
                cudzy.usun();
            }
        }
    }
    // A folder put at the database's name cannot be replaced: the compaction fails, tells
    // where the database as it was lies, and that file holds every row.
    ustawAkcjePunktu("kompaktowanie-po-zamianie", [&] {
        ASSERT_EQ(::rename(baza.constData(), QFile::encodeName(odlozony).constData()), 0);
        ASSERT_EQ(::mkdir(baza.constData(), 0777), 0);
    });
    okna->pokazane.clear();
    kompaktowanie(false, zapisz());
    ustawAkcjePunktu("kompaktowanie-po-zamianie", nullptr);
    const QString poprzednia = QDir(G().KatalogProgramu).filePath(QStringLiteral("tqklien0.mdb"));
    ASSERT_EQ(teksty().size(), 1);
    EXPECT_TRUE(teksty().first().startsWith(QStringLiteral("Modyfikacje kompaktowanie  klient\r\n")));
    EXPECT_TRUE(teksty().first().contains(QStringLiteral("w jego miejscu jest folder"))) << teksty().first().toStdString();
    EXPECT_TRUE(teksty().first().endsWith(QStringLiteral("Baza danych sprzed kompaktowania jest zachowana w pliku %1.").arg(poprzednia)))
        << teksty().first().toStdString();
    EXPECT_EQ(wierszeKopii(poprzednia), 50 * 100 + 1);
    ASSERT_EQ(::rmdir(baza.constData()), 0);
    ASSERT_EQ(::rename(QFile::encodeName(odlozony).constData(), baza.constData()), 0);
}

// The copy's journal lies in its work folder, which nobody else may write: anything
// another user of a shared folder of copies puts beside the slot, at the names of the
// work file and its journal an earlier version used (`<copy>.nowa`, `<copy>.nowa-journal`),
// before the copy or while it is written, is not touched, and the copy is made.
TEST_F(KopieTest, NothingPutBesideTheSlotIsTouchedByTheCopy) {
    ustawZmiane(QDate(2026, 3, 14));
    test::PodrzuconyPlik cudzy(QDir(katalog()).filePath(QStringLiteral("prywatny")));
    using test::Podrzucony;
    for (const char* punkt : {"kopia-folder", "kopia-w-polowie"}) {
        for (const QString& koncowka : {QStringLiteral(".nowa"), QStringLiteral(".nowa-journal")}) {
            for (const Podrzucony r : {Podrzucony::Dowiazanie, Podrzucony::DowiazanieDoPustego, Podrzucony::ObcyPlik,
                                       Podrzucony::Katalog}) {
                SCOPED_TRACE(std::string(punkt) + " " + koncowka.toStdString() + " " + std::to_string(static_cast<int>(r)));
                G().NumerKopii = 3;
                QFile::remove(kopia(3));
                zapisane.clear();
                ustawAkcjePunktu(punkt, [&] { cudzy.podrzuc(r, kopia(3) + koncowka); });
                okna->pokazane.clear();
                Env().zamknij();
                KopiaBazy(parametry());
                ustawAkcjePunktu(punkt, nullptr);
                EXPECT_TRUE(teksty().isEmpty()) << teksty().join(QLatin1Char('|')).toStdString();
                EXPECT_EQ(wierszeKopii(kopia(3)), 50 * 100 + 1);
                EXPECT_EQ(G().NumerKopii, 4);
                cudzy.sprawdz();
                cudzy.usun();
            }
        }
    }
}

// The database as it was keeps a second name, tqklien0.mdb in the program folder. A link
// found there (one naming nothing too) is removed as any work file is, and what it names
// is not touched; anything put there after that refuses the compaction, naming the file and
// what to do, and the database stays the file it was with every row.
TEST_F(KopieTest, SomethingAtThePreviousDatabasesNameIsRemovedOrNamed) {
    const QString poprzednia = QDir(G().KatalogProgramu).filePath(QStringLiteral("tqklien0.mdb"));
    test::PodrzuconyPlik cudzy(QDir(katalog()).filePath(QStringLiteral("prywatny")));
    using test::Podrzucony;
    for (const Podrzucony r : {Podrzucony::Dowiazanie, Podrzucony::DowiazanieDoBrakujacego}) {
        SCOPED_TRACE(static_cast<int>(r));
        cudzy.podrzuc(r, poprzednia);
        okna->pokazane.clear();
        kompaktowanie(false, zapisz());
        EXPECT_EQ(teksty(), QStringList{QStringLiteral("Kompaktowanie zakończono poprawnie")});
        EXPECT_EQ(wierszeKopii(poprzednia), 50 * 100 + 1);
        ASSERT_TRUE(QFile::remove(poprzednia));
        cudzy.podrzuc(r, poprzednia);
        cudzy.sprawdz();
        cudzy.usun();
    }
    const QByteArray baza = QFile::encodeName(SciezkaBazy());
    struct stat przed {};
    ASSERT_EQ(::stat(baza.constData(), &przed), 0);
    for (const Podrzucony r : {Podrzucony::DowiazanieDoBrakujacego, Podrzucony::Dowiazanie, Podrzucony::Katalog,
                               Podrzucony::ObcyPlik}) {
        SCOPED_TRACE(static_cast<int>(r) + 10);
        ustawAkcjePunktu("kompaktowanie-tryb", [&] { cudzy.podrzuc(r, poprzednia); });
        okna->pokazane.clear();
        dziennik.clear();
        kompaktowanie(false, zapisz());
        ustawAkcjePunktu("kompaktowanie-tryb", nullptr);
        ASSERT_EQ(teksty().size(), 1);
        EXPECT_TRUE(teksty().first().startsWith(QStringLiteral("Modyfikacje kompaktowanie  klient\r\n")));
        EXPECT_TRUE(teksty().first().contains(poprzednia + QStringLiteral(" "))) << teksty().first().toStdString();
        EXPECT_TRUE(teksty().first().contains(r == Podrzucony::Katalog ? QStringLiteral("Przenieś go na bok") : QStringLiteral("Usuń go")))
            << teksty().first().toStdString();
        EXPECT_TRUE(dziennik.isEmpty());
        struct stat po {};
        ASSERT_EQ(::stat(baza.constData(), &po), 0);
        EXPECT_EQ(po.st_ino, przed.st_ino);
        EXPECT_TRUE(Env().polaczona());
        EXPECT_EQ(liczba(QStringLiteral("SELECT count(*) FROM Dziennik")), 50);
        cudzy.sprawdz();
        cudzy.usun();
    }
}

// The daily copy is made by the system from the connection's own descriptor; where the
// file system refuses that (at once, or after a part) the rest is read through the
// connection, and either way the copy is the database byte for byte. A source that ends
// early or a failed write is a failure naming the file: no copy takes the slot, and the
// slot and its number stay.
TEST_F(KopieTest, DailyCopyIsTheDatabaseByteForByteWhicheverWayItIsCopied) {
    ustawZmiane(QDate(2026, 3, 14));
    baza().wykonaj(QStringLiteral("CREATE TABLE Balast (t TEXT)"));
    baza().wykonaj(QStringLiteral("INSERT INTO Balast VALUES (?)"), {QString(3000, QLatin1Char('x'))});
    for (int i = 0; i < 9; ++i) baza().wykonaj(QStringLiteral("INSERT INTO Balast SELECT t FROM Balast"));
    const auto tresc = [](const QString& plik) {
        QFile f(plik);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    int wywolania = 0;
    const auto czesc = [](int z, off_t* oz, int c, off_t* oc, size_t n) {
        return ::copy_file_range(z, oz, c, oc, std::min<size_t>(n, 64 * 1024), 0);
    };
    const auto systemowe = [&](int z, off_t* oz, int c, off_t* oc, size_t n) {
        ++wywolania;
        return ::copy_file_range(z, oz, c, oc, n, 0);
    };
    // The system copies parts, then refuses with `e` from call `od` on.
    const auto odmawia = [&](int e, int od) {
        return [&, e, od](int z, off_t* oz, int c, off_t* oc, size_t n) -> ssize_t {
            if (wywolania++ < od) return czesc(z, oz, c, oc, n);
            errno = e;
            return -1;
        };
    };
    struct Przypadek {
        const char* opis;
        KopiowanieSystemoweFn kopiowanie;
        const char* blad;   // nullptr: the copy is made
    } przypadki[] = {
        {"system", systemowe, nullptr},
        {"EXDEV", odmawia(EXDEV, 0), nullptr},
        {"EINVAL", odmawia(EINVAL, 0), nullptr},
        {"ENOSYS", odmawia(ENOSYS, 0), nullptr},
        {"EOPNOTSUPP", odmawia(EOPNOTSUPP, 0), nullptr},
        {"EXDEV after a part", odmawia(EXDEV, 3), nullptr},
        {"source ends early", [&](int z, off_t* oz, int c, off_t* oc, size_t n) -> ssize_t {
             return wywolania++ == 0 ? czesc(z, oz, c, oc, n) : 0;
         }, "Nie można odczytać "},
        {"ENOSPC", odmawia(ENOSPC, 2), "Nie można zapisać "},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        wywolania = 0;
        G().NumerKopii = 5;
        QFile::remove(kopia(G().NumerKopii));
        const int slot = G().NumerKopii;
        ustawKopiowanieSystemowe(p.kopiowanie);
        okna->pokazane.clear();
        Env().zamknij();
        KopiaBazy(parametry());
        EXPECT_GT(wywolania, 0);
        if (p.blad) {
            ASSERT_EQ(teksty().size(), 1);
            EXPECT_TRUE(teksty().first().contains(QString::fromUtf8(p.blad))) << teksty().first().toStdString();
            EXPECT_FALSE(QFile::exists(kopia(slot)));
            EXPECT_FALSE(QFile::exists(kopia(slot) + QStringLiteral(".nowa")));
            EXPECT_EQ(G().NumerKopii, slot);
        } else {
            EXPECT_TRUE(teksty().isEmpty()) << teksty().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(tresc(kopia(slot)), tresc(SciezkaBazy()));
            EXPECT_GT(QFileInfo(kopia(slot)).size(), 1500000);
            EXPECT_EQ(G().NumerKopii, slot + 1);
        }
    }
}

// The daily copy is the database at one moment, whichever way its bytes are copied: while
// the copy goes on, another terminal's write finds the database busy (the copy's read
// holds it), and the copy holds no row of that write.
TEST_F(KopieTest, AnotherTerminalCannotWriteWhileTheDailyCopyGoesOn) {
    ustawZmiane(QDate(2026, 3, 14));
    const auto odmawia = [](int, off_t*, int, off_t*, size_t) -> ssize_t {
        errno = EXDEV;
        return -1;
    };
    const struct {
        const char* opis;
        KopiowanieSystemoweFn kopiowanie;
    } sposoby[] = {{"system", nullptr}, {"engine's reads", odmawia}};
    for (const auto& s : sposoby) {
        SCOPED_TRACE(s.opis);
        G().NumerKopii = 6;
        QFile::remove(kopia(6));
        ustawKopiowanieSystemowe(s.kopiowanie);
        int stan = -1;
        ustawAkcjePunktu("kopia-w-polowie", [&] {
            const pid_t inny = ::fork();
            if (inny == 0) {
                // Exit code 0: the write went through; 1: the database was busy.
                int wynik = 2;
                try {
                    Polaczenie p;
                    p.otworz(SciezkaBazy(), KluczBazy());
                    sqlite3_busy_timeout(p.uchwyt(), 0);
                    p.wykonaj(QStringLiteral("INSERT INTO Banki (Nazwa, Numer) VALUES ('Bank Drugi', '10200000')"));
                    wynik = 0;
                } catch (...) {
                    wynik = 1;
                }
                ::_exit(wynik);
            }
            ASSERT_EQ(::waitpid(inny, &stan, 0), inny);
        });
        okna->pokazane.clear();
        Env().zamknij();
        KopiaBazy(parametry());
        ustawAkcjePunktu("kopia-w-polowie", nullptr);
        ASSERT_TRUE(WIFEXITED(stan));
        EXPECT_EQ(WEXITSTATUS(stan), 1);
        EXPECT_TRUE(teksty().isEmpty()) << teksty().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(wierszeKopii(kopia(6)), 50 * 100 + 1);
        EXPECT_EQ(G().NumerKopii, 7);
    }
}

} // namespace
