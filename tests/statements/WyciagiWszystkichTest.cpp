// MT940 files of all the operator's accounts over a range: one file per account, and
// one file of the ticked accounts with a block per statement; the dialog typed through.
#include "BazaWyciagow.h"
#include "ModalneSkrypt.h"
#include "ProcesTerminala.h"
#include "common/Parametry.h"
#include "db/Kursor.h"
#include "db/PrzenoszenieHistorii.h"
#include "db/PunktPrzerwania.h"
#include "db/UsuwanieHistorii.h"
#include "statements/WyciagiWszystkich.h"
#include "statements/formy/frmSIMPAll.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QScopeGuard>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

using namespace klient;
using namespace klient::test;
using namespace klient::wyciagi;

namespace {

QList<QByteArray> wiersze(const QByteArray& b, const char* tag) {
    QList<QByteArray> w;
    for (const auto& l : b.split('\n'))
        if (l.startsWith(tag)) w << l.mid(int(qstrlen(tag))).chopped(1);
    return w;
}

class WyciagiWszystkichTest : public BazaWyciagowTest {
protected:
    void SetUp() override {
        BazaWyciagowTest::SetUp();
        rachunek();
        rachunek(13, QStringLiteral("22102010260000042270202222"), QStringLiteral("INNA"));
        operacja("2026-02-27", 100, 100000, 6);   // before the range
        operacja("2026-03-02", 10000, 110000, 7,
                 {{"Tytul_1", "A"}, {"Rachunek_nadawcy", "22102010260000042270209999"}, {"Nazwa_nadawcy_1", "JAN"}});
        operacja("2026-03-03", -2000, 108000, 7, {{"MPS", "  12345678901234567890123456"}});
        operacja("2026-03-05", 500, 108500, 8);
        db::Env().datRachunki(QStringLiteral("2"));
        z = {QDate(2026, 3, 1), QDate(2026, 3, 10), katalog(), QDate(2026, 3, 15)};
    }
public:
    QByteArray plik(const char* nazwa) { return czytaj(katalog() + QLatin1Char('/') + QLatin1String(nazwa)); }
    using BazaWyciagowTest::zapisz;   // one statement of account 12
    // Account 12 with mass payments on several days of the range, for walks of many pieces.
    void wieleOperacji() {
        for (int i = 0; i < 12; ++i)
            operacja(QStringLiteral("2026-03-0%1").arg(2 + i % 7), 300 + i, 108300, 8,
                     {{"Typ_operacji", 217}, {"Tytul_1", QStringLiteral("TYTUL %1").arg(i)}});
    }
    // The batches' files and folders gone: a run that writes none leaves none.
    void usunPliki() {
        QDir k(katalog());
        for (const QString& p : k.entryList({"MT_*", "SIMP_*", "El_*"}, QDir::Files)) k.remove(p);
        for (const QString& p : k.entryList({"*__*"}, QDir::Dirs)) QDir(k.filePath(p)).removeRecursively();
    }
    ZakresWsadu z;
};

TEST_F(WyciagiWszystkichTest, KazdyRachunekDoOddzielnegoPliku) {
    QStringList pokazane;
    ZapiszMT940Wszystkie(db::Env().rsdatRachunki(), z, [&](const QString& p) { pokazane << QFileInfo(p).fileName(); });
    EXPECT_EQ(pokazane, QStringList({"MT_20260301_20260310_12.sta", "MT_20260301_20260310_13.sta"}));
    const QByteArray a = plik("MT_20260301_20260310_12.sta");
    EXPECT_TRUE(a.startsWith(":20:260305\r\n:25:PL11102010260000042270201111\r\n:28C:260301260310\r\n:NS:22FIRMA SP. Z O.O.\r\n"))
        << a.constData();
    EXPECT_EQ(wiersze(a, ":60F:"), QList<QByteArray>({"C260302PLN1000,00"}));
    EXPECT_EQ(wiersze(a, ":61:").size(), 3);
    EXPECT_EQ(wiersze(a, ":62F:"), QList<QByteArray>({"C260305PLN1085,00"}));
    // MPS as stored, its leading blanks kept, and no blanks before "<63REF".
    EXPECT_TRUE(a.contains("<61  12345678901234567890123456<63REF260303\r\n")) << a.constData();
    EXPECT_TRUE(a.endsWith(":62F:C260305PLN1085,00\r\n\r\n"));
    EXPECT_EQ(plik("MT_20260301_20260310_13.sta"), QByteArray(":20:260315\r\n\r\n"));
    EXPECT_EQ(CzytajParametr(QStringLiteral("MT940 data od"), QString()), QStringLiteral("2026-03-01"));
    EXPECT_EQ(CzytajParametr(QStringLiteral("MT940 ścieżka"), QString()), katalog());
}

// A batch written into the terminal's default folder (its home here, with no documents
// folder) stores the mark, which another terminal reads as its own default folder.
TEST_F(WyciagiWszystkichTest, DomyslnyKatalogTerminalaZapisanyJakoZnacznik) {
    const QByteArray dom = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(katalog()));
    ZapiszMT940Wszystkie(db::Env().rsdatRachunki(), z);
    EXPECT_EQ(CzytajParametr(QStringLiteral("MT940 ścieżka"), QString()), MiejsceDomyslne);
    const QString drugi = katalog() + QStringLiteral("/drugi");
    qputenv("HOME", QFile::encodeName(drugi));
    EXPECT_EQ(CzytajMiejsce(QStringLiteral("MT940 ścieżka")), drugi);
    qputenv("HOME", dom);
}

TEST_F(WyciagiWszystkichTest, ZaznaczoneRachunkiDoJednegoPlikuBlokiemNaWyciag) {
    z.do_ = QDate(2026, 3, 15);   // today: yesterday is stored
    ZapiszMT940Pi(db::Env().rsdatRachunki(), z, [](qint64 nr) { return nr == 12; });
    const QByteArray b = plik("PI_20260301_20260315.sta");
    EXPECT_EQ(wiersze(b, ":20:"), QList<QByteArray>({"260303", "260305"}));
    EXPECT_EQ(wiersze(b, ":28C:"), QList<QByteArray>({"26007", "26008"}));
    EXPECT_EQ(wiersze(b, ":61:").size(), 3);
    EXPECT_EQ(wiersze(b, ":25:"), QList<QByteArray>({"PL11102010260000042270201111", "PL11102010260000042270201111"}));
    EXPECT_EQ(CzytajParametr(QStringLiteral("MT940 Pi data od"), QString()), QStringLiteral("2026-03-14"));
}

TEST_F(WyciagiWszystkichTest, BlokiTylkoZOperacjiZakresuIWlasnegoWyciagu) {
    operacja("2026-03-12", 700, 100700, 9, {}, 13);       // after the range, before today
    operacja("2026-03-05", 900, 109400, 9);               // statement 9 on the day of statement 8
    ZapiszMT940Wszystkie(db::Env().rsdatRachunki(), z);
    EXPECT_EQ(plik("MT_20260301_20260310_13.sta"), QByteArray(":20:260315\r\n\r\n"));
    ZapiszMT940Pi(db::Env().rsdatRachunki(), z, [](qint64) { return true; });
    const QByteArray b = plik("PI_20260301_20260310.sta");
    EXPECT_EQ(wiersze(b, ":28C:"), QList<QByteArray>({"26007", "26008", "26009"}));
    EXPECT_EQ(wiersze(b, ":61:").size(), 4) << b.constData();
    EXPECT_EQ(wiersze(b, ":62F:"), QList<QByteArray>({"C260303PLN1080,00", "C260305PLN1085,00", "C260305PLN1094,00"}));
}

// Every byte of the batch's files: the rows of each account in booking order (two on one
// day in the order they were booked), columns left Null, Polish letters, amounts below zero
// and with odd grosze, a cash operation, a mass payment, and an account whose only operation
// lies after the range.
TEST_F(WyciagiWszystkichTest, KazdyRachunekBajtWBajt) {
    rachunek(14, QStringLiteral("33102010260000042270203333"), QStringLiteral("TRZECI"),
             {{"Nazwa_nadawcy_1", QStringLiteral("ŻÓŁW SPÓŁKA")}, {"Waluta", "EUR"}, {"Nazwa", QStringLiteral("KONTO ŁĄCZNE")}});
    operacja("2026-03-12", 700, 100700, 9, {}, 13);   // after the range
    operacja("2026-03-04", -12345, -5000, 3,
             {{"Tytul_1", QStringLiteral("OPŁATA ZA ŚWIATŁO")}, {"Tytul_2", "LUTY"}, {"Tytul_3", "2026"}, {"Tytul_4", "KONIEC"},
              {"Nazwa_odbiorcy_1", QStringLiteral("ENERGA Ś.A.")}, {"Nazwa_odbiorcy_2", "UL. DLUGA 1"},
              {"Nazwa_odbiorcy_3", "80-001 GDANSK"}, {"Nazwa_odbiorcy_4", "POLSKA"},
              {"Rachunek_odbiorcy", "44102010260000042270204444"}, {"Numer_dokumentu", "D-17"}, {"Przekroj", "B"},
              {"Typ_operacji", 503}, {"DataNadania", QVariant()}},
             14);
    operacja("2026-03-04", 1, -4999, 3, {{"Numer_zbiorowki", "9123"}, {"Typ_operacji", 902}}, 14);
    operacja("2026-03-09", 250099, 245100, 4,
             {{"Typ_operacji", 217}, {"MPS", QStringLiteral("98765432109876543210987654")},
              {"Nazwa_nadawcy_1", QStringLiteral("KOWALSKI JÓZEF")}, {"Rachunek_nadawcy", "55102010260000042270205555"}},
             14);
    db::Env().rsdatRachunki().Close();
    db::Env().datRachunki(QStringLiteral("2"));
    ZapiszMT940Wszystkie(db::Env().rsdatRachunki(), z);
    EXPECT_EQ(jakoTekst(plik("MT_20260301_20260310_12.sta")),
              jakoTekst(linie({":20:260305", ":25:PL11102010260000042270201111", ":28C:260301260310", ":NS:22FIRMA SP. Z O.O.",
                               ":NS:23RACHUNEK BIEZACY", ":60F:C260302PLN1000,00",
                               ":61:2603020302CN100,00NTRFNONREF//60302T.op. 0:NS:192359",
                               ":86:020<00Przelew<10<20A<27JAN<3010201026<310000042270209999<32JAN"
                               "<3822102010260000042270209999<63REF260302",
                               ":61:2603030303DN20,00NTRFNONREF//60303T.op. 0:NS:192359",
                               ":86:720<00Płatność masowa<10<30<31<32<38<61  12345678901234567890123456<63REF260303",
                               ":61:2603050305CN5,00NTRFNONREF//60305T.op. 0:NS:192359",
                               ":86:020<00Przelew<10<30<31<32<38<63REF260305", ":62F:C260305PLN1085,00", ""})));
    EXPECT_EQ(plik("MT_20260301_20260310_13.sta"), QByteArray(":20:260315\r\n\r\n"));
    EXPECT_EQ(jakoTekst(plik("MT_20260301_20260310_14.sta")),
              jakoTekst(linie({":20:260309", ":25:PL33102010260000042270203333", ":28C:260301260310", ":NS:22ŻÓŁW SPÓŁKA",
                               ":NS:23KONTO ŁĄCZNE", ":60F:C260304EUR73,45",
                               ":61:2603040304DR123,45NFEXNONREF//60304BD-17T.op. 503:NS:192359",
                               ":86:412<00Sprzedaż waluty<10D-17<20OPŁATA ZA ŚWIATŁO<21LUTY<222026<23KONIEC<27ENERGA Ś.A."
                               "<28UL. DLUGA 1<2980-001 GDANSK<3010201026<310000042270204444<32ENERGA Ś.A."
                               "<3844102010260000042270204444<60POLSKA<63REF260304BD-17",
                               ":61:2603040304CR0,01NDDTNONREF//60304T.op. 902:NS:192359",
                               ":86:005<00Polecenie zapłaty<10<30<31<32<38<63REF260304",
                               ":61:2603090309CR2500,99NTRFNONREF//60309T.op. 217:NS:192359",
                               ":86:720<00Płatność masowa<10<27KOWALSKI JÓZEF<3010201026<310000042270205555<32KOWALSKI JÓZEF"
                               "<3855102010260000042270205555<6198765432109876543210987654<63REF260309",
                               ":62F:C260309EUR2451,00", ""})));
    EXPECT_EQ(db::Env().rsdatRachunki().liczba(QStringLiteral("NrRach")), 12);
}

