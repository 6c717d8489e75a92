/*
 * Builds the coded title of a tax-office transfer from the editor's fields, reads such a title
 * back and checks the period number. Two small tables tie the names shown to the user to the
 * letters stored in the title, and both directions look things up in them, so a changed entry
 * affects writing and reading alike. On the way out the period code is made first and then placed
 * between the other tags. On the way in a tag that is found overwrites its field in the caller's
 * structure.
 */
#include "transfers/TytulUS.h"

#include "transfers/Przelew.h"

namespace klient::przelewy {

std::array<QString, 4> LinieTytulu(const QString& tytul) {
    std::array<QString, 4> l;
    // `mid` past the end yields an empty string, so short titles need no special case: 80
    // characters give lines of 35, 35, 10 and 0.
    for (int i = 0; i < 4; ++i) l[static_cast<std::size_t>(i)] = tytul.mid(i * przelew::DlugoscLinii, przelew::DlugoscLinii);
    return l;
}

const std::array<TypDokumentu, 6>& TypyDokumentow() {
    static const std::array<TypDokumentu, 6> t{{{QStringLiteral("NIP"), QLatin1Char('N')},
                                                {QStringLiteral("REGON"), QLatin1Char('R')},
                                                {QStringLiteral("PESEL"), QLatin1Char('P')},
                                                {QStringLiteral("Dowód osobisty"), QLatin1Char('1')},
                                                {QStringLiteral("Paszport"), QLatin1Char('2')},
                                                {QStringLiteral("Inny"), QLatin1Char('3')}}};
    return t;
}

std::optional<QChar> LiteraDokumentu(const QString& nazwa) {
    for (const auto& t : TypyDokumentow())
        if (t.nazwa == nazwa) return t.litera;
    return std::nullopt;
}

QString NazwaDokumentu(QChar litera) {
    for (const auto& t : TypyDokumentow())
        if (t.litera == litera) return t.nazwa;
    return QString();
}

namespace {
// The position of a letter is the position of its name in `TypyOkresow`, for example 2 for both
// "K" and "Kwartał". Reordering one list without the other would change the meaning of titles.
const QString LiteryOkresow = QStringLiteral("RPKMDJ");
}

const QStringList& TypyOkresow() {
    // The blank entry has to stay last: its index 6 lies past the six letters, which is how it
    // ends up with none.
    static const QStringList t{QStringLiteral("Rok"),   QStringLiteral("Półrocze"), QStringLiteral("Kwartał"),
                               QStringLiteral("Miesiąc"), QStringLiteral("Dekada"), QStringLiteral("Dzień"),
                               QString()};
    return t;
}

QString LiteraOkresu(const QString& typ) {
    const qsizetype i = TypyOkresow().indexOf(typ);
    return (i >= 0 && i < LiteryOkresow.size() && !typ.isEmpty()) ? QString(LiteryOkresow.at(i)) : QString();
}

QString NazwaOkresu(QChar litera) {
    const qsizetype i = LiteryOkresow.indexOf(litera);
    return i >= 0 ? TypyOkresow().at(i) : QString();
}

QString KodOkresu(const DaneTytuluUS& d) {
    // Year "2019", type "Miesiąc" and number "07" give "19" + "M" + "07".
    return d.rok.mid(2, 2) + LiteraOkresu(d.typOkresu) + d.numerOkresu.trimmed();
}

QString TytulUS(const DaneTytuluUS& d, const QString& kodOkresu) {
    // An unknown type adds no letter, and `RozbierzTytulUS` would then take the first character of
    // the number for one; hence the condition on the caller.
    const auto litera = LiteraDokumentu(d.dokument);
    return QStringLiteral("/TI/") + (litera ? QString(*litera) : QString()) + d.identyfikator.trimmed()
           + QStringLiteral("/OKR/") + kodOkresu + QStringLiteral("/SFP/") + d.symbol.trimmed() + QStringLiteral("/TXT/")
           + d.tekst.trimmed();
}

QString TytulUS(const DaneTytuluUS& d) { return TytulUS(d, KodOkresu(d)); }

namespace {
// Nullopt means the tag is absent, an empty string that it is there without a value. The slash
// that ends a value is also the first character of the next tag.
std::optional<QString> wartosc(const QString& tytul, const QString& znacznik) {
    const qsizetype i = tytul.indexOf(znacznik);
    if (i < 0) return std::nullopt;
    const qsizetype od = i + znacznik.size();
    const qsizetype koniec = tytul.indexOf(QLatin1Char('/'), od);
    return tytul.mid(od, koniec < 0 ? -1 : koniec - od);
}
} // namespace

void RozbierzTytulUS(const QString& tytul, DaneTytuluUS& d) {
    if (const auto ti = wartosc(tytul, QStringLiteral("/TI/"))) {
        if (!ti->isEmpty()) {
            const QString nazwa = NazwaDokumentu(ti->at(0));
            if (!nazwa.isEmpty()) d.dokument = nazwa;
        }
        // The first character is dropped even when its letter is unknown and `dokument` keeps its
        // old value.
        d.identyfikator = ti->mid(1);
    }
    if (const auto okr = wartosc(tytul, QStringLiteral("/OKR/"))) {
        const QString& v = *okr;
        // "0" is what `KodOkresu` gives for an empty year, the blank type and the number "0", so
        // it is turned back into exactly those fields.
        if (v != QLatin1String("0")) {
            // The century comes from a text comparison: "19M07" sorts before "96" and gives 2019,
            // "97M07" gives 1997. "96M07" is longer than "96", sorts after it and gives 1996.
            d.rok = (v > QLatin1String("96") ? QStringLiteral("19") : QStringLiteral("20")) + v.left(2);
            // A code of only two characters has no type letter; the length test keeps `at(2)`
            // within the string.
            d.typOkresu = v.size() >= 3 ? NazwaOkresu(v.at(2)) : QString();
            d.numerOkresu = v.mid(3);
        } else {
            d.rok.clear();
            d.typOkresu.clear();
            d.numerOkresu = QStringLiteral("0");
        }
    }
    if (const auto sfp = wartosc(tytul, QStringLiteral("/SFP/"))) d.symbol = *sfp;
    if (const auto txt = wartosc(tytul, QStringLiteral("/TXT/"))) d.tekst = *txt;
}

namespace {
// Compares with numbers padded to two digits, so "07" matches and "7" does not.
bool wZbiorze(const QString& n, int od, int ile) {
    for (int i = od; i < od + ile; ++i)
        if (n == QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'))) return true;
    return false;
}
} // namespace

QString SprawdzNumerOkresu(const QString& typ, const QString& n) {
    if (typ == QLatin1String("Rok"))
        return n.isEmpty() ? QString() : QStringLiteral("numer okresu powinien być pusty");
    if (typ == QStringLiteral("Półrocze"))
        return wZbiorze(n, 1, 2) ? QString() : QStringLiteral("dozwolone numery okresu \"01\",\"02\" (numer półrocza)");
    if (typ == QStringLiteral("Kwartał"))
        return wZbiorze(n, 1, 4) ? QString()
                                 : QStringLiteral("dozwolone numery okresu \"01\",\"02\",\"03\",\"04\" (numer kwartału)");
    if (typ == QStringLiteral("Miesiąc"))
        return wZbiorze(n, 1, 12) ? QString()
                                  : QStringLiteral("dozwolone numery okresu to od \"01\" do \"12\" (numer miesiąca)");
    if (typ == QLatin1String("Dekada")) {
        QString m;
        // The decade comes first and the month after it: "0207" is decade 02 of month 07. When
        // both parts are wrong the month message replaces the decade one.
        if (!wZbiorze(n.left(2), 1, 3))
            m = QStringLiteral("pierwsze 2 cyfry w numerze okresu powinny przyjmować wartości \"01\",\"02\",\"03\" (numer dekady)");
        if (!wZbiorze(n.mid(2), 1, 12))
            m = QStringLiteral("dozwolone cyfry w numerz okresu od pozycji 3 to \"01\",\"02\", ..., \"12\" (numer miesiąca)");
        return m;
    }
    if (typ == QStringLiteral("Dzień")) {
        // Day first, then month, compared as text: "3107" passes, "3113" fails because "13" sorts
        // after "12", and an empty number fails because it sorts before "01".
        const QString dzien = n.left(2), miesiac = n.mid(2, 2);
        const bool ok = !(dzien < QLatin1String("01")) && !(dzien > QLatin1String("31")) &&
                        !(miesiac < QLatin1String("01")) && !(miesiac > QLatin1String("12"));
        return ok ? QString() : QStringLiteral("pierwsze 2 cyfry muszą być dniem miesiąca, kolejne dwie to numer miesiąca");
    }
    // The blank type and any text outside the list set no condition on the number.
    return QString();
}

} // namespace klient::przelewy
