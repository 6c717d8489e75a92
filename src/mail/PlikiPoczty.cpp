/*
 * Carries mail text between strings and files, each path with its own encoding. Text read in
 * passes through wierszePliku, which brings the line ends to one form, and is joined again with CR
 * LF before each line. ZapiszPoczteDoBanku has a signed mail checked before it opens the output
 * file. Failures come back as false, as an empty optional or as BladPliku, depending on the
 * function.
 */
#include "mail/PlikiPoczty.h"

#include "authorization/KodyPoczty.h"
#include "common/base/Bledy.h"
#include "common/base/OdczytPliku.h"
#include "common/base/ZapisPliku.h"
#include "common/base/StronyKodowe.h"
#include "mail/Poczta.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace klient::poczta {

namespace {

// The lines of a file's text: CR LF, LF or CR end a line; a final line end opens no line.
QStringList wierszePliku(const QString& zawartosc) {
    if (zawartosc.isEmpty()) return {};
    QString t = zawartosc;
    // CR LF has to go first, or its two characters would make two line ends and an empty line
    // between. "a" CR LF "b" CR becomes "a", "b" and an empty last piece, which is then dropped.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList w = t.split(QLatin1Char('\n'));
    if (t.endsWith(QLatin1Char('\n'))) w.removeLast();
    return w;
}

} // namespace

QString SeparatorWczytanego() { return QString(47, QLatin1Char('-')); }

bool DolaczPlik(QString& tekst, const QString& sciezka, QString* blad) {
    const QString crlf = QStringLiteral("\r\n");
    tekst += crlf + crlf + SeparatorWczytanego();
    QByteArray bajty;
    try {
        bajty = CzytajPlik(sciezka, 53, QString());
    } catch (const BladPliku& e) {
        if (blad) *blad = e.opis();
        return false;
    }
    // Stateless makes a sequence cut off at the end of the file count as an error, so such a file
    // is read as Windows-1250 too.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString zawartosc = utf8.decode(bajty);
    if (utf8.hasError()) zawartosc = zWin1250(bajty);
    for (const QString& w : wierszePliku(zawartosc)) tekst += crlf + w;
    return true;
}

void ZapiszTekst(const QString& tekst, const QString& sciezka) { ZapiszCalyPlik(sciezka, doWin1250(tekst)); }

QByteArray PocztaWMazovii(const QString& poczta) { return WindowsNaMazovia(poczta); }

bool ZapiszPoczteDoBanku(db::Polaczenie& p, const QString& poczta, const QString& sciezka) {
    if (poczta.isEmpty()) return true;
    if (JestNaglowek(poczta)) {
        bool bezOsob = false;
        if (!autoryzacja::SprawdzAutoryzacjePoczty(p, poczta, bezOsob)) return false;
    }
    QSaveFile f(sciezka);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
    // before that leaves an earlier file at this path as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(PocztaWMazovii(poczta)) < 0 || !f.commit())
        throw BladPliku(75, QStringLiteral("Błąd zapisu pliku ") + sciezka, QStringLiteral("ZapiszPoczteDoBanku"));
    return true;
}

std::optional<QString> TekstBiuletynu(const QString& sciezka) {
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    QString tekst;
    for (const QString& w : wierszePliku(zWin1250(f.readAll()))) tekst += QStringLiteral("\r\n") + w;
    return tekst;
}

} // namespace klient::poczta