// The three batches of one file per account, each giving the bytes of account 12's file.
struct PrzypadekWsadu {
    const char* nazwa;
    std::function<QByteArray(WyciagiWszystkichTest&)> zapisz;
    QList<QByteArray> nowe;   // what the operations of 700,00 and 500,00 write
};

const PrzypadekWsadu kWsady[] = {
    {"MT940",
     [](WyciagiWszystkichTest& t) {
         ZapiszMT940Wszystkie(db::Env().rsdatRachunki(), t.z);
         return t.plik("MT_20260301_20260310_12.sta");
     },
     {":61:2603020302CN700,00", ":61:2603040304CN500,00"}},
    {"SIMP",
     [](WyciagiWszystkichTest& t) {
         ZapiszSimpWszystkie(db::Env().rsdatRachunki(), t.z);
         return t.plik("SIMP_20260301_20260310_12.txt");
     },
     {",70000,C,PLN,2026-03-02,", ",50000,C,PLN,2026-03-04,"}},
    {"Elixir masowe",
     [](WyciagiWszystkichTest& t) {
         ZapiszElixirWszystkie(db::Env().rsdatRachunki(), t.z, QStringLiteral("Elixir masowe"), QString(), true, true);
         return t.plik("FIRMA__11102010260000042270201111/El_20260301_20260310.pli");
     },
     {"110,20260302,70000,0,0,", "110,20260304,50000,0,0,"}},
};

// The batches read an account in pieces, letting the database go between them: the
// files are the same bytes whatever the size of a piece (one row, two rows, the default).
TEST_F(WyciagiWszystkichTest, WsadyWKawalkachTeSameBajty) {
    operacja("2026-03-03", 300, 108300, 7, {{"Typ_operacji", 217}});   // two on one day, a mass payment
    operacja("2026-03-09", -100, 108400, 8);
    for (const auto& w : kWsady) {
        SCOPED_TRACE(w.nazwa);
        db::ustawKawalekKursora(0);
        const QByteArray calosc = w.zapisz(*this);
        ASSERT_FALSE(calosc.isEmpty());
        for (const int kawalek : {1, 2, 4}) {
            db::ustawKawalekKursora(kawalek);
            EXPECT_EQ(jakoTekst(w.zapisz(*this)), jakoTekst(calosc)) << kawalek;
        }
    }
    db::ustawKawalekKursora(0);
}

// Another terminal books operations of the range between two pieces of an account's
// walk, one on a day the walk has passed (after its row in the order) and one ahead of
// it: it is not kept waiting (its limit is short), and the file holds the state from
// the walk's start, byte for byte as a run before the booking; the next run holds both.
TEST_F(WyciagiWszystkichTest, KsiegowanieZInnegoTerminalaMiedzyKawalkami) {
    db::Polaczenie inne;
    inne.otworz(katalog() + QStringLiteral("/tqklient.mdb"), kluczTestowy());
    inne.ustawLimitOczekiwania(200);
    for (const auto& w : kWsady) {
        SCOPED_TRACE(w.nazwa);
        baza().wykonaj(QStringLiteral("DELETE FROM Wyciagi WHERE Kwota IN (7000000, 5000000)"));
        db::ustawKawalekKursora(0);
        const QByteArray przed = w.zapisz(*this);
        db::ustawKawalekKursora(1);
        int kawalki = 0;
        db::ustawAkcjePunktu("Kursor kawalek", [&] {
            if (++kawalki != 1) return;
            for (const char* dzien : {"2026-03-02", "2026-03-04"})
                WstawWiersz(inne, QStringLiteral("Wyciagi"),
                            {{"NrRach", 12}, {"Rachunek", QLatin1String(Rach)}, {"Data_ksiegowania", dzien},
                             {"Data_waluty", dzien}, {"DataNadania", dzien}, {"Kwota", qstrcmp(dzien, "2026-03-02") == 0 ? 7000000 : 5000000},
                             {"Saldo", 10920000}, {"Waluta", "PLN"}, {"Numer_dokumentu", ""}, {"Numer_zbiorowki", ""},
                             {"Typ_operacji", 217}, {"Numer_wyc", 7}});
        });
        EXPECT_EQ(jakoTekst(w.zapisz(*this)), jakoTekst(przed));
        db::ustawAkcjePunktu("Kursor kawalek", {});
        EXPECT_GE(kawalki, 1);
        EXPECT_EQ(baza().wartosc(QStringLiteral("SELECT count(*) FROM Wyciagi WHERE Kwota IN (7000000, 5000000)")).toInt(), 2);
        const QByteArray po = w.zapisz(*this);
        for (const QByteArray& n : w.nowe) EXPECT_EQ(po.count(n), 1) << n.constData() << "\n" << po.constData();
        db::ustawKawalekKursora(0);
        EXPECT_EQ(w.zapisz(*this), po);
    }
}

// The tables' rows as they are now, put back by przywroc(): one state for every case.
class StanTabel {
public:
    explicit StanTabel(db::Polaczenie& b) : b_(b) {
        for (const char* t : kTabele) b_.wykonaj(QStringLiteral("CREATE TEMP TABLE kopia_%1 AS SELECT * FROM %1").arg(QLatin1String(t)));
    }
    void przywroc() {
        for (const char* t : kTabele)
            b_.wykonaj(QStringLiteral("DELETE FROM %1; INSERT INTO %1 SELECT * FROM kopia_%1").arg(QLatin1String(t)));
    }

private:
    static constexpr const char* kTabele[] = {"Wyciagi", "Rachunki", "RachunkiDostepne"};
    db::Polaczenie& b_;
};

// The batches and their files of account 12, with the ELIXIR-O run of one file for all
// accounts (an account's part dropped there is cut out of the shared file).
std::vector<PrzypadekWsadu> wsadyZJednymPlikiem() {
    std::vector<PrzypadekWsadu> w(std::begin(kWsady), std::end(kWsady));
    w.push_back({"Elixir masowe, one file",
                 [](WyciagiWszystkichTest& t) {
                     ZapiszElixirWszystkie(db::Env().rsdatRachunki(), t.z, QStringLiteral("Elixir masowe"), QString(), false, true);
                     return t.plik("El_20260301_20260310.pli");
                 },
                 {}});
    return w;
}

// The batch `w` in pieces of two from the tables as `stan` keeps them, another terminal doing
// `naGranicy` at the `granica`-th border and `wPunkcie` the first time the walk reaches
// `punkt` (`razy`: how many times it did): its file, and a clean run's after both changes.
std::pair<QByteArray, QByteArray> zZmianamiICzysty(WyciagiWszystkichTest& t, const PrzypadekWsadu& w, StanTabel& stan,
                                                   int granica, const std::function<void()>& naGranicy, const char* punkt,
                                                   const std::function<void()>& wPunkcie, int& razy) {
    stan.przywroc();
    db::ustawKawalekKursora(2);
    int granic = 0;
    razy = 0;
    db::ustawAkcjePunktu("Kursor kawalek", [&] {
        if (++granic == granica) naGranicy();
    });
    db::ustawAkcjePunktu(punkt, [&] {
        if (++razy == 1) wPunkcie();
    });
    t.usunPliki();
    const QByteArray wCzasie = w.zapisz(t);
    db::ustawAkcjePunktu("Kursor kawalek", {});
    db::ustawAkcjePunktu(punkt, {});
    db::ustawKawalekKursora(0);
    stan.przywroc();
    naGranicy();
    wPunkcie();
    t.usunPliki();
    return {wCzasie, w.zapisz(t)};
}

// The kind of a batch, as its settings are named ("<kind> data od").
QString rodzajWsadu(const PrzypadekWsadu& w) {
    return w.nazwa[0] == 'M' ? QStringLiteral("MT940") : w.nazwa[0] == 'S' ? QStringLiteral("SIMP") : QStringLiteral("Elixir masowe");
}

