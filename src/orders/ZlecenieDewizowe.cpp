/*
 * Fills a fresh currency order row with its starting values and holds the small conversions that
 * the saving, signing and file-writing code share. NoweZlecenie takes the sender and the
 * remembered title from the globals and leaves the row unsaved for its caller. The three cost
 * functions read the same pair of flags in different forms, so a change in what the flags mean has
 * to reach all of them. tekstLiczby also supplies a key of the signature code, so its output
 * format has to stay stable.
 */
#include "orders/ZlecenieDewizowe.h"

#include "common/base/Clock.h"
#include "common/base/Globalne.h"
#include "db/Recordset.h"
#include "transfers/Numeracja.h"

#include <cmath>

namespace klient::zlecenia {

Koszty kosztyZFlag(bool krajoweBene, bool zagraniczneBene) {
    if (krajoweBene && zagraniczneBene) return Koszty::BEN;
    if (!krajoweBene && !zagraniczneBene) return Koszty::OUR;
    if (!krajoweBene && zagraniczneBene) return Koszty::SHA;
    return Koszty::Brak;
}

void flagiKosztow(Koszty k, bool& krajoweBene, bool& zagraniczneBene) {
    krajoweBene = k == Koszty::BEN;
    zagraniczneBene = k == Koszty::BEN || k == Koszty::SHA;
}

int kodKosztow(bool krajoweBene, bool zagraniczneBene) {
    if (krajoweBene) return zagraniczneBene ? 10 : 9;
    return zagraniczneBene ? 6 : 5;
}

QString tekstLiczby(double v) {
    // Below 9.0e15 a double still holds each whole number exactly, so the cast loses nothing and
    // long client numbers are not shown with an exponent. Other values, infinity and NaN included,
    // go to the 15-digit form, which hides binary noise: 0.1 + 0.2 gives "0.3".
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9.0e15) return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'g', 15);
}

void NoweZlecenie(db::Polaczenie& p, db::Recordset& rs) {
    const Globalne& g = G();
    rs.AddNew();
    rs.setValue(QStringLiteral("Klient"), tekstLiczby(g.NumerKlienta));
    rs.setValue(QStringLiteral("Numer_transmisji"), 0);
    rs.setValue(QStringLiteral("Numer_transmisji_2"), 0);
    rs.setValue(QStringLiteral("Operator"), static_cast<int>(g.NumerOperatora));
    rs.setValue(QStringLiteral("Rachunek_nadawcy"), g.WybranyRachunek);
    const QString nazwy[] = {g.NazwaNadawcy1, g.NazwaNadawcy2, g.NazwaNadawcy3, g.NazwaNadawcy4};
    for (int i = 0; i < 4; ++i)
        if (!nazwy[i].isEmpty()) rs.setValue(QStringLiteral("Nazwa_nadawcy_%1").arg(i + 1), nazwy[i]);
    for (int i = 1; i <= 3; ++i) rs.setValue(QStringLiteral("Szczegoly_platnosci_%1").arg(i), QString(""));
    for (int i = 1; i <= 2; ++i) rs.setValue(QStringLiteral("Zrodla_finansowania_%1").arg(i), QString(""));
    for (int i = 1; i <= 5; ++i) rs.setValue(QStringLiteral("Tekst_%1").arg(i), QString(""));
    rs.setValue(QStringLiteral("Priorytet"), 1);
    rs.setValue(QStringLiteral("Numer_przelewu"), przelewy::DajNumerZlecenia(p));
    rs.setValue(QStringLiteral("Autoryzacje"), BezPodpisow);
    // Read once, so the sending and preparation dates agree even when the row is filled around
    // midnight.
    const QDate dzis = Dzis();
    rs.setValue(QStringLiteral("Data_wyslania"), dzis);
    rs.setValue(QStringLiteral("Czas"), QString(""));
    rs.setValue(QStringLiteral("Data_przygotowania"), dzis);
    rs.setValue(QStringLiteral("Statut"), 1);
    rs.setValue(QStringLiteral("Wyslij"), false);
    // Has to follow the loop that blanks these columns, or the title would be wiped. Only the
    // first line is tested; the second and third are copied with it even when empty.
    if (!g.TytulPrzelewu1.isEmpty() && g.PamietajTytul) {
        rs.setValue(QStringLiteral("Szczegoly_platnosci_1"), g.TytulPrzelewu1);
        rs.setValue(QStringLiteral("Szczegoly_platnosci_2"), g.TytulPrzelewu2);
        rs.setValue(QStringLiteral("Szczegoly_platnosci_3"), g.TytulPrzelewu3);
    }
    rs.setValue(QStringLiteral("Rachunek_odbiorcy"), QString(""));
    // A starting value that ZapiszZlecenie refuses, since it accepts only amounts above Kwota();
    // the user has to enter one before saving that way.
    rs.setValue(QStringLiteral("Kwota"), Kwota());
    rs.setValue(QStringLiteral("Waluta"), QStringLiteral("EUR"));
    rs.setValue(QStringLiteral("Nazwa_bank_wys"), g.NazwaBanku1);
    rs.setValue(QStringLiteral("Nazwa_bank_ot_1"), QString(""));
    rs.setValue(QStringLiteral("Nazwa_bank_ot_2"), QString(""));
    for (const char* k : {"Podpis_1", "Podpis_2", "Opis"}) rs.setValue(QLatin1String(k), QString(""));
    rs.setValue(QStringLiteral("Kraj"), QStringLiteral("Niemcy"));
    rs.setValue(QStringLiteral("Koszty_krajowe_bene"), false);
    rs.setValue(QStringLiteral("Koszty_zagraniczne_bene"), true);
    rs.setValue(QStringLiteral("TypPlatnosci"), TrybNormalny);
    // A yes/no column is never null: the flag no part of the orders uses starts as no.
    rs.setValue(QStringLiteral("Placic_listownie"), false);
}

QString UsunKonceLinii(const QVariant& v) {
    QString t = v.isNull() ? QString() : v.toString();
    // Nothing takes the place of a removed character, so "ab" CR LF "cd" becomes "abcd".
    t.remove(QChar(13));
    t.remove(QChar(10));
    return t;
}

} // namespace klient::zlecenia
