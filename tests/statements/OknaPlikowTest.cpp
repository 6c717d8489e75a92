// The statement files from the history window, typed through as a person does: the
// month item with its month dialog, then the window's operations as semicolon text.
#include "BazaWyciagow.h"
#include "ModalneSkrypt.h"
#include "accounts/formy/Polecenia.h"
#include "accounts/formy/frmHistoriaRachunku.h"
#include "statements/formy/ZapisWyciagu.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace klient;
using namespace klient::test;

namespace {

class OknaPlikowTest : public BazaWyciagowTest {
protected:
    void SetUp() override {
        BazaWyciagowTest::SetUp();
        d = &zainstalujDialogi();
        wyciagi::WyborNumeruWyciagu() = [](QWidget&, int&, int&) {};
        wyciagi::UstawPlikiWyciagow();
        modalne.instaluj();
        rachunek();
        operacja("2026-02-10", 10000, 110000, 3, {{"Tytul_1", "LUTY 1"}});
        operacja("2026-02-20", -2000, 108000, 4, {{"Tytul_1", "LUTY 2"}});
        operacja("2026-03-02", 500, 108500, 7);
    }
    void TearDown() override {
        formy::ustawObslugeModalna({});
        rachunki::frmHistoriaRachunku::PoleceniaHistorii().clear();
        wyciagi::WyborNumeruWyciagu() = {};
        BazaWyciagowTest::TearDown();
    }
    static QLineEdit* pole(QWidget& o, const char* nazwa) { return o.findChild<QLineEdit*>(QLatin1String(nazwa)); }
    static void wpisz(QLineEdit* p, const QString& t, bool enter = true) {
        QTest::keyClick(p, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(p, t);
        if (enter) QTest::keyClick(p, Qt::Key_Return);
    }
    ScriptedDialogs* d = nullptr;
    ModalneSkrypt modalne;
};

TEST_F(OknaPlikowTest, MiesiacMT940IOperacjeZOkna) {
    const QString luty = katalog() + QStringLiteral("/luty");
    const QString okno = katalog() + QStringLiteral("/okno.csv");
    d->pliki = {luty, okno};
    modalne.potem([&](QDialog& h) {
        auto* mt940 = h.findChild<QAction*>(QStringLiteral("mt940Miesiac"));
        ASSERT_TRUE(mt940 && mt940->isEnabled());
        EXPECT_TRUE(h.findChild<QAction*>(QStringLiteral("mnuMT940"))->isEnabled());
        EXPECT_FALSE(h.findChild<QAction*>(QStringLiteral("mnuSimp"))->isEnabled());
        mt940->trigger();
        auto& historia = static_cast<rachunki::frmHistoriaRachunku&>(h);
        EXPECT_EQ(historia.DTPicker1()->date(), QDate(2026, 2, 1));
        EXPECT_EQ(historia.DTPicker2()->date(), QDate(2026, 2, 28));
        h.findChild<QAction*>(QStringLiteral("mnuCSVzaOkres"))->trigger();
        QTest::keyClick(&h, Qt::Key_Escape);
    });
    modalne.potem([&](QDialog& m) {
        EXPECT_EQ(m.windowTitle(), QStringLiteral("Wybrany miesiąc"));
        EXPECT_EQ(pole(m, "txtNumer")->text(), QStringLiteral("2"));   // the month before today's
        EXPECT_EQ(pole(m, "txtRok")->text(), QStringLiteral("2026"));
        wpisz(pole(m, "txtNumer"), QStringLiteral("13"));
        EXPECT_TRUE(m.isVisible());
        wpisz(pole(m, "txtRok"), QStringLiteral("2000"));
        EXPECT_TRUE(m.isVisible());
        wpisz(pole(m, "txtRok"), QStringLiteral("2026"), false);
        wpisz(pole(m, "txtNumer"), QStringLiteral("2"));
        EXPECT_EQ(m.result(), QDialog::Accepted);
    });
    db::Env().datRachunki(QStringLiteral("2"));
    ASSERT_TRUE(db::Env().rsdatRachunki().Find(QStringLiteral("NrRach = ?"), {12}));
    rachunki::PokazHistorie(nullptr);

    EXPECT_EQ(modalne.pokazane, QStringList({"frmHistoriaRachunku", "frmNumerMiesiaca"}));
    EXPECT_EQ(d->teksty(), QStringList({"Nieprawidłowy numer miesiąca13", "Nieprawidłowy rok 2000", "Zapisano 2 operacji ",
                                        "Zapisano 2 operacji "}));
    const QByteArray mt = czytaj(luty + QStringLiteral(".sta"));
    EXPECT_TRUE(mt.startsWith(":20:260220\r\n:25:PL11102010260000042270201111\r\n:28C:26002\r\n")) << mt.constData();
    EXPECT_EQ(mt.count(":61:"), 2);
    EXPECT_TRUE(mt.contains(":60F:C260210PLN1000,00\r\n"));
    EXPECT_TRUE(mt.endsWith(":62F:C260220PLN1080,00\r\n"));
    const QByteArray csv = czytaj(okno);
    EXPECT_TRUE(csv.startsWith("1 ;LUTY 1;")) << csv.constData();
    EXPECT_EQ(csv.count("\r\n"), 2);
}

} // namespace
