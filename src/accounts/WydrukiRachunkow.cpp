/*
 * Builds transfer forms from the current row of a result set and runs two printouts over the
 * account list. The form builders share one helper for the common columns and differ in how the
 * four-line names and titles are joined and in the closing text. Both printout loops walk the
 * caller's list, load a result set shared through db::Env() for an account, and pass the output to
 * function objects held by Uslugi(). When the list has rows and the needed function is not set,
 * error 482 is thrown before the list is moved.
 */
#include "accounts/WydrukiRachunkow.h"

#include "common/base/Bledy.h"
#include "common/base/Formatowanie.h"
#include "common/base/Funkcje.h"
#include "db/EnvTQ.h"
#include "db/PowrotDoWiersza.h"
#include "db/Recordset.h"

#include <QStringList>

namespace klient::rachunki {

namespace {
// Hands the raw field values to Polacz4. The signature equals that of PolaczLinie, so formatka can
// take either one as its function pointer.
QString polacz4(const db::Recordset& r, const QString& wzor) {
    return Polacz4(r.value(wzor.arg(1)), r.value(wzor.arg(2)), r.value(wzor.arg(3)), r.value(wzor.arg(4)));
}

void wymagajDrukarki() {
    if (!Uslugi().DrukujFormatke) throw Blad(482, QStringLiteral("Brak wydruku formatki przelewu."));
}
} // namespace

QString PolaczLinie(const db::Recordset& r, const QString& wzor) {
    QStringList l;
    for (int i = 1; i <= 4; ++i) l << r.tekst(wzor.arg(i)).trimmed();
    // One empty line between two filled ones leaves two blanks, which become one. The replacement
    // does not start over on its own result: "A", "", "", "B" joins with three blanks and ends
    // with two.
    return l.join(QLatin1Char(' ')).replace(QStringLiteral("  "), QStringLiteral(" "));
}

namespace {
// The form of one operation, the lines joined by `polacz`; the receiver account and
// closing text are the caller's.
Formatka formatka(const db::Recordset& r, QString (*polacz)(const db::Recordset&, const QString&)) {
    Formatka f;
    f.odbiorca = polacz(r, QStringLiteral("Nazwa_odbiorcy_%1"));
    f.rachunekOdbiorcy = r.tekst(QStringLiteral("Rachunek_odbiorcy"));
    f.waluta = r.tekst(QStringLiteral("Waluta"));
    f.kwota = r.kwota(QStringLiteral("Kwota"));
    f.nadawca = polacz(r, QStringLiteral("Nazwa_nadawcy_%1"));
    f.rachunekNadawcy = r.tekst(QStringLiteral("Rachunek_nadawcy"));
    f.tytul = polacz(r, QStringLiteral("Tytul_%1"));
    return f;
}
} // namespace

Formatka FormatkaWyciagu(const db::Recordset& r) {
    Formatka f = formatka(r, polacz4);
    const QString mps = r.tekst(QStringLiteral("MPS")).trimmed();
    // An MPS of 26 characters or more takes the place of the receiver account; a shorter or empty
    // one leaves Rachunek_odbiorcy on the form.
    if (mps.size() >= 26) f.rachunekOdbiorcy = mps;
    f.podpis = QStringLiteral(" (księgowany ") + DataISO(r.data(QStringLiteral("Data_ksiegowania"))) +
               QStringLiteral(" nadany ") + DataISO(r.data(QStringLiteral("DataNadania"))) + QStringLiteral(")");
    return f;
}

Formatka FormatkaBiezacej(const db::Recordset& r) {
    Formatka f = formatka(r, polacz4);
    f.podpis = QStringLiteral(" (księg. ") + DataISO(r.data(QStringLiteral("Data"))) + QStringLiteral(")");
    return f;
}

Formatka FormatkaOkresu(const db::Recordset& r) {
    Formatka f = formatka(r, PolaczLinie);
    f.podpis = QStringLiteral(" (księg. ") + DataISO(r.data(QStringLiteral("Data_ksiegowania"))) + QStringLiteral(")");
    return f;
}

int DrukujOperacjeOkresu(db::Recordset& rachunki, const QDate& od, const QDate& do_) {
    if (!rachunki.otwarty() || rachunki.Bof() || rachunki.Eof()) return 0;
    // Asked after the empty-list test, so an empty list answers 0 even when no printing function
    // is set.
    wymagajDrukarki();
    auto& env = db::Env();
    db::Recordset& h = env.rsdatHistoriaRachunku();
    int wydrukowane = 0;
    const db::PowrotDoWiersza powrot(rachunki);
    for (rachunki.MoveFirst(); !rachunki.Eof(); rachunki.MoveNext()) {
        // The history set is shared, so one left open elsewhere is closed before this account's
        // rows are loaded into it.
        if (h.otwarty()) h.Close();
        env.datHistoriaRachunku(rachunki.liczba(QStringLiteral("NrRach")), DataISO(od), DataISO(do_));
        for (; !h.Eof(); h.MoveNext()) {
            Uslugi().DrukujFormatke(FormatkaOkresu(h));
            ++wydrukowane;
        }
        h.Close();
    }
    return wydrukowane;
}

int WszystkieWyciagi(db::Recordset& rachunki, const QDate& d, bool wedlugKwoty) {
    if (!rachunki.otwarty() || rachunki.RecordCount() == 0) return 0;
    if (!Uslugi().WyciagNumer2Format) throw Blad(482, QStringLiteral("Brak wydruku wyciągu."));
    auto& env = db::Env();
    db::Recordset& w = env.rsdatWyciagi();
    int wydrukowane = 0;
    // Built before MoveFirst, while the list still stands on the caller's row.
    const db::PowrotDoWiersza powrot(rachunki);
    for (rachunki.MoveFirst(); !rachunki.Eof(); rachunki.MoveNext()) {
        const QDate ostatnia = rachunki.data(QStringLiteral("Data_ksiegowania"));
        // An account with no booking date, or one earlier than `d`, is passed over without a
        // query.
        if (!ostatnia.isValid() || ostatnia < d) continue;
        if (w.otwarty()) w.Close();
        // The range reaches 92 days back: for 2 July it starts on 1 April.
        env.datWyciagi(rachunki.liczba(QStringLiteral("NrRach")), DataISO(d.addDays(-92)), DataISO(d));
        if (w.RecordCount() == 0) continue;
        w.MoveLast();
        // The last loaded row stands for the latest booking, so this test depends on the order in
        // which the query returns its rows. The statement number below comes from the same row.
        if (w.data(QStringLiteral("Data_ksiegowania")) != d) continue;
        Uslugi().WyciagNumer2Format(static_cast<int>(w.liczba(QStringLiteral("Numer_wyc"))), d.year(), wedlugKwoty,
                                    false);
        ++wydrukowane;
    }
    return wydrukowane;
}

} // namespace klient::rachunki
