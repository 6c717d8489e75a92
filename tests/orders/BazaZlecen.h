#pragma once
// A database for the tests of standing orders, payouts, deposits and commissions: the
// operator 2 with right 6, the account card's account (internal number 1), the bank's
// standing orders of that account, deposit offers and client numbers.
#include "../transfers/BazaPrzelewow.h"

#include "ScriptedDialogs.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"

#include <QSettings>

namespace klient::test {

inline const QString RachunekKarty = QStringLiteral("11102010260000042270201111");
inline const QString RachunekOdbiorcy = QStringLiteral("82105010121000000000000001");

class BazaZlecen : public BazaPrzelewowTest {
protected:
    void SetUp() override {
        BazaPrzelewowTest::SetUp();
        okna = &zainstalujDialogi();
        auto& g = G();
        g.NumerOperatora = 2;
        g.NumerBanku = QStringLiteral("10201026");
        g.NazwaBanku1 = QStringLiteral("PKO BP");
        operatorZPrawami(2, {6});
        rachunek(RachunekKarty, 1, true, {2});
        rachunek(QStringLiteral("11102010260000042270202222"), 2, true, {2}, {{"Waluta", "EUR"}});
        // Remembered choices go to this test's own folder: test programs run side by side.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, katalog());
        QSettings s(QStringLiteral("klient"), QStringLiteral("klient"));
        s.remove(QStringLiteral("Settings"));
    }
    void TearDown() override {
        db::Env().reset();
        BazaPrzelewowTest::TearDown();
    }

    // A standing order of the bank for the account of internal number 1.
    void zlecenie(qint64 nrZlec, bool internet, const QString& dataStart = QStringLiteral("2026-04-01")) {
        wstaw(QStringLiteral("ZleceniaOkresowe"),
              {{"NrRachunku", 1}, {"NrZlec", nrZlec}, {"Internet", internet}, {"Nadawca1", "FIRMA TESTOWA SP. Z O.O."},
               {"Nadawca2", "UL. DŁUGA 5"}, {"Odbiorca1", "WSPÓLNOTA MIESZKANIOWA"}, {"Odbiorca2", "UL. KRÓTKA 1"},
               {"Tytul1", "CZYNSZ"}, {"Tytul2", "LOKAL 7"}, {"RachunekNad", "99999999999999999999999999"},
               {"RachunekOdb", RachunekOdbiorcy}, {"Waluta", "EUR"}, {"Kwota", 4505000}, {"DataStart", dataStart},
               {"DataStop", "2027-03-01"}, {"Skok", 1}});
    }
    // A disposition already in the queue about order `idZlec`.
    void dyspozycja(int numer, const QString& zus, qint64 idZlec, const QVariantMap& zmiany = {}) {
        wstaw(QStringLiteral("Przelewy"),
              przelew(z({{"Numer_przelewu", numer}, {"Zus", zus}, {"IdZlec", idZlec}, {"NrRach", 1}, {"Wyslij", false}},
                        zmiany)));
    }
    // The account card's sets: its accounts on the first one, its standing orders.
    void otworzKarte() {
        auto& env = db::Env();
        env.datRachunki(QStringLiteral("2"));
        env.datZleceniaOkresowe(1);
    }
    qint64 ileDyspozycji(const char* zus) {
        return liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Zus = ?"), {QLatin1String(zus)});
    }

    ScriptedDialogs* okna = nullptr;
};

} // namespace klient::test
