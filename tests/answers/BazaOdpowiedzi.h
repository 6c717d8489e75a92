/*
 * Builds a client's database with a few accounts, transfers and orders, and the files of a bank
 * answer that refers to them. SetUp calls nowaBaza, which opens the database and fills it through
 * klient; odpowiedz then writes the answer into `we`, and spakujOdpowiedz can turn those files
 * into one package. Rows and files are tied only by the literal numbers they share, such as
 * transfer 501 or client 13, so a change on one side needs the same change on the other. parametry
 * supplies the inputs of the processing, and stan gives the resulting tables as comparable text.
 */
#pragma once
// A client's database and program folder for the tests of the answer processing, and
// the bank's files of one answer written line by line in the bank's layouts.
#include "DrukQString.h"
#include "BazaWzorcowa.h"
#include "ScriptedDialogs.h"
#include "Sciezki.h"
#include "TestEnv.h"
#include "WstawWiersz.h"
#include "answers/ObrobDaneZwrotne.h"
#include "common/base/Globalne.h"
#include "common/base/Lorq32.h"
#include "common/base/StronyKodowe.h"
#include "db/EnvTQ.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVariantMap>


namespace klient::test {

// The bank's comma text: `cytowane` fields stand in double quotes; every field is
// followed by a comma.
inline QString liniaBanku(const QStringList& pola, std::initializer_list<int> cytowane) {
    QStringList w;
    for (int i = 0; i < pola.size(); ++i) {
        // Field numbers in `cytowane` count from 1 and the list from 0, so {24} quotes pola[23].
        // For the fields a, b, c and {2} the line is a,"b",c, with the closing comma.
        const bool q = std::find(cytowane.begin(), cytowane.end(), i + 1) != cytowane.end();
        w << (q ? QLatin1Char('"') + pola[i] + QLatin1Char('"') : pola[i]);
    }
    return w.join(QLatin1Char(',')) + QLatin1Char(',');
}

class BazaOdpowiedziTest : public KlientTest {
protected:
    static constexpr qint64 Numer = 7;
    static constexpr const char* A = "11102010260000042270201111";
    // klient() adds no account with this number: it first appears in the answer's rachiban.lrq as
    // account 2, so the answer brings an account the database does not have yet.
    static constexpr const char* B = "22102010260000042270202222";
    static constexpr const char* C = "33102010260000042270203333";

    void SetUp() override {
        KlientTest::SetUp();
        lorq32::ustawSciezke(sciezkaLorq32());
        dialogi = &zainstalujDialogi();
        nowaBaza();
    }
    void TearDown() override {
        // The database is let go before the base class tears down, and the lorq32 path, which is
        // set for the whole process, is put back to empty.
        db::Env().reset();
        lorq32::ustawSciezke(QString());
        KlientTest::TearDown();
    }

    // A fresh database and program folder with the usual client.
    void nowaBaza() {
        // The connection to the previous database has to be dropped before a new file is put under
        // the same name, as nowaBaza can be called again within a test.
        db::Env().reset();
        for (const char* k : {"we", "wy", "archiwum", "jpk", "aktual"}) QDir(katalog()).mkpath(QLatin1String(k));
        const QString plik = katalog() + QStringLiteral("/tqklient.mdb");
        // A failed assertion returns from this function only, so the globals and the client's rows
        // below are then not set.
        ASSERT_TRUE(kopiaWzorcaBazy(plik, kluczTestowy(), WierszeStartowe::Liczniki));
        db::Env().ustawBaze(plik, kluczTestowy());
        Globalne& g = G();
        g.KatalogProgramu = katalog();
        // The same 13 stands in the transfers' Klient column and in skrypt.mem and werprz.lrq of
        // the answer; they have to change together.
        g.NumerKlienta = 13;
        g.NumerBanku = QStringLiteral("12345678");
        g.NazwaKlienta1 = QStringLiteral("FIRMA SP. Z O.O.");
        g.RachunkiDlaWszystkich = false;
        g.ZIluTransmisji = 800;
        g.DniUsunieciaRachunku = 0;
        g.NumerOperatora = 1;
        // Comes last because the rows are inserted through baza(), which needs the database set in
        // Env above.
        klient();
    }
    db::Polaczenie& baza() { return db::Env().dbBaza(); }
    QVariant wartosc(const QString& sql, const QVariantList& p = {}) { return baza().wartosc(sql, p); }
    void wstaw(const QString& tabela, const QVariantMap& w) { WstawWiersz(baza(), tabela, w); }

