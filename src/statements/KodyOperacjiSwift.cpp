/*
 * Classifies a booked operation into a SWIFT type, an operation code and a Polish description.
 * KodTypuOperacji looks the bank's type up in a fixed table; kodOperacji starts from an ordinary
 * transfer, takes the table's answer when there is one, and otherwise lets the collective-order
 * number decide whether it was cash. A virtual account is applied last, over either result. The
 * public overloads differ in where the values come from and in how they treat a Null
 * collective-order number.
 */
#include "statements/KodyOperacjiSwift.h"

#include "common/base/Bledy.h"
#include "db/Recordset.h"
#include "statements/PolaWyciagu.h"

#include <initializer_list>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace klient::wyciagi {

namespace {

// The texts are views of string literals, so a row owns no characters; stala relies on that when
// it wraps them without copying.
struct Wiersz {
    std::initializer_list<int> typy;
    std::u16string_view typSwift;   // empty: the start value stays
    // Empty in the row of type 503, which makes KodTypuOperacji choose by the amount's sign; opis
    // is then not read either.
    std::u16string_view kod;
    std::u16string_view opis;
};

// A text of the table as a QString that points at it (the table lives for the program).
QString stala(std::u16string_view t) { return QString::fromRawData(reinterpret_cast<const QChar*>(t.data()), t.size()); }

// Tested in this order; the first row that holds the type applies.
const Wiersz kTabela[] = {
    {{15, 210}, u"STO", u"008", u"Zlecenie stałe"},
    {{902}, u"DDT", u"005", u"Polecenie zapłaty"},
    {{516, 519, 208, 211}, {}, u"030", u"Płatność ZUS"},
    {{517, 520, 209, 212}, {}, u"031", u"Płatność US"},
    {{503}, u"FEX", {}, {}},   // the code and the description follow the amount
    {{217}, {}, u"720", u"Płatność masowa"},
    {{201, 202}, u"MSC", u"801", u"Operacje kartą"},
    {{581, 582, 590, 600, 601, 40, 41, 213, 214, 215, 216, 9581, 9582, 9630, 14, 17}, u"CHG", u"809", u"Opłaty i prowizje"},
    {{151, 154, 155}, u"INT", u"814", u"Odsetki winien"},
    {{81, 82}, u"INT", u"815", u"Odsetki ma"},
    {{50, 51, 52, 53, 54, 12, 13}, u"INT", u"817", u"Korekta odsetek"},
    {{395, 398, 399, 400}, u"LDP", u"843", u"Likwidacja lokaty"},
    {{300, 301, 302, 303, 219}, u"LDP", u"823", u"Depozyt terminowy"},
    {{350, 360}, u"INT", u"844", u"Depozyt odsetki"},
    {{6, 7, 23, 24, 26, 27}, u"MSC", u"899", u"Zamknięcie rachunku"},
    {{9151, 151, 154, 155, 157, 173, 174}, u"MSC", u"951", u"Spłata odsetek"},
    {{124}, u"MSC", u"952", u"Spłata kapitału"},
    {{9999999}, u"MSC", u"953", u"Spłata kapitału i odsetek"},
};

} // namespace

// The length is counted after trimming, so padding cannot make a short MPS qualify. Null ends as
// an empty string too, which lets a caller use isEmpty() as the whole test.
QString RachunekWirtualny(const QVariant& mps) {
    const QString t = mps.isNull() ? QString() : mps.toString().trimmed();
    return t.size() > 25 ? t : QString();
}

bool RachunekWirtualny(const PolaWyciagu& w, TekstKolumny& mps) {
    mps.czytaj(w, K::Mps);
    mps.przytnij();
    return mps.size() > 25;
}

