/*
 * Carries out the tranche and package commands on the rows of the transfer list. A command checks
 * its preconditions, asks the user, sets the fields on the recordset and then hands it to
 * `ZapiszZmiany` or `ZapiszZmianyJesli` for writing. The dialogs give their answer through the
 * shared `G()`: `TrybOkna` holds the chosen number and `TekstDialogu` the name, so they have to be
 * read straight after the window closes. The package commands report back with a `ZmianaPaczki`,
 * from which the list learns what to show next.
 */
#include "transfers/Transze.h"

#include "common/Uprawnienia.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "transfers/Paczki.h"
#include "transfers/ZapisListy.h"

namespace klient::przelewy {

namespace {

const QString Paczka = QStringLiteral("Paczka");

// Opens the package list; the chosen package number, 0 when none.
qint64 wybranaPaczka(const OknaListy& okna) {
    // Cleared first, since `TrybOkna` is shared: a number left by an earlier window would
    // otherwise pass for a choice when the user closes the list without one.
    G().TrybOkna = 0;
    pokaz(okna.listaPaczek);
    return G().TrybOkna;
}

} // namespace

int UtworzTransze(db::Polaczenie& p, db::Recordset& rs, const OknaListy& okna) {
    if (!Mamprawo(11, true)) return -1;
    const Odpowiedz o =
        MsgBox(QStringLiteral("Utworzyć transzę do wysłania z zaznaczonych przelewów i zamkniętych paczek?"),
               Przyciski::TakNieAnuluj, Ikona::Pytanie);
    if (o == Odpowiedz::Anuluj) return -1;
    qint64 operatorTranszy = 0;   // 0: every operator
    // Yes takes the transfers of every operator, No asks for one operator, and leaving that window
    // without a choice ends the command before any row is touched.
    if (o == Odpowiedz::Nie) {
        G().TrybOkna = 0;
        pokaz(okna.wybierzOperatora);
        operatorTranszy = G().TrybOkna;
        if (operatorTranszy == 0) return -1;
    }
    int ile = 0;
    if (rs.otwarty())
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            // Both flags are needed: a marked transfer whose `Zamknieta` is false still waits for
            // its package to close.
            if (!rs.flaga(QStringLiteral("Wyslij")) || !rs.flaga(QStringLiteral("Zamknieta"))) continue;
            if (operatorTranszy != 0 && rs.liczba(QStringLiteral("Operator")) != operatorTranszy) continue;
            if (rs.flaga(Paczka)) continue;   // already in it: the command only adds
            rs.setValue(Paczka, true);
            // Counts new members only. With five qualifying rows of which two are already in the
            // tranche, the result is 3.
            ++ile;
        }
    // Also reached when the recordset is not open, hence the test before `MoveFirst` below.
    if (ile == 0) {
        MsgBox(QStringLiteral("Brak przelewów kwalifikujących się do transzy do wysłania"), Przyciski::OK,
               Ikona::Informacja);
        if (rs.otwarty() && rs.RecordCount() > 0) rs.MoveFirst();
        return 0;
    }
    // One write after the loop covers all rows flagged above, together with one journal text.
    ZapiszZmiany(p, rs, QStringLiteral("Utworzenie transzy przelewów do wysłania"));
    rs.MoveFirst();
    return ile;
}

bool UsunZTranszy(db::Polaczenie& p, db::Recordset& rs) {
    if (!Mamprawo(11, true)) return false;
    // `maBiezacy` is tested only after a Yes. The result is true whether or not a row was changed,
    // as false is kept for the refused right.
    if (MsgBox(QStringLiteral("Usunąć wybrany przelew z transzy do wysłania?"), Przyciski::TakNie, Ikona::Pytanie) ==
            Odpowiedz::Tak &&
        maBiezacy(rs)) {
        rs.setValue(Paczka, false);
        ZapiszZmiany(p, rs, QString(), db::adAffectCurrent);
    }
    return true;
}

bool UsunZaznaczoneZTranszy(db::Polaczenie& p, db::Recordset& rs) {
    if (!Mamprawo(11, true)) return false;
    if (MsgBox(QStringLiteral("Usunąć wszystkie przelewy z transzy do wysłania?"), Przyciski::TakNie, Ikona::Pytanie) !=
        Odpowiedz::Tak)
        return true;
    if (!rs.otwarty() || rs.RecordCount() == 0) return true;
    bool zmiany = false;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        // Unmarked rows keep their place in the tranche; rows outside it are passed over so that
        // `zmiany` reflects real changes.
        if (!rs.flaga(QStringLiteral("Wyslij")) || !rs.flaga(Paczka)) continue;
        rs.setValue(Paczka, false);
        zmiany = true;
    }
    // Without a changed row there is nothing to write, and the save is skipped.
    if (zmiany) ZapiszZmiany(p, rs);
    rs.MoveFirst();
    return true;
}

ZmianaPaczki WybierzPaczke(const OknaListy& okna) {
    ZmianaPaczki z;
    const qint64 n = wybranaPaczka(okna);
    // With no choice the default `ZmianaPaczki` goes back, with `zmieniona` false, so the list
    // stays on its present package.
    if (n != 0) {
        z.zmieniona = true;
        z.numer = n;
        z.nazwa = G().TekstDialogu;
    }
    return z;
}

