#include "BazaOdpowiedzi.h"
#include "InnyTerminal.h"

#include "answers/Historia.h"
#include "answers/PlikiOdebrane.h"
#include "db/PorcjeZapisu.h"
#include "db/PunktPrzerwania.h"
#include "db/Transakcja.h"
#include "db/UsuwanieHistorii.h"

using namespace klient;
using namespace klient::zwrotne;
using namespace klient::test;

namespace {

class ObrobkaOdpowiedzi : public BazaOdpowiedziTest {
protected:
    WynikObrobki obrob() {
        spakujOdpowiedz();
        return ObrobDaneZwrotne(baza(), parametry(), postep);
    }
    QString tekst(const QString& sql, const QVariantList& p = {}) { return wartosc(sql, p).toString(); }
    qint64 liczba(const QString& sql, const QVariantList& p = {}) { return wartosc(sql, p).toLongLong(); }
    // The booked operations, in an order that does not depend on their counters.
    QStringList historia() {
        QStringList w;
        db::Zapytanie z = baza().przygotuj(QStringLiteral(
            "SELECT Rachunek, NrRach, Data_ksiegowania, Numer_dokumentu, Kwota, Saldo FROM Wyciagi ORDER BY 1, 2, 3, 4, 5, 6"));
        while (z.krok()) w << z.wartosc(0).toString() + '|' + z.wartosc(1).toString() + '|' + z.wartosc(2).toString() + '|' +
                                  z.wartosc(3).toString() + '|' + z.wartosc(4).toString() + '|' + z.wartosc(5).toString();
        return w;
    }
    // A first answer; `oznacz` in one transaction (the first one of a deletion, which records
    // the rows to delete); the same answer again, the recorded rows deleted before it (as in
    // one clean run) or after it. Every record is gone at the end.
    void odpowiedzWTrakcieUsuwania(const std::function<void()>& oznacz, bool dokonczonaPrzedOdpowiedzia) {
        nowaBaza();
        odpowiedz();
        ASSERT_EQ(obrob().koniec, KoniecObrobki::Zakonczona);
        db::wTransakcji(baza(), oznacz);
        if (dokonczonaPrzedOdpowiedzia) db::DokonczUsuwanieHistorii(baza());
        ASSERT_EQ(ObrobPonownie(baza(), parametry(), postep).koniec, KoniecObrobki::Zakonczona);
        db::DokonczUsuwanieHistorii(baza());
        EXPECT_FALSE(db::ZostaloDoUsuniecia(baza()));
    }
};

TEST_F(ObrobkaOdpowiedzi, AnAnswerEndsInTheDatabaseExactlyAsTheBankSaidIt) {
    odpowiedz();
    const WynikObrobki w = obrob();
    ASSERT_EQ(w.koniec, KoniecObrobki::Zakonczona);
    EXPECT_TRUE(w.bazaZgodna);
    EXPECT_TRUE(w.moznaZamknac);

    // Balances: the listed accounts follow the file, the new one is made, the unlisted one is zeroed.
    EXPECT_EQ(liczba("SELECT Saldo FROM Rachunki WHERE NrRach = 1"), 15005000);
    EXPECT_EQ(liczba("SELECT Srodki FROM Rachunki WHERE NrRach = 1"), 14000000);
    EXPECT_EQ(tekst("SELECT Nazwa FROM Rachunki WHERE NrRach = 1"), "RACHUNEK BIEŻĄCY");
    EXPECT_EQ(tekst("SELECT Rachunek FROM Rachunki WHERE NrRach = 2"), B);
    EXPECT_EQ(tekst("SELECT Nazwa_nadawcy_1 FROM Rachunki WHERE NrRach = 2"), "NOWY WŁAŚCICIEL");
    EXPECT_EQ(liczba("SELECT Saldo FROM Rachunki WHERE NrRach = 2"), -200000);
    EXPECT_EQ(tekst("SELECT Data_transmisji || ' ' || Czas FROM Rachunki WHERE NrRach = 2"), "2026-03-14 10:15:02");
    EXPECT_EQ(liczba("SELECT Saldo FROM Rachunki WHERE NrRach = 3"), 0);
    EXPECT_EQ(liczba("SELECT Aktywne FROM Rachunki WHERE NrRach = 3"), 0);
    EXPECT_EQ(tekst("SELECT group_concat(Numer) FROM (SELECT Numer FROM RachunkiDostepne WHERE NrRach = 2 ORDER BY Numer)"), "1,3");
    // The statement request is done: its history is stored.
    EXPECT_TRUE(wartosc("SELECT Od_daty FROM Rachunki WHERE NrRach = 1").isNull());
    EXPECT_EQ(liczba("SELECT JPK FROM Rachunki WHERE NrRach = 1"), 0);

    // Current operations: the unknown account's line left out; titles keep commas and are cut at 35.
    ASSERT_EQ(liczba("SELECT COUNT(*) FROM Biezace"), 2);
    EXPECT_EQ(tekst("SELECT Rachunek || '|' || Kwota || '|' || Tytul_1 || '|' || Tytul_2 || '|' || Nazwa_odbiorcy_1 "
                    "FROM Biezace WHERE Kwota < 0"),
              QStringLiteral("%1|-1250000|FV 1, FV 2|CZĘŚĆ 2|JAN KOWALSKI").arg(A));
    EXPECT_EQ(tekst("SELECT Tytul_1 FROM Biezace WHERE Rachunek = ?", {B}),
              QStringLiteral("TYTUŁ DŁUŻSZY NIŻ TRZYDZIEŚCI PIĘĆ ZNAKÓW").left(35));

    // History: the doubled line stored once, an empty document number in its stored form.
    ASSERT_EQ(liczba("SELECT COUNT(*) FROM Wyciagi"), 3);
    EXPECT_EQ(tekst("SELECT group_concat(Numer_dokumentu || ':' || Kwota || ':' || Saldo, ';') FROM "
                    "(SELECT * FROM Wyciagi ORDER BY Numer)"),
              "D1:-1005000:14000000;0000000000:-200000:13800000;0000000000:-200000:-200000");
    EXPECT_EQ(tekst("SELECT Rachunek || '|' || Tytul_1 || '|' || Data_waluty || '|' || Numer_transmisji FROM Wyciagi "
                    "WHERE Numer_dokumentu = 'D1'"),
              QStringLiteral("%1|ZAPŁATA ZA FV 7, 8|2026-03-12|7").arg(A));
    EXPECT_EQ(tekst("SELECT Tytul_1 FROM Wyciagi WHERE NrRach = 2"), QStringLiteral("TYTUŁ DŁUŻSZY NIŻ TRZYDZIEŚCI PIĘĆ ZNAKÓW").left(35));

    // Transfers: realized, rejected, back in the queue, and the one realized before untouched.
    EXPECT_EQ(tekst("SELECT Statut || '|' || Opis || '|' || Data_wyslania || '|' || Numer_transmisji || '|' || Numer_transmisji_2 "
                    "|| '|' || Data_dotarcia FROM Przelewy WHERE Numer_przelewu = 501"),
              "0|ZREALIZOWANY|2026-03-14|7|7|2026-03-14");
    EXPECT_EQ(tekst("SELECT Statut || '|' || Opis || '|' || Numer_transmisji_2 FROM Przelewy WHERE Numer_przelewu = 502"),
              "2|BRAK ŚRODKÓW NA RACHUNKU|7");
    EXPECT_EQ(tekst("SELECT Statut || '|' || Opis || '|' || Numer_transmisji FROM Przelewy WHERE Numer_przelewu = 503"),
              "1|Błąd transmisji 3|0");
    EXPECT_EQ(tekst("SELECT Statut || '|' || Numer_transmisji_2 FROM Przelewy WHERE Numer_przelewu = 504"), "0|6");
    EXPECT_EQ(tekst("SELECT Statut || '|' || Opis || '|' || Numer_transmisji || '|' || Numer_transmisji_2 FROM Zlecenia"),
              "3|ZŁY KOD SWIFT|7|7");

    // The transmission's row.
    EXPECT_EQ(tekst("SELECT Opis || '|' || Data || '|' || Czas || '|' || Przelewy || '|' || Zlecenia || '|' || "
                    "Przelewy_zrealizowane || '|' || Przelewy_odrzucone || '|' || Zlecenia_zrealizowane || '|' || "
                    "Zlecenia_odrzucone || '|' || Czas_polaczenia || '|' || Wyciagi || '|' || Jest_Poczta_z_banku "
                    "FROM Transmisje WHERE Numer_transmisji = 7"),
              "OK|2026-03-14|10:15:02|2|1|1|1|0|1|42|1|1");
    const QString poczta = tekst("SELECT Poczta_z_banku FROM Transmisje");
    EXPECT_TRUE(poczta.startsWith("Szanowni Państwo, zmiana taryfy.\r\n\r\n\r\n\r\n>>> Przelew zrealizowany  - brak przelewu")) << poczta.toStdString();
    EXPECT_TRUE(poczta.contains("Przelew nr 503 był oznaczony jako wysłany w transmisji 3 a brak go w banku - cofam do kolejki"));

    // The package is archived, the summary shown, the mail offered and shown.
    EXPECT_TRUE(QFile::exists(katalog() + "/archiwum/b7.zip"));
    EXPECT_FALSE(QFile::exists(katalog() + "/$bank.lrq"));
    EXPECT_TRUE(dialogi->teksty().contains("Masz informację o odrzuconych danych\rprzelewy:    1\rzlecenia:    1\r\rKoniec połączenia."));
    EXPECT_TRUE(pokazanaPoczta.startsWith("Szanowni Państwo"));
}

// The boxes of the processing wait for the commit of their step: while each is shown,
// another terminal can write. Of the transfers the database lacks, a Nie to the first
// question leaves the next one of that file unshown; both stay in the notices.
TEST_F(ObrobkaOdpowiedzi, BoxesWaitForTheCommitOfTheirStep) {
    odpowiedz();
    plikMazovia(QStringLiteral("zrealiz.dbf"),
                {liniaStatusu(501, QStringLiteral("100.50"), QStringLiteral("JAN KOWALSKI"), QStringLiteral("FAKTURA 1/2026"), 0,
                              QString()),
                 liniaStatusu(999, QStringLiteral("1500.5"), QStringLiteral("NIKT"), QStringLiteral("BRAK"), 0, QString()),
                 liniaStatusu(998, QStringLiteral("6.00"), QStringLiteral("NIKT"), QStringLiteral("BRAK"), 0, QString())});
    plikMazovia(QStringLiteral("zwrzle.dbf"), {liniaZlecenia(801, 3, QStringLiteral("ZŁY KOD SWIFT")),
                                               liniaZlecenia(802, 0, QString())});
    plik(QStringLiteral("JPK_WB_1.xml"), "<JPK/>");
    InnyTerminal inny(db::Env().sciezkaBazy());
    const QString pytanie = QStringLiteral("Pokazywać inne podobne komunikaty?");
    QStringList zablokowane;
    dialogi->przyPokazaniu = [&](const Komunikat& k) {
        if (!inny.mozeZapisac()) zablokowane << k.tekst;
        if (k.tekst.endsWith(pytanie)) dialogi->odpowiedzi.push_front(Odpowiedz::Nie);
    };
    ASSERT_EQ(obrob().koniec, KoniecObrobki::Zakonczona);
    EXPECT_TRUE(zablokowane.isEmpty()) << zablokowane.join(u'|').toStdString();
    const QStringList t = dialogi->teksty();
    QStringList pytania;
    for (const QString& k : t)
        if (k.endsWith(pytanie)) pytania << k;
    ASSERT_EQ(pytania.size(), 1);
    EXPECT_TRUE(pytania[0].contains(QStringLiteral("Numer przelewu: 999")));
    EXPECT_TRUE(pytania[0].contains(QStringLiteral("\r\nKwota: 1 500,50\r\n")));   // as every window shows an amount
    EXPECT_EQ(t.filter(QStringLiteral("Numer zlecenia: 802")).size(), 1);
    EXPECT_EQ(t.filter(QStringLiteral("Pobrano nowe wyciągi JPK")).size(), 1);
    const QString poczta = tekst("SELECT Poczta_z_banku FROM Transmisje");
    EXPECT_TRUE(poczta.contains(QStringLiteral("Numer przelewu: 999")) && poczta.contains(QStringLiteral("Numer przelewu: 998")));
}

TEST_F(ObrobkaOdpowiedzi, TheSameAnswerProcessedAgainChangesNothing) {
    odpowiedz();
    ASSERT_EQ(obrob().koniec, KoniecObrobki::Zakonczona);
    // A transfer marked since for the next package is no part of this answer.
    przelew(505, -1);
    const QStringList zNowym = stan();
    ASSERT_EQ(ObrobPonownie(baza(), parametry(), postep).koniec, KoniecObrobki::Zakonczona);
    EXPECT_EQ(stan(), zNowym);
    EXPECT_EQ(liczba("SELECT Numer_transmisji FROM Przelewy WHERE Numer_przelewu = 505"), -1);
}

TEST_F(ObrobkaOdpowiedzi, AStoppedProcessingRunAgainEndsLikeOneCleanRun) {
    odpowiedz();
    spakujOdpowiedz();
    QFile bank(katalog() + QStringLiteral("/$bank.lrq"));
    ASSERT_TRUE(bank.open(QIODevice::ReadOnly));
    const QByteArray paczka = bank.readAll();
    bank.close();
    ASSERT_EQ(ObrobDaneZwrotne(baza(), parametry(), postep).koniec, KoniecObrobki::Zakonczona);
    const QStringList czysta = stan();

    // Every step, the stamping of the package included: no transfer stays at -1.
    for (int krok : {3, 4, 1, 22, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15, 16, 17, 18, 19, 20}) {
        SCOPED_TRACE(krok);
        nowaBaza();
        ASSERT_TRUE(bank.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bank.write(paczka);
        bank.close();
        ParametryObrobki p = parametry();
        p.przedKrokiem = [krok](int k) {
            if (k == krok) throw BladBazy(5, QStringLiteral("awaria"));
        };
        ASSERT_EQ(ObrobDaneZwrotne(baza(), p, postep).koniec, KoniecObrobki::Przerwana);
        if (krok != 0 && krok < 15) {
            EXPECT_EQ(tekst("SELECT Opis FROM Transmisje"), "Błąd obróbki danych");
        }
        ParametryObrobki ponownie = parametry();
        ponownie.stemplujPonownie = true;
        ASSERT_EQ(ObrobPonownie(baza(), ponownie, postep).koniec, KoniecObrobki::Zakonczona);
        EXPECT_EQ(stan(), czysta);
        EXPECT_EQ(liczba("SELECT COUNT(*) FROM Przelewy WHERE Numer_transmisji = -1"), 0);
        EXPECT_EQ(liczba("SELECT COUNT(*) FROM Zlecenia WHERE Numer_transmisji = -1"), 0);
    }
}

// A damaged line of the balances file never zeroes an account: the account it names
// keeps its balance and activity, and a line that names no account stops the sweep of
// unlisted accounts altogether. The operator is told.
TEST_F(ObrobkaOdpowiedzi, ADamagedBalancesLineKeepsItsAccount) {
    struct Przypadek { const char* uszkodzona; };
    const Przypadek przypadki[] = {{"C"}, {"1,2,3"}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.uszkodzona);
        nowaBaza();
        odpowiedz();
        QByteArray r;
        for (const QString& l : {linia30(QLatin1String(A), 1, QStringLiteral("1500.50"), QStringLiteral("1400.00")),
                                 qstrcmp(p.uszkodzona, "C") == 0
                                     ? linia30(QLatin1String(C), 3, QStringLiteral("1O0.00"), QStringLiteral("0.00"))
                                     : QString::fromLatin1(p.uszkodzona)})
            r += doWin1250(l) + "\r\n";
        plik(QStringLiteral("rachiban.lrq"), r);
        ASSERT_EQ(obrob().koniec, KoniecObrobki::Zakonczona);
        EXPECT_EQ(liczba("SELECT Saldo FROM Rachunki WHERE NrRach = 3"), 5000000);
        EXPECT_EQ(liczba("SELECT Aktywne FROM Rachunki WHERE NrRach = 3"), 1);
        EXPECT_TRUE(tekst("SELECT Poczta_z_banku FROM Transmisje").contains("rachiban.lrq: 1"));
    }
}

TEST_F(ObrobkaOdpowiedzi, DamagedLinesAreSkippedCountedAndTheRestProcessed) {
    odpowiedz();
    QStringList historia{liniaHistorii(1, QStringLiteral("20260312"), QStringLiteral("100.50"), QStringLiteral("1400.00"), QStringLiteral("D1")),
                         QStringLiteral("krótki"),
                         liniaHistorii(1, QStringLiteral("20260312"), QStringLiteral("1O0.50"), QStringLiteral("1300.00"), QStringLiteral("D2")),
                         liniaHistorii(0, QStringLiteral("20260312"), QStringLiteral("1.00"), QStringLiteral("1.00"), QStringLiteral("D3")),
                         liniaHistorii(77, QStringLiteral("20260312"), QStringLiteral("2.00"), QStringLiteral("2.00"), QStringLiteral("D4")),
                         QStringLiteral("1,2,3,4,5,6,7,8,9,10,11"),
                         liniaHistorii(1, QStringLiteral("20260313"), QStringLiteral("5.00"), QStringLiteral("1395.00"), QStringLiteral("D5"))};
    plikMazovia(QStringLiteral("wyciagi.dbf"), historia);
    plikMazovia(QStringLiteral("biezace.dbf"), {QStringLiteral("1,2,3"), liniaBiezaca(1, QStringLiteral("x"), false, QStringLiteral("T")),
                                                liniaBiezaca(0, QStringLiteral("1.00"), false, QStringLiteral("ZERO")),
                                                liniaBiezaca(1, QStringLiteral("3.00"), false, QStringLiteral("DOBRY"))});
    QFile::remove(katalog() + "/we/zrealiz.dbf");
    ASSERT_EQ(obrob().koniec, KoniecObrobki::Zakonczona);

    // The unknown account's history is kept for it; account 0 is no account.
    EXPECT_EQ(tekst("SELECT group_concat(Numer_dokumentu) FROM (SELECT Numer_dokumentu FROM Wyciagi ORDER BY Numer)"), "D1,D4,D5");
    EXPECT_EQ(tekst("SELECT group_concat(Tytul_1) FROM Biezace"), "DOBRY");
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM Rachunki WHERE NrRach = 0 OR NrRach IS NULL OR Rachunek = ''"), 0);
    const QString poczta = tekst("SELECT Poczta_z_banku FROM Transmisje");
    EXPECT_TRUE(poczta.contains("pominięto krótkie lub uszkodzone wiersze pliku wyciagi.dbf: 4")) << poczta.toStdString();
    EXPECT_TRUE(poczta.contains("pominięto uszkodzone wiersze pliku biezace.dbf: 2")) << poczta.toStdString();
    // No realized file: 501 stays delivered and waiting.
    EXPECT_EQ(tekst("SELECT Statut || '|' || Numer_transmisji FROM Przelewy WHERE Numer_przelewu = 501"), "1|7");
    EXPECT_EQ(tekst("SELECT Przelewy_zrealizowane || '|' || Przelewy_odrzucone FROM Transmisje"), "0|1");
}

TEST_F(ObrobkaOdpowiedzi, AForeignOrIncompleteAnswerImportsNothing) {
    for (const bool obcy : {true, false}) {
        SCOPED_TRACE(obcy);
        nowaBaza();
        odpowiedz();
        if (obcy) plikMazovia(QStringLiteral("skrypt.mem"), {QStringLiteral("\"ODP\",14,\"20260314\",\"10:15:02\",")});
        else QFile::remove(katalog() + "/we/rachiban.lrq");
        const WynikObrobki w = obrob();
        EXPECT_EQ(w.koniec, KoniecObrobki::NiekompletneDane);
        EXPECT_TRUE(w.moznaZamknac);
        EXPECT_FALSE(w.bazaZgodna);
        EXPECT_EQ(tekst("SELECT Opis FROM Transmisje"), "Błąd obróbki danych");
        EXPECT_EQ(liczba("SELECT Numer_transmisji FROM Przelewy WHERE Numer_przelewu = 501"), -1);
        EXPECT_EQ(liczba("SELECT COUNT(*) FROM Wyciagi"), 0);
        EXPECT_TRUE(QFile::exists(katalog() + "/archiwum/b7.zip"));
    }
}

TEST_F(ObrobkaOdpowiedzi, RenumberingNeverJoinsTwoAccountsHistories) {
    // The bank now gives account A the number that account C holds.
    wstaw(QStringLiteral("Wyciagi"), {{"NrRach", 1}, {"Rachunek", A}, {"Data_ksiegowania", "2026-01-05"},
                                      {"Data_waluty", "2026-01-05"}, {"Numer_dokumentu", "S1"}, {"Numer_zbiorowki", ""}});
    odpowiedz();
    // A new account given that number is not made at all.
    const QString D = QStringLiteral("44102010260000042270204444");
    QByteArray r = doWin1250(linia30(QLatin1String(A), 3, QStringLiteral("1.00"), QStringLiteral("1.00"))) + "\r\n" +
                   doWin1250(linia30(D, 3, QStringLiteral("3.00"), QStringLiteral("3.00"))) + "\r\n" +
                   doWin1250(linia30(QLatin1String(C), 4, QStringLiteral("2.00"), QStringLiteral("2.00"))) + "\r\n";
    plik(QStringLiteral("rachiban.lrq"), r);
    plikMazovia(QStringLiteral("wyciagi.dbf"), {});
    ASSERT_EQ(obrob().koniec, KoniecObrobki::Zakonczona);
    EXPECT_EQ(liczba("SELECT NrRach FROM Rachunki WHERE Rachunek = ?", {A}), 1);
    EXPECT_EQ(liczba("SELECT NrRach FROM Rachunki WHERE Rachunek = ?", {C}), 4);
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM Rachunki WHERE Rachunek = ?", {D}), 0);
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM Rachunki"), 2);
    EXPECT_EQ(liczba("SELECT NrRach FROM Wyciagi WHERE Numer_dokumentu = 'S1'"), 1);
    EXPECT_TRUE(tekst("SELECT Poczta_z_banku FROM Transmisje").contains("numer wewnętrzny 3 ma już inny rachunek"));

    // Without a conflict the history moves with its account.
    nowaBaza();
    wstaw(QStringLiteral("Wyciagi"), {{"NrRach", 1}, {"Rachunek", A}, {"Data_ksiegowania", "2026-01-05"},
                                      {"Data_waluty", "2026-01-05"}, {"Numer_dokumentu", "S1"}, {"Numer_zbiorowki", ""}});
    odpowiedz();
    plik(QStringLiteral("rachiban.lrq"), doWin1250(linia30(QLatin1String(A), 9, QStringLiteral("1.00"), QStringLiteral("1.00"))) + "\r\n");
    ASSERT_EQ(obrob().koniec, KoniecObrobki::Zakonczona);
    EXPECT_EQ(liczba("SELECT NrRach FROM Wyciagi WHERE Numer_dokumentu = 'S1'"), 9);
    EXPECT_EQ(liczba("SELECT NrRach FROM Przelewy WHERE Numer_przelewu = 503"), 9);
}

// An account deleted while the bank still reports it comes back with the next answer, with
// the history the answer brings. Where the deleted account's own operations are still being
// deleted (another terminal's portions, or a deletion stopped after its first transaction
// and finished by the next start), the answer's operations are booked all the same: the
// account ends with the history one clean deletion before the answer leaves it.
TEST_F(ObrobkaOdpowiedzi, AnAccountBackWhileItsOldHistoryIsBeingDeletedKeepsWhatTheAnswerBrings) {
    QStringList czysta;
    for (const bool dokonczonaPrzedOdpowiedzia : {true, false}) {
        SCOPED_TRACE(dokonczonaPrzedOdpowiedzia);
        // Account A deleted: the deletion's first transaction; the bank's answer again lists
        // the account and its operations.
        odpowiedzWTrakcieUsuwania(
            [&] {
                db::OznaczHistorieDoUsuniecia(baza(), QLatin1String(A));
                baza().wykonaj(QStringLiteral("DELETE FROM RachunkiDostepne WHERE NrRach = 1"));
                baza().wykonaj(QStringLiteral("DELETE FROM Rachunki WHERE NrRach = 1"));
            },
            dokonczonaPrzedOdpowiedzia);
        EXPECT_EQ(liczba("SELECT COUNT(*) FROM Rachunki WHERE Rachunek = ? AND NrRach = 1", {A}), 1);
        if (dokonczonaPrzedOdpowiedzia) {
            czysta = historia();
            ASSERT_EQ(liczba("SELECT COUNT(*) FROM Wyciagi WHERE Rachunek = ? AND NrRach = 1", {A}), 2);
        } else {
            EXPECT_EQ(historia(), czysta);
        }
    }
}

// A reduction of the history commits its period, whose rows then go in portions; the bank's
// answer coming meanwhile (on another terminal, or before the next start finishes a stopped
// reduction) with operations of a day of the period books them, as it does after the
// reduction's end: the rows still waiting for their portion are not taken for them.
TEST_F(ObrobkaOdpowiedzi, AnAnswerWhileAReducedPeriodIsBeingDeletedKeepsWhatTheAnswerBrings) {
    QStringList czysta;
    for (const bool dokonczonaPrzedOdpowiedzia : {true, false}) {
        SCOPED_TRACE(dokonczonaPrzedOdpowiedzia);
        // The reduction of every day of the first answer's history: its transaction.
        odpowiedzWTrakcieUsuwania([&] { db::OznaczRedukcjeHistorii(baza(), QDate(2026, 12, 31)); },
                                  dokonczonaPrzedOdpowiedzia);
        if (dokonczonaPrzedOdpowiedzia) {
            czysta = historia();
            ASSERT_EQ(czysta.size(), 3);
        } else {
            EXPECT_EQ(historia(), czysta);
        }
    }
}

// The stamps a walk of another terminal compares: the history moved with its account has
// each of its days stamped once under the old and the new number, with one stamp above
// every one before; the bookings, taking the next counters, stamp nothing.
TEST_F(ObrobkaOdpowiedzi, TheMovedHistoryIsStampedOnceADayAndTheBookingsAreNot) {
    for (const char* dzien : {"2026-01-05", "2026-01-06", "2026-01-06"})
        wstaw(QStringLiteral("Wyciagi"), {{"NrRach", 1}, {"Rachunek", A}, {"Data_ksiegowania", dzien}, {"Data_waluty", dzien},
                                          {"Numer_dokumentu", "S1"}, {"Numer_zbiorowki", ""}});
    baza().wykonaj(QStringLiteral("INSERT INTO ZmianyWyciagow (NrRach, Data_ksiegowania, Zmiana) VALUES (5, '2026-01-01', 40)"));
    odpowiedz();
    plik(QStringLiteral("rachiban.lrq"), doWin1250(linia30(QLatin1String(A), 9, QStringLiteral("1.00"), QStringLiteral("1.00"))) + "\r\n");
    ASSERT_EQ(obrob().koniec, KoniecObrobki::Zakonczona);
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM Wyciagi WHERE NrRach = 9"), 3);
    EXPECT_GT(liczba("SELECT COUNT(*) FROM Wyciagi WHERE Data_ksiegowania >= '2026-03-12'"), 0);   // booked
    EXPECT_EQ(tekst("SELECT group_concat(k, ' ') FROM (SELECT NrRach || '/' || Data_ksiegowania AS k FROM ZmianyWyciagow "
                    "WHERE Zmiana > 40 ORDER BY NrRach, Data_ksiegowania)"),
              "1/2026-01-05 1/2026-01-06 9/2026-01-05 9/2026-01-06");
    EXPECT_EQ(liczba("SELECT COUNT(DISTINCT Zmiana) FROM ZmianyWyciagow WHERE Zmiana > 40"), 1);
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM ZmianyWyciagowWlasne"), 0);
}

// An account renumbered by the answer whose stored operations the same answer brings again:
// its history moves after the balances' commit, in portions, and only then is the answer's
// history booked, finding the stored operations under the new number. Where the move fails
// on the way (a full disk, before or after a portion's commit), nothing is booked (the stored
// rows still under the old number would not be found, and the operations would be stored
// twice): both parts are named as not saved, and the answer run again ends as one clean run.
TEST_F(ObrobkaOdpowiedzi, AMoveLeftUnfinishedHoldsTheBookingUntilTheAnswerIsRunAgain) {
    const auto przygotuj = [this] {
        nowaBaza();
        // Stored before: an older operation of A and the one the answer brings again.
        wstaw(QStringLiteral("Wyciagi"), {{"NrRach", 1}, {"Rachunek", A}, {"Data_ksiegowania", "2026-03-05"},
                                          {"Data_waluty", "2026-03-05"}, {"Numer_dokumentu", "S1"}});
        wstaw(QStringLiteral("Wyciagi"), {{"NrRach", 1}, {"Rachunek", A}, {"Data_ksiegowania", "2026-03-12"},
                                          {"Data_waluty", "2026-03-12"}, {"Przekroj", "A"}, {"Numer_dokumentu", "D1"},
                                          {"Numer_zbiorowki", "0000000000"}, {"Saldo", 14000000}});
        odpowiedz();
        plik(QStringLiteral("rachiban.lrq"), doWin1250(linia30(QLatin1String(A), 9, QStringLiteral("1500.50"),
                                                               QStringLiteral("1400.00"))) + "\r\n");
        plikMazovia(QStringLiteral("wyciagi.dbf"),
                    {liniaHistorii(9, QStringLiteral("20260312"), QStringLiteral("100.50"), QStringLiteral("1400.00"), QStringLiteral("D1")),
                     liniaHistorii(9, QStringLiteral("20260313"), QStringLiteral("20.00"), QStringLiteral("1380.00"), QString())});
    };
    db::ustawPorcjeZapisu(1);
    przygotuj();
    ASSERT_EQ(obrob().koniec, KoniecObrobki::Zakonczona);
    const QStringList czysta = stan();
    ASSERT_EQ(liczba("SELECT COUNT(*) FROM Wyciagi WHERE NrRach = 9"), 3);
    ASSERT_EQ(liczba("SELECT COUNT(*) FROM Wyciagi"), 3);

    for (const char* punkt : {"porcja-zapisu", "porcja-zapisu-zatwierdzona"}) {
        SCOPED_TRACE(punkt);
        przygotuj();
        db::ustawAkcjePunktu(punkt, [] { throw BladBazy(13, QStringLiteral("database or disk is full")); });
        const qsizetype tekstow = dialogi->teksty().size();
        EXPECT_EQ(obrob().koniec, KoniecObrobki::NieudaneKroki);
        db::ustawAkcjePunktu(punkt, {});
        EXPECT_EQ(liczba("SELECT COUNT(*) FROM Wyciagi"), 2);
        EXPECT_EQ(liczba("SELECT COUNT(*) FROM WyciagiPrzenoszone"), 1);
        EXPECT_EQ(liczba("SELECT NrRach FROM Rachunki WHERE Rachunek = ?", {A}), 9);
        EXPECT_EQ(liczba("SELECT JPK FROM Rachunki WHERE Rachunek = ?", {A}), 1);
        EXPECT_EQ(tekst("SELECT Opis FROM Transmisje"), "Obróbka niepełna");
        const QStringList powiedziane = dialogi->teksty().mid(tekstow);
        EXPECT_EQ(powiedziane.filter(QStringLiteral("Nie zapisano: Przeniesienie historii rachunków, Historia rachunków.")).size(), 1)
            << powiedziane.join(u'|').toStdString();

        ASSERT_EQ(ObrobPonownie(baza(), parametry(), postep).koniec, KoniecObrobki::Zakonczona);
        EXPECT_EQ(stan(), czysta);
        EXPECT_EQ(liczba("SELECT COUNT(*) FROM WyciagiPrzenoszone"), 0);
    }
    db::ustawPorcjeZapisu(0);
}

// A step whose write fails (here the history's, as a full disk or a busy database fails
// it): its part is undone, the rest is stored, and the run says which part is missing
// and leaves the answer to be run again: not completed ("OK"), not applied. The statement
// requests stay, as their history is not stored. Run again, it ends as one clean run.
TEST_F(ObrobkaOdpowiedzi, AFailedStepLeavesTheAnswerToBeRunAgain) {
    odpowiedz();
    ASSERT_EQ(obrob().koniec, KoniecObrobki::Zakonczona);
    const QStringList czysta = stan();

    nowaBaza();
    odpowiedz();
    baza().wykonaj(QStringLiteral("CREATE TRIGGER awaria BEFORE INSERT ON Wyciagi BEGIN SELECT RAISE(ABORT, 'awaria'); END"));
    const qsizetype tekstow = dialogi->teksty().size();
    const WynikObrobki w = obrob();
    EXPECT_EQ(w.koniec, KoniecObrobki::NieudaneKroki);
    EXPECT_FALSE(w.bazaZgodna);
    EXPECT_TRUE(w.moznaZamknac);
    EXPECT_EQ(tekst("SELECT Od_daty FROM Rachunki WHERE NrRach = 1"), "2026-03-01");
    EXPECT_EQ(liczba("SELECT JPK FROM Rachunki WHERE NrRach = 1"), 1);
    EXPECT_EQ(liczba("SELECT Wyciagi FROM Transmisje"), 0);
    EXPECT_EQ(tekst("SELECT Opis FROM Transmisje"), "Obróbka niepełna");
    // The balances were stored all the same.
    EXPECT_EQ(liczba("SELECT Saldo FROM Rachunki WHERE NrRach = 1"), 15005000);
    const QStringList powiedziane = dialogi->teksty().mid(tekstow);
    EXPECT_EQ(powiedziane.filter(QStringLiteral("Nie zapisano: Historia rachunków.")).size(), 1) << powiedziane.join(u'|').toStdString();
    EXPECT_TRUE(powiedziane.filter(QStringLiteral("Dane odebrane.")).isEmpty());

    baza().wykonaj(QStringLiteral("DROP TRIGGER awaria"));
    ASSERT_EQ(ObrobPonownie(baza(), parametry(), postep).koniec, KoniecObrobki::Zakonczona);
    EXPECT_EQ(stan(), czysta);
}

TEST_F(ObrobkaOdpowiedzi, AReceivedFileWhoseNameExistsIsKeptBeside) {
    odpowiedz();
    plik(QStringLiteral("JPK_WB_1.xml"), "<nowy/>");
    QFile stary(katalog() + "/jpk/JPK_WB_1.xml");
    ASSERT_TRUE(stary.open(QIODevice::WriteOnly));
    stary.write("<stary/>");
    stary.close();
    ASSERT_EQ(obrob().koniec, KoniecObrobki::Zakonczona);
    QFile nowy(katalog() + "/jpk/JPK_WB_1_1.xml");
    ASSERT_TRUE(nowy.open(QIODevice::ReadOnly));
    EXPECT_EQ(nowy.readAll(), "<nowy/>");
    // The rest of the step ran: the mail was taken and the package archived.
    EXPECT_EQ(liczba("SELECT Jest_Poczta_z_banku FROM Transmisje"), 1);
    EXPECT_TRUE(QFile::exists(katalog() + "/archiwum/b7.zip"));
}

TEST_F(ObrobkaOdpowiedzi, ATableFileWithoutItsImporterIsNotedAndAHookedOneIsCalled) {
    odpowiedz();
    plik(QStringLiteral("lokaty.txt"), "1,2,3\r\n");
    plik(QStringLiteral("parametry.dbf"), "\"!K\",\"1\",\r\n");
    plik(QStringLiteral("banki.txt"), "x\r\n");
    ParametryObrobki p = parametry();
    QString wywolany;
    p.importery[QStringLiteral("banki.txt")] = [&](const WywolanieImportera& w) { wywolany = w.sciezka; };
    spakujOdpowiedz();
    ASSERT_EQ(ObrobDaneZwrotne(baza(), p, postep).koniec, KoniecObrobki::Zakonczona);
    EXPECT_EQ(wywolany, katalog() + "/we/banki.txt");
    // Before the transmission's row is completed the notice goes into it; after, to the mail shown.
    EXPECT_TRUE(tekst("SELECT Poczta_z_banku FROM Transmisje").contains("Plik parametry.dbf nie został wczytany"));
    EXPECT_TRUE(pokazanaPoczta.contains("Plik lokaty.txt nie został wczytany"));
    EXPECT_EQ(liczba("SELECT Baza_bankow FROM Transmisje"), 1);
}

TEST_F(ObrobkaOdpowiedzi, APackageThatDoesNotDecipherOrUnpackImportsNothing) {
    odpowiedz();
    spakujOdpowiedz();
    zwrotne::ParametryObrobki p = parametry();
    p.deszyfruj = [](const QString&) { return -4; };   // the signature does not match
    WynikObrobki w = ObrobDaneZwrotne(baza(), p, postep);
    EXPECT_EQ(w.koniec, KoniecObrobki::BladDeszyfrowania);
    EXPECT_FALSE(w.moznaZamknac);
    EXPECT_TRUE(dialogi->teksty().contains("Dane do banku przesłane, błąd w czasie deszyfrowania danych"));

    int proby = 0;
    p = parametry();
    p.rozpakuj = [&](const QString&, const QString&) { return ++proby, 0; };
    w = ObrobDaneZwrotne(baza(), p, postep);
    EXPECT_EQ(w.koniec, KoniecObrobki::BladRozpakowania);
    EXPECT_EQ(proby, 2);
    EXPECT_TRUE(dialogi->teksty().contains("Dane do banku przesłane, błąd w czasie rozpakowania danych"));
    EXPECT_FALSE(wartosc("SELECT 1 FROM Transmisje").isValid());
    EXPECT_EQ(liczba("SELECT Numer_transmisji FROM Przelewy WHERE Numer_przelewu = 501"), -1);
}

TEST(PodsumowanieObrobki, NamesTheRejectionsAndEndsWithTheConnection) {
    const struct {
        int przelewy, zlecenia;
        const char* tekst;
    } przypadki[] = {
        {0, 0, "Dane odebrane.\r\rKoniec połączenia."},
        {2, 0, "Masz informację o odrzuconych danych\rprzelewy:    2\r\rKoniec połączenia."},
        {0, 1, "Masz informację o odrzuconych danych\rzlecenia:    1\r\rKoniec połączenia."},
    };
    for (const auto& p : przypadki) {
        WynikiObrobki w;
        w.przelewyOdrzucone = p.przelewy;
        w.zleceniaOdrzucone = p.zlecenia;
        EXPECT_EQ(PodsumowanieObrobki(w), QString::fromUtf8(p.tekst));
    }
}

TEST(Historia, DocumentNumbersCompareInTheirStoredForm) {
    EXPECT_EQ(NumerDokumentuBazy(""), "0000000000");
    EXPECT_EQ(NumerDokumentuBazy(" 12 "), "12");
    EXPECT_EQ(NumerDokumentuBazy("12345678901"), "1234567890");
}

TEST(PlikiOdebrane, AFreeNameIsFoundBesideATakenOne) {
    QTemporaryDir d;
    EXPECT_EQ(WolnaNazwa(d.path(), "a.xml"), d.filePath("a.xml"));
    QFile(d.filePath("a.xml")).open(QIODevice::WriteOnly);
    QFile(d.filePath("a_1.xml")).open(QIODevice::WriteOnly);
    EXPECT_EQ(WolnaNazwa(d.path(), "a.xml"), d.filePath("a_2.xml"));
}

// A sound kept answer whose run again cannot write the transmission's row (another
// terminal holding the database past the wait, a full disk; here a trigger fails the
// insert) is no damaged copy: the failure is told with its reason and the answer stays
// to be run again, not offered to be settled without it.
TEST_F(ObrobkaOdpowiedzi, ASoundKeptAnswerWhoseRowCannotBeWrittenStaysOffered) {
    odpowiedz();
    ASSERT_EQ(obrob().koniec, KoniecObrobki::Zakonczona);
    ASSERT_TRUE(QFile::exists(katalog() + "/archiwum/b7.zip"));
    // The same folder, the database of a run killed before the answer reached its row.
    nowaBaza();
    baza().wykonaj(QStringLiteral("CREATE TRIGGER awaria BEFORE INSERT ON Transmisje BEGIN SELECT RAISE(ABORT, 'awaria'); END"));
    dialogi->pokazane.clear();
    const WynikObrobki w = ObrobPonownie(baza(), parametry(), postep);
    EXPECT_EQ(w.koniec, KoniecObrobki::Przerwana);
    EXPECT_FALSE(w.bazaZgodna);
    EXPECT_EQ(dialogi->teksty().filter(QStringLiteral("awaria")).size(), 1) << dialogi->teksty().join(u'|').toStdString();
    baza().wykonaj(QStringLiteral("DROP TRIGGER awaria"));
    // The copy itself is sound.
    EXPECT_EQ(ObrobPonownie(baza(), parametry(), postep).koniec, KoniecObrobki::Zakonczona);
}

} // namespace