    void klient() {
        for (int op : {1, 2, 3}) {
            QVariantMap w{{"Numer", op}, {"Operator", QStringLiteral("OP%1").arg(op)}};
            // The value is true only for operator 3 and right 1; operators 1 and 2 get none of the
            // twelve rights.
            for (int i = 1; i <= 12; ++i) w.insert(QStringLiteral("Prawo%1").arg(i), op == 3 && i == 1);
            wstaw(QStringLiteral("Hasla"), w);
        }
        rachunek(QLatin1String(A), 1, {{"Od_daty", "2026-03-01"}, {"Do_daty", "2026-03-13"}, {"JPK", true}});
        rachunek(QLatin1String(C), 3, {{"Saldo", 5000000}});
        // Transfers: 501 and 502 in the package just sent; 503 sent in transmission 3 and
        // unanswered; 504 sent in 6 and already realized.
        przelew(501, -1, {{"Kwota", 1005000}, {"Nazwa_odbiorcy_1", "JAN KOWALSKI"}, {"Tytul_1", "FAKTURA 1/2026"}});
        // Amounts are stored in ten-thousandths: 1005000 here is the 100.50 of this transfer's
        // status line in zrealiz.dbf, and 200000 of transfer 502 is the 20.00 in odrzuty.dbf.
        przelew(502, -1, {{"Kwota", 200000}});
        przelew(503, 3, {{"Klient", "13"}});
        przelew(504, 6, {{"Statut", 0}, {"Opis", "ZREALIZOWANY"}, {"Numer_transmisji_2", 6}});
        zlecenie(801, -1);
    }
    void rachunek(const QString& numer, qint64 nrRach, const QVariantMap& zmiany = {}) {
        QVariantMap w{{"Rachunek", numer}, {"NrRach", nrRach}, {"Identyfikator", QStringLiteral("R%1").arg(nrRach)},
                      {"Waluta", "PLN"}, {"Aktywne", true}, {"Poufne", false}, {"Modul", "R"}, {"Czas", "09:00:00"},
                      {"Data_transmisji", "2026-03-10"}};
        // The caller's values go in last, since insert replaces the value of a key that is already
        // there.
        for (auto it = zmiany.cbegin(); it != zmiany.cend(); ++it) w.insert(it.key(), it.value());
        wstaw(QStringLiteral("Rachunki"), w);
    }
    void przelew(qint64 numer, qint64 transmisja, const QVariantMap& zmiany = {}) {
        QVariantMap w{{"Numer_przelewu", numer}, {"Numer_transmisji", transmisja}, {"Numer_transmisji_2", 0},
                      {"Statut", 1}, {"Wyslij", true}, {"Kwota", 10000}, {"Klient", "13"}, {"NrRach", 1},
                      {"Zus", " "}, {"Strona", " "}, {"Modul_2", " "}, {"Data_przygotowania", "2026-03-14"}};
        // Only a transfer with a real transmission number gets an arrival date; with -1 the column
        // is left out of the insert. Being set before the caller's values, it can still be
        // overridden.
        if (transmisja > 0) w.insert(QStringLiteral("Data_dotarcia"), QStringLiteral("2026-03-10"));
        for (auto it = zmiany.cbegin(); it != zmiany.cend(); ++it) w.insert(it.key(), it.value());
        wstaw(QStringLiteral("Przelewy"), w);
    }
    void zlecenie(qint64 numer, qint64 transmisja) {
        wstaw(QStringLiteral("Zlecenia"), {{"Numer_przelewu", numer}, {"Numer_transmisji", transmisja}, {"Statut", 1},
                                            {"Wyslij", true}, {"Numer_transmisji_2", 0}, {"Kraj", "PL"},
                                            {"Data_przygotowania", "2026-03-14"}});
    }

