/*
 * Keeps packages from creation to closing and guards the writes of their members. A package is a
 * row of Paczki, its members are the Przelewy rows carrying its number, and both tables have a
 * Zamknieta flag that ZamknijPaczke sets in one transaction. Whether a package is open is decided
 * by PaczkaOtwarta, which has to be asked inside the transaction that does the write, because
 * other terminals work on the same tables. Messages are shown outside transactions, so that a
 * waiting dialog does not hold the write lock. The chosen package goes back to the caller through
 * G().
 */
#include "transfers/Paczki.h"

#include "common/Parametry.h"
#include "common/base/Bledy.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "db/Polaczenie.h"
#include "db/PunktPrzerwania.h"
#include "db/Recordset.h"
#include "db/Transakcja.h"
#include "transfers/KopiaPrzelewu.h"
#include "transfers/Numeracja.h"
#include "transfers/Przelew.h"

#include <QStringList>

#include <optional>

namespace klient::przelewy {

namespace {

const QString CRLF = QStringLiteral("\r\n");
constexpr int DlugoscNazwy = 50;

// An account of the client as the collective transfer needs it.
struct Rachunek {
    QString rachunek;
    qint64 nrRach = 0;
    QString nazwy[4];
    QString konto, subkonto, klient, wklad;
};

// The condition becomes part of the SQL text, so it must be a literal written in this file; values
// go through the placeholders in the order of wartosci. Of several matches the lowest
// Identyfikator wins, then the lowest rowid, which keeps the choice repeatable. No match gives
// nullopt.
std::optional<Rachunek> rachunek(db::Polaczenie& p, const QString& warunek, const QVariantList& wartosci) {
    db::Zapytanie z = p.przygotuj(
        QStringLiteral("SELECT Rachunek, NrRach, Nazwa_nadawcy_1, Nazwa_nadawcy_2, Nazwa_nadawcy_3, Nazwa_nadawcy_4, "
                       "Konto, Subkonto, Klient, Wklad FROM Rachunki WHERE ") +
        warunek + QStringLiteral(" ORDER BY Identyfikator, rowid LIMIT 1"));
    z.bindAll(wartosci);
    if (!z.krok()) return std::nullopt;
    Rachunek r;
    r.rachunek = z.tekst(0);
    r.nrRach = z.liczba(1);
    // Columns 2 to 5 fill nazwy[0] to nazwy[3], which is why the next field is read from column 6.
    // A change to the SELECT list must keep these positions.
    for (int i = 0; i < 4; ++i) r.nazwy[i] = z.tekst(2 + i);
    r.konto = z.tekst(6);
    r.subkonto = z.tekst(7);
    r.klient = z.tekst(8);
    r.wklad = z.tekst(9);
    return r;
}

// The confidential account a payroll package pays from: the package's own account when
// it is a confidential one, else the first confidential account.
std::optional<Rachunek> rachunekPoufny(db::Polaczenie& p, const QString& rachunekPaczki) {
    // A blank account skips this query. An account that is not confidential finds no row here and
    // falls through to the general choice below.
    if (!rachunekPaczki.trimmed().isEmpty())
        if (auto r = rachunek(p, QStringLiteral("Poufne = 1 AND Rachunek = ?"), {rachunekPaczki})) return r;
    return rachunek(p, QStringLiteral("Poufne = 1"), {});
}

// The collective transfer of a payroll package and the members debited from the
// confidential account `c`; in the caller's transaction. False when no queued member
// has an amount to fund.
bool przelewZbiorczy(db::Polaczenie& p, qint64 numer, const QString& nazwa, const Rachunek& c, const Rachunek& m) {
    struct Czlonek {
        qint64 rowid;
        Kwota kwota;
    };
    // The members are read into memory first, and the inner block ends the query before anything
    // is written. The same list gives the sum, the row to copy and the rows to redirect, so the
    // three cannot disagree.
    std::vector<Czlonek> czlonkowie;
    Kwota suma;
    {
        // A transmission number below 1 means still queued; members already sent are neither
        // summed nor redirected. The order makes the lowest transfer number the first entry.
        db::Zapytanie z = p.przygotuj(QStringLiteral(
            "SELECT rowid, Kwota FROM Przelewy WHERE NumerPaczki = ? AND Numer_transmisji < 1 ORDER BY Numer_przelewu"));
        z.bind(1, numer);
        while (z.krok()) {
            czlonkowie.push_back({z.liczba(0), Kwota::zJednostek(z.liczba(1))});
            suma += czlonkowie.back().kwota;
        }
    }
    // Leaves before a number is used up. ZamknijPaczke ignores this result and closes the package
    // without a collective transfer.
    if (czlonkowie.empty() || suma <= Kwota()) return false;
    const qint64 nowy = DajNumerPrzelewu(p);
    // Thrown and not returned as false, since false means there is nothing to fund and the closing
    // would go on.
    if (nowy < 1) throw BladBazy(0, QStringLiteral("Brak numeru przelewu zbiorczego."), QStringLiteral("Paczki"));
    const Globalne& g = G();
    WartosciKopii w = NowyWKolejce(nowy);
    const WartosciKopii wlasne{
        {QStringLiteral("Rachunek_odbiorcy"), c.rachunek},
        {QStringLiteral("Bank_2"), g.NazwaBanku1},
        {QStringLiteral("Bank_odbiorca"), g.NumerBanku.toLongLong()},
        {QStringLiteral("Kwota"), static_cast<qint64>(suma.jednostki())},
        {QStringLiteral("Data_przygotowania"), Dzis()},
        // A package name may be longer than a title line holds.
        {QStringLiteral("Tytul_1"), nazwa.left(przelew::DlugoscLinii)},
        {QStringLiteral("Tytul_2"), QStringLiteral("(%1)").arg(numer)},
        {QStringLiteral("Tytul_3"), QString()},
        {QStringLiteral("Tytul_4"), QString()},
        {QStringLiteral("Rachunek_nadawcy"), m.rachunek},
        {QStringLiteral("NrRach"), m.nrRach},
        {QStringLiteral("Konto"), m.konto},
        {QStringLiteral("Subkonto"), m.subkonto},
        {QStringLiteral("Klient"), m.klient},
        {QStringLiteral("Wklad"), m.wklad},
    };
    w.insert(wlasne.begin(), wlasne.end());
    // The money goes from the main account m to the confidential account c, so c gives the
    // recipient's name lines and m the sender's. Index 0 belongs to the field ending in _1.
    for (int i = 0; i < 4; ++i) {
        w[QStringLiteral("Nazwa_odbiorcy_%1").arg(i + 1)] = c.nazwy[i];
        w[QStringLiteral("Nazwa_nadawcy_%1").arg(i + 1)] = m.nazwy[i];
    }
    // The first member serves as the pattern: its row is copied and the values in w are laid over
    // it.
    WstawKopiePrzelewu(p, czlonkowie.front().rowid, w);
    db::Zapytanie zmien = p.przygotuj(QStringLiteral(
        "UPDATE Przelewy SET Rachunek_nadawcy = ?, NrRach = ?, Konto = ?, Subkonto = ?, Klient = ?, Wklad = ? "
        "WHERE rowid = ?"));
    // One prepared statement serves all members. Each round runs it to its end and resets it, so
    // that the next values can be bound.
    for (const Czlonek& cz : czlonkowie) {
        zmien.bindAll({c.rachunek, c.nrRach, c.konto, c.subkonto, c.klient, c.wklad, cz.rowid});
        while (zmien.krok()) {}
        zmien.reset();
    }
    return true;
}

} // namespace

// Each narrower view adds a condition to the same text. The operator's number is a parameter only
// in the last form, so the list of values always matches the placeholders.
TekstPaczek ZapytaniePaczek(bool kolejka, bool prawo14, qint64 numerOperatora) {
    const QString poczatek =
        QStringLiteral("SELECT Paczki.*, Hasla.Operator AS NazwaOperatora FROM Paczki, Hasla WHERE Paczki.Operator = Hasla.Numer");
    const QString koniec = QStringLiteral(" ORDER BY Paczki.Numer DESC");
    if (!kolejka) return {poczatek + koniec, {}};
    if (prawo14) return {poczatek + QStringLiteral(" AND Paczki.Zamknieta = 0") + koniec, {}};
    return {poczatek + QStringLiteral(" AND Paczki.Zamknieta = 0 AND Paczki.Operator = ?") + koniec, {numerOperatora}};
}

qint64 DodajPaczke(db::Polaczenie& p) {
    p.wykonaj(QStringLiteral("INSERT INTO Paczki (Data, Operator, Nazwa, Zamknieta, Place) VALUES (?, ?, ?, 0, 0)"),
              {Teraz(), static_cast<qint64>(G().NumerOperatora), QStringLiteral("Nowa paczka")});
    // The table assigns Numer itself, so it is read back through the rowid of the row just
    // inserted. No other insert on this connection may come between the two statements.
    return p.wartosc(QStringLiteral("SELECT Numer FROM Paczki WHERE rowid = ?"), {p.ostatniRowid()}).toLongLong();
}

void ZmienNazwePaczki(db::Polaczenie& p, qint64 numer, const QString& nazwa) {
    p.wykonaj(QStringLiteral("UPDATE Paczki SET Nazwa = ? WHERE Numer = ?"), {nazwa.left(DlugoscNazwy), numer});
}

void UstawRachunekPaczki(db::Polaczenie& p, qint64 numer, const QString& rachunek) {
    p.wykonaj(QStringLiteral("UPDATE Paczki SET Rachunek = ? WHERE Numer = ?"), {rachunek, numer});
}

void UstawPlacePaczki(db::Polaczenie& p, qint64 numer, bool place) {
    p.wykonaj(QStringLiteral("UPDATE Paczki SET Place = ? WHERE Numer = ?"), {place, numer});
}

bool UsunPaczke(db::Polaczenie& p, qint64 numer) {
    if (MsgBox(QStringLiteral("Usunąć paczkę?"), Przyciski::TakNie, Ikona::Pytanie) != Odpowiedz::Tak) return false;
    // The check for members and the deletion share one transaction, so no transfer can join the
    // package between them.
    db::Transakcja t(p);
    if (p.wartosc(QStringLiteral("SELECT 1 FROM Przelewy WHERE NumerPaczki = ? LIMIT 1"), {numer}).isValid()) {
        // Ended before the message, which may stay open for long.
        t.wycofaj();
        MsgBox(QStringLiteral("Uwaga paczka zawiera przelewy"));
        return false;
    }
    p.wykonaj(QStringLiteral("DELETE FROM Paczki WHERE Numer = ?"), {numer});
    t.zatwierdz();
    return true;
}

SumyWalut SumujPaczke(db::Polaczenie& p, qint64 numer) {
    SumyWalut sumy;
    db::Zapytanie z = p.przygotuj(
        QStringLiteral("SELECT Waluta, Wyslij, COUNT(*), SUM(Kwota) FROM Przelewy WHERE NumerPaczki = ? GROUP BY Waluta, Wyslij"));
    z.bind(1, numer);
    while (z.krok()) {
        // The rows are grouped by the currency as stored, but the key is trimmed. "EUR" with 2
        // marked transfers and "EUR " with 1 meet in the same entry, so the values are added,
        // giving 3, and not assigned.
        SumaWaluty& s = sumy[z.tekst(0).trimmed()];
        if (z.liczba(1) != 0) {
            s.zaznaczone += static_cast<int>(z.liczba(2));
            s.sumaZaznaczonych += Kwota::zJednostek(z.liczba(3));
        } else {
            s.niezaznaczone += static_cast<int>(z.liczba(2));
            s.sumaNiezaznaczonych += Kwota::zJednostek(z.liczba(3));
        }
    }
    return sumy;
}

// Counts are totals over all currencies, while the amounts are formatted from the sums kept by
// currency. Without zamykanie the result is false whatever the operator does, so it says something
// only when closing.
bool Sumuj(db::Polaczenie& p, qint64 numer, bool zamykanie) {
    const SumyWalut sumy = SumujPaczke(p, numer);
    const QString wzorzec = QStringLiteral("### ### ### ### ##0.00");
    QString t = QStringLiteral("Przelewy niezaznaczone") + CRLF + QStringLiteral("Licza przelewów:") +
                QString::number(Ile(sumy, [](const SumaWaluty& s) { return s.niezaznaczone; })) + CRLF +
                QStringLiteral("Kwota przelewów:") +
                TekstKwoty(sumy, wzorzec, [](const SumaWaluty& s) { return s.sumaNiezaznaczonych; }) + CRLF + CRLF +
                QStringLiteral("Przelewy zaznaczone") + CRLF + QStringLiteral("Licza przelewów:") +
                QString::number(Ile(sumy, [](const SumaWaluty& s) { return s.zaznaczone; })) + CRLF +
                QStringLiteral("Kwota przelewów:") +
                TekstKwoty(sumy, wzorzec, [](const SumaWaluty& s) { return s.sumaZaznaczonych; });
    if (!zamykanie) {
        MsgBox(t, Przyciski::OK);
        return false;
    }
    t = QStringLiteral("Zamknąć paczkę z przelewami?") + CRLF + CRLF + t;
    return MsgBox(t, Przyciski::TakNie, Ikona::Pytanie, QString(), 1) == Odpowiedz::Tak;
}

bool PaczkaOtwarta(db::Polaczenie& p, qint64 numer) {
    // A closed package and a deleted one both give no row, so callers cannot tell them apart; the
    // shared message names both cases.
    return p.wartosc(QStringLiteral("SELECT 1 FROM Paczki WHERE Numer = ? AND Zamknieta = 0"), {numer}).isValid();
}

bool PaczkaWierszaOtwarta(db::Polaczenie& p, const db::Recordset& rs) {
    const qint64 numer = rs.liczba(QStringLiteral("NumerPaczki"));
    // The first two tests answer without a query. A row with package 0, or with its own Zamknieta
    // set, passes; a row with package 7 and Zamknieta false depends on package 7 being open now.
    return numer == 0 || rs.flaga(QStringLiteral("Zamknieta")) || PaczkaOtwarta(p, numer);
}

void PokazPaczkeZamknieta() { MsgBox(KomunikatPaczkiZamknietej, Przyciski::OK, Ikona::Informacja); }

bool ZapiszWPaczce(db::Polaczenie& p, db::Recordset& przelewy, const std::function<void()>& zapis) {
    db::punktPrzerwania("zapis do paczki");
    {
        db::Transakcja t(p);
        // Under the write lock: a close on another terminal cannot come between the
        // check and the write.
        if (PaczkaWierszaOtwarta(p, przelewy)) {
            // A given zapis replaces UpdateBatch, so it has to store the current row itself, and
            // on p, to be part of this transaction.
            if (zapis) zapis();
            else przelewy.UpdateBatch(db::adAffectCurrent);
            t.zatwierdz();
            return true;
        }
    }
    // Reached only after a refusal, when the block above has ended and the transaction is over.
    PokazPaczkeZamknieta();
    return false;
}

bool JestRachunekPoufny(db::Polaczenie& p) {
    return p.wartosc(QStringLiteral("SELECT 1 FROM Rachunki WHERE Poufne = 1 LIMIT 1")).isValid();
}

void OddajPaczke(const db::Recordset& paczki) {
    Globalne& g = G();
    // Cleared before the early return, so that an earlier payroll choice is not taken for this
    // one. With no current package the other values stay as the caller set them.
    g.PaczkaPlac = 0;
    if (!paczki.otwarty() || paczki.Bof() || paczki.Eof()) return;
    g.TrybOkna = static_cast<int>(paczki.liczba(QStringLiteral("Numer")));
    g.TekstDialogu = paczki.tekst(QStringLiteral("Nazwa"));
    g.RachunekPaczki = paczki.tekst(QStringLiteral("Rachunek"));
    if (paczki.flaga(QStringLiteral("Place"))) g.PaczkaPlac = g.TrybOkna;
}

QStringList WalutyPaczki(db::Polaczenie& p, qint64 numer) {
    QStringList waluty;
    // Trimming comes before DISTINCT, so codes that differ only in blanks count as one currency.
    // An empty package gives an empty list, which passes the one-currency checks in ZamknijPaczke.
    db::Zapytanie z = p.przygotuj(QStringLiteral(
        "SELECT DISTINCT TRIM(Waluta) FROM Przelewy WHERE NumerPaczki = ? ORDER BY 1"));
    z.bind(1, numer);
    while (z.krok()) waluty << z.tekst(0);
    return waluty;
}

QString OdmowaWalutyCzlonka(db::Polaczenie& p, qint64 numer, const QString& waluta, qint64 numerPrzelewu) {
    // The transfer itself is left out, so a lone member may change its currency. With transfers 10
    // and 11 in EUR, asking for 11 in USD finds 10 and is refused; if 11 is the only member,
    // nothing is found and the answer is empty.
    db::Zapytanie z = p.przygotuj(QStringLiteral(
        "SELECT TRIM(Waluta) FROM Przelewy WHERE NumerPaczki = ? AND Numer_przelewu <> ? AND TRIM(Waluta) <> ? LIMIT 1"));
    z.bindAll({numer, numerPrzelewu, waluta.trimmed()});
    if (!z.krok()) return QString();
    return QStringLiteral("Przelew w walucie %1 nie może należeć do paczki przelewów w walucie %2.")
        .arg(waluta.trimmed(), z.tekst(0));
}

namespace {

QString odmowaWalut(const QStringList& waluty) {
    return QStringLiteral("Paczka zawiera przelewy w różnych walutach (") + waluty.join(QStringLiteral(", ")) +
           QStringLiteral("). Paczkę można zamknąć, gdy wszystkie jej przelewy są w jednej walucie.");
}

// Carries the outcome out of the transaction in ZamknijPaczke, so that the matching message can be
// shown after it.
enum class Zamkniecie { Zamknieta, ZamknietaWczesniej, WieleWalut };

} // namespace

bool ZamknijPaczke(db::Polaczenie& p, qint64 numer) {
    if (!Sumuj(p, numer, true)) return false;
    db::Zapytanie z =
        p.przygotuj(QStringLiteral("SELECT Nazwa, Place, Rachunek FROM Paczki WHERE Numer = ? AND Zamknieta = 0"));
    z.bind(1, numer);
    if (!z.krok()) {
        PokazPaczkeZamknieta();
        return false;
    }
    const QString nazwa = z.tekst(0);
    const bool place = z.liczba(1) != 0;
    const QString rachunekPaczki = z.tekst(2);
    // Lets go of the finished query before the dialogs and the write transaction that follow.
    z = db::Zapytanie();
    // An early refusal that spares the operator the payroll question. It does not replace the
    // check inside the transaction, since members may change in between.
    if (const QStringList waluty = WalutyPaczki(p, numer); waluty.size() > 1) {
        MsgBox(odmowaWalut(waluty), Przyciski::OK, Ikona::Stop);
        return false;
    }

    // Every question is asked before the transaction; what another terminal did meanwhile
    // is checked again inside it, under the write lock.
    bool zbiorczy = false;
    // Either may stay empty: c when no account is confidential, m when the main account is not set
    // or not found. The question is then not asked and zbiorczy stays false, which is what allows
    // *c and *m to be used below.
    std::optional<Rachunek> c, m;
    if (place) {
        c = rachunekPoufny(p, rachunekPaczki);
        const QString glowny = CzytajParametr(QStringLiteral("Rachunek główny"), QString());
        if (!glowny.isEmpty()) m = rachunek(p, QStringLiteral("Rachunek = ?"), {glowny});
        zbiorczy = c && m &&
                   MsgBox(QStringLiteral("Utworzyć przelew zbiorczy z domumentów w paczce ?"), Przyciski::TakNie,
                          Ikona::Pytanie) == Odpowiedz::Tak;
    }
    // Declared outside the lambda, because the message after the transaction lists the currencies
    // found inside it.
    QStringList waluty;
    const Zamkniecie wynik = db::wTransakcji(p, [&] {
        // Both refusals return before the first write, so nothing has been changed when they are
        // reported.
        if (!PaczkaOtwarta(p, numer)) return Zamkniecie::ZamknietaWczesniej;
        waluty = WalutyPaczki(p, numer);
        if (waluty.size() > 1) return Zamkniecie::WieleWalut;
        // Comes before the flags: if it throws, neither update runs and the package stays open.
        if (zbiorczy) przelewZbiorczy(p, numer, nazwa, *c, *m);
        p.wykonaj(QStringLiteral("UPDATE Paczki SET Zamknieta = 1 WHERE Numer = ?"), {numer});
        // The members get the flag as well because PaczkaWierszaOtwarta reads it from the
        // transfer's row. The update covers the whole package, members already sent included.
        p.wykonaj(QStringLiteral("UPDATE Przelewy SET Zamknieta = 1 WHERE NumerPaczki = ?"), {numer});
        return Zamkniecie::Zamknieta;
    });
    if (wynik == Zamkniecie::ZamknietaWczesniej) {
        PokazPaczkeZamknieta();
        return false;
    }
    if (wynik == Zamkniecie::WieleWalut) {
        MsgBox(odmowaWalut(waluty), Przyciski::OK, Ikona::Stop);
        return false;
    }
    return true;
}

} // namespace klient::przelewy
