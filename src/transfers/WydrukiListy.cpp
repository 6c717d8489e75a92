/*
 * Chooses between the bank form and the text order by the NowaFormatka setting and walks the list
 * for printing. A copy count that does not fit the setting prints nothing.
 */
#include "transfers/WydrukiListy.h"

#include "common/base/Globalne.h"
#include "common/base/Kursor.h"

#include <optional>

namespace klient::przelewy {

namespace {

bool maWiersz(const db::Recordset& rs) { return rs.otwarty() && !rs.Bof() && !rs.Eof(); }

} // namespace

void DrukujFormatkeBiezacego(db::Recordset& rs, const WydrukiListy& w) {
    if (!maWiersz(rs) || !w.formatka) return;
    w.formatka(WartosciFormatki(rs));
}

void DrukujPareFormatek(db::Recordset& rs, const db::Zakladka& gorna, const WydrukiListy& w) {
    if (!maWiersz(rs) || !w.dwieFormatki) return;
    std::unique_ptr<db::Recordset> klon = rs.Clone();
    // The clone moves to the upper transfer while `rs` stays on the lower one, so both rows can be
    // read at once.
    klon->setBookmark(gorna);
    w.dwieFormatki(WartosciFormatki(*klon), WartosciFormatki(rs));
}

void DrukujJedenPrzelew(db::Recordset& rs, const WydrukiListy& w, int ile) {
    if (!maWiersz(rs)) return;
    if (G().NowaFormatka) {
        if (ile == 2) DrukujPareFormatek(rs, rs.Bookmark(), w);
        else if (ile == 1) DrukujFormatkeBiezacego(rs, w);
    } else if (w.przelew) {
        if (ile == 2) w.przelew(rs, QStringLiteral("AC"));
        else if (ile == 4) w.przelew(rs, QStringLiteral("ACBD"));
    }
}

void DrukujWszystkiePrzelewy(db::Recordset& rs, const WydrukiListy& w, int ile) {
    if (!maWiersz(rs)) return;
    const bool formatka = G().NowaFormatka;
    QString kopie;
    if (!formatka) {
        if (ile == 2) kopie = QStringLiteral("AC");
        else if (ile == 4) kopie = QStringLiteral("ACBD");
        else return;
    }
    // The row waiting for its pair. With five transfers, 1 prints with 2 and 3 with 4, and 5 is
    // still waiting when the loop ends.
    std::optional<db::Zakladka> czeka;
    rs.MoveFirst();
    while (!rs.Eof()) {
        if (!formatka) {
            if (w.przelew) w.przelew(rs, kopie);
        } else if (!czeka) {
            czeka = rs.Bookmark();
        } else {
            DrukujPareFormatek(rs, *czeka, w);
            czeka.reset();
        }
        rs.MoveNext();
        PrzetworzZdarzenia();
    }
    if (czeka) {
        // The loop has left the set past its end, so it must return to the waiting row before that
        // can be printed as the current one.
        rs.setBookmark(*czeka);
        DrukujFormatkeBiezacego(rs, w);
    }
    rs.MoveLast();
}

} // namespace klient::przelewy
