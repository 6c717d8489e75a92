// The editor windows driven from the keyboard: a whole transfer typed through the
// Enter chain and saved, in the domestic, split-payment and tax-office editors.
#include "common/formy/Modalne.h"
#include "transfers/formy/EdytoryPrzelewow.h"
#include "transfers/formy/OknoPrzelewu.h"
#include "transfers/formy/PolaFormularza.h"
#include "transfers/formy/frmPrzelewUS.h"
#include "transfers/formy/frmSzczegolyPrzelewu.h"

#include "BazaEdytora.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace klient;
using namespace klient::przelewy;
using namespace klient::test;

// Drives the editor windows as a user would: keys go to whatever control has the focus at that
// moment, so a wrong focus change sends the next text to the wrong box and shows up in the checks.
// The usual order is to fill the wybory callbacks, make a row with nowyWiersz, build the window on
// rs and call pokaz; without an active window there is no focus widget for pisz and enter to send
// to. Saved values are then read back from the database.
class EdytoryPrzelewow : public BazaEdytoraTest {
protected:
    // Shows the window, lets its first activation run, and answers which box has the focus.
    void pokaz(QDialog& okno) {
        okno.show();
        QApplication::setActiveWindow(&okno);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&okno));
        // Work queued by one turn can queue more, so a single pass might miss the start focus or a
        // chooser.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    QString fokus() const {
        // The focus may sit on an unnamed inner widget, such as the edit line of a combo box, so
        // the nearest named parent is reported; with no focus the answer is an empty string.
        QWidget* w = QApplication::focusWidget();
        while (w && w->objectName().isEmpty()) w = w->parentWidget();
        return w ? w->objectName() : QString();
    }
    // Types the text, each character into the box that has the focus at that moment.
    void pisz(const QString& tekst) {
        for (const QChar c : tekst) {
            const ushort u = c.toUpper().unicode();
            // For ASCII letters and digits the Qt key code equals the upper-case character, so x
            // gives Key_X; a letter like ł goes as an unknown key and travels in the event's text.
            const int klawisz = u < 128 ? int(u) : int(Qt::Key_unknown);
            QKeyEvent wcisniety(QEvent::KeyPress, klawisz, Qt::NoModifier, QString(c));
            QApplication::sendEvent(QApplication::focusWidget(), &wcisniety);
            QKeyEvent puszczony(QEvent::KeyRelease, klawisz, Qt::NoModifier, QString(c));
            // The focus is asked for again because the press may have moved it, as happens when a
            // title line fills up.
            QApplication::sendEvent(QApplication::focusWidget(), &puszczony);
        }
        QApplication::processEvents();
    }
    // Types the text into the focused box and presses Enter.
    void wpisz(const QString& tekst) {
        pisz(tekst);
        enter();
    }
    void enter() {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    }
    template <class T>
    T* pole(QDialog& okno, const char* nazwa) {
        T* w = okno.findChild<T*>(QLatin1String(nazwa));
        // A wrong name is recorded as a failure but still returned as null, so callers that go on
        // with the pointer must test it.
        EXPECT_NE(w, nullptr) << nazwa;
        return w;
    }
    // Optional to fit the chooser callback, where an empty result means the choice was given up.
    std::optional<QVariantMap> kontrahent() {
        return QVariantMap{{"Nazwa_1", "ODBIORCA SP. Z O.O."}, {"Rachunek", RachunekMA}, {"Bank_otrzymujacy", "10501012"},
                           {"Bank_1", "ING BANK ŚLĄSKI"}, {"NIP", "123-456-32-18"}};
    }
};

