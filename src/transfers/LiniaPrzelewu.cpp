/*
 * Turns the current transfer row into one line of bytes for the bank, and picks single fields out
 * of comma-separated text. DajLiniePrzelewu passes the columns one after another through a Linia,
 * whose methods settle code page, quotes and commas, so the order of the calls is the order of the
 * fields. The kind held in Zus decides at the end whether a tail follows. DajPoleCSV keeps no
 * state and counts commas only.
 */
#include "transfers/LiniaPrzelewu.h"

#include "common/base/StronyKodowe.h"
#include "transfers/Numeracja.h"
#include "transfers/PolaPrzelewu.h"
#include "transfers/Przelew.h"

namespace klient::przelewy {

namespace {

// Collects the line. Each method that adds a field first calls dalej(), which writes the comma
// owed after the previous one, so a field without text still keeps its place.
class Linia {
public:
    void goly(const QString& v) { dalej(); b_ += doWin1250(v); }
    void cytat(const QString& v) { dalej(); b_ += '"' + doWin1250(v) + '"'; }
    // Names and bank names: quotes removed, commas made blanks, trimmed, in Mazovia.
    void nazwa(const QString& v) { dalej(); b_ += '"' + PoleNaMazovia(v, false) + '"'; }
    // Titles: quotes removed, commas kept, trimmed, in Mazovia.
    void tytul(const QString& v) { dalej(); b_ += '"' + PoleNaMazovia(v, true) + '"'; }
    void koniecPola() { b_ += ','; }
    QByteArray gotowa() {
        // Done once over the finished bytes, so a line break inside any name or title goes too and
        // the record stays on one line.
        b_.replace('\r', QByteArray()).replace('\n', QByteArray());
        return b_;
    }

private:
    void dalej() {
        // A flag is needed, as an empty b_ does not mean that no field was added: with no amount,
        // field 1 is empty, and a test on b_ would drop the comma after it and shift every later
        // field by one.
        if (pierwsze_) pierwsze_ = false;
        else b_ += ',';
    }
    QByteArray b_;
    bool pierwsze_ = true;
};

} // namespace

QByteArray DajLiniePrzelewu(const db::Recordset& rs) {
    using przelew::tekst;
    Linia l;
    const auto kwota = przelew::kwota(rs, "Kwota");
    // A missing amount gives an empty field, not 0. KwotaNaTekst cuts trailing zeros: 100.50 goes
    // out as 100.5 and 100.00 as 100.
    l.goly(kwota ? KwotaNaTekst(*kwota) : QString());                                  // 1
    l.cytat(tekst(rs, "Rachunek_nadawcy"));                                             // 2
    l.cytat(tekst(rs, "Rachunek_odbiorcy"));                                            // 3
    for (const char* k : {"Nazwa_nadawcy_1", "Nazwa_nadawcy_2", "Nazwa_nadawcy_3", "Nazwa_nadawcy_4",
                          "Nazwa_odbiorcy_1", "Nazwa_odbiorcy_2", "Nazwa_odbiorcy_3", "Nazwa_odbiorcy_4"})
        l.nazwa(tekst(rs, k));                                                          // 4-11
    for (const char* k : {"Tytul_1", "Tytul_2", "Tytul_3", "Tytul_4"}) l.tytul(tekst(rs, k));  // 12-15
    for (const char* k : {"Konto", "Subkonto", "Klient", "Wklad"}) l.cytat(tekst(rs, k));     // 16-19
    l.goly(QStringLiteral("0"));                                                        // 20
    l.goly(przelew::data(rs, "Data_wyslania", QStringLiteral("yyyyMMdd")));             // 21
    l.cytat(przelew::liczba(rs, "Bank_odbiorca"));                                      // 22
    l.cytat(przelew::liczba(rs, "Bank_nadawca"));                                       // 23
    l.cytat(tekst(rs, "Waluta"));                                                       // 24
    // An empty text still writes its two quotes, unlike goly, which would leave nothing between
    // the commas.
    l.cytat(QString());                                                                 // 25
    l.cytat(QString());                                                                 // 26
    l.cytat(tekst(rs, "Modul_2"));                                                      // 27
    l.nazwa(tekst(rs, "Bank_1"));                                                       // 28
    l.nazwa(tekst(rs, "Bank_2"));                                                       // 29
    l.cytat(tekst(rs, "Czas"));                                                         // 30
    l.goly(przelew::liczba(rs, "Numer_przelewu"));                                      // 31
    l.goly(QStringLiteral("F"));                                                        // 32
    l.goly(QStringLiteral("F"));                                                        // 33
    l.goly(przelew::liczba(rs, "Priorytet"));                                           // 34
    l.cytat(tekst(rs, "Zus"));                                                          // 35
    l.goly(rs.flaga(QStringLiteral("Elixir")) ? QStringLiteral("1") : QStringLiteral("0"));  // 36
    l.cytat(QString());                                                                 // 37
    l.cytat(tekst(rs, "Podpis_1"));                                                     // 38
    l.cytat(tekst(rs, "Podpis_2"));                                                     // 39
    l.cytat(QStringLiteral("1"));                                                       // 40
    l.goly(przelew::data(rs, "Data_przygotowania", QStringLiteral("yyyyMMdd")));        // 41
    l.goly(QStringLiteral("0"));                                                        // 42
    l.goly(QStringLiteral("T"));                                                        // 43
    l.goly(QStringLiteral("0"));                                                        // 44
    l.cytat(QString());                                                                 // 45
    l.cytat(QString());                                                                 // 46
    l.cytat(QString());                                                                 // 47

    const QChar zus = przelew::zus(rs);
    const QString iso = QStringLiteral("yyyy-MM-dd");
    if (zus == QLatin1Char(przelew::rodzaj::ZlecenieStale) || zus == QLatin1Char(przelew::rodzaj::OdwolanieZlecenia)) {
        l.goly(przelew::data(rs, "DataStart", iso));
        l.goly(przelew::data(rs, "DataStop", iso));
        l.goly(przelew::liczba(rs, "Skok"));
        l.goly(przelew::liczba(rs, "IdZlec"));
        // The closing comma ends field 51 (47 + 4). DajPoleCSV returns a field only when a comma
        // follows it, so without this one IdZlec could not be read back that way.
        l.koniecPola();
    } else if (zus == QLatin1Char(przelew::rodzaj::Autowyplata)) {
        l.goly(przelew::data(rs, "DataStart", iso));
        // DataStart stands in both date fields, and zeros take the places of Skok and IdZlec, so
        // this tail has the same four positions as the one above.
        l.goly(przelew::data(rs, "DataStart", iso));
        l.goly(QStringLiteral("0"));
        l.goly(QStringLiteral("0"));
        l.koniecPola();
    }
    return l.gotowa();
}

// For "a,b,c" and n = 2, the comma at index 1 sets poczatek to 2 and the comma at index 3 ends the
// field, giving "b". With n = 3 only two commas are found and the result is "".
QString DajPoleCSV(const QString& linia, int n) {
    auto oczysc = [](QString s) { return s.replace(QLatin1Char('"'), QLatin1Char(' ')).trimmed(); };
    if (n <= 0) return oczysc(linia);
    // Stays 0 for n = 1, because the count is already 1 at the first comma and never equals n - 1.
    qsizetype poczatek = 0;
    int przecinki = 0;
    for (qsizetype i = 0; i < linia.size(); ++i) {
        if (linia[i] != QLatin1Char(',')) continue;
        ++przecinki;
        if (przecinki == n - 1) poczatek = i + 1;
        if (przecinki == n) return oczysc(linia.mid(poczatek, i - poczatek));
    }
    return QString();
}

} // namespace klient::przelewy
