// The outgoing transfers file and its ELIXIR-O companion, against golden files, and the
// state of the database after the run.
#include "transfers/AutoryzacjaPrzelewu.h"
#include "transfers/LiniaPrzelewu.h"
#include "transfers/PlikPrzelewow.h"
#include "transfers/RekordElixir.h"

#include "BazaPrzelewow.h"
#include "ScriptedDialogs.h"
#include "Sciezki.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace klient;
using namespace klient::przelewy;
using namespace klient::test;

namespace {

QByteArray czytaj(const QString& sciezka) {
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<brak pliku>");
}

// Compares with the golden file; on a difference leaves the actual bytes in the build folder.
void porownajZWzorcem(const QString& plik, const QString& wzorzec) {
    const QByteArray jest = czytaj(plik);
    const QByteArray ma = czytaj(plikFixture(QStringLiteral("transfers/") + wzorzec));
    if (jest != ma) {
        QFile f(katalogBudowy() + QLatin1Char('/') + wzorzec + QStringLiteral(".jest"));
        if (f.open(QIODevice::WriteOnly)) f.write(jest);
    }
    EXPECT_EQ(jest, ma) << qPrintable(wzorzec);
}

} // namespace

class PlikPrzelewow : public BazaPrzelewowTest {
protected:
    void SetUp() override {
        BazaPrzelewowTest::SetUp();
        wysylkaOperatora2();
        auto& g = G();
        g.WyslacZaznaczone = true;
        g.TerminalKlienta = true;
        g.MaxPrzelewow = 500;
        g.PracaWStrukturze = true;
        operatorZPrawami(7, {6});
        bank(QStringLiteral("10201026"), QStringLiteral("PKO BP"));
        bank(QStringLiteral("10501012"), QStringLiteral("ING BANK ŚLĄSKI"));
        bank(QStringLiteral("60000002"), QStringLiteral("ZUS"));
        bank(QStringLiteral("10101010"), QStringLiteral("NBP O/O WARSZAWA"));
        bank(QStringLiteral("11402004"), QStringLiteral("MBANK"));
        wstaw(QStringLiteral("RachKontr"), {{"Rachunek", "12101010100026782222000000"}, {"Typ", "U"},
                                            {"Data_od", "2020-01-01"}, {"Rodzaj", "P"}});
        wstaw(QStringLiteral("FormularzeUS"), {{"Symbol", "PIT4R"}, {"Rodzaj", "P"}, {"OKR", "1"}});

        const QVariantMap przelewy[] = {
            {{"Numer_przelewu", 101}, {"Nazwa_nadawcy_2", "UL. DŁUGA 5"},
             {"Nazwa_odbiorcy_1", "Kowalski, Jan"}, {"Nazwa_odbiorcy_2", "ul. Źródlana 3, Łódź"},
             {"Rachunek_odbiorcy", "22105010120000000000000001,"}, {"Tytul_1", "Faktura 1/2026, zaliczka"},
             {"Tytul_2", "za usługi"}, {"Kwota", 15005000}, {"Bank_2", "ING BANK ŚLĄSKI"},
             {"Wprowadzil", "Kowalski, \"Jan\""}, {"Prowizja", 25000}},
            {{"Numer_przelewu", 102}, {"Zus", "Z"}, {"Nazwa_odbiorcy_1", "ZUS"},
             {"Rachunek_odbiorcy", "83600000020260017000000001"}, {"Bank_2", "NBP oddział depoztowy"},
             {"Kwota", 12345600}},
            {{"Numer_przelewu", 103}, {"Zus", "U"}, {"Nazwa_odbiorcy_1", "Urząd Skarbowy Warszawa-Śródmieście"},
             {"Rachunek_odbiorcy", "12101010100026782222000000"}, {"Tytul_1", "/TI/N5260250274/OKR/26M02/SFP/PIT4R"},
             {"Tytul_2", "/TXT/PODATEK"}, {"Kwota", 4210000}},
            {{"Numer_przelewu", 104}, {"Zus", "V"}, {"Nazwa_odbiorcy_1", "HURTOWNIA ŻÓŁW"},
             {"Rachunek_odbiorcy", "55114020040000320200300400"}, {"Tytul_1", "/VAT/23,00/IDC/5260250274/INV/FV"},
             {"Tytul_2", "1/2026/TXT/ZAPLATA"}, {"Kwota", 1230000}},
            {{"Numer_przelewu", 105}, {"Zus", "L"}, {"Modul_2", "L"}, {"Nazwa_odbiorcy_1", "LOKATA 3M"},
             {"Rachunek_odbiorcy", "11102010260000042270209999"}, {"Kwota", 500000000}},
            {{"Numer_przelewu", 106}, {"Zus", "O"}, {"Nazwa_odbiorcy_1", "SPÓŁDZIELNIA"},
             {"Tytul_1", "CZYNSZ"}, {"DataStart", "2026-04-01"}, {"DataStop", "2026-12-31"}, {"Skok", 1},
             {"IdZlec", 7}, {"Kwota", 8000000}},
            {{"Numer_przelewu", 107}, {"Zus", "S"}, {"Nazwa_odbiorcy_1", "SPÓŁDZIELNIA"}, {"IdZlec", 8},
             {"Kwota", 100}},
            {{"Numer_przelewu", 108}, {"Zus", "A"}, {"Nazwa_odbiorcy_1", "JAN NOWAK"},
             {"Rachunek_odbiorcy", "ABC"}, {"DataStart", "2026-03-20"}, {"DataStop", "2026-03-30"},
             {"Skok", 5}, {"IdZlec", 9}, {"Kwota", 20000000}},
            {{"Numer_przelewu", 109}, {"Operator", 7}},                  // another operator's
            {{"Numer_przelewu", 110}, {"Kwota", 0}},                      // stops the run
            {{"Numer_przelewu", 111}},                                    // after the stop
        };
        for (const auto& p : przelewy) wstaw(QStringLiteral("Przelewy"), przelew(p));

        // Every transfer signed by person 3, as the signing dialog leaves it.
        db::Recordset rs;
        rs.Open(baza(), QStringLiteral("SELECT * FROM Przelewy ORDER BY Numer_przelewu"));
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            rs.setValue(QStringLiteral("Podpis_1"), DajAutoryzacje(rs, 3));
            rs.setValue(QStringLiteral("Autoryzacje"), QStringLiteral("03/  "));
        }
        rs.UpdateBatch();
        rs.Close();
        baza().wykonaj(QStringLiteral("UPDATE Przelewy SET Bank_nadawca = 0, Bank_odbiorca = 0"));
    }

    // A run that failed: nothing counted, neither file left, no row changed.
    void nicNieZostalo() {
        EXPECT_EQ(G().LiczbaPrzelewowDoWyslania, 0);
        EXPECT_FALSE(QFile::exists(PlikPrzelewowDlaBanku(false)));
        EXPECT_FALSE(QFile::exists(PlikElixirWysylki()));
        EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Numer_transmisji <> 0 OR Klient IS NOT NULL")).toInt(),
                  0);
    }

    // What a refusal's box says after the refusal: the marked transfers left in the queue.
    static QString pozostaja(int n) {
        return QStringLiteral("\r\n\r\nNie wysłano przelewów zaznaczonych do wysłania: %1\r\nPozostają w kolejce do wysłania.").arg(n);
    }

    QVariant kolumna(int numer, const char* nazwa) {
        return wartosc(QStringLiteral("SELECT %1 FROM Przelewy WHERE Numer_przelewu = ?").arg(QLatin1String(nazwa)), {numer});
    }
};

