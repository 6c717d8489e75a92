/*
 * Checks a typed PIN against a person's record and stores new records. The caller reads the person
 * with CzytajOsobePinu and hands that copy to SprawdzPin, which compares the PIN first and turns
 * to the file only in mode 2. Both checking and setting a PIN may write to the table, and both do
 * it through zapiszTypx.
 */
#include "authorization/PinAutoryzacji.h"

#include "authorization/PlikPin.h"
#include "authorization/ZapisPinu.h"
#include "common/base/Bledy.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "db/Polaczenie.h"
#include "db/Transakcja.h"

namespace klient::autoryzacja {

namespace {

WlascicielPinu wlasciciel(const OsobaPinu& o) { return {o.Nazwa, o.Numer, G().NumerKlienta}; }

void zapiszTypx(db::Polaczenie& p, int numer, const QString& typx, int dlugosc) {
    db::Transakcja t(p);
    // Numer is the only condition, so a person entered in several sets gets the same record and
    // length in each row.
    p.wykonaj(QStringLiteral("UPDATE Autoryzacje SET Typx = ?, Dlugosc_pinu = ? WHERE Numer = ?"),
              {typx, dlugosc, numer});
    t.zatwierdz();
}

} // namespace

OsobaPinu CzytajOsobePinu(db::Polaczenie& p, int numer) {
    // The row with NrRach 0 sorts first; without one the lowest rowid wins, so the choice is
    // stable between calls.
    auto q = p.przygotuj(QStringLiteral(
        "SELECT Numer, Nazwa, Typx, Dlugosc_pinu, Plik FROM Autoryzacje WHERE Numer = ? "
        "ORDER BY CASE WHEN NrRach = 0 THEN 0 ELSE 1 END, rowid LIMIT 1"));
    q.bindAll({numer});
    OsobaPinu o;
    if (!q.krok()) return o;
    o.znaleziona = true;
    o.Numer = static_cast<int>(q.liczba(0));
    o.Nazwa = q.tekst(1);
    o.Typx = q.tekst(2);
    o.Dlugosc_pinu = q.jestNull(3) ? 0 : static_cast<int>(q.wartosc(3).toDouble());
    o.Plik = q.tekst(4);
    return o;
}

WynikPinu SprawdzPin(db::Polaczenie& p, const OsobaPinu& o, const QString& pin, bool pomijajPlik) {
    if (o.Nazwa.trimmed().isEmpty() || o.Typx.size() < DlugoscTypx) {
        MsgBox(QStringLiteral("Musisz usunąć tą osobę."));
        return WynikPinu::Niemozliwy;
    }
    if (pin.size() < o.Dlugosc_pinu) return WynikPinu::Zly;
    const bool plik = G().TypAutoryzacji == 2;
    const ZgodnoscPinu z = PorownajPin(o.Typx, o.Dlugosc_pinu, wlasciciel(o), pin);
    if (z == ZgodnoscPinu::Niezgodny) {
        // Without the file a wrong PIN is told as a right one is: the boxes never tell
        // which PIN was right where the second factor is missing.
        if (plik && SprawdzPlikPin(o, pin, true) == WynikPinu::Niemozliwy) return WynikPinu::Niemozliwy;
        return WynikPinu::Zly;
    }
    // Only now is the PIN known to be right, so it can be written in the new form. The salt and
    // the length are kept, and the record is replaced before the file check, whatever that check
    // gives.
    if (z == ZgodnoscPinu::ZgodnyDawny)
        zapiszTypx(p, o.Numer, ZapisPinu(o.Typx.left(DlugoscSoli), wlasciciel(o), pin), o.Dlugosc_pinu);
    if (!plik) return WynikPinu::Zgodny;
    if (pomijajPlik && Dzis() == G().DataAutoryzacjiZPlikiem) return WynikPinu::Zgodny;
    return SprawdzPlikPin(o, pin, false);
}

bool SprawdzPinAutoryzacji(db::Polaczenie& p, const OsobaPinu& o, const QString& pin, bool pomijajPlik) {
    return SprawdzPin(p, o, pin, pomijajPlik) == WynikPinu::Zgodny;
}

void UstawPinOsoby(db::Polaczenie& p, int numer, const QString& pin, bool nowaOsoba) {
    if (pin.size() < NajkrotszyPin || pin.size() > NajdluzszyPin || !ZnakiPinuPoprawne(pin))
        throw BladFormatu(5, KomunikatZnakowPinu, QStringLiteral("UstawPinOsoby"));
    const OsobaPinu o = CzytajOsobePinu(p, numer);
    if (!o.znaleziona) throw BladFormatu(5, QStringLiteral("Brak osoby ") + QString::number(numer), QStringLiteral("UstawPinOsoby"));
    // The old salt is reused only for an existing person whose Typx is longer than
    // DlugoscRekorduPinu; in every other case a fresh one is made.
    const bool zachowajSol = !nowaOsoba && o.Typx.size() > DlugoscRekorduPinu;
    const QString sol = zachowajSol ? o.Typx.left(DlugoscSoli) : NowaSol();
    zapiszTypx(p, numer, ZapisPinu(sol, wlasciciel(o), pin), static_cast<int>(pin.size()));
}

} // namespace klient::autoryzacja
