/*
 * Moves a cursor over rows held in memory, reads their cells and narrows them with filters and
 * searches. The rows live in a DaneRs that clones share, while the place, the filter and the
 * cached view belong to one cursor. The cursor remembers a row's slot in that storage, not its
 * position in the view; widok() lists the slots seen in rising order and is rebuilt when a version
 * number moves. Navigation searches that list by halves, and reads of the current row pass
 * wymagajPole and wymagajBiezacy before they touch a cell.
 */
#include "db/Recordset.h"

#include "common/base/Bledy.h"
#include "common/base/Formatowanie.h"
#include "db/Kryterium.h"
#include "db/Polaczenie.h"
#include "db/RecordsetDane.h"

#include <algorithm>
#include <cmath>

namespace klient::db {

// ---------------------------------------------------------------------------------
// Pole

QVariant Pole::Value() const { return rs_->value(i_); }
// A Pole holds the set and a column index but no row, so it follows the cursor: after a move the
// same object reads and writes the new current row.
void Pole::setValue(const QVariant& v) { rs_->setValue(i_, v); }
// Kept as a Kwota inside the variant, because a plain number would be ambiguous: a qint64 means
// ten-thousandths, a double a whole amount.
void Pole::setValue(Kwota k) { rs_->setValue(i_, QVariant::fromValue(k)); }
const QString& Pole::Name() const { return opis().nazwa; }
const OpisPola& Pole::opis() const { return rs_->opisPola(i_); }
bool Pole::isNull() const { return rs_->jestNull(Name()); }
QString Pole::toString() const { return rs_->tekst(Name()); }
qint64 Pole::toLongLong() const { return rs_->liczba(Name()); }
Kwota Pole::kwota() const { return rs_->kwota(Name()); }
bool Pole::toBool() const { return rs_->flaga(Name()); }
QDate Pole::toDate() const { return rs_->data(Name()); }
QVariant Pole::OriginalValue() const { return rs_->OriginalValue(Name()); }

// ---------------------------------------------------------------------------------
// Opening

Recordset::Recordset(QString nazwa) : nazwa_(std::move(nazwa)) {}
// Defined here because destroying the unique_ptrs to Rozdzial_ needs the complete type, which the
// header only declares.
Recordset::~Recordset() = default;

int Recordset::State() const { return dane_ ? adStateOpen : adStateClosed; }

bool Recordset::tylkoDoOdczytu() const {
    wymagajOtwarty();
    return dane_->tylkoDoOdczytu;
}

void Recordset::wymagajOtwarty() const {
    if (!dane_)
        bladRs(BladRs::ObiektZamkniety,
             QStringLiteral("Operacja niedozwolona na zamkniętym zbiorze rekordów %1.").arg(nazwa_));
}

void Recordset::wymagajZmienialny() const {
    wymagajOtwarty();
    if (dane_->tylkoDoOdczytu)
        bladRs(BladRs::TylkoDoOdczytu, QStringLiteral("Zbiór rekordów %1 jest tylko do odczytu.").arg(nazwa_));
}


// The new number has to exceed the versions of the shared rows: wersja() and widok() take the
// larger of the two, so a smaller one would leave a new filter unnoticed and the old view in use.
void Recordset::zmienioneWlasne() { wersjaWlasna_ = nastepnaWersja(); }

quint64 Recordset::wersja() const {
    const quint64 d = dane_ ? dane_->wersja : 0;
    return std::max(d, wersjaWlasna_);
}

std::size_t Recordset::zajetaPamiec() const {
    if (!dane_) return 0;
    // Rows placed in a block are already counted through the capacity of the blocks, so the loop
    // adds only those allocated on their own.
    std::size_t b = sizeof(DaneRs) + dane_->wiersze.capacity() * sizeof(Wiersz) + dane_->bloki.pojemnosc();
    for (const Wiersz& w : dane_->wiersze) {
        if (w.dane && !w.dane.wBloku()) b += rozmiarWiersza(w.dane.get(), dane_->liczbaPol());
        if (w.oryginal && !w.oryginal.wBloku()) b += rozmiarWiersza(w.oryginal.get(), dane_->liczbaPol());
    }
    b += widok_.capacity() * sizeof(qint32) + pasujace_.capacity() * sizeof(qint32);
    return b;
}

// ---------------------------------------------------------------------------------
// The view and the cursor

void Recordset::zastosujFiltr(const QString& kryterium, const QVariantList& wartosci) {
    // The condition is built in a local object and the members are assigned last, so a criterion
    // refused by kompiluj or powiaz leaves the old filter working.
    auto w = std::make_shared<Warunek>();
    w->kryterium = Kryterium::kompiluj(kryterium, dane_->pola);
    w->powiazane = w->kryterium->powiaz(wartosci);
    pasujace_ = pasujaceDo(*w);
    // Slots from this limit on were not tested. With 5 rows of which slots 1 and 3 match, the
    // limit is 5; a row added later gets slot 5 and the view becomes 1, 3, 5.
    granicaFiltra_ = static_cast<qint64>(dane_->wiersze.size());
    warunekFiltra_ = std::move(w);
}

// Tests the values as they are now and returns the slots in rising order, which the binary
// searches over the view rely on.
std::vector<qint32> Recordset::pasujaceDo(const Warunek& w) const {
    std::vector<qint32> wynik;
    WierszDanych wiersz(*dane_, 0);
    const auto n = static_cast<qint32>(dane_->wiersze.size());
    for (qint32 s = 0; s < n; ++s) {
        if (!dane_->wiersze[static_cast<std::size_t>(s)].widoczny()) continue;
        wiersz.ustaw(s);
        if (w.powiazane.spelnia(wiersz)) wynik.push_back(s);
    }
    return wynik;
}

const std::vector<qint32>& Recordset::widok() const {
    wymagajOtwarty();
    // Only a restriction to a parent row looks at values: without one, a row that
    // changed values is seen as before.
    const quint64 w = std::max(rozdzial_ ? dane_->wersjaStruktury : dane_->wersjaWidocznosci, wersjaWlasna_);
    // Callers hold a reference to this one vector, so a rebuild changes the list under them; take
    // it again after anything that moves a version.
    if (w == wersjaWidoku_) return widok_;
    widok_.clear();
    const auto& wiersze = dane_->wiersze;
    const auto n = static_cast<qint32>(wiersze.size());
    WierszDanych wiersz(*dane_, 0);
    auto dodaj = [&](qint32 s) {
        if (!wiersze[static_cast<std::size_t>(s)].widoczny()) return;
        // The restriction to a parent row is tested at each rebuild, unlike the filter, whose
        // matches were fixed when it was set. A row edited so that it no longer meets the filter
        // therefore stays in the view.
        if (rozdzial_) {
            wiersz.ustaw(s);
            if (!rozdzial_->powiazane.spelnia(wiersz)) return;
        }
        widok_.push_back(s);
    };
    if (warunekFiltra_) {
        // The remembered matches lie below the limit and the added rows at or above it, so the two
        // loops together keep the rising order.
        for (qint32 s : pasujace_) dodaj(s);
        for (qint32 s = static_cast<qint32>(granicaFiltra_); s < n; ++s) dodaj(s);
    } else {
        widok_.reserve(static_cast<std::size_t>(n));
        for (qint32 s = 0; s < n; ++s) dodaj(s);
    }
    wersjaWidoku_ = w;
    return widok_;
}

// In the view 2, 5, 9 slot 5 gives index 1. If row 5 is then hidden, the view is 2, 9 and the
// answer is still 1, now the place of row 9.
long Recordset::indeksBiezacego() const {
    const auto& v = widok();
    if (miejsce_ == Miejsce::BOF) return -1;
    if (miejsce_ == Miejsce::EOF_) return static_cast<long>(v.size());
    return static_cast<long>(std::lower_bound(v.begin(), v.end(), static_cast<qint32>(biezacy_)) - v.begin());
}

// An empty view sends index 0 to EOF, as the size is 0 too.
void Recordset::naIndeks(long i) {
    const auto& v = widok();
    if (i < 0) {
        miejsce_ = Miejsce::BOF;
        biezacy_ = -1;
    } else if (i >= static_cast<long>(v.size())) {
        miejsce_ = Miejsce::EOF_;
        biezacy_ = -1;
    } else {
        miejsce_ = Miejsce::Wiersz;
        biezacy_ = v[static_cast<std::size_t>(i)];
    }
}

// On an empty view both Bof and Eof are true, whatever the stored place.
bool Recordset::Bof() const {
    wymagajOtwarty();
    return miejsce_ == Miejsce::BOF || widok().empty();
}

bool Recordset::Eof() const {
    wymagajOtwarty();
    return miejsce_ == Miejsce::EOF_ || widok().empty();
}

void Recordset::MoveFirst() {
    wymagajOtwarty();
    naIndeks(0);
}

void Recordset::MoveLast() {
    wymagajOtwarty();
    naIndeks(static_cast<long>(widok().size()) - 1);
    // On an empty view the index was -1, which means BOF; this puts the cursor at EOF, where
    // MoveFirst would leave it.
    if (widok().empty()) miejsce_ = Miejsce::EOF_;
}

void Recordset::MoveNext() {
    wymagajOtwarty();
    if (Eof()) bladRs(BladRs::BrakBiezacegoWiersza, QStringLiteral("Zbiór rekordów %1 stoi za ostatnim wierszem.").arg(nazwa_));
    if (miejsce_ == Miejsce::BOF) { naIndeks(0); return; }
    const auto& v = widok();
    // Looks for the first slot above the current one, so it needs no visible current row: from
    // hidden row 5 in the view 2, 9 it lands on 9 without skipping it.
    naIndeks(static_cast<long>(std::upper_bound(v.begin(), v.end(), static_cast<qint32>(biezacy_)) - v.begin()));
}

void Recordset::MovePrevious() {
    wymagajOtwarty();
    if (Bof()) bladRs(BladRs::BrakBiezacegoWiersza, QStringLiteral("Zbiór rekordów %1 stoi przed pierwszym wierszem.").arg(nazwa_));
    // From EOF the index equals the size, so this gives the last row; from a hidden row it gives
    // the one before the gap.
    naIndeks(indeksBiezacego() - 1);
}

// Unlike MoveNext and MovePrevious it does not refuse to pass an end, but stops at BOF or EOF.
void Recordset::Move(int n) {
    wymagajOtwarty();
    if (n == 0) return;
    long i = indeksBiezacego();
    const auto& v = widok();
    // From a row no longer seen, one step forward is the row that took its place.
    const bool poza = miejsce_ == Miejsce::Wiersz &&
                      !std::binary_search(v.begin(), v.end(), static_cast<qint32>(biezacy_));
    // Current row 5 hidden from the view 2, 9 has index 1, already that of row 9. Move(1) thus
    // goes 1 - 1 + 1 = 1, row 9; Move(-1) needs no correction and gives 0, row 2.
    if (poza && n > 0) --i;
    naIndeks(i + n);
}

int Recordset::RecordCount() const { return static_cast<int>(widok().size()); }

int Recordset::AbsolutePosition() const {
    const auto& v = widok();
    if (miejsce_ == Miejsce::BOF) return adPosBOF;
    if (miejsce_ == Miejsce::EOF_) return adPosEOF;
    const auto it = std::lower_bound(v.begin(), v.end(), static_cast<qint32>(biezacy_));
    // The search returns the next row when the current one is hidden, hence the comparison before
    // a position is reported.
    if (it == v.end() || *it != biezacy_) return adPosUnknown;
    return static_cast<int>(it - v.begin()) + 1;
}

void Recordset::setAbsolutePosition(int pozycja) {
    wymagajOtwarty();
    if (pozycja < 1 || pozycja > RecordCount())
        bladRs(BladRs::NieprawidlowyArgument, QStringLiteral("Pozycja %1 poza zbiorem rekordów %2.").arg(pozycja).arg(nazwa_));
    naIndeks(pozycja - 1);
}

Zakladka Recordset::Bookmark() const {
    wymagajBiezacy();
    // The slot is the bookmark, which is why it also fits clones: they index the same rows.
    return Zakladka{biezacy_};
}

void Recordset::setBookmark(const Zakladka& z) {
    const long i = pozycjaZakladki(z);
    if (i < 0) bladRs(BladRs::ZlaZakladka, QStringLiteral("Zakładka nie wskazuje wiersza zbioru %1.").arg(nazwa_));
    naIndeks(i);
}

int Recordset::pozycjaZakladki(const Zakladka& z) const {
    const auto& v = widok();
    // The upper bound is checked before the cast to 32 bits, which could otherwise turn a large
    // value into the slot of some other row.
    if (!z.isValid() || z.wiersz > INT32_MAX) return -1;
    const auto it = std::lower_bound(v.begin(), v.end(), static_cast<qint32>(z.wiersz));
    if (it == v.end() || *it != z.wiersz) return -1;
    return static_cast<int>(it - v.begin());
}

Zakladka Recordset::zakladkaWiersza(int pozycja) const {
    const auto& v = widok();
    if (pozycja < 0 || pozycja >= static_cast<int>(v.size())) return {};
    return Zakladka{v[static_cast<std::size_t>(pozycja)]};
}

QVariant Recordset::wartoscWiersza(int pozycja, int pole) const {
    const auto& v = widok();
    // A wrong field is an error, while a position outside the view just gives a null value.
    wymagajPole(pole);
    if (pozycja < 0 || pozycja >= static_cast<int>(v.size())) return {};
    return naVariant(dane_->komorka(v[static_cast<std::size_t>(pozycja)], pole));
}

std::unique_ptr<Recordset> Recordset::Clone() const {
    wymagajOtwarty();
    auto k = std::make_unique<Recordset>(nazwa_);
    k->sql_ = sql_;
    k->parametry_ = parametry_;
    k->db_ = db_;
    k->tylkoDoOdczytuZadane_ = tylkoDoOdczytuZadane_;
    // Shares the rows instead of copying them. The restriction to a parent row is carried over;
    // the filter, the child sets and the checked columns are not.
    k->dane_ = dane_;
    k->rozdzial_ = rozdzial_;
    k->poleRozdzialu_ = poleRozdzialu_;
    k->wartoscRozdzialu_ = wartoscRozdzialu_;
    k->maRozdzial_ = maRozdzial_;
    k->zmienioneWlasne();
    k->naIndeks(0);
    return k;
}

// ---------------------------------------------------------------------------------
// Find and filter

bool Recordset::Find(const QString& kryterium, const QVariantList& wartosci, int pominiete, SearchDirectionEnum kierunek) {
    wymagajOtwarty();
    // The compiled criterion is kept by its text, so repeated searches that differ only in the
    // bound values skip compilation.
    if (!ostatnieKryterium_ || ostatniFind_ != kryterium) {
        ostatnieKryterium_ = Kryterium::kompiluj(kryterium, dane_->pola);
        ostatniFind_ = kryterium;
    }
    const auto k = ostatnieKryterium_;
    const Kryterium::Powiazane p = k->powiaz(wartosci);
    const auto& v = widok();
    const long n = static_cast<long>(v.size());
    const bool naprzod = kierunek != adSearchBackward;
    long i;
    if (naprzod) {
        if (miejsce_ == Miejsce::EOF_) { naIndeks(n); return false; }
        i = indeksBiezacego();
        // From BOF the search starts at the first row and pominiete is not applied: with 1 given,
        // the first row is still tested.
        if (i < 0) i = 0;
        else i += pominiete;
    } else {
        if (miejsce_ == Miejsce::BOF) { naIndeks(-1); return false; }
        i = indeksBiezacego();
        const bool naWierszu = miejsce_ == Miejsce::Wiersz && i < n && v[static_cast<std::size_t>(i)] == biezacy_;
        // Going back from hidden row 5 in the view 2, 9, index 1 belongs to row 9, so the search
        // starts at index 0, row 2.
        if (!naWierszu) --i;   // at EOF or on a row no longer seen: the row before
        i -= pominiete;
    }
    WierszDanych wiersz(*dane_, 0);
    for (; i >= 0 && i < n; i += naprzod ? 1 : -1) {
        wiersz.ustaw(v[static_cast<std::size_t>(i)]);
        if (p.spelnia(wiersz)) {
            naIndeks(i);
            return true;
        }
    }
    naIndeks(naprzod ? n : -1);
    return false;
}

void Recordset::setFilter(const QString& kryterium, const QVariantList& wartosci) {
    if (!dane_) {
        // Applied when the set opens.
        filtr_ = kryterium.trimmed().isEmpty() ? QString() : kryterium;
        wartosciFiltra_ = filtr_.isEmpty() ? QVariantList() : wartosci;
        return;
    }
    if (kryterium.trimmed().isEmpty()) {
        filtr_.clear();
        wartosciFiltra_.clear();
        warunekFiltra_.reset();
        pasujace_.clear();
    } else {
        // Runs before the text and values are stored, so that Filter() keeps describing the filter
        // in force when this one is refused.
        zastosujFiltr(kryterium, wartosci);
        filtr_ = kryterium;
        wartosciFiltra_ = wartosci;
    }
    // Must precede naIndeks, which reads the view and would otherwise pick a row from the cached
    // list of the old filter.
    zmienioneWlasne();
    naIndeks(0);
}

// ---------------------------------------------------------------------------------
// Fields

int Recordset::FieldsCount() const {
    wymagajOtwarty();
    return dane_->liczbaPol();
}

const OpisPola& Recordset::opisPola(int i) const {
    wymagajPole(i);
    return dane_->pola[static_cast<std::size_t>(i)];
}

int Recordset::indeksPola(const QString& nazwa) const {
    wymagajOtwarty();
    return dane_->nazwy.znajdz(dane_->pola, nazwa);
}

QStringList Recordset::nazwyPol() const {
    wymagajOtwarty();
    QStringList w;
    for (const auto& p : dane_->pola) w << p.nazwa;
    return w;
}

int Recordset::wymagajPole(const QString& nazwa) const {
    const int i = indeksPola(nazwa);
    if (i < 0) bladRs(BladRs::BrakPola, QStringLiteral("Brak pola \"%1\" w zbiorze rekordów %2.").arg(nazwa, nazwa_));
    return i;
}

int Recordset::wymagajPole(int i) const {
    wymagajOtwarty();
    if (i < 0 || i >= dane_->liczbaPol())
        bladRs(BladRs::BrakPola, QStringLiteral("Brak pola numer %1 w zbiorze rekordów %2.").arg(i).arg(nazwa_));
    return i;
}

// Checks the row's own state, not the view: a row left out by the filter or the restriction can
// still be read while it is current, but a deleted one cannot, even if a clone deleted it.
qint64 Recordset::wymagajBiezacy() const {
    wymagajOtwarty();
    if (miejsce_ != Miejsce::Wiersz)
        bladRs(BladRs::BrakBiezacegoWiersza,
             QStringLiteral("Zbiór rekordów %1 nie stoi na wierszu (BOF lub EOF).").arg(nazwa_));
    const Wiersz& w = dane_->wiersze[static_cast<std::size_t>(biezacy_)];
    if (!w.widoczny())
        bladRs(BladRs::WierszUsuniety, QStringLiteral("Bieżący wiersz zbioru %1 jest usunięty.").arg(nazwa_));
    return biezacy_;
}

Pole Recordset::Fields(const QString& nazwa) { return Pole(this, wymagajPole(nazwa)); }
Pole Recordset::Fields(int i) { return Pole(this, wymagajPole(i)); }

QVariant Recordset::value(int i) const {
    wymagajPole(i);
    return naVariant(dane_->komorka(wymagajBiezacy(), i));
}

QVariant Recordset::value(const QString& nazwa) const { return value(wymagajPole(nazwa)); }

QVariant Recordset::OriginalValue(const QString& nazwa) const {
    const int i = wymagajPole(nazwa);
    const Wiersz& w = dane_->wiersze[static_cast<std::size_t>(wymagajBiezacy())];
    // A new row was never read, so it has no original values. For others a separate original
    // exists only where one was set aside; without it the current data is what was read.
    if (w.stan == wNowy) return {};
    const quint8* b = w.oryginal ? w.oryginal.get() : w.dane.get();
    return naVariant(odczytajKomorke(b, dane_->liczbaPol(), i));
}

bool Recordset::jestNull(const QString& nazwa) const { return jestNull(wymagajPole(nazwa)); }

bool Recordset::jestNull(int i) const {
    wymagajPole(i);
    return dane_->komorka(wymagajBiezacy(), i).klasa == kwNull;
}

QString Recordset::tekst(const QString& nazwa) const { return tekst(wymagajPole(nazwa)); }

QString Recordset::tekst(int i) const {
    wymagajPole(i);
    return tekstKomorki(dane_->komorka(wymagajBiezacy(), i));
}

void Recordset::dopiszTekst(int i, QString& t) const {
    wymagajPole(i);
    dopiszTekstKomorki(t, dane_->komorka(wymagajBiezacy(), i));
}

std::optional<QByteArrayView> Recordset::bajtyTekstu(int i) const {
    wymagajPole(i);
    return bajtyTekstuKomorki(dane_->komorka(wymagajBiezacy(), i));
}

qint64 Recordset::liczba(const QString& nazwa) const { return liczba(wymagajPole(nazwa)); }

qint64 Recordset::liczba(int i) const {
    wymagajPole(i);
    return liczbaKomorki(dane_->komorka(wymagajBiezacy(), i));
}

// The declared type is not consulted, so a CURRENCY cell comes out in ten-thousandths: 12,50 gives
// 125000. Text that is no number gives 0.
double Recordset::rzeczywista(const QString& nazwa) const {
    const QVariant v = value(nazwa);
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString) return liczbaZTekstu(v.toString()).value_or(0);
    return v.toDouble();
}

