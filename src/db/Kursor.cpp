#include "db/Kursor.h"

#include "common/base/Clock.h"
#include "db/PunktPrzerwania.h"
#include "db/RecordsetDane.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <utility>

#include <sqlite3.h>

namespace klient::db {

namespace {

constexpr int KawalekDomyslny = 2000;
int kawalek = KawalekDomyslny;
// With the default piece, a statement goes on by another kawalek rows while it has held the
// lock for less than this: every piece costs the walk a wait for the lock when another
// terminal writes often, and the other terminal waits for at most one piece.
constexpr auto CzasKawalka = std::chrono::milliseconds(100);
// How often a piece that may go on looks at its time: what the caller does with each row
// happens under the lock too, so a busy machine makes 2,000 rows far longer than 100 ms.
constexpr int KrokCzasu = 250;
bool przedluzaj = true;
// The returns after the walk's first end (pieces read again, the walk read on from a changed
// piece) may take twice as long as that first reading, and at least this: a walk whose rows
// another terminal keeps changing faster than it reads them again ends, not one moment.
constexpr qint64 UstalanieMs = 2000;

void sprawdzParametry(const Zapytanie& st, qsizetype ile) {
    if (st.liczbaParametrow() != ile)
        bladRs(BladRs::NieprawidlowyArgument,
               QStringLiteral("Zapytanie ma %1 parametrów, podano %2.").arg(st.liczbaParametrow()).arg(ile));
}

// The condition with its bare "?" numbered "?1", "?2", ... (quoted text passed over), so
// its parameters keep their numbers wherever other terms stand before it.
QString numerowane(const QString& warunek, int& n) {
    QString w;
    w.reserve(warunek.size() + 8);
    n = 0;
    bool cytat = false;
    for (qsizetype i = 0; i < warunek.size(); ++i) {
        const QChar c = warunek[i];
        if (c == QLatin1Char('\'')) cytat = !cytat;
        w += c;
        if (c == QLatin1Char('?') && !cytat && (i + 1 == warunek.size() || !warunek[i + 1].isDigit())) w += QString::number(++n);
    }
    return w;
}

qint64 najwyzszyLicznik(Polaczenie& db, const ZapytanieKursora& z) {
    return db.wartosc(QStringLiteral("SELECT max(%1) FROM %2").arg(z.porzadek.last(), z.tabela)).toLongLong();
}

// The order ends with the table's counter, its INTEGER PRIMARY KEY: the key is unique, so
// a piece starting after the last key read neither skips nor repeats a row.
void sprawdzPorzadek(Polaczenie& db, const ZapytanieKursora& z) {
    int klucz = 0, licznik = 0;
    const char* typ = nullptr;
    const QByteArray tabela = z.tabela.trimmed().toUtf8(), kolumna = z.porzadek.last().trimmed().toUtf8();
    if (sqlite3_table_column_metadata(db.uchwyt(), nullptr, tabela.constData(), kolumna.constData(), &typ, nullptr, nullptr,
                                      &klucz, &licznik) != SQLITE_OK ||
        !klucz || qstricmp(typ, "INTEGER") != 0)
        bladRs(BladRs::NieprawidlowyArgument,
               QStringLiteral("Przejście %1 nie kończy porządku licznikiem tabeli.").arg(z.tabela));
}

// The data version of the database as the connection sees it: it changes when another
// connection commits (read in a statement's snapshot while one is being stepped).
qint64 wersjaDanych(const Polaczenie& db) { return db.wartosc(QStringLiteral("PRAGMA data_version")).toLongLong(); }

constexpr quint64 Mnoznik = 0x9e3779b97f4a7c15ULL;

quint64 wmieszaj(quint64 h, quint64 x) {
    h = (h ^ x) * Mnoznik;
    return h ^ (h >> 29);
}

// The bytes eight at a time: the cells are short, a general hash's setup costs more.
quint64 odciskBajtow(const unsigned char* p, int n) {
    quint64 h = static_cast<quint64>(n);
    quint64 w;
    for (; n >= 8; p += 8, n -= 8) {
        std::memcpy(&w, p, 8);
        h = wmieszaj(h, w);
    }
    if (n > 0) {
        w = 0;
        std::memcpy(&w, p, static_cast<std::size_t>(n));
        h = wmieszaj(h, w);
    }
    return h;
}

// klient_odcisk(a, b, ...): a digest of its arguments' values and kinds, in their order.
void odciskWartosci(sqlite3_context* c, int n, sqlite3_value** v) {
    quint64 h = static_cast<quint64>(n);
    for (int i = 0; i < n; ++i) {
        const int rodzaj = sqlite3_value_type(v[i]);
        quint64 x = 0;
        switch (rodzaj) {
        case SQLITE_INTEGER: x = static_cast<quint64>(sqlite3_value_int64(v[i])); break;
        case SQLITE_FLOAT: {
            const double d = sqlite3_value_double(v[i]);
            std::memcpy(&x, &d, sizeof x);
            break;
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const auto* p = static_cast<const unsigned char*>(rodzaj == SQLITE_TEXT ? sqlite3_value_text(v[i])
                                                                                      : sqlite3_value_blob(v[i]));
            x = odciskBajtow(p, sqlite3_value_bytes(v[i]));
            break;
        }
        default: break;
        }
        h = wmieszaj(wmieszaj(h, static_cast<quint64>(rodzaj)), x);
    }
    sqlite3_result_int64(c, static_cast<sqlite3_int64>(h));
}

} // namespace

int zarejestrujOdciskWiersza(sqlite3* db) {
    return sqlite3_create_function_v2(db, "klient_odcisk", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &odciskWartosci,
                                      nullptr, nullptr, nullptr);
}

int kawalekKursora() { return kawalek; }
void ustawKawalekKursora(int wiersze) {
    kawalek = wiersze > 0 ? wiersze : KawalekDomyslny;
    przedluzaj = wiersze <= 0;
}

Kursor::Kursor(Polaczenie& db, const QString& sql, const QVariantList& parametry) : st_(db.przygotuj(sql)) {
    sprawdzParametry(st_, parametry.size());
    st_.bindAll(parametry);
    opiszPola(st_.liczbaKolumn());
}

Kursor::Kursor(Polaczenie& db, const ZapytanieKursora& z)
    : Kursor(db, z, z.granica > 0 ? z.granica : najwyzszyLicznik(db, z), kawalekKursora()) {}

Kursor::Kursor(Polaczenie& db, const ZapytanieKursora& z, const Kursor& wzor) : Kursor(db, z, wzor.granica_, kawalekKursora()) {}

Kursor::Kursor(Polaczenie& db, const ZapytanieKursora& z, qint64 granica, int kawalek)
    : db_(&db), zapytanie_(z), parametry_(static_cast<int>(z.parametry.size())), klucze_(static_cast<int>(z.porzadek.size())),
      kawalek_(kawalek), granica_(granica), wartosci_(z.parametry), przedluzaj_(przedluzaj) {
    if (z.porzadek.isEmpty()) bladRs(BladRs::NieprawidlowyArgument, QStringLiteral("Przejście bez porządku."));
    sprawdzPorzadek(db, z);
    // Parameters: the condition's (1..P), the bound (P+1), the piece (P+2), the key (P+3...).
    const QString porzadek = z.porzadek.join(QStringLiteral(", "));
    // The row's digest last, when asked for: every column selected, folded by the engine.
    const QString wybor = z.odcisk ? QStringLiteral("SELECT %1, %2, klient_odcisk(%1, %2) FROM %3 WHERE ").arg(z.kolumny, porzadek, z.tabela)
                                   : QStringLiteral("SELECT %1, %2 FROM %3 WHERE ").arg(z.kolumny, porzadek, z.tabela);
    int wWarunku = 0;
    const QString warunek = numerowane(z.warunek, wWarunku);
    if (wWarunku != parametry_)
        bladRs(BladRs::NieprawidlowyArgument, QStringLiteral("Zapytanie ma %1 parametrów, podano %2.").arg(wWarunku).arg(parametry_));
    const QString warunki = (z.warunek.isEmpty() ? QString() : QStringLiteral("(%1) AND ").arg(warunek)) +
                            QStringLiteral("%1 <= ?%2").arg(z.porzadek.last()).arg(parametry_ + 1);
    const QString koniec = QStringLiteral(" ORDER BY %1 LIMIT ?%2").arg(porzadek).arg(parametry_ + 2);
    st_ = db.przygotuj(wybor + warunki + koniec);
    przed_ = wybor;
    po_ = warunki + koniec;
    etapy_.reserve(static_cast<std::size_t>(klucze_));
    for (int j = 0; j < klucze_; ++j) etapy_.push_back(db.przygotuj(tekstEtapu(j)));
    zwiazKawalek(st_, -1);
    instrukcji_ = 1;
    poczatekInstrukcji_ = std::chrono::steady_clock::now();
    poczatekPrzejscia_ = clock().teraz();
    zmiana_ = zmianaPrzed_ = najwyzszaZmiana();
    stempelWKawalku_ = !z.zmiany.tabela.isEmpty();
    opiszPola(st_.liczbaKolumn() - klucze_ - (z.odcisk ? 1 : 0));
}

// Stage j: the key's first j columns equal to the last key's, the next one greater. Its
// terms are written before the condition: of two bounds of one column (the condition's
// may be one), the engine takes the first written for the index's range. An equality is
// marked as rare: else, with the condition's two bounds on the same column, the engine
// takes those bounds for the index's range and sorts what they hold. A Null in the last
// key (the engine sorts Null first) is equal to Null only, and every value is greater.
QString Kursor::tekstEtapu(int j) const {
    const auto bezWartosci = [&](int i) { return i < klucz_.size() && !klucz_[i].isValid(); };
    const QStringList& porzadek = zapytanie_.porzadek;
    const int klucz = parametry_ + 3;
    QString etap;
    for (int i = 0; i < j; ++i)
        etap += bezWartosci(i) ? QStringLiteral("%1 IS NULL AND ").arg(porzadek[i])
                               : QStringLiteral("likelihood(%1 = ?%2, 0.0001) AND ").arg(porzadek[i]).arg(klucz + i);
    etap += bezWartosci(j) ? QStringLiteral("%1 IS NOT NULL AND ").arg(porzadek[j])
                           : QStringLiteral("%1 > ?%2 AND ").arg(porzadek[j]).arg(klucz + j);
    return przed_ + etap + po_;
}

void Kursor::zwiazKawalek(Zapytanie& st, int etap) {
    st.bindAll(wartosci_);
    st.bindLiczba(parametry_ + 1, granica_);
    // A piece that may go on is ended by krok(), not by the statement's limit.
    st.bindLiczba(parametry_ + 2, przedluzaj_ ? std::numeric_limits<int>::max() : kawalek_);
    for (int j = 0; j <= etap; ++j)
        if (klucz_[j].isValid()) st.bind(parametry_ + 3 + j, klucz_[j]);
}

void Kursor::opiszPola(int n) {
    pola_.resize(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c) {
        OpisPola& p = pola_[static_cast<std::size_t>(c)];
        p.nazwa = st_.nazwaKolumny(c);
        p.typDeklarowany = st_.typKolumny(c);
        rozpoznajTyp(p);
    }
}

bool Kursor::krok() {
    if (koniec_) return wiersz_ = false;
    // A piece read again ends by time (or size) as the first reading did, and goes on after
    // its last row in a statement of its own, up to its own last key.
    if (kawalek_ > 0 && wKawalku_ > 0 &&
        (przedluzaj_ ? wKawalku_ % KrokCzasu == 0 && std::chrono::steady_clock::now() - poczatekInstrukcji_ >= CzasKawalka
                     : wKawalku_ % kawalek_ == 0)) {
        if (ponawiany_ < 0) nastepnyKawalek();
        else dalejPonawianego();
    }
    for (;;) {
        wiersz_ = wKawalku_ == 0 && kawalek_ > 0 ? krokPoZamek() : st_.krok();
        // A piece read again ends at its own last key.
        const bool zaKawalkiem = wiersz_ && ponawiany_ >= 0 && zaPonawianym();
        if (wiersz_ && !zaKawalkiem) {
            // The piece's first row of the statement that reads past the last piece's value of
            // the order's first column (the first piece's, or stage 0): the stamp read now,
            // under the same lock, is exactly the state in which it reads the values that are
            // this piece's alone. A row of that value the piece read before, in a statement of
            // its own, counts with the last piece (which ends with that value).
            if (stempelWKawalku_ && etap_ <= 0) {
                zmiana_ = najwyzszaZmiana();
                stempelWKawalku_ = false;
            }
            ++wKawalku_;
            if (kawalek_ > 0) zapamietajWiersz();
            return true;
        }
        // A statement's end lets the lock go at once; the walk goes on at the next stage, or
        // at its end back where a change may have reached what it read.
        st_.reset();
        wiersz_ = false;
        if ((zaKawalkiem || !nastepnyEtap()) && !wrocDoZmiany()) break;
    }
    // The walk's end: a step after it does not start again.
    koniec_ = true;
    return false;
}

// A statement's first step takes the read lock. Another terminal that commits every few
// milliseconds lets it go only for moments; with the connection's usual pauses (up to 64 ms)
// the walk would miss most of them and wait for many commits at every piece. While a writer
// waits to commit, no new read lock is given, so polling finely here does not hold it back.
bool Kursor::krokPoZamek() {
    constexpr int PauzaPrzejscia = 2;
    const int pauza = db_->najdluzszaPauza();
    db_->ustawNajdluzszaPauze(PauzaPrzejscia);
    try {
        const bool jest = st_.krok();
        db_->ustawNajdluzszaPauze(pauza);
        // The piece's time runs from here: the wait for the lock held nobody back.
        poczatekInstrukcji_ = std::chrono::steady_clock::now();
        return jest;
    } catch (...) {
        db_->ustawNajdluzszaPauze(pauza);
        throw;
    }
}

void Kursor::zapamietajWiersz() {
    // The first row's snapshot is the first piece's: the data version read there.
    if (przeczytane_++ == 0) wersja_ = wersjaDanych(*db_);
    if (!zapytanie_.odcisk) return;
    const auto wiersz = static_cast<quint64>(st_.liczba(static_cast<int>(pola_.size()) + klucze_));
    odcisk_ = wmieszaj(odcisk_, wiersz);
}

void Kursor::kluczWiersza() {
    const int pierwszy = static_cast<int>(pola_.size());
    klucz_.clear();
    for (int j = 0; j < klucze_; ++j) klucz_ << (st_.jestNull(pierwszy + j) ? QVariant() : st_.wartosc(pierwszy + j));
}

void Kursor::nastepnyKawalek() {
    kluczWiersza();
    // The highest stamp, read while the last piece still holds the lock (no wait for it):
    // what the next piece reads is at least that state.
    const qint64 zmiana = zapytanie_.zmiany.tabela.isEmpty() ? 0 : najwyzszaZmiana();
    st_.reset();   // the read lock is let go here
    punktPrzerwania("Kursor kawalek");
    if (!zapytanie_.zmiany.tabela.isEmpty()) {
        kawalki_.push_back({klucz_, zmiana_, zmianaPrzed_});
        zmiana_ = zmianaPrzed_ = zmiana;
        stempelWKawalku_ = true;
        if (nawrot_.poczatek) nawrot_.poczatek(static_cast<int>(kawalki_.size()));
    }
    przejdzDoEtapu(klucze_ - 1);
}

// The piece read again lets the lock go after its last row read and goes on from there: the
// stamp noted before it began is below every change made meanwhile, so such a change marks
// the piece again.
void Kursor::dalejPonawianego() {
    kluczWiersza();
    st_.reset();   // the read lock is let go here
    punktPrzerwania("Kursor ponownie dalej");
    przejdzDoEtapu(klucze_ - 1);
}

bool Kursor::nastepnyEtap() {
    if (etap_ <= 0) return false;   // the first piece, or stage 0, read to its end
    przejdzDoEtapu(etap_ - 1);
    return true;
}

void Kursor::przejdzDoEtapu(int etap) {
    if (etap_ >= 0 && !etapZNullem_) etapy_[static_cast<std::size_t>(etap_)] = std::move(st_);
    etap_ = etap;
    // A Null in the key's columns the stage compares: a statement of its own, for this piece.
    etapZNullem_ = false;
    for (int j = 0; j <= etap; ++j) etapZNullem_ = etapZNullem_ || !klucz_[j].isValid();
    st_ = etapZNullem_ ? db_->przygotuj(tekstEtapu(etap)) : std::move(etapy_[static_cast<std::size_t>(etap)]);
    zwiazKawalek(st_, etap_);
    ++instrukcji_;
    wKawalku_ = 0;
    poczatekInstrukcji_ = std::chrono::steady_clock::now();
}

qint64 Kursor::najwyzszaZmiana() const {
    if (zapytanie_.zmiany.tabela.isEmpty()) return 0;
    return db_->wartosc(QStringLiteral("SELECT IFNULL(max(Zmiana), 0) FROM %1").arg(zapytanie_.zmiany.tabela)).toLongLong();
}

namespace {

// The engine's order of two values: Null, then numbers, then text (its UTF-8 bytes), then blobs.
int porownajJakSilnik(const QVariant& a, const QVariant& b) {
    const auto rodzaj = [](const QVariant& v) {
        if (!v.isValid() || v.isNull()) return 0;
        switch (v.metaType().id()) {
        case QMetaType::QString: return 2;
        case QMetaType::QByteArray: return 3;
        default: return 1;
        }
    };
    const int ra = rodzaj(a), rb = rodzaj(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 0) return 0;
    if (ra == 1) {
        if (a.metaType().id() != QMetaType::Double && b.metaType().id() != QMetaType::Double) {
            const qint64 x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : x > y ? 1 : 0;
        }
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const QByteArray x = ra == 2 ? a.toString().toUtf8() : a.toByteArray(), y = rb == 2 ? b.toString().toUtf8() : b.toByteArray();
    const int c = std::memcmp(x.constData(), y.constData(), static_cast<std::size_t>(std::min(x.size(), y.size())));
    return c != 0 ? c : (x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0);
}

} // namespace

// Each stamp of the walk's group after the earliest piece began, against the pieces that may
// hold rows of its value: those from the one that starts at or below it to the one that
// ends at or above it. Such a piece read the rows of its first value (the last piece's last)
// after its first stamp, the others after its second; a stamp above that one is a change
// the piece may have read before it was made.
std::vector<int> Kursor::zmienione() const {
    const ZapytanieKursora::Zmiany& z = zapytanie_.zmiany;
    const int n = static_cast<int>(kawalki_.size());
    qint64 najnizsza = zmianaPrzed_;
    for (const Kawalek& k : kawalki_) najnizsza = std::min(najnizsza, k.przed);
    QString sql = QStringLiteral("SELECT %1, Zmiana FROM %2 WHERE %3 = ? AND Zmiana > ?").arg(z.klucz, z.tabela, z.grupa);
    if (z.od.isValid()) sql += QStringLiteral(" AND %1 >= ?").arg(z.klucz);
    if (z.do_.isValid()) sql += QStringLiteral(" AND %1 <= ?").arg(z.klucz);
    Zapytanie st = db_->przygotuj(sql);
    st.bind(1, z.wartosc);
    st.bindLiczba(2, najnizsza);
    int p = 2;
    for (const QVariant& v : {z.od, z.do_})
        if (v.isValid()) st.bind(++p, v);
    std::vector<bool> zmieniony(static_cast<std::size_t>(n) + 1, false);
    while (st.krok()) {
        const QVariant wartosc = st.jestNull(0) ? QVariant() : st.wartosc(0);
        const qint64 stempel = st.liczba(1);
        for (int j = 0; j <= n; ++j) {
            const int odPoczatku = j == 0 ? -1 : porownajJakSilnik(kawalki_[static_cast<std::size_t>(j - 1)].koniec[0], wartosc);
            if (odPoczatku > 0) break;   // this piece and those after it start above the value
            if (j < n && porownajJakSilnik(wartosc, kawalki_[static_cast<std::size_t>(j)].koniec[0]) > 0) continue;
            const qint64 zmiana = j == n ? (odPoczatku == 0 ? zmianaPrzed_ : zmiana_)
                                         : (odPoczatku == 0 ? kawalki_[static_cast<std::size_t>(j)].przed
                                                            : kawalki_[static_cast<std::size_t>(j)].zmiana);
            if (stempel > zmiana) zmieniony[static_cast<std::size_t>(j)] = true;
        }
    }
    std::vector<int> wynik;
    for (int j = 0; j <= n; ++j)
        if (zmieniony[static_cast<std::size_t>(j)]) wynik.push_back(j);
    return wynik;
}

// Whether the current row is past the last key of the piece read again.
bool Kursor::zaPonawianym() const {
    if (koniecPonawianego_.isEmpty()) return false;
    const int pierwszy = static_cast<int>(pola_.size());
    for (int j = 0; j < klucze_; ++j) {
        const QVariant v = st_.jestNull(pierwszy + j) ? QVariant() : st_.wartosc(pierwszy + j);
        const int c = porownajJakSilnik(v, koniecPonawianego_[j]);
        if (c != 0) return c > 0;
    }
    return false;
}

// Piece i (not the first) read again alone: from after the last key of the piece before it.
// The stamp is read before its first statement, so every change it may miss is above it.
void Kursor::ponow(int i) {
    const auto n = kawalki_.size();
    ponawiany_ = i;
    zmianaPonawianego_ = najwyzszaZmiana();
    nawrot_.odloz(i);
    punktPrzerwania("Kursor ponownie");
    klucz_ = kawalki_[static_cast<std::size_t>(i - 1)].koniec;
    koniecPonawianego_ = static_cast<std::size_t>(i) < n ? kawalki_[static_cast<std::size_t>(i)].koniec : QVariantList();
    stempelWKawalku_ = false;
    przejdzDoEtapu(klucze_ - 1);
}

// What was written taken back to before piece i, and the rows read on from there. Past the
// bound, or past the returns' time, the walk ends, not one moment.
bool Kursor::wrocDo(int i, bool poCzasie) {
    nawrot_.cofnij(i);
    if (nawroty_ >= nawrot_.razy || poCzasie) {
        przerwany_ = true;
        return false;
    }
    ++nawroty_;
    klucz_ = kawalki_[static_cast<std::size_t>(i - 1)].koniec;
    kawalki_.resize(static_cast<std::size_t>(i));
    zmiana_ = zmianaPrzed_ = najwyzszaZmiana();
    stempelWKawalku_ = true;
    przejdzDoEtapu(klucze_ - 1);
    return true;
}

// Whether the returns have taken their time (the first call notes the walk's first end).
bool Kursor::poCzasie() {
    const QDateTime teraz = clock().teraz();
    if (!koniecPierwszego_.isValid()) {
        koniecPierwszego_ = teraz;
        return false;
    }
    return koniecPierwszego_.msecsTo(teraz) > std::max(UstalanieMs, 2 * poczatekPrzejscia_.msecsTo(koniecPierwszego_));
}

bool Kursor::wrocDoZmiany() {
    if (!nawrot_.cofnij || zapytanie_.zmiany.tabela.isEmpty() || kawalki_.empty()) return false;
    // The time ends only a return still to come: a piece read again that stands, with nothing
    // changed since, ends the walk one moment however long its reading took.
    const bool poCzasie = this->poCzasie();
    if (ponawiany_ >= 0) {
        const int i = std::exchange(ponawiany_, -1);
        if (!nawrot_.zamien(i)) {
            doPonowienia_.clear();
            return wrocDo(i, poCzasie);
        }
        if (static_cast<std::size_t>(i) < kawalki_.size()) {
            Kawalek& k = kawalki_[static_cast<std::size_t>(i)];
            k.zmiana = k.przed = zmianaPonawianego_;
        } else {
            zmiana_ = zmianaPrzed_ = zmianaPonawianego_;
        }
        if (!doPonowienia_.empty()) {
            if (poCzasie) return przerwij();
            const int nastepny = doPonowienia_.back();
            doPonowienia_.pop_back();
            ponow(nastepny);
            return true;
        }
    }
    const std::vector<int> zmienione = this->zmienione();
    if (zmienione.empty() || zmienione.front() == 0) return false;
    if (poCzasie) return przerwij();
    if (nawrot_.odloz && rundy_ < nawrot_.rundy) {
        ++rundy_;
        doPonowienia_.assign(zmienione.rbegin(), zmienione.rend() - 1);
        ponow(zmienione.front());
        return true;
    }
    return wrocDo(zmienione.front());
}

// The returns end with the part not one moment (its replacements dropped with it).
bool Kursor::przerwij() {
    przerwany_ = true;
    return false;
}

bool Kursor::jednaChwila() const {
    if (!koniec_) bladRs(BladRs::NieprawidlowyArgument, QStringLiteral("Przejście nie doszło do końca."));
    if (kawalek_ == 0 || instrukcji_ <= 1) return true;
    if (!zapytanie_.zmiany.tabela.isEmpty()) return !przerwany_ && zmienione().empty();
    if (wersjaDanych(*db_) == wersja_) return true;
    if (!zapytanie_.odcisk) return false;   // nothing to compare a second reading with
    // Another connection wrote since the first piece: the walk once more, in pieces of the
    // same size and under the same bound, letting the database go as this one did. It
    // stands for one moment only when nobody wrote while it was read: else a change made
    // and undone in step with the pieces' borders could mix both readings alike, and the
    // rows are read once more in one statement, which is one moment (its digests only
    // folded, the lock held that long, and only when writes fell on the second reading).
    Kursor ponownie(*db_, zapytanie_, granica_, kawalek_);
    while (ponownie.krok()) {}
    if (ponownie.instrukcji_ > 1 && wersjaDanych(*db_) != ponownie.wersja_) {
        Kursor calosc(*db_, zapytanie_, granica_, std::numeric_limits<int>::max());
        while (calosc.krok()) {}
        return calosc.przeczytane_ == przeczytane_ && calosc.odcisk_ == odcisk_;
    }
    return ponownie.przeczytane_ == przeczytane_ && ponownie.odcisk_ == odcisk_;
}

int Kursor::indeksPola(const QString& nazwa) const {
    for (std::size_t c = 0; c < pola_.size(); ++c)
        if (QString::compare(pola_[c].nazwa, nazwa, Qt::CaseInsensitive) == 0) return static_cast<int>(c);
    return -1;
}

int Kursor::wymagajPole(const QString& nazwa) const {
    const int i = indeksPola(nazwa);
    if (i < 0) bladRs(BladRs::BrakPola, QStringLiteral("Brak pola \"%1\" w zapytaniu.").arg(nazwa));
    return i;
}

int Kursor::wymagaj(int i) const {
    if (i < 0 || i >= static_cast<int>(pola_.size()))
        bladRs(BladRs::BrakPola, QStringLiteral("Brak pola numer %1 w zapytaniu.").arg(i));
    if (!wiersz_) bladRs(BladRs::BrakBiezacegoWiersza, QStringLiteral("Zapytanie nie stoi na wierszu."));
    return i;
}

bool Kursor::jestNull(int i) const { return st_.jestNull(wymagaj(i)); }
QString Kursor::tekst(int i) const { return tekstKomorki(komorkaZapytania(st_, wymagaj(i))); }
void Kursor::dopiszTekst(int i, QString& t) const { dopiszTekstKomorki(t, komorkaZapytania(st_, wymagaj(i))); }
std::optional<QByteArrayView> Kursor::bajtyTekstu(int i) const { return bajtyTekstuKomorki(komorkaZapytania(st_, wymagaj(i))); }
qint64 Kursor::liczba(int i) const { return liczbaKomorki(komorkaZapytania(st_, wymagaj(i))); }
Kwota Kursor::kwota(int i) const {
    return kwotaKomorki(komorkaZapytania(st_, wymagaj(i)), pola_[static_cast<std::size_t>(i)].typ);
}
std::optional<qint64> Kursor::liczbaLubNull(int i) const {
    const Komorka k = komorkaZapytania(st_, wymagaj(i));
    if (k.klasa == kwNull) return std::nullopt;
    return liczbaKomorki(k);
}
std::optional<Kwota> Kursor::kwotaLubNull(int i) const {
    const Komorka k = komorkaZapytania(st_, wymagaj(i));
    if (k.klasa == kwNull) return std::nullopt;
    return kwotaKomorki(k, pola_[static_cast<std::size_t>(i)].typ);
}
QDate Kursor::data(int i) const { return dataKomorki(komorkaZapytania(st_, wymagaj(i))); }
QVariant Kursor::value(int i) const { return naVariant(komorkaZapytania(st_, wymagaj(i))); }

} // namespace klient::db
