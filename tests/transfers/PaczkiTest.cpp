// Tranches, package membership, the package table's commands and the close of a package,
// on a queue of known transfers; the close with another terminal adding a member.
#include "transfers/Paczki.h"
#include "transfers/Transze.h"

#include "BazaListy.h"
#include "common/base/Formatowanie.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace klient;
using namespace klient::przelewy;
using namespace klient::test;

namespace {

// Answers Yes to every question; at the first text that starts with `przy` it first lets
// another terminal act (`przerwa`), as if that terminal's clerk were quicker.
class DialogiZPrzerwa final : public Dialogs {
public:
    QStringList teksty;
    QString przy;
    std::function<void()> przerwa;

    Odpowiedz msgBox(const Komunikat& k) override {
        teksty << k.tekst;
        if (przerwa && k.tekst.startsWith(przy)) std::exchange(przerwa, nullptr)();
        return k.przyciski == Przyciski::TakNie ? Odpowiedz::Tak : Odpowiedz::OK;
    }
    bool inputBox(const QString&, const QString&, const QString&, QString&) override { return false; }
    QString otworzPlik(const QString&, const QString&, const QString&) override { return {}; }
    QString zapiszPlik(const QString&, const QString&, const QString&) override { return {}; }
    QString wybierzKatalog(const QString&, const QString&) override { return {}; }
    void beep() override {}
};

class Paczki : public BazaListyTest {
protected:
    // The accounts a payroll package's close needs: confidential account 5 and the main
    // account 1 named in "Rachunek główny".
    void kontaPlac() {
        G().NumerBanku = QStringLiteral("10201026");
        G().NazwaBanku1 = QStringLiteral("BANK KLIENTA");
        rachunek(QStringLiteral("55555555555555555555555555"), 5, true, {2},
                 {{"Poufne", true}, {"Identyfikator", "A-POUFNY"}, {"Nazwa_nadawcy_1", "KONTO PŁAC"}, {"Konto", "P1"}});
        baza().wykonaj(QStringLiteral("INSERT INTO Parametry (Parametr, Wartosc) VALUES (?, ?)"),
                       {QStringLiteral("Rachunek główny"), QStringLiteral("11102010260000042270201111")});
    }
    // A package row; returns its number.
    qint64 paczka(const QString& nazwa, bool place = false, bool zamknieta = false, const QString& rachunek = QString(),
                  qint64 numer = 0) {
        QVariantMap w{{"Data", "2026-03-15 09:00:00"}, {"Operator", 2}, {"Nazwa", nazwa}, {"Zamknieta", zamknieta},
                      {"Place", place}, {"Rachunek", rachunek}};
        if (numer) w.insert(QStringLiteral("Numer"), numer);
        wstaw(QStringLiteral("Paczki"), w);
        return wartosc(QStringLiteral("SELECT MAX(Numer) FROM Paczki")).toLongLong();
    }
    // Transfer n's Wyslij, Paczka, NumerPaczki, Zamknieta.
    QVariantList stan(int n) {
        return {kolumna(n, "Wyslij").toInt(), kolumna(n, "Paczka").toInt(), kolumna(n, "NumerPaczki").toInt(),
                kolumna(n, "Zamknieta").toInt()};
    }
};

TEST_F(Paczki, TranszaZZaznaczonychZamknietych) {
    prawa({11});
    dodaj(1, {{"Wyslij", true}});
    dodaj(2, {{"Wyslij", true}, {"Zamknieta", false}, {"NumerPaczki", 4}});   // open package: never in a tranche
    dodaj(3);                                                                 // not marked
    dodaj(4, {{"Wyslij", true}, {"Operator", 3}});
    db::Recordset& r = otworzKolejke();
    OknaListy okna;
    okna.wybierzOperatora = [] { G().TrybOkna = 3; };

    odpowiedzi({Odpowiedz::Nie});   // only operator 3's transfers
    EXPECT_EQ(UtworzTransze(baza(), r, okna), 1);
    EXPECT_EQ(stan(4), (QVariantList{1, 1, 0, 1}));
    EXPECT_EQ(stan(1), (QVariantList{1, 0, 0, 1}));

    odpowiedzi({Odpowiedz::Tak});   // every operator's: 1 joins, 4 stays
    EXPECT_EQ(UtworzTransze(baza(), r, okna), 1);
    EXPECT_EQ(stan(1), (QVariantList{1, 1, 0, 1}));
    EXPECT_EQ(stan(2), (QVariantList{1, 0, 4, 0}));
    EXPECT_EQ(stan(3), (QVariantList{0, 0, 0, 1}));
    EXPECT_EQ(dziennik().count(QStringLiteral("Utworzenie transzy przelewów do wysłania")), 2);

    odpowiedzi({Odpowiedz::Tak});   // nothing left that qualifies
    EXPECT_EQ(UtworzTransze(baza(), r, okna), 0);
    EXPECT_EQ(teksty().last(), QStringLiteral("Brak przelewów kwalifikujących się do transzy do wysłania"));

    baza().wykonaj(QStringLiteral("UPDATE Przelewy SET Paczka = 1 WHERE Numer_przelewu = 3"));
    OdswiezListe(zapytanie);
    odpowiedzi({Odpowiedz::Tak});   // the marked ones leave the tranche; unmarked 3 stays
    EXPECT_TRUE(UsunZaznaczoneZTranszy(baza(), r));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT group_concat(Numer_przelewu) FROM Przelewy WHERE Paczka = 1")).toString(),
              QStringLiteral("3"));

