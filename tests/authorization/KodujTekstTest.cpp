#include "authorization/KodujTekst.h"
#include "common/base/Bledy.h"

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::autoryzacja;
using kodowanie::Znacznik;

namespace {

QByteArray zZnacznikiem(const QByteArray& b) { return QByteArray(1, char(Znacznik)) + b; }

QByteArray wszystkieDrukowalne() {
    QByteArray b;
    for (int c = 32; c <= 126; ++c) b.append(char(c));
    return b;
}

} // namespace

TEST(KodujTekst, PustyTekstIZnacznik) {
    EXPECT_EQ(KodujTekst(QByteArray(), QByteArray("klucz")), zZnacznikiem({}));
    EXPECT_EQ(KodujTekst(zZnacznikiem({}), QByteArray("klucz")), QByteArray());
}

TEST(KodujTekst, LiczySieTylkoPoczatekKlucza) {
    const QByteArray tekst("1020102610501012");
    EXPECT_EQ(KodujTekst(tekst, QByteArray()), KodujTekst(tekst, QByteArray(kodowanie::DlugoscKlucza, ' ')));
    const QByteArray klucz("ABCDEFGH");
    EXPECT_EQ(KodujTekst(tekst, klucz + "XYZ"), KodujTekst(tekst, klucz + "123"));
    EXPECT_NE(KodujTekst(tekst, QByteArray("ABCDEFGI")), KodujTekst(tekst, klucz));
}

TEST(KodujTekst, OdkodowanieObcinaDoStuZnakow) {
    EXPECT_EQ(KodujTekst(zZnacznikiem(QByteArray(150, 'x')), QByteArray("k")).size(), kodowanie::LimitOdkodowania);
}

TEST(KodujTekst, WynikNieMaPrzecinkowCudzyslowowIKoncaPliku) {
    // Characters that a shift would turn into a quote, a comma or the end-of-file character too.
    QByteArray tekst(",\"\x1a,,\"\"");
    for (int c = 0; c < 64; ++c) tekst.append(char(c));
    for (const QByteArray& klucz : {QByteArray(), QByteArray("0123456789"), QByteArray("zzzz")}) {
        const QByteArray wynik = KodujTekst(tekst, klucz);
        EXPECT_FALSE(wynik.contains(',')) << klucz.constData();
        EXPECT_FALSE(wynik.contains('"')) << klucz.constData();
        EXPECT_FALSE(wynik.contains('\x1a')) << klucz.constData();
    }
}

TEST(KodujTekst, TamIZPowrotemTymSamymKluczem) {
    const QString polskie = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ PIN 1234");
    for (const QString& klucz : {QString(), QStringLiteral("12345Jan Kowalski"), QStringLiteral("ŁÓDŹ"), QStringLiteral("~~~~~~~~")}) {
        EXPECT_EQ(KodujTekst(KodujTekst(wszystkieDrukowalne(), klucz.toLatin1()), klucz.toLatin1()), wszystkieDrukowalne());
        EXPECT_EQ(KodujTekst(KodujTekst(polskie, klucz), klucz), polskie);
    }
}

TEST(KodujTekst, LancuchZmieniaKierunek) {
    const QByteArray a = KodujTekst(QByteArray("1020102610501012"), QByteArray("100.00"));
    const QByteArray b = KodujTekst(a, QByteArray("11102010260000042270201111"));
    const QByteArray c = KodujTekst(b, QByteArray("22105010120000000000000001"));
    EXPECT_EQ(a.at(0), char(Znacznik));
    EXPECT_NE(b.at(0), char(Znacznik));
    EXPECT_EQ(c.at(0), char(Znacznik));
    EXPECT_EQ(b.size(), 16);
}

// The codes of transfers run seven stages over sort-code digits; the constants promise that
// no keys can make such a chain fail or put CR or LF into the code: here the stages each
// take the extreme shift (forward keys shift nothing, reverse keys the most).
TEST(KodujTekst, LancuchKoduPrzelewuNigdyNieZawodzi) {
    QByteArray naprzod, wstecz;
    for (int c = 32; c < 127; ++c) {
        if (c % kodowanie::Modul == 0 && naprzod.size() < kodowanie::DlugoscKlucza) naprzod.append(char(c));
        if (c % kodowanie::Modul == kodowanie::Modul - 1 && wstecz.size() < kodowanie::DlugoscKlucza) wstecz.append(char(c));
    }
    for (char cyfra = '0'; cyfra <= '9'; ++cyfra) {
        QByteArray tekst(16, cyfra);
        for (int etap = 0; etap < 7; ++etap) ASSERT_NO_THROW(tekst = KodujTekst(tekst, etap % 2 ? wstecz : naprzod));
        EXPECT_EQ(tekst.at(0), char(Znacznik));
        EXPECT_FALSE(tekst.contains('\r') || tekst.contains('\n'));
    }
}

TEST(KodujTekst, OdkodowanieNiePoprawnegoTekstuZglaszaBlad) {
    // A control character after the marker cannot be shifted back.
    EXPECT_THROW(KodujTekst(zZnacznikiem(QByteArray(1, '\x01')), QByteArray("99999999")), BladFormatu);
}
