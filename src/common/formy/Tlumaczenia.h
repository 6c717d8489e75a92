#pragma once
// The toolkit's own texts in Polish: the standard dialogs (printer, files), the context
// menu of text boxes and the standard buttons.
class QTranslator;

namespace klient::formy {

// Loads qtbase_pl from the toolkit's translations folder into the running application.
// The translator (owned by the application), or nullptr when the file is not installed.
QTranslator* wczytajTlumaczenia();

} // namespace klient::formy
