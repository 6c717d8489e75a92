/*
 * Checks how ZapelnijBazy fills a new database and how the bank's name and number are asked for,
 * accepted and stored. In place of the dialog the tests pass a callback, which writes into the
 * globals; from these ZapelnijBazy either stores the settings or abandons the start. Results are
 * read back from the tables, through WczytajParametry and from the scripted message boxes in
 * dialogi. The later tests call ZatwierdzDaneBanku directly and then drive the real frmDaneBanku
 * form, which takes its initial texts from the same globals.
 */
#include "BazaUslug.h"
#include "common/Hasla.h"
#include "common/Parametry.h"
#include "common/PierwszeUruchomienie.h"
#include "common/formy/frmDaneBanku.h"
#include "common/base/Globalne.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace klient;

namespace {

class PierwszeUruchomienieTest : public test::BazaUslugTest {
protected:
    // What the operator types into the bank-data dialog.
    std::function<void()> wpisz(const char* n1, const char* n2, const char* n3, const char* numer) {
        // The lambda keeps the char pointers and the fixture pointer, not copies of the texts, so
        // it may run only while both live; the tests pass string literals. The title and the
        // emptiness of the globals are recorded before the assignments, because afterwards
        // pustePrzedtem would only see the typed values.
        return [=, this] {
            ++pokazano;
            tytul = G().TytulDialogu;
            pustePrzedtem = G().NazwaBanku1.isEmpty() && G().NumerBanku.isEmpty();
            Globalne& g = G();
            g.NazwaBanku1 = QString::fromUtf8(n1);
            g.NazwaBanku2 = QString::fromUtf8(n2);
            g.NazwaBanku3 = QString::fromUtf8(n3);
            g.NumerBanku = QString::fromUtf8(numer);
        };
    }
    qint64 ile(const char* tabela) { return liczba(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(tabela)); }
    // Adds rows numbered 1 to n with NrRach 5, so that a test can tell them from the rows
    // ZapelnijBazy adds with NrRach 0.
    void autoryzacje(int n) {
        for (int i = 1; i <= n; ++i)
            sql(QStringLiteral("INSERT INTO Autoryzacje (Numer, NrRach, K1, K2, K3, K4, K5, K6, K7, K8, K9, K10, K11, K12, K13, K14,"
                               " K15, K16, K17, K18, K19, K20) VALUES (?, 5, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0)"),
                {i});
    }
    // Counts callback runs over the whole test, not per ZapelnijBazy call; each test gets a fresh
    // fixture and so starts at 0.
    int pokazano = 0;
    QString tytul;
    bool pustePrzedtem = false;
};

TEST_F(PierwszeUruchomienieTest, NewDatabaseGetsItsRowsAndTheBankData) {
    // The leftover name gives pustePrzedtem its meaning: it can be true only if ZapelnijBazy
    // clears the globals before it runs the callback.
    G().NazwaBanku1 = QStringLiteral("stara");
    EXPECT_TRUE(ZapelnijBazy(wpisz("Bank Testowy S.A.", "Oddział 1", "", "10203040")));
    EXPECT_EQ(pokazano, 1);
    EXPECT_EQ(tytul, QStringLiteral("Pierwsze uruchomienie programu"));
    EXPECT_TRUE(pustePrzedtem);

    EXPECT_EQ(tekst(QStringLiteral("SELECT Przelew || ',' || Zlecenie || ',' || Kontrahent FROM Ostatni_Nr_Przelewu")), QStringLiteral("0,0,0"));
    EXPECT_EQ(ile("Ostatni_Nr_Przelewu"), 1);
    auto z = baza().przygotuj(QStringLiteral("SELECT Numer, Operator, Opis, Haslo FROM Hasla"));
    ASSERT_TRUE(z.krok());
    EXPECT_EQ(z.liczba(0), 1);
    EXPECT_EQ(z.tekst(1).trimmed(), QStringLiteral("Nadzorca"));
    EXPECT_EQ(z.tekst(2), QStringLiteral("Nadzorca programu"));
    const QString haslo = z.tekst(3);
    EXPECT_TRUE(SprawdzHaslo(QStringLiteral("nadzorca"), haslo));   // the installation's initial password
    EXPECT_FALSE(haslo.contains(QStringLiteral("nadzorca"), Qt::CaseInsensitive));
    EXPECT_FALSE(z.krok());
    // The inner query sorts first because group_concat alone promises no order.
    EXPECT_EQ(tekst(QStringLiteral("SELECT group_concat(Numer) FROM (SELECT Numer FROM Autoryzacje WHERE NrRach = 0 ORDER BY Numer)")),
              QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20"));

    // The lines typed at the first start are stored and load back.
    WczytajParametry(false);
    EXPECT_EQ(G().NazwaBanku1, QStringLiteral("Bank Testowy S.A."));
    EXPECT_EQ(G().NazwaBanku2, QStringLiteral("Oddział 1"));
    EXPECT_EQ(G().NazwaBanku3, QString());
    EXPECT_EQ(G().NumerBanku, QStringLiteral("10203040"));

    // A complete database passes through unchanged, without the dialog.
    const qint64 parametrow = ile("Parametry");
    // The other name and number would betray a second run of the callback; pokazano stays at the 1
    // from the first call.
    EXPECT_TRUE(ZapelnijBazy(wpisz("Inny", "", "", "99999999")));
    EXPECT_EQ(pokazano, 1);
    EXPECT_EQ(ile("Hasla"), 1);
    EXPECT_EQ(ile("Autoryzacje"), 20);
    EXPECT_EQ(ile("Ostatni_Nr_Przelewu"), 1);
    EXPECT_EQ(ile("Parametry"), parametrow);
    EXPECT_TRUE(dialogi->pokazane.empty());
}

TEST_F(PierwszeUruchomienieTest, BankNameLinesTypedAtTheFirstStartLoadBack) {
    // l2 and l3 are the typed second and third lines, w2 and w3 what must load back. A second line
    // of blanks comes back empty, and "C" stays in the third line instead of moving up.
    struct Przypadek { const char* l2; const char* l3; const char* w2; const char* w3; };
    const Przypadek przypadki[] = {{"", "", "", ""}, {"B", "", "B", ""}, {"", "C", "", "C"}, {"B", "C", "B", "C"}, {"  ", "C", "", "C"}};
    for (const auto& p : przypadki) {
        // A stored bank name keeps the dialog away, so without this delete only the first case
        // would reach the callback.
        sql(QStringLiteral("DELETE FROM Parametry"));
        ASSERT_TRUE(ZapelnijBazy(wpisz("A", p.l2, p.l3, "12345678")));
        WczytajParametry(false);
        EXPECT_EQ(G().NazwaBanku2, QString::fromUtf8(p.w2)) << p.l2 << "|" << p.l3;
        EXPECT_EQ(G().NazwaBanku3, QString::fromUtf8(p.w3)) << p.l2 << "|" << p.l3;
    }
}

TEST_F(PierwszeUruchomienieTest, AbandonedFirstStartStoresNoSettings) {
    // With the name and the number both empty the start is abandoned, and the typed "x" is not
    // stored either.
    EXPECT_FALSE(ZapelnijBazy(wpisz("", "x", "", "")));
    ASSERT_EQ(dialogi->pokazane.size(), 1u);
    EXPECT_EQ(dialogi->pokazane[0].tekst, QStringLiteral("Instalacja przerwana"));
    EXPECT_EQ(dialogi->pokazane[0].ikona, Ikona::Stop);
    EXPECT_EQ(ile("Parametry"), 0);
    EXPECT_EQ(ile("Hasla"), 1);   // the rows before the dialog stay
    // The next start asks again.
    EXPECT_TRUE(ZapelnijBazy(wpisz("Bank", "", "", "12345678")));
    EXPECT_EQ(pokazano, 2);
}

TEST_F(PierwszeUruchomienieTest, ExistingRowsAreCompletedOnly) {
    sql(QStringLiteral("INSERT INTO Hasla (Numer, Prawo1, Prawo2, Prawo3, Prawo4, Prawo5, Prawo6, Prawo7, Prawo8, Prawo9, Prawo10,"
                       " Prawo11, Prawo12) VALUES (3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"));
    // Rows 1 to 7 exist already, so 13 of the 20 are added, 8 to 20, and only those carry NrRach
    // 0.
    autoryzacje(7);
    ZapiszParametr(QStringLiteral("Nazwa Banku"), QStringLiteral("Bank"));
    EXPECT_TRUE(ZapelnijBazy(wpisz("X", "", "", "12345678")));
    EXPECT_EQ(pokazano, 0);
    EXPECT_EQ(tekst(QStringLiteral("SELECT group_concat(Numer) FROM Hasla")), QStringLiteral("3"));   // no supervisor added
    EXPECT_EQ(tekst(QStringLiteral("SELECT group_concat(Numer) FROM (SELECT Numer FROM Autoryzacje WHERE NrRach = 0 ORDER BY Numer)")),
              QStringLiteral("8,9,10,11,12,13,14,15,16,17,18,19,20"));

    sql(QStringLiteral("DELETE FROM Autoryzacje"));
    // More rows than the 20 a new database gets: none is added and none removed.
    autoryzacje(25);
    EXPECT_TRUE(ZapelnijBazy(wpisz("X", "", "", "12345678")));
    EXPECT_EQ(ile("Autoryzacje"), 25);
}

TEST_F(PierwszeUruchomienieTest, AFailureIsReportedAndTheStartGoesOn) {
    // The missing table makes the fill fail partway. ZapelnijBazy reports it in one message and
    // still returns true, unlike the abandoned start, which returns false.
    sql(QStringLiteral("DROP TABLE Autoryzacje"));
    EXPECT_TRUE(ZapelnijBazy(wpisz("Bank", "", "", "12345678")));
    ASSERT_EQ(dialogi->pokazane.size(), 1u);
    EXPECT_TRUE(dialogi->pokazane[0].tekst.startsWith(QStringLiteral("Parametry ZapełnijBazy ")));
    EXPECT_EQ(pokazano, 0);   // the steps after the failing one are not done
}

TEST_F(PierwszeUruchomienieTest, AcceptingTheBankData) {
    Globalne& g = G();
    g.NazwaBanku1 = QStringLiteral("Bank");
    g.NazwaBanku2 = g.NazwaBanku3 = QString();
    g.NumerBanku = QStringLiteral("12345678");
    // odpowiedz is the scripted reply to the save question; it is empty where no question is
    // expected. A null komunikat means no message box at all.
    struct Przypadek { DaneBanku dane; std::optional<Odpowiedz> odpowiedz; WynikDanychBanku wynik; const char* komunikat; };
    // The order matters: the data are compared with the globals set above, so the accepted case,
    // which overwrites them, comes last. "1234567." has eight characters and is still refused, so
    // length alone does not decide.
    const Przypadek przypadki[] = {
        {{QStringLiteral("Bank"), {}, {}, QStringLiteral("1234567")}, {}, WynikDanychBanku::ZlyNumer, "Numer banku musi mieć 8 cyfr !"},
        {{QStringLiteral("Bank"), {}, {}, QStringLiteral("1234567.")}, {}, WynikDanychBanku::ZlyNumer, "Numer banku musi mieć 8 cyfr !"},
        {{QStringLiteral("Bank"), {}, {}, QStringLiteral("12345678")}, {}, WynikDanychBanku::BezZmian, nullptr},
        {{QStringLiteral("Bank 2"), {}, {}, QStringLiteral("12345678")}, Odpowiedz::Nie, WynikDanychBanku::Odrzucone, "Zapisać dane "},
        {{QStringLiteral(" Bank 2 "), QStringLiteral("O/1"), {}, QStringLiteral("87654321")}, Odpowiedz::Tak, WynikDanychBanku::Przyjete, "Zapisać dane "},
    };
    for (const auto& p : przypadki) {
        // A fresh script for each case keeps the messages and unused answers of the previous one
        // out of the checks.
        dialogi = &test::zainstalujDialogi();
        if (p.odpowiedz) dialogi->odpowiedzi.push_back(*p.odpowiedz);
        EXPECT_EQ(ZatwierdzDaneBanku(p.dane), p.wynik) << p.dane.numer.toStdString();
        if (!p.komunikat) {
            EXPECT_TRUE(dialogi->pokazane.empty());
            continue;
        }
        ASSERT_EQ(dialogi->pokazane.size(), 1u);
        EXPECT_EQ(dialogi->pokazane[0].tekst, QString::fromUtf8(p.komunikat));
        EXPECT_EQ(dialogi->pokazane[0].ikona, p.odpowiedz ? Ikona::Pytanie : Ikona::Wykrzyknik);
    }
    EXPECT_EQ(g.NazwaBanku1, QStringLiteral(" Bank 2 "));   // untrimmed
    EXPECT_EQ(g.NazwaBanku2, QStringLiteral("O/1"));
    EXPECT_EQ(g.NumerBanku, QStringLiteral("87654321"));
}

// sendEvent delivers at once and does not take ownership, so the event can live on the stack. The
// tekst matters as much as the key, because a QLineEdit inserts the event's text.
void klawisz(QWidget* w, int key, const QString& tekst = QString()) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, tekst);
    QApplication::sendEvent(w, &e);
}

