/*
 * Reads one stored text of a transmission and prepares it for the text window. The kind asked for
 * selects a row of a small table, which supplies the column to read, the start of the caption and
 * the window's mode.
 */
#include "mail/TekstyTransmisji.h"

#include "common/base/Formatowanie.h"
#include "db/Polaczenie.h"

namespace klient::poczta {

QString DataICzas(const QDate& data, const QString& czas) { return DataISO(data) + QLatin1Char(' ') + czas; }

QString TytulTabeliKursow(const QDate& data, const QString& czas) {
    return QStringLiteral("Tabela kursów walut ") + DataICzas(data, czas);
}

std::optional<TekstOkna> TekstTransmisji(db::Polaczenie& p, int numer, RodzajTekstu rodzaj) {
    struct Opis { const char* kolumna; const char* tytul; int tryb; };
    // Indexed by the value of RodzajTekstu, so the rows must keep the order of that enum; a new
    // kind needs its row at the same place.
    static const Opis opisy[] = {
        {"Poczta_do_banku", "Poczta do banku ", 3},
        {"Poczta_z_banku", "Poczta z banku ", 2},
        {"Tabela_kursow_walut", "Tabela kursów walut ", 2},
        {"Tabela_wynikow_gieldowych", "Tabela wyników giełdowych ", 2},
    };
    const Opis& o = opisy[static_cast<int>(rodzaj)];
    // A column name cannot be a bound parameter, so it is put into the statement, and only from
    // the fixed table above. The number is bound.
    db::Zapytanie z(p, QStringLiteral("SELECT Data, Czas, %1 FROM Transmisje WHERE Numer_transmisji = ?")
                           .arg(QLatin1String(o.kolumna)));
    // Parameters count from 1, the result columns below from 0.
    z.bind(1, numer);
    if (!z.krok()) return std::nullopt;
    TekstOkna t;
    t.tekst = z.tekst(2);
    t.tytul = QString::fromUtf8(o.tytul) + DataICzas(DataZISO(z.tekst(0)), z.tekst(1));
    t.tryb = o.tryb;
    t.powiekszony = rodzaj == RodzajTekstu::TabelaKursow;
    return t;
}

} // namespace klient::poczta
