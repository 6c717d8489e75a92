/*
 * Checks accounts and tax form symbols against two tables, RachKontr and FormularzeUS. The
 * overloads without a connection pass the one from db::Env() to those that do the work. Acceptance
 * is reported differently by each check: SprawdzRachunekKontrolowany returns "ok",
 * SprawdzFormularzPlatnosci an empty string, and the symbol checks a bool. Validity dates are
 * judged by the account check and the symbol checks, not by SprawdzFormularzPlatnosci, which
 * compares the account's kind and the payment period with the form.
 */
#include "transfers/KontroleUS.h"

#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Formatowanie.h"
#include "db/EnvTQ.h"
#include "db/Polaczenie.h"

#include <optional>

namespace klient::przelewy {

namespace {

// A date column as stored ("yyyy-MM-dd" with or without the time); invalid for NULL.
QDate dataKolumny(const QVariant& v) {
    // Ten characters are the date part, so "2017-12-31 00:00:00" gives 2017-12-31. The checks
    // below take an invalid date as no limit.
    if (v.isNull()) return QDate();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// Rodzaj is the column matched against the form's Rodzaj; the `rodzaj` passed to the lookups
// selects on Typ instead.
struct RachunekZListy {
    QDate Data_od;
    QDate Data_do;
    QString Rodzaj;
};

bool listaMaWiersze(db::Polaczenie& p, const QString& rodzaj) {
    return !p.wartosc(QStringLiteral("SELECT 1 FROM RachKontr WHERE Typ = ? LIMIT 1"), {rodzaj}).isNull();
}

// The first row of the kind with that account, in the order of the list (account, number).
std::optional<RachunekZListy> znajdzRachunek(db::Polaczenie& p, const QString& rodzaj, const QString& rachunek) {
    // When an account is listed more than once, the row with the lowest Numer decides. The column
    // indexes read below follow the order of this SELECT.
    auto q = p.przygotuj(QStringLiteral(
        "SELECT Data_od, Data_do, Rodzaj FROM RachKontr WHERE Typ = ? AND Rachunek = ? ORDER BY Rachunek, Numer LIMIT 1"));
    q.bindAll({rodzaj, rachunek});
    if (!q.krok()) return std::nullopt;
    return RachunekZListy{dataKolumny(q.wartosc(0)), dataKolumny(q.wartosc(1)), q.tekst(2)};
}

// What a form demands: an account of kind Rodzaj (empty accepts any), and by OKR "1" a payment
// period or by "0" the period "0". Other OKR values set no rule for the period.
struct Formularz {
    QDate Data_do;
    QString Rodzaj;
    QString OKR;
};

std::optional<Formularz> znajdzFormularz(db::Polaczenie& p, const QString& symbol) {
    auto q = p.przygotuj(QStringLiteral(
        "SELECT Data_do, Rodzaj, OKR FROM FormularzeUS WHERE Symbol = ? ORDER BY Symbol LIMIT 1"));
    q.bindAll({symbol});
    if (!q.krok()) return std::nullopt;
    return Formularz{dataKolumny(q.wartosc(0)), q.tekst(1), q.tekst(2)};
}

QString iso(const QDate& d) { return DataISO(d); }

} // namespace

QString SprawdzRachunekKontrolowany(QString& rachunek, const QString& rodzaj) {
    return SprawdzRachunekKontrolowany(db::Env().dbBaza(), rachunek, rodzaj);
}

QString SprawdzRachunekKontrolowany(db::Polaczenie& p, QString& rachunek, const QString& rodzaj) {
    // This changes the caller's string. Both the test by position and the exact match in the list
    // need the blanks gone.
    rachunek.remove(QLatin1Char(' '));
    if (rachunek.isEmpty()) return QStringLiteral("Pusty pole rachunek");
    const QString lista = rodzaj == QLatin1String("Z")   ? QStringLiteral("ZUS")
                          : rodzaj == QLatin1String("U") ? QStringLiteral("Urzędów Skarbowych")
                                                         : QString();
    // Only accounts with "101" as their third to fifth characters are looked up, such as
    // "12101..."; others are accepted unseen.
    if (rachunek.mid(2, 3) != QLatin1String("101")) return QStringLiteral("ok");
    // With no rows of this type loaded, every such account would otherwise be refused.
    if (!listaMaWiersze(p, rodzaj)) return QStringLiteral("ok");
    const auto wiersz = znajdzRachunek(p, rodzaj, rachunek);
    if (!wiersz) return rachunek + QStringLiteral(" - rachunek nie występuje na liście rachunków ") + lista;
    if (rodzaj != QLatin1String("U")) return QStringLiteral("ok");

    const QDate dzis = Dzis();
    QString odpowiedz = QStringLiteral("ok");
    if (wiersz->Data_od.isValid() && wiersz->Data_od > dzis)
        odpowiedz = rachunek + QStringLiteral(" - rachunek jest ważny od dnia ") + iso(wiersz->Data_od);
    if (!wiersz->Data_do.isValid()) return odpowiedz;
    // Both limits are inclusive: a Data_do of 2017-12-31 refuses from 2018-01-01 on. If both dates
    // refuse, this text replaces the one about the start date.
    if (wiersz->Data_do < dzis)
        odpowiedz = rachunek + QStringLiteral(" - rachunek jest ważny do dnia ") + iso(wiersz->Data_do);
    return odpowiedz;
}

QString BrakListyFormularzy() {
    return QStringLiteral("Lista formularzy Urzędów Skarbowych jest pusta. Przychodzi z bankiem razem z tabelami "
                          "banku (bazą banków, rachunkami kontrolowanymi) przy pierwszej transmisji.");
}

bool SprawdzSymbolFormularza(const QString& symbol, const QString& numerPrzelewu) {
    return SprawdzSymbolFormularza(db::Env().dbBaza(), symbol, numerPrzelewu);
}

namespace {

enum class OcenaSymbolu { BrakListy, BrakNaLiscie, Wygasly, Przyjety };

// Judges a symbol without showing anything, so the check with messages and the silent one agree.
// `formularz` is filled when the symbol is found, which lets the caller read Data_do for Wygasly.
OcenaSymbolu ocenSymbol(db::Polaczenie& p, const QString& symbol, std::optional<Formularz>& formularz) {
    if (p.wartosc(QStringLiteral("SELECT 1 FROM FormularzeUS LIMIT 1")).isNull()) return OcenaSymbolu::BrakListy;
    formularz = znajdzFormularz(p, symbol);
    if (!formularz) return OcenaSymbolu::BrakNaLiscie;
    if (formularz->Data_do.isValid() && formularz->Data_do < Dzis()) return OcenaSymbolu::Wygasly;
    return OcenaSymbolu::Przyjety;
}

} // namespace

bool SprawdzSymbolFormularza(db::Polaczenie& p, const QString& symbol, const QString& numerPrzelewu) {
    const QString przedrostek = QLatin1Char('(') + numerPrzelewu + QStringLiteral(") ");
    std::optional<Formularz> formularz;
    switch (ocenSymbol(p, symbol, formularz)) {
    case OcenaSymbolu::BrakListy:
        // The list is not the operator's doing: it arrives with the bank's tables.
        MsgBox(przedrostek + QStringLiteral("Nieprawidłowy symbol formularza US.") + QLatin1Char('\n')
               + BrakListyFormularzy());
        return false;
    case OcenaSymbolu::BrakNaLiscie:
        MsgBox(przedrostek + QStringLiteral("Brak symbolu płatności US na liście."));
        return false;
    case OcenaSymbolu::Wygasly:
        MsgBox(przedrostek + QStringLiteral("Symbol formularza płatności US ważny do ") + iso(formularz->Data_do));
        return false;
    case OcenaSymbolu::Przyjety: break;
    }
    return true;
}

bool SymbolFormularzaPrzyjety(db::Polaczenie& p, const QString& symbol) {
    std::optional<Formularz> formularz;
    return ocenSymbol(p, symbol, formularz) == OcenaSymbolu::Przyjety;
}

QString SprawdzFormularzPlatnosci(const QString& symbol, const QString& rachunek, QString& okres) {
    return SprawdzFormularzPlatnosci(db::Env().dbBaza(), symbol, rachunek, okres);
}

QString SprawdzFormularzPlatnosci(db::Polaczenie& p, const QString& symbol, const QString& rachunek, QString& okres) {
    const auto konto = znajdzRachunek(p, QStringLiteral("U"), rachunek);
    // The answer is prepared for a symbol missing from the list. Only "INNE" may go with an
    // unlisted account, and if "INNE" has no form either, the payment is accepted.
    QString odpowiedz = konto ? QStringLiteral("Brak symbolu formularza ") + symbol : QString();
    if (symbol != QLatin1String("INNE") && !konto)
        return QStringLiteral("nieprawidłowy rachunek dla formularza ") + symbol;

    const auto formularz = znajdzFormularz(p, symbol);
    if (!formularz) return odpowiedz;
    odpowiedz.clear();
    // A form without a kind is accepted here, before the period is looked at.
    if (formularz->Rodzaj.isEmpty()) return odpowiedz;

    // An account that is not on the list (the symbol "INNE") has no kind of its own.
    const QString rodzajKonta = konto ? konto->Rodzaj : QString();
    if (rodzajKonta != formularz->Rodzaj) {
        odpowiedz = QStringLiteral("rachunek ") + rachunek + QStringLiteral(" nie jest przeznaczony do płatności ") +
                    symbol + QStringLiteral(" (sprawdz pole rodzaj)");
    } else if (formularz->OKR == QLatin1String("1")) {
        // The length test comes first so that at(2) exists. A third character below 'A' (65) is
        // refused: "17M01" passes, "17101" does not.
        if (okres.trimmed().size() < 3)
            odpowiedz = QStringLiteral("symbol formularza ") + symbol + QStringLiteral(" wymaga podania okresu płatności");
        else if (okres.at(2).unicode() < 65)
            odpowiedz = QStringLiteral("symbol formularza ") + symbol + QStringLiteral(" niewłaściwy typ okresu");
    }
    // Not an else: this also runs after a kind mismatch and then replaces its text. Clearing okres
    // empties the caller's string, so the caller has to put "0" there before checking again.
    if (formularz->OKR == QLatin1String("0") && okres.trimmed() != QLatin1String("0")) {
        odpowiedz = QStringLiteral("symbol formularza ") + symbol +
                    QStringLiteral(" wymaga by numer okresu płatności był równy 0 a pola rok i typ okresu były puste");
        okres.clear();
    }
    return odpowiedz;
}

} // namespace klient::przelewy