    odpowiedzi({Odpowiedz::Anuluj});
    EXPECT_EQ(UtworzTransze(baza(), r, okna), -1);
}

TEST_F(Paczki, PrzeniesienieIWycofanieZPaczki) {
    const qint64 otwarta = paczka(QStringLiteral("Otwarta"), false, false, QString(), 40000);   // above 16 bits
    const qint64 zamknieta = paczka(QStringLiteral("Zamknięta"), false, true);
    dodaj(1, {{"Wyslij", true}});
    dodaj(2, {{"Wyslij", true}});
    db::Recordset& r = otworzKolejke();
    OknaListy okna;
    qint64 wybrana = 0;
    okna.listaPaczek = [&] {
        G().TrybOkna = static_cast<int>(wybrana);
        G().TekstDialogu = QStringLiteral("nazwa");
    };

    r.MoveFirst();
    wybrana = otwarta;
    odpowiedzi({Odpowiedz::Tak});
    const ZmianaPaczki z = PrzeniesDoPaczki(baza(), r, okna);
    EXPECT_TRUE(z.zmieniona);
    EXPECT_EQ(z.numer, 40000);
    EXPECT_EQ(stan(1), (QVariantList{0, 0, 40000, 0}));   // an open package's member: unmarked, not closed
    EXPECT_EQ(dziennik().last(), QStringLiteral("Przeniesienie przelewu1 do paczki 40000"));

    r.MoveNext();
    wybrana = zamknieta;   // closed since the package list was read: refused, nothing written
    odpowiedzi({Odpowiedz::Tak});
    EXPECT_FALSE(PrzeniesDoPaczki(baza(), r, okna).zmieniona);
    EXPECT_EQ(teksty().last(), KomunikatPaczkiZamknietej);
    EXPECT_EQ(stan(2), (QVariantList{1, 0, 0, 1}));

    r.MoveFirst();
    wybrana = otwarta;   // the package it is in already: no question, nothing written
    const auto ile = teksty().size();
    EXPECT_FALSE(PrzeniesDoPaczki(baza(), r, okna).zmieniona);
    EXPECT_EQ(teksty().size(), ile);

    odpowiedzi({Odpowiedz::Tak});
    const ZmianaPaczki w = WycofajZPaczki(baza(), r);
    EXPECT_TRUE(w.zmieniona);
    EXPECT_EQ(w.numer, 0);
    EXPECT_EQ(stan(1), (QVariantList{0, 0, 0, 1}));
    EXPECT_EQ(dziennik().last(), QStringLiteral("Wycofanie przelewu z paczki przelew:1"));
}

