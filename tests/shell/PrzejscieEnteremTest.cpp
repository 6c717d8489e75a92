// The Enter walk of every editor and dialog of the program, in one table, on the test
// programs' 1024x768 screen: from the first field, Enter visits every enabled field that Tab
// visits, in the same order (a group of options one stop, the buttons passed over), and only
// after the last one presses the window's default button. A form the walk is not tried on
// says why in its row; a form with another rule says which and why.
#include "../transfers/BazaEdytora.h"
#include "accounts/formy/frmEdycjaOperacji.h"
#include "accounts/formy/frmRachunek.h"
#include "accounts/formy/frmRachunkiWybierz.h"
#include "authorization/formy/frmAutoryzujPrzelewy.h"
#include "authorization/formy/frmDaneOperatora.h"
#include "authorization/formy/frmDaneOsobyAutoryzujacej.h"
#include "authorization/formy/frmKluczeRSA.h"
#include "authorization/formy/frmPinAutoryzacji.h"
#include "authorization/formy/frmPinRSA.h"
#include "authorization/formy/frmZmianaHaslaAutoryzacji.h"
#include "authorization/formy/frmZmianaHaslaOperatora.h"
#include "common/Hasla.h"
#include "common/formy/MaleDialogi.h"
#include "common/formy/Modalne.h"
#include "common/formy/frmDaneBanku.h"
#include "counterparties/formy/frmCSV.h"
#include "counterparties/formy/frmKontrahenci.h"
#include "counterparties/formy/frmSzukajKontrahenta.h"
#include "counterparties/formy/frmUrzadSkarbowy.h"
#include "counterparties/formy/frmZagraniczniKontrahenci.h"
#include "db/EnvTQ.h"
#include "db/formy/frmRedukcja.h"
#include "mail/formy/frmAutoryzujPoczte.h"
#include "mail/formy/frmTekst.h"
#include "orders/formy/frmAutowyplata.h"
#include "orders/formy/frmNowaLokata.h"
#include "orders/formy/frmProwizja.h"
#include "orders/formy/frmZlecenieDewizowe.h"
#include "orders/formy/frmZlecenieOkresowe.h"
#include "shell/formy/Logowanie.h"
#include "shell/formy/frmOptions.h"
#include "statements/formy/frmDefinicjaWyci1agu.h"
#include "statements/formy/frmNumerMiesiaca.h"
#include "statements/formy/frmNumerWyciagu.h"
#include "statements/formy/frmSIMPAll.h"
#include "transfers/formy/OknoPrzelewu.h"
#include "transfers/formy/frmDomyslnyTytulPrzelewu.h"
#include "transfers/formy/frmIleDrukowacPrzelewow.h"
#include "transfers/formy/frmListaPaczek.h"
#include "transfers/formy/frmPrzelewUS.h"
#include "transfers/formy/frmWyborTypuPrzelewu.h"
#include "transmission/formy/frmModemy.h"
#include "transmission/formy/frmPliki.h"
#include "transmission/formy/frmSkryptWyciagi.h"
#include "transmission/formy/frmWybormedium.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <iostream>
#include <memory>

using namespace klient;
using namespace klient::test;

namespace przejscie_enterem {

struct Okno {
    const char* nazwa;                                   // the form's object name
    std::function<std::unique_ptr<QDialog>()> utworz;    // none: the walk is not tried, `dlaczego` says why
    const char* dlaczego = nullptr;                      // why not, or the window's other rule and its reason
    QList<std::pair<const char*, QString>> wpisz = {};   // fields filled first, so that their checks pass
    std::function<void(QDialog&)> przygotuj = {};        // brings the form where it edits (an edit begun)
    const char* od = nullptr;                            // the first field, where the form opens elsewhere
};

// The name a control goes by in the walk: its own, or its box's (the line of a spin box); an
// option of a group of options goes by its group's, the group being one stop (Tab enters it
// at the option it was last in, its first at the start; Enter at its chosen one).
QString nazwa(const QWidget* w) {
    if (const auto* r = qobject_cast<const QRadioButton*>(w); r && r->autoExclusive() && r->parentWidget() &&
                                                            !r->parentWidget()->objectName().isEmpty())
        return r->parentWidget()->objectName();
    for (; w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) return w->objectName();
    return QStringLiteral("-");
}

bool przycisk(const QWidget* w) { return qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w); }

