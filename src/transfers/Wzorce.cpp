/*
 * Keeps templates, which are named groups of stored transfers, and turns their rows back into
 * queue transfers. WykazWzorcow holds the groups and Wzorzec their rows, tied by the group number;
 * one column list drives the copying in both directions. Towards the queue, DodajPrzelewZeWzorca
 * fills a new row that is not yet saved, the caller's check accepts or refuses it, and
 * ZapiszWPaczce stores it. Changes to a whole group are made in one transaction with their journal
 * line, or as one batch.
 */
#include "transfers/Wzorce.h"

#include "common/Dziennik.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "db/Polaczenie.h"
#include "db/PowrotDoWiersza.h"
#include "db/Recordset.h"
#include "db/Transakcja.h"
#include "transfers/Numeracja.h"
#include "transfers/Paczki.h"
#include "transfers/Przelew.h"
#include "transfers/ZapisListy.h"

namespace klient::przelewy {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// The content columns that travel between a transfer and a template transfer, by the
// template's spelling; the transfer's is the same up to case.
const QStringList& kolumnyTresci() {
    // Built once: 3 x 4 numbered text columns and 8 others make 20. The order matters, because the
    // insert's column names and its bound values both follow it.
    static const QStringList k = [] {
        QStringList l;
        for (const char* s : {"Nazwa_nadawcy_", "Nazwa_odbiorcy_", "Tytul_"})
            for (int i = 1; i <= 4; ++i) l << QLatin1String(s) + QString::number(i);
        l << QStringLiteral("Rachunek_nadawcy") << QStringLiteral("Rachunek_odbiorcy") << QStringLiteral("Kwota")
          << QStringLiteral("Waluta") << QStringLiteral("Bank_nadawca") << QStringLiteral("Bank_odbiorca")
          << QStringLiteral("ZUS") << QStringLiteral("data_wyslania");
        return l;
    }();
    return k;
}

void dodajDoWzorca(db::Zapytanie& wstaw, qint64 numerWzorca, const db::Recordset& przelew) {
    QVariantList w;
    for (const QString& k : kolumnyTresci()) w << przelew.value(k);
    // The group number is bound last, matching the place of `numer` at the end of the insert's
    // column list.
    w << numerWzorca;
    wstaw.bindAll(w);
    while (wstaw.krok()) {}
    // The reset lets the same prepared insert be bound again for the next transfer.
    wstaw.reset();
}

db::Zapytanie zapytanieDodania(db::Polaczenie& p) {
    QStringList znaki;
    // The loop runs one step past the list, giving 21 placeholders for 20 columns and the group
    // number.
    for (int i = 0; i <= kolumnyTresci().size(); ++i) znaki << QStringLiteral("?");
    return p.przygotuj(QStringLiteral("INSERT INTO Wzorzec (%1, numer) VALUES (%2)")
                           .arg(kolumnyTresci().join(QStringLiteral(", ")), znaki.join(QLatin1Char(','))));
}

bool pytaj(const QString& t) { return MsgBox(t, Przyciski::TakNie, Ikona::Pytanie) == Odpowiedz::Tak; }

} // namespace

TekstWzorcow ZapytanieWzorcow(qint64 numerWzorca, bool prawo13) {
    // Without right 13, rows debiting a confidential account are left out. The null test is needed
    // because NOT IN yields null for a null account, which would drop templates with no sender
    // account. With the right, the second value is 1 and every row of the group passes.
    return {QStringLiteral("SELECT Wzorzec.* FROM Wzorzec WHERE (numer = ?) AND (? = 1 OR Rachunek_nadawcy IS NULL OR "
                           "Rachunek_nadawcy NOT IN (SELECT Rachunek FROM Rachunki WHERE Poufne = 1)) "
                           "ORDER BY Nazwa_odbiorcy_1"),
            {numerWzorca, prawo13 ? 1 : 0}};
}

