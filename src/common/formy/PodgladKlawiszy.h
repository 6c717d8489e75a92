#pragma once
// The key preview of a window: the window sees every key pressed in it or in any of its
// children before the focused control does.
#include <functional>

class QKeyEvent;
class QWidget;

namespace klient::formy {

// Lets `okno` see every key pressed in it or in any of its children (those it has now)
// before they do: `obsluga` answers true when it consumed the key. A menu bar that has
// the keyboard keeps its keys.
void PodgladKlawiszy(QWidget* okno, std::function<bool(QKeyEvent*)> obsluga);

} // namespace klient::formy
