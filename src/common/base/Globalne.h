#pragma once
// The program-wide values of klient, kept in one place. The start-up procedure
// fills them, the settings store loads the settings into them, and the small
// dialogs return their answers through them. Tests call resetGlobalne().
#include <QDate>
#include <QString>

namespace klient {

struct Globalne {
    // Title that message boxes bear when they have none of their own.
    QString TytulProgramu = QStringLiteral("klient");

    // Directories (no closing separator).
    QString KatalogProgramu;
    QString KatalogBazy;

    // Workstation identity.
    QString IPStanowiska;
    QString KomputerStanowiska;

    // The logged-in operator; -1 until a login succeeds.
    qint16 NumerOperatora = -1;

    // Key-file PIN of the current transmission, in capitals; "" when none was given.
    QString PinKlucza;

    // Edition flag: true in the client-terminal edition.
    bool TerminalKlienta = true;

    // Connection description of the database: the path only, never the password.
    QString PolaczenieBazy;

    // Values passed into and out of the small dialogs.
    QString TytulDialogu;
    QString TekstDialogu;
    QDate DataOd;
    QDate DataDo;

    QDate DataAutoryzacjiZPlikiem = QDate(3000, 1, 1);
    int MaxPrzelewow = 500;

    // Settings loaded by the settings store (WczytajParametry).
    bool UsunPrzecinek = false;
};

Globalne& G();
void resetGlobalne();

} // namespace klient