TEST_F(PlikPrzelewow, PlikDlaBankuIElixirRownaWzorcom) {
    auto& dialogi = zainstalujDialogi();
    PrzygotujPrzelewy();

    EXPECT_EQ(G().LiczbaPrzelewowDoWyslania, 8);
    // The refused transfer and the one after it stay in the queue, and the box says so.
    EXPECT_EQ(dialogi.teksty(), QStringList{QStringLiteral("Zła kwota przelewu: 0,00\r\nPrzelew numer:110") + pozostaja(2)});
    porownajZWzorcem(PlikPrzelewowDlaBanku(false), QStringLiteral("PRZELEWY.DBF"));
    porownajZWzorcem(PlikElixirWysylki(), QStringLiteral("przelewy.txt"));

    for (int n = 101; n <= 108; ++n) {
        EXPECT_EQ(kolumna(n, "Numer_transmisji").toInt(), -1) << n;
        EXPECT_EQ(kolumna(n, "Klient").toString(), QStringLiteral("0000012345")) << n;
        EXPECT_EQ(kolumna(n, "Konto").toString(), QStringLiteral("2000")) << n;
        EXPECT_EQ(kolumna(n, "Subkonto").toString(), QStringLiteral("0017")) << n;
        EXPECT_EQ(kolumna(n, "Wklad").toString(), QStringLiteral("W01")) << n;
        EXPECT_EQ(kolumna(n, "NrRach").toInt(), 1) << n;
        EXPECT_EQ(kolumna(n, "Bank_nadawca").toInt(), 10201026) << n;
    }
    EXPECT_EQ(kolumna(101, "Rachunek_odbiorcy").toString(), QStringLiteral("22105010120000000000000001 "));
    EXPECT_EQ(kolumna(101, "Bank_odbiorca").toInt(), 10501012);
    EXPECT_EQ(kolumna(105, "Bank_odbiorca").toInt(), 10201026);
    EXPECT_EQ(kolumna(108, "Bank_odbiorca").toInt(), 10201026);
    // Passed over: untouched. The refused row keeps its place in the queue with its account
    // data; the rows after it are not looked at.
    EXPECT_EQ(kolumna(109, "Numer_transmisji").toInt(), 0);
    EXPECT_TRUE(kolumna(109, "Klient").isNull());
    EXPECT_EQ(kolumna(110, "Numer_transmisji").toInt(), 0);
    EXPECT_EQ(kolumna(110, "Klient").toString(), QStringLiteral("0000012345"));
    EXPECT_EQ(kolumna(111, "Numer_transmisji").toInt(), 0);
    EXPECT_TRUE(kolumna(111, "Klient").isNull());
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Numer_transmisji = -1")).toInt(), 8);
}

