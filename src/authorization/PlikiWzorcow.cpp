/*
 * Moves the authorization table between the database and two text files, one with the general set
 * and one with every set in detail. TrescPlikuWzorcow builds the text that ZapiszPlikiWzorcow
 * stores, and WczytajPlikWzorcow has CzytajPlikWzorcow parse a whole file before it opens the
 * transaction that replaces the rows. Writer and reader share no description of the line, so
 * quotes, commas and the fixed width of the flags must be changed in both. The personal data go
 * out but are not read back.
 */
#include "authorization/PlikiWzorcow.h"

#include "authorization/WzorceAutoryzacji.h"
#include "authorization/ZapisPinu.h"
#include "common/Dziennik.h"
#include "common/base/Bledy.h"
#include "common/base/Globalne.h"
#include "common/base/OdczytPliku.h"
#include "common/base/StronyKodowe.h"
#include "common/base/ZapisPliku.h"
#include "db/Polaczenie.h"
#include "db/Transakcja.h"

#include <QStringList>

namespace klient::autoryzacja {

namespace {

// The order here sets both the columns of the query and the fields in the file.
const QStringList DaneOsobowe = {QStringLiteral("Nazwisko"), QStringLiteral("Imie"), QStringLiteral("Pesel"),
                                 QStringLiteral("Kod"), QStringLiteral("Poczta"), QStringLiteral("Miejscowosc"),
                                 QStringLiteral("Ulica"), QStringLiteral("Dom"), QStringLiteral("Mieszkanie"),
                                 QStringLiteral("Typ"), QStringLiteral("Dokument")};

QByteArray mazovia(const QString& t) { return WindowsNaMazovia(t); }

// A personal-data field: commas become blanks, trimmed, in Mazovia.
QByteArray poleDoPliku(const QString& t) {
    QString s = t;
    s.replace(QLatin1Char(','), QLatin1Char(' '));
    return mazovia(s.trimmed());
}

QByteArray poleKlienta() {
    const QString c = QString::number(static_cast<qint64>(G().NumerKlienta));
    return c.rightJustified(6, QLatin1Char(' ')).toLatin1();
}

[[noreturn]] void uszkodzony(int nr) {
    throw BladFormatu(5, QStringLiteral("Uszkodzony plik wzorców autoryzacji, wiersz ") + QString::number(nr),
                      QStringLiteral("Wzorce"));
}

void zapisz(const QString& sciezka, const QByteArray& tresc) { ZapiszCalyPlik(sciezka, tresc); }

} // namespace

QByteArray TrescPlikuWzorcow(db::Polaczenie& p, bool szczegolowy) {
    // These five columns fix the indices used below: the flags start at 5, the personal data at 5
    // + flag.
    QString sql = QStringLiteral("SELECT Numer, Nazwa, Typx, Dlugosc_pinu, NrRach");
    const int flag = szczegolowy ? 20 : 12;
    for (int k = 1; k <= flag; ++k) sql += QStringLiteral(", K%1").arg(k);
    for (const QString& d : DaneOsobowe) sql += QStringLiteral(", ") + d;
    sql += QStringLiteral(" FROM Autoryzacje");
    if (!szczegolowy) sql += QStringLiteral(" WHERE NrRach = 0");
    sql += QStringLiteral(" ORDER BY Numer, rowid");
    auto q = p.przygotuj(sql);
    QByteArray wynik;
    while (q.krok()) {
        QString nazwa = q.tekst(1);
        nazwa.replace(QLatin1Char(','), QLatin1Char(' '));
        QByteArray w = '"' + mazovia(nazwa.trimmed()) + "\",";
        // Exactly two characters a flag: the reader cuts 24 or 40 characters by count, not by
        // commas.
        for (int k = 0; k < flag; ++k) w += q.liczba(5 + k) != 0 ? "T," : "F,";
        const QString typx = q.tekst(2);
        // A shorter Typx counts as no PIN: empty quotes and length 0 are written, and the detailed
        // line gets no personal data.
        const bool zPinem = typx.size() >= DlugoscTypx;
        w += '"' + poleKlienta() + "\"," + QByteArray::number(q.liczba(0)) + ",\"" + (zPinem ? typx.toLatin1() : QByteArray()) + "\",";
        const qint64 dlugosc = q.jestNull(3) ? 0 : static_cast<qint64>(q.wartosc(3).toDouble());
        if (!zPinem) w += '0';
        else if (dlugosc != 0) w += QByteArray::number(dlugosc);
        if (szczegolowy) {
            w += ',' + QByteArray::number(q.liczba(4));
            if (zPinem) {
                w += ',';
                for (int i = 0; i < DaneOsobowe.size(); ++i) w += poleDoPliku(q.tekst(5 + flag + i)) + ',';
            }
            // A line break inside a text would split the row for the reader.
            w.replace('\r', QByteArray()).replace('\n', QByteArray());
        }
        wynik += w + "\r\n";
    }
    return wynik;
}

QString ZapiszPlikiWzorcow(db::Polaczenie& p, const QString& sciezkaWzr) {
    QString wzr = sciezkaWzr;
    // The match is by exact case: set.WZR becomes set.WZR.wzr. The ending must be there, or the
    // replacement below would change nothing and both writes would hit one file.
    if (!wzr.contains(QStringLiteral(".wzr"))) wzr += QStringLiteral(".wzr");
    QString wz2 = wzr;
    wz2.replace(QStringLiteral(".wzr"), QStringLiteral(".wz2"));
    zapisz(wzr, TrescPlikuWzorcow(p, false));
    zapisz(wz2, TrescPlikuWzorcow(p, true));
    return wzr;
}

std::vector<WierszWzorca> CzytajPlikWzorcow(const QByteArray& tresc, bool szczegolowy) {
    std::vector<WierszWzorca> wynik;
    const int flag = szczegolowy ? 40 : 24;
    int nr = 0;
    for (QByteArray linia : tresc.split('\n')) {
        ++nr;
        if (linia.endsWith('\r')) linia.chop(1);
        // The piece after the last CR LF is empty, so this also ends a well-formed file.
        if (linia.size() < 10) break;
        WierszWzorca w;
        const qsizetype p = linia.indexOf(',');
        // For "Jan", the comma is at 5 and mid(1, 3) takes the name between the quotes; a comma
        // before 2 leaves no room for them.
        if (p < 2) uszkodzony(nr);
        w.nazwa = MazoviaNaWindows(linia.mid(1, p - 2));
        const QByteArray flagi = linia.mid(p + 1, flag);
        // mid gives fewer characters when the line ends early, so a cut-off line is refused here
        // and not read as flags that are false.
        if (flagi.size() != flag) uszkodzony(nr);
        for (int k = 0; k < flag / 2; ++k) w.K[k] = flagi.mid(2 * k, 2) == "T,";
        QByteArray reszta = linia.mid(p + 1 + flag);
        qsizetype i = reszta.indexOf(',');
        if (i < 0) uszkodzony(nr);
        reszta = reszta.mid(i + 1);
        i = reszta.indexOf(',');
        bool ok = false;
        w.numer = reszta.left(i).trimmed().toInt(&ok);
        // With no comma i is -1 and left takes the whole rest, so i is tested here, before it is
        // used to cut further.
        if (i < 0 || !ok || w.numer < 1 || w.numer > 99) uszkodzony(nr);
        reszta = reszta.mid(i + 2);
        const qsizetype q = reszta.indexOf("\",");
        QByteArray dlugosc = "4", zestaw = "0";
        if (q >= 0) {
            w.typx = QString::fromLatin1(reszta.left(q));
            if (reszta.size() > q + 2) dlugosc = reszta.mid(q + 2, 1);
            const QByteArray z = reszta.mid(q + 4);
            const qsizetype c = z.indexOf(',');
            zestaw = c < 0 ? z : z.left(c);
            if (zestaw.isEmpty()) zestaw = "0";
        } else {
            // The line ends with the Typx: only its closing quote is cut off, and the defaults,
            // length 4 and set 0, stay.
            w.typx = QString::fromLatin1(reszta.chopped(reszta.isEmpty() ? 0 : 1));
        }
        // The length is one character; a missing one (a record whose length was 0) reads as 0.
        w.dlugosc = dlugosc.size() == 1 && dlugosc[0] >= '0' && dlugosc[0] <= '9' ? dlugosc[0] - '0' : 0;
        w.nrRach = zestaw.trimmed().toLongLong(&ok);
        if (!ok || w.nrRach < 0) uszkodzony(nr);
        if (w.typx.size() > DlugoscTypx) uszkodzony(nr);
        wynik.push_back(std::move(w));
    }
    return wynik;
}

int WczytajPlikWzorcow(db::Polaczenie& p, const QString& sciezka) {
    const QByteArray tresc = CzytajPlik(sciezka, 53, QStringLiteral("Wzorce"));
    const bool szczegolowy = sciezka.contains(QStringLiteral(".wz2"));
    const std::vector<WierszWzorca> wiersze = CzytajPlikWzorcow(tresc, szczegolowy);

    db::Transakcja t(p);
    Do_Dziennika(QStringLiteral("Usunięcie bieżącej tabeli autoryzacji"));
    // NULL needs its own test, because NULL <> 0 is not true in SQL. What remains is the general
    // set, so the next update needs no WHERE.
    p.wykonaj(QStringLiteral("DELETE FROM Autoryzacje WHERE NrRach <> 0 OR NrRach IS NULL"), {});
    QString zeruj = QStringLiteral("UPDATE Autoryzacje SET Nazwa = '', Typx = '', Dlugosc_pinu = 0");
    // Clears also the flags a general file does not carry; Numer and the personal data stay as
    // they are.
    for (int k = 1; k <= LiczbaKombinacji; ++k) zeruj += QStringLiteral(", K%1 = 0").arg(k);
    p.wykonaj(zeruj, {});
    int zapisane = 0;
    const int flag = szczegolowy ? 20 : 12;
    for (const WierszWzorca& w : wiersze) {
        // Values are bound by position: both statements take these four, then the flags, and the
        // number last.
        QVariantList v{w.nazwa, w.typx, w.dlugosc, w.nrRach};
        QString kolumny;
        for (int k = 0; k < flag; ++k) {
            kolumny += QStringLiteral(", K%1").arg(k + 1);
            v << w.K[k];
        }
        if (w.nrRach != 0) {
            v << w.numer;
            QString sql = QStringLiteral("INSERT INTO Autoryzacje (Nazwa, Typx, Dlugosc_pinu, NrRach") + kolumny;
            // Flags the file does not carry, from K13 on for a general one, are stored as a
            // literal 0 and have no bound value.
            for (int k = flag + 1; k <= LiczbaKombinacji; ++k) sql += QStringLiteral(", K%1").arg(k);
            sql += QStringLiteral(", Numer) VALUES (?, ?, ?, ?") + QStringLiteral(", ?").repeated(flag) +
                   QStringLiteral(", 0").repeated(LiczbaKombinacji - flag) + QStringLiteral(", ?)");
            p.wykonaj(sql, v);
            ++zapisane;
        } else {
            v << w.numer;
            QString ustaw = QStringLiteral("Nazwa = ?, Typx = ?, Dlugosc_pinu = ?, NrRach = ?");
            for (int k = 1; k <= flag; ++k) ustaw += QStringLiteral(", K%1 = ?").arg(k);
            // Only the first row with the number is changed. A number the table lacks adds nothing
            // to the count, and of two such lines with one number the later wins.
            zapisane += p.wykonaj(QStringLiteral("UPDATE Autoryzacje SET ") + ustaw +
                                      QStringLiteral(" WHERE rowid = (SELECT rowid FROM Autoryzacje WHERE NrRach = 0 AND Numer = ? ORDER BY rowid LIMIT 1)"),
                                  v) > 0 ? 1 : 0;
        }
    }
    Do_Dziennika(QStringLiteral("Wczytanie bieżącej tabeli autoryzacji"));
    t.zatwierdz();
    return zapisane;
}

} // namespace klient::autoryzacja
