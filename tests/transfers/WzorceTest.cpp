// Templates: a transfer saved as a template transfer and template transfers sent into the
// queue carry exactly the columns they should; sets with their journal lines; template
// transfers of confidential accounts stay hidden without right 13.
#include "transfers/Wzorce.h"

#include "BazaListy.h"

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::przelewy;
using namespace klient::test;

namespace {

class Wzorce : public BazaListyTest {
protected:
    QVariantList wiersz(const QString& sql, const QVariantList& p = {}) {
        db::Zapytanie q = baza().przygotuj(sql);
        q.bindAll(p);
        QVariantList w;
        if (q.krok())
            for (int i = 0; i < q.liczbaKolumn(); ++i) w << q.wartosc(i);
        return w;
    }
    db::Recordset& otworzWzorce(qint64 numer, bool prawo13 = true) {
        const TekstWzorcow t = ZapytanieWzorcow(numer, prawo13);
        if (wzorce_.otwarty()) wzorce_.Close();
        wzorce_.Open(baza(), t.sql, t.parametry);
        return wzorce_;
    }
    db::Recordset wzorce_;
};

const char* KolumnyWzorca =
    "SELECT Nazwa_nadawcy_1, Nazwa_nadawcy_2, Nazwa_odbiorcy_1, Tytul_1, Tytul_4, Rachunek_nadawcy, Rachunek_odbiorcy, "
    "Kwota, Waluta, Bank_nadawca, Bank_odbiorca, ZUS, data_wyslania, numer FROM Wzorzec";

TEST_F(Wzorce, ZPrzelewowWOknieDokladnieTrescBezStanu) {
    dodaj(1, {{"Nazwa_nadawcy_2", "UL. DŁUGA 5"}, {"Nazwa_odbiorcy_1", "BETA"}, {"Tytul_1", "CZYNSZ"}, {"Tytul_4", "III"},
              {"Kwota", 1234500}, {"Waluta", "EUR"}, {"Zus", "U"}, {"Data_wyslania", "2026-01-02"},
              {"Wyslij", true}, {"Podpis_1", "01ABCDEFGHI"}, {"NumerPaczki", 4}});
    dodaj(2, {{"Nazwa_odbiorcy_1", "ALFA"}, {"Operator", 3}});
    dodaj(3, {{"Nazwa_odbiorcy_1", "GAMMA"}, {"Operator", 3}});
    db::Recordset& r = otworzKolejke();
    zapytanie.ustawFiltr(filtr::Operator, WarunekOperatora(2));   // the window shows transfer 1 only
    OdswiezListe(zapytanie);
    r.MoveFirst();
    const qint64 n = UtworzWzorzecZPrzelewow(baza(), r, QStringLiteral("Czynsze"));
    EXPECT_TRUE(naNumerze(1));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Nazwa FROM WykazWzorcow WHERE Numer = ?"), {n}).toString(),
              QStringLiteral("Czynsze"));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM Wzorzec WHERE numer = ?"), {n}).toInt(), 1);
    EXPECT_EQ(wiersz(QString::fromLatin1(KolumnyWzorca)),
              (QVariantList{"FIRMA TESTOWA SP. Z O.O.", "UL. DŁUGA 5", "BETA", "CZYNSZ", "III", "11102010260000042270201111",
                            "22105010120000000000000001", 1234500, "EUR", 10201026, 10501012, "U", "2026-01-02", n}));
    EXPECT_EQ(dziennik(), QStringList{QStringLiteral("Utorzenie nowego wzorca przelewów Czynsze przelewów %1").arg(n)});
}

