/*
 * Starts a new transfer: settles the debit account, has NowyPrzelew begin the row and hands the
 * caller's window the name of the editor for the chosen kind. The account travels through the
 * shared fields of G(), where an empty WybranyRachunek after a choice means that none was made. A
 * choice comes from the caller's window or, without one, from DomyslnyWyborRachunku. An
 * own-account transfer makes a second choice, for the target, over the reopened account set, so
 * the debit account is written to the row before those fields are reused.
 */
#include "transfers/DodajPrzelew.h"

#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "transfers/NowyPrzelew.h"

#include <optional>

namespace klient::przelewy {

namespace {

// Fills the selection fields together, so that number, currency and confidentiality belong to one
// account; `r` must stand on a row.
void wezRachunek(const db::Recordset& r) {
    auto& g = G();
    g.WybranyNrRach = r.liczba(QStringLiteral("NrRach"));
    g.WybranyRachunek = r.tekst(QStringLiteral("Rachunek"));
    g.WalutaWybranegoRachunku = r.tekst(QStringLiteral("Waluta"));
    g.PoufnyWybranyRachunek = r.flaga(QStringLiteral("Poufne"));
    DajNazweNadawcy(r);
}

// Either way the answer is left in G().WybranyRachunek, which the callers test for empty.
void wybierz(const OknaNowegoPrzelewu& okna, db::Recordset& rachunki, const QString& zRachunku) {
    if (okna.wybierzRachunek) okna.wybierzRachunek(rachunki, zRachunku);
    else DomyslnyWyborRachunku(rachunki, zRachunku);
}

const QString BrakRachunkow = QStringLiteral("Brak rachunków z których można robić przelewy");

// An open set is closed first so that the operator's accounts are read again; callers position it
// anew afterwards.
void otworzRachunki() {
    auto& env = db::Env();
    if (env.rsdatRachunki().otwarty()) env.rsdatRachunki().Close();
    env.datRachunki(QString::number(G().NumerOperatora));
}

// The target of an own-account transfer; false when no editor is to open.
bool celWlasnego(db::Recordset& przelewy, const OknaNowegoPrzelewu& okna) {
    auto& g = G();
    // Set before the choice, since DomyslnyWyborRachunku tells a target from a debit account by
    // it.
    g.TrybOkna = rodzajNowego::CelWlasnego;
    const QString zRachunku = g.WybranyRachunek;
    przelewy.setValue(QStringLiteral("Rachunek_nadawcy"), zRachunku);
    przelewy.setValue(QStringLiteral("Waluta"), g.WalutaWybranegoRachunku);
    // Cleared so that a choice given up shows as empty; the debit account lives on in `zRachunku`.
    g.WybranyRachunek.clear();
    otworzRachunki();
    wybierz(okna, db::Env().rsdatRachunki(), zRachunku);
    if (g.WybranyRachunek.isEmpty()) return false;
    if (g.WybranyRachunek == zRachunku) {
        // Emptied before the question, so that any answer but Tak leaves no account selected.
        g.WybranyRachunek.clear();
        if (MsgBox(QStringLiteral("Przelew z rachunku na ten sam rachunek\nCzy wykonać ?"), Przyciski::TakNie,
                   Ikona::Pytanie) != Odpowiedz::Tak)
            return false;
        g.WybranyRachunek = zRachunku;
    }
    // Both sides get the program's own sort code. As a number it loses leading zeros: "01234567"
    // is stored as 1234567.
    const qint64 bank = g.NumerBanku.toLongLong();
    przelewy.setValue(QStringLiteral("Bank_nadawca"), bank);
    przelewy.setValue(QStringLiteral("Bank_odbiorca"), bank);
    przelewy.setValue(QStringLiteral("Bank_1"), g.NazwaBanku1);
    przelewy.setValue(QStringLiteral("Bank_2"), g.NazwaBanku1);
    const QString linie[] = {g.NazwaNadawcy1, g.NazwaNadawcy2, g.NazwaNadawcy3, g.NazwaNadawcy4};
    for (int i = 0; i < 4; ++i) przelewy.setValue(QStringLiteral("Nazwa_odbiorcy_%1").arg(i + 1), linie[i]);
    przelewy.setValue(QStringLiteral("Rachunek_odbiorcy"), g.WybranyRachunek);
    przelewy.setValue(QStringLiteral("Waluta"), g.WalutaWybranegoRachunku);
    g.WybranoKontrahenta = true;
    return true;
}

} // namespace

QString EdytorRodzaju(const QString& rodzaj) {
    // Names with Polish letters are compared through QStringLiteral, because "ł" does not exist in
    // Latin-1. An unknown kind falls through to the empty string, on which DodajPrzelew opens no
    // editor.
    if (rodzaj == QLatin1String("Przelew") || rodzaj == QLatin1String("ZUS") || rodzaj == QStringLiteral("Własny"))
        return QStringLiteral("frmPrzelew");
    if (rodzaj == QLatin1String("US")) return QStringLiteral("frmPrzelewUS");
    if (rodzaj == QLatin1String("Lokata")) return QStringLiteral("frmNowaLokata");
    if (rodzaj == QLatin1String("Zlecenie okresowe")) return QStringLiteral("frmZlecenieOkresowe");
    if (rodzaj == QStringLiteral("Autowypłata")) return QStringLiteral("frmAutowyplata");
    if (rodzaj == QLatin1String("SplitPayment")) return QStringLiteral("frmPrzelewSplitPayment");
    return QString();
}

// For a debit account it takes the first active one marked Domyslny, else the last active: of
// active A, B and C with B marked it takes B, with none marked C. For a target it takes the first
// account other than `zRachunku`, active or not, and leaves the selection empty when there is no
// other.
void DomyslnyWyborRachunku(db::Recordset& rachunki, const QString& zRachunku) {
    auto& g = G();
    const bool cel = g.TrybOkna == rodzajNowego::CelWlasnego;
    g.WybranyRachunek.clear();
    if (!cel) g.WybranyNrRach = 0;
    if (!rachunki.otwarty() || rachunki.RecordCount() == 0) return;
    std::optional<db::Zakladka> wybrany, ostatniAktywny;
    for (rachunki.MoveFirst(); !rachunki.Eof(); rachunki.MoveNext()) {
        if (cel) {
            if (rachunki.tekst(QStringLiteral("Rachunek")) != zRachunku) {
                wybrany = rachunki.Bookmark();
                break;
            }
            continue;
        }
        if (!rachunki.flaga(QStringLiteral("Aktywne"))) continue;
        ostatniAktywny = rachunki.Bookmark();
        if (rachunki.flaga(QStringLiteral("Domyslny"))) {
            wybrany = ostatniAktywny;
            break;
        }
    }
    if (!wybrany) wybrany = ostatniAktywny;
    if (!wybrany) return;
    // The loop may have run past the chosen row, so the set is put back on it before it is read.
    rachunki.setBookmark(*wybrany);
    // wezRachunek overwrites both fields, but a target choice must keep those of the debit
    // account: from EUR to a PLN account the currency stays EUR.
    const QString waluta = g.WalutaWybranegoRachunku;
    const bool poufny = g.PoufnyWybranyRachunek;
    wezRachunek(rachunki);
    if (cel) {
        g.WalutaWybranegoRachunku = waluta;
        g.PoufnyWybranyRachunek = poufny;
    }
}

// Returns the number of the transfer the list stood on before the call, or -1 when it stood on
// none. `biezacy` is kept outside the handler's lambda, so each early return still gives it back.
int DodajPrzelew(db::Recordset& przelewy, const OknaNowegoPrzelewu& okna) {
    int biezacy = -1;
    zObsluga(QStringLiteral("Przelewy DodajPrzelew "), [&] {
        auto& g = G();
        if (przelewy.otwarty() && !przelewy.Bof() && !przelewy.Eof())
            biezacy = static_cast<int>(przelewy.liczba(QStringLiteral("Numer_przelewu")));
        if (!g.ListaDoWyslania) return;

        otworzRachunki();
        db::Recordset& rachunki = db::Env().rsdatRachunki();
        if (rachunki.RecordCount() == 0) {
            MsgBox(BrakRachunkow, Przyciski::OK, Ikona::Stop);
            return;
        }
        int aktywne = 0;
        db::Zakladka ostatni;
        // One pass counts the active accounts and leaves `ostatni` on the last of them; the count
        // later decides whether a choice is needed.
        for (rachunki.MoveFirst(); rachunki.Find(QStringLiteral("Aktywne = ?"), {true}); rachunki.MoveNext()) {
            ostatni = rachunki.Bookmark();
            if (++aktywne == 1) DajNazweNadawcy(rachunki);
        }
        if (aktywne == 0) {
            MsgBox(BrakRachunkow, Przyciski::OK, Ikona::Stop);
            return;
        }
        // A package with a debit account of its own takes that account when the operator has it.
        bool rachunekPaczki = false;
        if (!g.RachunekPaczki.isEmpty()) {
            rachunki.MoveFirst();
            rachunekPaczki = rachunki.Find(QStringLiteral("Rachunek = ?"), {g.RachunekPaczki});
        }
        // Also brings the set back to a valid row after a search that found nothing.
        if (!rachunekPaczki) rachunki.setBookmark(ostatni);
        wezRachunek(rachunki);
        // Without NowyRekord the call ends here, with the account selected and no transfer begun.
        if (!g.NowyRekord) return;

        if (g.NumerBanku.size() != 8) {
            g.WybranyRachunek.clear();
            MsgBox(QStringLiteral("Nie uzupełnione parametry banku w parametrach programu"), Przyciski::OK, Ikona::Stop);
            return;
        }
        // A single active account needs no question; with more, the selection made above is
        // dropped and the chooser's answer counts.
        if (aktywne > 1) {
            g.WybranyRachunek.clear();
            wybierz(okna, rachunki, QString());
            if (g.WybranyRachunek.isEmpty()) return;
        }

        // Every return above leaves `przelewy` unchanged; from here on the row exists for
        // celWlasnego and the editor to work on.
        NowyPrzelew(przelewy);

        const QString edytor = EdytorRodzaju(g.RodzajPrzelewu);
        if (edytor.isEmpty()) return;
        if (g.RodzajPrzelewu == QLatin1String("SplitPayment")) g.TrybWyboru = false;
        if (g.RodzajPrzelewu == QStringLiteral("Własny") && !celWlasnego(przelewy, okna)) return;
        if (okna.otworzEdytor) okna.otworzEdytor(edytor);
    });
    return biezacy;
}

} // namespace klient::przelewy
