// An import into the package the transfer list works on, while another terminal closes
// that package: the close lands after the file was read and checked, just before the
// import's write. The import then stores nothing and says the package was closed; into a
// package that stays open the same import stores its rows as members of the open package.
#include "exchange/FormatyPrzelewow.h"
#include "exchange/ImportPrzelewow.h"
#include "transfers/Paczki.h"

#include "BazaListy.h"
#include "PlikiWymiany.h"
#include "TestEnv.h"
#include "db/PunktPrzerwania.h"

#include <gtest/gtest.h>

using namespace klient;

namespace {

class ImportDoPaczki : public test::BazaListyTest {
protected:
    void SetUp() override {
        BazaListyTest::SetUp();
        test::ustawZegar(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
        Globalne& g = G();
        g.NumerBanku = QStringLiteral("10201026");
        g.ZnakiImport = QStringLiteral("MAZOVIA");
        g.KatalogProgramu = katalog();
        g.NazwaKlienta1 = QStringLiteral("KLIENT");
        bank(QStringLiteral("10201026"), QStringLiteral("PKO BP"));
        bank(QStringLiteral("10501012"), QStringLiteral("ING BANK"));
    }
    void TearDown() override {
        db::ustawAkcjePunktu("ImportPrzelewow zapis", {});
        BazaListyTest::TearDown();
    }
};

TEST_F(ImportDoPaczki, PaczkaZamknietaNaInnymTerminaluPrzedZapisem) {
    for (const bool zamykana : {true, false}) {
        SCOPED_TRACE(zamykana ? "zamknięta przed zapisem" : "otwarta");
        const qint64 n = przelewy::DodajPaczke(baza());
        G().NumerPaczki = static_cast<int>(n);
        bool zamknieta = false;
        if (zamykana)
            db::ustawAkcjePunktu("ImportPrzelewow zapis", [&] { zamknieta = przelewy::ZamknijPaczke(druga(), n); });
        const qint64 przed = liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy"));
        dialogi().pokazane.clear();
        dialogi().pliki.push_back(test::plikWymiany("przelewy.elx"));
        // Only valid transfers; then the other terminal's close question, or the printing
        // of the rejected list.
        odpowiedzi({Odpowiedz::Tak, zamykana ? Odpowiedz::Tak : Odpowiedz::Nie});
        wymiana::WczytajPrzelewy(wymiana::format::Elixir);
        db::ustawAkcjePunktu("ImportPrzelewow zapis", {});
        EXPECT_EQ(zamknieta, zamykana);
        const qint64 wPaczce = liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE NumerPaczki = ?"), {n});
        if (zamykana) {
            EXPECT_EQ(teksty().last(), przelewy::KomunikatPaczkiZamknietej);
            EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy")), przed);
            EXPECT_EQ(wPaczce, 0);
            EXPECT_FALSE(dziennik().join(QLatin1Char('|')).contains(QStringLiteral("Wczytanie przelewów")));
        } else {
            EXPECT_TRUE(teksty().last().startsWith(QStringLiteral("Wczytano 2 na kwotę"))) << teksty().last().toStdString();
            EXPECT_EQ(wPaczce, 2);
            EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE NumerPaczki = ? AND Zamknieta = 0"), {n}), 2);
        }
    }
}

} // namespace
