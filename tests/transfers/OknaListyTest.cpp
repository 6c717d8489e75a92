// The transfer list window and the package and template windows, driven from the
// keyboard offscreen over a queue of known transfers.
#include "transfers/Blokada.h"
#include "transfers/WidokiList.h"
#include "transfers/formy/frmListaPaczek.h"
#include "transfers/formy/frmListaPrzelewow.h"
#include "transfers/formy/frmWykazWzorcow.h"

#include "BazaListy.h"
#include "TekstCaly.h"
#include "WstawWiersz.h"
#include "common/formy/Modalne.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace klient;
using namespace klient::przelewy;
using namespace klient::test;

namespace {

class OknaListy_ : public BazaListyTest {
protected:
    void SetUp() override {
        BazaListyTest::SetUp();
        WstawWiersz(baza(), QStringLiteral("Skrypt"), {{"SaPrzelewy", 0}});
        G().TytulDialogu = QStringLiteral("Przelewy przygotowane do wysłania ");
    }
    void TearDown() override {
        formy::ustawObslugeModalna({});
        BazaListyTest::TearDown();
    }
    QTableView* siatka(QWidget& w, const char* nazwa = "grdDataGrid") { return w.findChild<QTableView*>(QLatin1String(nazwa)); }
    void klawisz(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(w, k, m); }
};

TEST_F(OknaListy_, KolejkaZKlawiatury) {
    prawa({11, 12, 17});
    dodaj(1, {{"Nazwa_odbiorcy_1", "PIERWSZY"}, {"Kwota", 300000}, {"Rachunek_odbiorcy", "22105010120000000000000001"}});
    dodaj(2, {{"Nazwa_odbiorcy_1", "DRUGI"}, {"Kwota", 100000}});
    dodaj(3, {{"Nazwa_odbiorcy_1", "TRZECI"}, {"Kwota", 200000}});
    otworzKolejke();
    frmListaPrzelewow okno(OknaListy{});
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    QTableView* s = siatka(okno);
    ASSERT_TRUE(s);
    EXPECT_TRUE(naNumerze(3));   // opens on the last transfer
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Przelewy przygotowane do wysłania "));

    klawisz(s, Qt::Key_Home);
    EXPECT_TRUE(naNumerze(1));
    EXPECT_EQ(okno.findChild<QLineEdit*>(QStringLiteral("txtFields(14)"))->text(),
              QStringLiteral("22 1050 1012 0000 0000 0000 0001"));
    klawisz(s, Qt::Key_Space);   // mark
    EXPECT_EQ(kolumna(1, "Wyslij").toInt(), 1);
    klawisz(s, Qt::Key_Down);
    EXPECT_TRUE(naNumerze(2));
    odpowiedzi({Odpowiedz::Tak});
    klawisz(s, Qt::Key_Delete);
    EXPECT_FALSE(kolumna(2, "Numer_przelewu").isValid());
    EXPECT_TRUE(naNumerze(3));
    EXPECT_EQ(s->model()->rowCount(), 2);
    klawisz(s, Qt::Key_Down);    // past the last row: a beep, the last row stays
    EXPECT_TRUE(naNumerze(3));
    EXPECT_GE(dialogi().sygnaly, 1);

    okno.akcja(QStringLiteral("mnuFiltrZazanaczone"))->trigger();
    EXPECT_EQ(numery(), std::vector<int>{1});
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Przelewy przygotowane do wysłania  <filtr>"));
    EXPECT_TRUE(okno.akcja(QStringLiteral("mnuFiltrZazanaczone"))->isChecked());
    okno.akcja(QStringLiteral("mnuFiltrBrak"))->trigger();
    EXPECT_EQ(numery(), (std::vector<int>{1, 3}));
    EXPECT_TRUE(okno.akcja(QStringLiteral("mnuFiltrBrak"))->isChecked());

    s->horizontalHeader()->sectionClicked(5);   // Kwota ascending
    EXPECT_EQ(numery(), (std::vector<int>{3, 1}));
    EXPECT_EQ(s->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Kwota<"));

    okno.akcja(QStringLiteral("mnuSumuj"))->trigger();
    EXPECT_TRUE(teksty().last().contains(QStringLiteral("Przelewy zaznaczone: 1")));

    klawisz(s, Qt::Key_Escape);
    EXPECT_FALSE(okno.isVisible());
    EXPECT_EQ(wartosc(QStringLiteral("SELECT SaPrzelewy FROM Skrypt")).toInt(), 1);
    EXPECT_FALSE(rs().otwarty());
}

TEST_F(OknaListy_, UsuniecieIWeryfikacjaPodpisowZKlawiatury) {
    G().TypAutoryzacji = 1;
    G().UproszczonePrzelewy = false;
    prawa({11, 12, 17, 22});   // no right 24: removal refused
    dodaj(1, {{"Podpis_1", "03ABCDEFGHI"}, {"Autoryzacje", "03/  "}});
    dodaj(2, {{"Podpis_1", "03ZZZZZZZZZ"}, {"Autoryzacje", "03/  "}, {"Wyslij", true}});
    otworzKolejke();
    frmListaPrzelewow okno(OknaListy{});
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    QTableView* s = siatka(okno);
    klawisz(s, Qt::Key_Home);
    klawisz(s, Qt::Key_F7);
    EXPECT_EQ(kolumna(1, "Podpis_1").toString(), QStringLiteral("03ABCDEFGHI"));
    ASSERT_FALSE(teksty().isEmpty());
    EXPECT_EQ(teksty().last(), QStringLiteral("Brak uprawnienia  (24)"));
    const auto poOdmowie = teksty().size();

    sql(QStringLiteral("UPDATE Hasla SET Prawo24 = 1 WHERE Numer = 2"));   // the right given meanwhile
    odpowiedzi({Odpowiedz::Tak});
    klawisz(s, Qt::Key_F7);
    EXPECT_EQ(teksty().mid(poOdmowie), QStringList{QStringLiteral("Usunąć autoryzację ")});
    EXPECT_EQ(kolumna(1, "Podpis_1").toString(), QString());
    EXPECT_EQ(kolumna(1, "Autoryzacje").toString(), QStringLiteral(" "));
    EXPECT_EQ(kolumna(2, "Podpis_1").toString(), QStringLiteral("03ZZZZZZZZZ"));

    // The verification of the marked transfers: the bad code of the second is reported
    // once and the list goes back to its first row.
    klawisz(s, Qt::Key_End);
    const auto przedWeryfikacja = teksty().size();
    okno.akcja(QStringLiteral("mnuZweryfikujAutoryzacje"))->trigger();
    EXPECT_EQ(teksty().size(), przedWeryfikacja + 1);
    EXPECT_TRUE(teksty().last().startsWith(QStringLiteral("Zła autoryzacja"))) << qPrintable(teksty().last());
    EXPECT_TRUE(naNumerze(1));
    klawisz(s, Qt::Key_Escape);
}

// At its opening size on a screen of 1024 x 768 the window shows the accounts of the
// current transfer whole, in their groups of four, and cuts no column of its grid.
TEST_F(OknaListy_, AccountNumbersAreShownWhole) {
    prawa({12});
    dodaj(1, {{"Rachunek_nadawcy", "88102010260000042270208888"}, {"Rachunek_odbiorcy", "27114020040000300201355387"},
              {"Nazwa_odbiorcy_1", "HURTOWNIA MATERIAŁÓW BUDOWLANYCH SA"}});
    otworzKolejke();
    frmListaPrzelewow okno(OknaListy{});
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    for (const char* nazwa : {"txtFields(24)", "txtFields(14)"}) {
        const QLineEdit* pole = okno.findChild<QLineEdit*>(QLatin1String(nazwa));
        ASSERT_NE(pole, nullptr) << nazwa;
        EXPECT_EQ(pole->text().size(), 32) << nazwa;   // "88 1020 1026 ..."
        EXPECT_TRUE(TekstCaly(*pole)) << nazwa << " " << pole->text().toStdString() << " in " << pole->width();
    }
    EXPECT_EQ(UcieteKomorki(*siatka(okno)), QStringList());
    okno.reject();
}

// "Przelewy wszystkie" opens on the newest transfer, though its order (by transmission,
// each transmission's transfers newest first) ends in the last transmission's oldest one;
// an operator who sees only his own transfers opens on his newest, though another
// operator's is newer.
TEST_F(OknaListy_, WszystkieOtwierajaSieNaNajnowszym) {
    struct Przypadek {
        std::initializer_list<int> prawa;
        std::vector<int> numery;   // the rows the operator sees, in the list's order
        int najnowszy;
    };
    const Przypadek przypadki[] = {
        {{11, 12, 17}, {2, 1, 5, 4, 3}, 5},
        {{11, 12}, {2, 1, 4, 3}, 4},
    };
    for (const Przypadek& p : przypadki) {
        sql(QStringLiteral("DELETE FROM Przelewy"));
        prawa(p.prawa);
        for (int n : {1, 2}) dodaj(n, {{"Numer_transmisji", 5}});
        for (int n : {3, 4}) dodaj(n, {{"Numer_transmisji", 7}});
        dodaj(5, {{"Numer_transmisji", 7}, {"Operator", 3}});
        const WidokListy w = WidokArchiwumPrzelewow(1);
        Globalne& g = G();
        g.ListaDoWyslania = false;
        g.ZapytanieListy = w.zapytanie;
        g.WarunekListy = w.warunek;
        g.PorzadekListy = w.porzadek;
        g.ParametryListy.clear();
        g.TytulDialogu = w.tytul;
        zapytanie = ZapytanieListy::zGlobalnych();
        zapytanie.uruchom();
        ASSERT_EQ(numery(), (std::vector<int>{2, 1, 5, 4, 3}));
        frmListaPrzelewow okno(OknaListy{});
        okno.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
        EXPECT_EQ(numery(), p.numery);
        EXPECT_TRUE(naNumerze(p.najnowszy)) << rs().liczba(QStringLiteral("Numer_przelewu"));
        EXPECT_EQ(siatka(okno)->currentIndex().row(),
                  std::find(p.numery.begin(), p.numery.end(), p.najnowszy) - p.numery.begin());
        okno.reject();
    }
}

TEST_F(OknaListy_, OperatorBezPrawa17WidziTylkoSwoje) {
    prawa({12});
    dodaj(1);
    dodaj(2, {{"Operator", 3}});
    otworzKolejke();
    frmListaPrzelewow okno(OknaListy{});
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    EXPECT_EQ(numery(), std::vector<int>{1});
    EXPECT_TRUE(okno.akcja(QStringLiteral("mnuFiltrPrzelewyOperatora"))->isChecked());
    okno.akcja(QStringLiteral("mnuFiltrBrak"))->trigger();   // cannot be cleared
    okno.akcja(QStringLiteral("mnuFiltrPrzelewyOperatora"))->trigger();
    EXPECT_EQ(numery(), std::vector<int>{1});
    // The printouts, the file for the bank, signing and the editor wait for what they use:
    // none is given here.
    for (const char* n : {"mnuDrukujJedenPrzelew", "mnuDyskietka", "mnuAutor1", "mnuEdit"})
        EXPECT_FALSE(okno.akcja(QLatin1String(n))->isEnabled()) << n;
    okno.reject();
}

TEST_F(OknaListy_, PotwierdzeniePDFIPlikDlaBankuPodBlokadaTransmisji) {
    prawa({11, 12, 17});
    dodaj(1);
    otworzKolejke();
    G().UproszczonePrzelewy = false;
    int piny = 0;
    OknaListy o;
    o.podajPinKlucza = [&] { ++piny; };   // cancelled: PinKlucza stays empty
    frmListaPrzelewow okno(o);
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    EXPECT_FALSE(okno.akcja(QStringLiteral("mnuDrukujJedenPrzelew"))->isEnabled());

    // The PDF confirmation is only for a realized transfer.
    ASSERT_TRUE(okno.akcja(QStringLiteral("mnuPDF"))->isEnabled());
    okno.akcja(QStringLiteral("mnuPDF"))->trigger();
    EXPECT_EQ(teksty().value(teksty().size() - 1), QStringLiteral("Wydruk PDF możliwy tylko dla przelewów zrealizowanych"));

    QAction* plik = okno.akcja(QStringLiteral("mnuDyskietka"));
    ASSERT_TRUE(plik->isEnabled());
    const auto zablokowana = [] { return QFile::exists(PlikBlokady()); };
    // No: nothing is asked and no lock is left.
    odpowiedzi({Odpowiedz::Nie});
    plik->trigger();
    EXPECT_EQ(piny, 0);
    EXPECT_FALSE(zablokowana());
    // Yes: under the lock the key-file PIN is asked; cancelled, the lock is given back.
    odpowiedzi({Odpowiedz::Tak});
    G().PinKlucza = QStringLiteral("STARY");
    plik->trigger();
    EXPECT_EQ(piny, 1);
    EXPECT_FALSE(zablokowana());
    EXPECT_FALSE(G().PlikNaDyskietke);
    EXPECT_TRUE(G().PinKlucza.isEmpty());
    // Another terminal transmits: the notice, and its lock stays.
    obcaBlokada();
    odpowiedzi({Odpowiedz::Tak});
    plik->trigger();
    EXPECT_EQ(piny, 1);
    EXPECT_EQ(teksty().value(teksty().size() - 1), QStringLiteral("Uwaga opcja uruchomiona na innym komputerze"));
    EXPECT_TRUE(zablokowana());
    okno.reject();
}

TEST_F(OknaListy_, ListaPaczekIPrzeniesienieDoPaczki) {
    prawa({14, 17});
    dodaj(1);
    otworzKolejke();
    // The package list, driven by keys: Add, name it, OK with Enter.
    formy::ustawObslugeModalna([&](QDialog& d) {
        if (d.objectName() == QLatin1String("frmNazwaPaczki")) {
            auto* t = d.findChild<QLineEdit*>(QStringLiteral("txtPytanie"));
            t->setText(QStringLiteral("Wypłaty"));
            d.show();
            QTest::keyClick(t, Qt::Key_Return);
            return d.result();
        }
        d.show();
        d.findChild<QPushButton*>(QStringLiteral("cmdDodaj"))->click();
        QTest::keyClick(siatka(d, "DataGrid1"), Qt::Key_Return);
        return d.result();
    });
    frmListaPrzelewow okno(OknaListy{});
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    odpowiedzi({Odpowiedz::Tak});
    okno.akcja(QStringLiteral("mnuPrzeniesDoPaczki"))->trigger();
    const qint64 n = wartosc(QStringLiteral("SELECT Numer FROM Paczki WHERE Nazwa = 'Wypłaty'")).toLongLong();
    ASSERT_GT(n, 0);
    EXPECT_EQ(kolumna(1, "NumerPaczki").toLongLong(), n);
    EXPECT_EQ(kolumna(1, "Zamknieta").toInt(), 0);
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Paczka Wypłaty (%1)").arg(n));
    EXPECT_EQ(G().NumerPaczki, n);
    okno.reject();
}

TEST_F(OknaListy_, WzorzecZOknaIWysylkaDoKolejki) {
    prawa({6});
    dodaj(1, {{"Nazwa_odbiorcy_1", "CZYNSZ"}, {"Kwota", 150000}});
    otworzKolejke();
    przelewy::OknaListy okna;
    okna.dajTekst = [] { G().TekstDialogu = QStringLiteral("Miesięczne"); };
    bool pokazano = false;
    formy::ustawObslugeModalna([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("frmPrzelewyWzorcowe"));
        pokazano = true;
        d.show();
        EXPECT_TRUE(d.windowTitle().endsWith(QStringLiteral(") Miesięczne - przelewów:1")));
        // Send the template transfer into the queue, then close with Escape.
        d.findChild<QAction*>(QStringLiteral("mnuPrzeslijJedenPrzelew"))->trigger();
        QTest::keyClick(siatka(d, "DataGrid1"), Qt::Key_Escape);
        return d.result();
    });
    frmListaPrzelewow okno(okna);
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    odpowiedzi({Odpowiedz::Tak, Odpowiedz::Tak});
    QTest::keyClick(siatka(okno), Qt::Key_F4, Qt::ControlModifier);
    if (!pokazano) okno.akcja(QStringLiteral("mnuWzorzecUtworz"))->trigger();
    EXPECT_TRUE(pokazano);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Nazwa_odbiorcy_1 = 'CZYNSZ'")).toInt(), 2);
    okno.reject();
}

// "Ustaw datę wysyłki wszystkim przelewom" without a date window that answered: the
// caption it was given stays, so nothing is asked and no date changes.
TEST_F(OknaListy_, DataWzorcowBezOknaDatyNicNieZmienia) {
    prawa({6});
    dodaj(1, {{"Nazwa_odbiorcy_1", "CZYNSZ"}, {"Data_wyslania", "2026-03-16"}});
    otworzKolejke();
    przelewy::OknaListy okna;
    okna.dajTekst = [] { G().TekstDialogu = QStringLiteral("Daty"); };
    bool pokazano = false;
    formy::ustawObslugeModalna([&](QDialog& d) {
        pokazano = true;
        d.show();
        d.findChild<QAction*>(QStringLiteral("mnuUstawDate"))->trigger();
        QTest::keyClick(siatka(d, "DataGrid1"), Qt::Key_Escape);
        return d.result();
    });
    frmListaPrzelewow okno(okna);
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    odpowiedzi({Odpowiedz::Tak});
    okno.akcja(QStringLiteral("mnuWzorzecUtworz"))->trigger();
    ASSERT_TRUE(pokazano);
    EXPECT_FALSE(teksty().contains(QStringLiteral("Ustawić datę wszystkim przelewom wzorcowym")))
        << teksty().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Data_wyslania <> '2026-03-16'")).toInt(), 0);
    okno.reject();
}

} // namespace
