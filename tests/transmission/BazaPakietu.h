#pragma once
// A database for the transmission tests: the transfers tests' fixture (a fresh copy of
// the test program's database as the shared connection, the work folders under a
// temporary program directory) with the request row, and helpers to read the files of
// the outgoing folder.
#include "../transfers/BazaPrzelewow.h"
#include "WstawWiersz.h"

#include <QFile>

namespace klient::test {

class BazaTransmisjiTest : public BazaPrzelewowTest {
protected:
    void SetUp() override {
        BazaPrzelewowTest::SetUp();
        WstawWiersz(baza(), QStringLiteral("Skrypt"),
                    {{"Gielda", false}, {"Kursy", false}, {"Baza_bankow", false}, {"SaZlecenia", false},
                     {"SaPrzelewy", false}, {"SaPliki", false}, {"SaWyciagi", false}});
        G().NumerKlienta = 13;
        G().ZIluTransmisji = 800;
    }
    QString plik(const QString& nazwa) const { return QDir(katalog()).filePath(nazwa); }
    QByteArray zawartosc(const QString& nazwa) const {
        QFile f(plik(nazwa));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<brak>");
    }
    void zapisz(const QString& nazwa, const QByteArray& tresc) const {
        QFile f(plik(nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }
    QStringList wy() const { return QDir(plik(QStringLiteral("wy"))).entryList(QDir::Files, QDir::Name); }
};

} // namespace klient::test
