/*
 * Turns a filter condition written as text into a tree of nodes and tests single rows against it.
 * The text is parsed once: a tokenizer with one token of lookahead feeds a recursive descent that
 * appends nodes to one vector, where children are named by index and column names are already
 * resolved to positions. Binding then converts the constants and `?` values to the types of the
 * columns they meet, so that evaluation per row converts only column values. Errors in the text,
 * an unknown column or a wrong number of values leave as BladBazy. The work goes strictly in the
 * order compile, bind, test, and a bound set points back to the tree it was made from.
 */
#include "db/Kryterium.h"

#include "common/base/Bledy.h"
#include "common/base/Formatowanie.h"
#include "db/Polaczenie.h"
#include "db/RecordsetDane.h"

#include <QDate>
#include <QDateTime>

#include <array>
#include <cmath>
#include <optional>

namespace klient::db {

namespace {

[[noreturn]] void blad(long numer, const QString& opis) {
    throw BladBazy(numer, opis, QStringLiteral("Kryterium"));
}

[[noreturn]] void bladSkladni(const QString& tekst, const QString& co) {
    blad(BladRs::NieprawidlowyArgument,
         QStringLiteral("Niepoprawne kryterium (%1): %2").arg(co, tekst.left(200)));
}

bool jestLiczbowa(TypPola t) {
    return t == TypPola::Calkowita || t == TypPola::Rzeczywista;
}

bool jestTekstowa(TypPola t) {
    return t == TypPola::Tekst || t == TypPola::Znaki || t == TypPola::DlugiTekst;
}

// Used for Znaki columns, where padding must not count: "AB  " gives "AB", while leading and inner
// spaces stay.
QString bezKoncowychSpacji(const QString& s) {
    int n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) --n;
    return n == s.size() ? s : s.left(n);
}

// Fills `d` beside `i`, because porownajStale compares an integer with a real through `d` alone.
Kryterium::Stala liczba(qint64 i) {
    Kryterium::Stala s;
    s.rodzaj = Kryterium::Stala::Liczba;
    s.calkowita = true;
    s.i = i;
    s.d = static_cast<double>(i);
    return s;
}

// `i` is not set here, so a reader has to look at `calkowita` before using it.
Kryterium::Stala liczbaRz(double d) {
    Kryterium::Stala s;
    s.rodzaj = Kryterium::Stala::Liczba;
    s.calkowita = false;
    s.d = d;
    return s;
}

Kryterium::Stala tekst(QString t) {
    Kryterium::Stala s;
    s.rodzaj = Kryterium::Stala::Tekst;
    s.t = std::move(t);
    return s;
}

// A constant (literal or `?` value) turned into the type of the column it meets.
Kryterium::Stala naTypPola(const QVariant& v, const OpisPola* p, bool literal) {
    // Stands in for the column when a constant meets none, for example when two constants are
    // compared.
    static const OpisPola bezTypu;
    const QVariant w = wartoscDlaPola(v, p ? *p : bezTypu, Cel::Porownanie, literal);
    switch (w.typeId()) {
    case QMetaType::LongLong: return liczba(w.toLongLong());
    case QMetaType::Double: return liczbaRz(w.toDouble());
    case QMetaType::QString: return tekst(w.toString());
    case QMetaType::QByteArray: return tekst(QString::fromUtf8(w.toByteArray()));
    // Any other result, an invalid variant included, gives the default Stala, which ocen takes as
    // null.
    default: return {};
    }
}

// Gives the sign of a against b. Both must be non-null: ocen turns nulls away before calling,
// since a null here would fall into the number-against-text branch.
int porownajStale(const Kryterium::Stala& a, const Kryterium::Stala& b, TypPola typ) {
    using S = Kryterium::Stala;
    if (a.rodzaj == S::Liczba && b.rodzaj == S::Liczba) {
        // Two integers are compared as integers because a double is exact only up to 2^53:
        // 9007199254740993 and 9007199254740992 would come out equal as doubles.
        if (a.calkowita && b.calkowita) return a.i < b.i ? -1 : (a.i > b.i ? 1 : 0);
        return a.d < b.d ? -1 : (a.d > b.d ? 1 : 0);
    }
    if (a.rodzaj == S::Tekst && b.rodzaj == S::Tekst) {
        // Dates are compared as plain texts by character code, which follows time as long as both
        // have the same year-first form: "2024-02-01" comes before "2024-10-01".
        if (typ == TypPola::Data) return QString::compare(a.t, b.t) < 0 ? -1 : (a.t == b.t ? 0 : 1);
        if (typ == TypPola::Znaki) return porownajPL(bezKoncowychSpacji(a.t), bezKoncowychSpacji(b.t));
        return porownajPL(a.t, b.t);
    }
    // A number against a text: as numbers when the text reads as one, else as texts.
    const S& l = a.rodzaj == S::Liczba ? a : b;
    const S& t = a.rodzaj == S::Liczba ? b : a;
    // The result below is worked out as number against text and turned round when the text was
    // `a`. With a = "5" and b = 7, 7 against 5 gives 1, and the sign makes it -1: a is smaller.
    const int znak = a.rodzaj == S::Liczba ? 1 : -1;
    if (auto d = liczbaZTekstu(t.t)) {
        const double x = l.calkowita ? static_cast<double>(l.i) : l.d;
        return znak * (x < *d ? -1 : (x > *d ? 1 : 0));
    }
    // QString::number writes a real with six significant digits, so 1234567.5 takes part in the
    // text comparison as "1.23457e+06".
    const QString lt = l.calkowita ? QString::number(l.i) : QString::number(l.d);
    return znak * porownajPL(lt, t.t);
}

QString naTekst(const Kryterium::Stala& s) {
    switch (s.rodzaj) {
    case Kryterium::Stala::Tekst: return s.t;
    case Kryterium::Stala::Liczba: return s.calkowita ? QString::number(s.i) : QString::number(s.d);
    default: return QString();
    }
}

// LIKE with * % (any run) and ? _ (one character), compared by kluczZnakuPL.
bool pasuje(const QString& tekst, const QString& wzor) {
    const int n = tekst.size(), m = wzor.size();
    // `gwiazdka` is the place of the last run sign met in the pattern (-1: none yet) and `powrot`
    // the place in the text where the part after it was last tried. Going back to the last run
    // sign is enough; earlier ones need no second try, so there is no recursion.
    int i = 0, j = 0, gwiazdka = -1, powrot = 0;
    auto dowolny = [](QChar c) { return c == QLatin1Char('*') || c == QLatin1Char('%'); };
    auto jeden = [](QChar c) { return c == QLatin1Char('?') || c == QLatin1Char('_'); };
    while (i < n) {
        // Run signs are excluded first, so a * in the pattern stands for a run even when the text
        // has a * at that place.
        if (j < m && !dowolny(wzor[j]) && (jeden(wzor[j]) || kluczZnakuPL(wzor[j]) == kluczZnakuPL(tekst[i]))) {
            ++i;
            ++j;
        } else if (j < m && dowolny(wzor[j])) {
            // The run starts out empty; it grows only when what follows it fails to match.
            gwiazdka = j++;
            powrot = i;
        } else if (gwiazdka >= 0) {
            j = gwiazdka + 1;
            // The run swallows one more character and the rest of the pattern starts over. "ABCBD"
            // against "*BD": B matches at 1, C fails against D, the search resumes at 2 and
            // succeeds from 3.
            i = ++powrot;
        } else {
            return false;
        }
    }
    while (j < m && dowolny(wzor[j])) ++j;
    // Once the text is used up, only run signs may be left over: an empty text matches "" and "*"
    // but not "?".
    return j == m;
}

} // namespace

