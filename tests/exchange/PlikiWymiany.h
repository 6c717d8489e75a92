#pragma once
// The transfer files of tests/fixtures/exchange and the accounts they carry.
#include "Sciezki.h"

#include <QString>

namespace klient::test {

inline const QString Nadawca = QStringLiteral("11102010260000042270201111");
inline const QString Odbiorca1 = QStringLiteral("36105010120000000000000001");
inline const QString Odbiorca2 = QStringLiteral("09105010120000000000000002");

inline QString plikWymiany(const char* nazwa) { return plikFixture(QStringLiteral("exchange/") + QLatin1String(nazwa)); }

} // namespace klient::test
