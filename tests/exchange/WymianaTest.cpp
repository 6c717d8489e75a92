// Importing a transfer file: the counterparties and then the transfers go through the
// steps of their owners in one transaction, and a failing step leaves nothing.
#include "BazaWzorcowa.h"
#include "TestEnv.h"
#include "db/Polaczenie.h"
#include "exchange/Wymiana.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace klient;
using namespace klient::wymiana;

namespace {

// Each test runs on a database file of its own with one table, Zapisy, that serves as a log. The
// steps from kroki() write a row for each item they are given, so reading the table back shows
// what was kept and in which order.
class WymianaTest : public test::KlientTest {
protected:
    void SetUp() override {
        KlientTest::SetUp();
        p.otworz(katalog() + QStringLiteral("/wymiana.db"), test::kluczTestowy(), true);
        p.wykonaj(QStringLiteral("CREATE TABLE Zapisy (Co TEXT)"));
    }
    void TearDown() override {
        // The connection is closed before the base class cleans up, the reverse of the order in
        // SetUp.
        p.zamknij();
        KlientTest::TearDown();
    }
    QStringList zapisy() {
        QStringList l;
        // SQLite gives a new row a rowid above the highest in use, so this order is the order in
        // which the steps ran.
        db::Zapytanie z = p.przygotuj(QStringLiteral("SELECT Co FROM Zapisy ORDER BY rowid"));
        while (z.krok()) l << z.tekst(0);
        return l;
    }
    // Steps that write what they are given; the transfer titled `zly` fails.
    KrokiImportu kroki(const QString& zly = QString()) {
        // zly is captured by value because the returned steps outlive this call's argument.
        return {[this, zly](db::Polaczenie& b, const PrzelewWymiany& w) {
                    // The throw comes before the insert, so rows left in the table could only come
                    // from the steps that ran earlier.
                    if (w.tytul[0] == zly) throw BladBazy(19, QStringLiteral("constraint failed"));
                    b.wykonaj(QStringLiteral("INSERT INTO Zapisy VALUES (?)"), {QStringLiteral("P ") + w.tytul[0]});
                },
                [](db::Polaczenie& b, const KontrahentWymiany& k) {
                    b.wykonaj(QStringLiteral("INSERT INTO Zapisy VALUES (?)"), {QStringLiteral("K ") + k.numer});
                }};
    }
    static PlikWymiany plik() {
        PlikWymiany f;
        for (const char* t : {"faktura 1", "faktura 2"}) {
            PrzelewWymiany w;
            w.tytul[0] = QString::fromUtf8(t);
            f.przelewy.push_back(w);
        }
        KontrahentWymiany k;
        k.numer = QStringLiteral("7");
        f.kontrahenci.push_back(k);
        return f;
    }
    db::Polaczenie p;
};

TEST_F(WymianaTest, AnImportIsAppliedWholeOrNotAtAll) {
    EXPECT_EQ(ZastosujImport(p, plik(), kroki()), 3);
    // plik() adds the transfers first, yet the counterparty's row has to come first here. The 3
    // returned above is one counterparty plus two transfers.
    EXPECT_EQ(zapisy(), (QStringList{QStringLiteral("K 7"), QStringLiteral("P faktura 1"), QStringLiteral("P faktura 2")}));

    p.wykonaj(QStringLiteral("DELETE FROM Zapisy"));
    // The failing transfer is the last item, so "K 7" and "P faktura 1" are already written when
    // it throws. The empty table below therefore shows a rollback and not merely an early stop.
    EXPECT_THROW(ZastosujImport(p, plik(), kroki(QStringLiteral("faktura 2"))), BladBazy);
    EXPECT_TRUE(zapisy().isEmpty());
    // The connection is usable afterwards: no transaction was left open.
    EXPECT_EQ(ZastosujImport(p, plik(), kroki()), 3);
}

TEST_F(WymianaTest, AFormatRefusesWhatItDoesNotDo) {
    // Only the name and the filter are overridden, so the calls below reach the defaults of
    // FormatWymiany.
    struct TylkoNazwa : FormatWymiany {
        QString nazwa() const override { return QStringLiteral("Próba"); }
        QString filtr() const override { return QStringLiteral("Pliki (*.txt)"); }
    } f;
    QBuffer b;
    // The buffer is open both ways, so a closed device cannot be the cause of the refusals.
    b.open(QIODevice::ReadWrite);
    EXPECT_FALSE(f.czyta());
    EXPECT_FALSE(f.pisze());
    EXPECT_THROW(f.czytaj(b, StronaKodowa::Windows1250), BladFormatu);
    EXPECT_THROW(f.zapisz(b, {}, StronaKodowa::Mazovia), BladFormatu);
}

} // namespace