// Two characters count as the same in LIKE when their keys are equal. Keys beyond ASCII are worked
// out at first use and kept in a table, because porownajPL would otherwise run for each character
// of each row.
QChar kluczZnakuPL(QChar c) {
    const char16_t u = c.unicode();
    if (u < 128) return (u >= 'a' && u <= 'z') ? QChar(u - 32) : c;
    static std::array<char16_t, 65536> tablica{};
    char16_t& k = tablica[u];
    // Zero marks a key not worked out yet; the character U+0000 itself never gets here, as the
    // ASCII branch returns it.
    if (k == 0) {
        QChar w = c.toUpper();
        const QString d = c.decomposition();
        if (!d.isEmpty()) {
            const QChar baza = d.at(0).toUpper();
            // An accented letter takes its base letter's key only if porownajPL finds the two
            // equal. A letter that the ordering keeps apart keeps its own key, so LIKE and = agree
            // on which letters are the same.
            if (porownajPL(QString(c), QString(baza)) == 0) w = baza;
        }
        k = w.unicode();
    }
    return QChar(k);
}

// ---------------------------------------------------------------------------

class ParserKryterium {
public:
    // The text is held by reference and must outlive the parser; the nodes go straight into `k`,
    // whose columns must be set beforehand.
    ParserKryterium(const QString& tekst, Kryterium& k) : s_(tekst), k_(k) {}