TEST_F(Paczki, ZapytanieDodawanieNazwaUsuwanieSumy) {
    prawa({});
    operatorZPrawami(3);
    const qint64 moja = DodajPaczke(baza());
    G().NumerOperatora = 3;
    const qint64 cudza = DodajPaczke(baza());
    G().NumerOperatora = 2;
    paczka(QStringLiteral("stara"), false, true);
    struct {
        bool kolejka, prawo14;
        std::vector<qint64> numery;
    } widoki[] = {
        {true, false, {moja}},
        {true, true, {cudza, moja}},
        {false, false, {moja + 2, cudza, moja}},
    };
    for (const auto& w : widoki) {
        const TekstPaczek t = ZapytaniePaczek(w.kolejka, w.prawo14, 2);
        db::Recordset r;
        r.Open(baza(), t.sql, t.parametry);
        std::vector<qint64> numery;
        for (; !r.Eof(); r.MoveNext()) numery.push_back(r.liczba(QStringLiteral("Numer")));
        EXPECT_EQ(numery, w.numery);
    }
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Nazwa FROM Paczki WHERE Numer = ?"), {moja}).toString(),
              QStringLiteral("Nowa paczka"));
    const QString dluga = QStringLiteral("Płace O'Brien \"marzec\" ") + QString(40, QLatin1Char('x'));
    ZmienNazwePaczki(baza(), moja, dluga);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Nazwa FROM Paczki WHERE Numer = ?"), {moja}).toString(), dluga.left(50));

    dodaj(1, {{"NumerPaczki", moja}, {"Wyslij", true}, {"Kwota", 1000000}, {"Numer_transmisji", 4}});
    dodaj(2, {{"NumerPaczki", moja}, {"Wyslij", true}, {"Kwota", 1000000}});
    dodaj(3, {{"NumerPaczki", moja}, {"Kwota", 505000}});
    Sumuj(baza(), moja, false);
    EXPECT_EQ(teksty().last(), QStringLiteral("Przelewy niezaznaczone\r\nLicza przelewów:1\r\nKwota przelewów:") +
                                   FormatujWzorcem(Kwota::zGroszy(5050), QStringLiteral("### ### ### ### ##0.00")) +
                                   QStringLiteral("\r\n\r\nPrzelewy zaznaczone\r\nLicza przelewów:2\r\nKwota przelewów:") +
                                   FormatujWzorcem(Kwota::zZlotych(200), QStringLiteral("### ### ### ### ##0.00")));

    odpowiedzi({Odpowiedz::Tak});   // a package any transfer refers to, even a sent one, stays
    EXPECT_FALSE(UsunPaczke(baza(), moja));
    EXPECT_EQ(teksty().last(), QStringLiteral("Uwaga paczka zawiera przelewy"));
    odpowiedzi({Odpowiedz::Tak});
    EXPECT_TRUE(UsunPaczke(baza(), cudza));
    EXPECT_FALSE(wartosc(QStringLiteral("SELECT 1 FROM Paczki WHERE Numer = ?"), {cudza}).isValid());
}

