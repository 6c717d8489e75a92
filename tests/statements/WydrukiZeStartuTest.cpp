// The print commands of the history window and of the account list as the program wires
// them at start: each printout command is enabled and opens its dialog or prints.
#include "BazaWydrukow.h"
#include "ModalneSkrypt.h"
#include "accounts/formy/frmHistoriaRachunku.h"
#include "accounts/formy/frmListaRachunkow.h"
#include "common/base/Dialogs.h"
#include "common/base/Processes.h"
#include "common/formy/QtDialogs.h"
#include "shell/formy/Aplikacja.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::test;

namespace {

class OtwarteDokumenty final : public Processes {
public:
    QStringList& otwarte;
    explicit OtwarteDokumenty(QStringList& o) : otwarte(o) {}
    bool otworzDokument(const QString& s) override { otwarte << s; return true; }
    bool uruchom(const QString&, const QStringList&) override { return true; }
};

class WydrukiZeStartuTest : public BazaWydrukowTest {
protected:
    void SetUp() override {
        BazaWydrukowTest::SetUp();
        // The program's own wiring; then the seams that stand for a person and a printer.
        shell::UstawAplikacje();
        dialogi = &zainstalujDialogi();
        drukarka = &zainstalujDrukarkeRejestrujaca();
        modalne.instaluj();
        installProcesses(std::make_unique<OtwarteDokumenty>(otwarte));
        op("2026-03-02", 6, 10000, 60000);
        op("2026-03-03", 7, -123456, -63456, {{"Nazwa_odbiorcy_1", "ODBIORCA"}, {"Tytul_1", "ZAPŁATA"}});
        op("2026-03-04", 7, 20000, -43456, {{"Nazwa_nadawcy_1", "WPŁATA"}});
        sql(QStringLiteral("UPDATE Rachunki SET Data_ksiegowania = '2026-03-04', Nazwa_nadawcy_2 = NULL WHERE NrRach = 1"));
        lista();
        rachunki().Find(QStringLiteral("NrRach = ?"), {1});
    }
    void TearDown() override {
        formy::ustawObslugeModalna(nullptr);
        installProcesses(nullptr);
        BazaWydrukowTest::TearDown();
    }
    QAction* akcja(QWidget& okno, const char* nazwa) { return okno.findChild<QAction*>(QLatin1String(nazwa)); }
    ModalneSkrypt modalne;
    QStringList otwarte;
};

// Enter from field to field until the last one presses OK.
void nacisnijOK(QDialog& d) {
    for (int i = 0; i < 5 && d.isVisible(); ++i) QTest::keyClick(&d, Qt::Key_Return);
}

TEST_F(WydrukiZeStartuTest, HistoryWindowPrintoutsAreEnabledAndPrint) {
    historia("2026-01-01", "2026-03-15");
    rachunki::frmHistoriaRachunku okno;
    okno.DTPicker1()->setDate(QDate(2026, 1, 1));
    okno.show();
    for (const char* nazwa : {"mnuDrukujHistorie", "mnuDrukujWyciag", "mnuWyc2", "mnuDrukujWyciag2", "mnuWyciagNumer",
                              "mnuWyciagNumer2", "mnuWyciagNumer2WedlugKwoty", "mnuStandard", "mnuPDFzOperacjami",
                              "mnuOperacje", "mnuBiezace", "mnuOperacjeKasowe", "mnuAutowyplaty"}) {
        ASSERT_NE(akcja(okno, nazwa), nullptr) << nazwa;
        EXPECT_TRUE(akcja(okno, nazwa)->isEnabled()) << nazwa;
    }

    // The statement by number: the dialog opens on the current row's statement.
    for (int i = 0; i < 2; ++i) {
        drukarka->linie.clear();
        modalne.potem([](QDialog& d) {
            EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtNumer"))->text(), QStringLiteral("7"));
            nacisnijOK(d);
        });
        akcja(okno, i == 0 ? "mnuWyciagNumer2" : "mnuWyciagNumer2WedlugKwoty")->trigger();
        EXPECT_TRUE(drukarka->linie.contains(QStringLiteral(" Wyciąg numer 7 / 2026 z dnia 2026-03-04"))) << i;
        EXPECT_EQ(drukarka->linie.contains(QStringLiteral("Saldo po operacji")), i == 0);
        EXPECT_EQ(drukarka->wywolania.last(), QStringLiteral("koniec"));
    }

    // Each of the two asked the printer dialog.
    EXPECT_EQ(dialogi->oknaDrukarki, 2);

    // "Anuluj" prints nothing, in the statement dialog and in the printer dialog.
    drukarka->wywolania.clear();
    modalne.potem([](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    akcja(okno, "mnuWyciagNumer2")->trigger();
    EXPECT_TRUE(drukarka->wywolania.isEmpty());
    EXPECT_EQ(dialogi->oknaDrukarki, 2);
    dialogi->drukarki = {std::nullopt};
    modalne.potem([](QDialog& d) { nacisnijOK(d); });
    akcja(okno, "mnuWyciagNumer2")->trigger();
    EXPECT_TRUE(drukarka->wywolania.isEmpty());
    EXPECT_EQ(dialogi->oknaDrukarki, 3);

    // The period: the range opens on the account's last booking date.
    modalne.potem([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Podaj zakres dat za jakie drukować wyciąg"));
        nacisnijOK(d);
    });
    akcja(okno, "mnuWyc2")->trigger();
    EXPECT_EQ(modalne.pokazane.last(), QStringLiteral("frmPodajZakresDat"));
    EXPECT_TRUE(drukarka->linie.contains(QStringLiteral("Wyciąg za okres 2026-03-04 do 2026-03-04")));

    drukarka->linie.clear();
    akcja(okno, "mnuBiezace")->trigger();
    EXPECT_TRUE(drukarka->linie.contains(QStringLiteral(" Wybrane operacje  z rachunku 11 1020 1026 0000 0422 7020 1111")));

    // The confirmations of the window's three operations: two sheets.
    drukarka->wywolania.clear();
    akcja(okno, "mnuOperacje")->trigger();
    EXPECT_EQ(drukarka->wywolania.count(QStringLiteral("koniec")), 2);

    // The PDF of a statement's confirmations, opened when written.
    modalne.potem([](QDialog& d) { nacisnijOK(d); });
    akcja(okno, "mnuPDFzOperacjami")->trigger();
    EXPECT_EQ(modalne.pokazane.last(), QStringLiteral("frmNumerWyciagu"));
    ASSERT_EQ(otwarte.size(), 1);
    EXPECT_TRUE(otwarte.front().endsWith(QStringLiteral("Potw2.pdf")));

    // The cash deposits: "Anuluj" of the title prints nothing; OK prints under the title.
    drukarka->wywolania.clear();
    modalne.potem([](QDialog& d) { nacisnijOK(d); });
    modalne.anuluj();
    akcja(okno, "mnuOperacjeKasowe")->trigger();
    EXPECT_TRUE(drukarka->wywolania.isEmpty());
    modalne.potem([](QDialog& d) { nacisnijOK(d); });
    modalne.potem([](QDialog& d) { nacisnijOK(d); });
    akcja(okno, "mnuOperacjeKasowe")->trigger();
    EXPECT_TRUE(drukarka->linie.contains(QString(40, QLatin1Char(' ')) + QStringLiteral("Wpłaty kasowe")));

    drukarka->linie.clear();
    modalne.potem([](QDialog& d) { nacisnijOK(d); });
    akcja(okno, "mnuAutowyplaty")->trigger();
    EXPECT_TRUE(drukarka->linie.contains(QString(40, QLatin1Char(' ')) +
                                         QStringLiteral("Lista autowypłat za okres 2026-03-04 2026-03-04")));
    EXPECT_TRUE(dialogi->pokazane.empty()) << dialogi->pokazane.front().tekst.toStdString();
    okno.close();
}

TEST_F(WydrukiZeStartuTest, AccountListPrintsTheStatementsOfADay) {
    rachunki::frmListaRachunkow okno;
    okno.show();
    for (const char* nazwa : {"mnuOperacjeAll", "mnuRachunki", "mnuRachunkiZOpisem", "mnuWyciagi", "mnuWyciagiKwota"}) {
        ASSERT_NE(akcja(okno, nazwa), nullptr) << nazwa;
        EXPECT_TRUE(akcja(okno, nazwa)->isEnabled()) << nazwa;
    }
    for (const char* nazwa : {"mnuWyciagi", "mnuWyciagiKwota"}) {
        drukarka->linie.clear();
        G().DataOd = QDate(2026, 3, 4);
        modalne.potem([](QDialog& d) { nacisnijOK(d); });
        akcja(okno, nazwa)->trigger();
        EXPECT_TRUE(drukarka->linie.contains(QStringLiteral(" Wyciąg numer 7 / 2026 z dnia 2026-03-04"))) << nazwa;
    }
    // The list of accounts prints; the operations of a period ask their range first.
    // The statements of a day print without the printer dialog.
    EXPECT_TRUE(dialogi->pokazane.empty());
    EXPECT_EQ(dialogi->oknaDrukarki, 0);
    drukarka->wywolania.clear();
    dialogi->odpowiedzi = {Odpowiedz::Tak};
    akcja(okno, "mnuRachunki")->trigger();
    ASSERT_EQ(dialogi->pokazane.size(), 1u);
    EXPECT_EQ(dialogi->pokazane.front().tekst, QStringLiteral("Drukować listę rachunków ?"));
    EXPECT_EQ(drukarka->wywolania.last(), QStringLiteral("koniec"));
    modalne.anuluj();
    akcja(okno, "mnuOperacjeAll")->trigger();
    EXPECT_EQ(modalne.pokazane.last(), QStringLiteral("frmPodajZakresDat"));
    okno.close();
}

// The printer dialog as the program shows it: the toolkit's, in Polish, used from the
// keyboard; Escape prints nothing, Enter prints where it says.
TEST_F(WydrukiZeStartuTest, ThePrinterDialogIsTheToolkitsInPolishAndEscapeCancels) {
    formy::zainstalujQtDialogs();
    historia("2026-01-01", "2026-03-15");
    rachunki::frmHistoriaRachunku okno;
    okno.show();
    QStringList przyciski;
    modalne.potem([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Drukowanie"));
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->isVisible()) przyciski << b->text();
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    drukarka->wywolania.clear();
    akcja(okno, "mnuBiezace")->trigger();
    EXPECT_EQ(modalne.pokazane, QStringList{QStringLiteral("dlgDrukarka")});
    EXPECT_EQ(przyciski, (QStringList{QStringLiteral("Wy&drukuj"), QStringLiteral("Anuluj"), QStringLiteral("&Opcje >>")}));
    EXPECT_TRUE(drukarka->wywolania.isEmpty());
    EXPECT_TRUE(drukarka->wybory.isEmpty());
    okno.close();
}

} // namespace
