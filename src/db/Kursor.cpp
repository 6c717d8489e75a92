#include "db/Kursor.h"

#include "db/PunktPrzerwania.h"
#include "db/RecordsetDane.h"

#include <QHash>

#include <sqlite3.h>

namespace klient::db {

namespace {

constexpr int KawalekDomyslny = 2000;
int kawalek = KawalekDomyslny;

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

// A row's values (every column: the caller's and the key) folded into `h`.
std::size_t odciskWiersza(const Zapytanie& st, int kolumny, std::size_t h) {
    for (int c = 0; c < kolumny; ++c) {
        const Zapytanie::Klasa k = st.klasa(c);
        h = qHash(static_cast<int>(k), h);
        switch (k) {
        case Zapytanie::Klasa::Liczba: h = qHash(st.liczba(c), h); break;
        case Zapytanie::Klasa::Rzeczywista: h = qHash(st.rzeczywista(c), h); break;
        case Zapytanie::Klasa::Tekst:
        case Zapytanie::Klasa::Blob: {
            const char* p = st.dane(c);
            h = qHash(QByteArrayView(p, st.bajty(c)), h);
            break;
        }
        default: break;
        }
    }
    return h;
}

} // namespace

int kawalekKursora() { return kawalek; }
void ustawKawalekKursora(int wiersze) { kawalek = wiersze > 0 ? wiersze : KawalekDomyslny; }

Kursor::Kursor(Polaczenie& db, const QString& sql, const QVariantList& parametry) : st_(db.przygotuj(sql)) {
    sprawdzParametry(st_, parametry.size());
    st_.bindAll(parametry);
    opiszPola(st_.liczbaKolumn());
}

Kursor::Kursor(Polaczenie& db, const ZapytanieKursora& z) : Kursor(db, z, najwyzszyLicznik(db, z)) {}

Kursor::Kursor(Polaczenie& db, const ZapytanieKursora& z, const Kursor& wzor) : Kursor(db, z, wzor.granica_) {}

Kursor::Kursor(Polaczenie& db, const ZapytanieKursora& z, qint64 granica)
    : db_(&db), parametry_(static_cast<int>(z.parametry.size())), klucze_(static_cast<int>(z.porzadek.size())),
      kawalek_(kawalekKursora()), granica_(granica), wartosci_(z.parametry) {
    if (z.porzadek.isEmpty()) bladRs(BladRs::NieprawidlowyArgument, QStringLiteral("Przejście bez porządku."));
    sprawdzPorzadek(db, z);
    // Parameters: the condition's (1..P), the bound (P+1), the piece (P+2), the key (P+3...).
    const QString porzadek = z.porzadek.join(QStringLiteral(", "));
    const QString wybor = QStringLiteral("SELECT %1, %2 FROM %3 WHERE ").arg(z.kolumny, porzadek, z.tabela);
    int wWarunku = 0;
    const QString warunek = numerowane(z.warunek, wWarunku);
    if (wWarunku != parametry_)
        bladRs(BladRs::NieprawidlowyArgument, QStringLiteral("Zapytanie ma %1 parametrów, podano %2.").arg(wWarunku).arg(parametry_));
    const QString warunki = (z.warunek.isEmpty() ? QString() : QStringLiteral("(%1) AND ").arg(warunek)) +
                            QStringLiteral("%1 <= ?%2").arg(z.porzadek.last()).arg(parametry_ + 1);
    const QString wPorzadku = QStringLiteral(" ORDER BY ") + porzadek;
    const QString koniec = wPorzadku + QStringLiteral(" LIMIT ?%1").arg(parametry_ + 2);
    const int klucz = parametry_ + 3;
    st_ = db.przygotuj(wybor + warunki + koniec);
    calosc_ = wybor + warunki + wPorzadku;
    // Stage j: the key's first j columns equal to the last key's, the next one greater. Its
    // terms are written before the condition: of two bounds of one column (the condition's
    // may be one), the engine takes the first written for the index's range. An equality
    // is marked as rare: else, with the condition's two bounds on the same column, the
    // engine takes those bounds for the index's range and sorts what they hold.
    etapy_.reserve(static_cast<std::size_t>(klucze_));
    for (int j = 0; j < klucze_; ++j) {
        QString etap;
        for (int i = 0; i < j; ++i)
            etap += QStringLiteral("likelihood(%1 = ?%2, 0.0001) AND ").arg(z.porzadek[i]).arg(klucz + i);
        etap += QStringLiteral("%1 > ?%2 AND ").arg(z.porzadek[j]).arg(klucz + j);
        etapy_.push_back(db.przygotuj(wybor + etap + warunki + koniec));
    }
    zwiazKawalek(st_, -1);
    instrukcji_ = 1;
    opiszPola(st_.liczbaKolumn() - klucze_);
}

void Kursor::zwiazKawalek(Zapytanie& st, int etap) {
    st.bindAll(wartosci_);
    st.bindLiczba(parametry_ + 1, granica_);
    st.bindLiczba(parametry_ + 2, kawalek_);
    for (int j = 0; j <= etap; ++j) st.bind(parametry_ + 3 + j, klucz_[j]);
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
    if (kawalek_ > 0 && wKawalku_ == kawalek_) nastepnyKawalek();
    for (;;) {
        wiersz_ = st_.krok();
        if (wiersz_) {
            ++wKawalku_;
            if (kawalek_ > 0) zapamietajWiersz();
            return true;
        }
        // A statement's end lets the lock go at once; the walk goes on at the next stage.
        st_.reset();
        if (!nastepnyEtap()) break;
    }
    // The walk's end: a step after it does not start again.
    koniec_ = true;
    return false;
}

void Kursor::zapamietajWiersz() {
    // The first row's snapshot is the first piece's: the data version read there.
    if (przeczytane_++ == 0) wersja_ = wersjaDanych(*db_);
    odcisk_ = odciskWiersza(st_, static_cast<int>(pola_.size()) + klucze_, odcisk_);
}

void Kursor::nastepnyKawalek() {
    const int pierwszy = static_cast<int>(pola_.size());
    klucz_.clear();
    for (int j = 0; j < klucze_; ++j) klucz_ << st_.wartosc(pierwszy + j);
    st_.reset();   // the read lock is let go here
    punktPrzerwania("Kursor kawalek");
    if (etap_ >= 0) etapy_[static_cast<std::size_t>(etap_)] = std::move(st_);
    etap_ = klucze_ - 1;
    st_ = std::move(etapy_[static_cast<std::size_t>(etap_)]);
    zwiazKawalek(st_, etap_);
    ++instrukcji_;
    wKawalku_ = 0;
}

bool Kursor::nastepnyEtap() {
    if (etap_ <= 0) return false;   // the first piece, or stage 0, read to its end
    etapy_[static_cast<std::size_t>(etap_)] = std::move(st_);
    --etap_;
    st_ = std::move(etapy_[static_cast<std::size_t>(etap_)]);
    zwiazKawalek(st_, etap_);
    ++instrukcji_;
    wKawalku_ = 0;
    return true;
}

bool Kursor::jednaChwila() const {
    if (!koniec_) bladRs(BladRs::NieprawidlowyArgument, QStringLiteral("Przejście nie doszło do końca."));
    if (kawalek_ == 0 || instrukcji_ <= 1 || wersjaDanych(*db_) == wersja_) return true;
    // Another connection wrote since the first piece: the walk's rows as they stand now,
    // in one statement, against those read.
    Zapytanie q = db_->przygotuj(calosc_);
    q.bindAll(wartosci_);
    q.bindLiczba(parametry_ + 1, granica_);
    const int kolumny = q.liczbaKolumn();
    qint64 wierszy = 0;
    std::size_t odcisk = 0;
    for (; q.krok(); ++wierszy) odcisk = odciskWiersza(q, kolumny, odcisk);
    return wierszy == przeczytane_ && odcisk == odcisk_;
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