TEST_F(EdytoryPrzelewow, KrajowyWpisanyKlawiaturaIZapisany) {
    int wybory_kontrahenta = 0;
    // Set before the window exists, because a new transfer opens the contractor's choice by itself
    // when the window comes up; the count shows it does so once.
    wybory.wybierzKontrahenta = [&] {
        ++wybory_kontrahenta;
        return kontrahent();
    };
    nowyWiersz(rodzajNowego::Przelew);
    frmPrzelew okno(rs, wybory);
    pokaz(okno);
    EXPECT_EQ(wybory_kontrahenta, 1);
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Dyspozycja wykonania przelewu"));
    EXPECT_EQ(pole<QComboBox>(okno, "cboRachunek_MA")->currentText(), RachunekMA);
    EXPECT_EQ(pole<QLineEdit>(okno, "txtOdbiorca1")->text(), QStringLiteral("ODBIORCA SP. Z O.O."));
    EXPECT_FALSE(pole<QPushButton>(okno, "cmdClose")->isVisible());
    ASSERT_EQ(fokus(), QStringLiteral("txtKwota"));

    // The amount box filters during typing: the dot becomes a comma and the x is dropped, which
    // leaves 1234,56.
    pisz(QStringLiteral("1234.5x6"));
    EXPECT_EQ(pole<QLineEdit>(okno, "txtKwota")->text(), QStringLiteral("1234,56"));
    enter();
    ASSERT_EQ(fokus(), QStringLiteral("txtTytulem1"));
    // A full first line goes on into the second with the typed character.
    pisz(QStringLiteral("Faktura \"12\", ") + QString(21, 'x') + QStringLiteral("ab"));
    // The typed start has 14 characters and the 21 x's fill the line to 35, so a is the first
    // character to move on.
    EXPECT_EQ(pole<QLineEdit>(okno, "txtTytulem1")->text().size(), 35);
    EXPECT_EQ(fokus(), QStringLiteral("txtTytulem2"));
    EXPECT_EQ(pole<QLineEdit>(okno, "txtTytulem2")->text(), QStringLiteral("ab"));
    enter();
    // Double quotes have become apostrophes, one character for one, so the length stays 35.
    EXPECT_EQ(pole<QLineEdit>(okno, "txtTytulem1")->text(), QStringLiteral("Faktura '12', ") + QString(21, 'x'));
    EXPECT_EQ(fokus(), QStringLiteral("txtTytulem3"));
    enter();
    EXPECT_EQ(fokus(), QStringLiteral("txtTytulem4"));
    enter();
    EXPECT_EQ(fokus(), QStringLiteral("txtPriorytet"));
    enter();   // the last field: Enter saves at once

    EXPECT_TRUE(okno.isHidden()) << okna->teksty().join(" | ").toStdString();
    EXPECT_EQ(wartosc("SELECT Kwota FROM Przelewy WHERE Numer_przelewu = 42").toLongLong(), 12345600);
    EXPECT_EQ(wartosc("SELECT Tytul_2 FROM Przelewy WHERE Numer_przelewu = 42").toString(), QStringLiteral("ab"));
    EXPECT_EQ(wartosc("SELECT Rachunek_odbiorcy FROM Przelewy WHERE Numer_przelewu = 42").toString(), RachunekMA);
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM Dziennik").toLongLong(), 1);
}

TEST_F(EdytoryPrzelewow, KrajowyEscapeAnulujeIZamkniecieOknaTez) {
    wybory.wybierzKontrahenta = [&] { return kontrahent(); };
    // Both ways out must cancel alike; each pass needs its own new row and a lowered flag, since
    // the pass before dropped the row and raised the flag.
    for (bool escape : {true, false}) {
        nowyWiersz(rodzajNowego::Przelew);
        G().EdycjaAnulowana = false;
        frmPrzelew okno(rs, wybory);
        pokaz(okno);
        pisz(QStringLiteral("100"));
        if (escape) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else okno.close();
        EXPECT_TRUE(okno.isHidden());
        EXPECT_TRUE(G().EdycjaAnulowana);
        EXPECT_EQ(rs.RecordCount(), 0);
    }
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM Przelewy").toLongLong(), 0);
}

