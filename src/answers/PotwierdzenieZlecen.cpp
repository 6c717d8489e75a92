/*
 * Applies the bank's replies to currency orders: each line yields a date, a reason, a one-digit
 * code and an order number, and the sent order with that number and year gets the new status. The
 * stored status is not consulted, so applying the same answer again writes the same values and
 * counts the same orders. Damaged lines are skipped and reported together at the end; an order
 * missing from the database gets its own message.
 */
#include "answers/Potwierdzenia.h"

#include "answers/Pola.h"
#include "common/base/Formatowanie.h"
#include "common/base/Funkcje.h"
#include "common/base/StronyKodowe.h"
#include "common/base/TekstBanku.h"

namespace klient::zwrotne {

void PotwierdzenieZlecen(StanObrobki& s, const QString& sciezka) {
    if (!JestPlik(sciezka, false)) return;
    db::Polaczenie& b = s.baza;
    const int start = s.wartoscPaska;
    const QList<QByteArray> linie = LiniePliku(sciezka);
    db::Zapytanie kandydaci = b.przygotuj(QStringLiteral(
        "SELECT rowid, Data_wyslania FROM Zlecenia WHERE Numer_transmisji > 0 AND Numer_przelewu = ? "
        "ORDER BY Numer_przelewu, rowid"));
    qint64 n = 0;
    int uszkodzone = 0;
    for (const QByteArray& linia : linie) {
        s.linia(QStringLiteral("Potwierdzenie zleceń:"), ++n, linie.size(), start);
        // The first 31 fields are passed over; the tail holds date, -, reason, code.
        qsizetype p = -1;
        // A line with fewer than 31 commas stops at its last one; what is left cannot supply the
        // three fields needed, so the line is counted as damaged.
        for (int i = 0; i < 31; ++i) {
            const qsizetype q = linia.indexOf(',', p + 1);
            if (q < 0) break;
            p = q;
        }
        CiecieLinii c(linia.mid(p + 1));
        const auto data = c.doPrzecinka();
        const auto pominiete = data ? c.doPrzecinka() : std::nullopt;
        const auto powod = pominiete ? c.doPrzecinka() : std::nullopt;
        const QByteArray reszta = c.reszta();
        bool ok = false;
        // The order number is whatever follows the last comma, and the code is the first digit
        // after the reason. A tail of `2024-03-15,,,0,123` gives code 0 and order 123.
        const qint64 numer = linia.mid(linia.lastIndexOf(',') + 1).trimmed().toLongLong(&ok);
        if (!powod || reszta.isEmpty() || reszta[0] < '0' || reszta[0] > '9' || !ok) {
            ++uszkodzone;
            continue;
        }
        const int kod = reszta[0] - '0';
        const int rok = static_cast<int>(Val(PoleCSVNaWindows(*data).left(4)));
        const QString opis = PoleCSVNaWindows(*powod).left(35);

        kandydaci.bind(1, numer);
        qint64 wiersz = -1;
        while (kandydaci.krok()) {
            const QDate d = DataZISO(kandydaci.tekst(1));
            // The order must have been sent in the year the line names. A row without a readable
            // Data_wyslania cannot match, and the first match by rowid is taken.
            if (d.isValid() && d.year() == rok) {
                wiersz = kandydaci.liczba(0);
                break;
            }
        }
        kandydaci.reset();
        if (wiersz < 0) {
            const QString rodzaj = kod == 0 ? QStringLiteral(" zrealizowany ") : QStringLiteral(" odrzucony ") + opis;
            s.komunikaty.dodaj(QStringLiteral("Uwaga otrzymano informację!\rZlecenie ") + rodzaj +
                               QStringLiteral(" - brak zlecenia w bazie lokalnej programu\rNumer zlecenia: ") +
                               QString::number(numer));
            continue;
        }
        b.wykonaj(QStringLiteral("UPDATE Zlecenia SET Statut = ?, Numer_transmisji_2 = ?, Opis = ? WHERE rowid = ?"),
                  {kod, s.numerTransmisji, opis, wiersz});
        // Code 0 counts as realized and every other digit as rejected.
        ++(kod == 0 ? s.wyniki.zleceniaZrealizowane : s.wyniki.zleceniaOdrzucone);
    }
    if (uszkodzone > 0)
        s.dopiszKomunikat(QStringLiteral("Zlecenia potwierdzenie: pominięto uszkodzone wiersze pliku zwrzle.dbf: %1").arg(uszkodzone));
}

} // namespace klient::zwrotne
