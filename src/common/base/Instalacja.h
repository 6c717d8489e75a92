#pragma once
// Settings of one installation: the secrets that the program needs before anything
// else (the database password, the key of the operators' password blocks, ...). They
// live in one file, `instalacja.ini` in the program directory, readable by its owner
// only (0600), made with the defaults at the first start. Their values are never
// logged, shown or put into a text that is kept.
#include <QString>
#include <QStringList>

namespace klient {

class Instalacja {
public:
    // The value of one setting. The file is made (or completed with the keys it lacks)
    // on the way; when it cannot be read or written the default stands. A key the
    // program does not know is a programming error: it throws Blad.
    static QString wartosc(const QString& klucz);

    // A new installation (no file yet, no database yet): the file is made with a random
    // database key of the installation's own. A file that exists is left as it is, so an
    // installation whose file names a key keeps it. Every terminal of one database needs
    // the same file.
    static void nowaInstalacja();

    // The path of the file: KatalogProgramu/instalacja.ini.
    static QString sciezka();

    // Every known key, in the order of the file.
    static QStringList klucze();
};

// Keys used by this folder and the ones below it.
inline constexpr const char* HasloBazy = "HasloBazy";      // key of the encrypted database
inline constexpr const char* KluczHasel = "KluczHasel";    // key of the operators' password blocks

} // namespace klient
