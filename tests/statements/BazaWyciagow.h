#pragma once
// A database for the statement files: one account (NrRach 12) with booked operations
// put in by column name, its history read as the history window reads it, and a file
// written by a statement writer read back as bytes.
#include "DrukQString.h"
#include "BazaTestu.h"
#include "common/base/Clock.h"
#include "common/base/StronyKodowe.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "statements/PlikWyciagu.h"

#include <QFile>

// Texts shown as text in the failures.

namespace klient::test {

// Lines of a statement file: each in Windows-1250, ended by CR LF.
inline QByteArray linie(std::initializer_list<QString> l) {
    QByteArray b;
    for (const auto& s : l) b += doWin1250(s) + "\r\n";
    return b;
}

// The bytes as lines of text, for readable failures.
inline QStringList jakoTekst(const QByteArray& b) { return zWin1250(b).split(QStringLiteral("\r\n")); }

class BazaWyciagowTest : public BazaTestu {
protected:
    BazaWyciagowTest() : BazaTestu({.wiersze = WierszeStartowe::Liczniki}) {}
    void SetUp() override {
        BazaTestu::SetUp();
        G().NumerOperatora = 2;
        wyciagi::RejestrujPlikiWyciagow();
    }

    static constexpr const char* Rach = "11102010260000042270201111";

    void rachunek(qint64 nrRach = 12, const QString& numer = QLatin1String(Rach), const QString& id = QStringLiteral("FIRMA"),
                  const QVariantMap& zmiany = {}) {
        wstaw(QStringLiteral("Rachunki"),
              z({{"Rachunek", numer}, {"NrRach", nrRach}, {"Identyfikator", id}, {"Waluta", "PLN"}, {"Aktywne", true},
                 {"Poufne", false}, {"Modul", "R"}, {"Czas", "10:00:00"}, {"Nazwa", "RACHUNEK BIEZACY"},
                 {"Nazwa_nadawcy_1", "FIRMA SP. Z O.O."}},
                zmiany));
        wstaw(QStringLiteral("RachunkiDostepne"), {{"NrRach", nrRach}, {"Numer", 2}, {"Zaznacz", false}});
    }

    // A booked operation; amounts in grosze.
    void operacja(const QString& data, qint64 kwotaGr, qint64 saldoGr, int numerWyc, const QVariantMap& zmiany = {},
                  qint64 nrRach = 12) {
        wstaw(QStringLiteral("Wyciagi"),
              z({{"NrRach", nrRach}, {"Rachunek", QLatin1String(Rach)}, {"Data_ksiegowania", data}, {"Data_waluty", data},
                 {"DataNadania", data}, {"Kwota", kwotaGr * 100}, {"Saldo", saldoGr * 100}, {"Waluta", "PLN"},
                 {"Numer_dokumentu", ""}, {"Numer_zbiorowki", ""}, {"Typ_operacji", 0}, {"Numer_wyc", numerWyc}},
                zmiany));
    }

    // The account list and the history of account 12 as the windows hold them.
    db::Recordset& historia(const QString& od = QStringLiteral("2025-01-01"), const QString& do_ = QStringLiteral("2026-12-31")) {
        auto& env = db::Env();
        if (env.rsdatRachunki().otwarty()) env.rsdatRachunki().Close();
        env.datRachunki(QStringLiteral("2"));
        env.rsdatRachunki().Find(QStringLiteral("NrRach = ?"), {12});
        if (env.rsdatWyciagi().otwarty()) env.rsdatWyciagi().Close();
        env.datWyciagi(12, od, do_);
        return env.rsdatWyciagi();
    }

    static QByteArray czytaj(const QString& sciezka) {
        QFile f(sciezka);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<brak pliku>");
    }

    // Writes statement `numer` of `rok` in `format` from the history and gives the bytes.
    QByteArray zapisz(const QString& format, int numer, int rok, int* licznik = nullptr) {
        db::Recordset& rs = historia();
        rs.MoveFirst();
        wyciagi::PrzebiegWyciagu p{rs};
        p.rachunek = wyciagi::RachunekPliku::z(db::Env().rsdatRachunki());
        p.numer = numer;
        p.rok = rok;
        p.dzis = Dzis();
        p.elixirNrDok = G().ElixirNrDok;
        const QString sciezka = katalog() + QStringLiteral("/plik.txt");
        const auto* f = wyciagi::plikWyciagu(format);
        EXPECT_NE(f, nullptr) << format.toStdString();
        const int n = wyciagi::ZapiszPlikWyciagu(*f, sciezka, p);
        if (licznik) *licznik = n;
        return czytaj(sciezka);
    }
};

} // namespace klient::test