class PrzejscieEnteremTest : public BazaEdytoraTest {
protected:
    void SetUp() override {
        BazaEdytoraTest::SetUp();
        wybory.wybierzKontrahenta = [] { return std::optional<QVariantMap>(); };
        operatorZPrawami(2, {2, 6});   // counterparties edited too
        // Forms opened by a form under the walk are cancelled; their names are kept.
        formy::ustawObslugeModalna([this](QDialog& d) {
            otwarte << d.objectName();
            return int(QDialog::Rejected);
        });
    }
    void TearDown() override {
        formy::ustawObslugeModalna({});
        if (widok.otwarty()) widok.Close();
        BazaEdytoraTest::TearDown();
    }

    void pokaz(QDialog& d) {
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d)) << d.objectName().toStdString();
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }

    // The fields Tab visits from `start` round to it again (the buttons passed over), and
    // where a field kept the focus (its check refused it).
    QStringList tabem(QDialog& d, QWidget* start, QString& stoi) {
        QStringList pola;
        start->setFocus(Qt::TabFocusReason);
        QWidget* byl = start;
        int wMiejscu = 0;
        for (int i = 0; i < 200; ++i) {
            QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
            QWidget* w = d.focusWidget();
            if (!d.isVisible() || (w == start && byl != start)) break;
            // Tab goes through the parts of a date before it leaves it.
            if (w == byl && ++wMiejscu < 4) continue;
            if (w == byl) {
                stoi = nazwa(w);
                break;
            }
            wMiejscu = 0;
            if (!przycisk(w)) pola << nazwa(w);
            byl = w;
        }
        return pola;
    }

    // The fields Enter visits from `start`, and the button Enter pressed at the end.
    QStringList enterem(QDialog& d, QWidget* start, int ile, QString& nacisniety) {
        QStringList pola;
        QList<QMetaObject::Connection> polaczenia;
        for (QPushButton* b : d.findChildren<QPushButton*>())
            polaczenia << QObject::connect(b, &QPushButton::pressed, [&nacisniety, b] {
                if (nacisniety.isEmpty()) nacisniety = nazwa(b) + (b->isDefault() ? QString() : QStringLiteral(" (not the default)"));
            });
        start->setFocus(Qt::TabFocusReason);
        QWidget* byl = start;
        for (int i = 0; i <= ile + 1 && nacisniety.isEmpty() && d.isVisible(); ++i) {
            // A list takes Enter as its own (a folder opens): the operator leaves it by Tab.
            const bool lista = qobject_cast<QAbstractItemView*>(d.focusWidget());
            QTest::keyClick(d.focusWidget(), lista ? Qt::Key_Tab : Qt::Key_Return);
            QApplication::processEvents();
            // So does a box that keeps its lines (Enter starts a new one).
            if (d.focusWidget() == byl && qobject_cast<QPlainTextEdit*>(d.focusWidget())) {
                QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
                QApplication::processEvents();
            }
            for (int j = 0; lista && j < 50 && przycisk(d.focusWidget()); ++j) QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
            QWidget* w = d.focusWidget();
            if (lista && w == start) break;
            if (!nacisniety.isEmpty() || !d.isVisible() || w == byl) break;
            pola << nazwa(w);
            byl = w;
        }
        for (const auto& p : polaczenia) QObject::disconnect(p);
        return pola;
    }

    // Tab and Enter from the form's first field (the focus as it opens); `strona`: the tab
    // of a tabbed dialog.
    void przejdz(QDialog& d, const Okno& o, const QString& strona = QString()) {
        const std::string gdzie = o.nazwa + (strona.isEmpty() ? std::string() : " / " + strona.toStdString());
        for (const auto& [pole, tekst] : o.wpisz) {
            auto* w = d.findChild<QWidget*>(QLatin1String(pole));
            ASSERT_NE(w, nullptr) << gdzie << ": " << pole;
            if (auto* l = qobject_cast<QLineEdit*>(w)) l->setText(tekst);
            else if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentText(tekst);
        }
        QWidget* start = o.od ? d.findChild<QWidget*>(QLatin1String(o.od)) : d.focusWidget();
        ASSERT_NE(start, nullptr) << gdzie << ": no focus as the form opens";
        ASSERT_FALSE(przycisk(start)) << gdzie << ": opens on the button " << nazwa(start).toStdString();
        QString stoi;
        const QStringList tab = tabem(d, start, stoi);
        EXPECT_TRUE(stoi.isEmpty()) << gdzie << ": Tab stays in " << stoi.toStdString();
        QString nacisniety;
        const QString domyslny = nazwaDomyslnego(d);
        const QStringList enter = enterem(d, start, int(tab.size()), nacisniety);
        EXPECT_EQ(enter, tab) << gdzie << " from " << nazwa(start).toStdString();
        EXPECT_EQ(nacisniety, domyslny) << gdzie << ": Enter after the last field " << enter.join(' ').toStdString();
        wynik << QString::fromStdString(gdzie) + QStringLiteral(": ") + nazwa(start) + QLatin1Char(' ') + tab.join(QLatin1Char(' '));
    }

    static QString nazwaDomyslnego(QDialog& d) {
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->isDefault() && b->isVisibleTo(&d)) return nazwa(b);
        return QStringLiteral("(no default button)");
    }

    // Every form of the program, each made afresh by its row.
    std::vector<Okno> wszystkie() {
        const auto nowy = [this](int rodzaj) {
            nowyWiersz(rodzaj);
            G().EdycjaAnulowana = false;
        };
        G().TrybWyboru = false;
        const auto szukanie = [this](bool identyfikator) {
            for (const char* imie : {"JAN", "ZOFIA"})
                wstaw(QStringLiteral("Kontrahenci"),
                      {{"Identyfikator", imie}, {"Bank_2", imie}, {"Nazwa_1", QLatin1String(imie) + " NOWAK"}, {"Typ", 0}});
            db::Recordset& rs = db::Env().rsdatKontrahenci();
            if (rs.otwarty()) rs.Close();
            db::Env().datKontrahenci(QStringLiteral("0"));
            return std::make_unique<kontrahenci::frmSzukajKontrahenta>(rs, identyfikator);
        };
        const auto operacjaWidok = [this](rachunki::frmEdycjaOperacji::Rodzaj rodzaj) {
            if (widok.otwarty()) widok.Close();
            widok.Open(baza(), rodzaj == rachunki::frmEdycjaOperacji::Rodzaj::Ksiegowana ? QStringLiteral("SELECT * FROM Wyciagi")
                                                                                     : QStringLiteral("SELECT * FROM Biezace"));
            return std::make_unique<rachunki::frmEdycjaOperacji>(rodzaj, widok);
        };
        const auto edycja = [](const char* przycisk) {
            return [przycisk](QDialog& d) {
                d.findChild<QPushButton*>(QLatin1String(przycisk))->click();
                QApplication::processEvents();
            };
        };
        return {
            // The editors.
            {"frmPrzelew", [=, this] { nowy(rodzajNowego::Przelew); return std::make_unique<frmPrzelew>(rs, wybory); }, "a transfer editor: Enter checks each box of the bank's form as it leaves it (accounts, amount, VAT, NIP, invoice) and a full title line flows on into the next (tests/transfers)"},
            {"frmPrzelewSplitPayment",
             [=, this] { nowy(rodzajNowego::SplitPayment); return std::make_unique<frmPrzelewSplitPayment>(rs, wybory); }, "a transfer editor: Enter checks each box of the bank's form as it leaves it (accounts, amount, VAT, NIP, invoice) and a full title line flows on into the next (tests/transfers)"},
            {"frmPrzelewUS", [=, this] { nowy(rodzajNowego::UrzadSkarbowy); return std::make_unique<frmPrzelewUS>(rs, wybory); }, "a transfer editor: Enter checks each box of the bank's form as it leaves it (accounts, amount, VAT, NIP, invoice) and a full title line flows on into the next (tests/transfers)"},
            {"frmZlecenieOkresowe",
             [=, this] { nowy(rodzajNowego::ZlecenieOkresowe); return std::make_unique<zlecenia::frmZlecenieOkresowe>(rs, wybory); },
             nullptr},
            // Open in the amount, after the counterparty was chosen; walked from their first field.
            {"frmAutowyplata", [=, this] { nowy(rodzajNowego::Autowyplata); return std::make_unique<zlecenia::frmAutowyplata>(rs, wybory); },
             nullptr, {{"Text1", QStringLiteral("JAN")}, {"Text2", QStringLiteral("KOWALSKI")}, {"txtPesel", QStringLiteral("44051401359")}},
             {}, "Text1"},
            // An offer and the client's own number among the bank's clients, which the client box takes.
            {"frmNowaLokata", [=, this] {
                 wstaw(QStringLiteral("Typy_lokat"), {{"Numer", 3}, {"Konto", "1"}, {"Subkonto", "1"}, {"Opis", "Lokata 3M"}});
                 G().NumerKlienta = 12345;
                 wstaw(QStringLiteral("Alias"), {{"Numer", "12345"}});
                 nowy(rodzajNowego::Lokata);
                 return std::make_unique<zlecenia::frmNowaLokata>(rs);
             }},
            // A new order in the list of orders to send asks which of the operator's accounts to
            // debit (the first is chosen) and for a counterparty (none): a cancelled choice of the
            // account closes the editor.
            {"frmZlecenie", [=, this] {
                 G().NowyRekord = true;
                 G().EdycjaAnulowana = false;
                 auto& kolejka = db::Env().rsdatZlecenia();
                 if (kolejka.otwarty()) kolejka.Close();
                 kolejka.Open(baza(), QStringLiteral("SELECT Zlecenia.* FROM Zlecenia WHERE (Numer_transmisji < 1) ORDER BY Numer_przelewu"));
                 zlecenia::OknaEdytora okna;
                 okna.wyborRachunku = [](QWidget*) { G().WybranyRachunek = klient::test::RachunekWN; };
                 okna.wyborKontrahenta = [](QWidget*, const QString&) { return std::optional<QVariantMap>(); };
                 return std::make_unique<zlecenia::frmZlecenie>(baza(), kolejka, nullptr, okna);
             },
             nullptr},
            // Opens in the amount; walked from the kind of commission before it.
            {"frmProwizja", [] { return std::make_unique<zlecenia::frmProwizja>(Kwota::zGroszy(100000)); }, nullptr, {}, {},
             "rbKwotowa"},
            // The counterparty windows over their shared sets, as their commands open them, walked in a new row.
            {"frmKontrahenci",
             [] {
                 db::Env().datKontrahenci(QStringLiteral("0"));
                 return std::make_unique<kontrahenci::frmKontrahenci>();
             },
             nullptr, {{"txtNumerBanku", QStringLiteral("10501012")}}, edycja("cmdAdd")},
            {"frmZagraniczniKontrahenci",
             [] {
                 db::Env().rsdatKontrahenci().Close();
                 db::Env().datKontrahenci(QStringLiteral("2"));
                 return std::make_unique<kontrahenci::frmZagraniczniKontrahenci>();
             },
             nullptr, {}, edycja("cmdAdd")},
            {"frmUrzadSkarbowy",
             [] {
                 if (!db::Env().rsdatUS().otwarty()) db::Env().datUS();
                 return std::make_unique<kontrahenci::frmUrzadSkarbowy>();
             },
             nullptr, {}, edycja("cmdAdd")},
            {"frmDaneOperatora", [=, this] { return std::make_unique<autoryzacja::frmDaneOperatora>(baza(), std::nullopt); }},
            {"frmDaneOsobyAutoryzujacej", [=, this] { return std::make_unique<autoryzacja::frmDaneOsobyAutoryzujacej>(baza(), 3, true); }},
            // The dialogs.
            {"frmDaneBanku", [] { return std::make_unique<formy::frmDaneBanku>(); }},
            {"frmLogin", [] { return std::make_unique<shell::frmLogin>(); }},
            {"frmOptions", [] { return std::make_unique<shell::frmOptions>(); }, nullptr, {{"txtCzasRedukcji", QStringLiteral("0")}}},
            {"frmKluczeRSA", [] { return std::make_unique<autoryzacja::frmKluczeRSA>(); }, nullptr,
             {{"txtOld", QStringLiteral("0123ABCD")}, {"txtNew", QStringLiteral("89ABCDEF")}, {"txtNew2", QStringLiteral("89ABCDEF")}}},
            // The operator signed in has a password the old one's box is given (its check passes).
            {"frmZmianaHaslaOperatora",
             [=, this] {
                 sql(QStringLiteral("UPDATE Hasla SET Haslo = ? WHERE Numer = ?"),
                     {ZakodujHaslo(QStringLiteral("Stare123")), G().NumerOperatora});
                 return std::make_unique<autoryzacja::frmZmianaHaslaOperatora>(baza());
             },
             nullptr,
             {{"txtHaslo", QStringLiteral("Stare123")}, {"txtNowe", QStringLiteral("Nowe1234")}, {"txtNowe2", QStringLiteral("Nowe1234")}}},
            {"frmZmianaHaslaAutoryzacji", [=, this] { return std::make_unique<autoryzacja::frmZmianaHaslaAutoryzacji>(baza(), 3, true); }},
            {"frmPinAutoryzacji", [=, this] { return std::make_unique<autoryzacja::frmPinAutoryzacji>(baza(), 3); }},
            {"frmPinRSA", [] { return std::make_unique<autoryzacja::frmPinRSA>(); }},
            {"frmPytanie", [] { return std::make_unique<formy::frmPytanie>(); }},
            {"frmDajTekst", [] { return std::make_unique<formy::frmDajTekst>(); }},
            {"frmPodajDate", [] { return std::make_unique<formy::frmPodajDate>(); }},
            {"frmPodajZakresDat", [] { return std::make_unique<formy::frmPodajZakresDat>(); }},
            {"frmWybierzKatalog", [] { return std::make_unique<formy::frmWybierzKatalog>(); }},
            {"frmWyborTypuPrzelewu", [] { return std::make_unique<przelewy::frmWyborTypuPrzelewu>(); }},
            {"frmDomyslnyTytulPrzelewu", [] { return std::make_unique<przelewy::frmDomyslnyTytulPrzelewu>(); }},
            {"frmIleDrukowacPrzelewow", [] { return std::make_unique<przelewy::frmIleDrukowacPrzelewow>(true, 1); }},
            {"frmNazwaPaczki", [] { return std::make_unique<przelewy::frmNazwaPaczki>(przelewy::OknaListy{}); }},
            // The searches over the shared set of domestic counterparties, as the counterparty
            // window opens them on a set that is not empty.
            {"frmSzukajKontrahenta", [=] { return szukanie(false); }},
            {"frmSzukajIdentyfikatorKontrahenta", [=] { return szukanie(true); }},
            {"frmCSV", [] { return std::make_unique<kontrahenci::frmCSV>(); }},
            {"frmNumerMiesiaca", [this] { return std::make_unique<wyciagi::frmNumerMiesiaca>(miesiac, rok); }},
            {"frmNumerWyciagu", [] { return std::make_unique<wyciagi::frmNumerWyciagu>(); }},
            {"frmDefinicjaWyci1agu", [] { return std::make_unique<wyciagi::frmDefinicjaWyci1agu>(); }, "its one field keeps its lines (Enter starts a new one); no default button"},
            {"frmSIMPAll", [] { return std::make_unique<wyciagi::frmSIMPAll>(QStringLiteral("SIMP")); }, "no default button on purpose: the batch of files is written only by OK itself"},
            {"frmRedukcja", [] { return std::make_unique<db::frmRedukcja>(db::DoDziennikaFn{}); }, "no default button on purpose: the reduction deletes old records and starts only by OK itself"},
            {"frmTekst", [=, this] { return std::make_unique<poczta::frmTekst>(baza()); }, "the mail text keeps its lines (Enter starts a new one); no default button"},
            {"frmAutoryzujPoczte", [=, this] { return std::make_unique<poczta::frmAutoryzujPoczte>(baza()); }, "a list of the mail to sign: Enter on a row"},
            {"frmSkryptWyciagi", [] { return std::make_unique<transmisja::frmSkryptWyciagi>(); }, "a list of the accounts and their periods: Enter on a row, OK by its key"},
            {"frmWybormedium", [] { return std::make_unique<transmisja::frmWybormedium>(); }, "a choice between two buttons (TCP, modem): no fields"},
            {"frmModemy", [] { return std::make_unique<transmisja::frmModemy>(); }, "a list of modems: Enter on a row chooses it"},
            {"frmPliki", [] { return std::make_unique<transmisja::frmPliki>(); }, "a list of the files to send: Enter on a row"},
            {"frmRachunkiWybierz", [] { return std::make_unique<rachunki::frmRachunkiWybierz>(); }, "a list: Enter on a row ticks the account"},
            // Not walked.
            {"frmListaPrzelewow", {}, "a list window: Enter and Space on a row (KlawiaturaSiatekTest)"},
            {"frmListaZlecen", {}, "a list window: Enter and Space on a row (KlawiaturaSiatekTest)"},
            {"frmListaRachunkow", {}, "a list window: Enter and Space on a row (KlawiaturaSiatekTest)"},
            {"frmHistoriaRachunku", {}, "a list window: Enter and Space on a row (KlawiaturaSiatekTest)"},
            {"frmBiezace", {}, "a list window: Enter and Space on a row (KlawiaturaSiatekTest)"},
            {"frmListaOperatorow", {}, "a list window: Enter and Space on a row (KlawiaturaSiatekTest)"},
            {"frmAutoryzacje", {}, "a list window: Enter and Space on a row (KlawiaturaSiatekTest)"},
            {"frmDostepneAutoryzacje", {}, "a list window: Enter and Space on a row (KlawiaturaSiatekTest)"},
            {"frmTransmisjeArchiwalne", {}, "a list window: Enter and Space on a row (KlawiaturaSiatekTest)"},
            {"frmRachunkiKontrolowane", {}, "a list window: Enter on a row chooses it (KlawiaturaSiatekTest)"},
            {"frmBazaBankow", {}, "a list window without fields (KlawiaturaSiatekTest)"},
            {"frmDziennik", {}, "a list window without fields (KlawiaturaSiatekTest)"},
            {"frmFormularzeUS", {}, "a list window without fields (KlawiaturaSiatekTest)"},
            {"frmListaKursowWalut", {}, "a list window without fields (KlawiaturaSiatekTest)"},
            {"frmWykazWzorcow", {}, "a list window: Enter shows the pattern's transfers"},
            {"frmPrzelewyWzorcowe", {}, "a list window: Enter edits the row"},
            {"frmListaPaczek", {}, "a list window: Enter opens the package"},
            {"frmListaZlecenOkresowych", {}, "a list window: Enter on a row"},
            {"frmPodsumowanieProwizji", {}, "a list window without fields"},
            {"frmOperatorzyRachunku", {}, "a list window: Enter on a row ticks the operator"},
            {"frmWybierzOperatora", {}, "a chooser: Enter on a row chooses it"},
            {"frmWyborRachunkuWN", {}, "a chooser: Enter on a row chooses the account"},
            {"frmSzczegolyPrzelewu", {}, "a list of a bulk transfer's items: Enter on a row"},
            // The operation views over an operation of the history and a current one.
            {"frmEdycjaHistoriiRachunku", [=, this] { return operacjaWidok(rachunki::frmEdycjaOperacji::Rodzaj::Ksiegowana); },
             "an operation shown read only: no fields; Enter and Escape close it (AnOperationViewClosesByEnterAndEscape)"},
            {"frmEdycjaBiezacych", [=, this] { return operacjaWidok(rachunki::frmEdycjaOperacji::Rodzaj::Biezaca); },
             "an operation shown read only: no fields; Enter and Escape close it (AnOperationViewClosesByEnterAndEscape)"},
            // An account's card over the operator's accounts, its edit begun by Modyfikuj
            // (right 21): walked from its first field, the identifier above the descriptions.
            {"frmRachunek",
             [=, this] {
                 sql(QStringLiteral("UPDATE Hasla SET Prawo21 = 1 WHERE Numer = ?"), {G().NumerOperatora});
                 db::Recordset& r = db::Env().rsdatRachunki();
                 if (r.otwarty()) r.Close();
                 db::Env().datRachunki(QString::number(G().NumerOperatora));
                 return std::make_unique<rachunki::frmRachunek>();
             },
             nullptr, {}, edycja("cmdModyfikuj"), "txtIdentyfikator"},
            // The signing window over the transfers to send, one signer in the installation:
            // the list of signers (Enter presses OK there; the walk leaves it by Tab), the kind
            // of signing, the fast mode, OK (the PIN it asks for is cancelled).
            {"frmAutoryzujPrzelewy",
             [=, this] {
                 G().TypAutoryzacji = 1;
                 G().TrwaAutoryzacja = false;
                 wstaw(QStringLiteral("Autoryzacje"), {{"Numer", 3}, {"Nazwa", "Anna"}, {"NrRach", 0}, {"Typx", "12343"}});
                 return std::make_unique<autoryzacja::frmAutoryzujPrzelewy>(baza(), rs, 1, true,
                                                                           [](db::Recordset&, int) { return QString(); });
             }},
            {"frmTransmisja", {}, "the session window: no fields, only its progress and Anuluj"},
            {"frmCzekajNaTcp", {}, "a wait for the line: no fields, only Anuluj"},
            {"frmAbout", {}, "no fields: Enter closes it"},
            {"frmAdmin", {}, "the emergency console: Enter in the code moves on to the statement, whose text keeps its lines; no default button, a statement runs only by OK"},
            {"frmSplash", {}, "the start-up picture: no controls"},
            {"frmMain", {}, "the main window: menus and a toolbar, no fields"},
        };
    }

    int miesiac = 3, rok = 2026;
    // The row of the form `nazwa`.
    Okno okno(const char* nazwa) {
        for (Okno& o : wszystkie())
            if (qstrcmp(o.nazwa, nazwa) == 0) return o;
        ADD_FAILURE() << nazwa;
        return {};
    }

    QStringList otwarte, wynik;
    db::Recordset widok;   // the set an operation view shows
};