ZmianaPaczki PrzeniesDoPaczki(db::Polaczenie& p, db::Recordset& rs, const OknaListy& okna) {
    ZmianaPaczki z;
    if (!maBiezacy(rs)) {
        z.odswiez = false;
        return z;
    }
    const qint64 n = wybranaPaczka(okna);
    // Copied now because `TekstDialogu` is shared and further message boxes follow before the name
    // is used.
    const QString nazwa = G().TekstDialogu;
    // The package the transfer leaves: a closed one has released it already (a payroll
    // package's collective transfer holds its amount), so it may not join another.
    const qint64 zrodlo = rs.liczba(QStringLiteral("NumerPaczki"));
    if (n == 0 || n == zrodlo) return z;
    // `zrodlo` is read before `NumerPaczki` is overwritten, so the second call, inside the write's
    // transaction, still tests the package being left and not the target. 0 means no package and
    // counts as open.
    auto zrodloOtwarte = [&] { return zrodlo == 0 || PaczkaOtwarta(p, zrodlo); };
    if (!zrodloOtwarte()) {
        PokazPaczkeZamknieta();
        return z;
    }
    // A package takes transfers of one currency.
    const QString odmowa = OdmowaWalutyCzlonka(p, n, rs.tekst(QStringLiteral("Waluta")), rs.liczba(QStringLiteral("Numer_przelewu")));
    if (!odmowa.isEmpty()) {
        MsgBox(odmowa, Przyciski::OK, Ikona::Stop);
        z.odswiez = false;
        return z;
    }
    if (MsgBox(QStringLiteral("Przenieść przelew do paczki ") + QString::number(n), Przyciski::TakNie, Ikona::Pytanie) !=
        Odpowiedz::Tak) {
        z.odswiez = false;
        return z;
    }
    // From here the row holds unsaved changes; the checks that end the command without a refresh
    // all come earlier.
    rs.setValue(QStringLiteral("NumerPaczki"), n);
    rs.setValue(QStringLiteral("Zamknieta"), false);
    if (rs.flaga(QStringLiteral("Wyslij"))) rs.setValue(QStringLiteral("Wyslij"), false);
    // Both packages are open and the target of one currency when the row is written: all
    // is asked again in the write's own transaction, so that a close or another member on
    // another terminal since the question refuses the move.
    bool zamknieta = false;
    QString odmowaWaluty;
    const bool zapisany = ZapiszZmianyJesli(
        p, rs,
        [&] {
            // The currency is asked about only when both packages are open, so a refusal has
            // exactly one cause and the branch after the write can pick its message from
            // `zamknieta`.
            zamknieta = !zrodloOtwarte() || !PaczkaOtwarta(p, n);
            if (!zamknieta)
                odmowaWaluty = OdmowaWalutyCzlonka(p, n, rs.tekst(QStringLiteral("Waluta")),
                                                   rs.liczba(QStringLiteral("Numer_przelewu")));
            return !zamknieta && odmowaWaluty.isEmpty();
        },
        {QStringLiteral("Przeniesienie przelewu") + QString::number(rs.liczba(QStringLiteral("Numer_przelewu"))) +
         QStringLiteral(" do paczki ") + QString::number(n)},
        db::adAffectCurrent);
    if (!zapisany) {
        if (zamknieta) PokazPaczkeZamknieta();
        else MsgBox(odmowaWaluty, Przyciski::OK, Ikona::Stop);
        // `odswiez` is still true here, so the list re-reads and drops the values set on the row
        // but not written.
        return z;
    }
    z.zmieniona = true;
    z.numer = n;
    z.nazwa = nazwa;
    return z;
}

ZmianaPaczki WycofajZPaczki(db::Polaczenie& p, db::Recordset& rs) {
    ZmianaPaczki z;
    if (!maBiezacy(rs)) {
        z.odswiez = false;
        return z;
    }
    const qint64 stara = rs.liczba(QStringLiteral("NumerPaczki"));
    if (stara == 0) return z;
    if (MsgBox(QStringLiteral("Wycofać przelew z paczki ") + QString::number(stara), Przyciski::TakNie,
               Ikona::Pytanie) != Odpowiedz::Tak) {
        z.odswiez = false;
        return z;
    }
    rs.setValue(QStringLiteral("NumerPaczki"), 0);
    // A transfer without a package has nothing to wait for: with `Zamknieta` true it meets that
    // condition of `UtworzTransze` again.
    rs.setValue(QStringLiteral("Zamknieta"), true);
    ZapiszZmiany(p, rs,
                 QStringLiteral("Wycofanie przelewu z paczki przelew:") +
                     QString::number(rs.liczba(QStringLiteral("Numer_przelewu"))),
                 db::adAffectCurrent);
    z.zmieniona = true;
    // Together with `zmieniona` this sends the list back to the whole view instead of the package
    // just left.
    z.numer = 0;
    return z;
}

} // namespace klient::przelewy
