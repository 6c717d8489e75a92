/*
 * Computes the signature codes of transfers and checks stored ones by computing them again.
 * KodAutoryzacji builds the code from plain values, and the DajAutoryzacje overloads feed it from
 * a transfer row, which they also update. OdmowaAutoryzacji reads the signers from the stored
 * codes, finds the account's set of persons and compares; an empty text means accepted.
 * SprawdzAutoryzacje and AutoryzacjaOK wrap that refusal in a message and a bool. Signing and
 * checking share one computation, so a change to it makes codes already stored stop matching.
 */
#include "transfers/AutoryzacjaPrzelewu.h"

#include "authorization/KodujTekst.h"
#include "common/base/Bledy.h"
#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "transfers/Numeracja.h"
#include "transfers/PolaPrzelewu.h"
#include "transfers/Przelew.h"

#include <functional>
#include <iterator>
#include <memory>

namespace klient::przelewy {

namespace {

// Both helpers throw instead of returning a default, so bad data stops the signing or the check.
[[noreturn]] void niezgodnoscTypow(const QString& co) {
    throw BladFormatu(13, QStringLiteral("Niezgodność typów: ") + co, QStringLiteral("Przelewy"));
}

[[noreturn]] void brakWartosci(const QString& kolumna) {
    throw BladFormatu(94, QStringLiteral("Niepoprawne użycie wartości Null: ") + kolumna, QStringLiteral("Przelewy"));
}

// The signer of a stored code: its first two characters as a number; 0 for an empty code.
int numerPodpisujacego(const QString& podpis) {
    // An empty code means that nobody signed in this place, which is no error.
    if (podpis.isEmpty()) return 0;
    bool ok = false;
    // "05" gives 5, and "7 " gives 7 after trimming. Text that is not a number throws, so it is
    // not taken for a missing signature.
    const int n = podpis.left(2).trimmed().toInt(&ok);
    if (!ok) niezgodnoscTypow(podpis.left(2));
    return n;
}

} // namespace

// The text starts as the two bank numbers joined, receiver first: 12 and 34 give "1234". It is
// then encoded once with each key, each round working on the result of the one before, so both the
// values and their order shape the code.
QString KodAutoryzacji(int numer, const QString& sol, qint64 numerPrzelewu, const QString& kwota2,
                       const QString& rachunekNadawcy, const QString& rachunekOdbiorcy, qint64 bankNadawcy,
                       qint64 bankOdbiorcy) {
    const QString odbiorca = QString::number(bankOdbiorcy);
    const QString nadawca = QString::number(bankNadawcy);
    QString tekst = odbiorca + nadawca;
    for (const QString& klucz : {kwota2, rachunekNadawcy, rachunekOdbiorcy, odbiorca, nadawca, sol,
                                 QString::number(numerPrzelewu)})
        tekst = autoryzacja::KodujTekst(tekst, klucz);
    // The signer's number stands in front as two digits, 5 as "05", which is where
    // numerPodpisujacego reads it back. The cut comes last, so the prefix counts towards
    // DlugoscPodpisu.
    return (UzupelnijZerami(numer, 2) + tekst).left(przelew::DlugoscPodpisu);
}

QString DajAutoryzacje(db::Recordset& rs, int osoba, const autoryzacja::ZestawWzorcow* zestaw) {
    return DajAutoryzacje(db::Env().dbBaza(), rs, osoba, zestaw);
}

namespace {

// Indexed by PolaKoduPrzelewu::K, so the order must follow that enum. The assertion below catches
// a wrong count but not a wrong order.
constexpr const char* kNazwyKodu[] = {"Numer_przelewu", "Rachunek_nadawcy", "Rachunek_odbiorcy", "Zus",
                                      "Bank_nadawca",   "Bank_odbiorca",    "Kwota"};
static_assert(std::size(kNazwyKodu) == PolaKoduPrzelewu::Liczba);

} // namespace

PolaKoduPrzelewu::PolaKoduPrzelewu(db::Recordset& rs) : rs_(rs) {
    // Positions are looked up once so that many rows can be read without searching by name. On a
    // recordset that is not open they are all -1, and the failure comes later, in pole().
    for (int k = 0; k < Liczba; ++k) pola_[k] = rs.otwarty() ? rs.indeksPola(QLatin1String(kNazwyKodu[k])) : -1;
}

int PolaKoduPrzelewu::pole(K k) const {
    const int i = pola_[k];
    if (i < 0) rs_.Fields(QLatin1String(kNazwyKodu[k]));   // fails as a read by the name does
    return i;
}

QString DajAutoryzacje(db::Polaczenie& p, db::Recordset& rs, int osoba, const autoryzacja::ZestawWzorcow* zestaw) {
    return DajAutoryzacje(p, PolaKoduPrzelewu(rs), osoba, zestaw);
}

// Returns the code of `osoba` for the current row, or an empty text if the person is not in the
// set, has an empty Typx, or an error occurred, which is reported here and not passed on. The row
// is changed on the way: it gets both bank numbers and, if it had none, a transfer number. This
// happens during a check too.
QString DajAutoryzacje(db::Polaczenie& p, const PolaKoduPrzelewu& pola, int osoba, const autoryzacja::ZestawWzorcow* zestaw) {
    using K = PolaKoduPrzelewu;
    db::Recordset& rs = pola.rs();
    try {
        autoryzacja::ZestawWzorcow wszyscy;
        // `wszyscy` lives outside this block because zestaw points to it until the function ends.
        if (!zestaw) {
            wszyscy = autoryzacja::CzytajOsoby(p);
            zestaw = &wszyscy;
        }
        const autoryzacja::OsobaAutoryzujaca* o = autoryzacja::ZnajdzOsobe(*zestaw, osoba);
        // Tested before the row is touched, so a person who cannot sign uses up no transfer
        // number.
        if (!o || o->Typx.isEmpty()) return QString();

        const int kNumer = pola.pole(K::Numer);
        if (rs.jestNull(kNumer)) brakWartosci(QLatin1String(kNazwyKodu[K::Numer]));
        qint64 numer = rs.liczba(kNumer);
        // Zero means not numbered yet. The number goes into the row because it is one of the
        // code's keys; a later check must find the same one there.
        if (numer == 0) {
            numer = DajNumerPrzelewu(p);
            rs.setValue(kNumer, numer);
        }

        for (K::K k : {K::RachunekNadawcy, K::RachunekOdbiorcy})
            if (rs.jestNull(pola.pole(k))) brakWartosci(QLatin1String(kNazwyKodu[k]));
        const QString rachunekNadawcy = rs.tekst(pola.pole(K::RachunekNadawcy));
        const QString rachunekOdbiorcy = rs.tekst(pola.pole(K::RachunekOdbiorcy));
        const QString zus = rs.tekst(pola.pole(K::Zus));
        const QChar rodzaj = zus.isEmpty() ? QLatin1Char(' ') : zus.at(0);
        const qint64 bankNadawcy = przelew::numerBanku(rachunekNadawcy);
        // For these two kinds the receiver's bank is taken to be the sender's, and the receiver's
        // account number is not used to find it.
        const qint64 bankOdbiorcy = (rodzaj == QLatin1Char(przelew::rodzaj::Lokata) ||
                                     rodzaj == QLatin1Char(przelew::rodzaj::Autowyplata))
                                        ? bankNadawcy
                                        : przelew::numerBanku(rachunekOdbiorcy);
        rs.setValue(pola.pole(K::BankNadawcy), bankNadawcy);
        rs.setValue(pola.pole(K::BankOdbiorcy), bankOdbiorcy);

        // The amount enters the code as text, so its decimals and separator must be the same when
        // signing and when checking.
        const Kwota kwota = przelew::kwota(rs, pola.pole(K::Kwota)).value_or(Kwota());
        return KodAutoryzacji(o->Numer, o->sol(), numer, kwota.tekst(2, QLatin1Char('.')), rachunekNadawcy,
                              rachunekOdbiorcy, bankNadawcy, bankOdbiorcy);
    } catch (const std::exception& e) {
        ObslugaBledu(QStringLiteral("Przelewy DajAutoryzacje"), e);
        return QString();
    }
}

// Returns a signing function for many rows that reads the persons once. The shared pointers let
// copies of the function use the same memory. The connection is held by reference and must outlive
// them all.
std::function<QString(db::Recordset&, int)> KodPodpisuPrzelewow(db::Polaczenie& p) {
    auto osoby = std::make_shared<std::optional<autoryzacja::ZestawWzorcow>>();
    auto pola = std::make_shared<std::optional<PolaKoduPrzelewu>>();
    return [&p, osoby, pola](db::Recordset& rs, int osoba) {
        if (!*osoby) {
            try {
                *osoby = autoryzacja::CzytajOsoby(p);
            } catch (...) {
                // osoby stays empty after a failed read, so the next call tries again.
                return DajAutoryzacje(p, rs, osoba);   // reports the failure itself
            }
        }
        // Column positions belong to one recordset, so they are looked up again when another one
        // is passed.
        if (!*pola || &(*pola)->rs() != &rs) pola->emplace(rs);
        return DajAutoryzacje(p, **pola, osoba, &**osoby);
    };
}

namespace {

// The set of an account read afresh; nullopt when the account is not in `Rachunki`.
std::optional<autoryzacja::ZestawWzorcow> czytajZestawRachunku(db::Polaczenie& p, const QString& rachunek) {
    auto q = p.przygotuj(QStringLiteral("SELECT NrRach FROM Rachunki WHERE Rachunek = ? ORDER BY Identyfikator LIMIT 1"));
    q.bindAll({rachunek});
    if (!q.krok()) return std::nullopt;
    return autoryzacja::ZestawDlaRachunku(p, q.wartosc(0));
}

} // namespace

// An account that was not found is remembered as nullopt too, so asking again runs no second
// query. A set changed in the database later is not seen by the same PamiecAutoryzacji.
const std::optional<autoryzacja::ZestawWzorcow>& PamiecAutoryzacji::zestawRachunku(db::Polaczenie& p, const QString& rachunek) {
    auto it = zestawy_.constFind(rachunek);
    if (it == zestawy_.cend()) it = zestawy_.insert(rachunek, czytajZestawRachunku(p, rachunek));
    return *it;
}

bool SprawdzAutoryzacje(db::Polaczenie& p, const PodpisaneZlecenie& z, const KodOsoby& kod) {
    return SprawdzAutoryzacje(p, z, kod, nullptr);
}

// Returns the refusal text, or an empty one when the order is accepted. It shows nothing, and
// errors leave it as exceptions, so a direct caller has to handle both.
QString OdmowaAutoryzacji(db::Polaczenie& p, const PodpisaneZlecenie& z, const KodOsoby& kod, PamiecAutoryzacji* pamiec) {
    if (G().TypAutoryzacji == 0) return QString();
    const int s1 = numerPodpisujacego(z.podpis1);
    int s2 = numerPodpisujacego(z.podpis2);
    // One person signing in both places counts once: codes starting "05" and "05" give signers 5
    // and 0.
    if (s1 == s2) s2 = 0;

    const QString zla = QStringLiteral("Zła autoryzacja\r") + z.slowo + QStringLiteral(" numer: ") + z.numer;
    if (s1 == 0 && s2 == 0) return zla;
    std::optional<autoryzacja::ZestawWzorcow> wlasny;
    // Without a shared memory the set is read into wlasny, which is declared outside so that the
    // reference stays valid to the end.
    const std::optional<autoryzacja::ZestawWzorcow>& znaleziony =
        pamiec ? pamiec->zestawRachunku(p, z.rachunekNadawcy) : (wlasny = czytajZestawRachunku(p, z.rachunekNadawcy));
    if (!znaleziony) return zla + QStringLiteral("\rBrak rachunku z którego są przelewy ") + z.rachunekNadawcy;
    const autoryzacja::ZestawWzorcow& zestaw = *znaleziony;
    // The set decides whether the signers suffice; this callback only tells whether the stored
    // code of a slot equals the one computed now for its signer.
    const bool wynik = autoryzacja::PodpisyWystarczajace(zestaw, s1, s2, [&](int slot) {
        return slot == 1 ? z.podpis1 == kod(s1, zestaw) : z.podpis2 == kod(s2, zestaw);
    });
    return wynik ? QString() : zla;
}

namespace {

// The answer of a check that says nothing, said: true when there is no refusal.
bool pokazOdmowe(const std::function<QString()>& odmowa) {
    // An error while checking counts as a refusal: it is reported and the answer is false.
    try {
        const QString tekst = odmowa();
        if (tekst.isEmpty()) return true;
        MsgBox(tekst, Przyciski::OK, Ikona::Stop);
        return false;
    } catch (const std::exception& e) {
        ObslugaBledu(QStringLiteral("Przelewy AutoryzacjaOK"), e);
        return false;
    }
}

} // namespace

bool SprawdzAutoryzacje(db::Polaczenie& p, const PodpisaneZlecenie& z, const KodOsoby& kod,
                        PamiecAutoryzacji* pamiec) {
    return pokazOdmowe([&] { return OdmowaAutoryzacji(p, z, kod, pamiec); });
}

bool AutoryzacjaOK(db::Recordset& rs) { return AutoryzacjaOK(db::Env().dbBaza(), rs); }

bool AutoryzacjaOK(db::Polaczenie& p, db::Recordset& rs) { return AutoryzacjaOK(p, rs, nullptr); }

QString OdmowaAutoryzacjiPrzelewu(db::Polaczenie& p, db::Recordset& rs, PamiecAutoryzacji* pamiec) {
    PodpisaneZlecenie z;
    z.slowo = QStringLiteral("Przelew");
    z.numer = przelew::liczba(rs, "Numer_przelewu");
    z.rachunekNadawcy = przelew::tekst(rs, "Rachunek_nadawcy");
    z.podpis1 = przelew::tekst(rs, "Podpis_1");
    z.podpis2 = przelew::tekst(rs, "Podpis_2");
    // Passes on the set of the sender's account, so DajAutoryzacje looks the signer up there and
    // does not read all persons again.
    return OdmowaAutoryzacji(p, z, [&](int osoba, const autoryzacja::ZestawWzorcow& zestaw) {
        return DajAutoryzacje(p, rs, osoba, &zestaw);
    }, pamiec);
}

bool AutoryzacjaOK(db::Polaczenie& p, db::Recordset& rs, PamiecAutoryzacji* pamiec) {
    return pokazOdmowe([&] { return OdmowaAutoryzacjiPrzelewu(p, rs, pamiec); });
}

} // namespace klient::przelewy
