/*
 * Runs the list windows as choosers for the order editors. A counterparty chooser sets TrybWyboru
 * and clears WybranoKontrahenta before its window is built, then takes the answer from that flag
 * and from the row left current in the shared set. The two functions that return a whole row wrap
 * a chooser and copy the row before the set may be closed.
 */
#include "counterparties/formy/Wybor.h"

#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "counterparties/formy/frmKontrahenci.h"
#include "counterparties/formy/frmRachunkiKontrolowane.h"
#include "counterparties/formy/frmUrzadSkarbowy.h"
#include "counterparties/formy/frmZagraniczniKontrahenci.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "common/formy/Modalne.h"

namespace klient::kontrahenci {
namespace {

// Shows the window and turns its outcome into a number. The dialog's result code is not used. The
// row is tested besides the flag, because a list window may also close with a choice while its
// list is empty.
template <class Okno, class... Args>
std::optional<qint64> pokaz(db::Recordset& rs, QWidget* rodzic, Args&&... args) {
    Okno okno(rodzic, std::forward<Args>(args)...);
    formy::PokazModalnie(okno);
    if (!G().WybranoKontrahenta || !rs.otwarty() || rs.Bof() || rs.Eof()) return std::nullopt;
    return rs.liczba(QStringLiteral("Numer_kontrahenta"));
}

// Runs `wybor` and copies the row it left current in `rs`; closes `rs` when it was
// closed before.
template <class Wybor>
std::optional<QVariantMap> kopiaWiersza(db::Recordset& rs, Wybor wybor) {
    // Noted before the chooser runs, since the chooser opens a closed set. A set that the caller
    // already held open stays open, on the chosen row.
    const bool otwarty = rs.otwarty();
    std::optional<QVariantMap> wiersz;
    // The chooser has to be the first operand: it opens the set and moves it to the row that the
    // other tests look at.
    if (wybor() && rs.otwarty() && !rs.Bof() && !rs.Eof()) {
        wiersz.emplace();
        for (const QString& pole : rs.nazwyPol()) wiersz->insert(pole, rs.value(pole));
    }
    // Outside the copying block, so a cancelled choice closes the set too.
    if (!otwarty && rs.otwarty()) rs.Close();
    return wiersz;
}

} // namespace

std::optional<QVariantMap> kontrahentDoPrzelewu(QWidget* rodzic, const QString& nazwaOdbiorcy) {
    return kopiaWiersza(db::Env().rsdatKontrahenci(), [&] { return wybierzKontrahenta(rodzic, nazwaOdbiorcy); });
}

std::optional<QVariantMap> platnikDoPrzelewu(QWidget* rodzic) {
    return kopiaWiersza(db::Env().rsdatUS(), [&] { return wybierzPlatnika(rodzic); });
}

std::optional<qint64> wybierzKontrahenta(QWidget* rodzic, const QString& nazwaOdbiorcy) {
    G().TrybWyboru = true;
    G().WybranoKontrahenta = false;
    std::optional<qint64> wynik;
    // An error handled by zObsluga leaves the result empty, and the line that resets TrybWyboru
    // still runs; otherwise the next list would open as a chooser.
    zObsluga(QStringLiteral("Baza kontrahentów"), [&] {
        db::Recordset& rs = db::Env().rsdatKontrahenci();
        if (!rs.otwarty()) db::Env().datKontrahenci(QStringLiteral("0"));
        wynik = pokaz<frmKontrahenci>(rs, rodzic, nazwaOdbiorcy);
    });
    G().TrybWyboru = false;
    return wynik;
}

std::optional<qint64> wybierzKontrahentaZagranicznego(QWidget* rodzic, const QString& nazwaOdbiorcy) {
    G().TrybWyboru = true;
    G().WybranoKontrahenta = false;
    std::optional<qint64> wynik;
    zObsluga(QStringLiteral("Baza kontrahentów do zleceń zagranicznych"), [&] {
        db::Recordset& rs = db::Env().rsdatKontrahenci();
        // The domestic list uses the same set, so rows left from it must not be shown here.
        if (rs.otwarty()) rs.Close();
        db::Env().datKontrahenci(QStringLiteral("2"));
        wynik = pokaz<frmZagraniczniKontrahenci>(rs, rodzic, nazwaOdbiorcy);
    });
    G().TrybWyboru = false;
    return wynik;
}

std::optional<qint64> wybierzPlatnika(QWidget* rodzic) {
    G().TrybWyboru = true;
    G().WybranoKontrahenta = false;
    std::optional<qint64> wynik;
    zObsluga(QStringLiteral("Płatnicy Urzędów Skarbowych"), [&] {
        db::Recordset& rs = db::Env().rsdatUS();
        if (!rs.otwarty()) db::Env().datUS();
        wynik = pokaz<frmUrzadSkarbowy>(rs, rodzic);
    });
    G().TrybWyboru = false;
    return wynik;
}

std::optional<QString> wybierzRachunekKontrolowany(QWidget* rodzic) {
    std::optional<QString> wynik;
    zObsluga(QStringLiteral("Rachunki kontrolowane"), [&] {
        db::Recordset& rs = db::Env().rsdatKontrolowane();
        if (rs.otwarty()) rs.Close();
        frmRachunkiKontrolowane okno(rodzic, true);
        formy::PokazModalnie(okno);
        // This choice comes from the window itself, not from the global flag; a blank account
        // counts as no choice.
        const QString r = okno.wybrany().trimmed();
        if (!r.isEmpty()) wynik = r;
    });
    return wynik;
}

// A default argument does not survive the conversion to a function object, so callers of the
// result have to pass the recipient's name, empty if there is none.
WyborKontrahenta wyborKontrahenta() { return &wybierzKontrahenta; }
WyborKontrahenta wyborKontrahentaZagranicznego() { return &wybierzKontrahentaZagranicznego; }

} // namespace klient::kontrahenci
