// PIN records of the signatories and the key file pin.dat: right and wrong PINs, the
// counting of wrong PINs in the file, and that nothing stored gives the PIN back.
#include "BazaAutoryzacji.h"
#include "authorization/KodujTekst.h"
#include "authorization/PinAutoryzacji.h"
#include "authorization/PlikPin.h"
#include "authorization/ZapisPinu.h"
#include "common/base/StronyKodowe.h"
#include "InnyUzytkownik.h"
#include "ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace klient;
using namespace klient::autoryzacja;
using namespace klient::test;

namespace {

class PinTest : public BazaAutoryzacjiTest {
protected:
    void SetUp() override {
        BazaAutoryzacjiTest::SetUp();
        G().NumerKlienta = 13;
        G().TypAutoryzacji = 1;
        G().KatalogAutoryzacji = katalog() + QStringLiteral("/nosnik");
        QDir().mkpath(G().KatalogAutoryzacji);
        osoba(3, QStringLiteral("Anna Nowak"), QStringLiteral("48213"), 0, {1});
        osoba(3, QStringLiteral("Anna Nowak"), QStringLiteral("48213"), 7, {2});
    }
    OsobaPinu anna() { return CzytajOsobePinu(baza(), 3); }
    QString plikPin() const { return G().KatalogAutoryzacji + QStringLiteral("/pin.dat"); }
    QByteArray czytaj(const QString& s) {
        QFile f(s);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Every text that could hold the PIN or a reversible form of it: the PIN itself, and the
// reverse transform of each stored text under the record's key.
void brakPinu(const QByteArray& dane, const QString& pin, const char* gdzie) {
    EXPECT_FALSE(dane.contains(pin.toLatin1())) << gdzie;
    QByteArray odwrotny;
    for (int i = 0; i < dane.size(); ++i) odwrotny += char(dane[i] ^ 0x5A);
    EXPECT_FALSE(odwrotny.contains(pin.toLatin1())) << gdzie;
}

} // namespace

TEST_F(PinTest, ZapisPinuWeWszystkichZestawachIBezOdwracalnejFormy) {
    const QString pin = QStringLiteral("4721");
    UstawPinOsoby(baza(), 3, pin, true);
    db::Zapytanie q = baza().przygotuj(QStringLiteral("SELECT Typx, Dlugosc_pinu FROM Autoryzacje WHERE Numer = 3"));
    QStringList zapisy;
    while (q.krok()) {
        zapisy << q.tekst(0);
        EXPECT_EQ(q.liczba(1), 4);
    }
    ASSERT_EQ(zapisy.size(), 2);
    EXPECT_EQ(zapisy[0], zapisy[1]);   // one record in every set
    const QString typx = zapisy[0];
    EXPECT_EQ(typx.size(), DlugoscTypx);
    EXPECT_NE(typx.left(5), QStringLiteral("48213"));   // a new person gets a new salt
    // The stored record is no transform of the PIN: neither it nor its reverse holds it.
    brakPinu(typx.toLatin1(), pin, "Typx");
    const QString klucz = typx.left(5) + QStringLiteral("Anna Nowak").leftJustified(25) + QStringLiteral("03    13    13");
    EXPECT_FALSE(KodujTekst(QChar(kodowanie::Znacznik) + typx.mid(6), klucz).contains(pin));
    EXPECT_FALSE(QString::fromLatin1(QByteArray::fromBase64(typx.mid(7).toLatin1())).contains(pin));

    struct Przypadek { const char* pin; bool dobry; };
    const Przypadek przypadki[] = {{"4721", true}, {"4722", false}, {"472", false}, {"47210", false}, {"", false}};
    for (const auto& p : przypadki)
        EXPECT_EQ(SprawdzPinAutoryzacji(baza(), anna(), QLatin1String(p.pin), false), p.dobry) << p.pin;
    EXPECT_TRUE(dialogi->teksty().isEmpty());

    // A change keeps the salt; the old PIN stops working.
    UstawPinOsoby(baza(), 3, QStringLiteral("abc Z9"), false);
    EXPECT_EQ(anna().Typx.left(5), typx.left(5));
    EXPECT_FALSE(SprawdzPinAutoryzacji(baza(), anna(), pin, false));
    EXPECT_TRUE(SprawdzPinAutoryzacji(baza(), anna(), QStringLiteral("abc Z9"), false));
}

TEST_F(PinTest, KrotkiIDlugiNumerKlientaIZnakiSpozaAscii) {
    for (double klient : {13.0, 123456.0, 1234567.0}) {
        G().NumerKlienta = klient;
        UstawPinOsoby(baza(), 3, QStringLiteral("1234567"), false);
        EXPECT_TRUE(SprawdzPinAutoryzacji(baza(), anna(), QStringLiteral("1234567"), false)) << klient;
        G().NumerKlienta = klient + 1;   // the record is bound to the client
        EXPECT_FALSE(SprawdzPinAutoryzacji(baza(), anna(), QStringLiteral("1234567"), false)) << klient;
    }
    EXPECT_EQ(PoleKlienta(13), QStringLiteral("    13"));
    EXPECT_EQ(PoleKlienta(1234567).size(), 16);
    for (const char* zly : {"ąbcd", "12\t4", "123", "12345678"})
        EXPECT_THROW(UstawPinOsoby(baza(), 3, QString::fromUtf8(zly), false), BladFormatu) << zly;
}

TEST_F(PinTest, DawnyZapisOdwracalnySprawdzanyIZastepowany) {
    // A record of the older form: the forward transform of client field + PIN + client field.
    const QString sol = QStringLiteral("48213");
    const QString c = QStringLiteral("    13");
    const QString klucz = sol + QStringLiteral("Anna Nowak").leftJustified(25) + QStringLiteral("03") + c + c;
    const QString dawny = sol + KodujTekst(c + QStringLiteral("9911") + c, klucz).left(15);
    sql(QStringLiteral("UPDATE Autoryzacje SET Typx = ?, Dlugosc_pinu = 4 WHERE Numer = 3"), {dawny});
    EXPECT_FALSE(SprawdzPinAutoryzacji(baza(), anna(), QStringLiteral("9912"), false));
    EXPECT_EQ(anna().Typx, dawny);
    EXPECT_TRUE(SprawdzPinAutoryzacji(baza(), anna(), QStringLiteral("9911"), false));
    const QString nowy = anna().Typx;
    EXPECT_EQ(nowy.left(5), sol);   // the salt, which the codes use, stays
    EXPECT_EQ(nowy.at(5), QLatin1Char('$'));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Autoryzacje WHERE Typx = ?"), {nowy}), 2);
    EXPECT_TRUE(SprawdzPinAutoryzacji(baza(), anna(), QStringLiteral("9911"), false));
}

TEST_F(PinTest, WierszBezZapisuPinu) {
    sql(QStringLiteral("UPDATE Autoryzacje SET Typx = '48213' WHERE Numer = 3"));
    EXPECT_FALSE(SprawdzPinAutoryzacji(baza(), anna(), QStringLiteral("1234"), false));
    EXPECT_EQ(dialogi->teksty(), QStringList{QStringLiteral("Musisz usunąć tą osobę.")});
}

// A link put at pin.dat's name (to a file others may read) is replaced by the person's own
// file, its owner's alone: the file it named keeps its mode and what it holds.
TEST_F(PinTest, DowiazaniePodPlikiemPinuNieZmieniaTrybuInnegoPliku) {
    G().TypAutoryzacji = 2;
    const QString inny = G().KatalogAutoryzacji + QStringLiteral("/inny.txt");
    QFile f(inny);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("inny");
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(inny).constData(), 0644), 0);
    QFile::remove(plikPin());
    ASSERT_TRUE(QFile::link(inny, plikPin()));
    ASSERT_EQ(ZapiszPinAutoryzacji(QStringLiteral("xyz9"), plikPin(), plikpin::TrzyProby, 3), QStringLiteral("ok"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(inny).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(czytaj(inny), QByteArray("inny"));
    ASSERT_EQ(::lstat(QFile::encodeName(plikPin()).constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PinTest, PlikPinLiczyZlePinyIKasujePoTrzecim) {
    G().TypAutoryzacji = 2;
    // Letters above code 99 never stand in the filler, so the PIN cannot be met there by chance.
    UstawPinOsoby(baza(), 3, QStringLiteral("xyz9"), true);
    ASSERT_EQ(ZapiszPinAutoryzacji(QStringLiteral("xyz9"), plikPin(), plikpin::TrzyProby, 3), QStringLiteral("ok"));
    const QByteArray swiezy = czytaj(plikPin());
    ASSERT_EQ(swiezy.size(), 558);
    EXPECT_EQ(swiezy.mid(505, 2), plikpin::TrzyProby);
    EXPECT_EQ(swiezy.mid(398, 3), QByteArrayLiteral("#03"));
    brakPinu(swiezy, QStringLiteral("xyz9"), "pin.dat");
    QByteArray xorBloku;   // the old scheme: the PIN XORed with the key block
    for (int i = 0; i < 4; ++i) xorBloku += char(QByteArrayLiteral("xyz9")[i] ^ swiezy[32 + i]);
    EXPECT_NE(swiezy.mid(521, 4), xorBloku);

    EXPECT_TRUE(SprawdzPinAutoryzacji(baza(), anna(), QStringLiteral("xyz9"), false));
    EXPECT_EQ(czytaj(plikPin()), swiezy);   // three tries and right: untouched

    // Two wrong PINs, then the right one: a fresh file with three tries.
    EXPECT_FALSE(SprawdzPinAutoryzacji(baza(), anna(), QStringLiteral("5556"), false));
    const QByteArray po1 = czytaj(plikPin());
    EXPECT_EQ(po1.mid(505, 2), plikpin::DwieProby);
    EXPECT_EQ(po1.size(), swiezy.size());
    EXPECT_EQ(po1.mid(15, 85), swiezy.mid(15, 85));       // the key block and the rest are kept
    EXPECT_EQ(po1.mid(350, 155), swiezy.mid(350, 155));
    EXPECT_EQ(po1.mid(507), swiezy.mid(507));
    EXPECT_FALSE(SprawdzPinAutoryzacji(baza(), anna(), QStringLiteral("0000"), false));
    EXPECT_EQ(czytaj(plikPin()).mid(505, 2), plikpin::JednaProba);
    EXPECT_TRUE(SprawdzPinAutoryzacji(baza(), anna(), QStringLiteral("xyz9"), false));
    EXPECT_EQ(czytaj(plikPin()).mid(505, 2), plikpin::TrzyProby);
    EXPECT_NE(czytaj(plikPin()).mid(32, 10), swiezy.mid(32, 10));   // a new key block

    // Three wrong PINs in a row delete the file; a short PIN does not count.
    EXPECT_FALSE(SprawdzPinAutoryzacji(baza(), anna(), QStringLiteral("555"), false));
    EXPECT_EQ(czytaj(plikPin()).mid(505, 2), plikpin::TrzyProby);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(SprawdzPinAutoryzacji(baza(), anna(), QStringLiteral("1111"), false));
    EXPECT_FALSE(QFile::exists(plikPin()));
    EXPECT_EQ(dialogi->teksty(), (QStringList{QStringLiteral("Zły Pin zostały 2 próby"), QStringLiteral("Zły Pin została 1 próba"),
                                              QStringLiteral("Zły Pin zostały 2 próby"), QStringLiteral("Zły Pin została 1 próba"),
                                              QStringLiteral("To była ostatnia próba\r\nSkasowałem plik ") + plikPin()}));
    // Without the file the right PIN asks for it; cancelling refuses.
    dialogi->pliki.push_back(QString());
    EXPECT_EQ(SprawdzPin(baza(), anna(), QStringLiteral("xyz9"), false), WynikPinu::Niemozliwy);
    // On the day file authorization was switched on the PIN change passes without the file.
    G().DataAutoryzacjiZPlikiem = QDate(2026, 3, 15);
    EXPECT_TRUE(SprawdzPinAutoryzacji(baza(), anna(), QStringLiteral("xyz9"), true));
}

TEST_F(PinTest, DawnaPostacPlikuPrzyjetaRazIZastapiona) {
    G().TypAutoryzacji = 2;
    UstawPinOsoby(baza(), 3, QStringLiteral("5555"), true);
    struct Przypadek { const char* opis; QByteArray tresc; };
    QByteArray dawny(518, '7');
    dawny.replace(505, 2, plikpin::DwieProby);
    const Przypadek przypadki[] = {{"518 znakow", dawny}, {"krotka", QByteArrayLiteral("xxxx#03")}};
    for (const auto& p : przypadki) {
        QFile f(plikPin());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(p.tresc);
        f.close();
        EXPECT_FALSE(SprawdzPinAutoryzacji(baza(), anna(), QStringLiteral("5556"), false)) << p.opis;
        EXPECT_EQ(czytaj(plikPin()), p.tresc) << p.opis;
        EXPECT_TRUE(SprawdzPinAutoryzacji(baza(), anna(), QStringLiteral("5555"), false)) << p.opis;
        EXPECT_EQ(czytaj(plikPin()).size(), 558) << p.opis;
    }
}

// A signer whose pin.dat lies on another terminal (in its user's home): this terminal looks in
// its own folder and asks for the file; none chosen, the box names where it looked, for a
// right and a wrong PIN alike, and the file elsewhere is not counted against. A file chosen
// there signs; one of another user that this user may not read is named as such.
TEST_F(PinTest, PlikPinuZInnegoTerminalaNazywaMiejsceGdzieGoSzukano) {
    G().TypAutoryzacji = 2;
    UstawPinOsoby(baza(), 3, QStringLiteral("xyz9"), true);
    const QString terminalA = katalog() + QStringLiteral("/a");
    ASSERT_TRUE(QDir().mkpath(terminalA));
    ASSERT_EQ(::chmod(QFile::encodeName(terminalA).constData(), 0700), 0);
    const QString plikA = terminalA + QStringLiteral("/pin.dat");
    ASSERT_EQ(ZapiszPinAutoryzacji(QStringLiteral("xyz9"), plikA, plikpin::TrzyProby, 3), QStringLiteral("ok"));
    const QByteArray zapisany = czytaj(plikA);
    QFile::remove(plikPin());   // this terminal's folder has no file
    const QString brak = QStringLiteral("Autoryzacja niemożliwa - brak pliku ") + plikPin()
        + QStringLiteral("\r\nNie znaleziono pliku z kluczem do autoryzacji (pin.dat) osoby Anna Nowak na tym komputerze. "
                         "Skopiuj go do folderu ") + G().KatalogAutoryzacji
        + QStringLiteral(" albo wskaż go przy podpisie (np. na nośniku wymiennym) i podpisz ponownie.");
    for (const char* pin : {"xyz9", "1111"}) {
        dialogi->pokazane.clear();
        dialogi->pliki = {QString()};
        EXPECT_EQ(SprawdzPin(baza(), anna(), QLatin1String(pin), false), WynikPinu::Niemozliwy) << pin;
        EXPECT_EQ(dialogi->teksty(), QStringList{brak}) << pin;
        EXPECT_EQ(dialogi->proponowane.last(), plikPin()) << pin;
        EXPECT_EQ(dialogi->pokazane[0].ikona, Ikona::Stop);
    }
    EXPECT_EQ(czytaj(plikA), zapisany);
    dialogi->pliki = {plikA};
    EXPECT_EQ(SprawdzPin(baza(), anna(), QStringLiteral("xyz9"), false), WynikPinu::Zgodny);

    if (!moznaJakoInny()) GTEST_SKIP() << "another user needs root";
    ASSERT_EQ(::chmod(QFile::encodeName(katalog()).constData(), 0711), 0);
    const QString terminalB = katalog() + QStringLiteral("/b");
    ASSERT_TRUE(QDir().mkpath(terminalB));
    ASSERT_EQ(::chown(QFile::encodeName(terminalB).constData(), UidInnego, GidInnego), 0);
    const OsobaPinu o = anna();
    const QString wynikB = terminalB + QStringLiteral("/wynik.txt");
    InnyUzytkownik inny([&](const QByteArray&) {
        G().KatalogAutoryzacji = terminalB;
        dialogi->pokazane.clear();
        dialogi->pliki = {plikA};
        const WynikPinu w = SprawdzPlikPin(o, QStringLiteral("xyz9"), false);
        QFile f(wynikB);
        if (f.open(QIODevice::WriteOnly))
            f.write((QString::number(int(w)) + QLatin1Char('\n') + dialogi->teksty().join(QLatin1Char('\n'))).toUtf8());
    });
    ASSERT_TRUE(inny("sprawdz"));
    EXPECT_EQ(QString::fromUtf8(czytaj(wynikB)),
              QString::number(int(WynikPinu::Niemozliwy)) + QStringLiteral("\nAutoryzacja niemożliwa - brak dostępu do pliku ") + plikA);
    EXPECT_EQ(czytaj(plikA), zapisany);
}