TEST_F(PlikPrzelewow, TrybPlikuPiszeTylkoNiewyslane) {
    baza().wykonaj(QStringLiteral("UPDATE Przelewy SET Numer_transmisji = 40 WHERE Numer_przelewu = 101"));
    G().PlikNaDyskietke = true;
    G().ListaDoWyslania = false;   // an archive view: nothing is marked
    db::Env().ustawTekstPolecenia(QStringLiteral("datPrzelewy"),
                                  QStringLiteral("SELECT Przelewy.* FROM Przelewy WHERE Numer_przelewu IN (101, 102, 111) "
                                                 "ORDER BY Numer_przelewu"));
    db::Env().datPrzelewy();
    auto& dialogi = zainstalujDialogi();
    PrzygotujPrzelewy();
    EXPECT_EQ(G().LiczbaPrzelewowDoWyslania, 2) << qPrintable(dialogi.teksty().join(QLatin1Char('|')));
    const QList<QByteArray> linie = czytaj(PlikPrzelewowDlaBanku(true)).split('\n');
    ASSERT_EQ(linie.size(), 3);   // two lines and the end
    EXPECT_EQ(DajPoleCSV(QString::fromLatin1(linie[0]), 31), QStringLiteral("102"));
    EXPECT_EQ(DajPoleCSV(QString::fromLatin1(linie[1]), 31), QStringLiteral("111"));
    EXPECT_EQ(kolumna(101, "Numer_transmisji").toInt(), 40);
    EXPECT_EQ(kolumna(102, "Numer_transmisji").toInt(), 0);
    EXPECT_FALSE(QFile::exists(PlikPrzelewowDlaBanku(false)));
}

// The limit stops the run; its box says how many marked transfers stay, counted as a
// refusal counts them: the six the run would have sent, 110 that a check refuses and the
// one after it.
TEST_F(PlikPrzelewow, LimitPrzelewowWTerminaluKlienta) {
    G().MaxPrzelewow = 2;
    auto& dialogi = zainstalujDialogi();
    PrzygotujPrzelewy();
    EXPECT_EQ(G().LiczbaPrzelewowDoWyslania, 2);
    EXPECT_EQ(dialogi.teksty(), QStringList{QStringLiteral("Jedna wysyłka obejmuje najwyżej tyle przelewów, ile podaje "
                                                           "\"Max przelewów\" w parametrach programu: 2.") +
                                            pozostaja(8)});
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Numer_transmisji = -1")).toInt(), 2);
    G().TerminalKlienta = false;
    G().LiczbaPrzelewowDoWyslania = 0;
    PrzygotujPrzelewy();
    EXPECT_EQ(G().LiczbaPrzelewowDoWyslania, 8);   // -1 rows are taken again by the next send
}

