/*
 * Builds mails and takes them apart by fixed character positions. JestNaglowek alone decides
 * between the signed and the plain form, and both RozlozPoczte and ZlozPoczte depend on that. For
 * signing, the text is normalised first and the code computed from the result.
 */
#include "mail/Poczta.h"

#include "authorization/KodyPoczty.h"

namespace klient::poczta {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Taken from the function that writes the header, so that reading and writing agree on its
// characters.
QString znakiNaglowka() { return autoryzacja::NaglowekPoczty(QString(), QString()).left(3); }

QString dopelnij(const QString& kod) { return kod.leftJustified(DlugoscKodu, QLatin1Char(' ')); }

} // namespace

bool JestNaglowek(const QString& poczta) { return poczta.startsWith(znakiNaglowka()); }

// The loop matters: with the header there twice, removing one would leave a text that still reads
// as signed.
QString BezNaglowka(QString tekst) {
    while (JestNaglowek(tekst)) tekst.remove(0, znakiNaglowka().size());
    return tekst;
}

RozlozonaPoczta RozlozPoczte(const QString& poczta) {
    RozlozonaPoczta r;
    if (!JestNaglowek(poczta)) {
        r.tekst = poczta;
        return r;
    }
    // The codes stand at 0-based positions 3 to 13 and 14 to 24, the blanks at 25 to 28. A mail
    // cut short gives short pieces, which are padded to 11.
    r.kod1 = dopelnij(poczta.mid(3, DlugoscKodu));
    r.kod2 = dopelnij(poczta.mid(3 + DlugoscKodu, DlugoscKodu));
    r.tekst = poczta.mid(PoczatekTekstu);
    return r;
}

QString Podpisujacy(const QString& kod1, const QString& kod2) {
    return dopelnij(kod1).left(2) + QLatin1Char('/') + dopelnij(kod2).left(2);
}

bool JestKod(const QString& kod) { return !kod.trimmed().isEmpty(); }

void DodajKoniecWiersza(QString& tekst) {
    if (tekst.size() > 2 && !tekst.endsWith(CrLf)) tekst += CrLf;
}

ZlozonaPoczta ZlozPoczte(QString tekst, const QString& kod1, const QString& kod2, bool edycja, int typAutoryzacji) {
    if (edycja) DodajKoniecWiersza(tekst);
    if ((JestKod(kod1) || JestKod(kod2)) && !tekst.isEmpty() && typAutoryzacji != 0 && edycja)
        return {autoryzacja::NaglowekPoczty(kod1, kod2) + tekst, true};
    return {edycja ? BezNaglowka(tekst) : tekst, false};
}

QString NormalizujKonceWierszy(const QString& tekst) {
    QString t = tekst;
    // TAB serves as the one intermediate mark, so no CR or LF already written is replaced again:
    // "a" CR LF "b" LF "c" gives three lines, each ending in CR LF.
    t.replace(CrLf, QStringLiteral("\t"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\t'));
    t.replace(QLatin1Char('\n'), QLatin1Char('\t'));
    t.replace(QLatin1Char('\t'), CrLf);
    if (!t.endsWith(CrLf)) t += CrLf;
    return t;
}

QString PodpiszTekst(db::Polaczenie& p, QString& tekst, int numer) {
    tekst = NormalizujKonceWierszy(tekst);
    return autoryzacja::AutoryzujCos(p, tekst, numer);
}

} // namespace klient::poczta
