#include "transfers/Numeracja.h"

#include "common/base/Bledy.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"
#include "db/Polaczenie.h"
#include "db/Transakcja.h"
#include "transfers/KolejNumeracji.h"

#include <cmath>
#include <optional>

namespace klient::przelewy {

namespace {

// Raises one counter of the row and returns the new value, inside the caller's
// transaction. The table holds one row; should it hold more, the first is the counter.
qint64 podniesLicznik(db::Polaczenie& p, const QString& kolumna, int o = 1) {
    const QString sql = QStringLiteral(
        "UPDATE Ostatni_Nr_Przelewu SET %1 = COALESCE(%1, 0) + ? "
        "WHERE rowid = (SELECT MIN(rowid) FROM Ostatni_Nr_Przelewu)").arg(kolumna);
    if (p.wykonaj(sql, {o}) == 0)
        throw BladBazy(3021, QStringLiteral("Brak wiersza licznika w tabeli Ostatni_Nr_Przelewu"),
                       QStringLiteral("Przelewy"));
    const QVariant v = p.wartosc(QStringLiteral(
        "SELECT %1 FROM Ostatni_Nr_Przelewu WHERE rowid = (SELECT MIN(rowid) FROM Ostatni_Nr_Przelewu)").arg(kolumna));
    return std::llround(v.toDouble());
}

// The next number of one counter that no row of `tabela` holds in `Numer_przelewu`
// (`tabela` empty: no rows to look at). The terminal waits for its turn among those
// taking numbers, then takes the number in one short write transaction (a savepoint of
// the caller's transaction when one is open), repeated while another terminal's lock
// lasts, within the connection's limit.
qint64 wolnyNumer(db::Polaczenie& p, const QString& kolumna, const QString& tabela) {
    // Inside the caller's write transaction the database is this terminal's already, and
    // waiting for a turn there would only keep the others from it.
    std::optional<KolejNumeracji> kolej;
    if (p.poziomTransakcji() == 0) kolej.emplace(p.sciezka(), p.limitOczekiwania());
    const QString zajety = tabela.isEmpty() ? QString()
                                            : QStringLiteral("SELECT 1 FROM %1 WHERE Numer_przelewu = ? LIMIT 1").arg(tabela);
    return db::wTransakcji(p, [&] {
        qint64 kandydat;
        do kandydat = podniesLicznik(p, kolumna);
        while (kandydat < 1 || (!zajety.isEmpty() && p.wartosc(zajety, {kandydat}).isValid()));
        return kandydat;
    });
}

} // namespace

int DajNumerPrzelewu() { return DajNumerPrzelewu(db::Env().dbBaza()); }

int DajNumerPrzelewu(db::Polaczenie& p) {
    Klepsydra();
    try {
        const qint64 n = wolnyNumer(p, QStringLiteral("Przelew"), QStringLiteral("Przelewy"));
        KursorNormalny();
        return static_cast<int>(n);
    } catch (const std::exception& e) {
        KursorNormalny();
        // No message while the caller's transaction is open: it is rolled back and the
        // failure reported by the caller.
        if (p.poziomTransakcji() > 0) throw;
        ObslugaBledu(QStringLiteral("Przelewy DajNumerPrzelewu"), e);
        KursorNormalny();
        return 0;
    }
}

int DajNumerZlecenia() { return DajNumerZlecenia(db::Env().dbBaza()); }

int DajNumerZlecenia(db::Polaczenie& p) {
    return static_cast<int>(wolnyNumer(p, QStringLiteral("Zlecenie"), QStringLiteral("Zlecenia")));
}

int DajNumerKontrahenta() { return DajNumerKontrahenta(db::Env().dbBaza()); }

int DajNumerKontrahenta(db::Polaczenie& p) {
    return static_cast<int>(wolnyNumer(p, QStringLiteral("Kontrahent"), QString()));
}

int DajNumeryKontrahentow(db::Polaczenie& p, int ile) {
    if (ile < 1) throw Blad(0, QStringLiteral("Zła liczba numerów kontrahentów"));
    return static_cast<int>(
        db::wTransakcji(p, [&] { return podniesLicznik(p, QStringLiteral("Kontrahent"), ile) - ile + 1; }));
}

QString KwotaNaTekst(Kwota kwota) {
    QString t = kwota.tekst(4, QLatin1Char('.'));
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    if (t == QLatin1String("-0")) t = QStringLiteral("0");
    return t;
}

} // namespace klient::przelewy
