/*
 * Prints to PDF files through DrukarkaQt and examines what ends up on disk. A document grows line
 * by line and appears at its final path through zakonczDokument, while przerwij leaves no file.
 * External programs, run by the fixture's uruchom, judge the finished PDF. The later tests
 * surround a printout with trouble: foreign files beside it, a full or read-only disk, and a
 * killed process's leftovers in the temporary folder.
 */
#include "common/formy/DrukarkaQt.h"
#include "common/base/Bledy.h"
#include "PelnyDysk.h"
#include "TestEnv.h"
#include "common/base/ZapisPliku.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/mount.h>

using namespace klient;

namespace {

class DrukarkaQtTest : public test::KlientTest {
protected:
    // Returns the program's standard output read as UTF-8. It uses EXPECT because a fatal ASSERT
    // needs a function returning void, so after a failure the caller goes on with whatever text
    // came. A program that is not installed fails the waitForFinished check.
    QString uruchom(const QString& program, const QStringList& argumenty) {
        QProcess p;
        p.start(program, argumenty);
        EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

TEST_F(DrukarkaQtTest, WindowsFixedPitchFontsBecomeAnInstalledMonospaceFont) {
    // The name is matched without regard to case: courier new in small letters gets the same
    // substitute as Lucida Console, while DejaVu Serif passes unchanged.
    const QString r = formy::DrukarkaQt::rodzinaCzcionki(QStringLiteral("Lucida Console"));
    EXPECT_TRUE(r == QLatin1String("DejaVu Sans Mono") || r == QLatin1String("Liberation Mono")) << r.toStdString();
    EXPECT_EQ(formy::DrukarkaQt::rodzinaCzcionki(QStringLiteral("courier new")), r);
    EXPECT_EQ(formy::DrukarkaQt::rodzinaCzcionki(QStringLiteral("DejaVu Serif")), QStringLiteral("DejaVu Serif"));
}

TEST_F(DrukarkaQtTest, LinesReachThePdfInOrderAndOverflowOntoNewPages) {
    const QString pdf = katalog() + QStringLiteral("/wydruk.pdf");
    {
        formy::DrukarkaQt d(pdf);
        d.ustawCzcionke(QStringLiteral("Lucida Console"));
        d.ustawRozmiar(10);
        d.drukuj(QStringLiteral("Zażółć gęślą jaźń   |   1 234,50"));
        d.drukuj(QString());
        d.ustawPogrubienie(true);
        d.drukuj(QStringLiteral("+----------+"));
        d.ustawPogrubienie(false);
        d.linia(0, 100, 50, 120, true);
        d.okrag(100, 100, 7);
        d.ustawPozycje(0, 130);
        // Leading zeros (7 becomes 007) make each line unique as text: an unpadded Wiersz 1 would
        // also be found inside Wiersz 10 and Wiersz 120.
        for (int i = 1; i <= 120; ++i) d.drukuj(QStringLiteral("Wiersz %1").arg(i, 3, 10, QLatin1Char('0')));
        d.zakonczDokument();
    }
    ASSERT_TRUE(QFile::exists(pdf));
    uruchom(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    const QString tekst = uruchom(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(tekst.contains(QStringLiteral("Zażółć gęślą jaźń   |   1 234,50"))) << tekst.left(300).toStdString();
    EXPECT_LT(tekst.indexOf(QStringLiteral("Wiersz 001")), tekst.indexOf(QStringLiteral("Wiersz 120")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("Wiersz 120")));
    // pdftotext ends each page with a form feed, so a single page would give 1.
    EXPECT_GE(tekst.count(QLatin1Char('\f')), 2);   // more than one page
    EXPECT_TRUE(uruchom(QStringLiteral("pdffonts"), {pdf}).contains(QStringLiteral("Mono")));
}

TEST_F(DrukarkaQtTest, AnAbortedDocumentPrintsNothingAndTheSeamRefusesWithoutAPrinter) {
    const QString pdf = katalog() + QStringLiteral("/przerwany.pdf");
    {
        formy::DrukarkaQt d(pdf);
        d.drukuj(QStringLiteral("x"));
        d.przerwij();
    }
    EXPECT_FALSE(QFile::exists(pdf));
    installDrukarka(nullptr);
    try {
        drukarka().drukuj(QStringLiteral("x"));
        FAIL() << "no printer must refuse";
    } catch (const Blad& b) {
        EXPECT_EQ(b.numer(), BladBrakDrukarki);
    }
}

// The engine's work file is the printout's own: what stands beside the document under a
// name a work file could have (a link another user left in a shared folder, another
// terminal's printout of the same name under way) is neither written through nor removed,
// by a finished printout or an aborted one.
TEST_F(DrukarkaQtTest, PlikRoboczyWydrukuJestJegoWlasny) {
    const QString pdf = katalog() + QStringLiteral("/wspolny.pdf");
    const QString obcy = katalog() + QStringLiteral("/obcy.txt");
    for (const bool link : {true, false}) {
        for (const bool przerwany : {false, true}) {
            SCOPED_TRACE(std::string(link ? "link" : "cudzy wydruk") + (przerwany ? ", przerwany" : ""));
            // Clears what the round before left: QFile::link and QFile::copy refuse a target that
            // exists, so the ASSERTs below would fail from the second round on. Removing a link
            // leaves the file it points to.
            QFile::remove(pdf);
            QFile::remove(pdf + QStringLiteral(".~wydruk"));
            {
                QFile f(obcy);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("cudze dane");
            }
            if (link) ASSERT_TRUE(QFile::link(obcy, pdf + QStringLiteral(".~wydruk")));
            else ASSERT_TRUE(QFile::copy(obcy, pdf + QStringLiteral(".~wydruk")));
            {
                formy::DrukarkaQt d(pdf);
                d.drukuj(QStringLiteral("Wiersz"));
                if (przerwany) d.przerwij();
                else d.zakonczDokument();
            }
            QFile f(pdf + QStringLiteral(".~wydruk"));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("cudze dane"));
            EXPECT_EQ(QFileInfo(f.fileName()).isSymLink(), link);
            QFile o(obcy);
            ASSERT_TRUE(o.open(QIODevice::ReadOnly));
            EXPECT_EQ(o.readAll(), QByteArray("cudze dane"));
            EXPECT_EQ(QFile::exists(pdf), !przerwany);
            if (!przerwany) uruchom(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
            // Counts leftovers: the planted file is there in both cases and the PDF joins it only
            // when finished, hence 1 or 2. A work file forgotten beside the document would raise
            // the number.
            EXPECT_EQ(QDir(katalog()).entryList({QStringLiteral("wspolny.pdf*")}, QDir::Files | QDir::Hidden | QDir::System).size(),
                      przerwany ? 1 : 2);
        }
    }
}

// A printout to a PDF file on a full disk, or on a disk that takes no writes, is said with
// the file and the reason in the operator's words; the earlier file stays as it was.
TEST_F(DrukarkaQtTest, PelnyIZablokowanyDyskNazwanyPoPolsku) {
    const QString folder = katalog() + QStringLiteral("/wymienny");
    test::PelnyDysk dysk(folder, 1 << 20);
    const QString pdf = folder + QStringLiteral("/wydruk.pdf");
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("poprzedni");
    }
    struct Przypadek {
        const char* nazwa;
        const char* przyczyna;
    };
    // The order matters: the read-only case may skip, and GTEST_SKIP leaves the whole test, so the
    // full disk has to come first.
    for (const Przypadek& p : {Przypadek{"pełny", "brak miejsca na dysku"}, Przypadek{"tylko do odczytu", "dysk jest tylko do odczytu"}}) {
        SCOPED_TRACE(p.nazwa);
        const bool odczyt = std::string(p.nazwa) == "tylko do odczytu";
        if (odczyt) {
            if (!dysk.prawdziwy()) GTEST_SKIP() << "no file system of its own to make read-only";
            // MS_REMOUNT changes the flags of the mounted tmpfs and keeps its files, so the
            // earlier PDF is still there to compare.
            ASSERT_EQ(::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
        } else {
            dysk.zapelnij();
        }
        // Stays empty if nothing is thrown, and then the check for the file name and the reason
        // fails; a printout lost in silence is caught that way.
        QString blad;
        try {
            formy::DrukarkaQt d(pdf);
            for (int i = 1; i <= 200; ++i) d.drukuj(QStringLiteral("Wiersz %1").arg(i));
            d.zakonczDokument();
        } catch (const BladPliku& e) {
            blad = e.opis();
        }
        // Undone before the checks, since a fatal one would leave the test with the disk still
        // full or read-only. It also makes the disk usable for the next round.
        if (odczyt) ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_REMOUNT, nullptr);
        else dysk.zwolnij();
        EXPECT_TRUE(blad.contains(QDir::toNativeSeparators(pdf)) && blad.contains(QString::fromUtf8(p.przyczyna))) << blad.toStdString();
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("poprzedni"));
    }
}

} // namespace

namespace {

// The engine's work folder of a printout that a kill ended (its document in it, its lock
// gone with the process) goes at the next start; a printout under way keeps its folder and
// ends whole; a folder just made (empty) and another kind of folder stay.
TEST_F(DrukarkaQtTest, FolderWydrukuPrzerwanegoZabiciemUsunietyPrzyStarcie) {
    const QString tymczasowe = katalog() + QStringLiteral("/tmp");
    ASSERT_TRUE(QDir().mkpath(tymczasowe));
    const QByteArray dawneTmp = qgetenv("TMPDIR");
    // Has to be set before DrukarkaQt is built and the clean-up runs, because Qt takes the
    // temporary folder from TMPDIR.
    qputenv("TMPDIR", QFile::encodeName(tymczasowe));
    const QDir tmp(tymczasowe);
    ASSERT_TRUE(tmp.mkpath(QStringLiteral("klient-wydruk-zabity")));
    {
        QFile f(tmp.filePath(QStringLiteral("klient-wydruk-zabity/wydruk.pdf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 wyciąg klienta");
    }
    ASSERT_TRUE(tmp.mkpath(QStringLiteral("klient-wydruk-pusty")));
    ASSERT_TRUE(tmp.mkpath(QStringLiteral("inny-folder")));
    const QString pdf = katalog() + QStringLiteral("/trwajacy.pdf");
    {
        formy::DrukarkaQt d(pdf);
        d.drukuj(QStringLiteral("Wiersz 1"));
        // The result is the number of folders removed, here klient-wydruk-zabity alone. The call
        // falls between two lines of a live printout, which must still be able to print the second
        // line and finish.
        EXPECT_EQ(formy::UsunPorzuconeFolderyWydrukow(), 1);
        d.drukuj(QStringLiteral("Wiersz 2"));
        d.zakonczDokument();
    }
    // Read after the printout has ended, so its own folder is gone too and two names remain; QDir
    // sorts by name, which puts inny-folder first.
    const QStringList zostaly = tmp.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    qputenv("TMPDIR", dawneTmp);
    // qgetenv returns an empty array for an unset variable as well, so in that case TMPDIR is
    // removed instead of being left set to nothing.
    if (dawneTmp.isEmpty()) qunsetenv("TMPDIR");
    EXPECT_EQ(zostaly, (QStringList{QStringLiteral("inny-folder"), QStringLiteral("klient-wydruk-pusty")}));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().trimmed().endsWith("%%EOF"));
}

} // namespace
