/*
 * Seeds a database with the rows the program relies on and takes the bank data at the first start.
 * ZapelnijBazy counts rows table by table and adds only what is missing, so it can run again on a
 * filled database. The bank data travels through G(): ZapelnijBazy empties the name and number
 * there and shows the dialog, ZatwierdzDaneBanku puts accepted texts there, and zapiszDaneBanku
 * moves them into the settings table.
 */
#include "common/PierwszeUruchomienie.h"

#include "common/Hasla.h"
#include "common/Parametry.h"
#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/Instalacja.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"
#include "db/Transakcja.h"

#include <QStringList>

namespace klient {

namespace {

constexpr int LiczbaAutoryzacji = 20;

qint64 wierszy(db::Polaczenie& db, const QString& tabela) {
    return db.wartosc(QStringLiteral("SELECT count(*) FROM ") + tabela).toLongLong();
}

// The yes/no columns that the table declares NOT NULL, all false.
QString zera(const QString& przedrostek, int ile, QString& kolumny) {
    // Both lists grow in the same loop, so names and zeros match in number and order: with K and 3
    // the columns are K1, K2, K3 and the result is 0, 0, 0.
    QStringList k, w;
    for (int i = 1; i <= ile; ++i) {
        k << przedrostek + QString::number(i);
        w << QStringLiteral("0");
    }
    kolumny = k.join(QStringLiteral(", "));
    return w.join(QStringLiteral(", "));
}

void dodajNadzorce(db::Polaczenie& db) {
    QString prawa;
    const QString zeraPraw = zera(QStringLiteral("Prawo"), 12, prawa);
    // The hash is made from the bare password and padded afterwards; padding first would make the
    // blanks part of the password.
    const QString haslo = ZakodujHaslo(Instalacja::wartosc(QStringLiteral("HasloNadzorcy")));
    db.wykonaj(QStringLiteral("INSERT INTO Hasla (Numer, Operator, Opis, Haslo, ") + prawa +
                   QStringLiteral(") VALUES (1, ?, ?, ?, ") + zeraPraw + QLatin1Char(')'),
               {QStringLiteral("Nadzorca").leftJustified(20, QLatin1Char(' ')), QStringLiteral("Nadzorca programu"),
                haslo.leftJustified(DlugoscZapisuHasla, QLatin1Char(' '))});
}

void dodajAutoryzacje(db::Polaczenie& db) {
    QString kolumny;
    const QString wartosci = zera(QStringLiteral("K"), 20, kolumny);
    const QString sql = QStringLiteral("INSERT INTO Autoryzacje (Numer, NrRach, ") + kolumny + QStringLiteral(") VALUES (?, 0, ") +
                        wartosci + QLatin1Char(')');
    // The row count doubles as the last number in use, which assumes numbering from 1 without
    // gaps: with 17 rows the loop adds 18, 19 and 20.
    qint64 n = wierszy(db, QStringLiteral("Autoryzacje"));
    if (n >= LiczbaAutoryzacji) return;
    // The missing rows are added together, or none of them.
    db::Transakcja t(db);
    for (; n < LiczbaAutoryzacji; ++n) db.wykonaj(sql, {n + 1});
    t.zatwierdz();
}

// Stores the bank data typed at the first start. A name of one or two lines is kept
// in the form the settings load reads back: a line left empty is stored as a copy of
// the line above it.
void zapiszDaneBanku() {
    Globalne& g = G();
    // Typed lines A, blank, C are stored as A, A, C; A alone is stored three times.
    const QString nazwa2 = PrzytnijSpacje(g.NazwaBanku2).isEmpty() ? g.NazwaBanku1 : g.NazwaBanku2;
    const QString nazwa3 = PrzytnijSpacje(g.NazwaBanku3).isEmpty() ? nazwa2 : g.NazwaBanku3;
    // On the empty settings table the reading call does the writing: each missing key is added
    // with the typed text as its default.
    g.NazwaBanku1 = CzytajParametr(QStringLiteral("Nazwa Banku"), g.NazwaBanku1);
    g.NumerBanku = CzytajParametr(QStringLiteral("Numer Banku"), g.NumerBanku);
    CzytajParametr(QStringLiteral("Nazwa Banku 2"), nazwa2);
    CzytajParametr(QStringLiteral("Nazwa Banku 3"), nazwa3);
}

} // namespace

bool ZapelnijBazy(const std::function<void()>& pokazDaneBanku) {
    bool wynik = true;
    try {
        db::Polaczenie& db = db::Env().dbBaza();
        if (wierszy(db, QStringLiteral("Ostatni_Nr_Przelewu")) == 0)
            db.wykonaj(QStringLiteral("INSERT INTO Ostatni_Nr_Przelewu (Przelew, Zlecenie, Kontrahent) VALUES (0, 0, 0)"));
        if (wierszy(db, QStringLiteral("Hasla")) == 0) dodajNadzorce(db);
        dodajAutoryzacje(db);

        if (wierszy(db, QStringLiteral("Parametry")) == 0) {
            Globalne& g = G();
            // Emptied so that a first line present after the dialog means the data was accepted;
            // without one the start counts as abandoned.
            g.NazwaBanku1.clear();
            g.NumerBanku.clear();
            g.TytulDialogu = QStringLiteral("Pierwsze uruchomienie programu");
            if (pokazDaneBanku) pokazDaneBanku();
            if (!g.NazwaBanku1.isEmpty()) {
                zapiszDaneBanku();
            } else {
                MsgBox(QStringLiteral("Instalacja przerwana"), Przyciski::OK, Ikona::Stop);
                wynik = false;
            }
        }
    } catch (...) {
        // wynik is still true here, so a database failure does not end the program.
        ObslugaBledu(QStringLiteral("Parametry ZapełnijBazy "), std::current_exception());
    }
    return wynik;
}

bool PoprawnyNumerBanku(const QString& numer) {
    if (numer.size() != 8) return false;
    // Compared with the plain digits 0 to 9, as QChar::isDigit would also accept digits of other
    // scripts.
    for (QChar c : numer)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

WynikDanychBanku ZatwierdzDaneBanku(const DaneBanku& d) {
    Globalne& g = G();
    if (!PoprawnyNumerBanku(d.numer)) {
        MsgBox(QStringLiteral("Numer banku musi mieć 8 cyfr !"), Przyciski::OK, Ikona::Wykrzyknik);
        return WynikDanychBanku::ZlyNumer;
    }
    // Comes after the number check, so an unchanged but malformed number still keeps the dialog
    // open.
    if (d.nazwa1 == g.NazwaBanku1 && d.nazwa2 == g.NazwaBanku2 && d.nazwa3 == g.NazwaBanku3 && d.numer == g.NumerBanku)
        return WynikDanychBanku::BezZmian;
    if (MsgBox(QStringLiteral("Zapisać dane "), Przyciski::TakNie, Ikona::Pytanie) != Odpowiedz::Tak)
        return WynikDanychBanku::Odrzucone;
    g.NazwaBanku1 = d.nazwa1;
    g.NumerBanku = d.numer;
    g.NazwaBanku2 = d.nazwa2;
    g.NazwaBanku3 = d.nazwa3;
    return WynikDanychBanku::Przyjete;
}

} // namespace klient
