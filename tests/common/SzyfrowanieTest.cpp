/*
 * Tests how packages are enciphered and deciphered by putting a substitute in place of the library
 * that does the work. SzyfrujDaneKlienta and DeszyfrujDaneBanku pick a key file, prepare the PIN
 * and call the library; the substitute records what it was given and returns a result set by the
 * test. The checks then compare that record with the messages shown by the scripted dialogs. The
 * fixture installs the substitute before a test and removes it afterwards, and the key path,
 * operator number and dialogs are shared state that a test may change halfway through.
 */
#include "BazaUslug.h"
#include "common/Szyfrowanie.h"
#include "common/base/Bledy.h"
#include "common/base/Globalne.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace klient;

namespace {

// One call as the library received it. The field order matters, because zapisz fills the struct by
// position.
struct Wywolanie {
    QString co, paczka, klucz, pin;
};

// Both operations go through zapisz, so a preset result or failure applies to enciphering and
// deciphering alike.
class FalszywaBiblioteka final : public BibliotekaPaczek {
public:
    // Not owned and without a default: it has to be set before the first call, which SetUp does
    // before installing the library.
    std::vector<Wywolanie>* wywolania;
    // 1 is the result both directions accept, so a test that sets nothing sees success.
    int wynik = 1;
    bool awaria = false;
    int VBSzyfruj(const QString& p, const QString& k, const QString& pin) override { return zapisz(QStringLiteral("szyfruj"), p, k, pin); }
    int VBDeSzyfruj(const QString& p, const QString& k, const QString& pin) override { return zapisz(QStringLiteral("deszyfruj"), p, k, pin); }
private:
    int zapisz(const QString& co, const QString& p, const QString& k, const QString& pin) {
        // Thrown before the call is recorded, so a failed call leaves no entry in wywolania.
        if (awaria) throw Blad(53, QStringLiteral("Nie można załadować biblioteki lorq32"), QStringLiteral("lorq32"));
        wywolania->push_back({co, p, k, pin});
        return wynik;
    }
};

class SzyfrowanieTest : public test::BazaUslugTest {
protected:
    void SetUp() override {
        test::BazaUslugTest::SetUp();
        auto b = std::make_unique<FalszywaBiblioteka>();
        b->wywolania = &wywolania;
        // The raw pointer is taken before the move, since ownership passes to the installed slot
        // and b is empty afterwards. Tests use it to change wynik and awaria.
        biblioteka = b.get();
        installBibliotekaPaczek(std::move(b));
        G().NumerOperatora = 5;
        // Only the path is set here; the file does not exist until a test creates it, which lets a
        // test start with a missing key.
        G().PlikRSA = plik(QStringLiteral("ustawienia.dat"));
        // The single parameter is a null, so operator 5 starts without a key file of their own and
        // PlikRSA decides.
        sql(QStringLiteral("INSERT INTO Hasla (Numer, PlikKlucza, Prawo1, Prawo2, Prawo3, Prawo4, Prawo5, Prawo6, Prawo7, Prawo8, Prawo9,"
                           " Prawo10, Prawo11, Prawo12) VALUES (5, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"),
            {QVariant()});
    }
    void TearDown() override {
        // The substitute writes into this fixture's vector, so it must not stay installed once the
        // test is over.
        installBibliotekaPaczek(nullptr);
        test::BazaUslugTest::TearDown();
    }
    // Gives a path in the test's directory. With utworz the file is opened for writing and closed
    // again, which leaves an empty file; these tests need its existence, not its content.
    QString plik(const QString& nazwa, bool utworz = false) {
        const QString p = QDir(katalog()).filePath(nazwa);
        if (utworz) {
            QFile f(p);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        }
        return p;
    }
    std::vector<Wywolanie> wywolania;
    FalszywaBiblioteka* biblioteka = nullptr;
};

TEST_F(SzyfrowanieTest, MessagesOfTheLibrarysCodes) {
    const std::pair<int, const char*> przypadki[] = {
        {-2, "Uszkodzony plik do szyfrowania."},
        {-3, "Uszkodzony plik do odszyfrowania."},
        {-4, "Błędny podpis elektroniczny."},
        {-5, "Błąd utworzenia pliku z kluczami RSA."},
        {-6, "Błąd utworzenia pliku z kluczam publicznym RSA klienta dla banku."},
        {-7, "Błąd odszyfrowania klucza DES."},
        {-8, "Błąd odczytania podpisu elektronicznego."},
        {-11, "Błąd otwarcia pliku z kluczem"},
        {-12, "Uszkodzony plik z kluczami (za krótki)."},
        {-13, "Zły PIN."},
        {-14, "Zła długość klucza d. Uszkodzony zbiór z kluczami."},
        {-15, "Zła długość klucza n. Uszkodzony zbiór z kluczami."},
        {-16, "Zła długość klucza nb. Uszkodzony zbiór z kluczami."},
        {-9, ""}, {-10, ""}, {-1, ""}, {0, ""}, {1, ""}, {-17, ""},
    };
    // Codes without a text of their own, among them -9 and -10 inside the range, must give an
    // empty string rather than a neighbour's message.
    for (const auto& [kod, tekst] : przypadki) EXPECT_EQ(OpisBleduSzyfrowania(static_cast<qint16>(kod)), QString::fromUtf8(tekst)) << kod;
}

TEST_F(SzyfrowanieTest, OperatorsKeyFileAndThePinInCapitalsBothWays) {
    const QString wlasny = plik(QStringLiteral("moj klucz.dat"), true);
    // The general key file exists too, so the operator's own file must win by precedence and not
    // because the other is missing.
    plik(QStringLiteral("ustawienia.dat"), true);
    // The stored path gets two blanks in front and is padded up to 50 characters. The library must
    // still receive the bare path, so the ends are trimmed while the blank inside "moj klucz.dat"
    // stays.
    sql(QStringLiteral("UPDATE Hasla SET PlikKlucza = ? WHERE Numer = 5"), {(QStringLiteral("  ") + wlasny).leftJustified(50)});
    EXPECT_TRUE(SzyfrujDaneKlienta(QStringLiteral("tajny pin ąż")));
    EXPECT_TRUE(DeszyfrujDaneBanku(QStringLiteral("tajny pin ąż")));
    ASSERT_EQ(wywolania.size(), 2u);
    EXPECT_EQ(wywolania[0].paczka, QDir(katalog()).filePath(QStringLiteral("$klient.lrq")));
    EXPECT_EQ(wywolania[1].paczka, QDir(katalog()).filePath(QStringLiteral("$bank.lrq")));
    for (const Wywolanie& w : wywolania) {
        EXPECT_EQ(w.klucz, wlasny);
        // Polish letters are raised as well: "ąż" arrives as "ĄŻ".
        EXPECT_EQ(w.pin, QStringLiteral("TAJNY PIN ĄŻ"));
    }
    EXPECT_EQ(G().PlikRSA, wlasny);   // lasts until the next settings load
    // A key file named for the deciphering (the one that enciphered a transmission's
    // package) is the one it opens with, whatever PlikRSA holds.
    EXPECT_TRUE(DeszyfrujDaneBanku(QStringLiteral("pin"), nullptr, plik(QStringLiteral("transmisji.dat"))));
    // This file was never created, yet its name reaches the library and no message is shown.
    EXPECT_EQ(wywolania.back().klucz, plik(QStringLiteral("transmisji.dat")));
    EXPECT_TRUE(dialogi->pokazane.empty());
    EXPECT_FALSE(db::Env().rsdatOperatorzy().otwarty());
}

TEST_F(SzyfrowanieTest, TheOperatorChoosesAKeyFileUntilOneExists) {
    const QString wybrany = plik(QStringLiteral("wybrany.dat"), true);
    // Answers are used in order. The first names a file that does not exist, so the question comes
    // again and the second answer is accepted.
    dialogi->pliki = {plik(QStringLiteral("nie ma.dat")), wybrany};
    EXPECT_TRUE(SzyfrujDaneKlienta(QStringLiteral("1234")));
    ASSERT_EQ(wywolania.size(), 1u);
    EXPECT_EQ(wywolania[0].klucz, wybrany);
    EXPECT_TRUE(dialogi->pliki.empty());

    // Cancelling the choice gives false without a message, and the library is not called.
    G().PlikRSA = plik(QStringLiteral("nie ma.dat"));
    // Emptied so that the check below sees only this attempt. No scripted file answers are left,
    // which counts as cancelling.
    wywolania.clear();
    EXPECT_FALSE(SzyfrujDaneKlienta(QStringLiteral("1234")));
    EXPECT_TRUE(wywolania.empty());
    EXPECT_TRUE(dialogi->pokazane.empty());

    // Once the operator was asked, a failing library ends it quietly too.
    dialogi->pliki = {wybrany};
    // A missing file brings the question back. The answer also prepares the last check, which
    // needs an existing key file although no scripted answer remains.
    G().PlikRSA = plik(QStringLiteral("nie ma.dat"));
    biblioteka->awaria = true;
    EXPECT_FALSE(SzyfrujDaneKlienta(QStringLiteral("1234")));
    EXPECT_TRUE(dialogi->pokazane.empty());
    // With the key file there from the start, the failure reaches the caller.
    EXPECT_THROW(SzyfrujDaneKlienta(QStringLiteral("1234")), Blad);
}

TEST_F(SzyfrowanieTest, ResultsOfTheLibrary) {
    plik(QStringLiteral("ustawienia.dat"), true);
    // In komunikat a null pointer means that no dialog appears, while "" means a dialog with an
    // empty text.
    struct Przypadek { int wynik; bool szyfruj; bool deszyfruj; const char* komunikat; };
    const Przypadek przypadki[] = {
        {1, true, true, nullptr},
        {0, false, true, ""},            // enciphering counts only 1 as success: an empty message
        {-13, false, false, "Zły PIN."},
        {-4, false, false, "Błędny podpis elektroniczny."},
    };
    for (const auto& p : przypadki) {
        // New dialogs for each row, so the count of messages starts from zero.
        dialogi = &test::zainstalujDialogi();
        biblioteka->wynik = p.wynik;
        EXPECT_EQ(SzyfrujDaneKlienta(QStringLiteral("x")), p.szyfruj) << p.wynik;
        // Deciphering is more lenient than enciphering: the row with 0 expects false above and
        // true here.
        EXPECT_EQ(DeszyfrujDaneBanku(QStringLiteral("x")), p.deszyfruj) << p.wynik;
        if (!p.komunikat) {
            EXPECT_TRUE(dialogi->pokazane.empty());
            continue;
        }
        ASSERT_EQ(dialogi->pokazane.size(), 1u) << p.wynik;   // deciphering shows nothing
        EXPECT_EQ(dialogi->pokazane[0].tekst, QString::fromUtf8(p.komunikat));
        EXPECT_EQ(dialogi->pokazane[0].tytul, QStringLiteral("Szyfrowanie danych"));
        EXPECT_EQ(dialogi->pokazane[0].ikona, Ikona::Stop);
    }
}

} // namespace