// Another terminal changes account 12's rows between two pieces of its walk (the accounts
// import renumbering them, a reduction, the account deleted, titles rewritten): the part
// is read again, so the file holds the account as it stands after the change, byte for
// byte as a clean run then, never cut at the border nor mixed.
TEST_F(WyciagiWszystkichTest, ZmianaZInnegoTerminalaMiedzyKawalkamiCzytanaOdNowa) {
    for (int i = 0; i < 3; ++i) {   // mass payments of both accounts on both sides of every border
        operacja("2026-03-04", 300 + i, 108300, 8, {{"Typ_operacji", 217}, {"Tytul_1", "STARY"}});
        operacja("2026-03-06", 400 + i, 108300, 8, {{"Typ_operacji", 217}}, 13);
    }
    db::Polaczenie inne;
    inne.otworz(katalog() + QStringLiteral("/tqklient.mdb"), kluczTestowy());
    inne.ustawLimitOczekiwania(200);
    StanTabel stan(baza());
    struct Zmiana {
        const char* nazwa;
        const char* sql;
    };
    const Zmiana zmiany[] = {
        {"renumbered", "UPDATE Wyciagi SET NrRach = 14 WHERE NrRach = 12"},
        {"a reduction", "DELETE FROM Wyciagi WHERE Data_ksiegowania < '2026-03-04'"},
        {"the account deleted", "DELETE FROM Wyciagi WHERE NrRach = 12; DELETE FROM Rachunki WHERE NrRach = 12"},
        {"titles changed", "UPDATE Wyciagi SET Tytul_1 = 'NOWY TYTUŁ', Nazwa_nadawcy_1 = 'NOWA NAZWA' WHERE NrRach = 12"},
    };
    for (const auto& w : wsadyZJednymPlikiem()) {
        for (const Zmiana& m : zmiany) {
            SCOPED_TRACE(std::string(w.nazwa) + ", " + m.nazwa);
            stan.przywroc();
            db::ustawKawalekKursora(2);
            int kawalki = 0;
            db::ustawAkcjePunktu("Kursor kawalek", [&] {
                if (++kawalki == 1) inne.wykonaj(QString::fromUtf8(m.sql));
            });
            usunPliki();
            const QByteArray wKawalkach = w.zapisz(*this);
            db::ustawAkcjePunktu("Kursor kawalek", {});
            EXPECT_GE(kawalki, 1);
            db::ustawKawalekKursora(0);
            usunPliki();
            EXPECT_EQ(jakoTekst(wKawalkach), jakoTekst(w.zapisz(*this)));
        }
    }
    db::ustawKawalekKursora(0);
}

