#pragma once
// Inside the migration: the run's state and the table of steps (MigracjaDo64.cpp,
// MigracjaPo64.cpp). Not for use outside src/db.
#include "common/base/Bledy.h"
#include "db/Polaczenie.h"
#include "db/Schemat.h"
#include "db/Transakcja.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace klient::db::migracja {

class Przebieg;
using Wykonanie = void (*)(Przebieg&);

// How a step stands to the run's transaction.
enum class Tryb {
    Zwykly,               // opens the run's transaction when none is open
    ZapisWersji,          // its statement and its version are stored together at once
    BezTransakcji,        // runs in the transaction when one is open, else on its own
    PunktZatwierdzenia,   // commits what is open with the version it starts from, then opens anew
    OtwarciePomijane,     // as Zwykly, a failure to open the transaction is passed over
};

struct Krok {
    int odMin;            // the versions it starts from: odMin .. odMax
    int odMax;
    int na;               // the version it ends at
    Tryb tryb;
    Wykonanie wykonaj;    // nullptr: no statement
};

const std::vector<Krok>& krokiDo64();
const std::vector<Krok>& krokiPo64();

class Przebieg {
public:
    explicit Przebieg(Polaczenie& polaczenie);
    Polaczenie& p;

    // Statement helpers of the steps (normal failure handling: the error ends the run).
    void sql(const QString& s) { p.wykonaj(s); }
    void tabela(const QString& t, const QList<Kolumna>& k) { utworzTabele(p, t, k); }
    void indeks(const QString& t, const QString& n, const QStringList& k, bool unikalny = false) {
        utworzIndeks(p, t, n, k, unikalny);
    }
    void dodaj(const QString& t, const Kolumna& k) { dodajKolumne(p, t, k); }
    void usun(const QString& t, const QString& k) { usunKolumne(p, t, k); }
    void kopiuj(const QString& t, const QString& doK, const QString& zK) { kopiujKolumne(p, t, doK, zK); }
    // Carries a column over to a new definition through a temporary column of the same
    // type: add the temporary, copy, drop, add again (as the last column), copy back, drop.
    void przepisz(const QString& t, const QString& tymczasowa, const Kolumna& nowa);
    // Runs `f` with failures passed over: a failure undoes what `f` did and nothing more.
    template <class F>
    void pomin(F&& f) {
        Transakcja z(p);
        try {
            f();
        } catch (const BladBazy&) {
            return;
        }
        z.zatwierdz();
    }

    // The driver's side.
    // What the user is told once the run has committed (never inside its transaction).
    QStringList komunikaty;

    int biezaca = 0;      // the current version
    int zapisana = 0;     // the version stored in `Wersja`
    bool transakcja() const;
    void rozpocznij();    // RozpocznijTransakcje: opens the run's transaction when none is open
    void zatwierdz();     // commits the run's transaction when one is open
    void zapiszWersje(int w);
    // Commits the run's transaction with `w` stored and opens a new one at once.
    void zatwierdzIOtworz(int w);
    // Runs the step when the current version is one it starts from; false when the
    // step would go past `doWersji` (the run then ends there).
    bool wykonaj(const Krok& k, int doWersji);
    // Rolls back what the run has not committed.
    void wycofaj() { t_.reset(); }

private:
    std::optional<Transakcja> t_;   // the run's transaction while one is open
};

// The print table of the bank's transfer form, made anew and empty (dropped first when
// there), with its index; `kwota` and `podpis` are the widths of Kwota, Podpis and PodpisB.
void utworzFormatke(Przebieg& r, int kwota, int podpis);

} // namespace klient::db::migracja
