#pragma once
// The letter templates of the mail editor: fixed blocks of lines appended at the end of
// the mail, the dotted stretches left for the operator to fill in by hand.
#include <QDate>
#include <QString>

#include <vector>

namespace klient::poczta {

enum class Szablon { Lokata, Lokata2, LikwidacjaLokaty, Gotowka, Zastrzezenie, Czeki, OdwolajPrzelew };

// A menu item of "&Wstaw formularz": its control name, caption and template.
struct PozycjaSzablonu {
    const char* nazwa;
    const char* tytul;
    Szablon szablon;
};

// The seven items in the menu's order.
const std::vector<PozycjaSzablonu>& PozycjeSzablonow();

// The block a template appends: every line preceded by its one or two CR LF pairs, no
// line end after the last one. `dzis` fills the dates (the short form "yyyy-MM-dd");
// `numerKlienta` follows "Klient " in the deposit confirmation.
QString TekstSzablonu(Szablon s, const QDate& dzis, double numerKlienta);

} // namespace klient::poczta