// An account whose rows change between every two pieces of every reading gets no part
// and is named; the other account, whose rows stay as they were, is written whole, and
// the run's day is not stored.
TEST_F(WyciagiWszystkichTest, RachunekZmienianyBezKoncaNazwanyIPominiety) {
    for (int i = 0; i < 3; ++i) {
        operacja("2026-03-04", 300 + i, 108300, 8, {{"Typ_operacji", 217}});
        operacja("2026-03-06", 400 + i, 108300, 8, {{"Typ_operacji", 217}}, 13);
    }
    db::Polaczenie inne;
    inne.otworz(katalog() + QStringLiteral("/tqklient.mdb"), kluczTestowy());
    inne.ustawLimitOczekiwania(200);
    // The files as a clean run writes them, then removed.
    const QStringList pliki = {"MT_20260301_20260310_%1.sta", "SIMP_20260301_20260310_%1.txt"};
    ZapiszMT940Wszystkie(db::Env().rsdatRachunki(), z);
    ZapiszSimpWszystkie(db::Env().rsdatRachunki(), z);
    ZapiszElixirWszystkie(db::Env().rsdatRachunki(), z, QStringLiteral("Elixir masowe"), QString(), false, true);
    const QByteArray mt13 = plik("MT_20260301_20260310_13.sta"), simp13 = plik("SIMP_20260301_20260310_13.txt");
    const QByteArray elixir = plik("El_20260301_20260310.pli");
    QList<QByteArray> elixir13;
    for (const QByteArray& l : elixir.split('\n'))
        if (l.contains("22102010260000042270202222")) elixir13 << l + '\n';
    ASSERT_EQ(elixir13.size(), 3) << elixir.constData();
    for (const QString& p : pliki) {
        QFile::remove(katalog() + QLatin1Char('/') + p.arg(12));
        QFile::remove(katalog() + QLatin1Char('/') + p.arg(13));
    }
    ZapiszParametr(QStringLiteral("MT940 data od"), QStringLiteral("2026-02-01"));
    ZapiszParametr(QStringLiteral("SIMP data od"), QStringLiteral("2026-02-01"));
    ZapiszParametr(QStringLiteral("Elixir masowe data od"), QStringLiteral("2026-02-01"));

    db::ustawKawalekKursora(2);
    int zmian = 0;
    db::ustawAkcjePunktu("Kursor kawalek", [&] {
        inne.wykonaj(QStringLiteral("UPDATE Wyciagi SET Tytul_2 = ? WHERE NrRach = 12"), {++zmian});
    });
    const QString powod = QStringLiteral("FIRMA: operacje rachunku 11102010260000042270201111 zmieniano na innym stanowisku "
                                         "w czasie zapisu, proszę powtórzyć zapis");
    EXPECT_EQ(ZapiszMT940Wszystkie(db::Env().rsdatRachunki(), z), QStringList({powod}));
    EXPECT_EQ(ZapiszSimpWszystkie(db::Env().rsdatRachunki(), z), QStringList({powod}));
    const WynikElixiru w = ZapiszElixirWszystkie(db::Env().rsdatRachunki(), z, QStringLiteral("Elixir masowe"), QString(), false, true);
    // The dialog says it instead of success.
    auto& d = zainstalujDialogi();
    {
        frmSIMPAll okno(QStringLiteral("SIMP"));
        okno.show();
        auto* dir = okno.findChild<QLineEdit*>(QStringLiteral("Dir1"));
        QTest::keyClick(dir, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(dir, katalog());
        QTest::keyClick(okno.findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::Key_Space);
    }
    EXPECT_EQ(d.teksty(), QStringList({QStringLiteral("Nie zapisano plików rachunków:\n") + powod}));
    db::ustawAkcjePunktu("Kursor kawalek", {});
    db::ustawKawalekKursora(0);
    EXPECT_GE(zmian, 3 * ProbyCzesci);
    EXPECT_EQ(w.nieZapisane, QStringList({powod}));
    EXPECT_EQ(w.linie, 3);
    for (const QString& p : pliki) EXPECT_FALSE(QFile::exists(katalog() + QLatin1Char('/') + p.arg(12))) << p.toStdString();
    EXPECT_EQ(plik("MT_20260301_20260310_13.sta"), mt13);
    EXPECT_EQ(plik("SIMP_20260301_20260310_13.txt"), simp13);
    EXPECT_EQ(plik("El_20260301_20260310.pli"), elixir13.join());
    for (const char* rodzaj : {"MT940", "SIMP", "Elixir masowe"})
        EXPECT_EQ(CzytajParametr(QLatin1String(rodzaj) + QStringLiteral(" data od"), QString()), QStringLiteral("2026-02-01"));
}

// Another terminal changes a title of one row at every border and each time its piece is read
// again, while each reading again takes a second: the rounds never settle, and the part ends
// after the returns' time (twice the first reading, at least 2 s) with the account named, as a
// part changed at every border; the other account is written. A piece whose reading again
// alone outlasts that time (three seconds, waiting for the lock) but which settles with
// nothing changed meanwhile is the account's whole part: the time ends returns still to come,
// never one that stands.
TEST_F(WyciagiWszystkichTest, CzescNieUstalonaWCzasieNazwana) {
    wieleOperacji();
    db::Polaczenie inne;
    inne.otworz(katalog() + QStringLiteral("/tqklient.mdb"), kluczTestowy());
    inne.ustawLimitOczekiwania(200);
    int zmian = 0, ponownie = 0;
    const std::function<void()> zmien = [&] {
        inne.wykonaj(QStringLiteral("UPDATE Wyciagi SET Tytul_1 = ? WHERE NrRach = 12 AND Kwota = 30900"),
                     {QStringLiteral("ZMIANA %1").arg(++zmian)});
    };
    db::ustawKawalekKursora(2);
    // At every border: once the row's piece was read, the change is one it may have missed.
    db::ustawAkcjePunktu("Kursor kawalek", zmien);
    db::ustawAkcjePunktu("Kursor ponownie", [&] {
        ++ponownie;
        ustawZegar(klient::clock().teraz().addSecs(1));
        zmien();
    });
    const QString powod = QStringLiteral("FIRMA: operacje rachunku 11102010260000042270201111 zmieniano na innym stanowisku "
                                         "w czasie zapisu, proszę powtórzyć zapis");
    struct Wsad {
        const char* nazwa;
        std::function<QStringList()> zapisz;
    };
    const Wsad wsady[] = {
        {"MT940", [&] { return ZapiszMT940Wszystkie(db::Env().rsdatRachunki(), z); }},
        {"SIMP", [&] { return ZapiszSimpWszystkie(db::Env().rsdatRachunki(), z); }},
        {"ELIXIR-O",
         [&] {
             return ZapiszElixirWszystkie(db::Env().rsdatRachunki(), z, QStringLiteral("Elixir masowe"), QString(), false, true)
                 .nieZapisane;
         }},
    };
    for (const Wsad& w : wsady) {
        SCOPED_TRACE(w.nazwa);
        ponownie = 0;
        EXPECT_EQ(w.zapisz(), QStringList({powod}));
        // Each attempt reads the piece again three times (after 0, 1 and 2 s), not for rounds.
        EXPECT_GE(ponownie, 1);
        EXPECT_LE(ponownie, 3 * (ProbyCzesci + 1));
    }
    // Pieces of three rows: the row's day lies inside its piece, which alone is read again.
    db::ustawKawalekKursora(3);
    db::ustawAkcjePunktu("Kursor ponownie", [&] {
        ++ponownie;
        ustawZegar(klient::clock().teraz().addSecs(3));
    });
    for (const Wsad& w : wsady) {
        SCOPED_TRACE(std::string(w.nazwa) + " settled late");
        ponownie = 0;
        EXPECT_EQ(w.zapisz(), QStringList());
        EXPECT_GE(ponownie, 1);
        EXPECT_LE(ponownie, ProbyCzesci);   // not read again in every attempt
    }
    db::ustawAkcjePunktu("Kursor kawalek", {});
    db::ustawAkcjePunktu("Kursor ponownie", {});
    db::ustawKawalekKursora(0);
}

// While each batch runs, another terminal books into the same account and takes a transfer
// number and saves a transfer at every border between two pieces: nothing it writes is a
// row the walk read, so no account is read again (the borders are those of a quiet run) and
// every file is the quiet run's before the bookings, byte for byte.
TEST_F(WyciagiWszystkichTest, PisanieInnegoTerminalaNieCzytaOdNowa) {
    wieleOperacji();
    db::Polaczenie inne;
    inne.otworz(katalog() + QStringLiteral("/tqklient.mdb"), kluczTestowy());
    inne.ustawLimitOczekiwania(200);
    baza().wykonaj(QStringLiteral("INSERT INTO Ostatni_Nr_Przelewu (Przelew, Zlecenie, Kontrahent) VALUES (0, 0, 0)"));
    StanTabel stan(baza());
    db::ustawKawalekKursora(1);
    for (const auto& w : wsadyZJednymPlikiem()) {
        SCOPED_TRACE(w.nazwa);
        stan.przywroc();
        int granic = 0;
        db::ustawAkcjePunktu("Kursor kawalek", [&] { ++granic; });
        usunPliki();
        const QByteArray cicho = w.zapisz(*this);
        const int granicCicho = granic;
        granic = 0;
        db::ustawAkcjePunktu("Kursor kawalek", [&] {
            ++granic;
            inne.wykonaj(QStringLiteral("UPDATE Ostatni_Nr_Przelewu SET Przelew = Przelew + 1"));
            WstawWiersz(inne, QStringLiteral("Przelewy"),
                        {{"NrRach", 12}, {"Kwota", 1}, {"Tytul_1", "PRZELEW"},
                         {"Numer_przelewu", inne.wartosc(QStringLiteral("SELECT Przelew FROM Ostatni_Nr_Przelewu"))}});
            WstawWiersz(inne, QStringLiteral("Wyciagi"),
                        {{"NrRach", 12}, {"Rachunek", QLatin1String(Rach)}, {"Data_ksiegowania", "2026-03-05"},
                         {"Data_waluty", "2026-03-05"}, {"DataNadania", "2026-03-05"}, {"Kwota", 90000}, {"Saldo", 10920000},
                         {"Waluta", "PLN"}, {"Numer_dokumentu", ""}, {"Numer_zbiorowki", ""}, {"Typ_operacji", 217},
                         {"Numer_wyc", 8}});
        });
        usunPliki();
        const QByteArray zPisaniem = w.zapisz(*this);
        db::ustawAkcjePunktu("Kursor kawalek", {});
        EXPECT_EQ(granic, granicCicho) << "read again";
        EXPECT_EQ(jakoTekst(zPisaniem), jakoTekst(cicho));
        EXPECT_GT(baza().wartosc(QStringLiteral("SELECT count(*) FROM Wyciagi WHERE Kwota = 90000")).toInt(), 0);
    }
    db::ustawKawalekKursora(0);
}

// Another terminal changes account 12 once, at each border between two pieces in turn: an
// amount and balance (the sums and the closing balance carried from piece to piece), a row
// moved to a day read earlier or later, a row taken to the other account. Wherever it falls,
// the walk goes back to what it changed and the file is a clean run's after the change, byte
// for byte.
TEST_F(WyciagiWszystkichTest, ZmianaNaKazdejGranicyJakCzystyZapisPoNiej) {
    wieleOperacji();
    db::Polaczenie inne;
    inne.otworz(katalog() + QStringLiteral("/tqklient.mdb"), kluczTestowy());
    inne.ustawLimitOczekiwania(200);
    StanTabel stan(baza());
    const char* const zmiany[] = {
        "UPDATE Wyciagi SET Kwota = Kwota + 7700, Saldo = Saldo + 7700 WHERE NrRach = 12 AND Tytul_1 = 'TYTUL 1'",
        "UPDATE Wyciagi SET Data_ksiegowania = '2026-03-02' WHERE NrRach = 12 AND Tytul_1 = 'TYTUL 6'",
        "UPDATE Wyciagi SET Data_ksiegowania = '2026-03-09' WHERE NrRach = 12 AND Tytul_1 = 'TYTUL 7'",
        "UPDATE Wyciagi SET NrRach = 13 WHERE NrRach = 12 AND Tytul_1 = 'TYTUL 4'",
    };
    for (const auto& w : wsadyZJednymPlikiem()) {
        for (const char* sql : zmiany) {
            stan.przywroc();
            inne.wykonaj(QString::fromUtf8(sql));
            db::ustawKawalekKursora(0);
            usunPliki();
            const QByteArray czysty = w.zapisz(*this);
            int granic = 0;
            for (int granica = 1;; ++granica) {
                SCOPED_TRACE(std::string(w.nazwa) + ", " + sql + ", at border " + std::to_string(granica));
                stan.przywroc();
                db::ustawKawalekKursora(2);
                granic = 0;
                db::ustawAkcjePunktu("Kursor kawalek", [&] {
                    if (++granic == granica) inne.wykonaj(QString::fromUtf8(sql));
                });
                usunPliki();
                const QByteArray wCzasie = w.zapisz(*this);
                db::ustawAkcjePunktu("Kursor kawalek", {});
                if (granic < granica) break;
                EXPECT_EQ(jakoTekst(wCzasie), jakoTekst(czysty));
            }
        }
    }
    db::ustawKawalekKursora(0);
}

// Another terminal rewrites a title of account 12 at every border between two pieces, on a
// day the batch's range does not hold (before it, after it): no row the walk reads changed,
// so no piece is read again, the file is the quiet run's and the run's day is stored.
TEST_F(WyciagiWszystkichTest, ZmianaPozaZakresemNieCzytaOdNowa) {
    wieleOperacji();
    operacja("2026-03-12", 700, 108300, 9, {{"Tytul_1", "PO ZAKRESIE"}});
    db::Polaczenie inne;
    inne.otworz(katalog() + QStringLiteral("/tqklient.mdb"), kluczTestowy());
    inne.ustawLimitOczekiwania(200);
    StanTabel stan(baza());
    // The tables as they were, and the runs' days before the range: a run that stores its day moves them.
    const auto odNowa = [&] {
        stan.przywroc();
        for (const char* rodzaj : {"MT940", "SIMP", "Elixir masowe"})
            ZapiszParametr(QLatin1String(rodzaj) + QStringLiteral(" data od"), QStringLiteral("2026-02-01"));
    };
    db::ustawKawalekKursora(1);
    for (const char* dzien : {"2026-02-27", "2026-03-12"}) {
        for (const auto& w : wsadyZJednymPlikiem()) {
            SCOPED_TRACE(std::string(w.nazwa) + ", a title of " + dzien);
            odNowa();
            int granic = 0;
            db::ustawAkcjePunktu("Kursor kawalek", [&] { ++granic; });
            usunPliki();
            const QByteArray cicho = w.zapisz(*this);
            const int granicCicho = granic;
            odNowa();
            granic = 0;
            db::ustawAkcjePunktu("Kursor kawalek", [&] {
                inne.wykonaj(QStringLiteral("UPDATE Wyciagi SET Tytul_1 = ? WHERE NrRach = 12 AND Data_ksiegowania = ?"),
                             {QStringLiteral("ZMIANA %1").arg(++granic), QLatin1String(dzien)});
            });
            usunPliki();
            const QByteArray zeZmianami = w.zapisz(*this);
            db::ustawAkcjePunktu("Kursor kawalek", {});
            EXPECT_EQ(granic, granicCicho) << "read again";
            EXPECT_EQ(jakoTekst(zeZmianami), jakoTekst(cicho));
            EXPECT_NE(CzytajParametr(rodzajWsadu(w) + QStringLiteral(" data od"), QString()), QStringLiteral("2026-02-01"))
                << "the run's day not stored";
        }
    }
    db::ustawKawalekKursora(0);
}

// Another terminal changes one title of account 12 now and then (every fifth border, a row
// of another day each time) while each batch runs: the account still gets its part, and the
// part is a clean run's at one of the moments between two of those changes.
TEST_F(WyciagiWszystkichTest, TytulZmienianyCzasemCzescZJednejChwili) {
    wieleOperacji();
    db::Polaczenie inne;
    inne.otworz(katalog() + QStringLiteral("/tqklient.mdb"), kluczTestowy());
    inne.ustawLimitOczekiwania(200);
    StanTabel stan(baza());
    const auto zmiana = [](db::Polaczenie& b, int n) {
        b.wykonaj(QStringLiteral("UPDATE Wyciagi SET Tytul_1 = ? WHERE NrRach = 12 AND Tytul_1 = ?"),
                  {QStringLiteral("ZMIANA %1").arg(n), QStringLiteral("TYTUL %1").arg((n * 5) % 12)});
    };
    for (const auto& w : wsadyZJednymPlikiem()) {
        SCOPED_TRACE(w.nazwa);
        stan.przywroc();
        usunPliki();
        db::ustawKawalekKursora(1);
        int granic = 0, zmian = 0;
        db::ustawAkcjePunktu("Kursor kawalek", [&] {
            if (++granic % 3 == 0) zmiana(inne, ++zmian);
        });
        const QByteArray zeZmianami = w.zapisz(*this);
        db::ustawAkcjePunktu("Kursor kawalek", {});
        ASSERT_GE(zmian, 2);
        EXPECT_GE(zeZmianami.count("ZMIANA") + zeZmianami.count("TYTUL"), 12) << "the account's part missing";
        // The clean runs at each moment, from the last change back.
        db::ustawKawalekKursora(0);
        bool jakJednaChwila = false;
        for (int k = zmian; k >= 0 && !jakJednaChwila; --k) {
            stan.przywroc();
            for (int n = 1; n <= k; ++n) zmiana(baza(), n);
            usunPliki();
            jakJednaChwila = w.zapisz(*this) == zeZmianami;
        }
        EXPECT_TRUE(jakJednaChwila) << zeZmianami.constData();
    }
}

// Another terminal changes rows of account 12 that the walk has already read, after its
// fourth piece: a title of a day the second and third pieces hold (those two pieces are read
// again alone, their lines replacing the old ones, and the walk does not read on from them),
// the same title again each of the first three times those pieces are read again, titles in
// two places, an amount, a row deleted and a row moved in (what the rows carry to the next
// piece, or the rows a piece covers, change: the walk reads on from the changed piece). Each
// file is a clean run's after the changes.
TEST_F(WyciagiWszystkichTest, ZmienioneKawalkiCzytaneOdNowaSame) {
    wieleOperacji();
    db::Polaczenie inne;
    inne.otworz(katalog() + QStringLiteral("/tqklient.mdb"), kluczTestowy());
    inne.ustawLimitOczekiwania(200);
    StanTabel stan(baza());
    const auto znowu = [](db::Polaczenie& b, int n) {
        b.wykonaj(QStringLiteral("UPDATE Wyciagi SET Tytul_1 = ? WHERE NrRach = 12 AND Tytul_1 LIKE 'NOWY%'"),
                  {QStringLiteral("NOWY %1").arg(n)});
    };
    struct Przypadek {
        const char* nazwa;
        const char* sql;         // at the fourth border
        int wCzasiePonownie;     // the title changed again the first times a piece is read again
        bool tylkoZmienione;     // the walk reads no piece but the changed ones again
    };
    const Przypadek przypadki[] = {
        {"a title", "UPDATE Wyciagi SET Tytul_1 = 'NOWY' WHERE NrRach = 12 AND Tytul_1 = 'TYTUL 8'", 0, true},
        {"a title, again while read again", "UPDATE Wyciagi SET Tytul_1 = 'NOWY' WHERE NrRach = 12 AND Tytul_1 = 'TYTUL 8'", 3, true},
        {"titles in two places",
         "UPDATE Wyciagi SET Nazwa_nadawcy_1 = 'NOWA NAZWA' WHERE NrRach = 12 AND Tytul_1 IN ('TYTUL 8', 'TYTUL 9')", 0, true},
        {"an amount", "UPDATE Wyciagi SET Kwota = Kwota + 7700, Saldo = Saldo + 7700 WHERE NrRach = 12 AND Tytul_1 = 'TYTUL 8'", 0,
         false},
        {"a row deleted", "DELETE FROM Wyciagi WHERE NrRach = 12 AND Tytul_1 = 'TYTUL 8'", 0, false},
        // A mass payment from before the range moved to the first place of a day a full piece
        // holds: that piece now has a row more than its size, and the same count of lines and
        // the same closing balance up to the row it would be cut before.
        {"a row moved into a full piece",
         "UPDATE Wyciagi SET Data_ksiegowania = '2026-03-04', Typ_operacji = 217, Saldo = 10830000 "
         "WHERE NrRach = 12 AND Data_ksiegowania = '2026-02-27'",
         0, false},
    };
    for (const auto& w : wsadyZJednymPlikiem()) {
        stan.przywroc();
        db::ustawKawalekKursora(2);
        int granicCicho = 0;
        db::ustawAkcjePunktu("Kursor kawalek", [&] { ++granicCicho; });
        usunPliki();
        w.zapisz(*this);
        for (const Przypadek& p : przypadki) {
            SCOPED_TRACE(std::string(w.nazwa) + ", " + p.nazwa);
            stan.przywroc();
            int granic = 0, ponownie = 0;
            db::ustawAkcjePunktu("Kursor kawalek", [&] {
                if (++granic == 4) inne.wykonaj(QString::fromUtf8(p.sql));
            });
            db::ustawAkcjePunktu("Kursor ponownie", [&] {
                if (++ponownie <= p.wCzasiePonownie) znowu(inne, ponownie);
            });
            usunPliki();
            const QByteArray wCzasie = w.zapisz(*this);
            db::ustawAkcjePunktu("Kursor kawalek", {});
            db::ustawAkcjePunktu("Kursor ponownie", {});
            if (p.tylkoZmienione) {
                EXPECT_EQ(granic, granicCicho) << "read on from a changed piece";
                EXPECT_GE(ponownie, 1 + p.wCzasiePonownie);
            }
            // The clean run after the changes.
            stan.przywroc();
            inne.wykonaj(QString::fromUtf8(p.sql));
            for (int n = 1; n <= p.wCzasiePonownie; ++n) znowu(inne, n);
            usunPliki();
            EXPECT_EQ(jakoTekst(wCzasie), jakoTekst(w.zapisz(*this)));
        }
    }
    db::ustawKawalekKursora(0);
}

// A piece read again goes on after its last row in a statement of its own. Between the two,
// another terminal deletes the row it stopped at, moves one in right after it, deletes the
// row before, or changes the amount of the one it stopped at: the change is above the stamp
// noted before the piece, so no row is read twice nor skipped, and each file is a clean
// run's after the changes.
TEST_F(WyciagiWszystkichTest, ZmianaMiedzyInstrukcjamiPonawianegoJakCzystyZapis) {
    wieleOperacji();
    db::Polaczenie inne;
    inne.otworz(katalog() + QStringLiteral("/tqklient.mdb"), kluczTestowy());
    inne.ustawLimitOczekiwania(200);
    StanTabel stan(baza());
    // At the fourth border: the piece of TYTUL 1 and TYTUL 8 (2026-03-03) is read again.
    const QString tytul = QStringLiteral("UPDATE Wyciagi SET Tytul_1 = 'NOWY' WHERE NrRach = 12 AND Tytul_1 = 'TYTUL 1'");
    const auto sql = [](const char* t) { return [t](db::Polaczenie& b) { b.wykonaj(QString::fromUtf8(t)); }; };
    const std::pair<const char*, std::function<void(db::Polaczenie&)>> wMiedzyCzasie[] = {
        {"the row it stopped at deleted", sql("DELETE FROM Wyciagi WHERE NrRach = 12 AND Tytul_1 = 'TYTUL 8'")},
        // A row of a later day moved to just after it (its counter above the stopping row's).
        {"a row moved in after it",
         sql("UPDATE Wyciagi SET Data_ksiegowania = '2026-03-03' WHERE NrRach = 12 AND Tytul_1 = 'TYTUL 9'")},
        {"the row before deleted", sql("DELETE FROM Wyciagi WHERE NrRach = 12 AND Tytul_1 = 'NOWY'")},
        {"the amount of the row it stopped at",
         sql("UPDATE Wyciagi SET Kwota = Kwota + 7700, Saldo = Saldo + 7700 WHERE NrRach = 12 AND Tytul_1 = 'TYTUL 8'")},
    };
    for (const auto& w : wsadyZJednymPlikiem()) {
        for (const auto& [opis, zmien] : wMiedzyCzasie) {
            SCOPED_TRACE(std::string(w.nazwa) + ", " + opis);
            int dalej = 0;
            const auto [wCzasie, czysty] = zZmianamiICzysty(
                *this, w, stan, 4, [&] { inne.wykonaj(tytul); }, "Kursor ponownie dalej", [&] { zmien(inne); }, dalej);
            EXPECT_GE(dalej, 1);
            EXPECT_EQ(jakoTekst(wCzasie), jakoTekst(czysty));
        }
    }
}

// The replacements kept past their memory go to the work file, and the commit puts them in a
// portion at a time: with room for one byte, names of other lengths changed in two pieces read
// already (each replacement its own portion, the second's place moved by the first's) give
// the clean run's file after the change. When the work file cannot be made (its folder gone,
// as a full disk fails its write), the run fails naming the statement's file and that folder
// (the ELIXIR-O run of a file per account names the account and goes on), and the file
// written before stays as it was, with no work file left beside it.
TEST_F(WyciagiWszystkichTest, ZamianyPozaPamieciaJakCzystyZapis) {
    wieleOperacji();
    db::Polaczenie inne;
    inne.otworz(katalog() + QStringLiteral("/tqklient.mdb"), kluczTestowy());
    inne.ustawLimitOczekiwania(200);
    StanTabel stan(baza());
    const QString zmiana = QStringLiteral(
        "UPDATE Wyciagi SET Nazwa_nadawcy_1 = 'NAZWA O WIELE DLUZSZA NIZ BYLA' WHERE NrRach = 12 AND Tytul_1 = 'TYTUL 8'; "
        "UPDATE Wyciagi SET Nazwa_nadawcy_1 = 'N', Tytul_1 = 'T' WHERE NrRach = 12 AND Tytul_1 = 'TYTUL 2'");
    const std::map<std::string, QString> pliki = {
        {"MT940", QStringLiteral("MT_20260301_20260310_12.sta")},
        {"SIMP", QStringLiteral("SIMP_20260301_20260310_12.txt")},
        {"Elixir masowe", QStringLiteral("FIRMA__11102010260000042270201111/El_20260301_20260310.pli")},
        {"Elixir masowe, one file", QStringLiteral("El_20260301_20260310.pli")},
    };
    const QString brak = katalog() + QStringLiteral("/brak");
    for (const auto& w : wsadyZJednymPlikiem()) {
        SCOPED_TRACE(w.nazwa);
        int ponownie = 0;
        // The batch with the change made at its fourth border, the replacements past their memory.
        const auto zeZmiana = [&] {
            stan.przywroc();
            db::ustawKawalekKursora(2);
            ustawPamiecZamian(1);
            int granic = 0;
            db::ustawAkcjePunktu("Kursor kawalek", [&] {
                if (++granic == 4) inne.wykonaj(zmiana);
            });
            db::ustawAkcjePunktu("Kursor ponownie", [&] { ++ponownie; });
            const auto zwolnij = qScopeGuard([] {
                db::ustawAkcjePunktu("Kursor kawalek", {});
                db::ustawAkcjePunktu("Kursor ponownie", {});
                ustawPamiecZamian(0);
                db::ustawKawalekKursora(0);
            });
            return w.zapisz(*this);
        };
        usunPliki();
        const QByteArray wCzasie = zeZmiana();
        EXPECT_GE(ponownie, 2);
        stan.przywroc();
        inne.wykonaj(zmiana);
        usunPliki();
        const QByteArray czysty = w.zapisz(*this);
        EXPECT_EQ(jakoTekst(wCzasie), jakoTekst(czysty));

        const bool byl = qEnvironmentVariableIsSet("TMPDIR");
        const QByteArray tmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(brak));
        QString opis;
        try {
            zeZmiana();
        } catch (const BladPliku& b) {
            opis = b.opis();
        }
        if (byl) qputenv("TMPDIR", tmp);
        else qunsetenv("TMPDIR");
        const QString sciezka = katalog() + QLatin1Char('/') + pliki.at(w.nazwa);
        EXPECT_EQ(jakoTekst(czytaj(sciezka)), jakoTekst(czysty));
        if (pliki.at(w.nazwa).contains(QLatin1Char('/'))) {
            EXPECT_EQ(opis, QString());
        } else {
            EXPECT_TRUE(opis.contains(QDir::toNativeSeparators(sciezka))) << opis.toStdString();
            EXPECT_TRUE(opis.contains(QDir::toNativeSeparators(brak))) << opis.toStdString();
        }
        QDirIterator resztki(katalog(), {QStringLiteral("*.~*"), QStringLiteral("klient-zamiany-*")}, QDir::Files,
                             QDirIterator::Subdirectories);
        EXPECT_FALSE(resztki.hasNext()) << resztki.next().toStdString();
    }
}

