/*
 * Creates the Transmisje row of a transmission and can later fill in its counts from the transfers
 * and orders that carry the same number. Each function runs one statement on the connection it is
 * given.
 */
#include "common/WierszTransmisji.h"

#include "common/base/ObslugaBledu.h"
#include "db/Polaczenie.h"

namespace klient {

void WstawWierszTransmisji(db::Polaczenie& p, qint64 numer, const QDate& data, const QString& czas, const QString& opis,
                           int przelewy) {
    // The six bound values follow the placeholders, so opis comes last although thirteen literal
    // zeros stand before it.
    p.wykonaj(QStringLiteral("INSERT INTO Transmisje (Numer_transmisji, Data, Czas, Wersja, Przelewy, "
                             "Przelewy_zrealizowane, Przelewy_odrzucone, Zlecenia, Zlecenia_zrealizowane, "
                             "Zlecenia_odrzucone, Jest_Poczta_z_banku, Jest_Poczta_do_banku, Jest_Tabela_Kursow, "
                             "Jest_Tabela_Gielda, Pliki_we, Pliki_wy, Baza_bankow, Wyciagi, Opis, Czas_polaczenia) "
                             "VALUES (?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?, 0)"),
              {numer, data, czas, WersjaProgramu(), przelewy, opis});
}

void PoliczPaczkeTransmisji(db::Polaczenie& p, qint64 numer) {
    // Once a count is above 0 the row no longer matches, so a repeated call changes nothing. A
    // null Opis does not match either.
    p.wykonaj(QStringLiteral("UPDATE Transmisje SET "
                             "Przelewy = (SELECT COUNT(*) FROM Przelewy WHERE Numer_transmisji = ?), "
                             "Zlecenia = (SELECT COUNT(*) FROM Zlecenia WHERE Numer_transmisji = ?) "
                             "WHERE Numer_transmisji = ? AND Opis <> 'OK' AND Przelewy = 0 AND Zlecenia = 0 "
                             "AND Czas_polaczenia = 0"),
              {numer, numer, numer});
}

} // namespace klient
