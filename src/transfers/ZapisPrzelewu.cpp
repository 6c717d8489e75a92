// The saves of the transfer editors: the numbered checks, the writes into the row, the
// counterparty questions, the journal and the one transaction that stores the row with
// its positions and journal lines.
#include "transfers/EdycjaPrzelewu.h"

#include "common/Banki.h"
#include "common/Dziennik.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/Walidatory.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "transfers/AutoryzacjaPrzelewu.h"
#include "transfers/DziennikPrzelewu.h"
#include "transfers/KontroleTekstu.h"
#include "transfers/KontroleUS.h"
#include "transfers/NowyPrzelew.h"
#include "transfers/Paczki.h"
#include "transfers/PozycjePrzelewu.h"
#include "transfers/Przelew.h"
#include "transfers/RegulyPol.h"
#include "transfers/SprawdzDuplikat.h"

#include <QCoreApplication>

namespace klient::przelewy {

namespace {

const QString ZlaKwota = QStringLiteral("Nieprawidłowa kwota przelewu ");

// Takes the text by value, so the caller's string stays as typed: "12 3456" gives "123456". Only
// the ordinary blank is removed; a tab stays.
QString bezSpacji(QString t) {
    t.remove(QLatin1Char(' '));
    return t;
}

// The columns count from 1 and the arrays from 0, so callers pass i + 1: kol("Tytul_", 1) is
// "Tytul_1".
QString kol(const char* nazwa, int i) { return QLatin1String(nazwa) + QString::number(i); }

} // namespace

// `w` changes only when zapiszKrajowy returns, so a save broken off by an error counts as stopped.
// The focus of an earlier attempt is cleared first.
WynikZapisu EdycjaPrzelewu::Zapisz() {
    WynikZapisu w = WynikZapisu::Zatrzymany;
    fokus.clear();
    zObsluga(Tytul() + QStringLiteral(" cmdZapisz_Click "), [&] { w = zapiszKrajowy(); });
    return w;
}

WynikZapisu EdycjaPrzelewu::ZapiszUS() {
    WynikZapisu w = WynikZapisu::Zatrzymany;
    fokus.clear();
    zObsluga(Tytul() + QStringLiteral(" cmdZapisz_Click "), [&] { w = zapiszUS(); });
    return w;
}

// Shared last step of both saves. False means that ZapiszWPaczce did not store the row; the
// collected journal lines and the positions are then still held, so the operator can try again.
bool EdycjaPrzelewu::zapiszWTransakcji(const QStringList& linie) {
    db::Polaczenie& p = db::Env().dbBaza();
    // Read before the write, because the positions and the callback at the end both need the
    // number.
    const qint64 numer = przelewy_.liczba(QStringLiteral("Numer_przelewu"));
    // Only into, or within, a package still open.
    const bool zapisany = ZapiszWPaczce(p, przelewy_, [&] {
        // Positions exist only when their set was opened; otherwise there is nothing to store for
        // them.
        if (pozycje_ && pozycje_->otwarty()) ZapiszPozycje(p, *pozycje_, numer);
        for (const QString& l : linie) DopiszDoDziennika(l);
        // The row last: a failure before or in its write leaves it pending as it was. The
        // signatures it was read with are matched too: a row signed meanwhile on another
        // terminal is not changed under its signature.
        const db::SprawdzaneKolumny podpisy(przelewy_, KolumnyPodpisow);
        przelewy_.UpdateBatch(db::adAffectCurrent);
    });
    if (!zapisany) return false;
    // Dropped only after the save has succeeded. Clearing earlier would lose the journal lines and
    // the positions when the write throws or is refused.
    dziennik_.clear();
    if (pozycje_) pozycje_->Close();
    pozycje_.reset();
    if (wybory_.biezacyPrzelew) wybory_.biezacyPrzelew(static_cast<int>(numer));
    return true;
}

// The text box gets back the text as CzytajKwote returned it, even when the amount is refused, so
// the message shows that form. The row's `Kwota` is written only for an accepted amount; an empty
// result tells the caller to stop.
std::optional<Kwota> EdycjaPrzelewu::zapiszKwote() {
    const OdczytKwoty kwota = CzytajKwote(pola.kwota);
    pola.kwota = kwota.tekst;
    if (kwota.blad != BladKwoty::Brak) {
        MsgBox(ZlaKwota + pola.kwota, Przyciski::OK, Ikona::Stop);
        return std::nullopt;
    }
    przelewy_.setValue(QStringLiteral("Kwota"), *kwota.kwota);
    return kwota.kwota;
}

// Writes nothing on a client's terminal or when `PracaWStrukturze` is off. Without a commission
// callback the commission is stored as zero, and any result is rounded to two decimals.
void EdycjaPrzelewu::zapiszProwizje(Kwota kwota) {
    const auto& g = G();
    if (g.TerminalKlienta || !g.PracaWStrukturze) return;
    const Kwota prowizja = wybory_.prowizja ? wybory_.prowizja(kwota) : Kwota();
    przelewy_.setValue(QStringLiteral("Wprowadzil"), g.OpisOperatora);
    przelewy_.setValue(QStringLiteral("Prowizja"), prowizja.zaokraglona(2));
}

// Steps 19 to 21: false when the operator stops the save.
bool EdycjaPrzelewu::kontrolaKontrahenta(QString& sufiks) {
    // Compared without blanks, the form in which the account is also looked up in `Kontrahenci`.
    const QString rachunek = bezSpacji(pola.rachunekMA);
    // A transfer between the operator's own accounts needs no counterparty question.
    if (rachunkiOperatora_.contains(rachunek)) return true;
    bool znany = false, zgodny = false;
    QString nazwy;
    db::Zapytanie z = db::Env().dbBaza().przygotuj(
        QStringLiteral("SELECT Nazwa_1, Nazwa_2, Nazwa_3, Nazwa_4 FROM Kontrahenci WHERE Rachunek = ?"));
    z.bind(1, rachunek);
    // One account may belong to several counterparties. The search ends at the first whose four
    // name lines all match; when none does, `nazwy` holds the last one read, and that is what the
    // question shows.
    while (z.krok()) {
        QStringList linie;
        for (int i = 0; i < 4; ++i) linie << z.wartosc(i).toString();
        nazwy = linie.join(QStringLiteral("\r\n"));
        znany = true;
        bool rowne = true;
        // The comparison is exact, so one letter in another case already counts as different data.
        // The domestic save has put the lines through RegulaNazwy before this.
        for (int i = 0; i < 4; ++i) rowne = rowne && linie[i] == pola.odbiorca[static_cast<std::size_t>(i)];
        if (rowne) {
            zgodny = true;
            break;
        }
    }
    // The question asks whether to break off the save, so Yes gives false and any other answer
    // lets the save go on.
    if (!znany)
        return MsgBox(QStringLiteral("Rachunek kontrahenta nie występuje w bazie kontrahentów!\r\nPrzerwać zapis?"),
                      Przyciski::TakNie, Ikona::Pytanie) != Odpowiedz::Tak;
    if (!zgodny) {
        if (MsgBox(QStringLiteral("Rachunek kontrahenta ma przypięte inne dane odbiorcy!\r\n") + nazwy +
                       QStringLiteral("\r\nPrzerwać zapis?"),
                   Przyciski::TakNie, Ikona::Pytanie) == Odpowiedz::Tak)
            return false;
        // Reached when the operator keeps the differing data; the suffix goes into the journal
        // line of the save.
        sufiks = QStringLiteral(" dane inne niż kontrahenta");
    }
    return true;
}

// Steps 1 and 2 only inform; the later checks can stop the save. The checks work on `pola` and on
// the pending row, and what was written there before a stop stays for the next attempt. The row is
// stored by zapiszWTransakcji at the end, so every value must be set before that call.
WynikZapisu EdycjaPrzelewu::zapiszKrajowy() {
    auto& g = G();
    auto& rs = przelewy_;
    const bool split = rodzaj_ == RodzajEdytora::Split;
    // Names the box that gets the focus and gives the result to return; an empty name points to no
    // box.
    const auto stop = [&](const QString& f) {
        fokus = f;
        return WynikZapisu::Zatrzymany;
    };

    // 0. Split payments began on 1 July 2018 (at once for the clients of one bank).
    if (split && g.NumerBanku != QLatin1String("99991234") && Dzis() < QDate(2018, 7, 1)) {
        // On 30 June 2018 the save stops here; on 1 July the date test is already false.
        MsgBox(QStringLiteral("Przelewy Split Payment można wysyłać od 1 lipca 2018 roku"), Przyciski::OK, Ikona::Stop);
        return stop(QString());
    }
    // 1. Date warning.
    if (pola.data > Dzis().addDays(30) || pola.data < Dzis())
        MsgBox(QStringLiteral("Uwaga data przelewu ") + pola.data.toString(QStringLiteral("yyyy-MM-dd")));
    // 2. Sorbnet note.
    if (pola.priorytet == QLatin1String("9"))
        MsgBox(QStringLiteral("Przelewy Sorbnet realizowane są tylko w dni, gdy czynne są rozliczenia miedzybankowe\r\n"
                              "w godzinach określonych przez regulamin banku!"),
               Przyciski::OK, Ikona::Informacja);
    // 3. Account clean-up.
    pola.rachunekMA = OczyscRachunek(pola.rachunekMA);
    // Both accounts are cleaned before the test for emptiness and before the sort code is taken
    // from the recipient's account.
    pola.rachunekWN = OczyscRachunek(pola.rachunekWN);
    // 4, 5. Recipient account and first name line.
    if (pola.rachunekMA.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Uwaga pusty rachunek odbiorcy przelewu!"), Przyciski::OK, Ikona::Stop);
        return stop(QStringLiteral("cboRachunek_MA"));
    }
    if (pola.odbiorca[0].trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Uwaga pusta pierwsza linia z nazwą kontrahenta!"), Przyciski::OK, Ikona::Stop);
        return stop(QStringLiteral("txtOdbiorca1"));
    }
    // 6, 7. Amount: blanks out, "." as ",", greater than 0, at most two decimals.
    const auto kwota = zapiszKwote();
    if (!kwota) return stop(QStringLiteral("txtKwota"));
    // 8. Sort code and bank.
    pola.numerBankuOdbiorcy = przelew::numerBankuZRachunku(pola.rachunekMA);
    const QString bank = NazwaBanku(pola.numerBankuOdbiorcy);
    // An empty name is the sign that the sort code taken from the account is unknown.
    if (bank.isEmpty()) {
        MsgBox(QStringLiteral("Brak banku w bazie banków"), Przyciski::OK, Ikona::Stop);
        return stop(QStringLiteral("cboRachunek_MA"));
    }
    pola.nazwaBankuOdbiorcy = bank;
    // 9. Current row.
    if (rs.Bof() || rs.Eof()) return WynikZapisu::Zamkniety;
    // 10. Field rules again.
    if (split) {
        // Cleared so that a refusal left from earlier editing does not stop this save. The VAT,
        // NIP and invoice checks below report through this flag.
        bladPola = false;
        if (!WalidujRachunekWN()) return stop(QStringLiteral("cboRachunek_WN"));
    } else {
        // Here the result is not used and the focus is cleared, so this check does not stop a
        // transfer other than split.
        WalidujRachunekWN();
        fokus.clear();
    }
    for (auto& l : pola.nadawca) l = RegulaNazwy(l);
    if (split) {
        // The check that refuses gives the focus back to its box.
        WalidujVAT();
        // Tested after each check and not once at the end, so the focus goes to the first refused
        // box.
        if (bladPola) return stop(QStringLiteral("txtVAT"));
        WalidujNIP();
        if (bladPola) return stop(QStringLiteral("txtNIP"));
        WalidujFakture();
        if (bladPola) return stop(QStringLiteral("txtNrFaktury"));
    } else {
        for (auto& l : pola.tytul) l = RegulaTytulu(l);
    }
    for (auto& l : pola.odbiorca) l = RegulaNazwy(l);
    // Comes after the field rules, which may have changed `pola`. From here on the checks also
    // read the row, starting with its currency.
    ZapiszPola();
    // 11. Currency.
    const QString waluta = rs.tekst(QStringLiteral("Waluta"));
    if (split) {
        // An empty currency is accepted for a split payment, on the transfer as on the debit
        // account; any other text than PLN is refused.
        if ((!waluta.isEmpty() && waluta != QLatin1String("PLN")) ||
            (!walutaRachunkuWN.isEmpty() && walutaRachunkuWN != QLatin1String("PLN"))) {
            MsgBox(QStringLiteral("Przelew może być tylko w PLN!"), Przyciski::OK, Ikona::Stop);
            // Otherwise PLN always passes, and another currency only when it is that of the debit
            // account: EUR from a EUR account goes on, EUR from a PLN account is refused.
            return stop(QString());
        }
    } else if (!rs.jestNull(QStringLiteral("Waluta")) && waluta != QLatin1String("PLN") && waluta != walutaRachunkuWN) {
        MsgBox(QStringLiteral("Przelew może być w PLN, gdy jest na dowolny rachunek w kraju.\n\n"
                              "W walucie rachunku, gdy rachunek odbiorcy jest w tym samym banku.\n\n"
                              "W innym przypadku zastosuj zlecenie przelewu dewizowego."),
               Przyciski::OK, Ikona::Stop);
        return stop(g.WalutaWPrzelewie ? QStringLiteral("txtWaluta") : QString());
    }
    // 12. /MPS/ title.
    QCoreApplication::processEvents();
    // A split payment skips this because its title is built by TytulSplit further down.
    if (!split && !WalidujMPS()) return stop(QStringLiteral("txtTytulem1"));
    // 13. Date and accounts.
    if (pola.data.isValid() && rs.data(QStringLiteral("Data_wyslania")) != pola.data)
        rs.setValue(QStringLiteral("Data_wyslania"), pola.data);
    // Written only when it differs, so an unchanged debit account is not set again.
    if (rs.tekst(QStringLiteral("Rachunek_nadawcy")) != pola.rachunekWN)
        rs.setValue(QStringLiteral("Rachunek_nadawcy"), pola.rachunekWN);
    rs.setValue(QStringLiteral("Rachunek_odbiorcy"), bezSpacji(pola.rachunekMA));
    // 14. Recipient account check.
    QCoreApplication::processEvents();
    // The check gets a copy, so whatever it does to its argument does not reach the text in the
    // box.
    QString kopia = pola.rachunekMA;
    if (!SprawdzRachunek(kopia, pola.numerBankuOdbiorcy, true)) return stop(QStringLiteral("cboRachunek_MA"));
    // 15, 16. Title memory and title.
    if (split) {
        const auto tytul = TytulSplit(pola.split);
        if (!tytul) {   // the VAT rule has refused such an amount already
            MsgBox(QStringLiteral("Kwota VAT nie może być większa niż kwota faktury!"), Przyciski::OK, Ikona::Stop);
            return stop(QStringLiteral("txtVAT"));
        }
        // The title text is cut into the four lines that the columns `Tytul_1` to `Tytul_4` take.
        const auto linie = LinieTytulu(*tytul);
        for (int i = 0; i < 4; ++i) rs.setValue(kol("Tytul_", i + 1), linie[static_cast<std::size_t>(i)]);
    } else {
        // With `PamietajTytul` off the remembered lines are emptied, not left as they were. Only
        // the remembered copy is trimmed; the row gets the lines untrimmed. This happens before
        // the questions below, so a save stopped there has already changed the memory.
        QString* pamiec[] = {&g.TytulPrzelewu1, &g.TytulPrzelewu2, &g.TytulPrzelewu3, &g.TytulPrzelewu4};
        for (int i = 0; i < 4; ++i) *pamiec[i] = g.PamietajTytul ? pola.tytul[static_cast<std::size_t>(i)].trimmed() : QString();
        for (int i = 0; i < 4; ++i) rs.setValue(kol("Tytul_", i + 1), pola.tytul[static_cast<std::size_t>(i)]);
    }
    // 17. Duplicate question (new rows).
    if (nowy() && SprawdzDuplikat(db::Env().dbBaza(), rs.tekst(QStringLiteral("Rachunek_nadawcy")),
                                  rs.tekst(QStringLiteral("Rachunek_odbiorcy")), rs.kwota(QStringLiteral("Kwota")),
                                  rs.tekst(QStringLiteral("Waluta")), rs.liczba(QStringLiteral("Numer_przelewu"))))
        return stop(QString());
    // 18. Commission.
    if (!split) zapiszProwizje(*kwota);
    // 19 to 21. Own account, counterparty questions.
    QString sufiks;
    // Asked after the name rules and the account clean-up, since it compares their results.
    if (!kontrolaKontrahenta(sufiks)) return stop(QString());
    // 22, 23. Journal.
    QStringList linie = dziennik_;
    // Added to a copy of `dziennik_`, so a stopped save does not leave its line behind to be
    // doubled by the next press.
    linie << LiniaZapisu(nowy(), rs.liczba(QStringLiteral("Numer_przelewu")), rs.tekst(QStringLiteral("Rachunek_odbiorcy")),
                         sufiks);
    // Only an existing transfer has changes to list. The line must follow every setValue above, or
    // a later change would be missing from the journal, and precede the write, while the changes
    // are still pending.
    if (!nowy()) linie << LinieZmian(rs);
    // 24, 25. One transaction: positions, journal, row.
    if (!zapiszWTransakcji(linie)) return stop(QString());
    return WynikZapisu::Zapisany;
}

// Follows the domestic save but builds the title from the form's data and asks neither the
// duplicate nor the counterparty question. The amount is read late, so its errors show only after
// those of the form, the accounts and the period.
WynikZapisu EdycjaPrzelewu::zapiszUS() {
    auto& g = G();
    auto& rs = przelewy_;
    const auto stop = [&](const QString& f) {
        fokus = f;
        return WynikZapisu::Zatrzymany;
    };
    // A reference, so the trimmed period number below lands in `pola.us` itself.
    DaneTytuluUS& d = pola.us;
    // 1. The symbol is remembered on every press.
    ZapamietajFormularzUS(d.symbol.trimmed());
    // 2. Account.
    pola.rachunekMA = bezSpacji(pola.rachunekMA.left(34));
    // Needed this early because the following checks take the transfer number and the recipient
    // account from the row, not from `pola`.
    ZapiszPola();
    // 3. Form symbol.
    if (!SprawdzSymbolFormularza(d.symbol, rs.tekst(QStringLiteral("Numer_przelewu")))) return stop(QStringLiteral("cboPITY"));
    // 4. Identifier.
    const auto litera = LiteraDokumentu(d.dokument);
    // An unknown document type gives no letter and ends the save before any identifier check is
    // chosen.
    if (!litera) {
        MsgBox(QStringLiteral("Nieprawidłowy typ dokumentu\r\n(dozwolone NIP, REGON, PESEL, 1, 2)"));
        return stop(QStringLiteral("cboDokument"));
    }
    // Starts as true, so a type accepted above that has no check of its own here passes with its
    // identifier unchecked.
    bool ok = true;
    if (d.dokument == QLatin1String("NIP")) ok = SprawdzNIP(d.identyfikator, true);
    else if (d.dokument == QLatin1String("PESEL")) ok = SprawdzPESEL(d.identyfikator, true);
    else if (d.dokument == QStringLiteral("Dowód osobisty")) ok = SprawdzDowod(d.identyfikator, true);
    else if (d.dokument == QLatin1String("REGON")) ok = SprawdzREGON(d.identyfikator, true);
    if (!ok) return stop(QStringLiteral("txtPESEL"));
    // 5. Period number (reported after the account checks).
    d.numerOkresu = d.numerOkresu.trimmed();
    const QString bladOkresu = SprawdzNumerOkresu(d.typOkresu, d.numerOkresu);
    // 6. Period code.
    QString okres = KodOkresu(d);
    // 7, 8. Controlled account, form and account.
    QString rachunek = rs.tekst(QStringLiteral("Rachunek_odbiorcy"));
    const QString kontrola = SprawdzRachunekKontrolowany(rachunek, QStringLiteral("U"));
    // This check answers with the text "ok" or with the message to show.
    if (kontrola != QLatin1String("ok")) {
        MsgBox(kontrola, Przyciski::OK, Ikona::Stop);
        return stop(QStringLiteral("txtRachunek_Ma"));
    }
    // Read again from the row, so the form check gets the stored account whatever the call above
    // did to its argument.
    rachunek = rs.tekst(QStringLiteral("Rachunek_odbiorcy"));
    const QString formularz = SprawdzFormularzPlatnosci(d.symbol.trimmed(), rachunek, okres);
    // Here an empty text means acceptance, unlike the "ok" of the check before.
    if (!formularz.isEmpty()) {
        MsgBox(formularz, Przyciski::OK, Ikona::Stop);
        return stop(QStringLiteral("txtRachunek_Ma"));
    }
    // The sort code and the account check, as in the domestic save.
    pola.numerBankuOdbiorcy = przelew::numerBankuZRachunku(pola.rachunekMA);
    const QString bank = NazwaBanku(pola.numerBankuOdbiorcy);
    if (bank.isEmpty()) {
        MsgBox(QStringLiteral("Brak banku w bazie banków"), Przyciski::OK, Ikona::Stop);
        return stop(QStringLiteral("txtRachunek_Ma"));
    }
    pola.nazwaBankuOdbiorcy = bank;
    QString kopia = pola.rachunekMA;
    if (!SprawdzRachunek(kopia, pola.numerBankuOdbiorcy, true)) return stop(QStringLiteral("txtRachunek_Ma"));
    // The second call is needed because the sort code and the bank name were put into `pola` only
    // after the first.
    ZapiszPola();
    // 9. Period message.
    if (!bladOkresu.isEmpty()) {
        MsgBox(QStringLiteral("Uwaga ") + bladOkresu, Przyciski::OK, Ikona::Stop);
        return stop(QStringLiteral("txtNumerOkresu"));
    }
    // 10. Title lines.
    const auto linie = LinieTytulu(TytulUS(d, okres));
    for (int i = 0; i < 4; ++i) rs.setValue(kol("Tytul_", i + 1), linie[static_cast<std::size_t>(i)]);
    // 11. Amount.
    const auto kwota = zapiszKwote();
    if (!kwota) return stop(QStringLiteral("txtKwota"));
    // 12. Commission.
    zapiszProwizje(*kwota);
    // 13. Journal and the one transaction.
    QStringList dziennik = dziennik_;
    dziennik << LiniaZapisu(nowy(), rs.liczba(QStringLiteral("Numer_przelewu")), rs.tekst(QStringLiteral("Rachunek_odbiorcy")),
                            QString());
    // The title, amount and commission are already in the row at this point, so the list of
    // changes includes them.
    if (!nowy()) dziennik << LinieZmian(rs);
    if (!zapiszWTransakcji(dziennik)) return stop(QString());
    return WynikZapisu::Zapisany;
}

} // namespace klient::przelewy
