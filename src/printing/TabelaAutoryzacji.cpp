/*
 * Builds a bordered text table 128 characters wide and sends it to the printer as one document.
 * The overload taking a connection reads the rows and hands them to the one taking a set, which
 * rewinds it, prints the title, leaves the paging to DrukujStronami and ends with the signature
 * lines. Rule, head and rows are built separately and have to keep the same column widths.
 */
#include "printing/TabelaAutoryzacji.h"

#include "common/Wydruki.h"
#include "common/base/Drukarka.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "db/Recordset.h"
#include "printing/Tekstowe.h"

namespace klient::wydruki {

namespace {

QString regula() {
    // 32 characters for number and name, 20 x 4 for the marks and 16 for the document give 128;
    // glowa and wiersz add up to the same.
    return QStringLiteral("+----+-------------------------+") + QStringLiteral("---+").repeated(20) + QStringLiteral("---------------+");
}

QString glowa() {
    QString g = QStringLiteral("| Nr | Nazwa                   |");
    for (int k = 1; k <= 20; ++k) g += (QStringLiteral("K") + QString::number(k)).leftJustified(3) + QLatin1Char('|');
    return g + QStringLiteral("Dowód osobisty |");
}

// The widths passed to Dopelnione are totals of the line so far, not of one cell: the name gets 31
// - 6 = 25 characters, the document 127 - 112 = 15. A longer text throws, and the whole document
// is discarded.
QString wiersz(const db::Recordset& rs) {
    QString l = Dopelnione(QStringLiteral("|") + Cyfry(rs.value(QStringLiteral("Numer"))), 5) + QLatin1Char('|');
    l = Dopelnione(l + rs.tekst(QStringLiteral("Nazwa")), 31) + QLatin1Char('|');
    for (int k = 1; k <= 20; ++k) l += rs.flaga(QStringLiteral("K%1").arg(k)) ? QStringLiteral(" X |") : QStringLiteral("   |");
    return Dopelnione(l + rs.tekst(QStringLiteral("Dokument")), 127) + QLatin1Char('|');
}

} // namespace

void DrukujWzorceAutoryzacji(db::Recordset& rs, const QString& rachunek) {
    if (!rs.otwarty()) return;
    Drukarka& d = drukarka();
    try {
        const QString r = regula(), g = glowa();
        // Has to stand before MoveFirst, which leaves the row it remembers. On an exception it is
        // destroyed before the catch block runs, so the row is back before the error is handled.
        PozycjaWydruku pozycja(rs);
        if (!(rs.Bof() && rs.Eof())) rs.MoveFirst();
        if (!DrukujNaglowek(0, 110, QStringLiteral("Tabela wzorców autoryzacji ") + rachunek, G().WielkoscFontu - 1, false)) {
            d.przerwij();
            return;
        }
        auto naglowek = [&] {
            d.drukuj(r);
            d.drukuj(g);
            d.drukuj(r);
        };
        DrukujStronami(rs, 60, r, naglowek, [&] {
            d.drukuj(wiersz(rs));
            d.drukuj(r);
        });
        for (int i = 0; i < 3; ++i) d.drukuj(QString());
        Podpisy(100);
        d.zakonczDokument();
    } catch (...) {
        d.przerwij();
        ObslugaBledu(QStringLiteral("Wydruki.DrukujWzorceAutoryzacji"), std::current_exception());
    }
}

void DrukujWzorceAutoryzacji(db::Polaczenie& p, qint64 nrRach, const QString& rachunek) {
    try {
        db::Recordset rs(QStringLiteral("datAutoryzacje"));
        rs.Open(p, QStringLiteral("SELECT * FROM Autoryzacje WHERE NrRach = ? ORDER BY Numer"), {nrRach}, true);
        DrukujWzorceAutoryzacji(rs, rachunek);
    } catch (...) {
        ObslugaBledu(QStringLiteral("Wydruki.DrukujWzorceAutoryzacji"), std::current_exception());
    }
}

} // namespace klient::wydruki
