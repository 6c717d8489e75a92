/*
 * Builds the journal texts for saving or modifying a transfer; it returns strings and writes
 * nothing itself. LinieZmian sets each watched column against its OriginalValue with rozne and
 * prints both sides through tekst, so it has to run while the row still differs from its stored
 * state.
 */
#include "transfers/DziennikPrzelewu.h"

#include "common/base/Funkcje.h"
#include "db/Recordset.h"

namespace klient::przelewy {

QString LiniaZapisu(bool nowy, qint64 numer, const QString& rachunekOdbiorcy, const QString& sufiks) {
    return (nowy ? QStringLiteral("Dodanie przelewu ") : QStringLiteral("Modyfikacja przelewu ")) + QString::number(numer)
           + QStringLiteral(" na rach. ") + rachunekOdbiorcy + sufiks;
}

namespace {

bool rozne(const db::Recordset& rs, const QString& k) {
    const QVariant nowa = rs.value(k), stara = rs.OriginalValue(k);
    if (nowa.isNull() || stara.isNull()) return false;
    return nowa != stara;
}

// A value as the journal shows it: an amount without trailing zeros ("100", "150,5").
QString tekst(const db::Recordset& rs, const QString& k, bool stara) {
    const QVariant v = stara ? rs.OriginalValue(k) : rs.value(k);
    if (rs.opisPola(rs.indeksPola(k)).typ == db::TypPola::Kwota) {
        // Four decimals are written and then cut back: 150,5000 becomes 150,5. With 100,0000 the
        // loop stops at the comma, which keeps the zeros of 100, and the next step drops the
        // comma.
        QString t = Kwota::zJednostek(v.toLongLong()).tekst(4);
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char(','))) t.chop(1);
        return t;
    }
    return TekstWartosci(v);
}

} // namespace

QStringList LinieZmian(const db::Recordset& rs) {
    QStringList l;
    const QString n1 = QStringLiteral("Nazwa_odbiorcy_1"), n2 = QStringLiteral("Nazwa_odbiorcy_2");
    // The two name lines make one entry: a change in either prints the old pair and then the new
    // pair.
    if (rozne(rs, n1) || rozne(rs, n2))
        l << QStringLiteral("nazwa odbiorcy ") + tekst(rs, n1, true) + QLatin1Char(' ') + tekst(rs, n2, true)
                 + QStringLiteral(" -> ") + tekst(rs, n1, false) + QLatin1Char(' ') + tekst(rs, n2, false);
    const std::pair<const char*, const char*> proste[] = {{"Kwota", "kwota "},
                                                         {"Data_wyslania", "data "},
                                                         {"Rachunek_nadawcy", "rachunek nadawcy "},
                                                         {"Rachunek_odbiorcy", "rachunek odbiorcy "},
                                                         {"Waluta", "waluta "}};
    // The array order is the order of the entries. An amount raised from 100 to 150,5 gives "kwota
    // 100 -> 150,5".
    for (const auto& [kolumna, opis] : proste) {
        const QString k = QLatin1String(kolumna);
        if (rozne(rs, k))
            l << QString::fromUtf8(opis) + tekst(rs, k, true) + QStringLiteral(" -> ") + tekst(rs, k, false);
    }
    return l;
}

QString LiniaZaznaczonego(qint64 numer) {
    return QStringLiteral("Modyfikacja przelewu zaznaczonego ") + QString::number(numer) + QLatin1Char(' ');
}

QString LiniaAutoryzowanego(qint64 numer) {
    return QStringLiteral("Modyfikacja przelewu autoryzowanego ") + QString::number(numer) + QLatin1Char(' ');
}

} // namespace klient::przelewy
