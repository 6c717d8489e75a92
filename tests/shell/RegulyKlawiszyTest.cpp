// The keyboard rules that hold in every dialog and editor, tried in one table of windows
// shown on a 1024x768 screen: Alt with a letter that no access key takes never types into
// the focused box and beeps (an editor's "&Zapisz" takes Alt+Z); Escape closes the window
// as its Anuluj does; Enter in the last box presses the default button, and in a box with
// more boxes after it (a check box too) moves on; a shared access key chooses the radio
// button it lands on.
#include "../transfers/BazaEdytora.h"
#include "authorization/formy/frmDaneOperatora.h"
#include "authorization/formy/frmKluczeRSA.h"
#include "authorization/formy/frmZmianaHaslaAutoryzacji.h"
#include "authorization/formy/frmZmianaHaslaOperatora.h"
#include "common/formy/MaleDialogi.h"
#include "common/formy/frmDaneBanku.h"
#include "orders/formy/frmAutowyplata.h"
#include "orders/formy/frmZlecenieOkresowe.h"
#include "shell/formy/Logowanie.h"
#include "shell/formy/frmOptions.h"
#include "transfers/formy/OknoPrzelewu.h"
#include "transfers/formy/frmPrzelewUS.h"
#include "transfers/formy/frmWyborTypuPrzelewu.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace klient;
using namespace klient::test;

namespace {

struct Okno {
    const char* nazwa;
    std::function<std::unique_ptr<QDialog>()> utworz;
    const char* pole;       // the box typed into
    const char* ostatnie;   // the last box, where Enter presses the default button (none: no such button)
    bool zapisz = false;    // an editor: "&Zapisz" saves by Alt+Z
};

// The first text box of the window that takes typing, when the case names none.
QLineEdit* pierwszePole(QDialog& d) {
    for (QLineEdit* p : d.findChildren<QLineEdit*>())
        if (p->isVisible() && p->isEnabled() && !p->isReadOnly()) return p;
    return nullptr;
}

class RegulyKlawiszyTest : public BazaEdytoraTest {
protected:
    void SetUp() override {
        BazaEdytoraTest::SetUp();
        wybory.wybierzKontrahenta = [] {
            return std::optional<QVariantMap>(QVariantMap{{"Nazwa_1", "ODBIORCA SP. Z O.O."}, {"Rachunek", RachunekMA},
                                                          {"Bank_otrzymujacy", "10501012"}, {"Bank_1", "ING BANK ŚLĄSKI"},
                                                          {"NIP", "123-456-32-18"}});
        };
    }
    // The window as the operator sees it: shown, active, its first activation run.
    void pokaz(QDialog& d) {
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d)) << d.objectName().toStdString();
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    // The window made and shown, with the focus in the box of the case and the text typed.
    QLineEdit* otworz(const Okno& o, std::unique_ptr<QDialog>& d, const QString& tekst) {
        d = o.utworz();
        pokaz(*d);
        QLineEdit* p = o.pole ? pole(*d, o.pole) : pierwszePole(*d);
        EXPECT_NE(p, nullptr);
        if (!p) return nullptr;
        p->setFocus();
        p->selectAll();
        QTest::keyClicks(p, tekst);
        return p;
    }
    QLineEdit* pole(QDialog& d, const char* nazwa) {
        auto* p = d.findChild<QLineEdit*>(QLatin1String(nazwa));
        EXPECT_NE(p, nullptr) << d.objectName().toStdString() << '/' << nazwa;
        return p;
    }
    // The windows, each made afresh for each rule.
    std::vector<Okno> wszystkie() {
        const auto nowy = [this](int rodzaj) {
            nowyWiersz(rodzaj);
            G().EdycjaAnulowana = false;
        };
        return {
            {"frmPrzelew", [=, this] { nowy(rodzajNowego::Przelew); return std::make_unique<frmPrzelew>(rs, wybory); },
             "txtTytulem1", nullptr, true},
            {"frmPrzelewSplitPayment",
             [=, this] { nowy(rodzajNowego::SplitPayment); return std::make_unique<frmPrzelewSplitPayment>(rs, wybory); },
             "txtNrFaktury", nullptr, true},
            {"frmZlecenieOkresowe",
             [=, this] {
                 nowy(rodzajNowego::ZlecenieOkresowe);
                 return std::make_unique<zlecenia::frmZlecenieOkresowe>(rs, wybory);
             },
             "txtTytulem1", nullptr, true},
            {"frmAutowyplata",
             [=, this] { nowy(rodzajNowego::Autowyplata); return std::make_unique<zlecenia::frmAutowyplata>(rs, wybory); },
             "txtTytul", nullptr, true},
            {"frmZmianaHaslaOperatora", [this] { return std::make_unique<autoryzacja::frmZmianaHaslaOperatora>(baza()); },
             "txtHaslo", "txtNowe2"},
            {"frmZmianaHaslaAutoryzacji",
             [this] { return std::make_unique<autoryzacja::frmZmianaHaslaAutoryzacji>(baza(), 3, true); }, "txtNew",
             "txtNew2"},
            {"frmLogin", [] { return std::make_unique<shell::frmLogin>(); }, "txtUserName", "txtPassword"},
            {"frmDaneBanku", [] { return std::make_unique<formy::frmDaneBanku>(); }, nullptr, nullptr},
            {"frmDajTekst", [] { return std::make_unique<formy::frmDajTekst>(); }, "txtTekst", nullptr},
        };
    }
};

} // namespace