TEST_F(PrzejscieEnteremTest, EnterVisitsWhatTabVisitsThenPressesTheDefaultButton) {
    for (const Okno& o : wszystkie()) {
        if (!o.utworz) continue;
        SCOPED_TRACE(o.nazwa);
        std::unique_ptr<QDialog> d = o.utworz();
        ASSERT_EQ(d->objectName(), QLatin1String(o.nazwa));
        if (o.dlaczego) continue;   // made, not walked
        pokaz(*d);
        EXPECT_TRUE(d->screen()->geometry().size() == QSize(1024, 768));
        if (o.przygotuj) o.przygotuj(*d);
        if (auto* strony = d->findChild<QTabBar*>(); strony && d->findChild<QTabBar*>()->parentWidget() == d.get()) {
            // A tabbed dialog: each page is walked from its tab; the last field of the page
            // shown is its last one (only the buttons follow it in the Tab order).
            for (int i = 0; i < strony->count(); ++i) {
                if (!d->isVisible()) pokaz(*d);
                strony->setCurrentIndex(i);
                strony->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                przejdz(*d, o, strony->tabText(i));
            }
        } else {
            przejdz(*d, o);
        }
        if (d->isVisible()) d->reject();
    }
    for (const QString& w : wynik) std::cout << w.toStdString() << '\n';
}