TEST_F(PlikPrzelewow, BladWTrakcieNieZostawiaNiczego) {
    // A recipient account whose sort code is not a number breaks the run after two rows.
    baza().wykonaj(QStringLiteral("UPDATE Przelewy SET Rachunek_odbiorcy = '33XX' WHERE Numer_przelewu = 103"));
    auto& dialogi = zainstalujDialogi();
    PrzygotujPrzelewy();
    ASSERT_EQ(dialogi.pokazane.size(), 1u);
    EXPECT_TRUE(dialogi.pokazane[0].tekst.contains(QStringLiteral("33XX")));
    nicNieZostalo();
}

// The rows written cannot be saved (the database refuses the write, as a database another
// terminal holds or whose disk is full does): the files are not left for the package to
// carry, since rows not marked as its own would be sent again by the next transmission.
TEST_F(PlikPrzelewow, ZapisWierszyOdrzuconyNieZostawiaPlikow) {
    baza().wykonaj(QStringLiteral("CREATE TRIGGER odmowa BEFORE UPDATE ON Przelewy BEGIN SELECT RAISE(ABORT, 'odmowa'); END"));
    auto& dialogi = zainstalujDialogi();
    PrzygotujPrzelewy();
    // The fixture's transfer 110 ends the run; the refused write is said after it.
    ASSERT_EQ(dialogi.pokazane.size(), 2u);
    EXPECT_TRUE(dialogi.pokazane[1].tekst.contains(QStringLiteral("odmowa"))) << dialogi.pokazane[1].tekst.toStdString();
    nicNieZostalo();
}

// Every check that stops the run names the transfer and says how many marked transfers
// stay behind: the refused one and every one the run would have sent after it (109,
// another operator's, is not this run's).
TEST_F(PlikPrzelewow, KomunikatyKontroli) {
    struct {
        const char* sql;
        QString komunikat;
    } przypadki[] = {
        {"UPDATE Rachunki SET Aktywne = 0", "Brak rachunków, z których można robić przelewy"},
        {"UPDATE Przelewy SET Rachunek_nadawcy = '99102010260000000000000000' WHERE Numer_przelewu = 101",
         "Z rachunku 99102010260000000000000000 nie można robić przelewów.\r\nPrzelew numer:101" + pozostaja(10)},
        {"UPDATE Przelewy SET Rachunek_odbiorcy = '22101010230000000000000000' WHERE Numer_przelewu = 101",
         "Przelew do ZUS musi być wysłany formatką\r\n\r\nPrzelew numer:101" + pozostaja(10)},
        {"UPDATE Przelewy SET Tytul_1 = '/TI/N526-025-02-74/OKR/26M02/SFP/' WHERE Numer_przelewu = 103",
         "Niedozwolony znak '-' w polu NIP\r\n526-025-02-74\r\nPrzelew numer:103" + pozostaja(8)},
        {"UPDATE Przelewy SET Tytul_1 = '/TI/N5260250274/OKR/26 02/SFP/PIT4R' WHERE Numer_przelewu = 103",
         "symbol formularza PIT4R niewłaściwy typ okresu\r\nPrzelew numer:103" + pozostaja(8)},
        {"UPDATE Przelewy SET Rachunek_odbiorcy = '22105010120000000000000002' WHERE Numer_przelewu = 102",
         "ZUS od 1 stycznia 2018 roku obowiązują rachunki indywidualne\r\nPrzelew numer:102" + pozostaja(9)},
        {"UPDATE Przelewy SET Rachunek_odbiorcy = '22199999990000000000000002' WHERE Numer_przelewu = 101",
         "Brak banku w bazie banków\r\nPrzelew numer:101" + pozostaja(10)},
        {"UPDATE Przelewy SET Rachunek_odbiorcy = '22105010120-000' WHERE Numer_przelewu = 101",
         "Zły format rachunku 22105010120-000\r\nPrzelew numer:101" + pozostaja(10)},
        {"UPDATE Przelewy SET Tytul_2 = 'ZA|USŁUGI' WHERE Numer_przelewu = 101",
         "Niedozwolony znak w tytule |\nPrzelew numer:101" + pozostaja(10)},
        {"UPDATE Przelewy SET Kwota = -5000 WHERE Numer_przelewu = 101", "Zła kwota przelewu: -0,50\r\nPrzelew numer:101" + pozostaja(10)},
        {"UPDATE Przelewy SET Kwota = -40 WHERE Numer_przelewu = 101", "Zła kwota przelewu: -0,004\r\nPrzelew numer:101" + pozostaja(10)},
        {"UPDATE Przelewy SET Podpis_1 = NULL WHERE Numer_przelewu = 101", "Zła autoryzacja\rPrzelew numer: 101" + pozostaja(10)},
    };
    for (const auto& p : przypadki) {
        baza().BeginTrans();
        baza().wykonaj(QString::fromUtf8(p.sql));
        auto& dialogi = zainstalujDialogi();
        G().LiczbaPrzelewowDoWyslania = 0;
        PrzygotujPrzelewy();
        ASSERT_FALSE(dialogi.pokazane.empty()) << p.sql;
        EXPECT_EQ(dialogi.pokazane[0].tekst, p.komunikat) << p.sql;
        baza().RollbackTrans();
    }
}

