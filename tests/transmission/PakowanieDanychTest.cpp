// The package of one attempt: zipped from `wy`, enciphered with a real client key, and
// opened at the bank's side written in the lorq32 tests; the archive copy stays
// enciphered; filler files per attempt; numbers never reused.
#include "../lorq32/Wspolne.h"
#include "BazaPakietu.h"
#include "ScriptedDialogs.h"
#include "common/Parametry.h"
#include "common/ArchiwumPakietow.h"
#include "common/NumerTransmisji.h"
#include "transfers/PrzelewyDoPliku.h"
#include "transmission/PakowanieDanych.h"
#include "transmission/PlikiDodatkowe.h"

#include <QTemporaryDir>

using namespace klient;
using namespace klient::test;
using namespace klient::transmisja;

namespace {

// One constant both for making the client key and for the PIN the session uses; if the two
// differed, the real key would not open.
constexpr const char* kPin = "0A1B2C3D";

// The files of a folder by name, with their bytes.
std::map<QString, QByteArray> pliki(const QString& katalog) {
    std::map<QString, QByteArray> w;
    // Subfolders are skipped and the map sorts by name, so two folders compare equal when names
    // and bytes agree, whatever order the disk lists them in.
    for (const QString& n : QDir(katalog).entryList(QDir::Files)) {
        QFile f(QDir(katalog).filePath(n));
        // A file that can't be opened is left out of the map, so a comparison of folders then
        // fails on the missing name.
        if (f.open(QIODevice::ReadOnly)) w[n] = f.readAll();
    }
    return w;
}

class PakowanieDanychTest : public BazaTransmisjiTest {
protected:
    void SetUp() override {
        BazaTransmisjiTest::SetUp();
        G().NumerBiezacejTransmisji = 12;
        G().PinKlucza = QString::fromLatin1(kPin);
        zapisz(QStringLiteral("wy/skrypt.mem"), "\"PROGRESS\",13,\"1.19.0\",\"\",\"PUSTY\",\r\n");
        zapisz(QStringLiteral("wy/PRZELEWY.DBF"), QByteArray(3000, 'P'));
    }
    UslugiPakowania uslugi() {
        UslugiPakowania u;
        u.zamknijOkno = [this] { ++zamkniecia; };
        u.spakuj = [this](const QString& archiwum, const QString& maska) {
            // Copies the folder's content at the moment of zipping, one entry per attempt, because
            // later attempts add files to the same folder.
            spakowane.push_back(pliki(QFileInfo(maska).path()));
            QFile f(archiwum);
            // Returns 1 for success and 0 for failure, and really writes the archive, since
            // packing goes on to read that file.
            return f.open(QIODevice::WriteOnly) && f.write("PK-zip") > 0 ? 1 : 0;
        };
        // Reads the flag when called, so a test can switch between a refused and an accepted PIN.
        u.zaszyfruj = [this](const QString&, const QString&) { return szyfrowanie; };
        return u;
    }
    int zamkniecia = 0;
    bool szyfrowanie = true;
    std::vector<std::map<QString, QByteArray>> spakowane;
};

TEST_F(PakowanieDanychTest, PackageOpensAtTheBankAsTheFilesOfWy) {
    using namespace lorq32test;
    // A client key over a key file that holds the bank's modulus.
    const std::string klucz = plik(QStringLiteral("klucz.dat")).toStdString();
    const Liczba jeden = lorq32test::liczba(std::uint64_t(1));
    ASSERT_EQ(rsa2plik(jeden.data(), jeden.data(), kluczBanku().ln.data(), "STARY", 1, klucz.c_str()), 1);
    // Makes client key 13 in the file just written and replaces its first password with kPin. The
    // key's public modulus goes to n.dat, from where the bank's side takes it to check the
    // signature.
    ASSERT_EQ(rsaklienta2("STARY", kPin, 13, klucz.c_str(), 1024, plik(QStringLiteral("n.dat")).toStdString().c_str()), 1);
    const Liczba nKlienta = zBloku(czytaj(plik(QStringLiteral("n.dat")).toStdString()).data(), 65);
    G().PlikRSA = plik(QStringLiteral("klucz.dat"));
    // An answer left from an earlier session. Packing has to delete it, or it could be taken for
    // the answer to this package.
    zapisz(QStringLiteral("$bank.lrq"), "stara odpowiedz");

    ASSERT_TRUE(PakujAndSzyfruj(1));
    EXPECT_FALSE(QFile::exists(plik(QStringLiteral("$bank.lrq"))));

    // The bank deciphers the package, checks the signature and unzips the files of wy.
    const Pakiet odczyt =
        odczytajPakiet(czytaj(plik(QStringLiteral("$klient.lrq")).toStdString()), kluczBanku(), lorq32test::wartosc(nKlienta).get());
    EXPECT_EQ(odczyt.numerNadawcy, 13);
    EXPECT_TRUE(odczyt.podpisZgodny);
    const QString zip = plik(QStringLiteral("bank.zip"));
    zapisz(QStringLiteral("bank.zip"), QByteArray(reinterpret_cast<const char*>(odczyt.dane.data()),
                                                   static_cast<qsizetype>(odczyt.dane.size())));
    QDir().mkpath(plik(QStringLiteral("u_banku")));
    // 2 is the number of files unpacked, skrypt.mem and PRZELEWY.DBF: a first attempt carries no
    // filler.
    ASSERT_EQ(RozpakujLorq(zip, plik(QStringLiteral("u_banku"))), 2);
    EXPECT_EQ(pliki(plik(QStringLiteral("u_banku"))), pliki(plik(QStringLiteral("wy"))));

    // The archive copy is not a plain zip, and opens again to the same files.
    const QByteArray kopia = zawartosc(QStringLiteral("archiwum/k12.zip"));
    EXPECT_TRUE(JestZaszyfrowanaKopia(kopia));
    // A zip keeps the names of its files readable, so finding the name here would mean the copy
    // was stored as a plain zip.
    EXPECT_FALSE(kopia.contains("skrypt.mem"));
    OdczytajZArchiwum(plik(QStringLiteral("archiwum/k12.zip")), plik(QStringLiteral("kopia.zip")));
    QDir().mkpath(plik(QStringLiteral("z_archiwum")));
    ASSERT_EQ(RozpakujLorq(plik(QStringLiteral("kopia.zip")), plik(QStringLiteral("z_archiwum"))), 2);
    EXPECT_EQ(pliki(plik(QStringLiteral("z_archiwum"))), pliki(plik(QStringLiteral("wy"))));
}

TEST_F(PakowanieDanychTest, FillerFilesFromTheSecondAttempt) {
    // All four attempts belong to transmission 12. From the second on, the archive already holds
    // the copy made by the first, and that must not stop them, unlike a copy found there at
    // attempt 1.
    for (int proba = 1; proba <= 4; ++proba) ASSERT_TRUE(PakujAndSzyfruj(proba, uslugi())) << proba;
    ASSERT_EQ(spakowane.size(), 4u);
    auto nazwy = [](const std::map<QString, QByteArray>& m) {
        QStringList n;
        for (const auto& [k, v] : m) n << k;
        return n.join(QLatin1Char(' '));
    };
    EXPECT_EQ(nazwy(spakowane[0]), QStringLiteral("PRZELEWY.DBF skrypt.mem"));
    EXPECT_EQ(nazwy(spakowane[1]), QStringLiteral("PRZELEWY.DBF pom2.dbf skrypt.mem"));
    // Fillers add up: attempt n carries pom2 to pom(n), so the fourth has three of them.
    EXPECT_EQ(nazwy(spakowane[3]), QStringLiteral("PRZELEWY.DBF pom2.dbf pom3.dbf pom4.dbf skrypt.mem"));
    // The Polish letters are single bytes, not UTF-8. The literal is split because a hex escape
    // takes in any hex digits that follow, and the "e" after \xBF would be one.
    const QByteArray linia = "0: Plik pomocniczy Telvano: je\x9C" "li nie trwa transmisja to mo\xBF" "esz go usun\xB9\xE6\r\n";
    EXPECT_EQ(spakowane[1].at(QStringLiteral("pom2.dbf")), linia + linia + linia + linia);
    EXPECT_EQ(zamkniecia, 0);
}

// A mistyped PIN, then the right one: the same transmission goes, with its copy.
TEST_F(PakowanieDanychTest, RefusedPinLeavesNoCopyAndTheRetryGoes) {
    auto& d = zainstalujDialogi();
    szyfrowanie = false;
    EXPECT_FALSE(PakujAndSzyfruj(1, uslugi()));
    // A refused PIN is forgotten, so the retry below has to set it again.
    EXPECT_TRUE(G().PinKlucza.isEmpty());
    EXPECT_EQ(zamkniecia, 1);
    // A copy left here would make the retry, which is again attempt 1 with number 12, fail as if
    // another session owned it.
    EXPECT_FALSE(QFile::exists(plik(QStringLiteral("archiwum/k12.zip"))));

    szyfrowanie = true;
    G().PinKlucza = QString::fromLatin1(kPin);
    EXPECT_TRUE(PakujAndSzyfruj(1, uslugi()));
    // Still 1, counted from the refusal: a successful packing does not close the window.
    EXPECT_EQ(zamkniecia, 1);
    EXPECT_TRUE(d.teksty().isEmpty());
    OdczytajZArchiwum(plik(QStringLiteral("archiwum/k12.zip")), plik(QStringLiteral("kopia.zip")));
    EXPECT_EQ(zawartosc(QStringLiteral("kopia.zip")), QByteArray("PK-zip"));
    // The mask covers group and others, so the copy must be open to its owner only.
    EXPECT_FALSE(QFile::permissions(plik(QStringLiteral("archiwum/k12.zip"))) &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));