Kwota Recordset::kwota(const QString& nazwa) const { return kwota(wymagajPole(nazwa)); }

Kwota Recordset::kwota(int i) const {
    wymagajPole(i);
    // The column's type goes with the cell, since the same stored integer is ten-thousandths in a
    // CURRENCY column and a plain number elsewhere.
    return kwotaKomorki(dane_->komorka(wymagajBiezacy(), i), dane_->pola[static_cast<std::size_t>(i)].typ);
}

bool Recordset::flaga(const QString& nazwa) const {
    const QVariant v = value(nazwa);
    if (v.isNull()) return false;
    if (v.typeId() == QMetaType::QString) {
        // Text counts as true when it is "true" or "tak" in any letter case, or a number other
        // than zero; the rest, such as "nie" or an empty text, is false.
        const QString t = v.toString().trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("tak")) return true;
        return liczbaZTekstu(t).value_or(0) != 0;
    }
    return v.toDouble() != 0;
}

QDate Recordset::data(const QString& nazwa) const { return data(wymagajPole(nazwa)); }

std::optional<qint64> Recordset::liczbaLubNull(int i) const {
    wymagajPole(i);
    const Komorka k = dane_->komorka(wymagajBiezacy(), i);
    // Tested first because liczbaKomorki reports NULL as 0, which would hide the difference the
    // caller asks for.
    if (k.klasa == kwNull) return std::nullopt;
    return liczbaKomorki(k);
}

std::optional<Kwota> Recordset::kwotaLubNull(int i) const {
    wymagajPole(i);
    const Komorka k = dane_->komorka(wymagajBiezacy(), i);
    if (k.klasa == kwNull) return std::nullopt;
    return kwotaKomorki(k, dane_->pola[static_cast<std::size_t>(i)].typ);
}

QDate Recordset::data(int i) const {
    wymagajPole(i);
    return dataKomorki(dane_->komorka(wymagajBiezacy(), i));
}

QDateTime Recordset::dataCzas(const QString& nazwa) const {
    const QVariant v = value(nazwa);
    if (v.isNull()) return {};
    // The value passes through its text form, and NULL has already left as an invalid QDateTime.
    return DataCzasZISO(v.toString());
}


} // namespace klient::db
