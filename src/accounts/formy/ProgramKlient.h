#pragma once
// Whether the running program is the client terminal "KLIENT" (its file's name without the
// extension, in upper case): only there do the account windows compute the approximate
// balance. A test program, named otherwise, answers as one by ustawProgramKlient.
#include <optional>

namespace klient::rachunki {

bool programKlient();

// `jest` answers instead of the file's name; none: the file's name again.
void ustawProgramKlient(std::optional<bool> jest);

} // namespace klient::rachunki
