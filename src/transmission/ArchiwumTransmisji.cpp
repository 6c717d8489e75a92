/*
 * Decides what the transmission archive shows for one column of one transmission record. Szczegoly
 * turns the column number into a kind of content: lists of transfers (2 to 4) or orders (5 to 7),
 * a stored text (8 to 11), a package file (12 and 13) or a plain message (14 and 15). For the
 * lists it only describes a query, with its condition, order and bound values, and does not run
 * it.
 */
#include "transmission/ArchiwumTransmisji.h"

#include "db/Recordset.h"
#include "transmission/PakowanieDanych.h"

#include <QLocale>

#include <cmath>

namespace klient::transmisja {

// An invalid date formats to an empty string, leaving just the space and czas.
QString StempelTransmisji(const QDate& data, const QString& czas) {
    return data.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + czas;
}

// The number arrives as a double and is rounded, not cut: 41.9999999 binds as 42. It fills the
// single placeholder that each branch puts in its condition.
przelewy::WidokListy WidokPrzelewowTransmisji(int kolumna, double n, const QString& stempel) {
    przelewy::WidokListy w;
    w.zapytanie = QStringLiteral("SELECT Przelewy.* FROM Przelewy");
    w.porzadek = QStringLiteral("ORDER BY Numer_przelewu");
    w.parametry << static_cast<qint64>(std::llround(n));
    switch (kolumna) {
    case 2:
        w.tytul = QStringLiteral("Przelewy wysłane ") + stempel;
        w.warunek = QStringLiteral("WHERE ((Numer_transmisji = ?))");
        break;
    // Received transfers are matched through Numer_transmisji_2, sent ones through
    // Numer_transmisji. Status 0 goes here and above 1 to the default branch, so a row with status
    // 1 appears in neither received list.
    case 3:
        w.tytul = QStringLiteral("Przelewy odebrane zrealizowane ") + stempel;
        w.warunek = QStringLiteral("WHERE ((statut = 0) AND (Numer_transmisji_2 = ?))");
        w.zrealizowanych = true;
        break;
    default:
        w.tytul = QStringLiteral("Przelewy odebrane odrzucone ") + stempel;
        w.warunek = QStringLiteral("WHERE ((Numer_transmisji_2 = ?) AND (statut > 1))");
        break;
    }
    return w;
}

// Follows the same sent, accomplished and rejected split for orders, with columns 5, 6 and any
// other. Without prawo1 the list is narrowed to the accounts available to the operator.
przelewy::WidokListy WidokZlecenTransmisji(int kolumna, double n, const QString& stempel, bool prawo1,
                                           qint16 numerOperatora) {
    przelewy::WidokListy w;
    w.zapytanie = QStringLiteral("SELECT zlecenia.* FROM zlecenia");
    w.porzadek = QStringLiteral("ORDER BY Numer_przelewu");
    w.parametry << static_cast<qint64>(std::llround(n));
    switch (kolumna) {
    case 5:
        w.tytul = QStringLiteral("Zlecenia wysłane ") + stempel;
        w.warunek = QStringLiteral("WHERE ((Numer_transmisji = ?))");
        break;
    case 6:
        w.tytul = QStringLiteral("Zlecenia odebrane zrealizowane ") + stempel;
        w.warunek = QStringLiteral("WHERE ((Numer_transmisji_2 = ?) AND (statut = 0))");
        w.zrealizowanych = true;
        break;
    default:
        w.tytul = QStringLiteral("Zlecenia odebrane odrzucone ") + stempel;
        w.warunek = QStringLiteral("WHERE ((Numer_transmisji_2 = ?) AND (statut > 1))");
        break;
    }
    // Placeholders are filled by position, so the operator number must be appended after the
    // transmission number: transmission 42 and operator 3 bind as 42, 3. Each condition above is
    // fully parenthesised, so this AND narrows all of it.
    if (!prawo1) {
        w.warunek += QStringLiteral(
            " AND (zlecenia.Rachunek_nadawcy IN (SELECT Rachunki.Rachunek FROM Rachunki, RachunkiDostepne "
            "WHERE Rachunki.NrRach = RachunkiDostepne.NrRach AND RachunkiDostepne.Numer = ?))");
        w.parametry << static_cast<qint64>(numerOperatora);
    }
    return w;
}

SzczegolyTransmisji Szczegoly(const db::Recordset& t, int kolumna) {
    using R = SzczegolyTransmisji::Rodzaj;
    SzczegolyTransmisji s;
    // Without a current record, or for a column outside 2 to 15, the result goes back as
    // constructed. The check must precede the field reads and the KolumnyArchiwum lookup below,
    // which is indexed by the column itself.
    if (kolumna < 2 || kolumna > 15 || t.Bof() || t.Eof()) return s;
    const double n = t.rzeczywista(QStringLiteral("Numer_transmisji"));
    const QString stempel = StempelTransmisji(t.data(QStringLiteral("Data")), t.tekst(QStringLiteral("Czas")));
    const QString pole = QString::fromLatin1(KolumnyArchiwum[kolumna].pole);
    const bool flaga = t.flaga(pole);
    // Lists ignore the flag, so a transmission without matching rows still yields a view, not a
    // message.
    if (kolumna <= 4) {
        s.rodzaj = R::Przelewy;
        s.widok = WidokPrzelewowTransmisji(kolumna, n, stempel);
        return s;
    }
    if (kolumna <= 7) {
        s.rodzaj = R::Zlecenia;
        s.widok = WidokZlecenTransmisji(kolumna, n, stempel, true, 0);
        return s;
    }
    // One text column: the message when its flag is unset, the title prefix, the field holding the
    // text and the window mode.
    struct Tekst {
        const char* brak;
        const char* tytul;
        const char* memo;
        int tryb;
    };
    // Rows stand in column order from 8, so column 10 takes index 2, the exchange rates.
    // Reordering them would show the wrong text.
    static const Tekst teksty[] = {
        {"Brak poczty do banku ", "Poczta do banku ", "Poczta_do_banku", 3},
        {"Brak poczty z banku ", "Poczta z banku ", "Poczta_z_banku", 2},
        {"Brak tabeli kursów w tej transmisji ", "Tabela kursów walut ", "Tabela_kursow_walut", 2},
        {"Brak tabeli wyników giełdowych w tej transmisji", "Tabela wyników giełdowych ", "Tabela_wynikow_gieldowych", 2},
    };
    if (kolumna <= 11) {
        const Tekst& x = teksty[kolumna - 8];
        if (!flaga) {
            s.rodzaj = R::Komunikat;
            s.komunikat = QString::fromUtf8(x.brak);
            return s;
        }
        s.rodzaj = R::Tekst;
        s.trybOkna = x.tryb;
        s.tytul = QString::fromUtf8(x.tytul) + stempel;
        s.tekst = t.tekst(QString::fromLatin1(x.memo));
        return s;
    }
    if (kolumna <= 13) {
        // Column 12 is the sent package, prefix k, and 13 the received one, prefix b. Here tekst
        // carries what PlikArchiwum returns for that prefix and number, not text from the record.
        const bool wyslane = kolumna == 12;
        if (!flaga) {
            s.rodzaj = R::Komunikat;
            s.komunikat = wyslane ? QStringLiteral("Brak plików wysłanych w tej transmisji")
                                  : QStringLiteral("Brak plików odebranych w tej transmisji");
            return s;
        }
        s.rodzaj = R::Pliki;
        s.trybOkna = wyslane ? 2 : 1;
        s.tytul = (wyslane ? QStringLiteral("Pliki wysłane ") : QStringLiteral("Pliki otrzymane ")) + stempel;
        s.tekst = PlikArchiwum(wyslane ? QLatin1Char('k') : QLatin1Char('b'), n);
        return s;
    }
    // Only a set flag produces a message; otherwise the kind stays as constructed.
    if (kolumna == 14) {
        if (flaga) {
            s.rodzaj = R::Komunikat;
            s.komunikat = QStringLiteral("W tej transmisji baza banków była pobrana");
        }
        return s;
    }
    // Only column 15 gets this far. Both flag states give a message, and a set flag points the
    // user to the account history instead of opening the statements here.
    s.rodzaj = R::Komunikat;
    s.komunikat = flaga ? QStringLiteral("Wyciągi z danego  rachunku są widoczne w opcji Rachunki/Edycja/Historia")
                        : QStringLiteral("Brak tabeli wyciągów w tej transmisji");
    return s;
}

} // namespace klient::transmisja