// Pieces of account 12 that write no line (operations neither mass payments nor of a virtual
// account) lie before a piece of mass payments of days of its own. Another terminal changes a
// title in that piece after it was read, and while it is read again a title of the pieces
// with no line, so those are read again in the next round: the file still holds the mass
// payment's new title, as a clean run after both changes.
TEST_F(WyciagiWszystkichTest, KawalkiBezLiniiNieCofajaZamianyNastepnego) {
    for (const char* d : {"2026-03-06", "2026-03-07", "2026-03-07", "2026-03-08", "2026-03-08"})
        operacja(QString::fromLatin1(d), 100, 108600, 8, {{"Tytul_1", "ZWYKLA"}});
    for (const char* d : {"2026-03-09", "2026-03-09", "2026-03-10"})
        operacja(QString::fromLatin1(d), 300, 108900, 8, {{"Typ_operacji", 217}, {"Tytul_1", "MASOWA"}});
    db::Polaczenie inne;
    inne.otworz(katalog() + QStringLiteral("/tqklient.mdb"), kluczTestowy());
    inne.ustawLimitOczekiwania(200);
    const QString masowa = QStringLiteral("UPDATE Wyciagi SET Tytul_1 = 'NOWA' WHERE NrRach = 12 AND Data_ksiegowania = '2026-03-09'");
    const QString zwykla = QStringLiteral("UPDATE Wyciagi SET Tytul_1 = 'INNA' WHERE NrRach = 12 AND Data_ksiegowania = '2026-03-07'");
    StanTabel stan(baza());
    for (const auto& w : wsadyZJednymPlikiem()) {
        SCOPED_TRACE(w.nazwa);
        int ponownie = 0;
        const auto [wCzasie, czysty] = zZmianamiICzysty(
            *this, w, stan, 5, [&] { inne.wykonaj(masowa); }, "Kursor ponownie", [&] { inne.wykonaj(zwykla); }, ponownie);
        EXPECT_GE(ponownie, 2);
        EXPECT_EQ(jakoTekst(wCzasie), jakoTekst(czysty));
    }
}

