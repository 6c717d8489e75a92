// The bank form reports: the row of the work table (numbering, splitting, notes, amount)
// as printed, its removal, and the failures that leave the table and print nothing.
#include "printing/Formatki.h"

#include "common/base/Drukarka.h"
#include "BazaTestu.h"

using namespace klient;
using namespace klient::wydruki;
using namespace klient::test;

namespace {

class FormatkiTest : public BazaTestu {
protected:
    FormatkiTest() : BazaTestu({.dialogi = true}) {}
    void SetUp() override {
        BazaTestu::SetUp();
        d = &zainstalujDrukarkeRejestrujaca();
        // The three parts print as "BANK ODDZIAŁ": outer blanks are trimmed and the empty middle
        // part leaves no double space.
        G().NazwaBanku1 = QStringLiteral(" BANK ");
        G().NazwaBanku2 = QString();
        G().NazwaBanku3 = QStringLiteral("ODDZIAŁ");
    }
    // The values sit on the edges of the splitting rules. The recipient has 9 + 62 = 71 characters
    // before a blank, so the second part begins right after position 72. The 26-digit account
    // splits into 2 check digits and 24 others, the amount is negative, and the signature starts
    // with a blank.
    static rachunki::Formatka formatka() {
        return {QStringLiteral("ODBIORCA ") + QString(62, 'X') + QStringLiteral(" DALSZY CIĄG"),
                QStringLiteral("22105010120000000000000001"), QStringLiteral("EUR"), Kwota::zGroszy(-123450),
                QStringLiteral("NADAWCA"), QStringLiteral("10201026-123"), QStringLiteral("TYTUŁ"), false,
                QStringLiteral(" (księg. 2026-03-16)")};
    }
    // The lines printed by the control of that name, in order.
    QStringList tekstyKontrolki(const DefinicjaRaportu& r, const Wiersz& w, const QString& nazwa) {
        QStringList t;
        // Lays out a single row and reads only the first page.
        const auto strony = UlozStrony(r, {w});
        for (const Umieszczenie& u : strony.front())
            if (u.kontrolka->nazwa == nazwa) t << u.tekst;
        return t;
    }
    DrukarkaRejestrujaca* d = nullptr;
};

TEST_F(FormatkiTest, OneFormSplitsTheTextsAndRemovesItsRow) {
    // A row left from earlier printing: the new row must get another number, and only the new one
    // may be printed and removed.
    wstaw(QStringLiteral("Formatka"), {{"Numer", 4}, {"Odbiorca1", "STARY"}});
    DrukujFormatke(baza(), formatka());
    EXPECT_TRUE(dialogi->pokazane.empty()) << dialogi->teksty().join("|").toStdString();
    const QStringList& l = d->linie;
    EXPECT_TRUE(l.contains("ODBIORCA " + QString(62, 'X')));
    EXPECT_TRUE(l.contains("DALSZY CIĄG"));    // characters from 72, the blank at 72 dropped
    EXPECT_TRUE(l.contains("22"));
    EXPECT_TRUE(l.contains("105010120000000000000001"));
    EXPECT_TRUE(l.contains("10201026-123"));   // with "-": whole, no check digits
    EXPECT_TRUE(l.contains("1 234,50"));       // without its sign
    EXPECT_TRUE(l.contains("EUR"));
    EXPECT_TRUE(l.contains("BANK ODDZIAŁ"));
    EXPECT_FALSE(l.contains("STARY"));         // the left-over row is not shown
    // The signature is printed as the last line of the legal note, without its leading blank.
    EXPECT_EQ(l.mid(l.indexOf("Dokument sporządzony na podstawie art. 7"), 4),
              (QStringList{"Dokument sporządzony na podstawie art. 7", "Ustawy Prawo Bankowe (Dz.U. 2015r. poz.128 -j.",
                           "t. z póź.zm.). Nie wymaga podpisu ani stempla.", "(księg. 2026-03-16)"}));
    EXPECT_EQ(d->wywolania.count("koniec"), 1);
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM Formatka"), 1);
    EXPECT_EQ(liczba("SELECT Numer FROM Formatka"), 4);
}

TEST_F(FormatkiTest, RowNumbersFollowTheHighestAndThePrintedRowHoldsTheColumns) {
    wstaw(QStringLiteral("Formatka"), {{"Numer", 4}});
    // A row the printer refuses stays behind, so its values and number can be read.
    installDrukarka(nullptr);
    rachunki::Formatka f = formatka();
    // Without the note and with an empty signature, the Podpis column stays empty.
    f.bezNoty = true;
    f.podpis.clear();
    DrukujFormatke(baza(), f);
    ASSERT_EQ(dialogi->pokazane.size(), 1u);
    EXPECT_TRUE(dialogi->teksty().front().contains("Brak zainstalowanej drukarki"));
    // The new row has number 5, one above the highest. The table holds the amount as formatted
    // text, already without its sign.
    EXPECT_EQ(tekst("SELECT Kwota FROM Formatka WHERE Numer = 5"), "1 234,50");
    EXPECT_EQ(tekst("SELECT LkOdb || '/' || RachunekOdb FROM Formatka WHERE Numer = 5"), "22/105010120000000000000001");
    // The check digits may be NULL here, and joining NULL with || would make the whole result
    // NULL; coalesce keeps the comparison meaningful.
    EXPECT_EQ(tekst("SELECT coalesce(LkNad, '') || '/' || RachunekNad FROM Formatka WHERE Numer = 5"), "/10201026-123");
    EXPECT_EQ(tekst("SELECT coalesce(Podpis, '') FROM Formatka WHERE Numer = 5"), "");
    EXPECT_EQ(tekst("SELECT Odbiorca2 FROM Formatka WHERE Numer = 5"), "DALSZY CIĄG");
}

TEST_F(FormatkiTest, AmountTooLongForItsColumnPrintsNothing) {
    rachunki::Formatka f = formatka();
    f.kwota = Kwota::zZlotych(1000000000);   // "1 000 000 000,00": 16 characters
    DrukujFormatke(baza(), f);
    // The failure comes before the printer is called, and the work table is left without a row.
    EXPECT_TRUE(d->wywolania.isEmpty());
    ASSERT_EQ(dialogi->pokazane.size(), 1u);
    EXPECT_TRUE(dialogi->teksty().front().startsWith("Wydruki DrukujFormatke")) << dialogi->teksty().front().toStdString();
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM Formatka"), 0);

    // Cleared so that the count below covers only the second call.
    dialogi->pokazane.clear();
    rachunki::Formatka b = formatka();
    b.kwota = Kwota::zZlotych(10000000);     // "10 000 000,00": 13 characters, the lower form takes 12
    // The upper form fits; the lower one alone is enough to stop the whole page.
    DrukujFormatki2(baza(), formatka(), b);
    ASSERT_EQ(dialogi->pokazane.size(), 1u);
    EXPECT_TRUE(dialogi->teksty().front().startsWith("Wydruki DrukujFormatki2"));
}

TEST_F(FormatkiTest, TwoFormsOnOnePageWithTheirOwnNotes) {
    rachunki::Formatka a = formatka(), b = formatka();
    // The flag and signature belong to each form: the upper one keeps the full note, while the
    // lower prints only its own signature.
    b.bezNoty = true;
    b.podpis = QStringLiteral("DOLNY");
    b.odbiorca = QStringLiteral("DRUGI ODBIORCA");
    DrukujFormatki2(baza(), a, b);
    EXPECT_TRUE(dialogi->pokazane.empty()) << dialogi->teksty().join("|").toStdString();
    const QStringList& l = d->linie;
    // The two-form report breaks the same note at other places, and here the signature continues
    // the last line.
    EXPECT_EQ(l.mid(l.indexOf("Dokument sporządzony na podstawie art. 7 Ustawy Prawo"), 3),
              (QStringList{"Dokument sporządzony na podstawie art. 7 Ustawy Prawo",
                           "Bankowe (Dz.U. 2015r. poz.128 -j. t. z póź.zm.). Nie",
                           "wymaga podpisu ani stempla. (księg. 2026-03-16)"}));
    EXPECT_TRUE(l.contains("DOLNY"));
    EXPECT_TRUE(l.contains("DRUGI ODBIORCA"));
    EXPECT_FALSE(l.contains("BANK ODDZIAŁ"));   // the two-form report has no title
    EXPECT_FALSE(d->wywolania.contains("nowa strona"));
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM Formatka"), 0);
}

TEST_F(FormatkiTest, LayoutPlacesTheAmountRightAndTheCaptionCentred) {
    const Wiersz w{{"Kwota", "1 234,50"}, {"KwotaB", "7,00"}, {"Waluta", "PLN"}};
    // A fixed-pitch character is 0.6 of the font size wide: 12 * 0.6 = 7.2 points, which is 2.54
    // mm.
    const double znak12 = 12 * 0.6 * 25.4 / 72;
    auto miejsce = [&](const DefinicjaRaportu& r, const QString& nazwa) -> Umieszczenie {
        const auto strony = UlozStrony(r, {w});
        for (const Umieszczenie& u : strony.front())
            if (u.kontrolka->nazwa == nazwa) return u;
        // A missing control is recorded as a failure and an empty placement is returned, so the
        // remaining checks still run.
        ADD_FAILURE() << nazwa.toStdString();
        return {};
    };
    const DefinicjaRaportu jedna = RaportDRPrzelew();
    // Right alignment is checked by the right edge: the start plus the 8 characters of "1 234,50"
    // must meet left plus width, 5250 + 3555 = 8805 twips.
    EXPECT_NEAR(miejsce(jedna, "txtKwota").x + 8 * znak12, zTwipow(5250 + 3555), 1e-9);
    // Centring puts half of the free space on the left: 660 twips are 11.64 mm, three characters
    // take 7.62, so the text starts 2.01 mm in.
    EXPECT_NEAR(miejsce(jedna, "txtWaluta").x, zTwipow(4530) + (zTwipow(660) - 3 * znak12) / 2, 1e-9);
    // The caption comes from the bank name set in SetUp, not from the row passed in.
    EXPECT_EQ(miejsce(jedna, "lblBank").tekst, "BANK ODDZIAŁ");
    const DefinicjaRaportu dwie = RaportDwieFormatki();
    EXPECT_NEAR(miejsce(dwie, "txtKwota").x + 8 * znak12, zTwipow(6135 + 3555), 1e-9);
    // The lower amount has 4 characters but must end at the same right edge as the upper one.
    EXPECT_NEAR(miejsce(dwie, "txtKwotaB").x + 4 * znak12, zTwipow(6135 + 3555), 1e-9);
    EXPECT_NEAR(miejsce(dwie, "txtKwotaB").y, zTwipow(2055 + 6240), 1e-9);
    EXPECT_EQ(tekstyKontrolki(dwie, w, "txtWaluta"), QStringList{"PLN"});
    // Adding or removing a control in either report changes these counts; the two-form report has
    // twice as many, 2 * 46 = 92.
    EXPECT_EQ(jedna.szczegoly.kontrolki.size(), 46);
    EXPECT_EQ(dwie.szczegoly.kontrolki.size(), 92);
}

} // namespace
