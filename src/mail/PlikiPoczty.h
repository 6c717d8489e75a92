#pragma once
// Files of the text window and of the outgoing mail.
#include <QByteArray>
#include <QString>

#include <optional>

namespace klient {
namespace db { class Polaczenie; }
}

namespace klient::poczta {

// The separator put before a loaded file (47 hyphens).
QString SeparatorWczytanego();

// Appends a text file to `tekst`: CR LF, CR LF and the separator, then every line of the
// file on its own line (CR LF before it; the last line gets no line end). The file is
// read as UTF-8, or as Windows-1250 when it is not valid UTF-8. A file that cannot be
// read adds only the separator; false then, and `blad` says which file and why. The file
// is opened as every file the operator chose (OtworzDoOdczytu).
bool DolaczPlik(QString& tekst, const QString& sciezka, QString* blad = nullptr);

// Writes the text unchanged into a new file (an existing one is replaced) in
// Windows-1250. BladPliku naming the file and the reason when it cannot be written;
// the file that was there then stays as it was.
void ZapiszTekst(const QString& tekst, const QString& sciezka);

// The outgoing mail file: the whole mail, header included, one Mazovia byte a character,
// no line end added.
QByteArray PocztaWMazovii(const QString& poczta);

// Writes the mail waiting in the request row to `sciezka` for the package. A signed mail
// is checked first; when its codes do not belong to its text, or its signers make no
// allowed pair, nothing is written (the check has said why) and false is returned. An
// empty mail writes nothing and returns true. Throws BladPliku when the file fails.
bool ZapiszPoczteDoBanku(db::Polaczenie& p, const QString& poczta, const QString& sciezka);

// The bulletin as the text window shows it: every line of the file (Windows-1250)
// preceded by CR LF. Nothing when the file is missing or cannot be read.
std::optional<QString> TekstBiuletynu(const QString& sciezka);

} // namespace klient::poczta
