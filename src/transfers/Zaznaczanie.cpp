/*
 * Sets and clears the Wyslij mark on the rows of the transfer list and stores the changes through
 * ZapiszZmiany. The command for the current row writes that row at once, while the two bulk
 * commands change the rows in the set first and write them with one call after the loop. The
 * balance warning comes after the write, because it reads free funds that count stored marks. The
 * caller owns ostrzezono: once it is true no further warning appears until a marking command
 * clears it.
 */
#include "transfers/Zaznaczanie.h"

#include "common/RachunkiDostepne.h"
#include "common/Uprawnienia.h"
#include "common/base/Dialogs.h"
#include "common/base/Formatowanie.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "db/Transakcja.h"
#include "transfers/Blokada.h"
#include "transfers/KontroleTekstu.h"
#include "transfers/Przelew.h"
#include "transfers/ZapisListy.h"

#include <QCoreApplication>

#include <set>

namespace klient::przelewy {

namespace {

const QString Wyslij = QStringLiteral("Wyslij");

// Holds TrwaAutoryzacja for the length of a command; false when it was already held.
class FlagaAutoryzacji {
public:
    // Only the object that set TrwaAutoryzacja clears it again. A command refused because the flag
    // was already held therefore leaves the holder's flag in place.
    FlagaAutoryzacji() : wziete_(!G().TrwaAutoryzacja) { if (wziete_) G().TrwaAutoryzacja = true; }
    ~FlagaAutoryzacji() { if (wziete_) G().TrwaAutoryzacja = false; }
    bool wziete() const { return wziete_; }
private:
    bool wziete_;
};

bool ostrzegacOSaldzie() {
    return G().SygnalizacjaBrakuSrodkow && QCoreApplication::applicationName().toUpper() == QLatin1String("KLIENT");
}

void ostrzez(Kwota r, bool& ostrzezono) {
    // A balance of exactly zero passes without a message; -0.01 warns and sets ostrzezono, so the
    // next call returns here.
    if (r >= Kwota() || ostrzezono) return;
    MsgBox(QStringLiteral("Uwaga salda po przelewie: ") + FormatujWzorcem(r, QStringLiteral("### ### ### ##0.00")).trimmed(),
           Przyciski::OK);
    ostrzezono = true;
}

} // namespace

void SprawdzSaldoPoPrzelewie(const db::Recordset& rs, bool& ostrzezono) {
    if (!ostrzegacOSaldzie() || !maBiezacy(rs)) return;
    ostrzez(WolneSrodki(false, rs.tekst(QStringLiteral("Rachunek_nadawcy"))), ostrzezono);
}

void ZaznaczBiezacy(db::Polaczenie& p, db::Recordset& rs, bool& ostrzezono) {
    if (!Mamprawo(12, true)) return;
    if (!G().ListaDoWyslania || !maBiezacy(rs)) return;
    if (rs.flaga(Wyslij)) {
        // A transfer whose number is WPaczce keeps its mark as long as JestTransmisja returns
        // true; the question below is then not asked.
        if (rs.liczba(QStringLiteral("Numer_transmisji")) == przelew::wysylka::WPaczce && JestTransmisja(true, false))
            return;
        if (MsgBox(QStringLiteral("Usunąć zaznaczenie przelewu do wysłania"), Przyciski::TakNie, Ikona::Pytanie,
                   QStringLiteral("Uwaga")) != Odpowiedz::Tak)
            return;
        rs.setValue(Wyslij, false);
        ZapiszZmiany(p, rs, QString(), db::adAffectCurrent);
        return;
    }
    if (!G().ZaznaczacNiezamkniete && !rs.flaga(QStringLiteral("Zamknieta"))) {
        MsgBox(QStringLiteral("Przelew z paczki niezamkniętej"), Przyciski::OK);
        return;
    }
    // The checks run before setValue, so a refused transfer leaves the row without a pending
    // change.
    if (!SprawdzZnaki(rs)) return;
    rs.setValue(Wyslij, true);
    ZapiszZmiany(p, rs, QString(), db::adAffectCurrent);
    // Each newly marked transfer may warn again, even if an earlier mark already did.
    ostrzezono = false;
    SprawdzSaldoPoPrzelewie(rs, ostrzezono);
}

int ZaznaczWszystkie(db::Polaczenie& p, db::Recordset& rs, bool& ostrzezono) {
    // Taken before the question and held until the function returns; the destructor gives it back
    // on every return and also when ZapiszZmiany throws.
    FlagaAutoryzacji flaga;
    if (!flaga.wziete()) return 0;
    ostrzezono = false;
    if (!Mamprawo(12, true)) return 0;
    if (!G().ListaDoWyslania || !rs.otwarty() || rs.RecordCount() == 0) return 0;
    if (MsgBox(QStringLiteral("Zaznaczyć wszystkie przelewy do wysłania ?"), Przyciski::TakNie, Ikona::Pytanie) !=
        Odpowiedz::Tak)
        return 0;
    // Created after the question, so the hourglass covers only the work. The destructor restores
    // the cursor even when the write throws.
    struct Zegar {
        Zegar() { Klepsydra(); }
        ~Zegar() { KursorNormalny(); }
    } zegar;
    const bool niezamkniete = G().ZaznaczacNiezamkniete;
    int ile = 0;
    QStringList rachunki;   // debit accounts of the new marks, in the order met
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        if (rs.flaga(Wyslij)) continue;
        if (!niezamkniete && !rs.flaga(QStringLiteral("Zamknieta"))) continue;
        // A row that fails the check is skipped and the loop goes on. With five rows, two already
        // marked and one failing here, ile ends at 2.
        if (!SprawdzZnaki(rs)) continue;
        rs.setValue(Wyslij, true);
        ++ile;
        const QString r = rs.tekst(QStringLiteral("Rachunek_nadawcy"));
        if (!rachunki.contains(r)) rachunki << r;
    }
    if (ile > 0) ZapiszZmiany(p, rs);
    // Free funds count every marked transfer of an account: once all are stored, the
    // first account found below zero is the one the warning names.
    if (ostrzegacOSaldzie())
        for (const QString& r : rachunki) {
            ostrzez(WolneSrodki(false, r), ostrzezono);
            if (ostrzezono) break;
        }
    // The loop ends past the last row, so this makes a row current again for the caller.
    rs.MoveLast();
    return ile;
}

