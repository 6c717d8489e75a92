#pragma once
// The history export: the booked operations of one account, or of every listed
// account, over a range of booking dates, written into `headers.txt` (one line per
// statement: a run of consecutive rows sharing a statement number) and `lines.txt`
// (one line per operation), comma-separated, in Windows-1250, each line ended by CR LF.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace klient::db { class Recordset; }

namespace klient::rachunki {

// The account an export walks: its number, internal number and currency.
struct KontoEksportu {
    QString rachunek;
    qint64 nrRach = 0;
    QString waluta;
};

// Appends the lines of the rows of `historia` (from its first row, in its order) to
// the two texts, for the statements of `konto`; the bank's name goes into each header.
void DopiszHistorie(db::Recordset& historia, const KontoEksportu& konto, const QString& nazwaBanku,
                    QString& naglowki, QString& linie);

// Number of the account when the whole list is exported.
inline constexpr qint64 WszystkieRachunki = -1;

enum class WynikEksportu { Zapisano, BrakHistorii, BladIdentyfikacji };

// True when the account has booked operations in the range.
bool MaHistorie(qint64 nrRach, const QDate& od, const QDate& do_);

// Says that a range holds no booked operation to save or print: "Brak historii w okresie
// <od> <do>".
void PowiedzBrakHistorii(const QDate& od, const QDate& do_);

// The two files of the export in `katalog`: headers.txt and lines.txt.
QStringList PlikiHistorii(const QString& katalog);

// Writes both files into `katalog` for one account (its internal number) or for every
// account of `rachunki` (WszystkieRachunki), seen as that list shows them. The list's
// own current row does not move. Throws BladPliku when a file cannot be written.
WynikEksportu ZapiszHistorie(const db::Recordset& rachunki, qint64 nrRach, const QDate& od, const QDate& do_,
                             const QString& katalog);

} // namespace klient::rachunki
