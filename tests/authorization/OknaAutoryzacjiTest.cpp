// The windows driven from the keyboard: the signing dialog with the PIN prompt, the operator
// editor, the RSA keys, and the forced password change at login.
#include "../lorq32/Wspolne.h"
#include "../shell/OknaShell.h"
#include "TekstCaly.h"
#include "authorization/PinAutoryzacji.h"
#include "authorization/PlikPin.h"
#include "authorization/ZestawyWzorcow.h"
#include "authorization/formy/frmAutoryzujPrzelewy.h"
#include "authorization/formy/frmDaneOperatora.h"
#include "authorization/formy/frmKluczeRSA.h"
#include "authorization/formy/frmPinAutoryzacji.h"
#include "authorization/formy/frmPinRSA.h"
#include "authorization/formy/Polecenia.h"
#include "authorization/formy/frmAutoryzacje.h"
#include "authorization/formy/frmDaneOsobyAutoryzujacej.h"
#include "authorization/formy/frmWybierzOperatora.h"
#include "authorization/formy/frmZmianaHaslaAutoryzacji.h"
#include "authorization/formy/frmZmianaHaslaOperatora.h"
#include "common/Hasla.h"
#include "db/PunktPrzerwania.h"
#include "db/Recordset.h"
#include "shell/formy/Logowanie.h"
#include "transfers/Blokada.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>

using namespace klient;
using namespace klient::autoryzacja;
using namespace klient::test;

namespace {

class OknaAutoryzacjiTest : public OknaShellTest {
protected:
    void SetUp() override {
        OknaShellTest::SetUp();
        G().TypAutoryzacji = 1;
        G().NumerKlienta = 13;
    }
    void TearDown() override {
        shell::ustawZmianeHasla({});
        OknaShellTest::TearDown();
    }
    void osoba(int numer, const QString& nazwa, int kombinacja) {
        QVariantMap w{{"Numer", numer}, {"Nazwa", nazwa}, {"NrRach", 0}, {"Typx", QStringLiteral("1234%1").arg(numer)}};
        for (int k = 1; k <= 20; ++k) w.insert(QStringLiteral("K%1").arg(k), k == kombinacja);
        WstawWiersz(baza(), QStringLiteral("Autoryzacje"), w);
    }
    void przelew(int numer) {
        WstawWiersz(baza(), QStringLiteral("Przelewy"),
              {{"Numer_przelewu", numer}, {"Rachunek_nadawcy", "11102010260000042270201111"},
               {"Rachunek_odbiorcy", "22105010120000000000000001"}, {"Kwota", 10000 * numer}, {"Zus", " "},
               {"Wyslij", true}, {"Autoryzacje", "  /  "}});
    }
    static void pisz(QWidget* w, const QString& tekst) { QTest::keyClicks(w, tekst); }
    static void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
    template <class T> static T* kontrolka(QWidget& okno, const char* nazwa) {
        auto* k = okno.findChild<T*>(QLatin1String(nazwa));
        EXPECT_NE(k, nullptr) << nazwa;
        return k;
    }
};

} // namespace

