/*
 * Keeps the requests for the next transmission in the one Skrypt row and in two settings. The
 * functions share the recordset skrypt(), and most reread it through otworzSkrypt before use.
 * Those that change the row first pass moznaZmieniac, except JestSkrypt, which creates it, and
 * OdczytajZnaczniki, which corrects SaPliki. Windows receive their input and leave their result in
 * G(), so the fields there must be set before the window's function is called.
 */
#include "shell/Zadania.h"

#include "common/Parametry.h"
#include "common/Uprawnienia.h"
#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "db/EnvTQ.h"
#include "transfers/Blokada.h"
#include "db/Transakcja.h"

#include <QDir>

namespace klient::shell {

namespace {

db::Recordset& skrypt() { return db::Env().rsdatSkrypt(); }

// The Skrypt row, freshly read.
db::Recordset& otworzSkrypt() {
    // A caller may have left the recordset open, as PrzelaczZadanie does after No. Closing it
    // first makes datSkrypt read the row again.
    if (skrypt().otwarty()) skrypt().Close();
    db::Env().datSkrypt();
    return skrypt();
}

void zamknij(db::Recordset& rs) {
    if (rs.otwarty()) rs.Close();
}

QString wProgramie(const QString& nazwa) { return QDir(G().KatalogProgramu).filePath(nazwa); }

// Right 7 with its notice, then no transmission running on any terminal (the lock's
// own notice).
bool moznaZmieniac() {
    if (!Mamprawo(7, true)) return false;
    return !przelewy::JestTransmisja(true, false);
}

// Settings are compared with these words exactly, so "tak" would count as off.
const QString Tak = QStringLiteral("Tak");
const QString Nie = QStringLiteral("Nie");

} // namespace

void JestSkrypt() {
    if (skrypt().otwarty()) skrypt().Close();
    // Events are processed while the recordset is closed; should a handler open it, otworzSkrypt
    // closes and rereads it.
    PrzetworzZdarzenia();
    db::Recordset& rs = otworzSkrypt();
    if (rs.RecordCount() == 0) {
        rs.AddNew();
        UsunPlik(wProgramie(QStringLiteral("archiwum/plik.$$$")));
        for (const char* k : {"Gielda", "Kursy", "SaWyciagi", "SaPrzelewy", "SaZlecenia", "SaPliki", "Baza_bankow"})
            rs.setValue(QString::fromLatin1(k), false);
        // Empty but not null: QString() would be a null string, which Qt tells apart from an empty
        // one.
        rs.setValue(QStringLiteral("Poczta"), QString(QLatin1String("")));
        rs.Update();
    }
    rs.Close();
}

ZnacznikiZadan OdczytajZnaczniki() {
    ZnacznikiZadan z;
    db::Recordset& rs = otworzSkrypt();
    z.przelewy = rs.flaga(QStringLiteral("SaPrzelewy"));
    z.wyciagi = rs.flaga(QStringLiteral("SaWyciagi"));
    const QVariant poczta = rs.value(QStringLiteral("Poczta"));
    z.poczta = !JestPuste(poczta) && poczta.toString().size() > 0;
    z.kursy = rs.flaga(QStringLiteral("Kursy"));
    z.gielda = rs.flaga(QStringLiteral("Gielda"));
    z.zlecenia = rs.flaga(QStringLiteral("SaZlecenia"));
    z.bazaBankow = rs.flaga(QStringLiteral("Baza_bankow"));
    const bool sa = JestPlik(wProgramie(QStringLiteral("pliki.$$$")), false);
    // Written only on a difference, so an ordinary refresh of the marks leaves the table alone.
    if (rs.flaga(QStringLiteral("SaPliki")) != sa) {
        rs.setValue(QStringLiteral("SaPliki"), sa);
        rs.Update();
    }
    z.pliki = sa;
    rs.Close();
    z.kontrahenci = CzytajParametr(QStringLiteral("Wyslij kontra"), Nie) == Tak;
    z.aktualizacja = CzytajParametr(QStringLiteral("Aktualizuj EXE"), Nie) == Tak;
    G().TrybWyboru = false;
    return z;
}

QString PodpisPrzycisku(const QString& klucz, bool oczekuje) {
    static const QHash<QString, QString> podpisy = {
        {QStringLiteral("Przelewy"), QStringLiteral("Przelewy")}, {QStringLiteral("Wyciagi"), QStringLiteral("Wyciągi")},
        {QStringLiteral("Poczta"), QStringLiteral("Poczta")},     {QStringLiteral("Kursy walut"), QStringLiteral("Kursy")},
        {QStringLiteral("Gielda"), QStringLiteral("Giełda")},     {QStringLiteral("Zlecenia"), QStringLiteral("Dewizy")},
        {QStringLiteral("Pliki"), QStringLiteral("Pliki")},
    };
    const QString p = podpisy.value(klucz);
    // An unknown key leaves here, before the star is added; otherwise a pending one would get the
    // caption "*".
    if (p.isEmpty()) return p;
    return oczekuje ? QLatin1Char('*') + p : p;
}

void PrzelaczZadanie(Zadanie z) {
    if (!moznaZmieniac()) return;
    struct Opis {
        const char* kolumna;
        const char* anulowac;
        const char* przyslac;
    };
    static const Opis opisy[] = {
        {"Kursy", "Anulować żadanie przysłania tabeli kursów walut ?", "Przysłać tabelę kursów walut ?"},
        {"Gielda", "Anulować żadanie przysłania wyników giełdowych ?", "Przysłać tabelę wyników giełdowych ?"},
        {"Baza_bankow", "Anulować żadanie przysłania bazy banków ?", "Pobrać bazę banków ?"},
    };
    // The enum value is the index, so opisy must keep the order of Zadanie: BazaBankow is 2 and
    // picks "Baza_bankow". A new request needs its row at the same position.
    const Opis& o = opisy[static_cast<int>(z)];
    const QString kolumna = QString::fromLatin1(o.kolumna);
    db::Recordset& rs = otworzSkrypt();
    const bool jest = rs.flaga(kolumna);
    const QString pytanie = QString::fromUtf8(jest ? o.anulowac : o.przyslac);
    if (MsgBox(pytanie, Przyciski::TakNie, Ikona::Pytanie) == Odpowiedz::Tak) {
        rs.setValue(kolumna, !jest);
        rs.Update();
        rs.Close();
    }
}

bool PrzelaczUstawienie(const QString& klucz, bool zaznaczone) {
    // With true as the third argument this call stores the value. A set mark (zaznaczone true)
    // stores "Nie" and the function returns false.
    CzytajParametr(klucz, zaznaczone ? Nie : Tak, true);
    return !zaznaczone;
}

bool EdytujPoczte(const std::function<void()>& pokazEdytor) {
    if (!moznaZmieniac()) return false;
    db::Recordset& rs = otworzSkrypt();
    const QString poczta = rs.tekst(QStringLiteral("Poczta"));
    Globalne& g = G();
    g.TekstOkna = poczta;
    g.TrybOkna = 1;
    g.TekstDialogu = QStringLiteral("Poczta do banku");
    Klepsydra();
    // Must return only after the editor has closed, because TekstOkna is compared with the old
    // mail right afterwards.
    pokazEdytor();
    if (poczta != g.TekstOkna) {
        // "ok" has 2 characters and is stored as empty text, "tak" has 3 and is kept.
        const QString nowa = g.TekstOkna.size() < 3 ? QString(QLatin1String("")) : g.TekstOkna;
        rs.setValue(QStringLiteral("Poczta"), nowa);
        rs.Update();
        rs.Close();
    }
    return true;
}

bool WybierzPliki(const std::function<void()>& pokazPliki) {
    if (!moznaZmieniac()) return false;
    Globalne& g = G();
    g.TrybOkna = 0;
    g.TytulDialogu = QStringLiteral("Pliki do wysłania");
    g.TekstDialogu = wProgramie(QStringLiteral("pliki.$$$"));
    Klepsydra();
    // Nothing is stored here; the next OdczytajZnaczniki finds out whether the archive exists and
    // sets SaPliki.
    pokazPliki();
    return true;
}

bool ZadanieWyciagow(const std::function<void()>& pokazOkresy, const std::function<void()>& wypelnijWyciagi) {
    if (!moznaZmieniac()) return false;
    db::EnvTQ& env = db::Env();
    if (!env.rsdatDatyWyciagow().otwarty()) env.datDatyWyciagow();
    db::Recordset& rachunki = env.rsdatDatyWyciagow();
    // Do_daty alone decides whether an account has a period; Od_daty is not looked at.
    const auto maOkres = [&] { return !JestPuste(rachunki.value(QStringLiteral("Do_daty"))); };
    if (rachunki.RecordCount() == 0) {
        MsgBox(QStringLiteral("Pusta baza rachunków\nPołącz się z bankiem"), Przyciski::OK, Ikona::Informacja);
    } else {
        rachunki.MoveFirst();
        const Odpowiedz odp = MsgBox(QStringLiteral("Przysłać wyciągi ?"), Przyciski::TakNieAnuluj, Ikona::Pytanie);
        if (!skrypt().otwarty()) env.datSkrypt();
        if (odp == Odpowiedz::Tak) {
            int zOkresem = 0;
            for (rachunki.MoveFirst(); !rachunki.Eof(); rachunki.MoveNext())
                if (maOkres()) ++zOkresem;
            // One account with a period is enough to keep the periods as they are: with 1 of 3
            // set, the defaults are not filled in.
            if (zOkresem == 0) wypelnijWyciagi();
            Klepsydra();
            pokazOkresy();
            // Set after the window has returned, so an exception thrown there leaves the request
            // unchanged.
            skrypt().setValue(QStringLiteral("SaWyciagi"), true);
            skrypt().Update();
        } else if (odp == Odpowiedz::Nie) {
            db::Polaczenie& db = env.dbBaza();
            // The periods and the request are cleared together: if one Update fails, the rows
            // already cleared are rolled back too.
            db::Transakcja t(db);
            try {
                for (rachunki.MoveFirst(); !rachunki.Eof(); rachunki.MoveNext()) {
                    if (!maOkres()) continue;
                    rachunki.setValue(QStringLiteral("Od_daty"), QVariant());
                    rachunki.setValue(QStringLiteral("Do_daty"), QVariant());
                    rachunki.Update();
                }
                skrypt().setValue(QStringLiteral("SaWyciagi"), false);
                skrypt().Update();
                t.zatwierdz();
            } catch (...) {
                // The rows in memory no longer match the table.
                t.wycofaj();
                rachunki.Close();
                skrypt().Close();
                throw;
            }
        }
    }
    // Cancel and an empty account table also end here, perhaps with some of these never opened;
    // zamknij passes over a closed recordset.
    zamknij(env.rsdatWyciagi());
    zamknij(env.rsdatDatyWyciagow());
    zamknij(skrypt());
    return true;
}

} // namespace klient::shell
