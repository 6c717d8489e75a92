// The client header file: the fixed-position record after the prefix word, doubled
// quotes, the two widths of the client number, the check characters and the modes.
#include "common/base/StronyKodowe.h"
#include "shell/NaglowekKlienta.h"
#include "Sciezki.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace klient;
using namespace klient::shell;
using klient::test::plikFixture;

namespace {

// Builds client header files byte by byte and checks what the reader makes of them. A Rekord holds
// the fields of one file, with defaults that read correctly; a table row alters at most one of
// them, plik turns the record into bytes, and CzytajNaglowek must return the expected verdict and,
// when it accepts the file, the expected fields. Two further tests read a stored header file and
// convert authorisation codes to texts and back.
struct Rekord {
    // Twelve bytes with the word starting at the second one; the table shows that a shift by one
    // byte either way is refused.
    QByteArray prefiks = " PROGRESS   ";
    QStringList nazwy = {QStringLiteral("FIRMA"), QString(), QString(), QString()};
    QByteArray numer = "    13";
    QByteArray tryb = "22";
    QByteArray ziarna = "AB";
    bool zlaSuma = false;
    QByteArray koniec = "\r\n";  // bytes after the record (line break, filler)
};

// The file bytes: quotes of the name lines written doubled, check characters computed
// over the record as it reads after the doubling is undone.
QByteArray plik(const Rekord& r) {
    QByteArray rekord;
    // The padding follows the conversion, so the width of 35 is counted in code page bytes.
    // leftJustified does not cut, so a longer name would move every field after it.
    for (const QString& n : r.nazwy) rekord += WindowsNaMazovia(n).leftJustified(35, ' ');
    rekord += r.numer + r.tryb + r.ziarna + ' ';
    // Extra width of the client number: 0 for the 6-character form, 10 for the 16-character one.
    // It shifts every position after the number.
    const int n = r.numer.size() - 6;
    QByteArray znaki = ZnakiKontrolne(rekord, n);
    if (r.zlaSuma) znaki[1] = char(znaki[1] + 1);
    // Four names, the number and the mode take 4 * 35 + 6 + 2 = 148 bytes, or 158 with the wide
    // number. Quotes are doubled only in this part; the seeds, the blank and the check characters
    // are written as they are.
    QByteArray wPliku = rekord.left(148 + n);
    wPliku.replace("\"", "\"\"");
    return r.prefiks + wPliku + rekord.mid(148 + n) + znaki + r.koniec;
}

struct Przypadek {
    const char* opis;
    Rekord rekord;
    OcenaNaglowka ocena;
    const char* numer;          // expected client number when read
};

} // namespace