    // Files of the answer in `we`.
    void plik(const QString& nazwa, const QByteArray& tresc) {
        // The bytes are written as given, so the caller chooses the code page. Writing a name
        // again replaces the earlier content, which lets a test swap one file of the answer.
        QFile f(katalog() + QStringLiteral("/we/") + nazwa);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(tresc);
    }
    // Lines in Mazovia with CR LF ends.
    void plikMazovia(const QString& nazwa, const QStringList& linie) {
        QByteArray b;
        for (const QString& l : linie) b += WindowsNaMazovia(l) + "\r\n";
        plik(nazwa, b);
    }

    static QString linia30(const QString& nrb, qint64 nrRach, const QString& saldo, const QString& srodki,
                           const QString& modul = QStringLiteral("R"), const QString& nazwaWlasciciela = QString()) {
        // Fields not assigned below stay empty but still take their place between commas, so the
        // positions after them hold.
        QStringList f(30);
        f[0] = QStringLiteral("0042"); f[1] = nrb; f[2] = QStringLiteral("20200101"); f[3] = QStringLiteral("20260313");
        f[4] = QStringLiteral("0.00"); f[5] = QStringLiteral("1.25"); f[6] = saldo; f[7] = srodki;
        f[8] = QStringLiteral("7"); f[9] = QString(); f[10] = QStringLiteral("1"); f[11] = QStringLiteral("RACHUNEK BIEŻĄCY");
        f[12] = QStringLiteral("0.00"); f[13] = modul; f[14] = QStringLiteral("0.5"); f[15] = QStringLiteral("12.0");
        f[16] = QStringLiteral("?"); f[17] = QStringLiteral("?"); f[18] = QStringLiteral("PLN"); f[21] = QStringLiteral("T");
        f[22] = QString(); f[23] = QString::number(nrRach); f[24] = nazwaWlasciciela; f[28] = QStringLiteral(" ");
        f[29] = QStringLiteral("1471");
        // Only f[22] is quoted, and it is empty, so it is written as a pair of quotes. The owner's
        // name in f[24] is not quoted and must contain no comma.
        return liniaBanku(f, {23});
    }
    // A current operation of account `nrRach`.
    static QString liniaBiezaca(qint64 nrRach, const QString& kwota, bool obciazenie, const QString& tytul1,
                                const QString& odbiorca = QStringLiteral("JAN  KOWALSKI")) {
        QStringList f(31);
        f[1] = kwota; f[3] = obciazenie ? QStringLiteral("1") : QStringLiteral("0"); f[4] = QStringLiteral("20260314");
        f[5] = QStringLiteral("0.00"); f[9] = QString::number(nrRach); f[11] = QStringLiteral("R");
        f[12] = QStringLiteral("2026-03-14"); f[13] = QStringLiteral("D123"); f[15] = QStringLiteral("FIRMA SP. Z O.O.");
        f[19] = odbiorca; f[23] = tytul1; f[24] = QStringLiteral("CZĘŚĆ 2");
        f[27] = QLatin1String(A); f[28] = QLatin1String(B); f[29] = QStringLiteral("PLN"); f[30] = QStringLiteral("N");
        // The quoted fields are f[23] to f[28], so a title such as "FV 1, FV 2" stays one field.
        // The recipient in f[19] is outside them and must contain no comma.
        return liniaBanku(f, {24, 25, 26, 27, 28, 29});
    }
    // A booked operation (41 fields).
    static QString liniaHistorii(qint64 nrRach, const QString& data, const QString& kwota, const QString& saldo,
                                 const QString& dokument, const QString& tytul1 = QStringLiteral("ZAPŁATA ZA FV 7, 8")) {
        QStringList f(41);
        f[1] = data; f[2] = QStringLiteral("11"); f[3] = QStringLiteral("1"); f[4] = kwota; f[5] = saldo;
        f[7] = QStringLiteral("0.00"); f[8] = QStringLiteral("0.00"); f[9] = QString(); f[10] = data;
        f[13] = QStringLiteral("?"); f[14] = QString::number(nrRach); f[15] = QStringLiteral("12");
        f[16] = dokument; f[17] = QString(); f[21] = QStringLiteral("A");
        f[22] = QStringLiteral("FIRMA SP. Z O.O."); f[26] = QStringLiteral("ŻABKA POLSKA");
        f[30] = tytul1; f[34] = QStringLiteral("11 1020 1026 0000 0422 7020 1111"); f[35] = QLatin1String(B);
        f[36] = QStringLiteral("PLN"); f[38] = QStringLiteral("W"); f[39] = QStringLiteral("0.00"); f[40] = QStringLiteral("T");
        // Quotes cover f[22] to f[35], which the default title with its comma needs. The two
        // account numbers differ in form, f[34] with spaces and f[35] without.
        return liniaBanku(f, {23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36});
    }
    // A status line of a transfer (40 positions).
    static QString liniaStatusu(qint64 numer, const QString& kwota, const QString& odbiorca, const QString& tytul,
                                int kod, const QString& powod, const QString& data = QStringLiteral("2026-03-14")) {
        QStringList f(40);
        f[0] = kwota; f[1] = QLatin1String(A); f[7] = odbiorca; f[11] = tytul; f[20] = QStringLiteral("20260314");
        f[23] = QStringLiteral("PLN"); f[24] = powod; f[25] = QString::number(kod); f[37] = data;
        f[39] = QString::number(numer);
        // The transfer's number is the last field and stands unquoted. The reason in f[24] and the
        // recipient in f[7] are unquoted too, so neither may hold a comma.
        return liniaBanku(f, {12, 13, 14, 15, 16, 35, 36, 37, 38, 39});
    }
    static QString liniaZlecenia(qint64 numer, int kod, const QString& powod) {
        // Joining 31 empty strings gives 30 commas, and the next one puts the date in field 32,
        // the reason in 34, the code in 35 and the number in 36. Unlike the lines of liniaBanku,
        // this one has no closing comma.
        QStringList f(31);
        return f.join(QLatin1Char(',')) + QStringLiteral(",20260314,x,\"") + powod + QStringLiteral("\",") +
               QString::number(kod) + QStringLiteral(",") + QString::number(numer);
    }

