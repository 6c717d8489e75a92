#pragma once
// Puts the printouts of transfers and lists into the windows of other parts of the program
// that offer them: the account list (lists and bank forms) and the authorization pattern
// window (the pattern table). The transfer list and editors take theirs through the
// shell's wiring of their windows (WydrukiListyPrzelewow).
namespace klient::wydruki {

void UstawWydruki();

} // namespace klient::wydruki