TEST_F(OknaAutoryzacjiTest, PodpisPrzelewowZKlawiatury) {
    osoba(3, QStringLiteral("Anna"), 1);
    osoba(5, QStringLiteral("Bogdan"), 2);
    UstawPinOsoby(baza(), 3, QStringLiteral("4321"), false);
    przelew(1);
    przelew(2);
    db::Recordset lista;
    lista.Open(baza(), QStringLiteral("SELECT * FROM Przelewy ORDER BY Numer_przelewu"));

    modalne.potem([](QDialog& d) {   // the signing dialog: the first person, the marked rows
        EXPECT_TRUE(G().TrwaAutoryzacja);
        auto* opcja = kontrolka<QRadioButton>(d, "Opt(1)");
        EXPECT_TRUE(opcja->isChecked());
        opcja->setFocus();
        // Enter walks on from the option to the last field, where it presses OK.
        for (int i = 0; i < 10 && d.isVisible() && d.focusWidget(); ++i) enter(d.focusWidget());
    });
    modalne.potem([this](QDialog& d) {   // the PIN prompt: a wrong PIN, then the right one
        auto* pin = kontrolka<QLineEdit>(d, "txtPIN");
        pisz(pin, QStringLiteral("12345678"));
        EXPECT_EQ(pin->text(), QStringLiteral("1234567"));   // at most 7 characters
        enter(pin);
        EXPECT_EQ(dialogi->teksty().last(), QStringLiteral("Zły PIN"));
        EXPECT_EQ(pin->selectedText(), pin->text());
        pisz(pin, QStringLiteral("4321"));
        enter(pin);
    });
    EXPECT_EQ(PodpiszPrzelewy(nullptr, baza(), lista, 1), 2);
    EXPECT_EQ(modalne.pokazane, (QStringList{QStringLiteral("frmAutoryzujPrzelewy"), QStringLiteral("frmPinAutoryzacji")}));
    EXPECT_FALSE(G().TrwaAutoryzacja);
    EXPECT_TRUE(dialogi->teksty().last().startsWith(QStringLiteral("Dyspozycji podpisano 2\n\nPamiętaj:")));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Autoryzacje = '03/  ' AND Podpis_1 LIKE '03%'")), 2);
    EXPECT_EQ(QSettings().value(QStringLiteral("Settings/Autoryzacja 1")).toInt(), 3);

    // Escape in the prompt leaves everything unsigned in slot 2.
    modalne.potem([](QDialog& d) {
        enter(kontrolka<QPushButton>(d, "cmdOK"));
        EXPECT_TRUE(d.isVisible());   // back for another choice
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    modalne.potem([](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_EQ(PodpiszPrzelewy(nullptr, baza(), lista, 2), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Podpis_2 IS NOT NULL AND Podpis_2 <> ''")), 0);
}

// Signing while another terminal's mail editor holds the transmission lock for its save
// (its lock file says so): the one notice says that a mail is being saved there, nothing
// says that a transmission runs, and nothing is signed.
TEST_F(OknaAutoryzacjiTest, PodpisPrzelewowWCzasieZapisuPocztyNaInnymKomputerze) {
    osoba(3, QStringLiteral("Anna"), 1);
    UstawPinOsoby(baza(), 3, QStringLiteral("4321"), false);
    przelew(1);
    db::Recordset lista;
    lista.Open(baza(), QStringLiteral("SELECT * FROM Przelewy ORDER BY Numer_przelewu"));
    QFile blokada(przelewy::PlikBlokady());
    ASSERT_TRUE(blokada.open(QIODevice::ReadWrite | QIODevice::Truncate));
    ASSERT_EQ(blokada.write("POCZTA\r\n"), 8);
    ASSERT_TRUE(blokada.flush());
    ASSERT_EQ(::flock(blokada.handle(), LOCK_EX | LOCK_NB), 0);
    modalne.potem([](QDialog& d) { enter(kontrolka<QPushButton>(d, "cmdOK")); });
    modalne.potem([](QDialog& d) {
        auto* pin = kontrolka<QLineEdit>(d, "txtPIN");
        pisz(pin, QStringLiteral("4321"));
        enter(pin);
    });
    EXPECT_EQ(PodpiszPrzelewy(nullptr, baza(), lista, 1), 0);
    const QStringList teksty = dialogi->teksty();
    EXPECT_TRUE(teksty.contains(QStringLiteral("Uwaga: w tej chwili na innym komputerze zapisywana jest poczta do banku. "
                                               "Spróbuj ponownie za chwilę.")))
        << teksty.join(u'|').toStdString();
    EXPECT_FALSE(teksty.contains(QStringLiteral("Uwaga w tej chwili trwa transmisja"))) << teksty.join(u'|').toStdString();
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Podpis_1 IS NOT NULL AND Podpis_1 <> ''")), 0);
    QFile::remove(przelewy::PlikBlokady());
}

TEST_F(OknaAutoryzacjiTest, EdytorOperatoraZKlawiatury) {
    WstawWiersz(baza(), QStringLiteral("Rachunki"), {{"Rachunek", "11102010260000042270201111"}, {"NrRach", 1}, {"Identyfikator", "R1"}});
    dodajOperatora(1, QStringLiteral("nadzorca"));
    frmDaneOperatora d(baza(), std::nullopt);
    d.show();
    EXPECT_TRUE(d.edycja());
    EXPECT_EQ(kontrolka<QLineEdit>(d, "txtNumer")->text(), QStringLiteral("2"));
    EXPECT_EQ(d.focusWidget(), kontrolka<QLineEdit>(d, "txtOperator"));
    pisz(d.focusWidget(), QStringLiteral("jan"));
    QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
    pisz(d.focusWidget(), QStringLiteral("Jan Kowalski"));
    kontrolka<QCheckBox>(d, "chkFields(0)")->setFocus();
    QTest::keyClick(d.focusWidget(), Qt::Key_Space);
    pisz(kontrolka<QLineEdit>(d, "txtHaslo1"), QStringLiteral("Tajne123"));
    pisz(kontrolka<QLineEdit>(d, "txtHaslo2"), QStringLiteral("tajne123"));
    dialogi->odpowiedzi = {Odpowiedz::Tak, Odpowiedz::OK, Odpowiedz::Tak};
    auto* zapisz = kontrolka<QPushButton>(d, "cmdUpdate");
    zapisz->setFocus();
    enter(zapisz);
    EXPECT_EQ(dialogi->teksty().last(), QStringLiteral("Hasła niezgodne !"));
    EXPECT_TRUE(d.edycja());
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Hasla")), 1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM RachunkiDostepne")), 0);
    EXPECT_EQ(d.focusWidget(), kontrolka<QLineEdit>(d, "txtHaslo1"));

    kontrolka<QLineEdit>(d, "txtHaslo2")->clear();
    pisz(kontrolka<QLineEdit>(d, "txtHaslo2"), QStringLiteral("Tajne123"));
    zapisz->setFocus();
    enter(zapisz);
    EXPECT_FALSE(d.edycja());
    EXPECT_EQ(tekst(QStringLiteral("SELECT Operator FROM Hasla WHERE Numer = 2")).trimmed(), QStringLiteral("jan"));
    EXPECT_EQ(liczba(QStringLiteral("SELECT Prawo1 FROM Hasla WHERE Numer = 2")), 1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM RachunkiDostepne WHERE Numer = 2")), 1);
    EXPECT_TRUE(SprawdzHaslo(QStringLiteral("Tajne123"), tekst(QStringLiteral("SELECT Haslo FROM Hasla WHERE Numer = 2"))));
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
}

// Two administrators edit one operator: while this editor is open, another terminal grants
// the operator a right. This editor's save is refused as the other editors refuse a row
// changed by another user, writes nothing and stays open with what was typed; "&Anuluj"
// shows the row as the other terminal left it, and the edit made again keeps both rights.
TEST_F(OknaAutoryzacjiTest, EdytorOperatoraZmienionegoNaInnymTerminalu) {
    dodajOperatora(1, QStringLiteral("nadzorca"));
    dodajOperatora(2, QStringLiteral("jan"));
    db::Polaczenie druga;
    druga.otworz(db::Env().sciezkaBazy(), kluczTestowy());
    const auto prawa = [&] {
        return tekst(QStringLiteral("SELECT Prawo6 || Prawo9 || Prawo12 FROM Hasla WHERE Numer = 2"));
    };
    frmDaneOperatora d(baza(), 2);
    d.show();
    enter(kontrolka<QPushButton>(d, "cmdEdit"));
    auto* prawo12 = kontrolka<QCheckBox>(d, "chkFields(11)");
    prawo12->setFocus();
    QTest::keyClick(prawo12, Qt::Key_Space);
    db::ustawAkcjePunktu("operator-przed-zapisem", [&] {
        db::ustawAkcjePunktu("operator-przed-zapisem", nullptr);
        const Operator przed = *CzytajOperatora(druga, 2);
        Operator o = przed;
        o.prawa[8] = true;
        ASSERT_TRUE(ZapiszOperatora(druga, o, &przed, QString(), QString()));
    });
    dialogi->pokazane.clear();
    enter(kontrolka<QPushButton>(d, "cmdUpdate"));
    db::ustawAkcjePunktu("operator-przed-zapisem", nullptr);
    EXPECT_EQ(dialogi->teksty(), QStringList{QStringLiteral(
                                     "Niektóre dane zostały zmienione przez innego użytkownika\nOdśwież zawartość okna i powtórz operację")});
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.edycja());
    EXPECT_TRUE(prawo12->isChecked());
    EXPECT_EQ(prawa(), QStringLiteral("010"));

    enter(kontrolka<QPushButton>(d, "cmdCancel"));
    EXPECT_TRUE(kontrolka<QCheckBox>(d, "chkFields(8)")->isChecked());
    EXPECT_FALSE(prawo12->isChecked());
    enter(kontrolka<QPushButton>(d, "cmdEdit"));
    prawo12->setFocus();
    QTest::keyClick(prawo12, Qt::Key_Space);
    enter(kontrolka<QPushButton>(d, "cmdUpdate"));
    EXPECT_FALSE(d.edycja());
    EXPECT_EQ(prawa(), QStringLiteral("011"));
}

TEST_F(OknaAutoryzacjiTest, WymuszonaZmianaHaslaPrzyLogowaniu) {
    G().KontrolaHasla = true;
    G().NumerOperatora = -1;
    dodajOperatora(3, QStringLiteral("tester"), ZakodujHaslo(QStringLiteral("Stare123")), QDate(2026, 1, 1));
    shell::ustawZmianeHasla(&WymuszonaZmianaHasla);
    modalne.potem([](QDialog& d) {
        EXPECT_FALSE(kontrolka<QLineEdit>(d, "txtHaslo")->isEnabled());
        pisz(d.focusWidget(), QStringLiteral("Nowe1234"));
        QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
        pisz(d.focusWidget(), QStringLiteral("Nowe1234"));
        enter(d.focusWidget());
    });
    shell::frmLogin login;
    login.show();
    login.findChild<QLineEdit*>(QStringLiteral("txtUserName"))->setText(QStringLiteral("tester"));
    login.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("Stare123"));
    login.cmdOK_Click();
    EXPECT_EQ(G().NumerOperatora, 3);
    EXPECT_TRUE(SprawdzHaslo(QStringLiteral("Nowe1234"), tekst(QStringLiteral("SELECT Haslo FROM Hasla WHERE Numer = 3"))));
}

TEST_F(OknaAutoryzacjiTest, PinKluczaWielkimiLiterami) {
    G().PinKlucza = QStringLiteral("STARY");
    modalne.potem([](QDialog& d) {
        auto* pin = kontrolka<QLineEdit>(d, "txtPIN");
        EXPECT_EQ(pin->text(), QStringLiteral("STARY"));
        EXPECT_TRUE(G().PinKlucza.isEmpty());
        pin->clear();
        enter(pin);   // empty: refused, the dialog stays
        EXPECT_TRUE(d.isVisible());
        pisz(pin, QStringLiteral("ab1 cdefg"));
        enter(pin);
    });
    EXPECT_TRUE(PodajPinKlucza(nullptr));
    EXPECT_EQ(G().PinKlucza, QStringLiteral("AB1 CDEF"));
    EXPECT_EQ(dialogi->teksty(), QStringList{QStringLiteral("Puste pole z PIN'em do klucza RSA")});
    modalne.potem([](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_FALSE(PodajPinKlucza(nullptr));
    EXPECT_TRUE(G().PinKlucza.isEmpty());
}

// Signing with a PIN whose pin.dat lies on another terminal: the file dialog cancelled, the box
// names where the file was looked for and no "Zły PIN" follows; the PIN stays typed, and once
// the file is copied there Enter signs.
TEST_F(OknaAutoryzacjiTest, PodpisBezPlikuPinuMowiGdzieGoSzukano) {
    G().TypAutoryzacji = 2;
    osoba(3, QStringLiteral("Anna"), 1);
    UstawPinOsoby(baza(), 3, QStringLiteral("4321"), false);
    G().KatalogAutoryzacji = katalog() + QStringLiteral("/dom");
    ASSERT_TRUE(QDir().mkpath(G().KatalogAutoryzacji));
    const QString plik = G().KatalogAutoryzacji + QStringLiteral("/pin.dat");
    modalne.potem([&](QDialog& d) {
        auto* pin = kontrolka<QLineEdit>(d, "txtPIN");
        pisz(pin, QStringLiteral("4321"));
        dialogi->pliki = {QString()};
        enter(pin);
        ASSERT_EQ(dialogi->teksty().size(), 1);
        EXPECT_TRUE(dialogi->teksty()[0].startsWith(QStringLiteral("Autoryzacja niemożliwa - brak pliku ") + plik + QStringLiteral("\r\n")))
            << dialogi->teksty()[0].toStdString();
        EXPECT_EQ(dialogi->proponowane.last(), plik);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(pin->text(), QStringLiteral("4321"));
        ASSERT_EQ(ZapiszPinAutoryzacji(QStringLiteral("4321"), plik, plikpin::TrzyProby, 3), QStringLiteral("ok"));
        enter(pin);
    });
    EXPECT_TRUE(PodajPinAutoryzacji(nullptr, baza(), 3));
    EXPECT_EQ(dialogi->teksty().size(), 1);
}

TEST_F(OknaAutoryzacjiTest, ZmianaPinuOsobyZKlawiatury) {
    osoba(3, QStringLiteral("Anna"), 1);
    UstawPinOsoby(baza(), 3, QStringLiteral("4321"), false);
    // A change: a wrong old PIN is refused first, then a short new one, then a confirmation
    // that differs in letter case; the dialog stays open until all is right.
    modalne.potem([this](QDialog& d) {
        auto* stary = kontrolka<QLineEdit>(d, "txtOld");
        auto* nowy = kontrolka<QLineEdit>(d, "txtNew");
        auto* drugi = kontrolka<QLineEdit>(d, "txtNew2");
        const auto wpisz = [&](const QString& s, const QString& n, const QString& n2) {
            for (QLineEdit* e : {stary, nowy, drugi}) e->clear();
            pisz(stary, s);
            enter(stary);
            pisz(nowy, n);
            enter(nowy);
            pisz(drugi, n2);
            enter(drugi);   // the last box: OK
        };
        wpisz(QStringLiteral("1111"), QStringLiteral("ab12"), QStringLiteral("ab12"));
        EXPECT_EQ(dialogi->teksty().last(), QStringLiteral("Zły PIN"));
        wpisz(QStringLiteral("4321"), QStringLiteral("ab1"), QStringLiteral("ab1"));
        EXPECT_EQ(dialogi->teksty().last(), QStringLiteral("Dozwolona długość klucza od 4 do 7 znaków"));
        wpisz(QStringLiteral("4321"), QStringLiteral("ab12"), QStringLiteral("AB12"));
        EXPECT_TRUE(dialogi->teksty().last().startsWith(QStringLiteral("Źle wprowadzone hasło")));
        EXPECT_TRUE(d.isVisible());
        nowy->clear();
        pisz(nowy, QStringLiteral("ab123456"));
        EXPECT_EQ(nowy->text(), QStringLiteral("ab12345"));   // at most 7
        wpisz(QStringLiteral("4321"), QStringLiteral("ab12"), QStringLiteral("ab12"));
    });
    const std::optional<QString> pin = PodajNowyPin(nullptr, baza(), 3, false);
    ASSERT_TRUE(pin.has_value());
    EXPECT_EQ(*pin, QStringLiteral("ab12"));

    // A first PIN asks no old one; Anuluj gives nothing, and so does Escape.
    modalne.potem([](QDialog& d) {
        EXPECT_FALSE(kontrolka<QLineEdit>(d, "txtOld")->isEnabled());
        kontrolka<QPushButton>(d, "cmdAnuluj")->click();
    });
    EXPECT_FALSE(PodajNowyPin(nullptr, baza(), 3, true).has_value());
    modalne.potem([this](QDialog& d) {
        pisz(kontrolka<QLineEdit>(d, "txtNew"), QStringLiteral("ab12"));
        QTest::keyClick(d.focusWidget(), Qt::Key_Escape);
    });
    EXPECT_FALSE(PodajNowyPin(nullptr, baza(), 3, true).has_value());
}

TEST_F(OknaAutoryzacjiTest, OperatorzyRachunkuDodanieIOdmowaUsunieciaAdministratora) {
    WstawWiersz(baza(), QStringLiteral("Hasla"), wierszOperatora(3));
    WstawWiersz(baza(), QStringLiteral("Hasla"), wierszOperatora(5, {1}));   // an administrator
    WstawWiersz(baza(), QStringLiteral("Hasla"), wierszOperatora(9));
    for (int n : {3, 5}) WstawWiersz(baza(), QStringLiteral("RachunkiDostepne"), {{"Numer", n}, {"NrRach", 7}});
    const auto dostep = [this] {
        return tekst(QStringLiteral("SELECT group_concat(Numer, ',') FROM (SELECT Numer FROM RachunkiDostepne "
                                    "WHERE NrRach = 7 ORDER BY Numer)"));
    };
    frmOperatorzyRachunku okno(baza(), 7, QStringLiteral("PL123"));
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    auto* siatka = okno.findChild<QTableView*>();
    ASSERT_TRUE(siatka);

    // "Dodaj": the chooser's last operator, chosen with Enter.
    modalne.potem([](QDialog& d) {
        d.activateWindow();
        auto* s = d.findChild<QTableView*>();
        s->setFocus();
        for (int i = 0; i < 12; ++i) QTest::keyClick(s, Qt::Key_Down);
        QTest::keyClick(s, Qt::Key_Return);
    });
    kontrolka<QPushButton>(okno, "cmdDodaj")->click();
    EXPECT_EQ(dostep(), QStringLiteral("3,5,9"));
    EXPECT_EQ(okno.operatorzy().liczba(QStringLiteral("Numer")), 9);   // the grid stands on the added one
    EXPECT_EQ(tekst(QStringLiteral("SELECT Tresc FROM Dziennik ORDER BY rowid DESC LIMIT 1")).trimmed(),
              QStringLiteral("Dodanie rachunku PL123 dla operatora 9"));

    auto* usun = okno.findChild<QPushButton*>(QStringLiteral("cmdUsuń"));
    ASSERT_TRUE(usun);
    // "Usuń" of the administrator is refused; of a plain operator it is done without a question.
    siatka->setFocus();
    QTest::keyClick(siatka, Qt::Key_Up);
    QTest::keyClick(siatka, Qt::Key_Up);
    QTest::keyClick(siatka, Qt::Key_Down);
    EXPECT_EQ(okno.operatorzy().liczba(QStringLiteral("Numer")), 5);
    usun->click();
    EXPECT_EQ(dialogi->teksty().last(), QStringLiteral("Operator posiada uprawnienie administratora lub jest nadzorcą programu"));
    QTest::keyClick(siatka, Qt::Key_Up);
    EXPECT_EQ(okno.operatorzy().liczba(QStringLiteral("Numer")), 3);
    const auto pytan = dialogi->teksty().size();
    usun->click();
    EXPECT_EQ(dialogi->teksty().size(), pytan);
    EXPECT_EQ(dostep(), QStringLiteral("5,9"));
}

TEST_F(OknaAutoryzacjiTest, DaneOsobyAutoryzujacejProponujaNazweIOdrzucajaZlyPesel) {
    osoba(3, QString(), 1);
    frmDaneOsobyAutoryzujacej okno(baza(), 3, true);
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    const auto wpisz = [&](const char* pole, const QString& t) {
        auto* e = okno.findChild<QLineEdit*>(QString::fromUtf8(pole));
        ASSERT_TRUE(e) << pole;
        e->selectAll();
        pisz(e, t);
    };
    auto* ok = kontrolka<QPushButton>(okno, "OKButton");
    wpisz("txtNazwisko", QStringLiteral("KOWALSKI"));
    wpisz("txtImie", QStringLiteral("JAN"));
    enter(ok);   // an empty short name: proposed, the dialog stays
    EXPECT_EQ(dialogi->teksty().last(), QStringLiteral("Puste pole z nazwą"));
    EXPECT_EQ(kontrolka<QLineEdit>(okno, "txtNazwa")->text(), QStringLiteral("KOWALSKI JAN"));
    EXPECT_TRUE(okno.isVisible());
    wpisz("txtPESEL", QStringLiteral("44051401358"));   // a wrong check digit
    wpisz("txtKod", QStringLiteral("00950"));
    wpisz("txtPoczta", QStringLiteral("WARSZAWA"));
    wpisz("txtMiejscowosc", QStringLiteral("WARSZAWA"));
    wpisz("txtNumerDomu", QStringLiteral("7"));
    wpisz("txtDowód", QStringLiteral("ABC123456"));
    enter(ok);
    EXPECT_EQ(dialogi->teksty().last(), QStringLiteral("Zły numer PESEL"));
    EXPECT_TRUE(okno.isVisible());
    EXPECT_EQ(tekst(QStringLiteral("SELECT COALESCE(Nazwisko, '') FROM Autoryzacje WHERE Numer = 3")), QString());
    wpisz("txtPESEL", QStringLiteral("44051401359"));
    enter(ok);
    EXPECT_FALSE(okno.isVisible());
    EXPECT_EQ(okno.nazwa(), QStringLiteral("KOWALSKI JAN"));
    EXPECT_EQ(tekst(QStringLiteral("SELECT Nazwisko || '|' || Nazwa || '|' || PESEL || '|' || Dokument FROM Autoryzacje "
                                   "WHERE Numer = 3")),
              QStringLiteral("KOWALSKI|KOWALSKI JAN|44051401359|ABC123456"));
}

TEST_F(OknaAutoryzacjiTest, ZestawRachunkuDodanyIUsunietyOgolnegoNieMoznaUsunac) {
    WstawWiersz(baza(), QStringLiteral("Rachunki"),
                {{"NrRach", 7}, {"Rachunek", "11102010260000042270201111"}, {"Identyfikator", "FIRMA"}, {"Aktywne", true}});
    osoba(3, QStringLiteral("Anna"), 1);
    ustawWyborRachunku([](QWidget*) { return std::optional<std::pair<QString, qint64>>({"11102010260000042270201111", 7}); });
    frmAutoryzacje okno(baza());
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    auto* lista = kontrolka<QTableWidget>(okno, "DataGrid1");
    ASSERT_EQ(lista->rowCount(), 1);
    EXPECT_EQ(lista->item(0, 0)->text(), QStringLiteral("Ustawienia dla niewyspecyfikowanych rachunków"));

    kontrolka<QPushButton>(okno, "cmdUsunRachunek")->click();   // the general set stays
    EXPECT_EQ(dialogi->teksty().last(), QStringLiteral("Nie możesz usunąć ogólnego wzorca autoryzacji"));
    EXPECT_EQ(lista->rowCount(), 1);

    dialogi->odpowiedzi = {Odpowiedz::Tak};
    kontrolka<QPushButton>(okno, "cmdDodajRachunek")->click();
    ASSERT_EQ(lista->rowCount(), 2);
    EXPECT_EQ(lista->item(1, 1)->text(), QStringLiteral("FIRMA"));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Autoryzacje WHERE NrRach = 7 AND Numer = 3")), 1);
    kontrolka<QPushButton>(okno, "cmdDodajRachunek")->click();   // the same account again
    EXPECT_EQ(dialogi->teksty().last(), QStringLiteral("Rachunek już jest na liście"));
    EXPECT_EQ(lista->rowCount(), 2);

    QTest::keyClick(lista, Qt::Key_Down);
    dialogi->odpowiedzi = {Odpowiedz::Tak};
    kontrolka<QPushButton>(okno, "cmdUsunRachunek")->click();
    EXPECT_EQ(lista->rowCount(), 1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Autoryzacje WHERE NrRach = 7")), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Autoryzacje WHERE NrRach = 0")), 1);
    ustawWyborRachunku({});
}

// The choice of the set shows what tells one set from another whole: the account's whole
// number and the general set's caption, each with its tooltip.
TEST_F(OknaAutoryzacjiTest, WyborZestawuPokazujeRachunekIOpisCale) {
    WstawWiersz(baza(), QStringLiteral("Rachunki"),
                {{"NrRach", 7}, {"Rachunek", "93123456780000013012345678"}, {"Identyfikator", "FIRMA"}, {"Aktywne", true}});
    osoba(3, QStringLiteral("Anna"), 1);
    ustawWyborRachunku([](QWidget*) { return std::optional<std::pair<QString, qint64>>({"93123456780000013012345678", 7}); });
    frmAutoryzacje okno(baza());
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    dialogi->odpowiedzi = {Odpowiedz::Tak};
    kontrolka<QPushButton>(okno, "cmdDodajRachunek")->click();
    QApplication::processEvents();
    auto* lista = kontrolka<QTableWidget>(okno, "DataGrid1");
    ASSERT_EQ(lista->rowCount(), 2);
    EXPECT_EQ(lista->item(1, 0)->text(), QStringLiteral("93 1234 5678 0000 0130 1234 5678"));
    EXPECT_EQ(UcieteKomorki(*lista), QStringList());
    lista->setColumnWidth(0, lista->columnWidth(0) / 2);   // a narrower column: shortened, whole in the tooltip
    EXPECT_EQ(SkroconeBezPodpowiedzi(*lista), QStringList());
    ustawWyborRachunku({});
}

TEST_F(OknaAutoryzacjiTest, EdytorZestawuKombinacjeIMiejsceNowejOsoby) {
    osoba(3, QStringLiteral("Anna"), 1);
    osoba(5, QStringLiteral("Bogdan"), 1);
    osoba(7, QStringLiteral("Cezary"), 2);
    const auto tak = [] { return true; };
    const auto k = [this](int numer, int kombinacja) {
        return liczba(QStringLiteral("SELECT K%1 FROM Autoryzacje WHERE Numer = ? AND NrRach = 0").arg(kombinacja), {numer});
    };
    const auto ostatniWpis = [this] {
        return tekst(QStringLiteral("SELECT Tresc FROM Dziennik ORDER BY rowid DESC LIMIT 1")).trimmed();
    };
    // A third person in a combination of two is refused; the combination stays.
    EXPECT_FALSE(ZmienKombinacje(baza(), 0, 7, 1, tak));
    EXPECT_EQ(dialogi->teksty().last(), QStringLiteral("W tej kombinacji już są dwie osoby"));
    EXPECT_EQ(k(7, 1), 0);
    // "No" to the question changes nothing; taking one of the two out is allowed.
    EXPECT_FALSE(ZmienKombinacje(baza(), 0, 5, 1, [] { return false; }));
    EXPECT_EQ(k(5, 1), 1);
    EXPECT_TRUE(ZmienKombinacje(baza(), 0, 5, 1, tak));
    EXPECT_EQ(k(5, 1), 0);
    EXPECT_TRUE(ostatniWpis().endsWith(QStringLiteral("TAK"))) << qPrintable(ostatniWpis());
    EXPECT_TRUE(ZmienKombinacje(baza(), 0, 7, 3, tak));
    EXPECT_EQ(k(7, 3), 1);
    EXPECT_TRUE(ostatniWpis().endsWith(QStringLiteral("NIE"))) << qPrintable(ostatniWpis());
    // A removed person's row is the next new person's.
    UsunOsobe(baza(), 5);
    EXPECT_EQ(tekst(QStringLiteral("SELECT COALESCE(Nazwa, '') FROM Autoryzacje WHERE Numer = 5")), QString());
    EXPECT_EQ(MiejsceNowejOsoby(baza()), 5);
}

// "Nowy" adds a signer: the details, then the PIN twice. The list keeps the keyboard after it,
// on the new signer's row when both were given, on the row it was on when either was cancelled
// (the default "&Pozyskaj" never takes the focus).
TEST_F(OknaAutoryzacjiTest, NowaOsobaZostawiaListeNaJejWierszu) {
    struct Przypadek { const char* nazwa; bool dane; bool pin; int wiersz; const char* osoba; };
    const Przypadek przypadki[] = {
        {"dodana", true, true, 2, "KOWALSKI JAN"},
        {"bez danych", false, false, 1, "Bogdan"},
        {"bez PIN-u", true, false, 1, "Bogdan"},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        baza().wykonaj(QStringLiteral("DELETE FROM Autoryzacje"));
        osoba(1, QStringLiteral("Anna"), 1);
        osoba(2, QStringLiteral("Bogdan"), 1);
        frmDostepneAutoryzacje okno(baza(), 0, QStringLiteral("ogólny"));
        okno.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
        auto* siatka = kontrolka<QTableView>(okno, "DataGrid1");
        siatka->setFocus();
        QTest::keyClick(siatka, Qt::Key_Down);
        ASSERT_EQ(siatka->currentIndex().row(), 1);
        auto* nowy = kontrolka<QPushButton>(okno, "cmdNowy");
        nowy->setFocus();

        modalne.potem([&](QDialog& d) {
            if (!c.dane) {
                kontrolka<QPushButton>(d, "CancelButton")->click();
                return;
            }
            const std::pair<const char*, QString> pola[] = {
                {"txtNazwisko", QStringLiteral("KOWALSKI")}, {"txtImie", QStringLiteral("JAN")},
                {"txtPESEL", QStringLiteral("44051401359")}, {"txtKod", QStringLiteral("00950")},
                {"txtPoczta", QStringLiteral("WARSZAWA")},   {"txtMiejscowosc", QStringLiteral("WARSZAWA")},
                {"txtNumerDomu", QStringLiteral("7")},       {"txtDowód", QStringLiteral("ABC123456")},
                {"txtNazwa", QStringLiteral("KOWALSKI JAN")}};
            for (const auto& [pole, t] : pola) {
                auto* e = d.findChild<QLineEdit*>(QString::fromUtf8(pole));
                ASSERT_TRUE(e) << pole;
                e->selectAll();
                pisz(e, t);
            }
            enter(kontrolka<QPushButton>(d, "OKButton"));
        });
        if (c.dane)
            modalne.potem([&](QDialog& d) {
                if (!c.pin) {
                    kontrolka<QPushButton>(d, "cmdAnuluj")->click();
                    return;
                }
                auto* n = kontrolka<QLineEdit>(d, "txtNew");
                pisz(n, QStringLiteral("ab12"));
                enter(n);
                auto* n2 = kontrolka<QLineEdit>(d, "txtNew2");
                pisz(n2, QStringLiteral("ab12"));
                enter(n2);
            });
        nowy->click();
        EXPECT_TRUE(modalne.kolejka.empty());
        EXPECT_EQ(okno.focusWidget(), siatka);
        EXPECT_EQ(siatka->currentIndex().row(), c.wiersz);
        EXPECT_EQ(siatka->model()->index(siatka->currentIndex().row(), 1).data().toString(), QString::fromUtf8(c.osoba));
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Autoryzacje WHERE TRIM(COALESCE(Nazwa, '')) <> ''")),
                  c.pin ? 3 : 2);
        modalne.kolejka.clear();
    }
}