// Neither opens a transaction nor writes to the journal; the caller sees to both, the journal line
// through WpiszDodanieWzorca or one of its own.
qint64 DodajWzorzec(db::Polaczenie& p, const QString& nazwa) {
    p.wykonaj(QStringLiteral("INSERT INTO WykazWzorcow (Nazwa) VALUES (?)"), {nazwa});
    // The number is read back through the last rowid of this connection, so no other insert may
    // come between these two statements.
    return p.wartosc(QStringLiteral("SELECT Numer FROM WykazWzorcow WHERE rowid = ?"), {p.ostatniRowid()}).toLongLong();
}

void WpiszDodanieWzorca(db::Polaczenie& p, qint64 numer, const QString& nazwa) {
    ZapiszWDzienniku(p, QStringLiteral("Dodanie nowego wzorca ") + QString::number(numer) + QLatin1Char(' ') + nazwa);
}

void ZmienNazweWzorca(db::Polaczenie& p, qint64 numer, const QString& nazwa) {
    db::Transakcja t(p);
    p.wykonaj(QStringLiteral("UPDATE WykazWzorcow SET Nazwa = ? WHERE Numer = ?"), {nazwa, numer});
    ZapiszWDzienniku(p, QStringLiteral("Nowa nazwa wzorca ") + QString::number(numer) + QLatin1Char(' ') + nazwa);
    t.zatwierdz();
}

int LiczbaPrzelewowWzorca(db::Polaczenie& p, qint64 numer) {
    return static_cast<int>(p.wartosc(QStringLiteral("SELECT COUNT(*) FROM Wzorzec WHERE numer = ?"), {numer}).toLongLong());
}

bool UsunWzorzec(db::Polaczenie& p, qint64 numer, const QString& nazwa) {
    // The question is asked before the transaction starts, so none stays open while the operator
    // decides.
    if (!pytaj(QStringLiteral("W grupie ") + nazwa + CRLF + QStringLiteral("jest: ") +
               QString::number(LiczbaPrzelewowWzorca(p, numer)) + QStringLiteral(" przelewów") + CRLF +
               QStringLiteral("Usunąć wzorzec ?")))
        return false;
    db::Transakcja t(p);
    // The rows go before their group, and the journal line shares the transaction, so a failure
    // part way leaves group, rows and journal as they were.
    p.wykonaj(QStringLiteral("DELETE FROM Wzorzec WHERE numer = ?"), {numer});
    p.wykonaj(QStringLiteral("DELETE FROM WykazWzorcow WHERE Numer = ?"), {numer});
    ZapiszWDzienniku(p, QStringLiteral("Usunięcie wzorca ") + nazwa + QStringLiteral(" przelewów ") + QString::number(numer));
    t.zatwierdz();
    return true;
}

void DodajDoWzorca(db::Polaczenie& p, qint64 numerWzorca, const db::Recordset& przelew) {
    db::Zapytanie wstaw = zapytanieDodania(p);
    dodajDoWzorca(wstaw, numerWzorca, przelew);
}

qint64 UtworzWzorzecZPrzelewow(db::Polaczenie& p, db::Recordset& przelewy, const QString& nazwa) {
    const db::PowrotDoWiersza powrot(przelewy);
    // The group, its rows and the journal line are confirmed together; a failure while copying
    // leaves no half-filled template.
    db::Transakcja t(p);
    const qint64 numer = DodajWzorzec(p, nazwa);
    {
        // The inner block ends the prepared insert's life before the commit.
        db::Zapytanie wstaw = zapytanieDodania(p);
        for (przelewy.MoveFirst(); !przelewy.Eof(); przelewy.MoveNext()) dodajDoWzorca(wstaw, numer, przelewy);
    }
    ZapiszWDzienniku(p, QStringLiteral("Utorzenie nowego wzorca przelewów ") + nazwa + QStringLiteral(" przelewów ") +
                            QString::number(numer));
    t.zatwierdz();
    return numer;
}

