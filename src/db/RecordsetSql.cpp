/*
 * Rewrites a SELECT so that each row also brings the rowid of its base table, by which later
 * writes find the row. tokeny() cuts the text into words, quoted pieces and single marks, with
 * their positions and parenthesis depth. dodajKlucz() looks for clauses at depth 0 only, finds the
 * name the base table goes by, and inserts the key at a position in the original text, leaving the
 * rest as written. A query it cannot place comes back with zKluczem false.
 */
#include "db/RecordsetSql.h"

#include "db/Schemat.h"

#include <QSet>
#include <QStringList>

#include <vector>

namespace klient::db {

namespace {

// A quoted name has an empty slowo, so a column written as "from" is not taken for the keyword.
// String literals have nazwa false and cannot pass for a table or an alias.
struct Token {
    QString tekst;     // as written (quoted names without their quotes)
    QString slowo;     // upper-cased word; "" for punctuation and quoted names
    int poczatek = 0;
    int koniec = 0;    // one past the last character
    int glebokosc = 0; // parenthesis depth
    bool nazwa = false;
};

std::vector<Token> tokeny(const QString& s) {
    std::vector<Token> w;
    int glebokosc = 0;
    int i = 0;
    const int n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) { ++i; continue; }
        if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n')) ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const int k = s.indexOf(QStringLiteral("*/"), i + 2);
            // A comment that is never closed runs to the end of the text.
            i = k < 0 ? n : k + 2;
            continue;
        }
        Token t;
        t.poczatek = i;
        // Taken before the parenthesis itself is counted: in COUNT(x) both COUNT and "(" have
        // depth 0, x and ")" have depth 1.
        t.glebokosc = glebokosc;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar z = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            int k = i + 1;
            QString tekst;
            while (k < n) {
                if (s[k] == z) {
                    // A doubled quote stands for one quote inside the text, so 'a''b' reads as
                    // a'b. Square brackets have no such form and end at the first "]".
                    if (z != QLatin1Char(']') && k + 1 < n && s[k + 1] == z) { tekst += z; k += 2; continue; }
                    break;
                }
                tekst += s[k++];
            }
            t.koniec = qMin(k + 1, n);
            t.tekst = tekst;
            t.nazwa = c != QLatin1Char('\'');
            i = t.koniec;
            w.push_back(t);
            continue;
        }
        if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$')) {
            int k = i;
            while (k < n && (s[k].isLetterOrNumber() || s[k] == QLatin1Char('_') || s[k] == QLatin1Char('$'))) ++k;
            t.koniec = k;
            t.tekst = s.mid(i, k - i);
            t.slowo = t.tekst.toUpper();
            t.nazwa = true;
            i = k;
            w.push_back(t);
            continue;
        }
        if (c == QLatin1Char('(')) ++glebokosc;
        if (c == QLatin1Char(')')) --glebokosc;
        t.koniec = i + 1;
        t.tekst = QString(c);
        ++i;
        w.push_back(t);
    }
    return w;
}

} // namespace

ZapytanieZKluczem dodajKlucz(const QString& sql) {
    ZapytanieZKluczem wynik;
    wynik.sql = sql;
    const std::vector<Token> t = tokeny(sql);
    if (t.empty() || t[0].slowo != QLatin1String("SELECT")) return wynik;

    static const QSet<QString> zakazane = {QStringLiteral("DISTINCT"), QStringLiteral("GROUP"),
                                           QStringLiteral("HAVING"), QStringLiteral("UNION"),
                                           QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT")};
    static const QSet<QString> agregaty = {QStringLiteral("COUNT"), QStringLiteral("SUM"), QStringLiteral("MIN"),
                                           QStringLiteral("MAX"), QStringLiteral("AVG"), QStringLiteral("TOTAL"),
                                           QStringLiteral("GROUP_CONCAT")};
    // Words that can follow a table name without being its alias; without this list "FROM t WHERE"
    // would take WHERE for the alias.
    static const QSet<QString> poTabeli = {
        QStringLiteral("WHERE"), QStringLiteral("ORDER"), QStringLiteral("GROUP"), QStringLiteral("LIMIT"),
        QStringLiteral("INNER"), QStringLiteral("LEFT"), QStringLiteral("CROSS"), QStringLiteral("JOIN"),
        QStringLiteral("NATURAL"), QStringLiteral("ON"), QStringLiteral("USING"), QStringLiteral("UNION"),
        QStringLiteral("OUTER"), QStringLiteral("INDEXED"), QStringLiteral("NOT"), QStringLiteral("HAVING"),
        QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT")};

    std::size_t wstaw = 0;   // token after which the key goes
    std::size_t from = 0;
    for (std::size_t i = 1; i < t.size(); ++i) {
        if (t[i].glebokosc != 0) continue;
        if (zakazane.contains(t[i].slowo)) return wynik;
        // ALL has to stay next to SELECT, so the key goes after it.
        if (i == 1 && t[i].slowo == QLatin1String("ALL")) wstaw = 1;
        if (from == 0 && t[i].slowo == QLatin1String("FROM")) from = i;
        // An aggregate counts only before FROM and with a parenthesis after it, so a column merely
        // called count does not stop the key. MIN or MAX with several arguments is refused too.
        if (from == 0 && agregaty.contains(t[i].slowo) && i + 1 < t.size() && t[i + 1].tekst == QLatin1String("("))
            return wynik;
    }
    if (from == 0 || from + 1 >= t.size()) return wynik;
    const Token& tab = t[from + 1];
    // A subquery begins with "(", which is not a name, so it is turned away here.
    if (!tab.nazwa || tab.slowo == QLatin1String("SELECT")) return wynik;
    QString kwalifikator = tab.tekst;
    std::size_t k = from + 2;
    // "schema.table" is not used by the program; a dot after the name means no base table.
    if (k < t.size() && t[k].tekst == QLatin1String(".")) return wynik;
    // Once a table has an alias, its columns must be qualified by it: for "FROM t AS a" or "FROM t
    // a" the key is read from a, for plain "FROM t" from t.
    if (k < t.size() && t[k].slowo == QLatin1String("AS") && k + 1 < t.size() && t[k + 1].nazwa) {
        kwalifikator = t[k + 1].tekst;
    } else if (k < t.size() && t[k].nazwa && t[k].glebokosc == 0 && !poTabeli.contains(t[k].slowo)) {
        kwalifikator = t[k].tekst;
    }
    const int pozycja = t[wstaw].koniec;
    // "SELECT a.x FROM t a" becomes "SELECT a.rowid AS klient_rowid_, a.x FROM t a", with the
    // qualifier passed through cytuj(). zaladuj() counts on the key being the first column.
    wynik.sql = sql.left(pozycja) + QLatin1Char(' ') + cytuj(kwalifikator) + QStringLiteral(".rowid AS ") +
                QLatin1String(kKolumnaKlucza) + QLatin1Char(',') + sql.mid(pozycja);
    wynik.tabela = tab.tekst;
    wynik.zKluczem = true;
    return wynik;
}

} // namespace klient::db