TEST_F(Wzorce, PrzelewyZeWzorcaDoKolejki) {
    G().NumerBanku = QStringLiteral("10901014");
    baza().wykonaj(QStringLiteral("UPDATE Ostatni_Nr_Przelewu SET Przelew = 10"));
    const qint64 n = DodajWzorzec(baza(), QStringLiteral("Stałe"));
    auto wzorzec = [&](const QVariantMap& zmiany) {
        wstaw(QStringLiteral("Wzorzec"),
              z({{"Nazwa_nadawcy_1", "FIRMA"}, {"Nazwa_odbiorcy_1", "ODBIORCA"}, {"Tytul_1", "TYTUŁ"},
                 {"Rachunek_nadawcy", "11102010260000042270201111"}, {"Rachunek_odbiorcy", "22105010120000000000000001"},
                 {"Kwota", 500000}, {"Bank_nadawca", 99999999}, {"Bank_odbiorca", 10501012}, {"numer", n},
                 {"ZUS", " "}},
                zmiany));
    };
    wzorzec({{"Nazwa_odbiorcy_1", "A PRZESZŁA"}, {"data_wyslania", "2026-03-01"}, {"Waluta", "PLN"}});
    wzorzec({{"Nazwa_odbiorcy_1", "B ZERO"}, {"Kwota", 0}, {"data_wyslania", "2026-04-01"}});
    wzorzec({{"Nazwa_odbiorcy_1", "C OBCY"}, {"Rachunek_nadawcy", "99999999999999999999999999"}});
    db::Recordset& r = otworzKolejke();
    db::Recordset& w = otworzWzorce(n);
    const SprawdzeniePrzelewu sprawdz = [&](db::Recordset& p) { return UzupelnijPrzelewZWzorca(baza(), p); };

    EXPECT_EQ(WyslijDoKolejki(baza(), w, r, true, true, sprawdz), 1);    // non-zero only: A, and C is refused
    EXPECT_EQ(WyslijDoKolejki(baza(), w, r, true, false, sprawdz), 2);   // all: A and B again
    const QString kolumny = QStringLiteral(
        "SELECT Numer_przelewu, Nazwa_odbiorcy_1, Kwota, Waluta, Bank_nadawca, Bank_odbiorca, Data_wyslania, "
        "Data_przygotowania, Elixir, Strona, Priorytet, Operator, Modul_2, Wyslij, Numer_transmisji, Statut, Zus, NrRach, "
        "Zamknieta, NumerPaczki, Autoryzacje FROM Przelewy ORDER BY Numer_przelewu");
    db::Zapytanie q = baza().przygotuj(kolumny);
    const QVariantList oczekiwane[] = {
        {11, "A PRZESZŁA", 500000, "PLN", 10901014, 10501012, "2026-03-15", "2026-03-15", 1, "F", 1, 2, "R", 0, 0, 1, " ", 1, 1, 0, "  /  "},
        // the number of the refused C (12) stays used
        {13, "A PRZESZŁA", 500000, "PLN", 10901014, 10501012, "2026-03-15", "2026-03-15", 1, "F", 1, 2, "R", 0, 0, 1, " ", 1, 1, 0, "  /  "},
        {14, "B ZERO", 0, "", 10901014, 10501012, "2026-04-01", "2026-03-15", 1, "F", 1, 2, "R", 0, 0, 1, " ", 1, 1, 0, "  /  "},
    };
    for (const QVariantList& o : oczekiwane) {
        ASSERT_TRUE(q.krok());
        for (int i = 0; i < o.size(); ++i) EXPECT_EQ(q.wartosc(i).toString(), o[i].toString()) << q.nazwaKolumny(i).toStdString();
    }
    EXPECT_FALSE(q.krok());
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM Wzorzec")).toInt(), 3);   // the templates stay
}

TEST_F(Wzorce, ZestawyNazwaUsuwanieIPoufne) {
    rachunek(QStringLiteral("55555555555555555555555555"), 5, true, {2}, {{"Poufne", true}});
    const qint64 a = DodajWzorzec(baza(), QStringLiteral("A"));
    const qint64 b = DodajWzorzec(baza(), QStringLiteral("A"));   // names need not be unique
    EXPECT_NE(a, b);
    for (const auto& [zestaw, rachunek] : {std::pair{a, "11102010260000042270201111"}, std::pair{a, "55555555555555555555555555"},
                                          std::pair{b, "11102010260000042270201111"}})
        wstaw(QStringLiteral("Wzorzec"), {{"numer", zestaw}, {"Rachunek_nadawcy", rachunek}, {"Nazwa_odbiorcy_1", rachunek}});
    EXPECT_EQ(otworzWzorce(a, true).RecordCount(), 2);
    EXPECT_EQ(otworzWzorce(a, false).RecordCount(), 1);   // the confidential account's template is hidden
    wzorce_.Close();

    ZmienNazweWzorca(baza(), a, QStringLiteral("Nowa"));
    odpowiedzi({Odpowiedz::Nie});
    EXPECT_FALSE(UsunWzorzec(baza(), a, QStringLiteral("Nowa")));
    EXPECT_EQ(teksty().last(), QStringLiteral("W grupie Nowa\r\njest: 2 przelewów\r\nUsunąć wzorzec ?"));
    odpowiedzi({Odpowiedz::Tak});
    EXPECT_TRUE(UsunWzorzec(baza(), a, QStringLiteral("Nowa")));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT group_concat(numer) FROM Wzorzec")).toLongLong(), b);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM WykazWzorcow")).toInt(), 1);
    EXPECT_EQ(dziennik(), (QStringList{QStringLiteral("Nowa nazwa wzorca %1 Nowa").arg(a),
                                        QStringLiteral("Usunięcie wzorca Nowa przelewów %1").arg(a)}));
}

TEST_F(Wzorce, UstawieniaWszystkim) {
    const qint64 n = DodajWzorzec(baza(), QStringLiteral("S"));
    for (const char* o : {"X", "Y"}) wstaw(QStringLiteral("Wzorzec"), {{"numer", n}, {"Nazwa_odbiorcy_1", o}, {"Kwota", 1}});
    db::Recordset& w = otworzWzorce(n);
    UstawKwoteWszystkim(w, *Kwota::zTekstu(QStringLiteral("1 234,50")));
    UstawDateWszystkim(w, QDate(2026, 2, 1));
    const QString tytul[4] = {QStringLiteral("T1"), QString(), QStringLiteral("T3"), QString()};
    UstawTytulWszystkim(w, tytul);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT group_concat(Kwota || '/' || data_wyslania || '/' || Tytul_1 || Tytul_3, ' ') "
                                     "FROM Wzorzec")).toString(),
              QStringLiteral("12345000/2026-02-01/T1T3 12345000/2026-02-01/T1T3"));
    EXPECT_EQ(w.liczba(QStringLiteral("Nr")), wartosc(QStringLiteral("SELECT MAX(Nr) FROM Wzorzec")).toLongLong());
}

} // namespace
