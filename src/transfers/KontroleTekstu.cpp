/*
 * Checks the texts of a transfer: the check digits of a mass-payment title, the account and coded
 * titles of a social-insurance transfer, and the characters of names and titles. The checks share
 * no changing state. SprawdzMPS and SprawdzZnaki put their findings to the operator in a message
 * box, while SprawdzPrzelewZUS and NiedozwolonyZnak return the refusal text, empty when nothing is
 * refused.
 */
#include "transfers/KontroleTekstu.h"

#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Walidatory.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "transfers/KontroleUS.h"
#include "transfers/PolaPrzelewu.h"

namespace klient::przelewy {

// Of letters only capitals are listed, so a text has to be upper-cased before the lookup.
const QString DozwoloneZnakiPrzelewu =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUWXVYZĄĘÓŻŹŚŃĆŁ1234567890)(- '/.&:;+*%#=,$");

namespace {

// ASCII digits alone pass, because SprawdzMPS subtracts '0' from each character.
bool cyfry(const QString& s) {
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return !s.isEmpty();
}

bool puste(const QString& s) { return s.trimmed().isEmpty(); }

} // namespace

bool SprawdzMPS(const QString& linia) {
    const QString reszta = linia.mid(5);
    // Only plain digits are a number here: signs, separators and blanks lead to the question.
    if (reszta.size() > 8 && cyfry(reszta)) {
        // The digits after the first two get "00" appended and are reduced modulo 97 one at a
        // time, so a long title cannot overflow r. For "/MPS/950000001" the body is 0000001, 100
        // mod 97 is 3, and 98 - 3 gives the expected 95.
        const QString sumaKontrolna = reszta.left(2);
        const QString cialo = reszta.mid(2) + QStringLiteral("00");
        int r = 0;
        for (QChar c : cialo) r = (r * 10 + (c.unicode() - '0')) % 97;
        const QString oczekiwana = QStringLiteral("%1").arg(98 - r, 2, 10, QLatin1Char('0'));
        if (sumaKontrolna == oczekiwana) return true;
    }
    return MsgBox(QStringLiteral("Zła suma kontrolna\nZapisać ?"), Przyciski::TakNie, Ikona::Pytanie) == Odpowiedz::Tak;
}

QString SprawdzPrzelewZUS(QString& rachunek, QString& tytul1, QString& tytul2, QString& tytul3, QString& tytul4) {
    return SprawdzPrzelewZUS(db::Env().dbBaza(), rachunek, tytul1, tytul2, tytul3, tytul4);
}

QString SprawdzPrzelewZUS(db::Polaczenie& p, QString& rachunek, QString& tytul1, QString& tytul2, QString& tytul3,
                          QString& tytul4) {
    for (QString* t : {&tytul1, &tytul2, &tytul3, &tytul4})
        if (t->isNull()) *t = QStringLiteral("");

    // From this date the account alone decides and the title lines are not examined. Blanks are
    // not removed on this path, so the account has to come without them to match by position.
    if (Dzis() >= QDate(2018, 1, 1)) {
        if (rachunek.mid(2, 11) == QLatin1String("60000002026")) return QString();
        return QStringLiteral("ZUS od 1 stycznia 2018 roku obowiązują rachunki indywidualne");
    }

    // Acceptance is the word "ok" here, unlike the empty string this function returns. The call
    // also strips the blanks from the caller's rachunek.
    const QString kontrola = SprawdzRachunekKontrolowany(p, rachunek, QStringLiteral("Z"));
    if (kontrola != QLatin1String("ok")) return kontrola;
    if (!SprawdzNIP(tytul1, false)) return QStringLiteral("Zły Nip: ") + tytul1;

    // The first character selects the kind of document and the rest is its number; a passport
    // number ("2") only has to be non-blank.
    const QString typ = tytul2.left(1).toUpper();
    const QString identyfikator = tytul2.mid(1).toUpper();
    if (typ == QLatin1String("P")) {
        if (!SprawdzPESEL(identyfikator, false)) return QStringLiteral("Zły PESEL: ") + identyfikator;
    } else if (typ == QLatin1String("R")) {
        if (!SprawdzREGON(identyfikator, false)) return QStringLiteral("Zły REGON: ") + identyfikator;
    } else if (typ == QLatin1String("1")) {
        if (!SprawdzDowod(identyfikator, false)) return QStringLiteral("Zły numer dowodu osobistego: ") + identyfikator;
    } else if (typ == QLatin1String("2")) {
        if (puste(identyfikator)) return QStringLiteral("Zły numer paszportu: ") + identyfikator;
    } else {
        return QStringLiteral("Nieznany typ drugiego dokumentu ") + typ;
    }

    const QString skladka = tytul3.left(1);
    // The empty case needs its own test, since contains() is true for an empty string.
    if (skladka.isEmpty() || !QStringLiteral("BADEMSTU").contains(skladka))
        return QStringLiteral("Nieznany typ składki ") + skladka;
    // The third title is read by position: "S20170301" gives kind S, year 2017, month 03 and
    // number 01, which passes if the fourth title is blank.
    const QString rok = tytul3.mid(1, 4);
    const QString miesiac = tytul3.mid(5, 2);
    const QString numer = tytul3.mid(7);
    auto jedenZ = [&](const char* typy) { return QLatin1String(typy).contains(skladka); };

    if (jedenZ("BAMSTU")) {
        if (!(rok > QLatin1String("1998")))
            return QStringLiteral("Rok deklaracji powinien być większy od 1998 jest ") + rok;
        if (miesiac < QLatin1String("01") || miesiac > QLatin1String("12"))
            return QStringLiteral("Miesiąc deklaracji powinien być od 01 do 12 jest ") + miesiac;
    }
    // D and E skip the period test above, yet their number still starts at the eighth character.
    if (jedenZ("BADETU")) {
        static const QStringList dozwolone{"01", "40", "51", "70", "80"};
        if (!dozwolone.contains(numer))
            return QStringLiteral("Numer deklaracji musi przyjmować wartości  01, 40, 51, 70 lub 80");
    }
    if (!jedenZ("SM") && puste(tytul4))
        return QStringLiteral("Numer decyzji/umowy/tytułu wykonawczego nie może być pusty");
    if (jedenZ("SM")) {
        if (numer < QLatin1String("01") || numer > QLatin1String("89"))
            return QStringLiteral("Numer deklaracji powinien być od 01 do 89 jest ") + numer;
        if (!puste(tytul4)) return QStringLiteral("Numer decyzji/umowy/tytułu wykonawczego powinien być pusty");
    }
    return QString();
}

QString NiedozwolonyZnak(const db::Recordset& rs) {
    struct Grupa {
        const char* kolumny[4];
        const char* tekst;
    };
    static const Grupa grupy[] = {
        {{"Nazwa_nadawcy_1", "Nazwa_nadawcy_2", "Nazwa_nadawcy_3", "Nazwa_nadawcy_4"}, "Niedozwolony znak w nazwie nadawcy: "},
        {{"Nazwa_odbiorcy_1", "Nazwa_odbiorcy_2", "Nazwa_odbiorcy_3", "Nazwa_odbiorcy_4"}, "Niedozwolony znak w nazwie odbiorcy: "},
        {{"Tytul_1", "Tytul_2", "Tytul_3", "Tytul_4"}, "Niedozwolony znak w tytule "},
    };
    for (const Grupa& g : grupy) {
        QString t;
        for (const char* k : g.kolumny) t += przelew::tekst(rs, k);
        t = t.toUpper();
        // The scan runs backwards over the four joined columns, so "a_b!" is refused for "!", not
        // "_".
        for (qsizetype i = t.size() - 1; i >= 0; --i) {
            if (DozwoloneZnakiPrzelewu.contains(t[i])) continue;
            return QString::fromUtf8(g.tekst) + t[i] + QStringLiteral("\nPrzelew numer:") +
                   przelew::liczba(rs, "Numer_przelewu");
        }
    }
    return QString();
}

bool SprawdzZnaki(const db::Recordset& rs) {
    const QString odmowa = NiedozwolonyZnak(rs);
    if (odmowa.isEmpty()) return true;
    MsgBox(odmowa, Przyciski::OK, Ikona::Wykrzyknik);
    return false;
}

} // namespace klient::przelewy
