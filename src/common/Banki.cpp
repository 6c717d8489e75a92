#include "common/Banki.h"

#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "db/EnvTQ.h"

namespace klient {
namespace {

struct Bank {
    bool znaleziony = false;
    QString nazwa;
    qint64 aktIban = 0;
};

bool tylkoCyfry(const QString& t) {
    if (t.isEmpty()) return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Looks the code up: in rsdatBanki when a caller holds it open (it is then left on the
// found row, or past its end), otherwise by one indexed query, so that the cost of a
// lookup does not grow with the directory.
Bank znajdz(const QString& numer) {
    db::Recordset& rs = db::Env().rsdatBanki();
    const QString kod = PrzytnijSpacje(numer);
    Bank b;
    if (!rs.otwarty()) {
        // A code that is not a number names no bank.
        if (!tylkoCyfry(kod)) return b;
        auto q = db::Env().dbBaza().przygotuj(QStringLiteral("SELECT Nazwa, Akt_Iban FROM Banki WHERE Numer = ? LIMIT 1"));
        q.bind(1, kod);
        if (q.krok()) {
            b.znaleziony = true;
            b.nazwa = q.tekst(0);
            b.aktIban = q.liczba(1);
        }
        return b;
    }
    if (rs.RecordCount() > 0) {
        rs.MoveFirst();
        if (tylkoCyfry(kod) && rs.Find(QStringLiteral("Numer = ?"), {kod})) {
            b.znaleziony = true;
            b.nazwa = rs.tekst(QStringLiteral("Nazwa"));
            b.aktIban = rs.liczba(QStringLiteral("Akt_Iban"));
        } else if (!tylkoCyfry(kod)) {
            rs.MoveLast();   // not found: the set stands past its end
            rs.MoveNext();
        }
    }
    return b;
}

// The two IBAN check digits of an NRB's last 24 characters for the country "PL"
// (ISO 7064 MOD 97-10), or "" when one of them is not a digit.
QString cyfryKontrolne(const QString& nrb) {
    const QString s = nrb.mid(2) + QStringLiteral("252100");
    int reszta = 0;
    for (const QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return {};
        reszta = (reszta * 10 + (c.unicode() - '0')) % 97;
    }
    return QString::number(98 - reszta).rightJustified(2, QLatin1Char('0'));
}

} // namespace

QString NazwaBanku(const QString& numerBanku) {
    if (numerBanku.isEmpty()) return {};
    return znajdz(numerBanku).nazwa;
}

bool JestBank(const QString& numerBanku, QString& nazwa) {
    if (numerBanku.size() != 8 || !tylkoCyfry(numerBanku)) return false;
    const Bank b = znajdz(numerBanku);
    if (b.znaleziony) nazwa = b.nazwa;
    return b.znaleziony;
}

int SprawdzNRB(QString& rachunek, const QString& numerBanku, bool& prefiks, bool pokaz) {
    const qint64 aktIban = znajdz(numerBanku).aktIban;
    rachunek = PrzytnijSpacje(WielkieLitery(rachunek));

    QString nrb = rachunek;
    if (aktIban != 2) {
        if (nrb.startsWith(QLatin1String("PL"))) {
            nrb = nrb.mid(2);
            rachunek = nrb;
            prefiks = true;
        } else if (nrb.mid(2, 8) != numerBanku) {
            return NRBStaraPostac;
        }
    }
    if (nrb.size() != 26) {
        if (pokaz) MsgBox(QStringLiteral("Zła długość rachunku IBAN"), Przyciski::OK, Ikona::Wykrzyknik);
        return NRBBledny;
    }
    // A character other than a digit among the last 24 makes the check digits fail.
    const QString kontrolne = cyfryKontrolne(nrb);
    if (!kontrolne.isEmpty() && kontrolne == nrb.left(2)) return NRBPoprawny;
    if (pokaz) MsgBox(QStringLiteral("Zły numer rachunku, suma kontrolna w rachunku IBAN"), Przyciski::OK, Ikona::Stop);
    return NRBBledny;
}

bool SprawdzRachunek(QString& rachunek, const QString& numerBanku, bool pokaz) {
    QString nazwa;
    if (!JestBank(numerBanku, nazwa)) return false;

    bool prefiks = false;
    switch (SprawdzNRB(rachunek, numerBanku, prefiks, pokaz)) {
    case NRBPoprawny: return true;
    case NRBBledny: return false;
    default: break;
    }

    // Old form: the sort code, a hyphen and the bank's own number.
    if (rachunek.isEmpty()) {
        if (pokaz) MsgBox(QStringLiteral("Brak numeru rachunku"), Przyciski::OK, Ikona::Stop);
        return false;
    }
    const QString pelny = rachunek.left(8) != numerBanku ? numerBanku + QLatin1Char('-') + rachunek : rachunek;
    if (pelny.size() > 34) {
        // Cutting it would name another account: refuse it and leave the text as typed.
        if (pokaz) MsgBox(QStringLiteral("Uwaga za długi numer rachunku") + QLatin1Char('\r') + pelny);
        return false;
    }
    rachunek = pelny;
    return true;
}

} // namespace klient
