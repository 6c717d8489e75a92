#pragma once
// The application object's setup: names for the per-user settings, the window icon,
// the behaviour and Polish texts of every window, and the real implementations of the
// seams (dialogs, busy pointer and splash, printer).
namespace klient::shell {

// Names, icon, window behaviour and translations. No display name is set: the
// toolkit would append it to every window title, and titles are the program's own.
void UstawOkna();

// UstawOkna, then the real seams, then UstawPolecenia.
void UstawAplikacje();

// What the subsystems hand to one another at start: the windows' commands, choosers
// and services that one subsystem offers the windows of another.
void UstawPolecenia();

} // namespace klient::shell
