/*
 * Helpers on which the counterparty imports and exports rest: reading a file into lines, turning a
 * query into a file, and cleaning single values. ZapiszLinieZapytania gathers the output in memory
 * and passes it to ZapiszPlik at the end, so an exception from the query or the formatter leaves
 * the target untouched.
 */
#include "counterparties/PlikiKontrahentow.h"

#include "common/base/Bledy.h"
#include "common/base/OdczytPliku.h"
#include "common/base/StronyKodowe.h"
#include "common/base/ZapisPliku.h"
#include "counterparties/StronaKodowa.h"
#include "db/Polaczenie.h"


namespace klient::kontrahenci {

KatalogBankow::KatalogBankow(db::Polaczenie& p) {
    // Numbers are trimmed as keys, so callers must look up trimmed ones. If a number occurs twice,
    // the row read later wins.
    db::Zapytanie z = p.przygotuj(QStringLiteral("SELECT Numer, Nazwa FROM Banki"));
    while (z.krok()) nazwy_.insert(z.tekst(0).trimmed(), z.tekst(1));
}

void ZapiszPlik(const QString& sciezka, const QByteArray& tresc) { ZapiszCalyPlik(sciezka, tresc); }

QByteArrayList CzytajLinie(const QString& sciezka) {
    QByteArray tresc = CzytajPlik(sciezka, 53, QStringLiteral("klient"));
    OdrzucPlikUtf8(tresc, sciezka);
    QByteArrayList linie = tresc.split('\n');
    // A final line feed leaves one empty piece after it, which is no line. Other empty lines stay,
    // so that callers can count line numbers.
    if (!linie.isEmpty() && linie.last().isEmpty()) linie.removeLast();
    for (QByteArray& l : linie)
        if (l.endsWith('\r')) l.chop(1);
    return linie;
}

QString KomunikatImportu(const WynikImportu& w) {
    return QStringLiteral("W pliku wczytywanym jest rekordów: ") + QString::number(w.rekordow)
           + QStringLiteral("\r wczytano: ") + QString::number(w.wczytano);
}

int ZapiszLinieZapytania(db::Polaczenie& p, const QString& sciezka, const QString& zapytanie,
                         const std::function<QString(const db::Zapytanie&)>& linia, bool pustaNaKoncu) {
    db::Zapytanie z = p.przygotuj(zapytanie);
    QByteArray tresc;
    int n = 0;
    while (z.krok()) {
        const QString l = linia(z);
        if (l.isEmpty()) continue;
        tresc += LiniaDoPliku(l) + "\r\n";
        // Rows left out and the closing empty line are not counted.
        ++n;
    }
    if (pustaNaKoncu) tresc += "\r\n";
    ZapiszPlik(sciezka, tresc);
    return n;
}

QString Wartosc(const db::Zapytanie& z, int i) { return z.jestNull(i) ? QString() : z.tekst(i); }

QString JednaLinia(QString t) {
    // The pair goes first: "A\r\nB" becomes "A B", where replacing the characters singly would
    // leave two blanks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar c : {QChar(u'\r'), QChar(u'\n')}) t.replace(c, QLatin1Char(' '));
    return t;
}

QString BezPrzecinkow(QString t) {
    t = JednaLinia(std::move(t));
    for (const QChar c : {QChar(u','), QChar(u'"')}) t.replace(c, QLatin1Char(' '));
    return t;
}

QString BezSeparatorow(QString t) {
    t.remove(QLatin1Char('-'));
    t.remove(QLatin1Char('.'));
    t.remove(QLatin1Char(' '));
    return t;
}

} // namespace klient::kontrahenci
