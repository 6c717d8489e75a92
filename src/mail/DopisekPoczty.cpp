/*
 * Compares an editor's text with a mail shown before, using only the text RozlozPoczte takes out
 * of that mail, so a signed mail's header and codes play no part. DopisekDoPoczty needs the whole
 * mail at the very start of the text; PowtarzaPoczte is content with one of its lines anywhere.
 */
#include "mail/DopisekPoczty.h"

#include "mail/Poczta.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace klient::poczta {

namespace {

bool koniecWiersza(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

QString bezKoncowWierszy(QString t) {
    while (!t.isEmpty() && koniecWiersza(t.back())) t.chop(1);
    return t;
}

// The lines of at least 3 characters besides the blanks round them.
QStringList wiersze(const QString& t) {
    QStringList w;
    for (const QString& l : t.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        const QString s = l.trimmed();
        if (s.size() >= 3) w << s;
    }
    return w;
}

} // namespace

std::optional<QString> DopisekDoPoczty(const QString& poczta, const QString& tekst) {
    // Without its closing line ends the mail matches however many the text has there: mail "A" CR
    // LF and text "A" CR LF "B" compare on "A", and "B" is returned.
    const QString wyslany = bezKoncowWierszy(RozlozPoczte(poczta).tekst);
    // An empty text is a prefix of every text, so a blank mail has to be turned away first.
    if (wyslany.trimmed().isEmpty() || !tekst.startsWith(wyslany)) return std::nullopt;
    qsizetype i = wyslany.size();
    if (i < tekst.size() && !koniecWiersza(tekst.at(i))) return std::nullopt;   // its last line goes on
    while (i < tekst.size() && koniecWiersza(tekst.at(i))) ++i;
    return BezNaglowka(tekst.mid(i));
}

bool PowtarzaPoczte(const QString& poczta, const QString& tekst) {
    const QStringList w = wiersze(RozlozPoczte(poczta).tekst);
    return std::any_of(w.cbegin(), w.cend(), [&](const QString& l) { return tekst.contains(l); });
}

} // namespace klient::poczta