TEST_F(Paczki, ZamkniecieZwyklejPaczkiBierzeWszystkichCzlonkow) {
    const qint64 n = paczka(QStringLiteral("Zwykła"));
    dodaj(1, {{"NumerPaczki", n}, {"Zamknieta", false}});
    dodaj(2, {{"NumerPaczki", n}, {"Zamknieta", false}, {"Operator", 3}});   // outside the window's filter
    dodaj(3);
    otworzKolejke();
    zapytanie.ustawFiltr(filtr::Operator, WarunekOperatora(2));
    OdswiezListe(zapytanie);

    odpowiedzi({Odpowiedz::Nie});
    EXPECT_FALSE(ZamknijPaczke(baza(), n));
    EXPECT_EQ(stan(1)[3].toInt(), 0);
    EXPECT_TRUE(teksty().last().startsWith(QStringLiteral("Zamknąć paczkę z przelewami?\r\n\r\nPrzelewy niezaznaczone")));
    EXPECT_EQ(dialogi().pokazane.back().domyslny, 1);

    druga().wykonaj(QStringLiteral("UPDATE Przelewy SET NumerPaczki = ?, Zamknieta = 0 WHERE Numer_przelewu = 3"), {n});
    odpowiedzi({Odpowiedz::Tak});
    EXPECT_TRUE(ZamknijPaczke(baza(), n));
    for (int t : {1, 2, 3}) EXPECT_EQ(stan(t)[3].toInt(), 1) << t;
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Zamknieta FROM Paczki WHERE Numer = ?"), {n}).toInt(), 1);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM Przelewy")).toInt(), 3);
}

TEST_F(Paczki, ZamknieciePaczkiPlacZPrzelewemZbiorczym) {
    G().NumerBanku = QStringLiteral("10201026");
    G().NazwaBanku1 = QStringLiteral("BANK KLIENTA");
    rachunek(QStringLiteral("55555555555555555555555555"), 5, true, {2},
             {{"Poufne", true}, {"Identyfikator", "A-POUFNY"}, {"Nazwa_nadawcy_1", "KONTO PŁAC"}, {"Konto", "P1"}});
    rachunek(QStringLiteral("66666666666666666666666666"), 6, true, {2},
             {{"Poufne", true}, {"Identyfikator", "B-POUFNY"}, {"Nazwa_nadawcy_1", "PŁACE ODDZIAŁ"}, {"Konto", "P2"}});
    baza().wykonaj(QStringLiteral("INSERT INTO Parametry (Parametr, Wartosc) VALUES (?, ?)"),
                   {QStringLiteral("Rachunek główny"), QStringLiteral("11102010260000042270201111")});
    baza().wykonaj(QStringLiteral("UPDATE Ostatni_Nr_Przelewu SET Przelew = 90"));
    // The package's own account is the second confidential account: it is the one funded.
    const qint64 n = paczka(QString(40, QLatin1Char('P')), true, false, QStringLiteral("66666666666666666666666666"));
    dodaj(1, {{"NumerPaczki", n}, {"Zamknieta", false}, {"Kwota", 15000000}, {"Poufne", true}});
    dodaj(2, {{"NumerPaczki", n}, {"Zamknieta", false}, {"Kwota", 23000000}, {"Poufne", true}});
    otworzKolejke();   // the list shows only transfer 1; the close takes every member
    zapytanie.ustawFiltr(filtr::Kwota, WarunekKwoty(Kwota::zZlotych(1500)));
    OdswiezListe(zapytanie);
    test::wstawWprost(druga(), QStringLiteral("Przelewy"),
                z(przelew(), {{"Numer_przelewu", 3}, {"NumerPaczki", n}, {"Zamknieta", false}, {"Kwota", 12005000},
                              {"Wyslij", false}, {"Poufne", true}}));

    odpowiedzi({Odpowiedz::Tak, Odpowiedz::Tak});
    ASSERT_TRUE(ZamknijPaczke(baza(), n));
    EXPECT_EQ(teksty().last(), QStringLiteral("Utworzyć przelew zbiorczy z domumentów w paczce ?"));
    db::Zapytanie q = baza().przygotuj(QStringLiteral(
        "SELECT Numer_przelewu, Kwota, Rachunek_nadawcy, Rachunek_odbiorcy, Nazwa_odbiorcy_1, Bank_2, Bank_odbiorca, Tytul_1, "
        "Tytul_2, NumerPaczki, Zamknieta, Wyslij, Autoryzacje, Poufne, NrRach FROM Przelewy WHERE Numer_przelewu = 91"));
    ASSERT_TRUE(q.krok());
    const QVariantList oczekiwane{91, 50005000, "11102010260000042270201111", "66666666666666666666666666", "PŁACE ODDZIAŁ",
                                  "BANK KLIENTA", 10201026, QString(35, QLatin1Char('P')), QStringLiteral("(%1)").arg(n),
                                  n, 1, 0, "  /  ", 1, 1};
    for (int i = 0; i < oczekiwane.size(); ++i) {
        SCOPED_TRACE(q.nazwaKolumny(i).toStdString());
        EXPECT_EQ(q.wartosc(i).toString(), oczekiwane[i].toString());
    }
    for (int t : {1, 2, 3}) {
        EXPECT_EQ(kolumna(t, "Rachunek_nadawcy").toString(), QStringLiteral("66666666666666666666666666")) << t;
        EXPECT_EQ(kolumna(t, "Konto").toString(), QStringLiteral("P2")) << t;
        EXPECT_EQ(kolumna(t, "NrRach").toInt(), 6) << t;
        EXPECT_EQ(kolumna(t, "Zamknieta").toInt(), 1) << t;
    }
}