    // A copy put in place of another transmission's copy does not open.
    QFile::copy(plik(QStringLiteral("archiwum/k12.zip")), plik(QStringLiteral("archiwum/k13.zip")));
    EXPECT_THROW(OdczytajZArchiwum(plik(QStringLiteral("archiwum/k13.zip")), plik(QStringLiteral("inna.zip"))), BladPliku);
}

TEST_F(PakowanieDanychTest, AnotherSessionsArchiveCopyIsNeverOverwritten) {
    auto& d = zainstalujDialogi();
    zapisz(QStringLiteral("archiwum/k12.zip"), "wczesniejsza");
    EXPECT_FALSE(PakujAndSzyfruj(1, uslugi()));
    EXPECT_EQ(zawartosc(QStringLiteral("archiwum/k12.zip")), QByteArray("wczesniejsza"));
    EXPECT_EQ(zamkniecia, 1);
    ASSERT_EQ(d.teksty().size(), 1);
    EXPECT_TRUE(d.teksty().at(0).startsWith(QStringLiteral("Kopia pakietu transmisji 12 już jest w archiwum")));
}

TEST_F(PakowanieDanychTest, ZipFailures) {
    auto& d = zainstalujDialogi();
    UslugiPakowania u = uslugi();
    u.spakuj = [](const QString&, const QString&) { return 0; };
    EXPECT_FALSE(PakujAndSzyfruj(1, u));
    // Reports success but writes no file. Packing must notice the missing archive, which gives the
    // second, different message.
    u.spakuj = [](const QString&, const QString&) { return 1; };
    EXPECT_FALSE(PakujAndSzyfruj(1, u));
    EXPECT_EQ(d.teksty(), (QStringList{QStringLiteral("Błąd pakowania danych"), QStringLiteral("Błąd pakowania danych do transmisji.")}));
    // Two failures but one closing: only one of these two paths closes the window.
    EXPECT_EQ(zamkniecia, 1);
    EXPECT_FALSE(QFile::exists(plik(QStringLiteral("archiwum/k12.zip"))));
}

