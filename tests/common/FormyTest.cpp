// The forms toolkit: the typed control lookup, Enter on the focused button, the focus
// shown, dialogs centred on their owner, and the toolkit's Polish texts.
#include "Klawiatura.h"
#include "TestEnv.h"
#include "common/base/Globalne.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/MaleDialogi.h"
#include "common/formy/QtDialogs.h"
#include "common/formy/Tlumaczenia.h"
#include "common/formy/Uklad.h"
#include "common/formy/ZachowanieOkien.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTextDocument>
#include <QTranslator>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

using namespace klient;

namespace {

class FormyTest : public test::KlientTest {};

TEST_F(FormyTest, ControlLookupIsTypedAndFailsWithTheControlsName) {
    QDialog okno;
    okno.setObjectName(QStringLiteral("frmProba"));
    formy::pole(&okno, QStringLiteral("txtNazwa"), 10, QStringLiteral("abc"));
    formy::znacznik(&okno, QStringLiteral("chkTak"), QStringLiteral("Tak"));

    EXPECT_EQ(formy::kontrolka<QLineEdit>(okno, QStringLiteral("txtNazwa")).text(), QStringLiteral("abc"));
    EXPECT_EQ(formy::kontrolka<QLineEdit>(okno, QStringLiteral("txtNazwa")).maxLength(), 10);
    struct Przypadek {
        const char* nazwa;
        bool checkBox;   // looked up as a check box, else as a text box
    };
    for (const Przypadek& p : {Przypadek{"txtBrak", false}, Przypadek{"chkTak", false}, Przypadek{"txtNazwa", true}}) {
        const QString nazwa = QString::fromLatin1(p.nazwa);
        try {
            if (p.checkBox) formy::kontrolka<QCheckBox>(okno, nazwa);
            else formy::kontrolka<QLineEdit>(okno, nazwa);
            ADD_FAILURE() << "no failure for " << p.nazwa;
        } catch (const formy::BrakKontrolki& e) {
            const std::string tekst = e.what();
            EXPECT_NE(tekst.find(p.nazwa), std::string::npos) << tekst;
            EXPECT_NE(tekst.find("frmProba"), std::string::npos) << tekst;
        }
    }
}

// A dialog with a text box, a default OK and two more buttons, none of them pressed by
// its own Enter handling.
struct OknoZPrzyciskami {
    QDialog okno;
    QLineEdit* pole = formy::pole(&okno, QStringLiteral("txtPole"));
    formy::OkAnuluj ok = formy::wierszOkAnuluj(&okno);
    QPushButton* inny = formy::przycisk(&okno, QStringLiteral("cmdInny"), QStringLiteral("&Inny"));
    QStringList nacisniete;

    OknoZPrzyciskami() {
        auto* l = new QVBoxLayout(&okno);
        l->addWidget(pole);
        l->addWidget(inny);
        l->addLayout(ok.wiersz);
        for (QPushButton* b : {ok.ok, ok.anuluj, inny})
            QObject::connect(b, &QPushButton::clicked, &okno, [this, b] { nacisniete << b->objectName(); });
        okno.show();
    }
};

TEST_F(FormyTest, EnterPressesTheFocusedButtonOnly) {
    struct Przypadek {
        const char* fokus;
        bool wylaczony;
        QStringList nacisniete;
        int wynik;
    };
    const Przypadek przypadki[] = {
        {"cmdInny", false, {QStringLiteral("cmdInny")}, 0},
        {"cmdAnuluj", false, {QStringLiteral("cmdAnuluj")}, QDialog::Rejected},
        {"cmdOK", false, {QStringLiteral("cmdOK")}, QDialog::Accepted},
        {"cmdInny", true, {}, 0},   // a disabled button takes Enter and does nothing
        {"txtPole", false, {QStringLiteral("cmdOK")}, QDialog::Accepted},   // the default button, as before
    };
    for (const Przypadek& p : przypadki) {
        OknoZPrzyciskami o;
        o.okno.setResult(0);
        auto* w = o.okno.findChild<QWidget*>(QString::fromLatin1(p.fokus));
        w->setFocus();
        w->setEnabled(!p.wylaczony);
        if (p.wylaczony) QTest::keyClick(w, Qt::Key_Return);
        else test::nacisnij(o.okno, Qt::Key_Return);
        EXPECT_EQ(o.nacisniete, p.nacisniete) << p.fokus;
        EXPECT_EQ(o.okno.result(), p.wynik) << p.fokus;
    }
}

// Enter on a button whose work lets events in (a save does): an Enter that comes while the
// click still runs presses nothing; once the work is done Enter presses it again.
TEST_F(FormyTest, EnterDuringTheButtonsOwnClickIsDropped) {
    OknoZPrzyciskami o;
    int naraz = 0, najwiecej = 0;
    QObject::connect(o.inny, &QPushButton::clicked, &o.okno, [&] {
        najwiecej = std::max(najwiecej, ++naraz);
        if (o.nacisniete.size() == 1)   // the key held down: its repeat comes during the work
            QCoreApplication::postEvent(o.inny, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true));
        QCoreApplication::processEvents();
        --naraz;
    });
    o.inny->setFocus();
    test::nacisnij(o.okno, Qt::Key_Return);
    EXPECT_EQ(o.nacisniete, QStringList{QStringLiteral("cmdInny")});
    EXPECT_EQ(najwiecej, 1);
    test::nacisnij(o.okno, Qt::Key_Return);
    EXPECT_EQ(o.nacisniete.size(), 2);
}

