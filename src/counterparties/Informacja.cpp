/*
 * Builds the information card as plain text lines first and only then sends them to the printer,
 * so a failure in reading the row cannot leave a started document. Layout rests on blanks and
 * fixed columns, and the printing loop relies on the position of the first lines.
 */
#include "counterparties/Informacja.h"

#include "common/base/Clock.h"
#include "common/base/Drukarka.h"
#include "common/base/Globalne.h"
#include "db/Recordset.h"

namespace klient::kontrahenci {

QStringList LinieInformacji(const db::Recordset& rs) {
    const Globalne& g = G();
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    const QString wciecie(10, QLatin1Char(' '));
    // An empty field still gives a line of ten blanks, which keeps the card at 36 lines for every
    // counterparty.
    const auto pole = [&](const char* k) { return wciecie + rs.tekst(QLatin1String(k)); };
    const QDateTime data = rs.dataCzas(QStringLiteral("Data"));
    QStringList l;
    l << QString() << QString();
    // Two blanks and a name padded to 99 put the time at column 102; a longer name is not cut and
    // pushes it right.
    l << QStringLiteral("  ") + g.NazwaKlienta1.trimmed().leftJustified(99, QLatin1Char(' ')) + Teraz().toString(format);
    for (const QString* n : {&g.NazwaKlienta2, &g.NazwaKlienta3, &g.NazwaKlienta4}) l << QStringLiteral("  ") + n->trimmed();
    l << QString(40, QLatin1Char(' ')) + QStringLiteral("Karta informacji o kontrahencie") << QString();
    l << QStringLiteral("  Kontrahent:") << pole("Nazwa_1") << pole("Nazwa_2") << pole("Nazwa_3") << pole("Nazwa_4")
      << QString();
    l << QStringLiteral("  Rachunek:") << pole("Rachunek") << QString();
    l << QStringLiteral("  Domyślny tytuł:") << pole("Tytul_1") << pole("Tytul_2") << pole("Tytul_3") << pole("Tytul_4")
      << QString();
    l << QStringLiteral("  Kontrahent dodany do systemu przez:") << pole("Uzytkownik")
      << wciecie + (data.isValid() ? data.toString(format) : QString()) << QString();
    l << QStringLiteral("  Źródło danych:") << pole("zrodlo") << QString();
    l << QStringLiteral("  Sprzeciw na wykorzystanie danych w celach marketingowych: ")
             + (rs.flaga(QStringLiteral("sprzeciw")) ? QStringLiteral("Tak") : QStringLiteral("Nie"));
    l << QString() << QString() << QString();
    l << QString(92, QLatin1Char(' ')) + QString(21, QLatin1Char('.'));
    l << QString(92, QLatin1Char(' ')) + QStringLiteral("      Sporządził");
    return l;
}

void DrukujInformacje(const db::Recordset& rs) {
    const QStringList linie = LinieInformacji(rs);
    Drukarka& d = drukarka();
    try {
        d.ustawCzcionke(G().DomyslnyFont);
        for (qsizetype i = 0; i < linie.size(); ++i) {
            // Index 2 is the third line, the client's name; bold then stays on to the end.
            if (i == 2) d.ustawPogrubienie(true);
            d.drukuj(linie.at(i));
        }
    } catch (...) {
        // A failure of the abort itself is swallowed, so that the caller receives the error that
        // stopped the printing.
        try {
            d.przerwij();
        } catch (...) {
        }
        throw;
    }
    try {
        d.zakonczDokument();
    } catch (...) {
    }
}

} // namespace klient::kontrahenci
