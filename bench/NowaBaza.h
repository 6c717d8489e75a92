#pragma once
// What every benchmark's set-up needs: a new database at the current version, made the
// way the first start makes it, and an operator row.
#include "common/base/Globalne.h"
#include "db/EnvTQ.h"
#include "db/Migracja.h"
#include "db/Polaczenie.h"
#include "db/Schemat.h"
#include "db/ZalozBaze.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace klient::bench {

// Opens `p` on a new file `plik` under `klucz` with every table, repair and version step.
inline void nowaBaza(db::Polaczenie& p, const QString& plik, const QByteArray& klucz = "klucz") {
    p.otworz(plik, klucz, true);
    db::ZalozBaze(p);
    db::NaprawBaze(p);
    db::AktualizujWersje(p, [](const QString&) {});
}

// Drops every trigger on `tabela`: a floor's database, which does not pay what they cost.
inline void bezWyzwalaczy(db::Polaczenie& p, const QString& tabela) {
    QStringList nazwy;
    {
        db::Zapytanie z = p.przygotuj(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?"));
        z.bind(1, tabela);
        while (z.krok()) nazwy << z.tekst(0);
    }
    for (const QString& n : nazwy) p.wykonaj(QStringLiteral("DROP TRIGGER ") + db::cytuj(n));
}

// A new database `tqklient.mdb` in `katalog`, made the shared connection, with `katalog`
// as the program folder.
inline void nowaBazaWspolna(const QString& katalog) {
    const QString plik = katalog + QStringLiteral("/tqklient.mdb");
    {
        db::Polaczenie p;
        nowaBaza(p, plik);
    }
    db::Env().ustawBaze(plik, "klucz");
    G().KatalogProgramu = katalog;
}

// `ile` booked operations of account `nrRach` (number `rachunek`), `naDzien` a day from
// `od`, in one statement.
inline void wstawHistorie(db::Polaczenie& p, qint64 nrRach, const QString& rachunek, int ile, int naDzien,
                          QDate od = QDate(2020, 1, 1)) {
    p.wykonaj(QStringLiteral(
                  "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1) "
                  "INSERT INTO Wyciagi (NrRach, Rachunek, Kwota, Waluta, Saldo, Odsetki_MA, Odsetki_WN, Prowizja, "
                  "Nazwa_nadawcy_1, Tytul_1, Tytul_2, Rachunek_odbiorcy, Data_ksiegowania, Data_waluty, Numer_transmisji, "
                  "Numer_dokumentu, Numer_zbiorowki, Typ_operacji, Przekroj) "
                  "SELECT ?2, ?3, i * 100, 'PLN', i * 1000, 0, 0, 0, 'PRZEDSIEBIORSTWO HANDLOWE', 'FAKTURA ' || i, "
                  "'ZAPLATA', '77102010260000042270207777', date(?4, '+' || (i / ?5) || ' days'), "
                  "date(?4, '+' || (i / ?5) || ' days'), 1, 'D' || i, '0000000000', 11, 'A' FROM n"),
              {ile, nrRach, rachunek, od.toString(Qt::ISODate), naDzien});
}

// An operator with rights 1 to 25 all given or all refused.
inline void wstawOperatora(db::Polaczenie& p, int numer, const QString& nazwa, bool wszystkiePrawa) {
    QString kolumny, wartosci;
    for (int i = 1; i <= 25; ++i) {
        kolumny += QStringLiteral(", Prawo%1").arg(i);
        wartosci += wszystkiePrawa ? QStringLiteral(", 1") : QStringLiteral(", 0");
    }
    p.wykonaj(QStringLiteral("INSERT INTO Hasla (Numer, Operator%1) VALUES (?, ?%2)").arg(kolumny, wartosci), {numer, nazwa});
}

} // namespace klient::bench
