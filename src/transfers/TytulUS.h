#pragma once
// The coded title of a tax-office transfer: "/TI/" identifier type letter and number,
// "/OKR/" period code, "/SFP/" form symbol, "/TXT/" free text, kept in the four
// 35-character title lines; and the four title lines of any coded title.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace klient::przelewy {

// A title cut into the four lines: characters 1-35, 36-70, 71-105, 106-140; an empty
// line past the end; what follows the 140th character is not kept.
std::array<QString, 4> LinieTytulu(const QString& tytul);

// Identifier types of the payer: the text of the list and its letter in the title.
struct TypDokumentu {
    QString nazwa;
    QChar litera;
};
// "NIP" N, "REGON" R, "PESEL" P, "Dowód osobisty" 1, "Paszport" 2, "Inny" 3.
const std::array<TypDokumentu, 6>& TypyDokumentow();
// The letter of a type name; nullopt for a name outside the list.
std::optional<QChar> LiteraDokumentu(const QString& nazwa);
// The name of a type letter; "" for a letter outside the list.
QString NazwaDokumentu(QChar litera);

// Period types: "Rok" R, "Półrocze" P, "Kwartał" K, "Miesiąc" M, "Dekada" D, "Dzień" J
// and the blank entry, which has no letter.
const QStringList& TypyOkresow();
QString LiteraOkresu(const QString& typ);    // "" for the blank entry and any other text
QString NazwaOkresu(QChar litera);           // "" for any other letter

// The fields of the title as the editor shows them.
struct DaneTytuluUS {
    QString dokument = QStringLiteral("NIP");   // type of the identifier
    QString identyfikator;                      // its number
    QString rok = QStringLiteral("2001");
    QString typOkresu = QStringLiteral("Miesiąc");
    QString numerOkresu;
    QString symbol = QStringLiteral("VAT4");
    QString tekst;                              // identification of the liability
};

// The period code: characters 3-4 of the year, the type letter, the trimmed number
// ("19M07"; "0" with an empty year, the blank type and the number "0").
QString KodOkresu(const DaneTytuluUS& d);
// The title with a given period code (as the form check may have changed it); the
// identifier type must be one of the list.
QString TytulUS(const DaneTytuluUS& d, const QString& kodOkresu);
QString TytulUS(const DaneTytuluUS& d);

// Reads the four lines back into `d`: the first occurrence of each tag counts, its
// value runs to the next "/"; a tag that is absent, or an unknown type letter, leaves
// its fields as they were.
void RozbierzTytulUS(const QString& tytul, DaneTytuluUS& d);

// The test of the period number for its type: "" when it passes, else the message
// ("numer okresu powinien być pusty", ...). The number is trimmed by the caller.
QString SprawdzNumerOkresu(const QString& typOkresu, const QString& numer);

} // namespace klient::przelewy
