/*
 * Builds the SQL text of the transfer list and its bound values from an opening query, an optional
 * package, filter slots, a header sort and a grouping column. Each setter stores its part and
 * calls przebuduj, which composes text and values afresh, so the order of the changes does not
 * matter. Nothing is read until uruchom hands both to the command `datPrzelewy` and opens it
 * again. OdswiezListe does that while keeping the current transfer, and NaNajnowszym moves to the
 * highest number.
 */
#include "transfers/ZapytanieListy.h"

#include "common/base/Globalne.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"

namespace klient::przelewy {

namespace {

// A LIKE pattern that finds `tekst` anywhere, with the pattern characters of the text
// taken literally (the condition says ESCAPE '\').
QString wzorzecZawiera(const QString& tekst) {
    // The text 5%_a becomes %5\%\_a%. The backslash is escaped as well, since it is the escape
    // character itself.
    QString w;
    w.reserve(tekst.size() + 2);
    w += QLatin1Char('%');
    for (const QChar c : tekst) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) w += QLatin1Char('\\');
        w += c;
    }
    w += QLatin1Char('%');
    return w;
}

// Both ends count. Cutting to ten characters lets "2024-05-31 14:20" match a range ending on 31
// May; the whole text would sort after that day.
Warunek zakresDat(const QString& kolumna, const QDate& od, const QDate& do_) {
    // Dates are stored as "yyyy-MM-dd" (with a time after it in old rows): the day part counts.
    return {QStringLiteral("substr(%1, 1, 10) BETWEEN ? AND ?").arg(kolumna), {od, do_}};
}

} // namespace

Warunek WarunekKontrahenta(const QString& n) { return {QStringLiteral("Nazwa_odbiorcy_1 = ?"), {n}}; }
Warunek WarunekRachunkuKontrahenta(const QString& r) { return {QStringLiteral("Rachunek_odbiorcy = ?"), {r}}; }
Warunek WarunekRachunkuNadawcy(const QString& r) { return {QStringLiteral("Rachunek_nadawcy = ?"), {r}}; }
Warunek WarunekDatyWyslania(const QDate& od, const QDate& do_) { return zakresDat(QStringLiteral("Data_wyslania"), od, do_); }
Warunek WarunekDatyPrzygotowania(const QDate& od, const QDate& do_) {
    return zakresDat(QStringLiteral("Data_przygotowania"), od, do_);
}
Warunek WarunekZaznaczonych() { return {QStringLiteral("Wyslij = 1"), {}}; }
Warunek WarunekTekstuTytulu(const QString& t) {
    return {QStringLiteral("Tytul_1 LIKE ? ESCAPE '\\'"), {wzorzecZawiera(t)}};
}
// The amount is compared as a whole number of the units that `jednostki` gives, not as a decimal
// text.
Warunek WarunekKwoty(Kwota k) { return {QStringLiteral("Kwota = ?"), {static_cast<qint64>(k.jednostki())}}; }
Warunek WarunekRodzaju(QChar zus) { return {QStringLiteral("Zus = ?"), {QString(zus)}}; }
Warunek WarunekTranszy() { return {QStringLiteral("Paczka = 1"), {}}; }
Warunek WarunekPaczki(qint64 n) { return {QStringLiteral("NumerPaczki = ?"), {n}}; }
Warunek WarunekOperatora(qint64 n) { return {QStringLiteral("Operator = ?"), {n}}; }
Warunek WarunekBanku(qint64 n) { return {QStringLiteral("Bank_odbiorca = ?"), {n}}; }
Warunek WarunekAutoryzacji(const QString& w) {
    return {QStringLiteral("Autoryzacje LIKE ? ESCAPE '\\'"), {wzorzecZawiera(w)}};
}

// Columns 3 and 4 share the order by recipient name. An empty result marks a column that cannot be
// sorted.
QString PorzadekKolumny(int kolumna, bool naDatePlanowana) {
    switch (kolumna) {
    case 0: return QStringLiteral("ORDER BY wyslij ");
    case 1: return naDatePlanowana ? QStringLiteral("ORDER BY data_wyslania") : QStringLiteral("ORDER BY Data_dotarcia");
    case 2: return QStringLiteral("ORDER BY autoryzacje ");
    case 3:
    case 4: return QStringLiteral("ORDER BY Nazwa_odbiorcy_1 ");
    case 5: return QStringLiteral("ORDER BY kwota ");
    case 6: return QStringLiteral("ORDER BY waluta ");
    case 7: return QStringLiteral("ORDER BY NumerPaczki ");
    default: return QString();
    }
}

ZapytanieListy::ZapytanieListy(QString select, QString warunek, QString porzadek, QVariantList parametry,
                               bool naDatePlanowana)
    : select_(std::move(select)), warunekBazowy_(std::move(warunek)), porzadek_(std::move(porzadek)),
      parametryBazowe_(std::move(parametry)), naDatePlanowana_(naDatePlanowana) {
    // As opened: the three parts joined by blanks, without any filter.
    tekst_ = select_ + QLatin1Char(' ') + warunekBazowy_ + QLatin1Char(' ') + porzadek_;
    // przebuduj is not called here, so the opening text stays free of the conditions it adds.
    parametry_ = parametryBazowe_;
}

// The texts are copied, so later changes to the globals do not reach this query.
ZapytanieListy ZapytanieListy::zGlobalnych() {
    const Globalne& g = G();
    return ZapytanieListy(g.ZapytanieListy, g.WarunekListy, g.PorzadekListy, g.ParametryListy,
                          g.ListaDoWyslania || g.DataPlanowania);
}

bool ZapytanieListy::maFiltr() const {
    for (const Warunek& w : filtry_)
        if (!w.pusty()) return true;
    return false;
}

