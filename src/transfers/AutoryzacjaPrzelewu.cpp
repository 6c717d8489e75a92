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

namespace klient::przelewy {

namespace {

[[noreturn]] void niezgodnoscTypow(const QString& co) {
    throw BladFormatu(13, QStringLiteral("Niezgodność typów: ") + co, QStringLiteral("Przelewy"));
}

[[noreturn]] void brakWartosci(const QString& kolumna) {
    throw BladFormatu(94, QStringLiteral("Niepoprawne użycie wartości Null: ") + kolumna, QStringLiteral("Przelewy"));
}

// The signer of a stored code: its first two characters as a number; 0 for an empty code.
int numerPodpisujacego(const QString& podpis) {
    if (podpis.isEmpty()) return 0;
    bool ok = false;
    const int n = podpis.left(2).trimmed().toInt(&ok);
    if (!ok) niezgodnoscTypow(podpis.left(2));
    return n;
}

} // namespace

QString KodAutoryzacji(int numer, const QString& sol, qint64 numerPrzelewu, const QString& kwota2,
                       const QString& rachunekNadawcy, const QString& rachunekOdbiorcy, qint64 bankNadawcy,
                       qint64 bankOdbiorcy) {
    const QString odbiorca = QString::number(bankOdbiorcy);
    const QString nadawca = QString::number(bankNadawcy);
    QString tekst = odbiorca + nadawca;
    for (const QString& klucz : {kwota2, rachunekNadawcy, rachunekOdbiorcy, odbiorca, nadawca, sol,
                                 QString::number(numerPrzelewu)})
        tekst = autoryzacja::KodujTekst(tekst, klucz);
    return (UzupelnijZerami(numer, 2) + tekst).left(przelew::DlugoscPodpisu);
}

QString DajAutoryzacje(db::Recordset& rs, int osoba, const autoryzacja::ZestawWzorcow* zestaw) {
    return DajAutoryzacje(db::Env().dbBaza(), rs, osoba, zestaw);
}

QString DajAutoryzacje(db::Polaczenie& p, db::Recordset& rs, int osoba, const autoryzacja::ZestawWzorcow* zestaw) {
    try {
        autoryzacja::ZestawWzorcow wszyscy;
        if (!zestaw) {
            wszyscy = autoryzacja::CzytajOsoby(p);
            zestaw = &wszyscy;
        }
        const autoryzacja::OsobaAutoryzujaca* o = autoryzacja::ZnajdzOsobe(*zestaw, osoba);
        if (!o || o->Typx.isEmpty()) return QString();

        const QString kolumnaNumeru = QStringLiteral("Numer_przelewu");
        if (rs.jestNull(kolumnaNumeru)) brakWartosci(kolumnaNumeru);
        qint64 numer = rs.liczba(kolumnaNumeru);
        if (numer == 0) {
            numer = DajNumerPrzelewu(p);
            rs.setValue(kolumnaNumeru, numer);
        }

        for (const char* k : {"Rachunek_nadawcy", "Rachunek_odbiorcy"})
            if (rs.jestNull(QLatin1String(k))) brakWartosci(QLatin1String(k));
        const QString rachunekNadawcy = przelew::tekst(rs, "Rachunek_nadawcy");
        const QString rachunekOdbiorcy = przelew::tekst(rs, "Rachunek_odbiorcy");
        const QChar rodzaj = przelew::zus(rs);
        const qint64 bankNadawcy = przelew::numerBanku(rachunekNadawcy);
        const qint64 bankOdbiorcy = (rodzaj == QLatin1Char(przelew::rodzaj::Lokata) ||
                                     rodzaj == QLatin1Char(przelew::rodzaj::Autowyplata))
                                        ? bankNadawcy
                                        : przelew::numerBanku(rachunekOdbiorcy);
        rs.setValue(QStringLiteral("Bank_nadawca"), bankNadawcy);
        rs.setValue(QStringLiteral("Bank_odbiorca"), bankOdbiorcy);

        const Kwota kwota = przelew::kwota(rs, "Kwota").value_or(Kwota());
        return KodAutoryzacji(o->Numer, o->sol(), numer, kwota.tekst(2, QLatin1Char('.')), rachunekNadawcy,
                              rachunekOdbiorcy, bankNadawcy, bankOdbiorcy);
    } catch (const std::exception& e) {
        ObslugaBledu(QStringLiteral("Przelewy DajAutoryzacje"), e);
        return QString();
    }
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

const std::optional<autoryzacja::ZestawWzorcow>& PamiecAutoryzacji::zestawRachunku(db::Polaczenie& p, const QString& rachunek) {
    auto it = zestawy_.constFind(rachunek);
    if (it == zestawy_.cend()) it = zestawy_.insert(rachunek, czytajZestawRachunku(p, rachunek));
    return *it;
}

bool SprawdzAutoryzacje(db::Polaczenie& p, const PodpisaneZlecenie& z, const KodOsoby& kod) {
    return SprawdzAutoryzacje(p, z, kod, nullptr);
}

bool SprawdzAutoryzacje(db::Polaczenie& p, const PodpisaneZlecenie& z, const KodOsoby& kod,
                        PamiecAutoryzacji* pamiec) {
    try {
        if (G().TypAutoryzacji == 0) return true;
        const int s1 = numerPodpisujacego(z.podpis1);
        int s2 = numerPodpisujacego(z.podpis2);
        if (s1 == s2) s2 = 0;

        const QString zla = QStringLiteral("Zła autoryzacja\r") + z.slowo + QStringLiteral(" numer: ") + z.numer;
        if (s1 == 0 && s2 == 0) {
            MsgBox(zla, Przyciski::OK, Ikona::Stop);
            return false;
        }
        std::optional<autoryzacja::ZestawWzorcow> wlasny;
        const std::optional<autoryzacja::ZestawWzorcow>& znaleziony =
            pamiec ? pamiec->zestawRachunku(p, z.rachunekNadawcy) : (wlasny = czytajZestawRachunku(p, z.rachunekNadawcy));
        if (!znaleziony) {
            MsgBox(zla + QStringLiteral("\rBrak rachunku z którego są przelewy ") + z.rachunekNadawcy, Przyciski::OK,
                   Ikona::Stop);
            return false;
        }
        const autoryzacja::ZestawWzorcow& zestaw = *znaleziony;
        const bool wynik = autoryzacja::PodpisyWystarczajace(zestaw, s1, s2, [&](int slot) {
            return slot == 1 ? z.podpis1 == kod(s1, zestaw) : z.podpis2 == kod(s2, zestaw);
        });
        if (!wynik) MsgBox(zla, Przyciski::OK, Ikona::Stop);
        return wynik;
    } catch (const std::exception& e) {
        ObslugaBledu(QStringLiteral("Przelewy AutoryzacjaOK"), e);
        return false;
    }
}

bool AutoryzacjaOK(db::Recordset& rs) { return AutoryzacjaOK(db::Env().dbBaza(), rs); }

bool AutoryzacjaOK(db::Polaczenie& p, db::Recordset& rs) { return AutoryzacjaOK(p, rs, nullptr); }

bool AutoryzacjaOK(db::Polaczenie& p, db::Recordset& rs, PamiecAutoryzacji* pamiec) {
    PodpisaneZlecenie z;
    z.slowo = QStringLiteral("Przelew");
    try {
        z.numer = przelew::liczba(rs, "Numer_przelewu");
        z.rachunekNadawcy = przelew::tekst(rs, "Rachunek_nadawcy");
        z.podpis1 = przelew::tekst(rs, "Podpis_1");
        z.podpis2 = przelew::tekst(rs, "Podpis_2");
    } catch (const std::exception& e) {
        ObslugaBledu(QStringLiteral("Przelewy AutoryzacjaOK"), e);
        return false;
    }
    return SprawdzAutoryzacje(p, z, [&](int osoba, const autoryzacja::ZestawWzorcow& zestaw) {
        return DajAutoryzacje(p, rs, osoba, &zestaw);
    }, pamiec);
}

} // namespace klient::przelewy
