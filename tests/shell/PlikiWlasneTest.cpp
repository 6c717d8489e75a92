// The start closes the daily copies in "Katalog kopii" to others. That folder may be one
// every terminal writes (mode 2770, the group of the database's users), where another user
// of the group swaps a slot's name for his link, or for his hard link to the shared
// database, at the moment between the start's look at the slot and its change of mode: no
// mode of the user's folders or of the shared database changes, and the slots that are the
// user's own copies still lose the group's and others' rights.
#include "InnyUzytkownik.h"
#include "TestEnv.h"
#include "common/base/Globalne.h"
#include "common/base/PunktPrzerwania.h"
#include "shell/PlikiWlasne.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace klient;

namespace {

// How the other user swaps a slot: its file moved aside, his link or hard link put there.
enum class Podmiana { LaczeDoDomu, LaczeDoFolderu, LaczeDoBazy, TwardeLaczeDoBazy };

// The other user's command "<kind>\n<slot>\n<target>": the slot moved to "<slot>.zabrany",
// then a link (s) or a hard link (h) to the target put at its name.
void podmien(const QByteArray& polecenie) {
    const QList<QByteArray> c = polecenie.split('\n');
    if (c.size() != 3) return;
    if (::rename(c[1].constData(), (c[1] + ".zabrany").constData()) != 0) return;
    if (c[0] == "s") (void)::symlink(c[2].constData(), c[1].constData());
    else (void)::link(c[2].constData(), c[1].constData());
}

mode_t tryb(const QString& sciezka) {
    struct stat s {};
    return ::lstat(QFile::encodeName(sciezka).constData(), &s) == 0 ? s.st_mode & 07777 : 0;
}

class PlikiWlasneTest : public test::KlientTest {
protected:
    void SetUp() override {
        KlientTest::SetUp();
        if (!test::moznaJakoInny()) GTEST_SKIP() << "another user needs root";
        ASSERT_EQ(::chmod(QFile::encodeName(katalog()).constData(), 0711), 0);
        const QDir d(katalog());
        for (const char* k : {"program", "dom", "inny", "kopie", "baza"}) ASSERT_TRUE(d.mkdir(QLatin1String(k)));
        // The program's own folder is closed already: the slots of copies are the only
        // files the start changes.
        G().KatalogProgramu = d.filePath(QStringLiteral("program"));
        ASSERT_EQ(::chmod(QFile::encodeName(G().KatalogProgramu).constData(), 0700), 0);
        dom_ = d.filePath(QStringLiteral("dom"));
        inny_ = d.filePath(QStringLiteral("inny"));
        G().KatalogKopii = d.filePath(QStringLiteral("kopie"));
        G().KatalogBazy = d.filePath(QStringLiteral("baza"));
        baza_ = QDir(G().KatalogBazy).filePath(QStringLiteral("tqklient.mdb"));
        ASSERT_EQ(::chmod(QFile::encodeName(dom_).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(inny_).constData(), 0750), 0);
        QFile b(baza_);
        ASSERT_TRUE(b.open(QIODevice::WriteOnly));
        b.write("baza");
        b.close();
        // The folders every terminal writes and the shared database, as the README sets them up.
        for (const QString& p : {G().KatalogKopii, G().KatalogBazy, baza_})
            ASSERT_EQ(::chown(QFile::encodeName(p).constData(), 0, test::GidInnego), 0);
        for (const QString& p : {G().KatalogKopii, G().KatalogBazy})
            ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 02770), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(baza_).constData(), 0660), 0);
    }
    void TearDown() override {
        ustawAkcjePunktu("pliki-wlasne-tryb", nullptr);
        KlientTest::TearDown();
    }
    QString slot(int n) const { return QDir(G().KatalogKopii).filePath(QStringLiteral("tqklien%1.mdb").arg(n)); }
    // Every slot a copy of the user's, open to the group as an older version left it.
    void kopie() const {
        for (int n = 1; n <= 9; ++n) {
            const QByteArray s = QFile::encodeName(slot(n));
            ::unlink(s.constData());
            ::unlink((s + ".zabrany").constData());
            QFile f(slot(n));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("kopia");
            f.close();
            ASSERT_EQ(::chmod(s.constData(), 0644), 0);
        }
    }
    QString dom_, inny_, baza_;
};

TEST_F(PlikiWlasneTest, ASlotSwappedForAnotherUsersLinkChangesNoOtherModeInTwoHundredStarts) {
    const test::InnyUzytkownik obcy(podmien);
    const QString cele[] = {dom_, inny_, baza_, baza_};
    for (int start = 0; start < 200; ++start) {
        const auto podmiana = static_cast<Podmiana>(start % 4);
        const int numer = 1 + start % 9;
        SCOPED_TRACE(::testing::Message() << "start " << start << ", slot " << numer << ", podmiana " << start % 4);
        kopie();
        const QString cel = cele[static_cast<int>(podmiana)];
        const QByteArray polecenie = QByteArray(podmiana == Podmiana::TwardeLaczeDoBazy ? "h" : "s") + '\n'
            + QFile::encodeName(slot(numer)) + '\n' + QFile::encodeName(cel);
        // Every second start he swaps it before the start looks, else between its look and the change.
        if (start % 2 == 0) ASSERT_TRUE(obcy(polecenie));
        // The slots are looked at in their order, each one the start may change.
        bool zrobione = start % 2 == 0;
        int ogladany = 0;
        ustawAkcjePunktu("pliki-wlasne-tryb", [&] {
            if (!zrobione && ++ogladany == numer) zrobione = obcy(polecenie);
        });
        shell::ZamknijPlikiWlasne();
        ustawAkcjePunktu("pliki-wlasne-tryb", nullptr);
        ASSERT_TRUE(zrobione);
        EXPECT_EQ(tryb(dom_), 0755u);
        EXPECT_EQ(tryb(inny_), 0750u);
        EXPECT_EQ(tryb(baza_), 0660u);
        EXPECT_EQ(tryb(G().KatalogKopii), 02770u);
        for (int n = 1; n <= 9; ++n)
            if (n != numer) EXPECT_EQ(tryb(slot(n)), 0600u) << n;
        if (HasFailure()) return;
    }
}

} // namespace
