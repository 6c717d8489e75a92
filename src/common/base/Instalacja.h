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

    // A new installation (no database yet): the file gets a random database key of the
    // installation's own unless it names one already. A file prepared before the first
    // start (with the bank's values) keeps what it holds and gains the key; a file copied
    // from the first terminal names the key and is left as it is, since every terminal of
    // one database needs the same key. BladPliku naming the file when the key cannot be
    // kept: no database may be made with a key nobody keeps.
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
