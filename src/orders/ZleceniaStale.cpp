/*
 * Creates and reopens dispositions that cancel or change a standing order. Both commands begin
 * with sprawdzZlecenie and then look for a pending disposition through the query in
 * OtworzOczekujace. Without one, and after the operator's consent, they take a transfer number,
 * add a row and let WypelnijDyspozycje copy the order into it. A cancellation is saved at once,
 * while a change first passes through przygotujDoEdycji and the caller's editor. The outcome of
 * editing travels through the shared flags of Globalne.
 */
#include "orders/ZleceniaStale.h"

#include "common/Dziennik.h"
#include "common/Uprawnienia.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "transfers/Blokada.h"
#include "transfers/Numeracja.h"
#include "transfers/Przelew.h"

namespace klient::zlecenia {

namespace {

const QString Likwidujaca = QStringLiteral(" likwidująca zlecenie okresowe!");
const QString Modyfikujaca = QStringLiteral(" modyfikująca zlecenie okresowe!");
const QString SprawdzKolejke = QStringLiteral("\r\nSprawdź kolejkę przelewów do wysłania.");

// The two keys that tie an order to its dispositions: NrRachunku is matched with NrRach, and
// NrZlec with IdZlec.
struct Zlecenie {
    qint64 nrRach = 0;
    qint64 idZlec = 0;
};

// The opening checks of both commands: the right, a chosen order set up electronically.
std::optional<Zlecenie> sprawdzZlecenie(const db::Recordset& zlecenia) {
    if (!Mamprawo(6, true)) return std::nullopt;
    if (!zlecenia.otwarty() || zlecenia.Bof() || zlecenia.Eof()) return std::nullopt;
    if (!zlecenia.flaga(QStringLiteral("Internet"))) {
        MsgBox(QStringLiteral("Zlecenie zdefiniowane w banku, wymagany kontakt osobisty!"), Przyciski::OK, Ikona::Stop);
        return std::nullopt;
    }
    return Zlecenie{zlecenia.liczba(QStringLiteral("NrRachunku")), zlecenia.liczba(QStringLiteral("NrZlec"))};
}

QString numerTekstem(const db::Recordset& rs) { return QString::number(rs.liczba(QStringLiteral("Numer_przelewu"))); }

// One signature is enough: the two columns are joined and tested together.
bool podpisany(const db::Recordset& rs) {
    return !(rs.tekst(QStringLiteral("Podpis_1")) + rs.tekst(QStringLiteral("Podpis_2"))).isEmpty();
}

// Clears the signatures of the row and writes the journal line with what `Autoryzacje` held.
void usunPodpisy(db::Recordset& rs, const QString& opis) {
    // Read before the loop, which empties this column too; afterwards the journal line would have
    // nothing to report.
    const QString a = rs.tekst(QStringLiteral("Autoryzacje"));
    for (const char* k : {"Podpis_1", "Podpis_2", "Autoryzacje"}) rs.setValue(QLatin1String(k), QVariant());
    Do_Dziennika(opis + numerTekstem(rs) + QLatin1Char(' ') + a);
}

// Stage 1 of a change: a marked or signed row is freed for editing after the operator's
// consent. False when the editor is not to be opened.
bool przygotujDoEdycji(db::Recordset& rs) {
    const Globalne& g = G();
    if (rs.flaga(QStringLiteral("Wyslij"))) {
        if (rs.liczba(QStringLiteral("Numer_transmisji")) == przelew::wysylka::WPaczce &&
            przelewy::JestTransmisja(true, false))
            return false;
        // With AkceptacjaJakPodpis on, consent also removes the send mark; otherwise the mark
        // stays and only the signatures go.
        if (g.AkceptacjaJakPodpis) {
            if (MsgBox(QStringLiteral("Dyspozycja modyfikacji zaznaczona do wysłania\nusunąć zaznaczenie i konynuować?"),
                       Przyciski::TakNie, Ikona::Pytanie) != Odpowiedz::Tak)
                return false;
            rs.setValue(QStringLiteral("Wyslij"), false);
        } else if (MsgBox(QStringLiteral("Modyfikacja zaznaczony do wysłania\nModyfikować?"), Przyciski::TakNie,
                          Ikona::Pytanie) != Odpowiedz::Tak) {
            return false;
        }
        usunPodpisy(rs, QStringLiteral("Modyfikacja przelewu zaznaczonego "));
    }
    // A marked row has had its signatures cleared just above, so the operator is not asked a
    // second time.
    if (podpisany(rs)) {
        if (MsgBox(QStringLiteral("Przelew autoryzowany\nModyfikować ?"), Przyciski::TakNie, Ikona::Pytanie) !=
            Odpowiedz::Tak)
            return false;
        usunPodpisy(rs, QStringLiteral("Modyfikacja przelewu autoryzowanego "));
    }
    return true;
}

} // namespace

void OtworzOczekujace(db::Recordset& rs, db::Polaczenie& p, qint64 nrRach, qint64 idZlec) {
    // Lets a caller pass a recordset that is already open; it is closed before the new query runs.
    if (rs.otwarty()) rs.Close();
    rs.Open(p,
            QStringLiteral("SELECT Przelewy.* FROM Przelewy WHERE Numer_transmisji = 0 AND NrRach = ? "
                           "AND Numer_transmisji_2 = 0 AND IdZlec = ? AND Statut = 1 "
                           "ORDER BY Numer_transmisji, Numer_przelewu"),
            {nrRach, idZlec});
}

std::optional<Dyspozycja> OczekujacaDyspozycja(db::Polaczenie& p, qint64 nrRach, qint64 idZlec) {
    db::Recordset rs;
    OtworzOczekujace(rs, p, nrRach, idZlec);
    if (rs.Eof()) return std::nullopt;
    return Dyspozycja{rs.liczba(QStringLiteral("Numer_przelewu")), rs.tekst(QStringLiteral("Zus"))};
}

QString StatusZlecenia(const std::optional<Dyspozycja>& d) {
    if (!d) return {};
    // Any kind other than "O" counts as a removal, not just "S".
    return d->zus == QLatin1String("O") ? QStringLiteral("Zlecenie w trakcie modyfikacji!")
                                        : QStringLiteral("Zlecenie w trakcie usuwania!");
}

QString StatusZlecenia(db::Polaczenie& p, const db::Recordset& zlecenia) {
    // Without a current order the answer is an empty text and no query is run.
    if (!zlecenia.otwarty() || zlecenia.Bof() || zlecenia.Eof()) return {};
    return StatusZlecenia(OczekujacaDyspozycja(p, zlecenia.liczba(QStringLiteral("NrRachunku")),
                                               zlecenia.liczba(QStringLiteral("NrZlec"))));
}

// Only sets columns; the caller must have called AddNew first and must save afterwards. `zlecenia`
// has to stand on the order being copied.
void WypelnijDyspozycje(db::Recordset& przelewy, const db::Recordset& zlecenia, const QString& zus,
                        const QString& rachunekKarty, int numer) {
    const Globalne& g = G();
    auto u = [&](const QString& k, const QVariant& v) { przelewy.setValue(k, v); };
    auto z = [&](const char* k) { return zlecenia.value(QLatin1String(k)); };
    // Gives 0 when the bank number is not numeric. The same number is used for both the sending
    // and the receiving bank.
    const qint64 bank = g.NumerBanku.trimmed().toLongLong();
    u(QStringLiteral("Poufne"), false);
    u(QStringLiteral("NumerPaczki"), 0);
    u(QStringLiteral("Zamknieta"), true);
    u(QStringLiteral("Bank_odbiorca"), bank);
    // The order's columns have no underscore: Odbiorca1 goes to Nazwa_odbiorcy_1, Nadawca1 to
    // Nazwa_nadawcy_1 and Tytul1 to Tytul_1.
    for (int i = 1; i <= 4; ++i) {
        u(QStringLiteral("Nazwa_odbiorcy_%1").arg(i), zlecenia.value(QStringLiteral("Odbiorca%1").arg(i)));
        u(QStringLiteral("Nazwa_nadawcy_%1").arg(i), zlecenia.value(QStringLiteral("Nadawca%1").arg(i)));
        u(QStringLiteral("Tytul_%1").arg(i), zlecenia.value(QStringLiteral("Tytul%1").arg(i)));
    }
    u(QStringLiteral("NrRach"), z("NrRachunku"));
    u(QStringLiteral("Rachunek_odbiorcy"), z("RachunekOdb"));
    // OtworzOczekujace selects by both transmission numbers, Statut, NrRach and IdZlec. Changing
    // what is stored in any of them would hide the new row from later commands, which could then
    // add a second disposition for the same order.
    u(QStringLiteral("Numer_transmisji"), 0);
    u(QStringLiteral("Numer_transmisji_2"), 0);
    u(QStringLiteral("Operator"), static_cast<qint64>(g.NumerOperatora));
    u(QStringLiteral("Bank_nadawca"), bank);
    u(QStringLiteral("Bank_1"), g.NazwaBanku1);
    u(QStringLiteral("Priorytet"), 1);
    u(QStringLiteral("Numer_przelewu"), numer);
    u(QStringLiteral("Autoryzacje"), przelew::BrakPodpisow);
    przelewy.setValue(QStringLiteral("Kwota"), zlecenia.kwota(QStringLiteral("Kwota")));
    u(QStringLiteral("Data_wyslania"), Dzis());
    u(QStringLiteral("Data_przygotowania"), Dzis());
    u(QStringLiteral("Statut"), przelew::statut::Oczekujacy);
    u(QStringLiteral("Zus"), zus);
    u(QStringLiteral("Waluta"), QStringLiteral("PLN"));
    u(QStringLiteral("Strona"), QStringLiteral("1"));
    u(QStringLiteral("Modul_2"), QStringLiteral("R"));
    u(QStringLiteral("Wyslij"), false);
    u(QStringLiteral("Elixir"), true);
    // The schedule starts out as the order's present one, so a change differs from it only where
    // the editor alters it.
    u(QStringLiteral("DataStart"), z("DataStart"));
    u(QStringLiteral("DataStop"), z("DataStop"));
    u(QStringLiteral("Skok"), z("Skok"));
    u(QStringLiteral("IdZlec"), z("NrZlec"));
    u(QStringLiteral("Rachunek_nadawcy"), rachunekKarty);
}

void OdwolajZlecenie(db::Polaczenie& p, const db::Recordset& zlecenia, const QString& rachunekKarty) {
    const auto zl = sprawdzZlecenie(zlecenia);
    if (!zl) return;
    // A pending disposition of either kind blocks the cancellation; the message names its number
    // and says whether it cancels or changes the order.
    if (const auto d = OczekujacaDyspozycja(p, zl->nrRach, zl->idZlec)) {
        MsgBox(QStringLiteral("Już jest dyspozycja ") + QString::number(d->numer) +
               (d->zus == QLatin1String("S") ? Likwidujaca : Modyfikujaca) + SprawdzKolejke);
        return;
    }
    if (MsgBox(QStringLiteral("Przygotować dyspozycję odwołania zlecenia okresowego?"), Przyciski::TakNie,
               Ikona::Pytanie) != Odpowiedz::Tak)
        return;
    // Asked for only after consent, so a refusal requests no number. A result of 0 or less ends
    // the command before any row is added.
    const int numer = przelewy::DajNumerPrzelewu(p);
    if (numer <= 0) return;
    db::Recordset rs;
    OtworzOczekujace(rs, p, zl->nrRach, zl->idZlec);
    rs.AddNew();
    WypelnijDyspozycje(rs, zlecenia, QStringLiteral("S"), rachunekKarty, numer);
    // Writes only the row just added; until this call it exists only as a pending change.
    rs.UpdateBatch(db::adAffectCurrent);
    rs.Close();
    MsgBox(QStringLiteral("Dyspozycja zapisana, czeka w kolejce przelewów na podpisanie i wysłanie."), Przyciski::OK,
           Ikona::Informacja);
}

void ModyfikujZlecenie(db::Polaczenie& p, const db::Recordset& zlecenia, const QString& rachunekKarty,
                       const std::function<void(db::Recordset& przelewy)>& edytor) {
    const auto zl = sprawdzZlecenie(zlecenia);
    if (!zl) return;
    Globalne& g = G();
    db::Recordset rs;
    OtworzOczekujace(rs, p, zl->nrRach, zl->idZlec);
    // A pending cancellation stops the command, while a pending change is reopened instead of
    // being doubled. Only a signed one needs the additional right.
    if (!rs.Eof()) {
        if (rs.tekst(QStringLiteral("Zus")) == QLatin1String("S")) {
            MsgBox(QStringLiteral("Już jest dyspozycja ") + numerTekstem(rs) + Likwidujaca + SprawdzKolejke);
            return;
        }
        if (podpisany(rs) && !Mamprawo(22, true)) return;
    } else {
        if (MsgBox(QStringLiteral("Przygotować dyspozycję modyfikacji zlecenia okresowego?"), Przyciski::TakNie,
                   Ikona::Pytanie) != Odpowiedz::Tak)
            return;
        const int numer = przelewy::DajNumerPrzelewu(p);
        if (numer <= 0) return;
        rs.AddNew();
        WypelnijDyspozycje(rs, zlecenia, QStringLiteral("O"), rachunekKarty, numer);
    }

    // Cleared before the first stage, because the saving step below reads this flag even when the
    // editor was never opened. A value left from an earlier edit would otherwise cancel this one.
    g.EdycjaAnulowana = false;
    if (przygotujDoEdycji(rs)) {
        g.EdycjaAnulowana = false;
        g.EdycjaRekordu = true;
        // The destructor clears EdycjaRekordu even when the editor throws, so the flag does not
        // stay set after a failed edit.
        struct Flagi {
            ~Flagi() { G().EdycjaRekordu = false; }
        } flagi;
        // With an empty `edytor` the step is skipped, and a new row is saved just as
        // WypelnijDyspozycje filled it.
        if (edytor) edytor(rs);
    }
    if (g.EdycjaAnulowana) {
        // Cancelling drops all unsaved changes of the row, including the cleared signatures and
        // send mark. The position checks cover an editor that left the recordset without a current
        // row.
        if (!rs.Bof() && !rs.Eof()) rs.CancelBatch(db::adAffectCurrent);
    } else if (!rs.Bof() && !rs.Eof()) {
        rs.UpdateBatch(db::adAffectCurrent);
    }
    g.EdycjaAnulowana = false;
    g.EdycjaRekordu = false;
}

} // namespace klient::zlecenia