// Leaves the new row pending in `przelewy`: the caller has to save it or call CancelUpdate. The
// account columns such as NrRach and Klient are not filled here but by UzupelnijPrzelewZWzorca.
void DodajPrzelewZeWzorca(const db::Recordset& wzorce, db::Recordset& przelewy) {
    const Globalne& g = G();
    const QDate dzis = Dzis();
    przelewy.AddNew();
    for (const QString& k : kolumnyTresci()) {
        // These two are not copied: the bank comes from the program's settings and the date is
        // worked out against today, both further down.
        if (k == QLatin1String("Bank_nadawca") || k == QLatin1String("data_wyslania")) continue;
        QVariant v = wzorce.value(k);
        // Columns a transfer must have: an empty text, no amount, the plain kind.
        if (v.isNull()) {
            if (k == QLatin1String("Kwota")) v = 0;
            else if (k == QLatin1String("ZUS")) v = QString(QLatin1Char(przelew::rodzaj::Zwykly));
            else if (k == QLatin1String("Bank_odbiorca")) v = 0;
            else v = QString();
        }
        // The two tables spell this column differently.
        przelewy.setValue(k == QLatin1String("ZUS") ? QStringLiteral("Zus") : k, v);
    }
    przelewy.setValue(QStringLiteral("Bank_nadawca"), g.NumerBanku.toLongLong());
    przelewy.setValue(QStringLiteral("Elixir"), true);
    przelewy.setValue(QStringLiteral("Strona"), QStringLiteral("F"));
    przelewy.setValue(QStringLiteral("Numer_przelewu"), DajNumerPrzelewu());
    przelewy.setValue(QStringLiteral("Priorytet"), 1);
    przelewy.setValue(QStringLiteral("Operator"), static_cast<qint64>(g.NumerOperatora));
    przelewy.setValue(QStringLiteral("Modul_2"), QStringLiteral("R"));
    przelewy.setValue(QStringLiteral("Wyslij"), false);
    przelewy.setValue(QStringLiteral("Numer_transmisji"), 0);
    przelewy.setValue(QStringLiteral("Numer_transmisji_2"), 0);
    przelewy.setValue(QStringLiteral("Statut"), przelew::statut::Oczekujacy);
    const QDate data = wzorce.data(QStringLiteral("data_wyslania"));
    // A template date is kept only if it is not past. With today 10 May, 20 May stays 20 May,
    // while 3 May or a missing date becomes 10 May.
    przelewy.setValue(QStringLiteral("Data_wyslania"), data.isValid() && data >= dzis ? data : dzis);
    przelewy.setValue(QStringLiteral("Data_przygotowania"), dzis);
    przelewy.setValue(QStringLiteral("Autoryzacje"), przelew::BrakPodpisow);
}

// False means the sender account is not active or not granted to the operator. The package columns
// are already set by then, so the caller should drop the pending row rather than save it.
bool UzupelnijPrzelewZWzorca(db::Polaczenie& p, db::Recordset& przelewy) {
    const Globalne& g = G();
    przelewy.setValue(QStringLiteral("Paczka"), false);
    przelewy.setValue(QStringLiteral("NumerPaczki"), g.NumerPaczki);
    // A transfer outside any package, number 0, counts as closed from the start.
    przelewy.setValue(QStringLiteral("Zamknieta"), g.NumerPaczki == 0);
    db::Zapytanie z = p.przygotuj(QStringLiteral(
        "SELECT r.NrRach, r.Poufne, r.Klient, r.Konto, r.Subkonto, r.Wklad FROM Rachunki r, RachunkiDostepne d "
        "WHERE r.NrRach = d.NrRach AND d.Numer = ? AND r.Aktywne = 1 AND r.Rachunek = ? LIMIT 1"));
    z.bind(1, static_cast<qint64>(g.NumerOperatora)).bind(2, przelewy.tekst(QStringLiteral("Rachunek_nadawcy")));
    if (!z.krok()) return false;
    przelewy.setValue(QStringLiteral("NrRach"), z.liczba(0));
    // Confidential by its account or by belonging to the package PaczkaPlac. The test against 0
    // keeps transfers outside a package from matching when PaczkaPlac is 0 as well.
    przelewy.setValue(QStringLiteral("Poufne"), z.liczba(1) != 0 || (g.NumerPaczki != 0 && g.NumerPaczki == g.PaczkaPlac));
    przelewy.setValue(QStringLiteral("Klient"), z.tekst(2));
    przelewy.setValue(QStringLiteral("Konto"), z.tekst(3));
    przelewy.setValue(QStringLiteral("Subkonto"), z.tekst(4));
    przelewy.setValue(QStringLiteral("Wklad"), z.tekst(5));
    return true;
}