    // The first token has to be read before the descent starts, because every rule looks at `tok_`
    // and leaves it on the first token it did not use. Anything left at the end is an error, such
    // as the B in "A = 1 B".
    void parsuj() {
        nastepny();
        k_.korzen_ = lub();
        if (tok_.rodzaj != Koniec) bladSkladni(s_, QStringLiteral("nadmiarowy tekst"));
    }

private:
    enum Rodzaj { Koniec, Nazwa, Liczba, Tekst, Data, Parametr, Operator, Lewy, Prawy, Minus };
    struct Token {
        Rodzaj rodzaj = Koniec;
        QString tekst;        // name, text, operator; keywords upper-cased in `slowo`
        QString slowo;
        QVariant wartosc;
    };

    // Reads one token into `tok_` and leaves `p_` just behind it. At the end of the text the token
    // stays Koniec, however often this is called.
    void nastepny() {
        while (p_ < s_.size() && s_[p_].isSpace()) ++p_;
        tok_ = Token();
        if (p_ >= s_.size()) return;
        const QChar c = s_[p_];
        if (c == QLatin1Char('(')) { ++p_; tok_.rodzaj = Lewy; return; }
        if (c == QLatin1Char(')')) { ++p_; tok_.rodzaj = Prawy; return; }
        if (c == QLatin1Char('?')) { ++p_; tok_.rodzaj = Parametr; return; }
        if (c == QLatin1Char('-')) { ++p_; tok_.rodzaj = Minus; return; }
        if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('!')) {
            QString op(c);
            ++p_;
            // Takes in a second = after any of the four characters, and > only after <. So "=="
            // becomes one token here and is refused later in porownanie.
            if (p_ < s_.size() && (s_[p_] == QLatin1Char('=') || (c == QLatin1Char('<') && s_[p_] == QLatin1Char('>')))) {
                op += s_[p_];
                ++p_;
            }
            if (op == QLatin1String("!")) bladSkladni(s_, QStringLiteral("operator"));
            tok_.rodzaj = Operator;
            tok_.tekst = op;
            return;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString t;
            ++p_;
            for (;;) {
                if (p_ >= s_.size()) bladSkladni(s_, QStringLiteral("niezamknięty tekst"));
                if (s_[p_] == c) {
                    // A doubled quote stands for one: 'a''b' reads as a'b. The other kind of quote
                    // needs no doubling.
                    if (p_ + 1 < s_.size() && s_[p_ + 1] == c) { t += c; p_ += 2; continue; }
                    ++p_;
                    break;
                }
                t += s_[p_++];
            }
            tok_.rodzaj = Tekst;
            tok_.wartosc = t;
            return;
        }
        if (c == QLatin1Char('#')) {
            const int koniec = s_.indexOf(QLatin1Char('#'), p_ + 1);
            if (koniec < 0) bladSkladni(s_, QStringLiteral("niezamknięta data"));
            const QString t = s_.mid(p_ + 1, koniec - p_ - 1).trimmed();
            p_ = koniec + 1;
            tok_.rodzaj = Data;
            tok_.wartosc = czytajDate(t);
            return;
        }
        if (c.isDigit() || (c == QLatin1Char('.') && p_ + 1 < s_.size() && s_[p_ + 1].isDigit())) {
            const int start = p_;
            while (p_ < s_.size() && s_[p_].isDigit()) ++p_;
            bool ulamek = false;
            if (p_ < s_.size() && s_[p_] == QLatin1Char('.')) {
                ulamek = true;
                ++p_;
                while (p_ < s_.size() && s_[p_].isDigit()) ++p_;
            }
            // "12abc" is refused here rather than split into the number 12 and a name; "1e5" is
            // refused the same way.
            if (p_ < s_.size() && (s_[p_].isLetter() || s_[p_] == QLatin1Char('_')))
                bladSkladni(s_, QStringLiteral("liczba"));
            const QString t = s_.mid(start, p_ - start);
            tok_.rodzaj = Liczba;
            bool ok = false;
            if (ulamek) tok_.wartosc = t.toDouble(&ok);
            else {
                tok_.wartosc = t.toLongLong(&ok);
                // A whole number too large for 64 bits is kept as a real: 9223372036854775808
                // becomes a double.
                if (!ok) tok_.wartosc = t.toDouble(&ok);
            }
            if (!ok) bladSkladni(s_, QStringLiteral("liczba"));
            return;
        }
        if (c == QLatin1Char('[')) {
            const int koniec = s_.indexOf(QLatin1Char(']'), p_ + 1);
            if (koniec < 0) bladSkladni(s_, QStringLiteral("niezamknięta nazwa"));
            tok_.rodzaj = Nazwa;
            // `slowo` stays empty for a bracketed name, so [OR] or [NULL] is a column and never a
            // keyword.
            tok_.tekst = s_.mid(p_ + 1, koniec - p_ - 1);
            p_ = koniec + 1;
            return;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            const int start = p_;
            // Dots belong to the name, so "T.Pole" is one token; znajdzPole deals with the prefix.
            while (p_ < s_.size() && (s_[p_].isLetterOrNumber() || s_[p_] == QLatin1Char('_') || s_[p_] == QLatin1Char('.')))
                ++p_;
            tok_.rodzaj = Nazwa;
            tok_.tekst = s_.mid(start, p_ - start);
            tok_.slowo = tok_.tekst.toUpper();
            return;
        }
        bladSkladni(s_, QStringLiteral("znak '%1'").arg(c));
    }

    // The formats are tried in order and the first that fits wins. The slashed and dashed ones put
    // the month first: 3/4/2024 is the 4th of March.
    QVariant czytajDate(const QString& t) {
        static const char* formaty[] = {WzorDatyCzasuISO, WzorDatyISO, "M/d/yyyy HH:mm:ss", "M/d/yyyy",
                                        "M-d-yyyy HH:mm:ss", "M-d-yyyy"};
        for (const char* f : formaty) {
            const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
            if (dt.isValid()) {
                // A format without hours gives a QDate, not midnight of that day, so the
                // conversion to the column's type can tell a bare date from a moment.
                if (!QString::fromLatin1(f).contains(QLatin1Char('H'))) return dt.date();
                return dt;
            }
        }
        bladSkladni(s_, QStringLiteral("data"));
    }

    bool slowo(const char* s) const { return tok_.rodzaj == Nazwa && tok_.slowo == QLatin1String(s); }

    // Returns the index of the new node. Adding may move the whole vector, so nodes refer to each
    // other by index, and a reference into `wezly_` must not be used after this call.
    int dodaj(Kryterium::Wezel w) {
        k_.wezly_.push_back(std::move(w));
        return static_cast<int>(k_.wezly_.size()) - 1;
    }

    // OR binds weakest: "a = 1 OR b = 2 AND c = 3" groups as a = 1 OR (b = 2 AND c = 3). Repeated
    // ORs group from the left.
    int lub() {
        int a = i();
        while (slowo("OR")) {
            nastepny();
            Kryterium::Wezel w{Kryterium::Wezel::Lub};
            w.a = a;
            w.b = i();
            a = dodaj(w);
        }
        return a;
    }

    int i() {
        int a = nie();
        while (slowo("AND")) {
            nastepny();
            Kryterium::Wezel w{Kryterium::Wezel::I};
            w.a = a;
            w.b = nie();
            a = dodaj(w);
        }
        return a;
    }

    // NOT binds tighter than AND: "NOT a = 1 AND b = 2" negates only the first comparison. The
    // call to itself lets NOT be repeated.
    int nie() {
        if (slowo("NOT")) {
            nastepny();
            Kryterium::Wezel w{Kryterium::Wezel::Nie};
            w.a = nie();
            return dodaj(w);
        }
        // Parentheses group conditions, not values: "(x) = 1" fails, because the x inside has no
        // comparison of its own.
        if (tok_.rodzaj == Lewy) {
            nastepny();
            const int a = lub();
            if (tok_.rodzaj != Prawy) bladSkladni(s_, QStringLiteral("brak nawiasu"));
            nastepny();
            return a;
        }
        return porownanie();
    }

    int porownanie() {
        const int lewy = operand();
        using W = Kryterium::Wezel;
        if (slowo("IS")) {
            nastepny();
            W w{W::JestNull};
            if (slowo("NOT")) { w.zaprzeczenie = true; nastepny(); }
            if (!slowo("NULL")) bladSkladni(s_, QStringLiteral("IS bez NULL"));
            nastepny();
            w.a = lewy;
            return dodaj(w);
        }
        bool nieLike = false;
        // This is the NOT inside "x NOT LIKE y"; one in front of the whole condition was already
        // taken by nie.
        if (slowo("NOT")) {
            nastepny();
            if (!slowo("LIKE")) bladSkladni(s_, QStringLiteral("NOT bez LIKE"));
            nieLike = true;
        }
        if (slowo("LIKE")) {
            nastepny();
            W w{W::Podobny};
            w.zaprzeczenie = nieLike;
            w.a = lewy;
            w.b = operand();
            // Only a constant on the left takes the type of a column on the right. A constant
            // pattern gets no column, so '12*' matched against a number column is not converted as
            // a number would be.
            nadajDomene(w.a, w.b);
            return dodaj(w);
        }
        if (tok_.rodzaj != Operator) {
            // A lone TRUE or FALSE is a condition by itself.
            const W& l = k_.wezly_[lewy];
            if (l.typ == W::Literal && l.literal.typeId() == QMetaType::Bool) {
                W w{W::Logiczna};
                w.literal = l.literal;
                return dodaj(w);
            }
            bladSkladni(s_, QStringLiteral("brak operatora porównania"));
        }
        W w{W::Porownanie};
        const QString op = tok_.tekst;
        if (op == QLatin1String("=")) w.op = W::Rowne;
        else if (op == QLatin1String("<>") || op == QLatin1String("!=")) w.op = W::Rozne;
        else if (op == QLatin1String("<")) w.op = W::Mniejsze;
        else if (op == QLatin1String("<=")) w.op = W::MniejszeRowne;
        else if (op == QLatin1String(">")) w.op = W::Wieksze;
        else if (op == QLatin1String(">=")) w.op = W::WiekszeRowne;
        else bladSkladni(s_, QStringLiteral("operator ") + op);
        nastepny();
        const int prawy = operand();
        // "x = NULL" reads as "x IS NULL".
        const auto jestNullLiteral = [&](int n) {
            const W& x = k_.wezly_[n];
            return x.typ == W::Literal && !x.literal.isValid();
        };
        // Holds only for NULL written in the text. A `?` bound to a null stays an ordinary
        // comparison, which is false for every row; so does "x < NULL".
        if ((w.op == W::Rowne || w.op == W::Rozne) && (jestNullLiteral(lewy) || jestNullLiteral(prawy))) {
            W n{W::JestNull};
            n.zaprzeczenie = w.op == W::Rozne;
            n.a = jestNullLiteral(lewy) ? prawy : lewy;
            return dodaj(n);
        }
        w.a = lewy;
        w.b = prawy;
        // Called both ways round, so that "5 < x" types its constant just as "x > 5" does. Two
        // columns or two constants are left as they are.
        nadajDomene(w.a, w.b);
        nadajDomene(w.b, w.a);
        return dodaj(w);
    }

    // A constant compared with a column takes that column's type.
    void nadajDomene(int stala, int kolumna) {
        using W = Kryterium::Wezel;
        W& s = k_.wezly_[stala];
        const W& c = k_.wezly_[kolumna];
        if ((s.typ == W::Literal || s.typ == W::Parametr) && c.typ == W::Kolumna) s.domena = c.pole;
    }

    int operand() {
        using W = Kryterium::Wezel;
        W w{W::Literal};
        switch (tok_.rodzaj) {
        case Parametr:
            w.typ = W::Parametr;
            // Placeholders are numbered from 0 in the order they are read, and `pole` then holds
            // the place in the list of values, not a column.
            w.pole = k_.parametrow_++;
            break;
        case Tekst:
        case Data:
        case Liczba:
            w.literal = tok_.wartosc;
            break;
        case Minus: {
            nastepny();
            if (tok_.rodzaj != Liczba) bladSkladni(s_, QStringLiteral("minus bez liczby"));
            const QVariant v = tok_.wartosc;
            // The sign is a token of its own, so the number is never negative here and its
            // negation cannot overflow. The lowest 64-bit value therefore arrives as a double.
            w.literal = v.typeId() == QMetaType::Double ? QVariant(-v.toDouble()) : QVariant(-v.toLongLong());
            break;
        }
        case Nazwa:
            if (tok_.slowo == QLatin1String("TRUE") || tok_.slowo == QLatin1String("FALSE")) {
                w.literal = QVariant(tok_.slowo == QLatin1String("TRUE"));
            } else if (tok_.slowo == QLatin1String("NULL")) {
                // An invalid variant is the mark of NULL, which porownanie looks for.
                w.literal = QVariant();
            } else if (tok_.slowo == QLatin1String("AND") || tok_.slowo == QLatin1String("OR") ||
                       tok_.slowo == QLatin1String("NOT") || tok_.slowo == QLatin1String("LIKE") ||
                       tok_.slowo == QLatin1String("IS")) {
                bladSkladni(s_, QStringLiteral("brak wartości przed ") + tok_.tekst);
            } else {
                w.typ = W::Kolumna;
                w.pole = znajdzPole(tok_.tekst);
            }
            break;
        default:
            bladSkladni(s_, QStringLiteral("brak wartości"));
        }
        nastepny();
        return dodaj(w);
    }

    // Ignores case and tries the full name before the part after the last dot: "T.Ilosc" prefers a
    // column of that very name, then "Ilosc". Of several equal names the first wins.
    int znajdzPole(const QString& nazwa) const {
        auto szukaj = [&](const QString& n) {
            for (std::size_t i = 0; i < k_.pola_.size(); ++i)
                if (QString::compare(k_.pola_[i].nazwa, n, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
            return -1;
        };
        int i = szukaj(nazwa);
        if (i < 0 && nazwa.contains(QLatin1Char('.'))) i = szukaj(nazwa.mid(nazwa.lastIndexOf(QLatin1Char('.')) + 1));
        if (i < 0)
            blad(BladRs::BrakPola, QStringLiteral("Brak pola \"%1\" w kryterium: %2").arg(nazwa, s_.left(200)));
        return i;
    }

    const QString& s_;
    Kryterium& k_;
    int p_ = 0;
    Token tok_;
};

// ---------------------------------------------------------------------------

std::shared_ptr<const Kryterium> Kryterium::kompiluj(const QString& tekst, const std::vector<OpisPola>& pola) {
    std::shared_ptr<Kryterium> k(new Kryterium());
    // The columns are copied before parsing because znajdzPole searches them. Nodes keep only
    // positions in this list, so the rows tested later must number their columns in the same
    // order.
    k->pola_ = pola;
    if (tekst.trimmed().isEmpty()) bladSkladni(tekst, QStringLiteral("puste"));
    ParserKryterium p(tekst, *k);
    p.parsuj();
    return k;
}

// The tree itself is not changed, so one compiled condition can be bound many times with different
// values.
Kryterium::Powiazane Kryterium::powiaz(const QVariantList& wartosci) const {
    // The count must match exactly; this check also keeps the index into `wartosci` below within
    // range.
    if (wartosci.size() != parametrow_)
        blad(BladRs::NieprawidlowyArgument,
             QStringLiteral("Kryterium ma %1 miejsc na wartości, podano %2").arg(parametrow_).arg(wartosci.size()));
    Powiazane p;
    // A plain pointer: the Kryterium has to live as long as the bound set is used.
    p.k_ = this;
    // One slot per node, so a node's index also finds its constant; the slots of nodes that are
    // not constants stay unused.
    p.stale_.resize(wezly_.size());
    for (std::size_t n = 0; n < wezly_.size(); ++n) {
        const Wezel& w = wezly_[n];
        if (w.typ != Wezel::Literal && w.typ != Wezel::Parametr) continue;
        const OpisPola* opis = w.domena >= 0 ? &pola_[w.domena] : nullptr;
        const QVariant& v = w.typ == Wezel::Literal ? w.literal : wartosci[w.pole];
        p.stale_[n] = naTypPola(v, opis, w.typ == Wezel::Literal);
    }
    return p;
}

bool Kryterium::Powiazane::spelnia(const WierszKryterium& w) const { return k_->ocen(*this, w, k_->korzen_); }

// Brings a row's value into the same form that binding gave the constants, so that porownajStale
// meets like with like.
Kryterium::Stala Kryterium::wartoscPola(const WierszKryterium& w, int pole) const {
    const QVariant v = w.wartosc(pole);
    if (!v.isValid() || v.isNull()) return {};
    const TypPola typ = pola_[pole].typ;
    switch (v.typeId()) {
    case QMetaType::LongLong:
        // Any non-zero value counts as true and becomes 1, so a stored -1 equals a stored 1.
        if (typ == TypPola::TakNie) return liczba(v.toLongLong() != 0 ? 1 : 0);
        if (jestTekstowa(typ)) return tekst(v.toString());
        return liczba(v.toLongLong());
    case QMetaType::Double:
        // Amounts are compared as whole units. Rounding matters, because the product can land just
        // below the whole number and a cut would lose one unit. An integer in such a column is
        // taken as units already, without scaling.
        if (typ == TypPola::Kwota) return liczba(std::llround(v.toDouble() * Kwota::Skala));
        if (jestTekstowa(typ)) return tekst(v.toString());
        return liczbaRz(v.toDouble());
    case QMetaType::QString:
        if (typ == TypPola::Kwota) {
            if (auto k = Kwota::zTekstu(v.toString())) return liczba(k->jednostki());
        } else if (jestLiczbowa(typ) || typ == TypPola::TakNie) {
            if (auto d = liczbaZTekstu(v.toString())) return typ == TypPola::TakNie ? liczba(*d != 0) : liczbaRz(*d);
        }
        // Also reached when a text in an amount, number or yes/no column does not read as a
        // number; it then stays a text and porownajStale decides.
        return tekst(v.toString());
    default:
        return tekst(v.toString());
    }
}

// The result refers either to `bufor` or to the bound set, so `bufor` must outlive its use. Each
// operand needs its own buffer: with a shared one, "a = b" on two columns would compare b with
// itself.
const Kryterium::Stala& Kryterium::operand(const Powiazane& p, const WierszKryterium& w, int n, Stala& bufor) const {
    const Wezel& x = wezly_[n];
    if (x.typ == Wezel::Kolumna) {
        bufor = wartoscPola(w, x.pole);
        return bufor;
    }
    return p.stale_[n];
}

// Conditions have two values only, with no "unknown": a null makes a comparison false, and a NOT
// above it makes that true. AND and OR stop at the first side that decides, so the other side's
// columns are not read.
bool Kryterium::ocen(const Powiazane& p, const WierszKryterium& w, int n) const {
    const Wezel& x = wezly_[n];
    switch (x.typ) {
    case Wezel::Lub: return ocen(p, w, x.a) || ocen(p, w, x.b);
    case Wezel::I: return ocen(p, w, x.a) && ocen(p, w, x.b);
    case Wezel::Nie: return !ocen(p, w, x.a);
    case Wezel::Logiczna: return x.literal.toBool();
    case Wezel::JestNull: {
        Stala b;
        const bool pusty = operand(p, w, x.a, b).rodzaj == Stala::Null;
        return x.zaprzeczenie ? !pusty : pusty;
    }
    case Wezel::Podobny: {
        Stala ba, bb;
        const Stala& a = operand(p, w, x.a, ba);
        const Stala& b = operand(p, w, x.b, bb);
        // Returns before the negation is applied, so for a null both LIKE and NOT LIKE are false.
        if (a.rodzaj == Stala::Null || b.rodzaj == Stala::Null) return false;
        QString t = naTekst(a);
        // Without this the padding would defeat a pattern with a fixed ending: "AB   " has to
        // match "*B".
        if (wezly_[x.a].typ == Wezel::Kolumna && pola_[wezly_[x.a].pole].typ == TypPola::Znaki)
            t = bezKoncowychSpacji(t);
        const bool wynik = pasuje(t, naTekst(b));
        return x.zaprzeczenie ? !wynik : wynik;
    }
    case Wezel::Porownanie: {
        Stala ba, bb;
        const Stala& a = operand(p, w, x.a, ba);
        const Stala& b = operand(p, w, x.b, bb);
        if (a.rodzaj == Stala::Null || b.rodzaj == Stala::Null) return false;
        TypPola typ = TypPola::Inny;
        // The type of the left column rules the comparison; the right one counts only when the
        // left side is a constant.
        if (wezly_[x.a].typ == Wezel::Kolumna) typ = pola_[wezly_[x.a].pole].typ;
        else if (wezly_[x.b].typ == Wezel::Kolumna) typ = pola_[wezly_[x.b].pole].typ;
        const int c = porownajStale(a, b, typ);
        switch (x.op) {
        case Wezel::Rowne: return c == 0;
        case Wezel::Rozne: return c != 0;
        case Wezel::Mniejsze: return c < 0;
        case Wezel::MniejszeRowne: return c <= 0;
        case Wezel::Wieksze: return c > 0;
        case Wezel::WiekszeRowne: return c >= 0;
        }
        return false;
    }
    default:
        // A bare constant or column is not a condition; porownanie wraps a lone TRUE or FALSE in a
        // node of its own.
        return false;
    }
}

} // namespace klient::db
