/*
 * Maps the import and export settings to code pages and converts between file bytes and text; the
 * settings are read at each call, so a change takes effect at once.
 */
#include "exchange/ZnakiWymiany.h"

#include "common/base/Globalne.h"
#include "common/base/StronyKodowe.h"

namespace klient::wymiana {

StronaKodowa StronaZNazwy(const QString& nazwa) {
    if (nazwa == QLatin1String("MAZOVIA")) return StronaKodowa::Mazovia;
    if (nazwa == QLatin1String("CP852")) return StronaKodowa::Latin2;
    return StronaKodowa::Windows1250;
}

StronaKodowa StronaImportu() { return StronaZNazwy(G().ZnakiImport); }
StronaKodowa StronaEksportu() { return StronaZNazwy(G().ZnakiExport); }

QString ZPliku(const QByteArray& bajty, StronaKodowa strona, bool krotka) {
    if (bajty.isEmpty()) return QString();
    // Only Mazovia needs the special path; the other pages decode the same way with or without
    // `krotka`.
    if (krotka && strona == StronaKodowa::Mazovia) return MazoviaJakoLatin2NaWindows(bajty);
    return dekoduj(bajty, strona);
}

QByteArray DoPliku(const QString& tekst, StronaKodowa strona) { return koduj(tekst, strona); }

} // namespace klient::wymiana