// The accounts import moves account 12 to a new number (its row, operations and transfers in
// one transaction) between two pieces of its walk: each batch writes the account whole, as
// a clean run writes it under either number, says nothing was left out, and stores its day.
TEST_F(WyciagiWszystkichTest, RachunekPrzenumerowanyWCzasieZapisuCaly) {
    wieleOperacji();
    db::Polaczenie inne;
    inne.otworz(katalog() + QStringLiteral("/tqklient.mdb"), kluczTestowy());
    inne.ustawLimitOczekiwania(200);
    StanTabel stan(baza());
    for (const int granica : {1, 5}) {
        for (const auto& w : wsadyZJednymPlikiem()) {
            SCOPED_TRACE(std::string(w.nazwa) + ", at border " + std::to_string(granica));
            stan.przywroc();
            usunPliki();
            db::ustawKawalekKursora(0);
            const QByteArray czysty = w.zapisz(*this);
            ZapiszParametr(QStringLiteral("MT940 data od"), QStringLiteral("2026-02-01"));
            ZapiszParametr(QStringLiteral("SIMP data od"), QStringLiteral("2026-02-01"));
            ZapiszParametr(QStringLiteral("Elixir masowe data od"), QStringLiteral("2026-02-01"));
            usunPliki();
            db::ustawKawalekKursora(1);
            int granic = 0;
            db::ustawAkcjePunktu("Kursor kawalek", [&] {
                if (++granic != granica) return;
                inne.BeginTrans();
                for (const char* t : {"Rachunki", "Wyciagi", "Przelewy", "Autoryzacje"})
                    inne.wykonaj(QStringLiteral("UPDATE %1 SET NrRach = 14 WHERE NrRach = 12").arg(QLatin1String(t)));
                inne.CommitTrans();
            });
            const QByteArray wCzasie = w.zapisz(*this);
            db::ustawAkcjePunktu("Kursor kawalek", {});
            EXPECT_GE(granic, granica);
            EXPECT_EQ(baza().wartosc(QStringLiteral("SELECT count(*) FROM Wyciagi WHERE NrRach = 12")).toInt(), 0);
            EXPECT_EQ(jakoTekst(wCzasie), jakoTekst(czysty));
            EXPECT_NE(CzytajParametr(rodzajWsadu(w) + QStringLiteral(" data od"), QString()), QStringLiteral("2026-02-01"))
                << "the run's day not stored";
        }
    }
    db::ustawKawalekKursora(0);
}

// The accounts import renumbers account 12 between two pieces of its walk as it does: its row
// and transfers at once, its operations only recorded to move in portions (none moved yet, or
// the first portion). While they are split between the two numbers no batch writes the
// account (its file left out, the run's day not stored); once the move is finished the next
// run writes every account and stores its day.
TEST_F(WyciagiWszystkichTest, RachunekWTrakciePrzenoszeniaHistoriiNieZapisany) {
    wieleOperacji();
    db::Polaczenie inne;
    inne.otworz(katalog() + QStringLiteral("/tqklient.mdb"), kluczTestowy());
    inne.ustawLimitOczekiwania(200);
    StanTabel stan(baza());
    for (const int przeniesione : {0, 3}) {
        for (const auto& w : wsadyZJednymPlikiem()) {
            SCOPED_TRACE(std::string(w.nazwa) + ", rows moved " + std::to_string(przeniesione));
            stan.przywroc();
            baza().wykonaj(QStringLiteral("DELETE FROM WyciagiPrzenoszone"));
            usunPliki();
            db::ustawKawalekKursora(0);
            const QByteArray czysty = w.zapisz(*this);
            const QString dzien = rodzajWsadu(w) + QStringLiteral(" data od");
            ZapiszParametr(dzien, QStringLiteral("2026-02-01"));
            usunPliki();
            db::ustawKawalekKursora(1);
            int granic = 0;
            db::ustawAkcjePunktu("Kursor kawalek", [&] {
                if (++granic != 1) return;
                inne.BeginTrans();
                for (const char* t : {"Rachunki", "RachunkiDostepne", "Przelewy", "Autoryzacje"})
                    inne.wykonaj(QStringLiteral("UPDATE %1 SET NrRach = 14 WHERE NrRach = 12").arg(QLatin1String(t)));
                db::OznaczPrzeniesienieHistorii(inne, 12, 14);
                inne.CommitTrans();
                if (przeniesione > 0) {
                    inne.BeginTrans();
                    EXPECT_EQ(db::PrzeniesPorcje(inne, przeniesione), przeniesione);
                    inne.CommitTrans();
                }
            });
            const QByteArray wCzasie = w.zapisz(*this);
            db::ustawAkcjePunktu("Kursor kawalek", {});
            EXPECT_GE(granic, 1);
            EXPECT_NE(jakoTekst(wCzasie), jakoTekst(czysty)) << "the account written from split rows";
            EXPECT_EQ(CzytajParametr(dzien, QString()), QStringLiteral("2026-02-01")) << "the run's day stored";
            db::ustawKawalekKursora(0);
            db::DokonczUsuwanieHistorii(baza());
            EXPECT_EQ(baza().wartosc(QStringLiteral("SELECT count(*) FROM Wyciagi WHERE NrRach = 12")).toInt(), 0);
            w.zapisz(*this);
            EXPECT_NE(CzytajParametr(dzien, QString()), QStringLiteral("2026-02-01")) << "the account refused after the move";
        }
    }
    db::ustawKawalekKursora(0);
}

// The file of the ticked accounts while the accounts import's move of account 12's operations
// to its new number is recorded (none moved yet, or the first portion): no file and no day
// stored, the reason said; once the move is finished the file holds every operation.
TEST_F(WyciagiWszystkichTest, ZaznaczoneWTrakciePrzenoszeniaHistoriiBezPliku) {
    StanTabel stan(baza());
    const QString dzien = QStringLiteral("MT940 Pi data od");
    for (const int przeniesione : {0, 1}) {
        SCOPED_TRACE(przeniesione);
        stan.przywroc();
        QFile::remove(katalog() + QStringLiteral("/PI_20260301_20260310.sta"));
        ZapiszParametr(dzien, QStringLiteral("2026-02-01"));
        for (const char* t : {"Rachunki", "RachunkiDostepne", "Przelewy", "Autoryzacje"})
            baza().wykonaj(QStringLiteral("UPDATE %1 SET NrRach = 14 WHERE NrRach = 12").arg(QLatin1String(t)));
        db::OznaczPrzeniesienieHistorii(baza(), 12, 14);
        if (przeniesione > 0) {
            EXPECT_EQ(db::PrzeniesPorcje(baza(), przeniesione), przeniesione);
        }
        db::Env().rsdatRachunki().Close();
        db::Env().datRachunki(QStringLiteral("2"));   // the accounts as they are now
        EXPECT_THROW(ZapiszMT940Pi(db::Env().rsdatRachunki(), z, [](qint64) { return true; }), Blad);
        EXPECT_FALSE(QFileInfo::exists(katalog() + QStringLiteral("/PI_20260301_20260310.sta")));
        EXPECT_EQ(CzytajParametr(dzien, QString()), QStringLiteral("2026-02-01"));
        db::DokonczUsuwanieHistorii(baza());
        ZapiszMT940Pi(db::Env().rsdatRachunki(), z, [](qint64) { return true; });
        EXPECT_EQ(wiersze(plik("PI_20260301_20260310.sta"), ":61:").size(), 3);
        EXPECT_EQ(CzytajParametr(dzien, QString()), QStringLiteral("2026-03-10"));
    }
}

