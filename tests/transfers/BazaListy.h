#pragma once
// A queue for the tests of the transfer list: operator 2 with the rights the test asks
// for, the debit account 11102010260000042270201111 (internal number 1), transfers added
// by number, the queue view opened into rsdatPrzelewy, and a second connection to the
// same file standing for another terminal.
#include "DrukQString.h"
#include "transfers/ZapytanieListy.h"

#include "BazaPrzelewow.h"
#include "ScriptedDialogs.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"

#include <QFile>
#include <QVariantMap>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <initializer_list>
#include <ostream>
#include <memory>
#include <vector>


namespace klient::test {

class BazaListyTest : public BazaPrzelewowTest {
protected:
    void SetUp() override {
        BazaPrzelewowTest::SetUp();
        dialogi_ = &zainstalujDialogi();
        G().NumerOperatora = 2;
        G().ListaDoWyslania = true;
        G().TrybPrzelewow = true;
        rachunek(QStringLiteral("11102010260000042270201111"), 1, true, {2, 3});
    }
    void TearDown() override {
        if (obcaBlokada_ >= 0) ::close(obcaBlokada_);
        druga_.reset();
        BazaPrzelewowTest::TearDown();
    }

    ScriptedDialogs& dialogi() { return *dialogi_; }
    QStringList teksty() const { return dialogi_->teksty(); }
    void odpowiedzi(std::initializer_list<Odpowiedz> o) { dialogi_->odpowiedzi.assign(o.begin(), o.end()); }

    // Operator 2 with these rights (and no others).
    void prawa(std::initializer_list<int> p) { operatorZPrawami(2, p); }

    // A queued transfer of number `n`, unmarked unless `zmiany` says otherwise.
    void dodaj(int n, const QVariantMap& zmiany = {}) {
        wstaw(QStringLiteral("Przelewy"), z(przelew({{"Numer_przelewu", n}, {"Wyslij", false}}), zmiany));
    }

    // Opens a view as the main window does, with the query parts in G(): the queue, or
    // an archive view of every transfer.
    db::Recordset& otworz(bool kolejka) {
        Globalne& g = G();
        g.ListaDoWyslania = kolejka;
        g.ZapytanieListy = QStringLiteral("SELECT Przelewy.* FROM Przelewy");
        g.WarunekListy = kolejka ? QStringLiteral("WHERE (Numer_transmisji < 1) ") : QStringLiteral(" where TRUE");
        g.PorzadekListy = QStringLiteral("ORDER BY Numer_przelewu");
        g.ParametryListy.clear();
        zapytanie = przelewy::ZapytanieListy::zGlobalnych();
        zapytanie.uruchom();
        return rs();
    }
    db::Recordset& otworzKolejke() { return otworz(true); }
    db::Recordset& otworzWszystkie() { return otworz(false); }
    db::Recordset& rs() { return db::Env().rsdatPrzelewy(); }

    // The transfer numbers of the rows the set shows, in order; the cursor is kept.
    std::vector<int> numery() {
        std::vector<int> w;
        db::Recordset& r = rs();
        for (int i = 0; i < r.RecordCount(); ++i)
            w.push_back(static_cast<int>(r.wartoscWiersza(i, r.indeksPola(QStringLiteral("Numer_przelewu"))).toLongLong()));
        return w;
    }
    bool naNumerze(int n) { return rs().liczba(QStringLiteral("Numer_przelewu")) == n; }

    // A column of transfer n as stored.
    QVariant kolumna(int n, const char* nazwa) {
        return wartosc(QStringLiteral("SELECT %1 FROM Przelewy WHERE Numer_przelewu = ?").arg(QLatin1String(nazwa)), {n});
    }
    QStringList dziennik() {
        QStringList w;
        db::Zapytanie q = baza().przygotuj(QStringLiteral("SELECT Tresc FROM Dziennik ORDER BY rowid"));
        while (q.krok()) w << q.tekst(0).trimmed();
        return w;
    }

    // Another terminal: its own connection to the same database file.
    db::Polaczenie& druga() {
        if (!druga_) {
            druga_ = std::make_unique<db::Polaczenie>();
            druga_->otworz(db::Env().sciezkaBazy(), kluczTestowy());
        }
        return *druga_;
    }
    // Another terminal holds the transmission lock.
    void obcaBlokada() {
        if (obcaBlokada_ >= 0) return;
        const QByteArray p = QFile::encodeName(katalog() + QStringLiteral("/TrwaTran.dat"));
        obcaBlokada_ = ::open(p.constData(), O_RDWR | O_CREAT, 0644);
        ASSERT_GE(obcaBlokada_, 0);
        ASSERT_EQ(::flock(obcaBlokada_, LOCK_EX | LOCK_NB), 0);
    }

    przelewy::ZapytanieListy zapytanie;

private:
    ScriptedDialogs* dialogi_ = nullptr;
    std::unique_ptr<db::Polaczenie> druga_;
    int obcaBlokada_ = -1;
};

} // namespace klient::test
