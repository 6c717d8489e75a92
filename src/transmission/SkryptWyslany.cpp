/*
 * Keeps, under each transmission's number, a copy of what its package took from the request row,
 * so that a later answer or failure touches only that. SkryptWychodzi writes the record, and
 * SkryptTransmisji reads it back for the functions that settle it. An applied answer goes through
 * SkryptDotarl, a missing one through SkryptBezOdpowiedzi, and a package that never left whole
 * through SkryptWraca. The only shared state is in the database tables. No function here begins or
 * commits a transaction, so the changes to several tables hold together only inside the caller's.
 */
#include "transmission/SkryptWyslany.h"

#include "common/WierszTransmisji.h"
#include "common/base/Clock.h"
#include "common/base/Funkcje.h"
#include "common/base/StronyKodowe.h"
#include "db/Polaczenie.h"
#include "transmission/PrzygotowanieDanych.h"
#include "transmission/StanWysylki.h"

namespace klient::transmisja {

namespace {

// The order is part of the contract: SkryptTransmisji reads these columns by position, and
// SkryptWychodzi lists its values in the same sequence. SkryptDotarl also relies on the exact ", "
// separator.
const QString Flagi = QStringLiteral("Gielda, Kursy, Baza_bankow, SaZlecenia, SaPrzelewy, SaPliki, SaWyciagi");

} // namespace

// Joins the records with OR, so one waiting package asking for Gielda and another for Kursy give
// both as true. Only these three flags are filled in; the mail and the remaining flags keep their
// defaults.
WyslanySkrypt ZadaniaWToku(db::Polaczenie& p, qint64 pomin) {
    WyslanySkrypt w;
    for (const qint64 numer : TransmisjeWToku(p)) {
        if (numer == pomin || !MojaTransmisja(numer)) continue;
        if (const std::optional<WyslanySkrypt> s = SkryptTransmisji(p, numer)) {
            w.gielda = w.gielda || s->gielda;
            w.kursy = w.kursy || s->kursy;
            w.bazaBankow = w.bazaBankow || s->bazaBankow;
        }
    }
    return w;
}

bool SkryptWychodzi(db::Polaczenie& p, qint64 numer, const QByteArray& pocztaPaczki) {
    // A number that leaves again gets a fresh record in place of its old one.
    p.wykonaj(QStringLiteral("DELETE FROM SkryptWyslany WHERE Numer_transmisji = ?"), {numer});
    // The script line left out the requests another package carries (LiniaSkryptu).
    const WyslanySkrypt czeka = ZadaniaWToku(p, numer);
    // Another terminal may have saved the mail since the package was prepared: what went
    // is the text the package carries, and the request row gives up only that text. A
    // text saved since stays there for the next package.
    QString poczta;
    bool wyjeta = false;
    if (!pocztaPaczki.isEmpty()) {
        const QString wWierszu = p.wartosc(QStringLiteral("SELECT COALESCE(Poczta, '') FROM Skrypt LIMIT 1")).toString();
        // The row's text is converted to the package's code page for the comparison, so that on a
        // match the record can keep the row's own text and not one converted back.
        if (!wWierszu.isEmpty() && WindowsNaMazovia(wWierszu) == pocztaPaczki) {
            poczta = wWierszu;
            // Compared to the letter, not by the column's case-blind order.
            wyjeta = p.wykonaj(QStringLiteral("UPDATE Skrypt SET Poczta = '' WHERE Poczta = ? COLLATE BINARY"), {wWierszu}) > 0;
        } else {
            // The row is empty or holds another text, so it is left alone and the record takes the
            // mail from the package's own bytes.
            poczta = MazoviaNaWindows(pocztaPaczki);
        }
    }
    // A request is recorded only if no other package of this terminal is waiting with it: Kursy
    // set in the row and also in czeka gives 1 AND NOT 1 = 0. The remaining four flags are copied
    // as they stand. If Skrypt has no row, nothing is inserted.
    p.wykonaj(QStringLiteral("INSERT INTO SkryptWyslany (Numer_transmisji, Poczta, %1) "
                             "SELECT ?, ?, Gielda AND NOT ?, Kursy AND NOT ?, Baza_bankow AND NOT ?, SaZlecenia, "
                             "SaPrzelewy, SaPliki, SaWyciagi FROM Skrypt LIMIT 1")
                  .arg(Flagi),
              {numer, poczta, czeka.gielda, czeka.kursy, czeka.bazaBankow});
    return wyjeta;
}

std::optional<WyslanySkrypt> SkryptTransmisji(db::Polaczenie& p, qint64 numer) {
    auto z = p.przygotuj(QStringLiteral("SELECT Poczta, %1 FROM SkryptWyslany WHERE Numer_transmisji = ?").arg(Flagi));
    z.bindAll({numer});
    // No record is not the same as a record with every flag at zero: callers use the empty result
    // to tell that nothing was noted for this number.
    if (!z.krok()) return std::nullopt;
    WyslanySkrypt w;
    w.poczta = z.wartosc(0).toString();
    // The pointers follow the column order of Flagi. Column 0 is the mail, so flag i comes from
    // column i + 1. A new flag needs its place in both lists and in the loop's limit.
    bool* flagi[] = {&w.gielda, &w.kursy, &w.bazaBankow, &w.saZlecenia, &w.saPrzelewy, &w.saPliki, &w.saWyciagi};
    for (int i = 0; i < 7; ++i) *flagi[i] = z.wartosc(i + 1).toInt() != 0;
    return w;
}

void SkryptDotarl(db::Polaczenie& p, qint64 numer) {
    const std::optional<WyslanySkrypt> w = SkryptTransmisji(p, numer);
    if (!w) return;
    if (w->saPliki) UsunPlik(WKatalogu(QStringLiteral("archiwum/plik.$$$")));
    // A flag that did not go keeps its present value. If only Kursy went and Gielda was set
    // afterwards, Kursy becomes 0 and Gielda stays 1.
    p.wykonaj(QStringLiteral("UPDATE Skrypt SET Gielda = CASE WHEN ? THEN 0 ELSE Gielda END, "
                             "Kursy = CASE WHEN ? THEN 0 ELSE Kursy END, "
                             "Baza_bankow = CASE WHEN ? THEN 0 ELSE Baza_bankow END, "
                             "SaZlecenia = CASE WHEN ? THEN 0 ELSE SaZlecenia END, "
                             "SaPrzelewy = CASE WHEN ? THEN 0 ELSE SaPrzelewy END, "
                             "SaPliki = CASE WHEN ? THEN 0 ELSE SaPliki END, "
                             "SaWyciagi = CASE WHEN ? THEN 0 ELSE SaWyciagi END"),
              {w->gielda, w->kursy, w->bazaBankow, w->saZlecenia, w->saPrzelewy, w->saPliki, w->saWyciagi});
    // The replacement puts " = 0" before each comma and the pattern adds the last one, giving
    // "Gielda = 0, Kursy = 0, ... SaWyciagi = 0". With the record's flags at zero, a second call
    // for the same number clears nothing more from the request row.
    p.wykonaj(QStringLiteral("UPDATE SkryptWyslany SET %1 = 0 WHERE Numer_transmisji = ?")
                  .arg(QString(Flagi).replace(QStringLiteral(", "), QStringLiteral(" = 0, "))),
              {numer});
    // Another package of this database that carried the same request is answered by this
    // one: its later answer clears no request made after it left.
    p.wykonaj(QStringLiteral("UPDATE SkryptWyslany SET Gielda = Gielda AND NOT ?, Kursy = Kursy AND NOT ?, "
                             "Baza_bankow = Baza_bankow AND NOT ?"),
              {w->gielda, w->kursy, w->bazaBankow});
}

void SkryptRozliczony(db::Polaczenie& p, qint64 numer) {
    p.wykonaj(QStringLiteral("DELETE FROM SkryptWyslany WHERE Numer_transmisji = ?"), {numer});
}

bool SkryptBezOdpowiedzi(db::Polaczenie& p, qint64 numer, const QString& opis) {
    // Read first, because the record is deleted at the end. Without a record the transmission
    // still gets its row and description, only no mail.
    const std::optional<WyslanySkrypt> w = SkryptTransmisji(p, numer);
    const QString poczta = w ? w->poczta : QString();
    const QVariant jest = p.wartosc(QStringLiteral("SELECT 1 FROM Transmisje WHERE Numer_transmisji = ?"), {numer});
    bool zPoczta = false;
    if (!jest.isValid()) {
        // One reading of the clock serves both date and time, so they cannot fall on different
        // sides of midnight.
        const QDateTime teraz = Teraz();
        WstawWierszTransmisji(p, numer, teraz.date(), teraz.time().toString(QStringLiteral("HH:mm:ss")), opis);
    } else {
        // A row a stopped processing made says what became of the transmission now.
        p.wykonaj(QStringLiteral("UPDATE Transmisje SET Opis = ? WHERE Numer_transmisji = ?"), {opis, numer});
    }
    // Done after the branch above, when the row of Transmisje exists in either case.
    PoliczPaczkeTransmisji(p, numer);
    // The condition on Jest_Poczta_do_banku keeps a mail the row already holds. The result is true
    // only when this update changed a row.
    if (!poczta.isEmpty())
        zPoczta = p.wykonaj(QStringLiteral("UPDATE Transmisje SET Poczta_do_banku = ?, Jest_Poczta_do_banku = 1 "
                                           "WHERE Numer_transmisji = ? AND Jest_Poczta_do_banku = 0"),
                            {poczta, numer}) > 0;
    SkryptRozliczony(p, numer);
    return zPoczta;
}

void SkryptWraca(db::Polaczenie& p, qint64 numer, bool doWiersza) {
    const std::optional<WyslanySkrypt> w = SkryptTransmisji(p, numer);
    if (!w) return;
    // The returned mail goes in front: "A" returning to a row with "B" gives "A", a line break,
    // then "B". Into an empty row it goes alone, without the break, which is why two forms of the
    // text are passed.
    if (doWiersza && !w->poczta.isEmpty())
        p.wykonaj(QStringLiteral("UPDATE Skrypt SET Poczta = CASE WHEN COALESCE(Poczta, '') = '' THEN ? "
                                 "ELSE ? || Poczta END"),
                  {w->poczta, w->poczta + QStringLiteral("\r\n")});
    p.wykonaj(QStringLiteral("DELETE FROM SkryptWyslany WHERE Numer_transmisji = ?"), {numer});
}

// Having any record rules a transmission out, even one with an empty mail, since SkryptWychodzi
// has then already settled what happened to the row's text. The first match in the order of
// TransmisjeWToku is returned.
qint64 PocztaCzekaNaTransmisje(db::Polaczenie& p) {
    for (const qint64 numer : TransmisjeWToku(p))
        if (PocztaTransmisji(p, numer) && !SkryptTransmisji(p, numer)) return numer;
    return 0;
}

} // namespace klient::transmisja
