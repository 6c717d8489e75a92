#pragma once
// Pattern set files: ".wzr" holds the general set (K1 to K12), ".wz2" every row of every
// set (K1 to K20, the set's number and the personal data). Single-byte text in Mazovia, one
// line a row ended by CR LF, fields separated by commas, texts in double quotes.
//
// Names are written without commas (a comma becomes a blank), because a name ends at the
// line's first comma when the file is read.
#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

namespace klient {
namespace db { class Polaczenie; }
}

namespace klient::autoryzacja {

// One line of a pattern set file, as read.
struct WierszWzorca {
    QString nazwa;
    std::array<bool, 20> K{};
    int numer = 0;
    QString typx;
    int dlugosc = 4;
    qint64 nrRach = 0;
};

// The text of the file (`szczegolowy`: ".wz2").
QByteArray TrescPlikuWzorcow(db::Polaczenie& p, bool szczegolowy);

// Writes both files: the pattern file at `sciezkaWzr` (".wzr" added when the name lacks
// it) and the detailed file at the same path with ".wz2". Each is written beside and
// renamed into place. Returns the pattern file's path.
QString ZapiszPlikiWzorcow(db::Polaczenie& p, const QString& sciezkaWzr);

// The lines of a file, up to the first line shorter than 10 characters. Throws BladFormatu
// for a line that cannot be taken apart (no comma, a number or length that is no number).
std::vector<WierszWzorca> CzytajPlikWzorcow(const QByteArray& tresc, bool szczegolowy);

// Replaces the persons and combinations by those of the file at `sciezka` (detailed when
// its name holds ".wz2"). The file is read and taken apart completely first; a file that
// cannot be read or is damaged throws and changes nothing. Then, in one transaction: the
// journal line "Usunięcie bieżącej tabeli autoryzacji", the per-account sets deleted, the
// general set's persons and combinations cleared, the file's rows stored (per-account rows
// appended, general rows only where the number exists), "Wczytanie bieżącej tabeli
// autoryzacji". Returns the number of lines stored.
int WczytajPlikWzorcow(db::Polaczenie& p, const QString& sciezka);

} // namespace klient::autoryzacja