TEST_F(RegulyKlawiszyTest, AltZLiteraBezKlawiszaDostepuNieWpisujeSieIDajeSygnal) {
    for (const Okno& o : wszystkie()) {
        SCOPED_TRACE(o.nazwa);
        std::unique_ptr<QDialog> d;
        QLineEdit* p = otworz(o, d, QStringLiteral("FV 1"));
        ASSERT_NE(p, nullptr);
        const int sygnaly = okna->sygnaly;
        QTest::keyClick(p, Qt::Key_Q, Qt::AltModifier);
        QTest::keyClick(p, Qt::Key_X, Qt::AltModifier | Qt::ShiftModifier);
        QTest::keyClick(p, Qt::Key_7, Qt::AltModifier);
        EXPECT_EQ(p->text(), QStringLiteral("FV 1"));
        EXPECT_EQ(okna->sygnaly, sygnaly + 3);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), p);
        if (o.zapisz) {   // the save's own access key is taken by its button, and types nothing
            auto* zapisz = d->findChild<QPushButton*>(QStringLiteral("cmdZapisz"));
            ASSERT_NE(zapisz, nullptr);
            QTest::keyClick(p, Qt::Key_Z, Qt::AltModifier);
            EXPECT_TRUE(zapisz->isDown());
            EXPECT_EQ(p->text(), QStringLiteral("FV 1"));
            EXPECT_EQ(okna->sygnaly, sygnaly + 3);
            ASSERT_TRUE(QTest::qWaitFor([zapisz] { return !zapisz->isDown(); }));
        }
        d->hide();
    }
}

TEST_F(RegulyKlawiszyTest, EscapeZamykaJakAnuluj) {
    for (const Okno& o : wszystkie()) {
        SCOPED_TRACE(o.nazwa);
        std::unique_ptr<QDialog> d;
        QLineEdit* p = otworz(o, d, QStringLiteral("1"));
        ASSERT_NE(p, nullptr);
        QTest::keyClick(p, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(d->isVisible());
    }
    // The editors' Anuluj: the new row is given up.
    EXPECT_TRUE(G().EdycjaAnulowana);
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM Przelewy WHERE Kwota > 0").toLongLong(), 0);
}

TEST_F(RegulyKlawiszyTest, EnterWOstatnimPoluNaciskaDomyslnyPrzycisk) {
    int sprawdzone = 0;
    for (const Okno& o : wszystkie()) {
        if (!o.ostatnie) continue;
        SCOPED_TRACE(o.nazwa);
        auto d = o.utworz();
        pokaz(*d);
        QPushButton* domyslny = nullptr;
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->isDefault() && b->isVisible()) domyslny = b;
        ASSERT_NE(domyslny, nullptr);
        // What the button does is each window's own: here only that Enter pressed it.
        QObject::disconnect(domyslny, &QPushButton::clicked, nullptr, nullptr);
        int nacisniety = 0;
        QObject::connect(domyslny, &QPushButton::clicked, [&] { ++nacisniety; });
        QLineEdit* p = pole(*d, o.ostatnie);
        p->setFocus();
        QTest::keyClick(p, Qt::Key_Return);
        EXPECT_EQ(nacisniety, 1);
        ++sprawdzone;
    }
    EXPECT_EQ(sprawdzone, 3);
}

// Enter in the first box of a pair that must match moves on to its confirmation, without
// a message: the new password, the new PIN.
TEST_F(RegulyKlawiszyTest, EnterWPierwszymPoluParyPrzechodziDoPotwierdzenia) {
    for (const Okno& o : wszystkie()) {
        const std::string n = o.nazwa;
        const char* para[2] = {nullptr, nullptr};
        if (n == "frmZmianaHaslaOperatora") para[0] = "txtNowe", para[1] = "txtNowe2";
        else if (n == "frmZmianaHaslaAutoryzacji") para[0] = "txtNew", para[1] = "txtNew2";
        else continue;
        SCOPED_TRACE(n);
        auto d = o.utworz();
        pokaz(*d);
        const auto komunikaty = okna->pokazane.size();
        QLineEdit* p = pole(*d, para[0]);
        p->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(p, QStringLiteral("ab12"));
        QTest::keyClick(p, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), pole(*d, para[1]));
        EXPECT_EQ(okna->pokazane.size(), komunikaty);
        EXPECT_TRUE(d->isVisible());
    }
}