TEST_F(FormyTest, AButtonFocusedByTheProgramShowsItsFocus) {
    OknoZPrzyciskami o;
    o.okno.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&o.okno));
    EXPECT_FALSE(o.okno.testAttribute(Qt::WA_KeyboardFocusChange));
    o.inny->setFocus();   // as an Enter chain moves the focus to a button
    EXPECT_TRUE(o.inny->hasFocus());
    EXPECT_TRUE(o.okno.testAttribute(Qt::WA_KeyboardFocusChange));
}

// A small dialog, or a message of one short line, opens wide enough for its caption: the
// title in the bold font of a title bar, beside the bar's icon and buttons.
TEST_F(FormyTest, ADialogIsAsWideAsItsCaption) {
    QFont pogrubiona = QApplication::font();
    pogrubiona.setBold(true);
    const QFontMetrics m(pogrubiona);
    const auto dosc = [&](const QWidget& okno) {
        return okno.width() >= m.horizontalAdvance(okno.windowTitle()) + 3 * m.height();
    };
    for (const char* tytul : {"Podaj zakres dat", "Podaj zakres dat za jakie drukować operacje kasowe"}) {
        G().TytulDialogu = QString::fromUtf8(tytul);
        formy::frmPodajZakresDat zakres;
        zakres.show();
        EXPECT_TRUE(dosc(zakres)) << tytul << " " << zakres.width();
    }
    std::unique_ptr<QMessageBox> komunikat(formy::utworzOkno(
        Komunikat{QStringLiteral("Koniec operacji"), Przyciski::OK, Ikona::Brak, QStringLiteral("Przelew do Urzędu Skarbowego"), 0},
        nullptr));
    komunikat->show();
    EXPECT_TRUE(dosc(*komunikat)) << komunikat->width();
    // A caption longer than the screen is wide widens the window to the screen, no further.
    G().TytulDialogu = QStringLiteral("Podaj zakres dat ").repeated(40);
    formy::frmPodajZakresDat dlugi;
    dlugi.show();
    EXPECT_LE(dlugi.frameGeometry().width(), dlugi.screen()->availableGeometry().width());
    EXPECT_GE(dlugi.width(), dlugi.screen()->availableGeometry().width() * 3 / 4);
}

// A message says its text as it is: a file's name with what looks like markup in it (the
// save messages name the folder the operator chose) is not taken for formatting.
TEST_F(FormyTest, AMessageShowsItsTextAsWritten) {
    for (const char* tekst : {"Zapisano plik /home/jan/<b>wyciagi</b>/x.txt", "Zapisano plik /home/jan/a&lt;b.txt",
                              "<i>Koniec</i> operacji"}) {
        std::unique_ptr<QMessageBox> komunikat(
            formy::utworzOkno(Komunikat{QString::fromUtf8(tekst), Przyciski::OK, Ikona::Brak, QString(), 0}, nullptr));
        const auto* etykieta = komunikat->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_TRUE(etykieta) << tekst;
        EXPECT_EQ(etykieta->text(), QString::fromUtf8(tekst));
        const bool formatowany = etykieta->textFormat() == Qt::RichText ||
                                 (etykieta->textFormat() == Qt::AutoText && Qt::mightBeRichText(etykieta->text()));
        EXPECT_FALSE(formatowany) << tekst;
    }
}

// Every button of a message box but OK has an access key of its own in the box, and its
// letter presses it (the start's "Utworzyć nową, pustą bazę danych?" among them).
TEST_F(FormyTest, MessageBoxButtonsHaveTheirOwnAccessKeys) {
    for (Przyciski p : {Przyciski::OKAnuluj, Przyciski::PrzerwijPonowIgnoruj, Przyciski::TakNieAnuluj, Przyciski::TakNie,
                        Przyciski::PonowAnuluj}) {
        std::unique_ptr<QMessageBox> okno(formy::utworzOkno(Komunikat{QStringLiteral("Pytanie"), p, Ikona::Pytanie, QString(), 1}, nullptr));
        okno->show();
        QSet<int> litery;
        for (QAbstractButton* b : okno->buttons()) {
            const QKeySequence klawisz = QKeySequence::mnemonic(b->text());
            if (b->text() == QLatin1String("OK")) continue;
            ASSERT_FALSE(klawisz.isEmpty()) << b->text().toStdString();
            const int litera = klawisz[0].key();
            EXPECT_FALSE(litery.contains(litera)) << b->text().toStdString();
            litery << litera;
            QTest::keyClick(okno.get(), static_cast<Qt::Key>(litera));
            EXPECT_TRUE(b->isDown()) << b->text().toStdString();   // pressed, released a moment later
            b->setDown(false);
        }
    }
}

