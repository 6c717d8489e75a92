/*
 * Looks for a recent transfer with the same accounts, amount and currency, and lets the operator
 * decide whether to go on. The query matches the exact values, while the age is checked row by row
 * in code, since the stored date may come with or without a time.
 */
#include "transfers/SprawdzDuplikat.h"

#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "db/Polaczenie.h"

namespace klient::przelewy {

bool SprawdzDuplikat(db::Polaczenie& p, const QString& rachunekNadawcy, const QString& rachunekOdbiorcy, Kwota kwota,
                     const QString& waluta, qint64 pomijany) {
    db::Zapytanie z = p.przygotuj(QStringLiteral(
        "SELECT Data_wyslania, Numer_przelewu FROM Przelewy WHERE Rachunek_nadawcy = ? AND Rachunek_odbiorcy = ? "
        "AND Kwota = ? AND Waluta = ? AND Numer_przelewu <> ?"));
    z.bindAll({rachunekNadawcy, rachunekOdbiorcy, static_cast<qint64>(kwota.jednostki()), waluta, pomijany});
    const QDateTime granica = Teraz().addDays(-7);
    while (z.krok()) {
        const QString data = z.wartosc(0).toString();
        if (data.isEmpty()) continue;
        QDateTime kiedy = QDateTime::fromString(data, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // A date without a time counts as midnight: at noon on the 10th the limit is noon on the
        // 3rd, so a bare 3rd is skipped and a bare 4th asks.
        if (!kiedy.isValid()) kiedy = QDateTime(QDate::fromString(data.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        if (!kiedy.isValid() || kiedy <= granica) continue;
        const QString tekst = QStringLiteral("Masz przelew na tą samą kwotę i ten sam rachunek z dnia ") + data
                              + QStringLiteral("\nnr przelewu: ") + QString::number(z.wartosc(1).toLongLong())
                              + QStringLiteral("\nKontynuować?");
        // The first recent match settles the result, so the operator is asked at most once.
        return MsgBox(tekst, Przyciski::TakNie, Ikona::Pytanie) == Odpowiedz::Nie;
    }
    return false;
}

} // namespace klient::przelewy