// The count is of the transfers this send would have taken: not one in an open package,
// nor one no longer marked, nor another operator's.
TEST_F(PlikPrzelewow, OdmowaLiczyTylkoTeKtoreByPoszly) {
    baza().wykonaj(QStringLiteral("UPDATE Przelewy SET Kwota = 0 WHERE Numer_przelewu = 101"));
    baza().wykonaj(QStringLiteral("UPDATE Przelewy SET Zamknieta = 0 WHERE Numer_przelewu = 105"));
    baza().wykonaj(QStringLiteral("UPDATE Przelewy SET Wyslij = 0 WHERE Numer_przelewu = 106"));
    auto& dialogi = zainstalujDialogi();
    PrzygotujPrzelewy();
    EXPECT_EQ(dialogi.teksty(), QStringList{QStringLiteral("Zła kwota przelewu: 0,00\r\nPrzelew numer:101") + pozostaja(8)});
    nicNieZostalo();
}

// A transfer that cannot be given a number stops the run as a refused one does.
TEST_F(PlikPrzelewow, BezNumeruMowiCoZostaje) {
    baza().wykonaj(QStringLiteral("DELETE FROM Ostatni_Nr_Przelewu"));
    baza().wykonaj(QStringLiteral("UPDATE Przelewy SET Numer_przelewu = 0 WHERE Numer_przelewu = 101"));
    auto& dialogi = zainstalujDialogi();
    PrzygotujPrzelewy();
    ASSERT_FALSE(dialogi.pokazane.empty());
    EXPECT_EQ(dialogi.pokazane.back().tekst, QStringLiteral("Niepoprawny numer przelewu: 0") + pozostaja(10));
    EXPECT_EQ(G().LiczbaPrzelewowDoWyslania, 0);
}

TEST(DajPoleCSV, PolaLiniiZPrzecinkami) {
    EXPECT_EQ(DajPoleCSV(QStringLiteral("a,b,c"), 2), QStringLiteral("b"));
    EXPECT_EQ(DajPoleCSV(QStringLiteral("a,b,c"), 3), QString());
    EXPECT_EQ(DajPoleCSV(QStringLiteral("a,b,c,"), 3), QStringLiteral("c"));
    EXPECT_EQ(DajPoleCSV(QStringLiteral("\"x\",1,"), 1), QStringLiteral("x"));
    EXPECT_EQ(DajPoleCSV(QStringLiteral("1,\"a,b\",2,"), 2), QStringLiteral("a"));
    EXPECT_EQ(DajPoleCSV(QStringLiteral(" \"a\",b "), 0), QStringLiteral("a ,b"));
}