// Returns how many transfers were saved. `tylkoNiezerowe` works only together with `wszystkie`; a
// single template row is sent whatever its amount.
int WyslijDoKolejki(db::Polaczenie& p, db::Recordset& wzorce, db::Recordset& przelewy, bool wszystkie,
                    bool tylkoNiezerowe, const SprawdzeniePrzelewu& sprawdz) {
    if (!maBiezacy(wzorce)) return 0;
    int ile = 0;
    // False once the list's package is found closed: the rest is not sent.
    auto jeden = [&] {
        DodajPrzelewZeWzorca(wzorce, przelewy);
        // A refused transfer is dropped but gives true, so the run goes on with the next template
        // row.
        if (!sprawdz(przelewy)) {
            przelewy.CancelUpdate();
            return true;
        }
        try {
            if (!ZapiszWPaczce(p, przelewy)) {
                przelewy.CancelUpdate();
                return false;
            }
        } catch (...) {
            // The pending row has to be cancelled before the error is passed on, or the list would
            // keep a half-added transfer.
            przelewy.CancelUpdate();
            throw;
        }
        ++ile;
        return true;
    };
    if (!wszystkie) {
        jeden();
        return ile;
    }
    for (wzorce.MoveFirst(); !wzorce.Eof(); wzorce.MoveNext()) {
        // Skips amounts of zero and below.
        if (tylkoNiezerowe && !(wzorce.kwota(QStringLiteral("Kwota")) > Kwota())) continue;
        if (!jeden()) break;
    }
    // Reached also after an early stop, so the template list ends on its last row in both cases.
    wzorce.MoveLast();
    return ile;
}

namespace {

// Calls `f` on each row in turn, with that row current, and writes all changes as one batch. If
// the write fails, the pending changes of every row are discarded and the error goes to the
// caller; a list without a current row is left alone.
template <class F>
void dlaWszystkich(db::Recordset& wzorce, F f) {
    if (!maBiezacy(wzorce)) return;
    for (wzorce.MoveFirst(); !wzorce.Eof(); wzorce.MoveNext()) f();
    try {
        wzorce.UpdateBatch();
    } catch (...) {
        wzorce.CancelBatch();
        throw;
    }
    wzorce.MoveLast();
}

} // namespace

void UstawKwoteWszystkim(db::Recordset& wzorce, Kwota kwota) {
    dlaWszystkich(wzorce, [&] { wzorce.setValue(QStringLiteral("Kwota"), kwota); });
}

void UstawDateWszystkim(db::Recordset& wzorce, const QDate& data) {
    dlaWszystkich(wzorce, [&] { wzorce.setValue(QStringLiteral("data_wyslania"), data); });
}

// The array type demands exactly four lines, for Tytul_1 to Tytul_4. All four are overwritten in
// each row, so an empty line clears what stood there.
void UstawTytulWszystkim(db::Recordset& wzorce, const QString (&tytul)[4]) {
    dlaWszystkich(wzorce, [&] {
        for (int i = 0; i < 4; ++i) wzorce.setValue(QStringLiteral("Tytul_%1").arg(i + 1), tytul[i]);
    });
}

} // namespace klient::przelewy
