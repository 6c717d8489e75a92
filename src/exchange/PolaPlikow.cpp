/*
 * Cuts name and title texts into four lines of at most 35 characters, reads and checks amount
 * fields, and splits a file into lines. The functions keep no state between calls. ZlaKwota is
 * stricter than LiczbaNaPoczatku: "12abc" is refused by the first but read as 12 by the second, so
 * SprawdzKwote records the refusal separately from the number.
 */
#include "exchange/PolaPlikow.h"

#include <QRegularExpression>

#include <QIODevice>

namespace klient::wymiana {

namespace {
constexpr int Szer = 35;
}

Linie4 Plastry35(const QString& tekst) {
    Linie4 l;
    for (int i = 0; i < 4; ++i) l[static_cast<size_t>(i)] = tekst.mid(i * Szer, Szer);
    return l;
}

Linie4 LinieZSeparatorem(const QString& tekst, const QString& separator) {
    Linie4 l;
    QString reszta = tekst;
    // Only three separators are used up: "a/b/c/d/e" cut at "/" gives "a", "b", "c" and "d/e".
    for (int i = 0; i < 3; ++i) {
        const int p = reszta.indexOf(separator);
        if (p < 0) {
            l[static_cast<size_t>(i)] = reszta.left(Szer);
            return l;
        }
        l[static_cast<size_t>(i)] = reszta.left(p).left(Szer);
        reszta = reszta.mid(p + separator.size());
    }
    l[3] = reszta.left(Szer);
    return l;
}

Linie4 LinieVideoTel(const QString& tekst) {
    static const QString sep = QStringLiteral("???");
    Linie4 l;
    QString reszta = tekst;
    for (int i = 0; i < 3; ++i) {
        const int p = reszta.indexOf(sep);
        if (p < 0) {
            for (int j = i; j < 4; ++j) l[static_cast<size_t>(j)] = reszta.mid((j - i) * Szer, Szer);
            return l;
        }
        l[static_cast<size_t>(i)] = reszta.left(p).left(Szer);
        reszta = reszta.mid(p + sep.size());
    }
    l[3] = reszta.left(Szer);
    return l;
}

Kwota LiczbaNaPoczatku(QString tekst, bool pominSpacje) {
    tekst.remove(QLatin1Char('"'));
    int i = 0;
    if (pominSpacje)
        while (i < tekst.size() && tekst[i] == QLatin1Char(' ')) ++i;
    const int poczatek = i;
    if (i < tekst.size() && (tekst[i] == QLatin1Char('-') || tekst[i] == QLatin1Char('+'))) ++i;
    int cyfry = 0;
    while (i < tekst.size() && tekst[i].isDigit() && tekst[i].unicode() < 128) ++i, ++cyfry;
    if (i < tekst.size() && tekst[i] == QLatin1Char('.')) {
        int j = i + 1;
        int ulamek = 0;
        while (j < tekst.size() && tekst[j].isDigit() && tekst[j].unicode() < 128) ++j, ++ulamek;
        // The point counts only with a digit on either side of it: "12." and ".5" pass, a lone "."
        // leaves cyfry at 0.
        if (cyfry + ulamek > 0) i = j, cyfry += ulamek;
    }
    if (cyfry == 0) return Kwota();
    QString liczba = tekst.mid(poczatek, i - poczatek);
    if (liczba.endsWith(QLatin1Char('.'))) liczba.chop(1);
    // The plus goes before the test for a leading point, so that "+.5" becomes ".5" and then
    // "0.5"; "-.5" becomes "-0.5".
    if (liczba.startsWith(QLatin1Char('+'))) liczba.remove(0, 1);
    if (liczba.startsWith(QLatin1Char('.')) || liczba.startsWith(QLatin1String("-.")))
        liczba.insert(liczba.indexOf(QLatin1Char('.')), QLatin1Char('0'));
    return Kwota::zTekstu(liczba).value_or(Kwota());
}

QString ZlaKwota(const QString& pole) {
    static const QRegularExpression liczba(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    const QString t = QString(pole).remove(QLatin1Char('"')).trimmed();
    if (liczba.match(t).hasMatch()) return {};
    return QStringLiteral("Zła kwota \"%1\"").arg(pole.trimmed());
}

void SprawdzKwote(PrzelewWymiany& w, const QString& pole) {
    // Both fields are overwritten on each call, so an earlier refusal in `w` does not survive a
    // good amount.
    w.odrzucenie = ZlaKwota(pole);
    w.kwotaZPliku = w.odrzucenie.isEmpty() ? QString() : QString(pole).remove(QLatin1Char('"')).trimmed();
}

std::vector<QByteArray> LiniePliku(QIODevice& plik) {
    std::vector<QByteArray> l;
    while (!plik.atEnd()) {
        QByteArray linia = plik.readLine();
        // LF goes first, since the CR of a CR LF pair is at the end only afterwards. A last line
        // without LF is kept too.
        if (linia.endsWith('\n')) linia.chop(1);
        if (linia.endsWith('\r')) linia.chop(1);
        l.push_back(std::move(linia));
    }
    return l;
}

} // namespace klient::wymiana
