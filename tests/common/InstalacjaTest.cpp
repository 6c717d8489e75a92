#include "common/base/Bledy.h"
#include "common/base/Instalacja.h"
#include "common/base/Globalne.h"
#include "TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace klient;

namespace {

using InstalacjaTest = test::KlientTest;

mode_t tryb(const QString& p) {
    struct stat st {};
    ::stat(QFile::encodeName(p).constData(), &st);
    return st.st_mode & 0777;
}

TEST_F(InstalacjaTest, FirstReadMakesTheFileOwnerOnlyWithTheDefaults) {
    const QString plik = Instalacja::sciezka();
    EXPECT_EQ(plik, katalog() + QStringLiteral("/instalacja.ini"));
    EXPECT_FALSE(QFile::exists(plik));
    EXPECT_EQ(Instalacja::wartosc(QLatin1String(HasloBazy)), QStringLiteral("QW7351"));
    EXPECT_EQ(Instalacja::wartosc(QLatin1String(KluczHasel)), QStringLiteral("MOX7395K"));
    ASSERT_TRUE(QFile::exists(plik));
    EXPECT_EQ(tryb(plik), 0600u);
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray tresc = f.readAll();
    EXPECT_TRUE(tresc.contains("\nHasloBazy=QW7351\n"));
    EXPECT_TRUE(tresc.contains("\nKluczHasel=MOX7395K\n"));
    EXPECT_THROW(Instalacja::wartosc(QStringLiteral("Nieznany")), Blad);
}

// A link put at the file's name (to a file others may read) is replaced by the installation's
// own file: the file it named keeps its mode and what it holds, and gets no key.
TEST_F(InstalacjaTest, ALinkAtTheNameIsReplacedAndItsTargetKeepsItsMode) {
    const QString inny = katalog() + QStringLiteral("/inny.ini");
    QFile f(inny);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x=1\n");
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(inny).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(inny, Instalacja::sciezka()));
    Instalacja::nowaInstalacja();
    EXPECT_EQ(tryb(inny), 0644u);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("x=1\n"));
    EXPECT_FALSE(QFileInfo(Instalacja::sciezka()).isSymLink());
    EXPECT_EQ(tryb(Instalacja::sciezka()), 0600u);
}

TEST_F(InstalacjaTest, StoredValuesWinAndMissingKeysAreAdded) {
    QFile f(Instalacja::sciezka());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("# moje\n[Instalacja]\nHasloBazy = inne haslo \n");
    f.close();
    EXPECT_EQ(Instalacja::wartosc(QLatin1String(HasloBazy)), QStringLiteral("inne haslo"));
    EXPECT_EQ(Instalacja::wartosc(QLatin1String(KluczHasel)), QStringLiteral("MOX7395K"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray tresc = f.readAll();
    EXPECT_TRUE(tresc.contains("HasloBazy=inne haslo\n"));
    EXPECT_TRUE(tresc.contains("KluczHasel=MOX7395K\n"));
    EXPECT_EQ(tryb(Instalacja::sciezka()), 0600u);
}

// A new installation gets a database key of its own, never the default one; a file that
// names a key keeps it.
TEST_F(InstalacjaTest, ANewInstallationGetsADatabaseKeyOfItsOwn) {
    Instalacja::nowaInstalacja();
    const QString klucz = Instalacja::wartosc(QLatin1String(HasloBazy));
    EXPECT_NE(klucz, QStringLiteral("QW7351"));
    EXPECT_GE(klucz.size(), 24);
    EXPECT_EQ(Instalacja::wartosc(QLatin1String(KluczHasel)), QStringLiteral("MOX7395K"));
    EXPECT_EQ(tryb(Instalacja::sciezka()), 0600u);
    Instalacja::nowaInstalacja();
    EXPECT_EQ(Instalacja::wartosc(QLatin1String(HasloBazy)), klucz);

    QFile::remove(Instalacja::sciezka());
    Instalacja::nowaInstalacja();
    EXPECT_NE(Instalacja::wartosc(QLatin1String(HasloBazy)), klucz);
}

// A file prepared before the first start (the bank's values, no key) gains a random key
// and keeps every value it held; a file copied from the first terminal keeps its key.
TEST_F(InstalacjaTest, APreparedFileGainsARandomKeyAndACopiedOneKeepsIt) {
    struct Przypadek {
        const char* tresc;
        const char* klucz;   // expected database key; nullptr: a random one
    } przypadki[] = {
        {"PrefiksNaglowka=BANK1234\nOdpowiedzNaZrywam=ODMOWA-BANKU-1\n", nullptr},
        {"HasloBazy=\nPrefiksNaglowka=BANK1234\nOdpowiedzNaZrywam=ODMOWA-BANKU-1\n", nullptr},
        {"HasloBazy=klucz-pierwszego-terminala\nPrefiksNaglowka=BANK1234\nOdpowiedzNaZrywam=ODMOWA-BANKU-1\n",
         "klucz-pierwszego-terminala"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tresc);
        QFile f(Instalacja::sciezka());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(p.tresc);
        f.close();
        Instalacja::nowaInstalacja();
        const QString klucz = Instalacja::wartosc(QLatin1String(HasloBazy));
        if (p.klucz) {
            EXPECT_EQ(klucz, QString::fromLatin1(p.klucz));
        } else {
            EXPECT_NE(klucz, QStringLiteral("QW7351"));
            EXPECT_GE(klucz.size(), 24);
            EXPECT_EQ(tryb(Instalacja::sciezka()), 0600u);
        }
        EXPECT_EQ(Instalacja::wartosc(QStringLiteral("PrefiksNaglowka")), QStringLiteral("BANK1234"));
        EXPECT_EQ(Instalacja::wartosc(QStringLiteral("OdpowiedzNaZrywam")), QStringLiteral("ODMOWA-BANKU-1"));
        Instalacja::nowaInstalacja();   // a second start before the database exists changes nothing
        EXPECT_EQ(Instalacja::wartosc(QLatin1String(HasloBazy)), klucz);
    }
}

} // namespace
