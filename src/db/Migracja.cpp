/*
 * Runs the schema steps in list order over one open database, each step picking itself by the
 * version reached so far. Przebieg holds two numbers: biezaca, the version the tables have
 * reached, and zapisana, the one last written to Wersja; a commit point writes biezaca when the
 * two differ. The transaction opened by an ordinary step stays open across the following ones, so
 * an error takes tables and stored version back together to the last commit. AktualizujWersje
 * stops at the first matching step that would pass the requested version, then commits what was
 * reached.
 */
#include "db/Migracja.h"

#include "common/base/Bledy.h"
#include "common/base/Dialogs.h"
#include "db/MigracjaKroki.h"
#include "db/PunktPrzerwania.h"

#include <QCoreApplication>
#include <cmath>
#include <limits>
#include <optional>

namespace klient::db {

namespace {

int awariaMigracji = 0;

constexpr long NiezgodnoscTypu = 20;   // SQLITE_MISMATCH

void dziennik(const DoDziennikaFn& doDziennika, int wersja) {
    if (doDziennika) doDziennika(QStringLiteral("Modyfikacja bazy danych do wersji: ") + QString::number(wersja));
}

// The version stored in `Wersja`; an empty table gets the row "0" first.
int odczytajWersje(Polaczenie& p) {
    if (!p.wartosc(QStringLiteral("SELECT 1 FROM Wersja LIMIT 1")).isValid())
        p.wykonaj(QStringLiteral("INSERT INTO Wersja (Wersja) VALUES ('0')"));
    const QVariant v = p.wartosc(QStringLiteral("SELECT Wersja FROM Wersja ORDER BY rowid LIMIT 1"));
    const QString tekst = v.toString().trimmed();
    bool ok = false;
    const double liczba = tekst.toDouble(&ok);
    if (v.isNull() || !ok || !std::isfinite(liczba) || std::abs(liczba) > std::numeric_limits<int>::max())
        throw BladBazy(NiezgodnoscTypu, QStringLiteral("datatype mismatch: Wersja = '%1'").arg(tekst),
                       QStringLiteral("SQLite"));
    return static_cast<int>(std::floor(liczba));
}

} // namespace

void ustawAwarieMigracji(int wersjaDocelowa) { awariaMigracji = wersjaDocelowa; }

namespace migracja {

Przebieg::Przebieg(Polaczenie& polaczenie) : p(polaczenie) {}

bool Przebieg::transakcja() const { return t_.has_value(); }

void Przebieg::rozpocznij() {
    if (!t_) t_.emplace(p);
}

void Przebieg::zatwierdz() {
    if (!t_) return;
    t_->zatwierdz();
    t_.reset();
}

void Przebieg::zapiszWersje(int w) {
    p.wykonaj(QStringLiteral("UPDATE Wersja SET Wersja = ? WHERE rowid = (SELECT min(rowid) FROM Wersja)"),
              {QString::number(w)});
    zapisana = w;
}

void Przebieg::zatwierdzIOtworz(int w) {
    zapiszWersje(w);
    zatwierdz();
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    t_.emplace(p);
}

// Changes a column's declaration and keeps its values, by way of a temporary column of the new
// type. The old column may go only after the first copy, the temporary one only after the second.
void Przebieg::przepisz(const QString& t, const QString& tymczasowa, const Kolumna& nowa) {
    Kolumna tymcz = nowa;
    tymcz.nazwa = tymczasowa;
    dodaj(t, tymcz);
    kopiuj(t, tymczasowa, nowa.nazwa);
    usun(t, nowa.nazwa);
    dodaj(t, nowa);
    kopiuj(t, nowa.nazwa, tymczasowa);
    usun(t, tymczasowa);
}

bool Przebieg::wykonaj(const Krok& k, int doWersji) {
    // The range is tested before the target, so a step that does not apply is passed over and only
    // an applicable one can end the run.
    if (biezaca < k.odMin || biezaca > k.odMax) return true;
    if (k.na > doWersji) return false;
    switch (k.tryb) {
    case Tryb::Zwykly: rozpocznij(); break;
    case Tryb::OtwarciePomijane:
        try {
            rozpocznij();
        } catch (const BladBazy&) {
        }
        break;
    case Tryb::PunktZatwierdzenia:
        if (transakcja()) {
            zapiszWersje(biezaca);
            zatwierdz();
        }
        t_.emplace(p);
        break;
    case Tryb::ZapisWersji:
    case Tryb::BezTransakcji: break;
    }
    // Set before the step's own statements run, so a step that stores its starting version must
    // name it itself, as the one from 32 does.
    biezaca = k.na;

    // The statement and its version belong together, in the run's transaction or alone.
    std::optional<Transakcja> razem;
    if (k.tryb == Tryb::ZapisWersji) razem.emplace(p);
    if (k.wykonaj) k.wykonaj(*this);
    if (awariaMigracji == k.na) p.wykonaj(QStringLiteral("SELECT * FROM \"awaria migracji\""));
    if (razem) {
        zapiszWersje(k.na);
        razem->zatwierdz();
    }
    return true;
}

} // namespace migracja

int AktualizujWersje(Polaczenie& p, const DoDziennikaFn& doDziennika, int doWersji) {
    using namespace migracja;
    Przebieg r(p);
    r.biezaca = r.zapisana = odczytajWersje(p);
    bool zmiana = false;
    try {
        bool dalej = true;
        for (const Krok& k : krokiDo64())
            if (!(dalej = r.wykonaj(k, doWersji))) break;

        if (dalej && r.zapisana != r.biezaca) {   // commit point 64
            r.rozpocznij();
            r.zapiszWersje(r.biezaca);
            dziennik(doDziennika, r.biezaca);
            r.zatwierdz();
            punktPrzerwania("migracja-64");
        }

        if (dalej) {
            for (const Krok& k : krokiPo64()) {
                if (!(dalej = r.wykonaj(k, doWersji))) break;
                // Reached also when the step was passed over; for a database already beyond 96 the
                // numbers are equal and the commit finds no transaction.
                if (k.na == 96) {                  // commit point 96, without a journal line
                    if (r.zapisana != r.biezaca) {
                        r.rozpocznij();
                        r.zapiszWersje(r.biezaca);
                    }
                    r.zatwierdz();
                }
            }
        }

        zmiana = r.zapisana != r.biezaca;          // the end
        if (zmiana) {
            r.rozpocznij();
            r.zapiszWersje(r.biezaca);
            dziennik(doDziennika, r.biezaca);
        }
        // Outside the condition on purpose: from 33 to a target of 37, the ZapisWersji steps have
        // stored 37 already, yet the transaction opened by the step to 34 is still waiting.
        r.zatwierdz();
    } catch (...) {
        r.wycofaj();
        throw;
    }
    // Told only once the change is committed.
    for (const QString& k : r.komunikaty) MsgBox(k, Przyciski::OK, Ikona::Wykrzyknik);
    if (zmiana) MsgBox(QStringLiteral("Modyfikacja wersji bazy danych zakończona poprawnie"), Przyciski::OK, Ikona::Informacja);
    return r.biezaca;
}

} // namespace klient::db