TEST_F(Paczki, PaczkaPlacBezRachunkuGlownegoZamykaSieBezPrzelewu) {
    rachunek(QStringLiteral("55555555555555555555555555"), 5, true, {2}, {{"Poufne", true}});
    const qint64 n = paczka(QStringLiteral("Płace"), true);
    dodaj(1, {{"NumerPaczki", n}, {"Zamknieta", false}});
    odpowiedzi({Odpowiedz::Tak});
    EXPECT_TRUE(ZamknijPaczke(baza(), n));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM Przelewy")).toInt(), 1);
    EXPECT_EQ(kolumna(1, "Rachunek_nadawcy").toString(), QStringLiteral("11102010260000042270201111"));
    EXPECT_EQ(teksty().size(), 1);
}

// Two clerks close the same payroll package: the second one's answers come while the
// first one's close goes through. One collective transfer of the members' total is made;
// the late close is refused with a message and changes nothing.
TEST_F(Paczki, TaSamaPaczkaZamykanaNaDwochTerminalach) {
    kontaPlac();
    const qint64 n = paczka(QStringLiteral("Płace 05"), true);
    dodaj(1, {{"NumerPaczki", n}, {"Zamknieta", false}, {"Kwota", 15000000}, {"Poufne", true}});
    dodaj(2, {{"NumerPaczki", n}, {"Zamknieta", false}, {"Kwota", 23000000}, {"Poufne", true}});
    auto wlasne = std::make_unique<DialogiZPrzerwa>();
    DialogiZPrzerwa& d = *wlasne;
    installDialogs(std::move(wlasne));
    bool drugiZamknal = false;
    d.przy = QStringLiteral("Utworzyć przelew zbiorczy");
    d.przerwa = [&] { drugiZamknal = ZamknijPaczke(druga(), n); };

    EXPECT_FALSE(ZamknijPaczke(baza(), n));
    EXPECT_TRUE(drugiZamknal);
    EXPECT_EQ(d.teksty.last(), KomunikatPaczkiZamknietej);
    db::Zapytanie q = baza().przygotuj(QStringLiteral(
        "SELECT Kwota, Rachunek_nadawcy, Rachunek_odbiorcy FROM Przelewy WHERE Tytul_2 = ?"));
    q.bind(1, QStringLiteral("(%1)").arg(n));
    ASSERT_TRUE(q.krok());
    EXPECT_EQ(q.liczba(0), 38000000);
    EXPECT_EQ(q.tekst(1), QStringLiteral("11102010260000042270201111"));   // still debits the main account
    EXPECT_EQ(q.tekst(2), QStringLiteral("55555555555555555555555555"));
    EXPECT_FALSE(q.krok()) << "a second collective transfer";
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM Przelewy")).toInt(), 3);
    for (int t : {1, 2}) EXPECT_EQ(kolumna(t, "Rachunek_nadawcy").toString(), QStringLiteral("55555555555555555555555555"));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Zamknieta = 0")).toInt(), 0);

    // A package closed before the first question is refused at once.
    d.teksty.clear();
    EXPECT_FALSE(ZamknijPaczke(baza(), n));
    EXPECT_EQ(d.teksty.last(), KomunikatPaczkiZamknietej);
}

