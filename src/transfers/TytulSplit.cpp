/*
 * Composes the tagged title of a split payment from its fields and takes such a title apart again.
 */
#include "transfers/TytulSplit.h"

#include "common/base/Funkcje.h"
#include "transfers/RegulyPol.h"

namespace klient::przelewy {

std::optional<QString> KwotaVatTytulu(const QString& vat) {
    const OdczytKwoty k = CzytajKwote(vat);
    if (!k.kwota) return std::nullopt;
    // Typed "12,5" becomes "12,50".
    return k.kwota->tekst(2, QLatin1Char(','));
}

std::optional<QString> TytulSplit(const DaneTytuluSplit& d) {
    const auto vat = KwotaVatTytulu(d.vat);
    if (!vat) return std::nullopt;
    QString t = QStringLiteral("/VAT/") + *vat + QStringLiteral("/IDC/") + d.nip + QStringLiteral("/INV/") + d.nrFaktury;
    // A text of spaces alone gets no `/TXT/` tag.
    if (!PrzytnijSpacje(d.tekst).isEmpty())
        t += QStringLiteral("/TXT/") + d.tekst;
    t.remove(QLatin1Char('\n'));
    t.remove(QLatin1Char('\r'));
    return t;
}

DaneTytuluSplit RozbierzTytulSplit(const QString& tytul) {
    const QString klucze = QStringLiteral("/VAT/,/IDC/,/INV/,/TXT/");
    QString reszta = tytul;
    auto wartosc = [&](const char* klucz) {
        // The tag list is copied afresh for every call, while `reszta` is shared by the four
        // calls, which therefore follow the tag order used in `TytulSplit`.
        QString lista = klucze;
        return WartoscPoKluczu(QLatin1String(klucz), reszta, lista);
    };
    DaneTytuluSplit d;
    d.vat = wartosc("/VAT/");
    d.nip = wartosc("/IDC/");
    d.nrFaktury = wartosc("/INV/");
    d.tekst = wartosc("/TXT/");
    return d;
}

} // namespace klient::przelewy
