/*
 * Searches a result set row by row in memory. The two finders move the set's own current row and
 * leave it past the end when nothing matches, so a caller that wants its old row back must restore
 * it. The duplicate test works on a clone instead.
 */
#include "counterparties/Szukanie.h"

#include "counterparties/Kontrahent.h"
#include "db/Recordset.h"

#include <QRegularExpression>

namespace klient::kontrahenci {

bool ZnajdzDalej(db::Recordset& rs, const std::function<bool(const db::Recordset&)>& test) {
    while (!rs.Eof()) {
        // Before the first row there is nothing to test, so the loop steps onto a row first.
        if (!rs.Bof() && test(rs)) return true;
        rs.MoveNext();
    }
    return false;
}

bool ZnajdzOdPoczatku(db::Recordset& rs, const std::function<bool(const db::Recordset&)>& test) {
    if (rs.RecordCount() == 0) return false;
    rs.MoveFirst();
    return ZnajdzDalej(rs, test);
}

bool PasujeWzorzec(const QString& wartosc, const QString& tekst, bool dowolnieWPolu) {
    const QStringList czesci = tekst.split(QLatin1Char('*'));
    QString wzor = dowolnieWPolu ? QStringLiteral(".*") : QString();
    // "ab*c" becomes "ab.*c.*", or ".*ab.*c.*" for a match anywhere; the pieces are escaped, so a
    // typed dot matches a dot.
    for (qsizetype i = 0; i < czesci.size(); ++i) {
        if (i > 0) wzor += QStringLiteral(".*");
        wzor += QRegularExpression::escape(czesci.at(i));
    }
    const QRegularExpression re(QRegularExpression::anchoredPattern(wzor + QStringLiteral(".*")),
                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re.match(wartosc).hasMatch();
}

std::optional<QString> Duplikat(const db::Recordset& rs, const QString& kolumna, const QString& wartosc,
                                qint64 numerWlasny) {
    if (rs.RecordCount() == 0) return std::nullopt;
    auto klon = rs.Clone();
    for (klon->MoveFirst(); !klon->Eof(); klon->MoveNext()) {
        // A row waiting to be deleted does not count as a duplicate.
        if (klon->EditMode() == db::adEditDelete) continue;
        if (klon->tekst(kolumna) != wartosc) continue;
        if (klon->liczba(QStringLiteral("Numer_kontrahenta")) == numerWlasny) continue;
        return NazwyZeZnakamiLinii(*klon);
    }
    return std::nullopt;
}

} // namespace klient::kontrahenci
