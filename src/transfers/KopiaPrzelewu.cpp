/*
 * Copies one Przelewy row by reading it whole, merging fixed values into it and inserting the
 * result with bound parameters. NowyWKolejce prepares one such set of fixed values;
 * WstawKopiePrzelewu takes that set, or another, and matches it to the table's columns without
 * regard to case. No transaction is opened here, so a caller that needs the read and the insert to
 * stand together has to hold one.
 */
#include "transfers/KopiaPrzelewu.h"

#include "common/base/Bledy.h"
#include "common/base/Funkcje.h"
#include "db/Polaczenie.h"
#include "db/Schemat.h"
#include "transfers/Przelew.h"

#include <QStringList>

namespace klient::przelewy {

WartosciKopii NowyWKolejce(qint64 numer) {
    return {{QStringLiteral("Numer_przelewu"), numer},
            {QStringLiteral("Statut"), przelew::statut::Oczekujacy},
            {QStringLiteral("Czas"), QString()},
            {QStringLiteral("Numer_transmisji"), 0},
            {QStringLiteral("Numer_transmisji_2"), 0},
            {QStringLiteral("Podpis_1"), QVariant()},
            {QStringLiteral("Podpis_2"), QVariant()},
            {QStringLiteral("Opis"), QString()},
            {QStringLiteral("Autoryzacje"), przelew::BrakPodpisow},
            {QStringLiteral("Wyslij"), false},
            {QStringLiteral("Wycofaj"), false}};
}

qint64 WstawKopiePrzelewu(db::Polaczenie& p, qint64 rowid, const WartosciKopii& ustalone) {
    std::map<QString, QVariant> nowe;   // by lower-case name
    for (const auto& [k, v] : ustalone) nowe[k.toLower()] = v;
    db::Zapytanie z = p.przygotuj(QStringLiteral("SELECT * FROM Przelewy WHERE rowid = ?"));
    z.bind(1, rowid);
    if (!z.krok())
        throw BladBazy(0, QStringLiteral("Przelew do skopiowania nie istnieje (zmieniony przez innego użytkownika)."),
                       QStringLiteral("Przelewy"));
    QStringList kolumny, znaki;
    QVariantList wartosci;
    for (int i = 0; i < z.liczbaKolumn(); ++i) {
        const QString nazwa = z.nazwaKolumny(i);
        QVariant v;
        // A fixed value is looked for first, so it is written even where the source column is
        // empty.
        if (const auto it = nowe.find(nazwa.toLower()); it != nowe.end()) {
            v = it->second;
            // What stays in nowe after the loop are the columns the SELECT did not return; without
            // the erase this column would be named twice in the INSERT.
            nowe.erase(it);
        } else if (JestPuste(z.wartosc(i))) {
            // Left out of the INSERT, so the column takes the table's default.
            continue;
        } else {
            v = z.wartosc(i);
        }
        kolumny << db::cytuj(nazwa);
        znaki << QStringLiteral("?");
        wartosci << v;
    }
    for (const auto& [k, v] : nowe) {   // columns the source row does not name
        kolumny << db::cytuj(k);
        znaki << QStringLiteral("?");
        wartosci << v;
    }
    z = db::Zapytanie();
    p.wykonaj(QStringLiteral("INSERT INTO Przelewy (%1) VALUES (%2)")
                  .arg(kolumny.join(QLatin1Char(',')), znaki.join(QLatin1Char(','))),
              wartosci);
    return p.ostatniRowid();
}

} // namespace klient::przelewy
