/*
 * Chooses the conversion between Qt text and file bytes by code page. Windows-1250 leaves each
 * switch by its break, so the final return also serves a value outside the enum.
 */
#include "common/FormatyPlikow.h"

#include "common/base/StronyKodowe.h"

namespace klient {

QString dekoduj(const QByteArray& bajty, StronaKodowa strona) {
    switch (strona) {
    case StronaKodowa::Latin2: return Latin2NaWindows(bajty);
    case StronaKodowa::Mazovia: return MazoviaNaWindows(bajty);
    case StronaKodowa::Windows1250: break;
    }
    return zWin1250(bajty);
}

QByteArray koduj(const QString& tekst, StronaKodowa strona) {
    switch (strona) {
    case StronaKodowa::Latin2: return WindowsNaLatin2(tekst);
    case StronaKodowa::Mazovia: return WindowsNaMazovia(tekst);
    case StronaKodowa::Windows1250: break;
    }
    return doWin1250(tekst);
}

} // namespace klient