TEST_F(PakowanieDanychTest, TransmissionNumbersAreNeverReused) {
    WstawWiersz(baza(), QStringLiteral("Transmisje"), {{"Numer_transmisji", 4}});
    // The next number is one above the highest found anywhere: the row 4 gives 5, the number just
    // handed out gives 6, a transfer marked 9 gives 10, and the archive file b14.zip gives 15.
    EXPECT_EQ(NowyNumerTransmisji(baza()), 5);
    // A failed session left no row, but its number stays taken.
    EXPECT_EQ(NowyNumerTransmisji(baza()), 6);
    wstaw(QStringLiteral("Przelewy"), przelew({{"Numer_transmisji", 9}}));
    EXPECT_EQ(NowyNumerTransmisji(baza()), 10);
    zapisz(QStringLiteral("archiwum/b14.zip"), "x");
    EXPECT_EQ(NowyNumerTransmisji(baza()), 15);
    EXPECT_EQ(G().NumerBiezacejTransmisji, 15);
    // The transfers' file for the bank takes its number from the same numbering: the
    // session 15 that failed keeps its number and its copy.
    przelewy::DajNumerTransmisji();
    EXPECT_EQ(G().NumerBiezacejTransmisji, 16);
}

TEST(ArchiwumPakietow, WrongKeyOrDamageIsRefused) {
    const QByteArray zip = "PK\x03\x04 dane klienta";
    const QByteArray kopia = ZaszyfrujArchiwum(zip, QStringLiteral("haslo"));
    EXPECT_EQ(OdszyfrujArchiwum(kopia, QStringLiteral("haslo")), zip);
    EXPECT_THROW(OdszyfrujArchiwum(kopia, QStringLiteral("inne")), KopiaUszkodzona);
    QByteArray zmieniona = kopia;
    // Flips one bit at index 40. The plain text has only 17 bytes, so this relies on the
    // enciphered copy being longer than 40.
    zmieniona[40] = static_cast<char>(zmieniona[40] ^ 1);
    EXPECT_THROW(OdszyfrujArchiwum(zmieniona, QStringLiteral("haslo")), KopiaUszkodzona);
    // A copy cut to 30 bytes must be refused with the same exception as a wrong password, not read
    // past its end.
    EXPECT_THROW(OdszyfrujArchiwum(kopia.left(30), QStringLiteral("haslo")), KopiaUszkodzona);
}

} // namespace
