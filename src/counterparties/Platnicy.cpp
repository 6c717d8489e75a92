/*
 * Handles the tax office payers: proposing a new one, checking and saving it, finding it, and
 * remembering the last one used between runs. A new row takes its values from the last payer in
 * the list, with fixed defaults for the gaps, and stays pending until ZapiszPlatnika accepts it.
 * That save fills the row while checking, in the order document, bank, account, so a refusal
 * leaves part of the new values pending. The remembered payer is kept by number in the settings,
 * not by its place in the list.
 */
#include "counterparties/Platnicy.h"

#include "common/Banki.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/Walidatory.h"
#include "counterparties/Kontrahent.h"
#include "counterparties/Szukanie.h"
#include "db/Recordset.h"
#include "transfers/KontroleUS.h"
#include "transfers/Numeracja.h"

#include <QSettings>

#include <optional>

namespace klient::kontrahenci {
namespace {
const QString kKluczPlatnika = QStringLiteral("Settings/Płatność US");
}

QStringList TypyDokumentow() {
    return {QStringLiteral("N"), QStringLiteral("R"), QStringLiteral("P"), QStringLiteral("1"), QStringLiteral("2")};
}

// Takes characters 3 to 10, which fits an account that begins with two check digits.
QString NumerBankuZRachunku(const QString& rachunek) { return rachunek.mid(2, 8); }

namespace {

constexpr int PierwszaLinia = 35, DrugaLinia = 19;

// The text in the two lines broken between words; nullopt when it does not fit so.
std::optional<std::array<QString, 2>> miedzySlowami(const QString& tekst) {
    // Skipping empty parts folds repeated blanks into one when the words are joined again.
    const QStringList slowa = tekst.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString pierwsza;
    int i = 0;
    for (; i < slowa.size(); ++i) {
        const QString dluzsza = pierwsza.isEmpty() ? slowa[i] : pierwsza + QLatin1Char(' ') + slowa[i];
        // Words of 20, 14 and 10 letters: 20 + 1 + 14 is 35 and fits, so the third word opens the
        // second line.
        if (dluzsza.size() > PierwszaLinia) break;
        pierwsza = dluzsza;
    }
    const QString druga = slowa.mid(i).join(QLatin1Char(' '));
    // Fails when more than 19 characters remain, or when the first word alone is longer than 35
    // and would leave the first line empty.
    if (druga.size() > DrugaLinia || (pierwsza.isEmpty() && !druga.isEmpty())) return std::nullopt;
    return std::array<QString, 2>{pierwsza, druga};
}

std::array<QString, 2> pociete(const QString& tekst) { return {tekst.left(PierwszaLinia), tekst.mid(PierwszaLinia, DrugaLinia)}; }

} // namespace

// Tries the full text of all non-empty lines, then the shorter one of name and town. Each is first
// broken between words; one of at most 54 characters that cannot be broken so is cut at 35. If
// neither fits, the full text is cut and everything past 54 is lost.
std::array<QString, 2> NazwaKlientaPlatnika(const QStringList& linie) {
    QStringList niepuste;
    for (const QString& l : linie)
        if (!l.trimmed().isEmpty()) niepuste << l.trimmed();
    QStringList proby{niepuste.join(QLatin1Char(' '))};
    // The name and the town alone: the last part of the last line ("ul. Długa 5, 00-950
    // Warszawa" ends in its post code and town).
    if (niepuste.size() > 1) {
        // Without a comma in the last line the whole line is taken; a line ending in a comma gives
        // an empty text, and then no shorter variant is tried.
        const QString miejscowosc = niepuste.constLast().section(QLatin1Char(','), -1).trimmed();
        const QString krotsza = niepuste.constFirst() + QLatin1Char(' ') + miejscowosc;
        if (!miejscowosc.isEmpty() && krotsza != proby.constFirst()) proby << krotsza;
    }
    for (const QString& t : std::as_const(proby)) {
        // Even 55 characters can pass here, 35 and 19 with a blank between them, since the blank
        // at the break is dropped.
        if (const auto l = miedzySlowami(t)) return *l;
        if (t.size() <= PierwszaLinia + DrugaLinia) return pociete(t);
    }
    return pociete(proby.constFirst());
}

void DodajPlatnika(db::Recordset& rs, db::Polaczenie& p) {
    const Globalne& g = G();
    const auto klient = NazwaKlientaPlatnika({g.NazwaKlienta1, g.NazwaKlienta2, g.NazwaKlienta3, g.NazwaKlienta4});
    struct Pole {
        const char* kolumna;
        QString domyslna;
    };
    // The order matters: entries 5 and 6, the sort code and the bank name, are addressed by index
    // below, and the loops count on nine entries.
    Pole pola[] = {{"Nazwa_1", klient[0]},
                   {"Nazwa_2", klient[1]},
                   {"Nazwa_3", QStringLiteral("Urząd Skarbowy w .....")},
                   {"Nazwa_4", QString()},
                   {"Typ_2_dokumentu", QStringLiteral("P")},
                   {"Bank_otrzymujacy", QStringLiteral("10101023")},
                   {"Bank_1", QStringLiteral("NBP /O DEPOZYTOWY")},
                   {"PESEL", QStringLiteral("?")},
                   {"Rachunek", QStringLiteral("10101023-26-139-5")}};
    QString wartosci[9];
    const bool sa = rs.RecordCount() > 0;
    if (sa) rs.MoveLast();
    for (int i = 0; i < 9; ++i) {
        // Read before AddNew, which makes the new row current. An empty field of the last payer
        // falls back to the default.
        const QString z = sa ? rs.tekst(QLatin1String(pola[i].kolumna)) : QString();
        wartosci[i] = z.isEmpty() ? pola[i].domyslna : z;
    }
    QString nazwaBanku;
    // The bank list overrides the name carried over from the last payer; for an unknown code that
    // name stays.
    if (JestBank(wartosci[5], nazwaBanku)) wartosci[6] = nazwaBanku.left(35);
    // Drawn before AddNew, so that a failure here leaves no half-filled row in the list.
    const int numer = przelewy::DajNumerKontrahenta(p);
    rs.AddNew();
    rs.setValue(QStringLiteral("Numer_kontrahenta"), numer);
    for (int i = 0; i < 9; ++i) rs.setValue(QLatin1String(pola[i].kolumna), wartosci[i]);
    rs.setValue(QStringLiteral("NIP"), QString());
    rs.setValue(QStringLiteral("Typ"), int(PlatnikUS));
    rs.setValue(QStringLiteral("Kraj"), QStringLiteral("Poland"));
    rs.setValue(QStringLiteral("Data"), Teraz());
    // The column is set only where the result set has it.
    if (rs.indeksPola(QStringLiteral("Zus")) >= 0) rs.setValue(QStringLiteral("Zus"), false);
}

void UstawRachunekKontrolowany(db::Recordset& rs, const QString& rachunek, const QString& nazwa,
                               const QString& nazwa2, const QString& adres) {
    // An account of 26 characters without a dash carries the sort code behind its check digits; in
    // others it comes first, so "10101023-26-139-5" gives "10101023".
    const QString numer = !rachunek.contains(QLatin1Char('-')) && rachunek.size() == 26 ? rachunek.mid(2, 8)
                                                                                         : rachunek.left(8);
    rs.setValue(QStringLiteral("Bank_otrzymujacy"), numer);
    rs.setValue(QStringLiteral("Rachunek"), rachunek);
    QString nazwaBanku;
    // An unknown bank leaves the earlier Bank_1 in the row.
    if (JestBank(numer, nazwaBanku)) rs.setValue(QStringLiteral("Bank_1"), nazwaBanku.left(35));
    rs.setValue(QStringLiteral("Nazwa_3"), nazwa.left(35));
    rs.setValue(QStringLiteral("Nazwa_4"), nazwa2.trimmed().left(35));
    rs.setValue(QStringLiteral("Adres_US"), adres.trimmed());
}

WynikZapisu ZapiszPlatnika(db::Recordset& rs, PolaPlatnika& pola) {
    for (int i = 0; i < 4; ++i) UstawTekst(rs, QStringLiteral("Nazwa_%1").arg(i + 1), OczyscNazwePlatnika(pola.nazwa[i]));
    UstawTekst(rs, QStringLiteral("Adres_US"), pola.adres);
    UstawTekst(rs, QStringLiteral("Bank_2"), pola.opis);
    // Upper case first, so a typed "n" is accepted and stored as "N".
    const QString typ = pola.typDokumentu.toUpper();
    if (!TypyDokumentow().contains(typ)) {
        Beep();
        MsgBox(QStringLiteral("Nieznany typ dokumentu \n     N - NIP\n     P - PESEL\n     R - REGON\n"
                              "     1 - dowód osobisty\n     2 - paszport"));
        return {false, QStringLiteral("cboDokument"), false};
    }
    UstawTekst(rs, QStringLiteral("Typ_2_dokumentu"), typ);
    // The type selects the check of the number. Only "2" reaches the last branch, where blanks are
    // removed and nothing is verified.
    bool dobry = true;
    if (typ == QLatin1String("N")) dobry = SprawdzNIP(pola.numerDokumentu, true);
    else if (typ == QLatin1String("R")) dobry = SprawdzREGON(pola.numerDokumentu, true);
    else if (typ == QLatin1String("P")) dobry = SprawdzPESEL(pola.numerDokumentu, true);
    else if (typ == QLatin1String("1")) dobry = SprawdzDowod(pola.numerDokumentu, true);
    else pola.numerDokumentu.remove(QLatin1Char(' '));
    if (!dobry) return {false, QStringLiteral("txt2Dokument"), true};
    // Whichever document was chosen, its number is stored in the column PESEL; Typ_2_dokumentu
    // tells what it is.
    UstawTekst(rs, QStringLiteral("PESEL"), pola.numerDokumentu);
    QString nazwa;
    if (!JestBank(pola.numerBanku, nazwa)) {
        MsgBox(QStringLiteral("Brak banku w bazie banków"));
        return {false, QStringLiteral("txtRachunek"), true};
    }
    UstawTekst(rs, QStringLiteral("Bank_otrzymujacy"), pola.numerBanku);
    UstawTekst(rs, QStringLiteral("Bank_1"), nazwa.left(DlugoscNazwy));   // the bank of the account as it now stands
    QString konto = pola.rachunek;
    const bool dobryRachunek = SprawdzRachunek(konto, pola.numerBanku, true);
    // Copied back before the result is tested, so the caller sees the account as the check left it
    // even when the save is refused.
    pola.rachunek = konto;
    if (!dobryRachunek) return {false, QStringLiteral("txtRachunek"), true};
    // Any answer other than "ok" is itself the message shown to the operator.
    const QString kontrola = przelewy::SprawdzRachunekKontrolowany(konto, QStringLiteral("U"));
    if (kontrola != QLatin1String("ok")) {
        MsgBox(kontrola, Przyciski::OK, Ikona::Stop);
        return {false, QStringLiteral("txtRachunek"), true};
    }
    UstawTekst(rs, QStringLiteral("Rachunek"), pola.rachunek);
    rs.UpdateBatch(db::adAffectCurrent);
    return {true, QString(), false};
}

bool SzukajPlatnika(db::Recordset& rs, const QString& odpowiedz) {
    if (odpowiedz.isEmpty() || rs.Bof() || rs.Eof()) return false;
    // Both searches move the current row, so the place is kept and restored when neither finds
    // anything.
    const db::Zakladka byla = rs.Bookmark();
    // An exact document number anywhere in the list wins over a name that fits the pattern, even
    // one standing earlier.
    if (ZnajdzOdPoczatku(rs, [&](const db::Recordset& r) { return r.tekst(QStringLiteral("PESEL")) == odpowiedz; }))
        return true;
    if (ZnajdzOdPoczatku(rs, [&](const db::Recordset& r) {
            return PasujeWzorzec(r.tekst(QStringLiteral("Nazwa_1")), odpowiedz, false);
        }))
        return true;
    Beep();
    MsgBox(QStringLiteral("Brak płatnika ") + odpowiedz, Przyciski::OK, Ikona::Informacja);
    rs.setBookmark(byla);
    return false;
}

bool UsunPlatnika(db::Recordset& rs) {
    if (rs.Bof() || rs.Eof()) return false;
    if (MsgBox(QStringLiteral("Usunąć płatnika Urzędu Skarbowego ") + rs.tekst(QStringLiteral("Nazwa_1"))
                   + QStringLiteral(" ?"),
               Przyciski::TakNie, Ikona::Pytanie)
        != Odpowiedz::Tak)
        return false;
    UsunBiezacy(rs);
    return true;
}

void ZapamietajPlatnika(qint64 numer) {
    QSettings(QStringLiteral("klient"), QStringLiteral("klient")).setValue(kKluczPlatnika, QString::number(numer));
}

void PrzywrocPlatnika(db::Recordset& rs) {
    const QString t = QSettings(QStringLiteral("klient"), QStringLiteral("klient")).value(kKluczPlatnika).toString();
    bool ok = false;
    const qint64 numer = t.toLongLong(&ok);
    // A missing or non-numeric setting fails the conversion, and the current row then stays where
    // it is.
    if (!ok || rs.RecordCount() == 0) return;
    // Searching on a clone moves the visible list only once the payer is found; a number no longer
    // in the list changes nothing.
    auto klon = rs.Clone();
    for (klon->MoveFirst(); !klon->Eof(); klon->MoveNext())
        if (klon->liczba(QStringLiteral("Numer_kontrahenta")) == numer) {
            rs.setBookmark(klon->Bookmark());
            return;
        }
}

QString OczyscNazwePlatnika(QString nazwa) {
    nazwa.replace(QLatin1Char('"'), QLatin1Char(' '));
    return nazwa.replace(QLatin1Char(','), QLatin1Char(' '));
}

// "ab-123 45" becomes "AB12345".
QString OczyscNumerDokumentu(QString numer) {
    numer.remove(QLatin1Char('-'));
    numer.remove(QLatin1Char(' '));
    return numer.toUpper();
}

} // namespace klient::kontrahenci
