#pragma once
// Pieces shared by the counterparty files: the bank directory of one import, the
// writing of a whole file (beside the target, renamed into place only when complete),
// reading a file's lines, and the summary message.
#include "counterparties/BazaImportu.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QString>

#include <functional>

namespace klient::db { class Polaczenie; class Zapytanie; }

namespace klient::kontrahenci {

// Sort code -> bank name of table `Banki`, read once.
class KatalogBankow {
public:
    explicit KatalogBankow(db::Polaczenie& p);
    QString nazwa(const QString& numer) const { return nazwy_.value(numer); }
    bool jest(const QString& numer) const { return nazwy_.contains(numer); }

private:
    QHash<QString, QString> nazwy_;
};

// Writes the bytes to the path through a file beside it that replaces the target only
// when everything was written. Throws BladPliku naming the path otherwise.
void ZapiszPlik(const QString& sciezka, const QByteArray& tresc);

// The lines of a file (without their CR LF / LF). Throws BladPliku when it cannot be read.
QByteArrayList CzytajLinie(const QString& sciezka);

// "W pliku wczytywanym jest rekordów: <n>\r wczytano: <m>"
QString KomunikatImportu(const WynikImportu& w);

// Writes the file of a query: one line per row for which `linia` gives a text (an empty
// text leaves the row out), converted to the page of "Znaki Export" and ended by CR LF,
// then, with `pustaNaKoncu`, one empty line. The file is replaced only when written
// whole. Returns the lines written.
int ZapiszLinieZapytania(db::Polaczenie& p, const QString& sciezka, const QString& zapytanie,
                         const std::function<QString(const db::Zapytanie&)>& linia, bool pustaNaKoncu = true);
// A column of the current row of a query, null as "".
QString Wartosc(const db::Zapytanie& z, int i);
// A value of several lines (a foreign bank's name) in one line: each line break, CR LF,
// CR or LF, becomes one blank.
QString JednaLinia(QString t);
// A value as a comma file carries it: commas, double quotes and line breaks become blanks.
QString BezPrzecinkow(QString t);

// Text with every "-", "." and blank removed.
QString BezSeparatorow(QString t);

} // namespace klient::kontrahenci
