/*
 * Computes the code a person gives to an order and checks the codes an order carries by computing
 * them again. DaneKoduZlecenia reads the signed columns of the current row, KodZlecenia chains
 * them into the code, and DajAutoryzacjeZlecenia joins both with the person's record.
 * AutoryzacjaZleceniaOK hands that computation to the check in przelewy as a callback. Signing and
 * checking have to build the text identically, or existing signatures stop matching.
 */
#include "orders/ZlecenieDewizowePodpis.h"

#include "authorization/KodujTekst.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/StronyKodowe.h"
#include "db/Recordset.h"
#include "orders/ZlecenieDewizowe.h"
#include "transfers/AutoryzacjaPrzelewu.h"

namespace klient::zlecenia {

namespace {

// A field as the orders file writes it (quotes removed, commas made blanks, trimmed, in
// Mazovia), held as the single-byte text it is in the file.
QString wMazovii(const QString& t) { return zWin1250(PoleNaMazovia(t, false)); }

} // namespace

QString KodZlecenia(int numer, const QString& sol, const DaneKodu& d, double numerKlienta) {
    QString tekst = wMazovii(d.bankSwift) + d.bankNazwa.trimmed();
    // Each stage encodes the result of the one before, so the order of the keys is part of the
    // code. Only the first five characters of the salt take part.
    for (const QString& klucz : {d.kwota, d.rachunekOdbiorcy.trimmed(), wMazovii(d.szczegoly1), wMazovii(d.zrodla1),
                                 wMazovii(d.tekst1), sol.left(5), tekstLiczby(numerKlienta).trimmed()})
        tekst = autoryzacja::KodujTekst(tekst, klucz);
    return (UzupelnijZerami(numer, 2) + tekst).left(11);
}

DaneKodu DaneKoduZlecenia(const db::Recordset& rs) {
    // These seven columns have to stay the same as those in KolumnyKoduZlecenia, which guards them
    // while a signature is written.
    DaneKodu d;
    d.kwota = rs.kwota(QStringLiteral("Kwota")).tekst(2, QLatin1Char('.')).trimmed();
    d.bankSwift = rs.tekst(QStringLiteral("Nazwa_bank_ot_1"));
    d.bankNazwa = rs.tekst(QStringLiteral("Nazwa_bank_ot_2"));
    d.rachunekOdbiorcy = rs.tekst(QStringLiteral("Rachunek_odbiorcy"));
    d.szczegoly1 = rs.tekst(QStringLiteral("Szczegoly_platnosci_1"));
    d.zrodla1 = rs.tekst(QStringLiteral("Zrodla_finansowania_1"));
    d.tekst1 = rs.tekst(QStringLiteral("Tekst_1"));
    return d;
}

QString DajAutoryzacjeZlecenia(db::Polaczenie& p, const db::Recordset& rs, int osoba,
                               const autoryzacja::ZestawWzorcow* zestaw) {
    // Declared outside the branch because zestaw, and the person found in it, may point into this
    // object until the return.
    autoryzacja::ZestawWzorcow wszyscy;
    if (!zestaw) {
        wszyscy = autoryzacja::CzytajOsoby(p);
        zestaw = &wszyscy;
    }
    const autoryzacja::OsobaAutoryzujaca* o = autoryzacja::ZnajdzOsobe(*zestaw, osoba);
    if (!o || o->Typx.isEmpty()) return QString();
    return KodZlecenia(o->Numer, o->sol(), DaneKoduZlecenia(rs), G().NumerKlienta);
}

bool AutoryzacjaZleceniaOK(db::Polaczenie& p, const db::Recordset& rs, przelewy::PamiecAutoryzacji* pamiec) {
    przelewy::PodpisaneZlecenie z;
    z.slowo = QStringLiteral("Zlecenie");
    z.numer = QString::number(rs.liczba(QStringLiteral("Numer_przelewu")));
    z.rachunekNadawcy = rs.tekst(QStringLiteral("Rachunek_nadawcy"));
    z.podpis1 = rs.tekst(QStringLiteral("Podpis_1"));
    z.podpis2 = rs.tekst(QStringLiteral("Podpis_2"));
    // The callback uses the set of persons the check passes in, which spares a new read for each
    // signer. It reads the current row of rs, so rs has to stay on this order until the check
    // returns.
    return przelewy::SprawdzAutoryzacje(
        p, z, [&](int osoba, const autoryzacja::ZestawWzorcow& zestaw) { return DajAutoryzacjeZlecenia(p, rs, osoba, &zestaw); },
        pamiec);
}

} // namespace klient::zlecenia
