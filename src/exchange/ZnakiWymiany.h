#pragma once
// The code pages of transfer files: the settings "Znaki Import" and "Znaki Export" name
// the page of files read and written ("MAZOVIA", "CP852"; anything else, "1250" among
// them, is the program's own Windows-1250). Only these exact upper-case names count.
#include "common/FormatyPlikow.h"

#include <QByteArray>
#include <QString>

namespace klient::wymiana {

StronaKodowa StronaZNazwy(const QString& nazwa);
StronaKodowa StronaImportu();   // by G().ZnakiImport
StronaKodowa StronaEksportu();  // by G().ZnakiExport

// Bytes of a file in `strona` as text. `krotka` is the dBASE files' way: their texts come
// through the OEM page (CP852) and, for Mazovia files, only the 18 Polish letters are then
// repaired, so other bytes above 127 read as CP852 would.
QString ZPliku(const QByteArray& bajty, StronaKodowa strona, bool krotka = false);
// Text into bytes of a file in `strona`.
QByteArray DoPliku(const QString& tekst, StronaKodowa strona);

} // namespace klient::wymiana