TEST_F(EdytoryPrzelewow, SplitWpisanyKlawiaturaIZapisany) {
    wybory.wybierzKontrahenta = [&] { return kontrahent(); };
    nowyWiersz(rodzajNowego::SplitPayment);
    frmPrzelewSplitPayment okno(rs, wybory);
    pokaz(okno);
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Płatność podzielona (przelew Split Payment)"));
    EXPECT_EQ(pole<QLineEdit>(okno, "txtNIP")->text(), QStringLiteral("123-456-32-18"));
    ASSERT_EQ(fokus(), QStringLiteral("txtOdbiorca1"));
    for (const char* f : {"txtOdbiorca2", "txtOdbiorca3", "txtOdbiorca4", "cboRachunek_MA", "txtKwota"}) {
        enter();
        ASSERT_EQ(fokus(), QLatin1String(f));
    }
    // Selects whatever the box holds, so that the typing replaces it and does not add to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    wpisz(QStringLiteral("1230"));
    ASSERT_EQ(fokus(), QStringLiteral("txtVAT"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    wpisz(QStringLiteral("2000"));   // more than the gross amount: the focus stays
    EXPECT_EQ(okna->pokazane.back().tekst, QStringLiteral("Kwota VAT nie może być większa niż kwota faktury!"));
    ASSERT_EQ(fokus(), QStringLiteral("txtVAT"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    // Below 1230, so the focus moves on; the dot becomes a comma, and the title below carries
    // 230,00.
    wpisz(QStringLiteral("230.00"));
    ASSERT_EQ(fokus(), QStringLiteral("txtNIP"));
    enter();
    ASSERT_EQ(fokus(), QStringLiteral("txtNrFaktury"));
    wpisz(QStringLiteral("FV/7/18"));
    ASSERT_EQ(fokus(), QStringLiteral("txtTXT"));
    wpisz(QStringLiteral("zaliczka"));
    ASSERT_EQ(fokus(), QStringLiteral("txtPriorytet"));
    enter();   // the last field: Enter saves at once
    EXPECT_TRUE(okno.isHidden()) << okna->teksty().join(" | ").toStdString();
    EXPECT_EQ(wartosc("SELECT Tytul_1 || Tytul_2 FROM Przelewy").toString(),
              QStringLiteral("/VAT/230,00/IDC/123-456-32-18/INV/FV/7/18/TXT/zaliczka"));
    EXPECT_EQ(wartosc("SELECT Kwota FROM Przelewy").toLongLong(), 12300000);
}

TEST_F(EdytoryPrzelewow, USWpisanyKlawiaturaIZapisany) {
    // The save checks the form symbol and the tax-office account against lists, so both have to be
    // in the database first.
    WstawWiersz(baza(), QStringLiteral("FormularzeUS"), {{"Symbol", "VAT7"}, {"Data_od", "2020-01-01"}, {"OKR", "1"}});
    WstawWiersz(baza(), QStringLiteral("RachKontr"), {{"Rachunek", RachunekUS}, {"Typ", "U"}, {"Nazwa", "US"}});
    // The remembered symbol is proposed when the window fills in a new transfer, which is why it
    // is stored before the window is built.
    ZapamietajFormularzUS(QStringLiteral("VAT7"));
    int platnicy = 0;
    wybory.wybierzPlatnika = [&]() -> std::optional<QVariantMap> {
        ++platnicy;
        // The payer supplies both sides: Nazwa_1 becomes the sender's name and Rachunek the
        // recipient's account, while the type N and the PESEL value together make N1234563218 in
        // the title.
        return QVariantMap{{"Nazwa_1", "JAN KOWALSKI"}, {"Nazwa_3", "URZĄD SKARBOWY"}, {"Rachunek", RachunekUS},
                           {"Bank_otrzymujacy", "10100071"}, {"Typ_2_dokumentu", "N"}, {"PESEL", "1234563218"}};
    };
    nowyWiersz(rodzajNowego::UrzadSkarbowy);
    frmPrzelewUS okno(rs, wybory);
    pokaz(okno);
    EXPECT_EQ(platnicy, 1);
    EXPECT_EQ(pole<QLineEdit>(okno, "txtPESEL")->text(), QStringLiteral("1234563218"));
    EXPECT_EQ(pole<QLineEdit>(okno, "txtRachunek_Ma")->text(), RachunekUS);
    EXPECT_EQ(pole<QComboBox>(okno, "cboPITY")->currentText(), QStringLiteral("VAT7"));
    EXPECT_EQ(pole<QLineEdit>(okno, "txtNumerOkresu")->text(), QStringLiteral("02"));
    ASSERT_EQ(fokus(), QStringLiteral("txtKwota"));
    // The form has no default button: none is shown as one while a box has the focus.
    for (const QPushButton* b : okno.findChildren<QPushButton*>()) EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
    wpisz(QStringLiteral("500.5"));
    EXPECT_EQ(pole<QLineEdit>(okno, "txtKwota")->text(), QStringLiteral("500,5"));
    // Each step checks the box first and presses Enter after, so the eight Enters walk the whole
    // chain and stop at the payment's description.
    for (const char* f : {"DTPicker1", "txtPriorytet", "cboDokument", "txtPESEL", "txtRok", "cboTypOkresu",
                          "txtNumerOkresu", "cboPITY"}) {
        ASSERT_EQ(fokus(), QLatin1String(f));
        enter();
    }
    ASSERT_EQ(fokus(), QStringLiteral("txtIdentyfikacjaPlatnosci"));
    // A slash parts the fields of the composed title; the box refuses it with a message and keeps
    // the characters typed before and after it.
    pisz(QStringLiteral("zaległość/2026"));
    EXPECT_EQ(okna->pokazane.back().tekst, QStringLiteral("Znak niedozwolony"));
    EXPECT_EQ(pole<QLineEdit>(okno, "txtIdentyfikacjaPlatnosci")->text(), QStringLiteral("zaległość2026"));
    okna->pokazane.clear();
    enter();   // the last field: Enter saves at once
    EXPECT_TRUE(okno.isHidden()) << okna->teksty().join(" | ").toStdString();
    EXPECT_EQ(wartosc("SELECT Tytul_1 || Tytul_2 FROM Przelewy").toString(),
              QStringLiteral("/TI/N1234563218/OKR/26M02/SFP/VAT7/TXT/zaległość2026"));
    EXPECT_EQ(wartosc("SELECT Kwota FROM Przelewy").toLongLong(), 5005000);
    EXPECT_EQ(wartosc("SELECT Nazwa_nadawcy_1 FROM Przelewy").toString(), QStringLiteral("JAN KOWALSKI"));
}

// Enter in the last field of every transfer editor presses Zapisz at once, once, as in
// every other editor: the domestic transfer, the ZUS one, the one to an own account, the
// split payment and the tax office's.
TEST_F(EdytoryPrzelewow, EnterWOstatnimPoluZapisujeOdRazu) {
    wybory.wybierzKontrahenta = [&] { return kontrahent(); };
    wybory.wybierzPlatnika = [&]() -> std::optional<QVariantMap> { return std::nullopt; };
    struct Przypadek {
        int tryb;
        const char* ostatnie;
    };
    const Przypadek przypadki[] = {{rodzajNowego::Przelew, "txtPriorytet"},
                                   {rodzajNowego::Zus, "txtPriorytet"},
                                   {rodzajNowego::Wlasny, "txtPriorytet"},
                                   {rodzajNowego::SplitPayment, "txtPriorytet"},
                                   {rodzajNowego::UrzadSkarbowy, "txtIdentyfikacjaPlatnosci"}};
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(rodzajNowego::nazwa(p.tryb).toStdString());
        nowyWiersz(p.tryb);
        std::unique_ptr<QDialog> okno;
        // frmPrzelew serves the domestic, ZUS and own-account kinds, which differ by the row made
        // above; the other two have windows of their own.
        if (p.tryb == rodzajNowego::SplitPayment) okno = std::make_unique<frmPrzelewSplitPayment>(rs, wybory);
        else if (p.tryb == rodzajNowego::UrzadSkarbowy) okno = std::make_unique<frmPrzelewUS>(rs, wybory);
        else okno = std::make_unique<frmPrzelew>(rs, wybory);
        pokaz(*okno);
        auto* zapisz = pole<QPushButton>(*okno, "cmdZapisz");
        ASSERT_NE(zapisz, nullptr);
        int klikniecia = 0;
        // Counts presses of the button, not saved rows, so the result is the same whether the save
        // is accepted or refused. The window as context ends the connection with it.
        QObject::connect(zapisz, &QPushButton::clicked, okno.get(), [&] { ++klikniecia; });
        auto* ostatnie = pole<QLineEdit>(*okno, p.ostatnie);
        ASSERT_NE(ostatnie, nullptr);
        ostatnie->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(fokus(), QLatin1String(p.ostatnie));
        enter();
        EXPECT_EQ(klikniecia, 1);
        okno->hide();
        // A refused save can leave the new row pending, and it must be dropped before the next
        // kind adds its own.
        if (rs.EditMode() != 0) rs.CancelUpdate();
    }
}

// The boxes whose value comes from a list: a remembered tax-form symbol the save would
// refuse is not proposed; a typed letter chooses the next entry that begins with it; Up and
// Down step from the text shown, a symbol the list lacks included, and Down from nothing
// chooses the first entry.
TEST_F(EdytoryPrzelewow, USListyWybieraneLiteraIStrzalkami) {
    // These rows have an end date, so they form the list the box offers and survive the cleanup in
    // the loop below.
    for (const char* symbol : {"CIT8", "PIT4R", "PPL", "VAT7K"})
        WstawWiersz(baza(), QStringLiteral("FormularzeUS"),
                    {{"Symbol", symbol}, {"Data_od", "2020-01-01"}, {"Data_do", "2030-12-31"}, {"OKR", "1"}});
    struct Przypadek {
        const char* zapamietany;   // the remembered symbol
        const char* wBazie;        // a row of it the save takes but the list (no end date) lacks
        const char* proponowany;
        std::vector<std::pair<int, const char*>> klawisze;   // key, the box's text after it
    };
    // In the first case Down from nothing gives CIT8, then PIT4R; V jumps to VAT7K, and P goes
    // round past the end to PIT4R, then PPL, then round again; X matches nothing, and Up stays at
    // the first entry. VAT7 is not in the list but sorts between PPL and VAT7K, so Up and Down
    // lead to those two. In the last case Down stops at the end.
    const Przypadek przypadki[] = {
        {"VAT7", nullptr, "",
         {{Qt::Key_Down, "CIT8"}, {Qt::Key_Down, "PIT4R"}, {Qt::Key_V, "VAT7K"}, {Qt::Key_P, "PIT4R"}, {Qt::Key_P, "PPL"},
          {Qt::Key_P, "PIT4R"}, {Qt::Key_X, "PIT4R"}, {Qt::Key_Up, "CIT8"}, {Qt::Key_Up, "CIT8"}}},
        {"VAT7", "VAT7", "VAT7", {{Qt::Key_Up, "PPL"}}},
        {"VAT7", "VAT7", "VAT7", {{Qt::Key_Down, "VAT7K"}}},
        {"PPL", nullptr, "PPL", {{Qt::Key_Down, "VAT7K"}, {Qt::Key_Down, "VAT7K"}}},
    };
    wybory.wybierzPlatnika = [] { return std::optional<QVariantMap>(); };
    for (const Przypadek& p : przypadki) {
        // Removes the row an earlier case added, known by its missing end date, so that the cases
        // do not add to each other.
        sql(QStringLiteral("DELETE FROM FormularzeUS WHERE Data_do IS NULL"));
        if (p.wBazie) WstawWiersz(baza(), QStringLiteral("FormularzeUS"), {{"Symbol", p.wBazie}, {"Data_od", "2020-01-01"}, {"OKR", "1"}});
        ZapamietajFormularzUS(QLatin1String(p.zapamietany));
        nowyWiersz(rodzajNowego::UrzadSkarbowy);
        frmPrzelewUS okno(rs, wybory);
        pokaz(okno);
        auto* lista = pole<QComboBox>(okno, "cboPITY");
        EXPECT_EQ(lista->currentText(), QLatin1String(p.proponowany)) << p.zapamietany;
        lista->setFocus();
        for (const auto& [klawisz, tekst] : p.klawisze) {
            QTest::keyClick(QApplication::focusWidget(), klawisz);
            EXPECT_EQ(lista->currentText(), QLatin1String(tekst)) << p.zapamietany << " " << klawisz;
        }
        // Closing the window and cancelling the batch drop the unsaved row before the next case
        // adds another.
        okno.reject();
        rs.CancelBatch();
    }
    // A period type shown from the start steps to its neighbours, not from the first entry.
    nowyWiersz(rodzajNowego::UrzadSkarbowy);
    frmPrzelewUS okno(rs, wybory);
    pokaz(okno);
    auto* okres = pole<QComboBox>(okno, "cboTypOkresu");
    // The list is not alphabetical: Dekada follows Miesiąc and Półrocze comes right before
    // Kwartał, which is why the three steps end there.
    ASSERT_EQ(okres->currentText(), QStringLiteral("Miesiąc"));
    okres->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(okres->currentText(), QStringLiteral("Dekada"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K);
    EXPECT_EQ(okres->currentText(), QStringLiteral("Kwartał"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(okres->currentText(), QStringLiteral("Półrocze"));
}

// A saved transfer keeps the symbol it was written with, though the bank's list no longer
// takes it: it is shown as stored, and a payer's choice given up changes nothing.
TEST_F(EdytoryPrzelewow, USZapisanyZachowujeSwojSymbol) {
    // CIT8 is still taken, while PIT4 ended with 2019 and is no longer valid for a new transfer.
    WstawWiersz(baza(), QStringLiteral("FormularzeUS"),
                {{"Symbol", "CIT8"}, {"Data_od", "2020-01-01"}, {"Data_do", "2030-12-31"}, {"OKR", "1"}});
    WstawWiersz(baza(), QStringLiteral("FormularzeUS"),
                {{"Symbol", "PIT4"}, {"Data_od", "2010-01-01"}, {"Data_do", "2019-12-31"}, {"OKR", "1"}});
    wybory.wybierzPlatnika = [] { return std::optional<QVariantMap>(); };
    nowyWiersz(rodzajNowego::UrzadSkarbowy);
    // The saved symbol is read from the title, after /SFP/; the period in it, 19M07, is July 2019,
    // when PIT4 was valid.
    rs.setValue(QStringLiteral("Tytul_1"), QStringLiteral("/TI/N1234563218/OKR/19M07/SFP/PIT4"));
    rs.setValue(QStringLiteral("Tytul_2"), QStringLiteral("/TXT/"));
    // Set before the window is built, so that it shows the row as a stored transfer and proposes
    // nothing.
    G().NowyRekord = false;
    frmPrzelewUS okno(rs, wybory);
    pokaz(okno);
    auto* lista = pole<QComboBox>(okno, "cboPITY");
    EXPECT_EQ(lista->currentText(), QStringLiteral("PIT4"));
    pole<QPushButton>(okno, "cmdWybor")->click();
    QApplication::processEvents();
    EXPECT_EQ(lista->currentText(), QStringLiteral("PIT4"));
    okno.reject();
}

TEST_F(EdytoryPrzelewow, PozycjeZKlawiaturyDajaKwoteITytulIZapisujaSieZPrzelewem) {
    G().PrzelewyWielopozycyjne = QStringLiteral("1");
    wybory.wybierzKontrahenta = [&] { return kontrahent(); };
    nowyWiersz(rodzajNowego::Przelew);
    frmPrzelew okno(rs, wybory);
    pokaz(okno);
    bool pokazane = false;
    // The handler stands in for the modal loop: the click on cmdPozycje calls it with the dialog,
    // and what it returns is the dialog's result, 1 for accepted and 0 for rejected.
    formy::ustawObslugeModalna([&](QDialog& d) {
        auto* dlg = qobject_cast<frmSzczegolyPrzelewu*>(&d);
        if (!dlg) return 0;
        // Tells the test afterwards that the positions dialog did open, as the checks in the
        // handler would otherwise be skipped silently.
        pokazane = true;
        dlg->show();
        QApplication::setActiveWindow(dlg);
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
        auto* siatka = dlg->findChild<QTableView*>(QStringLiteral("DataGrid1"));
        // Each position typed on the empty last line: amount, Tab, description, Enter.
        for (const auto& [kwota, opis] : {std::pair{"1000,00", "czynsz"}, {"234.5", "media"}}) {
            // Taken anew for each position, because finishing one adds a new empty line at the
            // end.
            const QModelIndex nowy = siatka->model()->index(siatka->model()->rowCount() - 1, 0);
            siatka->setFocus();
            siatka->setCurrentIndex(nowy);
            // F2 opens the cell's editor, which then has the focus, and pisz types into it; after
            // Tab the description cell is opened the same way.
            QTest::keyClick(siatka, Qt::Key_F2);
            pisz(QString::fromUtf8(kwota));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
            QTest::keyClick(siatka, Qt::Key_F2);
            pisz(QString::fromUtf8(opis));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
        }
        EXPECT_EQ(dlg->findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), QStringLiteral("1 234,50"));
        EXPECT_EQ(dlg->findChild<QLineEdit*>(QStringLiteral("txtTytulem2"))->text(), QStringLiteral("media"));
        dlg->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
        return 1;
    });
    pole<QPushButton>(okno, "cmdPozycje")->click();
    // The handler holds references to this test's variables, so it is removed before they go, and
    // before the ASSERT that could end the test.
    formy::ustawObslugeModalna({});
    ASSERT_TRUE(pokazane);
    EXPECT_EQ(pole<QLineEdit>(okno, "txtKwota")->text(), QStringLiteral("1 234,50"));
    EXPECT_EQ(pole<QLineEdit>(okno, "txtTytulem1")->text(), QStringLiteral("czynsz"));
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM Pozycje").toLongLong(), 0);   // stored with the transfer only
    pole<QPushButton>(okno, "cmdZapisz")->click();
    EXPECT_TRUE(okno.isHidden()) << okna->teksty().join(" | ").toStdString();
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM Pozycje WHERE Numer_Przelewu = 42").toLongLong(), 2);
    EXPECT_EQ(wartosc("SELECT Kwota FROM Przelewy WHERE Numer_przelewu = 42").toLongLong(), 12345000);
}

TEST_F(EdytoryPrzelewow, DodajPrzelewOtwieraEdytorRodzaju) {
    // The state the kind dialog leaves after OK, from which DodajPrzelew picks the window.
    G().RodzajPrzelewu = QStringLiteral("SplitPayment");
    G().TrybOkna = rodzajNowego::SplitPayment;
    G().NowyRekord = true;
    QString otwarty;
    formy::ustawObslugeModalna([&](QDialog& d) {
        otwarty = d.objectName();
        d.close();   // the close box cancels
        return 0;
    });
    DodajPrzelew(rs, OknaEdytorow(rs, wybory, nullptr));
    formy::ustawObslugeModalna({});
    EXPECT_EQ(otwarty, QStringLiteral("frmPrzelewSplitPayment"));
    EXPECT_TRUE(G().EdycjaAnulowana);
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM Przelewy").toLongLong(), 0);
}

TEST_F(EdytoryPrzelewow, KlawiszeNawigacjiPrzesuwajaWierszeTylkoWPodgladzie) {
    for (int n = 1; n <= 3; ++n) wstawPrzelew({{"Numer_przelewu", n}, {"Wyslij", false}, {"Kwota", 1000000 * n}});
    rs.Close();
    // The explicit order makes the row's position match its number, and the start on row 2 leaves
    // room to move both ways.
    rs.Open(baza(), QStringLiteral("SELECT * FROM Przelewy ORDER BY Numer_przelewu"));
    rs.MoveFirst();
    rs.MoveNext();
    G().NowyRekord = G().EdycjaRekordu = false;
    frmPrzelew okno(rs, wybory);
    pokaz(okno);
    auto numer = [&] { return rs.liczba(QStringLiteral("Numer_przelewu")); };
    auto klawisz = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QWidget* w = QApplication::focusWidget();
        // In view mode there may be no focused control, and the key then goes to the window.
        QTest::keyClick(w ? w : &okno, k, m);
    };
    ASSERT_EQ(numer(), 2);

    // View mode: the window takes the navigation keys before the focused control.
    const struct {
        Qt::Key klawisz;
        Qt::KeyboardModifiers z;
        int numer;
    } kroki[] = {{Qt::Key_End, Qt::NoModifier, 3},       {Qt::Key_Home, Qt::NoModifier, 1},
                 {Qt::Key_PageDown, Qt::NoModifier, 2},  {Qt::Key_Down, Qt::NoModifier, 3},
                 {Qt::Key_Down, Qt::NoModifier, 3},      {Qt::Key_Up, Qt::ControlModifier, 1},
                 {Qt::Key_PageDown, Qt::ControlModifier, 3}, {Qt::Key_PageUp, Qt::NoModifier, 2}};
    // From row 2: End gives 3, Home 1, PageDown 2, Down 3, and Down again stays at 3; Ctrl+Up goes
    // to the first, Ctrl+PageDown to the last, and PageUp back to 2.
    for (const auto& k : kroki) {
        klawisz(k.klawisz, k.z);
        EXPECT_EQ(numer(), k.numer) << k.klawisz;
    }
    // The box follows the recordset: row 2 holds 2000000, shown as 200,00.
    EXPECT_EQ(pole<QLineEdit>(okno, "txtKwota")->text(), QStringLiteral("200,00"));

    // Edit mode: the same keys are the amount box's own.
    pole<QPushButton>(okno, "cmdUpdate")->click();
    ASSERT_EQ(fokus(), QStringLiteral("txtKwota"));
    auto* kwota = pole<QLineEdit>(okno, "txtKwota");
    klawisz(Qt::Key_Home);
    EXPECT_EQ(kwota->cursorPosition(), 0);
    klawisz(Qt::Key_End);
    EXPECT_EQ(kwota->cursorPosition(), kwota->text().size());
    // None of the six may move the record, which would take the edited values off their row, nor
    // leave the box.
    for (Qt::Key k : {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End}) {
        klawisz(k);
        EXPECT_EQ(numer(), 2) << k;
        EXPECT_EQ(fokus(), QStringLiteral("txtKwota")) << k;
    }
    klawisz(Qt::Key_Escape);
    EXPECT_TRUE(okno.isHidden());
}

// The split payment's row of amounts from the keyboard: Tab goes from the gross amount to
// the VAT and on to the date; the VAT box passed at 0,00 says nothing until the save, which
// refuses it and gives the focus back to the box; left with an amount above the gross one,
// the box says so at once and keeps the focus.
TEST_F(EdytoryPrzelewow, SplitTabPrzezVATIKontrolaVATPrzyZapisie) {
    wybory.wybierzKontrahenta = [&] { return kontrahent(); };
    nowyWiersz(rodzajNowego::SplitPayment);
    frmPrzelewSplitPayment okno(rs, wybory);
    pokaz(okno);
    auto* kwota = pole<QLineEdit>(okno, "txtKwota");
    auto* vat = pole<QLineEdit>(okno, "txtVAT");
    kwota->setFocus(Qt::TabFocusReason);
    kwota->selectAll();
    pisz(QStringLiteral("1230"));
    QTest::keyClick(kwota, Qt::Key_Tab);
    ASSERT_EQ(fokus(), QStringLiteral("txtVAT"));
    vat->selectAll();
    pisz(QStringLiteral("0,00"));
    // Counted after typing and before Tab, so that a message caused by leaving the box would
    // change it.
    const auto komunikaty = okna->pokazane.size();
    QTest::keyClick(vat, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(fokus(), QStringLiteral("DTPicker1"));
    EXPECT_EQ(okna->pokazane.size(), komunikaty);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(fokus(), QStringLiteral("txtVAT"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::AltModifier);   // Zapisz
    QApplication::processEvents();
    auto* zapisz = pole<QPushButton>(okno, "cmdZapisz");
    // The access key holds the button down and releases it later; the save runs on that release,
    // so the checks wait for it.
    ASSERT_TRUE(QTest::qWaitFor([zapisz] { return !zapisz->isDown(); }));   // let go when the loop turns
    QApplication::processEvents();
    EXPECT_FALSE(okno.isHidden());
    // The save is what reports the zero VAT, and it keeps the window open.
    ASSERT_GT(okna->pokazane.size(), komunikaty);
    EXPECT_EQ(okna->pokazane.back().tekst, QStringLiteral("W przelewie Split Payment kwota VAT musi być większa niż 0!"));
    EXPECT_EQ(fokus(), QStringLiteral("txtVAT"));

    // Returns where the focus landed: on the VAT box when the amount was refused, on the date when
    // it was taken. Against the gross 1230, 2000 is refused and 230 passes.
    const auto zostaw = [&](const QString& kwotaVat) {   // typed over the box, then Tab
        vat->selectAll();
        pisz(kwotaVat);
        QTest::keyClick(vat, Qt::Key_Tab);
        QApplication::processEvents();
        return fokus();
    };
    EXPECT_EQ(zostaw(QStringLiteral("2000")), QStringLiteral("txtVAT"));
    EXPECT_EQ(okna->pokazane.back().tekst, QStringLiteral("Kwota VAT nie może być większa niż kwota faktury!"));
    EXPECT_EQ(zostaw(QStringLiteral("230")), QStringLiteral("DTPicker1"));
}
