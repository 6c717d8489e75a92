#pragma once
// A small reader of dBASE III tables: the column descriptors of the header and the
// records in file order, each value typed by its column (C text as its bytes without the
// trailing blanks, N and F numbers as their text, D dates, L truth values). Records
// marked as deleted are passed over. A file that is not a dBASE III table throws
// BladFormatu.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>

#include <vector>

namespace klient::wymiana {

struct KolumnaDBF {
    QString nazwa;     // as the file stores it
    char typ = 'C';
    int dlugosc = 0;
    int miejsca = 0;
};

class TabelaDBF {
public:
    explicit TabelaDBF(const QByteArray& plik);

    const std::vector<KolumnaDBF>& kolumny() const { return kolumny_; }
    int liczbaRekordow() const { return static_cast<int>(rekordy_.size()); }
    // The column's index, the name compared without regard to letter case; -1 when absent.
    int indeks(const QString& nazwa) const;
    // A C column's bytes (trailing blanks removed), a number's or date's text trimmed.
    QByteArray bajty(int rekord, int kolumna) const;
    // The value typed by the column: QByteArray for C, QString for N/F (empty: invalid),
    // QDate for D (invalid when blank), bool for L; an invalid QVariant for an empty value.
    QVariant wartosc(int rekord, int kolumna) const;

private:
    std::vector<KolumnaDBF> kolumny_;
    std::vector<int> przesuniecia_;
    std::vector<QByteArray> rekordy_;
};

} // namespace klient::wymiana
