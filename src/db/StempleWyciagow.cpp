#include "db/StempleWyciagow.h"

#include "db/Transakcja.h"

namespace klient::db {

int ZapiszZeStemplami(Polaczenie& p, const QString& dni, const QVariantList& parametryDni, const QString& zapis,
                      const QVariantList& parametry) {
    Transakcja t(p);
    // Read under the transaction's write lock: no other writer stamps before its commit.
    const qint64 zmiana = p.wartosc(QStringLiteral("SELECT IFNULL(max(Zmiana), 0) + 1 FROM ZmianyWyciagow")).toLongLong();
    p.wykonaj(QStringLiteral("INSERT OR REPLACE INTO ZmianyWyciagow (NrRach, Data_ksiegowania, Zmiana) "
                             "SELECT DISTINCT d.NrRach, d.Data_ksiegowania, %1 FROM (%2) d "
                             "WHERE d.NrRach IS NOT NULL AND d.Data_ksiegowania IS NOT NULL")
                  .arg(QString::number(zmiana), dni),
              parametryDni);
    p.wykonaj(QStringLiteral("INSERT INTO ZmianyWyciagowWlasne (Zmiana) VALUES (?)"), {zmiana});
    const int zmienione = p.wykonaj(zapis, parametry);
    p.wykonaj(QStringLiteral("DELETE FROM ZmianyWyciagowWlasne"));
    t.zatwierdz();
    return zmienione;
}

} // namespace klient::db
