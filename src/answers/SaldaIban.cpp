/*
 * Brings the stored accounts in line with the bank's balances file. Each line is cut, its values
 * read, its account found or created, renumbered if the bank changed its internal number, and
 * stamped with the transmission's date and time. That stamp is what the closing sweep uses to tell
 * accounts the file listed from those it did not, so the time must be fixed before the first line
 * and the sweep must come after the last. The account numbers collected on the way are later used
 * by ZakonczZadaniaWyciagow to close the statement requests.
 */
#include "answers/SaldaIban.h"

#include "answers/Pola.h"
#include "common/base/Clock.h"
#include "common/base/Formatowanie.h"
#include "common/base/Globalne.h"
#include "common/base/StronyKodowe.h"
#include "common/base/TekstBanku.h"
#include "db/Schemat.h"
#include "db/PrzenoszenieHistorii.h"

#include <QStringList>

namespace klient::zwrotne {

namespace {

struct LiniaRachunku {
    QString pole[31];   // 1..30
};

// Fields 1..22 to a comma, 23 to `",`, 24..30 to a comma (missing ones empty).
LiniaRachunku potnij(const QByteArray& linia) {
    LiniaRachunku l;
    CiecieLinii c(linia);
    for (int i = 1; i <= 22; ++i) {
        const auto p = c.doPrzecinka();
        if (!p) throw WierszUszkodzony{};
        l.pole[i] = PoleCSV(zWin1250(*p));
    }
    const auto vat = c.doCudzyslowuIPrzecinka();
    // Field 23 ends at a quote and comma, unlike its neighbours. Lines may stop after it: fields
    // 24 to 30 are then empty here, although an empty field 24 makes the line damaged later, in
    // `linia`.
    if (!vat) throw WierszUszkodzony{};
    l.pole[23] = PoleCSV(zWin1250(*vat));
    for (int i = 24; i <= 30; ++i) {
        const auto p = c.doPrzecinka();
        l.pole[i] = p ? PoleCSV(zWin1250(*p)) : QString();
    }
    return l;
}

// A new row with every required column filled by its type; returns its rowid.
qint64 nowyRachunek(db::Polaczenie& b) {
    QStringList nazwy, znaki;
    QVariantList w;
    for (const db::Kolumna& k : db::kolumnyTabeli(b, QStringLiteral("Rachunki"))) {
        // Only columns that must have a value are filled, and the counter is left to the database.
        // Text columns get blanks to their fixed length and the others 0, so the insert passes;
        // `linia` then writes the real values by rowid.
        if (!k.wymagana || k.licznik) continue;
        nazwy << db::cytuj(k.nazwa);
        znaki << QStringLiteral("?");
        if (k.tekstowa()) w << QString(k.stalaDlugosc(), QLatin1Char(' '));
        else w << 0;
    }
    if (nazwy.isEmpty()) b.wykonaj(QStringLiteral("INSERT INTO Rachunki DEFAULT VALUES"), {});
    else
        b.wykonaj(QStringLiteral("INSERT INTO Rachunki (%1) VALUES (%2)").arg(nazwy.join(QLatin1Char(',')), znaki.join(QLatin1Char(','))), w);
    return b.ostatniRowid();
}

void odnowWidocznosc(db::Polaczenie& b, qint64 nrRach) {
    // The entries are built anew, so every Zaznacz for this account returns to 0. With
    // RachunkiDlaWszystkich set each row of Hasla gets the account; otherwise only Numer 1 and
    // those with Prawo1 do.
    b.wykonaj(QStringLiteral("DELETE FROM RachunkiDostepne WHERE NrRach = ?"), {nrRach});
    b.wykonaj(QStringLiteral("INSERT INTO RachunkiDostepne (NrRach, Numer, Zaznacz) SELECT ?, Numer, 0 FROM Hasla "
                             "WHERE ? <> 0 OR Numer = 1 OR Prawo1 <> 0 ORDER BY Numer"),
              {nrRach, G().RachunkiDlaWszystkich ? 1 : 0});
}

QVariant dataLubBez(const QString& pole, const QVariant& brak) {
    // Both "?" and an empty field mean no date; any other text must be a date or the line is
    // damaged.
    if (pole == QLatin1String("?") || pole.isEmpty()) return brak;
    return DataPola(pole);
}

void linia(StanObrobki& s, const LiniaRachunku& l) {
    db::Polaczenie& b = s.baza;
    const auto& f = l.pole;
    // The composed form of the account number: bank 1234 with fields 55, 201, 7 and 1 gives
    // `1234-55-201-7-1`. It is cut to 34 characters and slashes become dashes.
    QString zlozony = (G().NumerBanku + QLatin1Char('-') + f[1] + QLatin1Char('-') + f[9] + QLatin1Char('-') +
                       f[10].left(15) + QLatin1Char('-') + f[11]).left(34);
    zlozony.replace(QLatin1Char('/'), QLatin1Char('-'));
    // A field 2 of exactly 26 characters is the key; any other length falls back to the composed
    // form.
    const QString klucz = f[2].size() == 26 ? f[2] : zlozony;
    const qint64 nrNowy = LiczbaPola(f[24]);
    if (nrNowy <= 0) throw WierszUszkodzony{};   // an account without the bank's number would stay empty

    // Every value is read before anything is written, so a damaged line changes nothing.
    const Kwota odsetkiWn = KwotaPola(f[5], Kwota()), odsetkiMa = KwotaPola(f[6], Kwota());
    const Kwota saldo = KwotaPola(f[7], Kwota()), srodki = KwotaPola(f[8], Kwota());
    const Kwota prowizja = KwotaPola(f[13], Kwota());
    const double procMa = RzeczywistaPola(f[15]), procWn = RzeczywistaPola(f[16]);
    const Kwota rata = f[18] == QLatin1String("?") ? Kwota() : KwotaPola(f[18], Kwota());
    const QVariant zalozenie = dataLubBez(f[3], QVariant());
    const QVariant dataRaty = dataLubBez(f[17], QVariant());
    const QVariant ksiegowanie = dataLubBez(f[4], QDate(2000, 1, 1));

    qint64 wiersz = -1;
    QString stary, rachunekStary;
    // The key is tried first, then the composed form, so an account stored under its composed
    // number is still found; the main update below then rewrites it to the key.
    for (const QString& szukany : {klucz, zlozony}) {
        db::Zapytanie z = b.przygotuj(QStringLiteral("SELECT rowid, NrRach, Rachunek FROM Rachunki WHERE Rachunek = ? "
                                                     "ORDER BY Identyfikator, rowid LIMIT 1"));
        z.bind(1, szukany);
        if (z.krok()) {
            wiersz = z.liczba(0);
            stary = z.jestNull(1) ? QString() : QString::number(z.liczba(1));
            rachunekStary = z.tekst(2);
            break;
        }
    }
    // The number may belong to another account already: moving this one's history
    // there would join two accounts into one, so the number stays as it was.
    const QString nowy = QString::number(nrNowy);
    // For an account not found `wiersz` is -1, which excludes no row, so any holder of the number
    // counts.
    const bool zajety = stary != nowy &&
                        b.wartosc(QStringLiteral("SELECT COUNT(*) FROM Rachunki WHERE NrRach = ? AND rowid <> ?"),
                                  {nrNowy, wiersz}).toLongLong() > 0;
    if (zajety)
        s.dopiszKomunikat(QStringLiteral("Rachunek %1: numer wewnętrzny %2 ma już inny rachunek - numeru nie zmieniono")
                              .arg(klucz, nowy));
    // A new account has no earlier number to keep, so it is not created at all. An existing one
    // continues: its balances are updated under the number it had.
    if (zajety && wiersz < 0) return;   // no half-made account
    if (wiersz < 0) {
        wiersz = nowyRachunek(b);
        const Globalne& g = G();
        // Field 25 decides for all four name lines: when it is filled, all come from the file,
        // blank ones too; otherwise all come from the client's own name. Names are written at
        // creation only, so later answers leave them alone.
        const bool zPliku = !f[25].isEmpty();
        b.wykonaj(QStringLiteral("UPDATE Rachunki SET Nazwa_nadawcy_1 = ?, Nazwa_nadawcy_2 = ?, Nazwa_nadawcy_3 = ?, "
                                 "Nazwa_nadawcy_4 = ?, Poufne = 0 WHERE rowid = ?"),
                  {(zPliku ? f[25] : g.NazwaKlienta1).left(35), (zPliku ? f[26] : g.NazwaKlienta2).left(35),
                   (zPliku ? f[27] : g.NazwaKlienta3).left(35), (zPliku ? f[28] : g.NazwaKlienta4).left(35), wiersz});
    }
    b.wykonaj(QStringLiteral("UPDATE Rachunki SET KodUS = ? WHERE rowid = ?"), {f[30].left(4), wiersz});

    qint64 nrZapisany = nrNowy;
    if (stary != nowy) {
        if (zajety) {
            nrZapisany = stary.toLongLong();
        } else {
            // Dependent rows follow only when the account was already stored under this very key
            // and had a positive number. With 15 stored and 22 in the file, the authorizations and
            // transfers of 15 become those of 22.
            if (!stary.isEmpty() && stary.toLongLong() > 0 && rachunekStary == klucz) {
                const QVariantList numery{nrNowy, stary.toLongLong()};
                b.wykonaj(QStringLiteral("UPDATE Autoryzacje SET NrRach = ? WHERE NrRach = ?"), numery);
                // The history (it may hold millions of rows) is only recorded here: it moves in
                // portions after the step's commit, letting the other terminals in.
                db::OznaczPrzeniesienieHistorii(b, stary.toLongLong(), nrNowy);
                b.wykonaj(QStringLiteral("UPDATE Przelewy SET NrRach = ? WHERE NrRach = ?"), numery);
            }
            odnowWidocznosc(b, nrNowy);
        }
    } else if (rachunekStary != klucz) {
        odnowWidocznosc(b, nrNowy);
    }

    const bool aktywne = f[22].left(1).toUpper() == QLatin1String("Y") || f[22].left(1).toUpper() == QLatin1String("T");
    // An account named in its own field 23 is marked V whatever field 14 says; otherwise the first
    // character of field 14 is taken.
    const QString modul = f[23] == klucz ? QStringLiteral("V") : f[14].left(1);
    // This write also sets Data_transmisji and Czas, which keep the row out of the closing sweep.
    // A missing booking date arrives here as 2000-01-01, so the deletion of old accounts treats it
    // as long past.
    b.wykonaj(QStringLiteral("UPDATE Rachunki SET Rachunek = ?, Klient = ?, Konto = ?, Subkonto = ?, Wklad = ?, Nazwa = ?, "
                             "Saldo = ?, Srodki = ?, Odsetki_MA = ?, Odsetki_WN = ?, Prowizja = ?, Modul = ?, "
                             "Oprocentownie_WN = ?, Oprocentownie_MA = ?, Waluta = ?, NrRach = ?, BFG = ?, Aktywne = ?, "
                             "Rata = ?, VAT = ?, Data_ksiegowania = ?, Data_transmisji = ?, Czas = ? WHERE rowid = ?"),
              {klucz.left(35), f[1].left(10), f[9].left(10), f[10].left(15), f[11].left(5), f[12].left(150),
               QVariant::fromValue(saldo), QVariant::fromValue(srodki), QVariant::fromValue(odsetkiMa),
               QVariant::fromValue(odsetkiWn), QVariant::fromValue(prowizja), modul, procWn, procMa, f[19].left(3),
               nrZapisany, f[29].left(1), aktywne, QVariant::fromValue(rata), f[23].left(32), ksiegowanie,
               DataISO(s.dataTransmisji), s.czasTransmisji, wiersz});
    // Written apart from the main update so that a line without this date leaves the stored one as
    // it was.
    if (zalozenie.isValid())
        b.wykonaj(QStringLiteral("UPDATE Rachunki SET Data_zalozenia = ? WHERE rowid = ?"), {zalozenie, wiersz});
    if (dataRaty.isValid())
        b.wykonaj(QStringLiteral("UPDATE Rachunki SET Data_raty = ? WHERE rowid = ?"), {dataRaty, wiersz});
    if (!s.wyniki.rachunkiZPliku.contains(nrZapisany)) s.wyniki.rachunkiZPliku << nrZapisany;
}

// The stored accounts a damaged line names: a field that is a stored account's number.
QList<qint64> rachunkiUszkodzonejLinii(db::Polaczenie& b, const QByteArray& l) {
    QList<qint64> w;
    for (const QByteArray& pole : l.split(',')) {
        const QString t = QString::fromLatin1(pole).remove(QLatin1Char('"')).trimmed();
        // Shorter fields, such as an eight-digit date, are not looked up as account numbers.
        if (t.size() < 10) continue;
        db::Zapytanie z = b.przygotuj(QStringLiteral("SELECT rowid FROM Rachunki WHERE Rachunek = ?"));
        z.bind(1, t);
        while (z.krok()) w << z.wartosc(0).toLongLong();
    }
    return w;
}

} // namespace

int AktualizujSaldaIban(StanObrobki& s, const QString& sciezka) {
    const int start = s.wartoscPaska;
    const QList<QByteArray> linie = LiniePliku(sciezka);
    // A time already set is kept; otherwise it is taken once. A value read anew for each line
    // would make the sweep zero accounts the file had just updated.
    if (s.czasTransmisji.isEmpty()) s.czasTransmisji = Czas().toString(QStringLiteral("HH:mm:ss"));
    int uszkodzone = 0;
    // Accounts of damaged lines keep their stored values: the sweep of accounts the
    // file no longer lists passes them over, and does not run when a damaged line
    // names no stored account (any account may be the one it held).
    QList<qint64> pominiete;
    bool bezPrzegladu = false;
    qint64 n = 0;
    for (const QByteArray& l : linie) {
        s.linia(QStringLiteral("Rachunek "), ++n, linie.size(), start);
        if (l.trimmed().isEmpty()) continue;
        try {
            // Only a damaged line is caught, and it fails before its first write. Other errors
            // leave the function and end the step.
            linia(s, potnij(l));
        } catch (const WierszUszkodzony&) {
            ++uszkodzone;
            const QList<qint64> r = rachunkiUszkodzonejLinii(s.baza, l);
            if (r.isEmpty()) bezPrzegladu = true;
            pominiete += r;
        }
    }
    // A file without lines must not zero every account, hence the test of `n`.
    if (n > 0 && !bezPrzegladu) {
        // The row numbers are the database's own whole numbers.
        QStringList lista{QStringLiteral("-1")};
        for (qint64 r : pominiete) lista << QString::number(r);
        // A row whose stamp differs from this transmission's was not in the file: one still dated
        // the day before is zeroed and made inactive, not deleted. The leading -1 keeps the list
        // from being empty when no line was damaged.
        s.baza.wykonaj(QStringLiteral("UPDATE Rachunki SET Saldo = 0, Srodki = 0, Odsetki_MA = 0, Odsetki_WN = 0, "
                                      "Prowizja = 0, Rata = 0, Aktywne = 0 WHERE (Data_transmisji IS NULL OR Czas IS NULL "
                                      "OR Data_transmisji <> ? OR Czas <> ?) AND rowid NOT IN (%1)")
                           .arg(lista.join(QLatin1Char(','))),
                       {DataISO(s.dataTransmisji), s.czasTransmisji});
    }
    // Runs after the sweep, so an account zeroed just above may already qualify. With 30 days and
    // today 30 April, accounts booked before 31 March go; a setting of 0 or less deletes none.
    if (G().DniUsunieciaRachunku > 0)
        s.baza.wykonaj(QStringLiteral("DELETE FROM Rachunki WHERE Modul = 'L' AND Saldo = 0 AND Data_ksiegowania < ?"),
                       {Dzis().addDays(-G().DniUsunieciaRachunku)});
    if (uszkodzone > 0)
        s.dopiszKomunikat(QStringLiteral("Bieżące salda: pominięto uszkodzone wiersze pliku rachiban.lrq: %1; ich rachunki "
                                         "zachowały dotychczasowe salda").arg(uszkodzone));
    return uszkodzone;
}

// Must run after AktualizujSaldaIban, which fills the list. Requests on accounts the file did not
// bring stay open for a later answer.
void ZakonczZadaniaWyciagow(StanObrobki& s) {
    db::Zapytanie z = s.baza.przygotuj(QStringLiteral("UPDATE Rachunki SET Od_daty = NULL, JPK = 0 WHERE NrRach = ?"));
    for (qint64 nr : s.wyniki.rachunkiZPliku) {
        z.bind(1, nr);
        z.krok();
        z.reset();
    }
}

} // namespace klient::zwrotne
