#pragma once
// The commissions of the transfers prepared in a period, summed per operator (the text
// stored in `Wprowadzil` with each commission), as the text the summary window shows and
// prints.
#include "common/base/Kwota.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace klient::db { class Polaczenie; }

namespace klient::zlecenia {

struct ProwizjaOperatora {
    QString nazwa;
    Kwota kwota;
    friend bool operator==(const ProwizjaOperatora&, const ProwizjaOperatora&) = default;
};

// The sums of the positive commissions of the transfers whose preparation day lies from
// `od` to `do_` (both days included), one per operator in the order of `Wprowadzil`;
// nullopt when the period holds no transfer at all.
std::optional<std::vector<ProwizjaOperatora>> ProwizjeOkresu(db::Polaczenie& p, const QDate& od, const QDate& do_);

// One line per operator (name, two blanks, the sum by "### ### ##0.00"), an empty line,
// then "Suma prowizji za okres: " and the total.
QString TekstPodsumowania(const std::vector<ProwizjaOperatora>& sumy);

// Prints the text followed by an empty line as one document on the installed printer.
void DrukujTekst(const QString& tekst);

} // namespace klient::zlecenia