    // The whole answer of transmission 7.
    void odpowiedz() {
        plikMazovia(QStringLiteral("skrypt.mem"), {QStringLiteral("\"ODP\",13,\"20260314\",\"10:15:02\",")});
        QByteArray r;
        for (const QString& l : {linia30(QLatin1String(A), 1, QStringLiteral("1500.50"), QStringLiteral("1400.00")),
                                 linia30(QLatin1String(B), 2, QStringLiteral("-20.00"), QStringLiteral("0.00"), QStringLiteral("R"),
                                         QStringLiteral("NOWY WŁAŚCICIEL"))})
            r += doWin1250(l) + "\r\n";
        plik(QStringLiteral("rachiban.lrq"), r);
        // Account 99 is neither in the database nor in rachiban.lrq, and account 2 is known only
        // from that file. The last title has 41 characters.
        plikMazovia(QStringLiteral("biezace.dbf"),
                    {liniaBiezaca(1, QStringLiteral("125.00"), true, QStringLiteral("FV 1, FV 2")),
                     liniaBiezaca(99, QStringLiteral("1.00"), false, QStringLiteral("OBCY")),
                     liniaBiezaca(2, QStringLiteral("30.00"), false, QStringLiteral("TYTUŁ DŁUŻSZY NIŻ TRZYDZIEŚCI PIĘĆ ZNAKÓW"))});
        // The three lines stand for three situations: 501 is waiting for its answer, 504 is
        // already realized, and 999 has no row in Przelewy.
        plikMazovia(QStringLiteral("zrealiz.dbf"),
                    {liniaStatusu(501, QStringLiteral("100.50"), QStringLiteral("JAN KOWALSKI"), QStringLiteral("FAKTURA 1/2026"), 0,
                                  QString()),
                     liniaStatusu(504, QStringLiteral("1.00"), QString(), QString(), 0, QString()),
                     liniaStatusu(999, QStringLiteral("5.00"), QStringLiteral("NIKT"), QStringLiteral("BRAK"), 0, QString())});
        // The empty date is passed on purpose, in place of the default one, so this rejection
        // comes without a date in f[37].
        plikMazovia(QStringLiteral("odrzuty.dbf"),
                    {liniaStatusu(502, QStringLiteral("20.00"), QString(), QString(), 2, QStringLiteral("BRAK ŚRODKÓW NA RACHUNKU"),
                                  QString())});
        plikMazovia(QStringLiteral("werprz.lrq"), {QStringLiteral("13,503")});
        plikMazovia(QStringLiteral("zwrzle.dbf"), {liniaZlecenia(801, 3, QStringLiteral("ZŁY KOD SWIFT"))});
        // The first two lines are identical, a duplicate inside one file. The third has no
        // document number and takes 20.00 from the balance, 1400.00 to 1380.00; the fourth belongs
        // to account 2, which klient() does not create.
        plikMazovia(QStringLiteral("wyciagi.dbf"),
                    {liniaHistorii(1, QStringLiteral("20260312"), QStringLiteral("100.50"), QStringLiteral("1400.00"), QStringLiteral("D1")),
                     liniaHistorii(1, QStringLiteral("20260312"), QStringLiteral("100.50"), QStringLiteral("1400.00"), QStringLiteral("D1")),
                     liniaHistorii(1, QStringLiteral("20260313"), QStringLiteral("20.00"), QStringLiteral("1380.00"), QString()),
                     liniaHistorii(2, QStringLiteral("20260313"), QStringLiteral("20.00"), QStringLiteral("-20.00"), QString(),
                                   QStringLiteral("TYTUŁ DŁUŻSZY NIŻ TRZYDZIEŚCI PIĘĆ ZNAKÓW"))});
        plikMazovia(QStringLiteral("do_klien.mem"), {QStringLiteral("Szanowni Państwo, zmiana taryfy.")});
    }

