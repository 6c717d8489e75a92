#pragma once
// The texts a transmission keeps in its row of `Transmisje` (the mail sent, the mail
// received, the rate table and the stock table) as the text window shows them.
#include <QDate>
#include <QString>

#include <optional>

namespace klient {
namespace db { class Polaczenie; }
}

namespace klient::poczta {

// What the text window is handed: the text, its caption and its mode (see frmTekst).
struct TekstOkna {
    QString tekst;
    QString tytul;
    int tryb = 0;
    bool powiekszony = false;   // the rate tables ask for the larger window
};

enum class RodzajTekstu { PocztaDoBanku, PocztaZBanku, TabelaKursow, TabelaGieldowa };

// The date and time of a transmission as captions show them: the date in the short form
// "yyyy-MM-dd", a blank and the stored time unchanged.
QString DataICzas(const QDate& data, const QString& czas);

// "Tabela kursów walut " with the date and the time.
QString TytulTabeliKursow(const QDate& data, const QString& czas);

// The text of that kind of transmission `numer`, with its caption ("Poczta do banku ",
// "Poczta z banku ", "Tabela kursów walut ", "Tabela wyników giełdowych " followed by
// the date and time) and mode (3 for the mail sent, which shows its signers; 2 for the
// others). Nothing when the transmission is not there; a missing text is "".
std::optional<TekstOkna> TekstTransmisji(db::Polaczenie& p, int numer, RodzajTekstu rodzaj);

} // namespace klient::poczta
