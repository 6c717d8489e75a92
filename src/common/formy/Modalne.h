#pragma once
// Every form that the program shows modally goes through PokazModalnie, so that
// tests can drive a modal form without a person: they install a handler that
// receives the form, fills its controls and presses its buttons.
#include <QDialog>
#include <functional>

namespace klient::formy {

// Shows `okno` modally (exec()) and returns its result code.
int PokazModalnie(QDialog& okno);

// The handler gets the form (already polished, not yet shown) and returns its result.
using ObslugaModalna = std::function<int(QDialog&)>;
// An empty handler restores the real modal loop.
void ustawObslugeModalna(ObslugaModalna obsluga);

} // namespace klient::formy