TEST(NaglowekKlienta, TabelaRekordow) {
    // Starts from a fresh default record, so the changes of one row cannot reach another.
    const auto z = [](auto f) {
        Rekord r;
        f(r);
        return r;
    };
    // The default file has 12 + 151 + 2 + 2 = 167 bytes; without its line break it has 165, the
    // figure subtracted in the 170 and 171 rows. The 16-character number makes it 177, and two
    // doubled quotes make it 169, still within the narrow form.
    const Przypadek przypadki[] = {
        {"PROGRESS, 6-character number kept with its blanks", Rekord{}, OcenaNaglowka::Poprawny, "    13"},
        {"CLIPPER", z([](Rekord& r) { r.prefiks = " CLIPPER    "; }), OcenaNaglowka::Poprawny, "    13"},
        {"word in lower case", z([](Rekord& r) { r.prefiks = " progress   "; }), OcenaNaglowka::BrakSlowa, ""},
        {"word at the 1st byte", z([](Rekord& r) { r.prefiks = "PROGRESS    "; }), OcenaNaglowka::BrakSlowa, ""},
        {"word at the 3rd byte", z([](Rekord& r) { r.prefiks = "  PROGRESS  "; }), OcenaNaglowka::BrakSlowa, ""},
        {"170 bytes read: 6-character number", z([](Rekord& r) { r.koniec = QByteArray(170 - 165, ' '); }),
         OcenaNaglowka::Poprawny, "    13"},
        {"171 bytes read: the 16-character form, too short for it",
         z([](Rekord& r) { r.koniec = QByteArray(171 - 165, ' '); }), OcenaNaglowka::ZaKrotki, ""},
        {"16-character number stripped of blanks", z([](Rekord& r) { r.numer = "   1234567890   "; }),
         OcenaNaglowka::Poprawny, "1234567890"},
        {"nothing after the check characters", z([](Rekord& r) { r.koniec.clear(); }), OcenaNaglowka::ZaKrotki, ""},
        {"wrong check character", z([](Rekord& r) { r.zlaSuma = true; }), OcenaNaglowka::ZlaSuma, ""},
        {"mode 11 with right check characters", z([](Rekord& r) { r.tryb = "11"; }), OcenaNaglowka::ZlyTryb, ""},
        {"mode 00", z([](Rekord& r) { r.tryb = "00"; }), OcenaNaglowka::Poprawny, "    13"},
        {"mode 33", z([](Rekord& r) { r.tryb = "33"; }), OcenaNaglowka::Poprawny, "    13"},
        // Seeds that are two quotes form a pair at position 149: it stays as it is.
        {"quote pair from position 149 kept", z([](Rekord& r) { r.ziarna = "\"\""; }), OcenaNaglowka::Poprawny, "    13"},
        {"doubled quotes in a name line",
         z([](Rekord& r) { r.nazwy[1] = QStringLiteral("\"ŁAN\" SPÓŁKA"); }), OcenaNaglowka::Poprawny, "    13"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const WynikNaglowka w = CzytajNaglowek(plik(p.rekord));
        EXPECT_EQ(w.ocena, p.ocena);
        if (p.ocena != OcenaNaglowka::Poprawny) {
            // A refused header hands over no names, even when the fault lies behind them, as with
            // a wrong check character or mode.
            EXPECT_TRUE(w.naglowek.nazwy.isEmpty());
            continue;
        }
        EXPECT_EQ(w.naglowek.numerKlienta.toStdString(), p.numer);
        EXPECT_EQ(w.naglowek.trybAutoryzacji.toLatin1(), p.rekord.tryb);
        ASSERT_EQ(w.naglowek.nazwy.size(), 4);
        // The names come back with their padding, so an empty name reads as 35 blanks.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(w.naglowek.nazwy[i], p.rekord.nazwy[i].leftJustified(35, QLatin1Char(' ')));
    }
}

// A header as the bank's issuing program writes it, with its check characters.
TEST(NaglowekKlienta, PlikBanku) {
    QFile f(plikFixture(QStringLiteral("shell/naglowek")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const WynikNaglowka w = CzytajNaglowek(f.readAll());
    ASSERT_EQ(w.ocena, OcenaNaglowka::Poprawny);
    // The quotes appear once here, because the reader has undone the doubling.
    EXPECT_EQ(w.naglowek.nazwy[0].trimmed(), QStringLiteral("PRZEDSIĘBIORSTWO HANDLOWE \"ŁAN\""));
    EXPECT_EQ(w.naglowek.nazwy[1].trimmed(), QStringLiteral("ul. Źródlana 5, 90-001 Łódź"));
    EXPECT_EQ(w.naglowek.numerKlienta, QStringLiteral("    13"));
    // TekstAutoryzacji takes the two-character mode as read from the file, while
    // TekstTypuAutoryzacji in the next test takes a one-digit code.
    EXPECT_EQ(TekstAutoryzacji(w.naglowek.trybAutoryzacji), QStringLiteral("Autoryzacja PINem i plikiem"));
}

TEST(NaglowekKlienta, TekstyTypuAutoryzacji) {
    const std::pair<const char*, const char*> t[] = {
        {"0", "Brak autoryzacji"}, {"1", "Autoryzacja PINem"}, {"2", "Autoryzacja PINem i plikiem"}};
    for (const auto& [kod, tekst] : t) {
        EXPECT_EQ(TekstTypuAutoryzacji(QString::fromLatin1(kod)), QString::fromUtf8(tekst));
        EXPECT_EQ(KodAutoryzacji(QString::fromUtf8(tekst)), QString::fromLatin1(kod));
    }
    // An unknown code or text gives an empty string in either direction, not a default type.
    EXPECT_TRUE(TekstTypuAutoryzacji(QStringLiteral("3")).isEmpty());
    EXPECT_TRUE(KodAutoryzacji(QStringLiteral("Inna")).isEmpty());
}
