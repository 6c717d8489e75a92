/*
 * Picks the converter for a line of a counterparty text file by the name of its code page, asking
 * the global settings for that name on each line.
 */
#include "counterparties/StronaKodowa.h"

#include "common/base/Globalne.h"
#include "common/base/StronyKodowe.h"

namespace klient::kontrahenci {

// The name is compared exactly, so "cp852" in lower case is read as Windows-1250.
QString ZeStrony(const QByteArray& bajty, const QString& strona) {
    if (strona == QLatin1String("MAZOVIA")) return MazoviaNaWindows(bajty);
    if (strona == QLatin1String("CP852")) return Latin2NaWindows(bajty);
    return zWin1250(bajty);
}

QByteArray NaStrone(const QString& tekst, const QString& strona) {
    if (strona == QLatin1String("MAZOVIA")) return WindowsNaMazovia(tekst);
    if (strona == QLatin1String("CP852")) return WindowsNaLatin2(tekst);
    return doWin1250(tekst);
}

QString LiniaZPliku(const QByteArray& bajty) { return ZeStrony(bajty, G().ZnakiImport); }
QByteArray LiniaDoPliku(const QString& tekst) { return NaStrone(tekst, G().ZnakiExport); }

} // namespace klient::kontrahenci
