/*
 * Builds and alters SQLite tables from column descriptions: a Kolumna is turned into SQL by
 * definicja(), and kolumnyTabeli reads a live table back into the same form. Changes SQLite's
 * ALTER TABLE cannot make here, such as adding a counter, go through przebudujTabele, which
 * creates a new table, copies the rows and takes over the old name. Functions altering an existing
 * table first resolve its stored spelling with nazwaTabeli, because later lookups in the system
 * tables compare names exactly. Schema errors found here are thrown through blad before the table
 * is touched.
 */
#include "db/Schemat.h"

#include "common/base/Bledy.h"

#include <algorithm>

namespace klient::db {

namespace {

constexpr long BladSql = 1;   // SQLITE_ERROR, as the engine reports a bad statement

Kolumna kolumna(const QString& nazwa, const QString& typ, bool wymagana = false) {
    Kolumna k;
    k.nazwa = nazwa;
    k.typ = typ;
    k.wymagana = wymagana;
    return k;
}

[[noreturn]] void blad(const QString& opis) { throw BladBazy(BladSql, opis, QStringLiteral("SQLite")); }

QString listaKolumn(const QStringList& nazwy) {
    QStringList c;
    for (const QString& n : nazwy) c << cytuj(n);
    return c.join(QStringLiteral(", "));
}

// Ignores case, as SQLite does for column names; -1 means the column is absent.
int indeksKolumny(const QList<Kolumna>& kolumny, const QString& nazwa) {
    for (int i = 0; i < kolumny.size(); ++i)
        if (kolumny[i].nazwa.compare(nazwa, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

struct Indeks {
    QString nazwa;
    QString sql;
    QStringList kolumny;
};

// `tabela` must have its stored spelling, since tbl_name is compared exactly. Indexes without SQL
// text are the ones SQLite makes itself for constraints; they are skipped because they cannot be
// created by a statement and come back with the table.
QList<Indeks> indeksyTabeli(const Polaczenie& p, const QString& tabela) {
    QList<Indeks> wynik;
    Zapytanie z = p.przygotuj(QStringLiteral(
        "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL ORDER BY rowid"));
    z.bind(1, tabela);
    while (z.krok()) wynik.append({z.tekst(0), z.tekst(1), {}});
    for (Indeks& i : wynik) {
        Zapytanie k = p.przygotuj(QStringLiteral("PRAGMA index_info(") + cytuj(i.nazwa) + QLatin1Char(')'));
        while (k.krok()) i.kolumny << k.tekst(2);
    }
    return wynik;
}

} // namespace

namespace typ {
QString tekst(int n) { return QStringLiteral("TEXT(%1)").arg(n); }
QString znaki(int n) { return QStringLiteral("CHAR(%1)").arg(n); }
} // namespace typ

bool Kolumna::tekstowa() const {
    return typ.startsWith(QLatin1String("TEXT")) || typ.startsWith(QLatin1String("CHAR")) || typ == QLatin1String(typ::Memo);
}

// Length of a fixed-width column, 0 for other types: for "CHAR(26)", 8 characters long, mid(5, 2)
// gives "26".
int Kolumna::stalaDlugosc() const {
    if (!typ.startsWith(QLatin1String("CHAR(")) || !typ.endsWith(QLatin1Char(')'))) return 0;
    return typ.mid(5, typ.size() - 6).toInt();
}

// The text collation is derived from the type, not stored in Kolumna, so a column read back by
// kolumnyTabeli gets it again on a rebuild. PL is not built into SQLite: the connection must have
// it registered before such columns are compared or indexed.
QString Kolumna::definicja() const {
    QString d = cytuj(nazwa) + QLatin1Char(' ') + typ;
    if (wymagana) d += QStringLiteral(" NOT NULL");
    if (licznik) d += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
    if (!domyslna.isEmpty()) d += QStringLiteral(" DEFAULT ") + domyslna;
    if (tekstowa()) d += QStringLiteral(" COLLATE PL");
    return d;
}

Kolumna licznik(const QString& nazwa, bool wymagana) {
    Kolumna k = kolumna(nazwa, QLatin1String(typ::Calkowita), wymagana);
    k.licznik = true;
    return k;
}

namespace kol {
Kolumna tekst(const QString& n, int dl, bool wym) { return kolumna(n, typ::tekst(dl), wym); }
Kolumna znaki(const QString& n, int dl) { return kolumna(n, typ::znaki(dl)); }
Kolumna memo(const QString& n) { return kolumna(n, QLatin1String(typ::Memo)); }
Kolumna kwota(const QString& n, bool wym) { return kolumna(n, QLatin1String(typ::Kwota), wym); }
Kolumna calk(const QString& n, bool wym) { return kolumna(n, QLatin1String(typ::Calkowita), wym); }
Kolumna podw(const QString& n, bool wym) { return kolumna(n, QLatin1String(typ::Podwojna), wym); }
Kolumna data(const QString& n, bool wym) { return kolumna(n, QLatin1String(typ::Data), wym); }
Kolumna takNie(const QString& n, bool wym) { return kolumna(n, QLatin1String(typ::TakNie), wym); }
// Both ends are included: prefix "Opis" with 1 and 3 gives Opis1, Opis2, Opis3. When `od` exceeds
// `doN` the list is empty.
QList<Kolumna> tekstSeria(const QString& prefiks, int od, int doN, int dl, bool wym) {
    QList<Kolumna> k;
    for (int i = od; i <= doN; ++i) k << tekst(prefiks + QString::number(i), dl, wym);
    return k;
}
} // namespace kol

// An inner quote is doubled, so a"b becomes "a""b" and cannot end the identifier early.
QString cytuj(const QString& nazwa) {
    QString n = nazwa;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// SQLite index names are unique across the whole database, not per table, so the table name goes
// in front: Banki and Numer give Banki_Numer.
QString nazwaIndeksu(const QString& tabela, const QString& nazwa) { return tabela + QLatin1Char('_') + nazwa; }

// Finds the table regardless of ASCII case and returns the name as stored; throws when there is
// none.
QString nazwaTabeli(const Polaczenie& p, const QString& tabela) {
    const QVariant n = p.wartosc(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {tabela});
    if (!n.isValid()) blad(QStringLiteral("no such table: ") + tabela);
    return n.toString();
}

QList<Kolumna> kolumnyTabeli(const Polaczenie& p, const QString& tabela) {
    QList<Kolumna> wynik;
    Zapytanie z = p.przygotuj(QStringLiteral("PRAGMA table_info(") + cytuj(tabela) + QLatin1Char(')'));
    while (z.krok()) {
        Kolumna k;
        k.nazwa = z.tekst(1);
        k.typ = z.tekst(2);
        k.wymagana = z.liczba(3) != 0;
        // SQLite reports the default as SQL text, quotes included, so definicja() can write it
        // back unchanged. Null becomes an empty string, which means no DEFAULT clause.
        k.domyslna = z.jestNull(4) ? QString() : z.tekst(4);
        k.licznik = z.liczba(5) != 0;   // the only primary keys of the schema are its counters
        wynik.append(k);
    }
    return wynik;
}

void utworzTabele(Polaczenie& p, const QString& tabela, const QList<Kolumna>& kolumny) {
    QStringList d;
    for (const Kolumna& k : kolumny) d << k.definicja();
    p.wykonaj(QStringLiteral("CREATE TABLE ") + cytuj(tabela) + QStringLiteral(" (") + d.join(QStringLiteral(", ")) +
              QLatin1Char(')'));
}

void utworzIndeks(Polaczenie& p, const QString& tabela, const QString& nazwa, const QStringList& kolumny, bool unikalny) {
    const QString t = nazwaTabeli(p, tabela);
    p.wykonaj(QStringLiteral("CREATE ") + (unikalny ? QStringLiteral("UNIQUE ") : QString()) + QStringLiteral("INDEX ") +
              cytuj(nazwaIndeksu(t, nazwa)) + QStringLiteral(" ON ") + cytuj(t) + QStringLiteral(" (") +
              listaKolumn(kolumny) + QLatin1Char(')'));
}

void usunIndeks(Polaczenie& p, const QString& tabela, const QString& nazwa) {
    p.wykonaj(QStringLiteral("DROP INDEX ") + cytuj(nazwaIndeksu(nazwaTabeli(p, tabela), nazwa)));
}

void dodajKolumne(Polaczenie& p, const QString& tabela, const Kolumna& k) {
    const QString t = nazwaTabeli(p, tabela);
    // ADD COLUMN cannot add a primary key, so only a counter needs the rebuild. For the plain
    // route SQLite itself rejects a duplicate name, or a NOT NULL column without a non-null
    // default.
    if (!k.licznik) {
        p.wykonaj(QStringLiteral("ALTER TABLE ") + cytuj(t) + QStringLiteral(" ADD COLUMN ") + k.definicja());
        return;
    }
    QList<Kolumna> kolumny = kolumnyTabeli(p, t);
    if (indeksKolumny(kolumny, k.nazwa) >= 0) blad(QStringLiteral("duplicate column name: ") + k.nazwa);
    for (const Kolumna& c : kolumny)
        if (c.licznik) blad(QStringLiteral("table %1 has a counter already: %2").arg(t, c.nazwa));
    kolumny.append(k);
    przebudujTabele(p, t, kolumny);
}

void usunKolumne(Polaczenie& p, const QString& tabela, const QString& kolumna) {
    const QString t = nazwaTabeli(p, tabela);
    QList<Kolumna> kolumny = kolumnyTabeli(p, t);
    const int i = indeksKolumny(kolumny, kolumna);
    if (i < 0) blad(QStringLiteral("no such column: %1.%2").arg(t, kolumna));
    // An index on the column has to be dropped first with usunIndeks; otherwise the rebuild could
    // not recreate it.
    for (const Indeks& ix : indeksyTabeli(p, t))
        for (const QString& c : ix.kolumny)
            if (c.compare(kolumna, Qt::CaseInsensitive) == 0)
                blad(QStringLiteral("cannot drop column %1.%2: it is part of index %3").arg(t, kolumna, ix.nazwa));
    kolumny.removeAt(i);
    przebudujTabele(p, t, kolumny);
}

void kopiujKolumne(Polaczenie& p, const QString& tabela, const QString& doKolumny, const QString& zKolumny) {
    const QString t = nazwaTabeli(p, tabela);
    const QList<Kolumna> kolumny = kolumnyTabeli(p, t);
    const int i = indeksKolumny(kolumny, doKolumny);
    if (i < 0) blad(QStringLiteral("no such column: %1.%2").arg(t, doKolumny));
    // A fixed-width target is padded with spaces and cut to its length: with n = 5, "AB" becomes
    // "AB" and three spaces, and "ABCDEFG" becomes "ABCDE". NULL stays NULL, because joining it
    // with text yields NULL.
    QString wartosc = cytuj(zKolumny);
    if (const int n = kolumny[i].stalaDlugosc(); n > 0)
        wartosc = QStringLiteral("substr(%1 || '%2', 1, %3)").arg(wartosc, QString(n, QLatin1Char(' '))).arg(n);
    p.wykonaj(QStringLiteral("UPDATE ") + cytuj(t) + QStringLiteral(" SET ") + cytuj(kolumny[i].nazwa) +
              QStringLiteral(" = ") + wartosc);
}

// `kolumny` is the complete new layout: an old column missing from it is lost with its data.
// Columns are matched by name, so a renamed one counts as new and starts with its default.
void przebudujTabele(Polaczenie& p, const QString& tabela, const QList<Kolumna>& kolumny) {
    Transakcja zakres(p);
    const QString t = nazwaTabeli(p, tabela);
    const QList<Kolumna> stare = kolumnyTabeli(p, t);
    const QList<Indeks> indeksy = indeksyTabeli(p, t);
    for (const Indeks& ix : indeksy)
        for (const QString& c : ix.kolumny)
            if (indeksKolumny(kolumny, c) < 0)
                blad(QStringLiteral("index %1 needs column %2.%3").arg(ix.nazwa, t, c));

    // sqlite_sequence exists only once some AUTOINCREMENT table has been created, and querying it
    // earlier would fail. The value is read now because DROP TABLE deletes the table's entry.
    const bool sekwencje = p.maTabele(QStringLiteral("sqlite_sequence"));
    const QVariant sekwencja = sekwencje
        ? p.wartosc(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {t})
        : QVariant();

    // Only columns present in both layouts are copied. A newly added counter is left out of the
    // INSERT, so SQLite numbers the rows itself, from 1 in the old rowid order.
    QStringList wspolne;
    for (const Kolumna& k : kolumny)
        if (const int i = indeksKolumny(stare, k.nazwa); i >= 0) wspolne << stare[i].nazwa;

    const QString nowa = t + QStringLiteral("_przebudowa");
    utworzTabele(p, nowa, kolumny);
    if (!wspolne.isEmpty())
        p.wykonaj(QStringLiteral("INSERT INTO ") + cytuj(nowa) + QStringLiteral(" (") + listaKolumn(wspolne) +
                  QStringLiteral(") SELECT ") + listaKolumn(wspolne) + QStringLiteral(" FROM ") + cytuj(t) +
                  QStringLiteral(" ORDER BY rowid"));
    // Dropping the table also drops its indexes, which frees both its name and theirs for the
    // steps below.
    p.wykonaj(QStringLiteral("DROP TABLE ") + cytuj(t));
    p.wykonaj(QStringLiteral("ALTER TABLE ") + cytuj(nowa) + QStringLiteral(" RENAME TO ") + cytuj(t));
    // The saved statements name the original table, so they can run only after the rename.
    for (const Indeks& ix : indeksy) p.wykonaj(ix.sql);

    // A counter never hands out a number again, also after its rows are gone.
    if (sekwencja.isValid() && std::any_of(kolumny.begin(), kolumny.end(), [](const Kolumna& k) { return k.licznik; })) {
        // Copying restores only the highest number still present: if the counter had reached 50
        // but the last remaining row is 42, max() puts back 50 and the next row gets 51. The
        // INSERT covers a table with no entry yet.
        if (p.wykonaj(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"), {sekwencja, t}) == 0)
            p.wykonaj(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {t, sekwencja});
    }
    zakres.zatwierdz();
}

} // namespace klient::db
