/*
 * Makes two separate passes over Kontrahenci: one filters a query row by row into a byte buffer
 * and writes it out in a single call, the other reads a file line by line and turns each usable
 * pair into an UPDATE. The table is the only state they have in common.
 */
#include "transmission/RenumeracjaKontrahentow.h"

#include "common/base/Bledy.h"
#include "common/base/ZapisPliku.h"
#include "common/base/Globalne.h"
#include "common/base/StronyKodowe.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "db/Transakcja.h"

#include <QFile>

namespace klient::transmisja {

void ZapiszKontrahentow(db::Polaczenie& p, const QString& sciezka) {
    db::Recordset rs;
    rs.Open(p,
            QStringLiteral("SELECT Rachunek, Bank_otrzymujacy FROM Kontrahenci WHERE (Typ = 0) "
                           "ORDER BY Nazwa_1, Nazwa_2, Nazwa_3, Nazwa_4"),
            {}, true);
    QByteArray tresc;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString rachunek = rs.tekst(QStringLiteral("Rachunek"));
        if (rs.tekst(QStringLiteral("Bank_otrzymujacy")) == G().NumerBanku && rachunek.contains(QLatin1Char('-')))
            tresc += doWin1250(rachunek) + "\r\n";
    }
    if (tresc.isEmpty()) return;
    ZapiszCalyPlik(sciezka, tresc, true);
}

int AktualizujKontrahentow(db::Polaczenie& p, const QString& sciezka) {
    QFile f(sciezka);
    if (!f.exists()) return 0;
    if (!f.open(QIODevice::ReadOnly))
        throw BladPliku(53, QStringLiteral("Nie można otworzyć pliku ") + sciezka, QStringLiteral("FunkcjeTransmisja"));
    int zmienione = 0;
    db::Transakcja t(p);
    while (!f.atEnd()) {
        QString linia = zWin1250(f.readLine());
        while (linia.endsWith(QLatin1Char('\n')) || linia.endsWith(QLatin1Char('\r'))) linia.chop(1);
        // The quotes go before the comma is looked for: "11-22","1122" becomes 11-22,1122, with
        // the comma at index 5.
        linia.remove(QLatin1Char('"'));
        const qsizetype przecinek = linia.indexOf(QLatin1Char(','));
        if (przecinek <= 0) continue;
        const QString stary = linia.left(przecinek);
        const QString nowy = linia.mid(przecinek + 1);
        if (nowy == stary) continue;
        // Pairs run in file order inside the one transaction, so A,B followed by B,C leaves
        // account A as C, and that row is counted twice.
        zmienione += p.wykonaj(QStringLiteral("UPDATE Kontrahenci SET Rachunek = ? WHERE Typ = 0 AND Rachunek = ?"),
                               {nowy, stary});
    }
    t.zatwierdz();
    return zmienione;
}

} // namespace klient::transmisja
