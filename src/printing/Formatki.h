#pragma once
// The bank transfer form printed as a banded report: one form a page (DRPrzelew) or two
// forms a page (DwieFormatki). Each call writes its row into the work table `formatka`,
// prints the report over that row alone and deletes the row again.
#include "accounts/UslugiRachunkow.h"
#include "printing/Raport.h"

namespace klient::db { class Polaczenie; }
namespace klient::przelewy { struct DaneFormatki; }

namespace klient::wydruki {

// The notes printed under a form unless its caller leaves them out.
extern const QString NotaFormatki1;   // under a form alone, and the upper form of two
extern const QString NotaFormatki2;   // under the lower form of two

// The caption under the form: "Nazwa Banku", "Nazwa Banku 2" and "Nazwa Banku 3" trimmed
// and joined with blanks, pairs of blanks squeezed once.
QString TytulFormatki();

DefinicjaRaportu RaportDRPrzelew();
DefinicjaRaportu RaportDwieFormatki();

// The nine values of a transfer's form.
rachunki::Formatka FormatkaPrzelewu(const przelewy::DaneFormatki& d);

// Print one form, or two forms on one page (`a` above, `b` below), on the installed
// printer without asking. Failures go to the error handler ("Wydruki DrukujFormatke",
// "Wydruki DrukujFormatki2"); a row written before the failure stays in `formatka` and
// later calls number theirs after it.
void DrukujFormatke(db::Polaczenie& db, const rachunki::Formatka& f);
void DrukujFormatki2(db::Polaczenie& db, const rachunki::Formatka& a, const rachunki::Formatka& b);

} // namespace klient::wydruki