// A shared access key that lands on a radio button chooses it, in every window. In the kind
// dialog of a new transfer Alt+O lands on "Zlecenie &okresowe" (shared with "&OK") and Alt+A
// on "Zlecenie &autowypłaty" (shared with "&Anuluj"): the first press chooses the option,
// and Enter starts an order of that kind, not the transfer that was selected before.
TEST_F(RegulyKlawiszyTest, WspolnyKlawiszNaOpcjiJaWybiera) {
    G().TerminalKlienta = true;
    G().Autowyplata = true;
    struct Przypadek {
        Qt::Key klawisz;
        const char* opcja;
        int rodzaj;
    };
    for (const Przypadek& p : {Przypadek{Qt::Key_O, "Option1(5)", rodzajNowego::ZlecenieOkresowe},
                               Przypadek{Qt::Key_A, "Option1(6)", rodzajNowego::Autowyplata}}) {
        SCOPED_TRACE(p.opcja);
        G().TrybOkna = -1;
        przelewy::frmWyborTypuPrzelewu d;
        pokaz(d);
        auto* opcja = d.findChild<QRadioButton*>(QLatin1String(p.opcja));
        ASSERT_NE(opcja, nullptr);
        QTest::keyClick(d.focusWidget(), p.klawisz, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), opcja);
        EXPECT_TRUE(opcja->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(G().TrybOkna, p.rodzaj);
        EXPECT_EQ(G().RodzajPrzelewu, rodzajNowego::nazwa(p.rodzaj));
    }
    // Two options of one window sharing a letter: each press chooses the one it lands on.
    QDialog d;
    auto* uklad = new QVBoxLayout(&d);
    auto* jeden = new QRadioButton(QStringLiteral("&Jeden"), &d);
    auto* jutro = new QRadioButton(QStringLiteral("&Jutro"), &d);
    uklad->addWidget(jeden);
    uklad->addWidget(jutro);
    pokaz(d);
    QList<QRadioButton*> wybrane;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_J, Qt::AltModifier);
        auto* f = qobject_cast<QRadioButton*>(QApplication::focusWidget());
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->isChecked());
        wybrane << f;
    }
    EXPECT_EQ(wybrane, (QList<QRadioButton*>{jeden, jutro, jeden}));
}

// Enter in a box that more boxes follow moves on, without a message and without saving:
// the operator editor from the name through the passwords to the rights and from right to
// right (a right's check box keeps its tick), the RSA keys' passwords (the old one checked
// first) on to the key number; on a check box of the settings Enter goes where Tab goes. The
// control reached shows its focus frame, as after Tab.
TEST_F(RegulyKlawiszyTest, EnterWPoluZaKtorymSaDalszePolaPrzechodzi) {
    struct Przypadek {
        const char* okno;
        const char* pole;
        const char* wpis;
        const char* dalej;   // none: where Tab goes from it
    };
    const Przypadek przypadki[] = {
        {"frmDaneOperatora", "txtOperator", "jan", "txtOpis"},
        {"frmDaneOperatora", "txtOpis", "Jan Nowak", "txtPlikHasla"},
        {"frmDaneOperatora", "txtPlikHasla", "/mnt/klucz.dat", "txtHaslo1"},
        {"frmDaneOperatora", "txtHaslo1", "Tajne123", "txtHaslo2"},
        {"frmDaneOperatora", "txtHaslo2", "Tajne123", "chkFields(0)"},
        {"frmDaneOperatora", "chkFields(0)", "", "chkFields(1)"},
        {"frmDaneOperatora", "chkFields(11)", "", "chkFields(12)"},
        {"frmKluczeRSA", "txtOld", "stare", "txtNew"},
        {"frmKluczeRSA", "txtNew", "0123ABCD", "txtNew2"},
        {"frmKluczeRSA", "txtNew2", "0123ABCD", "txtNumer"},
        {"frmOptions", "chkTCP", "", nullptr},
        {"frmOptions", "chkTransmisjaWybor", "", nullptr},
    };
    const auto operatorow = liczba(QStringLiteral("SELECT COUNT(*) FROM Hasla"));
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.okno) + "/" + p.pole);
        std::unique_ptr<QDialog> d;
        const std::string okno = p.okno;
        if (okno == "frmDaneOperatora") d = std::make_unique<autoryzacja::frmDaneOperatora>(baza(), std::nullopt);
        else if (okno == "frmKluczeRSA") d = std::make_unique<autoryzacja::frmKluczeRSA>();
        else d = std::make_unique<shell::frmOptions>();
        pokaz(*d);
        auto* w = d->findChild<QWidget*>(QLatin1String(p.pole));
        ASSERT_NE(w, nullptr);
        w->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(w, QString::fromUtf8(p.wpis));
        auto* znacznik = qobject_cast<QCheckBox*>(w);
        const bool zaznaczony = znacznik && znacznik->isChecked();
        QString dalej = QString::fromLatin1(p.dalej);
        if (!p.dalej) {
            QTest::keyClick(w, Qt::Key_Tab);
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            dalej = QApplication::focusWidget()->objectName();
            w->setFocus(Qt::BacktabFocusReason);
        }
        const auto komunikaty = okna->pokazane.size();
        QTest::keyClick(w, Qt::Key_Return);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), dalej);
        EXPECT_FALSE(qobject_cast<QPushButton*>(QApplication::focusWidget()));
        EXPECT_TRUE(d->testAttribute(Qt::WA_KeyboardFocusChange));   // the focus shows its frame, as after Tab
        EXPECT_EQ(okna->pokazane.size(), komunikaty);
        EXPECT_TRUE(d->isVisible());
        if (znacznik) EXPECT_EQ(znacznik->isChecked(), zaznaczony);
    }
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Hasla")), operatorow);
}

