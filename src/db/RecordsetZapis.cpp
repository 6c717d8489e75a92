/*
 * Keeps changes to rows in memory and writes them to the base table on request. setValue(),
 * AddNew() and Delete() touch only a row's state and buffers; the Update methods end in zapisz(),
 * which sends an UPDATE, DELETE or INSERT for the pending rows, and the Cancel methods end in
 * porzuc(), which takes the changes back. Locking is optimistic: an UPDATE or DELETE also matches
 * values as they were read, and one that hits no row raises BladBazy::ZmienionyPrzezInnego. Row
 * states are settled only after all statements have succeeded, so a failed write leaves the rows
 * pending.
 */
#include "db/Recordset.h"

#include "common/base/Bledy.h"
#include "db/Kryterium.h"
#include "db/Polaczenie.h"
#include "db/RecordsetDane.h"
#include "db/RecordsetSql.h"
#include "db/Schemat.h"
#include "db/Transakcja.h"

#include <algorithm>
#include <map>
#include <optional>

namespace klient::db {

namespace {

void wiazKomorke(Zapytanie& z, int i, const Komorka& k) {
    switch (k.klasa) {
    case kwLiczba: z.bindLiczba(i, k.i); break;
    case kwRzeczywista: z.bindRzeczywista(i, k.d); break;
    case kwTekst: z.bindTekst(i, k.p, k.n); break;
    case kwBlob: z.bindBlob(i, k.p, k.n); break;
    default: z.bindNull(i);
    }
}

const QString kZrodlo = QStringLiteral("Recordset");
const QString kZmienionyOpis = QStringLiteral(
    "Row cannot be located for updating. Some values may have been changed since it was last read.");

} // namespace

void Recordset::setValue(const QString& nazwa, const QVariant& v) { setValue(wymagajPole(nazwa), v); }
void Recordset::setValue(const QString& nazwa, Kwota k) { setValue(wymagajPole(nazwa), QVariant::fromValue(k)); }

void Recordset::setValue(int i, const QVariant& v) {
    wymagajPole(i);
    const qint64 slot = wymagajBiezacy();
    const OpisPola& p = dane_->pola[static_cast<std::size_t>(i)];
    if (p.tylkoDoOdczytu)
        bladRs(BladRs::TylkoDoOdczytu, QStringLiteral("Pola %1 zbioru rekordów %2 nie można zmienić.").arg(p.nazwa, nazwa_));
    // Storage for converted text. A cell carries only a pointer and a length, so this must live
    // until the value has been copied into the row.
    QByteArray tekst;
    const Komorka nowa = naKomorke(v, p, tekst);
    Wiersz& w = dane_->wiersze[static_cast<std::size_t>(slot)];
    const int n = dane_->liczbaPol();
    // Setting the value already there changes nothing, so the row does not become pending because
    // of it.
    if (rowneKomorki(odczytajKomorke(w.dane.get(), n, i), nowa)) return;
    // A row already changed or added owns its buffer (the values as read are kept apart in
    // `oryginal`): a value of the same size is written over the old one.
    if ((w.stan == wZmieniony || w.stan == wNowy) && !w.dane.wBloku() && nadpiszKomorke(w.dane.get(), n, i, nowa)) {
        dane_->zmiana(false);
        return;
    }
    // The new buffer is built from the old one before the old one is moved away below.
    Bufor b = zKomorka(w.dane.get(), n, i, nowa);
    if (w.stan == wNiezmieniony) {
        // On the first change the buffer as read becomes oryginal. zapisz() compares against it
        // and porzuc() restores it, so later changes must leave it alone.
        w.oryginal = std::move(w.dane);
        w.stan = wZmieniony;
        dane_->zmiana(true, false);
    } else {
        dane_->zmiana(false);
    }
    w.dane = std::move(b);
}

// ---------------------------------------------------------------------------------
// Changes

void Recordset::AddNew() {
    wymagajZmienialny();
    const int n = dane_->liczbaPol();
    std::vector<Komorka> k(static_cast<std::size_t>(n));
    QByteArray tekst;
    // When the parent had no row or no value to link by, the linking field is not filled in.
    if (maRozdzial_ && wartoscRozdzialu_.isValid()) {
        // A row added to a child belongs to the current parent.
        const int i = indeksPola(poleRozdzialu_);
        if (i >= 0 && !dane_->pola[static_cast<std::size_t>(i)].tylkoDoOdczytu)
            k[static_cast<std::size_t>(i)] = naKomorke(wartoscRozdzialu_, dane_->pola[static_cast<std::size_t>(i)], tekst);
    }
    Wiersz w;
    // Encoded without the shared blocks, so the row owns its buffer and setValue() can write over
    // a cell in place.
    w.dane = zakodujWiersz(k.data(), n);
    w.stan = wNowy;
    // Tested before anything is changed, so the set stays as it was when the limit is met.
    if (dane_->wiersze.size() >= static_cast<std::size_t>(INT32_MAX))
        bladRs(BladRs::NieprawidlowyArgument, QStringLiteral("Za dużo wierszy w zbiorze %1.").arg(nazwa_));
    // Remembers where to return if the new row is cancelled; -1 when the set stood on no row.
    przedDodaniem_ = miejsce_ == Miejsce::Wiersz ? biezacy_ : -1;
    dane_->wiersze.push_back(std::move(w));
    dane_->zmiana(true);
    miejsce_ = Miejsce::Wiersz;
    biezacy_ = static_cast<qint64>(dane_->wiersze.size()) - 1;
}

void Recordset::Delete() {
    wymagajZmienialny();
    const qint64 slot = wymagajBiezacy();
    Wiersz& w = dane_->wiersze[static_cast<std::size_t>(slot)];
    // A row that was never stored is simply abandoned, while a stored one waits for its DELETE.
    // Neither is taken out of the vector: slot numbers serve as the current position and as
    // bookmarks, and erasing a row would shift those after it.
    w.stan = w.stan == wNowy ? wPorzucony : wDoUsuniecia;
    dane_->zmiana(true);
}

int Recordset::EditMode() const {
    wymagajOtwarty();
    if (miejsce_ != Miejsce::Wiersz) return adEditNone;
    switch (dane_->wiersze[static_cast<std::size_t>(biezacy_)].stan) {
    case wNowy: return adEditAdd;
    case wZmieniony: return adEditInProgress;
    case wDoUsuniecia: return adEditDelete;
    default: return adEditNone;
    }
}

bool Recordset::maZmiany() const {
    wymagajOtwarty();
    return std::any_of(dane_->wiersze.begin(), dane_->wiersze.end(), [](const Wiersz& w) { return w.oczekuje(); });
}

// A row from AddNew() gets its real rowid only when zapisz() has inserted it.
qint64 Recordset::rowid() const {
    return dane_->wiersze[static_cast<std::size_t>(wymagajBiezacy())].rowid;
}

void Recordset::Update() {
    wymagajOtwarty();
    if (miejsce_ != Miejsce::Wiersz)
        bladRs(BladRs::BrakBiezacegoWiersza, QStringLiteral("Zbiór rekordów %1 nie stoi na wierszu.").arg(nazwa_));
    zapisz(adAffectCurrent);
}

void Recordset::UpdateBatch(AffectEnum zasieg) {
    wymagajOtwarty();
    zapisz(zasieg);
}

// Inside a transaction of the caller none is begun here, and the caller's commit decides. The row
// states are settled when zapisz() returns, before that commit.
void Recordset::UpdateBatchWTransakcji(AffectEnum zasieg) {
    wymagajOtwarty();
    // Outside a transaction it takes its own, as UpdateBatch does.
    zapisz(zasieg, !db_ || db_->poziomTransakcji() == 0);
}

void Recordset::UpdateBatchWTransakcji(const std::vector<Zakladka>& wiersze) {
    wymagajOtwarty();
    // The list of bookmarks takes precedence over the range passed with it.
    zapisz(adAffectAll, !db_ || db_->poziomTransakcji() == 0, &wiersze);
}

void Recordset::CancelUpdate() { CancelBatch(adAffectCurrent); }

void Recordset::CancelBatch(AffectEnum zasieg) {
    wymagajOtwarty();
    porzuc(zasieg);
}

void Recordset::porzuc(AffectEnum zasieg) {
    // Takes one row back and tells whether there was anything to take back.
    auto cofnij = [&](qint64 slot) {
        Wiersz& w = dane_->wiersze[static_cast<std::size_t>(slot)];
        switch (w.stan) {
        case wNowy: w.stan = wPorzucony; break;
        case wZmieniony:
        case wDoUsuniecia:
            // A row marked for deletion without an earlier change has no oryginal; its dane are
            // still the values as read.
            if (w.oryginal) w.dane = std::move(w.oryginal);
            w.oryginal.reset();
            w.stan = wNiezmieniony;
            break;
        default: return false;
        }
        return true;
    };
    bool zmiana = false;
    bool biezacyPorzucony = false;
    if (zasieg == adAffectCurrent) {
        if (miejsce_ != Miejsce::Wiersz) return;
        zmiana = cofnij(biezacy_);
    } else {
        // cofnij() stands first in the expression because the other order would stop calling it
        // after the first row that changed.
        for (qint64 s = 0; s < static_cast<qint64>(dane_->wiersze.size()); ++s) zmiana = cofnij(s) || zmiana;
    }
    if (!zmiana) return;
    dane_->zmiana(true);
    // With the set on slot 4, AddNew() appends slot 9 and makes it current; cancelling leaves 9
    // abandoned, and the cursor goes back to 4 if that row still has a position in the view.
    if (miejsce_ == Miejsce::Wiersz && dane_->wiersze[static_cast<std::size_t>(biezacy_)].stan == wPorzucony)
        biezacyPorzucony = true;
    if (biezacyPorzucony) {
        // Back to the row that was current before AddNew, else to the last row.
        if (przedDodaniem_ >= 0 && pozycjaZakladki(Zakladka{przedDodaniem_}) >= 0) setBookmark(Zakladka{przedDodaniem_});
        else MoveLast();
    }
}

void Recordset::zapisz(AffectEnum zasieg, bool wlasnaTransakcja, const std::vector<Zakladka>* wybrane) {
    // Collects the slots to write, in rising order. Expects an open set, which the callers have
    // checked; bookmarks outside the rows and rows with nothing pending are passed over silently.
    std::vector<qint64> sloty;
    if (wybrane) {
        const auto ile = static_cast<qint64>(dane_->wiersze.size());
        for (const Zakladka& z : *wybrane)
            if (z.wiersz >= 0 && z.wiersz < ile && dane_->wiersze[static_cast<std::size_t>(z.wiersz)].oczekuje())
                sloty.push_back(z.wiersz);
        std::sort(sloty.begin(), sloty.end());
        // A slot named twice would be written twice, since a row's state does not change until the
        // end; a new row would then be inserted twice. Bookmarks 7, 3, 7 become 3, 7.
        sloty.erase(std::unique(sloty.begin(), sloty.end()), sloty.end());
    } else if (zasieg == adAffectCurrent) {
        if (miejsce_ == Miejsce::Wiersz && dane_->wiersze[static_cast<std::size_t>(biezacy_)].oczekuje())
            sloty.push_back(biezacy_);
    } else {
        for (qint64 s = 0; s < static_cast<qint64>(dane_->wiersze.size()); ++s)
            if (dane_->wiersze[static_cast<std::size_t>(s)].oczekuje()) sloty.push_back(s);
    }
    // Returns before the checks below, so an update with nothing pending raises no error on a
    // read-only set or a closed connection.
    if (sloty.empty()) return;
    wymagajZmienialny();
    if (!db_ || !db_->otwarta()) bladRs(BladRs::ObiektZamkniety, QStringLiteral("Połączenie z bazą jest zamknięte."));

    const int n = dane_->liczbaPol();
    const QString tabela = cytuj(dane_->tabela);
    std::vector<int> zapisywalne;
    for (int c = 0; c < n; ++c)
        if (!dane_->pola[static_cast<std::size_t>(c)].tylkoDoOdczytu) zapisywalne.push_back(c);
    auto kolumna = [&](int c) { return cytuj(dane_->pola[static_cast<std::size_t>(c)].kolumna); };
    // Columns every UPDATE also matches at their values as read: the sending state of a
    // row (a transfer or order that another terminal has sent, or is sending, since it
    // was read is not changed on the strength of the older read, whichever of its columns
    // this set changes) and the columns the caller named.
    std::vector<int> zawszeSprawdzane;
    for (int c : zapisywalne) {
        const QString& k = dane_->pola[static_cast<std::size_t>(c)].kolumna;
        if (k.compare(QLatin1String("Numer_transmisji"), Qt::CaseInsensitive) == 0 ||
            sprawdzane_.contains(k, Qt::CaseInsensitive))
            zawszeSprawdzane.push_back(c);
    }

    // Outcomes are gathered here and not in the rows, so that an error in a later statement leaves
    // the snapshot as it was.
    struct Wynik {
        qint64 slot = 0;
        qint64 rowid = 0;
        Bufor dane;   // a new row as read back
    };
    std::vector<Wynik> wyniki;
    // The exception leaves the block below before zatwierdz() and before any row state is changed.
    auto konflikt = [&]() { throw BladBazy(BladBazy::ZmienionyPrzezInnego, kZmienionyOpis, kZrodlo); };

    {
        // Declared before the statements, so that if an exception unwinds the block they are
        // destroyed first and the transaction last.
        std::optional<Transakcja> transakcja;
        if (wlasnaTransakcja) transakcja.emplace(*db_);
        // The statements of this write by kind and columns named: rows that change the
        // same columns share one prepared UPDATE, reset and bound afresh for each row.
        enum Rodzaj { Zmiana, Usuniecie, Wstawienie, Odczyt };
        // The key is enough to tell the SQL apart: the table is the same throughout, and the
        // columns an UPDATE checks follow from the columns it changes. The DELETE and the read
        // back use all writable columns, so one statement of each serves all rows.
        std::map<std::pair<int, std::vector<int>>, std::unique_ptr<Zapytanie>> polecenia;
        auto polecenie = [&](Rodzaj r, const std::vector<int>& kolumny, auto&& tekst) -> Zapytanie& {
            auto klucz = std::make_pair(static_cast<int>(r), kolumny);
            auto it = polecenia.find(klucz);
            // The text is built only when no such statement exists yet.
            if (it == polecenia.end())
                it = polecenia.emplace(std::move(klucz), std::make_unique<Zapytanie>(*db_, tekst())).first;
            // A statement used for an earlier row must be reset before new values can be bound to
            // it.
            it->second->reset();
            return *it->second;
        };
        auto wiazKlucz = [](Zapytanie& p, int i, qint64 rowid) { p.bindLiczba(i, rowid); };
        auto wiazOryginal = [&](Zapytanie& p, int od, const quint8* oryg, const std::vector<int>& kolumny) {
            for (int c : kolumny) wiazKomorke(p, od++, odczytajKomorke(oryg, n, c));
        };
        // IS is used because it matches null with null; with "=" a column read as null would never
        // match, and the write would look like a conflict.
        auto warunkiOryginalu = [&](const std::vector<int>& kolumny, QString& sql) {
            for (int c : kolumny) sql += QStringLiteral(" AND ") + kolumna(c) + QStringLiteral(" IS ?");
        };
        std::vector<int> zmienione, ustawione, sprawdzane;
        for (qint64 slot : sloty) {
            Wiersz& w = dane_->wiersze[static_cast<std::size_t>(slot)];
            Wynik wynik;
            wynik.slot = slot;
            if (w.stan == wZmieniony) {
                // Finds the changed columns by comparing the two buffers, so a value that was
                // changed and then set back is not written.
                zmienione.clear();
                for (int c : zapisywalne)
                    if (!rowneKomorki(odczytajKomorke(w.dane.get(), n, c), odczytajKomorke(w.oryginal.get(), n, c)))
                        zmienione.push_back(c);
                // With no difference left there is nothing to send, but the row is still added to
                // wyniki and so becomes unchanged at the end.
                if (!zmienione.empty()) {
                    // The changed columns come first and the further checked ones after them; the
                    // WHERE text and the binding both follow this order.
                    sprawdzane = zmienione;
                    for (int c : zawszeSprawdzane)
                        if (std::find(zmienione.begin(), zmienione.end(), c) == zmienione.end()) sprawdzane.push_back(c);
                    Zapytanie& p = polecenie(Zmiana, zmienione, [&] {
                        QString sql = QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ");
                        for (std::size_t j = 0; j < zmienione.size(); ++j)
                            sql += (j ? QStringLiteral(", ") : QString()) + kolumna(zmienione[j]) + QStringLiteral(" = ?");
                        sql += QStringLiteral(" WHERE rowid = ?");
                        warunkiOryginalu(sprawdzane, sql);
                        return sql;
                    });
                    // Placeholders count from 1 in the order of the text. With columns 2 and 5
                    // changed and column 7 also checked, 1 and 2 take the new values, 3 the rowid,
                    // and 4 to 6 the values of 2, 5 and 7 as read.
                    int j = 1;
                    for (int c : zmienione) wiazKomorke(p, j++, odczytajKomorke(w.dane.get(), n, c));
                    wiazKlucz(p, j++, w.rowid);
                    wiazOryginal(p, j, w.oryginal.get(), sprawdzane);
                    p.krok();
                    // No row hit means the row is gone or one of the checked values differs from
                    // what was read.
                    if (db_->zmienionych() == 0) konflikt();
                }
            } else if (w.stan == wDoUsuniecia) {
                // A deletion matches all writable columns, so a row that someone else changed in
                // any of them is not deleted.
                Zapytanie& p = polecenie(Usuniecie, zapisywalne, [&] {
                    QString sql = QStringLiteral("DELETE FROM ") + tabela + QStringLiteral(" WHERE rowid = ?");
                    warunkiOryginalu(zapisywalne, sql);
                    return sql;
                });
                wiazKlucz(p, 1, w.rowid);
                // For a row edited before it was deleted the table still holds the values as read,
                // not the edits, so oryginal is the one to match.
                wiazOryginal(p, 2, w.oryginal ? w.oryginal.get() : w.dane.get(), zapisywalne);
                p.krok();
                if (db_->zmienionych() == 0) konflikt();
            } else if (w.stan == wNowy) {
                // Null cells are left out of the INSERT, so the table's defaults and counters can
                // fill them. This also holds for a field set to null on purpose.
                ustawione.clear();
                for (int c : zapisywalne)
                    if (odczytajKomorke(w.dane.get(), n, c).klasa != kwNull) ustawione.push_back(c);
                {
                    Zapytanie& p = polecenie(Wstawienie, ustawione, [&] {
                        QString sql = QStringLiteral("INSERT INTO ") + tabela;
                        if (ustawione.empty()) {
                            // SQL does not allow an empty column list, so a row with no values
                            // needs this form.
                            sql += QStringLiteral(" DEFAULT VALUES");
                        } else {
                            QString kolumny, miejsca;
                            for (std::size_t j = 0; j < ustawione.size(); ++j) {
                                kolumny += (j ? QStringLiteral(", ") : QString()) + kolumna(ustawione[j]);
                                miejsca += j ? QStringLiteral(", ?") : QStringLiteral("?");
                            }
                            sql += QStringLiteral(" (") + kolumny + QStringLiteral(") VALUES (") + miejsca + QLatin1Char(')');
                        }
                        return sql;
                    });
                    for (std::size_t j = 0; j < ustawione.size(); ++j)
                        wiazKomorke(p, static_cast<int>(j) + 1, odczytajKomorke(w.dane.get(), n, ustawione[j]));
                    p.krok();
                }
                // Taken straight after the INSERT, because a further insert on the connection
                // would replace it.
                wynik.rowid = db_->ostatniRowid();
                // Read the row back: counters and defaults.
                std::vector<Komorka> k(static_cast<std::size_t>(n));
                // Starts from the values in memory, so fields that cannot be written, such as
                // those of joined tables, keep what they had when the rest is read back.
                for (int c = 0; c < n; ++c) k[static_cast<std::size_t>(c)] = odczytajKomorke(w.dane.get(), n, c);
                if (!zapisywalne.empty()) {
                    Zapytanie& p = polecenie(Odczyt, zapisywalne, [&] {
                        QString sel = QStringLiteral("SELECT ");
                        for (std::size_t j = 0; j < zapisywalne.size(); ++j)
                            sel += (j ? QStringLiteral(", ") : QString()) + kolumna(zapisywalne[j]);
                        sel += QStringLiteral(" FROM ") + tabela + QStringLiteral(" WHERE rowid = ?");
                        return sel;
                    });
                    p.bindLiczba(1, wynik.rowid);
                    if (p.krok()) {
                        for (std::size_t j = 0; j < zapisywalne.size(); ++j)
                            k[static_cast<std::size_t>(zapisywalne[j])] = komorkaZapytania(p, static_cast<int>(j));
                        // Encoded before the reset below, since text and blob cells only point at
                        // their bytes.
                        wynik.dane = zakodujWiersz(k.data(), n);
                    }
                    p.reset();
                }
            }
            wyniki.push_back(std::move(wynik));
        }
        // The statements are destroyed before the commit, so none of them is still open when the
        // transaction ends.
        polecenia.clear();
        if (transakcja) transakcja->zatwierdz();
    }

    // Written: the snapshot now holds what the table holds.
    for (Wynik& r : wyniki) {
        Wiersz& w = dane_->wiersze[static_cast<std::size_t>(r.slot)];
        switch (w.stan) {
        case wZmieniony: w.oryginal.reset(); w.stan = wNiezmieniony; break;
        // The row stays in the vector as deleted, which keeps the slot numbers of the others
        // valid.
        case wDoUsuniecia: w.oryginal.reset(); w.stan = wUsuniety; break;
        case wNowy:
            w.rowid = r.rowid;
            // If the row could not be read back the buffer is empty, and the values from memory
            // remain.
            if (r.dane) w.dane = std::move(r.dane);
            w.stan = wNiezmieniony;
            break;
        default: break;
        }
    }
    // Rows seen stay seen and rows deleted stay unseen: the cursors' views are kept, so a
    // walk that writes each row as it goes costs no rebuild of the view per row.
    dane_->zmiana(true, false);
}

} // namespace klient::db
