#pragma once
// The application object's setup: names for the per-user settings, the window icon,
// and the real implementations of the seams (dialogs, busy pointer and splash, printer).
namespace klient::shell {

void UstawAplikacje();

} // namespace klient::shell
