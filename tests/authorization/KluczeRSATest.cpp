// A client key generated through the bridge library enciphers a package that the bank's side,
// written in the lorq32 tests from the format, opens; failures keep the old key file.
#include "../lorq32/Wspolne.h"
#include "authorization/KluczeRSA.h"
#include "common/Szyfrowanie.h"
#include "common/base/Bledy.h"
#include "common/base/Lorq32.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

using namespace lorq32test;
using namespace klient::autoryzacja;

TEST(KluczeRSA, NowyKluczSzyfrujePaczkeKtoraBankOtwiera) {
    QTemporaryDir katalog;
    const QString plik = katalog.filePath(QStringLiteral("klucz.dat"));
    const std::string p = plik.toStdString();
    const Liczba jeden = liczba(std::uint64_t(1));
    ASSERT_EQ(rsa2plik(jeden.data(), jeden.data(), kluczBanku().ln.data(), "STARY", 1, p.c_str()), 1);
    const Bajty przed = czytaj(p);

    // A wrong old password: both files as they were.
    EXPECT_EQ(GenerujKluczKlienta(QStringLiteral("zly"), QStringLiteral("0a1b2c3d"), 77, plik), -13);
    EXPECT_EQ(czytaj(p), przed);
    EXPECT_FALSE(QFile::exists(katalog.filePath(QStringLiteral("n.dat"))));

    // Passwords typed in lower case are used in capitals.
    ASSERT_EQ(GenerujKluczKlienta(QStringLiteral("stary"), QStringLiteral("0a1b2c3d"), 77, plik), 1);
    EXPECT_EQ(QDir(katalog.path()).entryList(QDir::Files), (QStringList{QStringLiteral("klucz.dat"), QStringLiteral("n.dat")}));
    const Liczba nKlienta = zBloku(czytaj(katalog.filePath(QStringLiteral("n.dat")).toStdString()).data(), 65);

    const std::string paczka = katalog.filePath(QStringLiteral("$klient.lrq")).toStdString();
    const Bajty dane = losowe(1001, 7);
    zapisz(paczka, dane);
    ASSERT_EQ(VBSzyfruj(paczka.c_str(), p.c_str(), "0A1B2C3D"), 1);
    const Pakiet odczyt = odczytajPakiet(czytaj(paczka), kluczBanku(), wartosc(nKlienta).get());
    EXPECT_EQ(odczyt.numerNadawcy, 77);
    EXPECT_TRUE(odczyt.podpisZgodny);
    EXPECT_EQ(odczyt.dane, dane);
}

// The key file the operator chose is read through the descriptor opened for it, as every
// such file: a link in a folder others may write (the user's own too, any of them may have
// moved it there) is refused naming it, the key it leads to never read.
TEST(KluczeRSA, KluczCzytanyJakKazdyPlikWybrany) {
    QTemporaryDir katalog;
    const QString plik = katalog.filePath(QStringLiteral("klucz.dat"));
    const Liczba jeden = liczba(std::uint64_t(1));
    ASSERT_EQ(rsa2plik(jeden.data(), jeden.data(), kluczBanku().ln.data(), "STARY", 1, plik.toStdString().c_str()), 1);
    EXPECT_TRUE(StareHasloOtwieraKlucz(QStringLiteral("stary"), plik));
    EXPECT_FALSE(StareHasloOtwieraKlucz(QStringLiteral("zly"), plik));
    const std::string paczka = katalog.filePath(QStringLiteral("$klient.lrq")).toStdString();
    zapisz(paczka, losowe(100, 3));
    EXPECT_EQ(klient::bibliotekaPaczek().VBSzyfruj(QString::fromStdString(paczka), plik, QStringLiteral("STARY")), 1);

    const QString wspolny = katalog.filePath(QStringLiteral("wspolny"));
    ASSERT_TRUE(QDir().mkdir(wspolny));
    ASSERT_EQ(::chmod(QFile::encodeName(wspolny).constData(), 0777), 0);
    const QString link = wspolny + QStringLiteral("/klucz.dat");
    ASSERT_TRUE(QFile::link(plik, link));
    for (const auto& czytaj : std::initializer_list<std::function<void()>>{
             [&] { StareHasloOtwieraKlucz(QStringLiteral("stary"), link); },
             [&] { klient::bibliotekaPaczek().VBSzyfruj(QString::fromStdString(paczka), link, QStringLiteral("STARY")); }}) {
        try {
            czytaj();
            ADD_FAILURE() << "the key was read through the link";
        } catch (const klient::BladPliku& e) {
            EXPECT_TRUE(e.opis().startsWith(QStringLiteral("Nie można odczytać pliku %1: dowiązanie %1 ").arg(link)))
                << e.opis().toStdString();
        }
    }
}

TEST(KluczeRSA, SprawdzeniaIKomunikaty) {
    struct Przypadek { const char* stare; const char* nowe; const char* nowe2; const char* numer; const char* komunikat; };
    const Przypadek przypadki[] = {
        {"", "0A1B2C3D", "0A1B2C3D", "1", "Puste pole z hasłem do starego klucza"},
        {"X", "", "", "1", "Puste pole z hasłem do nowego klucza"},
        {"X", "0A1B2C3D", "0a1b2c3d", "1", "Hasło potwierdzone niezgodne z wprowadzonym"},
        {"X", "0A1B2C3", "0A1B2C3", "1", "Hasło musi składać się z 8 cyfr heksadecymalnych"},
        {"X", "0A1B2C3D", "0A1B2C3D", "", "Puste pole z unikalnym numerem klucza"},
        {"X", "0A1B2C3D", "0A1B2C3D", "1", ""},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(SprawdzDaneKlucza(QString::fromUtf8(p.stare), QLatin1String(p.nowe), QLatin1String(p.nowe2), QLatin1String(p.numer)),
                  QString::fromUtf8(p.komunikat));
    EXPECT_EQ(PierwszyZnakNieHex(QStringLiteral("0a1G2")), 3);
    EXPECT_EQ(PierwszyZnakNieHex(QStringLiteral("0aF9")), -1);
    EXPECT_EQ(SciezkaCzesciPublicznej(QStringLiteral("/media/Dysk/KLUCZ.DAT")), QStringLiteral("/media/Dysk/n.dat"));
    EXPECT_EQ(OpisWynikuKlucza(-11, QString()), QStringLiteral("Uszkodzone klucze. -11"));
    // Made: where the part for the bank was written.
    EXPECT_EQ(OpisWynikuKlucza(1, QStringLiteral("/home/jan/klucz.dat")),
              QStringLiteral("Klucz wygenerowany.\r\nCzęść publiczna klucza dla banku zapisana w pliku:\r\n/home/jan/n.dat"));
}
