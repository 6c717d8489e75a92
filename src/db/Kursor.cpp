#include "db/Kursor.h"

#include "db/RecordsetDane.h"

namespace klient::db {

Kursor::Kursor(Polaczenie& db, const QString& sql, const QVariantList& parametry) : st_(db.przygotuj(sql)) {
    if (st_.liczbaParametrow() != parametry.size())
        bladRs(BladRs::NieprawidlowyArgument,
               QStringLiteral("Zapytanie ma %1 parametrów, podano %2.").arg(st_.liczbaParametrow()).arg(parametry.size()));
    st_.bindAll(parametry);
    const int n = st_.liczbaKolumn();
    pola_.resize(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c) {
        OpisPola& p = pola_[static_cast<std::size_t>(c)];
        p.nazwa = st_.nazwaKolumny(c);
        p.typDeklarowany = st_.typKolumny(c);
        rozpoznajTyp(p);
    }
}

bool Kursor::krok() {
    wiersz_ = st_.krok();
    return wiersz_;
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
qint64 Kursor::liczba(int i) const { return liczbaKomorki(komorkaZapytania(st_, wymagaj(i))); }
Kwota Kursor::kwota(int i) const {
    return kwotaKomorki(komorkaZapytania(st_, wymagaj(i)), pola_[static_cast<std::size_t>(i)].typ);
}
QDate Kursor::data(int i) const { return dataKomorki(komorkaZapytania(st_, wymagaj(i))); }
QVariant Kursor::value(int i) const { return naVariant(komorkaZapytania(st_, wymagaj(i))); }

} // namespace klient::db
