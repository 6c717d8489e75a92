#pragma once
// The commission of a transfer: a fixed amount or a percentage of the transfer's amount,
// and the choices the commission dialog remembers for the user between transfers
// (section "Settings" of the user's settings).
#include "common/base/Kwota.h"

#include <QString>

#include <optional>

namespace klient::zlecenia {

// amount × percent ÷ 100, rounded to grosze with a half going to the even grosz.
Kwota ObliczProwizje(Kwota kwota, Kwota procent);

// The percent box read as a number (decimal comma or point); nullopt when it is none.
std::optional<Kwota> ProcentZTekstu(const QString& tekst);

// Checks the percent box; "" when it passes, else the message to show.
QString SprawdzProcent(const QString& tekst);

// The commission box at OK: commas become points, the leading number is read and
// rounded to grosze (a half to the even grosz); a text without a number gives 0.
Kwota ProwizjaZTekstu(const QString& tekst);

struct WyborProwizji {
    bool procentowa = false;
    QString procent = QStringLiteral("0");
    QString kwota = QStringLiteral("0");
};

// The remembered choices; missing values give the defaults of WyborProwizji.
WyborProwizji CzytajWyborProwizji();
// Stores the mode always, and the percent (percentage mode) or the amount text.
void ZapiszWyborProwizji(const WyborProwizji& w);

} // namespace klient::zlecenia