// The ELIXIR-O batch with a folder per account: a part dropped leaves no folder this run
// made, as a clean run after the change makes none: account 12's operations deleted
// between two pieces of its first reading (the reading again has no lines), or its rows
// changed at every border (the account named). A folder that was there stays.
TEST_F(WyciagiWszystkichTest, ElixirKatalogPoCzesciOdrzuconej) {
    for (int i = 0; i < 3; ++i) operacja("2026-03-04", 300 + i, 108300, 8, {{"Typ_operacji", 217}});
    db::Polaczenie inne;
    inne.otworz(katalog() + QStringLiteral("/tqklient.mdb"), kluczTestowy());
    inne.ustawLimitOczekiwania(200);
    StanTabel stan(baza());
    const QString folder = katalog() + QStringLiteral("/FIRMA__11102010260000042270201111");
    const QString powod = QStringLiteral("FIRMA: operacje rachunku 11102010260000042270201111 zmieniano na innym stanowisku "
                                         "w czasie zapisu, proszę powtórzyć zapis");
    struct Przypadek {
        const char* nazwa;
        bool zawsze;   // at every border, else at the first
        const char* sql;
        bool byl;      // the folder there before the run
        QStringList nieZapisane;
    };
    const Przypadek przypadki[] = {
        {"deleted", false, "DELETE FROM Wyciagi WHERE NrRach = 12", false, {}},
        {"changed endlessly", true, "UPDATE Wyciagi SET Tytul_2 = coalesce(Tytul_2, '') || 'X' WHERE NrRach = 12", false, {powod}},
        {"changed endlessly, the folder there", true, "UPDATE Wyciagi SET Tytul_2 = coalesce(Tytul_2, '') || 'X' WHERE NrRach = 12", true,
         {powod}},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        stan.przywroc();
        usunPliki();
        if (c.byl) {
            ASSERT_TRUE(QDir().mkdir(folder));
        }
        db::ustawKawalekKursora(2);
        int kawalki = 0;
        db::ustawAkcjePunktu("Kursor kawalek", [&] {
            if (++kawalki == 1 || c.zawsze) inne.wykonaj(QString::fromUtf8(c.sql));
        });
        const WynikElixiru w =
            ZapiszElixirWszystkie(db::Env().rsdatRachunki(), z, QStringLiteral("Elixir masowe"), QString(), true, true);
        db::ustawAkcjePunktu("Kursor kawalek", {});
        db::ustawKawalekKursora(0);
        EXPECT_GE(kawalki, 1);
        EXPECT_EQ(w.nieZapisane, c.nieZapisane);
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/El_20260301_20260310.pli")));
        EXPECT_EQ(QFileInfo(folder).isDir(), c.byl) << "a folder left by the dropped part";
        if (c.byl) {
            EXPECT_TRUE(QDir(folder).isEmpty());
        }
    }
    // A clean run after the deletion makes none.
    stan.przywroc();
    usunPliki();
    baza().wykonaj(QStringLiteral("DELETE FROM Wyciagi WHERE NrRach = 12"));
    ZapiszElixirWszystkie(db::Env().rsdatRachunki(), z, QStringLiteral("Elixir masowe"), QString(), true, true);
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// A date cell holding empty text (as older databases hold) is no date for that cell alone:
// every statement file written from rows with one is the file written with Null there,
// the same day read again after it included.
TEST_F(WyciagiWszystkichTest, PustaDataJakNull) {
    operacja("2026-03-02", 300, 108300, 7, {{"Typ_operacji", 217}, {"DataNadania", ""}, {"Tytul_1", "PUSTA"}});
    operacja("2026-03-02", 400, 108700, 7, {{"Typ_operacji", 217}});
    operacja("2026-03-03", 500, 109200, 7, {{"Typ_operacji", 217}});
    std::vector<PrzypadekWsadu> pliki = wsadyZJednymPlikiem();
    for (const char* format : {"MT940", "ELIXIR"})
        pliki.push_back({format, [format](WyciagiWszystkichTest& t) { return t.zapisz(QLatin1String(format), 7, 2026); }, {}});
    for (const auto& w : pliki) {
        SCOPED_TRACE(w.nazwa);
        // A refusal ("Brak daty ...") as the file's text, so every kind is compared.
        const auto zapisz = [&] {
            try {
                return w.zapisz(*this);
            } catch (const Blad& b) {
                return b.opis().toUtf8();
            }
        };
        baza().wykonaj(QStringLiteral("UPDATE Wyciagi SET DataNadania = '' WHERE Tytul_1 = 'PUSTA'"));
        const QByteArray pusta = zapisz();
        baza().wykonaj(QStringLiteral("UPDATE Wyciagi SET DataNadania = NULL WHERE Tytul_1 = 'PUSTA'"));
        const QByteArray null = zapisz();
        EXPECT_GE(null.count('\n'), 2) << null.constData();
        EXPECT_EQ(jakoTekst(pusta), jakoTekst(null));
    }
}

TEST_F(WyciagiWszystkichTest, OknoZKlawiatury) {
    auto& d = zainstalujDialogi();
    ZapiszParametr(QStringLiteral("MT940 data od"), QStringLiteral("2026-02-28"));
    frmSIMPAll okno(QStringLiteral("MT940"));
    okno.show();
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Zapis wyciągów do pliku MT940"));
    EXPECT_EQ(okno.findChild<QDateEdit*>(QStringLiteral("DTPickerOd"))->date(), QDate(2026, 3, 1));
    EXPECT_EQ(okno.findChild<QDateEdit*>(QStringLiteral("DTPickerDo"))->date(), QDate(2026, 3, 15));
    auto* dir = okno.findChild<QLineEdit*>(QStringLiteral("Dir1"));
    // No stored folder yet: the user's documents folder, the home folder where there is none.
    const QString dokumenty = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(dir->text(), QFileInfo(dokumenty).isDir() ? dokumenty : QDir::homePath());
    QTest::keyClick(dir, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dir, katalog());
    QTest::keyClick(okno.findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::Key_Space);
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_EQ(d.teksty(), QStringList({"Operacja zakończona sukcesem"}));
    EXPECT_TRUE(plik("MT_20260301_20260315_12.sta").startsWith(":20:260305\r\n"));
    EXPECT_EQ(okno.findChild<QLineEdit*>(QStringLiteral("txtPlik"))->text(), katalog() + QStringLiteral("/MT_20260301_20260315_13.sta"));
}

const QString kKonto12 = QStringLiteral("11102010260000042270201111");
// Four empty name lines and four empty titles, quoted.
const QString kPuste = QStringLiteral(",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"");

TEST_F(WyciagiWszystkichTest, SimpKazdyRachunekSwojeOperacje) {
    ZapiszSimpWszystkie(db::Env().rsdatRachunki(), z);
    EXPECT_EQ(QString::fromLatin1(plik("SIMP_20260301_20260310_12.txt")).toStdString(),
              QString::fromLatin1(QByteArray("<SIMP>11102010260000042270201111,2026-03-15\r\n"
                         "12345678901234567890123456,-2000,D,PLN,2026-03-03,UZN,2026-03-03,,\"\"") + kPuste.toLatin1() +
                  QByteArray(",\"\",E\r\n</SIMP>\"il.trn.:1 wart.trn.:-20.00\"\r\n")).toStdString());
    // An account without operations gets none of the account read before it.
    EXPECT_EQ(plik("SIMP_20260301_20260310_13.txt"),
              QByteArray("<SIMP>22102010260000042270202222,2026-03-15\r\n</SIMP>\"il.trn.:0 wart.trn.:0.00\"\r\n"));
    EXPECT_EQ(CzytajParametr(QStringLiteral("SIMP data od"), QString()), QStringLiteral("2026-03-03"));
    EXPECT_EQ(db::Env().rsdatRachunki().liczba(QStringLiteral("NrRach")), 12);
    // A mass payment without its sender's account is written with the field empty.
    operacja("2026-03-04", 300, 108300, 8, {{"Typ_operacji", 217}, {"Rachunek_nadawcy", QVariant()}}, 13);
    ZapiszSimpWszystkie(db::Env().rsdatRachunki(), z);
    EXPECT_TRUE(plik("SIMP_20260301_20260310_13.txt").contains("\r\n,300,C,PLN,2026-03-04,UZN,")) << plik("SIMP_20260301_20260310_13.txt").constData();
    EXPECT_EQ(CzytajParametr(QStringLiteral("SIMP data od"), QString()), QStringLiteral("2026-03-04"));
}

struct PrzypadekElixiru {
    const char* rodzaj;
    QStringList linie;
};

TEST_F(WyciagiWszystkichTest, ElixirCzteryRodzajeDoJednegoPliku) {
    const QString ref = QStringLiteral(",\"\",\"\",\"51\",\"") + kKonto12 + QStringLiteral("|");
    const QString jan = QStringLiteral("\"22102010260000042270209999\"");
    const QString wpl = QStringLiteral("20260302,10000,0,0,");
    const QString wplA = QStringLiteral("110,") + wpl + jan + QStringLiteral(",\"\",\"JAN|||\",\"|||\",0,0,\"A|||\"") + ref + QStringLiteral("20260302\"");
    const QString wplZamiana = QStringLiteral("210,") + wpl + QStringLiteral("\"\",") + jan + QStringLiteral(",\"|||\",\"JAN|||\",0,0,\"A|||\"") + ref + QStringLiteral("20260302\"");
    const QString mps = QStringLiteral("110,20260303,2000,0,0,\"\",\"12345678901234567890123456\",\"|||\",\"|||\",0,0,\"|||\"") + ref + QStringLiteral("20260303\"");
    const QString pozniej = QStringLiteral(",20260305,500,0,0,\"\",\"\",\"|||\",\"|||\",0,0,\"|||\"") + ref + QStringLiteral("20260305\"");
    const PrzypadekElixiru przypadki[] = {
        {"Elixir All", {wplA, mps, "110" + pozniej}},
        {"Elixir All 2", {wplZamiana, mps, "210" + pozniej}},
        {"Elixir masowe", {mps}},
        {"MPS210", {mps}},
    };
    for (const auto& p : przypadki) {
        const QString rodzaj = QLatin1String(p.rodzaj);
        const WynikElixiru w = ZapiszElixirWszystkie(db::Env().rsdatRachunki(), z, rodzaj, QStringLiteral("OKNO"), false, false);
        EXPECT_EQ(w.linie, p.linie.size()) << p.rodzaj;
        EXPECT_TRUE(w.nieZapisane.isEmpty());
        QStringList oczekiwane = p.linie;
        oczekiwane << QString();
        EXPECT_EQ(QString::fromLatin1(plik("El_20260301_20260310OKNO.pli")).split(QStringLiteral("\r\n")), oczekiwane) << p.rodzaj;
        EXPECT_EQ(CzytajParametr(rodzaj + QStringLiteral(" data od"), QString()), QStringLiteral("2026-03-01"));
        EXPECT_EQ(CzytajParametr(rodzaj + QStringLiteral(" ścieżka"), QString()), katalog());
    }
    // The document's reference and the statement number, without the kind.
    ZapiszElixirWszystkie(db::Env().rsdatRachunki(), z, QStringLiteral("Elixir masowe"), QString(), false, true);
    EXPECT_TRUE(plik("El_20260301_20260310.pli").endsWith("|20260303||7\"\r\n")) << plik("El_20260301_20260310.pli").constData();
}

TEST_F(WyciagiWszystkichTest, ElixirKatalogiRachunkowZBezpiecznymiNazwami) {
    baza().wykonaj(QStringLiteral("UPDATE Rachunki SET Identyfikator = 'IN/NA' WHERE NrRach = 13"));
    operacja("2026-03-04", 300, 108300, 8, {{"Typ_operacji", 217}}, 13);
    db::Env().rsdatRachunki().Close();
    db::Env().datRachunki(QStringLiteral("2"));
    WynikElixiru w = ZapiszElixirWszystkie(db::Env().rsdatRachunki(), z, QStringLiteral("MPS210"), QString(), true, false);
    EXPECT_EQ(w.linie, 2);
    EXPECT_TRUE(w.nieZapisane.isEmpty());
    EXPECT_TRUE(plik("FIRMA__11102010260000042270201111/El_20260301_20260310.pli").startsWith("110,20260303,2000,"));
    EXPECT_TRUE(plik("IN_NA__22102010260000042270202222/El_20260301_20260310.pli").startsWith("210,20260304,300,"));
    EXPECT_FALSE(QFile::exists(katalog() + QStringLiteral("/El_20260301_20260310.pli")));

    // A folder that cannot be made is reported, its lines are not counted, and the next
    // run starts again from the same day.
    ZapiszParametr(QStringLiteral("MPS210 data od"), QStringLiteral("2026-02-01"));
    z.katalog = katalog() + QStringLiteral("/brak");
    w = ZapiszElixirWszystkie(db::Env().rsdatRachunki(), z, QStringLiteral("MPS210"), QString(), true, false);
    EXPECT_EQ(w.linie, 0);
    EXPECT_EQ(w.nieZapisane.size(), 2);
    EXPECT_TRUE(w.nieZapisane.value(0).startsWith(QStringLiteral("FIRMA: "))) << w.nieZapisane.value(0).toStdString();
    EXPECT_EQ(CzytajParametr(QStringLiteral("MPS210 data od"), QString()), QStringLiteral("2026-02-01"));
    // One file: a folder that is not there fails the run.
    EXPECT_THROW(ZapiszElixirWszystkie(db::Env().rsdatRachunki(), z, QStringLiteral("Elixir All"), QString(), false, false),
                 BladPliku);
}

TEST_F(WyciagiWszystkichTest, OknoElixiruPamietaOpcje) {
    auto& d = zainstalujDialogi();
    G().NazwaOkna = QStringLiteral("FIRMA1");
    ZapiszParametr(QStringLiteral("Elixir masowe ścieżka"), katalog());
    ZapiszParametr(QStringLiteral("Elixir masowe data od"), QStringLiteral("2026-02-28"));
    {
        frmSIMPAll okno(QStringLiteral("Elixir masowe"));
        okno.show();
        EXPECT_EQ(okno.windowTitle(), QStringLiteral("Zapis wyciągów do pliku Elixir O płatności masowe"));
        auto* check1 = okno.findChild<QCheckBox*>(QStringLiteral("Check1"));
        auto* katalogi = okno.findChild<QCheckBox*>(QStringLiteral("chkKatalogi"));
        EXPECT_TRUE(check1->isVisible());
        EXPECT_TRUE(katalogi->isVisible());
        EXPECT_FALSE(check1->isChecked());
        EXPECT_TRUE(katalogi->isChecked());   // "Tak" at first
        QTest::keyClick(katalogi, Qt::Key_Space);
        QTest::keyClick(check1, Qt::Key_Space);
        QTest::keyClick(okno.findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::Key_Space);
        EXPECT_EQ(okno.result(), QDialog::Accepted);
    }
    EXPECT_EQ(d.teksty(), QStringList({"Operacja zakończona sukcesem, zapisano 1 pozycji"}));
    EXPECT_TRUE(plik("El_20260301_20260315FIRMA1.pli").startsWith("110,20260303,2000,"));
    EXPECT_EQ(CzytajParametr(QStringLiteral("Wyciąg wiele katalogów"), QString()), QStringLiteral("Nie"));
    EXPECT_EQ(CzytajParametr(QStringLiteral("Nazwa instacji w nazwie pliku"), QString()), QStringLiteral("1"));
    // The title bar's close keeps the folder choice too; the other kinds never store it.
    {
        frmSIMPAll okno(QStringLiteral("MPS210"));
        okno.show();
        auto* katalogi = okno.findChild<QCheckBox*>(QStringLiteral("chkKatalogi"));
        EXPECT_FALSE(katalogi->isChecked());
        katalogi->setChecked(true);
        okno.close();
    }
    EXPECT_EQ(CzytajParametr(QStringLiteral("Wyciąg wiele katalogów"), QString()), QStringLiteral("Tak"));
    {
        frmSIMPAll okno(QStringLiteral("Elixir All"));
        okno.show();
        EXPECT_TRUE(okno.findChild<QCheckBox*>(QStringLiteral("Check1"))->isVisible());
        EXPECT_FALSE(okno.findChild<QCheckBox*>(QStringLiteral("chkKatalogi"))->isVisible());
        okno.findChild<QCheckBox*>(QStringLiteral("chkKatalogi"))->setChecked(false);
        okno.close();
    }
    EXPECT_EQ(CzytajParametr(QStringLiteral("Wyciąg wiele katalogów"), QString()), QStringLiteral("Tak"));
    {
        frmSIMPAll okno(QStringLiteral("SIMP"));
        okno.show();
        EXPECT_EQ(okno.windowTitle(), QStringLiteral("Zapis wpłat SIMP ze wszystkich rachunków"));
        EXPECT_FALSE(okno.findChild<QCheckBox*>(QStringLiteral("Check1"))->isVisible());
    }
}

} // namespace

// The other terminal of DrugiTerminalZmieniaRachunekWCzasieWsadu: a process of its own, with
// its own program folder, on the test's database, running each line it is given as SQL on
// its own connection, in one go, and answering "OK" or what failed.
TEST(InnyTerminalWsadow, Pomocnik) {
    if (ProcesTerminala::rola() != "sql") GTEST_SKIP() << "only as the other terminal";
    G().KatalogProgramu = ProcesTerminala::katalogProgramu();
    db::Polaczenie b;
    b.otworz(ProcesTerminala::plikBazy(), kluczTestowy());
    b.ustawLimitOczekiwania(200);
    ProcesTerminala::obsluguj([&](const QByteArray& sql) {
        try {
            b.wykonaj(QString::fromUtf8(sql));
            return QByteArray("OK");
        } catch (const std::exception& e) {
            try {   // a transaction the line began goes back (none: the engine refuses, nothing to undo)
                b.wykonaj(QStringLiteral("ROLLBACK"));
            } catch (const std::exception&) {
            }
            return QByteArray("BLAD ") + e.what();
        }
    });
}

// Two terminals, each a process with its own program folder, on one database: this one runs
// each batch over account 12 in pieces of two rows, the other changes the account at the
// moments the walk's points pick (after a few pieces, and as a changed piece is read again):
// a title twice, an amount after a title's lines were replaced, a row deleted with one
// booked past the walk's bound, the account moved to a new number as the accounts import
// moves it. Each file is a clean run's at the moment after the last change (the booking
// past the bound left out of it), and the run's day is stored.
TEST_F(WyciagiWszystkichTest, DrugiTerminalZmieniaRachunekWCzasieWsadu) {
    wieleOperacji();
    ProcesTerminala inny("InnyTerminalWsadow.*", "sql", katalog() + QStringLiteral("/tqklient.mdb"),
                         katalog() + QStringLiteral("/drugi"));
    StanTabel stan(baza());
    struct Krok {
        const char* punkt;
        int ktory;            // at the point's n-th passing
        const char* sql;
        bool wCzystym = true; // in the clean run too (a booking past the bound is not)
    };
    struct Przypadek {
        const char* nazwa;
        std::vector<Krok> kroki;
    };
    const char* const przenumeruj = "BEGIN IMMEDIATE; UPDATE Rachunki SET NrRach = 14 WHERE NrRach = 12; "
                                    "UPDATE Wyciagi SET NrRach = 14 WHERE NrRach = 12; "
                                    "UPDATE Przelewy SET NrRach = 14 WHERE NrRach = 12; "
                                    "UPDATE Autoryzacje SET NrRach = 14 WHERE NrRach = 12; COMMIT";
    const Przypadek przypadki[] = {
        {"a title, again while read again",
         {{"Kursor kawalek", 4, "UPDATE Wyciagi SET Tytul_1 = 'NOWY' WHERE NrRach = 12 AND Tytul_1 = 'TYTUL 8'"},
          {"Kursor ponownie", 1, "UPDATE Wyciagi SET Tytul_1 = 'NOWSZY TYTUL' WHERE NrRach = 12 AND Tytul_1 = 'NOWY'"}}},
        {"an amount after a title was replaced",
         {{"Kursor kawalek", 5,
           "UPDATE Wyciagi SET Tytul_1 = Tytul_1 || ' ZMIENIONY' WHERE NrRach = 12 AND Tytul_1 IN ('TYTUL 8', 'TYTUL 3')"},
          {"Kursor ponownie", 2,
           "UPDATE Wyciagi SET Kwota = Kwota + 7700, Saldo = Saldo + 7700 WHERE NrRach = 12 AND Tytul_1 = 'TYTUL 8 ZMIENIONY'"}}},
        {"a row deleted, one booked past the bound",
         {{"Kursor kawalek", 4, "DELETE FROM Wyciagi WHERE NrRach = 12 AND Tytul_1 = 'TYTUL 8'"},
          {"Kursor kawalek", 4,
           "CREATE TEMP TABLE nowa AS SELECT * FROM Wyciagi WHERE NrRach = 12 AND Tytul_1 = 'TYTUL 1'; "
           "UPDATE nowa SET Numer = NULL, Kwota = 7000000, Tytul_1 = 'PO GRANICY'; "
           "INSERT INTO Wyciagi SELECT * FROM nowa; DROP TABLE nowa",
           false}}},
        {"renumbered between the walk and its reading again",
         {{"Kursor kawalek", 4, "UPDATE Wyciagi SET Tytul_1 = 'NOWY' WHERE NrRach = 12 AND Tytul_1 = 'TYTUL 8'"},
          {"Kursor ponownie", 1, przenumeruj, false}}},
        {"renumbered between two pieces read again",
         {{"Kursor kawalek", 5,
           "UPDATE Wyciagi SET Tytul_1 = Tytul_1 || ' ZMIENIONY' WHERE NrRach = 12 AND Tytul_1 IN ('TYTUL 8', 'TYTUL 3')"},
          {"Kursor ponownie", 2, przenumeruj, false}}},
    };
    for (const auto& w : wsadyZJednymPlikiem()) {
        for (const Przypadek& p : przypadki) {
            SCOPED_TRACE(std::string(w.nazwa) + ", " + p.nazwa);
            stan.przywroc();
            usunPliki();
            ZapiszParametr(rodzajWsadu(w) + QStringLiteral(" data od"), QStringLiteral("2026-02-01"));
            std::map<std::string, int> przejscia;
            std::size_t zrobione = 0;
            const auto wPunkcie = [&](const char* punkt) {
                const int n = ++przejscia[punkt];
                for (const Krok& k : p.kroki)
                    if (qstrcmp(k.punkt, punkt) == 0 && k.ktory == n) {
                        EXPECT_EQ(inny.zlec(k.sql).toStdString(), "OK") << k.sql;
                        ++zrobione;
                    }
            };
            db::ustawKawalekKursora(2);
            db::ustawAkcjePunktu("Kursor kawalek", [&] { wPunkcie("Kursor kawalek"); });
            db::ustawAkcjePunktu("Kursor ponownie", [&] { wPunkcie("Kursor ponownie"); });
            const QByteArray wCzasie = w.zapisz(*this);
            db::ustawAkcjePunktu("Kursor kawalek", {});
            db::ustawAkcjePunktu("Kursor ponownie", {});
            db::ustawKawalekKursora(0);
            EXPECT_EQ(zrobione, p.kroki.size()) << "a change the walk never came to";
            EXPECT_NE(CzytajParametr(rodzajWsadu(w) + QStringLiteral(" data od"), QString()), QStringLiteral("2026-02-01"))
                << "the run's day not stored";
            // The clean run at the moment after the last change, A alone.
            stan.przywroc();
            for (const Krok& k : p.kroki)
                if (k.wCzystym) baza().wykonaj(QString::fromUtf8(k.sql));
            usunPliki();
            EXPECT_EQ(jakoTekst(wCzasie), jakoTekst(w.zapisz(*this)));
        }
    }
}
