#pragma once
// The folder a save dialog proposes for a file the user writes: the folder the user last
// chose for that kind of file while it is still there, else the user's documents folder
// (the home folder where the account has none). Never the data folder, which holds the
// database and the installation file with its key. The last folders are the user's own
// choices, kept in the user's settings (group "Katalogi"), one a kind.
#include <QString>
#include <QStringList>

namespace klient {

// The documents folder where there is one, else the home folder.
QString KatalogDokumentow();
// The folder last used for `rodzaj` while it is a folder, else KatalogDokumentow().
QString OstatniKatalog(const QString& rodzaj);
// Remembers the folder of `plik` (a file's path) as the last one of `rodzaj`.
void ZapamietajKatalog(const QString& rodzaj, const QString& plik);
// Every folder remembered for a kind of file (where work files of the writer may be left).
QStringList ZapamietaneKatalogi();
// `nazwa` in OstatniKatalog(rodzaj): the path a save dialog proposes.
QString ProponowanaSciezka(const QString& rodzaj, const QString& nazwa);

} // namespace klient
