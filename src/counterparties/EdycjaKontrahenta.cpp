/*
 * Moves the texts of the editing boxes into the current row of a domestic counterparty, tests
 * them, and writes the row together with its journal lines. The save fills the row step by step
 * while it checks, so a refusal leaves the values set so far pending in the row and nothing in the
 * database. The functions for single boxes run earlier, as a box is left; the title check is
 * shared by both paths. Journal lines compare the row's original values with its new ones, so they
 * have to be built before the batch update. Deleting also joins the row and its journal line in
 * one transaction.
 */
#include "counterparties/EdycjaKontrahenta.h"

#include "common/Banki.h"
#include "common/Dziennik.h"
#include "common/base/Dialogs.h"
#include "common/base/Walidatory.h"
#include "counterparties/Kontrahent.h"
#include "counterparties/Szukanie.h"
#include "db/Recordset.h"
#include "db/Transakcja.h"
#include "transfers/KontroleTekstu.h"

namespace klient::kontrahenci {
namespace {

const QString kNumer = QStringLiteral("Numer_kontrahenta");

WynikZapisu odmowa(const QString& pole, bool zaznacz = false) { return {false, pole, zaznacz}; }

// A duplicate question: Yes stops the save.
bool przerwacPrzyDuplikacie(const db::Recordset& rs, const QString& kolumna, const QString& wartosc,
                            const QString& poczatek) {
    // The row's own number goes along, because the question is about another counterparty and not
    // about the row being saved.
    const auto nazwy = Duplikat(rs, kolumna, wartosc, rs.liczba(kNumer));
    if (!nazwy) return false;
    return MsgBox(poczatek + *nazwy + QStringLiteral("\nPrzerwać zapis ?"), Przyciski::TakNie, Ikona::Pytanie)
           == Odpowiedz::Tak;
}

bool zaczynaMPS(const QString& t) { return t.startsWith(QLatin1String("/MPS/"), Qt::CaseInsensitive); }

} // namespace

// A row still being added has no earlier values, so it yields an empty list. The account comes as
// an argument because the save puts the new one into the row only after these lines are built.
QStringList LinieDziennika(const db::Recordset& rs, const QString& rachunek) {
    QStringList linie;
    if (rs.EditMode() == db::adEditAdd) return linie;
    const QString nr = rs.tekst(kNumer);
    const auto stare = [&](const char* k) { return rs.OriginalValue(QLatin1String(k)); };
    const auto nowe = [&](const char* k) { return rs.value(QLatin1String(k)); };
    // A null on either side counts as no difference: a source going from null to some text gives
    // no line.
    const auto rozne = [](const QVariant& a, const QVariant& b) { return !a.isNull() && !b.isNull() && a != b; };
    if (rozne(stare("Nazwa_1"), nowe("Nazwa_1")))
        linie << QStringLiteral("Kontrahenci ") + nr + QStringLiteral(" modyfikacja nazwy z ") + Tekst(stare("Nazwa_1"))
                     + QLatin1Char(' ') + Tekst(stare("Nazwa_2")) + QStringLiteral(" na ") + Tekst(nowe("Nazwa_1"))
                     + QLatin1Char(' ') + Tekst(nowe("Nazwa_2"));
    // Only a null old account is passed over; an old empty text replaced by an account does give a
    // line, with nothing after "z".
    if (!stare("Rachunek").isNull() && stare("Rachunek").toString() != rachunek)
        linie << QStringLiteral("Kontrahenci ") + nr + QStringLiteral(" modyfikacja rachunku z ")
                     + stare("Rachunek").toString() + QStringLiteral(" na ") + rachunek;
    if (rozne(stare("zrodlo"), nowe("zrodlo")))
        linie << QStringLiteral("Kontrahenci ") + nr + QStringLiteral(" modyfikacja źródła danych z ")
                     + Tekst(stare("zrodlo")) + QStringLiteral(" na ") + Tekst(nowe("zrodlo"));
    // The flags are compared as numbers, so that a stored 1 and a pending true, which both convert
    // to 1, count as equal.
    if (!stare("sprzeciw").isNull() && !nowe("sprzeciw").isNull()
        && stare("sprzeciw").toLongLong() != nowe("sprzeciw").toLongLong())
        linie << QStringLiteral("Kontrahenci ") + nr
                     + QStringLiteral(" sprzeciw na wykorzystanie danych w celach marketingowych ")
                     + (nowe("sprzeciw").toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False"));
    return linie;
}

WynikZapisu ZapiszKrajowego(db::Recordset& rs, db::Polaczenie& p, PolaKontrahenta& pola) {
    // The bound boxes write into the row.
    UstawTekst(rs, QStringLiteral("Bank_2"), pola.identyfikator);
    UstawTekst(rs, QStringLiteral("Bank_otrzymujacy"), pola.numerBanku);
    // Starts at 1, so nazwa[1] goes to Nazwa_2 and nazwa[3] to Nazwa_4. The first name line is
    // written near the end, just before its test for empty text.
    for (int i = 1; i < 4; ++i) UstawTekst(rs, QStringLiteral("Nazwa_%1").arg(i + 1), pola.nazwa[i]);
    UstawTekst(rs, QStringLiteral("Tytul_1"), pola.tytul1);
    UstawTekst(rs, QStringLiteral("zrodlo"), pola.zrodlo);
    // A null flag is written only when the box is ticked. An unticked box over a null leaves the
    // null, so merely saving does not turn it into false.
    if (rs.jestNull(QStringLiteral("sprzeciw")) ? pola.sprzeciw : rs.flaga(QStringLiteral("sprzeciw")) != pola.sprzeciw)
        rs.setValue(QStringLiteral("sprzeciw"), pola.sprzeciw);

    // Enter in the title line saves before the title was left: its check runs here.
    if (zaczynaMPS(pola.tytul1) && pola.tytul1 != pola.tytulSprawdzony) {
        if (!SprawdzTytul(rs, pola.tytul1)) return odmowa(QStringLiteral("Text2"));
        // Remembering the accepted title spares a repeated check when a later test refuses this
        // save and the operator tries again with the same title.
        pola.tytulSprawdzony = pola.tytul1;
    }

    const QString k = pola.lk.trimmed();
    const QString s = pola.numerBanku;
    QString a;
    // An empty sort code passes here; any other has to be 8 characters long.
    if (!s.isEmpty() && s.size() != 8) {
        MsgBox(QStringLiteral("Zła długość numeru banku "), Przyciski::OK, Ikona::Stop);
        return odmowa(QStringLiteral("txtNumerBanku"), true);
    }
    // The number of check digits decides the path: one is refused, two lead to an assembled
    // account, none leads to the account being removed below.
    if (k.size() == 1) {
        MsgBox(QStringLiteral("Zła suma kontrolna rachunku"), Przyciski::OK, Ikona::Stop);
        return odmowa(QStringLiteral("txtLk"), true);
    }
    if (k.size() == 2) {
        // 16 is what remains of 26 characters after 2 check digits and 8 of the sort code. Codes
        // beginning with 102 skip this length test and depend on the account check further down.
        if (!s.startsWith(QLatin1String("102")) && pola.rachunek.size() != 16) {
            MsgBox(QStringLiteral("Zła suma kontrolna rachunku"), Przyciski::OK, Ikona::Stop);
            return odmowa(QStringLiteral("txtRachunek"), true);
        }
        a = pola.lk + s + pola.rachunek;
    }
    if (!a.isEmpty()) {
        if (!SprawdzRachunek(a, s, true)) return odmowa(QStringLiteral("txtRachunek"), true);
    } else {
        // Without an assembled account the row loses the sort code too, although it was copied in
        // above. Clearing the rest of the account also keeps the duplicate question below from
        // being asked.
        rs.setValue(QStringLiteral("Rachunek"), QString());
        rs.setValue(QStringLiteral("Bank_otrzymujacy"), QString());
        pola.rachunek.clear();
    }
    if (!pola.rachunek.isEmpty()) {
        const QString tekstKont = pola.lk + s + pola.rachunek;
        if (przerwacPrzyDuplikacie(rs, QStringLiteral("Rachunek"), tekstKont,
                                   QStringLiteral("Już jest kontrahent o rachunku ") + MaskaRachunku(tekstKont)))
            return odmowa(QString());
    }
    UstawTekst(rs, QStringLiteral("NIP"), pola.nip);
    // "0" stands for no NIP and may be shared by many rows, so neither it nor an empty text is
    // searched for.
    if (!pola.nip.isEmpty() && pola.nip != QLatin1String("0")
        && przerwacPrzyDuplikacie(rs, QStringLiteral("NIP"), pola.nip,
                                  QStringLiteral("Już jest kontrahent o numerze ") + pola.nip))
        return odmowa(QString());
    UstawTekst(rs, QStringLiteral("PESEL"), pola.pesel);
    if (!pola.pesel.isEmpty()) {
        if (przerwacPrzyDuplikacie(rs, QStringLiteral("PESEL"), pola.pesel,
                                   QStringLiteral("Już jest kontrahent o nr PESEL ") + pola.pesel))
            return odmowa(QString());
        if (!SprawdzPESEL(pola.pesel, true)) return odmowa(QStringLiteral("txtPESEL"));
    }
    // Looks at the row after the box was copied in: an emptied box becomes "0" here.
    if (rs.tekst(QStringLiteral("NIP")).isEmpty()) rs.setValue(QStringLiteral("NIP"), QStringLiteral("0"));
    UstawTekst(rs, QStringLiteral("Nazwa_1"), pola.nazwa[0]);
    if (pola.nazwa[0].isEmpty()) {
        MsgBox(QStringLiteral("Pusty pierwszy wiersz z nazwą kontrahenta"), Przyciski::OK, Ikona::Stop);
        return odmowa(QStringLiteral("txtNazwa1"));
    }
    // Has to stand before the batch update, while the original values still differ from the
    // pending ones, and after the last name line was set.
    const QStringList linie = LinieDziennika(rs, a);
    UstawTekst(rs, QStringLiteral("Rachunek"), a);

    // The commit is reached only when the row and all its journal lines went through without an
    // exception.
    db::Transakcja t(p);
    rs.UpdateBatch(db::adAffectCurrent);
    for (const QString& l : linie) Do_Dziennika(l);
    t.zatwierdz();
    return {true, QString(), false};
}

bool SprawdzNumerBanku(db::Recordset& rs, const QString& numerBanku) {
    if (numerBanku.isEmpty()) return true;
    QString nazwa;
    if (JestBank(numerBanku, nazwa)) {
        // The name is cut to 35 characters and stays pending until the row is saved. An unknown
        // code leaves the earlier Bank_1 as it was.
        rs.setValue(QStringLiteral("Bank_1"), nazwa.left(DlugoscNazwy));
        return true;
    }
    MsgBox(QStringLiteral("Brak banku w bazie banków"), Przyciski::OK, Ikona::Wykrzyknik);
    return false;
}

// The duplicate is only announced here and does not hold the operator back; the save puts it as a
// question. For the comparison the cleaned rest is joined to the check digits and sort code as
// they stand in the boxes.
QString SprawdzResztaRachunku(const db::Recordset& rs, const PolaKontrahenta& pola) {
    QString reszta = pola.rachunek.toUpper();
    reszta.remove(QLatin1Char(' '));
    if (!reszta.isEmpty()) {
        const QString tekstKont = pola.lk + pola.numerBanku + reszta;
        if (const auto nazwy = Duplikat(rs, QStringLiteral("Rachunek"), tekstKont, rs.liczba(kNumer)))
            MsgBox(QStringLiteral("Już jest kontrahent o rachunku ") + MaskaRachunku(tekstKont) + *nazwy);
    }
    return reszta;
}

bool PytanieODuplikacieNIP(const db::Recordset& rs, const QString& nip, bool pustaPrzyDodaniu) {
    if (pustaPrzyDodaniu) return false;
    const QString tekst = IstniejacyZNIP(rs, nip);
    return !tekst.isEmpty()
           && MsgBox(tekst + QStringLiteral("\r\ndodać drugi o takim samym numerze ?"), Przyciski::TakNie,
                     Ikona::Informacja, QStringLiteral("Uwaga"), 1)
                  == Odpowiedz::Nie;
}

bool SprawdzTytul(db::Recordset& rs, const QString& tytul1) {
    if (!zaczynaMPS(tytul1)) return true;
    if (!przelewy::SprawdzMPS(tytul1)) return false;
    for (int i = 2; i <= 4; ++i) rs.setValue(QStringLiteral("Tytul_%1").arg(i), QString());
    return true;
}

bool UsunKrajowego(db::Recordset& rs, db::Polaczenie& p) {
    if (rs.Bof() || rs.Eof()) return false;
    if (MsgBox(QStringLiteral("Usunąć kontrahenta") + NazwyZeZnakamiLinii(rs), Przyciski::TakNie, Ikona::Pytanie)
        != Odpowiedz::Tak)
        return false;
    // Built before the deletion, because afterwards another row is current and its names would end
    // up in the journal.
    const QString linia = QStringLiteral("Usunięcie kontrahenta ") + rs.tekst(QStringLiteral("Nazwa_1")) + QLatin1Char(' ')
                          + rs.tekst(QStringLiteral("Nazwa_2")) + QLatin1Char(' ') + rs.tekst(QStringLiteral("Rachunek"));
    {
        db::Transakcja t(p);
        UsunBiezacy(rs);
        Do_Dziennika(linia);
        t.zatwierdz();
    }
    return true;
}

void ZapiszTytul(db::Recordset& rs, const QString (&linie)[4]) {
    // Each line is cut to 35 characters. The batch update that follows writes the current row at
    // once, including other changes pending in it.
    for (int i = 0; i < 4; ++i) rs.setValue(QStringLiteral("Tytul_%1").arg(i + 1), linie[i].left(DlugoscNazwy));
    rs.UpdateBatch(db::adAffectCurrent);
}

} // namespace klient::kontrahenci
