/*
 * Validates Polish identity numbers by length, check digit or series. The NIP, REGON and PESEL
 * checks first reduce the text to its digits, so separators do not matter, then compare a weighted
 * sum with the last digit. The identity card check works on the characters themselves, because
 * letters carry values there. Refusals go through odmowa, whose false result the checks return
 * directly.
 */
#include "common/base/Walidatory.h"

#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"

#include <QStringList>
#include <vector>

namespace klient {
namespace {

// The digits 0-9 of the text, in order; every other character is passed over.
std::vector<int> cyfry(const QString& t) {
    std::vector<int> d;
    for (const QChar c : t)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d.push_back(c.unicode() - '0');
    return d;
}

// The text must have at least as many digits as there are weights, since the index is not checked;
// callers test the length first. The check digit gets no weight and stays out of the sum.
int sumaWag(const std::vector<int>& d, std::initializer_list<int> wagi) {
    int s = 0, i = 0;
    for (const int w : wagi) s += w * d[i++];
    return s;
}

bool odmowa(const QString& tekst, bool pokaz, bool sygnal) {
    if (sygnal) Beep();
    if (pokaz) MsgBox(tekst, Przyciski::OK, Ikona::Stop);
    return false;
}

bool litera(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }

bool seriaStaregoDowodu(const QString& seria, qsizetype dlugosc) {
    static const QStringList dziewiec = QStringLiteral(
        "AB AP BR CS DB DD DE DF DG DH DI DJ DK DL DM DN DO DP DR DS DT DX EU FW GZ JB KP LD ME NF PG RH SJ TD TK UL WL XC XS ZL ZN ZZ")
        .split(QLatin1Char(' '));
    static const QStringList osiem = QStringLiteral(
        "BA CA CC CD CE CF CG CH CI CJ CK CL DA EA FA GA HA KA LA MA NA OA PA RA SA TA WA ZA")
        .split(QLatin1Char(' '));
    if (dlugosc == 9) return dziewiec.contains(seria);
    if (dlugosc == 8) return osiem.contains(seria);
    return false;
}

} // namespace

bool SprawdzNIP(const QString& tekst, bool pokaz) {
    const auto d = cyfry(tekst);
    if (d.size() == 10) {
        // For 1234563218 the sum is 118, and 118 % 11 = 8 matches the last digit. A remainder of
        // 10 fits no single digit, so such a number is refused.
        const int c = sumaWag(d, {6, 5, 7, 2, 3, 4, 5, 6, 7}) % 11;
        if (c != 10 && c == d[9]) return true;
    }
    return odmowa(QStringLiteral("Zły numer NIP"), pokaz, true);
}

bool SprawdzREGON(const QString& tekst, bool pokaz) {
    const auto d = cyfry(tekst);
    // The two starting values differ, so a text of any other length falls through to the refusal.
    int c = -1, kontrolna = -2;
    if (d.size() == 9) {
        c = sumaWag(d, {8, 9, 2, 3, 4, 5, 6, 7}) % 11;
        kontrolna = d[8];
    } else if (d.size() == 14) {
        c = sumaWag(d, {2, 4, 8, 5, 0, 9, 7, 3, 6, 1, 2, 4, 8}) % 11;
        kontrolna = d[13];
    }
    // Unlike in a NIP, a remainder of 10 is valid here and stands for check digit 0.
    if (c == 10) c = 0;
    if (c == kontrolna) return true;
    return odmowa(QStringLiteral("Zły numer REGON"), pokaz, true);
}

bool SprawdzPESEL(const QString& tekst, bool pokaz) {
    const auto d = cyfry(tekst);
    if (d.size() == 11) {
        const int r = sumaWag(d, {1, 3, 7, 9, 1, 3, 7, 9, 1, 3}) % 10;
        // A sum ending in 1 needs check digit 9; one ending in 0 needs 0, not 10.
        if ((r == 0 ? 0 : 10 - r) == d[10]) return true;
    }
    return odmowa(QStringLiteral("Zły numer PESEL"), pokaz, true);
}

bool SprawdzDowod(const QString& tekst, bool pokaz) {
    QString n = tekst;
    n = WielkieLitery(n.remove(QLatin1Char(' ')));

    const QString zlaDlugosc = QStringLiteral("Zła długość numeru dowodu osobistego");
    // The tests below read the first three characters, so they must exist.
    if (n.size() < 3) return odmowa(zlaDlugosc, pokaz, false);
    if (!litera(n[0])) return odmowa(QStringLiteral("Dowód osobisty - pierwszy znak to nie litera"), pokaz, false);
    if (!litera(n[1])) return odmowa(QStringLiteral("Dowód osobisty - drugi znak to nie litera"), pokaz, false);

    // The third character decides the form: a letter means the current one, anything else the
    // older.
    if (litera(n[2])) {
        // Current form: three letters, the check digit, five digits.
        if (n.size() != 9) return odmowa(zlaDlugosc, pokaz, false);
        auto cyfra = [&](int i) { const QChar c = n[i]; return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0; };
        auto wartosc = [&](int i) { return n[i].unicode() - 55; };
        // Letters count from A = 10 to Z = 35. Position 3 is left out because it holds the check
        // digit: ABA300000 gives 70 + 33 + 10 = 113, and 113 % 10 = 3.
        const int s = 7 * wartosc(0) + 3 * wartosc(1) + 1 * wartosc(2)
                    + 7 * cyfra(4) + 3 * cyfra(5) + 1 * cyfra(6) + 7 * cyfra(7) + 3 * cyfra(8);
        if (cyfra(3) == s % 10) return true;
        return odmowa(QStringLiteral("Zła suma kontrolna dowodu osobistego"), pokaz, false);
    }
    // Older form: a two-letter series and a number; only the series and the length count.
    if (seriaStaregoDowodu(n.left(2), n.size())) return true;
    return odmowa(QStringLiteral("Niepoprawny numer dowodu"), pokaz, false);
}

} // namespace klient
