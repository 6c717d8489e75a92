#pragma once
// Finding counterparties in a list's result set by what the operator typed. The typed
// text is never made part of a criterion: rows are compared in memory, so apostrophes,
// "%" and "_" are plain characters; only "*" stands for any run of characters.
#include <QString>
#include <functional>
#include <optional>

namespace klient::db { class Recordset; struct Zakladka; }

namespace klient::kontrahenci {

// From the current row forward, the first row the test accepts becomes current (true);
// none: the set stands past its end (false).
bool ZnajdzDalej(db::Recordset& rs, const std::function<bool(const db::Recordset&)>& test);
// The same from the first row; an empty set gives false.
bool ZnajdzOdPoczatku(db::Recordset& rs, const std::function<bool(const db::Recordset&)>& test);

// Does `wartosc` match the typed text? With `dowolnieWPolu` the text may stand anywhere,
// otherwise the value must begin with it; "*" in the text is any run of characters.
// Letters are compared without regard to case.
bool PasujeWzorzec(const QString& wartosc, const QString& tekst, bool dowolnieWPolu);

// The first other counterparty (by `Numer_kontrahenta`) whose column holds exactly the
// value, over a clone of the set (the list's row does not move); its four name lines
// behind line feeds, or nothing.
std::optional<QString> Duplikat(const db::Recordset& rs, const QString& kolumna, const QString& wartosc,
                                qint64 numerWlasny);

} // namespace klient::kontrahenci
