/*
 * Keeps a transfer's title and amount in step with its positions. The calculation reads a clone of
 * the set and returns a plain result, which the second overload writes into the transfer row;
 * storing is a separate step that replaces the saved rows.
 */
#include "transfers/PozycjePrzelewu.h"

#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "transfers/TytulUS.h"

namespace klient::przelewy {

void OtworzPozycje(db::Polaczenie& p, db::Recordset& pozycje, qint64 numer) {
    if (pozycje.otwarty()) pozycje.Close();
    // The order by Lp also decides which descriptions come first in the title, since
    // PrzeliczPozycje takes the rows as they stand.
    pozycje.Open(p, QStringLiteral("SELECT Pozycje.* FROM Pozycje WHERE Numer_Przelewu = ? ORDER BY Lp"), {numer});
}

Przeliczenie PrzeliczPozycje(const db::Recordset& pozycje) {
    Przeliczenie w;
    QString czesci[5];
    const auto kopia = pozycje.Clone();
    const QString opis = QStringLiteral("Opis"), kwota = QStringLiteral("Kwota");
    if (kopia->RecordCount() > 0) {
        for (kopia->MoveFirst(); !kopia->Eof(); kopia->MoveNext()) {
            const QString o = kopia->tekst(opis);
            if (!o.isEmpty()) {
                // Finds the first free of four places; from the fifth non-empty description on,
                // texts are joined with blanks in the last element.
                int i = 0;
                while (i < 4 && !czesci[i].isEmpty()) ++i;
                if (i < 4) czesci[i] = o;
                else czesci[4] = czesci[4].isEmpty() ? o : czesci[4] + QLatin1Char(' ') + o;
            }
            if (!JestPuste(kopia->value(kwota))) w.suma += kopia->kwota(kwota);
        }
    }
    // Counts one separator before each further part: five descriptions of 20 characters need 20 +
    // 4 * 21 = 104.
    qsizetype dlugosc = czesci[0].size();
    for (int i = 1; i < 5; ++i)
        if (!czesci[i].isEmpty()) dlugosc += 1 + czesci[i].size();
    if (dlugosc > 140) {
        w.zaDlugi = true;
        return w;
    }
    if (czesci[4].isEmpty()) {
        for (int i = 0; i < 4; ++i) w.tytul[static_cast<std::size_t>(i)] = czesci[i];
    } else {
        // The fifth part is filled only after the other four, so the join never meets an empty
        // part.
        QStringList wszystkie;
        for (const QString& c : czesci) wszystkie << c;
        w.tytul = LinieTytulu(wszystkie.join(QLatin1Char(' ')));
    }
    return w;
}

bool PrzeliczPozycje(const db::Recordset& pozycje, db::Recordset& przelewy) {
    const Przeliczenie w = PrzeliczPozycje(pozycje);
    if (w.zaDlugi) {
        MsgBox(QStringLiteral("Za długi opis przelewu"));
        return false;
    }
    // All four lines are written, so with two descriptions any older text in Tytul_3 and Tytul_4
    // is replaced by empty text.
    for (int i = 0; i < 4; ++i) przelewy.setValue(QStringLiteral("Tytul_%1").arg(i + 1), w.tytul[static_cast<std::size_t>(i)]);
    przelewy.setValue(QStringLiteral("Kwota"), w.suma);
    return true;
}

void ZapiszPozycje(db::Polaczenie& p, const db::Recordset& pozycje, qint64 numer) {
    // Runs before the empty check, so a set without rows leaves the transfer with no stored
    // positions.
    p.wykonaj(QStringLiteral("DELETE FROM Pozycje WHERE Numer_Przelewu = ?"), {numer});
    const auto kopia = pozycje.Clone();
    if (kopia->RecordCount() == 0) return;
    for (kopia->MoveFirst(); !kopia->Eof(); kopia->MoveNext()) {
        const QVariant lp = kopia->value(QStringLiteral("Lp"));
        const QVariant k = kopia->value(QStringLiteral("Kwota"));
        // The number comes from the parameter, not from the row, so positions entered before the
        // transfer had its number are stored under the right one.
        p.wykonaj(QStringLiteral("INSERT INTO Pozycje (Opis, Numer_Przelewu, Lp, Kwota) VALUES (?, ?, ?, ?)"),
                  {kopia->value(QStringLiteral("Opis")), numer, lp, k});
    }
}

} // namespace klient::przelewy
