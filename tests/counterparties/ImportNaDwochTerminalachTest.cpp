// Counterparty files imported while another terminal writes the same table, its write
// landing after the import's plan and before the import's write: every kind of file read
// on two terminals at once stores each counterparty once; an account added on another
// terminal while the separated file's question waits gets the file's fields instead of a
// second row; a stored row the file changes and another terminal deletes meanwhile
// refuses the whole write as changed by another user, and the file read again adds it.
#include "BazaKontrahentow.h"
#include "common/base/Bledy.h"
#include "counterparties/Kontrahent.h"
#include "counterparties/PlikDbf.h"
#include "counterparties/PlikDefiniowany.h"
#include "counterparties/PlikTekstowy.h"
#include "counterparties/PlikXml.h"
#include "counterparties/PlikZagraniczny.h"
#include "db/PunktPrzerwania.h"
#include "transfers/Numeracja.h"
#include "WstawWiersz.h"
#include "BazaWzorcowa.h"

#include <QFile>

#include <functional>
#include <utility>

namespace klient::test {
namespace {

using namespace kontrahenci;

class ImportNaDwochTerminalach : public KontrahenciTest {
protected:
    void SetUp() override {
        KontrahenciTest::SetUp();
        inne.otworz(katalog() + QStringLiteral("/tqklient.mdb"), kluczTestowy());
        konto1 = nrb(kBankA, QStringLiteral("0000111122223333"));
        konto2 = nrb(kBankB, QStringLiteral("4444555566667777"));
        konto3 = nrb(kBankB, QStringLiteral("9999888877776666"));
    }
    void TearDown() override {
        db::ustawAkcjePunktu(Punkt, {});
        inne.zamknij();
        KontrahenciTest::TearDown();
    }
    QString plik(const char* nazwa) const { return katalog() + QLatin1Char('/') + QLatin1String(nazwa); }
    void zapisz(const char* nazwa, const QByteArray& tresc) {
        QFile f(plik(nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }
    // Once, just before this terminal's import writes, the other terminal does `co` (its
    // own import passes the point too, and goes on).
    void przedZapisem(std::function<void()> co) {
        akcja_ = std::move(co);
        db::ustawAkcjePunktu(Punkt, [this] {
            if (akcja_) std::exchange(akcja_, nullptr)();
        });
    }

    static constexpr const char* Punkt = "ImportKontrahentow zapis";
    std::function<void()> akcja_;
    db::Polaczenie inne;   // the other terminal
    QString konto1, konto2, konto3;
};

TEST_F(ImportNaDwochTerminalach, TenSamPlikNaDwochTerminalachZapisujeKazdegoRaz) {
    struct Rodzaj {
        const char* nazwa;
        const char* plik;
        int typ;
        std::function<void(const QString&)> eksport;
        std::function<WynikImportu(db::Polaczenie&, const QString&)> import;
    };
    db::Polaczenie& ta = baza();
    const Rodzaj rodzaje[] = {
        {"tekstowy", "kontrah.txt", Krajowy, [&](const QString& s) { EksportujKontrahentow(ta, s, FormaEksportu::ZIdentyfikatorem); },
         [](db::Polaczenie& p, const QString& s) { return ImportujKontrahentow(p, s); }},
        {"dBASE", "kontrah.dbf", Krajowy, [&](const QString& s) { EksportujDbf(ta, s); },
         [](db::Polaczenie& p, const QString& s) { return ImportujDbf(p, s); }},
        {"XML", "kontrah.xml", Krajowy, [&](const QString& s) { EksportujXml(ta, s); },
         [](db::Polaczenie& p, const QString& s) { return ImportujXml(p, s); }},
        {"definiowany", "pcpr.txt", Krajowy, [&](const QString& s) { EksportujDefiniowany(ta, s, UkladPliku{}); },
         [](db::Polaczenie& p, const QString& s) { return WynikImportu(ImportujDefiniowany(p, s, UkladPliku{}, {})); }},
        {"zagraniczny", "zagr.txt", Zagraniczny, [&](const QString& s) { EksportujZagranicznych(ta, s); },
         [](db::Polaczenie& p, const QString& s) { return ImportujZagranicznych(p, s); }},
    };
    G().ZnakiExport = G().ZnakiImport = QStringLiteral("1250");
    for (const Rodzaj& r : rodzaje) {
        SCOPED_TRACE(r.nazwa);
        const QString sciezka = plik(r.plik);
        sql(QStringLiteral("DELETE FROM Kontrahenci"));
        const bool zagraniczny = r.typ == Zagraniczny;
        int i = 0;
        for (const QString& konto : {konto1, konto2, konto3})
            kontrahent({{"Nazwa_1", QStringLiteral("FIRMA %1").arg(++i)}, {"Nazwa_2", "ŁÓDŹ"}, {"Rachunek", konto},
                        {"Bank_otrzymujacy", zagraniczny ? QStringLiteral("11111111") : konto.mid(2, 8)},
                        {"Bank_1", "BANK"}, {"NIP", "1234563218"}, {"Kraj", "POLAND"}},
                       r.typ);
        r.eksport(sciezka);
        sql(QStringLiteral("DELETE FROM Kontrahenci"));

        WynikImportu drugi;
        przedZapisem([&] { drugi = r.import(inne, sciezka); });
        const WynikImportu ten = r.import(baza(), sciezka);
        EXPECT_EQ(drugi.wczytano, 3);
        EXPECT_EQ(ten.rekordow, 3);
        EXPECT_EQ(ten.wczytano, 0);
        EXPECT_EQ(wiersze(r.typ, QStringLiteral("Nazwa_1, Rachunek")),
                  (QStringList{"FIRMA 1|" + konto1, "FIRMA 2|" + konto2, "FIRMA 3|" + konto3}));
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(DISTINCT Numer_kontrahenta) FROM Kontrahenci")), 3);
        db::ustawAkcjePunktu(Punkt, {});
    }
}

TEST_F(ImportNaDwochTerminalach, PlikDefiniowanyZmieniaWierszDodanyGdyPytanieCzeka) {
    kontrahent({{"Nazwa_1", "STARA"}, {"Rachunek", konto1}, {"Bank_otrzymujacy", kBankA}});
    zapisz("pcpr.txt", "ID1;NOWA;;;x;" + konto1.toLatin1() + "\r\n" "ID2;PIERWSZA;;;x;" + konto2.toLatin1() + "\r\n");
    G().ZnakiImport = QStringLiteral("1250");
    const auto w = ImportujDefiniowany(baza(), plik("pcpr.txt"), UkladPliku{}, [&](int ile) {
        EXPECT_EQ(ile, 1);
        // The other terminal saves a counterparty of the file's second account meanwhile.
        WstawWiersz(inne, QStringLiteral("Kontrahenci"),
                    {{"Typ", 0}, {"Kraj", "POLSKA"}, {"Zus", 0}, {"Bank_otrzymujacy", kBankB}, {"Rachunek", konto2},
                     {"Nazwa_1", "INNY TERMINAL"}, {"Numer_kontrahenta", przelewy::DajNumerKontrahenta(inne)}});
        return true;
    });
    EXPECT_EQ(w.wczytano, 0);
    EXPECT_EQ(w.zmieniono, 2);
    EXPECT_EQ(wiersze(0, QStringLiteral("Nazwa_1, Rachunek, Bank_2")),
              (QStringList{"NOWA|" + konto1 + "|ID1", "PIERWSZA|" + konto2 + "|ID2"}));
}

TEST_F(ImportNaDwochTerminalach, ZmianaWierszaUsunietegoWMiedzyczasieOdrzucaZapis) {
    kontrahent({{"Nazwa_1", "STARA"}, {"Rachunek", konto1}, {"Bank_otrzymujacy", kBankA}});
    zapisz("pcpr.txt", "ID1;NOWA;;;x;" + konto1.toLatin1() + "\r\n" "ID2;PIERWSZA;;;x;" + konto2.toLatin1() + "\r\n");
    G().ZnakiImport = QStringLiteral("1250");
    const auto zgoda = [](int) { return true; };
    przedZapisem([&] { inne.wykonaj(QStringLiteral("DELETE FROM Kontrahenci WHERE Rachunek = ?"), {konto1}); });
    try {
        ImportujDefiniowany(baza(), plik("pcpr.txt"), UkladPliku{}, zgoda);
        ADD_FAILURE() << "the change of a deleted row went through";
    } catch (const BladBazy& e) {
        EXPECT_EQ(e.numer(), BladBazy::ZmienionyPrzezInnego);
    }
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Kontrahenci")), 0);   // the new row is not stored either

    // Read again, the file adds both.
    const auto w = ImportujDefiniowany(baza(), plik("pcpr.txt"), UkladPliku{}, zgoda);
    EXPECT_EQ(w.wczytano, 2);
    EXPECT_EQ(w.zmieniono, 0);
    EXPECT_EQ(wiersze(0, QStringLiteral("Nazwa_1, Rachunek")), (QStringList{"NOWA|" + konto1, "PIERWSZA|" + konto2}));
}

} // namespace
} // namespace klient::test
