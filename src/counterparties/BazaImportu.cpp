/*
 * Plans the import of counterparties in memory and writes the plan in one short transaction. The
 * constructor reads the stored rows of one kind into wiersze_, indexes them by account and NIP and
 * keeps a digest of each; dodaj and zmien then record the writes and also update wiersze_, so
 * later records of a file see them. ZapiszBazy first runs sprawdzPlan on every base, then takes
 * numbers for the rows still to be added, and only then calls zapisz. The field zapisany links
 * these steps: sprawdzPlan sets it, doDodania counts by it, and zapisz chooses between insert and
 * change by it.
 */
#include "counterparties/BazaImportu.h"

#include "common/base/Bledy.h"
#include "common/base/Clock.h"
#include "common/base/Formatowanie.h"
#include "counterparties/Kontrahent.h"
#include "db/Polaczenie.h"
#include "db/PunktPrzerwania.h"
#include "db/Transakcja.h"
#include "transfers/Numeracja.h"

#include <QtAlgorithms>

#include <algorithm>
#include <map>

namespace klient::kontrahenci {
namespace {

// Keeps a missing value as a null QVariant, apart from an empty text; the NIP index and the digest
// both depend on that difference.
QVariant zBazy(const db::Zapytanie& z, int i) { return z.jestNull(i) ? QVariant() : QVariant(z.tekst(i)); }

// The rows of the kind as stored, each handed to `f`.
template <class F>
void czytajWiersze(db::Polaczenie& p, int typ, F&& f) {
    // The ORDER BY makes positions in wiersze_ follow the list order. Parameters are bound from 1,
    // while the result columns below are read from 0.
    db::Zapytanie z = p.przygotuj(QStringLiteral(
        "SELECT rowid, Nazwa_1, Nazwa_2, Nazwa_3, Nazwa_4, Rachunek, Bank_otrzymujacy, NIP, Kraj, PESEL "
        "FROM Kontrahenci WHERE Typ = ? ORDER BY Nazwa_1, Nazwa_2, Nazwa_3, Nazwa_4"));
    z.bind(1, typ);
    while (z.krok()) {
        WierszImportu w;
        w.rowid = z.liczba(0);
        for (int i = 0; i < 4; ++i) w.nazwa[i] = zBazy(z, 1 + i);
        w.rachunek = z.tekst(5);
        w.numerBanku = z.tekst(6);
        w.nip = zBazy(z, 7);
        w.kraj = z.tekst(8);
        w.pesel = z.tekst(9);
        f(std::move(w));
    }
}

// A digest of a row's values as read: the plan keeps it instead of a second copy of
// every row, to tell a row changed since. A value without one counts apart from an empty text.
std::size_t skrot(const WierszImportu& w) {
    QtPrivate::QHashCombine polacz;
    std::size_t h = 0;
    // The null flag is mixed in before the text, so a null and an empty text, which add the same
    // empty string, still lead to different input for the digest.
    const auto dodaj = [&](const QVariant& v) { h = polacz(polacz(h, v.isNull()), v.isNull() ? QString() : v.toString()); };
    for (const QVariant& n : w.nazwa) dodaj(n);
    for (const QString* v : {&w.rachunek, &w.numerBanku, &w.kraj, &w.pesel}) h = polacz(polacz(h, false), *v);
    dodaj(w.nip);
    return h;
}

// The column list of an INSERT or the assignments of an UPDATE of the columns in `maska`,
// each column's name followed by `po`.
QString kolumny(quint16 maska, QLatin1String po) {
    QString t;
    // Goes through the bits in ascending order, as WiazanieTekstu::wiaz does, so names and bound
    // values line up. With bits 0 and 4 set and " = ?" as `po`, the result is "Nazwa_1 =
    // ?,Rachunek = ?".
    for (int k = 0; k < LiczbaKolumnImportu; ++k)
        if (maska & (1u << k)) {
            if (!t.isEmpty()) t += QLatin1Char(',');
            t += QLatin1String(WartosciImportu::nazwa(Kolumna(k))) + po;
        }
    return t;
}

// Binds texts as UTF-8 through one buffer kept from value to value, instead of a new
// array for each. A text holding a surrogate goes through QString::toUtf8, so the bytes
// are always those of toUtf8.
class WiazanieTekstu {
public:
    void wiaz(db::Zapytanie& z, int i, QStringView t) {
        // Three bytes for each UTF-16 unit is the most the loop can write, as surrogates leave it.
        // "Łódź" reserves 12 bytes and uses 7.
        bufor_.resize(std::size_t(t.size()) * 3);
        char* o = bufor_.data();
        for (const QChar c : t) {
            const char16_t u = c.unicode();
            if (u < 0x80) {
                *o++ = char(u);
            } else if (u < 0x800) {
                *o++ = char(0xC0 | (u >> 6));
                *o++ = char(0x80 | (u & 0x3F));
            } else if (c.isSurrogate()) {
                // A surrogate may come after other characters, so the whole text is converted
                // again and the bytes already in the buffer are ignored.
                const QByteArray b = t.toUtf8();
                z.bindTekst(i, b.constData(), int(b.size()));
                return;
            } else {
                *o++ = char(0xE0 | (u >> 12));
                *o++ = char(0x80 | ((u >> 6) & 0x3F));
                *o++ = char(0x80 | (u & 0x3F));
            }
        }
        z.bindTekst(i, bufor_.data(), int(o - bufor_.data()));
    }
    // Binds the values in `w`, in the order of their columns, from parameter `od` on;
    // returns the next parameter.
    int wiaz(db::Zapytanie& z, const WartosciImportu& w, int od) {
        // Columns not set take no parameter: five set columns bound from 2 use 2 to 6, and 7 is
        // returned.
        for (int k = 0; k < LiczbaKolumnImportu; ++k)
            if (w.ma(Kolumna(k))) wiaz(z, od++, w[Kolumna(k)]);
        return od;
    }

private:
    std::vector<char> bufor_;
};
} // namespace

WartosciImportu::WartosciImportu(std::initializer_list<std::pair<Kolumna, QString>> wartosci) {
    for (const auto& [k, v] : wartosci) ustaw(k, v);
}

const char* WartosciImportu::nazwa(Kolumna k) {
    // Indexed by the value of Kolumna, as are the widths below. A new column needs its place in
    // the enum, in both tables and in LiczbaKolumnImportu, and the quint16 mask has room for 16.
    static const char* const nazwy[LiczbaKolumnImportu] = {
        "Nazwa_1", "Nazwa_2", "Nazwa_3", "Nazwa_4", "Rachunek", "Bank_otrzymujacy", "Bank_1", "Bank_2", "NIP", "PESEL",
        "Kraj", "Typ_2_dokumentu"};
    return nazwy[std::size_t(k)];
}

int WartosciImportu::szerokosc(Kolumna k) {
    static const int szerokosci[LiczbaKolumnImportu] = {35, 35, 35, 35, 34, 8, 35, 105, 11, 14, 23, 1};
    return szerokosci[std::size_t(k)];
}

void WartosciImportu::ustaw(Kolumna k, QString wartosc) {
    // The cut is silent and counts UTF-16 units: a Nazwa_1 of 40 keeps its first 35. An empty
    // value still sets the column's bit, so the column is written.
    if (const int n = szerokosc(k); wartosc.size() > n) wartosc.truncate(n);
    v_[std::size_t(k)] = std::move(wartosc);
    maska_ |= bit(k);
}

void WartosciImportu::dolacz(const WartosciImportu& inne) {
    for (int k = 0; k < LiczbaKolumnImportu; ++k)
        if (inne.ma(Kolumna(k))) ustaw(Kolumna(k), inne[Kolumna(k)]);
}

QString NazwyWiersza(const WierszImportu& w) {
    return Tekst(w.nazwa[0]) + Tekst(w.nazwa[1]) + Tekst(w.nazwa[2]) + Tekst(w.nazwa[3]);
}

void DodajNazwy(WartosciImportu& v, const QString (&nazwy)[4]) {
    // Relies on the four name columns standing next to each other in the enum. An empty line
    // leaves its column unset instead of overwriting it with an empty text.
    for (int i = 0; i < 4; ++i)
        if (!nazwy[i].isEmpty()) v.ustaw(Kolumna(int(Kolumna::Nazwa_1) + i), nazwy[i]);
}

JestNim TenSamKlucz(const QString& rachunek, const QString& wartosc,
                    const std::function<QString(const WierszImportu&)>& klucz) {
    // Everything is captured by value because the rule runs later, when the plan is matched inside
    // the transaction, and the caller's arguments may be gone by then.
    return [rachunek, wartosc, klucz](const WierszImportu&, const WierszImportu& w) {
        return w.rachunek == rachunek && klucz(w) == wartosc;
    };
}

bool BazaImportu::jestWiersz(const QString& rachunek, const QString& wartosc,
                             const std::function<QString(const WierszImportu&)>& klucz) const {
    for (const int i : wgRachunku(rachunek))
        if (klucz(wiersze_.at(static_cast<std::size_t>(i))) == wartosc) return true;
    return false;
}

BazaImportu::BazaImportu(db::Polaczenie& p, int typ) : p_(p), typ_(typ) {
    czytajWiersze(p_, typ_, [this](WierszImportu&& w) {
        // Must come before push_back: size() is still the position this row will get, and the
        // digest needs the values before they are moved away.
        odczytane_.insert(w.rowid, {int(wiersze_.size()), skrot(w)});
        wiersze_.push_back(std::move(w));
        zapamietaj();
    });
}

void BazaImportu::rezerwuj(int wierszy) {
    const std::size_t n = wiersze_.size() + std::size_t(std::max(wierszy, 0));
    wiersze_.reserve(n);
    nastepnyRachunku_.reserve(n);
    nastepnyNIP_.reserve(n);
    nowe_.reserve(nowe_.size() + std::size_t(std::max(wierszy, 0)));
    rachunki_.reserve(qsizetype(n));
    nipy_.reserve(qsizetype(n));
}

// Appends a position to the end of its key's chain without walking it. For positions 2, 5 and 9 of
// one account, pierwsza is 2, nastepne[2] is 5, nastepne[5] is 9, and ostatnia is 9. Positions
// only grow, so a chain keeps the list order.
void BazaImportu::dopisz(QHash<QString, Lancuch>& indeks, std::vector<int>& nastepne, const QString& klucz, int poz) {
    Lancuch& l = indeks[klucz];
    if (l.ostatnia >= 0) nastepne[std::size_t(l.ostatnia)] = poz;
    else l.pierwsza = poz;
    l.ostatnia = poz;
}

// Has to run exactly once after each row appended to wiersze_, with its account and NIP already
// filled in, or the tables of next positions fall out of step with the rows.
void BazaImportu::zapamietaj() {
    const int poz = static_cast<int>(wiersze_.size()) - 1;
    const WierszImportu& w = wiersze_.back();
    nastepnyRachunku_.push_back(-1);
    nastepnyNIP_.push_back(-1);
    dopisz(rachunki_, nastepnyRachunku_, w.rachunek, poz);
    // A row without a NIP is left out of this index, while an empty account is indexed like any
    // other.
    if (!w.nip.isNull()) dopisz(nipy_, nastepnyNIP_, w.nip.toString(), poz);
}

Pozycje BazaImportu::wgRachunku(const QString& rachunek) const {
    const auto it = rachunki_.constFind(rachunek);
    // An unknown account gives -1, which is an empty range. The range reads the base's own table,
    // so the base must outlive it, and a row added during a walk can still turn up in it.
    return {&nastepnyRachunku_, it == rachunki_.cend() ? -1 : it->pierwsza};
}

Pozycje BazaImportu::wgNIP(const QString& nip) const {
    const auto it = nipy_.constFind(nip);
    return {&nastepnyNIP_, it == nipy_.cend() ? -1 : it->pierwsza};
}

int BazaImportu::doDodania() const {
    int n = 0;
    // Before sprawdzPlan every planned row counts; after it, only those that no stored row stands
    // for.
    for (const Nowy& x : nowe_) n += x.zapisany == 0 ? 1 : 0;
    return n;
}

QString BazaImportu::teraz() {
    const QDateTime t = Teraz();
    // The stored text shows whole seconds, and a time of exactly midnight as the date alone.
    const qint64 ms = t.toMSecsSinceEpoch(), poprzednie = czas_.toMSecsSinceEpoch();
    // The text is reused within one second, except when either time falls exactly on it:
    // 10:00:05.200 and 10:00:05.900 share a text, but 00:00:00.000 and 00:00:00.300 do not, since
    // the first is shown as the date alone. The offset is compared because it changes the local
    // time shown.
    const bool tenSam = czas_.isValid() && t.isValid() && t.offsetFromUtc() == czas_.offsetFromUtc()
                        && (ms == poprzednie || (ms / 1000 == poprzednie / 1000 && ms % 1000 != 0 && poprzednie % 1000 != 0));
    if (!tenSam) {
        czas_ = t;
        tekstCzasu_ = DataBazy(t);
    }
    return tekstCzasu_;
}

int BazaImportu::dodaj(WartosciImportu dane, JestNim jestNim, const WartosciImportu& zmiana) {
    const int dodany = static_cast<int>(nowe_.size());
    Nowy& n = nowe_.emplace_back();
    n.wartosci = std::move(dane);
    n.data = teraz();
    n.jestNim = std::move(jestNim);
    const WartosciImportu& w = n.wartosci;
    // These columns are always part of the INSERT, with an empty text when the import gives no
    // value.
    for (const Kolumna k : {Kolumna::Nazwa_1, Kolumna::Rachunek, Kolumna::Bank_otrzymujacy, Kolumna::Kraj})
        if (!w.ma(k)) n.wartosci.ustaw(k, QString());
    if (!zmiana.pusta()) {
        n.zmiana = static_cast<int>(zmianyNowych_.size());
        zmianyNowych_.push_back(zmiana);
    }
    // Taken before the row is appended, so it is the new row's own position; with `dodany` the row
    // and its addition point at each other.
    n.pozycja = static_cast<int>(wiersze_.size());
    WierszImportu& r = wiersze_.emplace_back();
    r.dodany = dodany;
    for (int i = 0; i < 4; ++i)
        if (const Kolumna k = Kolumna(int(Kolumna::Nazwa_1) + i); w.ma(k)) r.nazwa[i] = w[k];
    // Copied from the values already cut to width, so a planned row looks as it will when stored:
    // an account of 36 characters is indexed by its first 34.
    r.rachunek = w[Kolumna::Rachunek];
    r.numerBanku = w[Kolumna::Bank_otrzymujacy];
    if (w.ma(Kolumna::NIP)) r.nip = w[Kolumna::NIP];
    r.kraj = w[Kolumna::Kraj];
    r.pesel = w[Kolumna::PESEL];
    zapamietaj();
    return static_cast<int>(wiersze_.size()) - 1;
}

void BazaImportu::zmien(int pozycja, const WartosciImportu& w) {
    if (w.pusta()) return;
    WierszImportu& r = wiersze_.at(static_cast<std::size_t>(pozycja));
    if (r.dodany >= 0) {
        Nowy& nowy = nowe_.at(static_cast<std::size_t>(r.dodany));
        // The row is not stored yet, so the change is merged into its INSERT. It also goes into
        // the columns kept for a row stored meanwhile, if there are such, so either outcome
        // receives it.
        nowy.wartosci.dolacz(w);
        if (nowy.zmiana >= 0) zmianyNowych_.at(static_cast<std::size_t>(nowy.zmiana)).dolacz(w);
    } else {
        zmiany_.emplace_back(r.rowid, w);
    }
    // Later records of the file are compared with the new names, not with those read from the
    // table.
    for (int i = 0; i < 4; ++i)
        if (const Kolumna k = Kolumna(int(Kolumna::Nazwa_1) + i); w.ma(k)) r.nazwa[i] = w[k];
    // The account, the kind's key, does not change here: the imports change a row found by it.
}

void BazaImportu::sprawdzPlan() {
    // The transaction may be tried again, and a match found in an earlier try must not survive
    // into this one.
    for (Nowy& n : nowe_) n.zapisany = 0;
    // The rows stored now that the plan did not see as they are: added, or changed.
    QHash<QString, std::vector<WierszImportu>> wgRachunku, wgNIP;
    QHash<qint64, QString> rachunki;
    czytajWiersze(p_, typ_, [&](WierszImportu&& w) {
        // Stands before the digest test because a planned change needs the account of its row even
        // when that row has not changed.
        if (!zmiany_.empty()) rachunki.insert(w.rowid, w.rachunek);
        const auto it = odczytane_.constFind(w.rowid);
        if (it != odczytane_.cend() && it->skrot == skrot(w)) return;
        // The NIP index takes a copy first, since the next line moves the row away.
        if (!w.nip.isNull()) wgNIP[w.nip.toString()].push_back(w);
        wgRachunku[w.rachunek].push_back(std::move(w));
    });
    // A change rests on the row it was planned for, found by its account.
    for (const auto& [rowid, zmiana] : zmiany_) {
        const auto it = rachunki.constFind(rowid);
        const QString& rachunek = wiersze_.at(static_cast<std::size_t>(odczytane_.value(rowid).pozycja)).rachunek;
        // Only a missing row or another account refuses the write. A row whose name alone was
        // changed by another terminal passes and gets the planned columns.
        if (it == rachunki.cend() || *it != rachunek)
            throw BladBazy(BladBazy::ZmienionyPrzezInnego,
                           QStringLiteral("Kontrahent o rachunku ") + rachunek +
                               QStringLiteral(" został zmieniony lub usunięty przez innego użytkownika."),
                           QStringLiteral("Kontrahenci"));
    }
    // A row enters the NIP index only together with the account index, so this one test covers
    // both.
    if (wgRachunku.isEmpty()) return;
    for (Nowy& n : nowe_) {
        const auto stoiZa = [&](const QHash<QString, std::vector<WierszImportu>>& indeks, const QString& klucz) {
            const auto it = indeks.constFind(klucz);
            if (it == indeks.cend()) return false;
            const WierszImportu& planowany = wiersze_.at(static_cast<std::size_t>(n.pozycja));
            for (const WierszImportu& w : *it)
                if (n.jestNim(planowany, w)) {
                    n.zapisany = w.rowid;
                    return true;
                }
            return false;
        };
        // The account is tried first, and the NIP only when no row of that account is accepted.
        // The first row the rule accepts wins.
        if (stoiZa(wgRachunku, n.wartosci[Kolumna::Rachunek])) continue;
        if (n.wartosci.ma(Kolumna::NIP)) stoiZa(wgNIP, n.wartosci[Kolumna::NIP]);
    }
}

void BazaImportu::zapisz(qint64 numer) {
    // One prepared statement for each set of columns: rows of one file mostly have the same.
    std::map<quint16, db::Zapytanie> inserty, update;
    WiazanieTekstu tekst;
    const auto zmien = [&](qint64 rowid, const WartosciImportu& zmiana) {
        if (zmiana.pusta()) return;
        auto it = update.find(zmiana.maska());
        if (it == update.end())
            it = update.emplace(zmiana.maska(), p_.przygotuj(QStringLiteral("UPDATE Kontrahenci SET %1 WHERE rowid = ?")
                                                                  .arg(kolumny(zmiana.maska(), QLatin1String(" = ?")))))
                     .first;
        db::Zapytanie& z = it->second;
        z.reset();
        // The columns take parameters from 1 on, and the number returned is that of the closing
        // rowid: 4 after three columns.
        z.bindLiczba(tekst.wiaz(z, zmiana, 1), rowid);
        while (z.krok()) {}
        z.reset();
    };
    quint16 maska = 0;
    // Points into `inserty`; a std::map does not move its elements, so the pointer stays valid
    // while statements for other masks are added.
    db::Zapytanie* insert = nullptr;
    for (const Nowy& nowy : nowe_) {
        // A stored row stands for this one: it gets the replacement columns, if there are some,
        // and no number is used up.
        if (nowy.zapisany != 0) {
            if (nowy.zmiana >= 0) zmien(nowy.zapisany, zmianyNowych_.at(static_cast<std::size_t>(nowy.zmiana)));
            continue;
        }
        if (!insert || nowy.wartosci.maska() != maska) {
            maska = nowy.wartosci.maska();
            auto it = inserty.find(maska);
            if (it == inserty.end()) {
                // With four columns set there are eight parameters: the number at 1, the values at
                // 2 to 5, then Data at 6, Typ at 7 and Zus at 8. The binding below follows this
                // order.
                const QString sql = QStringLiteral("INSERT INTO Kontrahenci (Numer_kontrahenta,%1,Data,Typ,Zus) VALUES (?%2,?,?,?)")
                                        .arg(kolumny(maska, QLatin1String("")),
                                             QStringLiteral(",?").repeated(qPopulationCount(maska)));
                it = inserty.emplace(maska, p_.przygotuj(sql)).first;
            }
            insert = &it->second;
        }
        insert->reset();
        insert->bindLiczba(1, numer++);
        int i = tekst.wiaz(*insert, nowy.wartosci, 2);
        tekst.wiaz(*insert, i++, nowy.data);
        insert->bindLiczba(i++, typ_);
        insert->bindLiczba(i, 0);
        while (insert->krok()) {}
        insert->reset();
    }
    // Run in the order they were planned, so when two changes touch the same column of a row, the
    // later one stays.
    for (const auto& [rowid, zmiana] : zmiany_) zmien(rowid, zmiana);
}

void ZapiszBazy(db::Polaczenie& p, std::initializer_list<BazaImportu*> bazy, WynikImportu& wynik) {
    bool cos = false;
    for (const BazaImportu* b : bazy) cos = cos || b->saZmiany();
    if (!cos) return;
    db::punktPrzerwania("ImportKontrahentow zapis");
    db::wTransakcji(p, [&] {
        // Declared inside the transaction's body so that a repeated try counts from zero.
        int nowych = 0;
        for (BazaImportu* b : bazy) {
            // Every plan is matched before numbers are taken, because a match lowers the count of
            // rows that need one.
            b->sprawdzPlan();
            nowych += b->doDodania();
        }
        qint64 numer = nowych > 0 ? przelewy::DajNumeryKontrahentow(p, nowych) : 0;
        for (BazaImportu* b : bazy) {
            b->zapisz(numer);
            // Gives each base its own run of numbers: from 100, a base with three new rows uses
            // 100 to 102 and the next starts at 103.
            numer += b->doDodania();
        }
    });
    // The counts are corrected only after the transaction has ended, so repeated tries do not
    // subtract twice and a failure that throws leaves `wynik` as it was.
    for (const BazaImportu* b : bazy)
        for (const BazaImportu::Nowy& n : b->nowe_) {
            if (n.zapisany == 0) continue;
            --wynik.wczytano;
            if (n.zmiana >= 0) ++wynik.zmieniono;
        }
}

} // namespace klient::kontrahenci
