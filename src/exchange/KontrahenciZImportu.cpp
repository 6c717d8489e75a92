// The counterparty base kept in step with the recipients of imported transfers.
#include "exchange/ImportPrzelewow.h"

#include "common/base/Clock.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "db/Transakcja.h"
#include "transfers/Numeracja.h"

namespace klient::wymiana {

namespace {

QString nazwa(int i) { return QStringLiteral("Nazwa_odbiorcy_%1").arg(i); }

// Quotation marks and apostrophes out of a name line: each becomes a blank, two adjacent
// ones one blank.
QString bezCudzyslowow(QString t) {
    t.replace(QLatin1Char('"'), QLatin1Char('\''));
    t.replace(QLatin1String("''"), QLatin1String(" "));
    t.replace(QLatin1Char('\''), QLatin1Char(' '));
    return t;
}

// The rowid of the domestic counterparty with these four name lines (trimmed, letter
// case counts), or 0.
qint64 znajdz(db::Polaczenie& p, const QString (&n)[4]) {
    db::Zapytanie z = p.przygotuj(QStringLiteral(
        "SELECT rowid, Nazwa_1, Nazwa_2, Nazwa_3, Nazwa_4 FROM Kontrahenci WHERE Typ = 0 AND trim(Nazwa_1) = ? COLLATE BINARY "
        "ORDER BY Nazwa_1, Nazwa_2, Nazwa_3, Nazwa_4, rowid"));
    z.bind(1, n[0].trimmed());
    while (z.krok()) {
        bool rowne = true;
        for (int i = 1; i < 4; ++i) rowne = rowne && z.tekst(1 + i).trimmed() == n[i].trimmed();
        if (rowne) return z.liczba(0);
    }
    return 0;
}

} // namespace

void AktualizujBazeKontrahentow(db::Polaczenie& p, db::Recordset& rs, std::vector<std::exception_ptr>* bledy) {
    if (!G().KontrahenciZImportu || rs.jestNull(QStringLiteral("Zus"))) return;
    const QString rodzaj = rs.tekst(QStringLiteral("Zus"));
    for (const char* k : {"Z", "U", "V", "A"})
        if (rodzaj == QLatin1String(k)) return;
    QString n[4];
    for (int i = 0; i < 4; ++i) {
        n[i] = bezCudzyslowow(rs.tekst(nazwa(i + 1)));
        rs.setValue(nazwa(i + 1), n[i]);
    }
    const qint64 b = rs.liczba(QStringLiteral("Bank_odbiorca"));
    const QString bank = b == 0 ? QStringLiteral("0") : QString::number(b).rightJustified(8, QLatin1Char('0'));
    try {
        db::Transakcja t(p);
        qint64 wiersz = znajdz(p, n);
        if (wiersz == 0) {
            p.wykonaj(QStringLiteral("INSERT INTO Kontrahenci (Data, Kraj, Typ, NIP, Numer_kontrahenta, Nazwa_1, Nazwa_2, "
                                     "Nazwa_3, Nazwa_4, Rachunek, Bank_otrzymujacy, Zus) "
                                     "VALUES (?, 'POLAND', 0, '0', ?, ?, ?, ?, ?, '', '', 0)"),
                      {Teraz(), przelewy::DajNumerKontrahenta(p), n[0], n[1], n[2], n[3]});
            wiersz = p.ostatniRowid();
        }
        // The transfer's Bank_2 is the recipient bank's name; a domestic counterparty keeps
        // that in Bank_1 (its Bank_2 is its own identifier, which the file does not carry).
        p.wykonaj(QStringLiteral("UPDATE Kontrahenci SET Rachunek = ?, Bank_otrzymujacy = ?, Bank_1 = ? WHERE rowid = ?"),
                  {rs.tekst(QStringLiteral("Rachunek_odbiorcy")), bank, rs.tekst(QStringLiteral("Bank_2")), wiersz});
        t.zatwierdz();
    } catch (const std::exception& e) {
        if (bledy) bledy->push_back(std::current_exception());
        else ObslugaBledu(MiejsceAktualizacjiKontrahentow, e);
    }
}

} // namespace klient::wymiana