TEST_F(FormyTest, ADialogOpensCentredOnItsOwner) {
    QWidget glowne;
    glowne.setGeometry(40, 60, 800, 600);
    glowne.show();
    QDialog okno(&glowne);
    okno.resize(200, 100);
    okno.show();
    EXPECT_EQ(okno.frameGeometry().center(), glowne.frameGeometry().center());

    // Without an owner: the middle of the screen.
    QDialog samo;
    samo.resize(300, 120);
    glowne.hide();
    samo.show();
    const QRect ekran = samo.screen()->availableGeometry();
    EXPECT_LE((samo.frameGeometry().center() - ekran.center()).manhattanLength(), 2);
}

// A chooser that an editor opens before it shows itself (the debit account of a new
// order): the editor has no place yet, so the chooser opens over the editor's own owner.
TEST_F(FormyTest, ADialogOfAWindowNotShownYetOpensOverThatWindowsOwner) {
    QWidget glowne;
    glowne.setGeometry(300, 200, 600, 400);
    glowne.show();
    QDialog edytor(&glowne);
    edytor.resize(500, 300);
    QDialog wybor(&edytor);
    wybor.resize(200, 100);
    wybor.show();
    EXPECT_EQ(wybor.frameGeometry().center(), glowne.frameGeometry().center());
}

// An owner near the screen's top-left corner and smaller than the dialog: centred on
// the owner the dialog would begin above and left of the screen.
TEST_F(FormyTest, ADialogLargerThanItsOwnerOpensWhollyOnTheScreen) {
    QWidget glowne;
    glowne.setGeometry(0, 0, 300, 120);
    glowne.show();
    const QRect ekran = glowne.screen()->availableGeometry();
    struct Przypadek {
        QSize rozmiar;
        QPoint wlasciciel;
    };
    for (const Przypadek& p : {Przypadek{{600, 500}, {0, 0}},
                               Przypadek{{600, 500}, {ekran.right() - 200, ekran.bottom() - 60}},
                               Przypadek{{ekran.width() + 100, ekran.height() + 100}, {0, 0}}}) {
        glowne.move(p.wlasciciel);
        QDialog okno(&glowne);
        okno.resize(p.rozmiar);
        okno.show();
        const QRect r = okno.frameGeometry();
        if (p.rozmiar.width() <= ekran.width()) {
            EXPECT_TRUE(ekran.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        } else {
            EXPECT_EQ(r.topLeft(), ekran.topLeft());   // the caption stays within reach
        }
    }
}

// The owner, a window opened over it, and a question that closes that window: after it
// the owner has the focus again, so that its keys work at once.
TEST_F(FormyTest, AWindowClosedThroughItsQuestionGivesTheFocusBackToItsOwner) {
    QWidget glowne;
    glowne.setObjectName(QStringLiteral("frmMain"));
    auto* pole = formy::pole(&glowne, QStringLiteral("txtGlowne"));
    (new QVBoxLayout(&glowne))->addWidget(pole);
    glowne.show();
    glowne.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&glowne));
    pole->setFocus();
    for (int i = 0; i < 2; ++i) {   // twice: nothing of the first closing stays behind
        QDialog okno(&glowne);
        auto* tekst = formy::pole(&okno, QStringLiteral("txtTekst"));
        (new QVBoxLayout(&okno))->addWidget(tekst);
        okno.show();
        okno.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&okno));
        {
            QDialog pytanie(&okno);   // "Zapisać dane ?" over the closing window
            pytanie.show();
            pytanie.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&pytanie));
            pytanie.accept();
        }
        okno.reject();
        QTest::qWait(0);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&glowne));
        EXPECT_EQ(QApplication::activeWindow(), &glowne);
        EXPECT_EQ(QApplication::focusWidget(), pole);
    }
}

TEST_F(FormyTest, TheToolkitsTextsArePolishWhenTheTranslationIsInstalled) {
    QTranslator* t = formy::wczytajTlumaczenia();
    if (!t) GTEST_SKIP() << "qtbase_pl is not installed";
    const QString cofnij = QCoreApplication::translate("QLineEdit", "&Undo");
    QCoreApplication::removeTranslator(t);
    delete t;
    EXPECT_NE(cofnij, QStringLiteral("&Undo"));
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Undo"));
}

} // namespace