// Terminal 1 shows transfer 7001 in payroll package 1 and moves it into the open payroll
// package 2; at the move's question terminal 2 closes package 1, whose collective transfer
// takes 7001's amount to the confidential account. The move is refused with the
// closed-package message and changes nothing, so that package 2's collective transfer does
// not take that amount a second time. A move out of a package that stays open goes
// through; a transfer shown in a package already closed is refused without the question.
TEST_F(Paczki, PrzeniesienieZPaczkiZamknietejNaInnymTerminalu) {
    kontaPlac();
    baza().wykonaj(QStringLiteral("UPDATE Ostatni_Nr_Przelewu SET Przelew = 9000"));
    const qint64 p1 = paczka(QStringLiteral("Płace 1"), true);
    const qint64 p2 = paczka(QStringLiteral("Płace 2"), true);
    const qint64 p3 = paczka(QStringLiteral("Zwykła"));
    dodaj(7001, {{"NumerPaczki", p1}, {"Zamknieta", false}, {"Kwota", 15000000}, {"Poufne", true}});
    dodaj(7002, {{"NumerPaczki", p1}, {"Zamknieta", false}, {"Kwota", 23000000}, {"Poufne", true}});
    dodaj(7003, {{"NumerPaczki", p2}, {"Zamknieta", false}, {"Kwota", 4000000}, {"Poufne", true}});
    dodaj(7004, {{"NumerPaczki", p3}, {"Zamknieta", false}, {"Kwota", 500000}, {"Poufne", true}});
    db::Recordset& r = otworzKolejke();
    OknaListy okna;
    okna.listaPaczek = [&] {
        G().TrybOkna = static_cast<int>(p2);
        G().TekstDialogu = QStringLiteral("Płace 2");
    };
    auto wlasne = std::make_unique<DialogiZPrzerwa>();
    DialogiZPrzerwa& d = *wlasne;
    installDialogs(std::move(wlasne));
    auto przenies = [&](int numer) {
        OdswiezListe(zapytanie);
        r.MoveFirst();
        EXPECT_TRUE(r.Find(QStringLiteral("Numer_przelewu = ?"), {numer}));
        return PrzeniesDoPaczki(baza(), r, okna);
    };

    EXPECT_TRUE(przenies(7004).zmieniona);   // out of a package that stays open
    EXPECT_EQ(stan(7004), (QVariantList{0, 0, static_cast<int>(p2), 0}));

    bool zamknal = false;
    d.przy = QStringLiteral("Przenieść przelew do paczki");
    d.przerwa = [&] { zamknal = ZamknijPaczke(druga(), p1); };
    const auto przed = dziennik().size();
    const ZmianaPaczki z = przenies(7001);
    EXPECT_TRUE(zamknal);
    EXPECT_FALSE(z.zmieniona);
    EXPECT_TRUE(z.odswiez);
    EXPECT_EQ(d.teksty.last(), KomunikatPaczkiZamknietej);
    EXPECT_EQ(stan(7001), (QVariantList{0, 0, static_cast<int>(p1), 1}));
    EXPECT_EQ(r.EditMode(), db::adEditNone);
    EXPECT_EQ(dziennik().size(), przed);

    d.teksty.clear();
    EXPECT_FALSE(przenies(7002).zmieniona);   // shown closed now: refused before the question
    EXPECT_EQ(d.teksty, QStringList{KomunikatPaczkiZamknietej});
    EXPECT_EQ(stan(7002), (QVariantList{0, 0, static_cast<int>(p1), 1}));

    // Each amount goes to the confidential account once: package 1's collective transfer
    // holds 7001 and 7002, package 2's only its own members.
    ASSERT_TRUE(ZamknijPaczke(baza(), p2));
    auto zbiorczy = [&](qint64 n) {
        return wartosc(QStringLiteral("SELECT Kwota FROM Przelewy WHERE Tytul_2 = ?"), {QStringLiteral("(%1)").arg(n)})
            .toLongLong();
    };
    EXPECT_EQ(zbiorczy(p1), 38000000);
    EXPECT_EQ(zbiorczy(p2), 4500000);
}

