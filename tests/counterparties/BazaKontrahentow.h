#pragma once
// Fixture of the counterparty tests: the shell's test database (operator 1 logged in,
// modal forms driven by a script) with its counters row and a small bank directory,
// and helpers that make valid account numbers and stored counterparties.
#include "../shell/OknaShell.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"

#include <QVariantMap>

namespace klient::test {

// A valid NRB: check digits computed over the sort code and the 16 digits of the rest.
inline QString nrb(const QString& numerBanku, const QString& reszta16) {
    const QString liczba = numerBanku + reszta16 + QStringLiteral("252100");
    int r = 0;
    for (const QChar c : liczba) r = (r * 10 + c.digitValue()) % 97;
    return QStringLiteral("%1").arg(98 - r, 2, 10, QLatin1Char('0')) + numerBanku + reszta16;
}

inline const QString kBankA = QStringLiteral("10201026");
inline const QString kBankB = QStringLiteral("11602202");

class KontrahenciTest : public OknaShellTest {
protected:
    void SetUp() override {
        OknaShellTest::SetUp();
        sql(QStringLiteral("INSERT INTO Ostatni_Nr_Przelewu (Przelew, Zlecenie, Kontrahent) VALUES (0, 0, 0)"));
        test::wstaw(baza(), QStringLiteral("Banki"), {{"Numer", kBankA}, {"Nazwa", QStringLiteral("PKO BP O/1 Warszawa")}});
        test::wstaw(baza(), QStringLiteral("Banki"), {{"Numer", kBankB}, {"Nazwa", QStringLiteral("Bank Millennium")}});
        G().OpisOperatora = QStringLiteral("Jan Kowalski");
    }
    void TearDown() override {
        G().TrybWyboru = false;
        OknaShellTest::TearDown();
    }

    // A stored counterparty of the kind with the values given (names, account...).
    qint64 kontrahent(const QVariantMap& w, int typ = 0) {
        QVariantMap v{{"Typ", typ}, {"Kraj", QStringLiteral("POLSKA")}, {"Zus", 0}, {"Bank_otrzymujacy", ""}};
        for (auto it = w.cbegin(); it != w.cend(); ++it) v.insert(it.key(), it.value());
        const qint64 numer = liczba(QStringLiteral("SELECT COALESCE(MAX(Numer_kontrahenta), 100) + 1 FROM Kontrahenci"));
        v.insert(QStringLiteral("Numer_kontrahenta"), numer);
        test::wstaw(baza(), QStringLiteral("Kontrahenci"), v);
        return numer;
    }
    db::Recordset& lista(const char* typ = "0") {
        db::Recordset& rs = db::Env().rsdatKontrahenci();
        if (rs.otwarty()) rs.Close();
        db::Env().datKontrahenci(QLatin1String(typ));
        return rs;
    }
    QStringList dziennik() {
        QStringList t;
        db::Zapytanie z = baza().przygotuj(QStringLiteral("SELECT Tresc FROM Dziennik ORDER BY rowid"));
        while (z.krok()) t << z.tekst(0).trimmed();
        return t;
    }
    // The stored domestic rows as "Nazwa_1|Nazwa_2|Nazwa_3|Nazwa_4|Rachunek|Bank_otrzymujacy|NIP", in name order.
    QStringList wiersze(int typ = 0, const QString& kolumny =
                                         QStringLiteral("Nazwa_1, Nazwa_2, Nazwa_3, Nazwa_4, Rachunek, Bank_otrzymujacy, NIP")) {
        QStringList t;
        db::Zapytanie z = baza().przygotuj(QStringLiteral("SELECT %1 FROM Kontrahenci WHERE Typ = ? ORDER BY Nazwa_1, Numer_kontrahenta").arg(kolumny));
        z.bind(1, typ);
        while (z.krok()) {
            QStringList w;
            for (int i = 0; i < z.liczbaKolumn(); ++i) w << z.tekst(i);
            t << w.join(QLatin1Char('|'));
        }
        return t;
    }
};

} // namespace klient::test
