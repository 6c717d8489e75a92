#include "transfers/Numeracja.h"

#include "common/base/Bledy.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"
#include "db/Polaczenie.h"
#include "db/PunktPrzerwania.h"
#include "db/Transakcja.h"
#include "transfers/KolejNumeracji.h"

#include <cmath>
#include <optional>
#include <vector>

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

// The kinds of numbers taken in turns, as a terminal asks for them in the turn file.
enum class Rodzaj { Przelew = 1, Zlecenie = 2, Kontrahent = 3 };

// The next number of one kind that no row holds in `Numer_przelewu` (of `Przelewy` for
// transfers, `Zlecenia` for currency orders; counterparties: the counter alone), inside the
// caller's transaction.
qint64 wezNumer(db::Polaczenie& p, Rodzaj r) {
    QString kolumna, zajety;
    switch (r) {
    case Rodzaj::Przelew:
        kolumna = QStringLiteral("Przelew");
        zajety = QStringLiteral("SELECT 1 FROM Przelewy WHERE Numer_przelewu = ? LIMIT 1");
        break;
    case Rodzaj::Zlecenie:
        kolumna = QStringLiteral("Zlecenie");
        zajety = QStringLiteral("SELECT 1 FROM Zlecenia WHERE Numer_przelewu = ? LIMIT 1");
        break;
    case Rodzaj::Kontrahent:
        kolumna = QStringLiteral("Kontrahent");
        break;
    }
    qint64 kandydat;
    do kandydat = podniesLicznik(p, kolumna);
    while (kandydat < 1 || (!zajety.isEmpty() && p.wartosc(zajety, {kandydat}).isValid()));
    return kandydat;
}

// The next free number of one kind. The terminal waits for its turn among those taking
// numbers; a terminal before it may have taken its number meanwhile. Otherwise it takes its
// number in one short write transaction (a savepoint of the caller's transaction when one is
// open), repeated while another terminal's lock lasts, within the connection's limit, and in
// the same transaction the numbers of the terminals waiting behind it, which it hands them
// once committed.
qint64 wolnyNumer(db::Polaczenie& p, Rodzaj r) {
    // Inside the caller's write transaction the database is this terminal's already, and
    // waiting for a turn there would only keep the others from it.
    std::optional<KolejNumeracji> kolej;
    if (p.poziomTransakcji() == 0) {
        kolej.emplace(p.sciezka(), p.limitOczekiwania(), static_cast<int>(r));
        if (const qint64 podany = kolej->podany(); podany > 0) return podany;
    }
    std::vector<KolejNumeracji::Prosba> prosby;
    std::vector<qint64> ichNumery;
    const qint64 numer = db::wTransakcji(p, [&] {
        const qint64 n = wezNumer(p, r);
        prosby.clear();
        ichNumery.clear();
        if (kolej && kolej->wzieta()) {
            prosby = kolej->czekajace();
            // A number this terminal cannot take for another is left to that terminal's turn.
            try {
                for (const auto& prosba : prosby) {
                    const int k = prosba.rodzaj;
                    const bool znany = k >= static_cast<int>(Rodzaj::Przelew) && k <= static_cast<int>(Rodzaj::Kontrahent);
                    ichNumery.push_back(znany ? wezNumer(p, static_cast<Rodzaj>(k)) : 0);
                }
            } catch (const std::exception&) {
                prosby.resize(ichNumery.size());
            }
        }
        db::punktPrzerwania("numeracja-przed-zatwierdzeniem");
        return n;
    });
    if (!prosby.empty()) {
        db::punktPrzerwania("numeracja-przed-podaniem");
        for (size_t i = 0; i < prosby.size(); ++i) kolej->podaj(prosby[i], ichNumery[i]);
    }
    return numer;
}

} // namespace

int DajNumerPrzelewu() { return DajNumerPrzelewu(db::Env().dbBaza()); }

int DajNumerPrzelewu(db::Polaczenie& p) {
    Klepsydra();
    try {
        const qint64 n = wolnyNumer(p, Rodzaj::Przelew);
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
    return static_cast<int>(wolnyNumer(p, Rodzaj::Zlecenie));
}

int DajNumerKontrahenta() { return DajNumerKontrahenta(db::Env().dbBaza()); }

int DajNumerKontrahenta(db::Polaczenie& p) {
    return static_cast<int>(wolnyNumer(p, Rodzaj::Kontrahent));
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