// A package takes transfers of one currency: a EUR transfer does not join a PLN package,
// and a package that holds both (joined before this rule, or changed since) is not closed
// into a sum of two currencies.
TEST_F(Paczki, PaczkaJednejWaluty) {
    kontaPlac();
    const qint64 n = paczka(QStringLiteral("Płace"), true);
    dodaj(1, {{"NumerPaczki", n}, {"Zamknieta", false}, {"Kwota", 15000000}, {"Waluta", "PLN"}});
    dodaj(2, {{"Kwota", 23000000}, {"Waluta", "EUR"}});
    db::Recordset& r = otworzKolejke();
    OknaListy okna;
    okna.listaPaczek = [&] {
        G().TrybOkna = static_cast<int>(n);
        G().TekstDialogu = QStringLiteral("Płace");
    };
    r.MoveLast();
    ASSERT_TRUE(naNumerze(2));
    EXPECT_FALSE(PrzeniesDoPaczki(baza(), r, okna).zmieniona);
    EXPECT_EQ(teksty().last(), QStringLiteral("Przelew w walucie EUR nie może należeć do paczki przelewów w walucie PLN."));
    EXPECT_EQ(kolumna(2, "NumerPaczki").toInt(), 0);

    druga().wykonaj(QStringLiteral("UPDATE Przelewy SET NumerPaczki = ?, Zamknieta = 0 WHERE Numer_przelewu = 2"), {n});
    odpowiedzi({Odpowiedz::Tak, Odpowiedz::Tak});
    EXPECT_FALSE(ZamknijPaczke(baza(), n));
    EXPECT_EQ(teksty().last(), QStringLiteral("Paczka zawiera przelewy w różnych walutach (EUR, PLN). "
                                              "Paczkę można zamknąć, gdy wszystkie jej przelewy są w jednej walucie."));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM Przelewy")).toInt(), 2);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Zamknieta FROM Paczki WHERE Numer = ?"), {n}).toInt(), 0);
    EXPECT_EQ(kolumna(1, "Rachunek_nadawcy").toString(), QStringLiteral("11102010260000042270201111"));

    // The EUR transfer leaves: the package closes with a collective transfer in PLN.
    druga().wykonaj(QStringLiteral("UPDATE Przelewy SET NumerPaczki = 0, Zamknieta = 1 WHERE Numer_przelewu = 2"));
    odpowiedzi({Odpowiedz::Tak, Odpowiedz::Tak});
    EXPECT_TRUE(ZamknijPaczke(baza(), n));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Kwota || Waluta FROM Przelewy WHERE Tytul_2 = ?"), {QStringLiteral("(%1)").arg(n)})
                  .toString(),
              QStringLiteral("15000000PLN"));
}

TEST_F(Paczki, OddaniePaczkiZListy) {
    prawa({});
    const qint64 n = paczka(QStringLiteral("Płace"), true, false, QStringLiteral("123"), 70000);
    const TekstPaczek t = ZapytaniePaczek(true, true, 2);
    db::Recordset r;
    r.Open(baza(), t.sql, t.parametry);
    OddajPaczke(r);
    EXPECT_EQ(G().TrybOkna, n);
    EXPECT_EQ(G().TekstDialogu, QStringLiteral("Płace"));
    EXPECT_EQ(G().RachunekPaczki, QStringLiteral("123"));
    EXPECT_EQ(G().PaczkaPlac, n);
}

} // namespace
