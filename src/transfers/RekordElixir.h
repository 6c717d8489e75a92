#pragma once
// One transfer as one line of the ELIXIR-O transfer format: 16 comma-separated fields,
// texts in double quotes, values as stored (no trimming, no escaping, no code page),
// no line end (the writer ends each line with CR LF). The one definition of the format
// in the program: the outgoing transfers file writes it beside the bank's file, the
// export writes it, the import reads it back.
#include <QString>

namespace klient::db { class Recordset; }

namespace klient::przelewy {

// The line of the current row of `rs` (a result set over `Przelewy`). Reads the program-
// wide values TrybPrzelewow and PracaWStrukturze for the extra-information field.
QString DajRekordElixir(const db::Recordset& rs);

} // namespace klient::przelewy