int OdznaczWszystkie(db::Polaczenie& p, db::Recordset& rs) {
    if (!G().ListaDoWyslania || !rs.otwarty() || rs.RecordCount() == 0) return 0;
    if (MsgBox(QStringLiteral("Odznaczyć wszystkie przelewy zaznaczone do wysłania ?"), Przyciski::TakNie,
               Ikona::Pytanie) != Odpowiedz::Tak)
        return 0;
    int ile = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        if (!rs.flaga(Wyslij)) continue;
        rs.setValue(Wyslij, false);
        ++ile;
    }
    if (ile > 0) ZapiszZmiany(p, rs);
    rs.MoveLast();
    return ile;
}

bool ZapiszStanKolejki(db::Polaczenie& p) {
    // LIMIT 1 makes this an existence test: one matching row is enough, and no valid value means
    // that none waits.
    const bool sa = p.wartosc(QStringLiteral("SELECT 1 FROM Przelewy WHERE Numer_transmisji < 1 AND Wyslij = 1 LIMIT 1"))
                        .isValid();
    const QVariant stary = p.wartosc(QStringLiteral("SELECT SaPrzelewy FROM Skrypt LIMIT 1"));
    // Any stored number other than 0 counts as true. With 1 stored and sa true nothing is written;
    // with 0 stored and sa true the row is updated. Without a valid stored value the update is
    // skipped.
    if (stary.isValid() && (stary.toLongLong() != 0) != sa)
        p.wykonaj(QStringLiteral("UPDATE Skrypt SET SaPrzelewy = ?"), {sa});
    return sa;
}

} // namespace klient::przelewy
