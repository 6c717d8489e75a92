/*
 * Loads the whole result of a query into memory and manages the life of that snapshot. zaladuj()
 * runs the SELECT, where possible with the base table's rowid added by dodajKlucz(), describes the
 * fields, copies the rows and only then puts the finished data in dane_. ustawFiltrPoOtwarciu()
 * follows it, applies the filter still held and goes to the first row; Open() and Requery() both
 * run the two in this order. Close() drops the data with the views and conditions derived from it,
 * and closes the child sets.
 */
#include "db/Recordset.h"

#include "common/base/Bledy.h"
#include "db/Kryterium.h"
#include "db/Polaczenie.h"
#include "db/RecordsetDane.h"
#include "db/RecordsetSql.h"

#include <QRegularExpression>

namespace klient::db {

// --- Declared types -------------------------------------------------------------

void rozpoznajTyp(OpisPola& p) {
    const QString t = p.typDeklarowany.trimmed().toUpper();
    // Splits a type into name and length: VARCHAR(35) gives VARCHAR and 35, DECIMAL(10,2) gives
    // DECIMAL and 10 with the scale ignored. Text that does not fit the pattern is kept whole as
    // the name, with length 0.
    static const QRegularExpression zRozmiarem(QStringLiteral("^([A-Z ]+?)\\s*\\(\\s*(\\d+)\\s*(?:,\\s*\\d+\\s*)?\\)$"));
    QString nazwa = t;
    int rozmiar = 0;
    const auto m = zRozmiarem.match(t);
    if (m.hasMatch()) {
        nazwa = m.captured(1).trimmed();
        rozmiar = m.captured(2).toInt();
    }
    // Only the text branches below store a length, so a DECIMAL(10,2) field keeps 0.
    p.rozmiar = 0;
    // The first matching branch wins. Integers are recognised by containing INT, which takes in
    // BIGINT and SMALLINT, and a name that matches nothing becomes Inny.
    if (nazwa.isEmpty()) p.typ = TypPola::Inny;
    else if (nazwa == QLatin1String("CHAR") || nazwa == QLatin1String("CHARACTER") || nazwa == QLatin1String("NCHAR")) {
        p.typ = rozmiar > 0 ? TypPola::Znaki : TypPola::Tekst;
        p.rozmiar = rozmiar;
    } else if (nazwa == QLatin1String("TEXT") || nazwa == QLatin1String("VARCHAR") || nazwa == QLatin1String("NVARCHAR") ||
               nazwa == QLatin1String("VARYING CHARACTER")) {
        // A length decides between the two kinds of text: TEXT(50) is Tekst with size 50, plain
        // TEXT is DlugiTekst with size 0.
        p.typ = rozmiar > 0 ? TypPola::Tekst : TypPola::DlugiTekst;
        p.rozmiar = rozmiar;
    } else if (nazwa == QLatin1String("LONGTEXT") || nazwa == QLatin1String("MEMO") || nazwa == QLatin1String("CLOB"))
        p.typ = TypPola::DlugiTekst;
    else if (nazwa == QLatin1String("CURRENCY") || nazwa == QLatin1String("MONEY"))
        p.typ = TypPola::Kwota;
    else if (nazwa == QLatin1String("BOOLEAN") || nazwa == QLatin1String("BIT") || nazwa == QLatin1String("YESNO") ||
             nazwa == QLatin1String("LOGICAL"))
        p.typ = TypPola::TakNie;
    else if (nazwa == QLatin1String("DATETIME") || nazwa == QLatin1String("DATE") || nazwa == QLatin1String("TIMESTAMP"))
        p.typ = TypPola::Data;
    else if (nazwa.contains(QLatin1String("INT")) || nazwa == QLatin1String("LONG") || nazwa == QLatin1String("BYTE") ||
             nazwa == QLatin1String("COUNTER") || nazwa == QLatin1String("AUTOINCREMENT"))
        p.typ = TypPola::Calkowita;
    else if (nazwa == QLatin1String("FLOAT") || nazwa == QLatin1String("DOUBLE") || nazwa == QLatin1String("REAL") ||
             nazwa == QLatin1String("SINGLE") || nazwa == QLatin1String("NUMERIC") || nazwa == QLatin1String("DECIMAL") ||
             nazwa == QLatin1String("DOUBLE PRECISION"))
        p.typ = TypPola::Rzeczywista;
    else if (nazwa == QLatin1String("BLOB") || nazwa == QLatin1String("LONGBINARY") || nazwa == QLatin1String("BINARY") ||
             nazwa == QLatin1String("VARBINARY") || nazwa == QLatin1String("IMAGE"))
        p.typ = TypPola::Binarne;
    else
        p.typ = TypPola::Inny;
}

void Recordset::Open(Polaczenie& db, const QString& sql, const QVariantList& parametry, bool tylkoDoOdczytu) {
    if (dane_)
        bladRs(BladRs::ObiektOtwarty, QStringLiteral("Zbiór rekordów %1 jest już otwarty.").arg(nazwa_));
    // Only the connection's address is kept, and Requery() uses it again, so the connection must
    // outlive its use by the set. If loading throws, dane_ stays null and Open() may be called
    // again.
    db_ = &db;
    sql_ = sql;
    parametry_ = parametry;
    tylkoDoOdczytuZadane_ = tylkoDoOdczytu;
    zaladuj();
    ustawFiltrPoOtwarciu();
}

void Recordset::zaladuj() {
    if (!db_ || !db_->otwarta()) bladRs(BladRs::ObiektZamkniety, QStringLiteral("Połączenie z bazą jest zamknięte."));
    ZapytanieZKluczem z;
    z.sql = sql_;
    if (!tylkoDoOdczytuZadane_) z = dodajKlucz(sql_);

    Zapytanie st;
    try {
        st = db_->przygotuj(z.sql);
    } catch (const BladBazy&) {
        // Without an added key the text that failed is the caller's own, so the error goes on.
        // With one, the original text gets a second try, and an error there reaches the caller.
        if (!z.zKluczem) throw;
        // No rowid here (a view, a table without rowid): the set is read-only.
        z = ZapytanieZKluczem{sql_, QString(), false};
        st = db_->przygotuj(z.sql);
    }

    const int liczbaMiejsc = st.liczbaParametrow();
    if (liczbaMiejsc != parametry_.size())
        bladRs(BladRs::NieprawidlowyArgument,
               QStringLiteral("Zapytanie %1 ma %2 parametrów, podano %3.").arg(nazwa_).arg(liczbaMiejsc).arg(parametry_.size()));
    st.bindAll(parametry_);

    auto d = std::make_shared<DaneRs>();
    const int kolumny = st.liczbaKolumn();
    // The key takes query column 0, so field c is read from query column c + 1; without a key the
    // numbers agree.
    const int pierwsza = z.zKluczem ? 1 : 0;
    QString tabela;
    if (z.zKluczem) {
        // The base table as the database names it.
        tabela = st.tabelaKolumny(0);
        if (tabela.isEmpty()) tabela = z.tabela;
    }
    d->tabela = tabela;
    d->tylkoDoOdczytu = tylkoDoOdczytuZadane_ || !z.zKluczem;
    for (int c = pierwsza; c < kolumny; ++c) {
        OpisPola p;
        p.nazwa = st.nazwaKolumny(c);
        p.tabela = st.tabelaKolumny(c);
        p.kolumna = st.zrodloKolumny(c);
        p.typDeklarowany = st.typKolumny(c);
        rozpoznajTyp(p);
        // A field can be written only when it comes straight from a column of the base table.
        // Expressions have no source column, and columns of joined tables belong to another table
        // than the rowid.
        p.tylkoDoOdczytu = d->tylkoDoOdczytu || p.kolumna.isEmpty() ||
                           QString::compare(p.tabela, tabela, Qt::CaseInsensitive) != 0;
        d->pola.push_back(std::move(p));
    }
    d->nazwy.zbuduj(d->pola);

    const int n = d->liczbaPol();
    std::vector<Komorka> k(static_cast<std::size_t>(n));
    while (st.krok()) {
        Wiersz w;
        if (z.zKluczem) w.rowid = st.liczba(0);
        for (int c = 0; c < n; ++c) k[static_cast<std::size_t>(c)] = komorkaZapytania(st, c + pierwsza);
        std::size_t rozmiar = 0;
        w.dane = zakodujWiersz(d->bloki, k.data(), n, &rozmiar);
        d->bajty += rozmiar;
        d->wiersze.push_back(std::move(w));
    }
    d->zmiana(true);
    // Assigned only once all rows are read, so an error while loading never leaves a half-filled
    // set behind.
    dane_ = std::move(d);
    miejsce_ = Miejsce::BOF;
    biezacy_ = -1;
    przedDodaniem_ = -1;
    wersjaWidoku_ = ~0ull;
    // -2 equals neither a row's slot nor the -1 for no row, so the next Rozdzial() call has to
    // narrow the child again.
    for (auto& r : rozdzialy_) r->rodzic = -2;
    zmienioneWlasne();
}

void Recordset::ustawFiltrPoOtwarciu() {
    // The filter's text and values outlive Close(), so a set opened again is filtered by them; the
    // old condition and its matches belong to the earlier rows and go first.
    warunekFiltra_.reset();
    pasujace_.clear();
    if (!filtr_.isEmpty()) {
        try {
            zastosujFiltr(filtr_, wartosciFiltra_);
        } catch (...) {
            // A filter that this query's rows cannot take: the set is not opened with it.
            dane_.reset();
            // Cleared as well, so that the next opening does not fail on the same filter.
            filtr_.clear();
            wartosciFiltra_.clear();
            throw;
        }
    }
    zmienioneWlasne();
    naIndeks(0);
}

void Recordset::Close() {
    // The children are closed but stay attached, since the links in rozdzialy_ are kept.
    for (auto& r : rozdzialy_)
        if (r->dziecko->otwarty()) r->dziecko->Close();
    dane_.reset();
    widok_.clear();
    widok_.shrink_to_fit();
    pasujace_.clear();
    pasujace_.shrink_to_fit();
    warunekFiltra_.reset();
    miejsce_ = Miejsce::BOF;
    biezacy_ = -1;
    przedDodaniem_ = -1;
    wersjaWidoku_ = ~0ull;
    ostatnieKryterium_.reset();
    ostatniFind_.clear();
    zmienioneWlasne();
}

void Recordset::Requery() {
    wymagajOtwarty();
    // The old rows are held until the new ones are in place. After a successful reload they are
    // released, and changes not yet written go with them.
    auto stare = std::move(dane_);
    try {
        zaladuj();
        ustawFiltrPoOtwarciu();
    } catch (...) {
        // dane_ is null when loading or filtering failed, so the old rows are put back and the set
        // remains open.
        if (!dane_) dane_ = std::move(stare);
        throw;
    }
    ostatnieKryterium_.reset();
    ostatniFind_.clear();
    for (auto& r : rozdzialy_)
        if (r->dziecko->otwarty()) r->dziecko->Requery();
}


} // namespace klient::db
