#pragma once
// The program's version information: title, product name, version, maker,
// description and legal notice, as the splash and the About box show them.
#include <QPixmap>
#include <QString>

namespace klient::shell {

struct InformacjaOWersji {
    QString tytul;      // the program's title
    QString produkt;    // product name; it decides the edition
    QString firma;      // company name
    QString opis;       // file description
    QString prawa;      // legal notice
};

const InformacjaOWersji& Informacja();

// The product name of the client-terminal edition.
inline constexpr const char* ProduktTerminalKlienta = "Telvano - terminal Klienta";

// True for the client-terminal edition: the product name equals its name exactly.
bool JestTerminalKlienta(const QString& produkt);

// "Wersja " followed by major.minor.revision.
QString TekstWersji();

// The program's built-in picture (splash, About box, window icon).
QPixmap LogoProgramu(int bok = 64);

} // namespace klient::shell
