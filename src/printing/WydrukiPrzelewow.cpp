/*
 * Fills a table of callbacks so that the transfer windows can print without knowing the printing
 * functions. Each entry passes its arguments on, and `lista` chooses between two layouts by its
 * flag.
 */
#include "printing/WydrukiPrzelewow.h"

#include "db/EnvTQ.h"
#include "printing/DrukujPrzelew.h"
#include "printing/Formatki.h"
#include "printing/FormularzPrzelewu.h"
#include "printing/ListyPrzelewow.h"

namespace klient::wydruki {

przelewy::WydrukiListy WydrukiListyPrzelewow() {
    przelewy::WydrukiListy w;
    w.przelew = [](db::Recordset& rs, const QString& kopie) { DrukujPrzelew(rs, kopie); };
    // The connection is asked for when a form is printed, not when the table is built.
    w.formatka = [](const przelewy::DaneFormatki& f) { DrukujFormatke(db::Env().dbBaza(), FormatkaPrzelewu(f)); };
    w.dwieFormatki = [](const przelewy::DaneFormatki& a, const przelewy::DaneFormatki& b) {
        DrukujFormatki2(db::Env().dbBaza(), FormatkaPrzelewu(a), FormatkaPrzelewu(b));
    };
    w.lista = [](db::Recordset& rs, const QString& tytul, bool zNadawca) {
        if (zNadawca) DrukujListePrzelewowZNadawca(rs, tytul);
        else DrukujListePrzelewow(rs, tytul);
    };
    w.formularz = [](db::Recordset& rs) { DrukujFormularzPrzelewu(rs); };
    return w;
}

} // namespace klient::wydruki