namespace {

// The bank's answer may carry a file of any name a file may bear here, up to the system's
// 255 bytes: the answer is applied as one without it, its kept copy runs again the same
// way, and nothing stays offered.
TEST_F(ObrobkaOdpowiedzi, AnAnswerWithAFileOfALongNameIsApplied) {
    odpowiedz();
    ASSERT_EQ(obrob().koniec, KoniecObrobki::Zakonczona);
    const QStringList czysta = stan();
    nowaBaza();
    odpowiedz();
    const QString lo = QStringLiteral("ł");
    const QStringList dlugie = {QString(238, QLatin1Char('a')) + QStringLiteral(".txt"),
                                QString(251, QLatin1Char('b')) + QStringLiteral(".txt"), QString(127, lo.at(0)) + QStringLiteral("c")};
    for (const QString& n : dlugie) {
        ASSERT_GE(QFile::encodeName(n).size(), 242);
        ASSERT_LE(QFile::encodeName(n).size(), 255);
        plik(n, "dodatek");
    }
    const WynikObrobki w = obrob();
    EXPECT_EQ(w.koniec, KoniecObrobki::Zakonczona);
    EXPECT_TRUE(w.bazaZgodna);
    EXPECT_EQ(stan(), czysta);

    ParametryObrobki ponownie = parametry();
    ponownie.stemplujPonownie = true;
    EXPECT_EQ(ObrobPonownie(baza(), ponownie, postep).koniec, KoniecObrobki::Zakonczona);
    EXPECT_EQ(stan(), czysta);
}

} // namespace