// A check box, a group of two options (the second chosen), a line and the default OK.
struct OknoZGrupaOpcji {
    // Made in the order of the layout, which the Tab order follows.
    OknoZGrupaOpcji() {
        auto* uklad = new QVBoxLayout(&d);
        znacznik = new QCheckBox(QStringLiteral("Znacznik"), &d);
        auto* grupa = new QWidget(&d);
        auto* opcje = new QVBoxLayout(grupa);
        pierwsza = new QRadioButton(QStringLiteral("Pierwsza"), grupa);
        druga = new QRadioButton(QStringLiteral("Druga"), grupa);
        opcje->addWidget(pierwsza);
        opcje->addWidget(druga);
        druga->setChecked(true);
        pole = new QLineEdit(&d);
        auto* ok = new QPushButton(QStringLiteral("OK"), &d);
        ok->setDefault(true);
        for (QWidget* w : {static_cast<QWidget*>(znacznik), grupa, static_cast<QWidget*>(pole), static_cast<QWidget*>(ok)})
            uklad->addWidget(w);
    }
    QDialog d;
    QCheckBox* znacznik;
    QRadioButton* pierwsza;
    QRadioButton* druga;
    QLineEdit* pole;
};

// Enter on a check box walks the Tab order by the same rule as the editors' Enter walk: a
// group of options after it is one stop, its chosen option (Tab passes over the others).
TEST_F(RegulyKlawiszyTest, EnterNaZnacznikuPrzedGrupaOpcjiStajeNaWybranej) {
    OknoZGrupaOpcji o;
    pokaz(o.d);
    auto& [d, znacznik, pierwsza, druga, pole] = o;
    znacznik->setFocus(Qt::TabFocusReason);
    QTest::keyClick(znacznik, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), druga);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(znacznik->isChecked());
}

// The group of options stays one stop of the Enter walk whichever option Tab went through
// last (the toolkit leaves Tab focus to that one alone): Enter before the group stops at its
// chosen option, and Enter on any option of the group leaves it for the field after it.
TEST_F(RegulyKlawiszyTest, GrupaOpcjiJestJednymPostojemPoPrzejsciuTabem) {
    struct Przypadek {
        const char* opis;
        bool tabPrzezGrupe;   // Tab went through the group at its first option first
        int od;               // where Enter is pressed: 0 the check box, 1 the first option, 2 the chosen one
        int dalej;            // where the focus goes: 2 the chosen option, 3 the line after the group
    };
    const Przypadek przypadki[] = {
        {"before the group, Tab never in it", false, 0, 2},
        {"before the group, after Tab went through it", true, 0, 2},
        {"on the option Tab stopped at", true, 1, 3},
        {"on the chosen option", true, 2, 3},
        {"on the chosen option, Tab never in the group", false, 2, 3},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        OknoZGrupaOpcji o;
        pokaz(o.d);
        auto& [d, znacznik, pierwsza, druga, pole] = o;
        const QWidget* kolejno[] = {znacznik, pierwsza, druga, pole};
        if (p.tabPrzezGrupe) {
            znacznik->setFocus(Qt::TabFocusReason);
            QTest::keyClick(znacznik, Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), pierwsza);
            QTest::keyClick(pierwsza, Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), pole);
        }
        auto* od = const_cast<QWidget*>(kolejno[p.od]);
        od->setFocus(Qt::TabFocusReason);
        QTest::keyClick(od, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), kolejno[p.dalej]);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(druga->isChecked());
    }
}
