#pragma once
// The code page of the counterparty text files: every line read is converted from the
// page named by the setting "Znaki Import", every line written to the page named by
// "Znaki Export" ("1250", "CP852" or "MAZOVIA"; any other name is Windows-1250).
#include <QByteArray>
#include <QString>

namespace klient::kontrahenci {

QString LiniaZPliku(const QByteArray& bajty);       // by "Znaki Import"
QByteArray LiniaDoPliku(const QString& tekst);      // by "Znaki Export"

QString ZeStrony(const QByteArray& bajty, const QString& strona);
QByteArray NaStrone(const QString& tekst, const QString& strona);

} // namespace klient::kontrahenci