TEST_F(PierwszeUruchomienieTest, TheDialogsControlsAndKeys) {
    Globalne& g = G();
    g.TytulDialogu = QStringLiteral("Modyfikacja danych banku");
    g.NazwaBanku1 = QStringLiteral("Bank");
    g.NazwaBanku2 = QStringLiteral("Linia 2");
    g.NazwaBanku3 = QString();
    g.NumerBanku = QStringLiteral("1234");
    // The form takes its title and box texts from the globals when it is built, so they have to be
    // set before this line.
    formy::frmDaneBanku f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Modyfikacja danych banku"));
    auto* nazwa = f.findChild<QLineEdit*>(QStringLiteral("txtNazwaBanku"));
    auto* nazwa2 = f.findChild<QLineEdit*>(QStringLiteral("txtNazwaBanku2"));
    auto* nazwa3 = f.findChild<QLineEdit*>(QStringLiteral("txtNazwaBanku3"));
    auto* numer = f.findChild<QLineEdit*>(QStringLiteral("txtNumerBanku"));
    auto* ok = f.findChild<QPushButton*>(QStringLiteral("OKButton"));
    auto* anuluj = f.findChild<QPushButton*>(QStringLiteral("CancelButton"));
    ASSERT_TRUE(nazwa && nazwa2 && nazwa3 && numer && ok && anuluj);
    EXPECT_EQ(nazwa->maxLength(), 35);
    EXPECT_EQ(nazwa2->maxLength(), 50);
    EXPECT_EQ(nazwa3->maxLength(), 50);
    EXPECT_EQ(numer->maxLength(), 8);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_EQ(anuluj->text(), QStringLiteral("&Anuluj"));
    EXPECT_EQ(nazwa2->text(), QStringLiteral("Linia 2"));
    EXPECT_EQ(numer->text(), QStringLiteral("1234"));
    bool rama = false;
    for (auto* gb : f.findChildren<QGroupBox*>()) rama = rama || gb->title() == QStringLiteral("Dane banku");
    EXPECT_TRUE(rama);

    // Only digits, "." and Backspace reach the sort code.
    numer->setCursorPosition(4);
    // From "1234": "a" is dropped, "5" gives "12345", "-" is dropped, "." gives "12345." and
    // Backspace returns it to "12345".
    klawisz(numer, Qt::Key_A, QStringLiteral("a"));
    klawisz(numer, Qt::Key_5, QStringLiteral("5"));
    klawisz(numer, Qt::Key_Minus, QStringLiteral("-"));
    klawisz(numer, Qt::Key_Period, QStringLiteral("."));
    klawisz(numer, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(numer->text(), QStringLiteral("12345"));

    // Enter in the sort code, the last box, presses OK: too short, the dialog stays.
    f.show();
    numer->setFocus();
    klawisz(numer, Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_EQ(dialogi->pokazane.size(), 1u);
    EXPECT_EQ(dialogi->pokazane[0].tekst, QStringLiteral("Numer banku musi mieć 8 cyfr !"));
    // Rejected is also the result a QDialog starts with, so this shows that nothing accepted the
    // form, not that it was closed.
    EXPECT_EQ(f.result(), QDialog::Rejected);

    // Eight digits and a changed box: the question, and Yes takes the boxes' texts.
    numer->setText(QStringLiteral("11112222"));
    // The reply has to be queued before the click: click() runs the handler before it returns, and
    // the question is answered from this list.
    dialogi->odpowiedzi.push_back(Odpowiedz::Tak);
    ok->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(g.NumerBanku, QStringLiteral("11112222"));
    EXPECT_EQ(g.NazwaBanku2, QStringLiteral("Linia 2"));
}

TEST_F(PierwszeUruchomienieTest, CancelLeavesTheValues) {
    G().NazwaBanku1 = QStringLiteral("Bank");
    G().NumerBanku = QStringLiteral("12345678");
    formy::frmDaneBanku f;
    // The edited box shows that Cancel drops a change without asking: the global keeps "Bank" and
    // no message appears.
    f.findChild<QLineEdit*>(QStringLiteral("txtNazwaBanku"))->setText(QStringLiteral("Inny"));
    f.findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(G().NazwaBanku1, QStringLiteral("Bank"));
    EXPECT_TRUE(dialogi->pokazane.empty());
}

} // namespace
