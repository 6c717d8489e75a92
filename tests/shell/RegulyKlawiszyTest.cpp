// The keyboard rules that hold in every dialog and editor, tried in one table of windows
// shown on a 1024x768 screen: Alt with a letter that no access key takes never types into
// the focused box and beeps (an editor's "&Zapisz" takes Alt+Z); Escape closes the window
// as its Anuluj does; Enter in the last box presses the default button.
#include "../transfers/BazaEdytora.h"
#include "authorization/formy/frmZmianaHaslaAutoryzacji.h"
#include "authorization/formy/frmZmianaHaslaOperatora.h"
#include "common/formy/MaleDialogi.h"
#include "common/formy/frmDaneBanku.h"
#include "orders/formy/frmAutowyplata.h"
#include "orders/formy/frmZlecenieOkresowe.h"
#include "shell/formy/Logowanie.h"
#include "transfers/formy/OknoPrzelewu.h"
#include "transfers/formy/frmPrzelewUS.h"

#include <QApplication>
#include <QDialog>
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
