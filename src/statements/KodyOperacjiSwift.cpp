#include "statements/KodyOperacjiSwift.h"

#include "common/base/Bledy.h"
#include "db/Recordset.h"
#include "statements/PolaWyciagu.h"

#include <algorithm>
#include <initializer_list>

namespace klient::wyciagi {

namespace {

struct Wiersz {
    std::initializer_list<int> typy;
    const char* typSwift;   // nullptr: the start value stays
    const char* kod;
    const char* opis;
};

// Tested in this order; the first row that holds the type applies.
const Wiersz kTabela[] = {
    {{15, 210}, "STO", "008", "Zlecenie stałe"},
    {{902}, "DDT", "005", "Polecenie zapłaty"},
    {{516, 519, 208, 211}, nullptr, "030", "Płatność ZUS"},
    {{517, 520, 209, 212}, nullptr, "031", "Płatność US"},
    {{503}, "FEX", nullptr, nullptr},   // the code and the description follow the amount
    {{217}, nullptr, "720", "Płatność masowa"},
    {{201, 202}, "MSC", "801", "Operacje kartą"},
    {{581, 582, 590, 600, 601, 40, 41, 213, 214, 215, 216, 9581, 9582, 9630, 14, 17}, "CHG", "809", "Opłaty i prowizje"},
    {{151, 154, 155}, "INT", "814", "Odsetki winien"},
    {{81, 82}, "INT", "815", "Odsetki ma"},
    {{50, 51, 52, 53, 54, 12, 13}, "INT", "817", "Korekta odsetek"},
    {{395, 398, 399, 400}, "LDP", "843", "Likwidacja lokaty"},
    {{300, 301, 302, 303, 219}, "LDP", "823", "Depozyt terminowy"},
    {{350, 360}, "INT", "844", "Depozyt odsetki"},
    {{6, 7, 23, 24, 26, 27}, "MSC", "899", "Zamknięcie rachunku"},
    {{9151, 151, 154, 155, 157, 173, 174}, "MSC", "951", "Spłata odsetek"},
    {{124}, "MSC", "952", "Spłata kapitału"},
    {{9999999}, "MSC", "953", "Spłata kapitału i odsetek"},
};

} // namespace

QString RachunekWirtualny(const QVariant& mps) {
    const QString t = mps.isNull() ? QString() : mps.toString().trimmed();
    return t.size() > 25 ? t : QString();
}

KodOperacji KodyOperacjiSwift(const QVariant& typ, Kwota kwota, const QVariant& numerZbiorowki, const QVariant& mps) {
    KodOperacji k{QStringLiteral("TRF"), QStringLiteral("020"), QStringLiteral("Przelew")};
    const Wiersz* trafiony = nullptr;
    if (!typ.isNull()) {
        const qint64 t = typ.toLongLong();
        for (const auto& w : kTabela)
            if (std::find(w.typy.begin(), w.typy.end(), t) != w.typy.end()) {
                trafiony = &w;
                break;
            }
    }
    if (trafiony) {
        if (trafiony->typSwift) k.typSwift = QString::fromUtf8(trafiony->typSwift);
        if (trafiony->kod) {
            k.kod = QString::fromUtf8(trafiony->kod);
            k.opis = QString::fromUtf8(trafiony->opis);
        } else {
            const bool kupno = kwota > Kwota();
            k.kod = kupno ? QStringLiteral("411") : QStringLiteral("412");
            k.opis = kupno ? QStringLiteral("Kupno waluty") : QStringLiteral("Sprzedaż waluty");
        }
    } else {
        if (numerZbiorowki.isNull())
            throw Blad(94, QStringLiteral("Brak numeru zbiorówki operacji"));
        if (numerZbiorowki.toString().startsWith(QLatin1Char('9'))) {
            const bool wplata = kwota > Kwota();
            k.typSwift = QStringLiteral("MSC");
            k.kod = wplata ? QStringLiteral("710") : QStringLiteral("711");
            k.opis = wplata ? QStringLiteral("Gotówka wpłata") : QStringLiteral("Gotówka wypłata");
        }
    }
    if (!RachunekWirtualny(mps).isEmpty()) {
        k.kod = QStringLiteral("720");
        k.opis = QStringLiteral("Płatność masowa");
    }
    return k;
}

KodOperacji KodyOperacjiSwift(db::Recordset& rs) { return KodyOperacjiSwift(PolaWyciagu(rs)); }

KodOperacji KodyOperacjiSwift(const PolaWyciagu& w) {
    // A row without a collective-order number is no cash operation; it does not stop a file.
    return KodyOperacjiSwift(w.wartosc(K::TypOperacji), w.kwota(K::Kwota), QVariant(w.tekst(K::NumerZbiorowki)),
                             w.wartosc(K::Mps));
}

} // namespace klient::wyciagi
