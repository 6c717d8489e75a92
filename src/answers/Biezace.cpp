/*
 * Replaces the rows of Biezace with the operations read from one file. A line is cut into numbered
 * fields, matched to an account by its number, converted and inserted through a single prepared
 * statement. Damaged lines are counted and reported at the end, while lines of unknown accounts
 * are dropped without being counted. No transaction is opened here, so the caller's decides
 * whether the delete and the inserts stand or fall together.
 */
#include "answers/Biezace.h"

#include "answers/Pola.h"
#include "common/base/Clock.h"
#include "common/base/StronyKodowe.h"
#include "common/base/TekstBanku.h"

namespace klient::zwrotne {

namespace {

// Slot 0 stays unused so that indexes equal the field numbers.
struct LiniaBiezaca {
    QString pole[32];   // 1..31
};

// The cutter moves forward through the line, so the fields must be taken strictly in this order. A
// missing separator up to field 29 rejects the whole line.
LiniaBiezaca potnij(const QByteArray& linia) {
    LiniaBiezaca l;
    CiecieLinii c(linia);
    for (int i = 1; i <= 23; ++i) {
        const auto p = c.doPrzecinka();
        if (!p) throw WierszUszkodzony{};
        l.pole[i] = PoleCSVNaWindows(*p);
    }
    if (!c.pominZnak('"')) throw WierszUszkodzony{};
    // These texts end at a quote-comma-quote mark rather than a bare comma, so a comma inside a
    // title does not split it.
    for (int i = 24; i <= 27; ++i) {
        const auto p = c.doZnacznika("\",\"", 3);
        if (!p) throw WierszUszkodzony{};
        l.pole[i] = PoleNaWindows(*p);
    }
    for (int i = 28; i <= 29; ++i) {
        const auto p = c.doPrzecinka();
        if (!p) throw WierszUszkodzony{};
        l.pole[i] = PoleCSVNaWindows(*p);
    }
    // The last two fields are not checked for a missing separator, so a line may end here without
    // being rejected.
    l.pole[30] = PoleCSVNaWindows(c.doPrzecinkaLubKonca());
    l.pole[31] = PoleCSVNaWindows(c.doPrzecinkaLubKonca()).trimmed();
    return l;
}

// Stores an empty text as NULL rather than as an empty string.
QVariant tekstLubNull(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

} // namespace

int AktualizujBiezace(StanObrobki& s, const QString& sciezka) {
    db::Polaczenie& b = s.baza;
    const int start = s.wartoscPaska;
    b.wykonaj(QStringLiteral("DELETE FROM Biezace"));
    const QList<QByteArray> linie = LiniePliku(sciezka);
    db::Zapytanie szukaj = b.przygotuj(QStringLiteral("SELECT Rachunek FROM Rachunki WHERE NrRach = ? "
                                                      "ORDER BY Identyfikator, rowid LIMIT 1"));
    db::Zapytanie wstaw = b.przygotuj(QStringLiteral(
        "INSERT INTO Biezace (Rachunek, Kwota, Waluta, Nazwa_nadawcy_1, Nazwa_nadawcy_2, Nazwa_nadawcy_3, Nazwa_nadawcy_4, "
        "Nazwa_odbiorcy_1, Nazwa_odbiorcy_2, Nazwa_odbiorcy_3, Nazwa_odbiorcy_4, Tytul_1, Tytul_2, Tytul_3, Tytul_4, "
        "Rachunek_nadawcy, Rachunek_odbiorcy, Prowizja, Modul, Data, Czas, Numer_dokumentu, Numer_zbiorowki, Ksiegowany, "
        "Data_nadania, Data_waluty, Typ_operacji) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0)"));
    // The account looked up last: a number of 0 or less never names one, so every
    // line is looked up, the first included.
    qint64 zapamietany = 0;
    QString rachunek;
    bool znaleziony = false;
    int uszkodzone = 0;
    qint64 n = 0;
    for (const QByteArray& linia : linie) {
        s.linia(QStringLiteral("Bieżące "), ++n, linie.size(), start);
        if (linia.trimmed().isEmpty()) continue;
        try {
            const LiniaBiezaca l = potnij(linia);
            const auto& f = l.pole;
            const qint64 nr = LiczbaPola(f[10]);
            // Consecutive lines of one account share a lookup, including a failed one: numbers 7,
            // 7, 9 cost two queries. A number of 0 or less clears the previous match, so its line
            // cannot inherit that account.
            if (nr != zapamietany || nr <= 0) {
                zapamietany = nr;
                znaleziony = false;
                if (nr > 0) {
                    szukaj.bind(1, nr);
                    if (szukaj.krok()) {
                        rachunek = szukaj.tekst(0);
                        znaleziony = true;
                    }
                    szukaj.reset();
                }
            }
            // Comes before the amounts and dates are converted, so a bad amount on an unknown
            // account's line is not counted as damage.
            if (!znaleziony) continue;
            Kwota kwota = KwotaPola(f[2]);
            // Field 4 equal to "1" turns the amount negative.
            if (f[4] == QLatin1String("1")) kwota = -kwota;
            const Kwota prowizja = KwotaPola(f[6], Kwota());
            // An empty or "?" value date becomes today's date.
            const QDate waluty = (f[5].isEmpty() || f[5] == QLatin1String("?")) ? Dzis() : DataPola(f[5]);
            QVariant nadania;
            // Drops the separators by position: "2024-03-15" becomes "20240315". Any length other
            // than 10 leaves the date NULL.
            if (f[13].size() == 10) nadania = DataPola(f[13].left(4) + f[13].mid(5, 2) + f[13].mid(8, 2));

            QString nad[4], odb[4], tyt[4];
            nad[0] = f[16].left(35);
            // An empty second line is filled with the overflow of the first: a 50-character field
            // 16 gives lines of 35 and 15 characters.
            nad[1] = f[17].isEmpty() ? f[16].mid(35, 35) : f[17].left(35);
            nad[2] = f[18].left(35);
            nad[3] = f[19].left(35);
            // The length is tested on the raw text. A long first line with an empty second is
            // split as it stands; otherwise both go through Zredukuj before being cut.
            if (f[21].isEmpty() && f[20].size() > 35) {
                odb[0] = f[20].left(35);
                odb[1] = f[20].mid(35, 35);
            } else {
                odb[0] = Zredukuj(f[20]).left(35);
                odb[1] = Zredukuj(f[21]).left(35);
            }
            odb[2] = Zredukuj(f[22]).left(35);
            odb[3] = Zredukuj(f[23]).left(35);
            // A title line longer than the column is cut at its width, not dropped.
            if (!f[24].isEmpty())
                for (int i = 0; i < 4; ++i) tyt[i] = Zredukuj(f[24 + i]).left(35);

            // Values are bound by position, so their order must match the column list of the
            // INSERT: 26 values, with Typ_operacji fixed at 0 in the statement.
            QVariantList w;
            w << rachunek << QVariant::fromValue(kwota) << f[30].left(3);
            for (const QString& t : nad) w << tekstLubNull(t);
            for (const QString& t : odb) w << tekstLubNull(t);
            for (const QString& t : tyt) w << tekstLubNull(t);
            w << (tekstLubNull(f[28].left(34))) << (tekstLubNull(f[29].left(34)));
            w << QVariant::fromValue(prowizja) << f[12].left(1) << s.dataTransmisji << s.czasTransmisji;
            w << f[14].left(10) << f[15].left(10) << f[31].left(20);
            w << nadania << waluty;
            wstaw.bindAll(w);
            wstaw.krok();
            wstaw.reset();
        } catch (const WierszUszkodzony&) {
            // Parsing and conversion finish before the insert, so a line that ends here has
            // written no row.
            ++uszkodzone;
        }
    }
    if (uszkodzone > 0)
        s.dopiszKomunikat(QStringLiteral("Bieżące operacje: pominięto uszkodzone wiersze pliku biezace.dbf: %1").arg(uszkodzone));
    return uszkodzone;
}

} // namespace klient::zwrotne
