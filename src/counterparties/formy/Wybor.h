#pragma once
// The choosers that the order editors open. Each follows the chooser contract: the
// list's shared result set is opened when it is closed (and used as it stands when a
// domestic caller holds it open), the window is shown modally, and on a choice the set
// is left on the chosen row for the caller to copy, which then closes it. The return
// value is the chosen counterparty's number (nothing when the window was cancelled).
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class QWidget;

namespace klient::kontrahenci {

// Domestic counterparties (rsdatKontrahenci, kind "0"); the list stands on the first
// counterparty whose first name line equals `nazwaOdbiorcy`.
std::optional<qint64> wybierzKontrahenta(QWidget* rodzic, const QString& nazwaOdbiorcy = QString());
// Foreign counterparties (rsdatKontrahenci, always run again with kind "2").
std::optional<qint64> wybierzKontrahentaZagranicznego(QWidget* rodzic, const QString& nazwaOdbiorcy = QString());
// Tax-office payers (rsdatUS).
std::optional<qint64> wybierzPlatnika(QWidget* rodzic);
// A tax office's controlled account (the set rsdatKontrolowane stays on the chosen row).
std::optional<QString> wybierzRachunekKontrolowany(QWidget* rodzic);

// The chosen domestic counterparty or tax-office payer as a copy of its row (column
// name to value), for the transfer editors, which copy the fields they need. The shared
// set is closed again when the chooser opened it.
std::optional<QVariantMap> kontrahentDoPrzelewu(QWidget* rodzic, const QString& nazwaOdbiorcy = QString());
std::optional<QVariantMap> platnikDoPrzelewu(QWidget* rodzic);

// The same choosers as plain functions, for editors that take them through a seam.
using WyborKontrahenta = std::function<std::optional<qint64>(QWidget*, const QString&)>;
WyborKontrahenta wyborKontrahenta();
WyborKontrahenta wyborKontrahentaZagranicznego();

} // namespace klient::kontrahenci