void ZapytanieListy::ustawFiltr(int slot, Warunek w) {
    // A slot outside the range is ignored, and the query and its order stay as they were.
    if (slot <= filtr::Brak || slot >= filtr::Liczba) return;
    filtry_.at(slot) = std::move(w);
    porzadekNaglowka_.clear();   // a filter change returns to the opening order
    przebuduj();
}

void ZapytanieListy::wyczyscFiltry(bool zostawOperatora) {
    for (int i = 0; i < filtr::Liczba; ++i)
        if (!(zostawOperatora && i == filtr::Operator)) filtry_.at(i) = {};
    porzadekNaglowka_.clear();
    przebuduj();
}

bool ZapytanieListy::sortuj(int kolumna) {
    QString porzadek = PorzadekKolumny(kolumna, naDatePlanowana_);
    if (porzadek.isEmpty()) return false;
    // Shifted by one so that column 0 can carry a sign too. Column 5 is held as 6 for ascending; a
    // second press makes it -6, descending, and a third 6 again. Another column starts ascending.
    const int b = kolumna + 1;
    if (kolumnaSortowania_ <= 0) kolumnaSortowania_ = b;
    else kolumnaSortowania_ = kolumnaSortowania_ == b ? -b : b;
    if (kolumnaSortowania_ < 0) porzadek += QStringLiteral(" DESC");
    // The transfer number settles ties, ascending even when the column itself is descending.
    porzadekNaglowka_ = porzadek + QStringLiteral(" , Numer_przelewu");
    przebuduj();
    return true;
}

void ZapytanieListy::ustawGrupowanie(bool wlaczone) {
    grupowanie_ = wlaczone ? QStringLiteral("rachunek_nadawcy") : QString();
    przebuduj();
}

void ZapytanieListy::ustawPaczke(qint64 numerPaczki) {
    paczka_ = numerPaczki;
    przebuduj();
}

QString ZapytanieListy::porzadekWMocy() const {
    QString p = porzadekNaglowka_.isEmpty() ? porzadek_ : porzadekNaglowka_;
    // Grouping goes in front of the order in force: "ORDER BY kwota " becomes "ORDER BY
    // rachunek_nadawcy, kwota ". With an empty order there is nothing to replace, and grouping has
    // no effect.
    if (!grupowanie_.isEmpty()) p.replace(QStringLiteral("ORDER BY"), QStringLiteral("ORDER BY ") + grupowanie_ + QStringLiteral(", "));
    return p;
}

void ZapytanieListy::przebuduj() {
    QString warunek = warunekBazowy_;
    QVariantList wartosci = parametryBazowe_;
    // Zero stands for no package. The values must be added in the order of their question marks:
    // opening condition, package, filters.
    if (paczka_ != 0) {
        warunek += QStringLiteral(" AND NumerPaczki = ?");
        wartosci << paczka_;
    }
    // Starting from 1 keeps the condition valid without any filter, and every filter can be joined
    // with "and".
    QString f = QStringLiteral("1");
    for (const Warunek& w : filtry_) {
        if (w.pusty()) continue;
        f += QStringLiteral(" and (") + w.tekst + QLatin1Char(')');
        wartosci += w.wartosci;
    }
    const QString trim = warunek.trimmed();
    QString calosc;
    if (trim.isEmpty()) {
        calosc = select_ + QStringLiteral(" where ") + f;
    } else {
        // With an empty opening condition and a package, the text begins with AND, so "WHERE 1 "
        // is put before it.
        if (trim.startsWith(QLatin1String("AND "), Qt::CaseInsensitive)) warunek.prepend(QStringLiteral("WHERE 1 "));
        calosc = select_ + QLatin1Char(' ') + warunek + QStringLiteral(" AND ") + f;
    }
    tekst_ = calosc + QLatin1Char(' ') + porzadekWMocy();
    parametry_ = wartosci;
}

void ZapytanieListy::uruchom() const {
    db::EnvTQ& env = db::Env();
    db::Recordset& rs = env.rsdatPrzelewy();
    if (rs.otwarty()) rs.Close();
    env.ustawTekstPolecenia(QStringLiteral("datPrzelewy"), tekst_, parametry_);
    env.datPrzelewy();
}

qint64 OdswiezListe(const ZapytanieListy& z) {
    db::Recordset& rs = db::Env().rsdatPrzelewy();
    qint64 numer = 0;
    // The number must be read before uruchom, which closes the set and loses its position.
    if (rs.otwarty() && !rs.Bof() && !rs.Eof()) numer = rs.liczba(QStringLiteral("Numer_przelewu"));
    z.uruchom();
    if (rs.RecordCount() == 0) return 0;
    rs.MoveFirst();
    // When the transfer is no longer listed, or there was no current row, the last row becomes
    // current. The number returned is that of the row reached.
    if (!rs.Find(QStringLiteral("Numer_przelewu = ?"), {numer})) rs.MoveLast();
    return rs.liczba(QStringLiteral("Numer_przelewu"));
}

void NaNajnowszym(db::Recordset& rs) {
    if (!rs.otwarty() || rs.RecordCount() == 0) return;
    rs.MoveFirst();
    qint64 najwiekszy = rs.liczba(QStringLiteral("Numer_przelewu"));
    db::Zakladka najnowszy = rs.Bookmark();
    // The list may be in any order, so every row is read: for 12, 40, 31 the bookmark stays on 40.
    for (rs.MoveNext(); !rs.Eof(); rs.MoveNext())
        if (const qint64 n = rs.liczba(QStringLiteral("Numer_przelewu")); n > najwiekszy) {
            najwiekszy = n;
            najnowszy = rs.Bookmark();
        }
    // The loop ends behind the last row, so the position has to be set back.
    rs.setBookmark(najnowszy);
}

} // namespace klient::przelewy
