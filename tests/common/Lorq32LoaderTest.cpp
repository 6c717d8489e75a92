// The loader of liblorq32.so: functions bound by name at their first call, and
// failures to load or bind reported as Blad.
#include "common/base/Bledy.h"
#include "common/base/Lorq32.h"

#include "TestEnv.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

using klient::Blad;
namespace lorq32 = klient::lorq32;

namespace {
class Lorq32Loader : public klient::test::KlientTest {
protected:
    void TearDown() override {
        // The path holds for the whole process, so one set by a test is dropped here before the
        // next test runs.
        lorq32::ustawSciezke(QString());
        KlientTest::TearDown();
    }
    // Callers take constData() of the temporary, which lives until the library call's full
    // expression ends.
    QByteArray sciezka(const char* nazwa) const {
        return QFile::encodeName(katalog() + QLatin1Char('/') + QLatin1String(nazwa));
    }
};
} // namespace

TEST_F(Lorq32Loader, CallsTheLibraryByName) {
    // A published DES vector through the password-block export.
    QByteArray blok = QByteArray::fromHex("0123456789ABCDEF") + "ogon";
    const QByteArray klucz = QByteArray::fromHex("133457799BBCDFF1");
    // Works in place on 8 bytes; the tail "ogon" must come through both directions untouched.
    lorq32::VB_SZYFRUJ(klucz.constData(), blok.data());
    EXPECT_EQ(blok, QByteArray::fromHex("85E813540F0AB405") + "ogon");
    lorq32::VB_DESZYFRUJ(klucz.constData(), blok.data());
    EXPECT_EQ(blok, QByteArray::fromHex("0123456789ABCDEF") + "ogon");

    // The test creates none of these files; the failure arrives as a return value, not as a Blad.
    EXPECT_EQ(lorq32::VBSzyfruj(sciezka("$klient.lrq").constData(), sciezka("klucz.dat").constData(), "PIN"), -11);
    EXPECT_EQ(lorq32::VBDeSzyfruj(sciezka("$bank.lrq").constData(), sciezka("klucz.dat").constData(), "PIN"), -11);
    EXPECT_EQ(lorq32::rsaklienta2("A", "B", 1, sciezka("klucz.dat").constData(), 1024, sciezka("n.dat").constData()),
              -11);
    EXPECT_LT(lorq32::ab_unzip(sciezka("brak.zip").constData(), sciezka("we").constData()), 0);
}

TEST_F(Lorq32Loader, MissingLibraryOrFunctionThrows) {
    try {
        lorq32::adres("NieMaTakiejFunkcji");
        FAIL() << "no failure";
    } catch (const Blad& b) {
        // With the library loaded, an unknown function name gives 453.
        EXPECT_EQ(b.numer(), 453);
        EXPECT_TRUE(b.opis().contains(QLatin1String("NieMaTakiejFunkcji")));
    }

    // The library is already in use, so a new path must make the next lookup load again; a failed
    // load gives 48.
    lorq32::ustawSciezke(katalog() + QStringLiteral("/liblorq32.so"));
    try {
        lorq32::adres("VB_SZYFRUJ");
        FAIL() << "no failure";
    } catch (const Blad& b) {
        EXPECT_EQ(b.numer(), 48);
    }
    // After the failed load, clearing the path must bring the usual library back.
    lorq32::ustawSciezke(QString());
    EXPECT_NE(lorq32::adres("VB_SZYFRUJ"), nullptr);
}