std::optional<KodOperacji> KodTypuOperacji(qint64 typ, Kwota kwota) {
    // Each type's first row, found once.
    static const auto wiersze = [] {
        // emplace keeps an entry already there, so the order of rows matters: 151 stands in the
        // rows of 814 and 951 and resolves to 814, while 157 stands only in the latter and gives
        // 951.
        std::unordered_map<qint64, const Wiersz*> m;
        for (const auto& w : kTabela)
            for (const int t : w.typy) m.emplace(t, &w);
        return m;
    }();
    const auto i = wiersze.find(typ);
    if (i == wiersze.end()) return std::nullopt;
    const Wiersz& w = *i->second;
    // Type 516 has no SWIFT type of its own, so it comes out as TRF with code 030.
    KodOperacji k{w.typSwift.empty() ? QStringLiteral("TRF") : stala(w.typSwift), {}, {}};
    if (!w.kod.empty()) {
        k.kod = stala(w.kod);
        k.opis = stala(w.opis);
    } else {
        // The comparison is strict: 100 gives 411, while -100 and also 0 give 412.
        const bool kupno = kwota > Kwota();
        k.kod = kupno ? QStringLiteral("411") : QStringLiteral("412");
        k.opis = kupno ? QStringLiteral("Kupno waluty") : QStringLiteral("Sprzedaż waluty");
    }
    return k;
}

namespace {

// `zbiorowka()` gives the collective-order number, read only where the cash rule needs it;
// `wirtualny` is RachunekWirtualny of the row's MPS.
template <typename Zbiorowka>
KodOperacji kodOperacji(const QVariant& typ, Kwota kwota, const Zbiorowka& zbiorowka, bool wirtualny) {
    KodOperacji k{QStringLiteral("TRF"), QStringLiteral("020"), QStringLiteral("Przelew")};
    // A Null type and a type outside the table go the same way, on to the cash rule.
    if (auto z = typ.isNull() ? std::nullopt : KodTypuOperacji(typ.toLongLong(), kwota)) {
        k = *z;
    } else {
        const std::optional<QString> numerZbiorowki = zbiorowka();
        // This comes before the virtual account is looked at, so a Null number fails even where
        // 720 would have replaced the code.
        if (!numerZbiorowki)
            throw Blad(94, QStringLiteral("Brak numeru zbiorówki operacji"));
        // Number 9001 with amount 50 gives MSC and 710, with -50 or 0 MSC and 711; a number with
        // another first character, or an empty one, leaves TRF and 020.
        if (numerZbiorowki->startsWith(QLatin1Char('9'))) {
            const bool wplata = kwota > Kwota();
            k.typSwift = QStringLiteral("MSC");
            k.kod = wplata ? QStringLiteral("710") : QStringLiteral("711");
            k.opis = wplata ? QStringLiteral("Gotówka wpłata") : QStringLiteral("Gotówka wypłata");
        }
    }
    // The SWIFT type is kept: a standing order of type 15 with a virtual account becomes STO with
    // 720, not 008.
    if (wirtualny) {
        k.kod = QStringLiteral("720");
        k.opis = QStringLiteral("Płatność masowa");
    }
    return k;
}

} // namespace

KodOperacji KodyOperacjiSwift(const QVariant& typ, Kwota kwota, const QVariant& numerZbiorowki, const QVariant& mps) {
    return kodOperacji(
        typ, kwota,
        [&]() -> std::optional<QString> {
            // Null has to stay distinct from an empty text here, since only Null makes kodOperacji
            // throw.
            if (numerZbiorowki.isNull()) return std::nullopt;
            return numerZbiorowki.toString();
        },
        !RachunekWirtualny(mps).isEmpty());
}

KodOperacji KodyOperacjiSwift(db::Recordset& rs) { return KodyOperacjiSwift(PolaWyciagu(rs)); }

KodOperacji KodyOperacjiSwift(const PolaWyciagu& w) {
    TekstKolumny mps;
    const bool wirtualny = RachunekWirtualny(w, mps);
    return KodyOperacjiSwift(w, w.kwota(K::Kwota), wirtualny);
}

KodOperacji KodyOperacjiSwift(const PolaWyciagu& w, Kwota kwota, bool wirtualny) {
    // A row without a collective-order number is no cash operation; it does not stop a file.
    return kodOperacji(
        w.wartosc(K::TypOperacji), kwota, [&]() -> std::optional<QString> { return w.tekst(K::NumerZbiorowki); },
        wirtualny);
}

} // namespace klient::wyciagi