// The control a window opens in draws its focus before any key is pressed (an option, a
// check box or a list box as much as a text box): the operator sees where typing goes.
TEST_F(PrzejscieEnteremTest, TheFieldAWindowOpensInShowsItsFocus) {
    for (const Okno& o : wszystkie()) {
        if (!o.utworz || o.dlaczego) continue;
        SCOPED_TRACE(o.nazwa);
        std::unique_ptr<QDialog> d = o.utworz();
        pokaz(*d);
        if (o.przygotuj) o.przygotuj(*d);
        QWidget* w = d->focusWidget();
        ASSERT_NE(w, nullptr);
        const QImage zFokusem = w->grab().toImage();
        w->clearFocus();
        EXPECT_NE(w->grab().toImage(), zFokusem) << nazwa(w).toStdString() << " shows no focus";
        d->reject();
    }
}

// Tab goes as the form is laid out where a control made after its neighbours stands between
// them: a document's type before its number, a check box before the line below it, the key's
// number after the confirmation of its password; a column of boxes before the rows below it,
// one group of lines before the group beside it.
TEST_F(PrzejscieEnteremTest, TabFollowsTheLayout) {
    struct Przypadek {
        const char* okno;
        QStringList kolejno;   // the fields Tab visits one after another from the first
    };
    const Przypadek przypadki[] = {
        {"frmDaneOsobyAutoryzujacej", {"Text3", "Combo1", QStringLiteral("txtDowód"), "txtDyskietka"}},
        {"frmUrzadSkarbowy", {"txtRachunek", "cboDokument", "txt2Dokument"}},
        {"frmKontrahenci", {"txtZrodlo", "chkSprzeciw", "Text2"}},
        {"frmKluczeRSA", {"txtNew", "txtNew2", "txtNumer"}},
        {"frmRachunek", {"txtRata", "txtKodUS", "txtVAT", "txtSaldoBiezace"}},
        {"frmRachunek", {"txtMoj3", "txtMoj4", "txtOpis1"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.okno);
        const Okno o = okno(p.okno);
        std::unique_ptr<QDialog> d = o.utworz();
        pokaz(*d);
        if (o.przygotuj) o.przygotuj(*d);
        auto* w = d->findChild<QWidget*>(p.kolejno.first());
        ASSERT_NE(w, nullptr);
        w->setFocus(Qt::TabFocusReason);
        QStringList kolejno{nazwa(d->focusWidget())};
        while (kolejno.size() < p.kolejno.size()) {
            QTest::keyClick(d->focusWidget(), Qt::Key_Tab);
            if (!przycisk(d->focusWidget())) kolejno << nazwa(d->focusWidget());
        }
        EXPECT_EQ(kolejno, p.kolejno);
        d->reject();
    }
}

// The operation views have no fields (every box is read only): Enter, wherever the focus
// stands as the view opens, and Escape close it.
TEST_F(PrzejscieEnteremTest, AnOperationViewClosesByEnterAndEscape) {
    for (const char* nazwa : {"frmEdycjaHistoriiRachunku", "frmEdycjaBiezacych"})
        for (const Qt::Key klawisz : {Qt::Key_Return, Qt::Key_Escape}) {
            SCOPED_TRACE(std::string(nazwa) + (klawisz == Qt::Key_Return ? " Enter" : " Escape"));
            std::unique_ptr<QDialog> d = okno(nazwa).utworz();
            pokaz(*d);
            ASSERT_NE(d->focusWidget(), nullptr);
            QTest::keyClick(d->focusWidget(), klawisz);
            EXPECT_FALSE(d->isVisible());
        }
}

} // namespace przejscie_enterem