    zwrotne::ParametryObrobki parametry() {
        zwrotne::ParametryObrobki p;
        p.katalogProgramu = katalog();
        p.numerTransmisji = Numer;
        // The counts match what klient() leaves with transmission -1: transfers 501 and 502 here,
        // order 801 below. Adding such a row means changing them.
        p.przelewowWPaczce = 2;
        p.zlecenWPaczce = 1;
        p.czasPolaczenia = [] { return 42; };
        p.deszyfruj = [](const QString&) { return 0; };
        p.czekaj = [](int) {};
        // The callback keeps a pointer to the fixture and stores the letter's text in it, so the
        // parameters must not be used after the test object is gone.
        p.pokazPoczte = [this](const QString&, const QString& t) { pokazanaPoczta = t; };
        return p;
    }

    // The bank's package: the answer's files zipped as `$bank.lrq` (already
    // deciphered: the test's decipher does nothing), `we` emptied.
    void spakujOdpowiedz() {
        // Both names are kept in variables because ab_zip gets bare pointers into them, which have
        // to stay valid during the call.
        const QByteArray paczka = QFile::encodeName(katalog() + QStringLiteral("/$bank.lrq"));
        const QByteArray wzorzec = QFile::encodeName(katalog() + QStringLiteral("/we/*.*"));
        ASSERT_GE(lorq32::ab_zip(paczka.constData(), wzorzec.constData()), 1);
        // With `we` emptied, answer files found there later can only have come out of the package.
        // If packing fails, the assertion above returns first and the files stay.
        for (const QString& f : QDir(katalog() + QStringLiteral("/we")).entryList(QDir::Files)) QFile::remove(katalog() + "/we/" + f);
    }

    // Every row of the tables the processing writes, as text, in a fixed order.
    QStringList stan() {
        QStringList w;
        for (const char* t : {"Rachunki", "RachunkiDostepne", "Biezace", "Wyciagi", "Przelewy", "Zlecenia", "Transmisje",
                              "Autoryzacje", "TmpPliki"}) {
            db::Zapytanie z = baza().przygotuj(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(t)));
            while (z.krok()) {
                QStringList wiersz;
                // The LP column is skipped, so two runs whose rows differ only in it compare
                // equal. NULL and empty text both come out as nothing between the bars.
                for (int i = 0; i < z.liczbaKolumn(); ++i)
                    if (z.nazwaKolumny(i) != QLatin1String("LP")) wiersz << z.wartosc(i).toString();
                w << QLatin1String(t) + QLatin1Char(':') + wiersz.join(QLatin1Char('|'));
            }
        }
        // The queries have no ORDER BY, so the order of rows is not guaranteed; sorting the text
        // removes that difference, while repeated rows remain as separate lines.
        w.sort();
        return w;
    }

    ScriptedDialogs* dialogi = nullptr;
    QString pokazanaPoczta;
    zwrotne::Postep postep;
};

} // namespace klient::test
