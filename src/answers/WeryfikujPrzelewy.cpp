/*
 * Puts transfers that were marked as sent, but which the bank reports as missing, back in the
 * queue. Each line gives a client number and a transfer number; the row found by the transfer
 * number is changed only if its client agrees and its transmission is a recent one. Every transfer
 * put back adds a notice to the processing texts, and a line that fails a check does not stop the
 * ones after it.
 */
#include "answers/Potwierdzenia.h"

#include "answers/Pola.h"
#include "common/base/Formatowanie.h"
#include "common/base/Funkcje.h"
#include "common/base/StronyKodowe.h"
#include "common/base/TekstBanku.h"

namespace klient::zwrotne {

namespace {

QString komunikatCofniecia(qint64 numer, qint64 t) {
    return QStringLiteral("Przelew nr %1 był oznaczony jako wysłany w transmisji %2 a brak go w banku - cofam do kolejki ")
        .arg(numer)
        .arg(t);
}

} // namespace

void WeryfikujPrzelewy(StanObrobki& s, const QString& sciezka) {
    if (!JestPlik(sciezka, false)) return;
    db::Polaczenie& b = s.baza;
    const int start = s.wartoscPaska;
    const QList<QByteArray> linie = LiniePliku(sciezka);
    const qint64 c = s.numerTransmisji;
    // Of several rows with the same transfer number, the one with the lowest rowid is taken.
    db::Zapytanie szukaj = b.przygotuj(QStringLiteral(
        "SELECT rowid, Klient, Numer_transmisji FROM Przelewy WHERE Numer_transmisji > 0 AND Numer_transmisji_2 = 0 "
        "AND Numer_przelewu = ? ORDER BY Numer_przelewu, rowid LIMIT 1"));
    // Processed again, the answer finds the transfers it put back already: their notice
    // is given again, nothing else.
    db::Zapytanie cofniete = b.przygotuj(QStringLiteral(
        "SELECT Klient, Opis FROM Przelewy WHERE Numer_transmisji = 0 AND Numer_transmisji_2 = 0 AND Statut = 1 "
        "AND Numer_przelewu = ? AND Opis LIKE 'Błąd transmisji %' ORDER BY rowid LIMIT 1"));
    qint64 n = 0;
    for (const QByteArray& linia : linie) {
        s.linia(QStringLiteral("Przelew weryfikacja "), ++n, linie.size(), start);
        CiecieLinii ciecie(linia);
        const auto klientPole = ciecie.doPrzecinka();
        if (!klientPole) continue;
        const QString klientTekst = PoleCSVNaWindows(*klientPole);
        const auto numerPole = ciecie.doPrzecinka();
        // The transfer number may be the last field with no comma after it: for "12,345" it is
        // taken from the rest of the line.
        const QString numerTekst = numerPole ? PoleCSVNaWindows(*numerPole) : QString::fromLatin1(ciecie.reszta()).trimmed();
        bool ok1 = false, ok2 = false;
        const qint64 klient = klientTekst.toLongLong(&ok1);
        const qint64 numer = numerTekst.toLongLong(&ok2);
        if (!ok1 || !ok2) {
            s.dopiszKomunikat(QStringLiteral("Weryfikacja przelewów: pominięto uszkodzony wiersz ") + QString::fromLatin1(linia.left(40)));
            continue;
        }
        szukaj.bind(1, numer);
        if (!szukaj.krok()) {
            szukaj.reset();
            if (s.ponownie) {
                cofniete.bind(1, numer);
                if (cofniete.krok()) {
                    // The text before the number, "Błąd transmisji " with its blank, is 16
                    // characters long, so "Błąd transmisji 57" gives 57. A remainder that is not a
                    // number gives 0 and fails the t > 0 test.
                    const qint64 t = cofniete.tekst(1).mid(16).toLongLong();
                    if (Val(cofniete.tekst(0)) == static_cast<double>(klient) && t > 0 && t < c && t + 10 > c)
                        s.dopiszKomunikat(komunikatCofniecia(numer, t));
                }
                cofniete.reset();
            }
            continue;
        }
        const qint64 wiersz = szukaj.liczba(0);
        const double klientWiersza = Val(szukaj.tekst(1));
        const qint64 t = szukaj.liczba(2);
        // The columns are copied out before the reset, so this query is no longer standing on a
        // row of Przelewy when the UPDATE below changes the table.
        szukaj.reset();
        // Only the nine transmissions before the current one count. With c = 100, t from 91 to 99
        // passes, while 90 is too old and 100 is the running transmission itself.
        if (klientWiersza != static_cast<double>(klient) || t <= 0 || t >= c || t + 10 <= c) continue;
        s.dopiszKomunikat(komunikatCofniecia(numer, t));
        // The query cofniete recognises a transfer put back by exactly these values: Statut 1,
        // Numer_transmisji 0 and the opening words of Opis. Change them in both places, or a
        // repeated run loses its notices.
        b.wykonaj(QStringLiteral("UPDATE Przelewy SET Statut = 1, Opis = ?, Numer_transmisji = 0 WHERE rowid = ?"),
                  {QStringLiteral("Błąd transmisji %1").arg(t), wiersz});
    }
}

} // namespace klient::zwrotne