// Signing set up from the keyboard alone, as the operator does it: the menu command, the
// warning, the general set chosen with Enter, then in the set's grid Tab in, the arrows
// to the combination's cell, Enter puts the person in, Space takes the person out; Tab and
// Shift+Tab leave the grid. Enter on a cell never reaches the default "&Pozyskaj".
TEST_F(OknaAutoryzacjiTest, WzorceUstawianeZKlawiatury) {
    WstawWiersz(baza(), QStringLiteral("Rachunki"),
                {{"NrRach", 7}, {"Rachunek", "11102010260000042270201111"}, {"Identyfikator", "FIRMA"}, {"Aktywne", true}});
    osoba(3, QStringLiteral("Anna"), 0);
    const auto k1 = [this] { return liczba(QStringLiteral("SELECT K1 FROM Autoryzacje WHERE Numer = 3 AND NrRach = 0")); };
    QWidget glowne;
    glowne.show();
    dialogi->odpowiedzi = {Odpowiedz::OK};   // "Uwaga po każdej zmianie …"
    modalne.potem([](QDialog& wybor) {
        ASSERT_EQ(wybor.focusWidget(), kontrolka<QTableWidget>(wybor, "DataGrid1"));
        enter(wybor.focusWidget());   // OK, the default button: the general set
    });
    modalne.potem([&](QDialog& d) {
        auto* siatka = kontrolka<QTableView>(d, "DataGrid1");
        auto* rachunek = kontrolka<QLineEdit>(d, "txtRachunek");
        rachunek->setFocus();
        QTest::keyClick(rachunek, Qt::Key_Tab);
        ASSERT_EQ(d.focusWidget(), siatka);
        const QModelIndex start = siatka->currentIndex();
        EXPECT_EQ(start.row(), 0);
        for (int i = start.column(); i < 2; ++i) QTest::keyClick(siatka, Qt::Key_Right);
        ASSERT_EQ(siatka->currentIndex().column(), 2);   // combination 1
        EXPECT_EQ(siatka->selectionModel()->selectedIndexes(), QModelIndexList{siatka->currentIndex()});

        const auto komunikaty = dialogi->pokazane.size();
        dialogi->odpowiedzi = {Odpowiedz::Tak};
        QTest::keyClick(siatka, Qt::Key_Return);
        EXPECT_EQ(dialogi->teksty().mid(int(komunikaty)), QStringList{QStringLiteral("Zapisać zmianę ?")});
        EXPECT_EQ(k1(), 1);
        EXPECT_EQ(siatka->currentIndex().data().toString(), QStringLiteral("X"));
        EXPECT_TRUE(d.isVisible());

        dialogi->odpowiedzi = {Odpowiedz::Tak};
        QTest::keyClick(siatka, Qt::Key_Space);
        EXPECT_EQ(k1(), 0);
        dialogi->odpowiedzi = {Odpowiedz::Tak};
        QTest::keyClick(siatka, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(k1(), 1);
        EXPECT_EQ(dialogi->teksty().mid(int(komunikaty)), QStringList(3, QStringLiteral("Zapisać zmianę ?")));

        QTest::keyClick(siatka, Qt::Key_Tab);
        EXPECT_EQ(d.focusWidget(), kontrolka<QPushButton>(d, "cmdPozyskaj"));
        QTest::keyClick(d.focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(d.focusWidget(), siatka);
        QTest::keyClick(siatka, Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(d.focusWidget(), rachunek);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    mnuAutoryzacje(glowne);
    EXPECT_EQ(modalne.pokazane, (QStringList{QStringLiteral("frmAutoryzacje"), QStringLiteral("frmDostepneAutoryzacje")}));
    EXPECT_EQ(k1(), 1);
}

// Enter in the boxes of "Zmiana hasła operatora": in the old password's box it checks the
// password (a wrong one keeps the box with its message) and moves on to the new one; in
// the new password it moves on to the confirmation, which must match it; in the
// confirmation, the last box, it presses OK, the default button.
TEST_F(OknaAutoryzacjiTest, EnterWPolachZmianyHasla) {
    dodajOperatora(3, QStringLiteral("tester"), ZakodujHaslo(QStringLiteral("Stare123")));
    G().NumerOperatora = 3;
    G().TekstDialogu.clear();
    frmZmianaHaslaOperatora d(baza());
    d.show();
    auto* stare = kontrolka<QLineEdit>(d, "txtHaslo");
    auto* nowe = kontrolka<QLineEdit>(d, "txtNowe");
    ASSERT_EQ(d.focusWidget(), stare);
    pisz(stare, QStringLiteral("zle"));
    enter(stare);
    EXPECT_EQ(dialogi->teksty().last(), QStringLiteral("Złe hasło"));
    EXPECT_EQ(d.focusWidget(), stare);
    pisz(stare, QStringLiteral("Stare123"));   // over the selected wrong one
    enter(stare);
    EXPECT_EQ(d.focusWidget(), nowe);
    EXPECT_TRUE(d.isVisible());
    pisz(nowe, QStringLiteral("Nowe1234"));
    const auto ileKomunikatow = dialogi->teksty().size();
    enter(nowe);
    EXPECT_EQ(d.focusWidget(), kontrolka<QLineEdit>(d, "txtNowe2"));
    EXPECT_EQ(dialogi->teksty().size(), ileKomunikatow);
    pisz(d.focusWidget(), QStringLiteral("Nowe9999"));
    enter(d.focusWidget());
    EXPECT_EQ(dialogi->teksty().last(), QStringLiteral("Hasła niezgodne"));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.focusWidget(), nowe);
    pisz(nowe, QStringLiteral("Nowe1234"));
    enter(nowe);
    pisz(d.focusWidget(), QStringLiteral("Nowe1234"));   // over the selected wrong one
    enter(d.focusWidget());
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(G().TekstDialogu, QStringLiteral("Zmienione"));
    EXPECT_TRUE(SprawdzHaslo(QStringLiteral("Nowe1234"), tekst(QStringLiteral("SELECT Haslo FROM Hasla WHERE Numer = 3"))));
}

// Enter in "Autoryzuj" on the list of persons or on the fast-mode box presses OK, the
// default button: the PIN of the chosen person is asked.
TEST_F(OknaAutoryzacjiTest, EnterWAutoryzujPytaOPin) {
    osoba(3, QStringLiteral("Anna"), 1);
    UstawPinOsoby(baza(), 3, QStringLiteral("4321"), false);
    przelew(1);
    db::Recordset lista;
    lista.Open(baza(), QStringLiteral("SELECT * FROM Przelewy ORDER BY Numer_przelewu"));
    modalne.potem([](QDialog& d) {
        for (const char* pole : {"DataGrid1", "cboSzybka"}) {
            QWidget* w = kontrolka<QWidget>(d, pole);
            w->setFocus();
            enter(w);
            EXPECT_TRUE(d.isVisible()) << pole;   // back from the cancelled prompt
        }
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    modalne.anuluj();
    modalne.anuluj();
    EXPECT_EQ(PodpiszPrzelewy(nullptr, baza(), lista, 1), 0);
    EXPECT_EQ(modalne.pokazane, (QStringList{QStringLiteral("frmAutoryzujPrzelewy"), QStringLiteral("frmPinAutoryzacji"),
                                             QStringLiteral("frmPinAutoryzacji")}));
}

// The operator editor with Enter alone: from the name through the passwords on to the
// rights and from right to right, Space ticking one; Enter in "Powtórz hasło" does not save
// an operator without the rights below it; Enter on the last right saves. The supervisor,
// whose rights stay locked, is saved by Enter in the confirmation, his last box.
TEST_F(OknaAutoryzacjiTest, EnterWEdytorzeOperatoraPrzechodziPrzezPrawa) {
    dodajOperatora(1, QStringLiteral("nadzorca"));
    frmDaneOperatora d(baza(), std::nullopt);
    d.show();
    const auto prawo = [&](int i) { return kontrolka<QCheckBox>(d, QStringLiteral("chkFields(%1)").arg(i).toLatin1().constData()); };
    for (const char* wpis : {"jan", "Jan Nowak", "", "Tajne123", "Tajne123"}) {
        pisz(d.focusWidget(), QString::fromUtf8(wpis));
        enter(d.focusWidget());
    }
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Hasla")), 1);
    EXPECT_TRUE(d.edycja());
    EXPECT_EQ(d.focusWidget(), prawo(0));
    enter(d.focusWidget());
    EXPECT_EQ(d.focusWidget(), prawo(1));
    QTest::keyClick(d.focusWidget(), Qt::Key_Space);
    for (int i = 2; i < 24; ++i) enter(d.focusWidget());
    EXPECT_EQ(d.focusWidget(), prawo(23));
    QTest::keyClick(d.focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(d.edycja());
    EXPECT_TRUE(dialogi->teksty().isEmpty());
    enter(d.focusWidget());
    EXPECT_FALSE(d.edycja());
    EXPECT_EQ(tekst(QStringLiteral("SELECT Operator FROM Hasla WHERE Numer = 2")).trimmed(), QStringLiteral("jan"));
    EXPECT_EQ(tekst(QStringLiteral("SELECT Opis FROM Hasla WHERE Numer = 2")).trimmed(), QStringLiteral("Jan Nowak"));
    for (int i = 1; i <= 24; ++i)
        EXPECT_EQ(liczba(QStringLiteral("SELECT Prawo%1 FROM Hasla WHERE Numer = 2").arg(i)), i == 2 || i == 24) << i;
    EXPECT_TRUE(SprawdzHaslo(QStringLiteral("Tajne123"), tekst(QStringLiteral("SELECT Haslo FROM Hasla WHERE Numer = 2"))));

    frmDaneOperatora nadzorca(baza(), 1);
    nadzorca.show();
    kliknij(nadzorca, "cmdEdit");
    ASSERT_EQ(nadzorca.focusWidget(), kontrolka<QLineEdit>(nadzorca, "txtHaslo1"));
    for (int i = 0; i < 2; ++i) {
        pisz(nadzorca.focusWidget(), QStringLiteral("Nowe1234"));
        enter(nadzorca.focusWidget());
    }
    EXPECT_FALSE(nadzorca.edycja());
    EXPECT_TRUE(SprawdzHaslo(QStringLiteral("Nowe1234"), tekst(QStringLiteral("SELECT Haslo FROM Hasla WHERE Numer = 1"))));
}

// "Generacja kluczy RSA" with Enter alone: in the old password's box Enter checks it (an
// empty one keeps the box, with its message) and moves on; in the new password it moves on
// to the confirmation and from there to the key number, where it presses OK: the new key
// is made under the new password.
// The new key's password takes hexadecimal digits only: a letter past F typed (or pasted)
// in the middle of the word is refused where it is typed, with no box; the rule shows under
// the box from the first refusal on (the digits' count is said by Enter, Tab and OK).
TEST_F(OknaAutoryzacjiTest, HasloKluczaRSAPrzyjmujeTylkoCyfryHeksadecymalne) {
    frmKluczeRSA d;
    d.show();
    auto* nowe = kontrolka<QLineEdit>(d, "txtNew");
    auto* regula = kontrolka<QLabel>(d, "lblRegulaHex");
    nowe->setFocus();
    pisz(nowe, QStringLiteral("0a1"));
    EXPECT_FALSE(regula->isVisible());
    const QRect potwierdzenie = kontrolka<QLineEdit>(d, "txtNew2")->geometry();
    const QSize okno = d.size();
    pisz(nowe, QStringLiteral("G"));
    EXPECT_TRUE(regula->isVisible());
    // The rule shows whole in the place kept for it: nothing moves, the dialog keeps its size.
    QCoreApplication::processEvents();
    EXPECT_EQ(kontrolka<QLineEdit>(d, "txtNew2")->geometry(), potwierdzenie);
    EXPECT_EQ(d.size(), okno);
    EXPECT_GE(regula->height(), regula->sizeHint().height());
    EXPECT_GE(regula->width(), regula->sizeHint().width());
    EXPECT_EQ(regula->text(), QStringLiteral("Dozwolone tylko cyfry heksadecymalne (0,1,2,3,4,5,6,7,8,9,A,B,C,D,E,F)"));
    EXPECT_EQ(d.focusWidget(), nowe);
    pisz(nowe, QStringLiteral("2x3F"));
    EXPECT_EQ(nowe->text(), QStringLiteral("0a123F"));
    EXPECT_TRUE(regula->isVisible());
    QApplication::clipboard()->setText(QStringLiteral("9Z"));
    nowe->end(false);
    nowe->paste();
    EXPECT_EQ(nowe->text(), QStringLiteral("0a123F"));
    EXPECT_EQ(dialogi->teksty(), QStringList());
    EXPECT_EQ(dialogi->sygnaly, 3);   // each refusal beeps
    pisz(kontrolka<QLineEdit>(d, "txtOld"), QStringLiteral("stary"));
    pisz(kontrolka<QLineEdit>(d, "txtNew2"), QStringLiteral("0a123F"));
    kontrolka<QPushButton>(d, "OKButton")->click();
    EXPECT_EQ(dialogi->teksty(), QStringList{QStringLiteral("Hasło musi składać się z 8 cyfr heksadecymalnych")});
}

namespace {
// The key file is looked for first in the home folder: a home of the test's own, with a
// key file under the password "STARY".
struct DomZKluczem {
    QTemporaryDir dom;
    QByteArray byl = qgetenv("HOME");
    DomZKluczem() {
        qputenv("HOME", QFile::encodeName(dom.path()));
        const std::string plik = QDir(dom.path()).filePath(QStringLiteral("klucz.dat")).toStdString();
        const lorq32test::Liczba jeden = lorq32test::liczba(std::uint64_t(1));
        zapisany = rsa2plik(jeden.data(), jeden.data(), lorq32test::kluczBanku().ln.data(), "STARY", 1, plik.c_str()) == 1;
    }
    ~DomZKluczem() { qputenv("HOME", byl); }
    QString path() const { return dom.path(); }
    bool zapisany = false;
};
} // namespace

TEST_F(OknaAutoryzacjiTest, GeneracjaKluczyRSAZKlawiatury) {
    DomZKluczem dom;
    ASSERT_TRUE(dom.zapisany);

    frmKluczeRSA d;
    d.show();
    auto* stare = kontrolka<QLineEdit>(d, "txtOld");
    stare->setFocus();
    enter(stare);
    EXPECT_EQ(dialogi->teksty(), QStringList{QStringLiteral("Puste pole z hasłem do starego klucza")});
    EXPECT_EQ(d.focusWidget(), stare);
    pisz(stare, QStringLiteral("stary"));
    enter(stare);
    EXPECT_EQ(d.focusWidget(), kontrolka<QLineEdit>(d, "txtNew"));
    pisz(d.focusWidget(), QStringLiteral("0a1b2c3d"));
    enter(d.focusWidget());
    EXPECT_EQ(d.focusWidget(), kontrolka<QLineEdit>(d, "txtNew2"));
    pisz(d.focusWidget(), QStringLiteral("0a1b2c3d"));
    enter(d.focusWidget());
    EXPECT_EQ(d.focusWidget(), kontrolka<QLineEdit>(d, "txtNumer"));
    EXPECT_EQ(dialogi->teksty().size(), 1);
    EXPECT_TRUE(d.isVisible());
    pisz(d.focusWidget(), QStringLiteral("77"));
    enter(d.focusWidget());
    EXPECT_FALSE(d.isVisible());
    ASSERT_EQ(dialogi->teksty().size(), 2);
    EXPECT_TRUE(dialogi->teksty().last().startsWith(QStringLiteral("Klucz wygenerowany."))) << dialogi->teksty().last().toStdString();
    EXPECT_TRUE(QFile::exists(QDir(dom.path()).filePath(QStringLiteral("n.dat"))));
}

// "Generacja kluczy RSA" checks each box as Enter leaves it, as the operator's old password
// and the signer's old PIN are: an old password that the key file does not open keeps the
// focus ("Zły PIN"), a new one that is not 8 digits too, by Enter and by Tab; OK's refusal
// puts the focus in the box at fault. The key file stays as it was.
TEST_F(OknaAutoryzacjiTest, KluczRSASprawdzaKazdePoleGdyJeOpuszcza) {
    DomZKluczem dom;
    ASSERT_TRUE(dom.zapisany);
    QFile plik(QDir(dom.path()).filePath(QStringLiteral("klucz.dat")));
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    const QByteArray klucz = plik.readAll();
    plik.close();
    frmKluczeRSA d;
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    auto* stare = kontrolka<QLineEdit>(d, "txtOld");
    auto* nowe = kontrolka<QLineEdit>(d, "txtNew");
    auto* nowe2 = kontrolka<QLineEdit>(d, "txtNew2");
    const QString zlyPin = QStringLiteral("Zły PIN"), osiem = QStringLiteral("Hasło musi składać się z 8 cyfr heksadecymalnych");
    stare->setFocus(Qt::TabFocusReason);
    pisz(stare, QStringLiteral("zly"));
    enter(stare);
    EXPECT_EQ(dialogi->teksty(), QStringList{zlyPin});
    EXPECT_EQ(d.focusWidget(), stare);
    EXPECT_EQ(stare->selectedText(), QStringLiteral("zly"));
    pisz(stare, QStringLiteral("stary"));
    enter(stare);
    EXPECT_EQ(d.focusWidget(), nowe);
    pisz(nowe, QStringLiteral("0a1b"));
    enter(nowe);
    EXPECT_EQ(dialogi->teksty(), (QStringList{zlyPin, osiem}));
    EXPECT_EQ(d.focusWidget(), nowe);
    QTest::keyClick(nowe, Qt::Key_End);
    QTest::keyClick(nowe, Qt::Key_Tab);   // left by Tab: the same rule
    EXPECT_EQ(dialogi->teksty(), (QStringList{zlyPin, osiem, osiem}));
    EXPECT_EQ(d.focusWidget(), nowe);
    QTest::keyClick(nowe, Qt::Key_End);
    pisz(nowe, QStringLiteral("2c3d"));
    enter(nowe);
    EXPECT_EQ(d.focusWidget(), nowe2);
    pisz(nowe2, QStringLiteral("0a1b2c3e"));
    enter(nowe2);
    pisz(d.focusWidget(), QStringLiteral("77"));
    enter(d.focusWidget());   // the last field: OK, whose refusal goes to the confirmation
    EXPECT_EQ(dialogi->teksty().size(), 4);
    EXPECT_EQ(dialogi->teksty().value(3), QStringLiteral("Hasło potwierdzone niezgodne z wprowadzonym"));
    EXPECT_EQ(d.focusWidget(), nowe2);
    EXPECT_TRUE(d.isVisible());
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    EXPECT_EQ(plik.readAll(), klucz);
}

// The old password's check reads the key file in its usual place, and never waits on it: a
// named pipe put there (nothing writes into it) is refused at once, the operator told which
// file and why, the check leaves the verdict to OK, and the focus moves on.
TEST_F(OknaAutoryzacjiTest, KluczRSAStareHasloNieCzekaNaPotok) {
    QTemporaryDir dom;
    const QByteArray byl = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(dom.path()));
    const QByteArray potok = QFile::encodeName(QDir(dom.path()).filePath(QStringLiteral("klucz.dat")));
    ASSERT_EQ(::mkfifo(potok.constData(), 0600), 0);
    frmKluczeRSA d;
    d.show();
    auto* stare = kontrolka<QLineEdit>(d, "txtOld");
    stare->setFocus();
    pisz(stare, QStringLiteral("stary"));
    enter(stare);
    EXPECT_EQ(d.focusWidget(), kontrolka<QLineEdit>(d, "txtNew"));
    ASSERT_EQ(dialogi->teksty().size(), 1);
    EXPECT_TRUE(dialogi->teksty().first().contains(QStringLiteral("Nie można odczytać pliku %1: to nie jest zwykły plik")
                                                       .arg(QFile::decodeName(potok))))
        << dialogi->teksty().first().toStdString();
    qputenv("HOME", byl);
}
