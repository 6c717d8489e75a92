#include "db/Kursor.h"

#include "db/PunktPrzerwania.h"
#include "db/RecordsetDane.h"

namespace klient::db {

namespace {

constexpr int KawalekDomyslny = 2000;
int kawalek = KawalekDomyslny;

void sprawdzParametry(const Zapytanie& st, qsizetype ile) {
    if (st.liczbaParametrow() != ile)
        bladRs(BladRs::NieprawidlowyArgument,
               QStringLiteral("Zapytanie ma %1 parametrów, podano %2.").arg(st.liczbaParametrow()).arg(ile));
}

// "k1 > ?a OR (k1 = ?a AND (k2 > ?b OR ...))": the row after the key bound from `numer` on.
QString poKluczu(const QStringList& porzadek, int i, int numer) {
    const QString p = QStringLiteral("?%1").arg(numer + i);
    const QString wiekszy = porzadek[i] + QStringLiteral(" > ") + p;
    if (i + 1 == porzadek.size()) return wiekszy;
    return QStringLiteral("(%1 OR (%2 = %3 AND %4))").arg(wiekszy, porzadek[i], p, poKluczu(porzadek, i + 1, numer));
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
    : parametry_(static_cast<int>(z.parametry.size())), klucze_(static_cast<int>(z.porzadek.size())),
      kawalek_(kawalekKursora()), granica_(granica), wartosci_(z.parametry) {
    if (z.porzadek.isEmpty()) bladRs(BladRs::NieprawidlowyArgument, QStringLiteral("Przejście bez porządku."));
    // Parameters: the condition's (1..P), the bound (P+1), the piece (P+2), the key (P+3...).
    const QString porzadek = z.porzadek.join(QStringLiteral(", "));
    const QString wybor = QStringLiteral("SELECT %1, %2 FROM %3 WHERE ").arg(z.kolumny, porzadek, z.tabela);
    int wWarunku = 0;
    const QString warunek = numerowane(z.warunek, wWarunku);
    if (wWarunku != parametry_)
        bladRs(BladRs::NieprawidlowyArgument, QStringLiteral("Zapytanie ma %1 parametrów, podano %2.").arg(wWarunku).arg(parametry_));
    const QString warunki = (z.warunek.isEmpty() ? QString() : QStringLiteral("(%1) AND ").arg(warunek)) +
                            QStringLiteral("%1 <= ?%2").arg(z.porzadek.last()).arg(parametry_ + 1);
    const QString koniec = QStringLiteral(" ORDER BY %1 LIMIT ?%2").arg(porzadek).arg(parametry_ + 2);
    const int klucz = parametry_ + 3;
    st_ = db.przygotuj(wybor + warunki + koniec);
    // The later pieces bound the key's first column from below first: of two lower bounds
    // of one column (the condition's may be one), the engine takes the first written for
    // the index's range, and only this one makes a piece start where the last one ended
    // instead of stepping over every row read before it.
    dalej_ = db.przygotuj(wybor + QStringLiteral("%1 >= ?%2 AND ").arg(z.porzadek.first()).arg(klucz) + warunki +
                          QStringLiteral(" AND ") + poKluczu(z.porzadek, 0, klucz) + koniec);
    st_.bindAll(wartosci_);
    st_.bindLiczba(parametry_ + 1, granica_);
    st_.bindLiczba(parametry_ + 2, kawalek_);
    opiszPola(st_.liczbaKolumn() - klucze_);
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
    wiersz_ = st_.krok();
    if (wiersz_) {
        ++wKawalku_;
    } else {
        // The walk's end lets the lock go at once, and a step after it does not start again.
        koniec_ = true;
        st_.reset();
    }
    return wiersz_;
}

void Kursor::nastepnyKawalek() {
    const int pierwszy = static_cast<int>(pola_.size());
    QVariantList klucz;
    klucz.reserve(klucze_);
    for (int j = 0; j < klucze_; ++j) klucz << st_.wartosc(pierwszy + j);
    st_.reset();   // the read lock is let go here
    if (dalej_.uchwyt()) st_ = std::move(dalej_);
    punktPrzerwania("Kursor kawalek");
    st_.bindAll(wartosci_);
    st_.bindLiczba(parametry_ + 1, granica_);
    st_.bindLiczba(parametry_ + 2, kawalek_);
    for (int j = 0; j < klucze_; ++j) st_.bind(parametry_ + 3 + j, klucz[j]);
    wKawalku_ = 0;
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
