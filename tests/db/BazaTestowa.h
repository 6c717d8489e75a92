#pragma once
// Fixture of the schema tests: an encrypted database in the test's folder, created with
// the base tables and migrated to a chosen version (at the current one, a copy of the
// test program's new database), with the journal lines collected.
#include "db/Migracja.h"
#include "db/Polaczenie.h"
#include "db/ZalozBaze.h"
#include "BazaWzorcowa.h"
#include "OpisSchematu.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "WstawWiersz.h"

namespace klient::test {

class BazaTestowa : public KlientTest {
protected:
    void SetUp() override {
        KlientTest::SetUp();
        p.otworz(katalog() + QStringLiteral("/tqklient.db"), klucz(), true);
    }
    void TearDown() override {
        db::ustawAwarieMigracji(0);
        p.zamknij();
        KlientTest::TearDown();
    }

    int migruj(int doWersji = db::WersjaAktualna) {
        return db::AktualizujWersje(p, [this](const QString& t) { dziennik << t; }, doWersji);
    }
    // A database as it stood at `wersja`, with nothing journalled or shown yet.
    void utworz(int wersja) {
        if (wersja == db::WersjaAktualna) {
            const QString plik = p.sciezka();
            p.zamknij();
            ASSERT_TRUE(kopiaWzorcaBazy(plik, klucz()));
            p.otworz(plik, klucz());
        } else {
            db::ZalozBaze(p);
            db::NaprawBaze(p);
            migruj(wersja);
        }
        dziennik.clear();
        dialogi().pokazane.clear();
    }
    // Inserts a row; NOT NULL columns not given get 0, "" or 2026-01-01 by their type.
    void wstaw(const QString& tabela, const QVariantMap& wartosci) { WstawWiersz(p, tabela, wartosci); }
    std::string wersja() const { return odczytaj(QStringLiteral("SELECT group_concat(Wersja) FROM Wersja")); }
    QVariant wartosc(const QString& sql) const { return p.wartosc(sql); }
    // The first value of the query as UTF-8 text (readable in a failed comparison).
    std::string odczytaj(const QString& sql) const { return p.wartosc(sql).toString().toStdString(); }
    static QByteArray klucz() { return QByteArrayLiteral("klucz-testowy"); }
    static ScriptedDialogs& dialogi() { return dynamic_cast<ScriptedDialogs&>(dialogs()); }

    db::Polaczenie p;
    QStringList dziennik;
};

inline OpisSchematu schematDocelowy() {
#include "SchematDocelowy.inc"
    return przeczytajOpis(QString::fromUtf8(SchematDocelowy));
}

} // namespace klient::test
